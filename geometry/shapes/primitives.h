#pragma once

// The two-dimensional tests every shape and grid test rests on. The sums run
// in double precision and are rounded to Singles where the results are judged.

#include "shapes/placement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether the segment p0-p1 crosses any edge of a run of points (edge j from
// point j to point j + 1), as SegmentsIntersect judges each. Dividing t and s
// out is the slow part, so two edges at a time are first screened from the
// numerators and the common denominator: a parameter more than 2^-100 of the
// denominator below 0 or 2^-20 of it beyond 1 is plainly outside [0, 1]
// whatever the rounding, and so is a parallel pair. An edge not so ruled
// out is judged by SegmentsIntersect itself.
inline bool SegmentCrossesRun(Point p0, Point p1, const Point* points, size_t count) {
    size_t j = 0;
#if defined(__SSE2__)
    static_assert(sizeof(Point) == 2 * sizeof(float));
    const float dpx = p1.x - p0.x, dpy = p1.y - p0.y;
    const __m128d vDpx = _mm_set1_pd(dpx), vDpy = _mm_set1_pd(dpy);
    const __m128d vP0x = _mm_set1_pd(p0.x), vP0y = _mm_set1_pd(p0.y);
    const __m128d signMask = _mm_set1_pd(-0.0), zero = _mm_setzero_pd();
    const __m128d lowScale = _mm_set1_pd(0x1p-100), outerScale = _mm_set1_pd(1 + 0x1p-20);
    for (; j + 2 < count; j += 2) {
        // Points j, j + 1 and j + 1, j + 2: the edges j and j + 1.
        const __m128 a = _mm_loadu_ps(&points[j].x), b = _mm_loadu_ps(&points[j + 1].x);
        const __m128 dq = _mm_shuffle_ps(_mm_sub_ps(b, a), _mm_sub_ps(b, a), _MM_SHUFFLE(3, 1, 2, 0));
        const __m128 q0 = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 2, 0));
        const __m128d dqx = _mm_cvtps_pd(dq), dqy = _mm_cvtps_pd(_mm_movehl_ps(dq, dq));
        const __m128d q0x = _mm_cvtps_pd(q0), q0y = _mm_cvtps_pd(_mm_movehl_ps(q0, q0));
        const __m128d d = _mm_sub_pd(_mm_mul_pd(dqx, vDpy), _mm_mul_pd(dqy, vDpx));
        const __m128d ox = _mm_sub_pd(vP0x, q0x), oy = _mm_sub_pd(vP0y, q0y);
        const __m128d tNum = _mm_sub_pd(_mm_mul_pd(vDpy, ox), _mm_mul_pd(vDpx, oy));
        const __m128d sNum = _mm_add_pd(_mm_mul_pd(dqy, _mm_xor_pd(ox, signMask)), _mm_mul_pd(dqx, oy));
        // Over the magnitude of d: t keeps the sign it has over d, s the sign over -d.
        const __m128d dSign = _mm_and_pd(d, signMask);
        const __m128d den = _mm_andnot_pd(signMask, d);
        const __m128d t = _mm_xor_pd(tNum, dSign), s = _mm_xor_pd(sNum, _mm_xor_pd(dSign, signMask));
        const __m128d low = _mm_xor_pd(_mm_mul_pd(den, lowScale), signMask);  // -(den * 2^-100)
        const __m128d outer = _mm_mul_pd(den, outerScale);
        const __m128d outside =
            _mm_or_pd(_mm_or_pd(_mm_or_pd(_mm_cmplt_pd(t, low), _mm_cmpgt_pd(t, outer)),
                                _mm_or_pd(_mm_cmplt_pd(s, low), _mm_cmpgt_pd(s, outer))),
                      _mm_cmpeq_pd(d, zero));
        const int open = ~_mm_movemask_pd(outside) & 3;
        if (open == 0) continue;
        if ((open & 1) && SegmentsIntersect(p0, p1, points[j], points[j + 1])) return true;
        if ((open & 2) && SegmentsIntersect(p0, p1, points[j + 1], points[j + 2])) return true;
    }
#endif
    for (; j + 1 < count; ++j)
        if (SegmentsIntersect(p0, p1, points[j], points[j + 1])) return true;
    return false;
}

