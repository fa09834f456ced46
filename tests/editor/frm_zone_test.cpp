// The zone dialog over its own copy of CurrentObject's zone: the blocked
// templates, the touch map and location, the triggers, and OK and Cancel
// against what CurrentObject then holds.

#include "editor/dialogs/windows/frm_zone.h"

#include "object_dialog_test_support.h"
#include "destination_map_fixture.h"

#include "editor/dialogs/trigger_globals.h"
#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/scripting_id_check.h"
#include "editor/map/windows/frm_location.h"
#include "editor/project/editor_state.h"
#include "editor/shell/controls/uc_graphic_list.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/load/map_references.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>

namespace tk {
namespace {

// Runs the zone dialog on a zone prepared in CurrentObject and compares that zone before and after
// OK or Cancel. Most tests go through Run, which registers the dialog, queues the test's action
// and opens the dialog as a modal one, and its result is true after OK and false after Cancel. Two
// tests build the form themselves and call start(), to reach states a modal run would hide. The
// dialog also uses global state such as the map list, the actor templates and the trigger lists,
// so the fixture fills and resets these around each test.
EventTrigger ZoneTrigger(const char* script) {
    EventTrigger trigger;
    trigger.Event = InternSymbol(u"Trigger.Zone.Entered");
    trigger.Script.Text = QString::fromLatin1(script);
    return trigger;
}

// Gives each test the same zone: blocked for one of two flagged templates, with one trigger and a
// destination on the second map. Tests change only the part they are about before opening the
// dialog.
class FrmZoneTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        MapTool = object_kind::Zone;
        Maps.Resize(PreviewMapSlot);
        ActorTemplates.resize(3);
        const char* names[] = {"Goblin", "Golem", "Ghost"};
        for (size_t i = 0; i < ActorTemplates.size(); ++i) ActorTemplates[i].Name = QString::fromLatin1(names[i]);
        MapEntries.resize(2);
        MapEntries[0].FileName = QStringLiteral("Cave");
        MapEntries[0].DisplayName = QStringLiteral("Dark Cave");
        MapEntries[1].FileName = QStringLiteral("Town");
        MapEntries[1].DisplayName = QStringLiteral("Town");
        Zone& zone = CurrentObject.zone;
        zone.Name = QStringLiteral("Pit");
        zone.Title = QStringLiteral("Deep Pit");
        zone.Block = 1;
        // Destination.Kind is an index into MapEntries, so 1 is Town. The deleted-map test uses -2
        // instead.
        zone.Destination.Kind = 1;
        zone.Destination.Name = QStringLiteral("Town");
        // Positions are in pixels and the location button shows tiles of 32: 160 / 32 = 5 and 96 /
        // 32 = 3, hence "(5, 3, 0)".
        zone.DestinationX = 160, zone.DestinationY = 96, zone.DestinationZ = 0;
        // One flag fewer than there are templates, so the third template has no stored flag and
        // the dialog has to supply a default for it.
        zone.TemplatePasses = {1, 0};
        zone.Triggers = {ZoneTrigger("kept")};
        EditedObjectIndex = -1;
        PlacingNewObject = false;
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        test::ResetObjectDialogGroups();
        TriggerEditorGlobals::Reset();
        MapEntries.clear();
        // Resize takes the highest index, so -1 leaves the list empty.
        Maps.Resize(-1);
    }
    // The dialog run as the map panel runs it, with the action inside.
    static bool Run(std::function<void(frmZone*)> action) {
        RegisterZoneDialog();
        // Queued first, because ShowObjectDialog does not return until the action has closed the
        // dialog. An action that clicks neither OK nor Cancel would leave it open.
        test::OnModal<frmZone>(std::move(action));
        return ShowObjectDialog(object_kind::Zone, nullptr);
    }
    // One character per template row, 'x' for checked. A check means blocked, the reverse of the
    // stored flag, where 1 lets the template pass.
    static QString Checks(const frmZone* form) {
        QString checks;
        for (int row = 0; row < form->listTemplate->count(); ++row)
            checks += form->listTemplate->item(row)->checkState() == Qt::Checked ? u'x' : u'-';
        return checks;
    }
};

