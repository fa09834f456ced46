/*
 * Holds the two registration lists, one for object property tables and one for global command
 * libraries, and hands each to the builder that turns it into a look-up. Nothing is registered
 * until one of the two initialisers runs.
 */
#include "engine/objects/object_properties.h"
#include "engine/objects/session_commands.h"
#include "engine/script/global_commands.h"

namespace tk {

namespace {

// The first registration of a name wins, so this order decides between two tables that list one
// name for the same type.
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

void RegisterCommandLibraries() {
    RegisterMainCommands();
    RegisterInnLoadingDoorCommands();
    RegisterMessageBoxCommands();
    RegisterMusicSoundCommands();
    RegisterShopCommands();
    RegisterTriggerScreenCommands();
}

}  // namespace

void InitializeObjectProperties() { BuildObjectProperties(&RegisterTables); }

void InitializeCommandLibraries() { InitializeGlobalCommands(&RegisterCommandLibraries); }

}  // namespace tk
