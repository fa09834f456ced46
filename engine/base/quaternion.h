#pragma once

// Rotation quaternions as effect keys store them (x, y, z, w) and the
// spherical interpolation between two of them.

#include <array>

namespace tk {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    bool operator==(const Quaternion&) const = default;
};

inline constexpr Quaternion QuaternionIdentity{0.0f, 0.0f, 0.0f, 1.0f};

inline Quaternion ToQuaternion(const std::array<float, 4>& q) { return {q[0], q[1], q[2], q[3]}; }
inline std::array<float, 4> ToArray(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// The rotation a fraction t of the way from a to b along the shorter arc
// (t = 0 gives a, t = 1 gives b, up to rounding). Nearly equal rotations
// are mixed linearly, where the arc's sine is too small to divide by.
Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace tk
