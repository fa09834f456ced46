// The rewards, statistics and equipment rules: the reward rows beside the
// available items, the inventory stored from the rows, the count and chance
// questions, the statistics' rows and the equipment choices.

#include "editor/dialogs/actor_reward_rules.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace tk {
namespace {

// The tests refer to these items by index: Potion 0, Fire 1, Sword 2, Bow 3, Arrow 4. Fire is
// magic, the sword belongs to equipment area 0 and the bow to area 1. Each id is distinct in its
// first byte, so a stored id can be traced to its item.
std::vector<Item> Fixture() {
    std::vector<Item> items(5);
    const char* names[] = {"Potion", "Fire", "Sword", "Bow", "Arrow"};
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].DisplayName = QString::fromLatin1(names[i]);
        items[i].Name = QStringLiteral("item") + QString::number(i);
        items[i].Id.bytes[0] = uint8_t(i + 1);
    }
    items[1].Type = 1;  // magic
    items[2].EquipmentArea.Index = 0;
    items[3].EquipmentArea.Index = 1;
    return items;
}

InventoryEntry Entry(int32_t item, int32_t count, uint8_t chance, int32_t ammo = 0) {
    InventoryEntry entry;
    entry.ItemIndex = item;
    // The id is deliberately unlike the one Fixture gives the same item, which uses byte 0. A test
    // can thus tell whether storing took the id from the item list or kept the entry's old one.
    entry.ItemId.bytes[1] = uint8_t(item + 50);
    entry.Count = count;
    entry.DropChance = chance;
    entry.LoadedAmmo = ammo;
    return entry;
}

// Flattens each row to "item|count|chance|id", so that a whole list can be compared at once and a
// failure prints readably.
QStringList Texts(const std::vector<RewardRow>& rows) {
    QStringList texts;
    for (const RewardRow& row : rows)
        texts << row.item + QLatin1Char('|') + row.count + QLatin1Char('|') + row.chance + QLatin1Char('|') +
                     QString::number(row.id);
    return texts;
}

// The template's item comes first with id -3 and its name in parentheses, then the deleted entry
// with -2, then the actor's own items in item order: the potion precedes the bow although the bow
// is first in the inventory. The second bow, the empty entry -1 and index 12 past the five items
// get no row. From the template, its deleted entry and index 9 are left out as well.
TEST(ActorRewardRules, RowsShowTheTemplateThenDeletedThenOwnItemsOnce) {
    const std::vector<Item> items = Fixture();
    Actor actor;
    actor.Inventory = {Entry(3, 2, 50), Entry(-2, 4, 30), Entry(-1, 9, 9), Entry(3, 7, 7), Entry(0, 1, 100),
                       Entry(12, 5, 5)};
    Actor inherited;
    inherited.Inventory = {Entry(4, 20, 80), Entry(-2, 1, 1), Entry(9, 1, 1)};
    const RewardLists lists = BuildRewardLists(actor, inherited, items);
    EXPECT_EQ(Texts(lists.rows), (QStringList{"(Arrow)|20|80|-3", "(Deleted)|4|30|-2", "Potion|1|100|0",
                                              "Bow|2|50|3"}));
    // Magic is never offered; the template's items are the actor's to add.
    ASSERT_EQ(lists.available.size(), 2u);
    EXPECT_EQ(lists.available[0].text, "Sword");
    EXPECT_EQ(lists.available[0].data, 2);
    // The arrow appears both as a template row and here, since an inherited item does not count as
    // the actor's own. The potion and the bow already have own rows and are not offered again.
    EXPECT_EQ(lists.available[1].text, "Arrow");
    EXPECT_EQ(lists.available[1].data, 4);
}

