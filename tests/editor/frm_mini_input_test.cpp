// The input triggers panel on a small project: the side bar alone without
// sets, adding a set, the scripting ID following the display name until
// Save, removing a set after the question and saving the numbered files,
// combinations added and edited through the Control Combination dialog, the
// Edit menu and the keys on the list, export, a failed save, the layout.

#include "editor/shell/frm_mini_input.h"

#include "editor/map/map_panel_state.h"
#include "editor/project/default_records.h"
#include "editor/project/input_sets_page.h"
#include "editor/shell/controls/uc_graphic_list.h"
#include "editor/shell/controls/wheel_hook.h"
#include "editor/shell/frm_input_control.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/warning_dialog.h"
#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/formats/input_set_file.h"
#include "engine/model/resources.h"
#include "program_support.h"
#include "settings_page_test_support.h"
#include "widget_driving.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tk {
namespace {

// These tests work the input triggers panel through its widgets, the main window's Edit menu and
// key events, then check the global InputSets, the trigger clipboard and the numbered files in a
// temporary folder. Most fill InputSets with Sets before they construct the panel, which shows
// what it finds there. The panel and the Control Combination dialog share CurrentInputTrigger, so
// a test plays the user by writing to it while the dialog is open. Dialog answers are queued
// before the action that opens the dialog, because that action does not return until it closes.
constexpr int32_t KeyPressed = 2 | 512;

InputBinding Step(int32_t kind, int32_t code) { return {.Kind = kind, .Code = code}; }

void AnswerWarning(bool proceed) {
    // The choice is captured by value because the handler runs after this function has returned.
    test::OnModal<frmWarning>([proceed](frmWarning* warning) { (proceed ? warning->cmdOK : warning->cmdCancel)->click(); });
}

void AnswerQuestion(QMessageBox::StandardButton answer, QString* title = nullptr, QString* text = nullptr) {
    // The pointers are copied, not the strings, so title and text must live until the box has been
    // answered. The answer must be one of the buttons that the box has.
    test::OnModal<QMessageBox>([=](QMessageBox* box) {
        if (title) *title = box->windowTitle();
        if (text) *text = box->text();
        box->button(answer)->click();
    });
}

// Answers the Control Combination dialog: its combination gets the steps
// (when given), then OK or Cancel.
void AnswerCombination(bool ok, std::vector<InputBinding> steps = {}) {
    test::OnModal<frmInputControl>([ok, steps](frmInputControl* dialog) {
        // Replaces the whole list of steps. With Cancel this gives the panel a changed combination
        // that it has to discard.
        if (!steps.empty()) CurrentInputTrigger.Bindings = steps;
        (ok ? dialog->buttonOK : dialog->buttonCancel)->click();
    });
}

// Answers the save-file dialog with the path, noting its caption.
void AnswerSaveDialog(const QString& chosen, QString* caption = nullptr) {
    test::OnModal<QFileDialog>([chosen, caption](QFileDialog* shown) {
        if (caption) *caption = shown->windowTitle();
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // An entry selected in the listing would be taken before the typed path, so the selection
        // is cleared.
        for (auto* view : shown->findChildren<QAbstractItemView*>()) view->clearSelection();
        edit->setText(chosen);
        // Called through QDialog because QFileDialog makes accept protected.
        static_cast<QDialog*>(shown)->accept();
    });
}

void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    // sendEvent delivers the key directly and returns once it has been handled, so the widget
    // needs no focus.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

class InputPanel : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        ResetInput();
        BuildDefaultRecords();
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
    }
    void TearDown() override {
        ResetInput();
        SettingsPageTest::TearDown();
    }
    // The clipboard and the dialog's state are global and outlive a panel. They are reset before
    // and after each test so that none starts with a filled clipboard.
    static void ResetInput() {
        InputTriggerClipboardGlobals::Reset();
        InputControlDialogGlobals::Reset();
    }

    // Sets 0 to count - 1 named "Set<i>", saved before; set i has i + 1
    // combinations, combination k one key step of code 10 i + k.
    static void Sets(int32_t count) {
        // Replaces earlier sets, so a loop can call this again for a fresh start. Sets(3) gives
        // the codes 0, then 10 and 11, then 20, 21 and 22, so a first code tells which combination
        // it belongs to.
        InputSets.assign(size_t(count), InputSet{});
        for (int32_t i = 0; i < count; ++i) {
            InputSet& set = InputSets[size_t(i)];
            // A different fill byte per set keeps the IDs distinct: 0x60, 0x61, 0x62 and so on.
            set.Id = FilledUniqueId(uint8_t(0x60 + i));
            set.Name = set.DisplayName = QStringLiteral("Set%1").arg(i);
            for (int32_t k = 0; k <= i; ++k) {
                set.Triggers.emplace_back();
                set.Triggers.back().Bindings = {Step(KeyPressed, 10 * i + k)};
            }
        }
    }
    QString Path(int32_t n) const { return InputSetFilePath(game_.path(), n); }
    // Leaves an empty file. A size of 0 later shows that a save did not write it, and a larger one
    // that it did.
    void Touch(int32_t n) const {
        QFile file(Path(n));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    static int32_t FirstCode(int32_t set, int32_t trigger) {
        // at throws on a combination without steps, so reading an empty one fails the test.
        return InputSets[size_t(set)].Triggers[size_t(trigger)].Bindings.at(0).Code;
    }

    QTemporaryDir game_;
};

