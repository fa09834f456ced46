// The party page on two members at levels 1 to 5, three items (two magic),
// two actor templates and three statistics (one with a relationship): the
// page's rows and lists, adding with and without templates, the last-only
// removal, the level and experience boxes, the magic lists and the level
// question, money, the statistic dialog's Cancel, the actor dialog, and
// Save read back.

#include "editor/shell/frm_mini_party.h"

#include "editor/dialogs/windows/frm_char.h"
#include "editor/map/map_panel_state.h"
#include "editor/project/party_members.h"
#include "editor/shell/frm_party_statistic.h"
#include "engine/base/conversions.h"
#include "engine/base/shared.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "editor/shell/mdi_main.h"
#include "object_dialog_test_support.h"
#include "program_support.h"
#include "settings_page_test_support.h"
#include "widget_driving.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tk {
namespace {

// Works the party page, frmMiniParty, through its widgets and checks the result in the global game
// data. A member is spread over two lists that share an index: its levels, tables and magic are in
// LocalParty().Party, its name and template in Maps[-1].Actors. The page is filled from both when
// it is built, so a test sets its data up before calling Page(). FixtureItem names positions in
// Items, where Fire and Ice are magic and Sword is not. Dialogs block the click that opens them,
// so their answers are always arranged beforehand.
enum FixtureItem { Fire = 0, Sword = 1, Ice = 2 };

// The entry names its item twice, by position and by id, and reads the id from Items, which must
// already be filled.
InventoryEntry MagicEntry(int32_t item) {
    InventoryEntry entry;
    entry.ItemIndex = item;
    entry.ItemId = Items[size_t(item)].Id;
    return entry;
}

// setText does not emit editingFinished, the signal on which these boxes take over their value, so
// it is sent by hand as if the user had left the box.
void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
    Q_EMIT box->editingFinished();
}

QStringList Texts(const QTreeWidget* view, int column) {
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i) texts << view->topLevelItem(i)->text(column);
    return texts;
}

QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Answers the level question with each answer in turn, noting the message
// box shown after every refused one.
void AnswerLevels(std::vector<QString> answers, std::shared_ptr<QStringList> messages) {
    // The end of the recursion: with no answers left, nothing is armed.
    if (answers.empty()) return;
    test::OnModal<QInputDialog>([answers, messages](QInputDialog* box) {
        box->setTextValue(answers.front());
        std::vector<QString> rest(answers.begin() + 1, answers.end());
        // The message box opens as a result of accepting a refused answer, so its handler must be
        // in place before box->accept() below. The remaining answers are copied into it, since it
        // runs after this function has returned.
        if (!rest.empty())
            test::OnModal<QMessageBox>([rest, messages](QMessageBox* shown) {
                *messages << shown->windowTitle() + QStringLiteral(": ") + shown->text();
                AnswerLevels(rest, messages);
                shown->accept();
            });
        box->accept();
    });
}

// Fills the globals with a small game: ids built from 0x30 for statistics, 0x40 for items and 0x50
// for templates, so no two records share one. The party itself is left to the tests, which either
// call TwoMembers() or add members through the page.
class PartyPage : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        test::ResetObjectDialogGroups();
        // The C locale keeps number and money texts the same whatever the machine's settings are.
        QLocale::setDefault(QLocale::c());
        Statistics.assign(3, Statistic{});
        const char* names[] = {"Strength", "Health", "Speed"};
        for (uint8_t s = 0; s < 3; ++s) {
            Statistics[s].Id = FilledUniqueId(uint8_t(0x30 + s));
            Statistics[s].Name = Statistics[s].Title = QString::fromLatin1(names[s]);
        }
        // A statistic with a relationship gets no row on the page, which leaves a gap between
        // statistic numbers and row numbers.
        Statistics[1].Relationship = QStringLiteral("Strength");
        Items.assign(3, Item{});
        const char* items[] = {"Fire", "Sword", "Ice"};
        for (uint8_t i = 0; i < 3; ++i) {
            Items[i].Id = FilledUniqueId(uint8_t(0x40 + i));
            Items[i].Name = Items[i].DisplayName = QString::fromLatin1(items[i]);
            // Type 1 makes an item magic here: Sword, with type 0, appears in neither magic list.
            Items[i].Type = i == Sword ? 0 : 1;
        }
        ActorTemplates.assign(2, ActorTemplate{});
        for (uint8_t t = 0; t < 2; ++t) {
            ActorTemplates[t].Id = FilledUniqueId(uint8_t(0x50 + t));
            ActorTemplates[t].Name = ActorTemplates[t].DisplayName = QStringLiteral("Template %1").arg(t);
            ActorTemplates[t].BaseActor.Title = QStringLiteral("From template %1").arg(t);
        }
    }
    void TearDown() override {
        test::ResetObjectDialogGroups();
        SettingsPageTest::TearDown();
    }

    // Two members at levels 1 to 5; the first knows Fire at levels 2 and 4
    // and its Strength grows 0, 100, 200, 300, 400.
    static void TwoMembers() {
        AddPartyMember(ActorDefaults);
        // This reference is used only until the next AddPartyMember, which lengthens the list and
        // may move its records.
        PartyMemberRecord& first = LocalParty().Party[0];
        // The range comes first because it sizes the tables to five entries, which the lines below
        // index and fill.
        SetMemberLevelRange(first, 1, 5);
        // Entries count from the member's starting level, so with a start of 1 the value 100 at
        // index 1 belongs to level 2.
        first.StatisticProgression[0] = {0, 100, 200, 300, 400};
        first.StatisticProgression[2] = {5, 5, 5, 5, 5};
        first.LevelMagic[1] = {MagicEntry(Fire)};
        first.LevelMagic[3] = {MagicEntry(Fire)};
        AddPartyMember(ActorDefaults);
        Maps[-1].Actors[0].Title = QStringLiteral("Ann");
        Maps[-1].Actors[1].Title = QStringLiteral("Bo");
    }

    static std::unique_ptr<frmMiniParty> Page(ActorTemplatePicker pick = {}) {
        // An empty picker is replaced by one that picks template 0, so tests that do not care
        // about templates need not pass one.
        if (!pick) pick = [] { return std::optional<int32_t>(0); };
        auto page = std::make_unique<frmMiniParty>(pick);
        // The page is not shown here. Its rows can be read all the same, but anything that depends
        // on focus or on real positions needs show() first.
        page->resize(1000, 700);
        return page;
    }
};

