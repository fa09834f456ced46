// The grid tests against a literal, slow rendering of the same march: every
// sample of every edge looked up at every level, one level at a time, the
// levels worked out again for each edge. Both must answer alike on random
// maps, segments, boxes and polygons, at every cell size.

#include "test_grid.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace {

using calvix::CollisionBox;
using calvix::CollisionRect;
using calvix::CollisionShape;
using calvix::MapHead;
using calvix::ShapePoint;

struct Point {
    float x = 0, y = 0;
};

// Converting a double beyond the range of int64_t is undefined, so values stop at plus or minus
// 2^62 and NaN becomes 0. Otherwise the fraction is dropped toward zero: -3.7 gives -3.
int64_t TruncClamped(double v) {
    constexpr double limit = 4611686018427387904.0;
    if (!(v == v)) return 0;
    if (v >= limit) return static_cast<int64_t>(limit);
    if (v <= -limit) return -static_cast<int64_t>(limit);
    return static_cast<int64_t>(v);
}

// A bare right shift rounds down. With shift 5, -40 gives -1 here where -40 >> 5 would give -2,
// and -1 gives 0.
int64_t DivTowardZero(int64_t n, int shift) { return n >= 0 ? (n >> shift) : -((-n) >> shift); }

// The slow model the library is measured against. Segment settles boundary flags and ceiling, then
// walks the levels; MarchOneLevel samples the edge once per level and Blocks looks up each sample.
// The extents are copied at construction but the head is held by reference, so the head must be
// complete beforehand and outlive this object.
class LiteralGrid {
public:
    // The cell size must be a power of two no greater than 32: shift_ becomes its logarithm, 4 for
    // 16, and 32 / c_ must not be 0.
    LiteralGrid(const MapHead& map, int32_t cellSize, int32_t heightLimit) : map_(map), c_(cellSize), limit_(heightLimit) {
        while ((1 << shift_) < c_) ++shift_;
        const auto& g = map.CollisionGrid;
        present_ = g.data != nullptr && g.columns > 0 && g.rows > 0 && g.layers > 0;
        const int64_t perCell = 32 / c_;
        // Width and height come from the head alone and serve the boundary flags. Lookups use the
        // smaller of head and grid: with four map cells at size 16 and a grid of 7 columns, width_
        // is 8 and lookColumns_ is 7.
        width_ = perCell * (int64_t{map.UpperX} + 1);
        height_ = perCell * (int64_t{map.UpperY} + 1);
        const int64_t layers = int64_t{map.UpperZ} + 1;
        // Kept apart from lookColumns_ because this is the array's stride. Indexing with the
        // clamped count would shift every row after the first when the grid is wider than the map.
        columns_ = present_ ? g.columns : 0;
        rows_ = present_ ? g.rows : 0;
        lookColumns_ = std::clamp<int64_t>(width_, 0, columns_);
        lookRows_ = std::clamp<int64_t>(height_, 0, rows_);
        lookLayers_ = std::clamp<int64_t>(layers, 0, present_ ? g.layers : 0);
        // Layers are 32 units high at every cell size.
        top_ = static_cast<float>(layers * 32);
    }

