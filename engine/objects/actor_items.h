#pragma once

// What the item and the vehicle tables of the actors share.

#include "engine/language/script_records.h"
#include "engine/objects/object_properties.h"

#include <cstdint>

namespace tk {

// The actor a resolver found, as an index into the actor list of the call's
// map. An actor of another map (the resolvers' "main", "relate" and
// map-qualified IDs can name one) or an index outside the list would name the
// wrong actor there, so it raises the property's index error.
int32_t ActorOfTargetMap(const PropertyCall& call, const ScriptValue& found);

}  // namespace tk