TEST_F(PartyPage, LoadShowsTheMembersTheirTablesAndTheStatisticRows) {
    TwoMembers();
    auto page = Page();
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Players and Party"));
    EXPECT_EQ(Texts(page->listMembers), (QStringList{"Ann", "Bo"}));
    EXPECT_EQ(page->listMembers->currentRow(), 0);
    EXPECT_TRUE(page->buttonRemove->isEnabled());
    // The page is not on screen, so isVisible would be false for everything. isVisibleTo tells
    // whether the frame would be seen if the page were.
    EXPECT_TRUE(page->Frame3->isVisibleTo(page.get()));
    EXPECT_FALSE(page->txtboxPlayer->isVisibleTo(page.get()));
    EXPECT_EQ(page->txtboxCash->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(page->txtboxName->text(), QStringLiteral("Ann"));
    EXPECT_EQ(page->txtboxLevelInit->text(), QStringLiteral("1"));
    EXPECT_EQ(page->txtboxLevelLast->text(), QStringLiteral("5"));
    EXPECT_EQ(page->txtboxEXPStart->text(), QStringLiteral("4"));
    EXPECT_EQ(page->txtboxEXPProgression->text(), QStringLiteral("677"));
    // Levels 1 to 5 two a row: 4 + L x 677.
    EXPECT_EQ(Texts(page->listExperience, 0), (QStringList{"1", "3", "5"}));
    EXPECT_EQ(Texts(page->listExperience, 1), (QStringList{"681", "2035", "3389"}));
    // Five levels fill two and a half rows, so the right half of the last row stays empty.
    EXPECT_EQ(Texts(page->listExperience, 2), (QStringList{"2", "4", ""}));
    EXPECT_EQ(Texts(page->listExperience, 3), (QStringList{"1358", "2712", ""}));
    // Fire listed at levels 2 and 4 shows once, at 2; Ice is not given a level.
    EXPECT_EQ(Texts(page->listSelected, 0), (QStringList{"2"}));
    EXPECT_EQ(Texts(page->listSelected, 1), (QStringList{"Fire"}));
    EXPECT_EQ(Texts(page->listSelected, 2), (QStringList{"0"}));
    EXPECT_EQ(Texts(page->listAll), (QStringList{"Ice"}));
    EXPECT_EQ(page->listTemplate->currentText(), QStringLiteral("(None)"));
    // Health has a relationship: no row, and Speed is the second row.
    ASSERT_NE(page->txtStat(0), nullptr);
    EXPECT_EQ(page->txtStat(0)->text(), QStringLiteral("Strength:"));
    // txtStat and picStat take the statistic's number, not the row's: 1 has no row and gives null,
    // while 2 is found in the second row.
    EXPECT_EQ(page->txtStat(1), nullptr);
    EXPECT_EQ(page->picStat(1), nullptr);
    ASSERT_NE(page->txtStat(2), nullptr);
    EXPECT_EQ(page->txtStat(2)->text(), QStringLiteral("Speed:"));
    // Rows are 38 high and the skipped statistic takes no space, so Speed starts at 38 and the two
    // rows together make 76.
    EXPECT_EQ(page->picStat(2)->y(), 38);
    EXPECT_EQ(page->txtStat(2)->y(), 50);
    EXPECT_EQ(page->picStats->height(), 76);
    // Filling the boxes must not count as an edit.
    EXPECT_FALSE(page->Dirty());
}

TEST_F(PartyPage, PreviewsDrawOneColumnALevel) {
    TwoMembers();
    auto page = Page();
    // Columns count from the starting level, so level 2 is at x = 1. Rows count from the top, so a
    // bar of half the height covers y = 20 but not y = 10.
    const QImage graph = page->picStat(0)->pixmap().toImage();
    // Level 2 holds 100: half the height, colour (64, 64, 128).
    EXPECT_EQ(graph.pixelColor(1, 20), QColor(64, 64, 128));
    EXPECT_EQ(graph.pixelColor(1, 10), QColor(Qt::white));
    // Level 3 holds 200: the whole height; level 1 holds 0: nothing.
    EXPECT_EQ(graph.pixelColor(2, 1), QColor(64, 64, 130));
    EXPECT_EQ(graph.pixelColor(0, 31), QColor(Qt::white));
    // The five levels take up x = 0 to 4; beyond them nothing is drawn.
    EXPECT_EQ(graph.pixelColor(5, 31), QColor(Qt::white));
}

TEST_F(PartyPage, AddingAsksForATemplateOnlyWhenThereIsOne) {
    struct Case {
        int32_t templates;
        std::optional<int32_t> picked;
        int32_t asked;
        size_t members;
        int32_t templateIndex;
    };
    // With no templates the picker is not asked, though it would have answered 0, and the member
    // gets template -1. With two templates it is asked once, and either its choice is stored or
    // its empty answer adds no member at all.
    const Case cases[] = {
        {0, 0, 0, 1, -1},
        {2, 1, 1, 1, 1},
        {2, std::nullopt, 1, 0, -1},
    };
    for (const Case& c : cases) {
        GameDataGlobals::ResetAll();
        // SetUp runs again for each case, because the member added in the case before would
        // otherwise still be in the party.
        SetUp();
        ActorTemplates.resize(size_t(c.templates));
        int32_t asked = 0;
        auto page = Page([&asked, &c] {
            ++asked;
            return c.picked;
        });
        EXPECT_FALSE(page->buttonRemove->isEnabled());
        EXPECT_FALSE(page->Frame2->isVisibleTo(page.get()));
        {
            // The guard's block covers just the click, to show that adding opens no box of its
            // own; the picker passed above stands in for the question.
            test::ModalGuard none;
            page->buttonAdd->click();
            EXPECT_EQ(none.Shown(), 0);
        }
        EXPECT_EQ(asked, c.asked) << c.templates;
        ASSERT_EQ(LocalParty().Party.size(), c.members) << c.templates;
        // A cancelled pick leaves the page unchanged as well as the party.
        EXPECT_EQ(page->Dirty(), c.members == 1);
        if (c.members == 0) continue;
        EXPECT_EQ(Maps[-1].Actors[0].TemplateIndex, c.templateIndex);
        EXPECT_EQ(Maps[-1].Actors[0].Name, QStringLiteral("Character P0"));
        // The list shows the title Member even when template 1 was picked: the template is linked,
        // and its own title is not copied into the actor.
        EXPECT_EQ(Texts(page->listMembers), QStringList{"Member"});
        EXPECT_TRUE(page->Frame2->isVisibleTo(page.get()));
        EXPECT_TRUE(page->buttonRemove->isEnabled());
        EXPECT_EQ(page->txtboxLevelLast->text(), QStringLiteral("99"));
        // 99 levels at two a row need 50 rows, the last of them half full.
        EXPECT_EQ(page->listExperience->topLevelItemCount(), 50);
    }
}

TEST_F(PartyPage, ASecondMemberCopiesTheFirstWithTheDefaultExperience) {
    ActorTemplates.clear();
    auto page = Page();
    page->buttonAdd->click();
    Type(page->txtboxLevelLast, QStringLiteral("5"));
    Type(page->txtboxEXPStart, QStringLiteral("60"));
    page->buttonAdd->click();
    ASSERT_EQ(LocalParty().Party.size(), 2u);
    // The new member becomes the selected one, so the boxes read below are already those of the
    // second member.
    EXPECT_EQ(page->listMembers->currentRow(), 1);
    EXPECT_EQ(Maps[-1].Actors[1].Name, QStringLiteral("Character P1"));
    // The last level of 5 was typed for the first member and is copied, whereas the starting
    // experience of 60 is not: the second member begins again with 4.
    EXPECT_EQ(LocalParty().Party[1].LastLevel, 5);
    EXPECT_EQ(page->txtboxEXPStart->text(), QStringLiteral("4"));
    EXPECT_EQ(page->txtboxEXPProgression->text(), QStringLiteral("677"));
}

TEST_F(PartyPage, AnActorTemplateLoopIsWalkedToAnEnd) {
    // Two variants, each the other's parent.
    for (int32_t t = 0; t < 2; ++t) {
        // Template 0 leads to 1 and 1 back to 0, so a walk up the parents that did not watch for
        // repeats would never return from the click.
        ActorTemplates[size_t(t)].Variant = 1;
        ActorTemplates[size_t(t)].BaseActor.TemplateIndex = 1 - t;
    }
    auto page = Page([] { return std::optional<int32_t>(0); });
    page->buttonAdd->click();
    ASSERT_EQ(LocalParty().Party.size(), 1u);
    // With no end to the chain, the title falls back to Member.
    EXPECT_EQ(Maps[-1].Actors[0].Title, QStringLiteral("Member"));
}

TEST_F(PartyPage, OnlyTheLastMemberIsRemoved) {
    TwoMembers();
    auto page = Page();
    QString shown;
    test::NoteMessageBox(shown);
    // Ann is selected while Bo comes after her, so the removal is refused with a message and
    // nothing is asked.
    page->buttonRemove->click();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Due to a limitation in scripting")));
    EXPECT_EQ(LocalParty().Party.size(), 2u);

    page->listMembers->setCurrentRow(1);
    test::OnModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Delete Party Member"));
        box->button(QMessageBox::Cancel)->click();
    });
    page->buttonRemove->click();
    EXPECT_EQ(LocalParty().Party.size(), 2u);
    // Neither the refusal nor the cancelled question marks the page as changed.
    EXPECT_FALSE(page->Dirty());

    // No row is selected by hand between the rounds. Once Bo is gone Ann must be the current row,
    // and as she is then the last member she can be removed too.
    for (int32_t left : {1, 0}) {
        test::OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        page->buttonRemove->click();
        EXPECT_EQ(LocalParty().Party.size(), size_t(left));
        // The actor has to go together with the party record, or the two lists would no longer
        // match by index.
        EXPECT_EQ(Maps[-1].Actors.size(), size_t(left));
        EXPECT_EQ(page->listMembers->count(), left);
    }
    EXPECT_TRUE(page->Dirty());
    EXPECT_FALSE(page->Frame3->isVisibleTo(page.get()));
    EXPECT_FALSE(page->buttonRemove->isEnabled());
}

