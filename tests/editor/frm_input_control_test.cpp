// "Control Combination": steps appended from the chosen or captured button
// and the chosen action, delays, the last step taken away by a right click,
// the script, and the ways out.

#include "editor/shell/frm_input_control.h"

#include "input_capture_fixture.h"

#include "editor/map/map_panel_state.h"
#include "editor/project/input_steps.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/script_editor/windows/frm_script.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/warning_dialog.h"
#include "engine/model/game_state.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include "editor/script_editor/windows/script_text_view.h"
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Adds three named controls to the capture fixture. The dialog lists them after the nine fixed
// items, so they take indexes 9 to 11 of 12.
class FrmInputControlTest : public test::InputCaptureFixture {
protected:
    void SetUp() override {
        InputCaptureFixture::SetUp();
        for (const char* name : {"Jump", "Fire", "Duck"}) {
            InputControl control;
            control.Name = QString::fromLatin1(name);
            InputControls.push_back(control);
        }
    }

    // The combination as kind and code pairs, so that a test can compare all steps at once.
    // ControlId is left out and checked on its own where it matters.
    std::vector<std::pair<int32_t, int32_t>> Steps() const {
        std::vector<std::pair<int32_t, int32_t>> steps;
        for (const InputBinding& step : CurrentInputTrigger.Bindings) steps.emplace_back(step.Kind, step.Code);
        return steps;
    }

    // Sends the press alone, with no release, so whatever the click does has to happen on the
    // press. sendEvent delivers it before returning, and the result can be checked on the next
    // line.
    static void Click(QWidget* on, Qt::MouseButton button) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), on->mapToGlobal(QPointF(5, 5)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(on, &press);
    }
};

TEST_F(FrmInputControlTest, OpensOnKeyGamepadPressedAndReleasedAndOneMillisecond) {
    frmInputControl dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Control Combination"));
    ASSERT_EQ(dialog.listControls->count(), 12);
    EXPECT_EQ(dialog.listControls->itemText(9), QStringLiteral("Jump"));
    EXPECT_EQ(dialog.listControls->itemText(11), QStringLiteral("Duck"));
    EXPECT_EQ(dialog.listControls->currentIndex(), 0);
    // buttonInput[0] appends the chosen button and stays disabled until there is one;
    // buttonInput[1] appends a delay, which needs no pick.
    EXPECT_FALSE(dialog.buttonInput[0]->isEnabled());
    EXPECT_TRUE(dialog.buttonInput[1]->isEnabled());
    EXPECT_TRUE(dialog.optionAction[2]->isChecked());
    EXPECT_EQ(dialog.txtboxDelay->value(), 1);
    // The delay is in milliseconds, and the upper limit is 24 * 60 * 60 * 1000, one day.
    EXPECT_EQ(dialog.txtboxDelay->max(), 86400000);
    EXPECT_EQ(dialog.timerKey->interval(), 50);
    EXPECT_NE(KeyboardDevice, nullptr);
    EXPECT_NE(JoystickDevice, nullptr);
}

