/*
 * Checks calvix's intersection queries against tables of named cases, in which -1 stands for a hit
 * and 0 for a miss. Each table row goes through a parameterised test that unpacks it into one
 * query call and compares the answer. Rows for polygons and shapes hold pointers to the constant
 * outlines and shapes defined here, plus a place whose defaults mean the origin, no turn and scale
 * 1, so a row spells out only what it varies. The later tests put open outlines, short and long,
 * next to their closed twins and expect the same answers from both.
 */
#include <calvix/calvix.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include <ostream>

#include <numbers>
#include <vector>

namespace {

using calvix::CollisionBox;
using calvix::CollisionRect;
using calvix::CollisionShape;
using calvix::ShapePoint;

// Not zero, so the turned-box tests run, yet too small to move a corner off
// its whole-number place.
constexpr float Tiny = 1e-20f;
// A quarter turn in radians. As a float it is not exactly half of pi, so its cosine is tiny but
// not zero, and turned points land beside whole numbers. Cases that use it keep clear of exact
// touching.
constexpr float Quarter = std::numbers::pi_v<float> / 2;

// Takes both corners first and the two heights last. The far sides x2 and y2 are exclusive: a box
// from 0 to 33 reaches x 32, and one whose x1 equals x2 is empty.
CollisionBox Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z1, int32_t z2) {
    return {x1, y1, x2, y2, z1, z2};
}

// A closed square outline from (0, 0) to (20, 20).
const std::vector<ShapePoint> Square = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}};
// The same square about the origin, from (-10, -10) to (10, 10).
const std::vector<ShapePoint> Centred = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}};
// A thin bar that crosses the square from side to side.
const std::vector<ShapePoint> Bar = {{-10, 8}, {40, 8}, {40, 12}, {-10, 12}, {-10, 8}};
// Encloses no area, so no segment end can lie inside it. A hit on it has to come from a crossing.
const std::vector<ShapePoint> Edge = {{0, 0}, {10, 0}};
// Lies inside Square and inside the 0 to 100 boxes used below, so a miss shows that a lone point
// counts for nothing, not that it was out of reach.
const std::vector<ShapePoint> OnePoint = {{15, 15}};
const std::vector<ShapePoint> NoPoints = {};

// ---- Rectangles --------------------------------------------------------------

struct RectCase {
    const char* name;
    CollisionBox a;
    float angleA;
    CollisionBox b;
    float angleB;
    int16_t expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages. Without it the parameter would be shown as raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

class RectRectTest : public testing::TestWithParam<RectCase> {};

TEST_P(RectRectTest, Answers) {
    const RectCase& c = GetParam();
    EXPECT_EQ(calvix::IntersectRectRect(c.a, c.angleA, c.b, c.angleB), c.expected) << c.name;
}

// Sides and heights are half-open. Boxes 0 to 32 and 32 to 64 share no unit and miss, while a
// start at 31 shares one column and hits; heights 0 to 64 and 64 to 128 miss in the same way.
// Heights of 0 and 0 mean no limit, so such a box meets one at 500 to 600. Once an angle is not
// zero the order of the arguments matters: a small second box inside a large first one is found,
// the reverse is not.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, RectRectTest,
    testing::Values(
        RectCase{"sharing an edge", Box(0, 0, 32, 32, 0, 64), 0, Box(32, 0, 64, 32, 0, 64), 0, 0},
        RectCase{"overlapping by one unit", Box(0, 0, 32, 32, 0, 64), 0, Box(31, 0, 64, 32, 0, 64), 0, -1},
        RectCase{"touching heights", Box(0, 0, 32, 32, 0, 64), 0, Box(0, 0, 32, 32, 64, 128), 0, 0},
        RectCase{"overlapping heights", Box(0, 0, 32, 32, 0, 64), 0, Box(0, 0, 32, 32, 63, 128), 0, -1},
        RectCase{"no height limit meets at any height", Box(0, 0, 32, 32, 500, 600), 0, Box(0, 0, 32, 32, 0, 0),
                 0, -1},
        RectCase{"no rows: x alone decides unturned", Box(0, 0, 32, 0, 0, 64), 0, Box(0, 500, 32, 600, 0, 64), 0,
                 -1},
        RectCase{"no rows: nothing to turn", Box(0, 0, 32, 0, 0, 64), Tiny, Box(0, 0, 32, 32, 0, 64), 0, 0},
        RectCase{"empty width is no box", Box(32, 0, 32, 32, 0, 64), 0, Box(0, 0, 64, 32, 0, 64), 0, 0},
        RectCase{"no rows and no height is no box", Box(0, 0, 32, 0, 0, 0), 0, Box(0, 0, 64, 32, 0, 0), 0, 0},
        RectCase{"turned, meeting in one corner point", Box(0, 0, 33, 33, 0, 0), Tiny, Box(32, 32, 65, 65, 0, 0),
                 Tiny, -1},
        RectCase{"turned, one unit apart", Box(0, 0, 33, 33, 0, 0), Tiny, Box(33, 33, 66, 66, 0, 0), Tiny, 0},
        RectCase{"turned: small inside large is found", Box(0, 0, 100, 100, 0, 0), 0.3f, Box(40, 40, 50, 50, 0, 0),
                 0.3f, -1},
        RectCase{"turned: large around small is not", Box(40, 40, 50, 50, 0, 0), 0.3f, Box(0, 0, 100, 100, 0, 0),
                 0.3f, 0},
        RectCase{"unturned: small inside large", Box(0, 0, 100, 100, 0, 0), 0, Box(40, 40, 50, 50, 0, 0), 0, -1},
        RectCase{"unturned: large around small", Box(40, 40, 50, 50, 0, 0), 0, Box(0, 0, 100, 100, 0, 0), 0,
                 -1}), CaseName());

