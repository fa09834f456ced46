// The team alliances panel on five teams: the name boxes and the matrix
// show the teams, clicks edit both halves of the matrix, a rename reaches
// both strips, the count changes within 2..99 keeping relations, the scroll
// bars follow the matrix's size, and Save re-links the team references by
// identifier and writes what is read back.

#include "editor/shell/frm_mini_teams.h"

#include "editor/shell/mdi_main.h"
#include "editor_test_support.h"
#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/globals.h"
#include "engine/io/byte_stream.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <QAbstractButton>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tk {
namespace {

constexpr int32_t W = frmMiniTeams::CellWidth;
constexpr int32_t H = frmMiniTeams::CellHeight;

void Click(frmMiniTeams& panel, int32_t column, int32_t row, Qt::MouseButton button) {
    // The point lies 7 right of and 5 below the cell's corner, in an unscrolled matrix. It goes to
    // the viewport, since that is the widget of a table that receives the mouse events.
    test::SendMouse(panel.matrix()->viewport(), QEvent::MouseButtonPress, QPointF(W * column + 7, H * row + 5), button,
                    button);
}

QString CellText(const frmMiniTeams& panel, int32_t column, int32_t row) {
    // QTableWidget takes the row first, while the helpers here take the column first. A missing
    // cell yields a text that no relation has, so the comparison fails without touching a null
    // pointer.
    const QTableWidgetItem* cell = panel.matrix()->item(row, column);
    return cell ? cell->text() : QStringLiteral("<none>");
}

// Types the number into the count's input box; a decrease is confirmed or not.
void AnswerCount(const QString& number, std::optional<bool> confirmDecrease) {
    // Only registers the handler, so it must be called before the click that opens the box. The
    // values are captured by copy, because the handler runs after this function has returned.
    test::OnModal<QInputDialog>([number, confirmDecrease](QInputDialog* box) {
        box->setTextValue(number);
        if (confirmDecrease) {
            const bool ok = *confirmDecrease;
            // The question about a decrease opens while the number is being accepted, so its
            // answer has to be in place before accept(). Without a value no answer is prepared,
            // for cases where no question is expected.
            test::OnModal<QMessageBox>([ok](QMessageBox* question) {
                question->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
            });
        }
        box->accept();
    });
}

void ReadState(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // Clears the model after the file has been read into memory, so whatever the tests find
    // afterwards comes from the file and not from before the save.
    GameDataGlobals::ResetAll();
    ByteStream stream(Bytes(stored.begin(), stored.end()));
    ReadGameState(stream, false, GameStateFile, true);
}

class TeamsPanel : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        GameDataGlobals::ResetAll();
        SettingsGlobals::Reset();
        FormatGlobals::ResetAll();
        // The teams are put in last, because the resets before it would wipe them.
        FiveTeams();
    }
    // Teams 0 and 1 allied, 2 and 3 enemies.
    static void FiveTeams() {
        // Also called on its own by the count test, which needs the same five teams again for
        // every case.
        Teams.assign(5, Team{});
        for (uint8_t i = 0; i < 5; ++i) {
            // Team i gets the identifier 0x20 + i. The save test uses this to recognise teams 1
            // and 4 as 0x21 and 0x24.
            Teams[i].Id = FilledUniqueId(uint8_t(0x20 + i));
            Teams[i].Name = QStringLiteral("Team %1").arg(i);
            Teams[i].Relations.assign(5, 0);
        }
        // A relation is stored twice, once in each team's list, and both halves must agree.
        Teams[0].Relations[1] = Teams[1].Relations[0] = 1;
        Teams[2].Relations[3] = Teams[3].Relations[2] = -1;
        Teams[4].Relations[4] = 7;  // from a state written elsewhere
    }
    void TearDown() override {
        GameDataGlobals::ResetAll();
        SettingsGlobals::Reset();
        FormatGlobals::ResetAll();
        TemporaryHome::TearDown();
    }
};

