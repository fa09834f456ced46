// The steps the combination dialogs append, the button a capture takes and
// what each cell of a drawn combination shows.

#include "editor/project/input_steps.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// Checks plain functions that turn input into combination steps and steps into drawn cells; none
// needs a device, a font or shared state. A step's Kind joins a kind value (1 named control, 2
// key, 4 mouse, 8 joystick, 16 pause) with the action bits 256 for released and 512 for pressed.
// ButtonStep and DelayStep build such values, FirstButtonDown picks the input from key and button
// states, and CombinationCellOf takes a step apart again for its picture, label, marker and
// position. Text widths come in as a function, so the layouts can be worked out by hand.
TEST(InputStepsTest, ButtonStepsCarryTheActionBitsAndDelaysNone) {
    const struct {
        InputBinding step;
        int32_t kind, code;
    } cases[] = {
        {ButtonStep(StepMouse, 1, ActionReleased), 260, 1},
        {ButtonStep(StepKey, 30, ActionPressed), 514, 30},
        {ButtonStep(StepKey, 30, ActionPressedAndReleased), 770, 30},
        {ButtonStep(StepNamedControl, 2, ActionPressed), 1 | 512, 2},
        {ButtonStep(StepNamedControl, 2, ActionPressedAndReleased), 1 | 768, 2},
        {ButtonStep(StepJoystickButton, 31, ActionReleased), 8 | 256, 31},
        {DelayStep(250), 16, 250},
    };
    for (const auto& c : cases) {
        // The sums are kind plus action: 4 + 256 = 260 for the mouse, 2 + 512 = 514 and 2 + 768 =
        // 770 for the key. A pause has no action bits and stays 16.
        EXPECT_EQ(c.step.Kind, c.kind) << c.code;
        EXPECT_EQ(c.step.Code, c.code);
        // The identifier stays blank even for a step that names a control; at this stage the index
        // in Code is the only link.
        EXPECT_EQ(c.step.ControlId, UniqueId{});
    }
}

TEST(InputStepsTest, TheLowestKeyWinsAndKeysComeBeforeButtons) {
    // The braces zero the arrays, which the first check relies on: no entry with its high bit
    // means nothing is down.
    std::array<uint8_t, 256> keys{};
    std::array<uint8_t, 32> buttons{};
    EXPECT_EQ(FirstButtonDown(keys, buttons), std::nullopt);
    buttons[5] = 0x80;
    buttons[3] = 0x80;
    buttons[1] = 0x7F;  // no high bit: up
    // Button 3 beats 5 because the lowest index wins, not the one set first. The 8 is the joystick
    // button kind.
    EXPECT_EQ(FirstButtonDown(keys, buttons), (CapturedButton{8, 3}));
    keys[0xC8] = 0x80;
    keys[30] = 0x80;
    keys[2] = 0x01;
    // Keys are looked at before buttons, so 30 wins over button 3. Key 2 has a low bit but not the
    // high one, so it does not count as down.
    EXPECT_EQ(FirstButtonDown(keys, buttons), (CapturedButton{2, 30}));
    keys[0] = 0x80;
    // Index 0 is a key like the others and must not be taken for "nothing pressed".
    EXPECT_EQ(FirstButtonDown(keys, buttons), (CapturedButton{2, 0}));
}