// Each row carries the inventory entry it was built from, so storing does not depend on a row's
// place in the list. Matching by position would hand one item's loaded ammunition to another once
// a row is removed.
TEST(ActorRewardRules, StoringKeepsOnlyTheActorsRowsWithTheirOwnEntries) {
    const std::vector<Item> items = Fixture();
    Actor actor;
    actor.Inventory = {Entry(-2, 4, 30, 11), Entry(0, 3, 90, 22), Entry(3, 2, 50, 33)};
    RewardLists lists = BuildRewardLists(actor, Actor{}, items);
    // Template rows are shown but belong to the template. Storing must skip this one, or the actor
    // would get a copy of the inherited item.
    lists.rows.insert(lists.rows.begin(), RewardRow{"(Arrow)", "1", "1", RewardRowTemplate, {}});
    // The potion's row goes: the bow's row moves up and keeps its loaded
    // ammunition instead of taking over the potion's.
    lists.rows.erase(lists.rows.begin() + 2);
    lists.rows.push_back(NewRewardRow({"Sword", 2}));
    // Texts become whole numbers only on storing, halves going to the even neighbour: 12.5 is
    // stored as 12 and 99.5 as 100.
    lists.rows.back().count = QStringLiteral("12.5");
    lists.rows.back().chance = QStringLiteral("99.5");
    StoreRewardItems(actor.Inventory, lists.rows, items);
    ASSERT_EQ(actor.Inventory.size(), 3u);
    const InventoryEntry& deleted = actor.Inventory[0];
    // The deleted entry goes in with -2 and comes out with -1, keeping its count and loaded
    // ammunition.
    EXPECT_EQ(deleted.ItemIndex, -1);
    EXPECT_EQ(deleted.Count, 4);
    EXPECT_EQ(deleted.LoadedAmmo, 11);
    const InventoryEntry& bow = actor.Inventory[1];
    EXPECT_EQ(bow.ItemIndex, 3);
    // The id is taken afresh from the item list; the entry made by Entry had a different one.
    EXPECT_EQ(bow.ItemId, items[3].Id);
    EXPECT_EQ(bow.Count, 2);
    EXPECT_EQ(bow.DropChance, 50);
    EXPECT_EQ(bow.LoadedAmmo, 33);
    const InventoryEntry& sword = actor.Inventory[2];
    EXPECT_EQ(sword.ItemIndex, 2);
    EXPECT_EQ(sword.ItemId, items[2].Id);
    EXPECT_EQ(sword.Count, 12);
    EXPECT_EQ(sword.DropChance, 100);
    // A row added in the dialog has no earlier entry, so its loaded ammunition starts at 0.
    EXPECT_EQ(sword.LoadedAmmo, 0);

    // With just a template row left, the actor owns nothing, and the previous three entries must
    // be cleared.
    std::vector<RewardRow> none{RewardRow{"(Arrow)", "1", "1", RewardRowTemplate, {}}};
    StoreRewardItems(actor.Inventory, none, items);
    EXPECT_TRUE(actor.Inventory.empty());
}

// Below the first edge a double click removes the row. The later columns reach 19 past their
// edges: count runs from 100 to 168, since 150 + 19 is 169, and chance from 169 to 208, since 190
// + 19 is 209. Farther right nothing happens.
TEST(ActorRewardRules, DoubleClicksByColumn) {
    const RewardColumnEdges edges{100, 150, 150, 190};
    struct Case {
        int x;
        RewardClick click;
    };
    const Case cases[] = {{0, RewardClick::Remove},   {99, RewardClick::Remove},  {100, RewardClick::Count},
                          {168, RewardClick::Count},  {169, RewardClick::Chance}, {208, RewardClick::Chance},
                          {209, RewardClick::Nothing}, {400, RewardClick::Nothing}};
    for (const Case& c : cases) EXPECT_EQ(RewardClickAt(c.x, edges), c.click) << c.x;
}

