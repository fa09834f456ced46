// The statistics panel on a small project: its rows, adding (every list in
// memory gets a zero entry, the map editor's actors included) and removing
// after the question, the scripting ID following a new statistic's display
// name until Save, a refused ID edit, the graphic actions, scrolling, and
// Save writing what is read back.

#include "editor/shell/frm_mini_statistics.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_properties.h"
#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/warning_dialog.h"
#include "editor_resources/scripted_action_windows.h"
#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "program_support.h"
#include "row_page_test_support.h"
#include "settings_page_test_support.h"

#include <QBuffer>
#include <QImage>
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

// Rows are stacked without gaps: row k starts at H * k, and n rows are n * H high.
constexpr int32_t H = frmMiniStatistics::RowHeight;

// Encodes the picture as PNG in memory, so an icon can hold real image bytes without a file on
// disk.
std::vector<uint8_t> BluePicture() {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Statistic k's values of an actor: maximum 10k + 1, current 10k + 2.
std::vector<StatisticValue> Values(size_t count, int32_t base) {
    // The base is added to both numbers and tells the actors apart: base 500 and statistic 2 give
    // maximum 521 and current 522. Neighbouring statistics lie 10 apart, which lets the removal
    // test see which one went.
    std::vector<StatisticValue> values;
    for (size_t k = 0; k < count; ++k) values.push_back({base + 10 * int32_t(k) + 1, base + 10 * int32_t(k) + 2});
    return values;
}

QColor NameBackground(const frmMiniStatistics& panel, int32_t index) {
    // The name box's background shows whether the scripting ID may be edited freely: button face
    // when it is locked, window background when it is editable. QPalette::Base is the role a line
    // edit is filled with.
    return panel.txtboxName(index)->palette().color(QPalette::Base);
}

class StatisticsPanel : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
    }

    // Three statistics; two members of player 0 at levels 1 to 5 with
    // their actors and one more actor on the global map; a member of player
    // 1; a loaded map's actor; the map editor's clipboard and undo actors.
    void Project(size_t statistics = 3) {
        // Tests change Statistics or other lists after this call but before they construct the
        // panel, because the rows are built from the globals in its constructor.
        Statistics.assign(statistics, Statistic{});
        for (size_t k = 0; k < statistics; ++k) {
            // Identifiers follow the starting index, 0x50, 0x51, 0x52, so a test can still
            // recognise a statistic after its index has changed.
            Statistics[k].Id = FilledUniqueId(uint8_t(0x50 + k));
            Statistics[k].Name = QStringLiteral("Stat%1").arg(k);
            Statistics[k].Title = QStringLiteral("Statistic %1").arg(k);
        }
        Players.assign(PlayerCount, Player{});
        for (int32_t m = 0; m < 2; ++m) {
            PartyMemberRecord member;
            member.ActorIndex = m;
            member.StartLevel = member.Level = 1;
            member.LastLevel = 5;
            // The table is indexed by statistic, then by level, with one entry for each level from
            // 1 to 5. The value spells out its place: member 1, statistic 2, level 3 gives 2000 +
            // 20 + 3 = 2023. With no statistics the table stays empty.
            for (size_t k = 0; k < statistics; ++k) {
                member.StatisticProgression.emplace_back();
                for (int32_t level = 1; level <= 5; ++level)
                    member.StatisticProgression[k].push_back(1000 * (m + 1) + 10 * int32_t(k) + level);
            }
            Players[0].Party.push_back(member);
        }
        // A copy of player 0's first member, values 1001 and up, so that a change applied to
        // player 0 alone is noticed.
        Players[1].Party = {Players[0].Party[0]};
        Maps[-1].Actors.assign(3, Actor{});
        // Bases 100, 200 and 300. Actors 0 and 1 belong to the two members through ActorIndex;
        // actor 2 belongs to nobody and must be changed just the same.
        for (size_t a = 0; a < 3; ++a) Maps[-1].Actors[a].StatisticValues = Values(statistics, 100 * int32_t(a + 1));
        Maps.Resize(0);
        Maps[0].Actors.assign(1, Actor{});
        Maps[0].Actors[0].StatisticValues = Values(statistics, 500);
        // The clipboard, the undo record and the map being edited hold actors outside Maps. Each
        // has its own base, and each must keep as many values as there are statistics.
        ObjectClipboard.actor.StatisticValues = Values(statistics, 600);
        UndoRing.assign(1, UndoRecord{});
        UndoRing[0].map.Actors.assign(1, Actor{});
        UndoRing[0].map.Actors[0].StatisticValues = Values(statistics, 700);
        CurrentMap.Actors.assign(1, Actor{});
        CurrentMap.Actors[0].StatisticValues = Values(statistics, 800);
    }

    QTemporaryDir game_;
};

