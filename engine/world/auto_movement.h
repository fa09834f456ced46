#pragma once

// Automatic movement: an actor walks whole cell steps by movement codes,
// taken from its Path, its AI's AISub, its AutoMoveStyle or its Route. The
// pass itself is RunMovementPass (character_system.h); these are the bits a
// movement code is read by.

#include "engine/world/character_system.h"

#include <cstdint>

namespace tk {

namespace MoveCode {
inline constexpr int32_t Step = 0x1;             // take one step
inline constexpr int32_t Face = 0x2;             // turn
inline constexpr int32_t FixedDirections = 0x3FC;  // bit 2 west ... bit 9 south-west
inline constexpr int32_t TurnLeft = 0x400;
inline constexpr int32_t TurnRight = 0x800;
inline constexpr int32_t Ahead = 0x1000;
inline constexpr int32_t Backward = 0x2000;
inline constexpr int32_t RandomMain = 0x4000;
inline constexpr int32_t RandomOtherMain = 0x8000;
inline constexpr int32_t TowardGoal = 0x10000;
inline constexpr int32_t AwayFromPlayer = 0x20000;
inline constexpr int32_t TowardPost = 0x40000;
inline constexpr int32_t Forced = 0x80000;       // taken even when its test collides
inline constexpr int32_t KeepInBounds = 0x100000;
// The codes the engine writes itself: one step north and one step south.
inline constexpr int32_t StepNorth = 17;
inline constexpr int32_t StepSouth = 257;
}  // namespace MoveCode

}  // namespace tk