// An empty problem means the answer is accepted. The range is checked on the number as typed,
// before any rounding: 100.5 is refused even though rounding halves to even would bring it to 100.
// Fractions within the range, such as 12.5, pass.
TEST(ActorRewardRules, AnswersOfTheCountAndChanceQuestions) {
    struct Case {
        RewardField field;
        const char* answer;
        const char* problem;
    };
    const Case cases[] = {
        {RewardField::Count, "abc", "Not understood."},
        {RewardField::Count, "0", "Range must be between 1 and 9999."},
        {RewardField::Count, "1", ""},
        {RewardField::Count, "12.5", ""},
        {RewardField::Count, "9999", ""},
        {RewardField::Count, "10000", "Range must be between 1 and 9999."},
        {RewardField::Chance, "-1", "Range must be between 0 and 100."},
        {RewardField::Chance, "0", ""},
        {RewardField::Chance, "100", ""},
        {RewardField::Chance, "100.5", "Range must be between 0 and 100."},
        {RewardField::Chance, "x1", "Not understood."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewardAnswerProblem(c.field, QString::fromLatin1(c.answer)), QString::fromLatin1(c.problem))
            << c.answer;
}

TEST(ActorRewardRules, AnEditAsksUntilAnAnswerIsTakenOrNoneIsGiven) {
    const std::vector<Item> items = Fixture();
    RewardRow row{"Potion", "3", "40", 0, {}};
    QStringList asked, told;
    // Each question takes the front answer, so this list must hold one for every question
    // expected; asking once more would read from an empty vector.
    std::vector<std::optional<QString>> answers{QStringLiteral("0"), QStringLiteral("lots"), QStringLiteral("12.5")};
    RewardQuestions questions;
    questions.ask = [&](const RewardQuestion& q) {
        asked << q.prompt + QLatin1Char('|') + q.title + QLatin1Char('|') + q.proposed;
        std::optional<QString> answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    questions.tell = [&](const QString& message, const QString& title) { told << title + QLatin1Char('|') + message; };
    EXPECT_TRUE(EditRewardRow(row, RewardField::Count, items, questions));
    // The row keeps the text as typed; the rounding to 12 is left to StoreRewardItems.
    EXPECT_EQ(row.count, "12.5");
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0], "How many Potions does this actor have?|Potions|3");
    // Each refused answer is reported once and the question is asked again, so two messages go
    // with three questions.
    EXPECT_EQ(told, (QStringList{"Error|Range must be between 1 and 9999.", "Error|Not understood."}));

    asked.clear(), told.clear();
    // A null string and a missing answer both end the edit: the result is false, nothing is
    // reported as an error and the chance stays 40.
    answers = {QString()};
    EXPECT_FALSE(EditRewardRow(row, RewardField::Chance, items, questions));
    answers = {std::nullopt};
    EXPECT_FALSE(EditRewardRow(row, RewardField::Chance, items, questions));
    EXPECT_EQ(row.chance, "40");
    EXPECT_EQ(asked[0], "What is the probability of getting Potions for this actor?|Probability of getting Potions|40");

    // A deleted item has no name to look up, so the question uses the row's own text. Such a row
    // can still be edited, unlike an inherited one.
    RewardRow deleted{"(Deleted)", "1", "5", RewardRowDeleted, {}};
    answers = {QStringLiteral("7")};
    EXPECT_TRUE(EditRewardRow(deleted, RewardField::Chance, items, questions));
    EXPECT_EQ(deleted.chance, "7");
    EXPECT_TRUE(asked.back().endsWith("|Probability of getting (Deleted)s|5"));

    asked.clear(), told.clear();
    // An inherited row is refused before any question is asked, and the user is told why.
    RewardRow inherited{"(Arrow)", "1", "5", RewardRowTemplate, {}};
    EXPECT_FALSE(EditRewardRow(inherited, RewardField::Count, items, questions));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(told, QStringList{
                        "Template Error|You cannot change information about reward items stored in a parent actor "
                        "template."});
}

// Level is worked out from its relationship and so has nothing to type. The rows after it close
// up: Strength follows Health at 20, not 40, which is why each row carries its statistic's index.
TEST(ActorRewardRules, StatisticsWithARelationshipGetNoRow) {
    std::vector<Statistic> statistics(4);
    const char* titles[] = {"Health", "Level", "Strength", "Speed"};
    for (size_t s = 0; s < statistics.size(); ++s) statistics[s].Title = QString::fromLatin1(titles[s]);
    statistics[1].Relationship = QStringLiteral("Experience / 100");
    Actor actor;
    // There are three values for four statistics. Speed has none of its own and must show 0
    // instead of reading past the end.
    actor.StatisticValues = {{30, 1}, {2, 2}, {7, 0}};
    Actor inherited;
    inherited.StatisticValues = {{0, 0}, {5, 5}, {0, 0}, {9, 9}};
    const std::vector<StatisticRow> rows = StatisticRows(statistics, actor, inherited);
    ASSERT_EQ(rows.size(), 3u);
    const int32_t expected[][3] = {{0, 0, 30}, {2, 20, 7}, {3, 40, 0}};
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].statistic, expected[r][0]);
        EXPECT_EQ(rows[r].top, expected[r][1]);
        EXPECT_EQ(rows[r].value, expected[r][2]);
    }
    EXPECT_EQ(rows[1].label, "Strength:");
    // An inherited value of 0 counts as nothing inherited, so only Speed, with 9, reports one.
    EXPECT_FALSE(rows[0].inherited);
    EXPECT_FALSE(rows[1].inherited);
    EXPECT_EQ(rows[2].inherited, 9);
}

