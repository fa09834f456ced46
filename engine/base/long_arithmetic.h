#pragma once

// Whole-number arithmetic on stored values, which may hold anything a Long
// or a Single can: a result a Long cannot hold is told apart (or held at the
// Long's bounds) instead of wrapping, which is undefined for signed numbers,
// and a floating value becomes a Long only when it fits one.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace tk {

constexpr bool FitsLong(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// The value, or nothing when a Long cannot hold it.
constexpr std::optional<int32_t> ExactLong(int64_t value) {
    if (!FitsLong(value)) return std::nullopt;
    return static_cast<int32_t>(value);
}

// The value held inside the Long's range.
constexpr int32_t ClampedLong(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// a + b, a - b and -a, or nothing when a Long cannot hold the result.
constexpr std::optional<int32_t> LongSum(int32_t a, int32_t b) { return ExactLong(int64_t(a) + int64_t(b)); }
constexpr std::optional<int32_t> LongDifference(int32_t a, int32_t b) { return ExactLong(int64_t(a) - int64_t(b)); }
constexpr std::optional<int32_t> LongNegation(int32_t a) { return ExactLong(-int64_t(a)); }

// The nearest Long (halves to even), or nothing for a value outside the
// Long's range or not a number.
inline std::optional<int32_t> RoundedLongIfFits(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(rounded);
}

// The nearest Long (halves to even), held inside the Long's range; not a
// number gives 0.
inline int32_t ClampedRoundedLong(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    if (rounded <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    if (rounded >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

}  // namespace tk