TEST_F(TeamsPanel, LoadShowsEveryTeamInBothStripsAndEveryRelation) {
    frmMiniTeams panel({});
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Team Alliances"));
    EXPECT_EQ(panel.buttonMax()->text(), QStringLiteral("Change A&mount"));
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_NE(panel.txtboxTeam1(i), nullptr);
        EXPECT_EQ(panel.txtboxTeam1(i)->text(), Teams[size_t(i)].Name);
        EXPECT_EQ(panel.txtboxTeam2(i)->text(), Teams[size_t(i)].Name);
        // The first strip runs down the side of the matrix and the second along its top, each box
        // in line with its row or column.
        EXPECT_EQ(panel.txtboxTeam1(i)->y(), H * i);
        EXPECT_EQ(panel.txtboxTeam2(i)->x(), W * i);
    }
    // Box accessors return null past the last team.
    EXPECT_EQ(panel.txtboxTeam1(5), nullptr);
    EXPECT_EQ(panel.matrix()->size(), QSize(5 * W, 5 * H));
    EXPECT_EQ(CellText(panel, 0, 1), QStringLiteral("+1"));
    EXPECT_EQ(CellText(panel, 1, 0), QStringLiteral("+1"));
    EXPECT_EQ(CellText(panel, 3, 2), QStringLiteral("-1"));
    EXPECT_EQ(CellText(panel, 4, 0), QStringLiteral("0"));
    // A neutral relation has a face as well; only values outside the range go without one.
    EXPECT_FALSE(panel.matrix()->item(0, 4)->icon().isNull());
    // No face for a value outside -1..1; the number is still shown.
    EXPECT_EQ(CellText(panel, 4, 4), QStringLiteral("+7"));
    EXPECT_TRUE(panel.matrix()->item(4, 4)->icon().isNull());
    EXPECT_FALSE(panel.Dirty());
}

TEST_F(TeamsPanel, ClicksEditTheCellAndItsMirror) {
    frmMiniTeams panel({});
    struct Step {
        Qt::MouseButton button;
        const char* shown;
    };
    // Column 1, row 2 starts neutral.
    const Step steps[] = {{Qt::LeftButton, "+1"},    {Qt::LeftButton, "-1"},  {Qt::LeftButton, "0"},
                          {Qt::RightButton, "-1"},   {Qt::RightButton, "+1"}, {Qt::MiddleButton, "0"},
                          {Qt::RightButton, "-1"},   {Qt::BackButton, "-1"},  {Qt::MiddleButton, "0"}};
    // The steps build on one another. Left goes 0, +1, -1 and back to 0, right goes the other way
    // round, the middle button sets 0 from either side, and the back button changes nothing.
    for (const Step& step : steps) {
        Click(panel, 1, 2, step.button);
        EXPECT_EQ(CellText(panel, 1, 2), QString::fromUtf8(step.shown)) << step.shown;
        // The mirrored cell has to be redrawn too, not just its stored number.
        EXPECT_EQ(CellText(panel, 2, 1), QString::fromUtf8(step.shown));
        EXPECT_EQ(Teams[1].Relations[2], Teams[2].Relations[1]);
    }
    EXPECT_TRUE(panel.Dirty());
    // A stored 7 wraps on the first click.
    Click(panel, 4, 4, Qt::LeftButton);
    // 7 is treated as already past the top, so a left click gives -1, just as it does from +1. On
    // the diagonal the cell is its own mirror.
    EXPECT_EQ(Teams[4].Relations[4], -1);
    EXPECT_EQ(CellText(panel, 4, 4), QStringLiteral("-1"));
}

TEST_F(TeamsPanel, RenamingInOneStripRenamesInTheOther) {
    frmMiniTeams panel({});
    panel.txtboxTeam2(3)->setText(QStringLiteral("Pirates"));
    EXPECT_EQ(panel.txtboxTeam1(3)->text(), QStringLiteral("Pirates"));
    EXPECT_EQ(Teams[3].Name, QStringLiteral("Pirates"));
    EXPECT_TRUE(panel.Dirty());
    // The same in the other direction, from the side strip to the top one.
    panel.txtboxTeam1(0)->setText(QStringLiteral("Heroes"));
    EXPECT_EQ(panel.txtboxTeam2(0)->text(), QStringLiteral("Heroes"));
    EXPECT_EQ(Teams[0].Name, QStringLiteral("Heroes"));
}

