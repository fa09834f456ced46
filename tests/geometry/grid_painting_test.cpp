/*
 * Checks which cells calvix writes when it paints boxes, polygons and collision shapes into a
 * grid. Each table row holds cells set beforehand, a painting call and the cells that should be
 * non-zero afterwards; the test sets the cell size, paints through a view and lists the grid as
 * strings to compare. The rows contrast two ways of painting: a fill, which overwrites whole
 * blocks, and an outline, which walks edges and weighs the new value against the old. A separate
 * test covers walks too long for Single steps of 1.0.
 */
#include "test_grid.h"

#include <calvix/calvix.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace {

using calvix::CollisionBox;
using calvix::CollisionShape;
using calvix::GridView;
using calvix::ShapePoint;

constexpr float Tiny = 1e-20f;  // turned, without moving any corner

struct Cell {
    int32_t x, y, layer;
    uint8_t value;
};

// Every non-zero cell as "x,y,layer:value".
std::vector<std::string> Painted(TestGrid& grid) {
    // Layer by layer, then row by row, then column by column. The comparison is ordered, so
    // expected lists have to follow the same order.
    std::vector<std::string> found;
    for (int32_t l = 0; l < grid.layers; ++l)
        for (int32_t y = 0; y < grid.rows; ++y)
            for (int32_t x = 0; x < grid.columns; ++x)
                if (grid.at(x, y, l) != 0)
                    found.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(l) + ":" +
                                    std::to_string(grid.at(x, y, l)));
    return found;
}

void Rect(const GridView& g, CollisionBox box, float angle, uint8_t value) {
    calvix::PaintArrayRect(g, box, angle, value);
}

// Zero placement and unit scales, so the points are plain map coordinates.
void Poly(const GridView& g, std::vector<ShapePoint> points, uint8_t value) {
    calvix::PaintArrayPoly(g, points, 0, 0, 0, 0, 1, 1, 1, value);
}

// The polygon height is fixed at 64, which at cell size 32 paints layer 0 alone.
CollisionShape Shape(CollisionBox b, std::vector<ShapePoint> points, uint8_t rotates) {
    return {b.x1, b.y1, b.x2, b.y2, b.z1, b.z2, std::move(points), 64, rotates};
}

// Reaches 10 units each way from the origin: placed at (48, 48) it spans 38 to 58 and stays inside
// cell (1, 1).
const std::vector<ShapePoint> Centred = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}};

// The outline of the cells 0..2 x 0..2 in layer 0.
const std::vector<std::string> Ring = {"0,0,0:7", "1,0,0:7", "2,0,0:7", "0,1,0:7",
                                       "2,1,0:7", "0,2,0:7", "1,2,0:7", "2,2,0:7"};

// The painting call is a function object, so boxes, polygons and shapes can share one table and
// one test body.
struct PaintCase {
    const char* name;
    std::vector<Cell> before;
    std::function<void(const GridView&)> paint;
    std::vector<std::string> expected;
    int32_t cellSize = 32;
};

void PrintTo(const PaintCase& c, std::ostream* os) {
    *os << c.name;
}

class PaintTest : public testing::TestWithParam<PaintCase> {
protected:
    // The cell size outlives the test that set it, so later tests would inherit 16 without this.
    void TearDown() override { calvix::MathInit(32, 256); }
};

TEST_P(PaintTest, PaintsTheCells) {
    const PaintCase& c = GetParam();
    // The painting calls take no cell size; they rely on this setting, so it has to come first.
    calvix::MathInit(c.cellSize, 256);
    // The grid keeps 4 x 4 cells at any cell size. At size 16 it therefore spans 64 units, not
    // 128.
    TestGrid grid(4, 4, 2);
    for (const Cell& cell : c.before) grid.at(cell.x, cell.y, cell.layer) = cell.value;
    c.paint(grid.view());
    EXPECT_EQ(Painted(grid), c.expected) << c.name;
}

