// The party's editing rules on two members at levels 1 to 5, three items
// (two of them magic) and three statistics: the first and next members'
// defaults, the last-only removal, the level-range resize, the experience
// table, the magic lists and their rebuild, the level answers and the
// preview bars.

#include "editor/project/party_members.h"

#include "engine/base/conversions.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Builds the id from the same byte as SetUp gives the item, so Magic(2) carries 0x42 like
// Items[2]. Magic(-1) gets 0x3F, which belongs to no item.
InventoryEntry Magic(int32_t item) {
    InventoryEntry entry;
    entry.ItemIndex = item;
    entry.ItemId = FilledUniqueId(uint8_t(0x40 + item));
    return entry;
}

// Reduces entries to their item indexes, keeping order and repeats, so that a failed comparison
// prints plain numbers.
std::vector<int32_t> ItemsOf(const std::vector<InventoryEntry>& entries) {
    std::vector<int32_t> items;
    for (const InventoryEntry& entry : entries) items.push_back(entry.ItemIndex);
    return items;
}

// The rules under test work on the global game data, so it is reset both before and after each
// test.
class PartyMembers : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::ResetAll();
        // Text read or written through the default locale then comes out the same on any machine.
        QLocale::setDefault(QLocale::c());
        Statistics.assign(3, Statistic{});
        Items.assign(3, Item{});
        for (uint8_t i = 0; i < 3; ++i) {
            Items[i].Id = FilledUniqueId(uint8_t(0x40 + i));
            Items[i].DisplayName = QStringLiteral("Item %1").arg(i);
            // Items 0 and 2 are the magic ones; item 1 has another type and must never appear in a
            // magic list.
            Items[i].Type = i == 1 ? 0 : 1;
        }
    }
    void TearDown() override { GameDataGlobals::ResetAll(); }

    // Two members at levels 1 to 5, made as the page makes them.
    static void TwoMembers() {
        AddPartyMember(Actor{});
        // The reference is only used until the second add, which can grow the list and move its
        // members.
        PartyMemberRecord& first = LocalParty().Party[0];
        // The range comes first because it sizes the tables: five levels make five values per
        // statistic and five magic lists. Index 2 of LevelMagic is then level 3.
        SetMemberLevelRange(first, 1, 5);
        first.StatisticProgression[1] = {10, 20, 30, 40, 50};
        first.LevelMagic[2] = {Magic(2)};
        AddPartyMember(Actor{});
    }
};

// The title, AI flags and team of the given actor are replaced, so each is set to something other
// than its default beforehand.
TEST_F(PartyMembers, TheFirstMemberGetsTheDefaults) {
    Actor from;
    from.Title = QStringLiteral("Template Hero");
    from.AIFlags = 9;
    from.TeamIndex = 3;
    EXPECT_EQ(AddPartyMember(from), 0);
    ASSERT_EQ(LocalParty().Party.size(), 1u);
    // Map -1 holds the party's actors, one for each member and at the same index.
    ASSERT_EQ(Maps[-1].Actors.size(), 1u);
    const Actor& actor = Maps[-1].Actors[0];
    EXPECT_EQ(actor.Title, QStringLiteral("Member"));
    EXPECT_EQ(actor.Name, QStringLiteral("Character P0"));
    EXPECT_EQ(actor.AIFlags, 0);
    EXPECT_EQ(actor.TeamIndex, 0);
    const PartyMemberRecord& member = LocalParty().Party[0];
    EXPECT_EQ(member.Level, 1);
    EXPECT_EQ(member.StartLevel, 1);
    EXPECT_EQ(member.LastLevel, 99);
    EXPECT_EQ(member.FirstLevelExperience, 4);
    EXPECT_EQ(member.ExperienceProgression, 677);
    // Levels 1 to 99 inclusive, one list for each.
    EXPECT_EQ(member.LevelMagic.size(), 99u);
    ASSERT_EQ(member.StatisticProgression.size(), 3u);
    for (const auto& values : member.StatisticProgression) EXPECT_EQ(values, std::vector<int32_t>(99, 0));
    EXPECT_TRUE(member.LearntMagic.empty());
}

