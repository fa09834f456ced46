// Boxes, segments and collision shapes against a map's collision grid: every
// edge of the placed outline is marched in unit steps at every 32-unit level
// between the shape's base and top.

#include "library_state.h"
#include "numeric.h"
#include "shapes/grid_view.h"
#include "shapes/march.h"
#include "shapes/placement.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>


namespace calvix {

namespace detail {

MapData MakeMapData(const MapHead& map) {
    const LibraryState& state = State();
    MapData view;
    const ConstGridView& grid = map.CollisionGrid;
    const bool present = grid.data != nullptr && grid.columns > 0 && grid.rows > 0 && grid.layers > 0;
    const int64_t perCell = 32 / state.cellSize;
    view.data = grid.data;
    view.columns = present ? grid.columns : 0;
    view.rows = present ? grid.rows : 0;
    view.width = perCell * (int64_t{map.UpperX} + 1);
    view.height = perCell * (int64_t{map.UpperY} + 1);
    const int64_t layers = int64_t{map.UpperZ} + 1;
    view.lookColumns = std::clamp<int64_t>(view.width, 0, view.columns);
    view.lookRows = std::clamp<int64_t>(view.height, 0, view.rows);
    view.lookLayers = std::clamp<int64_t>(layers, 0, present ? grid.layers : 0);
    view.top = static_cast<float>(layers * 32);
    view.boundaries = map.Boundaries;
    view.cellSize = state.cellSize;
    view.shift = state.cellShift;
    view.heightLimit = state.heightLimit;
    return view;
}

}  // namespace detail

namespace {

using detail::MapData;
using detail::Point;

enum Side { West = 0, North = 1, East = 2, South = 3, Ceiling = 5 };

// Only the start point is tested against the closed sides. The cell of a
// coordinate lies at or beyond a positive extent n exactly when the
// coordinate is at least n cells' width (the cell of NaN is 0; of a negative
// coordinate, 0 or less); for an extent of 0 or less the cell itself is compared.
class ClosedSides {
public:
    explicit ClosedSides(const MapData& map)
        : map_(map), eastFrom_(EdgeOf(map.width, map.shift)), southFrom_(EdgeOf(map.height, map.shift)) {}

    bool Leave(Point p0) const {
        const auto& b = map_.boundaries;
        if (b[West] && p0.x < 0) return true;
        if (b[North] && p0.y < 0) return true;
        if (b[East] && Beyond(p0.x, map_.width, eastFrom_)) return true;
        if (b[South] && Beyond(p0.y, map_.height, southFrom_)) return true;
        return false;
    }

private:
    static double EdgeOf(int64_t extent, int shift) {
        return extent > 0 ? static_cast<double>(extent << shift) : 0.0;
    }
    bool Beyond(float v, int64_t extent, double from) const {
        if (extent > 0) return v >= from;
        return detail::DivTowardZero(detail::TruncClamped(v), map_.shift) >= extent;
    }

    const MapData& map_;
    double eastFrom_, southFrom_;
};

// One 32-unit level of a segment's march. A cell of c blocks when the
// level's height inside its layer is below c (for whole c: when c exceeds its
// floor); a cell of -1 blocks every level above the shape's base.
struct Level {
    const uint8_t* cells;
    int32_t below;
    bool aboveBase;

