// The equipment-areas panel on a small project: its rows, adding and
// removing after the question (every actor list in memory kept one entry
// per area, the items re-resolved), the scripting ID following a new area's
// display name until Save, the holding point, the icon's graphic actions,
// scrolling, and Save writing what is read back.

#include "editor/resources/frm_mini_equipment.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_properties.h"
#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/system_colors.h"
#include "editor_resources/equipment_fixture.h"
#include "editor_resources/scripted_action_windows.h"
#include "program_support.h"
#include "row_page_test_support.h"
#include "settings_page_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// These tests drive the panel through its own widgets, then check the global records behind them:
// EquipmentAreas, Items, Maps and CurrentMap. The panel tests fill those globals before they
// construct the panel, since the rows are built from them. A modal question or warning blocks the
// click or edit that raises it, so its answer is queued just before. Row k of the panel stands for
// EquipmentAreas[k], and tests that save do so in a temporary folder named by GameFolder. The last
// test starts the program and gets the panel from its factory instead.
constexpr int32_t H = frmMiniEquipment::RowHeight;

using test::AreaId;
using test::ItemsOf;

// The background is how a row shows whether its scripting ID is locked: button face while
// IdEditable is false, window background while it is true.
QColor NameBackground(const frmMiniEquipment& panel, int32_t index) {
    return panel.txtboxName(index)->palette().color(QPalette::Base);
}

// Google Test builds a new fixture for each test, so each gets its own folder, which is deleted
// when the fixture goes.
class EquipmentPanel : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so nothing is saved under an
        // invalid path.
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
    }

    // The shared project, with the map editor's edited map too.
    void Project(size_t areas = 5) {
        test::EquipmentProject(areas);
        // The edited map has an actor list of its own, which must stay in step with the areas too.
        // Base 800 gives its actor items 800 to 804 for five areas, one per area.
        CurrentMap.Actors.assign(1, Actor{});
        CurrentMap.Actors[0].Equipment = test::Equipped(areas, 800);
    }

    QTemporaryDir game_;
};

TEST_F(EquipmentPanel, LoadShowsOneRowPerAreaWithRemoveFromTheThirdOn) {
    Project();
    // One unlocked area among locked ones lets the colour checks below see both states.
    EquipmentAreas[1].IdEditable = true;
    frmMiniEquipment panel(nullptr, {});
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Areas of Equipment"));
    EXPECT_EQ(panel.buttonAdd()->text(), QStringLiteral("&Add Area of Equipment"));
    const QStringList points{QStringLiteral("(None)"), QStringLiteral("Holding Point 1"),
                             QStringLiteral("Holding Point 2"), QStringLiteral("Holding Point 3"),
                             QStringLiteral("Holding Point 4")};
    for (int32_t k = 0; k < 5; ++k) {
        // picStat returns null for an index without a row. A missing row stops the test here, and
        // the call with 5 after the loop shows that the rows end at 4.
        ASSERT_NE(panel.picStat(k), nullptr);
        EXPECT_EQ(panel.picStat(k)->geometry(), QRect(0, H * k, 269, H));
        EXPECT_EQ(panel.txtboxName(k)->text(), EquipmentAreas[size_t(k)].Name);
        EXPECT_EQ(panel.txtboxTitle(k)->text(), EquipmentAreas[size_t(k)].Title);
        // Entry 0 is "(None)", so an area's holding point h sits at entry h + 1: area 0 holds -1
        // and shows entry 0, area 4 holds 3 and shows entry 4.
        EXPECT_EQ(panel.listHoldingPoint(k)->currentIndex(), k);
        QStringList items;
        for (int item = 0; item < panel.listHoldingPoint(k)->count(); ++item)
            items << panel.listHoldingPoint(k)->itemText(item);
        EXPECT_EQ(items, points);
        // The panel is not shown in this test, so isVisible would be false for any button.
        // isHidden reports the button's own state.
        EXPECT_EQ(panel.buttonRemove(k)->isHidden(), k < 2) << k;
        EXPECT_EQ(panel.buttonRemove(k)->text(), QStringLiteral("Remove"));
    }
    EXPECT_EQ(panel.picStat(5), nullptr);
    EXPECT_EQ(NameBackground(panel, 0), DisplayColor(SystemButtonFace));
    EXPECT_EQ(NameBackground(panel, 1), DisplayColor(SystemWindowBackground));
    EXPECT_EQ(panel.picStats()->height(), 5 * H);
    EXPECT_FALSE(panel.Dirty());
}

