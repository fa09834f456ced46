#include "engine/base/quaternion.h"

#include <cmath>

namespace tk {

Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation: turning towards -b when the two point
    // apart takes the shorter way.
    float sign = 1.0f;
    if (cosine < 0.0f) {
        cosine = -cosine;
        sign = -1.0f;
    }
    float fromA = 1.0f - t;
    float fromB = t;
    if (1.0f - cosine > 1e-6f) {
        const float angle = std::acos(std::fmin(cosine, 1.0f));
        const float sine = std::sin(angle);
        fromA = std::sin(fromA * angle) / sine;
        fromB = std::sin(fromB * angle) / sine;
    }
    fromB *= sign;
    return {fromA * a.x + fromB * b.x, fromA * a.y + fromB * b.y, fromA * a.z + fromB * b.z,
            fromA * a.w + fromB * b.w};
}

}  // namespace tk
