// The envelope graph: strokes of the left button set samples along a
// straight line, clamped into the graph, and the presets' shapes.

#include "editor/dialogs/amplitude_graph.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tk {
namespace {

AmplitudeSamples Filled(uint8_t value) {
    AmplitudeSamples samples;
    samples.fill(value);
    return samples;
}

// The point is rounded and clamped to columns 0 to 127 and rows 0 to 31, and the sample becomes
// 255 minus 8 times the row. Row 10 gives 175; y 1.6 rounds to row 2 and gives 239. The bottom row
// gives 7, so a stroke there does not reach 0.
TEST(AmplitudeGraph, AClickSetsOnlyItsColumnByRow) {
    struct Case {
        float x, y;
        int32_t column;
        uint8_t value;
    };
    const Case cases[] = {{5, 0, 5, 255}, {5, 31, 5, 7}, {40, 10, 40, 175}, {-3, 50, 0, 7}, {300, -9, 127, 255},
                          {2.4f, 1.6f, 2, 239}};
    for (const Case& c : cases) {
        AmplitudeSamples samples = Filled(100);
        AmplitudeStroke stroke;
        EXPECT_TRUE(stroke.Down(samples, 1, 0, c.x, c.y));
        stroke.Up(1);
        // The whole array is compared, so a click that touched a neighbouring column would fail.
        AmplitudeSamples want = Filled(100);
        want[static_cast<size_t>(c.column)] = c.value;
        EXPECT_EQ(samples, want) << c.x << "," << c.y;
        EXPECT_FALSE(stroke.Active());
    }
}

TEST(AmplitudeGraph, ADragRampsTheSameEitherWay) {
    // From row 0 to row 31 over ten columns the value falls by 24.8 a column, and the result is
    // rounded, not the row: column 11 is 255 - 24.8 = 230.2, so 230. Rounding the row of 3.1 to 3
    // first would give 231.
    const uint8_t ramp[] = {255, 230, 205, 181, 156, 131, 106, 81, 57, 32, 7};
    for (bool leftward : {false, true}) {
        AmplitudeSamples samples = Filled(1);
        AmplitudeStroke stroke;
        if (leftward) {
            stroke.Down(samples, 1, 0, 20, 31);
            stroke.Move(samples, 1, 0, 10, 0);
        } else {
            stroke.Down(samples, 1, 0, 10, 0);
            stroke.Move(samples, 1, 0, 20, 31);
        }
        for (int i = 0; i < 11; ++i) EXPECT_EQ(samples[static_cast<size_t>(10 + i)], ramp[i]) << leftward << " " << i;
        EXPECT_EQ(samples[9], 1);
        EXPECT_EQ(samples[21], 1);
    }
}

// The end point is clamped before the line is drawn. Column 126 is then halfway between 7 and 255,
// which is 131; a line aimed at x 400 would pass it at a far flatter slope.
TEST(AmplitudeGraph, StrokesLeavingTheGraphFollowItsEdge) {
    AmplitudeSamples samples = Filled(1);
    AmplitudeStroke stroke;
    stroke.Down(samples, 1, 0, 125, 31);
    stroke.Move(samples, 1, 0, 400, -50);  // to (127, 0)
    EXPECT_EQ(samples[125], 7);
    EXPECT_EQ(samples[126], 131);
    EXPECT_EQ(samples[127], 255);
}

// The button argument is a set of bits, 1 for left and 2 for right. A press counts only when it is
// exactly 1, so holding both buttons draws nothing. A move draws only between such a press and its
// release.
TEST(AmplitudeGraph, OnlyAPressedLeftButtonDraws) {
    AmplitudeSamples samples = Filled(1);
    AmplitudeStroke stroke;
    EXPECT_FALSE(stroke.Move(samples, 1, 0, 10, 0));  // no press since opening
    EXPECT_FALSE(stroke.Down(samples, 2, 0, 10, 0));  // right button
    EXPECT_FALSE(stroke.Move(samples, 2, 0, 20, 0));
    EXPECT_FALSE(stroke.Down(samples, 3, 0, 10, 0));  // both buttons
    stroke.Down(samples, 1, 0, 10, 0);
    stroke.Up(1);
    // The press above has set a sample, so the array is refilled to show that the later move
    // changes nothing.
    samples = Filled(1);
    EXPECT_FALSE(stroke.Move(samples, 1, 0, 20, 0));  // after the release
    EXPECT_EQ(samples, Filled(1));
}

TEST(AmplitudeGraph, PresetsShapeTheSamples) {
    // The presets checked here do not depend on chance, so a constant draw will do.
    auto never = [] { return 0.0f; };
    struct Case {
        int32_t index;
        uint8_t at0, at63, at64, at127;
    };
    // Samples 63 and 64 are the two middle ones, where a shape must mirror: presets 2 and 6 peak
    // at 255 on both. Preset 5 alternates, with 0 on even samples and 255 on odd ones.
    const Case cases[] = {
        {0, 0, 0, 0, 0}, {1, 255, 255, 255, 255}, {2, 0, 255, 255, 0}, {5, 0, 255, 0, 255}, {6, 127, 255, 255, 127},
    };
    for (const Case& c : cases) {
        AmplitudeSamples samples = Filled(9);
        ApplyAmplitudePreset(samples, c.index, never);
        EXPECT_EQ(samples[0], c.at0) << AmplitudePresetNames[c.index];
        EXPECT_EQ(samples[63], c.at63) << AmplitudePresetNames[c.index];
        EXPECT_EQ(samples[64], c.at64) << AmplitudePresetNames[c.index];
        EXPECT_EQ(samples[127], c.at127) << AmplitudePresetNames[c.index];
    }
    AmplitudeSamples strobe = Filled(9);
    ApplyAmplitudePreset(strobe, 5, never);
    EXPECT_EQ(std::count(strobe.begin(), strobe.end(), 0), 64);
    EXPECT_EQ(std::count(strobe.begin(), strobe.end(), 255), 64);

    // Only indexes 0 to 6 name a preset; 7 and -1 must leave the samples untouched.
    AmplitudeSamples outside = Filled(9);
    ApplyAmplitudePreset(outside, 7, never);
    ApplyAmplitudePreset(outside, -1, never);
    EXPECT_EQ(outside, Filled(9));
}

TEST(AmplitudeGraph, RandomPresetsFollowTheirDraws) {
    // Blink: dark only above 0.95 (single precision).
    const float blinkDraws[] = {0.96f, 0.95f, 0.2f};
    int draw = 0;
    AmplitudeSamples blink = Filled(9);
    ApplyAmplitudePreset(blink, 3, [&] { return blinkDraws[draw++ % 3]; });
    EXPECT_EQ(blink[0], 0);
    EXPECT_EQ(blink[1], 255);
    EXPECT_EQ(blink[2], 255);
    EXPECT_EQ(blink[3], 0);

    // Flicker toggles above 0.5 and starts from 0 at every use.
    const float flickerDraws[] = {0.6f, 0.5f, 0.7f, 0.9f};
    for (int use = 0; use < 2; ++use) {
        draw = 0;
        AmplitudeSamples flicker = Filled(9);
        ApplyAmplitudePreset(flicker, 4, [&] { return flickerDraws[draw++ % 4]; });
        EXPECT_EQ(flicker[0], 255) << use;
        EXPECT_EQ(flicker[1], 255) << use;
        EXPECT_EQ(flicker[2], 0) << use;
        EXPECT_EQ(flicker[3], 255) << use;
        EXPECT_EQ(flicker[4], 0) << use;
        draw = 1;  // the second use starts on a draw that keeps the level
    }
}

// The height is the sample divided by 8, rounded down, so 7 still shows no bar and 255 fills 31
// rows.
TEST(AmplitudeGraph, BarsGrowByEightPerRow) {
    EXPECT_EQ(AmplitudeBarHeight(0), 0);
    EXPECT_EQ(AmplitudeBarHeight(7), 0);
    EXPECT_EQ(AmplitudeBarHeight(8), 1);
    EXPECT_EQ(AmplitudeBarHeight(255), 31);
}

}  // namespace
}  // namespace tk