TEST_F(PartyPage, UnfortunateErrorIsTheRefusalsTitle) {
    TwoMembers();
    auto page = Page();
    QString title;
    test::OnModal<QMessageBox>([&title](QMessageBox* box) {
        title = box->windowTitle();
        box->accept();
    });
    page->buttonRemove->click();
    EXPECT_EQ(title, QStringLiteral("Unfortunate Error"));
}

TEST_F(PartyPage, LevelBoxesClampAndResizeTheTables) {
    TwoMembers();
    auto page = Page();
    // No member is added or removed in this test, so the reference stays good through all the
    // steps.
    PartyMemberRecord& member = LocalParty().Party[0];
    struct Step {
        QLineEdit* box;
        const char* typed;
        const char* shown;
        int32_t start, last;
    };
    // The steps build on each other. A start of 9 stops at the last level, 5; a last level of 300
    // stops at 255, and one of 2 is raised to the start, 5. The text abc leaves the start at 5,
    // while an emptied box sets it to 1.
    const Step steps[] = {
        {page->txtboxLevelInit, "3", "3", 3, 5},   {page->txtboxLevelInit, "9", "5", 5, 5},
        {page->txtboxLevelInit, "abc", "5", 5, 5}, {page->txtboxLevelLast, "300", "255", 5, 255},
        {page->txtboxLevelLast, "2", "5", 5, 5},   {page->txtboxLevelInit, "", "1", 1, 5},
        {page->txtboxLevelInit, "3", "3", 3, 5},
    };
    for (const Step& step : steps) {
        Type(step.box, QString::fromLatin1(step.typed));
        EXPECT_EQ(step.box->text(), QString::fromLatin1(step.shown)) << step.typed;
        EXPECT_EQ(member.StartLevel, step.start) << step.typed;
        EXPECT_EQ(member.LastLevel, step.last) << step.typed;
        // Every change of range resizes the table at once to one entry a level: 5 to 255 makes 251
        // entries.
        EXPECT_EQ(member.StatisticProgression[0].size(), size_t(step.last - step.start + 1));
    }
    // The member's current level moves along with the starting level.
    EXPECT_EQ(member.Level, 3);
    // Only level 5 stayed in every range; the levels that came back are 0.
    EXPECT_EQ(member.StatisticProgression[0], (std::vector<int32_t>{0, 0, 400}));
    EXPECT_EQ(Texts(page->listExperience, 0), (QStringList{"3", "5"}));
    EXPECT_TRUE(page->Dirty());
}

