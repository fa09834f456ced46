#include "engine/objects/object_properties.h"

namespace tk {

namespace {

void RegisterActorTables() {
    RegisterActorIdentityProperties();
    RegisterActorPositionProperties();
    RegisterActorPathProperties();
    RegisterActorItemProperties();
    RegisterActorVehicleProperties();
    RegisterMapObjectProperties();
}

}  // namespace

void InitializeObjectProperties() { BuildObjectProperties(&RegisterActorTables); }

}  // namespace tk
