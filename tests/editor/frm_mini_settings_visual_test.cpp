// The visual settings panel: its controls show the display flags and the
// message box colours, each edit stores its row's colours with the row's
// opacity, and what it saves is there when the game state is read again.

#include "editor/shell/frm_mini_settings_visual.h"

#include "editor/project/colors.h"
#include "editor/shell/system_colors.h"
#include "settings_page_test_support.h"
#include "engine/model/game_state.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

using Colors = std::array<int32_t, StyleColorCount>;

// Every entry a distinct colour and alpha: entry k is alpha 0x10+k, red
// 0x20+k, green 0x40+k, blue 0x60+k.
Colors DistinctColors() {
    // Entry 0 becomes 0x10204060 and entry 5 becomes 0x15254565. As no two entries share a byte in
    // the same channel, a value stored in the wrong entry cannot go unnoticed.
    Colors colors{};
    // The index is unsigned so that the shifts into the top byte are done without a sign.
    for (uint32_t k = 0; k < colors.size(); ++k)
        colors[k] = static_cast<int32_t>(((0x10u + k) << 24) | ((0x20u + k) << 16) | ((0x40u + k) << 8) | (0x60u + k));
    return colors;
}

// The editor colour (red lowest) of entry k of DistinctColors.
int32_t EditorColorOf(uint32_t k) { return static_cast<int32_t>((0x20u + k) | ((0x40u + k) << 8) | ((0x60u + k) << 16)); }

using VisualPanel = test::SettingsPageTest;

TEST_F(VisualPanel, ControlsShowTheStoredEntriesAndPairsShowTheSecondOpacity) {
    GameSettings.StyleColors = DistinctColors();
    GameSettings.MarkActionTargets = -1;
    GameSettings.ShowFloatingNumbers = 0;
    GameSettings.DrawShadows = -1;
    frmMiniSettingsVisual panel;
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Visual Settings"));
    // The display boxes are numbered 0, 2 and 3; index 1 has none.
    EXPECT_EQ(panel.chkDisplay(1), nullptr);
    EXPECT_TRUE(panel.chkDisplay(0)->isChecked());
    EXPECT_FALSE(panel.chkDisplay(2)->isChecked());
    EXPECT_TRUE(panel.chkDisplay(3)->isChecked());

    struct Row {
        int32_t row, first, second;  // second -1: no second button
    };
    // Ten rows spread over fourteen entries: rows 2, 4, 6 and 8 hold a pair, the others a single
    // entry, so a row's number is not its entry's number from row 3 on.
    const Row rows[] = {{0, 0, -1}, {1, 1, -1}, {2, 2, 3},  {3, 4, -1},  {4, 5, 6},
                        {5, 7, -1}, {6, 8, 9},  {7, 10, -1}, {8, 11, 12}, {9, 13, -1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(ButtonColor(panel.cmdMessageBoxColor(r.row)), EditorColorOf(static_cast<uint32_t>(r.first)));
        // One slider serves both entries of a pair and shows the second one's alpha: row 2 shows
        // 0x13 from entry 3, not 0x12 from entry 2.
        const int32_t shown = r.second < 0 ? r.first : r.second;
        EXPECT_EQ(panel.sldMessageBoxOpacity(r.row)->value(), 0x10 + shown);
        if (r.second < 0) {
            EXPECT_EQ(panel.cmdMessageBoxColor2(r.row), nullptr);
        } else {
            EXPECT_EQ(ButtonColor(panel.cmdMessageBoxColor2(r.row)), EditorColorOf(static_cast<uint32_t>(r.second)));
        }
    }
    // Filling the controls changes nothing.
    EXPECT_FALSE(panel.Dirty());
    // The alphas within a pair differ here, so a slider that wrote its value back while being
    // filled would change the first entry of each pair.
    EXPECT_EQ(GameSettings.StyleColors, DistinctColors());
}

TEST_F(VisualPanel, ASliderChangesOnlyItsRowsAlphaBytes) {
    GameSettings.StyleColors = DistinctColors();
    frmMiniSettingsVisual panel;
    struct Case {
        int32_t row, opacity;
        std::vector<size_t> entries;
    };
    // The values include both ends of the byte, 0x00 and 0xFF. Row 6 sets two entries at once:
    // 0x18284868 and 0x19294969 become 0x7F284868 and 0x7F294969.
    const Case cases[] = {{3, 0x00, {4}}, {0, 0xFF, {0}}, {6, 0x7F, {8, 9}}, {9, 0x01, {13}}};
    Colors expected = DistinctColors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        panel.sldMessageBoxOpacity(c.row)->setValue(c.opacity);
        for (size_t entry : c.entries)
            expected[entry] = static_cast<int32_t>((static_cast<uint32_t>(expected[entry]) & 0xFFFFFFu) | (uint32_t(c.opacity) << 24));
        // Compares the whole array after every step, with the earlier changes kept in it, so a
        // stray write to another row fails too.
        EXPECT_EQ(GameSettings.StyleColors, expected);
    }
    EXPECT_TRUE(panel.Dirty());
}