TEST_F(EquipmentPanel, RemovingAreaTwoOfFiveAsksThenShiftsEveryActorAndRelinksTheItems) {
    Project();
    frmMiniEquipment panel(nullptr, {});
    QString title, text;
    // Queued first because the click returns only after the question has been answered.
    test::AnswerQuestion(QMessageBox::Cancel, &title, &text);
    panel.buttonRemove(2)->click();
    EXPECT_EQ(title, QStringLiteral("Delete Area of Equipment"));
    EXPECT_EQ(text, QStringLiteral("Are you sure you want to delete the area of equipment?"));
    // Cancel must leave the areas, the actors' entries and the dirty state as they were.
    EXPECT_EQ(EquipmentAreas.size(), 5u);
    EXPECT_EQ(Maps[0].Actors[0].Equipment.size(), 5u);
    EXPECT_FALSE(panel.Dirty());

    test::AnswerQuestion(QMessageBox::Ok);
    panel.buttonRemove(2)->click();
    ASSERT_EQ(EquipmentAreas.size(), 4u);
    EXPECT_EQ(EquipmentAreas[2].Id, AreaId(3));
    EXPECT_TRUE(panel.Dirty());
    EXPECT_EQ(panel.txtboxName(2)->text(), QStringLiteral("Area3"));
    // The old area 3 brings its holding point along into row 2, so the list shows entry 3 there
    // and not the removed area's entry 2.
    EXPECT_EQ(panel.listHoldingPoint(2)->currentIndex(), 3);
    EXPECT_FALSE(panel.buttonRemove(2)->isHidden());
    EXPECT_EQ(panel.picStat(4), nullptr);
    EXPECT_EQ(panel.picStats()->height(), 4 * H);
    auto actors = test::ProjectActors();
    // The edited map's actor joins the list so that the loop checks it like the others. Its 800,
    // 801, 802, 803, 804 must become 800, 801, 803, 804; dropping the last entry instead would
    // leave 802 in place.
    actors.emplace_back(&CurrentMap.Actors[0], 800);
    for (const auto& [actor, base] : actors)
        EXPECT_EQ(ItemsOf(*actor), (std::vector<int32_t>{base, base + 1, base + 3, base + 4})) << base;
    // The item of the removed area keeps that area's ID while its index becomes -2. Items 3 and 4
    // keep their IDs too, and their indices drop from 3 to 2 and from 4 to 3.
    EXPECT_EQ(Items[2].EquipmentArea, (Reference{-2, AreaId(2)}));
    EXPECT_EQ(Items[3].EquipmentArea, (Reference{2, AreaId(3)}));
    EXPECT_EQ(Items[4].EquipmentArea, (Reference{3, AreaId(4)}));
}