// ---- Segments ----------------------------------------------------------------

struct LineCase {
    const char* name;
    CollisionBox box;
    float angle;
    // Holds the two end points, not a rectangle, so x1 may be greater than x2, as in the case that
    // runs from (40, 32) back to (32, 32).
    CollisionRect segment;
    // One height for the whole segment, which is therefore level.
    float z;
    int16_t expected;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class RectLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(RectLineTest, Answers) {
    const LineCase& c = GetParam();
    EXPECT_EQ(calvix::IntersectRectLine(c.box, c.angle, c.segment, c.z), c.expected) << c.name;
}

const CollisionBox Cube = Box(0, 0, 33, 33, 0, 64);  // spans 0..32 on x and y

// The bottom of a box belongs to it and the top does not: over heights 0 to 64 a segment at 0 hits
// and one at 64 misses. The last two cases share a box that spans x 0 to 32 and y 0 to 2, with its
// centre at (16, 1). A quarter turn about that centre moves it to x 15 to 17 and y -15 to 17,
// where the segment at y -10 crosses it.
INSTANTIATE_TEST_SUITE_P(
    Segments, RectLineTest,
    testing::Values(LineCase{"across the box", Cube, 0, {-10, 16, 50, 16}, 32, -1},
                    LineCase{"at the box's bottom", Cube, 0, {-10, 16, 50, 16}, 0, -1},
                    LineCase{"at the box's top", Cube, 0, {-10, 16, 50, 16}, 64, 0},
                    LineCase{"below the box", Cube, 0, {-10, 16, 50, 16}, -1, 0},
                    LineCase{"no height limit", Box(0, 0, 33, 33, 0, 0), 0, {-10, 16, 50, 16}, 1000, -1},
                    LineCase{"wholly inside", Cube, 0, {10, 10, 20, 20}, 32, -1},
                    LineCase{"beside the box", Cube, 0, {40, 0, 40, 32}, 32, 0},
                    LineCase{"ending on a corner", Cube, 0, {40, 32, 32, 32}, 32, -1},
                    LineCase{"a box with no rows", Box(0, 0, 33, 0, 0, 64), 0, {-10, 0, 50, 0}, 32, 0},
                    LineCase{"missed by the box unturned", Box(0, 0, 33, 3, 0, 0), 0, {10, -10, 20, -10}, 0, 0},
                    LineCase{"met by the box turned about its centre", Box(0, 0, 33, 3, 0, 0), Quarter,
                             {10, -10, 20, -10}, 0, -1}), CaseName());

// ---- Polygons ----------------------------------------------------------------

struct PolyPlace {
    // Not owned. It points at one of the constant outlines of this namespace, which outlive the
    // copies GoogleTest keeps of the case.
    const std::vector<ShapePoint>* points;
    float angle = 0;
    float x = 0, y = 0, z = 0;
    // With z also 0, a height of 0 means no height limit for the segment and polygon queries: a
    // plain Square is hit by a segment at z 7.
    int32_t height = 0;
    // The scales apply after the turn, along the fixed axes. sz stretches the height and leaves
    // the base at z.
    float sx = 1, sy = 1, sz = 1;
};

struct PolyRectCase {
    const char* name;
    PolyPlace poly;
    CollisionBox box;
    int16_t expected;
};

void PrintTo(const PolyRectCase& c, std::ostream* os) {
    *os << c.name;
}

class PolyRectTest : public testing::TestWithParam<PolyRectCase> {};

TEST_P(PolyRectTest, Answers) {
    const PolyRectCase& c = GetParam();
    const PolyPlace& p = c.poly;
    // The closing 0 is the angle of the box. These cases turn neither shape and vary place, height
    // and scale.
    EXPECT_EQ(calvix::IntersectPolyRect(*p.points, p.angle, p.x, p.y, p.z, p.height, p.sx, p.sy, p.sz, c.box, 0),
              c.expected)
        << c.name;
}

// The query looks for box corners inside the polygon and for crossing edges, so a polygon wholly
// inside the box is a miss. The wide box at y 8 to 12 has no corner in the square and hits by its
// edges alone. Touching heights miss: a base at 64 clears a box that ends at 64, a base at 60 does
// not. Scaled by 2 at (100, 100), the square reaches 140 and holds the box at 130; unscaled it
// ends at 120.
INSTANTIATE_TEST_SUITE_P(
    Polygons, PolyRectTest,
    testing::Values(
        PolyRectCase{"a box corner inside", {&Square, 0, 0, 0, 0, 64}, Box(15, 15, 30, 30, 0, 64), -1},
        PolyRectCase{"a polygon wholly inside the box", {&Square, 0, 10, 10, 0, 64}, Box(0, 0, 100, 100, 0, 64),
                     0},
        PolyRectCase{"crossing edges, no corner inside", {&Square, 0, 0, 0, 0, 64}, Box(-10, 8, 40, 12, 0, 64),
                     -1},
        PolyRectCase{"polygon base at the box top", {&Square, 0, 0, 0, 64, 10}, Box(15, 15, 30, 30, 0, 64), 0},
        PolyRectCase{"heights overlapping", {&Square, 0, 0, 0, 60, 10}, Box(15, 15, 30, 30, 0, 64), -1},
        PolyRectCase{"box without height limit", {&Square, 0, 0, 0, 1000, 1}, Box(15, 15, 30, 30, 0, 0), -1},
        PolyRectCase{"scaled up reaches the box", {&Square, 0, 100, 100, 0, 0, 2, 2}, Box(130, 130, 135, 135, 0, 0),
                     -1},
        PolyRectCase{"unscaled falls short", {&Square, 0, 100, 100, 0, 0}, Box(130, 130, 135, 135, 0, 0), 0},
        PolyRectCase{"one point", {&OnePoint}, Box(0, 0, 100, 100, 0, 0), 0},
        PolyRectCase{"no points", {&NoPoints}, Box(0, 0, 100, 100, 0, 0), 0},
        PolyRectCase{"an empty box", {&Square}, Box(15, 15, 15, 30, 0, 0), 0}), CaseName());

struct PolyLineCase {
    const char* name;
    PolyPlace poly;
    CollisionRect segment;
    float z;
    int16_t expected;
};

void PrintTo(const PolyLineCase& c, std::ostream* os) {
    *os << c.name;
}

class PolyLineTest : public testing::TestWithParam<PolyLineCase> {};

TEST_P(PolyLineTest, Answers) {
    const PolyLineCase& c = GetParam();
    const PolyPlace& p = c.poly;
    EXPECT_EQ(calvix::IntersectPolyLine(*p.points, p.angle, p.x, p.y, p.z, p.height, p.sx, p.sy, p.sz, c.segment,
                                        c.z),
              c.expected)
        << c.name;
}

// A prism excludes its base as well as its top, unlike a box: from 10 to 30, a segment at 10 or at
// 30 misses and one at 15 hits. With sz 2 it spans 10 to 50, so 40 hits. Parallel lines do not
// cross, hence the misses along Edge. Turned by a quarter, Edge runs up to y 10, and sy 3 then
// takes it to 30, past the segment at 25. Scaling before the turn would leave it at 10, since its
// points have y 0.
INSTANTIATE_TEST_SUITE_P(
    Polygons, PolyLineTest,
    testing::Values(PolyLineCase{"crossing two edges", {&Square}, {-5, 10, 25, 10}, 7, -1},
                    PolyLineCase{"starting inside", {&Square}, {5, 5, 6, 6}, 7, -1},
                    PolyLineCase{"outside", {&Square}, {30, 0, 40, 40}, 7, 0},
                    PolyLineCase{"collinear, overlapping", {&Edge}, {-5, 0, 5, 0}, 0, 0},
                    PolyLineCase{"the edge itself", {&Edge}, {0, 0, 10, 0}, 0, 0},
                    PolyLineCase{"across the one edge", {&Edge}, {5, -5, 5, 5}, 0, -1},
                    PolyLineCase{"within the prism", {&Square, 0, 0, 0, 10, 20}, {-5, 10, 5, 10}, 15, -1},
                    PolyLineCase{"at the prism's base", {&Square, 0, 0, 0, 10, 20}, {-5, 10, 5, 10}, 10, 0},
                    PolyLineCase{"at the prism's top", {&Square, 0, 0, 0, 10, 20}, {-5, 10, 5, 10}, 30, 0},
                    PolyLineCase{"z scale stretches the prism", {&Square, 0, 0, 0, 10, 20, 1, 1, 2},
                                 {-5, 10, 5, 10}, 40, -1},
                    PolyLineCase{"turned, then scaled", {&Edge, Quarter, 0, 0, 0, 0, 1, 3}, {-5, 25, 5, 25}, 0, -1},
                    PolyLineCase{"turned, unscaled", {&Edge, Quarter}, {-5, 25, 5, 25}, 0, 0},
                    PolyLineCase{"one point", {&OnePoint}, {0, 0, 30, 30}, 0, 0}), CaseName());

struct PolyPolyCase {
    const char* name;
    // The order matters, because the points of a are looked up in b and not the other way round.
    PolyPlace a, b;
    int16_t expected;
};

void PrintTo(const PolyPolyCase& c, std::ostream* os) {
    *os << c.name;
}

class PolyPolyTest : public testing::TestWithParam<PolyPolyCase> {};

TEST_P(PolyPolyTest, Answers) {
    const PolyPolyCase& c = GetParam();
    const PolyPlace &a = c.a, &b = c.b;
    EXPECT_EQ(calvix::IntersectPolyPoly(*a.points, a.angle, a.x, a.y, a.z, a.height, a.sx, a.sy, a.sz, *b.points,
                                        b.angle, b.x, b.y, b.z, b.height, b.sx, b.sy, b.sz),
              c.expected)
        << c.name;
}

// The two nested cases use the same pair, a square scaled to 0 to 100 and one at 40 to 60, and
// differ only in which comes first. The single point lies inside the other square yet misses, as
// it starts no edge. Heights 0 to 10 and 10 to 20 touch and miss; 0 to 10 and 5 to 15 overlap and
// hit.
INSTANTIATE_TEST_SUITE_P(
    Polygons, PolyPolyTest,
    testing::Values(PolyPolyCase{"overlapping", {&Square}, {&Square, 0, 10, 10}, -1},
                    PolyPolyCase{"apart", {&Square}, {&Square, 0, 50, 0}, 0},
                    PolyPolyCase{"crossing edges only", {&Bar}, {&Square}, -1},
                    PolyPolyCase{"B inside A is not found", {&Square, 0, 0, 0, 0, 0, 5, 5}, {&Square, 0, 40, 40}, 0},
                    PolyPolyCase{"A inside B is found", {&Square, 0, 40, 40}, {&Square, 0, 0, 0, 0, 0, 5, 5}, -1},
                    PolyPolyCase{"touching heights", {&Square, 0, 0, 0, 0, 10}, {&Square, 0, 10, 10, 10, 10}, 0},
                    PolyPolyCase{"overlapping heights", {&Square, 0, 0, 0, 0, 10}, {&Square, 0, 10, 10, 5, 10}, -1},
                    PolyPolyCase{"one without height limit", {&Square}, {&Square, 0, 10, 10, 1000, 1}, -1},
                    PolyPolyCase{"A of one point inside B", {&OnePoint}, {&Square}, 0},
                    PolyPolyCase{"no points", {&NoPoints}, {&Square}, 0}), CaseName());

// ---- Open outlines -------------------------------------------------------------

// A polygon whose last point is not its first is taken as closed: each query
// answers for it as for the same outline with its first point repeated.
const std::vector<ShapePoint> OpenTriangle = {{0, 0}, {40, 0}, {30, 30}};
// The edge that closes the triangle runs from (30, 30) to (0, 0) on the line y = x. Near it, a
// point with y below x is inside and one with y above x is outside.
const std::vector<ShapePoint> ClosedTriangle = {{0, 0}, {40, 0}, {30, 30}, {0, 0}};

struct OutlineCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture. They can still use
    // constants of this namespace, such as FarWest.
    int16_t (*query)(const std::vector<ShapePoint>&);
    int16_t expected;
};

