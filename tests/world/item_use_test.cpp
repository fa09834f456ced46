// Using items: the trigger latch, costs, clips and ammunition, the cooldown,
// reloading, and the item reaching its target.

#include "world/bullet_fixture.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/item_use.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace tk::testing {
namespace {

// Positions in the actor list of map 0. The same numbers are expected as the actor of a log entry,
// so SetUp's name list must keep this order.
enum : int32_t { Hero = 0, Buddy = 1, Grunt = 2 };
// Positions in Items, in the order of SetUp's item names. Gun points to Bullets as its ammunition,
// while Potion names no ammunition item and is paid for with its own units.
enum : int32_t { Gun = 0, Bullets = 1, Potion = 2, Staff = 3 };

// Map 0 holds the hero (player 0's controlled member), its buddy (a
// follower) and a grunt of no player, each with two equipment areas and
// the statistics HP 100 and mana 10. Every item logs "used <name>" and
// "reached <name>" from its scripts 1 and 2, but the bullets fired with the
// gun are not counted as used.
class ItemUseTest : public WorldTest {
protected:
    // The base set-up runs first because the lines below replace state it may have touched. The
    // map must be appended before the loop, since A() reads Maps[0].
    void SetUp() override {
        WorldTest::SetUp();
        Maps = MapList();
        GameMap map;
        map.Actors.resize(3);
        Maps.Append(std::move(map));
        Statistics.resize(2);
        EquipmentAreas.resize(2);
        const char* names[] = {"Character Hero", "Character Buddy", "Character Grunt"};
        for (int32_t k = 0; k < 3; ++k) {
            Actor& a = A(k);
            a.Name = QString::fromUtf8(names[k]);
            // The fractions make rounding visible in the sound positions: 100.4, 50.5 and 7.6 are
            // expected as 100, 50 and 8, where 50.5 goes down to the even number.
            a.X = 100.4f + float(k) * 10, a.Y = 50.5f, a.Z = 7.6f;
            a.Equipment.resize(2);
            // The pairs are maximum, then current. Statistic 0 is HP and statistic 1 is mana.
            a.StatisticValues = {{100, 100}, {10, 10}};
        }
        Players.resize(1);
        Players[0].MapIndex = 0;
        Players[0].Party.resize(2);
        Players[0].Party[0].ActorIndex = Hero;
        Players[0].Party[1].ActorIndex = Buddy;
        Players[0].ControlledMember = 0;
        // Membership is stored on both sides: the party lists the actor's index, and the actor
        // holds its player and slot. The two must agree.
        A(Hero).PlayerIndex = 0, A(Hero).PartySlot = 0;
        A(Buddy).PlayerIndex = 0, A(Buddy).PartySlot = 1, A(Buddy).FollowActor = Hero;

        Items.resize(4);
        const char* items[] = {"Gun", "Bullets", "Potion", "Staff"};
        for (int32_t k = 0; k < 4; ++k) {
            Item& item = Items[size_t(k)];
            item.Name = QString::fromUtf8(items[k]);
            item.DisplayName = QStringLiteral("Big ") + item.Name;
            item.EventScripts[1] = Script((std::string("Log(\"used ") + items[k] + "\")").c_str());
            item.EventScripts[2] = Script((std::string("Log(\"reached ") + items[k] + "\")").c_str());
            item.TargetStatsMode = 0;
        }
        Items[Bullets].EventScripts[1] = EventScript();
        Item& gun = Items[Gun];
        gun.ClipSize = 2;
        gun.AmmunitionPerUse = 1;
        gun.AmmunitionItem.Index = Bullets;
        gun.ReloadTime = 700;
        gun.UseTime = 100;
        // The tests tell sounds apart by channel, which is the sound's index plus 100: 105 is the
        // gun's reload, 106 its empty click and 107 the potion's empty sound.
        gun.ReloadSound.Index = 5;
        gun.EmptySound.Index = 6;
        Items[Potion].AmmunitionPerUse = 1;
        Items[Potion].EmptySound.Index = 7;

        EnginePorts ports;
        // The ports hold pointers to members of the fixture, so these must outlive their use by
        // the engine.
        ports.library = &library;
        ports.session = &session;
        InstallPorts(ports);
    }

