// The timer/spawn dialog: opened on a spawn point of the edited map, typed
// into and closed with OK or Cancel, against what CurrentObject then holds.

#include "editor/dialogs/windows/frm_spawn.h"

#include "object_dialog_test_support.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/warning_dialog.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>

namespace tk {
namespace {

// Each test starts from one spawn point, held both in CurrentObject and in the edited map, with an
// actor standing on it. The handler given to test::OnModal must be set before the dialog opens,
// because ShowObjectDialog returns only after the dialog has closed. Checks inside the handler see
// the form's working copy through Edited(); checks after the call see what OK or Cancel left
// behind.
class FrmSpawnTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        PanelKind = MapPanelKind;
        MapTool = object_kind::SpawnPoint;
        MapExtent = {640, 640, 128};
        SpawnPoint& s = CurrentObject.spawnPoint;
        s.Name = QStringLiteral("Spawner");
        s.Title = QStringLiteral("Wave");
        s.X = 80, s.Y = 48, s.Z = 0;
        s.InitialDelay = 1500, s.Interval = 2500, s.TickLimit = 7;
        s.PlayerDistance = 300, s.MaxSimultaneous = 3;
        Actor orc;
        orc.Name = QStringLiteral("Orc");
        // Slightly off the point in X and 10 above it in Z, yet the dialog still names this actor,
        // so the match needs no exact equality.
        orc.X = 80.4f, orc.Y = 48, orc.Z = 10;
        Maps.Resize(EditedMapSlot);
        Maps[EditedMapSlot].Actors = {orc};
        Maps[EditedMapSlot].SpawnPoints = {s};
        EditedObjectIndex = 0;
        RegisterSpawnDialog();
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() { test::ResetObjectDialogGroups(); }
};

TEST_F(FrmSpawnTest, OkStoresWhatWasTyped) {
    const SpawnPoint before = CurrentObject.spawnPoint;
    test::OnModal<FrmSpawn>([](FrmSpawn* form) {
        EXPECT_EQ(form->windowTitle(), "Timer/Spawn");
        auto* pos = test::Find<QLineEdit>(form, "txtboxPos");
        EXPECT_EQ(pos->text(), "80, 48, 0");
        EXPECT_EQ(test::Find<QLineEdit>(form, "txtboxSpawn")->text(), "Set to spawn actor \"Orc\".");
        EXPECT_EQ(test::Find<QListWidget>(form, "listEvents")->currentRow(), 1);
        // No script editor is installed in this test, so there is nothing the button could open.
        EXPECT_FALSE(test::Find<QPushButton>(form, "buttonScript")->isEnabled());
        // The record takes snapped coordinates: 100 becomes 80, 50 becomes 48 and 40 becomes 32.
        pos->setText(QStringLiteral("100, 50, 40"));
        EXPECT_EQ(form->Edited().X, 80.0f);
        EXPECT_EQ(form->Edited().Z, 32.0f);
        EXPECT_EQ(pos->text(), "100, 50, 40") << "the box keeps what was typed";
        auto* count = test::Find<QLineEdit>(form, "txtboxCount");
        test::Type(count, QStringLiteral("12000"));
        EXPECT_EQ(count->text(), "9999");
        // Text that is no number leaves the old 3 in force, whereas the empty box below is stored
        // as 0 and not as the old 300.
        test::Type(test::Find<QLineEdit>(form, "txtboxSimultaneous"), QStringLiteral("abc"));
        test::Find<QLineEdit>(form, "txtboxPlayerDistance")->setText(QString());  // left by pressing OK
        test::Find<ucTime>(form, "txtboxInterval")->setValue(4000);
        test::Find<QCheckBox>(form, "checkPaused")->setChecked(true);
        test::Find<QLineEdit>(form, "txtboxTitle")->setText(QStringLiteral("Second wave"));
        test::Click(form, "buttonOK");
    });
    ASSERT_TRUE(ShowObjectDialog(object_kind::SpawnPoint, nullptr));
    const SpawnPoint& s = CurrentObject.spawnPoint;
    // The inner parentheses are needed: without them the macro would split its arguments at the
    // commas between the braces.
    EXPECT_EQ((std::array{s.X, s.Y, s.Z}), (std::array{80.0f, 48.0f, 32.0f}));
    EXPECT_EQ(s.TickLimit, 9999);
    EXPECT_EQ(s.MaxSimultaneous, before.MaxSimultaneous);
    EXPECT_EQ(s.PlayerDistance, 0);
    EXPECT_EQ(s.Interval, 4000);
    EXPECT_EQ(s.InitialDelay, before.InitialDelay);
    EXPECT_EQ(s.Paused, 1);
    EXPECT_EQ(s.Title, "Second wave");
    EXPECT_EQ(s.Name, before.Name) << "an existing point's ID does not follow its display name";
}

// Both edits would change the record if they got through (7 to 5, and X away from 80), so the old
// values prove that Cancel drops the form's copy.
TEST_F(FrmSpawnTest, CancelLeavesTheRecord) {
    test::OnModal<FrmSpawn>([](FrmSpawn* form) {
        test::Type(test::Find<QLineEdit>(form, "txtboxCount"), QStringLiteral("5"));
        test::Find<QLineEdit>(form, "txtboxPos")->setText(QStringLiteral("300, 300"));
        test::Click(form, "buttonCancel");
    });
    EXPECT_FALSE(ShowObjectDialog(object_kind::SpawnPoint, nullptr));
    EXPECT_EQ(CurrentObject.spawnPoint.TickLimit, 7);
    EXPECT_EQ(CurrentObject.spawnPoint.X, 80.0f);
}

TEST_F(FrmSpawnTest, ANewPointTakesItsIdFromItsDisplayName) {
    PlacingNewObject = true;
    Maps[EditedMapSlot].Actors.clear();
    EditedObjectIndex = -1;
    test::OnModal<FrmSpawn>([](FrmSpawn* form) {
        EXPECT_EQ(test::Find<QLineEdit>(form, "txtboxSpawn")->text(),
                  "Place an actor on top of this object to have it be used for spawning.");
        // While the point is new, typing the display name fills the ID box as well;
        // OkStoresWhatWasTyped covers the existing point, whose ID stays.
        test::Find<QLineEdit>(form, "txtboxTitle")->setText(QStringLiteral("Gate"));
        EXPECT_EQ(test::Find<QLineEdit>(form, "txtboxName")->text(), "Gate");
        test::Click(form, "buttonOK");
    });
    EXPECT_TRUE(ShowObjectDialog(object_kind::SpawnPoint, nullptr));
    EXPECT_EQ(CurrentObject.spawnPoint.Name, "Gate");
}

TEST_F(FrmSpawnTest, AnEmptyIdKeepsTheDialogOpen) {
    // Marks the point as new, so that clearing the ID is not held up by the warning an existing ID
    // raises.
    PlacingNewObject = true;
    test::OnModal<FrmSpawn>([](FrmSpawn* form) {
        test::Find<QLineEdit>(form, "txtboxName")->setText(QString());
        QString said;
        // The message box blocks inside the click on OK, so its handler has to be set first; said
        // is filled by the time the click returns.
        test::OnModal<QMessageBox>([&said](QMessageBox* box) {
            said = box->text();
            box->accept();
        });
        test::Click(form, "buttonOK");
        EXPECT_EQ(said, "You need to give this a Scripting ID.");
        EXPECT_TRUE(form->isVisible());
        // The dialog is still open after the refused OK and must be closed here, or
        // ShowObjectDialog would never return.
        test::Click(form, "buttonCancel");
    });
    EXPECT_FALSE(ShowObjectDialog(object_kind::SpawnPoint, nullptr));
    EXPECT_EQ(CurrentObject.spawnPoint.Name, "Spawner");
}

TEST_F(FrmSpawnTest, AnExistingIdIsOnlyEditedAfterTheWarning) {
    test::OnModal<FrmSpawn>([](FrmSpawn* form) {
        auto* name = test::Find<QLineEdit>(form, "txtboxName");
        // The warning comes up from within setText, so its answer is prepared before the text
        // changes, once per attempt.
        test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdCancel->click(); });
        name->setText(QStringLiteral("Other"));
        EXPECT_EQ(name->text(), "Spawner");
        test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdOK->click(); });
        // The refusal put Spawner back, so the same text counts as a change again and raises a
        // second warning.
        name->setText(QStringLiteral("Other"));
        EXPECT_EQ(form->Edited().Name, "Other");
        test::Click(form, "buttonOK");
    });
    EXPECT_TRUE(ShowObjectDialog(object_kind::SpawnPoint, nullptr));
    EXPECT_EQ(CurrentObject.spawnPoint.Name, "Other");
}

