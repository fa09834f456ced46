// Boxes, segments, polygons and collision shapes against one another.

#include "shapes/placement.h"
#include "shapes/primitives.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <span>
#include <type_traits>

namespace calvix {

namespace {

using detail::BoxOutline;
using detail::Point;
using detail::PointInPolygon;
using detail::Rotation;
using detail::SegmentsIntersect;

struct BoxFields {
    int32_t x1, y1, x2, y2, z1, z2;
};

template <typename Box>
BoxFields FieldsOf(const Box& b) {
    return {b.x1, b.y1, b.x2, b.y2, b.z1, b.z2};
}

// A box with its placement: free boxes are centred at the origin with scale 1,
// shape boxes sit uncentred at the shape's position.
struct PlacedBox {
    BoxFields b;
    float angle = 0;
    bool centred = false;
    float x = 0, y = 0, z = 0, sx = 1, sy = 1, sz = 1;

    float Bottom() const { return static_cast<float>(b.z1) * sz + z; }
    float Top() const { return static_cast<float>(b.z2) * sz + z; }
    BoxOutline Corners() const { return detail::BoxCorners(b, detail::RotationOf(angle), centred, x, y, sx, sy); }
};

struct PlacedPolygon {
    std::span<const ShapePoint> points;
    float angle = 0;
    float x = 0, y = 0, z = 0;
    int32_t height = 0;
    float sx = 1, sy = 1, sz = 1;

    bool Unbounded() const { return z == 0 && height == 0; }
    float Top() const { return z + static_cast<float>(height) * sz; }
};

PlacedBox FreeBox(const CollisionBox& box, float angle) {
    return {FieldsOf(box), angle, true};
}

float ShapeAngle(const CollisionShape& shape, float angle) {
    return shape.rotates != 0 ? angle : 0.0f;
}

PlacedBox ShapeBox(const CollisionShape& s, float x, float y, float z, float angle, float sx, float sy, float sz) {
    return {FieldsOf(s), ShapeAngle(s, angle), false, x, y, z, sx, sy, sz};
}

PlacedPolygon ShapePolygon(const CollisionShape& s, float x, float y, float z, float angle, float sx, float sy,
                           float sz) {
    return {s.points, ShapeAngle(s, angle), x, y, z, s.polygonHeight, sx, sy, sz};
}

// A polygon's placed points, as the tests read them: a run of points in a
// buffer of the call's own for every usual size, or placed again point by
// point when asked for beyond it. Nothing is allocated either way.
struct PointRun {
    const Point* points;
    size_t count;
    size_t size() const { return count; }
    Point operator[](size_t i) const { return points[i]; }
};

struct PointsPlacedOnDemand {
    std::span<const ShapePoint> points;
    detail::PolygonPlacement place;
    size_t count;  // of the closed outline
    size_t size() const { return count; }
    Point operator[](size_t i) const { return place(detail::ClosedPoint(points, i)); }
};

constexpr size_t PlacedCapacity = 256;

// Calls body with the placed points of the polygon's closed outline.
template <typename Body>
bool WithPlaced(const PlacedPolygon& p, const Body& body) {
    const detail::PolygonPlacement place{detail::RotationOf(p.angle), p.x, p.y, p.sx, p.sy};
    const size_t count = detail::ClosedSize(p.points);
    if (count > PlacedCapacity) return body(PointsPlacedOnDemand{p.points, place, count});
    // Raw storage: the points are made as they are placed, not cleared first.
    alignas(Point) std::byte storage[PlacedCapacity * sizeof(Point)];
    Point* const placed = reinterpret_cast<Point*>(storage);
    for (size_t i = 0; i < count; ++i) new (placed + i) Point(place(detail::ClosedPoint(p.points, i)));
    return body(PointRun{std::launder(placed), count});
}

bool AnyEdgeCrosses(Point a0, Point a1, const PointRun& chain) {
    return detail::SegmentCrossesRun(a0, a1, chain.points, chain.count);
}

bool AnyEdgeCrosses(Point a0, Point a1, const PointsPlacedOnDemand& chain) {
    for (size_t j = 0; j + 1 < chain.size(); ++j)
        if (SegmentsIntersect(a0, a1, chain[j], chain[j + 1])) return true;
    return false;
}

template <typename Chain>
ptrdiff_t EdgeCount(const Chain& chain) {
    return static_cast<ptrdiff_t>(chain.size()) - 1;
}

// The bounds of a chain of points, for ruling out at once what lies clearly
// beside it. PointInPolygon counts an edge only when the point's y lies in
// the edge's y range, and an edge wholly to the point's left (west) never
// counts, whether or not the chain is closed; SegmentsIntersect meets
// nothing farther than its rounding from both segments. The slack covers
// that rounding many times over.
struct ChainBounds {
    ChainBounds() = default;