TEST_F(TeamsPanel, CountChangesStayInRangeAndKeepTheRelations) {
    struct Case {
        const char* typed;
        std::optional<bool> confirm;
        size_t teams;
        bool dirty;
    };
    // From five teams: 150 is cut to 99, and 1 is raised to 2 and confirmed as a decrease. A
    // refused 3, the same number and a text that is no number change nothing and leave the panel
    // clean, and 7 grows without a question.
    const Case cases[] = {
        {"150", std::nullopt, 99, true}, {"1", true, 2, true},   {"3", false, 5, false},
        {"5", std::nullopt, 5, false},   {"abc", std::nullopt, 5, false}, {"7", std::nullopt, 7, true},
    };
    for (const Case& c : cases) {
        // The case before may have changed the count, and the panel reads Teams in its
        // constructor, so the teams are restored first.
        FiveTeams();
        frmMiniTeams panel({});
        AnswerCount(QString::fromUtf8(c.typed), c.confirm);
        panel.buttonMax()->click();
        EXPECT_EQ(Teams.size(), c.teams) << c.typed;
        EXPECT_EQ(panel.Dirty(), c.dirty) << c.typed;
        // The last team has a box and the index after it has none, so the strips are neither too
        // short nor too long.
        EXPECT_NE(panel.txtboxTeam1(int32_t(c.teams) - 1), nullptr) << c.typed;
        EXPECT_EQ(panel.txtboxTeam2(int32_t(c.teams)), nullptr) << c.typed;
        EXPECT_EQ(panel.matrix()->rowCount(), int(c.teams));
        EXPECT_EQ(panel.matrix()->size(), QSize(W * int(c.teams), H * int(c.teams)));
        // Teams 0 and 1 survive even the smallest count of 2, so their alliance can be checked in
        // every case.
        EXPECT_EQ(Teams[0].Relations[1], 1) << c.typed;
        EXPECT_EQ(CellText(panel, 1, 0), QStringLiteral("+1")) << c.typed;
        // The matrix stays square: with the number of teams, the length of each team's own list
        // changes too.
        for (const Team& team : Teams) EXPECT_EQ(team.Relations.size(), c.teams);
        if (c.teams > 5) {
            EXPECT_TRUE(Teams[5].Name.isEmpty());
            // A new team needs an identifier of its own, since Save links team references by
            // identifier.
            EXPECT_NE(Teams[5].Id, UniqueIdNone);
            EXPECT_TRUE(panel.txtboxTeam1(5)->text().isEmpty());
            EXPECT_EQ(Teams[5].Relations, std::vector<int32_t>(c.teams, 0));
            EXPECT_EQ(CellText(panel, 5, 0), QStringLiteral("0"));
            // A new team's boxes rename it.
            panel.txtboxTeam2(5)->setText(QStringLiteral("New"));
            EXPECT_EQ(Teams[5].Name, QStringLiteral("New"));
            EXPECT_EQ(panel.txtboxTeam1(5)->text(), QStringLiteral("New"));
        }
    }
}

TEST_F(TeamsPanel, ScrollBarsMoveTheMatrixWithItsStripsWhileItOverflows) {
    frmMiniTeams panel({});
    // Large enough for five teams in both directions, so neither bar has anything to scroll at
    // first.
    panel.resize(900, 400);
    panel.show();
    EXPECT_FALSE(panel.scrollH()->isEnabled());
    EXPECT_FALSE(panel.scrollV()->isEnabled());

    AnswerCount(QStringLiteral("40"), std::nullopt);
    panel.buttonMax()->click();
    ASSERT_TRUE(panel.scrollH()->isEnabled());
    ASSERT_TRUE(panel.scrollV()->isEnabled());
    // The matrix moves inside the parent of picTeams(2), so that parent's width is the part that
    // can be seen.
    const int visibleWidth = panel.picTeams(2)->parentWidget()->width();
    // The range is the overflow: at the maximum, the last column ends exactly at the right edge of
    // the visible part.
    EXPECT_EQ(panel.scrollH()->maximum(), 40 * W - visibleWidth);
    EXPECT_EQ(panel.scrollH()->pageStep(), visibleWidth);
    panel.scrollH()->setValue(300);
    panel.scrollV()->setValue(90);
    EXPECT_EQ(panel.matrix()->pos(), QPoint(-300, -90));
    // The top strip follows only the horizontal bar and the side strip only the vertical one, so
    // the names stay beside their columns and rows.
    EXPECT_EQ(panel.picTeams(1)->x(), -300);
    EXPECT_EQ(panel.picTeams(0)->y(), -90);

    // Shrinking while scrolled must bring everything back to the origin; left at -300, the two
    // remaining teams could lie outside the visible part with no bar to reach them.
    AnswerCount(QStringLiteral("2"), true);
    panel.buttonMax()->click();
    EXPECT_FALSE(panel.scrollH()->isEnabled());
    EXPECT_FALSE(panel.scrollV()->isEnabled());
    EXPECT_EQ(panel.matrix()->pos(), QPoint(0, 0));
    EXPECT_EQ(panel.picTeams(0)->pos(), QPoint(0, 0));
    EXPECT_EQ(panel.picTeams(1)->pos(), QPoint(0, 0));
}

