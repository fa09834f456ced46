/*
 * Makes a typed reference that points at no object.
 */
#include "engine/language/script_records.h"

namespace tk {

ScriptValue NoneValue(ObjectType type) {
    ScriptValue value;
    value.ObjectType = type;
    value.Value = Variant(int32_t(-1));
    // -1 also denotes the global map, so absence shows in Value.
    value.Container = -1;
    return value;
}

}  // namespace tk
