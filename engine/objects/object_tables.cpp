#include "engine/objects/object_properties.h"

namespace tk {

namespace {

void RegisterTables() {
    RegisterActorIdentityProperties();
    RegisterActorPositionProperties();
    RegisterActorPathProperties();
    RegisterActorItemProperties();
    RegisterActorVehicleProperties();
    RegisterMapProperties();
    RegisterMapMethodProperties();
    RegisterInterfaceProperties();
    RegisterFieldProperties();
    RegisterViewFieldProperties();
    RegisterMapObjectProperties();
    RegisterPartyAndDataProperties();
}

}  // namespace

void InitializeObjectProperties() { BuildObjectProperties(&RegisterTables); }

}  // namespace tk
