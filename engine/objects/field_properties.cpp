// The field table: what an interface field shows, where it is and how large,
// its state flags, its parent, and spawning, moving and activating fields.
// A Field target, a DynamicObject on an interface and an interface's
// SelectedFieldValue all arrive here with the interface as the map and the
// field's index.

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/name_key.h"
#include "engine/base/shared.h"
#include "engine/formats/effect_timeline.h"
#include "engine/formats/field_layout.h"
#include "engine/hooks/ports.h"
#include "engine/language/keyword_parsers.h"
#include "engine/model/game_map.h"
#include "engine/model/interface_field.h"
#include "engine/model/resources.h"
#include "engine/objects/object_properties.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/resolver_rules.h"
#include "engine/script/value_ops.h"
#include "engine/session/interface_runtime.h"
#include "engine/world/field_operations.h"
#include "engine/world/object_moves.h"
#include "engine/world/text_layout.h"

#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tk {
namespace {

// The sizes a field can have, as the field editor allows them: a script's
// number is held inside them before the field is laid out, so that no
// wrapping or drawing works with a negative or a runaway size.
constexpr int32_t MostFieldWidth = 10240;
constexpr int32_t MostFieldHeight = 1024;

// The wait mode in which every condition must be met.
constexpr int32_t WaitAll = 1;

// The field, looked up afresh on every call; an index past the interface's
// list raises the subscript error.
InterfaceField& TargetField(const PropertyCall& call) {
    std::vector<InterfaceField>& fields = call.TargetMap().Fields;
    if (call.Index < 0 || size_t(call.Index) >= fields.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return fields[size_t(call.Index)];
}

void Fit(InterfaceField& field) { FitFieldToValue(field, InstalledPorts().render); }

int32_t WidthOf(int32_t width) { return Clamp(width, 0, MostFieldWidth); }
int32_t HeightOf(int32_t height) { return Clamp(height, 0, MostFieldHeight); }

// "|interface:name".
QString FullNameOf(const PropertyCall& call, const InterfaceField& field) {
    return FullScriptingId(call.TargetMap().Name, field.Name);
}

// ---------------------------------------------------------------- identity and parent

// The parent's name (or full name), "" for none; a parent index past the list
// raises the call's index error.
void ReadAssociate(PropertyCall& call, bool full) {
    const int32_t parent = TargetField(call).Associated;
    if (parent < 0) {
        call.Get = Variant(QString());
        return;
    }
    const std::vector<InterfaceField>& fields = call.TargetMap().Fields;
    if (size_t(parent) >= fields.size()) call.RaiseIndexOutOfRange();
    const InterfaceField& associated = fields[size_t(parent)];
    call.Get = Variant(full ? FullNameOf(call, associated) : associated.Name);
}

void AssociateOf(PropertyCall& call, bool full) {
    if (!call.IsSet) return ReadAssociate(call, full);
    TargetField(call);
    const QString text = ValueText(call.NewValue);
    if (text.isEmpty()) {
        TargetField(call).Associated = -1;
        return;
    }
    const ScriptValue found = ResolveFieldId(text, call.MapIndex, true);
    const int32_t parent = ValueToLong(found.Value);
    TargetField(call).Associated = parent;
    // The parent's state reaches its attached fields, this one among them.
    ApplyFieldState(call.TargetMap().Fields, parent);
}

void AssociateProperty(PropertyCall& call) { AssociateOf(call, false); }
void AssociateFullProperty(PropertyCall& call) { AssociateOf(call, true); }

void NameProperty(PropertyCall& call) {
    InterfaceField& field = TargetField(call);
    if (!call.IsSet) {
        call.Get = Variant(field.Name);
        return;
    }
    field.Name = ValueText(call.NewValue);
    field.LookupName = NameKey(field.Name);
    LookupListsChanged();
}

void FullNameProperty(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot change the full name of something."));
    call.Get = Variant(FullNameOf(call, TargetField(call)));
}

void TitleProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).Title); }

void UnspawnFieldsProperty(PropertyCall& call) {
    TargetField(call);
    RemoveSpawnedFields(call.MapIndex, call.Index);
}

