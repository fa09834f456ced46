// The controls page on a small project: its rows, adding and deleting
// controls (input-set steps renumbered, the changed sets marked), the
// scripting ID following a new control's display name until Save, player
// 1's default keys added through the picker and removed, the 32 x 32
// graphic, scrolling, and Save writing what is read back.

#include "editor/shell/frm_mini_controls.h"

#include "editor/project/editor_options.h"
#include "editor/project/input_steps.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/shell/frm_input_button.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/warning_dialog.h"
#include "editor_resources/scripted_action_windows.h"
#include "engine/base/conversions.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "program_support.h"
#include "row_page_test_support.h"
#include "input_capture_fixture.h"
#include "settings_page_test_support.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tk {
namespace {

// Runs a controls page against the global lists InputControls and InputSets and compares its
// widgets with those lists after each action. A test fills the lists first and builds the page
// afterwards, because the rows are made from what the lists hold at that moment. Dialog answers
// are registered before the click or edit that opens the dialog, since that call does not come
// back until the dialog has closed. Key lists and their buttons are numbered 4 * control + player,
// so index 4 is the first player of control 1. The saving tests write into a temporary game
// folder, and one reads the result back into the same lists.
constexpr int32_t H = frmMiniControls::RowHeight;

// Reads the Base colour, which a line edit paints behind its text. The tests use it to tell a
// locked ID (button face) from one that can be edited (window background).
QColor NameBackground(const frmMiniControls& page, int32_t index) {
    return page.txtboxName(index)->palette().color(QPalette::Base);
}

// Copies the visible lines in order, so one comparison covers their number, text and sequence.
QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// The picker listens to a keyboard fed by the test's key events and to a
// controller whose buttons the test holds.
class ControlsPage : public test::InputCaptureFixture {
protected:
    void SetUp() override {
        InputCaptureFixture::SetUp();
        // A fatal failure here ends SetUp before GameFolder is pointed at a folder that was not
        // created, and the test body does not run.
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
    }

    // Controls k with keys for every player: player p's list holds key
    // codes 30 + p (A, S, D, F) and, for player 0, mouse button 1 as well.
    void Project(size_t controls = 3) {
        // assign throws away whatever the list held, so a test does not depend on earlier
        // contents, and Project(0) leaves it empty.
        InputControls.assign(controls, InputControl{});
        for (size_t k = 0; k < controls; ++k) {
            InputControl& control = InputControls[k];
            // The IDs differ by control (0x40, 0x41, 0x42), so a test can tell which control sits
            // at an index after others were deleted.
            control.Id = FilledUniqueId(uint8_t(0x40 + k));
            control.Name = QStringLiteral("Control%1").arg(k);
            control.Title = QStringLiteral("Control %1").arg(k);
            control.Bindings[0] = {ControlBinding{2, 30}, ControlBinding{4, 1}};
            // Control 1 gives player 1 key code 33, and control 0 gives player 2 the same 33. The
            // second binding, whose code is the player index, keeps those two lists different, so
            // bindings that land with the wrong player or control show up.
            for (size_t p = 1; p < size_t(PlayerCount); ++p)
                control.Bindings[p] = {ControlBinding{2, int32_t(31 + p + k)}, ControlBinding{8, int32_t(p)}};
        }
    }

    // The picker, once open, gets what pick does to it; then OK is clicked,
    // or it is closed without one.
    static void AnswerPicker(std::function<void(frmInputButton*)> pick, bool accept = true) {
        // The handler runs when the picker opens, after this function has returned, so pick and
        // accept are captured by value.
        test::OnModal<frmInputButton>([pick, accept](frmInputButton* picker) {
            pick(picker);
            if (accept)
                picker->buttonOK->click();
            else
                picker->reject();
        });
    }
    // A key pressed and let go while the picker listens.
    static void PickKey(frmInputButton* picker, uint32_t nativeScanCode) {
        Key(picker->listControls, nativeScanCode, true);
        // The timer slot is called by hand between press and release: the key is still down when
        // the picker looks, and the test does not wait for a real tick.
        picker->tmrKey_Timer();
        Key(picker->listControls, nativeScanCode, false);
    }

