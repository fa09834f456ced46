// What characters carry and wear, their experience and levels, and who in a
// party is controlled and who follows whom.

#include "world/inventory_fixture.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/value_ops.h"
#include "engine/world/collision_grid.h"
#include "engine/world/inventory.h"

#include <calvix/calvix.h>

#include <utility>
#include <vector>

namespace tk {
namespace {

using testing::Entry;
using testing::InventoryTest;
using testing::Logs;

using StackList = std::vector<std::pair<int32_t, int32_t>>;

// Each entry's item and count, in order.
StackList Stacks(const std::vector<InventoryEntry>& list) {
    // Loaded ammunition is left out, so tests that care about it check the entry itself.
    StackList stacks;
    for (const InventoryEntry& e : list) stacks.emplace_back(e.ItemIndex, e.Count);
    return stacks;
}


TEST_F(InventoryTest, AddingAppendsOrPutsFirstAndRemovingStopsAtTheStack) {
    // The ammunition argument goes both ways: it brings in rounds to load and may be changed by
    // the call, so it needs a variable.
    int32_t ammunition = 0;
    bool first = false;
    EXPECT_EQ(AddInventoryItem(0, Sword, 2, ammunition, first, false), 2);
    EXPECT_EQ(AddInventoryItem(0, Helmet, 1, ammunition, first, false), 1);
    first = true;
    EXPECT_EQ(AddInventoryItem(0, Bullets, 5, ammunition, first, false), 5);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Bullets, 5}, {Sword, 2}, {Helmet, 1}}));
    // An item already carried grows in its place, 2 + 3 = 5; asking for the front matters only for
    // a new stack.
    EXPECT_EQ(AddInventoryItem(0, Sword, 3, ammunition, first, false), 3);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Bullets, 5}, {Sword, 5}, {Helmet, 1}}));

    // More than the stack holds: the stack goes and what it held is the result.
    EXPECT_EQ(AddInventoryItem(0, Sword, -7, ammunition, first, false), -5);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Bullets, 5}, {Helmet, 1}}));
    EXPECT_EQ(AddInventoryItem(0, Helmet, -1, ammunition, first, false), -1);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Bullets, 5}}));

    // Nothing to take: nothing changes, and ammunition -1 becomes 0.
    ammunition = -1;
    // The result 0 tells the caller that nothing was taken.
    EXPECT_EQ(AddInventoryItem(0, Sword, -1, ammunition, first, false), 0);
    EXPECT_EQ(ammunition, 0);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Bullets, 5}}));
}

TEST_F(InventoryTest, AllOrNothingRefusesAndLeavesTheStackAndItsAmmunition) {
    Inventory() = {Entry(Pistol, 2, 4)};
    int32_t ammunition = -1;
    bool first = false;
    // Three are asked for and two are there. The ammunition argument keeps its -1, unlike in a
    // call without all-or-nothing, where it becomes 0.
    EXPECT_EQ(AddInventoryItem(0, Pistol, -3, ammunition, first, true), 0);
    EXPECT_EQ(ammunition, -1);
    ASSERT_EQ(Inventory().size(), 1u);
    EXPECT_EQ(Inventory()[0].Count, 2);
    EXPECT_EQ(Inventory()[0].LoadedAmmo, 4);
    // Exactly the stack is allowed.
    EXPECT_EQ(AddInventoryItem(0, Pistol, -2, ammunition, first, true), -2);
    // Passing -1 asks for the stack's loaded rounds: the 4 leave with the pistols and are not
    // turned into bullets, which is why the inventory ends up empty.
    EXPECT_EQ(ammunition, 4);
    EXPECT_TRUE(Inventory().empty());
}