// The selected event's script goes to the script editor, a spawn script of
// that event number, and comes back only when the editor accepted it.
TEST_F(FrmSpawnTest, EditScriptEditsTheSelectedEventsScriptOnly) {
    // Lives outside the handler so that it is in place before the dialog opens, which enables the
    // script button, and its calls can be read after closing.
    test::FakeScriptEditor editor;
    CurrentObject.spawnPoint.Scripts[2].Text = QStringLiteral("before");
    test::OnModal<FrmSpawn>([&editor](FrmSpawn* form) {
        auto* button = test::Find<QPushButton>(form, "buttonScript");
        auto* list = test::Find<QListWidget>(form, "listEvents");
        ASSERT_TRUE(button->isEnabled());
        list->setCurrentRow(2);
        editor.accept = false;
        button->click();
        EXPECT_EQ(form->Edited().Scripts[2].Text, "before") << "a cancelled edit changes nothing";
        editor.accept = true;
        Q_EMIT list->itemDoubleClicked(list->item(2));
        list->setCurrentRow(0);
        button->click();
        for (const auto& call : editor.calls) EXPECT_EQ(call.owner, form);
        test::Click(form, "buttonOK");
    });
    ASSERT_TRUE(ShowObjectDialog(object_kind::SpawnPoint, nullptr));
    const auto& scripts = CurrentObject.spawnPoint.Scripts;
    EXPECT_EQ((std::array{scripts[0].Text, scripts[1].Text, scripts[2].Text, scripts[3].Text}),
              (std::array<QString, 4>{"edited 0", "", "edited 2", ""}));
    // Three calls: row 2 declined, row 2 accepted, row 0 accepted. ASSERT stops here on another
    // count, before the loop could index past the end.
    ASSERT_EQ(editor.calls.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(editor.calls[k].kind, ScriptKindSpawn);
        EXPECT_EQ(editor.calls[k].event, (std::array{2, 2, 0})[k]);
    }
}

TEST_F(FrmSpawnTest, AnInterfaceTimerHasNoSpawnAndThreeEvents) {
    // Must be set before the form is built, because the constructor already arranges the controls
    // by it.
    PanelKind = InterfacePanelKind;
    FrmSpawn form;
    // The form is never shown, so isVisible would be false for any child; isHidden tells that this
    // group was hidden on purpose.
    EXPECT_TRUE(test::Find<QGroupBox>(&form, "frameSpawn")->isHidden());
    EXPECT_FALSE(test::Find<QLineEdit>(&form, "txtboxPlayerDistance")->isEnabled());
    EXPECT_EQ(test::Find<QListWidget>(&form, "listEvents")->count(), 3);
}

}  // namespace
}  // namespace tk