TEST_F(InputPanel, WithoutSetsOnlyTheSideBarShowsAndAddMakesAnInputSet) {
    frmMiniInput panel;
    for (QWidget* control : std::initializer_list<QWidget*>{panel.txtboxTitle, panel.txtboxName, panel.txtInfoTitle,
                                                            panel.txtInfoName, panel.uglControls,
                                                            panel.buttonAddControl, panel.buttonEdit})
        EXPECT_FALSE(control->isVisibleTo(&panel)) << control->objectName().toStdString();
    EXPECT_TRUE(panel.picSideBar->isVisibleTo(&panel));
    EXPECT_FALSE(panel.buttonRemove->isEnabled());
    EXPECT_EQ(panel.listItems->count(), 0);

    panel.buttonAdd->click();
    ASSERT_EQ(InputSets.size(), 1u);
    EXPECT_TRUE(panel.txtboxTitle->isVisibleTo(&panel));
    EXPECT_TRUE(panel.uglControls->isVisibleTo(&panel));
    EXPECT_TRUE(panel.buttonRemove->isEnabled());
    EXPECT_EQ(panel.listItems->currentRow(), 0);
    EXPECT_EQ(panel.listItems->item(0)->text(), QStringLiteral("Input Set"));
    EXPECT_EQ(panel.txtboxTitle->text(), QStringLiteral("Input Set"));
    EXPECT_EQ(panel.txtboxName->text(), QStringLiteral("Input Set"));
    EXPECT_EQ(panel.uglControls->ListCount(), 0);
    EXPECT_TRUE(panel.Dirty());
    EXPECT_TRUE(InputSets[0].Changed);

    panel.buttonAdd->click();
    EXPECT_EQ(panel.listItems->count(), 2);
    EXPECT_EQ(panel.listItems->currentRow(), 1);
    // Two sets added in a row must be told apart by their IDs.
    EXPECT_NE(InputSets[0].Id, InputSets[1].Id);
}