// Winding number over the edges from points[i] to points[i + 1], i < edges.
// A point on an edge's line is not counted by that edge.
template <typename Points>
bool PointInPolygon(const Points& points, ptrdiff_t edges, float x, float y) {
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

// A chain of points also held as columns of x and y, so that four edges at
// a time are screened: edge j runs from point j to point j + 1.
struct PointColumns {
    const Point* points;
    const float* x;
    const float* y;
    size_t count;
};

// PointInPolygon over the chain's count - 1 edges, the same sums for the same
// answer: an edge counts only when y lies from the lower to below the higher
// of its ends' y (exactly the upward and downward tests), and four edges at a
// time are ruled out by that alone.
inline bool WindsAround(const PointColumns& c, float x, float y) {
    const ptrdiff_t edges = static_cast<ptrdiff_t>(c.count) - 1;
    int winding = 0;
    auto count = [&](ptrdiff_t i) {
        const Point a = c.points[i], b = c.points[i + 1];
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
    };
    ptrdiff_t i = 0;
#if defined(__SSE2__)
    const __m128 vy = _mm_set1_ps(y);
    for (; i + 4 <= edges; i += 4) {
        const __m128 ya = _mm_loadu_ps(c.y + i), yb = _mm_loadu_ps(c.y + i + 1);
        const __m128 lo = _mm_min_ps(ya, yb), hi = _mm_max_ps(ya, yb);
        int open = _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(lo, vy), _mm_cmplt_ps(vy, hi)));
        // A y that is not a number opens nothing, as the scalar tests do.
        while (open != 0) {
            const int bit = __builtin_ctz(unsigned(open));
            count(i + bit);
            open &= open - 1;
        }
    }
#endif
    for (; i < edges; ++i) count(i);
    return winding != 0;
}

// SegmentCrossesRun over the chain, the same answer: four edges at a time are
// ruled out where their bounds lie apart from the segment's by more than the
// slack, which covers SegmentsIntersect's rounding many times over (reach:
// the largest magnitude among the chain's coordinates).
inline bool CrossesChain(Point p0, Point p1, const PointColumns& c, float reach) {
    const float big = std::max(std::max(reach, std::max(std::fabs(p0.x), std::fabs(p0.y))),
                               std::max(std::fabs(p1.x), std::fabs(p1.y)));
    if (!(big < 1e30f)) return SegmentCrossesRun(p0, p1, c.points, c.count);
    const float slack = (big + 1) * 0x1p-15f;
    const float sx1 = std::min(p0.x, p1.x) - slack, sx2 = std::max(p0.x, p1.x) + slack;
    const float sy1 = std::min(p0.y, p1.y) - slack, sy2 = std::max(p0.y, p1.y) + slack;
    const ptrdiff_t edges = static_cast<ptrdiff_t>(c.count) - 1;
    ptrdiff_t j = 0;
#if defined(__SSE2__)
    const __m128 vx1 = _mm_set1_ps(sx1), vx2 = _mm_set1_ps(sx2), vy1 = _mm_set1_ps(sy1), vy2 = _mm_set1_ps(sy2);
    for (; j + 4 <= edges; j += 4) {
        const __m128 xa = _mm_loadu_ps(c.x + j), xb = _mm_loadu_ps(c.x + j + 1);
        const __m128 ya = _mm_loadu_ps(c.y + j), yb = _mm_loadu_ps(c.y + j + 1);
        const __m128 apart = _mm_or_ps(
            _mm_or_ps(_mm_cmplt_ps(_mm_max_ps(xa, xb), vx1), _mm_cmpgt_ps(_mm_min_ps(xa, xb), vx2)),
            _mm_or_ps(_mm_cmplt_ps(_mm_max_ps(ya, yb), vy1), _mm_cmpgt_ps(_mm_min_ps(ya, yb), vy2)));
        int open = ~_mm_movemask_ps(apart) & 15;
        while (open != 0) {
            const int bit = __builtin_ctz(unsigned(open));
            if (SegmentsIntersect(p0, p1, c.points[j + bit], c.points[j + bit + 1])) return true;
            open &= open - 1;
        }
    }
#endif
    for (; j < edges; ++j)
        if (SegmentsIntersect(p0, p1, c.points[j], c.points[j + 1])) return true;
    return false;
}

}  // namespace calvix::detail