    bool Blocks(int64_t at) const {
        const uint8_t c = cells[at];
        return (static_cast<int8_t>(c) > below) | (aboveBase & (c == 0xFF));
    }
};

// A hit is a hit whichever level finds it first, so each cell is looked up
// once for all of them. Most shapes span three levels or fewer: those counts
// are unrolled.
inline __attribute__((always_inline)) bool BlocksAt(const Level* levels, int count, int64_t at) {
    switch (count) {
        case 1: return levels[0].Blocks(at);
        case 2: return (int(levels[0].Blocks(at)) | int(levels[1].Blocks(at))) != 0;
        case 3: return (int(levels[0].Blocks(at)) | int(levels[1].Blocks(at)) | int(levels[2].Blocks(at))) != 0;
        default: break;
    }
    bool blocked = levels[0].Blocks(at);
    for (int i = 1; i < count; ++i) blocked |= levels[i].Blocks(at);
    return blocked;
}

// The grid's extent in world units, as a Single when that is exact, so that
// samples are compared without conversion.
template <typename Real>
bool InGrid(float x, float y, Real xLimit, Real yLimit) {
    return x >= 0 && y >= 0 && x < xLimit && y < yLimit;
}

// Whether any sample of the segment meets a blocking cell at any of the
// levels, sample by sample as MarchSegment walks them.
template <typename Real>
bool MarchStepwise(const MapData& map, Point p0, Point p1, const Level* levels, int count) {
    const Real xLimit = static_cast<Real>(map.lookColumns * map.cellSize);
    const Real yLimit = static_cast<Real>(map.lookRows * map.cellSize);
    const int64_t columns = map.columns;
    const int shift = map.shift;
    int64_t last = -1;
    return detail::MarchSegment(p0.x, p0.y, p1.x, p1.y, [&](float x, float y) {
        // Outside the grid a sample reads as free.
        if (!InGrid(x, y, xLimit, yLimit)) return false;
        const int64_t at = (static_cast<int64_t>(y) >> shift) * columns + (static_cast<int64_t>(x) >> shift);
        // Runs of samples fall in one cell, which gives the same answer each time.
        if (at == last) return false;
        last = at;
        return BlocksAt(levels, count, at);
    });
}

// The largest whole number at or below a distance of 0 or more (atOrBelow),
// or strictly below one above 0.
int64_t Below(double distance, bool atOrBelow) {
    const auto whole = static_cast<int64_t>(distance);
    return !atOrBelow && static_cast<double>(whole) == distance ? whole - 1 : whole;
}

// The samples of one march, found cell by cell rather than one by one. Along
// a run of exact samples the major coordinate grows by 1.0 per sample, and the
// minor one, slope * u + intercept rounded as the walk rounds it, moves one
// way only. So the cells a run crosses are found from a few samples: within
// one cell of the major axis, the minor cell (or "before the grid" or "past
// it") of the first and the last sample, and, where they differ, where it
// changes, by halving.
class RunMarch {
public:
    RunMarch(const MapData& map, bool xMajor, float m, float b, float minorLimit, const Level* levels, int count)
        : levels_(levels), count_(count), columns_(map.columns), shift_(map.shift), xMajor_(xMajor), m_(m), b_(b),
          minorLimit_(minorLimit), past_(static_cast<int32_t>(xMajor ? map.lookRows : map.lookColumns)) {}

    // Samples base + k for k from 0 below `samples`, each exact and at or
    // above 0, all below the grid's end along the major axis.
    bool Run(float base, int32_t samples) {
        // Along an axis every sample has the same minor cell (u * 0 + b is b
        // for every u at or above 0), and the samples, 1.0 apart, meet every
        // major cell from the first sample's to the last's.
        if (m_ == 0) {
            const int32_t key = KeyOf(base);
            if (key < 0 || key >= past_) return false;
            const int32_t lastCell = static_cast<int32_t>(base + static_cast<float>(samples - 1)) >> shift_;
            for (int32_t cu = static_cast<int32_t>(base) >> shift_; cu <= lastCell; ++cu)
                if (Check(cu, key)) return true;
            return false;
        }
        // The last sample below the next cell: base + k lies below a whole
        // number n exactly when k is below n minus base's whole part.
        const int64_t whole = static_cast<int64_t>(base);
        for (int32_t k = 0; k < samples;) {
            const int32_t cu = static_cast<int32_t>(base + static_cast<float>(k)) >> shift_;
            const auto last = static_cast<int32_t>(std::min<int64_t>(samples - 1, (int64_t{cu + 1} << shift_) - whole - 1));
            int32_t key = Key(base, k);
            const int32_t lastKey = Key(base, last);
            for (int32_t from = k;;) {
                if (key >= 0 && key < past_ && Check(cu, key)) return true;
                if (key == lastKey) break;
                // Neighbouring keys: nothing lies between them.
                if (key + 1 == lastKey || key - 1 == lastKey) {
                    if (lastKey >= 0 && lastKey < past_ && Check(cu, lastKey)) return true;
                    break;
                }
                // The first sample after `from` whose key differs: keys only grow or only fall.
                int32_t lo = from, hi = last;
                while (hi - lo > 1) {
                    const int32_t mid = lo + (hi - lo) / 2;
                    (Key(base, mid) == key ? lo : hi) = mid;
                }
                from = hi;
                key = Key(base, hi);
            }
            k = last + 1;
        }
        return false;
    }