    bool Segment(Point p0, Point p1, float z, float h) const {
        // Comes before the flags, so a point is free even outside a map with all sides closed. It
        // also spares MarchOneLevel a division of 0 by 0.
        if (p0.x == p1.x && p0.y == p1.y) return false;
        const auto& b = map_.Boundaries;
        // The flags test the start point alone; an edge that ends outside is not stopped by them.
        if (b[0] && p0.x < 0) return true;
        if (b[1] && p0.y < 0) return true;
        // Compared in whole cells: on a map 128 units wide at size 32, x 127.9 is in cell 3 and
        // passes, x 128 is in cell 4 and hits.
        if (b[2] && DivTowardZero(TruncClamped(p0.x), shift_) >= width_) return true;
        if (b[3] && DivTowardZero(TruncClamped(p0.y), shift_) >= height_) return true;
        const float reach = z + h;
        if (b[5] && limit_ != 0 && static_cast<float>(limit_) <= reach && top_ <= reach) return true;
        // The first level is the base, raised to 0 if negative; the others are multiples of 32
        // below the reach. Base 20 with height 50 reaches 70 and gives the levels 20, 32 and 64.
        for (float level = std::max(z, 0.0f); level < reach;) {
            if (!(level < top_)) break;
            const int64_t layer = TruncClamped(level) / 32;
            if (layer >= lookLayers_) break;
            // Offset of the level within its layer: 52.7 gives 20. It is 0 at each level after the
            // first.
            const int32_t below = static_cast<int32_t>(std::floor(std::fmod(level, 32.0f)));
            // The last argument is true once the level lies above the base. That includes level 0
            // when the base is negative, so -1 cells then block in layer 0 too.
            if (MarchOneLevel(p0, p1, layer, below, z < level)) return true;
            const float next = static_cast<float>(TruncClamped(level + 32.0f) / 32 * 32);
            // Stops if the level is so large that adding 32 is rounded away; otherwise the loop
            // would repeat it.
            if (!(next > level)) break;
            level = next;
        }
        return false;
    }

private:
    bool Blocks(float x, float y, int64_t layer, int32_t below, bool aboveBase) const {
        // Up to 2^24 the limits are exact as Singles. Larger ones could round up and admit a
        // sample past the edge, so they are compared as doubles.
        const bool exact = lookColumns_ * c_ <= (int64_t{1} << 24) && lookRows_ * c_ <= (int64_t{1} << 24);
        const bool inGrid = exact ? (x >= 0 && y >= 0 && x < static_cast<float>(lookColumns_ * c_) &&
                                     y < static_cast<float>(lookRows_ * c_))
                                  : (x >= 0 && y >= 0 && x < static_cast<double>(lookColumns_ * c_) &&
                                     y < static_cast<double>(lookRows_ * c_));
        // Has to precede the conversion to integers: -0.5 would truncate to column 0 and read a
        // cell the sample is not in. NaN fails the comparisons and also counts as outside.
        if (!inGrid) return false;
        const int64_t at = ((layer * rows_) + (static_cast<int64_t>(y) >> shift_)) * columns_ +
                           (static_cast<int64_t>(x) >> shift_);
        // Read as signed, bytes from 0x80 up are negative and cannot exceed the offset, which is
        // at least 0. Hence the separate test for 0xFF, while 0xFE stays free.
        const uint8_t cell = map_.CollisionGrid.data[at];
        return static_cast<int8_t>(cell) > below || (aboveBase && cell == 0xFF);
    }

    // Moves a sample on by 1.0 and returns false when it can go no further. Far below zero, where
    // the step is lost to rounding, it jumps to -2^24; the samples skipped are negative, so Blocks
    // would have called them free.
    static bool Step(float& u) {
        const float next = u + 1.0f;
        if (next != u) {
            u = next;
            return true;
        }
        if (u < -16777216.0f) {
            u = -16777216.0f;
            return true;
        }
        return false;
    }

    // Samples along the longer axis in steps of 1.0, from the lower to the higher end whichever
    // way the edge points, and derives the other coordinate from the slope. Equal lengths go to
    // the second branch, where dy cannot be 0 because Segment has turned points away.
    bool MarchOneLevel(Point p0, Point p1, int64_t layer, int32_t below, bool aboveBase) const {
        const float dx = p1.x - p0.x, dy = p1.y - p0.y;
        if (std::fabs(dx) > std::fabs(dy)) {
            const float m = dy / dx, b = p0.y - p0.x * m, end = std::max(p0.x, p1.x);
            // Samples keep the fraction of the lower end, so the higher end may be missed: from
            // 10.5 to 12.2 they are 10.5 and 11.5.
            for (float u = std::min(p0.x, p1.x); u <= end;) {
                if (Blocks(u, u * m + b, layer, below, aboveBase)) return true;
                if (!Step(u)) break;
            }
        } else {
            const float m = dx / dy, b = p0.x - p0.y * m, end = std::max(p0.y, p1.y);
            for (float v = std::min(p0.y, p1.y); v <= end;) {
                if (Blocks(v * m + b, v, layer, below, aboveBase)) return true;
                if (!Step(v)) break;
            }
        }
        return false;
    }