TEST_F(InventoryTest, AmmunitionBeyondTheClipAndOfARemovedStackGoesToTheAmmunitionItem) {
    // The pistol's clip holds 6 of the bullets.
    Inventory() = {Entry(Pistol, 1, 4)};
    int32_t ammunition = 5;
    bool first = false;
    // 4 loaded + 5 brought make 9. The clip holds 6 for the whole stack, not for each pistol, so 3
    // become a stack of bullets.
    EXPECT_EQ(AddInventoryItem(0, Pistol, 1, ammunition, first, false), 1);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Pistol, 2}, {Bullets, 3}}));
    EXPECT_EQ(Inventory()[0].LoadedAmmo, 6);

    // The last pistols leave without their ammunition: it stays as bullets.
    ammunition = 0;
    // With 0 instead of -1 the rounds are not handed out: the 6 loaded join the 3 bullets to make
    // 9.
    EXPECT_EQ(AddInventoryItem(0, Pistol, -2, ammunition, first, false), -2);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Bullets, 9}}));

    // An item without an ammunition item keeps any amount loaded.
    Inventory() = {Entry(Sword, 1, 0)};
    ammunition = 50;
    // A count of 0 changes no stack and is used only to load the rounds, so the result is 0
    // although the entry changed.
    EXPECT_EQ(AddInventoryItem(0, Sword, 0, ammunition, first, false), 0);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Sword, 1}}));
    EXPECT_EQ(Inventory()[0].LoadedAmmo, 50);
}

TEST_F(InventoryTest, ACharacterWithoutAPartyKeepsItsOwnList) {
    Actor& loner = Actors()[3];
    GiveActorItem(0, 3, Sword, 2);
    GiveActorItem(0, 3, Helmet, 1);
    ASSERT_EQ(loner.Inventory.size(), 2u);
    // Items given to such a character get a drop chance of 100.
    EXPECT_EQ(loner.Inventory[0].DropChance, 100);
    EXPECT_EQ(CountActorItem(0, 3, Sword), 2);
    // Taking more than it has removes the stack, as with a player's inventory.
    GiveActorItem(0, 3, Sword, -5);
    EXPECT_EQ(Stacks(loner.Inventory), (StackList{{Helmet, 1}}));
    // The pistol does use bullets, yet for this character, who has none, the answer is -1 and not
    // 0.
    EXPECT_EQ(CountActorAmmo(0, 3, Pistol), -1);
    // A party member's gift goes to the player, counted with what it wears.
    GiveActorItem(0, 0, Sword, 2);
    // One sword is worn and two are carried, so the count is 3 while the inventory still lists 2.
    Actors()[0].Equipment[0].ItemIndex = Sword;
    EXPECT_EQ(CountActorItem(0, 0, Sword), 3);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Sword, 2}}));
}

TEST_F(InventoryTest, AmmunitionIsCountedFromTheAmmunitionItemOrTheItemItself) {
    Inventory() = {Entry(Bullets, 7, 0), Entry(Stone, 4, 0)};
    Actors()[0].Equipment[1].ItemIndex = Stone;
    // The question is about the pistol, but the 7 are the bullets it loads; no pistol has to be
    // carried.
    EXPECT_EQ(CountActorAmmo(0, 0, Pistol), 7);
    // Stones are thrown: their own count and those the controlled one holds.
    EXPECT_EQ(CountActorAmmo(0, 1, Stone), 5);
    // A sword uses no ammunition.
    EXPECT_EQ(CountActorAmmo(0, 0, Sword), -1);
}

TEST_F(InventoryTest, EquippingMovesTheItemAndItsBonusesAndRunsBothScripts) {
    Inventory() = {Entry(Pistol, 2, 3), Entry(Sword, 1, 0)};
    Actor& hero = Actors()[0];
    // The result is what the area held before, -1 for nothing. One of the two pistols moves and
    // takes all 3 loaded rounds, leaving the stack with none.
    EXPECT_EQ(EquipItem(0, 0, 0, Pistol, false), -1);
    EXPECT_EQ(hero.Equipment[0].ItemIndex, Pistol);
    EXPECT_EQ(hero.Equipment[0].LoadedAmmo, 3);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Pistol, 1}, {Sword, 1}}));
    EXPECT_EQ(Inventory()[0].LoadedAmmo, 0);
    // A bonus raises the maximum and the current value alike: 100 + 5 and 50 + 5.
    EXPECT_EQ(hero.StatisticValues[0].Maximum, 105);
    EXPECT_EQ(hero.StatisticValues[0].Current, 55);
    EXPECT_EQ(hero.StatisticValues[1].Maximum, 12);
    EXPECT_EQ(hero.StatisticValues[1].Current, 12);

    EXPECT_EQ(EquipItem(0, 0, 0, Sword, true), Pistol);
    EXPECT_EQ(hero.Equipment[0].ItemIndex, Sword);
    EXPECT_EQ(hero.Equipment[0].LoadedAmmo, 0);
    // The pistol went back with its three rounds.
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Pistol, 2}}));
    EXPECT_EQ(Inventory()[0].LoadedAmmo, 3);
    // The pistol's 5 goes and the sword's 3 comes: 105 - 5 + 3 = 103. The sword lists one bonus
    // only, so the second statistic is back at 10.
    EXPECT_EQ(hero.StatisticValues[0].Maximum, 103);
    EXPECT_EQ(hero.StatisticValues[1].Maximum, 10);

    // Item -1 empties the area. With every bonus taken back, both values return to where they
    // started, so changing equipment must not leave anything behind in them.
    EXPECT_EQ(EquipItem(0, 0, 0, -1, false), Sword);
    EXPECT_EQ(hero.Equipment[0].ItemIndex, -1);
    EXPECT_EQ(hero.StatisticValues[0].Maximum, 100);
    EXPECT_EQ(hero.StatisticValues[0].Current, 50);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Pistol, 2}, {Sword, 1}}));
    // The item taken off runs its script before the new one does, and the first equip logs no
    // "off" because the area was empty.
    const std::vector<testing::LogEntry> expected = {
        {"Pistol on", 0, 0}, {"Pistol off", 0, 0}, {"Sword on", 0, 0}, {"Sword off", 0, 0}};
    // The sizes have to match before the loop, which indexes the log by the expected list.
    ASSERT_EQ(library.log.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(library.log[k].text, expected[k].text);
        EXPECT_EQ(library.log[k].actor, 0) << k;
    }
}