TEST_F(FrmInputControlTest, EachStepTakesTheButtonAndTheAction) {
    frmInputControl dialog;
    // Right Click, Released.
    dialog.listControls->setCurrentIndex(2);
    dialog.optionAction[1]->setChecked(true);
    dialog.buttonInput[0]->click();
    // The A key captured (typed while the delay box has the focus), Pressed,
    // then Pressed and Released.
    dialog.listControls->setCurrentIndex(0);
    // The key goes to the delay's own text field and is still captured, so capture must not depend
    // on which child has the focus.
    Key(dialog.txtboxDelay->txtTime[0], test::NativeA, true);
    dialog.timerKey_Timer();
    EXPECT_EQ(dialog.txtboxButton->text(), QStringLiteral("A"));
    EXPECT_TRUE(dialog.buttonInput[0]->isEnabled());
    dialog.optionAction[0]->setChecked(true);
    dialog.buttonInput[0]->click();
    dialog.optionAction[2]->setChecked(true);
    dialog.buttonInput[0]->click();
    // The third named control, Pressed.
    dialog.listControls->setCurrentIndex(11);
    dialog.optionAction[0]->setChecked(true);
    dialog.buttonInput[0]->click();
    // A delay of 250 whatever the action.
    dialog.txtboxDelay->setValue(250);
    dialog.buttonInput[1]->click();
    // A step's kind is the button's kind plus flags for the action: 512 pressed, 256 released. So
    // 260 is 4 + 256, a mouse button released; 514 is 2 + 512, a key pressed; 770 is 2 + 512 +
    // 256, both. A named control is kind 1 with its place in InputControls as code, here 11 - 9 =
    // 2. A delay is kind 16 with its length as code and no action flag.
    const std::vector<std::pair<int32_t, int32_t>> expected{{260, 1}, {514, 30}, {770, 30}, {1 | 512, 2}, {16, 250}};
    EXPECT_EQ(Steps(), expected);
    // A named control is stored by its place in the list alone; the id stays at its default.
    for (const InputBinding& step : CurrentInputTrigger.Bindings) EXPECT_EQ(step.ControlId, UniqueId{});
}

TEST_F(FrmInputControlTest, KeysComeBeforeButtonsAndTheLowestKeyFirst) {
    frmInputControl dialog;
    // Both buttons are down at the tick, and the lower code, 2, is the one taken.
    Button(2, true);
    Button(9, true);
    dialog.timerKey_Timer();
    EXPECT_EQ(dialog.ButtonKind, 8);
    EXPECT_EQ(dialog.ButtonCode, 2);
    EXPECT_EQ(dialog.txtboxButton->text(), QStringLiteral("Button 3"));
    Key(&dialog, test::NativeUp, true);
    // Pressed after Up but taken first, because its code 31 is lower than Up's 0xC8.
    Key(&dialog, test::NativeS, true);
    dialog.timerKey_Timer();
    EXPECT_EQ(dialog.ButtonKind, 2);
    EXPECT_EQ(dialog.ButtonCode, 31);
    // Not while a list item is chosen.
    dialog.listControls->setCurrentIndex(9);
    Key(&dialog, test::NativeA, true);
    dialog.timerKey_Timer();
    // Item 9 is the first named control, so the code is 9 - 9 = 0. The A key held down during the
    // tick changes neither value.
    EXPECT_EQ(dialog.ButtonKind, 1);
    EXPECT_EQ(dialog.ButtonCode, 0);
}

TEST_F(FrmInputControlTest, ARightClickTakesTheLastStepAwayALeftNever) {
    // The last argument is the action, with 0 for Pressed, which is why this step reads back as 2
    // + 512 = 514.
    CurrentInputTrigger.Bindings = {ButtonStep(2, 30, 0), DelayStep(5)};
    frmInputControl dialog;
    Click(dialog.picControls, Qt::LeftButton);
    EXPECT_EQ(CurrentInputTrigger.Bindings.size(), 2u);
    Click(dialog.picControls, Qt::RightButton);
    EXPECT_EQ(Steps(), (std::vector<std::pair<int32_t, int32_t>>{{514, 30}}));
    Click(dialog.picControls, Qt::RightButton);
    EXPECT_TRUE(CurrentInputTrigger.Bindings.empty());
    // One click more than there are steps: on an empty list it must simply do nothing.
    Click(dialog.picControls, Qt::RightButton);
    EXPECT_TRUE(CurrentInputTrigger.Bindings.empty());
}

