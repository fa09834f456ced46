// A collision shape placed in the world: turned only when it turns with its
// owner, polygon points widening the box, scales and rounding outward.

#include "engine/model/collision_shapes.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tk {
namespace {

using calvix::CollisionBox;
using calvix::CollisionShape;

constexpr float HalfTurn = std::numbers::pi_v<float> / 2;

struct PlacementCase {
    const char* what;
    CollisionShape shape;
    float x, y, z, angle, sx, sy, sz;
    CollisionBox want;
};

TEST(TransformCollisionShape, PlacesTurnsAndScalesTheShapesBox) {
    const CollisionShape box{-12, -8, 12, 16, 0, 64, {}, 0, 0};
    CollisionShape turning = box;
    turning.rotates = 1;
    const CollisionShape polygon{0, 0, 4, 4, 2, 10, {{-6, 1}, {9, -3}}, 10, 0};
    const PlacementCase cases[] = {
        {"not turning: every angle gives one box", box, 100, 200, 5, 1.1f, 1, 1, 1, {88, 192, 112, 216, 5, 69}},
        {"turned a quarter about its origin", turning, 0, 0, 0, HalfTurn, 1, 1, 1, {-16, -12, 8, 12, 0, 64}},
        {"points widen the rectangle", polygon, 0, 0, 0, 0, 1, 1, 1, {-6, -3, 9, 4, 2, 10}},
        {"scaled, rounded outward", box, 0.5f, 0.5f, 0.25f, 0, 1.5f, 0.5f, 2, {-18, -4, 19, 9, 0, 129}},
        {"a negative scale is kept", box, 0, 0, 0, 0, -1, 1, 1, {12, -8, -12, 16, 0, 64}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TransformCollisionShape(c.shape, c.x, c.y, c.z, c.angle, c.sx, c.sy, c.sz), c.want);
    }
}

TEST(TransformCollisionShape, TheDefaultShapeIsTheStandardCharacterBox) {
    EXPECT_EQ(DefaultCollisionShape, (CollisionShape{-12, -8, 12, 16, 0, 64, {}, 0, 0}));
}

}  // namespace
}  // namespace tk
