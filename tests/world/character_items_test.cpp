// The item clocks of a character, the melee strike half way through a use,
// the area it strikes, and the held items used at the end of its movement.

#include "world/box_shell.h"
#include "world/bullet_fixture.h"
#include "world/inventory_fixture.h"

#include "engine/base/conversions.h"
#include "engine/language/builtin_symbols.h"
#include "engine/world/character_items.h"
#include "engine/world/character_system.h"
#include "engine/world/frame_update.h"
#include "engine/world/shape_geometry.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

// Drives the item clocks and held-item step of one armed actor and reads the results from its
// fields or from the script log. The fixture places a user and a victim on opposing teams, and the
// victim's attacked trigger writes a line to the log whenever a strike lands. A test starts a use
// by writing the slot, timer and area directly, then runs frames of FrameElapsed milliseconds and
// checks which of them struck. The slash area is also checked alone as plain geometry, and the
// held items through the use they start.
class CharacterItemsTest : public BulletTest {
protected:
    // Indices into Items, which SetUp sizes to 5, so Gun at 4 is the last valid one.
    enum : int32_t { Sword = 2, Sword2, Gun };

    void SetUp() override {
        BulletTest::SetUp();
        Teams.resize(2);
        EquipmentAreas.resize(2);
        Items.resize(5);
        Items[Sword].Name = QStringLiteral("Sword");
        Items[Sword].SlashDistance = 20, Items[Sword].SlashBackDistance = 4, Items[Sword].SlashWidth = 10;
        Items[Sword].UseTime = 400;
        // A second sword whose area reaches far to the east.
        Items[Sword2] = Items[Sword];
        Items[Sword2].Name = QStringLiteral("Long sword");
        Items[Sword2].SlashDistance = 100;
        Items[Gun].Name = QStringLiteral("Gun");
        Items[Gun].ProjectileCount = 1, Items[Gun].ProjectileRange = 100, Items[Gun].UseTime = 400;
        user = AddActor(100, 128, 0);
        // Two slots: StartUse uses area 0, the held-item test area 1.
        User().Equipment.resize(2);
        victim = AddActor(128, 128, 1);
        // The text must match the one StrikeFrames looks for, or no strike would be counted.
        Maps[0].Actors[size_t(victim)].Triggers = {Logs(BuiltInSymbols.TriggerActorAttacked, "struck")};
        InstallPort(&EnginePorts::shell, &shell);
    }
    void TearDown() override {
        BulletTest::TearDown();
    }
    // Looks the actor up by index on every call, so no reference is held while actors are added or
    // scripts run.
    Actor& User() { return Maps[0].Actors[size_t(user)]; }
    // Starts a use of the item in area 0, as UseItem does.
    void StartUse(int32_t item, int32_t timer) {
        User().Equipment[0].ItemIndex = item;
        User().UseTimer = timer;
        User().UseArea = 0;
    }
    void Clocks() {
        // A new frame each time: only the actor's own fields carry the use from one call to the
        // next.
        CharacterFrame frame;
        RunItemClocks(0, user, frame);
    }
    // The frames (1 first) in which the victim was struck.
    std::vector<int32_t> StrikeFrames(int32_t frames) {
        std::vector<int32_t> struck;
        for (int32_t f = 1; f <= frames; ++f) {
            Clocks();
            // Each log entry adds the frame number, so two strikes in one frame would show as a
            // repeated number and fail the comparison.
            for (const LogEntry& e : bulletLibrary.log)
                if (e.text == "struck") struck.push_back(f);
            // Without this a strike would be counted again in every later frame.
            bulletLibrary.log.clear();
        }
        return struck;
    }

    int32_t user = -1, victim = -1;
    BoxShell shell;
};

TEST_F(CharacterItemsTest, MeleeUseStrikesOnceInTheFrameThatReachesHalfOfIt) {
    struct Case {
        int32_t frame;
        float interval;
        std::vector<int32_t> struck;
    };
    // At 199 ms the first frame leaves 201, just short of half, so the strike waits for the
    // second.
    const Case cases[] = {
        {100, 1, {2}},   // 400 -> 300 -> 200: half reached at 200 left
        {150, 1, {2}},   // 250 left is short of half, 100 left is past it
        {199, 1, {2}},
        {200, 1, {1}},   // exactly half after one frame
        {500, 1, {1}},   // the whole use in one frame still strikes
        {100, 2, {4}},   // a use scaled by 2 lasts 800: half at 400 left
    };
    for (const Case& c : cases) {
        FrameElapsed = c.frame;
        User().WeaponInterval = c.interval;
        // The timer has to start at UseTime times the factor, since the half is measured against
        // that scaled length.
        StartUse(Sword, int32_t(400 * c.interval));
        // Ten frames outlast even the longest use, 800 ms in steps of 100, so a second strike
        // later in the use would be seen too.
        EXPECT_EQ(StrikeFrames(10), c.struck) << c.frame << " ms frames, factor " << c.interval;
    }
}

TEST_F(CharacterItemsTest, OnlyAMeleeItemInTheUsedAreaStrikes) {
    FrameElapsed = 100;
    StartUse(Gun, 400);
    EXPECT_TRUE(StrikeFrames(5).empty()) << "a firearm never slashes";
    // The item changes during the use: the new one decides.
    StartUse(Gun, 400);
    Clocks();
    User().Equipment[0].ItemIndex = Sword;
    // The frame before the swap left 300, so the first one counted here reaches 200, the half.
    EXPECT_EQ(StrikeFrames(4), std::vector<int32_t>{1});
    StartUse(Sword, 400);
    Clocks();
    User().Equipment[0].ItemIndex = Gun;
    EXPECT_TRUE(StrikeFrames(4).empty());
    // A use area no slot holds strikes nothing.
    StartUse(Sword, 400);
    // Equipment has two entries, so 7 lies past its end.
    User().UseArea = 7;
    EXPECT_TRUE(StrikeFrames(4).empty());
}

