#include "engine/model/collision_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tk {

namespace {

// A placed value as a Long: out of range saturates, and a value that is not
// a number gives 0, so that no stray input makes the conversion undefined.
int32_t ToLong(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, low, high));
}

// To the nearest whole number, halves to the even neighbour.
double RoundEven(double value) { return std::nearbyint(value); }

// ToLong(floor(value)) and ToLong(ceil(value)): inside the Long range the
// whole part toward zero is moved by one where it lies on the wrong side;
// outside it (and for not a number) the general conversion answers.
int32_t FloorToLong(double value) {
    if (value >= -2147483648.0 && value < 2147483648.0) {
        const auto whole = static_cast<int64_t>(value);
        return static_cast<int32_t>(whole - (static_cast<double>(whole) > value ? 1 : 0));
    }
    return ToLong(std::floor(value));
}
int32_t CeilToLong(double value) {
    if (value > -2147483649.0 && value <= 2147483647.0) {
        const auto whole = static_cast<int64_t>(value);
        return static_cast<int32_t>(whole + (static_cast<double>(whole) < value ? 1 : 0));
    }
    return ToLong(std::ceil(value));
}

}  // namespace

namespace {

// The shape's extent in x and y about its origin.
struct Extent {
    double minX, minY, maxX, maxY;
};

// Turned by the angle, each corner and point rounded to whole units; apart,
// so that the common shape that does not turn pays nothing for it.
[[gnu::noinline]] Extent TurnedExtent(const calvix::CollisionShape& shape, float angle) {
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    Extent e{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    auto take = [&](double px, double py) {
        const double tx = ToLong(RoundEven(px * c - py * s));
        const double ty = ToLong(RoundEven(px * s + py * c));
        e.minX = std::min(e.minX, tx);
        e.maxX = std::max(e.maxX, tx);
        e.minY = std::min(e.minY, ty);
        e.maxY = std::max(e.maxY, ty);
    };
    take(shape.x1, shape.y1);
    take(shape.x2, shape.y1);
    take(shape.x2, shape.y2);
    take(shape.x1, shape.y2);
    for (const calvix::ShapePoint& point : shape.points) take(point.x, point.y);
    return e;
}

Extent PlainExtent(const calvix::CollisionShape& shape) {
    Extent e{double(shape.x1), double(shape.y1), double(shape.x2), double(shape.y2)};
    for (const calvix::ShapePoint& point : shape.points) {
        e.minX = std::min(e.minX, double(point.x));
        e.maxX = std::max(e.maxX, double(point.x));
        e.minY = std::min(e.minY, double(point.y));
        e.maxY = std::max(e.maxY, double(point.y));
    }
    return e;
}

}  // namespace

calvix::CollisionBox TransformCollisionShape(const calvix::CollisionShape& shape, float x, float y, float z,
                                             float angle, float scaleX, float scaleY, float scaleZ) {
    const Extent e = shape.rotates != 0 ? TurnedExtent(shape, angle) : PlainExtent(shape);
    const double minX = e.minX, minY = e.minY, maxX = e.maxX, maxY = e.maxY;
    calvix::CollisionBox box;
    box.x1 = FloorToLong(double(x) + double(scaleX) * minX);
    box.y1 = FloorToLong(double(y) + double(scaleY) * minY);
    box.z1 = FloorToLong(double(z) + double(scaleZ) * shape.z1);
    box.x2 = CeilToLong(double(x) + double(scaleX) * maxX);
    box.y2 = CeilToLong(double(y) + double(scaleY) * maxY);
    box.z2 = CeilToLong(double(z) + double(scaleZ) * shape.z2);
    return box;
}

}  // namespace tk
