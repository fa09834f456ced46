#pragma once

// The later steps of one actor's frame in the character system (declared in
// character_system.h): the action it requested, its vertical motion and
// landing, what its horizontal move met, the pick-ups and zones it moved
// into, and the per-frame trigger scan with its map-edge and camera-edge
// events. Scripts run from every step; each step looks its actor up again
// after anything that may have run one, and gives up when it is gone.

#include "engine/model/actor.h"
#include "engine/world/character_system.h"

#include <cstdint>

namespace tk {

// The system scripts an action on a door with a code or a missing key runs.
inline constexpr int32_t DoorCodeSystemScript = 11;
inline constexpr int32_t DoorLockedSystemScript = 12;

// Gravity in units per ms squared for each unit of its factor (4 falling,
// 0.5 jumping).
inline constexpr double GravityUnit = 0.0003136;

// The height under which an actor has fallen out of the map: one layer
// below the lowest level, or below its ground when that lies deeper.
float FallOutHeight(const Actor& actor);

}  // namespace tk
