// Hit points changed through combat: the alert, the events, the hurt pose and
// the floating number, and the death with its drops, rewards, party and
// spawn-point bookkeeping.

#include "world/inventory_fixture.h"

#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/symbol_table.h"
#include "engine/model/bullet.h"
#include "engine/world/damage.h"
#include "engine/world/inventory.h"
#include "engine/world/targets.h"

#include <cmath>
#include <vector>

namespace tk {
namespace {

using testing::Entry;
using testing::Logs;

// Grow(n) appends n actors and n bullets to map 0, so that the lists move
// while a death is under way.
class GrowingLibrary : public testing::LoggingLibrary {
public:
    // Handles Grow here and passes every other symbol on, so Log still works in the test scripts.
    // resize may reallocate, which leaves references and pointers into these lists dangling; code
    // that runs scripts must look its elements up again by index afterwards.
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                             int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                             bool discardResult) override {
        if (symbol != InternSymbol(u"Grow")) {
            LoggingLibrary::AccessGlobalCommand(symbol, object, arguments, lastArgument, result, isSet, newValue,
                                                discardResult);
            return;
        }
        const size_t n = size_t(arguments[0].Value.asLong());
        Maps[0].Actors.resize(Maps[0].Actors.size() + n);
        Maps[0].Bullets.resize(Maps[0].Bullets.size() + n);
        // Spawn points grow too, since a death works on one of them as well.
        Maps[0].SpawnPoints.resize(Maps[0].SpawnPoints.size() + n);
    }
};

// Indices 0 to 2 are the party, so the two added actors follow at 3 and 4.
constexpr int32_t Victim = 3, Guard = 4;

class DamageTest : public testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        InstallWith(growing);
        // The party is team 1; the victim and a guard beside it are team 0,
        // which is hostile to team 1.
        Teams.resize(2);
        // Relations is indexed by the other team: 1 for the own team, -1 for a hostile one.
        Teams[0].Relations = {1, -1};
        Teams[1].Relations = {-1, 1};
        // The list gets its size before references to its elements are taken below; a later resize
        // could move them.
        Actors().resize(5);
        for (size_t k = 0; k < 3; ++k) Actors()[k].TeamIndex = 1;
        Actor& victim = Actors()[Victim];
        victim.TeamIndex = 0;
        victim.X = 300, victim.Y = 200, victim.Z = 8;
        victim.Money = 120000;
        victim.Points = 9;
        victim.Experience = 40;
        victim.SpawnPointIndex = 0;
        // Each trigger logs its own text, so the log shows which events fired and in what order.
        victim.Triggers = {Logs(BuiltInSymbols.TriggerActorDamaged, "damaged"),
                           Logs(BuiltInSymbols.TriggerActorDamagedActor, "damaged by"),
                           Logs(BuiltInSymbols.TriggerActorKilled, "killed")};
        Actor& guard = Actors()[Guard];
        guard.Name = "Character Guard";
        guard.TeamIndex = 0;
        guard.AIFlags = 1;
        guard.X = 300 + 96, guard.Y = 200;
        // Each party member logs its own name, so a test with several deaths can tell whose event
        // ran.
        for (size_t k = 0; k < 3; ++k)
            Actors()[k].Triggers = {Logs(BuiltInSymbols.TriggerActorKilled, Actors()[k].Name + " killed")};
        Maps[0].SpawnPoints.resize(1);
        Maps[0].SpawnPoints[0].Scripts[SpawnKilledAllScript] = testing::Script("Log(\"all killed\")");
        GlobalScripts[PartyDeathSystemScript] = testing::Script("Log(\"party death\")");
    }
    // Looks the victim up at every call. Scripts may move the list during DamageActor, so a
    // reference taken before such a call must not be relied on after it.
    Actor& V() { return Actors()[Victim]; }
    // Statistic 0 holds the hit points. The victim starts with 50 of at most 100, which the
    // amounts in the tests build on.
    int32_t HP(size_t k) { return Actors()[k].StatisticValues[0].Current; }

    GrowingLibrary growing;
};