TEST(InputStepsTest, PausesReadInSeconds) {
    // Milliseconds become seconds with trailing zeros dropped, so 1010 gives 1.01 and 2000 gives
    // 2. INT32_MIN is included because its positive counterpart does not fit in int32_t, so
    // flipping the sign in that type would overflow.
    const std::pair<int32_t, const char*> cases[] = {
        {250, "0.25"}, {1500, "1.5"}, {1, "0.001"}, {2000, "2"}, {0, "0"},
        {86400000, "86400"}, {1010, "1.01"}, {-1500, "-1.5"}, {INT32_MIN, "-2147483.648"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(PauseText(ms).toStdString(), text) << ms;
}

InputControl Control(const char* name, bool icon = false) {
    InputControl control;
    control.Name = QString::fromUtf8(name);
    // Any bytes will do, since the cell only reports which control has an icon and these tests
    // never decode it.
    if (icon) control.Icon.tgPicture = {1, 2, 3};
    return control;
}

// Every character 7.5 pixels wide in size 8, 4 in any other.
double Width(QChar, int32_t size) { return size == 8 ? 7.5 : 4; }

TEST(InputStepsTest, EachKindHasItsPictureAndLabel) {
    // Control 0 has only a name and control 1 has an icon as well, which gives both ways a named
    // step can be shown.
    const std::vector<InputControl> controls{Control("Jump Up High"), Control("Fire", true)};
    const struct {
        int32_t kind, code;
        CombinationCell::Picture picture;
        const char* label;
        int32_t dx, dy, size;
        bool own;
        int32_t icon;
    } cases[] = {
        {2 | 512, 14, CombinationCell::KeyPicture, "Ba", 8, 10, 8, false, -1},
        {2, 1, CombinationCell::KeyPicture, "Es", 8, 10, 8, false, -1},
        {2, 84, CombinationCell::KeyPicture, "", 8, 10, 8, false, -1},
        {4, 0, CombinationCell::MousePicture, "L", 10, 10, 8, false, -1},
        {4, 1, CombinationCell::MousePicture, "R", 10, 10, 8, false, -1},
        {4, 2, CombinationCell::MousePicture, "M", 10, 10, 8, false, -1},
        {4, 8, CombinationCell::MousePicture, "X", 10, 10, 8, false, -1},
        {4, 9, CombinationCell::MousePicture, "Y", 10, 10, 8, false, -1},
        {4, 10, CombinationCell::MousePicture, "Z", 10, 10, 8, false, -1},
        {4, 5, CombinationCell::MousePicture, "5", 10, 10, 8, false, -1},
        {8, 5, CombinationCell::JoystickPicture, "5", 10, 10, 8, false, -1},
        {16, 250, CombinationCell::PausePicture, "0.25", 2, 12, 6, false, -1},
        {16, 1500, CombinationCell::PausePicture, "1.5", 2, 12, 6, false, -1},
        // 7.5 -> 8, 15.5 -> 16, 23.5 -> 24 fit; 31.5 -> 32 passes 30.
        {1, 0, CombinationCell::NoPicture, "Jum", 1, 10, 8, true, -1},
        {1, 1, CombinationCell::NoPicture, "", 1, 10, 8, true, 1},
        {1, -1, CombinationCell::NoPicture, "???", 1, 10, 8, true, -1},
        // Past the end of the controls: none, not a read beyond them.
        {1, 2, CombinationCell::NoPicture, "???", 1, 10, 8, true, -1},
        {1 | 512, 99, CombinationCell::NoPicture, "???", 1, 10, 8, true, -1},
    };
    // Not zero, so that a label placed without the row's own offset shows up in labelY.
    constexpr int32_t top = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.code);
        InputBinding step;
        step.Kind = c.kind;
        step.Code = c.code;
        const CombinationCell cell = CombinationCellOf(step, 3, top, controls, Width);
        // Cells are 32 pixels wide, so cell 3 starts at 3 x 32 = 96.
        EXPECT_EQ(cell.x, 96);
        EXPECT_EQ(cell.picture, c.picture);
        EXPECT_EQ(cell.label.toStdString(), c.label);
        EXPECT_EQ(cell.controlIcon, c.icon);
        // An icon takes the place of the text, so there is no label whose position, size or colour
        // could be compared.
        if (cell.label.isEmpty() && c.icon >= 0) continue;
        EXPECT_EQ(cell.labelX, 96 + c.dx);
        EXPECT_EQ(cell.labelY, top + c.dy);
        EXPECT_EQ(cell.fontSize, c.size);
        EXPECT_EQ(cell.ownColour, c.own);
    }
}

TEST(InputStepsTest, OtherKindsShowNothing) {
    // 3, 6 and 24 are sums of valid kinds (1 + 2, 2 + 4, 8 + 16). The kind is compared as a whole
    // value, so a mix must not be drawn as one of its parts.
    for (int32_t kind : {0, 3, 6, 24, 32}) {
        InputBinding step;
        step.Kind = kind;
        const CombinationCell cell = CombinationCellOf(step, 0, 0, {}, Width);
        EXPECT_EQ(cell.picture, CombinationCell::NoPicture) << kind;
        EXPECT_TRUE(cell.label.isEmpty()) << kind;
        EXPECT_EQ(cell.controlIcon, -1);
    }
}

TEST(InputStepsTest, OnlyOneEdgeBitGivesAMarker) {
    // The marker depends on the two edge bits alone: kind 0 still gets one, bit 1024 changes
    // nothing, and both edges together cancel it.
    const std::pair<int32_t, CombinationCell::Marker> cases[] = {
        {2, CombinationCell::NoMarker},
        {2 | 512, CombinationCell::PressMarker},
        {2 | 256, CombinationCell::ReleaseMarker},
        {2 | 768, CombinationCell::NoMarker},
        {0 | 512, CombinationCell::PressMarker},
        {16 | 256 | 1024, CombinationCell::ReleaseMarker},
    };
    for (const auto& [kind, marker] : cases) {
        InputBinding step;
        step.Kind = kind;
        const CombinationCell cell = CombinationCellOf(step, 1, 7, {}, Width);
        EXPECT_EQ(cell.marker, marker) << kind;
        // The marker sits 24 pixels below the top of the row: 7 + 24 = 31.
        EXPECT_EQ(cell.markerY, 31);
    }
}

TEST(InputStepsTest, ShortNamesSkipBlanksAndRoundAtEachCharacter) {
    const auto width = [](double w) { return [w](QChar) { return w; }; };
    // 10.5 -> 10, 20.5 -> 20, 30.5 -> 30: three fit at 10.5 each.
    EXPECT_EQ(ShortControlName(QStringLiteral("a b c d"), width(10.5)), QStringLiteral("abc"));
    // 11.5 -> 12, 23.5 -> 24, 35.5 -> 36: two.
    EXPECT_EQ(ShortControlName(QStringLiteral("abcd"), width(11.5)), QStringLiteral("ab"));
    EXPECT_EQ(ShortControlName(QStringLiteral("   "), width(1)), QString());
    // Not even the first character is kept when it is too wide; the next case shows that exactly
    // 30 still fits.
    EXPECT_EQ(ShortControlName(QStringLiteral("W"), width(31)), QString());
    EXPECT_EQ(ShortControlName(QStringLiteral("W"), width(30)), QStringLiteral("W"));
}

}  // namespace
}  // namespace tk
