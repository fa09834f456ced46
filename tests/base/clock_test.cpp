#include "engine/base/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tk {
namespace {

TEST(Clock, OverridePinsTheCounterUntilCleared) {
    SetTickCountOverride(12345);
    EXPECT_EQ(TickCount(), 12345);
    EXPECT_EQ(TickCount(), 12345);
    SetTickCountOverride(-7);
    EXPECT_EQ(TickCount(), -7);
    SetTickCountOverride(std::nullopt);

    const int32_t before = TickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Unsigned difference: the counter may wrap between the two reads.
    const uint32_t elapsed = static_cast<uint32_t>(TickCount()) - static_cast<uint32_t>(before);
    EXPECT_GE(elapsed, 15u);
    EXPECT_LT(elapsed, 10000u);
}

}  // namespace
}  // namespace tk