TEST_F(DamageTest, DamageAlertsTheNeighboursFiresBothEventsAndStartsTheHurtPose) {
    SpriteSets[PartBody].resize(1);
    SpriteSets[PartBody][0].Poses.resize(13);
    // The hurt pose is pose 12, and 4 frames of 50 give the HurtPoseTime of 200 expected below.
    SpriteSets[PartBody][0].Poses[12].FrameCount = 4;
    SpriteSets[PartBody][0].Poses[12].FrameDuration = 50;
    V().SpritePartIndex[PartBody] = 0;
    DamageActor(0, Victim, 20, 0, Sword);
    EXPECT_EQ(HP(Victim), 30);
    EXPECT_EQ(V().HurtPoseTime, 200);
    EXPECT_EQ(V().TimeSinceHurt, 0);
    EXPECT_EQ(V().LifeState, 0);
    // The guard on the alert's rim turns against the attacker.
    EXPECT_EQ(Actors()[Guard].AIFocusActor, 0);
    EXPECT_EQ(Actors()[Guard].AIState, AIPursue);
    // The general event comes first and names no actor; the second one names the attacker.
    ASSERT_EQ(growing.log.size(), 2u);
    EXPECT_EQ(growing.log[0].text, "damaged");
    EXPECT_EQ(growing.log[0].actor, -1);
    EXPECT_EQ(growing.log[1].text, "damaged by");
    EXPECT_EQ(growing.log[1].actor, 0);

    // Without an attacker: no alert and only the first event.
    Actors()[Guard] = Actor{};
    // The guard was reset so that its focus from the first hit cannot pass for a new alert.
    Actors()[Guard].TeamIndex = 0, Actors()[Guard].AIFlags = 1, Actors()[Guard].X = 300;
    growing.log.clear();
    DamageActor(0, Victim, 5, -1, -1);
    // Take hands over the logged texts and empties the log, so the next check sees new entries
    // alone.
    EXPECT_EQ(growing.Take(), std::vector<QString>{"damaged"});
    EXPECT_EQ(Actors()[Guard].AIFocusActor, -1);
    EXPECT_EQ(HP(Victim), 25);
}

TEST_F(DamageTest, AnActorWithoutHitPointsTakesOnlyTheKillingAmount) {
    V().StatisticValues[0] = {0, 0};
    // Without a spawn point, the log below holds the actor's own events alone.
    V().SpawnPointIndex = -1;
    // Damage, a heal, zero and the smallest damage all have to leave the actor as it was, with no
    // hurt time, number, event or alert, although attacker 0 is named.
    for (int32_t amount : {50, -20, 0, 1}) {
        DamageActor(0, Victim, amount, 0, -1);
        EXPECT_EQ(V().LifeState, 0) << amount;
        EXPECT_EQ(V().HopTime, 0) << amount;
        EXPECT_EQ(V().TimeSinceHurt, -1) << amount;
    }
    EXPECT_TRUE(growing.log.empty());
    EXPECT_EQ(Actors()[Guard].AIFocusActor, -1);
    DamageActor(0, Victim, KillAmount, -1, -1);
    EXPECT_EQ(V().LifeState, 2);
    EXPECT_EQ(growing.Take(), (std::vector<QString>{"damaged", "killed"}));
    // A kill shows no number.
    EXPECT_EQ(V().HopTime, 0);
}

