#pragma once

// Whole numbers from the editor's typed and computed values: to the nearest,
// halves to the even neighbour, as every control and validator rounds.

#include <cmath>
#include <cstdint>
#include <optional>

namespace tk {

inline double RoundHalfEven(double value) {
    // nearbyint follows the default rounding mode, which is to nearest, ties to even.
    return std::nearbyint(value);
}

// The rounded value as a Long, or none when it does not fit (or is not a number).
inline std::optional<int32_t> RoundToLong(double value) {
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(rounded);
}

}  // namespace tk