TEST_F(VisualPanel, AColourButtonStoresThePairWithTheSlidersOpacityEvenWhenCancelled) {
    GameSettings.StyleColors = DistinctColors();
    frmMiniSettingsVisual panel;
    // Row 4 holds entries 5 and 6 with different alphas; the slider shows 6's.
    test::OnModal<QColorDialog>([](QColorDialog* shown) {
        EXPECT_EQ(shown->currentColor(), QColor(0x20 + 5, 0x40 + 5, 0x60 + 5)) << "starts at the button's colour";
        // Cancelling keeps the colour, but the row is stored all the same, which is what the next
        // checks rely on.
        shown->reject();
    });
    panel.cmdMessageBoxColor(4)->click();
    EXPECT_TRUE(panel.Dirty());
    Colors expected = DistinctColors();
    // Entry 5 takes over the slider's alpha: 0x15254565 becomes 0x16254565. Entry 6 already has
    // 0x16 and so looks untouched.
    expected[5] = ColorToArgb(EditorColorOf(5), 0x16);
    EXPECT_EQ(GameSettings.StyleColors, expected);

    test::OnModal<QColorDialog>([](QColorDialog* shown) {
        shown->setCurrentColor(QColor(0x12, 0x34, 0x56));
        static_cast<QDialog*>(shown)->accept();
    });
    panel.cmdMessageBoxColor2(4)->click();
    // The button holds the editor's order with red lowest, so red 0x12, green 0x34 and blue 0x56
    // read as 0x563412.
    EXPECT_EQ(ButtonColor(panel.cmdMessageBoxColor2(4)), 0x563412);
    // The stored form has alpha on top, then red, green and blue; the alpha is still the slider's
    // 0x16.
    expected[6] = static_cast<int32_t>(0x16123456u);
    EXPECT_EQ(GameSettings.StyleColors, expected);
}

TEST_F(VisualPanel, ADisplayClickCopiesAllThreeBoxes) {
    frmMiniSettingsVisual panel;
    // setChecked emits toggled but not clicked, and the panel stores on a click.
    panel.chkDisplay(2)->setChecked(true);  // no click: nothing yet
    EXPECT_EQ(GameSettings.ShowFloatingNumbers, 0);
    panel.chkDisplay(3)->click();
    EXPECT_TRUE(panel.Dirty());
    EXPECT_EQ(GameSettings.MarkActionTargets, 0);
    // Box 2 was set earlier without a click and is picked up now, because a click on any one box
    // stores all three.
    EXPECT_EQ(GameSettings.ShowFloatingNumbers, -1);
    EXPECT_EQ(GameSettings.DrawShadows, -1);
    panel.chkDisplay(0)->click();
    panel.chkDisplay(3)->click();
    EXPECT_EQ(GameSettings.MarkActionTargets, -1);
    // The second click on box 3 clears it again, so its flag returns to 0.
    EXPECT_EQ(GameSettings.DrawShadows, 0);
}

TEST_F(VisualPanel, SavedSettingsAreThereWhenTheStateIsReadAgain) {
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    GameFolder = game.path();
    frmMiniSettingsVisual panel;
    panel.chkDisplay(2)->click();
    panel.sldMessageBoxOpacity(7)->setValue(0x33);
    // A copy taken before the save, because reading the state back replaces the settings it is
    // compared with.
    const Colors colors = GameSettings.StyleColors;
    test::SaveQuietly(panel);
    EXPECT_FALSE(panel.Dirty());

    test::ReadSavedState();
    EXPECT_EQ(GameSettings.StyleColors, colors);
    EXPECT_EQ(GameSettings.ShowFloatingNumbers, -1);
    // Row 7 holds the single entry 10. The cast to unsigned keeps the shift from dragging a sign
    // bit down for alphas of 0x80 and above.
    EXPECT_EQ(static_cast<uint32_t>(GameSettings.StyleColors[10]) >> 24, 0x33u);
}

TEST_F(VisualPanel, FailedSaveIsReportedAndKeepsThePanelDirty) {
    frmMiniSettingsVisual panel;
    // The click sets the mark that must still be there after the failed save.
    panel.chkDisplay(0)->click();
    EXPECT_FALSE(test::FailedSaveMessage(panel, Home()).isEmpty());
    EXPECT_TRUE(panel.Dirty());
}

}  // namespace
}  // namespace tk