TEST_F(EquipmentPanel, NewScriptingIdFollowsTheDisplayNameUntilSaveThenAsksOnce) {
    Project(2);
    frmMiniEquipment panel(nullptr, {});
    panel.resize(310, 400);
    panel.show();
    panel.buttonAdd()->click();
    ASSERT_EQ(EquipmentAreas.size(), 3u);
    EXPECT_TRUE(EquipmentAreas[2].IdEditable);
    // A new area has no holding point: -1 in the record, entry 0 in the list.
    EXPECT_EQ(EquipmentAreas[2].HoldingPoint, -1);
    EXPECT_EQ(panel.listHoldingPoint(2)->currentIndex(), 0);
    EXPECT_EQ(panel.focusWidget(), panel.txtboxTitle(2));
    EXPECT_EQ(Maps[0].Actors[0].Equipment.size(), 3u);
    // The new area's entry in an actor's list starts without an item, as index -1.
    EXPECT_EQ(CurrentMap.Actors[0].Equipment[2].ItemIndex, -1);
    EXPECT_TRUE(panel.Dirty());
    panel.txtboxTitle(2)->setText(QStringLiteral("Left Hand"));
    EXPECT_EQ(EquipmentAreas[2].Title, QStringLiteral("Left Hand"));
    EXPECT_EQ(EquipmentAreas[2].Name, QStringLiteral("Left Hand"));
    EXPECT_EQ(panel.txtboxName(2)->text(), QStringLiteral("Left Hand"));
    // Saved areas' IDs do not follow.
    panel.txtboxTitle(0)->setText(QStringLiteral("Renamed"));
    EXPECT_EQ(EquipmentAreas[0].Name, QStringLiteral("Area0"));

    test::SaveQuietly(panel);
    // Saving locks the ID, which ends the following and turns the box to button face.
    EXPECT_FALSE(EquipmentAreas[2].IdEditable);
    EXPECT_EQ(NameBackground(panel, 2), DisplayColor(SystemButtonFace));
    {
        // The guard counts the dialogs shown. Its block ends before the next step, which expects a
        // warning.
        test::ModalGuard none;
        panel.txtboxTitle(2)->setText(QStringLiteral("Off Hand"));
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_EQ(EquipmentAreas[2].Name, QStringLiteral("Left Hand"));
    test::AnswerWarning(false);
    panel.txtboxName(2)->setText(QStringLiteral("Other"));
    EXPECT_EQ(panel.txtboxName(2)->text(), QStringLiteral("Left Hand"));
    // "Left Hand" has 9 characters, so the caret stands at the end of the restored text.
    EXPECT_EQ(panel.txtboxName(2)->cursorPosition(), 9);
    EXPECT_EQ(EquipmentAreas[2].Name, QStringLiteral("Left Hand"));
    test::AnswerWarning(true);
    panel.txtboxName(2)->setText(QStringLiteral("OffHand"));
    EXPECT_EQ(EquipmentAreas[2].Name, QStringLiteral("OffHand"));
    // One accepted warning unlocks the ID, so this second edit must go through without another.
    test::ModalGuard none;
    panel.txtboxName(2)->setText(QStringLiteral("OffHand2"));
    EXPECT_EQ(none.Shown(), 0);
    EXPECT_EQ(EquipmentAreas[2].Name, QStringLiteral("OffHand2"));
}

TEST_F(EquipmentPanel, HoldingPointAndIconEdits) {
    Project();
    // The icon starts as a picture so that clearing it changes its kind.
    EquipmentAreas[1].Icon.tgKind = calvix::GraphicPicture;
    EquipmentAreas[1].Icon.tgPicture = {1, 2, 3};
    auto owned = std::make_unique<test::ScriptedActionWindows>();
    // The reference is taken before the panel receives ownership, so the test can still queue
    // answers and read the recorded menus.
    test::ScriptedActionWindows& windows = *owned;
    frmMiniEquipment panel(std::move(owned), {});
    panel.listHoldingPoint(4)->setCurrentIndex(0);
    EXPECT_EQ(EquipmentAreas[4].HoldingPoint, -1);
    EXPECT_TRUE(panel.Dirty());
    // Reset so that the dirty checks below speak for the icon alone.
    panel.SetDirty(false);
    // Right: the menu, dismissed, changes nothing.
    test::SendMouse(panel.picIcon(1), QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(windows.menus.size(), 1u);
    EXPECT_EQ(EquipmentAreas[1].Icon.tgKind, calvix::GraphicPicture);
    EXPECT_FALSE(panel.Dirty());
    // Clear raises a yes/no question after the menu. Both answers must be in place before the
    // press, which runs through the two of them before it returns.
    windows.menuAnswers = {resource_action::Clear};
    windows.yesNoAnswers = {true};
    test::SendMouse(panel.picIcon(1), QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(EquipmentAreas[1].Icon.tgKind, calvix::GraphicNone);
    EXPECT_TRUE(panel.Dirty());
}

TEST_F(EquipmentPanel, ScrollBarMovesTheRowsWhileTheyOverflow) {
    Project(20);
    frmMiniEquipment panel(nullptr, {});
    test::ExpectRowsScroll(panel, H, 20, 310);
}

TEST_F(EquipmentPanel, SaveEmptiesTheClipboardAndWritesWhatIsReadBack) {
    Project();
    mdiMain main;
    int cleared = 0;
    main.Hooks().clearObjectClipboardKind = [&cleared](int32_t) { ++cleared; };
    std::unique_ptr<Panel> made(frmMiniEquipment::Make(main, nullptr));
    // The cast to a reference throws if the factory made another kind of panel, which fails the
    // test.
    auto& panel = dynamic_cast<frmMiniEquipment&>(*made);
    test::AnswerQuestion(QMessageBox::Ok);
    // Removing one area and adding another keeps the count at five: the old areas 0, 1, 3 and 4,
    // then the new one at index 4.
    panel.buttonRemove(2)->click();
    panel.buttonAdd()->click();
    panel.txtboxTitle(4)->setText(QStringLiteral("Belt"));
    panel.listHoldingPoint(4)->setCurrentIndex(3);
    // A copy, because ReadSavedState replaces the global list that it is compared with.
    const std::vector<EquipmentArea> saved = EquipmentAreas;
    test::SaveQuietly(panel);
    EXPECT_FALSE(panel.Dirty());
    EXPECT_GT(cleared, 0);

    test::ReadSavedState();
    ASSERT_EQ(EquipmentAreas.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(EquipmentAreas[k].Id, saved[k].Id);
        EXPECT_EQ(EquipmentAreas[k].Name, saved[k].Name);
        EXPECT_EQ(EquipmentAreas[k].Title, saved[k].Title);
        EXPECT_EQ(EquipmentAreas[k].HoldingPoint, saved[k].HoldingPoint);
    }
    EXPECT_EQ(EquipmentAreas[4].Name, QStringLiteral("Belt"));
    // Entry 3 of the list was chosen, which is stored as 2.
    EXPECT_EQ(EquipmentAreas[4].HoldingPoint, 2);
}

TEST_F(EquipmentPanel, FailedSaveIsReportedAndLeavesThePanelDirty) {
    Project();
    // Saving into this folder fails, which is what the test needs.
    GameFolder = UnwritableFolder();
    frmMiniEquipment panel(nullptr, {});
    panel.buttonAdd()->click();
    QString shown;
    test::NoteMessageBox(shown);
    panel.Save();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(panel.Dirty());
    // A failed save must not lock the ID of the new sixth area, so it goes on following the
    // display name.
    EXPECT_TRUE(EquipmentAreas[5].IdEditable);
}

class EquipmentPanelProgram : public test::ProgramTest {};

TEST_F(EquipmentPanelProgram, TheProgramMakesThePanelForItsKind) {
    std::vector<test::RecordedBox> boxes;
    program_ = test::RecordedProgram(boxes);
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    const PanelFactory* factory = PanelFactories::Find(23);
    ASSERT_NE(factory, nullptr);
    // The panel is a local, so it is destroyed before the fixture's program and the window it was
    // built on.
    std::unique_ptr<Panel> panel((*factory)(*program_->Window(), nullptr));
    EXPECT_NE(qobject_cast<frmMiniEquipment*>(panel.get()), nullptr);
}

}  // namespace
}  // namespace tk
