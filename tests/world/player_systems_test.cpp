// The controlled character's two global systems as the frame update runs
// them: the action boxes in front of it with the action icon of what lies
// there, and the held item of a manned turret.

#include "world/box_shell.h"
#include "world/bullet_fixture.h"
#include "world/inventory_fixture.h"

#include "engine/language/builtin_symbols.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/update_systems.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tk::testing {
namespace {

// Player 0 controls member 1 of two: the hero, twice as wide as the default
// shape, at (100, 100) on map 0 (sub-cells of 16 units, two layers).
class PlayerSystemsTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        InstallWorldSystems();
        InstallPort(&EnginePorts::shell, &shell);
        Players.resize(1);
        Players[0].MapIndex = 0;
        Players[0].Party.resize(2);
        bystander = Add(200, 200);
        hero = Add(100, 100);
        Players[0].Party[0].ActorIndex = bystander;
        Players[0].Party[1].ActorIndex = hero;
        Players[0].ControlledMember = 1;
        Hero().PlayerIndex = 0, Hero().PartySlot = 1;
        Hero().ScaleX = 2;
    }

    int32_t Add(float x, float y) {
        const int32_t index = AddActor(x, y, 1);
        At(index).BodyShape = DefaultCollisionShape;
        return index;
    }
    Actor& At(int32_t index) { return Maps[0].Actors[size_t(index)]; }
    Actor& Hero() { return At(hero); }
    // Solid from the floor of the sub-cell column x (16 units wide) up to
    // the height given per layer, over every row.
    void Wall(int32_t x, uint8_t layer0, uint8_t layer1) {
        const GridExtents e = CollisionExtents(Maps[0]);
        for (int32_t y = 0; y < e.Rows; ++y) {
            Maps[0].CollisionGrid[size_t(y * e.Columns + x)] = layer0;
            Maps[0].CollisionGrid[size_t((e.Rows + y) * e.Columns + x)] = layer1;
        }
    }

    BoxShell shell;
    int32_t hero = -1, bystander = -1;
};

// ---- Action rectangles ----

// The hero's box is 76..124 x 92..116 x 0..64 (48 wide, 24 deep): the action
// box lies one box length ahead along the facing; a low obstacle there
// (below 48 units) opens the reach 32 units beyond, a high one does not.
TEST_F(PlayerSystemsTest, TheActionBoxLiesOneBoxAheadAndReachesOverALowObstacle) {
    const CollisionBox unset{1, 2, 3, 4, 5, 6};
    const struct {
        const char* what;
        float facing;
        uint8_t wall0, wall1;  // sub-cell column 9 (144 to 160) on layers 0 and 1
        CollisionBox action, reach;
        int16_t over;
    } cases[] = {
        {"east, nothing ahead", 0, 0, 0, {124, 92, 172, 116, 0, 64}, unset, 0},
        {"west", std::numbers::pi_v<float>, 0, 0, {28, 92, 76, 116, 0, 64}, unset, 0},
        {"south", std::numbers::pi_v<float> / 2, 0, 0, {76, 116, 124, 140, 0, 64}, unset, 0},
        {"east, a low wall", 0, 20, 0, {124, 92, 172, 116, 0, 64}, {156, 92, 204, 116, 0, 64}, -1},
        {"east, a wall 48 units high", 0, 254, 16, {124, 92, 172, 116, 0, 64}, {156, 92, 204, 116, 0, 64}, -1},
        {"east, a high wall", 0, 20, 30, {124, 92, 172, 116, 0, 64}, unset, 0},
    };
    for (const auto& c : cases) {
        Wall(9, c.wall0, c.wall1);
        Hero().Direction = c.facing;
        Hero().ReachBox = unset;
        Hero().ReachOverObstacle = -1;
        UpdateFrame();
        EXPECT_EQ(Hero().ActionBox, c.action) << c.what;
        EXPECT_EQ(Hero().ReachBox, c.reach) << c.what;
        EXPECT_EQ(Hero().ReachOverObstacle, c.over) << c.what;
        EXPECT_EQ(At(bystander).ActionBox, CollisionBox{}) << c.what;
    }
}