    // One sample, as the stepwise walk takes it (u at or above 0, below the
    // grid's end along the major axis).
    bool Sample(float u) {
        const int32_t key = KeyOf(u);
        return key >= 0 && key < past_ && Check(static_cast<int32_t>(u) >> shift_, key);
    }

private:
    // The minor cell of a sample; -1 and the count of minor cells stand for
    // the coordinate below 0 and at or beyond the grid's end, so that keys
    // are ordered as the coordinate is and neighbouring keys differ by 1.
    int32_t KeyOf(float u) const {
        const float v = u * m_ + b_;
        if (!(v >= 0)) return -1;
        if (!(v < minorLimit_)) return past_;
        return static_cast<int32_t>(v) >> shift_;
    }
    int32_t Key(float base, int32_t k) const { return KeyOf(base + static_cast<float>(k)); }

    // A cell looked at again gives the same answer: only a new one is read.
    __attribute__((always_inline)) bool Check(int32_t cu, int32_t cv) {
        if (cu == lastU_ && cv == lastV_) return false;
        lastU_ = cu, lastV_ = cv;
        return BlocksAt(levels_, count_, xMajor_ ? int64_t{cv} * columns_ + cu : int64_t{cu} * columns_ + cv);
    }

    const Level* levels_;
    int count_;
    int64_t columns_;
    int shift_;
    bool xMajor_;
    float m_, b_, minorLimit_;
    int32_t past_;
    int32_t lastU_ = -1, lastV_ = -1;
};

// The stepwise march worked out in runs. MarchSegment takes the samples u,
// u + 1.0, u + 2.0, ... of the major axis, each step rounded to a Single.
// Below 0 every step is exact (the values shrink) and no sample lies in the
// grid. From 1.0 on, a step is exact while it stays within a power of two
// (both the sample and 1.0 are multiples of the Single's spacing there) and
// may round only where it crosses into the next: so each stretch between
// powers of two is a run of exact samples, and the step into the next is
// taken as the walk takes it. Answers false in `done` when the march leaves
// the range where Singles step by 1.0, for the stepwise walk.
bool MarchInRuns(const MapData& map, Point p0, Point p1, const Level* levels, int count, bool& done) {
    constexpr float Exact = 16777216.0f;  // 2^24
    done = false;
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const bool xMajor = std::fabs(dx) > std::fabs(dy);
    const float m = xMajor ? dy / dx : dx / dy;
    const float b = xMajor ? p0.y - p0.x * m : p0.x - p0.y * m;
    const float first = xMajor ? std::min(p0.x, p1.x) : std::min(p0.y, p1.y);
    const float end = xMajor ? std::max(p0.x, p1.x) : std::max(p0.y, p1.y);
    if (!(first > -Exact && end < Exact)) return false;
    done = true;
    // Samples at or beyond the grid's end along the major axis read as free.
    const float majorLimit = static_cast<float>((xMajor ? map.lookColumns : map.lookRows) * map.cellSize);
    const float minorLimit = static_cast<float>((xMajor ? map.lookRows : map.lookColumns) * map.cellSize);
    RunMarch march(map, xMajor, m, b, minorLimit, levels, count);
    float u = first;
    if (u < 0) {
        if (end < 0) return false;
        const double below = std::ceil(-static_cast<double>(u));
        u = static_cast<float>(static_cast<double>(u) + (below - 1)) + 1.0f;
    }
    while (u <= end && u < majorLimit) {
        if (u < 1) {
            if (march.Sample(u)) return true;
            u = u + 1.0f;
            continue;
        }
        // The power of two above u, from the Single's exponent.
        const float power = std::bit_cast<float>(((std::bit_cast<uint32_t>(u) >> 23) + 1) << 23);
        // From u (at least 1, below 2^24) the differences are exact in double.
        const int64_t last = std::min({Below(static_cast<double>(end) - u, true),
                                       Below(static_cast<double>(majorLimit) - u, false),
                                       Below(static_cast<double>(power) - u, false)});
        const auto samples = static_cast<int32_t>(last) + 1;
        if (march.Run(u, samples)) return true;
        u = (u + static_cast<float>(samples - 1)) + 1.0f;
    }
    return false;
}

// The grid's extents in world units are exact Singles unless the grid is vast.
bool SinglesExact(const MapData& map) {
    constexpr int64_t exactSingle = int64_t{1} << 24;
    return map.lookColumns * map.cellSize <= exactSingle && map.lookRows * map.cellSize <= exactSingle;
}

bool MarchLevels(const MapData& map, bool singlesExact, Point p0, Point p1, const Level* levels, int count) {
    if (singlesExact) {
        bool done;
        const bool hit = MarchInRuns(map, p0, p1, levels, count, done);
        if (done) return hit;
        return MarchStepwise<float>(map, p0, p1, levels, count);
    }
    return MarchStepwise<double>(map, p0, p1, levels, count);
}

// The levels of a shape's base and height, in batches of up to eight: from
// the base (or 0) up through each 32-unit layer below the reach, within the
// map and the grid.
class LevelWalk {
public:
    static constexpr int Batch = 8;

