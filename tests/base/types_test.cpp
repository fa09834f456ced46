/*
 * Checks the two conversions from a container's size to a 32-bit last index or count at both ends
 * of their range: 0 gives the index -1, and 2147483647 is the largest size that passes.
 */
#include "engine/base/types.h"

#include <gtest/gtest.h>

#include <limits>

namespace tk {
namespace {

TEST(StoredCounts, UpperBoundsAndCountsFitALongOrFail) {
    constexpr size_t largest = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(UpperBoundOf(size_t(0)), -1);
    EXPECT_EQ(UpperBoundOf(size_t(3)), 2);
    EXPECT_EQ(UpperBoundOf(largest), std::numeric_limits<int32_t>::max() - 1);
    EXPECT_EQ(StoredCount(largest), std::numeric_limits<int32_t>::max());
    // One past what a Long holds would wrap to a negative count.
    for (size_t size : {largest + 1, size_t(1) << 32, std::numeric_limits<size_t>::max()}) {
        // 2^32 has a low half of zero, so a check made after narrowing would see 0 and let it
        // through.
        EXPECT_THROW(UpperBoundOf(size), Error) << size;
        try {
            StoredCount(size, "points");
            ADD_FAILURE() << size;
        } catch (const Error& error) {
            EXPECT_EQ(error.number, -1);
            EXPECT_TRUE(error.text.startsWith("Too many points to store")) << error.text.toStdString();
        }
    }
}

}  // namespace
}  // namespace tk