    const MapHead& map_;
    int32_t c_, limit_;
    int shift_ = 0;
    bool present_ = false;
    int64_t width_ = 0, height_ = 0, columns_ = 0, rows_ = 0, lookColumns_ = 0, lookRows_ = 0, lookLayers_ = 0;
    float top_ = 0;
};

// Cosine and sine of a turn; the defaults leave a point where it is.
struct Rotation {
    float c = 1, s = 0;
};

Rotation RotationOf(float angle) {
    if (angle == 0) return {};
    // Computed in double and then narrowed. The precision matters because a corner that rounds
    // differently can fall into the neighbouring cell and change the answer.
    return {static_cast<float>(std::cos(static_cast<double>(angle))), static_cast<float>(std::sin(static_cast<double>(angle)))};
}

// Corners of a turned and scaled box. With centred set it turns about its own middle, as
// IntersectArrayRect does; otherwise about the position (ox, oy), as collision shapes do. It is a
// template because both box types carry the same bounds.
template <typename Box>
std::array<Point, 5> Corners(const Box& b, float angle, bool centred, float ox, float oy, float sx, float sy) {
    const Rotation r = RotationOf(angle);
    float u0, u1, v0, v1, px, py;
    if (centred) {
        // Upper bounds are exclusive, hence the - 1: x from 40 to 60 gives a half width of 9.5 and
        // a centre of 49.5. Widening first keeps the subtraction from overflowing.
        const float w = static_cast<float>(static_cast<int64_t>(b.x2) - 1 - b.x1) * 0.5f * sx;
        const float h = static_cast<float>(static_cast<int64_t>(b.y2) - 1 - b.y1) * 0.5f * sy;
        u0 = -w, u1 = w, v0 = -h, v1 = h;
        px = ox + static_cast<float>(b.x1) * sx + w;
        py = oy + static_cast<float>(b.y1) * sy + h;
    } else {
        u0 = static_cast<float>(b.x1) * sx;
        u1 = static_cast<float>(static_cast<int64_t>(b.x2) - 1) * sx;
        v0 = static_cast<float>(b.y1) * sy;
        v1 = static_cast<float>(static_cast<int64_t>(b.y2) - 1) * sy;
        px = ox, py = oy;
    }
    auto place = [&](float u, float v) { return Point{r.c * u - r.s * v + px, r.s * u + r.c * v + py}; };
    const Point first = place(u0, v0);
    // The first corner is repeated at the end, so edge e runs from corner e to e + 1 without a
    // special case for the last.
    return {first, place(u1, v0), place(u1, v1), place(u0, v1), first};
}

template <typename Box>
bool LiteralBox(const LiteralGrid& grid, const Box& box, float angle, bool centred, float x, float y, float z, float sx,
                float sy) {
    // A box without extent on any one axis hits nothing, not even through a boundary flag.
    if (box.x1 >= box.x2 || box.y1 >= box.y2 || box.z1 >= box.z2) return false;
    const auto c = Corners(box, angle, centred, x, y, sx, sy);
    // The lower z bound shifts the base and the height is the plain difference. No z scale enters,
    // which matches the library ignoring it.
    const float base = static_cast<float>(box.z1) + z;
    const float height = static_cast<float>(int64_t{box.z2} - box.z1);
    for (int e = 0; e < 4; ++e)
        if (grid.Segment(c[e], c[e + 1], base, height)) return true;
    return false;
}

