/*
 * Runs script colour and geometry commands through the global dispatcher and compares each result
 * with a fixed value or error number. Every test hands a table of rows to RunCases, which calls
 * the named command with the row's arguments. The one-letter helpers choose the kind of each
 * argument and expected value, so a row checks the result's kind as well as its number.
 */
#include "script/command_test_support.h"

#include "engine/base/conversions.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

using ColorCommands = CommandTest;

Variant L(int32_t v) { return Variant(v); }
// Colours travel as signed 32-bit values, so one with alpha 128 or more is negative: 0xFFFF0080
// becomes -65408. Hex literals that large are unsigned, hence the cast.
Variant Packed(uint32_t argb) { return Variant(static_cast<int32_t>(argb)); }
Variant D(double v) { return Variant(v); }
Variant S(float v) { return Variant(v); }
Variant T(const char* v) { return Variant(v); }

// Channels are clamped to 0 to 255 and halves go to the even neighbour, so 1.5 and 2.5 both give
// 2, and 64.5 gives 64. Chroma is expected as a byte while the other parts are 32-bit integers.
TEST_F(ColorCommands, BuildAndTakeApartPackedColours) {
    RunCases({
        {"Color.RGB", {L(300), L(-5), L(128)}, Expected::Is(Packed(0xFFFF0080))},
        {"Color.RGB", {D(1.5), D(2.5), T("3")}, Expected::Is(Packed(0xFF020203))},
        {"Color.RGB", {L(1), L(2)}, Expected::Raises(ErrorSubscriptOutOfRange)},
        {"Color.RGB", {T("red"), L(0), L(0)}, Expected::Raises(ErrorTypeMismatch)},
        {"Color.ARGB", {L(128), L(255), L(128), L(64)}, Expected::Is(Packed(0x80FF8040))},
        {"Color.ARGB", {L(-1), L(256), L(0), L(0)}, Expected::Is(Packed(0x00FF0000))},
        {"Color.Red", {Packed(0x80FF8040)}, Expected::Is(L(255))},
        {"Color.Green", {Packed(0x80FF8040)}, Expected::Is(L(128))},
        {"Color.Blue", {Packed(0x80FF8040)}, Expected::Is(L(64))},
        {"Color.Alpha", {Packed(0x80FF8040)}, Expected::Is(L(128))},
        {"Color.Red", {T("16711680")}, Expected::Is(L(255))},
        {"Color.Blue", {D(64.5)}, Expected::Is(L(64))},
        {"Color.Chroma", {Packed(0xFF102030)}, Expected::Is(Variant(uint8_t(0x20)))},
        {"Color.Lightness", {Packed(0xFF102031)}, Expected::Is(L(0x20))},
    });
}

// Pure red gives 256 rather than 255: its lightness is cut from 127.5 to 127, and 255 * 255 / (2 *
// 127) is just above 256.
TEST_F(ColorCommands, SaturationOfGreysPrimariesAndTheDarkestColours) {
    RunCases({
        {"Color.Saturation", {Packed(0xFF808080)}, Expected::Is(L(0))},
        {"Color.Saturation", {Packed(0xFFFFFFFF)}, Expected::Is(L(0))},
        {"Color.Saturation", {Packed(0xFFFF0000)}, Expected::Is(L(256))},
        // Lightness 227, chroma 55: the upper half of the formula.
        {"Color.Saturation", {Packed(0xFFFFC8C8)}, Expected::Is(L(250))},
        // Lightness 0 with some chroma: full saturation, not a division by zero.
        {"Color.Saturation", {Packed(0xFF010000)}, Expected::Is(L(255))},
        {"Color.Saturation", {Packed(0x00000001)}, Expected::Is(L(255))},
    });
}

// Modulate expects 12 for 17 times 195 over 255, although the exact quotient is 13. Lerp does not
// clamp: a factor of 2 takes 0 and 200 to 400, which wraps to 144, or 0x90.
TEST_F(ColorCommands, MixesThroughTheLibrary) {
    RunCases({
        {"Color.Modulate", {Packed(0xFFFFFFFF), Packed(0x12345678)}, Expected::Is(Packed(0x12345678))},
        {"Color.Modulate", {Packed(0x80801100), Packed(0x8080C3FF)}, Expected::Is(Packed(0x40400C00))},
        {"Color.Average", {Packed(0xC8C8C8C8), Packed(0x65656565)}, Expected::Is(Packed(0x96969696))},
        {"Color.Lerp", {Packed(0xC8C8C8C8), Packed(0x64646464), D(0.25)}, Expected::Is(Packed(0xAFAFAFAF))},
        {"Color.Lerp", {Packed(0x00000000), Packed(0xC8C8C8C8), L(2)}, Expected::Is(Packed(0x90909090))},
    });
}

// Two equal points have the direction pi / 2, not the 0 that atan2 gives for zeros. DirectionDiff
// takes the short way round, so 3 and -3 differ by about 0.28, not 6.
TEST_F(ColorCommands, GeometryMeasuresDistancesAndAngles) {
    RunCases({
        {"Geometry.Distance", {L(0), L(0), L(0), L(3), L(4), L(12)}, Expected::Is(D(13))},
        {"Geometry.Distance", {D(1.5), L(0), L(0), T("4.5"), L(4), L(0)}, Expected::Is(D(5))},
        {"Geometry.Direction", {L(0), L(0), L(0), L(0)}, Expected::Is(S(HalfPi))},
        {"Geometry.Direction", {L(0), L(0), L(-1), L(0)}, Expected::Is(S(Pi))},
        {"Geometry.Direction", {L(0), L(0), L(0), L(-5)}, Expected::Is(S(-HalfPi))},
        {"Geometry.Direction", {L(0), L(0), L(1), L(1)}, Expected::Is(S(QuarterPi))},
        {"Geometry.DirectionDiff", {L(3), L(-3)}, Expected::Is(S(TwoPi - 6.0f))},
        {"Geometry.DirectionDiff", {D(0.5), D(-0.25)}, Expected::Is(S(0.75f))},
        {"Geometry.IfDirection", {L(0), L(-1), L(1)}, Expected::Is(L(1))},
        {"Geometry.IfDirection", {L(2), L(-1), L(1)}, Expected::Is(L(0))},
        // Angles are wrapped first: 7 is 7 - 2 pi, about 0.72.
        {"Geometry.IfDirection", {L(7), L(0), L(1)}, Expected::Is(L(1))},
        // A range that crosses pi holds both of its ends' sides of pi.
        {"Geometry.IfDirection", {D(3.1), L(3), L(-3)}, Expected::Is(L(1))},
        {"Geometry.IfDirection", {D(-3.1), L(3), L(-3)}, Expected::Is(L(1))},
        {"Geometry.IfDirection", {L(0), L(3), L(-3)}, Expected::Is(L(0))},
    });
}

}  // namespace
}  // namespace tk::testing