TEST_F(DamageTest, TheFloatingNumberShowsTheChangeWithinItsLimit) {
    struct Case {
        int32_t amount, floating, shownBefore;
        bool shown;
        int32_t value;
    };
    // A zero shows when no number is floating but does not replace one that is; any other shown
    // change replaces it at once. Values are held to nine digits, so 2000000000 becomes 999999999,
    // and a heal shows as a negative value. KillAmount shows nothing, while another deadly amount
    // does.
    const Case cases[] = {
        {0, 0, 0, true, 0},           {0, 1, 700, false, 0},        {-20, 0, 700, true, -20},
        {5, 0, 700, true, 5},         {KillAmount, 0, 0, false, 0}, {2000000000, 0, 0, true, 999999999},
        {-2000000000, 0, 0, true, -999999999}, {999999999, 0, 0, true, 999999999},
    };
    for (const Case& c : cases) {
        // A fresh copy of member 0 undoes what the previous row did, such as a death. PlayerIndex
        // -1 keeps the copy from counting as a player's character.
        V() = Actors()[0];
        V().PlayerIndex = -1;
        V().HopTime = c.floating ? c.shownBefore : 0;
        // These start values differ from those a new number gets, 0.28, 0 and the amount, so an
        // untouched number can be told from a restarted one.
        V().HopVelocity = 0.5f, V().HopHeight = 7;
        V().PopupValue = 123;
        DamageActor(0, Victim, c.amount, -1, -1);
        if (c.shown) {
            EXPECT_EQ(V().HopTime, 1500) << c.amount;
            EXPECT_EQ(V().HopVelocity, 0.28f) << c.amount;
            EXPECT_EQ(V().HopHeight, 0) << c.amount;
            EXPECT_EQ(V().PopupValue, c.value) << c.amount;
        } else {
            EXPECT_EQ(V().PopupValue, 123) << c.amount;
            EXPECT_EQ(V().HopHeight, 7) << c.amount;
        }
    }
}

TEST_F(DamageTest, AHealFiresNoDamageEventAndStopsAtTheMaximum) {
    V().TimeSinceHurt = 900;
    // 50 + 70 would be 120, so the result is cut to the maximum of 100. Naming attacker 0 makes no
    // difference to a heal.
    DamageActor(0, Victim, -70, 0, -1);
    EXPECT_EQ(HP(Victim), 100);
    EXPECT_EQ(V().TimeSinceHurt, 900);
    EXPECT_TRUE(growing.log.empty());
    // A heal brings a dying or dead actor back.
    for (int32_t state : {2, 3}) {
        // From no hit points, a heal of 1 is enough to return LifeState to 0.
        V().StatisticValues[0].Current = 0;
        V().LifeState = state;
        DamageActor(0, Victim, -1, -1, -1);
        EXPECT_EQ(V().LifeState, 0) << state;
        EXPECT_EQ(HP(Victim), 1);
    }
}

TEST_F(DamageTest, TheNoDamageCheatSparesOnlyPlayersCharactersInTheTestPlayEngine) {
    CheatNoDamage = true;
    CurrentHost = HostProgram::TestPlay;
    Actors()[2].AIFlags = 1;
    DamageActor(0, 1, 30, Victim, -1);
    EXPECT_EQ(HP(1), 50);
    // TimeSinceHurt is still -1, so the cheat skips the hurt itself and not just the loss of hit
    // points.
    EXPECT_EQ(Actors()[1].TimeSinceHurt, -1);
    EXPECT_TRUE(growing.log.empty());
    // The alert still happened: the member beside it turns on the attacker.
    EXPECT_EQ(Actors()[2].AIFocusActor, Victim);
    // The cheat holds back damage but not heals: 50 + 30 = 80.
    DamageActor(0, 1, -30, -1, -1);
    EXPECT_EQ(HP(1), 80);
    DamageActor(0, Victim, 30, 1, -1);
    EXPECT_EQ(HP(Victim), 20);
    // The cheat is still set, but in this host it has no effect: 80 - 30 gives 50.
    CurrentHost = HostProgram::Player;
    DamageActor(0, 1, 30, -1, -1);
    EXPECT_EQ(HP(1), 50);
}