TEST_F(InventoryTest, ReEquippingTheSameItemPassesItThroughTheInventory) {
    Actor& hero = Actors()[0];
    hero.Equipment[0].ItemIndex = Sword;
    // The inventory is empty, so this works only because the worn sword is put back before the new
    // one is looked for. Checking for it first would refuse the item.
    EXPECT_EQ(EquipItem(0, 0, 0, Sword, false), Sword);
    EXPECT_EQ(hero.Equipment[0].ItemIndex, Sword);
    EXPECT_TRUE(Inventory().empty());
    EXPECT_EQ(library.Take(), (std::vector<QString>{"Sword off", "Sword on"}));
}

TEST_F(InventoryTest, ARefusedItemLeavesEverythingAsItWas) {
    Inventory() = {Entry(Sword, 1, 0)};
    Actor& hero = Actors()[0];
    hero.Equipment[0].ItemIndex = Pistol;
    hero.Equipment[0].LoadedAmmo = 2;
    // A copy, not a reference, so that it keeps the statistics from before the call.
    const Actor before = hero;
    try {
        // The check has to come before the pistol is taken off; otherwise its bonuses, its rounds
        // or its "off" script would already be gone when the error is thrown.
        EquipItem(0, 0, 0, Helmet, false);
        // Reached only if nothing was thrown, and it makes the test fail instead of passing
        // silently.
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.text, "Player cannot equip the \"Helmet\" because the player does not have it.");
    }
    EXPECT_EQ(hero.Equipment[0].ItemIndex, Pistol);
    EXPECT_EQ(hero.Equipment[0].LoadedAmmo, 2);
    EXPECT_EQ(hero.StatisticValues[0].Current, before.StatisticValues[0].Current);
    EXPECT_EQ(hero.StatisticValues[0].Maximum, before.StatisticValues[0].Maximum);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Sword, 1}}));
    EXPECT_TRUE(library.log.empty());
}

TEST_F(InventoryTest, MagicIsEquippedWithoutTheInventoryAndACharacterWithoutAPartyNeedsNone) {
    Actor& hero = Actors()[0];
    // Items of type 1 are not looked for in the inventory, and taking one off does not put it
    // there.
    EXPECT_EQ(EquipItem(0, 0, 0, Fire, false), -1);
    EXPECT_EQ(hero.Equipment[0].ItemIndex, Fire);
    EXPECT_EQ(EquipItem(0, 0, 0, -1, false), Fire);
    EXPECT_TRUE(Inventory().empty());
    // Actor 3 has no sword in its list, yet it may wear one, and its list is left as it is.
    EXPECT_EQ(EquipItem(0, 3, 0, Sword, false), -1);
    EXPECT_EQ(Actors()[3].Equipment[0].ItemIndex, Sword);
    EXPECT_TRUE(Actors()[3].Inventory.empty());
}

