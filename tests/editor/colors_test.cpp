/*
 * Checks the conversion between the editor's integer colours, Qt colours and palette entries, and
 * the colour kept on a button.
 */
#include "editor/shell/system_colors.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Highlight and button face come from the palette's active group, but grey text is the disabled
// group's text colour.
TEST(EditorColors, SystemColoursComeFromThePalette) {
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(7, 8, 9));
    EXPECT_EQ(DisplayColor(SystemHighlight, palette), QColor(1, 2, 3));
    EXPECT_EQ(DisplayColor(SystemButtonFace, palette), QColor(4, 5, 6));
    EXPECT_EQ(DisplayColor(SystemGrayText, palette), QColor(7, 8, 9));
    // An editor colour keeps red in its lowest byte.
    EXPECT_EQ(DisplayColor(0x00336699u, palette), QColor(0x99, 0x66, 0x33));
    // The way back: red 0x99 goes into the lowest byte and blue 0x33 into the third.
    EXPECT_EQ(EditorColor(QColor(0x99, 0x66, 0x33)), 0x336699);
}

TEST(EditorColors, AColourButtonGivesBackItsColourWithoutAlpha) {
    QPushButton button;
    SetButtonColor(&button, static_cast<int32_t>(0xFF0000FFu));
    EXPECT_EQ(ButtonColor(&button), 0x0000FF);
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(255, 0, 0));
}

}  // namespace
}  // namespace tk
