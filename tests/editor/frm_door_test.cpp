// The door dialog over CurrentObject's door: opened on a fixture door,
// typed into and clicked, then OK compared with the record, and Cancel.

#include "editor/dialogs/windows/frm_door.h"

#include "editor_test_support.h"
#include "object_dialog_test_support.h"
#include "destination_map_fixture.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_scene.h"
#include "editor/map/scripting_id_check.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/project/editor_state.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/map/windows/frm_location.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/warning_dialog.h"
#include "engine/formats/map_file.h"
#include "engine/base/settings.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace tk {
namespace {

// The fixture lays out the global state the dialog reads and writes: CurrentObject.door is the
// record under edit, and Items, MapEntries and DoorSets feed its lists. The values are picked so
// that OK has something to normalise, such as an unsnapped X and an outdated destination name.
class FrmDoorTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        // Clearing first means a test never depends on what ran before it in the same process; the
        // fields below are then set on fresh globals.
        Reset();
        MapTool = object_kind::Door;
        Maps.Resize(PreviewMapSlot);
        MapExtent = {640, 480, 96};
        // Three sets make index 1 a valid choice with a neighbour on either side.
        // TheTextureSliderNeedsTwoDoorSets replaces this list with shorter ones.
        DoorSets.resize(3);
        Items.resize(2);
        Items[0].DisplayName = QStringLiteral("Brass Key");
        Items[1].DisplayName = QStringLiteral("Iron Key");
        MapEntries.resize(2);
        // File name and display name differ for this entry, so a test can tell which of the two
        // the dialog stored or showed.
        MapEntries[0].FileName = QStringLiteral("Cave");
        MapEntries[0].DisplayName = QStringLiteral("Dark Cave");
        MapEntries[1].FileName = QStringLiteral("Town");
        MapEntries[1].DisplayName = QStringLiteral("Town");
        Door& door = CurrentObject.door;
        door.Name = QStringLiteral("Gate");
        door.Title = QStringLiteral("Old Gate");
        // Only X is off the 32 grid: 48 lies between 32 and 64, while Y and Z are already
        // multiples of 32. Snapping therefore shows in X alone.
        door.X = 48, door.Y = 64, door.Z = 32;
        door.DoorSetIndex = 1;
        door.TileX = 2, door.TileY = 1;
        door.OpenStyle = 3;
        // The slider counts in 1/32, so this amount appears as -0.25 * 32 = -8. It is also within
        // the range of style 3, which goes no higher than 0.
        door.OpenAmount = -0.25f;
        door.KeyItemIndex = 1;
        door.RequiredCode = QStringLiteral("4711");
        door.AutoCloseTime = 2500;
        // Kind holds the index into MapEntries here, so 1 is Town. The name beside it is stale on
        // purpose: OK has to replace it from the entry.
        door.Destination.Kind = 1;
        door.Destination.Name = QStringLiteral("OldTown");
        door.DestinationX = 16, door.DestinationY = 16, door.DestinationZ = 0;
        // The top byte is the opacity (0x80) and the rest is red, green, blue. The cast is needed
        // because the value exceeds the largest int32_t and is stored as a negative number.
        door.Color = int32_t(0x80112233u);
        door.Specular = 0x00445566;
        door.Shadow = 1;
        door.FlipVertical = 1;
        // The dialog lists three events, rows 0 to 2, so script 5 cannot be reached from it and
        // must come through an OK untouched.
        door.Scripts[5].Text = QStringLiteral("kept");
        EditedObjectIndex = -1;
        PlacingNewObject = true;
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    // Runs before and after each test. MapEntries and Maps are emptied by hand next to the group
    // resets, so no map read by one test is found by the next.
    static void Reset() {
        GameDataGlobals::ResetAll();
        EditorStateGlobals::Reset();
        MapEditorGlobals::ResetAll();
        ObjectDialogs::Reset();
        SettingsGlobals::Reset();
        TriggerEditorGlobals::Reset();
        MapEntries.clear();
        Maps.Resize(-1);
    }
    // QLineEdit::setText emits textChanged but not editingFinished, which Qt sends on Return or
    // loss of focus. Emitting it here runs the leaving step as well; tests that want an edit left
    // pending call setText alone.
    static void Type(QLineEdit* box, const QString& text) {
        box->setText(text);
        Q_EMIT box->editingFinished();
    }
    // The position is local to the widget. sendEvent delivers at once, so the dialog has already
    // reacted when this returns.
    static void Press(QWidget* widget, QPointF at, QEvent::Type type = QEvent::MouseButtonPress) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    // The door dialog run as the map panel runs it, with the action inside.
    static bool Run(std::function<void(frmDoor*)> action) {
        // Registered on each run because the fixture's reset clears the dialog registry. The
        // action is armed before ShowObjectDialog, which blocks until the dialog ends; the action
        // must therefore finish with OK or Cancel. The result is true for OK.
        RegisterDoorDialog();
        test::OnModal<frmDoor>(std::move(action));
        return ShowObjectDialog(object_kind::Door, nullptr);
    }
};

