/*
 * Pins the exact results of the conversion helpers: angles and directions, the animation clock,
 * unique ids, colours, and the reading of numbers and lists from text. Most tests walk a table of
 * inputs and expected values, with the input traced so that a failure names its row. Angles are
 * largely compared for exact equality, since the rounding of the Single arithmetic is part of what
 * is fixed here. Two helpers serve the tables: a plain stepwise fold to compare WrapAngle with,
 * and a builder for decimal Variants.
 */
#include "engine/base/conversions.h"

#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace tk {
namespace {

// Doubling or halving a Single changes just its exponent, so the patterns for Pi, TwoPi and HalfPi
// differ by steps of 0x00800000 and share the digits 490FDB in their fraction. ThreeQuarterPi has
// a fraction of its own.
TEST(Conversions, SingleConstantsHaveTheirBitPatterns) {
    EXPECT_EQ(std::bit_cast<uint32_t>(Pi), 0x40490FDBu);
    EXPECT_EQ(std::bit_cast<uint32_t>(TwoPi), 0x40C90FDBu);
    EXPECT_EQ(std::bit_cast<uint32_t>(ThreeQuarterPi), 0x4016CBE4u);
    EXPECT_EQ(std::bit_cast<uint32_t>(HalfPi), 0x3FC90FDBu);
    EXPECT_EQ(std::bit_cast<uint32_t>(QuarterPi), 0x3F490FDBu);
    EXPECT_EQ(std::bit_cast<uint32_t>(EighthPi), 0x3EC90FDBu);
}

// Positive y gives positive angles. Two rows are conventions that callers may lean on: coinciding
// points answer HalfPi, not 0, and straight along negative x answers Pi, not -Pi.
TEST(Conversions, AngleToPoint) {
    struct Case {
        int32_t x2, y2;
        float expected;
    };
    const Case cases[] = {
        {10, 0, 0.0f},   {-10, 0, Pi},   {0, 10, HalfPi},  {0, -10, -HalfPi}, {0, 0, HalfPi},
        {-10, -10, -ThreeQuarterPi}, {10, 10, QuarterPi}, {-10, 10, ThreeQuarterPi}, {10, -10, -QuarterPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x2 << "," << c.y2);
        EXPECT_EQ(AngleToPoint(0, 0, c.x2, c.y2), c.expected);
    }
    // Differences beyond the Long range do not overflow.
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // The difference here is 4294967295; in 32-bit arithmetic it would wrap to -1 and turn the
    // angle round to Pi.
    EXPECT_EQ(AngleToPoint(lo, 0, hi, 0), 0.0f);
    EXPECT_EQ(AngleToPoint(hi, 0, lo, 0), Pi);
}

// Both ends belong to the range, so Pi and -Pi come back unchanged and are not folded onto each
// other. The expected values repeat the Single steps: 4.0 takes one subtraction and gives about
// -2.283, while 3 * TwoPi + 1 takes three, each rounded in turn.
TEST(Conversions, WrapAngleFoldsIntoMinusPiToPi) {
    struct Case {
        float angle, expected;
    };
    const Case cases[] = {
        {4.0f, 4.0f - TwoPi}, {-4.0f, -4.0f + TwoPi}, {-Pi, -Pi}, {Pi, Pi}, {0.0f, 0.0f},
        {3 * TwoPi + 1.0f, ((3 * TwoPi + 1.0f) - TwoPi - TwoPi) - TwoPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(WrapAngle(c.angle), c.expected);
    }
}

// The fold as written: one Single subtraction or addition of 2π at a time.
float SteppedWrap(float angle) {
    // NaN fails each comparison and comes back as it is. The loops end only while a step still
    // changes the Single, so this must not be called with infinity or with values such as 1e9.
    if (angle > 0) {
        while (angle > Pi) angle -= TwoPi;
    } else {
        while (angle < -Pi) angle += TwoPi;
    }
    return angle;
}

TEST(Conversions, WrapAngleOfLargeAnglesKeepsTheRoundingOfEachStep) {
    // 1.3e8 lies just below 2^27, where neighbouring Singles are 8 apart and subtracting 2π still
    // moves the value. Above 2^27 they are 16 apart and the step would round back to the same
    // number.
    std::vector<float> angles{7000.0f, 10000.0f, 123456.7f, 1e6f, 3e7f, 16.0f, 15.999f, 12.0f, 8.5f,
                              std::nextafter(16.0f, 0.0f), 6434.0f, 65536.0f, 1.3e8f};
    // The fixed seed gives the same angles on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-100000.0f, 100000.0f);
    for (int i = 0; i < 300; ++i) angles.push_back(spread(random));
    for (const float angle : angles) {
        for (const float a : {angle, -angle}) {
            SCOPED_TRACE(a);
            // Comparing bits also tells 0.0 from -0.0, which a float comparison would treat as
            // equal.
            EXPECT_EQ(std::bit_cast<uint32_t>(WrapAngle(a)), std::bit_cast<uint32_t>(SteppedWrap(a)));
        }
    }
}

// Near 1e9 Singles are 64 apart, so taking off 2π changes nothing and plain stepping would never
// finish. Here just the range of the result is fixed, not its value. NaN and infinity have no fold
// and come back as NaN and infinity.
TEST(Conversions, WrapAngleEndsOnAnglesTooLargeToStep) {
    for (float huge : {1e30f, -1e30f, 1e9f}) {
        const float folded = WrapAngle(huge);
        EXPECT_GE(folded, -Pi) << huge;
        EXPECT_LE(folded, Pi) << huge;
    }
    EXPECT_TRUE(std::isnan(WrapAngle(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isinf(WrapAngle(std::numeric_limits<float>::infinity())));
}

// Directions count from west as 0 through north 2, east 4 and south 6. On each border in the table
// the lower number wins: EighthPi lies between 4 and 5 and gives 4, and Pi - EighthPi lies between
// 7 and 0 and gives 0. An angle past Pi is folded first, so TwoPi + 0.1 is east again, and NaN
// falls to 0.
TEST(Conversions, AngleToDirection) {
    struct Case {
        float angle;
        int32_t direction;
    };
    const Case cases[] = {
        {0.0f, 4},
        {HalfPi, 6},
        {-HalfPi, 2},
        {Pi, 0},
        {-Pi, 0},
        {EighthPi, 4},                // border of east and south-east
        {QuarterPi + EighthPi, 5},    // 3π/8, border of south-east and south
        {-EighthPi, 3},               // border of north-east and east
        {Pi - EighthPi, 0},           // west wins both of its borders
        {-Pi + EighthPi, 0},
        {std::nextafter(Pi - EighthPi, 0.0f), 7},
        {ThreeQuarterPi, 7},
        {-ThreeQuarterPi, 1},
        {TwoPi + 0.1f, 4},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(AngleToDirection(c.angle), c.direction);
    }
}

// Mirroring swaps west with east and keeps the vertical part: 0 and 4 change places, as do 1 and
// 3, and 5 and 7. North and south have no mirror image and answer 8, as do numbers outside 0 to 7.
// DirectionBit gives 0 for such numbers, so that they add nothing to a mask.
TEST(Conversions, MirrorDirectionAndDirectionBit) {
    const int32_t mirror[] = {4, 3, 8, 1, 0, 7, 8, 5, 8};
    for (int32_t d = 0; d <= 8; ++d) EXPECT_EQ(MirrorDirection(d), mirror[d]) << d;
    EXPECT_EQ(MirrorDirection(-1), 8);
    for (int32_t d = 0; d <= 7; ++d) EXPECT_EQ(DirectionBit(d), 1 << d) << d;
    EXPECT_EQ(DirectionBit(7), 128);
    EXPECT_EQ(DirectionBit(8), 0);
    EXPECT_EQ(DirectionBit(-1), 0);
}

// A negative counter loses its sign bit before the remainder is taken: -1 becomes 2147483647, and
// 596 whole hours off that leave 1883647. The smallest Long becomes 0 in the same way.
TEST(Conversions, AnimationClockRestartsEveryHour) {
    EXPECT_EQ(AnimationClock(3600000), 0);
    EXPECT_EQ(AnimationClock(3599999), 3599999);
    EXPECT_EQ(AnimationClock(-1), 1883647);
    EXPECT_EQ(AnimationClock(std::numeric_limits<int32_t>::min()), 0);
    EXPECT_EQ(AnimationClock(7200123), 123);
}

TEST(Conversions, UniqueIds) {
    UniqueId zeros;
    EXPECT_TRUE(UniqueIdEquals(UniqueIdNone, zeros));
    const UniqueId any = FilledUniqueId(255);
    EXPECT_FALSE(UniqueIdEquals(any, UniqueIdNone));
    for (uint8_t b : any.bytes) EXPECT_EQ(b, 255);

    UniqueId id;
    FillUniqueId(id, 3);
    EXPECT_TRUE(UniqueIdEquals(id, FilledUniqueId(3)));
    // Changing the last of the 16 bytes shows that the comparison reaches the end of the id.
    id.bytes[15] = 4;
    EXPECT_FALSE(UniqueIdEquals(id, FilledUniqueId(3)));

    UniqueId copy;
    CopyUniqueId(copy, id);
    EXPECT_TRUE(UniqueIdEquals(copy, id));
}

TEST(Conversions, NewUniqueIdsDifferAndUseTheWholeByteRange) {
    UniqueId first, second;
    NewUniqueId(first);
    NewUniqueId(second);
    EXPECT_FALSE(UniqueIdEquals(first, second));
    // With 256 evenly spread bytes, the chance that all fall in the same half is too small to
    // matter, so this does not fail at random.
    bool low = false, high = false;
    for (int i = 0; i < 16; ++i) {
        UniqueId id;
        NewUniqueId(id);
        for (uint8_t b : id.bytes) (b < 128 ? low : high) = true;
    }
    EXPECT_TRUE(low && high);
}

TEST(Conversions, SplitColorAndSetVector3) {
    uint8_t a = 0, r = 0, g = 0, b = 0;
    // The top bit makes the colour a negative Long; alpha must still come out as 128, with no sign
    // carried into it.
    SplitColor(static_cast<int32_t>(0x80FF4020u), a, r, g, b);
    EXPECT_EQ(a, 128);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 64);
    EXPECT_EQ(b, 32);

    Vector3 v;
    Vector3& result = SetVector3(v, 1.5f, -2.0f, 3.25f);
    // The returned reference is the argument itself, so a call can be used within an expression.
    EXPECT_EQ(&result, &v);
    EXPECT_EQ(v, (Vector3{1.5f, -2.0f, 3.25f}));
}

// Builds a decimal from its raw 16 bytes: the kind in byte 0, the scale in byte 2, the sign in
// byte 3 and the low 64 bits of the digits from byte 8. The value is low divided by ten to the
// scale, so (2, true, 12345) is -123.45. The upper digits in bytes 4 to 7 stay zero.
Variant Decimal(uint8_t scale, bool negative, uint64_t low) {
    uint8_t raw[16] = {14, 0, scale, uint8_t(negative ? 0x80 : 0)};
    std::memcpy(raw + 8, &low, 8);
    Variant v;
    EXPECT_TRUE(Variant::FromRaw(raw, v));
    return v;
}

// A leading minus may be followed by blanks, but a leading plus is refused, though an exponent may
// carry one. A tab is accepted before the number and not after it. An exponent needs at least one
// digit and takes no point.
TEST(Conversions, IsStrictNumberOfTexts) {
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {
        {"-1.5e+3", true}, {"1.", true},    {".5", true},     {"1e", false},   {"+5", false},
        {"5-", false},     {".", false},    {"", false},      {"  42  ", true}, {"4 2", false},
        {"- 5", true},     {"1e-5", true},  {"1E5", true},    {"1e5.5", false}, {"1e5e5", false},
        {"1e+-5", false},  {"12abc", false}, {"\t7", true},   {"7\t", false},   {"e5", false},
        {"--1", false},    {"1..2", false}, {"0x10", false},  {"-", false},     {"1e++5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsStrictNumber(Variant(c.text)), c.number);
    }
}

// For values that are not text the kind alone decides: booleans, dates and currency count as
// numbers, while an array does not, even when its single element would.
TEST(Conversions, IsStrictNumberOfOtherKinds) {
    const Variant numbers[] = {Variant(int16_t(1)), Variant(int32_t(1)), Variant(1.0f), Variant(1.0),
                               Variant::MakeCurrency(1), Variant::MakeDate(1), Variant(false),
                               Decimal(0, false, 1), Variant(uint8_t(1))};
    for (const Variant& v : numbers) EXPECT_TRUE(IsStrictNumber(v)) << v.type();
    const Variant others[] = {Variant(), Variant::MakeNull(), Variant::MakeError(1),
                              Variant(std::vector<int32_t>{1}), Variant(std::vector<QString>{"1"})};
    for (const Variant& v : others) EXPECT_FALSE(IsStrictNumber(v)) << v.type();
}

// Currency is given in ten-thousandths, so 12345 is 1.2345, and True is -1. Text is read as far as
// it makes a number, so "12abc" gives 12 here although IsStrictNumber refuses it.
TEST(Conversions, ToNumber) {
    struct Case {
        const char* name;
        Variant value;
        double expected;
    };
    const Case cases[] = {
        {"integer", Variant(int16_t(-3)), -3},
        {"long", Variant(int32_t(2147483647)), 2147483647.0},
        {"single", Variant(0.1f), double(0.1f)},
        {"double", Variant(-2.5), -2.5},
        {"currency", Variant::MakeCurrency(12345), 1.2345},
        {"date", Variant::MakeDate(45000.5), 45000.5},
        {"true", Variant(true), -1},
        {"false", Variant(false), 0},
        {"byte", Variant(uint8_t(200)), 200},
        {"decimal", Decimal(2, true, 12345), -123.45},
        {"text with a tail", Variant("12abc"), 12},
        {"fraction text", Variant(" 1.25 "), 1.25},
        {"empty text", Variant(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(ToNumber(c.value), c.expected);
    }
    const Variant refused[] = {Variant(), Variant::MakeNull(), Variant::MakeError(5), Variant(std::vector<int32_t>{1})};
    for (const Variant& v : refused) {
        try {
            ToNumber(v);
            // Reached only when nothing was thrown; without it a silent conversion would pass.
            ADD_FAILURE() << "converted kind " << v.type();
        } catch (const Error& e) {
            EXPECT_EQ(e.number, -1);
            EXPECT_EQ(e.text, "Unsupported data-type to convert number.");
        }
    }
}

// The kind of the result matters as much as its value: whole numbers come back as Long up to
// 2147483647 and as Double beyond, and -2147483648 is a Double too. A minus after a digit ends the
// number, so "1-2" is 1. Of several points the last one counts: "1.2.3" is read as 12.3.
TEST(Conversions, ParseNumber) {
    struct Case {
        const char* text;
        Variant expected;
    };
    const Case cases[] = {
        {"  42  ", Variant(int32_t(42))},
        {"-7", Variant(int32_t(-7))},
        {"2147483647", Variant(int32_t(2147483647))},
        {"2147483648", Variant(2147483648.0)},
        {"-2147483648", Variant(-2147483648.0)},
        {"21474836470", Variant(21474836470.0)},
        {"1.25", Variant(1.25)},
        {"1.", Variant(1.0)},
        {".5", Variant(0.5)},
        {"12abc", Variant(int32_t(12))},
        {"1-2", Variant(int32_t(1))},
        {"--3", Variant(int32_t(-3))},
        {"abc", Variant(int32_t(0))},
        {"", Variant(int32_t(0))},
        {"1.2.3", Variant(12.3)},
        {"-0.5x", Variant(-0.5)},
        {"\t5", Variant(int32_t(0))},  // only blanks are trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Variant parsed = ParseNumber(c.text);
        EXPECT_EQ(parsed.type(), c.expected.type());
        if (parsed.type() == Variant::Double) EXPECT_DOUBLE_EQ(parsed.asDouble(), c.expected.asDouble());
        else EXPECT_TRUE(parsed == c.expected) << parsed.asLong();
    }
}

// A comma inside quotes or parentheses does not separate, and a parenthesis inside quotes does not
// open a group, so "q, (" stays one part. Empty text gives one empty part, not an empty list.
TEST(Conversions, SplitList) {
    struct Case {
        const char* text;
        std::vector<QString> parts;
    };
    const Case cases[] = {
        {"a, b, c", {"a", "b", "c"}},
        {"a,b", {"a", ""}},  // the character after a separating comma is always skipped
        {"\"x, y\"", {"\"x, y\""}},
        {"f(1, 2), 3", {"f(1, 2)", "3"}},
        {"", {""}},
        {"  solo  ", {"solo"}},
        {"a,, b", {"a", "", "b"}},
        {"a, \"q, (\", b", {"a", "\"q, (\"", "b"}},
        {"f(1, 2", {"f(1, 2"}},          // never closed: the whole text
        {"a, (b, c", {"a"}},             // the unclosed tail is dropped
        {"a, \"open, b", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitList(c.text), c.parts);
    }
}

}  // namespace
}  // namespace tk
