// The caution before a scripting ID is edited: asked once while the dialog
// is open, its answer remembered only when it lets the edit go on.

#include "editor/shell/scripting_id.h"

#include "editor/shell/warning_dialog.h"
#include "editor_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Checks ConfirmScriptingIdEdit through both its return value and the flag its caller keeps for
// the open dialog. Answer has to be called before the question, because the modal window blocks
// until the prepared handler clicks a button; that handler also leaves the displayed text in
// shown_. Where no window is expected, a ModalGuard counts instead.
const QString Caution = QStringLiteral(
    "Are you sure you want to edit the scripting ID? If any scripts refer to this, game errors might occur unless "
    "resolved.");

class ScriptingIdEdit : public test::TemporaryHome {
protected:
    void Answer(bool proceed, bool suppress = false) {
        // The handler runs after Answer has returned, so it captures the two choices by value.
        test::OnModal<frmWarning>([this, proceed, suppress](frmWarning* dialog) {
            shown_ = dialog->lblText->text();
            dialog->chkAgain->setChecked(suppress);
            (proceed ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
    }
    QString shown_;
};

TEST_F(ScriptingIdEdit, CancelRefusesAndAsksAgainNextTime) {
    bool agreed = false;
    Answer(false);
    EXPECT_FALSE(ConfirmScriptingIdEdit(agreed));
    EXPECT_FALSE(agreed);
    EXPECT_EQ(shown_, Caution);

    // Without clearing, the second comparison could pass on the text left by the first window.
    shown_.clear();
    Answer(true);
    EXPECT_TRUE(ConfirmScriptingIdEdit(agreed));
    EXPECT_TRUE(agreed);
    EXPECT_EQ(shown_, Caution) << "asked a second time after Cancel";
}

TEST_F(ScriptingIdEdit, OnceAgreedTheDialogIsNotAskedAgain) {
    bool agreed = true;
    test::ModalGuard guard;
    EXPECT_TRUE(ConfirmScriptingIdEdit(agreed));
    EXPECT_TRUE(agreed);
    EXPECT_EQ(guard.Shown(), 0);
}

TEST_F(ScriptingIdEdit, ASuppressedCautionAgreesWithoutAWindow) {
    bool first = false;
    Answer(true, true);
    ASSERT_TRUE(ConfirmScriptingIdEdit(first));
    // A new flag stands for another dialog, so agreement can come only from the suppression chosen
    // in the first one.
    bool second = false;
    test::ModalGuard guard;
    EXPECT_TRUE(ConfirmScriptingIdEdit(second));
    EXPECT_TRUE(second);
    EXPECT_EQ(guard.Shown(), 0);
}

}  // namespace
}  // namespace tk