TEST_F(StatisticsPanel, LoadShowsOneRowPerStatistic) {
    Project();
    // One editable statistic beside the locked ones lets both name box colours be checked below.
    Statistics[1].IdEditable = true;
    frmMiniStatistics panel(nullptr, {});
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Statistics"));
    EXPECT_EQ(panel.buttonAdd()->text(), QStringLiteral("Add Statistic"));
    for (int32_t k = 0; k < 3; ++k) {
        ASSERT_NE(panel.picStat(k), nullptr);
        EXPECT_EQ(panel.picStat(k)->geometry(), QRect(0, H * k, 269, H));
        EXPECT_EQ(panel.txtboxTitle(k)->text(), Statistics[size_t(k)].Title);
        EXPECT_EQ(panel.txtboxName(k)->text(), Statistics[size_t(k)].Name);
        // The first statistic cannot be removed; the later ones can.
        EXPECT_EQ(panel.buttonRemove(k)->isEnabled(), k != 0);
        EXPECT_EQ(panel.buttonRemove(k)->toolTip(), QStringLiteral("Remove"));
    }
    // Row accessors give null past the last row, which the tests use to see that no further row
    // exists.
    EXPECT_EQ(panel.picStat(3), nullptr);
    EXPECT_EQ(NameBackground(panel, 0), DisplayColor(SystemButtonFace));
    EXPECT_EQ(NameBackground(panel, 1), DisplayColor(SystemWindowBackground));
    EXPECT_EQ(panel.picStats()->height(), 3 * H);
    // Filling the boxes while loading must not count as an edit.
    EXPECT_FALSE(panel.Dirty());
}

TEST_F(StatisticsPanel, AddingToNoStatisticsGivesEveryListOneZeroEntry) {
    Project(0);
    // These two actors start with a leftover 10/10 entry although there are no statistics.
    // Afterwards they must hold exactly one zero entry, so appending to the list would fail here
    // with two.
    ActorDefaults.StatisticValues = {StatisticValue{10, 10}};
    CurrentObject.actor.StatisticValues = {StatisticValue{10, 10}};
    frmMiniStatistics panel(nullptr, {});
    panel.resize(310, 400);
    panel.show();
    panel.buttonAdd()->click();
    ASSERT_EQ(Statistics.size(), 1u);
    EXPECT_TRUE(Statistics[0].IdEditable);
    EXPECT_NE(Statistics[0].Id, UniqueIdNone);
    ASSERT_NE(panel.picStat(0), nullptr);
    // The new statistic is also the first one, so its remove button stays disabled.
    EXPECT_FALSE(panel.buttonRemove(0)->isEnabled());
    EXPECT_EQ(NameBackground(panel, 0), DisplayColor(SystemWindowBackground));
    // Adding puts the focus in the new row's title box, ready for its display name.
    EXPECT_EQ(panel.focusWidget(), panel.txtboxTitle(0));
    EXPECT_TRUE(panel.Dirty());
    // The members run from level 1 to 5, so the new statistic needs five zeros in their tables.
    const std::vector<int32_t> levels(5, 0);
    // The braces copy the players, but only after the click, so the copies show its result.
    for (const Player& player : {Players[0], Players[1]})
        for (const PartyMemberRecord& member : player.Party)
            EXPECT_EQ(member.StatisticProgression, std::vector<std::vector<int32_t>>{levels});
    const std::vector<StatisticValue> zero{StatisticValue{}};
    for (const Actor* actor : {&Maps[-1].Actors[0], &Maps[-1].Actors[2], &Maps[0].Actors[0], &ActorDefaults,
                               &CurrentObject.actor, &ObjectClipboard.actor, &UndoRing[0].map.Actors[0],
                               &CurrentMap.Actors[0]}) {
        // Fatal on a wrong size, because the next lines index element 0.
        ASSERT_EQ(actor->StatisticValues.size(), 1u);
        EXPECT_EQ(actor->StatisticValues[0].Maximum, 0);
        EXPECT_EQ(actor->StatisticValues[0].Current, 0);
    }
}