TEST_F(CharacterItemsTest, AUseOfNoLengthStrikesWhenItsTimerRunsOutWithoutDividing) {
    FrameElapsed = 100;
    User().WeaponInterval = 0;
    // A factor of 0 makes the use 0 ms long, so half of it is 0 too: 250 goes to 150, 50 and then
    // below zero in the third frame.
    StartUse(Sword, 250);
    EXPECT_EQ(StrikeFrames(5), std::vector<int32_t>{3});
}

TEST_F(CharacterItemsTest, CooldownsRunPastZeroAndTheHurtPoseStopsAtIt) {
    FrameElapsed = 50;
    User().Equipment[0].Cooldown = 30;
    User().Equipment[1].Cooldown = 0;
    User().HurtPoseTime = 30;
    User().IdleTime = 70;
    Clocks();
    EXPECT_EQ(User().Equipment[0].Cooldown, -20);
    EXPECT_EQ(User().Equipment[1].Cooldown, 0);
    EXPECT_EQ(User().HurtPoseTime, 0);
    EXPECT_EQ(User().IdleTime, 120);
    Clocks();
    EXPECT_EQ(User().Equipment[0].Cooldown, -20) << "a finished cool-down stands";
}

TEST_F(CharacterItemsTest, SlashAreaLiesInFrontBehindAndBesideTheFacing) {
    struct Case {
        int32_t direction;
        int32_t dx1, dy1, dx2, dy2;
    };
    // Depth 20 in front, 4 behind, 10 to each side.
    const Case cases[] = {
        {0, -20, -10, 4, 10}, {1, -10, -20, 10, 4}, {2, -10, -20, 10, 4}, {3, -10, -20, 10, 4},
        {4, -4, -10, 20, 10}, {5, -10, -4, 10, 20}, {6, -10, -4, 10, 20}, {7, -10, -4, 10, 20},
    };
    for (const Case& c : cases) {
        // Steps of 45 degrees from west: 0 is west, 2 north, 4 east, 6 south. The diagonals take
        // the north or south box, never a sideways one.
        User().Direction = float(c.direction) * Pi / 4 - Pi;
        const CollisionBox body = GetActorBounds(User());
        const CollisionBox box = SlashBox(User(), 20, 4, 10);
        // Measured edge against edge, so the size and position of the body drop out.
        EXPECT_EQ(box.x1 - body.x1, c.dx1) << c.direction;
        EXPECT_EQ(box.y1 - body.y1, c.dy1) << c.direction;
        EXPECT_EQ(box.x2 - body.x2, c.dx2) << c.direction;
        EXPECT_EQ(box.y2 - body.y2, c.dy2) << c.direction;
        EXPECT_EQ(box.z1, body.z1);
        EXPECT_EQ(box.z2, body.z2);
    }
}

TEST_F(CharacterItemsTest, StrikeReachesOnlyWhatTheAreaCovers) {
    // One frame takes 400 to 150, past the half, so a strike can only fall in frame 1.
    FrameElapsed = 250;
    Maps[0].Actors[size_t(victim)].X = 180;
    User().Direction = 0;  // east
    StartUse(Sword, 400);
    EXPECT_TRUE(StrikeFrames(2).empty()) << "out of a short sword's reach";
    StartUse(Sword2, 400);
    EXPECT_EQ(StrikeFrames(2), std::vector<int32_t>{1});
    // Behind the user the area reaches just 4 units, however long the sword is in front.
    User().Direction = Pi;  // west: the victim is behind
    StartUse(Sword2, 400);
    EXPECT_TRUE(StrikeFrames(2).empty());
}

TEST_F(CharacterItemsTest, PartyMembersHoldTheirItemsWhileABuiltInBoxOrMenuIsOpen) {
    struct Case {
        const char* what;
        int32_t player;
        bool boxOpen;
        int32_t menu;
        bool used;
    };
    const Case cases[] = {
        {"party member", 0, false, 0, true},
        {"party member, box open", 0, true, 0, false},
        {"party member, menu", 0, false, 2, false},
        {"no party, box open", -1, true, 0, true},
    };
    for (const Case& c : cases) {
        User().PlayerIndex = c.player;
        User().Equipment[1].ItemIndex = Gun;
        User().Equipment[1].TriggerHeld = 1;
        User().Equipment[1].Latched = 0;
        User().Equipment[1].Cooldown = 0;
        // A use started by the previous case would otherwise still be running and hide whether
        // this one starts its own.
        User().UseTimer = 0;
        User().UseArea = -1;
        shell.open = c.boxOpen;
        MenuState = c.menu;
        CharacterFrame frame;
        RunHeldItems(0, user, frame);
        EXPECT_EQ(User().UseTimer > 0, c.used) << c.what;
        // The area is the index of the slot whose trigger is held; a held-back item leaves it at
        // -1.
        EXPECT_EQ(User().UseArea == 1, c.used) << c.what;
    }
    // MenuState lives outside the fixture, so the last case's value must not reach later tests.
    MenuState = 0;
}

}  // namespace
}  // namespace tk::testing
