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

}  // namespace

calvix::CollisionBox TransformCollisionShape(const calvix::CollisionShape& shape, float x, float y, float z,
                                             float angle, float scaleX, float scaleY, float scaleZ) {
    double minX, minY, maxX, maxY;
    if (shape.rotates != 0) {
        const double c = std::cos(double(angle)), s = std::sin(double(angle));
        minX = minY = std::numeric_limits<double>::infinity();
        maxX = maxY = -std::numeric_limits<double>::infinity();
        auto take = [&](double px, double py) {
            const double tx = ToLong(RoundEven(px * c - py * s));
            const double ty = ToLong(RoundEven(px * s + py * c));
            minX = std::min(minX, tx);
            maxX = std::max(maxX, tx);
            minY = std::min(minY, ty);
            maxY = std::max(maxY, ty);
        };
        take(shape.x1, shape.y1);
        take(shape.x2, shape.y1);
        take(shape.x2, shape.y2);
        take(shape.x1, shape.y2);
        for (const calvix::ShapePoint& point : shape.points) take(point.x, point.y);
    } else {
        minX = shape.x1, maxX = shape.x2, minY = shape.y1, maxY = shape.y2;
        for (const calvix::ShapePoint& point : shape.points) {
            minX = std::min(minX, double(point.x));
            maxX = std::max(maxX, double(point.x));
            minY = std::min(minY, double(point.y));
            maxY = std::max(maxY, double(point.y));
        }
    }
    calvix::CollisionBox box;
    box.x1 = ToLong(std::floor(double(x) + double(scaleX) * minX));
    box.y1 = ToLong(std::floor(double(y) + double(scaleY) * minY));
    box.z1 = ToLong(std::floor(double(z) + double(scaleZ) * shape.z1));
    box.x2 = ToLong(std::ceil(double(x) + double(scaleX) * maxX));
    box.y2 = ToLong(std::ceil(double(y) + double(scaleY) * maxY));
    box.z2 = ToLong(std::ceil(double(z) + double(scaleZ) * shape.z2));
    return box;
}

}  // namespace tk