// Along a slanted facing the shares of the sides (48 and 24) are rounded,
// neither cut nor floored.
TEST_F(PlayerSystemsTest, ASlantedActionBoxIsMovedByRoundedShares) {
    const struct {
        float facing;
        CollisionBox action;
    } cases[] = {
        {0.6f, {116, 106, 164, 130, 0, 64}},  // 39.62 and 13.55
        {2.5f, {38, 106, 86, 130, 0, 64}},    // -38.45 and 14.36
    };
    for (const auto& c : cases) {
        Hero().Direction = c.facing;
        UpdateFrame();
        EXPECT_EQ(Hero().ActionBox, c.action) << c.facing;
    }
}

TEST_F(PlayerSystemsTest, NoControlledMemberPlacesNoBox) {
    const struct {
        const char* what;
        int32_t member, local;
        size_t partySize;
    } cases[] = {
        {"no member controlled", -1, 0, 2},
        {"a member past the party", 2, 0, 2},
        {"another local player", 1, 1, 2},
        {"an empty party", 0, 0, 0},
    };
    for (const auto& c : cases) {
        Players[0].ControlledMember = c.member;
        Players[0].Party.resize(c.partySize);
        LocalPlayer = c.local;
        Hero().ActionBox = {};
        At(bystander).ActionBox = {};
        UpdateFrame();
        EXPECT_EQ(Hero().ActionBox, CollisionBox{}) << c.what;
        EXPECT_EQ(At(bystander).ActionBox, CollisionBox{}) << c.what;
    }
    LocalPlayer = 0;
}

// ---- Action icons ----

class ActionIconTest : public PlayerSystemsTest {
protected:
    void SetUp() override {
        PlayerSystemsTest::SetUp();
        GameSettings.MarkActionTargets = -1;
        Hero().Direction = 0;  // the action box: 124..172 x 92..116
    }
    // An actor at x on the hero's row answering the event with its icons.
    int32_t Answering(float x, int32_t event, int32_t icon, int32_t deadIcon) {
        const int32_t index = Add(x, 104);
        At(index).Triggers = {Logs(event, "answered")};
        At(index).ActionIconIndex = icon;
        At(index).DeadActionIconIndex = deadIcon;
        return index;
    }
    int32_t Effect() { return Players[0].ActionEffect; }
};

TEST_F(ActionIconTest, TheLastActorInReachThatAnswersGivesTheIcon) {
    const int32_t first = Answering(150, BuiltInSymbols.TriggerActorAction, 1, 11);
    const int32_t second = Answering(160, BuiltInSymbols.TriggerActorAction, 2, 12);
    Answering(240, BuiltInSymbols.TriggerActorAction, 7, 17);  // out of reach
    UpdateFrame();
    EXPECT_EQ(Effect(), 2);

    const struct {
        const char* what;
        std::function<void(Actor& second)> change;
        int32_t effect;
    } cases[] = {
        {"the last one gone", [](Actor& a) { a.NonExistent = 1; }, 1},
        {"the last one without a hit rectangle", [](Actor& a) { a.NoRect = 1; }, 1},
        {"the last one riding", [](Actor& a) { a.InVehicle = 0; }, 1},
        {"the last one dead, answering only Action", [](Actor& a) { a.LifeState = 3; }, 1},
        {"the last one dying", [](Actor& a) { a.LifeState = 2; }, 2},
        {"the last one without a compiled script",
         [](Actor& a) { a.Triggers[0].Script.IsCompiled = false; }, 1},
        {"the last one answering Checked only",
         [](Actor& a) { a.Triggers[0].Event = BuiltInSymbols.TriggerActorChecked; }, 1},
        {"the last one dead and answering Checked, without a hit rectangle",
         [](Actor& a) {
             a.LifeState = 3, a.NoRect = 1, a.InVehicle = 0;
             a.Triggers[0].Event = BuiltInSymbols.TriggerActorChecked;
         },
         12},
    };
    const Actor kept = At(second);
    for (const auto& c : cases) {
        At(second) = kept;
        c.change(At(second));
        UpdateFrame();
        EXPECT_EQ(Effect(), c.effect) << c.what;
    }
    At(second) = kept;
    EXPECT_EQ(At(first).ActionIconIndex, 1);
}

