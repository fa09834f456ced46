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
#include <cmath>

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

// Only the start point is tested against the closed sides.
bool LeavesMap(const MapData& map, Point p0) {
    const auto& b = map.boundaries;
    if (b[West] && p0.x < 0) return true;
    if (b[North] && p0.y < 0) return true;
    if (b[East] && detail::DivTowardZero(detail::TruncClamped(p0.x), map.shift) >= map.width) return true;
    if (b[South] && detail::DivTowardZero(detail::TruncClamped(p0.y), map.shift) >= map.height) return true;
    return false;
}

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

// The grid's extent in world units, as a Single when that is exact, so that
// samples are compared without conversion.
template <typename Real>
bool InGrid(float x, float y, Real xLimit, Real yLimit) {
    return x >= 0 && y >= 0 && x < xLimit && y < yLimit;
}

// Whether any sample of the segment meets a blocking cell at any of the
// levels. A hit is a hit whichever level finds it first, so each sample is
// looked up once for all of them.
template <typename Real>
bool MarchLevels(const MapData& map, Point p0, Point p1, const Level* levels, int count) {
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
        bool blocked = levels[0].Blocks(at);
        for (int i = 1; i < count; ++i) blocked |= levels[i].Blocks(at);
        return blocked;
    });
}

bool MarchLevels(const MapData& map, Point p0, Point p1, const Level* levels, int count) {
    constexpr int64_t exactSingle = int64_t{1} << 24;
    if (map.lookColumns * map.cellSize <= exactSingle && map.lookRows * map.cellSize <= exactSingle)
        return MarchLevels<float>(map, p0, p1, levels, count);
    return MarchLevels<double>(map, p0, p1, levels, count);
}

bool SegmentHitsGrid(const MapData& map, Point p0, Point p1, float z, float h) {
    if (p0.x == p1.x && p0.y == p1.y) return false;
    if (LeavesMap(map, p0)) return true;
    const float reach = z + h;
    if (map.boundaries[Ceiling] && map.heightLimit != 0 && static_cast<float>(map.heightLimit) <= reach &&
        map.top <= reach)
        return true;
    constexpr int Batch = 8;
    Level levels[Batch];
    int count = 0;
    const size_t layerSize = static_cast<size_t>(map.rows) * static_cast<size_t>(map.columns);
    float level = std::max(z, 0.0f);
    while (level < reach) {
        // Levels only rise: none after this one lies under the map or in the grid.
        if (!(level < map.top)) break;
        const int64_t layer = detail::TruncClamped(level) / 32;
        if (layer >= map.lookLayers) break;
        const int32_t below = static_cast<int32_t>(std::floor(std::fmod(level, 32.0f)));
        levels[count++] = Level{map.data + static_cast<size_t>(layer) * layerSize, below, z < level};
        if (count == Batch) {
            if (MarchLevels(map, p0, p1, levels, count)) return true;
            count = 0;
        }
        const float next = static_cast<float>(detail::TruncClamped(level + 32.0f) / 32 * 32);
        if (!(next > level)) break;
        level = next;
    }
    return count > 0 && MarchLevels(map, p0, p1, levels, count);
}

template <typename Box>
bool BoxHitsGrid(const MapData& map, const Box& box, float angle, bool centred, float x, float y, float z,
                 float sx, float sy) {
    if (box.x1 >= box.x2 || box.y1 >= box.y2 || box.z1 >= box.z2) return false;
    const detail::BoxOutline c = detail::BoxCorners(box, detail::RotationOf(angle), centred, x, y, sx, sy);
    // The z range is not scaled.
    const float base = static_cast<float>(box.z1) + z;
    const float height = static_cast<float>(int64_t{box.z2} - box.z1);
    for (int e = 0; e < 4; ++e)
        if (SegmentHitsGrid(map, c[e], c[e + 1], base, height)) return true;
    return false;
}

bool PolygonHitsGrid(const MapData& map, std::span<const ShapePoint> points, float angle, float z, int32_t height,
                     float x, float y, float sx, float sy) {
    if (points.size() < 2) return false;
    const detail::PolygonPlacement place{detail::RotationOf(angle), x, y, sx, sy};
    Point previous = place(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        const Point current = place(points[i]);
        if (SegmentHitsGrid(map, previous, current, z, static_cast<float>(height))) return true;
        previous = current;
    }
    return false;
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