    float x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
    float slack = 0;
    bool usable = true;

    float reach = 0;  // the largest magnitude of a coordinate

    template <typename Chain>
    explicit ChainBounds(const Chain& chain) {
        for (size_t i = 0; i < chain.size(); ++i) Take(chain[i].x, chain[i].y);
        Finish();
    }
    // Splits the points into columns of x and y on the way.
    static ChainBounds Columns(const Point* points, size_t count, float* xs, float* ys) {
        ChainBounds b;
        size_t i = 0;
#if defined(__SSE2__)
        // Four points at a time; a coordinate that is not a number is passed over.
        __m128 lox = _mm_set1_ps(INFINITY), loy = lox, hix = _mm_set1_ps(-INFINITY), hiy = hix;
        for (; i + 4 <= count; i += 4) {
            const __m128 a = _mm_loadu_ps(&points[i].x), c = _mm_loadu_ps(&points[i + 2].x);
            const __m128 x = _mm_shuffle_ps(a, c, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 y = _mm_shuffle_ps(a, c, _MM_SHUFFLE(3, 1, 3, 1));
            _mm_storeu_ps(xs + i, x);
            _mm_storeu_ps(ys + i, y);
            lox = _mm_min_ps(x, lox), hix = _mm_max_ps(x, hix), loy = _mm_min_ps(y, loy), hiy = _mm_max_ps(y, hiy);
        }
        float l[4], h[4], m[4], n[4];
        _mm_storeu_ps(l, lox), _mm_storeu_ps(h, hix), _mm_storeu_ps(m, loy), _mm_storeu_ps(n, hiy);
        if (i > 0)
            for (int k = 0; k < 4; ++k) b.Take(l[k], m[k]), b.Take(h[k], n[k]);
#endif
        for (; i < count; ++i) {
            xs[i] = points[i].x, ys[i] = points[i].y;
            b.Take(xs[i], ys[i]);
        }
        b.Finish();
        return b;
    }
    void Take(float x, float y) {
        x1 = x < x1 ? x : x1, x2 = x > x2 ? x : x2, y1 = y < y1 ? y : y1, y2 = y > y2 ? y : y2;
    }
    void Finish() {
        reach = std::max(std::max(std::fabs(x1), std::fabs(x2)), std::max(std::fabs(y1), std::fabs(y2)));
        usable = reach < 1e30f;  // not when a point is not a number (no bound then) or vast
        slack = (reach + 1) * 0x1p-16f;
    }

    // Whether PointInPolygon over the chain may answer true at (x, y).
    bool MayWind(Point p) const {
        if (!usable) return true;
        return !(p.y < y1 || p.y >= y2 || p.x > x2 + (std::fabs(p.x) + 1) * 0x1p-16f + slack);
    }
    // Whether a segment may cross an edge of the chain.
    bool MayCross(Point p0, Point p1) const {
        if (!usable) return true;
        const float s = slack + (std::max({std::fabs(p0.x), std::fabs(p0.y), std::fabs(p1.x), std::fabs(p1.y)}) + 1) *
                                    0x1p-16f;
        const bool apart = std::max(p0.x, p1.x) < x1 - s || std::min(p0.x, p1.x) > x2 + s ||
                           std::max(p0.y, p1.y) < y1 - s || std::min(p0.y, p1.y) > y2 + s;
        return !apart;
    }
};

// Only B's corners are tested against A: a rotated box wholly inside B with no
// corner of B inside it and no crossing edges is not found.
bool BoxesIntersect(const PlacedBox& a, const PlacedBox& b) {
    if (!detail::HasBox(a.b) || !detail::HasBox(b.b)) return false;
    if (!detail::Unbounded(a.b) && !detail::Unbounded(b.b)) {
        if (!(a.Bottom() < b.Top() && a.Top() > b.Bottom())) return false;
    }
    if (a.angle == 0 && b.angle == 0) {
        if (!(static_cast<float>(a.b.x1) * a.sx + a.x < static_cast<float>(b.b.x2) * b.sx + b.x &&
              static_cast<float>(a.b.x2) * a.sx + a.x > static_cast<float>(b.b.x1) * b.sx + b.x))
            return false;
        if ((a.b.y1 == 0 && a.b.y2 == 0) || (b.b.y1 == 0 && b.b.y2 == 0)) return true;
        return static_cast<float>(a.b.y1) * a.sy + a.y < static_cast<float>(b.b.y2) * b.sy + b.y &&
               static_cast<float>(a.b.y2) * a.sy + a.y > static_cast<float>(b.b.y1) * b.sy + b.y;
    }
    if (a.b.y1 >= a.b.y2 || b.b.y1 >= b.b.y2) return false;
    const BoxOutline ca = a.Corners(), cb = b.Corners();
    for (int i = 0; i < 4; ++i) {
        if (PointInPolygon(ca, 4, cb[i].x, cb[i].y)) return true;
        for (int j = 0; j < 4; ++j)
            if (SegmentsIntersect(ca[i], ca[i + 1], cb[j], cb[j + 1])) return true;
    }
    return false;
}

// The bottom is inclusive, the top exclusive.
bool BoxSegmentIntersect(const PlacedBox& p, const CollisionRect& segment, float segmentZ) {
    if (p.b.x1 >= p.b.x2 || p.b.y1 >= p.b.y2) return false;
    if (!detail::Unbounded(p.b) && !(p.Bottom() <= segmentZ && segmentZ < p.Top())) return false;
    const BoxOutline c = p.Corners();
    const Point s0{static_cast<float>(segment.x1), static_cast<float>(segment.y1)};
    const Point s1{static_cast<float>(segment.x2), static_cast<float>(segment.y2)};
    if (PointInPolygon(c, 4, s0.x, s0.y) || PointInPolygon(c, 4, s1.x, s1.y)) return true;
    for (int e = 0; e < 4; ++e)
        if (SegmentsIntersect(s0, s1, c[e], c[e + 1])) return true;
    return false;
}

// A polygon wholly inside the box is not found: only the box's corners are
// tested against the polygon.
bool PolygonBoxIntersect(const PlacedPolygon& poly, const PlacedBox& box) {
    if (box.b.x1 >= box.b.x2 || box.b.y1 >= box.b.y2 || poly.points.empty()) return false;
    if (!detail::Unbounded(box.b) && !(poly.Top() > box.Bottom() && box.Top() > poly.z)) return false;
    const BoxOutline c = box.Corners();
    return WithPlaced(poly, [&](const auto& placed) {
        if constexpr (std::is_same_v<std::decay_t<decltype(placed)>, PointRun>) {
            // Columns of the placed points, for screening four edges at a time.
            float xs[PlacedCapacity], ys[PlacedCapacity];
            const ChainBounds bounds = ChainBounds::Columns(placed.points, placed.count, xs, ys);
            const float reach = bounds.reach;
            const detail::PointColumns columns{placed.points, xs, ys, placed.count};
            bool crossed = false;
            for (int k = 0; k < 4; ++k) {
                if (bounds.MayWind(c[k]) && detail::WindsAround(columns, c[k].x, c[k].y)) return true;
                if (!crossed && bounds.MayCross(c[k], c[k + 1]))
                    crossed = detail::CrossesChain(c[k], c[k + 1], columns, reach);
            }
            return crossed;
        } else {
            const ChainBounds bounds(placed);
            bool crossed = false;
            for (int k = 0; k < 4; ++k) {
                if (bounds.MayWind(c[k]) && PointInPolygon(placed, EdgeCount(placed), c[k].x, c[k].y)) return true;
                if (!crossed && bounds.MayCross(c[k], c[k + 1])) crossed = AnyEdgeCrosses(c[k], c[k + 1], placed);
            }
            return crossed;
        }
    });
}

bool PolygonSegmentIntersect(const PlacedPolygon& poly, const CollisionRect& segment, float segmentZ) {
    if (poly.points.empty()) return false;
    if (!poly.Unbounded() && !(poly.z < segmentZ && segmentZ < poly.Top())) return false;
    return WithPlaced(poly, [&](const auto& placed) {
        const ptrdiff_t edges = EdgeCount(placed);
        if (edges < 1) return false;
        const Point s0{static_cast<float>(segment.x1), static_cast<float>(segment.y1)};
        const Point s1{static_cast<float>(segment.x2), static_cast<float>(segment.y2)};
        if (PointInPolygon(placed, edges, s0.x, s0.y) || PointInPolygon(placed, edges, s1.x, s1.y)) return true;
        for (ptrdiff_t i = 0; i < edges; ++i)
            if (SegmentsIntersect(s0, s1, placed[i], placed[i + 1])) return true;
        return false;
    });
}

// A's last point closes its outline and is not tested.
bool PolygonsIntersect(const PlacedPolygon& a, const PlacedPolygon& b) {
    if (a.points.empty() || b.points.empty()) return false;
    if (!a.Unbounded() && !b.Unbounded() && !(b.z < a.Top() && a.z < b.Top())) return false;
    return WithPlaced(a, [&](const auto& pa) {
        return WithPlaced(b, [&](const auto& pb) {
            bool crossed = false;
            for (size_t i = 0; i + 1 < pa.size(); ++i) {
                if (PointInPolygon(pb, EdgeCount(pb), pa[i].x, pa[i].y)) return true;
                if (!crossed) crossed = AnyEdgeCrosses(pa[i], pa[i + 1], pb);
            }
            return crossed;
        });
    });
}

int16_t Answer(bool hit) {
    return hit ? -1 : 0;
}

}  // namespace

int16_t IntersectRectRect(const CollisionBox& boxA, float angleA, const CollisionBox& boxB, float angleB) {
    return Answer(BoxesIntersect(FreeBox(boxA, angleA), FreeBox(boxB, angleB)));
}

int16_t IntersectRectLine(const CollisionBox& box, float angle, const CollisionRect& segment, float segmentHeight) {
    return Answer(BoxSegmentIntersect(FreeBox(box, angle), segment, segmentHeight));
}

int16_t IntersectPolyRect(std::span<const ShapePoint> points, float angle, float x, float y, float z,
                          int32_t polygonHeight, float scaleX, float scaleY, float scaleZ, const CollisionBox& box,
                          float boxAngle) {
    const PlacedPolygon poly{points, angle, x, y, z, polygonHeight, scaleX, scaleY, scaleZ};
    return Answer(PolygonBoxIntersect(poly, FreeBox(box, boxAngle)));
}

int16_t IntersectPolyLine(std::span<const ShapePoint> points, float angle, float x, float y, float z,
                          int32_t polygonHeight, float scaleX, float scaleY, float scaleZ,
                          const CollisionRect& segment, float segmentHeight) {
    const PlacedPolygon poly{points, angle, x, y, z, polygonHeight, scaleX, scaleY, scaleZ};
    return Answer(PolygonSegmentIntersect(poly, segment, segmentHeight));
}

int16_t IntersectPolyPoly(std::span<const ShapePoint> pointsA, float angleA, float xA, float yA, float zA,
                          int32_t heightA, float scaleXA, float scaleYA, float scaleZA,
                          std::span<const ShapePoint> pointsB, float angleB, float xB, float yB, float zB,
                          int32_t heightB, float scaleXB, float scaleYB, float scaleZB) {
    const PlacedPolygon a{pointsA, angleA, xA, yA, zA, heightA, scaleXA, scaleYA, scaleZA};
    const PlacedPolygon b{pointsB, angleB, xB, yB, zB, heightB, scaleXB, scaleYB, scaleZB};
    return Answer(PolygonsIntersect(a, b));
}

int16_t IntersectCollisionRect(const CollisionShape& shape, float x, float y, float z, float angle, float scaleX,
                               float scaleY, float scaleZ, const CollisionBox& box, float boxAngle) {
    if (!detail::HasBox(box)) return 0;
    const PlacedBox free = FreeBox(box, boxAngle);
    if (BoxesIntersect(ShapeBox(shape, x, y, z, angle, scaleX, scaleY, scaleZ), free)) return -1;
    if (!shape.points.empty() &&
        PolygonBoxIntersect(ShapePolygon(shape, x, y, z, angle, scaleX, scaleY, scaleZ), free))
        return -1;
    return 0;
}

int16_t IntersectCollisionLine(const CollisionShape& shape, float angle, float x, float y, float z, float scaleX,
                               float scaleY, float scaleZ, const CollisionRect& segment, float segmentHeight) {
    if (detail::HasBox(shape) &&
        BoxSegmentIntersect(ShapeBox(shape, x, y, z, angle, scaleX, scaleY, scaleZ), segment, segmentHeight))
        return -1;
    if (!shape.points.empty() &&
        PolygonSegmentIntersect(ShapePolygon(shape, x, y, z, angle, scaleX, scaleY, scaleZ), segment,
                                segmentHeight))
        return -1;
    return 0;
}

int16_t IntersectCollisionCollision(const CollisionShape& shapeA, float xA, float yA, float zA, float angleA,
                                    float scaleXA, float scaleYA, float scaleZA, const CollisionShape& shapeB,
                                    float xB, float yB, float zB, float angleB, float scaleXB, float scaleYB,
                                    float scaleZB) {
    const bool boxA = detail::HasBox(shapeA), boxB = detail::HasBox(shapeB);
    const bool polyA = !shapeA.points.empty(), polyB = !shapeB.points.empty();
    if (boxA) {
        const PlacedBox a = ShapeBox(shapeA, xA, yA, zA, angleA, scaleXA, scaleYA, scaleZA);
        if (boxB && BoxesIntersect(a, ShapeBox(shapeB, xB, yB, zB, angleB, scaleXB, scaleYB, scaleZB))) return -1;
        if (polyB &&
            PolygonBoxIntersect(ShapePolygon(shapeB, xB, yB, zB, angleB, scaleXB, scaleYB, scaleZB), a))
            return -1;
    }
    if (polyA) {
        const PlacedPolygon a = ShapePolygon(shapeA, xA, yA, zA, angleA, scaleXA, scaleYA, scaleZA);
        if (boxB &&
            PolygonBoxIntersect(a, ShapeBox(shapeB, xB, yB, zB, angleB, scaleXB, scaleYB, scaleZB)))
            return -1;
        if (polyB &&
            PolygonsIntersect(a, ShapePolygon(shapeB, xB, yB, zB, angleB, scaleXB, scaleYB, scaleZB)))
            return -1;
    }
    return 0;
}

}  // namespace calvix