bool LiteralPolygon(const LiteralGrid& grid, std::span<const ShapePoint> points, float angle, float z, int32_t height,
                    float x, float y, float sx, float sy) {
    // Two points are the least that make an edge. An empty span must also leave here, before
    // back() and front() are read.
    if (points.size() < 2) return false;
    const Rotation r = RotationOf(angle);
    auto place = [&](const ShapePoint& p) {
        const float px = static_cast<float>(p.x), py = static_cast<float>(p.y);
        // Turned first, then scaled, the reverse of Corners. With sx 2, sy 1 and a quarter turn
        // the point (10, 0) ends at offset (0, 10), whereas a box corner there would end at (0,
        // 20).
        return Point{(px * r.c - py * r.s) * sx + x, (px * r.s + py * r.c) * sy + y};
    };
    // An outline whose last point is not its first is closed back to it.
    std::vector<ShapePoint> outline(points.begin(), points.end());
    // Two distinct points thus become an edge there and one back. Both ends then serve as a start
    // and are held against the boundary flags.
    if (!(outline.back() == outline.front())) outline.push_back(outline.front());
    Point previous = place(outline[0]);
    for (size_t i = 1; i < outline.size(); ++i) {
        const Point current = place(outline[i]);
        if (grid.Segment(previous, current, z, static_cast<float>(height))) return true;
        previous = current;
    }
    return false;
}

// Tells whether a shape has a box beside its polygon. Equal x bounds say no, which is how the
// random test makes shapes of a polygon alone.
bool HasBox(const CollisionShape& b) {
    return b.x1 < b.x2 && !(b.z1 == 0 && b.z2 == 0 && b.y1 >= b.y2) && !(b.y1 == 0 && b.y2 == 0 && b.z1 >= b.z2);
}

int16_t Answer(bool hit) { return hit ? -1 : 0; }

class GridReferenceTest : public testing::TestWithParam<int32_t> {
protected:
    // Each round changes the library-wide settings, so they are put back for whichever test runs
    // next.
    void TearDown() override { calvix::MathInit(32, 256); }
};