TEST_F(ActionIconTest, TheHeroCannotActOnItselfAndAHeldHeroShowsNoIcon) {
    Hero().Triggers = {Logs(BuiltInSymbols.TriggerActorAction, "self")};
    Hero().ActionIconIndex = 5;
    UpdateFrame();
    EXPECT_EQ(Effect(), -1);

    Answering(150, BuiltInSymbols.TriggerActorAction, 1, 11);
    const struct {
        const char* what;
        std::function<void(Actor& hero)> change;
        int32_t effect;
    } cases[] = {
        {"free", [](Actor&) {}, 1},
        {"cannot move", [](Actor& a) { a.CanMove = 0; }, -1},
        {"moves otherwise", [](Actor& a) { a.CanMove = 2; }, -1},
        {"no hit rectangle", [](Actor& a) { a.NoRect = 1; }, -1},
        {"riding", [](Actor& a) { a.InVehicle = 0; }, -1},
        {"jumping", [](Actor& a) { a.LifeState = 1; }, -1},
    };
    const Actor kept = Hero();
    for (const auto& c : cases) {
        Hero() = kept;
        c.change(Hero());
        UpdateFrame();
        EXPECT_EQ(Effect(), c.effect) << c.what;
    }
}

// Through the bodies' overlap an actor behind the action box is in reach;
// over a low obstacle, one in the reach box beyond.
TEST_F(ActionIconTest, TheBodiesOverlapAndTheReachOverAnObstacleCount) {
    Answering(80, BuiltInSymbols.TriggerActorAction, 3, 13);
    UpdateFrame();
    EXPECT_EQ(Effect(), 3);

    Maps[0].Actors.pop_back();
    Answering(196, BuiltInSymbols.TriggerActorAction, 4, 14);
    UpdateFrame();
    EXPECT_EQ(Effect(), -1);
    Wall(9, 20, 0);
    UpdateFrame();
    EXPECT_EQ(Effect(), 4);
}

// A new icon restarts its clock; the same icon again keeps it running; with
// action icons off the icon is left as it was.
TEST_F(ActionIconTest, AChangedIconRestartsItsClock) {
    Players[0].ActionEffectTime = 700;
    UpdateFrame();
    EXPECT_EQ(Players[0].ActionEffectTime, 700);  // still none

    const int32_t villager = Answering(150, BuiltInSymbols.TriggerActorAction, 1, 11);
    UpdateFrame();
    EXPECT_EQ(Effect(), 1);
    EXPECT_EQ(Players[0].ActionEffectTime, 0);
    Players[0].ActionEffectTime = 300;
    UpdateFrame();
    EXPECT_EQ(Players[0].ActionEffectTime, 300);

    GameSettings.MarkActionTargets = 0;
    At(villager).X = 240;
    UpdateFrame();
    EXPECT_EQ(Effect(), 1);
    EXPECT_EQ(Players[0].ActionEffectTime, 300);

    GameSettings.MarkActionTargets = -1;
    UpdateFrame();
    EXPECT_EQ(Effect(), -1);
    EXPECT_EQ(Players[0].ActionEffectTime, 0);
}

// ---- Held items ----

// The hero mans turret T, whose area 0 holds the blaster (exact aim, 300 ms
// a use) with its trigger held.
class TurretTest : public PlayerSystemsTest {
protected:
    void SetUp() override {
        PlayerSystemsTest::SetUp();
        Items[0].UseTime = 300;
        Items[0].ProjectileCount = 1;
        Items[0].ProjectileRange = 100;
        Items[0].Accuracy = 1;
        turret = Add(140, 140);
        Actor& t = At(turret);
        t.Name = QStringLiteral("Turret T");
        t.ManualControl = 1;
        t.Direction = 1.25f;
        t.WeaponInterval = 2.5f;
        t.Equipment.resize(2);
        t.Equipment[0].ItemIndex = 0;
        t.Equipment[0].TriggerHeld = 1;
        t.Child = hero;
        Hero().InTurret = turret;
        Hero().Direction = 0.3f;
        Hero().Equipment.resize(1);
        Hero().Equipment[0].ItemIndex = 0;
        Hero().Equipment[0].TriggerHeld = 1;
        Hero().WalkTime = 90;
    }
    bool Fired() const { return !Maps[0].Bullets.empty(); }

    int32_t turret = -1;
};

