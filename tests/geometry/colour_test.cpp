/*
 * Checks calvix's three colour mixes on packed 32-bit colours. Each table row holds an operation,
 * two input colours and the expected result; one parameterised test picks the calvix call by the
 * row's operation and compares all four channels at once. The expected values pin down that
 * fractions are truncated, not rounded, and what becomes of results outside 0 to 255.
 */
#include <calvix/calvix.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>

namespace {

// Packs four channel bytes into an ARGB Long, blue in the low byte.
int32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    // The shifts run on unsigned values, so an alpha of 128 or more is well defined. Nothing masks
    // the inputs: a value above 255 would spill into the next channel.
    return static_cast<int32_t>((a << 24) | (r << 16) | (g << 8) | b);
}

// The same channel value in all four channels.
int32_t Grey(uint32_t v) {
    return Argb(v, v, v, v);
}

enum class Op { Modulate, Average, Lerp };

struct ColourCase {
    const char* name;
    Op op;
    int32_t a, b;
    // Read for Lerp alone; the other operations' rows pass 0.
    float t;
    int32_t expected;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class ColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, MixesEveryChannel) {
    const ColourCase& c = GetParam();
    int32_t result = 0;
    switch (c.op) {
        case Op::Modulate: result = calvix::ColorModulate(c.a, c.b); break;
        case Op::Average: result = calvix::ColorAverage(c.a, c.b); break;
        case Op::Lerp: result = calvix::ColorLerp(c.a, c.b, c.t); break;
    }
    EXPECT_EQ(static_cast<uint32_t>(result), static_cast<uint32_t>(c.expected)) << c.name;
}

// Four different channel values, so that swapped channels show.
const int32_t Sample = Argb(0x80, 0x12, 0xFE, 0x07);

// 17 * 195 / 255 is exactly 13, yet 12 is expected: the computed product falls just short and is
// truncated. Lerp wraps instead of clamping: 400 - 256 = 144 and -200 + 256 = 56.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourTest,
    testing::Values(
        ColourCase{"white leaves the other colour", Op::Modulate, Sample, Grey(255), 0, Sample},
        ColourCase{"white on the left too", Op::Modulate, Grey(255), Sample, 0, Sample},
        ColourCase{"a zero channel stays zero", Op::Modulate, Argb(255, 0, 255, 0), Grey(200), 0,
                   Argb(200, 0, 200, 0)},
        ColourCase{"128 by 128 truncates 64.25", Op::Modulate, Grey(128), Grey(128), 0, Grey(64)},
        ColourCase{"17 by 195 lies just below 13", Op::Modulate, Grey(17), Grey(195), 0, Grey(12)},
        ColourCase{"channels apart", Op::Modulate, Argb(255, 128, 17, 0), Argb(128, 128, 195, 255), 0,
                   Argb(128, 64, 12, 0)},
        ColourCase{"150.5 truncates", Op::Average, Grey(200), Grey(101), 0, Grey(150)},
        ColourCase{"average per channel", Op::Average, Argb(0, 10, 255, 1), Argb(255, 20, 255, 0), 0,
                   Argb(127, 15, 255, 0)},
        ColourCase{"t 0 gives the first", Op::Lerp, Sample, Grey(3), 0.0f, Sample},
        ColourCase{"t 1 gives the second", Op::Lerp, Grey(3), Sample, 1.0f, Sample},
        ColourCase{"a quarter of the way", Op::Lerp, Grey(200), Grey(100), 0.25f, Grey(175)},
        ColourCase{"t 2 keeps the low byte of 400", Op::Lerp, Grey(0), Grey(200), 2.0f, Grey(144)},
        ColourCase{"t -1 keeps the low byte of -200", Op::Lerp, Grey(0), Grey(200), -1.0f, Grey(56)},
        ColourCase{"a result beyond any integer gives 0", Op::Lerp, Grey(0), Grey(200), 1e30f, Grey(0)}), CaseName());

}  // namespace
