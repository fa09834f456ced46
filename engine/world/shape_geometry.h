#pragma once

// Shapes and doors turned into the axis-aligned boxes the collision queries
// work on, and two size queries on character shapes. Pure functions of their
// arguments and the loaded sprite sets.

#include "engine/model/actor.h"
#include "engine/model/map_objects.h"

#include <cstdint>

namespace tk {

// The shape of the character sprite set at this index, or the default
// character shape for an index below 0 or past the list.
const CollisionShape& CharacterShape(int32_t spriteIndex);

// The box of that shape placed at (x, y, z), turned and scaled.
CollisionBox GetShapeBounds(int32_t spriteIndex, float x, float y, float z, float angle, float scaleX, float scaleY,
                            float scaleZ);
// GetShapeBounds of the actor's body sprite at its position, turn and scales.
CollisionBox GetActorBounds(const Actor& actor);
// z2 - z1 of the shape's box at the origin, unturned and unscaled.
int32_t GetShapeHeight(int32_t spriteIndex);
// Half the larger horizontal side of that box, the fraction dropped.
int32_t GetShapeRadius(int32_t spriteIndex);

// The leaf of a door at an opening from -1 to 1, by its OpenStyle: fixed
// (0), swinging from the west (1, 3, 4) or east end (2, 5, 6), sliding to the
// west (7, 11, 15) or east end (9, 13, 17), or gone once nearly open (the
// other even styles to 18, 19 and 20: the empty box). A style past 20 is a
// fixed leaf.
CollisionBox GetDoorBox(const Door& door, float opening);

}  // namespace tk