TEST_F(FrmZoneTest, StartShowsTheZoneAndOkKeepsIt) {
    EXPECT_TRUE(Run([](frmZone* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Zone"));
        EXPECT_EQ(form->txtboxName->text(), QStringLiteral("Pit"));
        EXPECT_EQ(form->txtboxTitle->text(), QStringLiteral("Deep Pit"));
        EXPECT_TRUE(form->checkBlock->isChecked());
        EXPECT_FALSE(form->checkNoRect->isChecked());
        EXPECT_EQ(Checks(form), QStringLiteral("-xx")) << "passing 1, blocked 0 and the missing flag";
        EXPECT_EQ(form->listTemplate->currentRow(), 0);
        EXPECT_EQ(form->listMaps->currentText(), QStringLiteral("Town"));
        EXPECT_EQ(form->buttonLocation->text(), QStringLiteral("(5, 3, 0)"));
        EXPECT_EQ(form->utlTriggers->objectName(), QStringLiteral("utlTriggers"));
        EXPECT_EQ(form->utlTriggers->TriggerPath(), QStringLiteral("Zone"));
        EXPECT_EQ(form->utlTriggers->TriggerStyle(), 0);
        EXPECT_EQ(form->utlTriggers->listEvents->ListCount(), 1);
        // Each click flips one box, NoRect from 0 to 1 and Block from 1 to 0, so the checks after
        // OK can tell the two fields apart.
        form->checkNoRect->click();
        form->checkBlock->click();
        form->buttonOK->click();
    }));
    const Zone& zone = CurrentObject.zone;
    EXPECT_EQ(zone.Name, QStringLiteral("Pit"));
    EXPECT_EQ(zone.Block, 0);
    EXPECT_EQ(zone.NoRect, 1);
    // Two flags for three templates: OK pads the list only when a template box was changed.
    EXPECT_EQ(zone.TemplatePasses, (std::vector<uint8_t>{1, 0})) << "untouched flags stay as stored";
    EXPECT_EQ(zone.Destination.Kind, 1);
    EXPECT_EQ(zone.DestinationX, 160);
    ASSERT_EQ(zone.Triggers.size(), 1u);
    EXPECT_EQ(zone.Triggers[0].Script.Text, QStringLiteral("kept"));
}

TEST_F(FrmZoneTest, TheTemplateListShowsTheBlockedOnes) {
    CurrentObject.zone.TemplatePasses = {0, 0, 0};
    EXPECT_TRUE(Run([](frmZone* form) {
        EXPECT_EQ(Checks(form), QStringLiteral("xxx")) << "a new zone blocks every template";
        // This button unchecks every row and the one at index 0 checks them all.
        form->buttonTemplate[1]->click();
        EXPECT_EQ(Checks(form), QStringLiteral("---"));
        form->listTemplate->item(2)->setCheckState(Qt::Checked);
        form->buttonOK->click();
    }));
    // Rows 0 and 1 are unchecked and row 2 is checked again, which inverts to {1, 1, 0}.
    EXPECT_EQ(CurrentObject.zone.TemplatePasses, (std::vector<uint8_t>{1, 1, 0}));

    CurrentObject.zone.TemplatePasses.clear();
    EXPECT_TRUE(Run([](frmZone* form) {
        form->buttonTemplate[1]->click();
        form->buttonTemplate[0]->click();
        // The two buttons leave the selected row where it was.
        EXPECT_EQ(form->listTemplate->currentRow(), 0);
        form->listTemplate->item(1)->setCheckState(Qt::Unchecked);
        form->buttonOK->click();
    }));
    // Starting from no flags at all, one edit makes the stored list full length: blocked, passing,
    // blocked.
    EXPECT_EQ(CurrentObject.zone.TemplatePasses, (std::vector<uint8_t>{0, 1, 0})) << "padded to every template";
}

TEST_F(FrmZoneTest, FillingTheListChangesNoFlag) {
    CurrentObject.zone.TemplatePasses = {1};
    frmZone form;
    form.start();
    // The second start() fills a list that is already filled. Setting check states in code fires
    // the same item signals as a user's click, and if those counted as edits, OK would store {1,
    // 0, 0} in place of {1}.
    form.start();
    EXPECT_EQ(Checks(&form), QStringLiteral("-xx"));
    form.buttonOK->click();
    EXPECT_EQ(CurrentObject.zone.TemplatePasses, std::vector<uint8_t>{1}) << "the check states set by start";
}

TEST_F(FrmZoneTest, ADeletedMapRefusesTheLocation) {
    CurrentObject.zone.Destination.Kind = -2;
    CurrentObject.zone.Destination.Name = QStringLiteral("Gone");
    QString title, message;
    EXPECT_FALSE(Run([&](frmZone* form) {
        EXPECT_EQ(form->listMaps->currentText(), QStringLiteral("(Deleted)"));
        // Queued inside the running action, just before the click that raises the message, because
        // that click blocks until the box is answered.
        test::OnModal<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            message = box->text();
            box->accept();
        });
        form->buttonLocation->click();
        form->buttonCancel->click();
    }));
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_EQ(message, QStringLiteral("You must pick a valid map first."));
    EXPECT_FALSE(Maps.Contains(PickerMapSlot)) << "no map was read";
}

