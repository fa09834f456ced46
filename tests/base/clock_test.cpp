#include "engine/base/clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tk {
namespace {

TEST(Clock, OverridePinsTheCounterUntilCleared) {
    SetTickCountOverride(12345);
    EXPECT_EQ(TickCount(), 12345);
    EXPECT_EQ(TickCount(), 12345);
    SetTickCountOverride(-7);
    EXPECT_EQ(TickCount(), -7);
    SetTickCountOverride(std::nullopt);
    // The real counter again: two readings in a row never run backwards.
    const int32_t first = TickCount();
    const int32_t second = TickCount();
    EXPECT_LT(static_cast<uint32_t>(second) - static_cast<uint32_t>(first), 1000u);
}

// The counter wraps like the 32-bit system counter; the unsigned difference of
// two readings is the time between them, across the wrap too.
TEST(Clock, CounterWrapsModulo32BitsAndDifferencesSurviveTheWrap) {
    constexpr int64_t wrap = int64_t(1) << 32;
    const struct {
        int64_t milliseconds;
        int32_t ticks;
    } cases[] = {
        {0, 0},
        {2147483647, 2147483647},
        {2147483648, -2147483647 - 1},  // past the largest Long: negative
        {wrap - 1, -1},
        {wrap, 0},
        {wrap + 5, 5},
        {3 * wrap + 2147483648, -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(TicksFromMilliseconds(c.milliseconds), c.ticks) << c.milliseconds;

    for (int64_t before : {int64_t(0), wrap - 3, int64_t(2147483640), 5 * wrap - 1}) {
        const auto from = static_cast<uint32_t>(TicksFromMilliseconds(before));
        const auto to = static_cast<uint32_t>(TicksFromMilliseconds(before + 20));
        EXPECT_EQ(to - from, 20u) << before;
    }
}

}  // namespace
}  // namespace tk
