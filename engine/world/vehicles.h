#pragma once

// Riding vehicles and manning turrets: the links between the rider and the
// vehicle (Child, InVehicle, InTurret) and the players' input sets.

#include <cstdint>

namespace tk {

// The actor (and its party) boards the vehicle when it rides and mans
// nothing and the vehicle is free and Enterable; a party's player switches
// to the vehicle input set unless keepInput is set.
void EnterVehicle(int32_t mapIndex, int32_t actorIndex, int32_t vehicleIndex, bool keepInput);
// The actor mans the turret under the same conditions.
void EnterTurret(int32_t mapIndex, int32_t actorIndex, int32_t turretIndex);
// The gunner (or, with -1, the turret's Child) leaves the turret it mans.
void ExitTurret(int32_t mapIndex, int32_t gunnerIndex, int32_t turretIndex);
// The rider (or, with -1, the vehicle's Child) and its party mates riding
// with it get out on the vehicle's spot, facing south; unless keepControls
// is set the vehicle's inputs stop and the player's input set switches back.
void ExitVehicleInPlace(int32_t mapIndex, int32_t riderIndex, int32_t vehicleIndex, bool keepControls);

}  // namespace tk