TEST_F(InventoryTest, TheNextItemOfTheAreaIsSpokenAndEquippedAndTheTurnsStay) {
    Inventory() = {Entry(Helmet, 1, 0), Entry(Sword, 1, 0), Entry(Bullets, 1, 0)};
    Actors()[0].Equipment[0].ItemIndex = Pistol;
    // The helmet belongs to area 1 and is turned to the end; the sword fits area 0 and is taken.
    // The pistol that was worn is then added behind the helmet.
    EquipNextItem(0, 0, 0, true);
    EXPECT_EQ(Actors()[0].Equipment[0].ItemIndex, Sword);
    // The helmet was turned to the end, the pistol put after it.
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Bullets, 1}, {Helmet, 1}, {Pistol, 1}}));
    ASSERT_EQ(session.spoken.size(), 1u);
    // The display name is spoken, not the item's name, which is "Sword".
    EXPECT_EQ(session.spoken[0], std::make_pair(QStringLiteral("Short Sword"), 3));

    // Backward from the end: the pistol; the sword goes to the front.
    session.speech = false;
    // Going backward, the last entry is tried first and the pistol fits at once, so nothing else
    // is turned.
    EquipNextItem(0, 0, 0, false);
    EXPECT_EQ(Actors()[0].Equipment[0].ItemIndex, Pistol);
    EXPECT_EQ(Stacks(Inventory()), (StackList{{Sword, 1}, {Bullets, 1}, {Helmet, 1}}));
    // Still the one entry from before: with speech disabled, the change is made without a word.
    EXPECT_EQ(session.spoken.size(), 1u);
}

TEST_F(InventoryTest, WithoutAFittingItemTheInventoryTurnsOnceAndKeepsItsOrder) {
    Inventory() = {Entry(Helmet, 1, 0), Entry(Bullets, 2, 0), Entry(Stone, 1, 0)};
    for (bool forward : {true, false}) {
        // Each entry is turned past once, either way round, so after a full turn the list is in
        // its first order again. The search has to stop there, since no entry fits area 0.
        EquipNextItem(0, 0, 0, forward);
        EXPECT_EQ(Stacks(Inventory()), (StackList{{Helmet, 1}, {Bullets, 2}, {Stone, 1}}));
        EXPECT_EQ(Actors()[0].Equipment[0].ItemIndex, -1);
    }
    EXPECT_TRUE(session.spoken.empty());
    try {
        // Actor 3 has no party and so no shared inventory to turn, which is an error and not an
        // empty search.
        EquipNextItem(0, 3, 0, true);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.text, "Changing equipment sequentially does not work with non-playable character.");
    }
}

TEST_F(InventoryTest, TheEditorDoesNotSpeak) {
    // Speech is enabled in the session, so the silence below comes from the host alone.
    CurrentHost = HostProgram::Editor;
    Inventory() = {Entry(Sword, 1, 0)};
    EquipNextItem(0, 0, 0, true);
    EXPECT_EQ(Actors()[0].Equipment[0].ItemIndex, Sword);
    EXPECT_TRUE(session.spoken.empty());
}

TEST_F(InventoryTest, ExperienceRaisesLevelsWithTheirStatisticsAndMagicAndRunsTheLevelScript) {
    PartyMemberRecord& m = Member(0);
    // Level 1 needs 15, level 2 needs 20; level 3 is the highest.
    m.Experience = 0;
    EXPECT_EQ(m.Level, 1);
    // Exactly 15 is not enough: a level is left only when its need is exceeded.
    AddExperience(0, 0, 15);
    EXPECT_EQ(m.Level, 1);
    EXPECT_EQ(m.Experience, 15);
    EXPECT_TRUE(library.log.empty());

    // 15 + 25 = 40. Level 1 takes 15 and leaves 25, level 2 takes 20 and leaves 5, and level 3
    // keeps the 5.
    AddExperience(0, 0, 25);
    EXPECT_EQ(m.Level, 3);
    EXPECT_EQ(m.Experience, 5);
    const Actor& hero = Actors()[0];
    // The table gives level 3 a total of 20 over the start, 100 + 20 = 120; the entries are
    // totals, not to be added up level by level. The current value, 50 before, is filled up to the
    // new maximum.
    EXPECT_EQ(hero.StatisticValues[0].Maximum, 120);
    EXPECT_EQ(hero.StatisticValues[0].Current, 120);
    EXPECT_EQ(hero.StatisticValues[1].Maximum, 13);
    EXPECT_EQ(hero.StatisticValues[1].Current, 13);
    ASSERT_EQ(m.LearntMagic.size(), 2u);
    EXPECT_EQ(m.LearntMagic[0].ItemIndex, Fire);
    EXPECT_EQ(m.LearntMagic[1].ItemIndex, Ice);
    // Two levels were gained in one call, but the script runs once, after both.
    ASSERT_EQ(library.log.size(), 1u);
    EXPECT_EQ(library.log[0].text, "level");
    EXPECT_EQ(library.log[0].actor, 0);
    EXPECT_EQ(library.log[0].mapIndex, 0);
    const std::vector<ScriptVariable>& p = GlobalScripts[LevelChangeSystemScript].Parameters;
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[0].Value.asText(), "Character Hero");
    // The second parameter is the level before the change; the third lists the names of the magic
    // learnt on the way.
    EXPECT_EQ(p[1].Value.asLong(), 1);
    const Variant learnt(std::vector<Variant>{Variant(QStringLiteral("Fire")), Variant(QStringLiteral("Ice"))});
    EXPECT_EQ(p[2].Value, learnt);

    // At the highest level experience only grows.
    AddExperience(0, 0, 100);
    EXPECT_EQ(m.Level, 3);
    EXPECT_EQ(m.Experience, 105);
    EXPECT_EQ(library.log.size(), 1u);
}

