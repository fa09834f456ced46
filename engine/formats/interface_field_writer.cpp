/*
 * Writes one interface field in its stored order: looks and position, scripts, values, resource
 * references, flags and actions, then the run-time state when the write is full. The order and
 * width of the calls are the format itself, so moving or widening one changes the layout of
 * everything after it. The overload that takes indexes finds the field in its map and passes it to
 * the other.
 */
#include "engine/formats/map_file.h"
#include "engine/model/interface_field.h"

#include "engine/formats/event_script_block.h"
#include "engine/model/game_map.h"

namespace tk {

namespace {

// Fields store their scripts in this order.
constexpr std::array<int, FieldScriptCount> FieldScriptOrder = {3, 4, 5, 6, 7, 8, 1, 2, 0, 9, 10, 11, 12, 13};

// Braces at the call refuse narrowing, so a field whose type grows wider than a Long stops
// compiling instead of losing bits. WriteBytes guards its Bytes in the same way.
void WriteLongs(ByteStream& stream, std::initializer_list<int32_t> values) {
    for (int32_t value : values) stream.WriteLong(value);
}

void WriteBytes(ByteStream& stream, std::initializer_list<uint8_t> values) {
    for (uint8_t value : values) stream.WriteByte(value);
}

// Actions are stored by the target interface's name; the identifier form of
// older files is never written.
void WriteActions(ByteStream& stream, const InterfaceField& field) {
    // The upper bound is one less than the count: three actions store 2, an empty list stores -1.
    stream.WriteLong(UpperBoundOf(field.Actions));
    for (const FieldAction& action : field.Actions) {
        stream.WriteString(StoredMapName(action.InterfaceIndex, action.InterfaceName));
        stream.WriteLong(action.ActionKind);
    }
}

void WriteRunTimePart(ByteStream& stream, const InterfaceField& field) {
    WriteBytes(stream, {field.CurrentSelectable, field.State});
    WriteLongs(stream, {field.Spawner, field.SpawnedCount, field.LoadWidth, field.LoadHeight});
    WriteBytes(stream, {field.ValueSetByScript, field.Panning});
    stream.WriteLong(field.CameraMode);
    stream.WriteByte(field.SideView);
    // The Z values follow both X, Y pairs instead of standing beside them, and the order must stay
    // that way.
    WriteLongs(stream, {field.PanFromX, field.PanFromY, field.PanToX, field.PanToY, field.PanFromZ, field.PanToZ,
                        field.PanTime, field.PanDuration, field.FocusMap, field.FocusActor, field.FadeColor});
    stream.WriteByte(field.FadeState);
    WriteLongs(stream, {field.FadeValue, field.FadeTime, field.FadeDuration});
    stream.WriteByte(field.FlashRepeat);
    WriteLongs(stream, {field.FlashColor, field.FlashCount, field.FlashTime, field.FlashPeriod});
    stream.WriteByte(field.ShakeRepeat);
    stream.WriteSingle(field.ShakeStrength);
    WriteLongs(stream, {field.ShakeValue1, field.ShakeValue2, field.ShakeTime, field.ShakePeriod});
    for (float value : {field.Tilt, field.Distance, field.Orbit, field.Roll}) stream.WriteSingle(value);
}

}  // namespace

void WriteField(ByteStream& stream, InterfaceField& field, bool full) {
    stream.WriteString(field.Name);
    stream.WriteString(field.Title);
    stream.WriteByte(field.DisableLighting);
    // The two arrays alternate: Color1[0], Color2[0], Color1[1], Color2[1] and so on. The loop
    // runs to the size of Color1, so Color2 must have at least as many entries.
    for (size_t i = 0; i < field.Color1.size(); ++i) WriteLongs(stream, {field.Color1[i], field.Color2[i]});
    for (float value : {field.X, field.Y, field.Z}) stream.WriteSingle(value);
    WriteLongs(stream, {field.Width, field.Height, field.Depth, field.LineSpacing});
    stream.WriteByte(field.Shadow);
    for (int32_t color : field.ShadowColor) stream.WriteLong(color);
    WriteBytes(stream, {field.NoDraw, field.NonExistent});
    WriteLongs(stream, {field.CollectionOffsetX, field.CollectionOffsetY, field.CollectionColumns});
    // The slot number is not the position in the file: slot 3 is stored first and slot 0 ninth. A
    // change to the table would put the scripts of existing files into the wrong slots.
    for (int script : FieldScriptOrder) WriteEventScript(stream, field.Scripts[size_t(script)], full);
    stream.WriteVariant(field.Value);
    stream.WriteVariant(field.MaxValue);
    stream.WriteByte(field.Kind);
    WriteReference(stream, ResourceList::Fonts, 0, field.FontIndex, field.FontId);
    stream.WriteByte(field.DisplayStyle);
    WriteReference(stream, ResourceList::Effects, 0, field.EffectIndex, field.EffectId);
    WriteBytes(stream, {field.Fractions, field.Shape});
    stream.WriteSingle(field.StartAngle);
    stream.WriteSingle(field.EndAngle);
    WriteBytes(stream, {field.AlignH, field.AlignV, field.Orientation});
    stream.WriteLong(field.EdgeFlags);
    stream.WriteByte(field.Style);
    WriteLongs(stream, {field.Specular, field.ShadowSpecular});
    stream.WriteSingle(field.Rotation);
    WriteBytes(stream,
               {field.Selectable, field.Disabled, field.RealTime, field.PixelCursor, field.InterfacesAfterTriggers});
    stream.WriteLong(field.Associated);
    WriteActions(stream, field);
    stream.WriteLong(field.Player);
    // This tail is not the only difference between the two forms, since full is also handed to
    // each script above.
    if (full) WriteRunTimePart(stream, field);
}

void WriteField(int32_t mapIndex, ByteStream& stream, int32_t fieldIndex, bool full) {
    WriteField(stream, ListElement(Maps[mapIndex].Fields, fieldIndex), full);
}

}  // namespace tk
