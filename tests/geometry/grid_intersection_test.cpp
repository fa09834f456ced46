/*
 * Pins down what calvix answers, -1 for a hit and 0 for free, when segments, boxes and collision
 * shapes are marched through a small collision grid. Each test builds a map head that views a test
 * grid, raises a few cells and asks about geometry that touches or just misses them. Line queries
 * run from a table; turned outlines, polygons and very long walks have tests of their own. Cell
 * size and height limit are library-wide settings, so the fixture sets them before and after each
 * test.
 */
#include "test_grid.h"

#include <calvix/calvix.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <numbers>
#include <vector>

namespace {

using calvix::CollisionBox;
using calvix::CollisionRect;
using calvix::CollisionShape;
using calvix::MapHead;

constexpr float Quarter = std::numbers::pi_v<float> / 2;

// Bit n becomes Boundaries[n] in TestMap, so the order of the values matters. AllSides sets all
// six, including the bit 16 that has no name here.
enum : uint8_t { West = 1, North = 2, East = 4, South = 8, Ceiling = 32, AllSides = 0x3F };

// Position in collision cells, not map cells: at cell size 16, x 5 covers the units 80 to 95. The
// value is a raw byte, so 255 and 254 stand for -1 and -2.
struct Cell {
    int32_t x, y, layer;
    uint8_t value;
};

// A map of 4 x 4 cells of 32 units and two layers; its grid has 32 / cellSize
// collision cells per map cell and axis.
struct TestMap {
    TestGrid grid;
    MapHead head;

