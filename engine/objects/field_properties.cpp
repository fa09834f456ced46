// The field table: what an interface field shows, where it is and how large,
// its state flags, its parent, and spawning, moving and activating fields.
// A Field target, a DynamicObject on an interface and an interface's
// SelectedFieldValue all arrive here with the interface as the map and the
// field's index.

#include "engine/base/conversions.h"
#include "engine/formats/field_layout.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/interface_field.h"
#include "engine/objects/object_properties.h"
#include "engine/script/value_ops.h"

#include <vector>

namespace tk {
namespace {

// The field, looked up afresh on every call; an index past the interface's
// list raises the subscript error.
InterfaceField& TargetField(const PropertyCall& call) {
    std::vector<InterfaceField>& fields = call.TargetMap().Fields;
    if (call.Index < 0 || size_t(call.Index) >= fields.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return fields[size_t(call.Index)];
}

void Fit(InterfaceField& field) { FitFieldToValue(field, InstalledPorts().render); }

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

}  // namespace

void RegisterFieldProperties() {
    const struct {
        const char* name;
        PropertyHandler handler;
    } table[] = {
        {"Value", ValueProperty},
    };
    for (const auto& entry : table) RegisterProperty(ObjectType::Field, entry.name, entry.handler);
}

}  // namespace tk