// The values set on the first member differ from the defaults, so a copied field can be told from
// a fresh one. The experience rule must come out as 4 and 677 again, not as 50 and 12.
TEST_F(PartyMembers, ASecondMemberCopiesTheFirstButTheExperienceRule) {
    AddPartyMember(Actor{});
    PartyMemberRecord& first = LocalParty().Party[0];
    SetMemberLevelRange(first, 1, 5);
    first.StatisticProgression[1] = {10, 20, 30, 40, 50};
    first.LevelMagic[2] = {Magic(2)};
    first.LearntMagic = {Magic(0)};
    first.PlayerNumber = 2;
    first.Experience = 33;
    first.FirstLevelExperience = 50;
    first.ExperienceProgression = 12;
    EXPECT_EQ(AddPartyMember(Actor{}), 1);
    const PartyMemberRecord& second = LocalParty().Party[1];
    EXPECT_EQ(Maps[-1].Actors[1].Name, QStringLiteral("Character P1"));
    EXPECT_EQ(Maps[-1].Actors[1].Title, QStringLiteral("Member"));
    EXPECT_EQ(second.StartLevel, 1);
    EXPECT_EQ(second.LastLevel, 5);
    // Fetches the first member anew, since the add may have moved it and left the older reference
    // dangling.
    EXPECT_EQ(second.StatisticProgression, LocalParty().Party[0].StatisticProgression);
    EXPECT_EQ(ItemsOf(second.LevelMagic[2]), std::vector<int32_t>{2});
    EXPECT_EQ(ItemsOf(second.LearntMagic), std::vector<int32_t>{0});
    EXPECT_EQ(second.PlayerNumber, 2);
    EXPECT_EQ(second.Experience, 33);
    EXPECT_EQ(second.FirstLevelExperience, 4);
    EXPECT_EQ(second.ExperienceProgression, 677);
}

// Removing from the middle would shift the later indexes, so only the last member qualifies, and
// the record and its actor go together.
TEST_F(PartyMembers, OnlyTheLastMemberIsRemoved) {
    TwoMembers();
    EXPECT_FALSE(CanRemovePartyMember(0));
    EXPECT_FALSE(CanRemovePartyMember(-1));
    EXPECT_TRUE(CanRemovePartyMember(1));
    EXPECT_TRUE(RemoveLastPartyMember());
    EXPECT_EQ(LocalParty().Party.size(), 1u);
    EXPECT_EQ(Maps[-1].Actors.size(), 1u);
    EXPECT_EQ(Maps[-1].Actors[0].Name, QStringLiteral("Character P0"));
    EXPECT_TRUE(RemoveLastPartyMember());
    EXPECT_TRUE(Maps[-1].Actors.empty());
    // An empty party is refused with false.
    EXPECT_FALSE(RemoveLastPartyMember());
}

// Index k of a table stands for level StartLevel + k, so a new start must shift the values and not
// merely cut or lengthen the list.
TEST_F(PartyMembers, TheLevelRangeResizeKeepsOverlappingLevels) {
    TwoMembers();
    PartyMemberRecord& member = LocalParty().Party[0];
    // Levels 1..5 hold 10..50; magic at level 3.
    SetMemberLevelRange(member, 3, 7);
    EXPECT_EQ(member.StartLevel, 3);
    EXPECT_EQ(member.LastLevel, 7);
    EXPECT_EQ(member.StatisticProgression[1], (std::vector<int32_t>{30, 40, 50, 0, 0}));
    EXPECT_EQ(member.StatisticProgression[0], std::vector<int32_t>(5, 0));
    ASSERT_EQ(member.LevelMagic.size(), 5u);
    // Level 3 was index 2 and is now index 0.
    EXPECT_EQ(ItemsOf(member.LevelMagic[0]), std::vector<int32_t>{2});
    // Raising the start past the magic's level drops it; lowering again
    // gives empty levels and zeros.
    SetMemberLevelRange(member, 4, 7);
    SetMemberLevelRange(member, 1, 7);
    // Levels 4 and 5 kept their 40 and 50 through both changes. The 30 of level 3 was lost when
    // the start rose to 4 and does not come back.
    EXPECT_EQ(member.StatisticProgression[1], (std::vector<int32_t>{0, 0, 0, 40, 50, 0, 0}));
    for (const auto& magic : member.LevelMagic) EXPECT_TRUE(magic.empty());
}

