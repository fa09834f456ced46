// A map's whole path-finding round: walls in the collision grid, the path
// grid copied from it with two actors' shapes painted in, and the way around.

#include "test_grid.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using calvix::CollisionShape;
using Path = std::vector<uint8_t>;

constexpr uint8_t E = calvix::DirectionEast, N = calvix::DirectionNorth, S = calvix::DirectionSouth;

// Seven by five cells; rows 1 and 3 are walls from column 1 to 5:
//   row 0  S . . A . . G     A: a character's box painted at (3, 0)
//   row 1  . # # # # # .
//   row 2  . . . B . . .     B: a turned polygon painted at (3, 2)
//   row 3  . # # # # # .
//   row 4  . . . . . . .
class ScenarioTest : public testing::Test {
protected:
    void SetUp() override {
        calvix::MathInit(32, 256);
        calvix::PaintArrayRect(collision.view(), {32, 32, 192, 64, 0, 0}, 0, 32);
        calvix::PaintArrayRect(collision.view(), {32, 96, 192, 128, 0, 0}, 0, 32);
        map.UpperX = 6;
        map.UpperY = 4;
        map.UpperZ = 0;
        map.CollisionGrid = collision.view();
    }

    TestGrid PathGrid(bool withCharacter) {
        TestGrid path = collision;
        if (withCharacter) calvix::PaintArrayCollision(path.view(), character, 0, 112, 16, 0, 1, 1, 1, 1);
        calvix::PaintArrayCollision(path.view(), post, 0.3f, 112, 80, 0, 1, 1, 1, 1);
        return path;
    }

    TestGrid collision{7, 5, 1};
    calvix::MapHead map;
    const CollisionShape character{-12, -8, 12, 16, 0, 64, {}, 0, 0};
    const CollisionShape post{0, 0, 0, 0, 0, 0, {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}, {-8, -8}}, 64, 1};
    // The character's box placed at the mover's start (16, 16).
    const calvix::CollisionBox mover{4, 8, 28, 32, 0, 64};
};

TEST_F(ScenarioTest, TheCollisionGridHoldsTheWalls) {
    EXPECT_EQ(collision.cellsHolding(32),
              (std::vector<std::string>{"1,1,0", "2,1,0", "3,1,0", "4,1,0", "5,1,0", "1,3,0", "2,3,0", "3,3,0",
                                        "4,3,0", "5,3,0"}));
    EXPECT_EQ(calvix::IntersectArrayCollision(map, character, 0, 0, 112, 48, 1, 1, 1), -1);
    EXPECT_EQ(calvix::IntersectArrayCollision(map, character, 0, 0, 112, 144, 1, 1, 1), 0);
}

TEST_F(ScenarioTest, ThePathGoesAroundBothShapes) {
    TestGrid path = PathGrid(true);
    EXPECT_EQ(path.cellsHolding(1), (std::vector<std::string>{"3,0,0", "3,2,0"}));
    EXPECT_EQ(calvix::AIFindPath(path.view(), 16, 16, 0, 208, 16, 0, mover, 0, false),
              (Path{S, S, S, S, E, E, E, E, E, E, N, N, N, N}));
    EXPECT_EQ(calvix::AIFindNext(path.view(), 16, 16, 0, 208, 16, 0, mover, 0), S);
}

TEST_F(ScenarioTest, WithoutTheCharacterTheTopRowIsOpen) {
    TestGrid path = PathGrid(false);
    EXPECT_EQ(calvix::AIFindPath(path.view(), 16, 16, 0, 208, 16, 0, mover, 0, false), (Path{E, E, E, E, E, E}));
}

}  // namespace