// The selected event's script goes to the script editor, a door script of
// that event number, and comes back only when the editor accepted it; the
// scripts no event runs pass through.
TEST_F(FrmDoorTest, EditScriptEditsTheSelectedEventsScriptOnly) {
    test::FakeScriptEditor editor;
    EXPECT_TRUE(Run([&editor](frmDoor* form) {
        auto* list = form->findChild<QListWidget*>(QStringLiteral("listEvents"));
        ASSERT_TRUE(form->buttonScript->isEnabled());
        // The row number is the event number and also the index into Scripts, so row 1 must lead
        // to a call with event 1 and could only change Scripts[1].
        list->setCurrentRow(1);
        editor.accept = false;
        form->buttonScript->click();
        EXPECT_TRUE(CurrentObject.door.Scripts[1].Text.isEmpty()) << "a cancelled edit changes nothing";
        editor.accept = true;
        list->setCurrentRow(2);
        // A double click is the second way to the same edit. The signal is emitted by hand, with
        // the row selected first as a real click would do.
        Q_EMIT list->itemDoubleClicked(list->item(2));
        // Checked inside the action because the form is only known, and only exists, while the
        // dialog runs.
        for (const auto& call : editor.calls) EXPECT_EQ(call.owner, form);
        form->buttonOK->click();
    }));
    const auto& scripts = CurrentObject.door.Scripts;
    EXPECT_EQ((std::array{scripts[0].Text, scripts[1].Text, scripts[2].Text, scripts[5].Text}),
              (std::array<QString, 4>{"", "", "edited 2", "kept"}));
    // Fatal on a wrong count, since the lines below index both calls.
    ASSERT_EQ(editor.calls.size(), 2u);
    EXPECT_EQ(editor.calls[0].kind, ScriptKindDoor);
    EXPECT_EQ(editor.calls[1].kind, ScriptKindDoor);
    EXPECT_EQ(editor.calls[0].event, 1);
    EXPECT_EQ(editor.calls[1].event, 2);
}

TEST_F(FrmDoorTest, OkWithoutAChangeKeepsTheDoorButSnapsItsPosition) {
    // A copy, not a reference: the run writes to CurrentObject.door, and a reference would compare
    // the record with itself.
    const Door before = CurrentObject.door;
    EXPECT_TRUE(Run([](frmDoor* form) { form->buttonOK->click(); }));
    const Door& door = CurrentObject.door;
    EXPECT_EQ(door.X, 32) << "48 snaps down to a multiple of 32";
    EXPECT_EQ(door.Y, 64);
    EXPECT_EQ(door.Z, 32);
    EXPECT_EQ(door.Name, before.Name);
    EXPECT_EQ(door.Title, before.Title);
    EXPECT_EQ(door.DoorSetIndex, 1);
    EXPECT_EQ(door.TileX, 2);
    EXPECT_EQ(door.TileY, 1);
    EXPECT_EQ(door.OpenStyle, 3);
    EXPECT_EQ(door.OpenAmount, -0.25f);
    EXPECT_EQ(door.KeyItemIndex, 1);
    EXPECT_EQ(door.RequiredCode, QStringLiteral("4711"));
    EXPECT_EQ(door.AutoCloseTime, 2500);
    EXPECT_EQ(door.Destination.Kind, 1);
    EXPECT_EQ(door.Destination.Name, QStringLiteral("Town")) << "the entry's current name";
    EXPECT_EQ(door.DestinationX, 16);
    EXPECT_EQ(door.Color, int32_t(0x80112233u));
    EXPECT_EQ(door.Specular, 0x00445566);
    EXPECT_EQ(door.Shadow, 1);
    EXPECT_EQ(door.FlipVertical, 1);
    EXPECT_EQ(door.FlipHorizontal, 0);
    EXPECT_EQ(door.Scripts[5].Text, QStringLiteral("kept"));
}

