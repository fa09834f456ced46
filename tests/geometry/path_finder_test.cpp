/*
 * Checks AIFindPath and AIFindNext on small hand-made grids against answers written out step by
 * step. A table drives one parameterised test: each case fills a grid, puts a one-cell mover at
 * the start and asks both functions the same question, so it states a whole path and, separately,
 * a first step. Two further tests switch between grids of different shape and walk a larger mover
 * past a wall. Every search follows a MathInit call with 32, the cell size on which all the
 * coordinates are built.
 */
#include "test_grid.h"

#include <calvix/calvix.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace {

using calvix::CollisionBox;
using Path = std::vector<uint8_t>;

constexpr uint8_t W = calvix::DirectionWest, NW = calvix::DirectionNorthWest, N = calvix::DirectionNorth,
                  NE = calvix::DirectionNorthEast, E = calvix::DirectionEast, SE = calvix::DirectionSouthEast,
                  S = calvix::DirectionSouth, SW = calvix::DirectionSouthWest, None = calvix::DirectionNone;

// The centre of cell (x, y) of 32 units, at layer height z.
struct At {
    int32_t x, y, z = 0;
};

At Centre(int32_t cx, int32_t cy, int32_t z = 0) {
    return {cx * 32 + 16, cy * 32 + 16, z};
}

// A mover that covers its own cell only, one painting layer high.
CollisionBox MoverAt(At p) {
    return {p.x - 12, p.y - 12, p.x + 12, p.y + 12, p.z, p.z + 64};
}

struct Cell {
    int32_t x, y, layer;
    uint8_t value;
};

struct PathCase {
    const char* name;
    int32_t columns, rows, layers;
    std::vector<Cell> cells;
    At from, to;
    uint8_t flying;
    bool nearest;
    // Empty both when there is no way and when the start is already in the goal's cell.
    Path path;
    uint8_t next;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw bytes of the case.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathTest : public testing::TestWithParam<PathCase> {
protected:
    void SetUp() override { calvix::MathInit(32, 256); }
};

TEST_P(PathTest, FindsThePath) {
    const PathCase& c = GetParam();
    TestGrid grid(c.columns, c.rows, c.layers);
    for (const Cell& cell : c.cells) grid.at(cell.x, cell.y, cell.layer) = cell.value;
    const CollisionBox mover = MoverAt(c.from);
    EXPECT_EQ(calvix::AIFindPath(grid.view(), c.from.x, c.from.y, c.from.z, c.to.x, c.to.y, c.to.z, mover, c.flying,
                                 c.nearest),
              c.path)
        << c.name;
    // No nearest flag is passed here, so next may be set where path is empty: a blocked goal gives
    // no path but still a step east.
    EXPECT_EQ(calvix::AIFindNext(grid.view(), c.from.x, c.from.y, c.from.z, c.to.x, c.to.y, c.to.z, mover, c.flying),
              c.next)
        << c.name;
}

// Walls closing the cell (1, 1) on all eight sides.
const std::vector<Cell> Enclosure = {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {0, 1, 0, 1},
                                     {2, 1, 0, 1}, {0, 2, 0, 1}, {1, 2, 0, 1}, {2, 2, 0, 1}};

// A bridge of solid cells in layer 1 under row 0 of layer 2, with a gap at column 3.
const std::vector<Cell> Bridge = {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {4, 0, 1, 1}, {5, 0, 1, 1}};
// The added 255 reads as -1 and lies at the gap in layer 2, the walker's own layer, not in layer 1
// with the bridge's cells.
std::vector<Cell> BridgeWithSurface() {
    std::vector<Cell> cells = Bridge;
    cells.push_back({3, 0, 2, 255});
    return cells;
}

// From (0, 0) to (3, 1) one diagonal and two straight steps cost the same in any order, so the
// expected {SE, E, E} pins the tie rule and not just the length. In the bridge cases z = 128 is
// layer 2, as a layer is 64 units high; a walker there needs a solid cell beneath it or a -1
// surface, while in layer 1 it needs neither.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathTest,
    testing::Values(
        PathCase{"straight east", 10, 10, 1, {}, Centre(0, 0), Centre(3, 0), 0, false, {E, E, E}, E},
        PathCase{"diagonal", 10, 10, 1, {}, Centre(0, 0), Centre(3, 3), 0, false, {SE, SE, SE}, SE},
        PathCase{"one row down, ties broken by the heap", 10, 10, 1, {}, Centre(0, 0), Centre(3, 1), 0, false,
                 {SE, E, E}, SE},
        PathCase{"west", 10, 10, 1, {}, Centre(5, 5), Centre(3, 5), 0, false, {W, W}, W},
        PathCase{"north", 10, 10, 1, {}, Centre(5, 5), Centre(5, 3), 0, false, {N, N}, N},
        PathCase{"south", 10, 10, 1, {}, Centre(5, 5), Centre(5, 7), 0, false, {S, S}, S},
        PathCase{"north-west", 10, 10, 1, {}, Centre(5, 5), Centre(3, 3), 0, false, {NW, NW}, NW},
        PathCase{"north-east", 10, 10, 1, {}, Centre(5, 5), Centre(7, 3), 0, false, {NE, NE}, NE},
        PathCase{"south-west", 10, 10, 1, {}, Centre(5, 5), Centre(3, 7), 0, false, {SW, SW}, SW},
        PathCase{"the same cell", 10, 10, 1, {}, {20, 20}, {30, 5}, 0, false, {}, None},
        PathCase{"the goal's height plays no part", 10, 10, 1, {}, Centre(0, 0), Centre(3, 0, 500), 0, false,
                 {E, E, E}, E},
        PathCase{"no corner cutting past one wall", 10, 10, 1, {{1, 0, 0, 1}}, Centre(0, 0), Centre(1, 1), 0, false,
                 {S, E}, S},
        PathCase{"no diagonal between two walls", 10, 10, 1, {{1, 0, 0, 1}, {0, 1, 0, 1}}, Centre(0, 0),
                 Centre(1, 1), 0, false, {}, None},
        PathCase{"a blocked goal", 10, 10, 1, {{5, 5, 0, 1}}, Centre(0, 5), Centre(5, 5), 0, false, {}, E},
        PathCase{"a blocked goal, nearest reachable cell", 10, 10, 1, {{5, 5, 0, 1}}, Centre(0, 5), Centre(5, 5), 0,
                 true, {E, E, E, E}, E},
        PathCase{"a blocked start", 10, 10, 1, {{0, 0, 0, 1}}, Centre(0, 0), Centre(3, 0), 0, false, {}, None},
        PathCase{"an enclosed start", 10, 10, 1, Enclosure, Centre(1, 1), Centre(8, 8), 0, true, {}, None},
        PathCase{"a goal off the grid", 10, 10, 1, {}, Centre(0, 0), Centre(12, 0), 0, true, {}, None},
        PathCase{"a start off the grid", 10, 10, 1, {}, Centre(-2, 0), Centre(3, 0), 0, true, {}, None},
        PathCase{"a free -1 surface is walkable", 10, 10, 1, {{1, 0, 0, 255}, {2, 0, 0, 254}}, Centre(0, 0),
                 Centre(3, 0), 0, false, {E, E, E}, E},
        PathCase{"walking along a bridge", 6, 3, 3, Bridge, Centre(0, 0, 128), Centre(2, 0, 128), 0, false, {E, E},
                 E},
        // The next step still heads for the reachable cell nearest the goal.
        PathCase{"a walker cannot cross the gap", 6, 3, 3, Bridge, Centre(0, 0, 128), Centre(5, 0, 128), 0, false,
                 {}, E},
        PathCase{"a flier can", 6, 3, 3, Bridge, Centre(0, 0, 128), Centre(5, 0, 128), 1, false, {E, E, E, E, E}, E},
        PathCase{"a -1 surface carries a walker", 6, 3, 3, BridgeWithSurface(), Centre(0, 0, 128), Centre(5, 0, 128),
                 0, false, {E, E, E, E, E}, E},
        PathCase{"a walker in layer 1 needs no support", 6, 3, 3, {}, Centre(0, 0, 64), Centre(5, 0, 64), 0, false,
                 {E, E, E, E, E}, E}), CaseName());