    Actor& A(int32_t k) { return Maps[0].Actors[size_t(k)]; }
    EquipmentSlot& Slot(int32_t actor, int32_t area) { return A(actor).Equipment[size_t(area)]; }
    // Changes the item and its loaded rounds but leaves Cooldown, TriggerHeld and Latched as they
    // were, so a test that reuses an area resets those itself.
    void Hold(int32_t actor, int32_t area, int32_t item, int32_t loaded = 0) {
        Slot(actor, area).ItemIndex = item;
        Slot(actor, area).LoadedAmmo = loaded;
    }
    // Appends a new stack each time and never merges it with one already there, which is why
    // Stocked adds up over all entries.
    void Stock(int32_t item, int32_t count, int32_t loaded = 0) {
        Players[0].Inventory.push_back({item, {}, 100, count, loaded});
    }
    // An equipped unit is not part of this count, so a potion held in an area still gives 0 here.
    int32_t Stocked(int32_t item) const {
        int32_t n = 0;
        for (const InventoryEntry& e : Players[0].Inventory)
            if (e.ItemIndex == item) n += e.Count;
        return n;
    }
    // With area -1 the use looks for the item in the user's equipment areas, and a target of -1
    // means no target. The factor scales the use time.
    bool Use(int32_t user, int32_t target, int32_t item, int32_t area = -1, float factor = 1) {
        return UseItem(0, user, target, item, area, 0, factor, true);
    }
    // The uses logged since the last look.
    std::vector<QString> Uses() {
        std::vector<QString> uses;
        // Taking the log empties it, so the "reached" lines are dropped here too. A test that
        // needs them calls Take itself.
        for (const QString& text : library.Take())
            if (text.startsWith(u"used ")) uses.push_back(text);
        return uses;
    }
    // Unlike Uses, this leaves the record in place: sounds add up until a test clears
    // session.played.
    std::vector<uint32_t> Channels() const {
        std::vector<uint32_t> channels;
        for (const BulletSession::Played& p : session.played) channels.push_back(p.channel);
        return channels;
    }

