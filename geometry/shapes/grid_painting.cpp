// Painting boxes, polygons and collision shapes into a path grid. Unrotated
// boxes fill their cells in every layer they span; rotated boxes and polygons
// paint only their outline, in the first layer.

#include "library_state.h"
#include "numeric.h"
#include "shapes/march.h"
#include "shapes/placement.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace calvix {

namespace {

using detail::Point;

bool Usable(const GridView& grid) {
    return grid.data != nullptr && grid.columns > 0 && grid.rows > 0 && grid.layers > 0;
}

// Layer 0 only. The outline never lowers a cell (as signed bytes) and never
// turns -1, a walkable surface, into 0.
void DrawGridLine(const GridView& grid, Point p0, Point p1, uint8_t value) {
    if (p0.x == p1.x && p0.y == p1.y) return;
    const detail::LibraryState& state = detail::State();
    const int shift = state.cellShift;
    // Coordinates between -cellSize and 0 fall into column or row 0.
    const double low = -static_cast<double>(state.cellSize);
    const double xHigh = static_cast<double>(grid.columns) * state.cellSize;
    const double yHigh = static_cast<double>(grid.rows) * state.cellSize;
    const int paint = static_cast<int8_t>(value);
    detail::MarchSegment(p0.x, p0.y, p1.x, p1.y, [&](float x, float y) {
        if (!(x > low && x < xHigh && y > low && y < yHigh)) return false;
        const int64_t column = std::max<int64_t>(static_cast<int64_t>(x), 0) >> shift;
        const int64_t row = std::max<int64_t>(static_cast<int64_t>(y), 0) >> shift;
        uint8_t& cell = grid.data[row * grid.columns + column];
        const int current = static_cast<int8_t>(cell);
        if (paint > current && !(paint == 0 && current == -1)) cell = value;
        return false;
    });
}

struct CellRange {
    int64_t first = 0, end = 0;
};

// Cells from floor(low) / size up to, not including, (ceil(high) + size - 1) / size,
// each division toward zero, held to the grid's extent.
CellRange Span(float low, float high, int32_t size, int64_t extent) {
    const int64_t first = detail::TruncClamped(std::floor(low)) / size;
    const int64_t end = (detail::TruncClamped(std::ceil(high)) + size - 1) / size;
    return {std::clamp<int64_t>(first, 0, extent), std::clamp<int64_t>(end, 0, extent)};
}

template <typename Box>
void PaintBox(const GridView& grid, const Box& box, float angle, uint8_t value, bool centred, int32_t x, int32_t y,
              int32_t z, float sx, float sy, float sz) {
    if (!detail::HasBox(box) || !Usable(grid)) return;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    if (angle != 0) {
        if (box.y1 >= box.y2) return;
        const detail::BoxOutline c = detail::BoxCorners(box, detail::RotationOf(angle), centred, fx, fy, sx, sy);
        for (int e = 0; e < 4; ++e) DrawGridLine(grid, c[e], c[e + 1], value);
        return;
    }
    // Painting layers are twice the cell size, unlike the 32-unit layers of the grid tests.
    const int32_t cell = detail::State().cellSize;
    const CellRange columns =
        Span(static_cast<float>(box.x1) * sx + fx, static_cast<float>(box.x2) * sx + fx, cell, grid.columns);
    const CellRange rows = (box.y1 == 0 && box.y2 == 0) ? CellRange{0, grid.rows}
                                                         : Span(static_cast<float>(box.y1) * sy + fy,
                                                                static_cast<float>(box.y2) * sy + fy, cell, grid.rows);
    const CellRange layers = (box.z1 == 0 && box.z2 == 0)
                                 ? CellRange{0, grid.layers}
                                 : Span(static_cast<float>(box.z1) * sz + fz, static_cast<float>(box.z2) * sz + fz,
                                        2 * cell, grid.layers);
    if (columns.first >= columns.end) return;
    for (int64_t layer = layers.first; layer < layers.end; ++layer)
        for (int64_t row = rows.first; row < rows.end; ++row)
            std::memset(grid.data + (layer * grid.rows + row) * grid.columns + columns.first, value,
                        static_cast<size_t>(columns.end - columns.first));
}

}  // namespace

void PaintArrayRect(const GridView& grid, const CollisionBox& box, float angle, uint8_t value) {
    PaintBox(grid, box, angle, value, true, 0, 0, 0, 1, 1, 1);
}

void PaintArrayPoly(const GridView& grid, std::span<const ShapePoint> points, float angle, int32_t x, int32_t y,
                    int32_t /*z*/, float scaleX, float scaleY, float /*scaleZ*/, uint8_t value) {
    if (points.size() < 2 || !Usable(grid)) return;
    const detail::PolygonPlacement place{detail::RotationOf(angle), static_cast<float>(x), static_cast<float>(y),
                                         scaleX, scaleY};
    Point previous = place(points[0]);
    for (size_t i = 1; i < detail::ClosedSize(points); ++i) {
        const Point current = place(detail::ClosedPoint(points, i));
        DrawGridLine(grid, previous, current, value);
        previous = current;
    }
}

void PaintArrayCollision(const GridView& grid, const CollisionShape& shape, float angle, int32_t x, int32_t y,
                         int32_t z, float scaleX, float scaleY, float scaleZ, uint8_t value) {
    // The value grows with the z scale: the low byte of ceil(scaleZ * value as a signed byte).
    const uint8_t scaled = static_cast<uint8_t>(
        detail::TruncClamped(std::ceil(scaleZ * static_cast<float>(static_cast<int8_t>(value)))));
    const float turned = shape.rotates != 0 ? angle : 0.0f;
    if (detail::HasBox(shape)) PaintBox(grid, shape, turned, scaled, false, x, y, z, scaleX, scaleY, scaleZ);
    if (!shape.points.empty()) PaintArrayPoly(grid, shape.points, turned, x, y, z, scaleX, scaleY, scaleZ, scaled);
}

}  // namespace calvix