// The victim's drops: a count of 3 at chance 50, a helmet at 100 and bullets
// at 0; the draws are those of the seeded generator.
TEST_F(DamageTest, ADeathDropsItemsByTheirSeededChancesAroundTheActor) {
    InventoryEntry swords = Entry(Sword, 3, 0), helmet = Entry(Helmet, 1, 0), bullets = Entry(Bullets, 5, 0);
    swords.DropChance = 50, bullets.DropChance = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SeedRandom(seed);
        int32_t expected = 0;
        // One draw per copy decides whether it drops. Making the same draws and comparison here
        // tells how many of the three swords the death must leave.
        for (int k = 0; k < 3; ++k) expected += RandomFraction() * 100 <= 50 ? 1 : 0;
        Maps[0].PickUps.clear();
        V().Inventory = {swords, helmet, bullets};
        // The victim is brought back to life for each seed, since a hit on an actor already dying
        // starts no second death.
        V().LifeState = 0;
        V().StatisticValues[0].Current = 10;
        // Seeding again gives the death the same draws that were counted above.
        SeedRandom(seed);
        DamageActor(0, Victim, KillAmount, -1, -1);
        const std::vector<PickUp>& pickUps = Maps[0].PickUps;
        // The dropped swords share one pick-up with a count, so there are two pick-ups or, when no
        // sword drops, the helmet's alone.
        ASSERT_EQ(pickUps.size(), expected > 0 ? 2u : 1u) << seed;
        if (expected > 0) {
            EXPECT_EQ(pickUps[0].Rewards[0].ItemIndex, Sword);
            EXPECT_EQ(pickUps[0].Rewards[0].Count, expected);
            EXPECT_EQ(pickUps[0].X, 300.0f);
            EXPECT_EQ(pickUps[0].Y, 200.0f);
            EXPECT_EQ(pickUps[0].Z, 8.0f);
        }
        const PickUp& last = pickUps.back();
        EXPECT_EQ(last.Rewards[0].ItemIndex, Helmet);
        EXPECT_EQ(last.Rewards[0].Count, 1);
        // The first entry drops on the actor's own position, the second 2 units away at angle Pi /
        // 8. The helmet lies there even when no sword dropped, so its place follows its entry in
        // the inventory and not the number of pick-ups.
        EXPECT_FLOAT_EQ(last.X, 300 + 2 * std::cos(Pi / 8));
        EXPECT_FLOAT_EQ(last.Y, 200 + 2 * std::sin(Pi / 8));
        // The swords and the helmet drew, the bullets at chance 0 did not:
        // the next draw is the fifth.
        const double next = RandomFraction();
        SeedRandom(seed);
        for (int k = 0; k < 4; ++k) RandomFraction();
        EXPECT_EQ(next, RandomFraction()) << seed;
    }
}

TEST_F(DamageTest, ADeathStopsTheActorAndItsResultChargesAndRewardsTheKillersParty) {
    Actor& v = V();
    v.MovementX = v.MovementY = v.MovementZ = 1;
    v.Accelerating = v.Strafing = 1;
    v.Equipment[0].TriggerHeld = v.Equipment[1].Latched = 1;
    v.PosePlaying = true;
    v.AIState = AIAttack;
    // This death brings the count to 2 of 3, so the spawn point's script must stay out of the log.
    Maps[0].SpawnPoints[0].TickLimit = 3;
    Maps[0].SpawnPoints[0].KilledCount = 1;
    struct Charge {
        int32_t owner;
        uint8_t mode, damageOn;
        float range;
    };
    // The last value is the range expected after the death; every bullet starts at 100. Only the
    // first row loses it: owner Victim, mode 4 and item byte 2 must all hold, and each other row
    // breaks one of them.
    const Charge charges[] = {{Victim, 4, 2, 0}, {Victim, 4, 0, 100}, {1, 4, 2, 100}, {Victim, 0, 2, 100}};
    for (const Charge& c : charges) {
        Bullet& b = Maps[0].Bullets.emplace_back();
        b.Owner = c.owner, b.Mode = c.mode, b.ItemByte = c.damageOn, b.Range = 100;
    }
    Players[0].Money = 10000;
    DamageActor(0, Victim, 60, 0, Sword);

    // The victim is looked up again, since v was taken before the scripts ran.
    const Actor& dead = V();
    EXPECT_EQ(dead.LifeState, 2);
    EXPECT_EQ(dead.AIState, 4);
    EXPECT_EQ(dead.MovementX + dead.MovementY + dead.MovementZ + dead.Accelerating + dead.Strafing, 0);
    EXPECT_EQ(dead.Equipment[0].TriggerHeld + dead.Equipment[1].Latched, 0);
    EXPECT_FALSE(dead.PosePlaying);
    // The number shows the full 60 of the blow, not the 50 hit points that were left.
    EXPECT_EQ(dead.PopupValue, 60);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(Maps[0].Bullets[k].Range, charges[k].range) << k;
    // The party's 10000 plus the victim's 120000.
    EXPECT_EQ(Players[0].Money, 130000);
    EXPECT_EQ(Players[0].Points, 9);
    // Each present member gained 40: the first rose two levels.
    EXPECT_EQ(Member(0).Level, 3);
    EXPECT_EQ(Member(1).Experience, 40);
    EXPECT_EQ(Member(2).Experience, 40);
    EXPECT_EQ(GlobalScripts[LevelChangeSystemScript].Parameters[1].Value.asLong(), 1);
    EXPECT_EQ(Maps[0].SpawnPoints[0].KilledCount, 2);
    ASSERT_EQ(growing.log.size(), 4u);
    // The rewards are given before the killed event, so the level script logs first.
    EXPECT_EQ(growing.log[2].text, "level");
    EXPECT_EQ(growing.log[3].text, "killed");
    EXPECT_EQ(growing.log[3].actor, 0);

    // Hit again while dying: hit points and events, no second death.
    growing.log.clear();
    DamageActor(0, Victim, 10, 0, -1);
    EXPECT_EQ(growing.Take(), (std::vector<QString>{"damaged", "damaged by"}));
    EXPECT_EQ(Maps[0].SpawnPoints[0].KilledCount, 2);
    EXPECT_EQ(Players[0].Money, 130000);
}