void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenOutlineTest : public testing::TestWithParam<OutlineCase> {};

// Both outlines are held to a written answer and not merely to each other, so being wrong in the
// same way would still fail.
TEST_P(OpenOutlineTest, AnswersAsTheClosedOutline) {
    const OutlineCase& c = GetParam();
    EXPECT_EQ(c.query(ClosedTriangle), c.expected) << c.name;
    EXPECT_EQ(c.query(OpenTriangle), c.expected) << c.name;
}

// The angle turns the polygon about the origin; the box stays unturned. Callers pass boxes with
// heights 0 and 0, so height plays no part in the answer.
int16_t PolyRect(const std::vector<ShapePoint>& p, CollisionBox box, float angle = 0) {
    return calvix::IntersectPolyRect(p, angle, 0, 0, 0, 0, 1, 1, 1, box, 0);
}

// Polygon and segment both sit at z 0 with a polygon height of 0, the form without a height limit.
int16_t PolyLine(const std::vector<ShapePoint>& p, CollisionRect segment, float angle = 0) {
    return calvix::IntersectPolyLine(p, angle, 0, 0, 0, 0, 1, 1, 1, segment, 0);
}

// Lies in the triangle's rows but far to its left. At (-280, 5) the rising edge from (40, 0) to
// (30, 30) adds one to a winding count, and only the falling closing edge takes it away again.
// Leaving that edge out would make this distant point count as inside.
const std::vector<ShapePoint> FarWest = {{-280, 5}, {-270, 5}, {-270, 15}, {-280, 15}, {-280, 5}};
// Holds (30, 30), the last point of the open triangle, and neither of its other two points.
const std::vector<ShapePoint> AtTheTip = {{26, 26}, {36, 26}, {36, 36}, {26, 36}, {26, 26}};
// From outside over the closing edge to a point inside.
const std::vector<ShapePoint> OverTheClosingEdge = {{-10, 20}, {12, 8}};

