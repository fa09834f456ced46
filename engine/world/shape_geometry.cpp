/*
 * Turns collision shapes and doors into axis-aligned boxes in map units. Character sizes go
 * through one path: the sprite's shape, or the default one, is transformed by position, angle and
 * scale, and height and radius are read from the box at the origin with scale 1. Door boxes are
 * instead computed from the door's position, its opening style and how far it is open.
 */
#include "engine/world/shape_geometry.h"

#include "engine/model/collision_shapes.h"
#include "engine/model/resources.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tk {

// The reference points into SpriteSets for a valid index, so it must not outlive a reload of that
// list.
const CollisionShape& CharacterShape(int32_t spriteIndex) {
    const auto& characters = SpriteSets[PartBody];
    if (spriteIndex < 0 || size_t(spriteIndex) >= characters.size()) return DefaultCollisionShape;
    return characters[size_t(spriteIndex)].Collision;
}

CollisionBox GetShapeBounds(int32_t spriteIndex, float x, float y, float z, float angle, float scaleX, float scaleY,
                            float scaleZ) {
    return TransformCollisionShape(CharacterShape(spriteIndex), x, y, z, angle, scaleX, scaleY, scaleZ);
}

CollisionBox GetActorBounds(const Actor& actor) {
    return GetShapeBounds(actor.SpritePartIndex[PartBody], actor.X, actor.Y, actor.Z, actor.Direction, actor.ScaleX,
                          actor.ScaleY, actor.ScaleZ);
}

int32_t GetShapeHeight(int32_t spriteIndex) {
    const CollisionBox box = GetShapeBounds(spriteIndex, 0, 0, 0, 0, 1, 1, 1);
    return int32_t(int64_t(box.z2) - box.z1);
}

// Half the longer side of the unturned box, rounded down: sides of 33 and 20 give 16. The
// subtraction is done in 64 bits so that extreme coordinates cannot overflow.
int32_t GetShapeRadius(int32_t spriteIndex) {
    const CollisionBox box = GetShapeBounds(spriteIndex, 0, 0, 0, 0, 1, 1, 1);
    return int32_t(std::max(int64_t(box.x2) - box.x1, int64_t(box.y2) - box.y1) / 2);
}

namespace {

// To the nearest Long, halves to even; positions no Long holds are held at
// its bounds (not a number gives 0).
int32_t RoundLong(double v) {
    if (std::isnan(v)) return 0;
    constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    return int32_t(std::nearbyint(std::clamp(v, low, high)));
}

enum class Leaf { Fixed, SwingWest, SwingEast, SlideWest, SlideEast, Vanishing };

// Several styles share one movement; those not listed, 0 among them, keep the closed box at any
// opening.
Leaf LeafOf(uint8_t style) {
    switch (style) {
        case 1: case 3: case 4: return Leaf::SwingWest;
        case 2: case 5: case 6: return Leaf::SwingEast;
        case 7: case 11: case 15: return Leaf::SlideWest;
        case 9: case 13: case 17: return Leaf::SlideEast;
        case 8: case 10: case 12: case 14: case 16: case 18: case 19: case 20: return Leaf::Vanishing;
        default: return Leaf::Fixed;
    }
}

}  // namespace

// Opening 0 is closed and 1 is a quarter turn; a negative value swings to the other side. The
// closed leaf is 32 wide, 6 deep and 64 high.
CollisionBox GetDoorBox(const Door& door, float opening) {
    const double x = door.X, y = door.Y, z = door.Z, a = opening;
    const double theta = a * std::numbers::pi / 2;
    CollisionBox box{RoundLong(x), RoundLong(y + 58), RoundLong(x + 32), RoundLong(y + 64), RoundLong(z),
                     RoundLong(z + 64)};
    switch (LeafOf(door.OpenStyle)) {
        case Leaf::Fixed: break;
        case Leaf::SwingWest:
            // The leaf turns about its edge at x, and the box covers the closed leaf's depth plus
            // the swing. At opening 1 x2 falls back to x and y2 reaches y + 96; at -1 y1 reaches y
            // + 26 instead.
            box.x2 = RoundLong(x + 32 * std::cos(theta));
            if (a >= 0) box.y2 = RoundLong(y + 64 + 32 * std::sin(theta));
            else box.y1 = RoundLong(y + 58 + 32 * std::sin(theta));
            break;
        case Leaf::SwingEast:
            // The mirror case, turning about x + 32: at opening 1 x1 has moved up to x + 32, with
            // the same reach in y.
            box.x1 = RoundLong(x + 32 + 32 * std::cos(theta + std::numbers::pi));
            if (a >= 0) box.y2 = RoundLong(y + 64 + 32 * std::sin(std::numbers::pi - theta));
            else box.y1 = RoundLong(y + 58 + 32 * std::sin(std::numbers::pi - theta));
            break;
        // Sliding shortens the box from one side: at opening 0.5 the leaf covers x to x + 16 here,
        // and x + 16 to x + 32 in the opposite case.
        case Leaf::SlideWest: box.x2 = RoundLong(x + 32 - 32 * a); break;
        case Leaf::SlideEast: box.x1 = RoundLong(x + 32 * a); break;
        case Leaf::Vanishing:
            // The door blocks at full size until it is almost entirely open, in either direction,
            // and then its box is reset to the default value.
            if (std::fabs(a) >= 0.99) box = {};
            break;
    }
    return box;
}

}  // namespace tk