// The destination is read quietly: a missing file is named in a box, the
// panel's state is left alone, and a cancelled pick keeps the position.
TEST_F(FrmZoneTest, LocationReadsTheMapQuietlyAndACancelledPickKeepsThePosition) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    GameFolder = folder.path();
    // Only the Cave map gets a file. Town, the zone's current destination, has none, so the first
    // location click fails and the second succeeds.
    ASSERT_TRUE(test::WriteCaveMap(QDir(folder.path())));
    // Sets the global and keeps its value, so the check at the end shows that reading a map left
    // the panel kind alone.
    const int32_t panel = PanelKind = 2;
    QuitRequest = false;
    QString failure;
    int picks = 0;
    EXPECT_TRUE(Run([&](frmZone* form) {
        test::OnModal<QMessageBox>([&failure](QMessageBox* box) {
            failure = box->text();
            box->accept();
        });
        form->buttonLocation->click();  // Town has no file
        // The entries carry their map index as item data, and 0 is Cave. Looking it up by data
        // keeps the test independent of other rows in the box.
        form->listMaps->setCurrentIndex(form->listMaps->findData(0));
        test::OnModal<FrmLocation>([&picks](FrmLocation* picker) {
            // Counts a pick only if the picker opened on the separate picker slot and at the
            // stored x of 160. The count also shows that the picker appeared at all, since a
            // handler that never ran would leave it at 0.
            picks += picker->Pick().map == PickerMapSlot && picker->Pick().x == 160 ? 1 : 0;
            picker->reject();
        });
        form->buttonLocation->click();
        EXPECT_EQ(form->buttonLocation->text(), QStringLiteral("(5, 3, 0)"));
        form->buttonOK->click();
    }));
    EXPECT_EQ(failure, QStringLiteral("The map file \"Town.qmp\" could not be found."));
    EXPECT_EQ(picks, 1);
    ASSERT_TRUE(Maps.Contains(PickerMapSlot));
    EXPECT_EQ(Maps[PickerMapSlot].DisplayName, QStringLiteral("Dark Cave"));
    EXPECT_FALSE(QuitRequest);
    EXPECT_EQ(PanelKind, panel);
    // The map choice and the position are separate: the new map is kept through OK even though the
    // pick was cancelled, and the position stays at 160.
    EXPECT_EQ(CurrentObject.zone.Destination.Kind, 0);
    EXPECT_EQ(CurrentObject.zone.Destination.Name, QStringLiteral("Cave"));
    EXPECT_EQ(CurrentObject.zone.DestinationX, 160);
}

TEST_F(FrmZoneTest, TriggersReachTheZoneOnlyThroughOk) {
    TriggerClipboard = ZoneTrigger("pasted");
    TriggerClipboardFilled = true;
    const auto paste = [](frmZone* form) {
        EXPECT_TRUE(InheritedTriggers.empty());
        form->utlTriggers->MDIParent_mnuEditPaste();
        // The zone's own trigger plus the pasted one. The list control edits CurrentTriggers, and
        // the zone sees that list only when OK copies it back.
        EXPECT_EQ(CurrentTriggers.size(), 2u);
    };
    EXPECT_FALSE(Run([&paste](frmZone* form) {
        paste(form);
        form->buttonCancel->click();
    }));
    ASSERT_EQ(CurrentObject.zone.Triggers.size(), 1u) << "Cancel leaves the zone's triggers";

    // A leftover from some earlier dialog. The paste helper expects the list to be empty, so
    // opening the zone dialog has to clear it.
    InheritedTriggers = {ZoneTrigger("stale")};
    EXPECT_TRUE(Run([&paste](frmZone* form) {
        paste(form);
        form->buttonOK->click();
    }));
    ASSERT_EQ(CurrentObject.zone.Triggers.size(), 2u);
    EXPECT_EQ(CurrentObject.zone.Triggers[1].Script.Text, QStringLiteral("pasted"));
}

TEST_F(FrmZoneTest, AnEmptyScriptingIdKeepsTheDialogOpen) {
    // While a new object is placed, the ID box follows the title box, which is why "Lava" turns up
    // in both.
    PlacingNewObject = true;
    CurrentObject.zone.Name.clear();
    frmZone form;
    form.start();
    form.txtboxTitle->setText(QStringLiteral("Lava"));
    EXPECT_EQ(form.txtboxName->text(), QStringLiteral("Lava")) << "a new zone's ID follows its name";
    // Emptied after the title was set, since typing the title would fill it again.
    form.txtboxName->setText(QString());
    DialogAccepted = false;
    EXPECT_EQ(test::ClickTakingMessage(form.buttonOK), QString::fromLatin1(EmptyScriptingIdMessage));
    EXPECT_FALSE(DialogAccepted);
    // A QDialog's result is Rejected until accept() runs, so together with DialogAccepted this
    // shows that OK did not go through.
    EXPECT_EQ(form.result(), QDialog::Rejected) << "the dialog was not closed";
    // OK copies the form into CurrentObject before it checks the ID, so a refused OK has already
    // changed it.
    EXPECT_EQ(CurrentObject.zone.Title, QStringLiteral("Lava")) << "CurrentObject holds the copy";
}

}  // namespace
}  // namespace tk