TEST_F(FrmDoorTest, TheControlsWriteTheDoorAndCancelReportsIt) {
    EXPECT_TRUE(Run([](frmDoor* form) {
        // The record holds 16, 16, 0, so the caption is coarser than the stored destination.
        // Showing it must not round the record: OkWithoutAChange still finds DestinationX at 16.
        EXPECT_EQ(form->buttonLocation->text(), QStringLiteral("(0, 0, 0)"));
        EXPECT_EQ(form->labelOpen->text(), QStringLiteral("Ope&n: -8"));
        // No FakeScriptEditor exists in this test, so there is nothing to edit a script with and
        // the button stays off.
        EXPECT_FALSE(form->buttonScript->isEnabled());
        ASSERT_EQ(form->listEvents->count(), 3);
        // Each coordinate goes down to a multiple of 32: 100 gives 3 * 32 = 96, 200 gives 6 * 32 =
        // 192 and 48 gives 32.
        Type(form->txtboxPos, QStringLiteral("100, 200, 48"));
        EXPECT_EQ(form->txtboxPos->text(), QStringLiteral("96, 192, 32"));
        // Set without editingFinished, so the box has not been left in the usual way when OK is
        // clicked; the value must reach the record all the same.
        form->txtboxPos->setText(QStringLiteral("-40"));
        // One more than the largest code the box takes, so leaving it brings the text back to nine
        // nines.
        Type(form->txtboxCode, QStringLiteral("1000000000"));
        EXPECT_EQ(form->txtboxCode->text(), QStringLiteral("999999999"));
        form->listOpenStyle->setCurrentIndex(2);  // "Rotate Right"
        EXPECT_EQ(form->sliderOpen->minimum(), -32);
        EXPECT_EQ(form->sliderOpen->maximum(), 32);
        // Style 2 opens both ways, so the range is -32 to 32 and 16 stands for 16 / 32 = 0.5. That
        // is exact in a float, so the check below can use plain equality.
        form->sliderOpen->setValue(16);
        // Looked up by text so the test does not rely on row order. What is stored is the index
        // into Items, 0 for this key.
        form->listItems->setCurrentIndex(form->listItems->findText(QStringLiteral("Brass Key")));
        // The row data is the MapEntries index, so this finds Cave wherever it stands in the list.
        form->listMaps->setCurrentIndex(form->listMaps->findData(0));
        // A tile is 32 wide and 64 high: 100 / 32 gives column 3 and 150 / 64 gives row 2.
        Press(form->picTiles, {100, 150});
        form->checkFlipH->click();
        form->checkShadow->click();
        form->sliderOpacity->setValue(0x40);
        form->txtboxTitle->setText(QStringLiteral("New Gate"));
        form->buttonOK->click();
    }));
    const Door& door = CurrentObject.door;
    EXPECT_EQ(door.X, 0) << "-40 is limited";
    EXPECT_EQ(door.Y, 192) << "a lone X keeps Y and Z";
    EXPECT_EQ(door.Z, 32);
    EXPECT_EQ(door.RequiredCode, QStringLiteral("999999999"));
    EXPECT_EQ(door.OpenStyle, 2);
    EXPECT_EQ(door.OpenAmount, 0.5f);
    EXPECT_EQ(door.KeyItemIndex, 0);
    EXPECT_EQ(door.Destination.Kind, 0);
    // Cave is the entry's file name; its display name is Dark Cave. The destination is stored by
    // file name.
    EXPECT_EQ(door.Destination.Name, QStringLiteral("Cave"));
    EXPECT_EQ(door.TileX, 3);
    EXPECT_EQ(door.TileY, 2);
    EXPECT_EQ(door.FlipHorizontal, 1);
    EXPECT_EQ(door.Shadow, 0);
    EXPECT_EQ(door.Color, int32_t(0x40112233u)) << "the opacity changes, the colour stays";
    EXPECT_EQ(door.Title, QStringLiteral("New Gate"));
    EXPECT_EQ(door.Name, QStringLiteral("Gate")) << "the Scripting ID follows only once editing it is allowed";

    // The second run opens on the door the first one left. Only the reported result is checked,
    // since controls may write to the record before the dialog ends.
    EXPECT_FALSE(Run([](frmDoor* form) { form->buttonCancel->click(); }));
    EXPECT_FALSE(DialogAccepted);
}