    BulletSession session;
};

TEST_F(ItemUseTest, TheControlledMemberUsesOncePerPressUnlessTheItemIsContinuous) {
    Hold(Hero, 1, Staff);
    const auto pull = [&] {
        // With the wait cleared before each pull, a refusal can come only from the trigger or the
        // latch.
        Slot(Hero, 1).Cooldown = 0;
        UseHeldItem(0, Hero, 1, 0, 1, true, true);
    };
    pull();
    EXPECT_TRUE(Uses().empty()) << "the trigger is not held";
    EXPECT_EQ(Slot(Hero, 1).Latched, 0);
    // The trigger stays held for the rest of the hero's part, so from here the latch alone
    // decides.
    Slot(Hero, 1).TriggerHeld = 1;
    pull();
    EXPECT_EQ(Slot(Hero, 1).Latched, 1);
    pull();
    // Of the two pulls the first fired and set the latch, and the second was stopped by it.
    EXPECT_EQ(Uses(), std::vector<QString>{"used Staff"}) << "held down it fires once";
    Slot(Hero, 1).Latched = 0;  // what a script's new press does
    pull();
    EXPECT_EQ(Uses(), std::vector<QString>{"used Staff"});
    // Usage 1 marks the item as continuous. The latch is still set from the last pull, yet both of
    // the next pulls fire.
    Items[Staff].Usage = 1;
    pull();
    pull();
    EXPECT_EQ(Uses(), (std::vector<QString>{"used Staff", "used Staff"}));

    // A follower or an actor of no player uses without the trigger when any
    // actor may, and needs it otherwise.
    Hold(Grunt, 0, Staff);
    Hold(Buddy, 0, Staff);
    UseHeldItem(0, Grunt, 0, 0, 1, true, true);
    UseHeldItem(0, Buddy, 0, 0, 1, true, true);
    EXPECT_EQ(Slot(Grunt, 0).Latched, 0);
    // Clearing the wait leaves the missing trigger as the one reason for the refusal that follows.
    Slot(Grunt, 0).Cooldown = 0;
    UseHeldItem(0, Grunt, 0, 0, 1, true, false);
    // One use is the grunt's and one the buddy's; the call with false as its last argument adds
    // none.
    EXPECT_EQ(Uses(), (std::vector<QString>{"used Staff", "used Staff"}));
}

TEST_F(ItemUseTest, AHeldItemWaitsForItsCooldownAndAnActorFallenOutOfTheMapUsesNothing) {
    Hold(Grunt, 0, Staff);
    // One millisecond left is enough to refuse. The next two calls name an empty area and area 2,
    // which lies past the two that exist, and both must simply do nothing.
    Slot(Grunt, 0).Cooldown = 1;
    UseHeldItem(0, Grunt, 0, 0, 1, true, true);
    UseHeldItem(0, Grunt, 1, 0, 1, true, true);
    UseHeldItem(0, Grunt, 2, 0, 1, true, true);
    Slot(Grunt, 0).Cooldown = 0;
    // The limit itself counts as fallen out: -38 is refused and -37.9 is allowed. The empty log
    // below covers all four refused calls.
    A(Grunt).Z = -38;
    UseHeldItem(0, Grunt, 0, 0, 1, true, true);
    EXPECT_TRUE(Uses().empty());
    A(Grunt).Z = -37.9f;
    UseHeldItem(0, Grunt, 0, 0, 1, true, true);
    EXPECT_EQ(Uses(), std::vector<QString>{"used Staff"});
}

TEST_F(ItemUseTest, TheCooldownCarriesItsOvershootSoTheRateKeepsToTheUseTimeOverUnevenFrames) {
    Items[Staff].UseTime = 100;
    Hold(Grunt, 0, Staff);
    // The longest frame is shorter than the use time of 100, so one frame never owes two uses and
    // a single call per frame can keep up.
    const int32_t frames[] = {30, 45, 17, 60, 8, 99, 1, 33};
    int32_t uses = 0, elapsed = 0;
    for (int32_t round = 0; round < 50; ++round) {
        for (const int32_t frame : frames) {
            // The character system's clock, unclamped.
            if (Slot(Grunt, 0).Cooldown > 0) Slot(Grunt, 0).Cooldown -= frame;
            // The clock starts with the first use, so the frame before it is not counted.
            if (uses > 0) elapsed += frame;
            // A new wait is added to what is left, not set afresh. After the first use the frames
            // 45, 17 and 60 take 100 down to -22, and the next use makes it 78.
            UseHeldItem(0, Grunt, 0, 0, 1, true, true);
            uses += int32_t(Uses().size());
        }
    }
    // A use at the start and one per 100 ms after it.
    EXPECT_EQ(uses, 1 + elapsed / 100);
    // One round lasts 293 ms, so 50 rounds less the first frame give 14620 ms and 147 uses. This
    // bound keeps the check above from passing on a run that hardly fired.
    EXPECT_GT(uses, 140);
}

TEST_F(ItemUseTest, TheUseSetsTheTimersRoundedHalfToEven) {
    // Without a clip the grunt needs no loaded rounds, so the timers can be tested alone.
    Items[Gun].ClipSize = 0;
    Hold(Grunt, 1, Gun);
    Items[Gun].UseTime = 5;
    EXPECT_TRUE(Use(Grunt, -1, Gun, -1, 0.5f));
    // 5 * 0.5 is 2.5, which goes down to 2. The 101 * 1.5 = 151.5 below goes up to 152, so neither
    // plain truncation nor rounding halves up would pass both.
    EXPECT_EQ(A(Grunt).UseTimer, 2);
    EXPECT_EQ(A(Grunt).UseArea, 1);
    EXPECT_EQ(Slot(Grunt, 1).Cooldown, 2);
    Items[Gun].UseTime = 101;
    Slot(Grunt, 1).Cooldown = -20;
    EXPECT_TRUE(Use(Grunt, -1, Gun, 1, 1.5f));
    EXPECT_EQ(A(Grunt).UseTimer, 152);
    // The overshoot is carried here too: -20 + 152 = 132. UseTimer takes the full 152.
    EXPECT_EQ(Slot(Grunt, 1).Cooldown, 132);
    // Not from an area: no clock moves.
    A(Grunt).UseTimer = 0;
    // The grunt holds no bullets, so no area is found. UseArea keeps the 1 from the earlier use.
    EXPECT_TRUE(Use(Grunt, -1, Bullets));
    EXPECT_EQ(A(Grunt).UseTimer, 0);
    EXPECT_EQ(A(Grunt).UseArea, 1);
}

TEST_F(ItemUseTest, AClipEmptiesThenTheControlledMemberHearsItEmptyAndOthersReloadInsteadOfUsing) {
    Hold(Hero, 0, Gun, 2);
    EXPECT_TRUE(Use(Hero, -1, Gun));
    // This succeeds straight after the first use although UseTime is 100: UseItem does not wait
    // for the cooldown, UseHeldItem does.
    EXPECT_TRUE(Use(Hero, -1, Gun));
    EXPECT_EQ(Slot(Hero, 0).LoadedAmmo, 0);
    // Bullets are in stock before the third use, to show that the hero's gun does not reload by
    // itself even when it could.
    Stock(Bullets, 5);
    // Cleared so that the check for 0 below proves that a refused use starts no wait.
    Slot(Hero, 0).Cooldown = 0;
    EXPECT_FALSE(Use(Hero, -1, Gun));
    EXPECT_EQ(Uses(), (std::vector<QString>{"used Gun", "used Gun"}));
    ASSERT_EQ(session.played.size(), 1u);
    EXPECT_EQ(session.played[0].channel, 106u);
    EXPECT_EQ(session.played[0].at, (Vector3{100, 50, 8}));
    EXPECT_EQ(Slot(Hero, 0).LoadedAmmo, 0);
    EXPECT_EQ(Stocked(Bullets), 5);
    EXPECT_EQ(Slot(Hero, 0).Cooldown, 0);

    // A follower reloads from the party's stock, a grunt for nothing.
    session.played.clear();
    Hold(Buddy, 1, Gun, 0);
    // The result is false because this call went into the reload. It moves 2 of the 5 bullets into
    // the clip, and the item is used on a later call.
    EXPECT_FALSE(Use(Buddy, -1, Gun));
    EXPECT_EQ(Slot(Buddy, 1).LoadedAmmo, 2);
    EXPECT_EQ(Stocked(Bullets), 3);
    EXPECT_EQ(Slot(Buddy, 1).Cooldown, 700);
    Hold(Grunt, 0, Gun, 1);
    // A clip need not be at zero to count as empty: one round is loaded but a use now takes two,
    // so the grunt reloads to the full 2.
    Items[Gun].AmmunitionPerUse = 2;
    EXPECT_FALSE(Use(Grunt, -1, Gun));
    EXPECT_EQ(Slot(Grunt, 0).LoadedAmmo, 2);
    EXPECT_EQ(Channels(), (std::vector<uint32_t>{105, 105}));
    // Neither reload ran a script of the gun or of its bullets.
    EXPECT_TRUE(library.Take().empty());
    EXPECT_TRUE(Use(Grunt, -1, Gun));
    EXPECT_EQ(Slot(Grunt, 0).LoadedAmmo, 0);
}

TEST_F(ItemUseTest, TheInfiniteAmmoCheatOfTheTestPlayEngineTakesNoAmmunition) {
    Hold(Hero, 0, Gun, 0);
    CheatInfiniteAmmo = true;
    EXPECT_FALSE(Use(Hero, -1, Gun)) << "the player's build has no cheats";
    // The cheat needs both the flag and the test play host; the flag alone was refused above.
    CurrentHost = HostProgram::TestPlay;
    EXPECT_TRUE(Use(Hero, -1, Gun));
    Items[Gun].ClipSize = 0;
    EXPECT_TRUE(Use(Hero, -1, Gun));
    // The free uses must not push the count below zero.
    EXPECT_EQ(Slot(Hero, 0).LoadedAmmo, 0);
    CheatInfiniteAmmo = false;
    EXPECT_FALSE(Use(Hero, -1, Gun));
    // The two sounds belong to the two refused uses, before the host changed and after the cheat
    // was switched off.
    EXPECT_EQ(Channels(), (std::vector<uint32_t>{106, 106}));
}

TEST_F(ItemUseTest, WithoutAClipAPlayersActorPaysFromTheInventoryAndAGruntPaysNothing) {
    Item& gun = Items[Gun];
    gun.ClipSize = 0;
    gun.AmmunitionPerUse = 2;
    Hold(Hero, 0, Gun);
    Stock(Bullets, 3);
    EXPECT_TRUE(Use(Hero, -1, Gun));
    EXPECT_EQ(Stocked(Bullets), 1);
    // One bullet is left and a use takes two. The stock is checked before it is charged, so the
    // one remains.
    EXPECT_FALSE(Use(Hero, -1, Gun)) << "fewer than a use takes: nothing is taken";
    EXPECT_EQ(Stocked(Bullets), 1);
    EXPECT_EQ(Channels(), std::vector<uint32_t>{106});
    EXPECT_EQ(Slot(Hero, 0).ItemIndex, Gun) << "an item with its own ammunition stays on";
    Hold(Grunt, 0, Gun);
    EXPECT_TRUE(Use(Grunt, -1, Gun));
    EXPECT_EQ(Uses(), (std::vector<QString>{"used Gun", "used Gun"}));
}

TEST_F(ItemUseTest, AnEquippedPotionWithNoOtherUnitIsTakenOffAndUsedUp) {
    Hold(Hero, 1, Potion);
    EXPECT_TRUE(Use(Hero, -1, Potion));
    // An ItemIndex of -1 marks an empty area. The use still counts, since the equipped potion
    // itself paid for it.
    EXPECT_EQ(Slot(Hero, 1).ItemIndex, -1);
    EXPECT_EQ(Stocked(Potion), 0);
    EXPECT_EQ(library.Take(), std::vector<QString>{"used Potion"});
    // Nothing left at all: the empty sound.
    EXPECT_FALSE(Use(Hero, -1, Potion));
    EXPECT_EQ(Channels(), std::vector<uint32_t>{107});
    // One in the inventory goes first and the equipped one stays.
    Hold(Hero, 1, Potion);
    // The potion in the inventory is spent before the equipped one, so the area stays filled as
    // long as there is a spare.
    Stock(Potion, 1);
    EXPECT_TRUE(Use(Hero, -1, Potion));
    EXPECT_EQ(Slot(Hero, 1).ItemIndex, Potion);
    EXPECT_EQ(Stocked(Potion), 0);
}

TEST_F(ItemUseTest, CostsMustBeAffordableAndHitPointCostsAreDamage) {
    Items[Staff].UseStatistics = {3, 5};
    Hold(Grunt, 0, Staff);
    // Mana is one short of the cost of 5. The HP cost of 3 could be paid, but all costs are
    // checked before any is taken, so HP stays at 100 and no wait starts.
    A(Grunt).StatisticValues[1].Current = 4;
    EXPECT_FALSE(Use(Grunt, -1, Staff));
    EXPECT_EQ(A(Grunt).StatisticValues[0].Current, 100);
    EXPECT_EQ(Slot(Grunt, 0).Cooldown, 0);
    A(Grunt).StatisticValues[1].Current = 6;
    EXPECT_TRUE(Use(Grunt, -1, Staff));
    EXPECT_EQ(A(Grunt).StatisticValues[0].Current, 97);
    EXPECT_EQ(A(Grunt).StatisticValues[1].Current, 1);
    // A negative cost gives.
    Items[Staff].UseStatistics = {0, -4};
    EXPECT_TRUE(Use(Grunt, -1, Staff));
    // Subtracting the cost of -4 from the 1 left gives 5.
    EXPECT_EQ(A(Grunt).StatisticValues[1].Current, 5);
}

TEST_F(ItemUseTest, TheTargetRulesOfLivingAndDeadAndTheSelfTargetOfFiringItems) {
    struct Case {
        int32_t usage;
        int32_t hp;
        int32_t maxHp;
        bool used;
    };
    // Bit 0x10 admits the dead and 0x08 the living; both or neither admit either. A target whose
    // maximum HP is 0 is exempt from the rule. With 0x20, the whole party, the single target's
    // state does not refuse the use.
    const Case cases[] = {
        {0x10, 5, 100, false}, {0x10, 0, 100, true},  {0x10, 5, 0, true},   {0x08, 0, 100, false},
        {0x08, 1, 100, true},  {0x08, 0, 0, true},    {0x18, 0, 100, true}, {0x18, 5, 100, true},
        {0x00, 0, 100, true},  {0x30, 5, 100, true},
    };
    for (const Case& c : cases) {
        // The trace number is usage in decimal times 1000 plus HP, so 0x10 with 5 HP shows as
        // 16005. Cases that differ only in maximum HP share a number.
        SCOPED_TRACE(c.usage * 1000 + c.hp);
        Items[Staff].Usage = c.usage;
        A(Grunt).StatisticValues[0] = {c.maxHp, c.hp};
        EXPECT_EQ(Use(Hero, Grunt, Staff), c.used);
    }
    // Drops what the table's uses logged, so that the next check sees one use alone.
    library.Take();
    Items[Staff].Usage = 0;
    EXPECT_TRUE(Use(Grunt, Grunt, Staff));
    EXPECT_EQ(library.Take(), (std::vector<QString>{"used Staff", "reached Staff"}));
    Items[Staff].ProjectileCount = 1;
    Items[Staff].ProjectileEffect.Index = 0;
    // The projectile effect index 0 needs an entry to point to.
    Effects.resize(1);
    EXPECT_TRUE(Use(Grunt, Grunt, Staff));
    EXPECT_EQ(library.Take(), std::vector<QString>{"used Staff"}) << "its projectiles reach others";
    Items[Staff].ProjectileCount = 0;
    // A slash distance alone, with no projectiles, also keeps the item from reaching its own user.
    // Another actor as the target is still reached, as the last use shows.
    Items[Staff].SlashDistance = 10;
    EXPECT_TRUE(Use(Grunt, Grunt, Staff));
    EXPECT_EQ(library.Take(), std::vector<QString>{"used Staff"});
    EXPECT_TRUE(Use(Grunt, Hero, Staff));
    EXPECT_EQ(library.Take(), (std::vector<QString>{"used Staff", "reached Staff"}));
}

TEST_F(ItemUseTest, AWholePartyItemReachesThePresentMembersItIsFor) {
    // The buddy is dead and the hero alive, so the living and dead bits each pick out one member.
    A(Buddy).StatisticValues[0].Current = 0;
    Items[Staff].Usage = 0x20;
    EXPECT_TRUE(Use(Grunt, Hero, Staff));
    EXPECT_EQ(library.Take(), std::vector<QString>{"used Staff"}) << "neither living nor dead: nobody";
    Items[Staff].Usage = 0x28;
    // The target only names the party: aimed at the dead buddy, an item for the living reaches the
    // hero instead.
    EXPECT_TRUE(Use(Grunt, Buddy, Staff));
    Items[Staff].Usage = 0x30;
    EXPECT_TRUE(Use(Grunt, Hero, Staff));
    // With both bits set the hero would qualify, but an actor marked NonExistent is passed over
    // even when it is the target, which leaves the buddy.
    A(Hero).NonExistent = 1;
    Items[Staff].Usage = 0x38;
    EXPECT_TRUE(Use(Grunt, Hero, Staff));
    EXPECT_TRUE(Use(Hero, Grunt, Staff)) << "the grunt has no party";
    std::vector<int32_t> reached;
    // The log is read directly because Take gives only the texts, and the actor of each entry is
    // needed here.
    for (const LogEntry& e : library.log)
        if (e.text.startsWith(u"reached")) reached.push_back(e.actor);
    EXPECT_EQ(reached, (std::vector<int32_t>{Hero, Buddy, Buddy}));
}

TEST_F(ItemUseTest, ArrivingChangesTheTargetsValuesAndBringsTheAmmunitionAlong) {
    Item& staff = Items[Staff];
    // Mode 3 changes maximum and current alike: HP 100/50 with +10 becomes 110/60, and mana 10/10
    // with +4 becomes 14/14.
    staff.TargetStatsMode = 3;
    staff.TargetStatistics = {10, 4};
    staff.TargetSound.Index = 3;
    A(Grunt).StatisticValues = {{100, 50}, {10, 10}};
    RaiseItemUseEvent(0, Staff, Grunt, -1, -1);
    EXPECT_EQ(A(Grunt).StatisticValues[0].Maximum, 110);
    EXPECT_EQ(A(Grunt).StatisticValues[0].Current, 60);
    EXPECT_EQ(A(Grunt).StatisticValues[1].Maximum, 14);
    EXPECT_EQ(A(Grunt).StatisticValues[1].Current, 14);
    ASSERT_EQ(session.played.size(), 1u);
    EXPECT_EQ(session.played[0].channel, 103u);
    EXPECT_EQ(session.played[0].at, (Vector3{120, 50, 8}));
    EXPECT_EQ(session.played[0].nearest, 32);
    EXPECT_EQ(session.played[0].farthest, 1024);
    EXPECT_EQ(session.played[0].inner, TwoPi);
    EXPECT_EQ(session.played[0].outer, TwoPi);
    EXPECT_EQ(session.played[0].direction, 0);

    // Base values only: the current values are cut to them.
    staff.TargetStatsMode = 2;
    staff.TargetStatistics = {-20, -10};
    // HP falls to a maximum of 90, which 60 already fits, while mana falls to 4 and cuts its
    // current 14. This third statistic starts above its own maximum to show that it is left alone.
    A(Grunt).StatisticValues.push_back({5, 9});
    RaiseItemUseEvent(0, Staff, Grunt, -1, -1);
    EXPECT_EQ(A(Grunt).StatisticValues[0].Maximum, 90);
    EXPECT_EQ(A(Grunt).StatisticValues[0].Current, 60);
    EXPECT_EQ(A(Grunt).StatisticValues[1].Current, 4);
    EXPECT_EQ(A(Grunt).StatisticValues[2].Current, 9) << "only the first two are cut";

    // A bullet arrives after its gun, with the gun as its source; a chain
    // back to the gun ends there.
    library.Take();
    // Makes a loop of gun, bullets and gun, which would never end if the first item were followed
    // again.
    Items[Bullets].AmmunitionItem.Index = Gun;
    RaiseItemUseEvent(0, Gun, Grunt, -1, Hero);
    EXPECT_EQ(library.Take(), (std::vector<QString>{"reached Gun", "reached Bullets"}));
}

TEST_F(ItemUseTest, ReloadingFillsTheClipFromStockOrChangesItByAnAmount) {
    Hold(Hero, 1, Gun, 2);
    ReloadItem(0, Hero, Gun, 1, 1, 2, 3, 0);
    EXPECT_TRUE(session.played.empty()) << "a full clip";
    Items[Gun].ClipSize = 5;
    // Three rounds are missing but one bullet is in stock: a reload takes what there is, giving 3
    // of 5, and still sounds and waits as a full one does.
    Stock(Bullets, 1);
    ReloadItem(0, Hero, Gun, 1, 1, 2, 3, 0);
    EXPECT_EQ(Slot(Hero, 1).LoadedAmmo, 3);
    EXPECT_EQ(Stocked(Bullets), 0);
    EXPECT_EQ(Slot(Hero, 1).Cooldown, 700);
    ASSERT_EQ(session.played.size(), 1u);
    EXPECT_EQ(session.played[0].channel, 105u);
    EXPECT_EQ(session.played[0].at, (Vector3{1, 2, 3}));
    Slot(Hero, 1).Cooldown = 0;
    // With no stock left the empty sound plays in place of the reload sound, and neither the clip
    // nor the wait changes.
    ReloadItem(0, Hero, Gun, 1, 4, 5, 6, 0);
    EXPECT_EQ(Slot(Hero, 1).LoadedAmmo, 3);
    EXPECT_EQ(Slot(Hero, 1).Cooldown, 0);
    EXPECT_EQ(Channels(), (std::vector<uint32_t>{105, 106}));
    EXPECT_EQ(session.played[1].at, (Vector3{4, 5, 6}));

    // A given amount costs nothing; unloading makes no sound and no wait.
    ReloadItem(0, Hero, Gun, 1, 0, 0, 0, -2);
    EXPECT_EQ(Slot(Hero, 1).LoadedAmmo, 1);
    EXPECT_EQ(session.played.size(), 2u);
    // 1 + 9 would be 10, so the amount is cut to the clip size of 5. Adding rounds starts the
    // wait, unlike the unloading above.
    ReloadItem(0, Hero, Gun, 1, 0, 0, 0, 9);
    EXPECT_EQ(Slot(Hero, 1).LoadedAmmo, 5);
    EXPECT_EQ(Slot(Hero, 1).Cooldown, 700);
    // Not from an area: the stack in the inventory, and no wait.
    Stock(Gun, 1, 0);
    Stock(Bullets, 10);
    Hold(Hero, 1, -1);
    ReloadItem(0, Hero, Gun, -1, 0, 0, 0, 0);
    // Entry 0 is the gun because the bullet stack used up earlier was removed from the inventory.
    // Filling the clip takes 5 of the 10 new bullets.
    EXPECT_EQ(Players[0].Inventory[0].LoadedAmmo, 5);
    EXPECT_EQ(Stocked(Bullets), 5);
}

TEST_F(ItemUseTest, LoadedAmmunitionIsKeptWithinTheClipAndAMissingItemIsReportedExactly) {
    Hold(Grunt, 1, Gun, 1);
    SetLoadedAmmo(0, Grunt, Gun, -5);
    EXPECT_EQ(GetLoadedAmmo(0, Grunt, Gun), 0);
    SetLoadedAmmo(0, Grunt, Gun, 3);
    EXPECT_EQ(GetLoadedAmmo(0, Grunt, Gun), 2);
    // The inventory belongs to the player, so the hero can be asked about a gun that no area of
    // his holds.
    Stock(Gun, 1, 1);
    EXPECT_EQ(GetLoadedAmmo(0, Hero, Gun), 1) << "a member's stack in the inventory";
    Hold(Hero, 1, Gun, 2);
    EXPECT_EQ(GetLoadedAmmo(0, Hero, Gun), 2) << "the equipped one first";

    // Returns the error's text so that the whole message is compared; a call that throws nothing
    // yields "no error" and fails the comparison.
    const auto text = [](const auto& call) {
        try {
            call();
        } catch (const Error& e) {
            return e.text;
        }
        return QStringLiteral("no error");
    };
    // The messages give the actor's Name but the item's DisplayName. The buddy has the staff
    // neither equipped nor in the inventory, while for the grunt only equipment is mentioned.
    EXPECT_EQ(text([] { GetLoadedAmmo(0, Buddy, Staff); }),
              "The playable character \"Character Buddy\" does not have a \"Big Staff\" to alter/check the ammo in "
              "it.");
    EXPECT_EQ(text([] { SetLoadedAmmo(0, Grunt, Staff, 1); }),
              "Non-playable character \"Character Grunt\" does not have \"Big Staff\" equipped to alter/check the ammo "
              "in it.");
}

}  // namespace
}  // namespace tk::testing
