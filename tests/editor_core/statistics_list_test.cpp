// Adding and removing statistics keeps every per-statistic list in memory
// in step: the members of every player (every level), every actor of the
// global map and of a loaded map, the items, both actors of every template,
// the blank actor and item, the editor's default records and actors held
// outside the lists.

#include "editor/project/statistics_list.h"

#include "editor/project/default_records.h"
#include "engine/base/conversions.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tk {
namespace {

// Per statistic what one list holds for it: its values by level, the
// maximum and current value, or the item's value.
using Entries = std::vector<std::vector<int32_t>>;
using Snapshot = std::vector<std::pair<std::string, Entries>>;

// Each statistic becomes one entry of two numbers, maximum first, so the entry count equals the
// statistic count and the width marks an actor's list.
Entries Of(const std::vector<StatisticValue>& values) {
    Entries entries;
    for (const StatisticValue& v : values) entries.push_back({v.Maximum, v.Current});
    return entries;
}

// An item's list gives entries one number wide, which lets items, actors and members be compared
// through the same type.
Entries Of(const std::vector<int32_t>& values) {
    Entries entries;
    for (int32_t v : values) entries.push_back({v});
    return entries;
}

void AddActor(Snapshot& all, const std::string& name, const Actor& actor) {
    all.emplace_back(name, Of(actor.StatisticValues));
}

// An item holds three separate lists, so it gives three snapshot rows. The dot in their names
// matters: the first test picks the expected width of 1 by finding it.
void AddItem(Snapshot& all, const std::string& name, const Item& item) {
    all.emplace_back(name + ".Equip", Of(item.EquipStatistics));
    all.emplace_back(name + ".Use", Of(item.UseStatistics));
    all.emplace_back(name + ".Target", Of(item.TargetStatistics));
}

// Every list the fixture fills, by name.
Snapshot Lists(Actor& outside) {
    Snapshot all;
    // Players without party members add no row. The prefix "player" is what the first test uses to
    // expect five levels per entry.
    for (size_t p = 0; p < Players.size(); ++p)
        for (size_t m = 0; m < Players[p].Party.size(); ++m)
            all.emplace_back("player " + std::to_string(p) + " member " + std::to_string(m),
                             Players[p].Party[m].StatisticProgression);
    // The at(0) calls here and below throw on an empty list, so the fixture has to run before a
    // snapshot is taken.
    all.emplace_back("player defaults member", PlayerDefaults.Party.at(0).StatisticProgression);
    for (size_t a = 0; a < Maps[-1].Actors.size(); ++a) AddActor(all, "global actor " + std::to_string(a), Maps[-1].Actors[a]);
    AddActor(all, "map 0 actor", Maps[0].Actors.at(0));
    for (size_t t = 0; t < ActorTemplates.size(); ++t) {
        AddActor(all, "template base " + std::to_string(t), ActorTemplates[t].BaseActor);
        AddActor(all, "template default " + std::to_string(t), ActorTemplates[t].DefaultActor);
    }
    AddActor(all, "default template base", DefaultActorTemplate.BaseActor);
    AddActor(all, "default template default", DefaultActorTemplate.DefaultActor);
    AddActor(all, "default map actor", DefaultMap.Actors.at(0));
    AddActor(all, "blank actor", ActorDefaults);
    for (size_t i = 0; i < Items.size(); ++i) AddItem(all, "item " + std::to_string(i), Items[i]);
    AddItem(all, "blank item", DefaultItem);
    AddActor(all, "outside actor", outside);
    return all;
}

// Distinct values per list, statistic and level, so that a shift is seen.
int32_t Value(size_t list, size_t statistic, size_t sub) { return int32_t(10000 * (list + 1) + 100 * statistic + sub); }

// The list is cleared first, so filling again replaces the old values. For list 4 and statistic 1
// the entry is maximum 50100 and current 50101.
void FillActor(Actor& actor, size_t list, size_t statistics) {
    actor.StatisticValues.clear();
    for (size_t k = 0; k < statistics; ++k) actor.StatisticValues.push_back({Value(list, k, 0), Value(list, k, 1)});
}

// The last digit tells the three lists apart: for list 16 and statistic 1 they get 170100, 170101
// and 170102, so a value that lands in the wrong list shows up.
void FillItem(Item& item, size_t list, size_t statistics) {
    item.EquipStatistics.clear();
    item.UseStatistics.clear();
    item.TargetStatistics.clear();
    for (size_t k = 0; k < statistics; ++k) {
        item.EquipStatistics.push_back(Value(list, k, 0));
        item.UseStatistics.push_back(Value(list, k, 1));
        item.TargetStatistics.push_back(Value(list, k, 2));
    }
}

// The progression is indexed by statistic first and level second, so adding or removing a
// statistic touches whole rows of five levels. List 1, statistic 2, fifth level holds 20204.
PartyMemberRecord Member(size_t list, size_t statistics) {
    PartyMemberRecord member;
    member.StartLevel = 1;
    member.LastLevel = 5;
    member.StatisticProgression.assign(statistics, {});
    for (size_t k = 0; k < statistics; ++k)
        for (size_t level = 0; level < 5; ++level) member.StatisticProgression[k].push_back(Value(list, k, level));
    return member;
}

// The lists under test are globals, so each test starts and ends with a reset. A test calls
// Fixture to fill them, changes the statistics through AddStatistic or RemoveStatistic, and
// compares snapshots from Lists. The smallest filled value is 10000, so a zero in a snapshot can
// only come from the code under test.
class StatisticsList : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        GameDataGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
    }

    // The project: two members at levels 1 to 5 (and one of
    // another player), the party's actors and one more on the global map,
    // a loaded map's actor, three items and two templates, each list with
    // one entry per statistic.
    void Fixture(size_t statistics) {
        // Containers are replaced rather than extended, so a test can call the fixture again in a
        // loop and start from the full state each time.
        Statistics.assign(statistics, Statistic{});
        for (size_t k = 0; k < statistics; ++k) {
            // Identifiers run from 0x40 upwards in index order, which lets a test tell which
            // statistics survived a removal.
            Statistics[k].Id = FilledUniqueId(uint8_t(0x40 + k));
            Statistics[k].Name = QStringLiteral("Stat%1").arg(k);
        }
        // This counter gives each container its own number for Value. The four members take 0 to 3
        // by hand, hence the jump by 4 below; the rest advance it one by one.
        size_t list = 0;
        Players.assign(PlayerCount, Player{});
        Players[0].Party = {Member(list, statistics), Member(list + 1, statistics)};
        Players[2].Party = {Member(list + 2, statistics)};
        PlayerDefaults.Party = {Member(list + 3, statistics)};
        list += 4;
        Maps[-1].Actors.assign(3, Actor{});
        for (Actor& actor : Maps[-1].Actors) FillActor(actor, list++, statistics);
        // Index -1 is the global map, filled just above; this call makes index 0 usable for the
        // loaded map.
        Maps.Resize(0);
        Maps[0].Actors.assign(1, Actor{});
        FillActor(Maps[0].Actors[0], list++, statistics);
        ActorTemplates.assign(2, ActorTemplate{});
        for (ActorTemplate& t : ActorTemplates) {
            FillActor(t.BaseActor, list++, statistics);
            FillActor(t.DefaultActor, list++, statistics);
        }
        FillActor(DefaultActorTemplate.BaseActor, list++, statistics);
        FillActor(DefaultActorTemplate.DefaultActor, list++, statistics);
        DefaultMap.Actors.assign(1, Actor{});
        FillActor(DefaultMap.Actors[0], list++, statistics);
        FillActor(ActorDefaults, list++, statistics);
        Items.assign(3, Item{});
        for (Item& item : Items) FillItem(item, list++, statistics);
        FillItem(DefaultItem, list++, statistics);
        FillActor(outside, list++, statistics);
    }

    Actor outside;
    // This actor is in none of the global lists, so it is handed to the add and remove calls by
    // pointer. It is refilled in place, which keeps the pointer valid.
    std::vector<Actor*> extra{&outside};
};

