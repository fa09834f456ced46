// "Input": a key or controller button picked by pressing it, a mouse
// button from the list; OK only once something is picked.

#include "editor/shell/frm_input_button.h"

#include "input_capture_fixture.h"

#include "editor/map/map_panel_state.h"
#include "engine/input/input_devices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace tk {
namespace {

class FrmInputButtonTest : public test::InputCaptureFixture {};

TEST_F(FrmInputButtonTest, OpensListeningWithNothingPicked) {
    frmInputButton dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Input"));
    // Item 0 stands for a key or gamepad button, items 1 to 8 for the mouse buttons.
    EXPECT_EQ(dialog.listControls->count(), 9);
    EXPECT_EQ(dialog.listControls->currentIndex(), 0);
    EXPECT_EQ(dialog.listControls->itemText(8), QStringLiteral("Mouse Button 8"));
    EXPECT_FALSE(dialog.buttonOK->isEnabled());
    EXPECT_TRUE(dialog.txtboxButton->isEnabled());
    EXPECT_EQ(dialog.ButtonKind, 0);
    EXPECT_EQ(dialog.tmrKey->interval(), 50);
    EXPECT_TRUE(dialog.tmrKey->isActive());
    EXPECT_NE(KeyboardDevice, nullptr);
    EXPECT_NE(JoystickDevice, nullptr);
    // The timer's handler is called by hand, so the test need not wait 50 ms for a tick.
    dialog.tmrKey_Timer();
    EXPECT_FALSE(dialog.buttonOK->isEnabled()) << "nothing down, nothing captured";
}

TEST_F(FrmInputButtonTest, CapturesTheLowestKeyBeforeAnyButton) {
    frmInputButton dialog;
    Button(4, true);
    dialog.tmrKey_Timer();
    // ButtonKind tells what was captured: 8 a controller button, 2 a key, 4 a mouse button, 0
    // nothing. The code counts from 0 but the label from 1, so code 4 reads "Button 5".
    EXPECT_EQ(dialog.ButtonKind, 8);
    EXPECT_EQ(dialog.ButtonCode, 4);
    EXPECT_EQ(dialog.txtboxButton->text(), QStringLiteral("Button 5"));
    EXPECT_TRUE(dialog.buttonOK->isEnabled());

    Key(dialog.listControls, test::NativeS, true);
    Key(dialog.listControls, test::NativeA, true);
    // Button 4 is still down here and S went down before A. The tick takes A all the same: keys
    // come before buttons, and the lower code wins, not the earlier press.
    dialog.tmrKey_Timer();
    EXPECT_EQ(dialog.ButtonKind, 2);
    EXPECT_EQ(dialog.ButtonCode, 30);
    EXPECT_EQ(dialog.txtboxButton->text(), QStringLiteral("A"));

    // Let go: the capture stays; the next key replaces it.
    Key(dialog.listControls, test::NativeA, false);
    Key(dialog.listControls, test::NativeS, false);
    Button(4, false);
    dialog.tmrKey_Timer();
    dialog.tmrKey_Timer();
    EXPECT_EQ(dialog.ButtonCode, 30);
    EXPECT_EQ(dialog.txtboxButton->text(), QStringLiteral("A"));
    Key(dialog.listControls, test::NativeUp, true);
    Key(dialog.listControls, test::NativeUp, false);
    dialog.tmrKey_Timer();
    EXPECT_EQ(dialog.ButtonCode, 0xC8) << "a tap between two ticks is seen";
}

TEST_F(FrmInputButtonTest, MouseItemsPickTheirButtonAndKeyGamepadClears) {
    frmInputButton dialog;
    // Item n gives code n - 1, so item 3 gives code 2.
    const std::pair<int, int32_t> cases[] = {{1, 0}, {3, 2}, {8, 7}};
    for (const auto& [item, code] : cases) {
        dialog.listControls->setCurrentIndex(item);
        EXPECT_EQ(dialog.ButtonKind, 4) << item;
        EXPECT_EQ(dialog.ButtonCode, code) << item;
        EXPECT_TRUE(dialog.buttonOK->isEnabled());
        EXPECT_FALSE(dialog.txtboxButton->isEnabled());
    }
    // No capture while a mouse item is chosen.
    Key(&dialog, test::NativeA, true);
    dialog.tmrKey_Timer();
    EXPECT_EQ(dialog.ButtonKind, 4);
    EXPECT_EQ(dialog.ButtonCode, 7);
    // The tick above captured nothing, yet the press is not lost: it is still pending after this
    // release, and the first tick after item 0 is chosen again takes it.
    Key(&dialog, test::NativeA, false);

    dialog.listControls->setCurrentIndex(0);
    dialog.tmrKey_Timer();  // takes the tapped A
    EXPECT_EQ(dialog.txtboxButton->text(), QStringLiteral("A"));
    // setCurrentIndex signals only a real change, so the list has to leave item 0 before going
    // back to it can clear the capture.
    dialog.listControls->setCurrentIndex(2);
    dialog.listControls->setCurrentIndex(0);
    EXPECT_EQ(dialog.ButtonKind, 0);
    EXPECT_TRUE(dialog.txtboxButton->text().isEmpty());
    EXPECT_FALSE(dialog.buttonOK->isEnabled());
}

TEST_F(FrmInputButtonTest, OkAcceptsTheCloseBoxLeavesTheAnswerAndBothReleaseTheDevices) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        // Set in each pass, since the OK pass leaves it true and the close box does not write it.
        DialogAccepted = false;
        frmInputButton dialog;
        dialog.show();
        // Without a pick OK would be disabled, and click() on a disabled button does nothing.
        dialog.listControls->setCurrentIndex(2);
        Key(&dialog, test::NativeEsc, true);  // a key to capture, not a way out
        EXPECT_TRUE(dialog.isVisible());
        if (ok)
            dialog.buttonOK->click();
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(DialogAccepted, ok);
        // The dialog object still exists here, so it is the closing that lets the devices go, not
        // the destructor.
        EXPECT_EQ(KeyboardDevice, nullptr);
        EXPECT_EQ(JoystickDevice, nullptr);
    }
}

TEST_F(FrmInputButtonTest, WithoutAnInputSystemNothingIsCaptured) {
    // Dropped before the dialog is built, so that its set-up already runs without it and the tick
    // has to cope.
    DirectInput.reset();
    frmInputButton dialog;
    Key(&dialog, test::NativeA, true);
    dialog.tmrKey_Timer();
    EXPECT_EQ(dialog.ButtonKind, 0);
    EXPECT_FALSE(dialog.buttonOK->isEnabled());
}

}  // namespace
}  // namespace tk
