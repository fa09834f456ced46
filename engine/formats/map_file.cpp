#include "engine/formats/map_file.h"

#include "engine/formats/event_script_block.h"
#include "engine/language/symbol_table.h"
#include "engine/base/error.h"
#include "engine/io/project_files.h"

#include <algorithm>

namespace tk {

namespace {

// A tile-set slot: -1 none, an index, or -2 with the identifier it was read
// with; anything else stores no tile set rather than shift the file.
UniqueId SlotId(const TileLayer& layer, int type, size_t slot) {
    if (slot >= layer.Slots.size()) return UniqueIdNone;
    const UniqueId kept = slot < layer.SlotIds.size() ? layer.SlotIds[slot] : UniqueIdNone;
    return StoredReferenceId(ResourceList::TileSets, type, layer.Slots[slot], kept);
}

void WriteGrid(ByteStream& stream, const Bytes& grid, int64_t cells) {
    if (int64_t(grid.size()) != cells) Fail(QStringLiteral("Map grid does not match the map's size."));
    if (cells > 0) stream.WriteArray(grid);
}

void WriteTileLayer(ByteStream& stream, const TileLayer& layer, int type, int64_t cells) {
    stream.WriteByte(layer.SlotCount);
    for (size_t slot = 0; slot < layer.SlotCount; ++slot) stream.WriteUniqueId(SlotId(layer, type, slot));
    WriteGrid(stream, layer.SlotGrid, cells);
    WriteGrid(stream, layer.TileGrid, cells);
}

void WriteImageLayers(ByteStream& stream, const std::vector<ImageLayer>& layers) {
    stream.WriteLong(UpperBoundOf(layers));
    for (const ImageLayer& layer : layers) {
        WriteReference(stream, ResourceList::Effects, 0, layer.Effect, layer.EffectId);
        for (float value : {layer.ScrollX, layer.ScrollY, layer.SpeedX, layer.SpeedY}) stream.WriteSingle(value);
        stream.WriteByte(layer.TileHorizontal);
        stream.WriteByte(layer.TileVertical);
    }
}

// A map's variables store their names and values; their flag is not stored.
void WriteMapVariables(ByteStream& stream, const std::vector<ObjectVariable>& variables) {
    stream.WriteLong(UpperBoundOf(variables));
    for (const ObjectVariable& variable : variables) {
        stream.WriteString(SymbolName(variable.Symbol));
        stream.WriteVariant(variable.Value);
    }
}

void WriteSettingsRunTime(ByteStream& stream, const GameMap& map) {
    stream.WriteByte(map.Alarm);
    stream.WriteLong(map.SelectedField);
    stream.WriteLong(map.SavedStateA);
    stream.WriteLong(map.SavedStateB);
    stream.WriteByte(map.ResetRequest);
    stream.WriteLong(map.MapTime);
    stream.WriteBoolean(map.Preloaded);
    stream.WriteSingle(map.ScreenX);
    stream.WriteSingle(map.ScreenY);
}

template <typename T, typename Writer>
void WriteList(ByteStream& stream, std::vector<T>& list, Writer write) {
    stream.WriteLong(UpperBoundOf(list));
    for (T& element : list) write(element);
}

// A first size for the file's buffer, from what the map holds; the stream
// grows past it when scripts or texts are longer than guessed.
int64_t EstimateMapFileSize(const GameMap& map) {
    const int64_t cells = MapCellCount(map);
    int64_t size = 4096 + 2 * TileSetTypeCount * cells;
    for (const TileLayer& layer : map.TileLayers) size += 16 * int64_t(layer.SlotCount);
    size += 1024 * int64_t(map.Actors.size()) + 2048 * int64_t(map.Doors.size() + map.Fields.size());
    size += 512 * int64_t(map.Zones.size() + map.Lights.size() + map.Speakers.size() + map.SpawnPoints.size());
    size += 128 * int64_t(map.PickUps.size()) + 24 * int64_t(map.BlockingBoxes.size());
    return size;
}

bool HoldsCameraView(const GameMap& map) {
    return std::any_of(map.Fields.begin(), map.Fields.end(), [](const InterfaceField& field) {
        return field.Kind == uint8_t(FieldKind::CameraView);
    });
}

}  // namespace

void WriteReference(ByteStream& stream, ResourceList list, int32_t category, int32_t index,
                    const UniqueId& keptId, InheritRule inherit) {
    stream.WriteUniqueId(StoredReferenceId(list, category, index, keptId, inherit));
}

void WriteMapHeader(ByteStream& stream, GameMap& map) {
    stream.WriteUniqueId(map.Id);
    stream.WriteString(StoredMapName(map.ParentMap));
    stream.WriteString(map.DisplayName);
    map.SavedDisplayName = map.DisplayName;
    for (int32_t value : {map.HeaderFlags, map.UpperX, map.UpperY, map.UpperZ}) stream.WriteLong(value);
    if (map.UpperX < 0 || map.UpperY < 0) return;
    const int64_t cells = MapCellCount(map);
    for (int type = 0; type < TileSetTypeCount; ++type)
        WriteTileLayer(stream, map.TileLayers[size_t(type)], type, cells);
}

void WriteMapBody(ByteStream& stream, GameMap& map, bool full) {
    stream.WriteByte(map.Shown);
    stream.WriteBoolean(map.IsInterface);
    for (int32_t value : {map.DesignWidth, map.DesignHeight, map.SunColor, map.Priority}) stream.WriteLong(value);
    stream.WriteByte(map.ChangeMusic);
    WriteReference(stream, ResourceList::Sounds, 0, map.Music, map.MusicId);
    stream.WriteSingle(map.Wind);
    stream.WriteSingle(map.Clouds);
    for (size_t i = 0; i < map.CloudEffects.size(); ++i)
        WriteReference(stream, ResourceList::Effects, 0, map.CloudEffects[i], map.CloudEffectIds[i]);
    for (float value : {map.CloudMinSpeed, map.CloudMaxSpeed, map.CloudSizeVariation}) stream.WriteSingle(value);
    // The vertical flip is stored before the horizontal one.
    for (uint8_t value : {map.CloudMinOpacity, map.CloudMaxOpacity, map.CloudFlipVertical, map.CloudFlipHorizontal})
        stream.WriteByte(value);
    stream.WriteSingle(map.Rain);
    WriteReference(stream, ResourceList::Effects, 0, map.RainEffect, map.RainEffectId);
    for (float value : {map.RainMinSpeed, map.RainMaxSpeed, map.RainSizeVariation, map.RainMoveVariation})
        stream.WriteSingle(value);
    stream.WriteByte(map.RainMinOpacity);
    stream.WriteByte(map.RainMaxOpacity);
    stream.WriteByte(map.FogOn);
    stream.WriteLong(map.FogColor);
    stream.WriteSingle(map.FogStart);
    stream.WriteSingle(map.FogEnd);
    for (uint8_t value : {map.FreeCamera, map.Paused, map.AutoReload}) stream.WriteByte(value);
    WriteMapVariables(stream, map.Variables);
    for (int32_t value : {map.SelectorField, map.CancelField, map.SelectorOffsetX, map.SelectorOffsetY})
        stream.WriteLong(value);
    stream.WriteSingle(map.SelectorSpeed);
    const CollisionRect& scroll = map.ScrollingRectangle;
    for (int32_t value : {scroll.x1, scroll.y1, scroll.x2, scroll.y2, map.BackgroundColor1, map.BackgroundColor2})
        stream.WriteLong(value);
    WriteImageLayers(stream, map.Backgrounds);
    WriteImageLayers(stream, map.Foregrounds);
    stream.WriteLong(map.ViewMode);
    stream.WriteBytes(map.Boundaries.data(), int64_t(map.Boundaries.size()));
    for (EventScript& script : map.Scripts) WriteEventScript(stream, script, full);
    if (full) WriteSettingsRunTime(stream, map);
}

void WriteMapObjects(ByteStream& stream, GameMap& map, bool full) {
    WriteList(stream, map.Doors, [&](Door& door) { WriteDoor(stream, door, full); });
    WriteList(stream, map.Zones, [&](Zone& zone) { WriteZone(stream, zone, full); });
    WriteList(stream, map.BlockingBoxes, [&](BlockingBox& box) { WriteBlockingBox(stream, box); });
    WriteList(stream, map.Actors, [&](Actor& actor) { WriteActor(actor, stream, full); });
    WriteList(stream, map.PickUps, [&](PickUp& pickUp) { WritePickUp(stream, pickUp, full); });
    WriteList(stream, map.Lights, [&](Light& light) { WriteLight(stream, light); });
    WriteList(stream, map.Speakers, [&](Speaker& speaker) { WriteSpeaker(stream, speaker); });
    if (full) WriteList(stream, map.Bullets, [&](Bullet& bullet) { WriteBullet(stream, bullet); });
    WriteList(stream, map.SpawnPoints, [&](SpawnPoint& spawnPoint) { WriteSpawnPoint(stream, spawnPoint, full); });
    WriteList(stream, map.Fields, [&](InterfaceField& field) { WriteField(stream, field, full); });
}

void WriteMapHeader(ByteStream& stream, int32_t mapIndex) { WriteMapHeader(stream, Maps[mapIndex]); }

void WriteMapBody(ByteStream& stream, int32_t mapIndex, bool full) { WriteMapBody(stream, Maps[mapIndex], full); }

void WriteMapObjects(ByteStream& stream, int32_t mapIndex, bool full) {
    WriteMapObjects(stream, Maps[mapIndex], full);
}

Bytes BuildMapFile(GameMap& map) {
    map.FileName = map.Name;
    if (HoldsCameraView(map))
        map.HeaderFlags |= HasMapViewField;
    else
        map.HeaderFlags &= ~HasMapViewField;
    Bytes buffer;
    buffer.reserve(size_t(EstimateMapFileSize(map) + ByteStream::StringGrowth));
    ByteStream stream(std::move(buffer));
    stream.WriteLong(FormatVersion);
    WriteMapHeader(stream, map);
    WriteMapBody(stream, map, false);
    WriteMapObjects(stream, map, false);
    stream.Trim();
    return std::move(stream.buffer);
}

void WriteMapFile(const QString& path, int32_t mapIndex) {
    SaveFileAtomic(path, BuildMapFile(Maps[mapIndex]));
}

}  // namespace tk