QStringList Entries(const EquipmentChoices& choices) {
    QStringList texts;
    for (const ListEntry& e : choices.entries) texts << e.text + QLatin1Char('=') + QString::number(e.data);
    return texts;
}

// An area offers nothing, its own items and whatever is worn there now, even if it belongs
// elsewhere. Dropping the misplaced bow from the list would silently change the actor's equipment
// when the dialog is accepted.
TEST(ActorRewardRules, EquipmentOffersTheAreasItemsAndTheCurrentOne) {
    const std::vector<Item> items = Fixture();
    Actor actor;
    actor.Equipment.resize(2);
    actor.Equipment[0].ItemIndex = 3;  // a bow in the sword hand
    actor.Equipment[1].ItemIndex = -2;
    Actor inherited;
    inherited.Equipment.resize(2);
    inherited.Equipment[0].ItemIndex = 2;

    EquipmentChoices hand = EquipmentAreaChoices(0, actor, inherited, items);
    EXPECT_EQ(Entries(hand), (QStringList{"(None)=-1", "Sword=2", "Bow=3"}));
    // The selection is a position in the entries, not an item index: the bow is item 3 but stands
    // at position 2.
    EXPECT_EQ(hand.selected, 2);
    EXPECT_TRUE(hand.enabled);
    const EquipmentChoices back = EquipmentAreaChoices(1, actor, inherited, items);
    // A deleted item in use gets its own entry ahead of "(None)", so it can be shown as the
    // current choice.
    EXPECT_EQ(Entries(back), (QStringList{"(Deleted)=-2", "(None)=-1", "Bow=3"}));
    EXPECT_EQ(back.selected, 0);
    // No entry for an area beyond the actor's list: nothing worn there.
    const EquipmentChoices head = EquipmentAreaChoices(2, actor, inherited, items);
    EXPECT_EQ(Entries(head), QStringList{"(None)=-1"});
    EXPECT_FALSE(head.enabled);

    // A template index of -2 is enough to add the entry with data -3, which means wearing what the
    // template wears. Its text begins with the inherited item's name, here the sword. The bow is
    // no longer worn in this area and drops out, leaving three entries.
    actor.TemplateIndex = -2;
    actor.Equipment[0].ItemIndex = -3;
    hand = EquipmentAreaChoices(0, actor, inherited, items);
    ASSERT_EQ(hand.entries.size(), 3u);
    EXPECT_EQ(hand.entries[1].data, -3);
    EXPECT_TRUE(hand.entries[1].text.startsWith("(Sword")) << hand.entries[1].text.toStdString();
    EXPECT_TRUE(hand.entries[1].text.endsWith(")"));
    EXPECT_EQ(hand.selected, 1);
    // The template names no item for this area, so the entry falls back to a general text. It
    // stands at position 2, after "(Deleted)" and "(None)".
    EXPECT_EQ(EquipmentAreaChoices(1, actor, inherited, items).entries[2].text, "(Template)");
}

// The scroll range is the part of the rows that does not fit: 240 - 100 gives 140, with the
// visible height as the page. Rows that fit exactly need no bar, and a single unit too many is
// enough for one.
TEST(ActorRewardRules, ScrollBarsOnlyWhenTheRowsOverflow) {
    EXPECT_FALSE(RowScrollFor(100, 100).enabled);
    EXPECT_FALSE(RowScrollFor(0, 80).enabled);
    const RowScroll scroll = RowScrollFor(240, 100);
    EXPECT_TRUE(scroll.enabled);
    EXPECT_EQ(scroll.maximum, 140);
    EXPECT_EQ(scroll.page, 100);
    EXPECT_EQ(RowScrollFor(101, 100).maximum, 1);
}

}  // namespace
}  // namespace tk
