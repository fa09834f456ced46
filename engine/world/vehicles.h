#pragma once

// Riding vehicles and manning turrets: the links between the rider and the
// vehicle (Child, InVehicle, InTurret), the players' input sets, and the
// search for a free spot beside a vehicle to get out on.

#include <QString>

#include <cstdint>

namespace tk {

// The system script a locked vehicle or door runs.
inline constexpr int32_t LockedSystemScript = 12;
// The room kept beyond a vehicle's half size when a rider gets out.
inline constexpr float ExitMargin = 29;
// ExitSides bit: riders of a raised vehicle jump out.
inline constexpr int32_t JumpOutExits = 0x10;
// Physics (VehicleType) bit of an actor that is never thrown into a jump.
inline constexpr int32_t NeverJumps = 4;
inline const QString NoWayOutText = QStringLiteral("There's no way I can get out!");
// Speak's flags: cut off what is spoken and speak without waiting.
inline constexpr int32_t SpeakAtOnceFlags = 3;

// The actor (and its party) boards the vehicle when it rides and mans
// nothing and the vehicle is free and Enterable; a party's player switches
// to the vehicle input set unless keepInput is set.
void EnterVehicle(int32_t mapIndex, int32_t actorIndex, int32_t vehicleIndex, bool keepInput);
// The actor mans the turret under the same conditions.
void EnterTurret(int32_t mapIndex, int32_t actorIndex, int32_t turretIndex);
// The gunner (or, with -1, the turret's Child) leaves the turret it mans.
void ExitTurret(int32_t mapIndex, int32_t gunnerIndex, int32_t turretIndex);
// The rider (or, with -1, the vehicle's Child) and its party mates riding
// with it get out, facing south. Unless noSearch is set the spot is searched
// on the vehicle's left, right, back and front (the sides its Exits allow);
// with none free nobody gets out and, while playing with voice on, the
// rider says so. Without a search they get out on the vehicle's spot.
// Unless keepControls is set the vehicle's inputs stop and the player's
// input set switches back.
void ExitVehicle(int32_t mapIndex, int32_t riderIndex, int32_t vehicleIndex, bool noSearch, bool keepControls);
// VEHICLEMAIN: the running script's actor boards its related actor, the
// vehicle; a locked vehicle whose key neither the local player's party
// holds nor the actor has equipped runs the locked system script instead.
// Raises "Incorrect usage of VEHICLEMAIN." without both actors.
void RunVehicleMain();

}  // namespace tk