TEST_F(PartyMembers, TheExperienceTableShowsTwoLevelsARow) {
    TwoMembers();
    PartyMemberRecord& member = LocalParty().Party[0];
    member.FirstLevelExperience = 100;
    member.ExperienceProgression = 10;
    const std::vector<ExperienceRow> rows = ExperienceRows(member);
    // Five levels in pairs need three rows, the last one half filled.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].level, 1);
    // 100 + 1 x 10; level 5 gives 100 + 5 x 10 = 150.
    EXPECT_EQ(rows[0].experience, 110);
    EXPECT_EQ(rows[0].nextLevel, 2);
    EXPECT_EQ(rows[0].nextExperience, 120);
    EXPECT_EQ(rows[2].level, 5);
    EXPECT_EQ(rows[2].experience, 150);
    EXPECT_FALSE(rows[2].nextLevel);
    // The largest rule at the last level stays exact.
    member.FirstLevelExperience = MaximumFirstLevelExperience;
    member.ExperienceProgression = MaximumExperienceProgression;
    // That is 101,274,999, which fits 32 bits but not the 24-bit precision of a float.
    EXPECT_EQ(LevelExperience(member, 255), 99'999'999 + 255 * 5000);
}

// Item 0 is stored at levels 4 and 2 and item 2 at levels 4 and 3, so they must show at 2 and 3.
// The entry for item -1 is skipped.
TEST_F(PartyMembers, MagicListedTwiceShowsOnceAtTheLowerLevel) {
    TwoMembers();
    PartyMemberRecord& member = LocalParty().Party[0];
    member.LevelMagic[3] = {Magic(0), Magic(2)};
    member.LevelMagic[1] = {Magic(0), Magic(-1)};
    const MemberMagic lists = MemberMagicLists(member);
    ASSERT_EQ(lists.learnt.size(), 2u);
    EXPECT_EQ(lists.learnt[0].item, 0);
    EXPECT_EQ(lists.learnt[0].level, 2);
    EXPECT_EQ(lists.learnt[1].item, 2);
    EXPECT_EQ(lists.learnt[1].level, 3);
    // Item 1 is not magic: listed nowhere.
    EXPECT_TRUE(lists.available.empty());

    // Writing the lists back replaces all levels, which removes the repeats: level 4 ends up
    // empty.
    RebuildMagicProgression(member, lists.learnt);
    EXPECT_EQ(ItemsOf(member.LevelMagic[1]), std::vector<int32_t>{0});
    EXPECT_EQ(ItemsOf(member.LevelMagic[2]), std::vector<int32_t>{2});
    EXPECT_TRUE(member.LevelMagic[3].empty());
    // The rows give just a level and an item, so the id has to come from the item table.
    EXPECT_EQ(member.LevelMagic[2][0].ItemId, Items[2].Id);

    // With no rows every magic item becomes available again.
    RebuildMagicProgression(member, {});
    const MemberMagic cleared = MemberMagicLists(member);
    EXPECT_TRUE(cleared.learnt.empty());
    EXPECT_EQ(cleared.available, (std::vector<int32_t>{0, 2}));
}

TEST_F(PartyMembers, RowsOutsideTheLevelRangeAreStoredNowhere) {
    TwoMembers();
    PartyMemberRecord& member = LocalParty().Party[0];
    SetMemberLevelRange(member, 2, 5);
    // Each row is a level, then an item. Levels 1 and 6 fall outside 2 to 5 and are dropped,
    // leaving item 2 at level 2, which is index 0.
    RebuildMagicProgression(member, {{1, 0}, {6, 2}, {2, 2}});
    ASSERT_EQ(member.LevelMagic.size(), 4u);
    EXPECT_EQ(ItemsOf(member.LevelMagic[0]), std::vector<int32_t>{2});
    for (size_t k = 1; k < 4; ++k) EXPECT_TRUE(member.LevelMagic[k].empty());
}