TEST_F(InputPanel, DisplayNameDrivesTheScriptingIdUntilSaveThenTheIdAsks) {
    frmMiniInput panel;
    panel.buttonAdd->click();
    panel.txtboxTitle->setText(QStringLiteral("Walking"));
    EXPECT_EQ(InputSets[0].DisplayName, QStringLiteral("Walking"));
    // The ID of a new set is still editable, so the display name is copied into it.
    EXPECT_EQ(InputSets[0].Name, QStringLiteral("Walking"));
    EXPECT_EQ(panel.listItems->item(0)->text(), QStringLiteral("Walking"));
    {
        // Saving must not raise a message box or a warning.
        test::ModalGuard none;
        panel.Save();
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_FALSE(panel.Dirty());
    EXPECT_FALSE(InputSets[0].IdEditable);
    EXPECT_TRUE(QFile::exists(Path(0)));

    panel.txtboxTitle->setText(QStringLiteral("Running"));
    // The save locked the ID, so it keeps "Walking" although the display name moves on.
    EXPECT_EQ(InputSets[0].Name, QStringLiteral("Walking"));
    EXPECT_EQ(panel.txtboxName->text(), QStringLiteral("Walking"));
    EXPECT_TRUE(InputSets[0].Changed);
    AnswerWarning(true);
    panel.txtboxName->setText(QStringLiteral("Run"));
    EXPECT_EQ(InputSets[0].Name, QStringLiteral("Run"));
    // Accepting the warning makes the ID editable again.
    EXPECT_TRUE(InputSets[0].IdEditable);
}

TEST_F(InputPanel, RefusedScriptingIdEditRestoresTheIdWithTheCaretAtItsEnd) {
    Sets(2);
    frmMiniInput panel;
    AnswerWarning(false);
    panel.txtboxName->setText(QStringLiteral("Other"));
    EXPECT_EQ(panel.txtboxName->text(), QStringLiteral("Set0"));
    // "Set0" has 4 characters, so the caret is at the end.
    EXPECT_EQ(panel.txtboxName->cursorPosition(), 4);
    EXPECT_EQ(InputSets[0].Name, QStringLiteral("Set0"));
    // Putting the old text back changes the box, but must not count as an edit of the set.
    EXPECT_FALSE(panel.Dirty());
    EXPECT_FALSE(InputSets[0].Changed);
}

TEST_F(InputPanel, SelectingASetShowsItsNamesAndCombinations) {
    Sets(3);
    frmMiniInput panel;
    EXPECT_EQ(panel.listItems->count(), 3);
    // Set i has i + 1 combinations, so the first set shows 1 and the third, below, shows 3.
    EXPECT_EQ(panel.uglControls->ListCount(), 1);
    EXPECT_EQ(panel.uglControls->ListIndex(), 0);
    panel.listItems->setCurrentRow(2);
    EXPECT_EQ(panel.txtboxTitle->text(), QStringLiteral("Set2"));
    EXPECT_EQ(panel.txtboxName->text(), QStringLiteral("Set2"));
    EXPECT_EQ(panel.uglControls->ListCount(), 3);
    // Selecting a set loads its names into the edit boxes, which must not count as editing them.
    EXPECT_FALSE(panel.Dirty());
}

TEST_F(InputPanel, RemovingASetAsksThenSaveWritesTheMovedSetAndDeletesTheFilesPastTheEnd) {
    Sets(3);
    // Files 0 to 2 belong to the three sets. File 3 is a stray past the end, which the save has to
    // delete as well.
    for (int32_t n = 0; n < 4; ++n) Touch(n);
    frmMiniInput panel;
    panel.listItems->setCurrentRow(1);
    QString title, text;
    // Cancel comes first, to show that the question alone changes nothing.
    AnswerQuestion(QMessageBox::Cancel, &title, &text);
    panel.buttonRemove->click();
    EXPECT_EQ(title, QStringLiteral("Delete Resource"));
    EXPECT_EQ(text, QStringLiteral("Are you sure you want to delete the selected resource?"));
    EXPECT_EQ(InputSets.size(), 3u);
    EXPECT_FALSE(panel.Dirty());

    AnswerQuestion(QMessageBox::Ok);
    panel.buttonRemove->click();
    ASSERT_EQ(InputSets.size(), 2u);
    EXPECT_EQ(panel.listItems->count(), 2);
    // The row number stays at 1, where Set2 has moved up from index 2.
    EXPECT_EQ(panel.listItems->currentRow(), 1);
    EXPECT_EQ(panel.txtboxTitle->text(), QStringLiteral("Set2"));
    EXPECT_TRUE(panel.Dirty());
    // Set 0 kept its index and is not marked. The moved set now belongs in another file, so it is.
    EXPECT_FALSE(InputSets[0].Changed);
    EXPECT_TRUE(InputSets[1].Changed);
    test::SaveQuietly(panel);
    // The marked set was written into file 1, while file 0 is still the empty one from Touch.
    // Files 2 and 3 lie past the two remaining sets and are gone.
    EXPECT_GT(QFileInfo(Path(1)).size(), 0);
    EXPECT_EQ(QFileInfo(Path(0)).size(), 0);
    EXPECT_FALSE(QFile::exists(Path(2)));
    EXPECT_FALSE(QFile::exists(Path(3)));
    EXPECT_FALSE(panel.Dirty());
    EXPECT_FALSE(InputSets[1].Changed);
}

TEST_F(InputPanel, RemovingTheOnlySetLoadsThePanelEmptyAndSaveDeletesFileZero) {
    Sets(1);
    Touch(0);
    frmMiniInput panel;
    AnswerQuestion(QMessageBox::Ok);
    panel.buttonRemove->click();
    EXPECT_TRUE(InputSets.empty());
    EXPECT_EQ(panel.listItems->count(), 0);
    EXPECT_FALSE(panel.uglControls->isVisibleTo(&panel));
    EXPECT_FALSE(panel.buttonRemove->isEnabled());
    // With no set to show, the list is hidden and must not keep the mouse wheel hook.
    EXPECT_EQ(WheelHookedWindow(), nullptr);
    test::SaveQuietly(panel);
    // Even with no sets left, the save has to delete the old file 0.
    EXPECT_FALSE(QFile::exists(Path(0)));
}

TEST_F(InputPanel, EditCopiesTheCombinationBackOnlyWhenAccepted) {
    Sets(1);
    frmMiniInput panel;
    // Cancel with changed steps: the set must keep its first code 0, not 250.
    AnswerCombination(false, {Step(16, 250)});
    panel.buttonEdit->click();
    EXPECT_EQ(FirstCode(0, 0), 0);
    EXPECT_FALSE(panel.Dirty());

    EXPECT_EQ(WheelHookedWindow(), panel.uglControls);
    // Starts as non-null, so that the null check below fails if the dialog never opens.
    QWidget* hookedMeanwhile = panel.uglControls;
    test::OnModal<frmInputControl>([&hookedMeanwhile](frmInputControl* dialog) {
        // The panel gives up the wheel hook while the dialog is open and takes it back afterwards.
        hookedMeanwhile = WheelHookedWindow();
        CurrentInputTrigger.Bindings = {Step(16, 250), Step(KeyPressed, 30)};
        dialog->buttonOK->click();
    });
    panel.buttonEdit->click();
    EXPECT_EQ(hookedMeanwhile, nullptr);
    EXPECT_EQ(WheelHookedWindow(), panel.uglControls);
    ASSERT_EQ(InputSets[0].Triggers[0].Bindings.size(), 2u);
    EXPECT_EQ(FirstCode(0, 0), 250);
    EXPECT_TRUE(panel.Dirty());
    EXPECT_TRUE(InputSets[0].Changed);
}

TEST_F(InputPanel, CancelOnAJustAddedCombinationKeepsTheEmptyCombination) {
    Sets(1);
    frmMiniInput panel;
    // Adding opens the dialog at once. Cancel discards the step, but the new combination stays in
    // the set without steps, so the set has changed all the same.
    AnswerCombination(false, {Step(16, 5)});
    panel.buttonAddControl->click();
    ASSERT_EQ(InputSets[0].Triggers.size(), 2u);
    EXPECT_TRUE(InputSets[0].Triggers[1].Bindings.empty());
    EXPECT_EQ(panel.uglControls->ListCount(), 2);
    EXPECT_EQ(panel.uglControls->ListIndex(), 1);
    EXPECT_TRUE(panel.Dirty());
    EXPECT_TRUE(InputSets[0].Changed);
}

TEST_F(InputPanel, EditMenuStatesAndCutPasteAcrossSets) {
    Sets(2);
    mdiMain main;
    // Declared after the main window, so the panel is destroyed before the window it was built on.
    frmMiniInput panel(&main);
    panel.show();
    // Called directly, in place of opening the menu, to bring the states of its items up to date.
    main.mnuEdit_Click();
    EXPECT_FALSE(main.mnuEditUndo->isEnabled());
    EXPECT_FALSE(main.mnuEditRedo->isEnabled());
    EXPECT_TRUE(main.mnuEditCut->isEnabled());
    EXPECT_TRUE(main.mnuEditEdit->isEnabled());
    // Nothing has been cut or copied yet, so there is nothing to paste.
    EXPECT_FALSE(main.mnuEditPaste->isEnabled());

    main.mnuEditCut->trigger();
    EXPECT_TRUE(InputTriggerClipboardFilled);
    EXPECT_TRUE(InputSets[0].Triggers.empty());
    EXPECT_EQ(panel.uglControls->ListCount(), 0);
    // The cut took the only combination, so no index is left to select.
    EXPECT_EQ(panel.uglControls->ListIndex(), -1);
    // Called again so that the states follow the emptied list and the filled clipboard: Copy and
    // Delete go off, Paste comes on.
    main.mnuEdit_Click();
    EXPECT_FALSE(main.mnuEditCopy->isEnabled());
    EXPECT_FALSE(main.mnuEditDelete->isEnabled());
    EXPECT_TRUE(main.mnuEditPaste->isEnabled());

    // Also clears the mark that the cut left on set 0, so the last checks show that pasting marks
    // set 1 alone.
    panel.SetDirty(false);
    panel.listItems->setCurrentRow(1);
    main.mnuEditPaste->trigger();
    // Pasting does not empty the clipboard, so a second paste works too. Set 1 grows from 2
    // combinations to 4, and the last one pasted, index 3, is selected.
    main.mnuEditPaste->trigger();
    ASSERT_EQ(InputSets[1].Triggers.size(), 4u);
    // Code 0 comes from set 0. The set's own combinations have the codes 10 and 11.
    EXPECT_EQ(FirstCode(1, 2), 0);
    EXPECT_EQ(FirstCode(1, 3), 0);
    EXPECT_EQ(panel.uglControls->ListIndex(), 3);
    EXPECT_TRUE(panel.Dirty());
    EXPECT_TRUE(InputSets[1].Changed);
    EXPECT_FALSE(InputSets[0].Changed);

    // Hidden, the panel takes no more Edit-menu events.
    panel.hide();
    main.mnuEditPaste->trigger();
    EXPECT_EQ(InputSets[1].Triggers.size(), 4u);
}

TEST_F(InputPanel, KeysOnTheListRunTheEditCommandsWithTheirModifiers) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool copied;
        // Combinations left in set 1, which starts with two.
        size_t left;
    };
    // Copying leaves 2 and cutting leaves 1. Ctrl+Shift+C must do nothing, so the modifiers have
    // to match exactly there, while Shift+Delete works like Delete and leaves the clipboard alone.
    const Case cases[] = {
        {Qt::Key_C, Qt::ControlModifier, true, 2},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false, 2},
        {Qt::Key_X, Qt::ControlModifier, true, 1},
        {Qt::Key_Delete, Qt::ShiftModifier, false, 1},
        {Qt::Key_Delete, Qt::NoModifier, false, 1},
        {Qt::Key_V, Qt::ControlModifier, false, 2},
    };
    for (const Case& c : cases) {
        // The sets and the clipboard are rebuilt for each key, so no case depends on the one
        // before.
        Sets(2);
        InputTriggerClipboardGlobals::Reset();
        mdiMain main;
        frmMiniInput panel(&main);
        panel.listItems->setCurrentRow(1);
        if (c.key == Qt::Key_V) CopyInputTrigger(InputSets[0].Triggers[0]);
        // Pasting must work without a selected combination, too.
        if (c.key == Qt::Key_V) panel.uglControls->setListIndex(-1);
        SendKey(panel.uglControls, c.key, c.modifiers);
        // For the paste case the expected count is 3: the two combinations of set 1 and the pasted
        // one.
        const size_t expected = c.key == Qt::Key_V ? 3 : c.left;
        EXPECT_EQ(InputSets[1].Triggers.size(), expected) << c.key << " " << int(c.modifiers);
        EXPECT_EQ(InputTriggerClipboardFilled, c.copied || c.key == Qt::Key_V) << c.key << " " << int(c.modifiers);
    }
}