    LevelWalk(const MapData& map, float z, float h)
        : map_(map),
          z_(z),
          reach_(z + h),
          level_(std::max(z, 0.0f)),
          layerSize_(static_cast<size_t>(map.rows) * static_cast<size_t>(map.columns)) {}

    // The map's ceiling is closed at or below the reach: every edge meets it.
    bool HitsCeiling() const {
        return map_.boundaries[Ceiling] && map_.heightLimit != 0 && static_cast<float>(map_.heightLimit) <= reach_ &&
               map_.top <= reach_;
    }

    // Fills the next batch; 0 when no level remains.
    int Next(Level* levels) {
        int count = 0;
        while (!done_ && count < Batch) {
            // Levels only rise: none after this one lies under the map or in the grid.
            if (!(level_ < reach_) || !(level_ < map_.top)) {
                done_ = true;
                break;
            }
            // At 0 or above, floor(fmod(level, 32)) is the whole part's remainder.
            const int64_t whole = detail::TruncClamped(level_);
            const int64_t layer = whole / 32;
            if (layer >= map_.lookLayers) {
                done_ = true;
                break;
            }
            const auto below = static_cast<int32_t>(whole % 32);
            levels[count++] = Level{map_.data + static_cast<size_t>(layer) * layerSize_, below, z_ < level_};
            const float next = static_cast<float>(detail::TruncClamped(level_ + 32.0f) / 32 * 32);
            if (!(next > level_)) {
                done_ = true;
                break;
            }
            level_ = next;
        }
        return count;
    }

private:
    const MapData& map_;
    float z_, reach_, level_;
    size_t layerSize_;
    bool done_ = false;
};

// The horizontal bounds of a chain's points.
struct Bounds {
    float x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
    void Take(Point p) {
        x1 = std::min(x1, p.x), y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
    }
};

// Whether a cell under the bounds blocks at a level of the batch. Every
// sample of a march lies within its edge's bounds, give or take the rounding
// of slope * step + intercept, so when no cell there blocks, no march can
// meet one. Bounds over many cells (or not numbers) are left to the march.
bool BoundsMayBlock(const MapData& map, const Bounds& b, const Level* levels, int count) {
    constexpr int64_t MostCells = 64;
    const double reach = std::max({std::fabs(double(b.x1)), std::fabs(double(b.x2)), std::fabs(double(b.y1)),
                                   std::fabs(double(b.y2))});
    if (!(reach < 1e9)) return true;
    const double margin = 1 + reach * 0x1p-20;
    const double x1 = std::max(0.0, double(b.x1) - margin), y1 = std::max(0.0, double(b.y1) - margin);
    const double x2 = double(b.x2) + margin, y2 = double(b.y2) + margin;
    const int64_t c1 = static_cast<int64_t>(x1) >> map.shift, r1 = static_cast<int64_t>(y1) >> map.shift;
    const int64_t c2 = std::min(static_cast<int64_t>(x2) >> map.shift, map.lookColumns - 1);
    const int64_t r2 = std::min(static_cast<int64_t>(y2) >> map.shift, map.lookRows - 1);
    if (c1 > c2 || r1 > r2) return false;  // every sample lies outside the grid
    if ((c2 - c1 + 1) * (r2 - r1 + 1) > MostCells) return true;
    for (int64_t r = r1; r <= r2; ++r)
        for (int64_t c = c1; c <= c2; ++c)
            if (BlocksAt(levels, count, r * map.columns + c)) return true;
    return false;
}

// Whether any edge of a chain of points meets the grid: each edge from point
// i - 1 to point i, all of one base and height. Per edge that is, in order:
// nothing for a point; a start outside a closed side; the ceiling; a march at
// each level. The answer is the same whatever the order of the edges, so the
// levels are worked out once and every edge is marched at each batch.
template <typename PointAt>
bool ChainHitsGrid(const MapData& map, size_t points, const PointAt& pointAt, float z, float h) {
    bool anyEdge = false;
    const ClosedSides sides(map);
    Bounds bounds;
    for (size_t i = 1; i < points; ++i) {
        const Point p0 = pointAt(i - 1), p1 = pointAt(i);
        if (p0.x == p1.x && p0.y == p1.y) continue;
        anyEdge = true;
        if (sides.Leave(p0)) return true;
        bounds.Take(p0), bounds.Take(p1);
    }
    if (!anyEdge) return false;
    LevelWalk walk(map, z, h);
    if (walk.HitsCeiling()) return true;
    Level levels[LevelWalk::Batch];
    const bool singlesExact = SinglesExact(map);
    for (int count; (count = walk.Next(levels)) > 0;) {
        if (!BoundsMayBlock(map, bounds, levels, count)) continue;
        for (size_t i = 1; i < points; ++i) {
            const Point p0 = pointAt(i - 1), p1 = pointAt(i);
            if (p0.x == p1.x && p0.y == p1.y) continue;
            if (MarchLevels(map, singlesExact, p0, p1, levels, count)) return true;
        }
    }
    return false;
}

bool SegmentHitsGrid(const MapData& map, Point p0, Point p1, float z, float h) {
    const Point ends[2] = {p0, p1};
    return ChainHitsGrid(map, 2, [&](size_t i) { return ends[i]; }, z, h);
}

template <typename Box>
bool BoxHitsGrid(const MapData& map, const Box& box, float angle, bool centred, float x, float y, float z,
                 float sx, float sy) {
    if (box.x1 >= box.x2 || box.y1 >= box.y2 || box.z1 >= box.z2) return false;
    const detail::BoxOutline c = detail::BoxCorners(box, detail::RotationOf(angle), centred, x, y, sx, sy);
    // The z range is not scaled.
    const float base = static_cast<float>(box.z1) + z;
    const float height = static_cast<float>(int64_t{box.z2} - box.z1);
    return ChainHitsGrid(map, c.size(), [&](size_t i) { return c[i]; }, base, height);
}

// The polygon's points are placed again where they are needed rather than
// kept: placing is cheap, and nothing is allocated.
bool PolygonHitsGrid(const MapData& map, std::span<const ShapePoint> points, float angle, float z, int32_t height,
                     float x, float y, float sx, float sy) {
    if (points.size() < 2) return false;
    const detail::PolygonPlacement place{detail::RotationOf(angle), x, y, sx, sy};
    const auto pointAt = [&](size_t i) { return place(detail::ClosedPoint(points, i)); };
    return ChainHitsGrid(map, detail::ClosedSize(points), pointAt, z, static_cast<float>(height));
}

int16_t Answer(bool hit) {
    return hit ? -1 : 0;
}

}  // namespace

int16_t IntersectArrayRect(const MapHead& map, const CollisionBox& box, float angle) {
    const MapData view = detail::MakeMapData(map);
    return Answer(BoxHitsGrid(view, box, angle, true, 0, 0, 0, 1, 1));
}

int16_t IntersectArrayLine(const MapHead& map, const CollisionRect& segment, float z, int32_t segmentHeight) {
    const MapData view = detail::MakeMapData(map);
    const Point p0{static_cast<float>(segment.x1), static_cast<float>(segment.y1)};
    const Point p1{static_cast<float>(segment.x2), static_cast<float>(segment.y2)};
    return Answer(SegmentHitsGrid(view, p0, p1, z, static_cast<float>(segmentHeight)));
}

int16_t IntersectArrayCollision(const MapHead& map, const CollisionShape& shape, float angle, float z, float x,
                                float y, float scaleX, float scaleY, float /*scaleZ*/) {
    const MapData view = detail::MakeMapData(map);
    const float turned = shape.rotates != 0 ? angle : 0.0f;
    if (detail::HasBox(shape) && BoxHitsGrid(view, shape, turned, false, x, y, z, scaleX, scaleY)) return -1;
    if (!shape.points.empty() &&
        PolygonHitsGrid(view, shape.points, turned, z, shape.polygonHeight, x, y, scaleX, scaleY))
        return -1;
    return 0;
}

}  // namespace calvix