TEST_F(PartyPage, ExperienceBoxesClampAndRefillTheTable) {
    TwoMembers();
    auto page = Page();
    Type(page->txtboxEXPStart, QStringLiteral("0"));
    EXPECT_EQ(page->txtboxEXPStart->text(), QStringLiteral("1"));
    Type(page->txtboxEXPProgression, QStringLiteral("9000"));
    EXPECT_EQ(page->txtboxEXPProgression->text(), QStringLiteral("5000"));
    Type(page->txtboxEXPStart, QStringLiteral("123456789"));
    EXPECT_EQ(LocalParty().Party[0].FirstLevelExperience, 99'999'999);
    // The first row is level 1, so it shows 99,999,999 + 1 x 5000 = 100,004,999: the limit applies
    // to the starting value, not to the sum.
    EXPECT_EQ(page->listExperience->topLevelItem(0)->text(1), QStringLiteral("100004999"));
    EXPECT_TRUE(page->Dirty());
}

TEST_F(PartyPage, MagicAddedIsStoredAtTheStartingLevel) {
    TwoMembers();
    auto page = Page();
    Type(page->txtboxLevelInit, QStringLiteral("3"));
    // Fire's levels 2 and 4: level 4 is left, shown once the member is selected again.
    page->listMembers->setCurrentRow(1);
    page->listMembers->setCurrentRow(0);
    page->listAll->setCurrentRow(0);
    ASSERT_EQ(page->listAll->currentItem()->text(), QStringLiteral("Ice"));
    page->buttonRight->click();
    const PartyMemberRecord& member = LocalParty().Party[0];
    EXPECT_EQ(Texts(page->listSelected, 1), (QStringList{"Fire", "Ice"}));
    // The new row goes to the end, although its level, 3, is lower than Fire's 4.
    EXPECT_EQ(Texts(page->listSelected, 0), (QStringList{"4", "3"}));
    ASSERT_EQ(member.LevelMagic.size(), 3u);
    // The range is now 3 to 5, so index 0 is level 3, the starting level.
    ASSERT_EQ(member.LevelMagic[0].size(), 1u);
    EXPECT_EQ(member.LevelMagic[0][0].ItemIndex, int32_t(Ice));
    EXPECT_EQ(member.LevelMagic[0][0].ItemId, Items[Ice].Id);
    // Selecting the member again shows Ice with its level.
    page->listMembers->setCurrentRow(1);
    page->listMembers->setCurrentRow(0);
    // After a reload the rows are still not in order of level: Fire comes before Ice, as in Items.
    EXPECT_EQ(Texts(page->listSelected, 1), (QStringList{"Fire", "Ice"}));
    EXPECT_TRUE(page->listAll->count() == 0);
}