    // Each test gets a new folder that is deleted with the fixture, so saved files do not reach
    // the next test.
    QTemporaryDir game_;
};

TEST_F(ControlsPage, LoadShowsOneRowPerControlWithPlayerOnesKeys) {
    Project();
    // Set before the page is built. Row 1 must then show its ID as editable while rows 0 and 2
    // show theirs as locked.
    InputControls[1].IdEditable = true;
    // Kind 514 has one more bit than kind 2, yet code 31 must still read S. Code 3 of kind 8 is
    // shown as Button 4, one higher than the stored code.
    InputControls[2].Bindings[0] = {ControlBinding{2 | 512, 31}, ControlBinding{8, 3}};
    frmMiniControls page(nullptr);
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Controls"));
    EXPECT_EQ(page.buttonAdd()->text(), QStringLiteral("Add Control"));
    for (int32_t k = 0; k < 3; ++k) {
        ASSERT_NE(page.picStat(k), nullptr);
        EXPECT_EQ(page.picStat(k)->geometry().top(), H * k);
        EXPECT_EQ(page.txtboxName(k)->text(), InputControls[size_t(k)].Name);
        EXPECT_EQ(page.txtboxTitle(k)->text(), InputControls[size_t(k)].Title);
        EXPECT_EQ(page.buttonRemove(k)->toolTip(), QStringLiteral("Remove"));
        EXPECT_EQ(page.txtInfoControl(k)->text(), QStringLiteral("Default &Keys/Buttons:"));
        // Four slots are reserved for each control although only the first is filled, so control 2
        // has its list at index 8 and 9 to 11 stay null.
        EXPECT_EQ(page.txtInfoPlayer(4 * k)->text(), QStringLiteral("Player 1"));
        EXPECT_EQ(page.buttonInputAdd(4 * k)->text(), QStringLiteral("Add"));
        EXPECT_EQ(page.buttonInputRemove(4 * k)->text(), QStringLiteral("Remove"));
        // Players 2 to 4 have no controls.
        for (int32_t p = 1; p < 4; ++p) EXPECT_EQ(page.listInput(4 * k + p), nullptr);
    }
    EXPECT_EQ(Lines(page.listInput(0)), (QStringList{QStringLiteral("A"), QStringLiteral("Right Click")}));
    // Only the kind's device bits name the button.
    EXPECT_EQ(Lines(page.listInput(8)),
              (QStringList{QStringLiteral("S"), QStringLiteral("Button 4")}));
    // The accessors answer null for a row that does not exist. Later tests use this to see that a
    // row is gone.
    EXPECT_EQ(page.picStat(3), nullptr);
    EXPECT_EQ(NameBackground(page, 0), DisplayColor(SystemButtonFace));
    EXPECT_EQ(NameBackground(page, 1), DisplayColor(SystemWindowBackground));
    EXPECT_EQ(page.picStats()->height(), 3 * H);
    // Filling the boxes from the list must not count as an edit.
    EXPECT_FALSE(page.Dirty());
}

TEST_F(ControlsPage, WithNoControlsThereIsNoRowAndAddControlMakesTheFirst) {
    Project(0);
    frmMiniControls page(nullptr);
    page.resize(430, 400);
    // isVisible is true only when the ancestors are shown as well, so the check on the new row
    // needs the page on screen.
    page.show();
    EXPECT_EQ(page.picStat(0), nullptr);
    EXPECT_EQ(page.picStats()->height(), 0);
    page.buttonAdd()->click();
    ASSERT_EQ(InputControls.size(), 1u);
    // The reference points into the vector, so no control may be added or deleted while it is in
    // use.
    const InputControl& control = InputControls[0];
    EXPECT_TRUE(control.IdEditable);
    // The new control has its unique ID at once, before any Save, while its name and title are
    // still empty.
    EXPECT_NE(control.Id, UniqueIdNone);
    EXPECT_TRUE(control.Name.isEmpty());
    EXPECT_TRUE(control.Title.isEmpty());
    for (const auto& list : control.Bindings) EXPECT_TRUE(list.empty());
    ASSERT_NE(page.picStat(0), nullptr);
    EXPECT_TRUE(page.picStat(0)->isVisible());
    EXPECT_TRUE(page.txtboxName(0)->text().isEmpty());
    EXPECT_EQ(page.listInput(0)->count(), 0);
    EXPECT_EQ(NameBackground(page, 0), DisplayColor(SystemWindowBackground));
    // focusWidget reports the child that was given the focus even if the window system has not
    // activated the window, so the check does not depend on the desktop.
    EXPECT_EQ(page.focusWidget(), page.txtboxTitle(0));
    EXPECT_TRUE(page.Dirty());
}

TEST_F(ControlsPage, NewScriptingIdFollowsTheDisplayNameUntilSaveThenAsksOnce) {
    Project(1);
    frmMiniControls page(nullptr);
    page.buttonAdd()->click();
    // Row 1 was just added, so its ID is still editable and the title is copied into it.
    page.txtboxTitle(1)->setText(QStringLiteral("Jump"));
    EXPECT_EQ(InputControls[1].Title, QStringLiteral("Jump"));
    EXPECT_EQ(InputControls[1].Name, QStringLiteral("Jump"));
    EXPECT_EQ(page.txtboxName(1)->text(), QStringLiteral("Jump"));
    // A read control's ID does not follow.
    page.txtboxTitle(0)->setText(QStringLiteral("Renamed"));
    EXPECT_EQ(InputControls[0].Name, QStringLiteral("Control0"));

    // Save ends the coupling: the ID is locked, its box turns to the button face colour, and later
    // title edits leave it alone.
    test::SaveQuietly(page);
    EXPECT_FALSE(InputControls[1].IdEditable);
    EXPECT_EQ(NameBackground(page, 1), DisplayColor(SystemButtonFace));
    {
        // The guard counts dialogs while it lives, so the edit and the check both stay inside this
        // block. Changing only the display name of a saved control must open none.
        test::ModalGuard none;
        page.txtboxTitle(1)->setText(QStringLiteral("Leap"));
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_EQ(InputControls[1].Name, QStringLiteral("Jump"));
    EXPECT_EQ(InputControls[1].Title, QStringLiteral("Leap"));
}

TEST_F(ControlsPage, EditingAReadScriptingIdAsksOnceAndARefusalPutsItBack) {
    Project();
    frmMiniControls page(nullptr);
    // The warning opens from inside setText, so the answer has to be in place before the edit.
    test::AnswerWarning(false);
    page.txtboxName(2)->setText(QStringLiteral("Other"));
    EXPECT_EQ(page.txtboxName(2)->text(), QStringLiteral("Control2"));
    // The restored text Control2 has eight characters, so position 8 is its end; the cursor must
    // not jump to the front.
    EXPECT_EQ(page.txtboxName(2)->cursorPosition(), 8);
    EXPECT_EQ(InputControls[2].Name, QStringLiteral("Control2"));
    // A refused edit changes nothing in the project, so there is nothing to save.
    EXPECT_FALSE(page.Dirty());

    test::AnswerWarning(true);
    page.txtboxName(2)->setText(QStringLiteral("Fire"));
    EXPECT_EQ(InputControls[2].Name, QStringLiteral("Fire"));
    EXPECT_TRUE(page.Dirty());
    // Counts dialogs over the next two edits: once the warning was accepted, neither the ID nor
    // the title may ask again.
    test::ModalGuard none;
    page.txtboxName(2)->setText(QStringLiteral("Fire2"));
    page.txtboxTitle(2)->setText(QStringLiteral("Shoot"));
    EXPECT_EQ(none.Shown(), 0);
    // Agreeing lets the display name drive the ID again until Save.
    EXPECT_EQ(InputControls[2].Name, QStringLiteral("Shoot"));
}

TEST_F(ControlsPage, DeletingAsksThenRenumbersTheInputSetsStepsAndMarksTheirSets) {
    Project();
    // Set 0 refers to all three controls and set 1 only to control 0, so deleting control 1 should
    // touch the first set and leave the second.
    InputSets.assign(2, InputSet{});
    const auto control = [](int32_t index, int32_t action) { return ButtonStep(StepNamedControl, index, action); };
    InputSets[0].Triggers = {
        InputTrigger{{}, {control(0, ActionPressed), control(1, ActionPressed), control(2, ActionReleased)}}};
    // The key step has code 2, the same number as the index of control 2. It must stay 2, because
    // only steps that name a control are renumbered.
    InputSets[1].Triggers = {InputTrigger{{}, {control(0, ActionPressed), ButtonStep(StepKey, 2, ActionPressed)}}};
    frmMiniControls page(nullptr);
    QString title, text;
    // Cancel comes first, to show that the list, the steps, the sets' marks and the page's state
    // are untouched until the question is confirmed.
    test::AnswerQuestion(QMessageBox::Cancel, &title, &text);
    page.buttonRemove(1)->click();
    EXPECT_EQ(title, QStringLiteral("Delete Control"));
    EXPECT_EQ(text, QStringLiteral("Are you sure you want to delete the control?"));
    EXPECT_EQ(InputControls.size(), 3u);
    EXPECT_EQ(InputSets[0].Triggers[0].Bindings[1].Code, 1);
    EXPECT_FALSE(InputSets[0].Changed);
    EXPECT_FALSE(page.Dirty());

    test::AnswerQuestion(QMessageBox::Ok);
    page.buttonRemove(1)->click();
    ASSERT_EQ(InputControls.size(), 2u);
    // 0x42 is the ID given to control 2, which has moved down to index 1.
    EXPECT_EQ(InputControls[1].Id, FilledUniqueId(0x42));
    const std::vector<InputBinding>& steps = InputSets[0].Triggers[0].Bindings;
    // Three cases after deleting index 1: a step below it keeps 0, the step that named it becomes
    // -2, and the step above it goes from 2 to 1. Without the -2 the middle step would now name
    // the control that moved into index 1.
    EXPECT_EQ(steps[0].Code, 0);
    EXPECT_EQ(steps[1].Code, -2);
    EXPECT_EQ(steps[2].Code, 1);
    EXPECT_TRUE(InputSets[0].Changed);
    // Control 0 and a key step: nothing in set 1 changed.
    EXPECT_EQ(InputSets[1].Triggers[0].Bindings[0].Code, 0);
    EXPECT_EQ(InputSets[1].Triggers[0].Bindings[1].Code, 2);
    EXPECT_FALSE(InputSets[1].Changed);
    EXPECT_TRUE(page.Dirty());
    EXPECT_EQ(page.txtboxName(1)->text(), QStringLiteral("Control2"));
    EXPECT_EQ(page.picStat(2), nullptr);
    EXPECT_EQ(page.picStats()->height(), 2 * H);
}

TEST_F(ControlsPage, AddingADefaultKeyAppendsThePickersButton) {
    Project();
    frmMiniControls page(nullptr);
    // Closed without a button: nothing.
    AnswerPicker([](frmInputButton* picker) { PickKey(picker, test::NativeS); }, false);
    // The picker was closed without OK, so the S pressed in it must not reach control 1.
    page.buttonInputAdd(4)->click();
    EXPECT_EQ(InputControls[1].Bindings[0].size(), 2u);
    EXPECT_FALSE(page.Dirty());

    AnswerPicker([](frmInputButton* picker) { PickKey(picker, test::NativeA); });
    page.buttonInputAdd(4)->click();
    // The list already begins with key A. A second A is still appended at the end, so duplicates
    // are kept and the order is that of adding.
    EXPECT_EQ(InputControls[1].Bindings[0],
              (std::vector<ControlBinding>{{2, 30}, {4, 1}, {2, 30}}));
    EXPECT_EQ(Lines(page.listInput(4)),
              (QStringList{QStringLiteral("A"), QStringLiteral("Right Click"), QStringLiteral("A")}));
    EXPECT_TRUE(page.Dirty());
    EXPECT_EQ(InputControls[0].Bindings[0].size(), 2u);
}

TEST_F(ControlsPage, RemovingADefaultKeyNeedsASelectedLine) {
    Project();
    frmMiniControls page(nullptr);
    {
        test::ModalGuard none;
        // A newly filled list has no current line, so the click must do nothing, not fall back to
        // the first or last entry.
        page.buttonInputRemove(4)->click();
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_EQ(InputControls[1].Bindings[0].size(), 2u);
    EXPECT_EQ(page.listInput(4)->count(), 2);
    EXPECT_FALSE(page.Dirty());

    page.listInput(4)->setCurrentRow(0);
    page.buttonInputRemove(4)->click();
    EXPECT_EQ(InputControls[1].Bindings[0], (std::vector<ControlBinding>{{4, 1}}));
    EXPECT_EQ(Lines(page.listInput(4)), QStringList{QStringLiteral("Right Click")});
    EXPECT_TRUE(page.Dirty());
    page.listInput(4)->setCurrentRow(0);
    page.buttonInputRemove(4)->click();
    // The last key may go too; a control with an empty list for player 1 is allowed.
    EXPECT_TRUE(InputControls[1].Bindings[0].empty());
    EXPECT_EQ(page.listInput(4)->count(), 0);
}

TEST_F(ControlsPage, GraphicActionsAskForA32By32PictureAndReloadOnAChange) {
    Project();
    // A left click on the icon carries out the action held in this global without a menu, so it is
    // set before the first click.
    GraphicAction = resource_action::Paste;
    auto owned = std::make_unique<test::ScriptedActionWindows>();
    // The reference is taken before the pointer moves into the page. The page then owns the
    // object, and the reference is good for as long as the page lives.
    test::ScriptedActionWindows& windows = *owned;
    frmMiniControls page(std::move(owned));
    windows.clipboard = QImage(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled with opaque blue before it is used.
    windows.clipboard.fill(0xFF0000FFu);
    test::SendMouse(page.picIcon(1), QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, QStringLiteral("Size Error"));
    EXPECT_TRUE(windows.messages[0].text.endsWith(QStringLiteral("Required: 32x32")));
    // A 16 x 16 picture is refused with a single message, and the control keeps having no graphic.
    EXPECT_EQ(InputControls[1].Icon.tgKind, calvix::GraphicNone);
    EXPECT_FALSE(page.Dirty());

    windows.clipboard = QImage(32, 32, QImage::Format_ARGB32);
    windows.clipboard.fill(0xFF0000FFu);
    test::SendMouse(page.picIcon(1), QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(InputControls[1].Icon.tgKind, calvix::GraphicPicture);
    EXPECT_FALSE(page.picIcon(1)->pixmap().isNull());
    EXPECT_TRUE(page.Dirty());
    // Neither left click opened the pop-up; the first menu comes from the right click below.
    EXPECT_TRUE(windows.menus.empty());
    // Any other button: the pop-up, dismissed.
    test::SendMouse(page.picIcon(1), QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(windows.menus.size(), 1u);
    EXPECT_EQ(InputControls[1].Icon.tgKind, calvix::GraphicPicture);
}

TEST_F(ControlsPage, ScrollBarMovesTheRowsWhileTheyOverflow) {
    // Twenty controls instead of the usual three, so that the stacked rows do not fit the page.
    Project(20);
    frmMiniControls page(nullptr);
    test::ExpectRowsScroll(page, H, 20, 430);
}

TEST_F(ControlsPage, SaveWritesWhatIsReadBackAndKeepsTheOtherPlayersBindings) {
    Project();
    // Taken before the page edits the list, to compare the other players' bindings with their
    // first state at the end.
    const std::vector<InputControl> before = InputControls;
    mdiMain main;
    std::unique_ptr<Panel> made(frmMiniControls::Make(main, nullptr));
    // The cast to a reference throws if Make returns another class, which fails the test at this
    // point.
    auto& page = dynamic_cast<frmMiniControls&>(*made);
    test::AnswerQuestion(QMessageBox::Ok);
    // After this delete and the add below, old controls 1 and 2 sit at 0 and 1, and the new one is
    // at 2.
    page.buttonRemove(0)->click();
    page.buttonAdd()->click();
    page.txtboxTitle(2)->setText(QStringLiteral("Crouch"));
    // The same press, tick and release as PickKey, but with a controller button; it ends up as
    // binding {8, 5}.
    AnswerPicker([this](frmInputButton* picker) {
        Button(5, true);
        picker->tmrKey_Timer();
        Button(5, false);
    });
    page.buttonInputAdd(8)->click();
    // A mouse button from the picker's list.
    AnswerPicker([](frmInputButton* picker) { picker->listControls->setCurrentIndex(3); });
    page.buttonInputAdd(4)->click();
    // A copy of the list as edited, because reading the saved state replaces InputControls.
    const std::vector<InputControl> saved = InputControls;
    test::SaveQuietly(page);
    EXPECT_FALSE(page.Dirty());
    for (const InputControl& control : InputControls) EXPECT_FALSE(control.IdEditable);

    // From here InputControls holds what came out of the files, so the comparisons cover both
    // writing and reading.
    test::ReadSavedState();
    ASSERT_EQ(InputControls.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(InputControls[k].Id, saved[k].Id) << k;
        EXPECT_EQ(InputControls[k].Name, saved[k].Name) << k;
        EXPECT_EQ(InputControls[k].Title, saved[k].Title) << k;
        for (size_t p = 0; p < size_t(PlayerCount); ++p)
            EXPECT_EQ(InputControls[k].Bindings[p], saved[k].Bindings[p]) << k << " player " << p;
    }
    EXPECT_EQ(InputControls[2].Name, QStringLiteral("Crouch"));
    EXPECT_EQ(InputControls[2].Bindings[0], (std::vector<ControlBinding>{{8, 5}}));
    // The two keys set up by Project, followed by the mouse button that was chosen from the
    // picker's list.
    EXPECT_EQ(InputControls[1].Bindings[0], (std::vector<ControlBinding>{{2, 30}, {4, 1}, {4, 2}}));
    // Players 2 to 4 of the read controls, now at 0 and 1, as they were read.
    for (size_t p = 1; p < size_t(PlayerCount); ++p) {
        // Deleting control 0 moved the rest down by one, so index 0 is compared with the old index
        // 1, and index 1 with the old index 2.
        EXPECT_EQ(InputControls[0].Bindings[p], before[1].Bindings[p]) << p;
        EXPECT_EQ(InputControls[1].Bindings[p], before[2].Bindings[p]) << p;
        EXPECT_TRUE(InputControls[2].Bindings[p].empty()) << p;
    }
}

TEST_F(ControlsPage, FailedSaveIsReportedAndLeavesThePageDirty) {
    Project();
    frmMiniControls page(nullptr);
    page.buttonAdd()->click();
    const QString shown = test::FailedSaveMessage(page, Home());
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(page.Dirty());
    // Index 3 is the added control. Its ID must stay editable, because a Save that failed may not
    // lock it.
    EXPECT_TRUE(InputControls[3].IdEditable);
}

// Has its own fixture because this check goes through a started program and not through a page
// built directly.
class ControlsPageProgram : public test::ProgramTest {};

TEST_F(ControlsPageProgram, TheProgramMakesThePageForItsKind) {
    std::vector<test::RecordedBox> boxes;
    program_ = test::RecordedProgram(boxes);
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    const PanelFactory* factory = PanelFactories::Find(13);
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<Panel> panel((*factory)(*program_->Window(), nullptr));
    // qobject_cast gives null for any other class, so this shows that number 13 leads to the
    // controls page.
    EXPECT_NE(qobject_cast<frmMiniControls*>(panel.get()), nullptr);
}

}  // namespace
}  // namespace tk