TEST_F(FrmDoorTest, DraggingOverTheTilePictureFollowsTheHeldLeftButton) {
    const auto move = [](QWidget* widget, QPointF at, Qt::MouseButtons held) {
        // Qt reports NoButton as the cause of a move and lists the held buttons separately, so the
        // picture has to look at the held ones.
        QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    EXPECT_TRUE(Run([&move](frmDoor* form) {
        QLabel* tiles = form->picTiles;
        Press(tiles, {10, 10});
        // 200 / 32 gives column 6 and 230 / 64 gives row 3, so the square's corner lands on 192,
        // 192.
        move(tiles, {200, 230}, Qt::LeftButton);
        EXPECT_EQ(form->squareTiles->pos(), QPoint(6 * 32, 3 * 64)) << "the square follows the drag";
        // Left held together with right does not count as a left drag. If it did, the square would
        // jump to tile 0, 0.
        move(tiles, {20, 20}, Qt::LeftButton | Qt::RightButton);
        move(tiles, {40, 20}, Qt::NoButton);
        // This point is in tile 2, 1, so an accepted right press would show at once in the
        // square's position.
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(70, 70), tiles->mapToGlobal(QPointF(70, 70)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tiles, &right);
        EXPECT_EQ(form->squareTiles->pos(), QPoint(6 * 32, 3 * 64))
            << "another button held, none, or a right press leave the tile";
        form->buttonOK->click();
    }));
    EXPECT_EQ(CurrentObject.door.TileX, 6);
    EXPECT_EQ(CurrentObject.door.TileY, 3);
}

TEST_F(FrmDoorTest, StylesSetTheOpenAmountsRange) {
    // As a slider position this is 0.75 * 32 = 24, above the maximum of 0 that style 3 sets, so
    // the slider starts at 0.
    CurrentObject.door.OpenAmount = 0.75f;
    EXPECT_TRUE(Run([](frmDoor* form) {
        // Style 3 keeps the amount at 0 or below.
        EXPECT_EQ(form->sliderOpen->value(), 0);
        form->listOpenStyle->setCurrentIndex(0);
        EXPECT_FALSE(form->sliderOpen->isEnabled());
        // Read before OK: choosing style 0 writes the zero to the record at once.
        EXPECT_EQ(CurrentObject.door.OpenAmount, 0);
        form->listOpenStyle->setCurrentIndex(7);  // "Squeeze Left"
        EXPECT_TRUE(form->sliderOpen->isEnabled());
        EXPECT_EQ(form->sliderOpen->minimum(), 0);
        EXPECT_EQ(form->sliderOpen->maximum(), 32);
        // A QSlider limits setValue to its range. With the minimum at 0, -10 becomes 0, and that
        // is what OK leaves in the record.
        form->sliderOpen->setValue(-10);
        form->buttonOK->click();
    }));
    EXPECT_EQ(CurrentObject.door.OpenStyle, 7);
    EXPECT_EQ(CurrentObject.door.OpenAmount, 0);
}

TEST_F(FrmDoorTest, AnUnresolvedDoorSetSurvivesUntilTheSliderMoves) {
    // An index of -2 selects none of the three sets; the id is what still identifies the wanted
    // one. A plain OK must keep both, or the reference would be lost just by opening the dialog.
    CurrentObject.door.DoorSetIndex = -2;
    CurrentObject.door.DoorSetId = UniqueId{7, 8};
    EXPECT_TRUE(Run([](frmDoor* form) { form->buttonOK->click(); }));
    EXPECT_EQ(CurrentObject.door.DoorSetIndex, -2);
    EXPECT_EQ(CurrentObject.door.DoorSetId, (UniqueId{7, 8}));

    EXPECT_TRUE(Run([](frmDoor* form) {
        // triggerAction moves the slider as a key press does. This is a real choice by the user,
        // so a valid index now replaces -2.
        form->sliderTexture->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        form->buttonOK->click();
    }));
    EXPECT_EQ(CurrentObject.door.DoorSetIndex, 1);
}

TEST_F(FrmDoorTest, LocationNeedsAValidMap) {
    CurrentObject.door.Destination.Kind = -1;
    QString message;
    EXPECT_FALSE(Run([&message](frmDoor* form) {
        EXPECT_EQ(form->listMaps->currentText(), QStringLiteral("(None)"));
        // Armed inside the action, just before the click that raises the box: the click does not
        // return until the message has been closed.
        test::OnModal<QMessageBox>([&message](QMessageBox* box) {
            message = box->text();
            box->accept();
        });
        form->buttonLocation->click();
        form->buttonCancel->click();
    }));
    EXPECT_EQ(message, QStringLiteral("You must pick a valid map first."));
    EXPECT_FALSE(Maps.Contains(PickerMapSlot)) << "no map was read";
}

TEST_F(FrmDoorTest, TheCodeBoxKeepsWhatIsNoNumber) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Zero and an empty box both mean no code, text that is no number brings back the code from
    // before, and a plain number is taken as typed.
    const Case cases[] = {{"0", ""}, {"", ""}, {"abc", "4711"}, {"42", "42"}};
    for (const Case& c : cases) {
        // Set again for each case because the pass before has stored its result. Without this,
        // "abc" would fall back to the empty code left by the second case.
        CurrentObject.door.RequiredCode = QStringLiteral("4711");
        EXPECT_TRUE(Run([&c](frmDoor* form) {
            Type(form->txtboxCode, QString::fromLatin1(c.typed));
            EXPECT_EQ(form->txtboxCode->text(), QString::fromLatin1(c.stored));
            form->buttonOK->click();
        }));
        EXPECT_EQ(CurrentObject.door.RequiredCode, QString::fromLatin1(c.stored)) << c.typed;
    }
}