TEST_P(GridReferenceTest, AgreesOnRandomMapsAndShapes) {
    const int32_t cellSize = GetParam();
    // A fixed seed per cell size makes the generator repeat its sequence, so a reported round can
    // be found again.
    std::mt19937 random(4711u + cellSize);
    // Both ends are included: pick(-1, 1) yields -1, 0 or 1.
    auto pick = [&](int lo, int hi) { return lo + int(random() % uint32_t(hi - lo + 1)); };
    auto real = [&](float lo, float hi) { return lo + (hi - lo) * float(random() % 100000) / 100000.0f; };
    int hits = 0, misses = 0;
    for (int round = 0; round < 700; ++round) {
        // A third of the rounds run without a height limit, which switches the ceiling test off.
        const int32_t heightLimit = random() % 3 == 0 ? 0 : pick(1, 300);
        calvix::MathInit(cellSize, heightLimit);
        const int perCell = 32 / cellSize;
        const int cellsX = pick(1, 6), cellsY = pick(1, 6), layers = pick(1, 4);
        // The grid may be smaller or larger than the head claims.
        TestGrid grid(cellsX * perCell + pick(-1, 1) * (random() % 2), cellsY * perCell + pick(-1, 1) * (random() % 2),
                      layers + pick(-1, 0));
        // A single cell or layer reduced by one leaves no grid, so the round is skipped.
        if (grid.columns <= 0 || grid.rows <= 0 || grid.layers <= 0) continue;
        const unsigned density = random() % 12;
        for (uint8_t& cell : grid.bytes) {
            const unsigned roll = random() % 100;
            // With density 5, rolls 0 to 4 give a wall of 1 to 40, 5 and 6 give -1, 7 gives -2 and
            // the rest stay free.
            cell = roll < density ? uint8_t(pick(1, 40)) : roll < density + 2 ? 0xFF : roll < density + 3 ? 0xFE : 0;
        }
        MapHead head;
        head.UpperX = cellsX - 1;
        head.UpperY = cellsY - 1;
        head.UpperZ = layers - 1;
        head.CollisionGrid = grid.view();
        for (auto& side : head.Boundaries) side = random() % 4 == 0;
        // Built after the head is filled in, since the constructor copies the extents from it.
        const LiteralGrid literal(head, cellSize, heightLimit);
        const float extentX = float(cellsX * 32), extentY = float(cellsY * 32);

        for (int shot = 0; shot < 12; ++shot) {
            // Segments inside, across and beyond the map, some far away.
            const float far = random() % 25 == 0 ? 3e4f : 40.0f;
            const Point p0{real(-far, extentX + far), real(-far, extentY + far)};
            // A quarter of the segments are at most about 3 units long; cut to whole numbers, some
            // shrink to a point.
            const Point p1 = random() % 4 == 0 ? Point{p0.x + real(-3, 3), p0.y + real(-3, 3)}
                                               : Point{real(-40, extentX + 40), real(-40, extentY + 40)};
            const CollisionRect segment{int32_t(p0.x), int32_t(p0.y), int32_t(p1.x), int32_t(p1.y)};
            const float z = random() % 3 == 0 ? real(-20, 140) : float(pick(0, 4) * 8);
            const int32_t height = pick(0, 150);
            // The model gets the truncated ends, not p0 and p1, because the library's segment
            // holds whole numbers.
            const bool line = literal.Segment({float(segment.x1), float(segment.y1)},
                                              {float(segment.x2), float(segment.y2)}, z, float(height));
            ASSERT_EQ(calvix::IntersectArrayLine(head, segment, z, height), Answer(line))
                << "round " << round << " segment " << segment.x1 << "," << segment.y1 << " " << segment.x2 << ","
                << segment.y2 << " z " << z << " height " << height;
            // Lines alone feed the two counters; boxes and shapes are compared but not counted.
            line ? ++hits : ++misses;

            const float angle = random() % 3 == 0 ? 0.0f : real(-7, 7);
            const int32_t w = pick(1, 70), d = pick(1, 70);
            const CollisionBox box{pick(-40, 150) - w / 2, pick(-40, 150) - d / 2, 0, 0, pick(-10, 60), 0};
            CollisionBox sized = box;
            sized.x2 = sized.x1 + w;
            sized.y2 = sized.y1 + d;
            // The height may come out zero or negative, so empty boxes are compared as well.
            sized.z2 = sized.z1 + pick(-5, 120);
            ASSERT_EQ(calvix::IntersectArrayRect(head, sized, angle),
                      Answer(LiteralBox(literal, sized, angle, true, 0, 0, 0, 1, 1)))
                << "round " << round << " box";

            // The split keeps odd sizes whole: a width of 7 runs from -3 to 4.
            CollisionShape shape{-w / 2, -d / 2, w - w / 2, d - d / 2, 0, pick(1, 100), {}, 0, uint8_t(random() % 2)};
            if (random() % 2) {
                const int n = pick(2, 9);
                for (int k = 0; k < n; ++k) shape.points.push_back({pick(-30, 30), pick(-30, 30)});
                shape.polygonHeight = pick(0, 90);
                if (random() % 3 == 0) shape.x2 = shape.x1;  // the polygon alone
            }
            const float x = real(-30, extentX + 30), y = real(-30, extentY + 30), zs = real(-10, 80);
            const float sx = random() % 3 == 0 ? real(0.5f, 2) : 1.0f, sy = random() % 3 == 0 ? real(0.5f, 2) : 1.0f;
            // The model receives the angle that should take effect, while the library gets the raw
            // angle and has to heed the flag itself.
            const float turned = shape.rotates != 0 ? angle : 0.0f;
            // Box or polygon may hit on its own. The emptiness check keeps pure boxes away from
            // the polygon model.
            const bool expected =
                (HasBox(shape) && LiteralBox(literal, shape, turned, false, x, y, zs, sx, sy)) ||
                (!shape.points.empty() &&
                 LiteralPolygon(literal, shape.points, turned, zs, shape.polygonHeight, x, y, sx, sy));
            ASSERT_EQ(calvix::IntersectArrayCollision(head, shape, angle, zs, x, y, sx, sy, 1), Answer(expected))
                << "round " << round << " shape";
        }
    }
    // The comparison means little unless both answers are common.
    EXPECT_GT(hits, 700);
    EXPECT_GT(misses, 700);
}

// On a large map the march's samples cross powers of two, where a step of
// 1.0 can round: boxes standing square to the axes and turned ones, at
// positions with fractions, all over a 256 x 256 map of scattered walls.
class LargeGridReferenceTest : public GridReferenceTest {};

