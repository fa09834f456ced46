#include "engine/world/vehicles.h"

#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/world/placement.h"

#include <numbers>

namespace tk {
namespace {

bool Holds(const GameMap& map, int32_t index) { return index >= 0 && size_t(index) < map.Actors.size(); }

// The player of an actor in a party, -1 none.
int32_t PartyPlayer(const Actor& actor) {
    return actor.PlayerIndex >= 0 && size_t(actor.PlayerIndex) < Players.size() ? actor.PlayerIndex : -1;
}

void SwitchInputSet(int32_t player, const Reference& off, const Reference& on) {
    if (off.Index >= 0) World().EnableInputSet(player, off.Index, false);
    if (on.Index >= 0) World().EnableInputSet(player, on.Index, true);
}

bool CanBoard(const GameMap& map, int32_t actorIndex, int32_t vehicleIndex) {
    if (!Holds(map, actorIndex) || !Holds(map, vehicleIndex) || actorIndex == vehicleIndex) return false;
    const Actor& actor = map.Actors[size_t(actorIndex)];
    const Actor& vehicle = map.Actors[size_t(vehicleIndex)];
    return actor.InVehicle < 0 && actor.InTurret < 0 && vehicle.Child < 0 && !vehicle.NonExistent;
}

}  // namespace

void EnterVehicle(int32_t mapIndex, int32_t actorIndex, int32_t vehicleIndex, bool keepInput) {
    GameMap& map = Maps[mapIndex];
    if (!CanBoard(map, actorIndex, vehicleIndex)) return;
    Actor& actor = map.Actors[size_t(actorIndex)];
    const int32_t player = PartyPlayer(actor);
    if (player < 0) {
        actor.InVehicle = vehicleIndex;
    } else {
        for (const PartyMemberRecord& member : Players[size_t(player)].Party)
            if (Holds(map, member.ActorIndex)) map.Actors[size_t(member.ActorIndex)].InVehicle = vehicleIndex;
        if (!keepInput) SwitchInputSet(player, GameSettings.GameInput, GameSettings.VehicleInput);
    }
    map.Actors[size_t(vehicleIndex)].Child = actorIndex;
}

void EnterTurret(int32_t mapIndex, int32_t actorIndex, int32_t turretIndex) {
    GameMap& map = Maps[mapIndex];
    if (!CanBoard(map, actorIndex, turretIndex)) return;
    Actor& actor = map.Actors[size_t(actorIndex)];
    actor.InTurret = turretIndex;
    if (const int32_t player = PartyPlayer(actor); player >= 0) {
        map.Actors[size_t(turretIndex)].Turning = 0;
        SwitchInputSet(player, GameSettings.GameInput, GameSettings.TurretInput);
    }
    map.Actors[size_t(turretIndex)].Child = actorIndex;
}

void ExitTurret(int32_t mapIndex, int32_t gunnerIndex, int32_t turretIndex) {
    GameMap& map = Maps[mapIndex];
    if (gunnerIndex < 0 && Holds(map, turretIndex)) gunnerIndex = map.Actors[size_t(turretIndex)].Child;
    if (turretIndex < 0 && Holds(map, gunnerIndex)) turretIndex = map.Actors[size_t(gunnerIndex)].InTurret;
    if (!Holds(map, gunnerIndex) || !Holds(map, turretIndex)) return;
    Actor& gunner = map.Actors[size_t(gunnerIndex)];
    Actor& turret = map.Actors[size_t(turretIndex)];
    if (gunner.InTurret != turretIndex || turret.Child != gunnerIndex) return;
    turret.Child = -1;
    gunner.InTurret = -1;
    if (const int32_t player = PartyPlayer(gunner); player >= 0)
        SwitchInputSet(player, GameSettings.TurretInput, GameSettings.GameInput);
}

void ExitVehicleInPlace(int32_t mapIndex, int32_t riderIndex, int32_t vehicleIndex, bool keepControls) {
    GameMap& map = Maps[mapIndex];
    if (riderIndex < 0 && Holds(map, vehicleIndex)) riderIndex = map.Actors[size_t(vehicleIndex)].Child;
    if (vehicleIndex < 0 && Holds(map, riderIndex)) vehicleIndex = map.Actors[size_t(riderIndex)].InVehicle;
    if (!Holds(map, riderIndex) || !Holds(map, vehicleIndex)) return;
    if (map.Actors[size_t(riderIndex)].InVehicle != vehicleIndex) return;
    Actor& vehicle = map.Actors[size_t(vehicleIndex)];
    if (!keepControls) vehicle.Accelerating = vehicle.Turning = vehicle.Strafing = vehicle.Rising = 0;
    vehicle.Child = -1;
    const int32_t player = PartyPlayer(map.Actors[size_t(riderIndex)]);
    if (player >= 0 && !keepControls) SwitchInputSet(player, GameSettings.VehicleInput, GameSettings.GameInput);
    std::vector<int32_t> riders{riderIndex};
    if (player >= 0)
        for (const PartyMemberRecord& member : Players[size_t(player)].Party)
            if (member.ActorIndex != riderIndex && Holds(map, member.ActorIndex)) riders.push_back(member.ActorIndex);
    const float x = vehicle.X, y = vehicle.Y, z = vehicle.Z;
    for (const int32_t index : riders) {
        Actor& rider = map.Actors[size_t(index)];
        if (rider.InVehicle != vehicleIndex) continue;
        rider.InVehicle = -1;
        rider.X = x, rider.Y = y, rider.Z = z;
        rider.Direction = std::numbers::pi_v<float> / 2;
        if (index != riderIndex || !SnapActorToGrid(mapIndex, index, vehicleIndex))
            RegisterActorCollision(mapIndex, index);
    }
}

}  // namespace tk