TEST_F(FrmDoorTest, ThePreviewHoldsTheEditedDoorAtItsPlace) {
    EXPECT_TRUE(Run([](frmDoor* form) {
        form->checkFlipH->click();
        // The test selects the preview map and updates the scene itself, after the flip was
        // clicked, so the preview door must already carry that edit.
        ShownMap = PreviewMapSlot;
        UpdatePreviewScene();
        form->buttonOK->click();
    }));
    const GameMap& preview = Maps[PreviewMapSlot];
    ASSERT_EQ(preview.Doors.size(), 1u);
    // The record has the door at 48, 64, 32 when the dialog opens; the preview puts its door at a
    // place of its own, 32, 32, 0.
    EXPECT_EQ(preview.Doors[0].X, 32);
    EXPECT_EQ(preview.Doors[0].Y, 32);
    EXPECT_EQ(preview.Doors[0].Z, 0);
    EXPECT_EQ(preview.Doors[0].FlipHorizontal, 1);
}

TEST_F(FrmDoorTest, TheScriptingIdAsksBeforeItChangesAndMayNotBeEmpty) {
    frmDoor form;
    form.start();
    // The warning comes up inside setText, so its answer must be armed before the text changes.
    // Refusing puts the old text back into the box.
    test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdCancel->click(); });
    form.txtboxName->setText(QStringLiteral("Gate2"));
    EXPECT_EQ(form.txtboxName->text(), QStringLiteral("Gate"));
    EXPECT_EQ(CurrentObject.door.Name, QStringLiteral("Gate"));

    test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdOK->click(); });
    form.txtboxName->setText(QStringLiteral("Gate2"));
    EXPECT_EQ(CurrentObject.door.Name, QStringLiteral("Gate2"));
    // No answer is armed for this edit or the next: one consent lasts for this form. Before it, a
    // new title leaves the Scripting ID alone, as TheControlsWriteTheDoor shows.
    form.txtboxTitle->setText(QStringLiteral("Portcullis"));
    EXPECT_EQ(CurrentObject.door.Name, QStringLiteral("Portcullis")) << "once allowed, the ID follows the name";

    // The box itself accepts an empty ID; it is the OK button that refuses it with a message.
    form.txtboxName->setText(QString());
    DialogAccepted = false;
    EXPECT_EQ(test::ClickTakingMessage(form.buttonOK), QString::fromLatin1(EmptyScriptingIdMessage));
    EXPECT_FALSE(DialogAccepted);
    EXPECT_EQ(form.result(), QDialog::Rejected) << "the dialog was not closed";
}