TEST_F(InputPanel, RightButtonReleaseShowsTheEditMenuWithEditAsDefault) {
    Sets(1);
    mdiMain main;
    frmMiniInput panel(&main);
    panel.resize(300, 200);
    panel.show();
    QAction* defaultItem = nullptr;
    // Queued before the mouse events, as the menu blocks until an item has been picked or it is
    // closed.
    test::OnPopup([&](QMenu* menu) {
        EXPECT_EQ(menu, main.mnuEdit);
        defaultItem = menu->defaultAction();
        test::PickFromMenu(menu, main.mnuEditCopy->text());
    });
    // The combinations are drawn on this inner widget, so the mouse events go there and not to the
    // list around it.
    QWidget* surface = panel.uglControls->picControls;
    test::SendMouse(surface, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    // For a release, Qt reports the buttons still held down, so the last argument is NoButton.
    test::SendMouse(surface, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(defaultItem, main.mnuEditEdit);
    // The same menu serves the menu bar, so Edit is the default item just while the popup is up.
    EXPECT_EQ(main.mnuEdit->defaultAction(), nullptr);
    // Picking Copy from the popup ran the command.
    EXPECT_TRUE(InputTriggerClipboardFilled);
}

TEST_F(InputPanel, EditMenuEditOpensTheDialogOnTheTimersFirstTick) {
    Sets(1);
    mdiMain main;
    frmMiniInput panel(&main);
    panel.MDIParent_mnuEditEdit();
    EXPECT_TRUE(panel.timerEditEdit->isActive());
    // The call has merely started the timer. The dialog is not open yet, so its answer can still
    // be queued below.
    EXPECT_EQ(FirstCode(0, 0), 0);
    AnswerCombination(true, {Step(16, 77)});
    QElapsedTimer clock;
    // The wait is limited to 4 seconds, so a timer that never fires fails the test instead of
    // hanging it.
    clock.start();
    while (FirstCode(0, 0) != 77 && clock.elapsed() < 4000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(FirstCode(0, 0), 77);
    // The timer stops after its first tick, so the dialog does not open again and again.
    EXPECT_FALSE(panel.timerEditEdit->isActive());
}

TEST_F(InputPanel, ExportWritesTheSetWithTheExtensionAddedUnderTheChosenName) {
    Sets(2);
    frmMiniInput panel;
    panel.listItems->setCurrentRow(1);
    // Just the scripting ID is changed; the display name stays "Set1". The caption therefore shows
    // which of the two the export uses.
    InputSets[1].Name = QStringLiteral("Keys");
    const QString chosen = Home() + QStringLiteral("/exported");
    QString caption;
    AnswerSaveDialog(chosen, &caption);
    panel.buttonExport->click();
    EXPECT_EQ(caption, QStringLiteral("Export Keys"));
    QFile file(chosen + QStringLiteral(".qin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Reading the file back with the engine's own reader checks the content as well as the file's
    // existence.
    const InputSet read = ReadInputSetRecord(Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(read.Name, QStringLiteral("Keys"));
    EXPECT_EQ(read.Triggers.size(), 2u);
    // Writing a copy elsewhere leaves the panel as it was.
    EXPECT_FALSE(panel.Dirty());
}

TEST_F(InputPanel, FailedExportIsReported) {
    Sets(1);
    frmMiniInput panel;
    const QString chosen = UnwritableFolder() + QStringLiteral("/keys");
    AnswerSaveDialog(chosen);
    // The box comes after the file dialog, which is no message box.
    QString shown;
    test::NoteMessageBox(shown);
    panel.buttonExport->click();
    // The report names the file with the added extension, not the name as typed.
    EXPECT_TRUE(shown.contains(QStringLiteral("keys.qin"))) << shown.toStdString();
}

TEST_F(InputPanel, FailedSaveIsReportedAndLeavesThePanelDirtyAndTheSetsMarked) {
    Sets(2);
    frmMiniInput panel;
    panel.txtboxTitle->setText(QStringLiteral("Changed"));
    const QString shown = test::FailedSaveMessage(panel, Home());
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(panel.Dirty());
    // The mark must survive the failure, or the next save would pass over this set.
    EXPECT_TRUE(InputSets[0].Changed);
}

TEST_F(InputPanel, DirtyFalseClearsEveryMark) {
    Sets(3);
    // All three sets are marked, not just the selected one, since the call has to clear the whole
    // list.
    for (InputSet& set : InputSets) set.Changed = true;
    frmMiniInput panel;
    panel.SetDirty(false);
    for (const InputSet& set : InputSets) EXPECT_FALSE(set.Changed);
}

TEST_F(InputPanel, LayoutFillsTheWidthAndSitsTheEditButtonAtTheBottom) {
    Sets(1);
    frmMiniInput panel;
    panel.resize(400, 300);
    // A widget that is not shown gets its resize event later, when it is shown, so the layout is
    // run by hand.
    panel.FormResize();
    const QRect edit = panel.buttonEdit->geometry();
    EXPECT_EQ(edit.left(), 4);
    // The width of 400 less a margin of 4 on both sides is 392.
    EXPECT_EQ(edit.width(), 392);
    // QRect::bottom is one less than top plus height, so 1 is added to get the lower edge: 300
    // less the margin of 4 is 296.
    EXPECT_EQ(edit.bottom() + 1, 296);
    const QRect list = panel.uglControls->geometry();
    EXPECT_EQ(list.left(), 4);
    EXPECT_EQ(list.width(), 392);
    // The list ends exactly where the button begins, with no gap or overlap.
    EXPECT_EQ(list.bottom() + 1, edit.top());
}

class InputPanelProgram : public test::ProgramTest {};

TEST_F(InputPanelProgram, MakesThePanelForItsKind) {
    std::vector<test::RecordedBox> boxes;
    program_ = test::RecordedProgram(boxes);
    // If the program refuses to start, its own reason is printed with the failure.
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    const PanelFactory* factory = PanelFactories::Find(10);
    // Checked before use, because the factory is called through this pointer.
    ASSERT_NE(factory, nullptr);
    // The factory returns a plain pointer, and the test takes ownership of the panel.
    std::unique_ptr<Panel> panel((*factory)(*program_->Window(), nullptr));
    EXPECT_NE(qobject_cast<frmMiniInput*>(panel.get()), nullptr);
}

}  // namespace
}  // namespace tk
