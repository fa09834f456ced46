#pragma once

// Placing boxes and polygons in the world, shared by the shape tests, the
// grid tests and the painter.

#include <calvix/records.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace calvix::detail {

struct Point {
    float x = 0, y = 0;
};

// The outline of a placed box: four corners and the first again.
using BoxOutline = std::array<Point, 5>;

struct Rotation {
    float c = 1, s = 0;
};

inline Rotation RotationOf(float angle) {
    if (angle == 0) return {};
    return {static_cast<float>(std::cos(static_cast<double>(angle))),
            static_cast<float>(std::sin(static_cast<double>(angle)))};
}

template <typename Box>
bool HasBox(const Box& b) {
    return b.x1 < b.x2 && !(b.z1 == 0 && b.z2 == 0 && b.y1 >= b.y2) && !(b.y1 == 0 && b.y2 == 0 && b.z1 >= b.z2);
}

// A box with z1 = z2 = 0 has no height limit.
template <typename Box>
bool Unbounded(const Box& b) {
    return b.z1 == 0 && b.z2 == 0;
}

// The box spans x1 to x2 - 1 and y1 to y2 - 1. Centred boxes turn about their
// own centre, the others about the offset point (the object's position).
template <typename Box>
BoxOutline BoxCorners(const Box& b, Rotation r, bool centred, float ox, float oy, float sx, float sy) {
    float u0, u1, v0, v1, px, py;
    if (centred) {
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
    return {first, place(u1, v0), place(u1, v1), place(u0, v1), first};
}

// Polygons turn first and are scaled after (boxes are scaled first).
struct PolygonPlacement {
    Rotation r;
    float ox = 0, oy = 0, sx = 1, sy = 1;

    Point operator()(const ShapePoint& p) const {
        const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        return {(x * r.c - y * r.s) * sx + ox, (x * r.s + y * r.c) * sy + oy};
    }
};

// Every polygon is taken as closed: one whose last point is not its first
// has the edge back to the first as well, so that the winding sums and the
// edge walks see an outline either way.
inline bool NeedsClosing(std::span<const ShapePoint> points) {
    return points.size() >= 2 && !(points.back() == points.front());
}

// The points of the closed outline: the first again after the last when the
// polygon needs closing.
inline size_t ClosedSize(std::span<const ShapePoint> points) {
    return points.size() + (NeedsClosing(points) ? 1 : 0);
}

inline const ShapePoint& ClosedPoint(std::span<const ShapePoint> points, size_t i) {
    return points[i < points.size() ? i : 0];
}

}  // namespace calvix::detail