TEST_F(FrmDoorTest, LocationReadsTheDestinationQuietlyAndTakesThePick) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    GameFolder = folder.path();
    ASSERT_TRUE(test::WriteCaveMap(QDir(folder.path())));
    // Town has no file: the box names it and no picker opens.
    QString failure;
    bool picked = false;
    // Sets PanelKind to a known value and keeps a copy, so the end of the test can show that
    // reading a map left the panel as it was.
    const int32_t panel = PanelKind = 2;
    QuitRequest = false;
    EXPECT_TRUE(Run([&failure, &picked](frmDoor* form) {
        test::OnModal<QMessageBox>([&failure](QMessageBox* box) {
            failure = box->text();
            box->accept();
        });
        // The fixture's destination is Town, and only Cave was written to the folder, so this
        // click fails and raises the message box.
        form->buttonLocation->click();
        form->listMaps->setCurrentIndex(form->listMaps->findData(0));
        test::OnModal<FrmLocation>([&picked](FrmLocation* picker) {
            // The picker works on its own map slot, so choosing a location does not touch the map
            // being edited.
            picked = picker->Pick().map == PickerMapSlot;
            picker->findChild<QPushButton*>(QStringLiteral("buttonOK"))->click();
        });
        form->buttonLocation->click();
        form->buttonOK->click();
    }));
    EXPECT_EQ(failure, QStringLiteral("The map file \"Town.qmp\" could not be found."));
    EXPECT_TRUE(picked);
    ASSERT_TRUE(Maps.Contains(PickerMapSlot));
    // The display name proves that the Cave file was the one read into the slot.
    EXPECT_EQ(Maps[PickerMapSlot].DisplayName, QStringLiteral("Dark Cave"));
    EXPECT_FALSE(QuitRequest);
    EXPECT_EQ(PanelKind, panel);
    EXPECT_EQ(CurrentObject.door.Destination.Name, QStringLiteral("Cave"));
}

TEST_F(FrmDoorTest, ColoursKeepTheOpacityAndTheGlowHasNone) {
    frmDoor form;
    form.start();
    test::OnModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x33, 0x66, 0xCC));
        dialog->accept();
    });
    form.buttonColor->click();
    // The chosen colour fills the lower three bytes, 3366CC, and the 0x80 from the fixture stays
    // on top.
    EXPECT_EQ(CurrentObject.door.Color, int32_t(0x803366CCu)) << "the stored opacity stays";
    test::OnModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    form.buttonColor->click();
    EXPECT_EQ(CurrentObject.door.Color, int32_t(0x803366CCu)) << "a cancelled choice keeps the colour";
    test::OnModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
        dialog->accept();
    });
    form.buttonSpecular->click();
    // The top byte is 0 although the chosen QColor is opaque: no opacity is stored with this
    // colour.
    EXPECT_EQ(CurrentObject.door.Specular, 0x00102030);
}

TEST_F(FrmDoorTest, TheTextureSliderNeedsTwoDoorSets) {
    for (size_t sets : {0u, 1u, 2u}) {
        DoorSets.assign(sets, DoorSet{});
        // With no sets at all, index 0 points at nothing and the form must still open. One set
        // leaves nothing to slide to, so two is the first count that enables the slider.
        CurrentObject.door.DoorSetIndex = 0;
        frmDoor form;
        form.start();
        EXPECT_EQ(form.sliderTexture->isEnabled(), sets == 2) << sets;
    }
}

}  // namespace
}  // namespace tk