TEST_F(StatisticsList, AddingTheFirstStatisticGivesEveryListOneZeroEntry) {
    Fixture(0);
    // A list longer than the statistics, as a blank actor starts, is cut first.
    ActorDefaults.StatisticValues = {StatisticValue{10, 10}};
    // With no statistics, even one value is too many. If the 7 were kept, it would pass for the
    // new statistic's value and the list would read 7 instead of 0.
    Items[1].UseStatistics = {7};
    // The return value is the index of the new statistic, 0 here because there were none before.
    EXPECT_EQ(AddStatistic(extra), 0);
    ASSERT_EQ(Statistics.size(), 1u);
    EXPECT_NE(Statistics[0].Id, UniqueIdNone);
    EXPECT_TRUE(Statistics[0].IdEditable);
    EXPECT_TRUE(Statistics[0].Name.isEmpty());
    EXPECT_TRUE(Statistics[0].Title.isEmpty());
    for (const auto& [name, entries] : Lists(outside)) {
        // The size has to be asserted before entries[0] is read below, since an empty list would
        // be indexed past its end.
        ASSERT_EQ(entries.size(), 1u) << name;
        // Five levels, one item value, or an actor's maximum and current value.
        const size_t width = name.rfind("player", 0) == 0 ? 5 : name.find('.') != std::string::npos ? 1 : 2;
        EXPECT_EQ(entries[0], std::vector<int32_t>(width, 0)) << name;
    }
}

