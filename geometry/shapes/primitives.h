#pragma once

// The two-dimensional tests every shape and grid test rests on. The sums run
// in double precision and are rounded to Singles where the results are judged.

#include "shapes/placement.h"

#include <cstddef>

namespace calvix::detail {

// Parallel and collinear segments never intersect, even when they overlap;
// touching at an end point counts.
inline bool SegmentsIntersect(Point p0, Point p1, Point q0, Point q1) {
    const float dpx = p1.x - p0.x, dpy = p1.y - p0.y;
    const float dqx = q1.x - q0.x, dqy = q1.y - q0.y;
    const double d = double(dqx) * dpy - double(dqy) * dpx;
    if (d == 0) return false;
    const double ox = double(p0.x) - q0.x, oy = double(p0.y) - q0.y;
    const float t = static_cast<float>((double(dpy) * ox - double(dpx) * oy) / d);
    const float s = static_cast<float>((double(dqy) * -ox + double(dqx) * oy) / -d);
    return t >= 0 && t <= 1 && s >= 0 && s <= 1;
}

// Winding number over the edges from points[i] to points[i + 1], i < edges.
// A point on an edge's line is not counted by that edge.
inline bool PointInPolygon(const Point* points, ptrdiff_t edges, float x, float y) {
    int winding = 0;
    for (ptrdiff_t i = 0; i < edges; ++i) {
        const Point a = points[i], b = points[i + 1];
        if (a.y <= y) {
            if (y < b.y) {
                const float cross = static_cast<float>((double(b.x) - a.x) * (double(y) - a.y) -
                                                       (double(b.y) - a.y) * (double(x) - a.x));
                if (cross > 0) ++winding;
            }
        } else if (b.y <= y) {
            const float cross = static_cast<float>((double(b.x) - a.x) * (double(y) - a.y) -
                                                   (double(b.y) - a.y) * (double(x) - a.x));
            if (cross < 0) --winding;
        }
    }
    return winding != 0;
}

}  // namespace calvix::detail