TEST_F(TurretTest, AMannedTurretFiresAlongItsOwnFacing) {
    UpdateFrame();
    ASSERT_EQ(Maps[0].Bullets.size(), 1u);
    EXPECT_EQ(Maps[0].Bullets[0].Owner, turret);
    EXPECT_FLOAT_EQ(Maps[0].Bullets[0].Direction, 1.25f);
    // The time of one use, unscaled by the turret's weapon interval.
    EXPECT_EQ(At(turret).UseTimer, 300);
    EXPECT_EQ(At(turret).Equipment[0].Cooldown, 300);
    EXPECT_EQ(At(turret).Equipment[0].Latched, 1);
    EXPECT_EQ(Hero().Equipment[0].Cooldown, 0);
    EXPECT_EQ(Hero().WalkTime, 90);

    // The slot alone: the error report would name the turret's step.
    LoopStep = 7;
    At(turret).Equipment[0].Cooldown = 0;
    At(turret).Equipment[0].Latched = 0;
    RunSystem(SystemSlot::HeldItems, -1);
    EXPECT_EQ(Maps[0].Bullets.size(), 2u);
    EXPECT_EQ(LoopStep, 2);
    EXPECT_EQ(LoopPhase, QStringLiteral("HI System"));
}

TEST_F(TurretTest, TheTurretFiresOnlyWhenItsGunnerMayActAndItMayFire) {
    const struct {
        const char* what;
        std::function<void(Actor& hero, Actor& turret)> change;
        bool fires;
        int32_t walkTime;
    } cases[] = {
        {"manned", [](Actor&, Actor&) {}, true, 90},
        {"not manually fired", [](Actor&, Actor& t) { t.ManualControl = 0; }, false, 90},
        {"manual control of another value", [](Actor&, Actor& t) { t.ManualControl = 2; }, false, 90},
        {"turret cannot move", [](Actor&, Actor& t) { t.CanMove = 0; }, false, 90},
        {"turret moves otherwise", [](Actor&, Actor& t) { t.CanMove = 2; }, true, 90},
        {"trigger not held", [](Actor&, Actor& t) { t.Equipment[0].TriggerHeld = 0; }, false, 90},
        {"gunner walks a path", [](Actor& h, Actor&) { h.Path = {1}; h.CanMove = 0; }, false, 90},
        {"gunner cannot move", [](Actor& h, Actor&) { h.CanMove = 0; }, false, 0},
        {"gunner moves otherwise", [](Actor& h, Actor&) { h.CanMove = 2; }, false, 0},
        {"gunner jumping", [](Actor& h, Actor&) { h.LifeState = 1; }, true, 90},
        {"gunner dying", [](Actor& h, Actor&) { h.LifeState = 2; }, false, 0},
        {"gunner dead", [](Actor& h, Actor&) { h.LifeState = 3; }, false, 0},
        {"gunner gone", [](Actor& h, Actor&) { h.NonExistent = 1; }, false, 0},
        {"on foot", [](Actor& h, Actor&) { h.InTurret = -1; }, false, 90},
    };
    const Actor keptHero = Hero(), keptTurret = At(turret);
    for (const auto& c : cases) {
        Hero() = keptHero, At(turret) = keptTurret;
        Maps[0].Bullets.clear();
        c.change(Hero(), At(turret));
        UpdateFrame();
        EXPECT_EQ(Fired(), c.fires) << c.what;
        EXPECT_EQ(Hero().WalkTime, c.walkTime) << c.what;
        // The hero's own held item is the character system's.
        EXPECT_EQ(Hero().Equipment[0].Cooldown, 0) << c.what;
    }
}

TEST_F(TurretTest, AnOpenMessageBoxOrAPauseHoldsTheGunner) {
    shell.open = true;
    UpdateFrame();
    EXPECT_FALSE(Fired());
    EXPECT_EQ(Hero().WalkTime, 0);

    shell.open = false;
    Hero().WalkTime = 90;
    GamePaused = true;
    UpdateFrame();
    EXPECT_FALSE(Fired());
    EXPECT_EQ(Hero().WalkTime, 90);

    GamePaused = false;
    UpdateFrame();
    EXPECT_TRUE(Fired());
}

}  // namespace
}  // namespace tk::testing
