// The door dialog's rules: typed positions snapped and limited, the
// opening styles' slider ranges, the code box, the picked cell and the
// destination's caption.

#include "editor/dialogs/door_rules.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// A typed number is made whole, then snapped to the 32 grid, then limited. 48.5 first becomes 48,
// which is one and a half cells and goes down to 32. Y's limits lie one cell lower than X's
// pattern would give: -32 to 448 for a height of 480. Reading stops at the first part that is no
// number, so in "100, abc, 48" Z keeps 64.
TEST(DoorRules, TypedPositionsAreSnappedAndLimitedPartByPart) {
    const MapExtentRecord extent{640, 480, 96};
    struct Case {
        const char* text;
        float x, y, z;
    };
    // The door stands at (320, 160, 64) before each text.
    const Case cases[] = {
        {"100, 200, 48", 96, 192, 32},
        {"-40", 0, 160, 64},
        {"0, -40, 0", 0, -32, 0},
        {"100", 96, 160, 64},
        {"100, abc, 48", 96, 160, 64},
        {"9999, 9999, 9999", 640, 448, 96},
        {"-31.6, 47.5, 48.5", 0, 32, 32},  // -32 limited to 0; 48 snaps to 32
        {"", 320, 160, 64},
        {"1e20, 0, 0", 640, 0, 0},
    };
    for (const Case& c : cases) {
        // A new door for each text, so a part the text leaves out must show the starting value and
        // not the previous case's result.
        Door door;
        door.X = 320, door.Y = 160, door.Z = 64;
        ApplyDoorPositionText(door, QString::fromLatin1(c.text), extent);
        EXPECT_EQ(door.X, c.x) << c.text;
        EXPECT_EQ(door.Y, c.y) << c.text;
        EXPECT_EQ(door.Z, c.z) << c.text;
    }
    // An interface has no depth: Z stays 0.
    Door door;
    // A depth of 0 leaves Z the range 0 to 0, so the typed 64 becomes 0.
    ApplyDoorPositionText(door, QStringLiteral("64, 64, 64"), {800, 600, 0});
    EXPECT_EQ(door.Z, 0);
}

TEST(DoorRules, EachStyleGivesItsSliderRange) {
    struct Case {
        int32_t style;
        int32_t minimum, maximum;
        bool enabled;
    };
    // Negative and positive slider halves are the two directions of opening: styles 1 and 2 have
    // both, 3 and 5 the negative one, and the other enabled styles here the positive one. Style 0
    // still gets a range, 0 to 1, but is disabled.
    const Case cases[] = {
        {0, 0, 1, false}, {1, -32, 32, true}, {2, -32, 32, true}, {3, -32, 0, true}, {4, 0, 32, true},
        {5, -32, 0, true}, {6, 0, 32, true}, {7, 0, 32, true},   {20, 0, 32, true},
    };
    for (const Case& c : cases) {
        const DoorSliderRange range = DoorOpenRange(c.style);
        EXPECT_EQ(range.minimum, c.minimum) << c.style;
        EXPECT_EQ(range.maximum, c.maximum) << c.style;
        EXPECT_EQ(range.enabled, c.enabled) << c.style;
    }
    // The position in this list is the style number, 0 to 20, so reordering the texts would put a
    // caption on the wrong style.
    const QStringList& texts = DoorOpenStyleTexts();
    ASSERT_EQ(texts.size(), 21);
    EXPECT_EQ(texts[0], QStringLiteral("None (Code/Key will fail as well)"));
    EXPECT_EQ(texts[3], QStringLiteral("Rotate Left (Up Only)"));
    EXPECT_EQ(texts[16], QStringLiteral("Slide Up"));
    EXPECT_EQ(texts[20], QStringLiteral("Slide Split Horizontal"));
}

TEST(DoorRules, TheCodeBoxStoresDigitsOrNothing) {
    struct Case {
        const char* text;
        const char* stored;
        const char* result;
    };
    // Zero, negative and blank input clears the stored code, while text that is no number keeps
    // it. Larger numbers are limited to nine digits, and 12.5 loses its fraction.
    const Case cases[] = {
        {"0", "77", ""},
        {"", "77", ""},
        {"  ", "77", ""},
        {"1234", "", "1234"},
        {"999999999", "", "999999999"},
        {"1000000000", "", "999999999"},
        {"-5", "77", ""},
        {"abc", "77", "77"},
        {"abc", "", ""},
        {"12.5", "", "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoorCodeFromText(QString::fromLatin1(c.text), QString::fromLatin1(c.stored)),
                  QString::fromLatin1(c.result))
            << c.text;
}

TEST(DoorRules, ThePictureCellUnderThePointer) {
    struct Case {
        double x, y;
        int32_t width, height;
        int32_t column, row;
        bool valid;
    };
    // Columns are 32 pixels wide: x 100 gives 100 / 32 = 3, and in a picture 96 wide the last
    // column is 2. Row 2 for y 150 fits rows of 64 pixels. An empty picture has no cell.
    const Case cases[] = {
        {100, 150, 256, 256, 3, 2, true},
        {500, 10, 256, 256, 7, 0, true},    // beyond the right edge: the last column shown
        {500, 10, 96, 256, 2, 0, true},
        {-5, -5, 256, 256, 0, 0, true},
        {300, 10, 320, 256, 9, 0, false},   // a picture wider than eight columns
        {10, 300, 256, 320, 0, 4, false},
        {10, 10, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const DoorCell cell = DoorCellAt(c.x, c.y, c.width, c.height);
        EXPECT_EQ(cell.valid, c.valid) << c.x << "," << c.y;
        // The column and row of an invalid cell are not compared, so callers should test valid
        // first.
        if (c.valid) {
            EXPECT_EQ(cell.column, c.column) << c.x;
            EXPECT_EQ(cell.row, c.row) << c.y;
        }
    }
}

// Division by 32 drops the fraction: -20 gives 0, where rounding down would give -1, and 95 gives
// 2.
TEST(DoorRules, TheLocationCaptionCountsCellsTowardsZero) {
    EXPECT_EQ(DoorLocationCaption(16, 16, 0), QStringLiteral("(0, 0, 0)"));
    EXPECT_EQ(DoorLocationCaption(-20, 40, 0), QStringLiteral("(0, 1, 0)"));
    EXPECT_EQ(DoorLocationCaption(-64, 95, 32), QStringLiteral("(-2, 2, 1)"));
}

}  // namespace
}  // namespace tk