TEST_F(FrmInputControlTest, OkOnAnEmptyCombinationAsksFirst) {
    frmInputControl dialog;
    dialog.show();
    QString asked;
    // The answer has to be set up before the click, because click() does not return until the
    // warning is closed. Each set-up serves one warning, so the second click needs its own.
    test::OnModal<frmWarning>([&asked](frmWarning* warning) {
        asked = warning->lblText->text();
        warning->cmdCancel->click();
    });
    dialog.buttonOK->click();
    EXPECT_EQ(asked, QStringLiteral("You currently don't have any controls applied for this combination."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(DialogAccepted);
    test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdOK->click(); });
    dialog.buttonOK->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(DialogAccepted);
    EXPECT_EQ(KeyboardDevice, nullptr);
    EXPECT_EQ(JoystickDevice, nullptr);
}

TEST_F(FrmInputControlTest, EveryOtherWayOutIsNotAccepted) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        CurrentInputTrigger.Bindings = {DelayStep(5)};
        frmInputControl dialog;
        dialog.show();
        // Starts out true, so the check below proves that each way out writes false and does not
        // merely leave the old answer.
        DialogAccepted = true;
        if (way == 0) dialog.buttonCancel->click();
        if (way == 1) dialog.close();
        if (way == 2) {
            // The focus must be away from the capture box, where Esc counts as a key and would not
            // close the dialog.
            dialog.buttonScript->setFocus();
            Key(&dialog, test::NativeEsc, false);  // the release alone closes nothing
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog.buttonScript, &esc);
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(DialogAccepted);
        EXPECT_EQ(KeyboardDevice, nullptr);
    }
    // With a step OK asks nothing.
    frmInputControl dialog;
    dialog.show();
    test::ModalGuard guard;
    dialog.buttonOK->click();
    EXPECT_TRUE(DialogAccepted);
    EXPECT_EQ(guard.Shown(), 0);
}

TEST_F(FrmInputControlTest, EnterAndEscAreKeysWhileTheCaptureBoxHasTheFocus) {
    CurrentInputTrigger.Bindings = {DelayStep(5)};
    frmInputControl dialog;
    dialog.show();
    // hasFocus() is true only in the active window, so the dialog is made active before the focus
    // is set.
    QApplication::setActiveWindow(&dialog);
    dialog.txtboxButton->setFocus();
    ASSERT_TRUE(dialog.txtboxButton->hasFocus());
    // OK gives up being the default button while the capture box has the focus, so that Enter can
    // be captured. It becomes the default again when the focus moves on.
    EXPECT_FALSE(dialog.buttonOK->isDefault());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dialog.txtboxButton, &press);
        EXPECT_TRUE(dialog.isVisible()) << key;
    }
    dialog.optionAction[0]->setFocus();
    EXPECT_TRUE(dialog.buttonOK->isDefault());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The radio button has no use for Enter, so the key goes up to the dialog, which clicks its
    // default button. The one delay step keeps OK from asking about an empty combination.
    QApplication::sendEvent(dialog.optionAction[0], &enter);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(DialogAccepted);
}

TEST_F(FrmInputControlTest, TheScriptComesBackOnlyWhenSaved) {
    CurrentInputTrigger.Script.Text = QStringLiteral("Wait 1\r\n");
    frmInputControl dialog;
    dialog.show();
    // The cancelled pass has to come first: after a save the text would no longer be "Wait 1".
    for (bool save : {false, true}) {
        SCOPED_TRACE(save);
        int32_t kind = -1;
        test::OnModal<frmScript>([&](frmScript* editor) {
            kind = editor->ScriptEditorKind;
            editor->txtboxScript->setPlainText(QStringLiteral("Wait 2"));
            if (save)
                editor->Save();
            else
                editor->buttonCancel_Click();
        });
        dialog.buttonScript->click();
        EXPECT_EQ(kind, ScriptKindInput);
        // Saving ends the last line with a line break, so "Wait 2" comes back as "Wait 2\r\n".
        EXPECT_EQ(CurrentInputTrigger.Script.Text, save ? QStringLiteral("Wait 2\r\n") : QStringLiteral("Wait 1\r\n"));
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    }
}

}  // namespace
}  // namespace tk
