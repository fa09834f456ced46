#include "engine/objects/object_properties.h"

namespace tk {

namespace {

void RegisterActorTables() {
    RegisterActorIdentityProperties();
    RegisterActorPositionProperties();
    RegisterActorPathProperties();
    RegisterActorItemProperties();
    RegisterActorVehicleProperties();
    RegisterMapProperties();
    RegisterPartyAndDataProperties();
    RegisterViewFieldProperties();
}

}  // namespace

void InitializeObjectProperties() { BuildObjectProperties(&RegisterActorTables); }

}  // namespace tk