TEST_F(StatisticsPanel, RemovingAMiddleStatisticAsksThenMovesTheLaterValuesDown) {
    Project();
    frmMiniStatistics panel(nullptr, {});
    QString title, text;
    // The answer is prepared before the click, since the click does not return until the question
    // is closed. The box's title and text are noted for the checks that follow.
    test::AnswerQuestion(QMessageBox::Cancel, &title, &text);
    panel.buttonRemove(1)->click();
    EXPECT_EQ(title, QStringLiteral("Delete Statistic"));
    EXPECT_EQ(text, QStringLiteral("Are you sure you want to delete the statistic?"));
    EXPECT_EQ(Statistics.size(), 3u);
    // A cancelled question leaves the list and the dirty flag as they were.
    EXPECT_FALSE(panel.Dirty());

    test::AnswerQuestion(QMessageBox::Ok);
    panel.buttonRemove(1)->click();
    ASSERT_EQ(Statistics.size(), 2u);
    // 0x52 was statistic 2's identifier, which shows that the middle one went and the last moved
    // down.
    EXPECT_EQ(Statistics[1].Id, FilledUniqueId(0x52));
    EXPECT_TRUE(panel.Dirty());
    EXPECT_EQ(panel.txtboxName(1)->text(), QStringLiteral("Stat2"));
    EXPECT_EQ(panel.txtboxTitle(1)->text(), QStringLiteral("Statistic 2"));
    EXPECT_EQ(panel.picStat(2), nullptr);
    EXPECT_EQ(panel.picStats()->height(), 2 * H);
    // Member 1 loses the list 2011 to 2015; the lists on either side keep their values.
    EXPECT_EQ(Players[0].Party[1].StatisticProgression,
              (std::vector<std::vector<int32_t>>{{2001, 2002, 2003, 2004, 2005}, {2021, 2022, 2023, 2024, 2025}}));
    EXPECT_EQ(Players[1].Party[0].StatisticProgression[1], (std::vector<int32_t>{1021, 1022, 1023, 1024, 1025}));
    for (const Actor* actor : {&Maps[-1].Actors[2], &Maps[0].Actors[0], &ObjectClipboard.actor,
                               &UndoRing[0].map.Actors[0], &CurrentMap.Actors[0]}) {
        ASSERT_EQ(actor->StatisticValues.size(), 2u);
        // With base 500 the maxima were 501, 511 and 521. Taking out the middle one leaves 501 and
        // 521, 20 apart; dropping the first or the last instead would leave a difference of 10.
        EXPECT_EQ(actor->StatisticValues[1].Maximum - actor->StatisticValues[0].Maximum, 20);
    }
}