// Both grids hold 100 cells but differ in row width, so a check on the cell count alone could not
// tell them apart. The second round also runs the wide grid after the tall one.
TEST(PathFinding, TheWorkArraysFollowTheGridSize) {
    calvix::MathInit(32, 256);
    TestGrid wide(10, 10, 1), tall(5, 20, 1);
    tall.at(2, 5) = 1;
    const CollisionBox mover = MoverAt(Centre(0, 0));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(calvix::AIFindPath(wide.view(), 16, 16, 0, 112, 16, 0, mover, 0, false), (Path{E, E, E}));
        EXPECT_EQ(calvix::AIFindPath(tall.view(), 16, 16, 0, 16, 336, 0, mover, 0, false),
                  (Path{S, S, S, S, S, S, S, S, S, S}));
        // Column 2 is walled at row 5, yet the first step is still south.
        EXPECT_EQ(calvix::AIFindNext(tall.view(), 80, 16, 0, 80, 336, 0, MoverAt(Centre(2, 0)), 0), S);
    }
}

TEST(PathFinding, LargerMoversKeepTheirWholeBoxClear) {
    calvix::MathInit(32, 256);
    TestGrid grid(8, 6, 1);
    grid.at(3, 1) = 1;
    // A mover of 2 x 2 cells from its cell eastward and southward.
    const CollisionBox mover = {0, 0, 64, 64, 0, 64};
    // The goal is column 6, the last at which a box two columns wide fits into eight.
    const Path path = calvix::AIFindPath(grid.view(), 0, 0, 0, 192, 0, 0, mover, 0, false);
    ASSERT_FALSE(path.empty());
    // Indexed by direction code, clockwise from west at 0; y grows southward, so north at 2 is (0,
    // -1).
    constexpr int dx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    constexpr int dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    int x = 0, y = 0;
    for (uint8_t step : path) {
        x += dx[step];
        y += dy[step];
        // The box covers columns x and x + 1 and rows y and y + 1, so the wall at (3, 1) is hit
        // from x = 2 or 3 with y = 0 or 1.
        const bool coversWall = (x == 3 || x == 2) && (y == 1 || y == 0);
        EXPECT_FALSE(coversWall) << x << "," << y;
    }
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 0);
}

}  // namespace