TEST_F(InventoryTest, NegativeExperienceLowersTheLevelAndTheMagicLearntStays) {
    PartyMemberRecord& m = Member(0);
    m.Level = 3;
    m.Experience = 2;
    // The values of level 3, with low current ones, so that a refill can be told from values left
    // alone.
    Actors()[0].StatisticValues = {{120, 7}, {13, 1}};
    // 2 - 30 = -28; level 2 adds 20: -8; level 1 adds 15: 7.
    AddExperience(0, 0, -30);
    EXPECT_EQ(m.Level, 1);
    EXPECT_EQ(m.Experience, 7);
    EXPECT_EQ(Actors()[0].StatisticValues[0].Maximum, 100);
    // Falling levels also fill the current value, from 7 up to the lower maximum of 100.
    EXPECT_EQ(Actors()[0].StatisticValues[0].Current, 100);
    EXPECT_EQ(Actors()[0].StatisticValues[1].Maximum, 10);
    // The list was empty to begin with, and passing back through levels 2 and 1 teaches nothing.
    EXPECT_TRUE(m.LearntMagic.empty());
    const std::vector<ScriptVariable>& p = GlobalScripts[LevelChangeSystemScript].Parameters;
    ASSERT_GE(p.size(), 3u);
    // The old level is passed here as well, now higher than the new one, which is how the script
    // can tell a fall from a rise.
    EXPECT_EQ(p[1].Value.asLong(), 3);
    EXPECT_EQ(p[2].Value, Variant(std::vector<Variant>{}));
    // Below the lowest level the experience stays negative.
    AddExperience(0, 0, -20);
    EXPECT_EQ(m.Level, 1);
    // 7 - 20 = -13, and with no level below the first there is nothing to add back.
    EXPECT_EQ(m.Experience, -13);
}

TEST_F(InventoryTest, ExperienceBeyondA32BitCountIsAnOverflowAndAHugeCurveIsNeverReached) {
    PartyMemberRecord& m = Member(0);
    m.Experience = 2147483000;
    try {
        // The sum is 2147484000, above the largest 32-bit value of 2147483647. The error comes
        // before anything is stored, so experience and level stay as they were.
        AddExperience(0, 0, 1000);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.number, ErrorOverflow);
    }
    EXPECT_EQ(m.Experience, 2147483000);
    EXPECT_EQ(m.Level, 1);
    // A level needing more than a 32-bit count holds is out of reach, not a
    // wrapped negative threshold.
    m.Experience = 0;
    m.ExperienceProgression = 2000000000;
    // Level 1 now needs 2000000000 + 10, ten more than is given. Level 2 would need 4000000010,
    // which wraps to a negative number in 32 bits and would then look already reached.
    AddExperience(0, 0, 2000000000);
    EXPECT_EQ(m.Level, 1);
    EXPECT_EQ(m.Experience, 2000000000);
}

