/*
 * Gives each slot of the update named here the function that fills it. InstallWorldSystems only
 * hands the functions over and calls none of them itself.
 */
#include "engine/world/update_systems.h"

#include "engine/world/actor_removal.h"
#include "engine/world/bullets.h"
#include "engine/world/character_system.h"
#include "engine/world/map_systems.h"
#include "engine/world/map_reset.h"
#include "engine/world/player_systems.h"

namespace tk {

// One line per system the world builds, into its slot of the update.
void InstallWorldSystems() {
    // This system and the next take no argument, so a lambda accepts the int32_t that a slot's
    // function is given and drops it; the functions further down are passed as they are.
    InstallSystem(SystemSlot::ActionRects, [](int32_t) { RunActionRectsSystem(); });
    InstallSystem(SystemSlot::HeldItems, [](int32_t) { RunHeldItemsSystem(); });
    InstallSystem(SystemSlot::MapReset, RunMapResetRequest);
    InstallSystem(SystemSlot::Cloud, RunCloudSystem);
    InstallSystem(SystemSlot::Rain, RunRainSystem);
    InstallSystem(SystemSlot::Light, RunLightSystem);
    InstallSystem(SystemSlot::Speaker, RunSpeakerSystem);
    InstallSystem(SystemSlot::Door, RunDoorSystem);
    InstallSystem(SystemSlot::PickUp, RunPickUpSystem);
    InstallSystem(SystemSlot::Bullet, RunBulletSystem);
    InstallSystem(SystemSlot::Character, CharacterSystem);
    InstallSystem(SystemSlot::ActorRemoval, RemoveMarkedActors);
}

}  // namespace tk
