// The behaviour page's rules: sliders against stored numbers, the weapon
// speed steps, the driving kinds that may be chosen together and the AI's
// enabling.

#include "editor/dialogs/actor_behaviour_rules.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tk {
namespace {

// A slider position is the stored number times the scale, rounded to the nearest whole with halves
// going to the even neighbour: 0.125 times 100 is 12.5 and shows 12, while 0.135 gives 13.5 and
// shows 14. A product too large for an int, such as 1e32, stops at the largest int instead of
// overflowing.
TEST(ActorBehaviourRules, SlidersShowTheStoredNumbersRoundedHalvesToEven) {
    struct Case {
        double value, scale;
        int position;
    };
    const Case cases[] = {
        {0.123, 100, 12}, {0.2, 100, 20},   {-0.15, 100, -15}, {0.125, 100, 12}, {0.135, 100, 14},
        {0.00005, 100000, 5}, {0.0025, 10000, 25}, {0, 100, 0}, {1e30, 100, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(SliderPosition(c.value, c.scale), c.position) << c.value;
    EXPECT_EQ(DegreesPosition(0.7853982f), 45);
    // A full turn stays 360 and is not folded back to 0.
    EXPECT_EQ(DegreesPosition(6.2831855f), 360);
    EXPECT_EQ(DegreesPosition(0), 0);
    EXPECT_NEAR(SliderRadians(90), std::numbers::pi / 2, 1e-6);
    // Whole degrees must survive the trip through radians, or opening and accepting the page would
    // change the stored angle.
    EXPECT_EQ(DegreesPosition(SliderRadians(137)), 137);
}

TEST(ActorBehaviourRules, WeaponSpeedStepsAndOddFactors) {
    // Entry position + 5 belongs to the position: 0 is factor 1.0, each step below it adds 0.6 up
    // to 4.0 at -5, and each step above it takes off 0.12 down to 0.4 at 5. The comparison is
    // exact, so the computed floats must equal these literals.
    const float factors[] = {4.0f, 3.4f, 2.8f, 2.2f, 1.6f, 1.0f, 0.88f, 0.76f, 0.64f, 0.52f, 0.4f};
    for (int position = -5; position <= 5; ++position) {
        EXPECT_EQ(WeaponSpeedFactor(position), factors[position + 5]) << position;
        EXPECT_EQ(WeaponSpeedPosition(factors[position + 5]), position);
    }
    // A factor of no step leaves the slider where it is.
    EXPECT_EQ(WeaponSpeedPosition(0.9f), std::nullopt);
    // Being close to a step is not enough: 0.880001 lies just beside position 1's 0.88 and still
    // gives no position.
    EXPECT_EQ(WeaponSpeedPosition(0.880001f), std::nullopt);
}

// Submerge needs water, sustain needs fly, and instant needs either fly or a submerge that is
// itself allowed. Submerge must therefore be settled before instant: in the first case it is
// cleared for want of water, and instant goes with it. Rising is enabled by fly, falling by fly
// without sustain.
TEST(ActorBehaviourRules, DrivingKindsThatNeedAnotherAreUncheckedWithoutIt) {
    using Kinds = std::array<bool, DrivingKindCount>;
    struct Case {
        const char* what;
        Kinds checked;
        Kinds after;
        bool submerge, instant, sustain, rise, fall;
    };
    //              Land   Water  Fly    Subm   Inst   Sust   Climb
    const Case cases[] = {
        {"submerge without water", {0, 0, 0, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0}, false, false, false, false, false},
        {"water and submerge", {0, 1, 0, 1, 1, 0, 0}, {0, 1, 0, 1, 1, 0, 0}, true, true, true, false, false},
        {"water without submerge", {0, 1, 0, 0, 1, 1, 0}, {0, 1, 0, 0, 0, 0, 0}, true, false, false, false, false},
        {"fly", {1, 0, 1, 0, 0, 0, 1}, {1, 0, 1, 0, 0, 0, 1}, false, true, true, true, true},
        {"fly and sustain", {0, 0, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0}, false, true, true, true, false},
        {"land only", {1, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 1}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const DrivingKindState state = DrivingKindRules(c.checked);
        EXPECT_EQ(state.checked, c.after) << c.what;
        EXPECT_EQ(state.enabled[KindSubmerge], c.submerge) << c.what;
        EXPECT_EQ(state.enabled[KindInstant], c.instant) << c.what;
        EXPECT_EQ(state.enabled[KindSustain], c.sustain) << c.what;
        EXPECT_TRUE(state.enabled[KindLand] && state.enabled[KindWater] && state.enabled[KindFly] &&
                    state.enabled[KindAutoClimb])
            << c.what;
        EXPECT_EQ(state.riseEnabled, c.rise) << c.what;
        EXPECT_EQ(state.fallEnabled, c.fall) << c.what;
    }
}

// The two results are opposites: generic AI enables the weapon speed and disables the automatic
// movement.
TEST(ActorBehaviourRules, GenericAiTakesOverFromTheAutomaticMovement) {
    EXPECT_TRUE(AiRules(true).weaponSpeed);
    EXPECT_FALSE(AiRules(true).autoMovement);
    EXPECT_FALSE(AiRules(false).weaponSpeed);
    EXPECT_TRUE(AiRules(false).autoMovement);
}

TEST(ActorBehaviourRules, CheckBoxesAndTheirBits) {
    // The check box at index i stands for the bit 1 shifted left by i, so indexes 0, 2 and 6 give
    // 1 + 4 + 64.
    const bool kinds[] = {true, false, true, false, false, false, true};
    EXPECT_EQ(BitsFromChecks(kinds), 1 + 4 + 64);
    const bool exits[] = {false, true, false, true, true};
    EXPECT_EQ(BitsFromChecks(exits), 2 + 8 + 16);
    // 65 is 64 + 1, so just bits 0 and 6 read as checked.
    EXPECT_TRUE(CheckFromBits(65, 0));
    EXPECT_FALSE(CheckFromBits(65, 1));
    EXPECT_TRUE(CheckFromBits(65, 6));
}

}  // namespace
}  // namespace tk