TEST_F(InventoryTest, MagicIsLearntOnceAndForgotten) {
    EXPECT_TRUE(LearnMagic(0, 0, Fire, true));
    // The result tells whether the list changed: learning known magic or forgetting unknown magic
    // returns false.
    EXPECT_FALSE(LearnMagic(0, 0, Fire, true));
    EXPECT_TRUE(LearnMagic(0, 0, Ice, true));
    EXPECT_TRUE(LearnMagic(0, 0, Fire, false));
    EXPECT_FALSE(LearnMagic(0, 0, Fire, false));
    ASSERT_EQ(Member(0).LearntMagic.size(), 1u);
    EXPECT_EQ(Member(0).LearntMagic[0].ItemIndex, Ice);
}

// Adds places and following to the inventory fixture: actors 0 to 2 form a chain in which each
// follows the one before, and actor 3 is a member that has not joined yet.
class PartyTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // The tests expect places in multiples of 16, so the setting made here is undone in
        // TearDown; otherwise it would reach the tests that run later.
        calvix::MathInit(16, 256);
        GameMap& map = Maps[0];
        map.UpperX = map.UpperY = 15, map.UpperZ = 0;
        RefreshTileCollision(map, -1, -1, -1, -1);
        // Members 0 (controlled), 1 following 0, 2 following 1, and member 3
        // outside the party; each flies, so that no ground is needed.
        for (size_t k = 0; k < 4; ++k) {
            Actor& a = Actors()[k];
            a.VehicleType = 4;
            a.BodyShape = {-4, -4, 4, 4, 0, 32, {}, 0, 0};
            // The members stand 40 apart at x 100, 140, 180 and 220, so an x value shows whose
            // place a member was given.
            a.X = 100 + 40 * float(k), a.Y = 100;
            a.PlayerIndex = 0;
            a.PartySlot = int32_t(k);
        }
        Actors()[0].AutoMoveStyle = 0;
        // These two values mark a follower and are the ones ExpectFollowing looks for.
        for (size_t k = 1; k < 3; ++k) Actors()[k].AutoMoveStyle = 65539, Actors()[k].AIFlags = 1;
        Actors()[1].FollowActor = 0;
        Actors()[2].FollowActor = 1;
        // Member 3 has a party entry and a player index already; not existing is what keeps it out
        // of the party.
        Actors()[3].NonExistent = 1;
        Players[0].Party.resize(4);
        Players[0].Party[3].ActorIndex = 3;
        // The trigger logs once for each change of existence, so the log shows whether a join
        // really happened.
        Actors()[3].Triggers = {Logs(BuiltInSymbols.TriggerActorExistenceChanged, "exists")};
    }
    void TearDown() override {
        calvix::MathInit(32, 256);
        InventoryTest::TearDown();
    }
    // Who each actor follows, in actor order, with -1 for no one, so that the whole chain can be
    // compared at once.
    std::vector<int32_t> Leaders() {
        std::vector<int32_t> leaders;
        for (const Actor& a : Actors()) leaders.push_back(a.FollowActor);
        return leaders;
    }
    // Taking control has to clear every trace of following, since a leftover style or AI flag
    // would still mark the actor as a follower.
    void ExpectControlled(const Actor& a) {
        EXPECT_EQ(a.AutoMoveStyle, 0);
        EXPECT_EQ(a.AIFlags, 0);
        EXPECT_EQ(a.AIState, 0);
        EXPECT_EQ(a.AISub, 0);
        EXPECT_EQ(a.FollowActor, -1);
    }
    void ExpectFollowing(const Actor& a, int32_t leader) {
        EXPECT_EQ(a.AutoMoveStyle, 65539);
        EXPECT_EQ(a.AIFlags, 1);
        EXPECT_EQ(a.FollowActor, leader);
    }
};

TEST_F(PartyTest, AJoiningMemberFollowsTheEndOfTheChainAtItsLeadersPlace) {
    Actors()[2].Direction = 1.5f;
    // Member 2 is the last in the chain and so becomes the leader. The new member takes its
    // direction and moves from x 220 to its place.
    JoinParty(0, 3);
    const Actor& joined = Actors()[3];
    EXPECT_EQ(joined.NonExistent, 0);
    ExpectFollowing(joined, 2);
    EXPECT_EQ(joined.Direction, 1.5f);
    // At the leader's place (180, 100), put on the grid leaving the leader out.
    EXPECT_EQ(joined.X, 176.0f);
    EXPECT_EQ(joined.Y, 96.0f);
    ASSERT_EQ(library.log.size(), 1u);
    EXPECT_EQ(library.log[0].text, "exists");
    EXPECT_EQ(library.log[0].mapIndex, 0);
    // Joining again does nothing.
    JoinParty(0, 3);
    // No second "exists" was logged, so the repeated call did not touch the actor's existence.
    EXPECT_EQ(library.log.size(), 1u);
}