// ---------------------------------------------------------------- colours and flags

// Only the active colour: the next change of state copies that state's colour back.
void Color1Property(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).Color1[0]); }
void Color2Property(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).Color2[0]); }
void ShadowColorProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).ShadowColor[0]); }
void SpecularProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).Specular); }

void FaceProperty(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetField(call).DisableLighting); }
void NoDrawProperty(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetField(call).NoDraw); }
void NonExistentProperty(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetField(call).NonExistent); }
void ShadowProperty(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetField(call).Shadow); }

// The flag goes through the world operation, which also sets the field's state.
void StateFlag(PropertyCall& call, uint8_t InterfaceField::*flag, void (*apply)(int32_t, int32_t, bool)) {
    const InterfaceField& field = TargetField(call);
    if (!call.IsSet) {
        call.Get = Variant(field.*flag);
        return;
    }
    apply(call.MapIndex, call.Index, ParseBoolean(ValueText(call.NewValue), true) != 0);
}

void DisabledProperty(PropertyCall& call) { StateFlag(call, &InterfaceField::Disabled, SetFieldDisabled); }
void SelectableProperty(PropertyCall& call) { StateFlag(call, &InterfaceField::Selectable, SetFieldSelectable); }

// ---------------------------------------------------------------- place and size

void PositionProperty(PropertyCall& call) {
    const float x = call.SingleArgument(0);
    const float y = call.SingleArgument(1);
    const float z = call.SingleArgument(2);
    InterfaceField& field = TargetField(call);
    field.X = x;
    field.Y = y;
    field.Z = z;
}

void XProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).X); }
void YProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).Y); }
void ZProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).Z); }
void RotationProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).Rotation); }

void ResizeProperty(PropertyCall& call) {
    const int32_t width = call.LongArgument(0);
    const int32_t height = call.LongArgument(1);
    const int32_t depth = call.LongArgument(2);
    InterfaceField& field = TargetField(call);
    field.Width = WidthOf(width);
    field.Height = HeightOf(height);
    field.Depth = depth;
    Fit(field);
}

void SizeXProperty(PropertyCall& call) {
    InterfaceField& field = TargetField(call);
    if (!call.IsSet) {
        call.Get = Variant(field.Width);
        return;
    }
    field.Width = WidthOf(ValueToLong(call.NewValue));
    Fit(field);
}

// Read back as the fitted height: a wrapped text is as high as its lines.
void SizeYProperty(PropertyCall& call) {
    InterfaceField& field = TargetField(call);
    if (!call.IsSet) {
        call.Get = Variant(field.FittedHeight);
        return;
    }
    field.Height = HeightOf(ValueToLong(call.NewValue));
    Fit(field);
}

void SizeZProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).Depth); }

// ---------------------------------------------------------------- text and texture

void TextLinesProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetField(call).LineCount); }

// The characters of one displayed line, counted from 1; "" past the lines.
void TextAtLineProperty(PropertyCall& call) {
    const int64_t wanted = int64_t(call.LongArgument(0)) - 1;
    const InterfaceField& field = TargetField(call);
    QString text;
    int64_t line = 0;
    const Font* font = nullptr;
    for (const int16_t glyph : field.GlyphLines) {
        if (glyph == LineBreakMark) {
            ++line;
            continue;
        }
        if (line != wanted) continue;
        if (font == nullptr) font = FindFont(field.FontIndex);
        const FontGlyph* entry = font != nullptr ? GlyphAt(*font, glyph) : nullptr;
        if (entry == nullptr) call.RaiseIndexOutOfRange();
        text += QChar(char16_t(entry->Code));
    }
    call.Get = Variant(text);
}

void WaitDisplayProperty(PropertyCall& call) {
    TargetField(call);
    call.Wait(WaitAll, 0, -1, 0, call.MapIndex, -1, call.Index, -1);
}

