// The polygon tests against a literal rendering of the same sums: every
// segment pair divided out, every point placed into a list first. Both must
// answer alike on random polygons, boxes and segments, including ones that
// touch, run along one another or meet end to end, where rounding decides.

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace {

using calvix::CollisionBox;
using calvix::CollisionRect;
using calvix::ShapePoint;

struct Point {
    float x = 0, y = 0;
};

// Solves for the meeting point of both lines. t is the fraction along q and s the fraction along
// p: for p from (0, 0) to (10, 0) and q from (4, -5) to (4, 5), d is -100, t 0.5 and s 0.4.
bool Segments(Point p0, Point p1, Point q0, Point q1) {
    const float dpx = p1.x - p0.x, dpy = p1.y - p0.y;
    const float dqx = q1.x - q0.x, dqy = q1.y - q0.y;
    const double d = double(dqx) * dpy - double(dqy) * dpx;
    // Parallel segments and ones of no length end here, so running along one another is not a
    // crossing. It also keeps the divisions below from dividing by zero.
    if (d == 0) return false;
    const double ox = double(p0.x) - q0.x, oy = double(p0.y) - q0.y;
    const float t = static_cast<float>((double(dpy) * ox - double(dpx) * oy) / d);
    const float s = static_cast<float>((double(dqy) * -ox + double(dqx) * oy) / -d);
    // Both fractions were rounded to float first, so one a hair past 1 can become 1 and count.
    // Segments that meet end to end do cross.
    return t >= 0 && t <= 1 && s >= 0 && s <= 1;
}

// Counts how often the outline winds round the point. The list must hold edges + 1 points; with no
// edges the answer is false.
bool Inside(const std::vector<Point>& points, ptrdiff_t edges, float x, float y) {
    int winding = 0;
    for (ptrdiff_t i = 0; i < edges; ++i) {
        const Point a = points[size_t(i)], b = points[size_t(i) + 1];
        const auto cross = [&] {
            // Positive when the point is left of the edge from a to b. Worked in double, but the
            // sign is taken after rounding to float.
            return static_cast<float>((double(b.x) - a.x) * (double(y) - a.y) - (double(b.y) - a.y) * (double(x) - a.x));
        };
        // An edge owns its lower end and not its upper one, so a corner shared by two rising edges
        // counts once and level edges never count.
        if (a.y <= y) {
            if (y < b.y && cross() > 0) ++winding;
        } else if (b.y <= y && cross() < 0) {
            --winding;
        }
    }
    // Not zero, rather than above zero, so outlines drawn in either direction have an inside.
    return winding != 0;
}

struct Rotation {
    float c = 1, s = 0;
};

Rotation RotationOf(float angle) {
    // Angle 0 skips the sums and keeps whole-number points exact.
    if (angle == 0) return {};
    return {static_cast<float>(std::cos(double(angle))), static_cast<float>(std::sin(double(angle)))};
}

std::vector<Point> Placed(std::span<const ShapePoint> points, float angle, float x, float y, float sx, float sy) {
    const Rotation r = RotationOf(angle);
    std::vector<Point> out;
    for (const ShapePoint& p : points) {
        const float px = float(p.x), py = float(p.y);
        // Turn, then scale, then move; another order would give other points.
        out.push_back({(px * r.c - py * r.s) * sx + x, (px * r.s + py * r.c) * sy + y});
    }
    // An outline whose last point is not its first is closed back to it.
    if (points.size() >= 2 && !(points.back() == points.front())) out.push_back(out.front());
    return out;
}

// A free box: centred, scale 1.
std::vector<Point> Corners(const CollisionBox& b, float angle) {
    const Rotation r = RotationOf(angle);
    // x2 and y2 are exclusive, hence the - 1: a box from 0 to 33 has half width 16 and corners at
    // 0 and 32. Widening to 64 bits keeps the subtraction from overflowing.
    const float w = float(int64_t(b.x2) - 1 - b.x1) * 0.5f, h = float(int64_t(b.y2) - 1 - b.y1) * 0.5f;
    const float px = float(b.x1) + w, py = float(b.y1) + h;
    auto place = [&](float u, float v) { return Point{r.c * u - r.s * v + px, r.s * u + r.c * v + py}; };
    // The first corner comes again at the end, so side k can read k + 1 up to the fourth side.
    return {place(-w, -h), place(w, -h), place(w, h), place(-w, h), place(-w, -h)};
}

bool Unbounded(const CollisionBox& b) { return b.z1 == 0 && b.z2 == 0; }

bool PolyRect(std::span<const ShapePoint> points, float angle, float x, float y, float z, int32_t height,
              const CollisionBox& box, float boxAngle) {
    if (box.x1 >= box.x2 || box.y1 >= box.y2 || points.empty()) return false;
    const float top = z + float(height);
    if (!Unbounded(box) && !(top > float(box.z1) && float(box.z2) > z)) return false;
    const auto c = Corners(box, boxAngle);
    const auto placed = Placed(points, angle, x, y, 1, 1);
    const auto edges = ptrdiff_t(placed.size()) - 1;
    // A crossing does not return at once, but it stops further segment tests. The remaining
    // corners are still looked up, which cannot turn the hit into a miss.
    bool crossed = false;
    for (int k = 0; k < 4; ++k) {
        if (Inside(placed, edges, c[k].x, c[k].y)) return true;
        for (ptrdiff_t j = 0; j < edges && !crossed; ++j) crossed = Segments(c[k], c[k + 1], placed[j], placed[j + 1]);
    }
    return crossed;
}

bool PolyLine(std::span<const ShapePoint> points, float angle, float x, float y, float z, int32_t height,
              const CollisionRect& segment, float segmentZ) {
    if (points.empty()) return false;
    const bool unbounded = z == 0 && height == 0;
    // Strict at both ends, so a segment level with the base or the top misses.
    if (!unbounded && !(z < segmentZ && segmentZ < z + float(height))) return false;
    const auto placed = Placed(points, angle, x, y, 1, 1);
    const auto edges = ptrdiff_t(placed.size()) - 1;
    if (edges < 1) return false;
    const Point s0{float(segment.x1), float(segment.y1)}, s1{float(segment.x2), float(segment.y2)};
    if (Inside(placed, edges, s0.x, s0.y) || Inside(placed, edges, s1.x, s1.y)) return true;
    for (ptrdiff_t i = 0; i < edges; ++i)
        if (Segments(s0, s1, placed[i], placed[i + 1])) return true;
    return false;
}

bool PolyPoly(std::span<const ShapePoint> a, float angleA, float xA, float yA, std::span<const ShapePoint> b,
              float angleB, float xB, float yB) {
    if (a.empty() || b.empty()) return false;
    const auto pa = Placed(a, angleA, xA, yA, 1, 1), pb = Placed(b, angleB, xB, yB, 1, 1);
    const auto edgesB = ptrdiff_t(pb.size()) - 1;
    bool crossed = false;
    // Only points of a that start an edge are looked up in b, so a lone point never hits, even
    // inside b.
    for (size_t i = 0; i + 1 < pa.size(); ++i) {
        if (Inside(pb, edgesB, pa[i].x, pa[i].y)) return true;
        for (ptrdiff_t j = 0; j < edgesB && !crossed; ++j) crossed = Segments(pa[i], pa[i + 1], pb[j], pb[j + 1]);
    }
    return crossed;
}

int16_t Answer(bool hit) { return hit ? -1 : 0; }

TEST(ShapeReference, PolygonsAgreeWithTheLiteralSums) {
    std::mt19937 random(99);
    auto pick = [&](int lo, int hi) { return lo + int(random() % uint32_t(hi - lo + 1)); };
    auto real = [&](float lo, float hi) { return lo + (hi - lo) * float(random() % 100000) / 100000.0f; };
    auto polygon = [&] {
        std::vector<ShapePoint> points;
        // One outline in eight may have up to 300 points, enough to pass the 256 that the query
        // places ahead.
        const int n = pick(1, random() % 8 == 0 ? 300 : 20);
        if (random() % 2) {
            // A ring, closed by its first point again.
            const int radius = pick(5, 60);
            for (int i = 0; i <= n; ++i) {
                // i % n sends the last step back to angle 0, so the ring closes on exactly its
                // first point.
                const double a = 6.283185307179586 * (i % n) / n;
                points.push_back({int32_t(std::lround(radius * std::cos(a))), int32_t(std::lround(radius * std::sin(a)))});
            }
        } else {
            // Points on a coarse lattice: edges that touch, overlap and run parallel.
            for (int i = 0; i < n; ++i) points.push_back({pick(-4, 4) * 8, pick(-4, 4) * 8});
        }
        return points;
    };
    int hits = 0, misses = 0;
    for (int round = 0; round < 6000; ++round) {
        const auto a = polygon(), b = polygon();
        // Whole angles and positions make exact touching common; others make rounding matter.
        const bool whole = random() % 2 == 0;
        const float angleA = whole ? 0.0f : real(-4, 4), angleB = whole ? 0.0f : real(-4, 4);
        const float x = whole ? float(pick(-80, 80)) : real(-80, 80), y = whole ? float(pick(-80, 80)) : real(-80, 80);
        const int32_t height = pick(0, 60);
        const float z = float(pick(-10, 30));
        const int32_t w = pick(1, 60), h = pick(1, 60);
        const CollisionBox box{pick(-60, 60), pick(-60, 60), 0, 0, pick(-10, 20), 0};
        CollisionBox sized = box;
        sized.x2 = sized.x1 + w;
        sized.y2 = sized.y1 + h;
        sized.z2 = random() % 4 == 0 ? 0 : sized.z1 + pick(1, 60);
        // z2 can be 0 by the draw or by the sum, as with -5 + 5. Clearing z1 makes both a box
        // without height limit, not one whose top is below its base.
        if (sized.z2 == 0) sized.z1 = 0;
        const bool polyRect = PolyRect(a, angleA, x, y, z, height, sized, angleB);
        ASSERT_EQ(calvix::IntersectPolyRect(a, angleA, x, y, z, height, 1, 1, 1, sized, angleB), Answer(polyRect))
            << "round " << round;
        polyRect ? ++hits : ++misses;

        const CollisionRect segment{pick(-90, 90), pick(-90, 90), pick(-90, 90), pick(-90, 90)};
        const float segmentZ = float(pick(-10, 60));
        ASSERT_EQ(calvix::IntersectPolyLine(a, angleA, x, y, z, height, 1, 1, 1, segment, segmentZ),
                  Answer(PolyLine(a, angleA, x, y, z, height, segment, segmentZ)))
            << "round " << round;

        // Both polygons get z 0 and height 0, because the reference for this pair does not look at
        // heights.
        ASSERT_EQ(calvix::IntersectPolyPoly(a, angleA, x, y, 0, 0, 1, 1, 1, b, angleB, 0, 0, 0, 0, 1, 1, 1),
                  Answer(PolyPoly(a, angleA, x, y, b, angleB, 0, 0)))
            << "round " << round;
    }
    // Agreement would mean little if nearly all rounds gave one answer, so both must be common.
    // Only the polygon and box results are counted.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
}

}  // namespace