TEST_F(DamageTest, NoRewardForKillingAMemberOfTheOwnPartyNorForANonExistentMember) {
    Actors()[2].NonExistent = 1;
    // The member carries money and experience that would show up in the party's totals if its
    // death were rewarded.
    Actors()[1].Money = 50000;
    Actors()[1].Experience = 40;
    DamageActor(0, 1, KillAmount, 0, -1);
    EXPECT_EQ(Players[0].Money, 0);
    EXPECT_EQ(Member(0).Experience, 0);
    V().Experience = 7;
    DamageActor(0, Victim, KillAmount, 0, -1);
    EXPECT_EQ(Member(0).Experience, 7);
    // Member 1 was killed just above and still gets its 7: a share depends on existing, not on
    // being alive. The 40 set on its actor plays no part, since the party keeps its own experience
    // value.
    EXPECT_EQ(Member(1).Experience, 7);
    EXPECT_EQ(Member(2).Experience, 0);
}

TEST_F(DamageTest, TheSpawnPointsScriptRunsWhenItsLastCopyDiesInAnyOrder) {
    // With a limit of 0 there is no last copy: the deaths are counted up to 3 but the script does
    // not run. With 3 it runs on the third death.
    for (int32_t limit : {0, 3}) {
        Maps[0].SpawnPoints[0].TickLimit = limit;
        Maps[0].SpawnPoints[0].KilledCount = 0;
        for (size_t k : {0u, 1u, 2u}) {
            Actors()[k].SpawnPointIndex = 0;
            // PlayerIndex -1 takes the actors out of the party's bookkeeping, so no party death
            // mixes into the log.
            Actors()[k].PlayerIndex = -1;
            Actors()[k].LifeState = 0;
            Actors()[k].StatisticValues[0].Current = 5;
        }
        std::vector<QString> after;
        // The order differs from that of the list and ends on index 1, so the script has to go by
        // the count and not by the highest index.
        for (int32_t k : {2, 0, 1}) {
            // 5 points of damage on 5 hit points: reaching exactly 0 is a death.
            DamageActor(0, k, 5, -1, -1);
            const std::vector<QString> texts = growing.Take();
            // The spawn point's script runs after the dying actor's own killed event, so the last
            // text tells whether it ran.
            after.push_back(texts.back());
        }
        const QString last = limit == 3 ? "all killed" : "Character Second killed";
        EXPECT_EQ(after, (std::vector<QString>{"Character Third killed", "Character Hero killed", last})) << limit;
        EXPECT_EQ(Maps[0].SpawnPoints[0].KilledCount, 3);
    }
}

