/*
 * Checks the boxes the world uses for collision: those of door leaves by style and opening, and
 * those of character shapes by position, angle and scale. Boxes are written as x1, y1, x2, y2 and
 * then the lower and upper z. The sprite sets that shapes are read from are global, so the fixture
 * resets all world globals before and after each test.
 */
#include "engine/model/resources.h"
#include "engine/world/globals.h"
#include "engine/world/shape_geometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tk::testing {
namespace {

class ShapeGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { WorldGlobals::ResetAll(); }
    void TearDown() override { WorldGlobals::ResetAll(); }
};

TEST_F(ShapeGeometryTest, DoorLeavesFollowTheirStyleAndOpening) {
    using Box = CollisionBox;
    const Box closed{100, 258, 132, 264, 32, 96};
    struct Group {
        std::vector<uint8_t> styles;
        Box open0, half, backHalf, full;  // at 0, 0.5, -0.5, 1
    };
    // The leaf is 32 long and 6 thick. Swinging leaves turn a quarter at opening 1, so at 0.5 they
    // reach 32 * cos(45°), about 23, along both axes: x2 is 123 and y2 is 264 + 23 = 287. Sliding
    // leaves keep 32 * (1 - opening): 16 at 0.5, 48 at -0.5.
    const Group groups[] = {
        {{0, 21, 255}, closed, closed, closed, closed},
        {{1, 3, 4}, closed, {100, 258, 123, 287, 32, 96}, {100, 235, 123, 264, 32, 96}, {100, 258, 100, 296, 32, 96}},
        {{2, 5, 6}, closed, {109, 258, 132, 287, 32, 96}, {109, 235, 132, 264, 32, 96}, {132, 258, 132, 296, 32, 96}},
        {{7, 11, 15}, closed, {100, 258, 116, 264, 32, 96}, {100, 258, 148, 264, 32, 96}, {100, 258, 100, 264, 32, 96}},
        {{9, 13, 17}, closed, {116, 258, 132, 264, 32, 96}, {84, 258, 132, 264, 32, 96}, {132, 258, 132, 264, 32, 96}},
        {{8, 10, 12, 14, 16, 18, 19, 20}, closed, closed, closed, Box{}},
    };
    Door door;
    door.X = 100, door.Y = 200, door.Z = 32;
    int covered = 0;
    for (const Group& g : groups)
        for (const uint8_t style : g.styles) {
            door.OpenStyle = style;
            EXPECT_EQ(GetDoorBox(door, 0), g.open0) << int(style);
            EXPECT_EQ(GetDoorBox(door, 0.5f), g.half) << int(style);
            EXPECT_EQ(GetDoorBox(door, -0.5f), g.backHalf) << int(style);
            EXPECT_EQ(GetDoorBox(door, 1), g.full) << int(style);
            covered += style <= 20;
        }
    // Styles 0 to 20 each stand in one group; a style dropped from the table makes this count fall
    // short.
    EXPECT_EQ(covered, 21);
    // A vanishing leaf stays until 0.99, either way.
    door.OpenStyle = 14;
    EXPECT_EQ(GetDoorBox(door, 0.98f), closed);
    EXPECT_EQ(GetDoorBox(door, -0.99f), Box{});
    // Halves go to the even neighbour.
    door.OpenStyle = 0;
    // 100.5 goes down to 100, while 201.5 + 58 = 259.5 goes up to 260.
    door.X = 100.5f, door.Y = 201.5f;
    EXPECT_EQ(GetDoorBox(door, 0), (Box{100, 260, 132, 266, 32, 96}));
    // A position no Long holds is held at its bounds.
    door.X = 1e30f;
    // Converting such a float to an integer directly is undefined in C++, so the bound has to be
    // applied first.
    EXPECT_EQ(GetDoorBox(door, 0).x1, INT32_MAX);
}

TEST_F(ShapeGeometryTest, ShapeBoundsHeightAndRadius) {
    SpriteSets[PartBody].resize(2);
    // The final 1 marks a shape that turns, the 0 below one that does not. A quarter turn maps (x,
    // y) to (-y, x), so x runs from -16 to 8, giving 84 to 108 around 100.
    SpriteSets[PartBody][0].Collision = {-12, -8, 12, 16, 0, 64, {}, 0, 1};
    SpriteSets[PartBody][1].Collision = {-20, -5, 20, 5, 4, 40, {{-30, 0}, {0, 0}}, 10, 0};
    const float quarter = float(std::numbers::pi / 2);
    EXPECT_EQ(GetShapeBounds(0, 100, 50, 10, quarter, 1, 1, 1), (CollisionBox{84, 38, 108, 62, 10, 74}));
    // A shape that does not turn is the same at every angle; its points widen it.
    EXPECT_EQ(GetShapeBounds(1, 0, 0, 0, quarter, 2, 1, 1), (CollisionBox{-60, -5, 40, 5, 4, 40}));
    // Without a sprite set, or past the list: the default character shape.
    EXPECT_EQ(GetShapeBounds(-1, 0, 0, 0, quarter, 1, 1, 1), (CollisionBox{-12, -8, 12, 16, 0, 64}));
    EXPECT_EQ(GetShapeBounds(7, 0, 0, 0, 0, 1, 1, 1), (CollisionBox{-12, -8, 12, 16, 0, 64}));
    const struct {
        int32_t sprite;
        int32_t height, radius;
    } cases[] = {{-1, 64, 12}, {0, 64, 12}, {1, 36, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetShapeHeight(c.sprite), c.height) << c.sprite;
        EXPECT_EQ(GetShapeRadius(c.sprite), c.radius) << c.sprite;
    }
    Actor actor;
    actor.SpritePartIndex[PartBody] = 0;
    actor.X = 100, actor.Y = 50, actor.Z = 10, actor.Direction = quarter;
    // Scale applies after the turn, along the map's axes: -16 to 8 doubles to -32 to 16, so x runs
    // from 68 to 116 and y stays unscaled.
    actor.ScaleX = 2;
    EXPECT_EQ(GetActorBounds(actor), (CollisionBox{68, 38, 116, 62, 10, 74}));
}

}  // namespace
}  // namespace tk::testing
