// The light and speaker dialogs' rules: the position box snapped to cell
// centres within the map, narrow areas widened to the full circle, and the
// sharpness slider.

#include "editor/dialogs/light_rules.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(LightRules, PositionTextSnapsToCellCentresWithinTheMap) {
    struct Case {
        const char* text;
        float x, y, z;
    };
    // The light starts at (1, 2, 3) on a map 320 x 256 units.
    const Case cases[] = {
        {"100, 200, 48", 80, 176, 48},
        {"5, 5, 5", 16, 16, 5},
        {"-40", 0, 2, 3},
        {"100", 80, 2, 3},
        {"1000, 1000, 1", 320, 256, 1},
        {"48, abc, 9", 48, 2, 3},
        {"", 1, 2, 3},
        {"16, 47.5, 2.5", 16, 48, 2},  // 31.5 rounds up to 32, 2.5 down to 2 (even)
        {"0, 0, -7.6", 16, 16, -8},    // -16 / 32 cuts toward zero: cell 0
        {"80, 48.5, 3.5", 80, 48, 4},
    };
    for (const Case& c : cases) {
        float x = 1, y = 2, z = 3;
        ApplyPositionText(QString::fromLatin1(c.text), x, y, z, 320, 256);
        EXPECT_EQ(x, c.x) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
        EXPECT_EQ(z, c.z) << c.text;
    }
}

TEST(LightRules, CellCentreRoundsHalvesToEvenAndCutsTowardZero) {
    const std::pair<float, float> cases[] = {{100, 80}, {200, 176}, {48, 48}, {47, 16}, {-40, -16}, {0, 16}, {15.5f, 16}};
    for (const auto& [in, out] : cases) EXPECT_EQ(CellCentre(in), out) << in;
}

TEST(LightRules, NarrowAreasBecomeTheFullCircle) {
    struct Case {
        float start, end, wantStart, wantEnd;
    };
    const Case cases[] = {
        {1.0f, 1.1f, 0, FullCircleAngle},
        {1.1f, 1.0f, 0, FullCircleAngle},
        {2.0f, 2.0f, 0, FullCircleAngle},
        {1.0f, 1.3f, 1.0f, 1.3f},
        {5.0f, 1.0f, 5.0f, 1.0f},
        {0.0f, 0.19634955f, 0.0f, 0.19634955f},  // exactly the limit stays
    };
    for (const Case& c : cases) {
        float start = c.start, end = c.end;
        NormalizeAreaAngles(start, end);
        EXPECT_EQ(start, c.wantStart) << c.start << " " << c.end;
        EXPECT_EQ(end, c.wantEnd) << c.start << " " << c.end;
    }
}

TEST(LightRules, SharpnessSliderRoundsToHundredths) {
    EXPECT_EQ(SharpnessPosition(0.355f), 36);
    EXPECT_EQ(SharpnessPosition(0.125f), 12);  // halves to even
    EXPECT_EQ(SharpnessPosition(0.8f), 80);
    EXPECT_EQ(SharpnessPosition(2.0f), 100);
    EXPECT_EQ(SharpnessPosition(-1.0f), 0);
    EXPECT_FLOAT_EQ(SharpnessOfPosition(35), 0.35f);
    EXPECT_EQ(SharpnessLabel(35), QStringLiteral("Sharpness: 35"));
}

}  // namespace
}  // namespace tk
