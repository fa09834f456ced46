/*
 * Checks 32-bit arithmetic that reports overflow instead of wrapping: one family answers nullopt
 * when the result does not fit, the other clamps to the nearest end of the range. The cases sit
 * right on both sides of each limit.
 */
#include "engine/base/long_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace tk {
namespace {

constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

TEST(LongArithmetic, SumsDifferencesAndNegationsAreKeptOnlyWhenALongHoldsThem) {
    EXPECT_EQ(LongSum(Max - 1, 1), Max);
    EXPECT_EQ(LongSum(Max, 1), std::nullopt);
    EXPECT_EQ(LongSum(Min, -1), std::nullopt);
    EXPECT_EQ(LongSum(Min, Max), -1);
    // 40 - (Min + 41) is exactly 2147483647; one less in the subtrahend makes 2147483648, which no
    // longer fits.
    EXPECT_EQ(LongDifference(40, Min + 41), Max);
    EXPECT_EQ(LongDifference(40, Min + 40), std::nullopt);
    EXPECT_EQ(LongDifference(-1, Max), Min);
    EXPECT_EQ(LongDifference(-2, Max), std::nullopt);
    EXPECT_EQ(LongNegation(Min + 1), Max);
    EXPECT_EQ(LongNegation(Min), std::nullopt);
    EXPECT_EQ(ClampedLong(int64_t(Max) + 1), Max);
    EXPECT_EQ(ClampedLong(int64_t(Min) - 1), Min);
    EXPECT_EQ(ClampedLong(-7), -7);
}

// Whether a value fits is decided after rounding: 2147483647.4 rounds down to Max and fits, while
// 2147483647.5 goes to the even 2147483648 and does not. NaN has no nearest end and clamps to 0.
TEST(LongArithmetic, FloatingValuesRoundHalvesToEvenInsideTheLongsRange) {
    struct Case {
        double value;
        std::optional<int32_t> fitting;
        int32_t clamped;
    };
    const Case cases[] = {
        {2.5, 2, 2},
        {-3.5, -4, -4},
        {2147483647.4, Max, Max},
        {2147483647.5, std::nullopt, Max},
        {-2147483648.5, Min, Min},  // halves to the even -2147483648
        {-2147483649.0, std::nullopt, Min},
        {1e30, std::nullopt, Max},
        {INFINITY, std::nullopt, Max},
        {-INFINITY, std::nullopt, Min},
        {NAN, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundedLongIfFits(c.value), c.fitting) << c.value;
        EXPECT_EQ(ClampedRoundedLong(c.value), c.clamped) << c.value;
    }
}

}  // namespace
}  // namespace tk