// Hits here reach over the closing edge. The segment from (-10, 20) to (8, 2) crosses it at (5, 5)
// and ends inside, and the box from (10, 8) has that corner inside while its corner at (10, 11) is
// outside. Misses lie around x -275, in rows where a missing edge would change the winding count.
INSTANTIATE_TEST_SUITE_P(
    Polygons, OpenOutlineTest,
    testing::Values(
        OutlineCase{"a box far west misses", [](const auto& p) { return PolyRect(p, Box(-280, 5, -270, 15, 0, 0)); },
                    0},
        OutlineCase{"a turned box far west misses",
                    [](const auto& p) { return PolyRect(p, Box(-280, 5, -270, 15, 0, 0), 0.5f); }, 0},
        OutlineCase{"a box over the closing edge hits",
                    [](const auto& p) { return PolyRect(p, Box(10, 8, 20, 12, 0, 0)); }, -1},
        OutlineCase{"a segment far west misses", [](const auto& p) { return PolyLine(p, {-280, 10, -270, 12}); },
                    0},
        OutlineCase{"a segment over the closing edge into the polygon hits",
                    [](const auto& p) { return PolyLine(p, {-10, 20, 8, 2}); }, -1},
        OutlineCase{"a turned segment query far west misses",
                    [](const auto& p) { return PolyLine(p, {-280, 10, -270, 12}, 1.0f); }, 0},
        OutlineCase{"the polygon as A against a far square misses",
                    [](const auto& p) {
                        return calvix::IntersectPolyPoly(p, 0, 0, 0, 0, 0, 1, 1, 1, FarWest, 0, 0, 0, 0, 0, 1, 1,
                                                         1);
                    },
                    0},
        OutlineCase{"a far square against the polygon as B misses",
                    [](const auto& p) {
                        // The same pair as before with the roles swapped, so that the outline
                        // under test is now the one points are looked up in.
                        return calvix::IntersectPolyPoly(FarWest, 0, 0, 0, 0, 0, 1, 1, 1, p, 0, 0, 0, 0, 0, 1, 1,
                                                         1);
                    },
                    0},
        OutlineCase{"a chain over the closing edge against the polygon hits",
                    [](const auto& p) {
                        return calvix::IntersectPolyPoly(OverTheClosingEdge, 0, 0, 0, 0, 0, 1, 1, 1, p, 0, 0, 0, 0,
                                                         0, 1, 1, 1);
                    },
                    -1},
        OutlineCase{"the polygon's last point inside a square as A hits",
                    [](const auto& p) {
                        return calvix::IntersectPolyPoly(p, 0, 0, 0, 0, 0, 1, 1, 1, AtTheTip, 0, 0, 0, 0, 0, 1, 1,
                                                         1);
                    },
                    -1},
        OutlineCase{"a shape of the polygon against a far segment misses",
                    [](const auto& p) {
                        // The box is all zeros and therefore empty, which leaves the polygon as
                        // the only part that can answer. The line query takes the angle before the
                        // position.
                        const CollisionShape shape{0, 0, 0, 0, 0, 0, p, 0, 0};
                        return calvix::IntersectCollisionLine(shape, 0, 0, 0, 0, 1, 1, 1, {-280, 10, -270, 12}, 0);
                    },
                    0}),
    CaseName());

