#pragma once

// A collision shape placed in the world: the box that encloses it at a
// position, turned and scaled.

#include <calvix/records.h>

namespace tk {

// The shape turned by angle (radians) about its own origin when its rotate
// flag is set, scaled and moved to (x, y, z); the box is widened outward to
// whole units. A negative scale is kept, giving a box whose minimum lies
// above its maximum.
calvix::CollisionBox TransformCollisionShape(const calvix::CollisionShape& shape, float x, float y, float z,
                                             float angle, float scaleX, float scaleY, float scaleZ);

}  // namespace tk