void TextureProperty(PropertyCall& call) {
    InterfaceField& field = TargetField(call);
    if (!call.IsSet) {
        const int32_t effect = field.EffectIndex;
        if (effect >= 0 && size_t(effect) >= tk::Effects.size()) call.RaiseIndexOutOfRange();
        call.Get = Variant(effect >= 0 ? tk::Effects[size_t(effect)].Name : QString());
        return;
    }
    const int32_t effect = ValueToLong(ResolveEffectId(ValueText(call.NewValue), true, true).Value);
    InterfaceField& target = TargetField(call);
    target.EffectIndex = effect;
    target.EffectId = effect >= 0 ? tk::Effects[size_t(effect)].Id : UniqueIdNone;
    ResetEffectPlayback(target.EffectPlayback, effect);
}

// ---------------------------------------------------------------- value

// A numeric kind keeps the number; text and arrays are kept as given.
Variant StoredValue(const InterfaceField& field, const Variant& value) {
    if (value.type() == Variant::ErrorCode) return Variant();
    if (value.isArray() || field.Kind == uint8_t(FieldKind::TextGraphic)) return value;
    return Variant(ToNumber(value));
}

void ValueProperty(PropertyCall& call) {
    InterfaceField& field = TargetField(call);
    if (!call.IsSet) {
        call.Get = field.Value;
        return;
    }
    // Converted before anything changes, so that a refused value leaves the field whole.
    Variant value = StoredValue(field, call.NewValue);
    field.Value = std::move(value);
    // The field system shows this value from now on instead of asking the field's value script.
    field.ValueSetByScript = 1;
    Fit(field);
}

void MaxValueProperty(PropertyCall& call) {
    InterfaceField& field = TargetField(call);
    if (!call.IsSet) {
        call.Get = field.MaxValue;
        return;
    }
    Variant maximum = field.Kind == uint8_t(FieldKind::TextGraphic) ? call.NewValue : Variant(ToNumber(call.NewValue));
    field.MaxValue = std::move(maximum);
    Fit(field);
}

// ---------------------------------------------------------------- moving and activating

// These run scripts or grow a field list: they hold no reference to the field.
void Position2Property(PropertyCall& call) {
    TargetField(call);
    const int32_t target = ValueToLong(ResolveInterfaceId(call.TextArgument(0), true).Value);
    const float x = call.SingleArgument(1);
    const float y = call.SingleArgument(2);
    const float z = call.SingleArgument(3);
    MoveField(call.Index, call.MapIndex, target, x, y, z);
}

void ActivateProperty(PropertyCall& call) {
    TargetField(call);
    ActivateField(call.MapIndex, call.Index);
}

}  // namespace

void RegisterFieldProperties() {
    const struct {
        const char* name;
        PropertyHandler handler;
    } table[] = {
        {"Associate", AssociateProperty},
        {"AssociateFull", AssociateFullProperty},
        {"UnspawnFields", UnspawnFieldsProperty},
        {"Color1", Color1Property},
        {"Color", Color1Property},
        {"Color2", Color2Property},
        {"Disabled", DisabledProperty},
        {"Resize", ResizeProperty},
        {"Face", FaceProperty},
        {"Name", NameProperty},
        {"FullName", FullNameProperty},
        {"Title", TitleProperty},
        {"NoDraw", NoDrawProperty},
        {"NonExistent", NonExistentProperty},
        {"Position", PositionProperty},
        {"Selectable", SelectableProperty},
        {"TextLines", TextLinesProperty},
        {"TextAtLine", TextAtLineProperty},
        {"WaitDisplay", WaitDisplayProperty},
        {"Shadow", ShadowProperty},
        {"ShadowColor", ShadowColorProperty},
        {"SizeX", SizeXProperty},
        {"SizeY", SizeYProperty},
        {"SizeZ", SizeZProperty},
        {"Texture", TextureProperty},
        {"Value", ValueProperty},
        {"MaxValue", MaxValueProperty},
        {"X", XProperty},
        {"Y", YProperty},
        {"Z", ZProperty},
        {"Rotation", RotationProperty},
        {"Specular", SpecularProperty},
        {"Position2", Position2Property},
        {"Activate", ActivateProperty},
    };
    for (const auto& entry : table) RegisterProperty(ObjectType::Field, entry.name, entry.handler);
}

}  // namespace tk
