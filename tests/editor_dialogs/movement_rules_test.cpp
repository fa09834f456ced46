// The auto-movement bit field's description and direction options, and the
// steps of movement lists.

#include "editor/dialogs/movement_rules.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// Pins the layout of the packed movement value by comparing sums of literals with what the helpers
// return. The value 1 means moving, 2 facing and both together walking; the direction bits start
// at 4 and the restriction tags lie above them. Descriptions, option numbers and list steps share
// the low bits and directions, so a moved bit breaks several tests. With neither 1 nor 2 set the
// description is empty, whatever else is set.
TEST(AutoMovementText, DescribesMovingFacingDirectionAndRestrictions) {
    struct Case {
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},
        {1, "Move No Direction"},
        {1 + 2, "Walk No Direction"},
        {2 + 4, "Face Left"},
        {1 + 2 + 32, "Walk Right-Up"},
        {1 + 2 + 1024 + 524288, "Walk Their Left (NoCollide)"},
        {1 + 2 + 65536 + 1048576, "Walk Towards Player(s) (SameArea)"},
        {1 + 2 + 16384 + 524288 + 1048576, "Walk Random (NoCollide) (SameArea)"},
        {1 + 2 + 32768, "Walk Random (Different)"},
        {1 + 131072, "Move Away from Player(s)"},
        {2 + 256 + 1048576, "Face Down (SameArea)"},
        {4, ""},
        {4 + 524288 + 1048576, ""},
    };
    const AutoMovementCaptions captions;
    for (const Case& c : cases) EXPECT_EQ(AutoMovementText(c.value, captions), QString::fromLatin1(c.text)) << c.value;
}

TEST(AutoMovementText, TakesTheCaptionsItIsGivenButKeepsWalkAndTheTags) {
    AutoMovementCaptions captions;
    captions.move = QStringLiteral("&Gehen");
    captions.face = QStringLiteral("&Drehen");
    // The captions are indexed by option number, so entry 1 belongs to bit 4. The ampersands must
    // not reach the text.
    captions.directions[1] = QStringLiteral("&Links");
    EXPECT_EQ(AutoMovementText(1 + 4 + 524288, captions), QStringLiteral("Gehen Links (NoCollide)"));
    EXPECT_EQ(AutoMovementText(2 + 4, captions), QStringLiteral("Drehen Links"));
    EXPECT_EQ(AutoMovementText(3 + 4, captions), QStringLiteral("Walk Links"));
}

TEST(AutoMovementDirection, OptionsAndBitsMatchAndOddFieldsStayInRange) {
    for (int k = 1; k < AutoMoveDirectionCount; ++k) {
        // Option k owns bit 4 << (k - 1): option 1 is 4, option 16 is 131072. Option 0 means no
        // direction and has no bit.
        EXPECT_EQ(DirectionOptionBit(k), 4 << (k - 1)) << k;
        EXPECT_EQ(DirectionOption(DirectionOptionBit(k) | AutoMoveMove | AutoMoveSameArea), k) << k;
    }
    EXPECT_EQ(DirectionOptionBit(0), 0);
    EXPECT_EQ(DirectionOptionBit(17), 0);
    EXPECT_EQ(DirectionOption(3 | AutoMoveNoCollide), 0);
    // Not made by the dialog: bit 18 alone, several bits, a negative value.
    EXPECT_EQ(DirectionOption(262144), 16);
    EXPECT_EQ(DirectionOption(AutoMoveDirectionMask), 16);
    // 4 | 8 is 12 and yields option 3, not option 2 of its highest set bit.
    EXPECT_EQ(DirectionOption(4 | 8), 3);
    EXPECT_EQ(DirectionOption(INT32_MIN | 16), 3);
    EXPECT_EQ(AutoMovementText(1 | 262144, AutoMovementCaptions{}), QStringLiteral("Move Away from Player(s)"));
}

TEST(AutoMovementBits, SetMovementBitsReplacesOnlyTheMaskedBits) {
    EXPECT_EQ(SetMovementBits(1 + 2 + 16 + 524288, 64, AutoMoveDirectionMask), 1 + 2 + 64 + 524288);
    EXPECT_EQ(SetMovementBits(1 + 2 + 16, 0, AutoMoveDirectionMask), 3);
    EXPECT_EQ(SetMovementBits(1 + 2 + 16, 0, AutoMoveFace), 1 + 16);
    EXPECT_EQ(SetMovementBits(1 + 16, 2, AutoMoveFace), 3 + 16);
}

TEST(MovementListSteps, ButtonsActionsAndDelaysEncode) {
    struct Case {
        int button, action;
        int32_t entry;
    };
    // An entry is 4 << button plus 3, 1 or 2 for action 0, 1 or 2. Button 2 with action 0 gives 16
    // + 3 = 19; buttons count from 0, options from 1.
    const Case cases[] = {
        {2, 0, 19}, {2, 2, 18}, {15, 1, 131073}, {0, 0, 7}, {7, 1, 513}, {12, 2, 16386},
    };
    for (const Case& c : cases) EXPECT_EQ(MovementStep(c.button, c.action), c.entry) << c.button << "/" << c.action;

    // The top bit marks a delay and the rest holds the milliseconds, so the entry is negative as
    // int32_t and is compared unsigned. A delay of 0 still carries the mark.
    const int32_t delay = MovementDelay(1500);
    EXPECT_EQ(static_cast<uint32_t>(delay), 1500u | 0x80000000u);
    EXPECT_TRUE(IsMovementDelay(delay));
    EXPECT_EQ(MovementDelayMilliseconds(delay), 1500);
    EXPECT_EQ(MovementDelayMilliseconds(MovementDelay(16777216)), 16777216);
    EXPECT_EQ(static_cast<uint32_t>(MovementDelay(0)), 0x80000000u);
    EXPECT_FALSE(IsMovementDelay(MovementStep(15, 0)));
}

}  // namespace
}  // namespace tk