// Runs the far misses and one hit over outlines on both sides of the buffer size. An open outline
// of 255 points closes to 256 and still fits, while one of 256 closes to 257 and does not.
TEST(OpenOutline, LongOutlinesAnswerAsTheClosedOutline) {
    // Up to 256 placed points fit the call's own buffer; beyond it the points
    // are placed as they are read. Closing an open outline adds one.
    for (const size_t count : {255u, 256u, 300u}) {
        std::vector<ShapePoint> open = {{0, 0}, {40, 0}};
        // Climbs one unit every 10 points and moves left one every 30, so the side goes from (40,
        // 0) to about (31, 29) at 300 points. Whole-number division repeats points, which adds
        // edges of no length.
        for (int32_t i = 0; open.size() < count; ++i) open.push_back({40 - i / 30, i / 10});
        std::vector<ShapePoint> closed = open;
        closed.push_back(open.front());
        for (const auto* points : {&open, &closed}) {
            EXPECT_EQ(PolyRect(*points, Box(-280, 5, -270, 15, 0, 0)), 0) << points->size();
            EXPECT_EQ(PolyLine(*points, {-280, 10, -270, 12}), 0) << points->size();
            // The end at (4, 2) is inside for each length: the closing edge passes above it, at
            // about y 3.1 for 255 points and 3.7 for 300.
            EXPECT_EQ(PolyLine(*points, {-10, 20, 4, 2}), -1) << points->size();
        }
    }
}