TEST_F(StatisticsList, RemovingAStatisticMovesEveryLaterValueDownInEveryList) {
    // These are the first, a middle and the last of four statistics, so shifts of three, two and
    // no later values are all covered.
    for (int32_t removed : {0, 1, 3}) {
        Fixture(4);
        const Snapshot before = Lists(outside);
        ASSERT_TRUE(RemoveStatistic(removed, extra));
        ASSERT_EQ(Statistics.size(), 3u);
        uint8_t id = 0x40;
        for (const Statistic& statistic : Statistics) {
            // The removed identifier is skipped in the expected run. With index 1 removed it is
            // 0x40, 0x42, 0x43; with index 3 removed the skip is never reached.
            if (id == 0x40 + removed) ++id;
            EXPECT_EQ(statistic.Id, FilledUniqueId(id++)) << removed;
        }
        const Snapshot after = Lists(outside);
        ASSERT_EQ(after.size(), before.size());
        for (size_t l = 0; l < before.size(); ++l) {
            // The expectation is the old list with one entry erased. For list 4 without statistic
            // 1, the maximum 50200 moves from index 2 to index 1. Both snapshots are built in the
            // same order, so position l means the same list in each.
            Entries expected = before[l].second;
            expected.erase(expected.begin() + removed);
            EXPECT_EQ(after[l].second, expected) << before[l].first << " without " << removed;
        }
    }
}

TEST_F(StatisticsList, AddingKeepsEveryValueAndAppendsZeros) {
    Fixture(2);
    // A list written short elsewhere is padded before the new entry.
    Maps[-1].Actors[2].StatisticValues.resize(1);
    Players[0].Party[1].StatisticProgression.resize(1);
    // The snapshot is taken after the two lists were cut, so for those was.size() is 1 and for the
    // others 2.
    const Snapshot before = Lists(outside);
    EXPECT_EQ(AddStatistic(extra), 2);
    const Snapshot after = Lists(outside);
    ASSERT_EQ(after.size(), before.size());
    for (size_t l = 0; l < before.size(); ++l) {
        const Entries& was = before[l].second;
        const Entries& now = after[l].second;
        ASSERT_EQ(now.size(), 3u) << before[l].first;
        for (size_t k = 0; k < was.size(); ++k) EXPECT_EQ(now[k], was[k]) << before[l].first;
        // A full list has only entry 2 to check here, while a cut one must have zeros at 1 and 2.
        // The width comes from the first entry, so one check fits members, actors and items.
        for (size_t k = was.size(); k < 3; ++k)
            EXPECT_EQ(now[k], std::vector<int32_t>(now[0].size(), 0)) << before[l].first << " entry " << k;
    }
}

TEST_F(StatisticsList, RemoveThenAddGivesTheNewStatisticZerosEverywhere) {
    Fixture(3);
    ASSERT_TRUE(RemoveStatistic(2, extra));
    EXPECT_EQ(AddStatistic(extra), 2);
    // The index 2 is used again but the identifier is not, so a reference to the removed statistic
    // cannot match the new one.
    EXPECT_NE(Statistics[2].Id, FilledUniqueId(0x42));
    for (const auto& [name, entries] : Lists(outside)) {
        ASSERT_EQ(entries.size(), 3u) << name;
        EXPECT_EQ(entries[2], std::vector<int32_t>(entries[0].size(), 0)) << name;
        // The neighbouring entry must still hold its filled value; without this check, lists
        // zeroed as a whole would pass.
        EXPECT_NE(entries[1][0], 0) << name;
    }
}

TEST_F(StatisticsList, RemovingNoStatisticChangesNothing) {
    Fixture(2);
    const Snapshot before = Lists(outside);
    // With two statistics these are below the range, exactly one past the last index, and far
    // beyond it. One snapshot serves all three, as each refused call must leave the lists as they
    // were.
    for (int32_t index : {-1, 2, 99}) {
        EXPECT_FALSE(RemoveStatistic(index, extra)) << index;
        EXPECT_EQ(Statistics.size(), 2u);
        EXPECT_EQ(Lists(outside), before) << index;
    }
}

}  // namespace
}  // namespace tk
