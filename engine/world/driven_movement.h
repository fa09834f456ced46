#pragma once

// Driven movement: an actor that takes no automatic step moves by its inputs
// (RunDrivenMovement, character_system.h): characters by MovementX and
// MovementY, vehicles by accelerating, turning, strafing and rising under
// their speeds and fuel, turrets within their arc; the move slides along
// what blocks it. These are the VehicleType bits it reads.

#include "engine/world/character_system.h"

#include <cstdint>

namespace tk {

namespace Physics {
inline constexpr int32_t Land = 1;
inline constexpr int32_t Water = 2;
inline constexpr int32_t Fly = 4;
inline constexpr int32_t Submerge = 8;
inline constexpr int32_t Instant = 16;
inline constexpr int32_t Sustain = 32;
inline constexpr int32_t AutoClimb = 64;
}  // namespace Physics

}  // namespace tk