// A blank answer counts as cancelling. A number that is not whole, such as 2.5, is out of range
// and not misunderstood, while 4.0 is whole and passes. The level stays 0 unless the answer is
// accepted.
TEST_F(PartyMembers, LevelAnswersAreWholeNumbersInTheRange) {
    struct Case {
        const char* text;
        LevelAnswer::Kind kind;
        int32_t level;
    };
    const Case cases[] = {
        {"", LevelAnswer::Cancelled, 0},       {"  ", LevelAnswer::Cancelled, 0},
        {"abc", LevelAnswer::NotUnderstood, 0}, {"3", LevelAnswer::Accepted, 3},
        {" 5 ", LevelAnswer::Accepted, 5},      {"2", LevelAnswer::Accepted, 2},
        {"1", LevelAnswer::OutOfRange, 0},      {"6", LevelAnswer::OutOfRange, 0},
        {"2.5", LevelAnswer::OutOfRange, 0},    {"4.0", LevelAnswer::Accepted, 4},
        {"1e9", LevelAnswer::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        const LevelAnswer answer = ReadLevelAnswer(QString::fromLatin1(c.text), 2, 5);
        EXPECT_EQ(answer.kind, c.kind) << c.text;
        EXPECT_EQ(answer.level, c.level) << c.text;
    }
    EXPECT_EQ(LevelRangeMessage(2, 5), QStringLiteral("Range must be between 2 and 5."));
}

TEST_F(PartyMembers, StatisticsWithARelationshipHaveNoRow) {
    Statistics[1].Relationship = QStringLiteral("Health");
    // The result holds statistic indexes, so the gap left by statistic 1 remains visible.
    EXPECT_EQ(StatisticRows(), (std::vector<int32_t>{0, 2}));
}

// The arguments are statistic, then level. Either one outside the table on either side gives 0
// without an index being formed from it.
TEST_F(PartyMembers, StatisticValuesOutsideTheTableReadAsZero) {
    TwoMembers();
    const PartyMemberRecord& member = LocalParty().Party[0];
    EXPECT_EQ(MemberStatistic(member, 1, 1), 10);
    EXPECT_EQ(MemberStatistic(member, 1, 5), 50);
    EXPECT_EQ(MemberStatistic(member, 1, 0), 0);
    EXPECT_EQ(MemberStatistic(member, 1, 6), 0);
    EXPECT_EQ(MemberStatistic(member, 3, 1), 0);
    EXPECT_EQ(MemberStatistic(member, -1, 1), 0);
}

// The top counts down from 32: value 100 has height 16 and so top 16. Heights stop at 0 and 32.
// Colours are rounded, not truncated: 200 gives a blue of 129.56, stored as 130. Blue stops at
// 255, which 20000 would pass with 383.
TEST_F(PartyMembers, PreviewBarsGrowAndLighten) {
    struct Case {
        int32_t value, top, red, blue;
    };
    // Height value / 200 x 32, colour 63 + v x 64 / 9999 and 127 + v x 128 / 9999.
    const Case cases[] = {
        {0, 32, 63, 127}, {100, 16, 64, 128}, {200, 0, 64, 130}, {25, 28, 63, 127},
        {9999, 0, 127, 255}, {5000, 0, 95, 191}, {-50, 32, 63, 126}, {20000, 0, 191, 255},
    };
    for (const Case& c : cases) {
        const PreviewBar bar = StatisticPreviewBar(c.value);
        EXPECT_EQ(bar.top, c.top) << c.value;
        EXPECT_EQ(bar.red, c.red) << c.value;
        // Green always equals red, so the cases have no column for it.
        EXPECT_EQ(bar.green, c.red) << c.value;
        EXPECT_EQ(bar.blue, c.blue) << c.value;
    }
}

}  // namespace
}  // namespace tk
