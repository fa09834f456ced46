// The movement list dialog: steps and delays inserted in front of the
// selected entry, removed, and stored on OK only.

#include "editor/dialogs/windows/frm_movement_list.h"

#include "editor_test_support.h"

#include "editor/dialogs/movement_rules.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/validation.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tk {
namespace {

constexpr int32_t Delay(int32_t ms) { return static_cast<int32_t>(static_cast<uint32_t>(ms) | 0x80000000u); }

class FrmMovementListTest : public ::testing::Test {
protected:
    void SetUp() override { MovementGlobals::Reset(); }
    void TearDown() override { MovementGlobals::Reset(); }

    // Runs the dialog with the action inside it; whether it was accepted.
    static bool Run(std::function<void(FrmCharMove*)> action) {
        test::OnModal<FrmCharMove>(std::move(action));
        return EditMovementList(nullptr);
    }
    static QStringList Texts(const FrmCharMove* form) {
        QStringList texts;
        for (int row = 0; row < form->listMovements->count(); ++row) texts << form->listMovements->item(row)->text();
        return texts;
    }
};

TEST_F(FrmMovementListTest, ButtonsWithEachActionAndADelayAreStoredOnOK) {
    const bool accepted = Run([](FrmCharMove* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Movement"));
        EXPECT_TRUE(form->optAction[0]->isChecked());
        form->buttonMove[2]->click();  // "&Up", move and face
        form->optAction[2]->click();
        form->buttonMove[2]->click();  // face
        form->optAction[1]->click();
        form->buttonMove[15]->click();  // "Away from Player(s)", move
        // Typed into the seconds field of the time box.
        form->txtboxMoveDelay->txtTime[0]->setText(QStringLiteral("1.5"));
        Q_EMIT form->txtboxMoveDelay->txtTime[0]->editingFinished();
        form->buttonMoveDelay->click();
        EXPECT_EQ(Texts(form), (QStringList{QStringLiteral("Walk Up"), QStringLiteral("Face Up"),
                                            QStringLiteral("Move Away from Player(s)"),
                                            QStringLiteral("Delay ") + FormatDuration(1500), QString()}));
        EXPECT_EQ(form->listMovements->currentRow(), 4);
        form->buttonOK->click();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(MovementList, (std::vector<int32_t>{19, 18, 131073, Delay(1500)}));
}

TEST_F(FrmMovementListTest, StepsGoInFrontOfTheSelectionAndRemoveSkipsTheEmptyEntry) {
    MovementList = {19, Delay(250), 1 + 2 + 16384 + 1048576};
    const bool accepted = Run([](FrmCharMove* form) {
        // The numbers are kept out of the texts.
        EXPECT_EQ(Texts(form), (QStringList{QStringLiteral("Walk Up"), QStringLiteral("Delay ") + FormatDuration(250),
                                            QStringLiteral("Walk Random (SameArea)"), QString()}));
        form->buttonRemove->click();  // the empty entry: nothing
        EXPECT_EQ(form->listMovements->count(), 4);
        form->listMovements->setCurrentRow(0);
        form->buttonMove[0]->click();  // "&Left" in front of the first step
        EXPECT_EQ(form->listMovements->currentRow(), 1);
        form->listMovements->setCurrentRow(2);
        form->buttonRemove->click();  // the delay; the next step is selected
        EXPECT_EQ(form->listMovements->currentRow(), 2);
        EXPECT_EQ(form->listMovements->currentItem()->text(), QStringLiteral("Walk Random (SameArea)"));
        form->buttonOK->click();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(MovementList, (std::vector<int32_t>{7, 19, 1 + 2 + 16384 + 1048576}));

    // Reopened: the same steps in the same order, stored back unchanged.
    EXPECT_TRUE(Run([](FrmCharMove* form) {
        EXPECT_EQ(Texts(form), (QStringList{QStringLiteral("Walk Left"), QStringLiteral("Walk Up"),
                                            QStringLiteral("Walk Random (SameArea)"), QString()}));
        form->buttonOK->click();
    }));
    EXPECT_EQ(MovementList, (std::vector<int32_t>{7, 19, 1 + 2 + 16384 + 1048576}));
}

TEST_F(FrmMovementListTest, CancelKeepsTheListAndOKWithoutStepsEmptiesIt) {
    MovementList = {7, Delay(0)};
    EXPECT_FALSE(Run([](FrmCharMove* form) {
        form->listMovements->setCurrentRow(0);
        form->buttonRemove->click();
        form->buttonMove[4]->click();
        form->buttonCancel->click();
    }));
    EXPECT_EQ(MovementList, (std::vector<int32_t>{7, Delay(0)}));

    EXPECT_TRUE(Run([](FrmCharMove* form) {
        form->listMovements->setCurrentRow(0);
        form->buttonRemove->click();
        form->buttonRemove->click();
        form->buttonRemove->click();
        EXPECT_EQ(form->listMovements->count(), 1);
        form->buttonOK->click();
    }));
    EXPECT_TRUE(MovementList.empty());
}

}  // namespace
}  // namespace tk