// A started column counts in full, so 33 units fill two. A range of no extent means the whole
// axis, for rows as for layers. In outlines 5 replaces 1 but 1 leaves 5, and 0 replaces -2 (254)
// but leaves -1 (255). West of the grid the two ways differ: an edge from -20 to -10 lands in
// column 0, as -20 / 32 does when truncated toward zero, while a fill over the same span writes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Painting, PaintTest,
    testing::Values(
        PaintCase{"no height: every layer", {}, [](auto& g) { Rect(g, {0, 0, 32, 32, 0, 0}, 0, 7); },
                  {"0,0,0:7", "0,0,1:7"}},
        PaintCase{"33 wide, 64 high: two columns, layer 0", {},
                  [](auto& g) { Rect(g, {0, 0, 33, 32, 0, 64}, 0, 7); }, {"0,0,0:7", "1,0,0:7"}},
        PaintCase{"no rows: every row", {}, [](auto& g) { Rect(g, {0, 0, 32, 0, 0, 64}, 0, 7); },
                  {"0,0,0:7", "0,1,0:7", "0,2,0:7", "0,3,0:7"}},
        PaintCase{"turned: the outline in layer 0 only", {},
                  [](auto& g) { Rect(g, {0, 0, 96, 96, 0, 128}, Tiny, 7); }, Ring},
        PaintCase{"the fill overwrites", {{0, 0, 0, 5}}, [](auto& g) { Rect(g, {0, 0, 32, 32, 0, 64}, 0, 1); },
                  {"0,0,0:1"}},
        PaintCase{"the outline never lowers a cell", {{0, 0, 0, 5}}, [](auto& g) { Poly(g, {{0, 16}, {20, 16}}, 1); },
                  {"0,0,0:5"}},
        PaintCase{"the outline raises a cell", {{0, 0, 0, 1}}, [](auto& g) { Poly(g, {{0, 16}, {20, 16}}, 5); },
                  {"0,0,0:5"}},
        PaintCase{"0 never replaces -1", {{0, 0, 0, 255}}, [](auto& g) { Poly(g, {{0, 16}, {20, 16}}, 0); },
                  {"0,0,0:255"}},
        PaintCase{"0 replaces -2", {{0, 0, 0, 254}}, [](auto& g) { Poly(g, {{0, 16}, {20, 16}}, 0); }, {}},
        PaintCase{"an open outline is painted closed", {},
                  [](auto& g) { Poly(g, {{16, 16}, {80, 16}, {80, 80}, {16, 80}}, 7); }, Ring},
        PaintCase{"a closed outline", {},
                  [](auto& g) { Poly(g, {{16, 16}, {80, 16}, {80, 80}, {16, 80}, {16, 16}}, 7); }, Ring},
        PaintCase{"one point", {}, [](auto& g) { Poly(g, {{16, 16}}, 7); }, {}},
        PaintCase{"a zero-length edge", {}, [](auto& g) { Poly(g, {{16, 16}, {16, 16}}, 7); }, {}},
        PaintCase{"just west of the grid: column 0", {}, [](auto& g) { Poly(g, {{-20, 5}, {-10, 5}}, 7); },
                  {"0,0,0:7"}},
        PaintCase{"a fill just west of the grid: nothing", {},
                  [](auto& g) { Rect(g, {-20, 0, -10, 32, 0, 64}, 0, 7); }, {}},
        PaintCase{"beyond the grid: nothing", {}, [](auto& g) { Rect(g, {500, 500, 600, 600, 0, 0}, 0, 7); }, {}},
        PaintCase{"across the grid's edge: clipped", {},
                  [](auto& g) { Rect(g, {100, 100, 600, 600, 0, 0}, 0, 7); }, {"3,3,0:7", "3,3,1:7"}},
        PaintCase{"cell size 16: narrower cells, 32-unit layers", {},
                  [](auto& g) { Rect(g, {0, 0, 32, 16, 0, 64}, 0, 7); },
                  {"0,0,0:7", "1,0,0:7", "0,0,1:7", "1,0,1:7"}, 16},
        PaintCase{"shape: z scale 2 doubles the value and the layers", {},
                  [](auto& g) {
                      // The z scale acts twice: the value becomes 1 * 2 = 2, and the height 64 * 2
                      // = 128 covers two layers instead of one.
                      calvix::PaintArrayCollision(g, Shape({0, 0, 32, 32, 0, 64}, {}, 0), 0, 0, 0, 0, 1, 1, 2, 1);
                  },
                  {"0,0,0:2", "0,0,1:2"}},
        PaintCase{"shape: z scale 0.5 paints the ceiling of a half", {},
                  [](auto& g) {
                      // Half of value 1 and half of one layer are both rounded up, so a cell of 1
                      // remains instead of nothing.
                      calvix::PaintArrayCollision(g, Shape({0, 0, 32, 32, 0, 64}, {}, 0), 0, 0, 0, 0, 1, 1, 0.5f, 1);
                  },
                  {"0,0,0:1"}},
        PaintCase{"shape: the polygon at the position", {},
                  [](auto& g) {
                      calvix::PaintArrayCollision(g, Shape({0, 0, 0, 0, 0, 0}, Centred, 0), 0, 48, 48, 0, 1, 1, 1, 7);
                  },
                  {"1,1,0:7"}},
        PaintCase{"shape that does not turn: filled", {},
                  [](auto& g) {
                      // Box, angle and value are the same as in the next case; the last argument
                      // of Shape differs. With 0 the angle is ignored and the box is filled, with
                      // 1 the tiny angle selects the outline and cell (1, 1) stays empty.
                      calvix::PaintArrayCollision(g, Shape({0, 0, 96, 96, 0, 64}, {}, 0), Tiny, 0, 0, 0, 1, 1, 1, 7);
                  },
                  {"0,0,0:7", "1,0,0:7", "2,0,0:7", "0,1,0:7", "1,1,0:7", "2,1,0:7", "0,2,0:7", "1,2,0:7",
                   "2,2,0:7"}},
        PaintCase{"shape that turns: outlined", {},
                  [](auto& g) {
                      calvix::PaintArrayCollision(g, Shape({0, 0, 96, 96, 0, 64}, {}, 1), Tiny, 0, 0, 0, 1, 1, 1, 7);
                  },
                  Ring}), CaseName());

// No MathInit here: the expected cells assume size 32, which PaintTest restores after each of its
// cases.
TEST(Painting, FarWalksEnd) {
    TestGrid grid(4, 4, 1);
    // The start is so far west that adding 1.0 is rounded away. The walk must still arrive and
    // paint columns 0 and 1 of row 0.
    calvix::PaintArrayPoly(grid.view(), std::vector<ShapePoint>{{-30000000, 16}, {40, 16}}, 0, 0, 0, 0, 1, 1, 1, 7);
    // Going east the walk may stop where steps stall, since column 3 is painted within the first
    // 28 units.
    calvix::PaintArrayPoly(grid.view(), std::vector<ShapePoint>{{100, 80}, {30000000, 80}}, 0, 0, 0, 0, 1, 1, 1, 7);
    EXPECT_EQ(Painted(grid), (std::vector<std::string>{"0,0,0:7", "1,0,0:7", "3,2,0:7"}));
}

}  // namespace