// ---- Collision shapes --------------------------------------------------------

CollisionShape Shape(CollisionBox b, std::vector<ShapePoint> points = {}, int32_t polygonHeight = 0,
                     uint8_t rotates = 0) {
    // The defaults give a shape with a box only, no polygon, and the rotate flag clear.
    return {b.x1, b.y1, b.x2, b.y2, b.z1, b.z2, std::move(points), polygonHeight, rotates};
}

// Not centred on its position: placed at (100, 100) it covers x 88 to 111 and y 92 to 115.
const CollisionShape Character = Shape(Box(-12, -8, 12, 16, 0, 64));
// An empty box, so only the polygon can be hit. It is 64 high.
const CollisionShape Prism = Shape(Box(0, 0, 0, 0, 0, 0), Centred, 64);
const CollisionShape Plank = Shape(Box(0, 0, 40, 4, 0, 64));
// Same box as Plank, with only the rotate flag set. Its corner, not its middle, is at the origin,
// so turning about the position and about the centre give different places.
const CollisionShape TurningPlank = Shape(Box(0, 0, 40, 4, 0, 64), {}, 0, 1);

struct ShapePlace {
    const CollisionShape* shape;
    // Here the angle follows the position, whereas PolyPlace puts it first. Both are filled by
    // position in the tables.
    float x = 0, y = 0, z = 0, angle = 0, sx = 1, sy = 1, sz = 1;
};