TEST_P(LargeGridReferenceTest, AgreesOnALargeMapSquareAndTurned) {
    const int32_t cellSize = GetParam();
    calvix::MathInit(cellSize, 256);
    std::mt19937 random(99u + cellSize);
    const int32_t cells = 256, perCell = 32 / cellSize;
    TestGrid grid(cells * perCell, cells * perCell, 3);
    // About 3 cells in 100 are walls, enough for hits while most marches still run for many
    // samples.
    for (uint8_t& cell : grid.bytes) cell = random() % 100 < 3 ? uint8_t(1 + random() % 40) : 0;
    MapHead head;
    head.UpperX = cells - 1;
    head.UpperY = cells - 1;
    head.UpperZ = 2;
    head.CollisionGrid = grid.view();
    const LiteralGrid literal(head, cellSize, 256);
    // Added to coordinates of different size, the fractions round differently: near 256 Singles
    // are about 0.00003 apart and 0.000061 survives, while just above 4096 they are about 0.0005
    // apart and it vanishes.
    const float fractions[] = {0.0f, 0.25f, 0.5f, 0.9999f, 0.000061f};
    int hits = 0, misses = 0;
    for (int shot = 0; shot < 3000; ++shot) {
        // Near the powers of two from 256 to 4096 half the time.
        const float near = float(256 << (random() % 5));
        auto coordinate = [&] {
            // The cast to int comes before the - 40, because unsigned arithmetic would wrap around
            // instead of going negative.
            const float whole = random() % 2 ? near + float(int(random() % 80) - 40) : float(random() % (cells * 32));
            return whole + fractions[random() % std::size(fractions)];
        };
        const float x = coordinate(), y = coordinate(), z = float(random() % 3 * 8);
        const int32_t w = 1 + int32_t(random() % 64), d = 1 + int32_t(random() % 64);
        const uint8_t rotates = random() % 2;
        // Angles reach about 7.3 radians either way, more than a full turn.
        const float angle = random() % 3 == 0 ? 0.0f : float(int(random() % 2000) - 1000) / 137.0f;
        const CollisionShape shape{-w / 2, -d / 2, w - w / 2, d - d / 2, 0, 1 + int32_t(random() % 90), {}, 0, rotates};
        // Only x is stretched, so mixing up the two scales would show.
        const float sx = random() % 3 == 0 ? 1.5f : 1.0f;
        const float turned = rotates != 0 ? angle : 0.0f;
        const bool expected = LiteralBox(literal, shape, turned, false, x, y, z, sx, 1);
        ASSERT_EQ(calvix::IntersectArrayCollision(head, shape, angle, z, x, y, sx, 1, 1), Answer(expected))
            << "shot " << shot << " at " << x << "," << y << " size " << w << "x" << d << " angle " << turned;
        expected ? ++hits : ++misses;
        // Odd shots are level, so one coordinate stays constant along the march; even ones slope
        // by d over three times w.
        const CollisionRect segment{int32_t(x), int32_t(y), int32_t(x) + w * 3, int32_t(y) + (shot % 2 ? 0 : d)};
        // Height 40 from a base of 0, 8 or 16 passes level 32, so each segment is tried in two
        // layers.
        ASSERT_EQ(calvix::IntersectArrayLine(head, segment, z, 40),
                  Answer(literal.Segment({float(segment.x1), float(segment.y1)}, {float(segment.x2), float(segment.y2)},
                                         z, 40)))
            << "shot " << shot << " segment";
    }
    // The counters cover the shapes, not the segments, so these limits show that box marches both
    // hit and miss often enough.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
}

// Powers of two that divide 32, as LiteralGrid's shift and its cells per map cell require.
INSTANTIATE_TEST_SUITE_P(CellSizes, GridReferenceTest, testing::Values(32, 16, 8, 4, 2, 1));
// Finer cells would make the large map's grid hundreds of megabytes.
INSTANTIATE_TEST_SUITE_P(CellSizes, LargeGridReferenceTest, testing::Values(32, 16, 8));

}  // namespace
