/*
 * Drives the colour window and the pointer's tool tip through their own widgets. exec() blocks, so
 * each colour test hands its steps to Edit, which registers them before opening the window; they
 * run while it is open and have to end by closing it. The window's value is packed with alpha on
 * top and red above green and blue, while a button's colour has red in its lowest byte, so the
 * same red is 0x80FF0000 in one and 0x0000FF in the other.
 */
#include "editor/shell/color_dialog.h"

#include "editor/shell/system_colors.h"
#include "editor/shell/tool_tip.h"
#include "editor/shell/upgrade_notice.h"
#include "editor_test_support.h"

#include <QColorDialog>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Alpha 0x80 (128) over full red. The top bit is set, so the value is negative as an int32_t and
// needs the cast.
constexpr int32_t HalfRed = static_cast<int32_t>(0x80FF0000u);

// Opens the window on the value, runs the steps inside it, and gives the
// value it left and whether it was accepted.
template <typename Steps>
std::pair<int32_t, bool> Edit(int32_t value, Steps steps) {
    frmColor window;
    window.ColorValue = value;
    // Must come before exec(), which does not return until the window closes. Holding steps by
    // reference is fine, as it outlives that call.
    test::OnModal<frmColor>([&steps](frmColor* shown) { steps(shown); });
    const bool accepted = window.exec() == QDialog::Accepted;
    return {window.ColorValue, accepted};
}

TEST(ColorPicker, OpensOnTheValueAndGivesItBackOnOK) {
    // Copied out by the steps, because the window is local to Edit and gone once it returns. The
    // -1 start values would show that the steps never ran.
    int32_t shownColor = -1;
    int shownOpacity = -1;
    QString label;
    const auto [value, accepted] = Edit(HalfRed, [&](frmColor* window) {
        shownColor = ButtonColor(window->buttonColor);
        shownOpacity = window->sliderOpacity->value();
        label = window->lblOpacity->text();
        window->buttonOK->click();
    });
    EXPECT_EQ(shownColor, 0x0000FF) << "red, in the editor's byte order";
    EXPECT_EQ(shownOpacity, 128);
    // The ampersand marks the keyboard mnemonic and is part of the label's text.
    EXPECT_EQ(label, QStringLiteral("&Opacity: 128"));
    EXPECT_EQ(value, HalfRed);
    EXPECT_TRUE(accepted);
}

TEST(ColorPicker, TheSliderSetsTheOpacityByte) {
    const auto [value, accepted] = Edit(HalfRed, [](frmColor* window) {
        window->sliderOpacity->setValue(0);
        window->buttonOK->click();
    });
    // Only the top byte changes: 0x80FF0000 becomes 0x00FF0000, with the red kept under zero
    // opacity.
    EXPECT_EQ(value, 0x00FF0000);
    EXPECT_TRUE(accepted);
}

TEST(ColorPicker, TheColourButtonKeepsItsColourWhenTheDialogIsCancelled) {
    const auto [value, accepted] = Edit(HalfRed, [](frmColor* window) {
        // Registered before the click, because the click opens the colour dialog and returns only
        // when that has closed.
        test::OnModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
        window->buttonColor->click();
        EXPECT_EQ(ButtonColor(window->buttonColor), 0x0000FF);
        // A second handler for the second click; the first one served only the cancelled dialog.
        test::OnModal<QColorDialog>([](QColorDialog* dialog) {
            EXPECT_EQ(dialog->currentColor(), QColor(255, 0, 0)) << "starts from the button's colour";
            dialog->setCurrentColor(QColor(0, 255, 0));
            dialog->accept();
        });
        window->buttonColor->click();
        EXPECT_EQ(ButtonColor(window->buttonColor), 0x00FF00);
        window->buttonOK->click();
    });
    // The new green is joined with the opacity the slider still holds, 0x80, although the colour
    // dialog was given no alpha.
    EXPECT_EQ(value, static_cast<int32_t>(0x8000FF00u));
    EXPECT_TRUE(accepted);
}

TEST(ColorPicker, CancelAndTheCloseBoxAreNotAccepted) {
    EXPECT_FALSE(Edit(HalfRed, [](frmColor* window) { window->buttonCancel->click(); }).second);
    EXPECT_FALSE(Edit(HalfRed, [](frmColor* window) { window->close(); }).second);
}

// Each dialog answers for itself: what a dialog opened inside the window
// answered does not become the window's answer, either way round.
TEST(ColorPicker, ADialogNestedInsideDoesNotAnswerForTheWindow) {
    // All four pairs of answers are tried, so a result shared between the two dialogs fails in the
    // mixed pairs.
    for (const bool innerAccepted : {true, false}) {
        for (const bool outerAccepted : {true, false}) {
            // Neither Accepted nor Rejected, so it cannot pass for an answer.
            int innerResult = -1;
            const bool accepted = Edit(HalfRed, [&](frmColor* window) {
                // Runs its own modal loop inside the window's. As a local it is destroyed at the
                // end of the steps, before the window that is its parent.
                frmHelpNew notice(window);
                test::OnModal<frmHelpNew>([innerAccepted](frmHelpNew* shown) {
                    (innerAccepted ? shown->cmdOK : shown->cmdCancel)->click();
                });
                innerResult = notice.exec();
                (outerAccepted ? window->buttonOK : window->buttonCancel)->click();
            }).second;
            EXPECT_EQ(innerResult == QDialog::Accepted, innerAccepted);
            EXPECT_EQ(accepted, outerAccepted) << "inner accepted " << innerAccepted;
        }
    }
}

TEST(ToolTip, FollowsThePointerSizedToItsText) {
    frmToolTip tip;
    QCursor::setPos(QPoint(100, 200));
    // Read back rather than assumed, since the platform may not put the pointer exactly where it
    // was asked to.
    const QPoint pointer = QCursor::pos();
    tip.DisplaySimpleAuto(QStringLiteral("Door"));
    ASSERT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.pos(), pointer + QPoint(0, 28));
    // The tip is two pixels larger than its text box in each direction, and must stay so when a
    // longer text widens it.
    EXPECT_EQ(tip.size(), tip.txtInfo->size() + QSize(2, 2));
    const int shortWidth = tip.width();
    tip.DisplaySimpleAuto(QStringLiteral("Actor: Character Hero (12, 7)"));
    EXPECT_GT(tip.width(), shortWidth);
    EXPECT_EQ(tip.size(), tip.txtInfo->size() + QSize(2, 2));

    // An empty text moves the tip above the top of its screen. It stays visible there and keeps
    // its last text, so visibility alone does not tell whether a user can see it.
    tip.DisplaySimpleAuto(QString());
    EXPECT_TRUE(tip.isVisible()) << "hidden by moving, not closed";
    EXPECT_LT(tip.geometry().bottom(), tip.screen()->geometry().top());
    EXPECT_EQ(tip.txtInfo->text(), QStringLiteral("Actor: Character Hero (12, 7)"));
}

}  // namespace
}  // namespace tk