struct CollisionRectCase {
    const char* name;
    ShapePlace s;
    CollisionBox box;
    int16_t expected;
};

void PrintTo(const CollisionRectCase& c, std::ostream* os) {
    *os << c.name;
}

class CollisionRectTest : public testing::TestWithParam<CollisionRectCase> {};

TEST_P(CollisionRectTest, Answers) {
    const CollisionRectCase& c = GetParam();
    const ShapePlace& s = c.s;
    EXPECT_EQ(calvix::IntersectCollisionRect(*s.shape, s.x, s.y, s.z, s.angle, s.sx, s.sy, s.sz, c.box, 0),
              c.expected)
        << c.name;
}

// Most cases come in pairs that differ in one value. Raised to z 64, Character rests on the box
// and misses. From z -64 it ends at 0 and misses, but sz 2 takes it up to 64. With sx 2 its right
// side moves from about 112 to 124 and reaches the box at 120. The plank turned by a quarter
// covers about x 97 to 100 and y 100 to 139, which meets the box; turned about its centre it would
// stand near x 120.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CollisionRectTest,
    testing::Values(
        CollisionRectCase{"shape box meets a box", {&Character, 100, 100}, Box(105, 105, 110, 110, 0, 64), -1},
        CollisionRectCase{"apart", {&Character, 100, 100}, Box(200, 105, 210, 110, 0, 64), 0},
        CollisionRectCase{"placed on top of the box", {&Character, 100, 100, 64}, Box(105, 105, 110, 110, 0, 64), 0},
        CollisionRectCase{"z scale reaches into the box", {&Character, 100, 100, -64, 0, 1, 1, 2},
                          Box(105, 105, 110, 110, 0, 64), -1},
        CollisionRectCase{"unscaled stays below", {&Character, 100, 100, -64}, Box(105, 105, 110, 110, 0, 64), 0},
        CollisionRectCase{"x scale widens", {&Character, 100, 100, 0, 0, 2}, Box(120, 100, 123, 104, 0, 64), -1},
        CollisionRectCase{"unscaled misses", {&Character, 100, 100}, Box(120, 100, 123, 104, 0, 64), 0},
        CollisionRectCase{"turning shape turns about its position", {&TurningPlank, 100, 100, 0, Quarter},
                          Box(98, 120, 100, 122, 0, 64), -1},
        CollisionRectCase{"polygon only", {&Prism, 100, 100}, Box(105, 105, 110, 110, 0, 64), -1},
        CollisionRectCase{"an empty box meets nothing", {&Prism, 100, 100}, Box(105, 105, 105, 110, 0, 64), 0}), CaseName());

