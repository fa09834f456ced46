#pragma once

// Conversions that stay defined for every input: the exports take any float.

#include <cmath>
#include <cstdint>

namespace calvix::detail {

// trunc(v) as an integer; values beyond ±2^62 are held there and NaN gives 0,
// far outside any grid either way.
inline int64_t TruncClamped(double v) {
    constexpr double limit = 4611686018427387904.0;  // 2^62
    if (!(v == v)) return 0;
    if (v >= limit) return static_cast<int64_t>(limit);
    if (v <= -limit) return -static_cast<int64_t>(limit);
    return static_cast<int64_t>(v);
}

// Integer division by 2^shift rounding toward zero, as a signed division does.
inline int64_t DivTowardZero(int64_t n, int shift) {
    return n >= 0 ? (n >> shift) : -((-n) >> shift);
}

}  // namespace calvix::detail