    // cellSize has to divide 32. Size 16 gives an 8 x 8 grid over the same 128 units; the layers
    // stay at two.
    explicit TestMap(int32_t cellSize = 32, uint8_t sides = 0) : grid(4 * (32 / cellSize), 4 * (32 / cellSize), 2) {
        // Upper bounds are inclusive: 3 means four cells.
        head.UpperX = 3;
        head.UpperY = 3;
        head.UpperZ = 1;
        // The view shows the grid's live cells, so tests may still raise cells after the map is
        // built.
        head.CollisionGrid = grid.view();
        for (int side = 0; side < 6; ++side) head.Boundaries[side] = (sides >> side) & 1;
    }
};

class GridTest : public testing::Test {
protected:
    void SetUp() override { calvix::MathInit(32, 256); }
    void TearDown() override { calvix::MathInit(32, 256); }
};

struct LineCase {
    const char* name;
    std::vector<Cell> cells;
    uint8_t sides;
    // The rectangle's two corners serve as start and end point. The order counts, because the
    // boundary flags look at the start.
    CollisionRect segment;
    float z;
    int32_t height;
    int16_t expected;
    int32_t cellSize = 32;
    int32_t heightLimit = 256;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class GridLineTest : public GridTest, public testing::WithParamInterface<LineCase> {};

TEST_P(GridLineTest, Answers) {
    const LineCase& c = GetParam();
    // Must precede the query and use the same cell size as the map, or the march would divide
    // coordinates by the wrong width.
    calvix::MathInit(c.cellSize, c.heightLimit);
    TestMap map(c.cellSize, c.sides);
    for (const Cell& cell : c.cells) map.grid.at(cell.x, cell.y, cell.layer) = cell.value;
    EXPECT_EQ(calvix::IntersectArrayLine(map.head, c.segment, c.z, c.height), c.expected) << c.name;
}

// At cell size 32 this runs through columns 0, 1 and 2 of row 0.
const CollisionRect AcrossColumnOne = {10, 16, 80, 16};

// A cell blocks when its value exceeds the base's offset within the layer: 8 stops a base of 4 but
// not one of 16. -1 blocks only at levels above the base, so height 40 from base 0 meets it at
// level 32, while a base of 32 does not. The ceiling needs both the map top and a non-zero height
// limit at or below the reach: 64 + 10 = 74 passes a limit of 70, not one of 256.
INSTANTIATE_TEST_SUITE_P(
    Segments, GridLineTest,
    testing::Values(
        LineCase{"height 10 across a cell of 32", {{1, 0, 0, 32}}, 0, AcrossColumnOne, 0, 10, -1},
        LineCase{"base 16 over a cell of 8", {{1, 0, 0, 8}}, 0, AcrossColumnOne, 16, 10, 0},
        LineCase{"base 4 within a cell of 8", {{1, 0, 0, 8}}, 0, AcrossColumnOne, 4, 10, -1},
        LineCase{"-1 at the segment's own level", {{1, 0, 1, 255}}, 0, AcrossColumnOne, 32, 10, 0},
        LineCase{"-1 one layer above the base", {{1, 0, 1, 255}}, 0, AcrossColumnOne, 0, 40, -1},
        LineCase{"-2 never blocks", {{1, 0, 0, 254}}, 0, AcrossColumnOne, 0, 10, 0},
        LineCase{"west flag, start at x -1", {}, West, {-1, 16, 80, 16}, 0, 10, -1},
        LineCase{"no west flag: outside reads free", {}, 0, {-1, 16, 80, 16}, 0, 10, 0},
        LineCase{"no west flag: marched into the grid", {{1, 0, 0, 32}}, 0, {-1, 16, 80, 16}, 0, 10, -1},
        LineCase{"east flag, only the start is tested", {}, East, {100, 16, 200, 16}, 0, 10, 0},
        LineCase{"east flag, start beyond the edge", {}, East, {130, 16, 140, 16}, 0, 10, -1},
        LineCase{"north flag", {}, North, {16, -1, 16, 50}, 0, 10, -1},
        LineCase{"south flag, start on the last row", {}, South, {16, 127, 16, 100}, 0, 10, 0},
        LineCase{"south flag, start beyond the edge", {}, South, {16, 128, 16, 100}, 0, 10, -1},
        LineCase{"base at the map top is not marched", {{1, 0, 1, 32}}, 0, AcrossColumnOne, 64, 10, 0},
        LineCase{"ceiling at or below the reach", {}, Ceiling, AcrossColumnOne, 64, 10, -1, 32, 70},
        LineCase{"ceiling above the reach", {}, Ceiling, AcrossColumnOne, 64, 10, 0, 32, 256},
        LineCase{"ceiling with no height limit", {}, Ceiling, AcrossColumnOne, 64, 10, 0, 32, 0},
        LineCase{"height 0 never hits", {{1, 0, 0, 32}}, 0, AcrossColumnOne, 0, 0, 0},
        LineCase{"a point never hits", {}, AllSides, {-50, -50, -50, -50}, 0, 10, 0},
        LineCase{"a vertical march", {{0, 2, 0, 32}}, 0, {16, 0, 20, 100}, 0, 10, -1},
        LineCase{"cell size 16: a narrower cell", {{5, 0, 0, 32}}, 0, {84, 8, 90, 8}, 0, 10, -1, 16},
        LineCase{"cell size 16: the cell beside it", {{5, 0, 0, 32}}, 0, {64, 8, 79, 8}, 0, 10, 0, 16},
        LineCase{"cell size 16: layers stay 32 units", {{5, 0, 1, 32}}, 0, {84, 8, 90, 8}, 32, 10, -1, 16},
        LineCase{"cell size 16: layer 0 is free", {{5, 0, 1, 32}}, 0, {84, 8, 90, 8}, 0, 10, 0, 16}), CaseName());

TEST_F(GridTest, LookUpsStayInsideTheGridsOwnExtent) {
    // The head claims 8 x 8 cells and two layers; the grid holds 4 x 4 and one.
    TestGrid grid(4, 4, 1);
    // Cell (1, 1) has flat index 5, which is also where column 5 of row 0 would land if columns
    // were not checked against the grid's own width. The first query crosses that column at x 160
    // to 191 and must still read free.
    grid.at(1, 1) = 32;
    MapHead head;
    head.UpperX = 7;
    head.UpperY = 7;
    head.UpperZ = 1;
    head.CollisionGrid = grid.view();
    EXPECT_EQ(calvix::IntersectArrayLine(head, {0, 16, 250, 16}, 0, 10), 0);
    EXPECT_EQ(calvix::IntersectArrayLine(head, {16, 0, 16, 250}, 0, 10), 0);
    EXPECT_EQ(calvix::IntersectArrayLine(head, {40, 48, 60, 48}, 0, 10), -1);
    // Base 32 lies in layer 1, which the head claims and the grid does not hold.
    EXPECT_EQ(calvix::IntersectArrayLine(head, {40, 48, 60, 48}, 32, 10), 0);
    // With an empty view the wall that was just hit is gone: there is nothing to look up.
    head.CollisionGrid = {};
    EXPECT_EQ(calvix::IntersectArrayLine(head, {40, 48, 60, 48}, 0, 10), 0);
}

// Beyond 16777216 neighbouring Singles are 2 apart, so -30000000 + 1 rounds back to -30000000 and
// a plain loop adding 1.0 would not end.
TEST_F(GridTest, MarchesBeyondTwoToTheTwentyFourEnd) {
    TestMap map;
    map.grid.at(1, 0) = 32;
    map.grid.at(0, 1) = 32;
    // From far west the walk resumes where Singles step by 1.0 again and reaches the cell.
    EXPECT_EQ(calvix::IntersectArrayLine(map.head, {-30000000, 16, 40, 16}, 0, 10), -1);
    EXPECT_EQ(calvix::IntersectArrayLine(map.head, {16, -30000000, 16, 40}, 0, 10), -1);
    // Toward the far east it ends once the step no longer advances.
    EXPECT_EQ(calvix::IntersectArrayLine(map.head, {100, 16, 30000000, 16}, 0, 10), 0);
}

TEST_F(GridTest, BoxesMarchOnlyTheirOutline) {
    TestMap map;
    map.grid.at(1, 1) = 32;
    EXPECT_EQ(calvix::IntersectArrayRect(map.head, {40, 40, 60, 60, 0, 32}, 0), -1);
    // The far edges run at 127, since the upper bounds are exclusive. All four sides keep to the
    // outer cells and the wall inside goes unseen.
    EXPECT_EQ(calvix::IntersectArrayRect(map.head, {0, 0, 128, 128, 0, 32}, 0), 0);
    // Equal z bounds make an empty box, which hits nothing even on top of a wall.
    EXPECT_EQ(calvix::IntersectArrayRect(map.head, {40, 40, 60, 60, 0, 0}, 0), 0);
}

TEST_F(GridTest, TurnedBoxesMarchTheirTurnedOutline) {
    TestMap map;
    map.grid.at(1, 0) = 32;
    // A bar across the middle misses row 0; turned upright about its centre it crosses it.
    const CollisionBox bar = {0, 60, 128, 68, 0, 32};
    EXPECT_EQ(calvix::IntersectArrayRect(map.head, bar, 0), 0);
    // The centre is (63.5, 63.5), so upright the bar covers x 60 to 67 and y 0 to 127. Its side at
    // x 60 passes through column 1 of row 0.
    EXPECT_EQ(calvix::IntersectArrayRect(map.head, bar, Quarter), -1);
}

TEST_F(GridTest, CollisionShapesTakeAngleThenZThenXY) {
    TestMap map;
    map.grid.at(1, 1) = 32;
    CollisionShape block{-8, -8, 8, 8, 0, 16, {}, 0, 0};
    EXPECT_EQ(calvix::IntersectArrayCollision(map.head, block, 0, 0, 48, 48, 1, 1, 1), -1);
    EXPECT_EQ(calvix::IntersectArrayCollision(map.head, block, 0, 40, 48, 48, 1, 1, 1), 0);
    EXPECT_EQ(calvix::IntersectArrayCollision(map.head, block, 0, 0, 80, 80, 1, 1, 1), 0);
    // Scaled by 4 the block starts at 80 - 32 = 48, back inside cell (1, 1); unscaled it starts at
    // 72 and misses.
    EXPECT_EQ(calvix::IntersectArrayCollision(map.head, block, 0, 0, 80, 80, 4, 4, 1), -1);

    // The zeroed bounds leave this shape without a box, so the polygon alone decides.
    CollisionShape prism{0, 0, 0, 0, 0, 0, {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}}, 16, 0};
    EXPECT_EQ(calvix::IntersectArrayCollision(map.head, prism, 0, 0, 48, 48, 1, 1, 1), -1);
    EXPECT_EQ(calvix::IntersectArrayCollision(map.head, prism, 0, 0, 100, 100, 1, 1, 1), 0);
}

TEST_F(GridTest, CollisionShapesIgnoreTheZScale) {
    TestMap map;
    map.grid.at(1, 1, 1) = 32;
    CollisionShape block{-8, -8, 8, 8, 0, 16, {}, 0, 0};
    // Were the height scaled, 16 * 4 = 64 would reach the wall in layer 1. The next query, from
    // base 32, shows that the wall is really there.
    EXPECT_EQ(calvix::IntersectArrayCollision(map.head, block, 0, 0, 48, 48, 1, 1, 4), 0);
    EXPECT_EQ(calvix::IntersectArrayCollision(map.head, block, 0, 32, 48, 48, 1, 1, 1), -1);
}

TEST_F(GridTest, CollisionShapesTurnOnlyWithTheirFlag) {
    TestMap map;
    map.grid.at(1, 0) = 32;
    // A plank from its position eastward; turned a quarter it points south.
    CollisionShape plank{0, -2, 60, 2, 0, 16, {}, 0, 0};
    // Unturned, the plank stays in row 2, at y 68 to 71. Turned by -Quarter it runs from y 70 to
    // about y 11 near x 40 and enters cell (1, 0).
    EXPECT_EQ(calvix::IntersectArrayCollision(map.head, plank, -Quarter, 0, 40, 70, 1, 1, 1), 0);
    plank.rotates = 1;
    EXPECT_EQ(calvix::IntersectArrayCollision(map.head, plank, -Quarter, 0, 40, 70, 1, 1, 1), -1);
}

TEST_F(GridTest, OpenPolygonsAreMarchedAsClosed) {
    TestMap map;
    // Only the edge back to the first point runs over cell (0, 1).
    map.grid.at(0, 1) = 32;
    const std::vector<calvix::ShapePoint> open = {{16, 16}, {80, 16}, {80, 80}, {16, 80}};
    std::vector<calvix::ShapePoint> closed = open;
    closed.push_back(open.front());
    const std::vector<calvix::ShapePoint>* const outlines[] = {&open, &closed};
    for (const auto* points : outlines) {
        const CollisionShape prism{0, 0, 0, 0, 0, 0, *points, 16, 0};
        EXPECT_EQ(calvix::IntersectArrayCollision(map.head, prism, 0, 0, 0, 0, 1, 1, 1), -1) << points->size();
        // Shifted 32 units, the closing edge moves from x 16 to x 48 and leaves column 0, so the
        // hit above came from that edge.
        EXPECT_EQ(calvix::IntersectArrayCollision(map.head, prism, 0, 0, 32, 0, 1, 1, 1), 0) << points->size();
    }
}

}  // namespace