// This is the box the turned plank meets in the table above. Plank stays at y 100 to 103 whatever
// the angle, so it misses. The last check shows that TurningPlank misses too while its angle is 0,
// so the hit comes from the turn.
TEST(CollisionRect, ClearRotateFlagIgnoresTheAngle) {
    const CollisionBox box = Box(98, 120, 100, 122, 0, 64);
    for (float angle : {0.0f, 1.0f, 2.5f, Quarter, -Quarter})
        EXPECT_EQ(calvix::IntersectCollisionRect(Plank, 100, 100, 0, angle, 1, 1, 1, box, 0), 0) << angle;
    EXPECT_EQ(calvix::IntersectCollisionRect(TurningPlank, 100, 100, 0, 0, 1, 1, 1, box, 0), 0);
}

struct CollisionLineCase {
    const char* name;
    ShapePlace s;
    CollisionRect segment;
    float z;
    int16_t expected;
};

void PrintTo(const CollisionLineCase& c, std::ostream* os) {
    *os << c.name;
}

class CollisionLineTest : public testing::TestWithParam<CollisionLineCase> {};

TEST_P(CollisionLineTest, Answers) {
    const CollisionLineCase& c = GetParam();
    const ShapePlace& s = c.s;
    // The angle comes first here.
    EXPECT_EQ(calvix::IntersectCollisionLine(*s.shape, s.angle, s.x, s.y, s.z, s.sx, s.sy, s.sz, c.segment, c.z),
              c.expected)
        << c.name;
}

// Both planks get the same quarter turn and the same segment at y 130. The turning one stands
// across it near x 100; the other still lies at y 100 to 103.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CollisionLineTest,
    testing::Values(
        CollisionLineCase{"through the box", {&Character, 100, 100}, {80, 100, 120, 100}, 10, -1},
        CollisionLineCase{"above the box", {&Character, 100, 100}, {80, 100, 120, 100}, 64, 0},
        CollisionLineCase{"through the polygon", {&Prism, 100, 100}, {80, 100, 120, 100}, 10, -1},
        CollisionLineCase{"above the polygon", {&Prism, 100, 100}, {80, 100, 120, 100}, 70, 0},
        CollisionLineCase{"turned plank", {&TurningPlank, 100, 100, 0, Quarter}, {90, 130, 110, 130}, 10, -1},
        CollisionLineCase{"plank that does not turn", {&Plank, 100, 100, 0, Quarter}, {90, 130, 110, 130}, 10,
                          0}), CaseName());

struct CollisionPairCase {
    const char* name;
    ShapePlace a, b;
    int16_t expected;
};

void PrintTo(const CollisionPairCase& c, std::ostream* os) {
    *os << c.name;
}

class CollisionPairTest : public testing::TestWithParam<CollisionPairCase> {};

TEST_P(CollisionPairTest, Answers) {
    const CollisionPairCase& c = GetParam();
    const ShapePlace &a = c.a, &b = c.b;
    EXPECT_EQ(calvix::IntersectCollisionCollision(*a.shape, a.x, a.y, a.z, a.angle, a.sx, a.sy, a.sz, *b.shape,
                                                  b.x, b.y, b.z, b.angle, b.sx, b.sy, b.sz),
              c.expected)
        << c.name;
}

// Character brings only a box and Prism only a polygon, so the hits cover box with box, box with
// polygon in both orders, and polygon with polygon. Prisms at 100 and 110 overlap from x 100 to
// 110; one at 130 starts at 120, clear of the first.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CollisionPairTest,
    testing::Values(CollisionPairCase{"two boxes", {&Character, 100, 100}, {&Character, 110, 100}, -1},
                    CollisionPairCase{"two boxes apart", {&Character, 100, 100}, {&Character, 200, 100}, 0},
                    CollisionPairCase{"two boxes, one on the other", {&Character, 100, 100}, {&Character, 100, 100, 64},
                                      0},
                    CollisionPairCase{"A's box, B's polygon", {&Character, 100, 100}, {&Prism, 100, 100}, -1},
                    CollisionPairCase{"A's polygon, B's box", {&Prism, 100, 100}, {&Character, 100, 100}, -1},
                    CollisionPairCase{"two polygons", {&Prism, 100, 100}, {&Prism, 110, 100}, -1},
                    CollisionPairCase{"two polygons apart", {&Prism, 100, 100}, {&Prism, 130, 100}, 0}), CaseName());

}  // namespace