TEST_F(TeamsPanel, SaveRelinksTeamReferencesAndWritesTheTeams) {
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    GameFolder = game.path();
    // Team 1 survives the cut to two teams, so this reference has to resolve again after the save.
    GameSettings.DefaultTeam = {1, Teams[1].Id};
    Actor kept;
    kept.TeamIndex = 1;
    kept.TeamId = Teams[1].Id;
    // A copy pointed at team 4, which the cut removes, so one actor keeps its team and the other
    // loses it.
    Actor dropped = kept;
    dropped.TeamIndex = 4;
    dropped.TeamId = Teams[4].Id;
    Maps[-1].Actors = {kept, dropped};
    // The main window's factory: Save empties the object clipboard of every kind.
    mdiMain main;
    int cleared = 0;
    main.Hooks().clearObjectClipboardKind = [&cleared](int32_t) { ++cleared; };
    std::unique_ptr<Panel> made(frmMiniTeams::Make(main, nullptr));
    auto& panel = dynamic_cast<frmMiniTeams&>(*made);
    AnswerCount(QStringLiteral("2"), true);
    panel.buttonMax()->click();
    ASSERT_EQ(Teams.size(), 2u);
    // A right click takes the alliance of teams 0 and 1 from +1 to 0, hence the zeros read back at
    // the end.
    Click(panel, 0, 1, Qt::RightButton);
    panel.txtboxTeam1(1)->setText(QStringLiteral("Rivals"));
    // Copied now, because reading the file back clears and refills Teams.
    const std::vector<Team> saved = Teams;
    {
        // Counts message boxes during the save; a successful one shows none.
        test::ModalGuard none;
        panel.Save();
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_FALSE(panel.Dirty());
    EXPECT_GT(cleared, 0);
    EXPECT_EQ(GameSettings.DefaultTeam.Index, 1);
    EXPECT_EQ(Maps[-1].Actors[0].TeamIndex, 1);
    // Its team is gone: no index past the end, the identifier kept unresolved.
    EXPECT_EQ(Maps[-1].Actors[1].TeamIndex, -2);
    // 0x20 + 4, the removed team's identifier, still says which team was meant.
    EXPECT_EQ(Maps[-1].Actors[1].TeamId, FilledUniqueId(0x24));

    // Comes after the checks on the linked actors, because it resets the model before reading.
    ReadState(game.filePath(GameStateFile));
    ASSERT_EQ(Teams.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Teams[i].Id, saved[i].Id);
        EXPECT_EQ(Teams[i].Name, saved[i].Name);
        EXPECT_EQ(Teams[i].Relations, saved[i].Relations);
    }
    EXPECT_EQ(Teams[1].Name, QStringLiteral("Rivals"));
    EXPECT_EQ(Teams[1].Relations, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Teams[0].Relations, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(GameSettings.DefaultTeam.Id, FilledUniqueId(0x21));
}

TEST_F(TeamsPanel, FailedSaveIsReportedAndKeepsTheChanges) {
    GameFolder = UnwritableFolder();
    frmMiniTeams panel({});
    // Teams 0 and 2 start neutral, so one left click stores +1, the edit that must survive the
    // failed save.
    Click(panel, 2, 0, Qt::LeftButton);
    QString shown;
    test::NoteMessageBox(shown);
    panel.Save();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(panel.Dirty());
    // The failure leaves the edited relation in memory, so the user can save again.
    EXPECT_EQ(Teams[0].Relations[2], 1);
}

}  // namespace
}  // namespace tk