TEST_F(PartyPage, RemoveAndClearGiveTheMagicBack) {
    TwoMembers();
    auto page = Page();
    page->listSelected->setCurrentItem(page->listSelected->topLevelItem(0));
    page->buttonLeft->click();
    // Magic given back is added at the end of the list instead of returning to its old place.
    EXPECT_EQ(Texts(page->listAll), (QStringList{"Ice", "Fire"}));
    // Fire was stored at levels 2 and 4 but shown in one row; removing that row has to clear both
    // levels.
    for (const auto& magic : LocalParty().Party[0].LevelMagic) EXPECT_TRUE(magic.empty());
    page->listAll->setCurrentRow(0);
    page->buttonRight->click();
    // Moving a row over shortens the list, so row 0 is selected afresh for the second spell.
    page->listAll->setCurrentRow(0);
    page->buttonRight->click();
    EXPECT_EQ(page->listSelected->topLevelItemCount(), 2);
    // One click empties the selected list and every level behind it.
    page->buttonLeftAll->click();
    EXPECT_EQ(page->listSelected->topLevelItemCount(), 0);
    EXPECT_EQ(page->listAll->count(), 2);
    for (const auto& magic : LocalParty().Party[0].LevelMagic) EXPECT_TRUE(magic.empty());
    EXPECT_TRUE(page->Dirty());
}