TEST_F(PartyTest, AMemberJoiningAPartyWithoutControlTakesIt) {
    Players[0].ControlledMember = -1;
    // Set up as a follower on purpose, so that the check below shows these values being cleared.
    Actors()[3].AIFlags = 1, Actors()[3].AutoMoveStyle = 65539, Actors()[3].FollowActor = 2;
    JoinParty(0, 3);
    EXPECT_EQ(Players[0].ControlledMember, 3);
    ExpectControlled(Actors()[3]);
    // There is no leader whose place it could take, so it stays at its own x, off the grid.
    EXPECT_EQ(Actors()[3].X, 220.0f);
}

TEST_F(PartyTest, LeavingHandsTheFollowersToTheLeaderOrTheControlToTheFirstFollower) {
    // A follower in the middle leaves: the one behind it follows its leader.
    LeaveParty(0, 1);
    // Actor 2 followed 1 and now follows 0, so the chain closes over the gap.
    EXPECT_EQ(Leaders(), (std::vector<int32_t>{-1, -1, 0, -1}));
    EXPECT_EQ(Players[0].ControlledMember, 0);

    // The controlled one leaves: its follower takes control.
    LeaveParty(0, 0);
    // Member 2 is the first follower only because member 1 left before.
    EXPECT_EQ(Players[0].ControlledMember, 2);
    ExpectControlled(Actors()[2]);
}

TEST_F(PartyTest, TheControlledMemberLeavingWithSeveralFollowersPassesThemToTheFirst) {
    // Now 1 and 2 both follow 0, so there is a choice of who takes over and who needs a new
    // leader.
    Actors()[2].FollowActor = 0;
    LeaveParty(0, 0);
    EXPECT_EQ(Players[0].ControlledMember, 1);
    ExpectControlled(Actors()[1]);
    // Actor 2 followed the one that left and must be pointed at the new controlled member, or it
    // would keep following someone outside the party.
    ExpectFollowing(Actors()[2], 1);
    // With nobody present behind it, no one is controlled.
    Actors()[2].NonExistent = 1;
    LeaveParty(0, 1);
    EXPECT_EQ(Players[0].ControlledMember, -1);
}

TEST_F(PartyTest, TakingControlSwapsPlacesInTheChain) {
    // The chain was 0, 1, 2 from the front and becomes 2, 0, 1. Only the ends are changed: member
    // 1 goes on following 0.
    SetControlledMember(0, 2);
    EXPECT_EQ(Players[0].ControlledMember, 2);
    ExpectControlled(Actors()[2]);
    // The one controlled before now follows the new one and was put on the grid.
    ExpectFollowing(Actors()[0], 2);
    // It moved from 100 to the grid place 96 on both axes, as a follower has to stand on the grid.
    EXPECT_EQ(Actors()[0].X, 96.0f);
    EXPECT_EQ(Actors()[0].Y, 96.0f);
    ExpectFollowing(Actors()[1], 0);
}

TEST_F(PartyTest, TakingControlChangesNothingWhileTheControlledOneCannotBePlaced) {
    // Blocking boxes fill the square of 32 around the controlled member.
    for (int32_t dx = -32; dx <= 32; dx += 16)
        for (int32_t dy = -32; dy <= 32; dy += 16)
            Maps[0].BlockingBoxes.push_back({94 + dx, 94 + dy, 98 + dx, 98 + dy, 0, 0});
    // The boxes are centred on the multiples of 16 from 64 to 128 on both axes, which leaves no
    // grid place near (100, 100) for the controlled member.
    const std::vector<int32_t> before = Leaders();
    // The place has to be found before anything is handed over. Otherwise a failure here could
    // leave two members in control or the chain half changed.
    SetControlledMember(0, 2);
    EXPECT_EQ(Players[0].ControlledMember, 0);
    EXPECT_EQ(Leaders(), before);
    EXPECT_EQ(Actors()[0].X, 100.0f);
    // Member 2 still carries its follower's flag, so it was not prepared for control before the
    // attempt was given up.
    EXPECT_EQ(Actors()[2].AIFlags, 1);
}

}  // namespace
}  // namespace tk
