// The auto-movement dialog: every click changes MovementValue at once, the
// controls follow Move and Face, and the description is rebuilt on close.

#include "editor/dialogs/windows/frm_auto_movement.h"

#include "editor_test_support.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace tk {
namespace {

class FrmAutoMovementTest : public ::testing::Test {
protected:
    // The dialog keeps its state in globals such as MovementValue and MovementText, so they are
    // reset on both sides of a test to keep one from affecting the next.
    void SetUp() override { MovementGlobals::Reset(); }
    void TearDown() override { MovementGlobals::Reset(); }

    // A form started on the value.
    static void Start(FrmCharAutoMovement& form, int32_t value) {
        // start() takes no argument and fills the controls from MovementValue, so the assignment
        // has to come first.
        MovementValue = value;
        form.start();
    }
    // The two helpers differ on purpose in reading: a false result here means at least one box is
    // disabled, while a false ExtrasChecked means that neither is checked.
    static bool ExtrasEnabled(const FrmCharAutoMovement& form) {
        return form.chkExtFlag[0]->isEnabled() && form.chkExtFlag[1]->isEnabled();
    }
    static bool ExtrasChecked(const FrmCharAutoMovement& form) {
        return form.chkExtFlag[0]->isChecked() || form.chkExtFlag[1]->isChecked();
    }
};

TEST_F(FrmAutoMovementTest, StartFillsTheControlsAndTheTextWithoutChangingTheValue) {
    FrmCharAutoMovement form;
    // 1 is Move and 2 is Face. Direction option n, from 1 to 15, has the bit 2 to the power n + 1,
    // so 65536 is option 15. The extra flags are 524288 and 1048576.
    Start(form, 1 + 2 + 65536 + 1048576);
    EXPECT_TRUE(form.chkFlag[0]->isChecked());
    EXPECT_TRUE(form.chkFlag[1]->isChecked());
    EXPECT_TRUE(form.optFlag[15]->isChecked());
    EXPECT_FALSE(form.chkExtFlag[0]->isChecked());
    EXPECT_TRUE(form.chkExtFlag[1]->isChecked());
    EXPECT_EQ(MovementText, QStringLiteral("Walk Towards Player(s) (SameArea)"));
    EXPECT_EQ(MovementValue, 1 + 2 + 65536 + 1048576);
    EXPECT_FALSE(form.isVisible());

    // Extra flags without Move (never made here): shown checked but disabled, kept.
    Start(form, 4 + 524288 + 1048576);
    EXPECT_TRUE(form.chkExtFlag[0]->isChecked());
    EXPECT_TRUE(form.chkExtFlag[1]->isChecked());
    EXPECT_FALSE(form.chkExtFlag[0]->isEnabled());
    EXPECT_FALSE(form.optFlag[1]->isEnabled());
    EXPECT_EQ(MovementValue, 4 + 524288 + 1048576);
    EXPECT_EQ(MovementText, QString());

    // The text is made of the captions the controls show.
    form.chkFlag[0]->setText(QStringLiteral("&Gehen"));
    form.optFlag[7]->setText(QStringLiteral("&Runter"));
    Start(form, 1 + 256 + 524288);
    EXPECT_EQ(MovementText, QStringLiteral("Gehen Runter (NoCollide)"));

    // A field no option makes still selects one.
    Start(form, 1 + 262144);
    EXPECT_TRUE(form.optFlag[16]->isChecked());
}

TEST_F(FrmAutoMovementTest, UncheckingMoveClearsTheRestrictionsAndCheckingItAgainLeavesThemClear) {
    FrmCharAutoMovement form;
    Start(form, 1 + 2 + 16 + 524288 + 1048576);
    // click() acts as the user would, so the handlers run. Clearing Move takes both extra bits
    // with it and leaves Face and the direction, 2 + 16.
    form.chkFlag[0]->click();
    EXPECT_FALSE(ExtrasEnabled(form));
    EXPECT_FALSE(ExtrasChecked(form));
    EXPECT_EQ(MovementValue, 2 + 16);
    form.chkFlag[0]->click();
    EXPECT_TRUE(ExtrasEnabled(form));
    EXPECT_FALSE(ExtrasChecked(form));
    EXPECT_EQ(MovementValue, 1 + 2 + 16);
    form.chkExtFlag[0]->click();
    EXPECT_EQ(MovementValue, 1 + 2 + 16 + 524288);
    form.chkExtFlag[0]->click();
    EXPECT_EQ(MovementValue, 1 + 2 + 16);
}

TEST_F(FrmAutoMovementTest, NeitherMoveNorFaceSelectsNoDirectionUntilAnOptionIsChosen) {
    FrmCharAutoMovement form;
    // The direction survives as long as one of Move and Face is on. Here Move stays on while Face
    // is switched.
    Start(form, 1 + 2 + 4);
    // Face off and on keeps the direction.
    form.chkFlag[1]->click();
    form.chkFlag[1]->click();
    EXPECT_EQ(MovementValue, 1 + 2 + 4);
    EXPECT_TRUE(form.optFlag[1]->isChecked());

    form.chkFlag[0]->click();
    // Move is already off, so this click removes the last of the two. The direction bit 4 goes as
    // well, and option 0, which stands for no direction, is selected.
    form.chkFlag[1]->click();
    EXPECT_EQ(MovementValue, 0);
    EXPECT_TRUE(form.optFlag[0]->isChecked());
    EXPECT_FALSE(form.optFlag[5]->isEnabled());
    // The earlier direction is not remembered: the value becomes 2 and not 2 + 4.
    form.chkFlag[1]->click();
    EXPECT_EQ(MovementValue, 2);
    EXPECT_TRUE(form.optFlag[0]->isChecked());
    EXPECT_TRUE(form.optFlag[5]->isEnabled());
    // One direction bit at a time.
    form.optFlag[5]->click();
    EXPECT_EQ(MovementValue, 2 + 64);
    // The new direction replaces the old one: 64 is removed before 16384 is added.
    form.optFlag[13]->click();
    EXPECT_EQ(MovementValue, 2 + 16384);
    form.optFlag[0]->click();
    EXPECT_EQ(MovementValue, 2);
}

TEST_F(FrmAutoMovementTest, TheValueTheWindowClosesWithIsTheResultAndIsDescribed) {
    // The handler is set up first because ShowAutoMovement returns only after the window has
    // closed.
    test::OnModal<FrmCharAutoMovement>([](FrmCharAutoMovement* form) {
        form->chkFlag[0]->click();
        form->optFlag[3]->click();
        form->chkExtFlag[0]->click();
        form->close();
    });
    // Starting from 2, the clicks add 1 for Move, 16 for option 3 and 524288 for the first extra
    // flag. With Move and Face both set, the text speaks of walking.
    EXPECT_EQ(ShowAutoMovement(2, nullptr), 1 + 2 + 16 + 524288);
    EXPECT_EQ(MovementValue, 1 + 2 + 16 + 524288);
    EXPECT_EQ(MovementText, QStringLiteral("Walk Up (NoCollide)"));

    // Closed at once: the value stays and the text is the one start built.
    test::OnModal<FrmCharAutoMovement>([](FrmCharAutoMovement* form) { form->reject(); });
    EXPECT_EQ(ShowAutoMovement(1 + 2 + 32768, nullptr), 1 + 2 + 32768);
    EXPECT_EQ(MovementText, QStringLiteral("Walk Random (Different)"));
}

TEST_F(FrmAutoMovementTest, EditAutoMovementDescribesWithoutShowingAndKeepsTheValue) {
    // The guard must exist before the calls, so that its count of 0 at the end covers both of
    // them.
    test::ModalGuard guard;
    EXPECT_EQ(EditAutoMovement(1 + 2 + 1024 + 524288), QStringLiteral("Walk Their Left (NoCollide)"));
    EXPECT_EQ(MovementValue, 1 + 2 + 1024 + 524288);
    // A direction without Move or Face describes nothing, so the text is empty.
    EXPECT_EQ(EditAutoMovement(4), QString());
    EXPECT_EQ(guard.Shown(), 0);
}

}  // namespace
}  // namespace tk