TEST_F(PartyPage, TheLevelQuestionTakesWholeNumbersInRangeOnly) {
    TwoMembers();
    auto page = Page();
    page->listSelected->setCurrentItem(page->listSelected->topLevelItem(0));
    auto messages = std::make_shared<QStringList>();
    QString title, prompt, proposed;
    // Capturing by reference is all right here, as the question is opened and answered inside the
    // listSelected_DblClick call below, while the locals exist.
    test::OnModal<QInputDialog>([&](QInputDialog* box) {
        title = box->windowTitle();
        prompt = box->labelText();
        proposed = box->textValue();
        box->setTextValue(QStringLiteral("2.5"));
        test::OnModal<QMessageBox>([messages](QMessageBox* shown) {
            *messages << shown->windowTitle() + QStringLiteral(": ") + shown->text();
            // Armed before this message is closed, because the question comes back as soon as it
            // is. The three remaining answers follow one another from there.
            AnswerLevels({QStringLiteral("9"), QStringLiteral("x"), QStringLiteral("4")}, messages);
            shown->accept();
        });
        box->accept();
    });
    // Left of the "Magic" column.
    page->listSelected_DblClick(page->listSelected->header()->sectionViewportPosition(1) - 2);
    EXPECT_EQ(title, QStringLiteral("Level Fire is learnt"));
    EXPECT_EQ(prompt, QStringLiteral("At what level is Fire learnt?"));
    EXPECT_EQ(proposed, QStringLiteral("2"));
    // The three messages belong to 2.5, 9 and x, in that order. A fraction counts as out of range,
    // text as not understood, and the final 4 brings no message.
    EXPECT_EQ(*messages, (QStringList{"Error: Range must be between 1 and 5.", "Error: Range must be between 1 and 5.",
                                      "Error: Not understood."}));
    EXPECT_EQ(Texts(page->listSelected, 0), (QStringList{"4"}));
    const PartyMemberRecord& member = LocalParty().Party[0];
    // Fire was at levels 2 and 4. Changing 2 to 4 empties level 2 and leaves a single entry at
    // level 4, not two.
    EXPECT_TRUE(member.LevelMagic[1].empty());
    ASSERT_EQ(member.LevelMagic[3].size(), 1u);
    EXPECT_EQ(member.LevelMagic[3][0].ItemIndex, int32_t(Fire));

    // An empty answer changes nothing; a click on the name removes the row.
    AnswerLevels({QString()}, messages);
    page->listSelected_DblClick(0);
    EXPECT_EQ(Texts(page->listSelected, 0), (QStringList{"4"}));
    // A double click on the row's name removes it.
    page->show();
    // The row's rectangle is in the coordinates of the viewport, which is also the widget that
    // receives a tree's mouse events, so the click is sent there.
    const QRect row = page->listSelected->visualItemRect(page->listSelected->topLevelItem(0));
    const int32_t onName = page->listSelected->header()->sectionViewportPosition(1) + 5;
    test::SendMouse(page->listSelected->viewport(), QEvent::MouseButtonDblClick, QPointF(onName, row.center().y()),
                    Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(page->listSelected->topLevelItemCount(), 0);
    EXPECT_EQ(Texts(page->listAll), (QStringList{"Ice", "Fire"}));
}

TEST_F(PartyPage, MoneyIsClampedAndShownFormatted) {
    TwoMembers();
    auto page = Page();
    struct Case {
        const char* typed;
        // Money is kept in ten-thousandths: 12.346 is rounded to 12.35 and stored as 123,500.
        int64_t stored;
    };
    const Case cases[] = {{"12.346", 123'500}, {"123456789", MaximumPartyMoney}, {"", 0}, {"-5", 0}, {"abc", 0}};
    for (const Case& c : cases) {
        Type(page->txtboxCash, QString::fromLatin1(c.typed));
        EXPECT_EQ(LocalParty().Money, c.stored) << c.typed;
        // The box is rewritten from the stored amount, so text that was refused or cut down does
        // not stay on display.
        EXPECT_EQ(page->txtboxCash->text(), FormatMoney(c.stored)) << c.typed;
    }
    EXPECT_EQ(page->txtboxCash->text(), QStringLiteral("$0.00"));
    EXPECT_TRUE(page->Dirty());
}

TEST_F(PartyPage, NameAndTemplateEditTheMembersActor) {
    TwoMembers();
    auto page = Page();
    // Plain setText is enough for the name: it is taken over with each change of the text, without
    // waiting for the box to be left.
    page->txtboxName->setText(QStringLiteral("Cid"));
    EXPECT_EQ(page->listMembers->item(0)->text(), QStringLiteral("Cid"));
    EXPECT_EQ(Maps[-1].Actors[0].Title, QStringLiteral("Cid"));
    EXPECT_TRUE(page->Dirty());
    const int position = page->listTemplate->findText(QStringLiteral("Template 1"));
    ASSERT_GE(position, 0);
    page->listTemplate->setCurrentIndex(position);
    // Setting the index in code does not emit activated, which Qt keeps for choices made by the
    // user, so it is emitted by hand.
    Q_EMIT page->listTemplate->activated(position);
    EXPECT_EQ(Maps[-1].Actors[0].TemplateIndex, 1);
    EXPECT_EQ(Maps[-1].Actors[0].TemplateId, ActorTemplates[1].Id);
    const int none = page->listTemplate->findText(QStringLiteral("(None)"));
    // The combo box itself still stands on Template 1 here, so the handler has to go by the
    // position it is given.
    Q_EMIT page->listTemplate->activated(none);
    EXPECT_EQ(Maps[-1].Actors[0].TemplateIndex, -1);
    // Index and id change together; without a template they are -1 and UniqueIdNone.
    EXPECT_EQ(Maps[-1].Actors[0].TemplateId, UniqueIdNone);
}

TEST_F(PartyPage, TheStatisticDialogsCancelRestoresTheWholeTable) {
    TwoMembers();
    auto page = Page();
    page->listMembers->setCurrentRow(0);
    // A copy of the values, since the dialog works on the live table.
    const auto before = LocalParty().Party[0].StatisticProgression;
    // Cancel is tried first, so the page is still unchanged when the OK round begins.
    for (const bool accept : {false, true}) {
        int32_t member = -1, statistic = -1;
        test::OnModal<frmPartyStatistic>([&](frmPartyStatistic* dialog) {
            member = dialog->MemberIndex;
            statistic = dialog->StatisticIndex;
            auto& table = LocalParty().Party[0].StatisticProgression;
            table[2] = {200, 200, 200, 200, 200};
            // Strength is changed as well as the statistic the dialog was opened for, so a Cancel
            // that put back only statistic 2 would be caught.
            table[0][0] = 7;
            (accept ? dialog->buttonOK : dialog->buttonCancel)->click();
        });
        test::SendMouse(page->picStat(2), QEvent::MouseButtonDblClick, QPointF(3, 3), Qt::LeftButton,
                        Qt::LeftButton);
        EXPECT_EQ(member, 0);
        EXPECT_EQ(statistic, 2);
        EXPECT_EQ(page->Dirty(), accept);
        if (!accept) {
            EXPECT_EQ(LocalParty().Party[0].StatisticProgression, before);
        }
    }
    EXPECT_EQ(LocalParty().Party[0].StatisticProgression[2], (std::vector<int32_t>(5, 200)));
    // The preview is redrawn after OK: level 5 is the column at x = 4, and 200 fills it up to the
    // top row.
    EXPECT_EQ(page->picStat(2)->pixmap().toImage().pixelColor(4, 0), QColor(64, 64, 130));
}

TEST_F(PartyPage, EditActorTakesTheActorBackOnlyOnOk) {
    TwoMembers();
    auto page = Page();
    for (const bool accept : {false, true}) {
        // The same title is typed in both rounds, so only the button decides whether the actor
        // becomes Hero or stays Ann.
        test::OnModal<frmChar>([accept](frmChar* form) {
            form->txtboxTitle->setText(QStringLiteral("Hero"));
            (accept ? form->buttonOK : form->buttonCancel)->click();
        });
        page->buttonChar->click();
        EXPECT_EQ(Maps[-1].Actors[0].Title, accept ? QStringLiteral("Hero") : QStringLiteral("Ann"));
        EXPECT_EQ(page->Dirty(), accept);
    }
    // The list and the name box both show the title and must both be refreshed.
    EXPECT_EQ(page->listMembers->item(0)->text(), QStringLiteral("Hero"));
    EXPECT_EQ(page->txtboxName->text(), QStringLiteral("Hero"));
}

TEST_F(PartyPage, TheStatisticRowsScrollWhenTheyOverflow) {
    // None of these 30 statistics has a relationship, so each gets a row: 30 x 38 = 1140 pixels,
    // more than a page 400 high can show.
    Statistics.assign(30, Statistic{});
    TwoMembers();
    auto page = Page();
    page->show();
    page->resize(1000, 400);
    EXPECT_EQ(page->picStats->height(), 30 * 38);
    ASSERT_TRUE(page->scrollStats->isEnabled());
    // The range ends where the bottom row touches the lower edge of the holder.
    EXPECT_EQ(page->scrollStats->maximum(), page->picStats->height() - page->picHoldStats->height());
    page->scrollStats->setValue(100);
    // Scrolling moves the whole block of rows up inside its holder, hence the negative position.
    EXPECT_EQ(page->picStats->y(), -100);
    page->resize(1000, 2000);
    EXPECT_FALSE(page->scrollStats->isEnabled());
    // Once everything fits, the block must return to the top. Left at -100, its first rows would
    // be out of reach with the scroll bar disabled.
    EXPECT_EQ(page->picStats->y(), 0);
}

TEST_F(PartyPage, SaveWritesTheParty) {
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    // Saving goes to a temporary folder, which is removed when the test ends.
    GameFolder = game.path();
    TwoMembers();
    auto page = Page();
    Type(page->txtboxCash, QStringLiteral("250.5"));
    page->txtboxName->setText(QStringLiteral("Cid"));
    Type(page->txtboxLevelLast, QStringLiteral("4"));
    Type(page->txtboxEXPProgression, QStringLiteral("12"));
    // A level typed and not yet left is stored by Save.
    page->txtboxLevelInit->setText(QStringLiteral("2"));
    page->show();
    // The level was set without editingFinished, so it is still pending. Focus and an active
    // window put the box in the state of one being typed in when Save comes.
    page->txtboxLevelInit->setFocus();
    ASSERT_TRUE(test::ActivateWindow(page.get()));
    test::SaveQuietly(*page);
    EXPECT_FALSE(page->Dirty());
    // Copied before the data is read back, which replaces the party in memory.
    const std::vector<PartyMemberRecord> saved = LocalParty().Party;

    test::ReadSavedState();
    // 250.5 in ten-thousandths is 2,505,000.
    EXPECT_EQ(LocalParty().Money, 2'505'000);
    ASSERT_EQ(LocalParty().Party.size(), 2u);
    ASSERT_EQ(Maps[-1].Actors.size(), 2u);
    EXPECT_EQ(Maps[-1].Actors[0].Title, QStringLiteral("Cid"));
    EXPECT_EQ(Maps[-1].Actors[1].Name, QStringLiteral("Character P1"));
    const PartyMemberRecord& member = LocalParty().Party[0];
    EXPECT_EQ(member.StartLevel, 2);
    EXPECT_EQ(member.LastLevel, 4);
    EXPECT_EQ(member.Level, 2);
    EXPECT_EQ(member.ExperienceProgression, 12);
    // The levels went from 1 to 5 down to 2 to 4, which drops the 0 and the 400 at the ends and
    // keeps the values between.
    EXPECT_EQ(member.StatisticProgression[0], (std::vector<int32_t>{100, 200, 300}));
    ASSERT_EQ(member.LevelMagic.size(), 3u);
    // Fire at levels 2 and 4 is now found at index 0 and index 2, because the starting level is 2.
    ASSERT_EQ(member.LevelMagic[0].size(), 1u);
    EXPECT_EQ(member.LevelMagic[0][0].ItemId, FilledUniqueId(0x40 + Fire));
    EXPECT_EQ(member.LevelMagic[2].size(), 1u);
    // The second member was not edited and must come back as it was.
    EXPECT_EQ(LocalParty().Party[1].StartLevel, saved[1].StartLevel);
    EXPECT_EQ(LocalParty().Party[1].StatisticProgression, saved[1].StatisticProgression);
}

TEST_F(PartyPage, AFailedSaveIsShownAndLeavesThePageDirty) {
    TwoMembers();
    auto page = Page();
    page->txtboxName->setText(QStringLiteral("Cid"));
    EXPECT_FALSE(test::FailedSaveMessage(*page, Home()).isEmpty());
    // A failed save has to leave the mark, or the edit could be lost without a question.
    EXPECT_TRUE(page->Dirty());
}

// The only test here that runs with the whole program, so it uses the program's fixture and none
// of the party data above.
class PartyPageProgram : public test::ProgramTest {};

TEST_F(PartyPageProgram, TheProgramMakesThePageForItsPanelKind) {
    std::vector<test::RecordedBox> boxes;
    program_ = test::RecordedProgram(boxes);
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    // Nothing in this test registers a factory, so finding one for kind 21 shows that the program
    // did.
    const PanelFactory* factory = PanelFactories::Find(21);
    ASSERT_NE(factory, nullptr);
    // The factory is given no parent widget, so the returned panel belongs to the caller, and the
    // unique_ptr deletes it.
    std::unique_ptr<Panel> panel((*factory)(*program_->Window(), nullptr));
    auto* page = qobject_cast<frmMiniParty*>(panel.get());
    ASSERT_NE(page, nullptr);
    // The panel hands its side bar and its member list to its surroundings through the general
    // Panel calls, so they must be the page's own widgets.
    EXPECT_EQ(page->SideBars(), std::vector<QWidget*>{page->picSideBar});
    EXPECT_EQ(page->ListItems(), page->listMembers);
}

}  // namespace
}  // namespace tk
