// A collision shape placed in the world: turned only when it turns with its
// owner, polygon points widening the box, scales and rounding outward.

#include "engine/model/collision_shapes.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

// The placed bounds at and around the ends of the Long range, halves of
// both signs, infinities and not a number, against the floor and ceiling
// held in the Long range.
TEST(TransformCollisionShape, RoundsOutwardAndHoldsBoundsInTheLongRange) {
    auto held = [](double v) {
        if (std::isnan(v)) return int32_t(0);
        return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
    };
    const CollisionShape point{0, 0, 0, 0, 0, 0, {}, 0, 0};
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,           -0.0,          0.5,           -0.5,          1.5,
                             -1.5,          2.0,           -2.0,          7.25,          -7.25,
                             2147483520.0,  -2147483520.0, 2147483648.0,  -2147483648.0, 2147483904.0,
                             -2147483904.0, 3e9,           -3e9,          1e30,          -1e30,
                             inf,           -inf,          std::nan("")};
    for (const double v : values) {
        // Placed on the origin with scale 1, the box's bounds are the value's.
        const auto at = float(v);
        const CollisionBox box = TransformCollisionShape(point, at, at, at, 0, 1, 1, 1);
        const double placed = double(at);
        SCOPED_TRACE(placed);
        EXPECT_EQ(box.x1, held(std::floor(placed)));
        EXPECT_EQ(box.y1, held(std::floor(placed)));
        EXPECT_EQ(box.z1, held(std::floor(placed)));
        EXPECT_EQ(box.x2, held(std::ceil(placed)));
        EXPECT_EQ(box.y2, held(std::ceil(placed)));
        EXPECT_EQ(box.z2, held(std::ceil(placed)));
    }
    // Doubles the floats cannot hold, through the shape's own extent: both
    // bounds of x just inside and outside the low end of the range, both of
    // y at its high end.
    const CollisionShape ends{-2147483647, 2147483647, -2147483647, 2147483647, -2147483647, 2147483647, {}, 0, 0};
    const float offsets[] = {0.5f, -0.5f, 0.75f, -0.75f, 1.0f, -1.0f, 1.5f, -1.5f, 2.0f, -2.0f, 2.5f, -2.5f};
    for (const float o : offsets) {
        SCOPED_TRACE(o);
        const CollisionBox box = TransformCollisionShape(ends, o, o, o, 0, 1, 1, 1);
        const double low = double(o) - 2147483647.0, high = double(o) + 2147483647.0;
        EXPECT_EQ(box.x1, held(std::floor(low)));
        EXPECT_EQ(box.x2, held(std::ceil(low)));
        EXPECT_EQ(box.y1, held(std::floor(high)));
        EXPECT_EQ(box.y2, held(std::ceil(high)));
        EXPECT_EQ(box.z1, held(std::floor(low)));
        EXPECT_EQ(box.z2, held(std::ceil(high)));
    }
}
}

}  // namespace
