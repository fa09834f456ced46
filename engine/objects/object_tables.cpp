#include "engine/objects/object_properties.h"

namespace tk {

namespace {

void RegisterActorTables() {
    RegisterActorIdentityProperties();
    RegisterActorPositionProperties();
    RegisterActorPathProperties();
    RegisterActorItemProperties();
    RegisterActorVehicleProperties();
    RegisterInterfaceProperties();
    RegisterPartyAndDataProperties();
    RegisterFieldProperties();
    RegisterViewFieldProperties();
    RegisterMapMethodProperties();
    RegisterMapObjectProperties();
}

}  // namespace

void InitializeObjectProperties() { BuildObjectProperties(&RegisterActorTables); }

}  // namespace tk