TEST_F(DamageTest, ControlPassesOnAsMembersDieAndTheLastDeathEndsTheParty) {
    // Both members start with AI codes set, so the checks after the first death can show that
    // taking control clears them.
    for (size_t k : {1u, 2u}) Actors()[k].AIFlags = 1, Actors()[k].AutoMoveStyle = 65539;
    DamageActor(0, 0, KillAmount, Victim, -1);
    EXPECT_EQ(Players[0].ControlledMember, 1);
    EXPECT_EQ(Actors()[1].AIFlags, 0);
    EXPECT_EQ(Actors()[1].AutoMoveStyle, 0);
    DamageActor(0, 1, KillAmount, Victim, -1);
    EXPECT_EQ(Players[0].ControlledMember, 2);
    EXPECT_EQ(growing.Take(), (std::vector<QString>{"Character Hero killed", "Character Second killed"}));
    // The last living member dies with no one following it: control goes to
    // the first present member, dead as it is, which keeps its codes, and
    // the party's end runs once.
    Actors()[0].AIFlags = 1, Actors()[0].AutoMoveStyle = 65539, Actors()[0].AIState = 3;
    DamageActor(0, 2, 200, Victim, Pistol);
    EXPECT_EQ(Players[0].ControlledMember, 0);
    EXPECT_EQ(Actors()[0].FollowActor, -1);
    EXPECT_EQ(Actors()[0].AIFlags, 1);
    EXPECT_EQ(Actors()[0].AutoMoveStyle, 65539);
    EXPECT_EQ(Actors()[0].AIState, 3);
    ASSERT_EQ(growing.log.size(), 2u);
    // The party script comes after the last member's own killed event and is given the killer as
    // its actor.
    EXPECT_EQ(growing.log[1].text, "party death");
    EXPECT_EQ(growing.log[1].actor, Victim);
    EXPECT_EQ(growing.log[1].mapIndex, 0);
    // Every party member stays in the list.
    EXPECT_EQ(Players[0].Party.size(), 3u);
}

TEST_F(DamageTest, ADyingMemberAloneInThePartyKeepsControl) {
    // With the other two not existing, the search for a successor finds nobody but the dying
    // member itself.
    Actors()[0].NonExistent = Actors()[1].NonExistent = 1;
    Players[0].ControlledMember = 2;
    Actors()[2].FollowActor = -1;
    // Neither value is 0, which is what a member newly given control gets, so clearing them would
    // show.
    Actors()[2].AIFlags = 5, Actors()[2].AutoMoveStyle = 7;
    DamageActor(0, 2, KillAmount, Victim, -1);
    EXPECT_EQ(Players[0].ControlledMember, 2);
    // Only the slot comes back: the dying member keeps its dying AI state
    // and its own codes.
    EXPECT_EQ(Actors()[2].AIState, 4);
    EXPECT_EQ(Actors()[2].AIFlags, 5);
    EXPECT_EQ(Actors()[2].AutoMoveStyle, 7);
    EXPECT_EQ(growing.Take(), (std::vector<QString>{"Character Third killed", "party death"}));
}

TEST_F(DamageTest, ADeathsScriptsMayGrowTheListsWhileItRuns) {
    // The killed event and the level script both move the lists.
    V().Triggers.push_back(Logs(BuiltInSymbols.TriggerActorKilled, "grown"));
    // The script Logs built is replaced, so the text of this trigger never reaches the log.
    V().Triggers.back().Script = testing::Script("Grow(40)");
    // The victim's 40 experience is enough for a level rise, so this script runs too and moves the
    // lists in the middle of the rewards.
    GlobalScripts[LevelChangeSystemScript] = testing::Script("Grow(40)");
    // With a limit of 1 this death is already the last one, so the spawn point's script has to run
    // although the lists have moved.
    Maps[0].SpawnPoints[0].TickLimit = 1;
    V().Inventory = {Entry(Helmet, 1, 0)};
    DamageActor(0, Victim, 55, 0, -1);
    // 5 actors and 40 from each of the two scripts make 85, so both ran, and the level script ran
    // once.
    EXPECT_EQ(Actors().size(), 85u);
    EXPECT_EQ(V().LifeState, 2);
    // These values belong to the same death that moved the lists; one written through an old
    // reference would be missing here.
    EXPECT_EQ(V().PopupValue, 55);
    EXPECT_EQ(V().TimeSinceHurt, 0);
    EXPECT_EQ(Maps[0].SpawnPoints[0].KilledCount, 1);
    EXPECT_EQ(growing.Take().back(), "all killed");
}

}  // namespace
}  // namespace tk
