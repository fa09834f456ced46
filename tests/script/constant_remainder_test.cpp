// The remainder by a constant divisor, which the loop of short forms works
// out by multiplications, gives what the division gives over the whole range
// (the scripts' remainders are compared in whole_number_calls_test.cpp).

#include "engine/script/constant_remainder.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace tk::testing {
namespace {

constexpr int32_t Least = std::numeric_limits<int32_t>::min();
constexpr int32_t Most = std::numeric_limits<int32_t>::max();

const int32_t Divisors[] = {1, 2, 3, -2, -3, 7, 10, 1000003, -1000003, 65536, -65536, 1 << 30, -(1 << 30), Most, -Most};
const int32_t Dividends[] = {0, 1, -1, 2, -2, Most, Least, Most - 1, Least + 1, 1000003, -1000003, 65535, 65536};

TEST(ConstantRemainder, MatchesTheDivisionOverTheRange) {
    auto expect = [](int32_t a, int32_t d) {
        ASSERT_TRUE(HasRemainderMagic(d));
        ASSERT_EQ(RemainderOf(a, MakeRemainderDivisor(d)), a % d) << a << " Mod " << d;
    };
    for (const int32_t d : Divisors)
        for (const int32_t a : Dividends) expect(a, d);
    std::mt19937_64 random(58);
    for (int n = 0; n < 200000; ++n) {
        const auto a = static_cast<int32_t>(random());
        auto d = static_cast<int32_t>(random());
        d >>= random() % 31;  // small divisors as often as large ones
        if (!HasRemainderMagic(d)) continue;
        expect(a, d);
        expect(a % 1000, d);
    }
    EXPECT_FALSE(HasRemainderMagic(0));
    EXPECT_FALSE(HasRemainderMagic(-1));
    EXPECT_FALSE(HasRemainderMagic(Least));
}

}  // namespace
}  // namespace tk::testing