TEST_F(StatisticsPanel, NewScriptingIdFollowsTheDisplayNameUntilSaveThenAsksOnce) {
    Project(1);
    frmMiniStatistics panel(nullptr, {});
    // The added statistic gets index 1 and an editable ID, while statistic 0 stands for one that
    // is already saved.
    panel.buttonAdd()->click();
    panel.txtboxTitle(1)->setText(QStringLiteral(" Hit  Points "));
    // The outer and double spaces check that the title is copied into the ID as typed, without
    // trimming.
    EXPECT_EQ(Statistics[1].Title, QStringLiteral(" Hit  Points "));
    EXPECT_EQ(Statistics[1].Name, QStringLiteral(" Hit  Points "));
    EXPECT_EQ(panel.txtboxName(1)->text(), QStringLiteral(" Hit  Points "));
    // Saved statistics' IDs do not follow.
    panel.txtboxTitle(0)->setText(QStringLiteral("Renamed"));
    EXPECT_EQ(Statistics[0].Name, QStringLiteral("Stat0"));

    test::SaveQuietly(panel);
    // Saving locks the ID: from here on a new title leaves it alone, and editing it directly
    // raises a warning.
    EXPECT_FALSE(Statistics[1].IdEditable);
    EXPECT_EQ(NameBackground(panel, 1), DisplayColor(SystemButtonFace));
    {
        // The guard lives only in this block, so it is gone before the edit that is meant to raise
        // the warning.
        test::ModalGuard none;
        panel.txtboxTitle(1)->setText(QStringLiteral("Health"));
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_EQ(Statistics[1].Name, QStringLiteral(" Hit  Points "));
    test::AnswerWarning(true);
    panel.txtboxName(1)->setText(QStringLiteral("HP"));
    EXPECT_EQ(Statistics[1].Name, QStringLiteral("HP"));
    // The warning accepted for "HP" covers later edits too, so changing the same ID again must
    // open no box.
    test::ModalGuard none;
    panel.txtboxName(1)->setText(QStringLiteral("HP2"));
    EXPECT_EQ(none.Shown(), 0);
    EXPECT_EQ(Statistics[1].Name, QStringLiteral("HP2"));
    EXPECT_TRUE(panel.Dirty());
}

TEST_F(StatisticsPanel, RefusedScriptingIdEditPutsTheIdBack) {
    Project();
    frmMiniStatistics panel(nullptr, {});
    test::AnswerWarning(false);
    panel.txtboxName(2)->setText(QStringLiteral("Other"));
    EXPECT_EQ(panel.txtboxName(2)->text(), QStringLiteral("Stat2"));
    // Position 5 is the end of "Stat2": the restored text leaves the cursor behind its last
    // character.
    EXPECT_EQ(panel.txtboxName(2)->cursorPosition(), 5);
    EXPECT_EQ(Statistics[2].Name, QStringLiteral("Stat2"));
    // A refusal must not unlock the ID or count as a change.
    EXPECT_FALSE(Statistics[2].IdEditable);
    EXPECT_FALSE(panel.Dirty());
}

TEST_F(StatisticsPanel, GraphicActionsChangeTheIconOnlyWhenTheyReportAChange) {
    Project();
    // The icon starts as a real picture, so the preview has something to show and the clear has
    // something to remove.
    Statistics[1].Icon.tgKind = calvix::GraphicPicture;
    Statistics[1].Icon.tgPicture = BluePicture();
    GraphicAction = resource_action::Preview;
    auto owned = std::make_unique<test::ScriptedActionWindows>();
    // The reference is taken before ownership moves into the panel. The object itself stays where
    // it is, so the reference holds for as long as the panel does.
    test::ScriptedActionWindows& windows = *owned;
    frmMiniStatistics panel(std::move(owned), {});
    // Left: the chosen default action, a preview that changes nothing.
    test::SendMouse(panel.picIcon(1), QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(windows.previews.size(), 1u);
    EXPECT_TRUE(windows.menus.empty());
    // Right: the menu, dismissed.
    test::SendMouse(panel.picIcon(1), QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    // No menu answer is queued, which plays the user closing the menu without a choice.
    EXPECT_EQ(windows.menus.size(), 1u);
    EXPECT_EQ(Statistics[1].Icon.tgKind, calvix::GraphicPicture);
    EXPECT_FALSE(panel.Dirty());
    // Right, "Clear" confirmed.
    windows.menuAnswers = {resource_action::Clear};
    // Clearing asks for a yes, and the scripted windows answer it instead of a real message box.
    windows.yesNoAnswers = {true};
    test::SendMouse(panel.picIcon(1), QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(Statistics[1].Icon.tgKind, calvix::GraphicNone);
    EXPECT_TRUE(panel.Dirty());
}

TEST_F(StatisticsPanel, ScrollBarMovesTheRowsWhileTheyOverflow) {
    // Enough rows to be taller than the panel; with only a few the bar would have nothing to move.
    Project(20);
    frmMiniStatistics panel(nullptr, {});
    test::ExpectRowsScroll(panel, H, 20, 310);
}

TEST_F(StatisticsPanel, SaveEmptiesTheClipboardAndWritesWhatIsReadBack) {
    Project();
    // Declared before the panel, and so destroyed after it, because Make builds the panel around
    // this window.
    mdiMain main;
    int cleared = 0;
    main.Hooks().clearObjectClipboardKind = [&cleared](int32_t) { ++cleared; };
    std::unique_ptr<Panel> made(frmMiniStatistics::Make(main, nullptr));
    // A reference cast throws if Make returns another kind of panel, so the test fails there and
    // not on a null pointer.
    auto& panel = dynamic_cast<frmMiniStatistics&>(*made);
    test::AnswerQuestion(QMessageBox::Ok);
    panel.buttonRemove(1)->click();
    // Removing one and adding one keeps the count at three, but index 1 is now the former
    // statistic 2 and index 2 is new.
    panel.buttonAdd()->click();
    panel.txtboxTitle(2)->setText(QStringLiteral("Mana"));
    // A copy, because reading the saved state back replaces Statistics.
    const std::vector<Statistic> saved = Statistics;
    test::SaveQuietly(panel);
    EXPECT_FALSE(panel.Dirty());
    // Only the fact that the clipboard was emptied matters here, not the number of calls.
    EXPECT_GT(cleared, 0);

    test::ReadSavedState();
    ASSERT_EQ(Statistics.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(Statistics[k].Id, saved[k].Id);
        EXPECT_EQ(Statistics[k].Name, saved[k].Name);
        EXPECT_EQ(Statistics[k].Title, saved[k].Title);
    }
    EXPECT_EQ(Statistics[2].Name, QStringLiteral("Mana"));
    ASSERT_EQ(Players[0].Party.size(), 2u);
    EXPECT_EQ(Players[0].Party[1].StatisticProgression,
              (std::vector<std::vector<int32_t>>{{2001, 2002, 2003, 2004, 2005},
                                                 {2021, 2022, 2023, 2024, 2025},
                                                 {0, 0, 0, 0, 0}}));
    // A member's actor starts at its first level's values.
    ASSERT_EQ(Maps[-1].Actors.size(), 2u);
    ASSERT_EQ(Maps[-1].Actors[1].StatisticValues.size(), 3u);
    // 2021 is member 1's level 1 value for the former statistic 2. The actor itself held 221 from
    // base 200, so the number comes from the member's table.
    EXPECT_EQ(Maps[-1].Actors[1].StatisticValues[1].Maximum, 2021);
    EXPECT_EQ(Maps[-1].Actors[1].StatisticValues[2].Maximum, 0);
}

TEST_F(StatisticsPanel, FailedSaveIsReportedAndLeavesThePanelDirty) {
    Project();
    GameFolder = UnwritableFolder();
    frmMiniStatistics panel(nullptr, {});
    panel.buttonAdd()->click();
    QString shown;
    test::NoteMessageBox(shown);
    panel.Save();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(panel.Dirty());
    // The new statistic, at index 3, was not stored, so its ID must stay editable for the next
    // attempt.
    EXPECT_TRUE(Statistics[3].IdEditable);
}

class StatisticsPanelProgram : public test::ProgramTest {};

TEST_F(StatisticsPanelProgram, TheProgramMakesThePanelForItsKind) {
    // Message boxes of the program are recorded here, so a refused start does not wait for a
    // click.
    std::vector<test::RecordedBox> boxes;
    program_ = test::RecordedProgram(boxes);
    // The panel needs the program's main window, so the start has to succeed first; if it fails,
    // the refusal text is printed.
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    const PanelFactory* factory = PanelFactories::Find(22);
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<Panel> panel((*factory)(*program_->Window(), nullptr));
    // qobject_cast gives null for any other panel class, so this checks the type and not just that
    // a panel was made.
    EXPECT_NE(qobject_cast<frmMiniStatistics*>(panel.get()), nullptr);
}

}  // namespace
}  // namespace tk
