#pragma once

// The doors of a map, each cut from its door set and lit at its cell, and
// the bullets in flight, each an effect at the bullet's position.

#include "engine/model/game_map.h"
#include "engine/render/door_drawing.h"

namespace tk {

// The door set's cell of the door's picture (8 columns by 4 rows).
void SetDoorCell(const Door& door, DoorPlacement& placement);

}  // namespace tk
