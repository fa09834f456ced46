// The AI's look-out, pursuit, hold and homing, and the turret control, on
// the bullet tests' small map.

#include "world/bullet_fixture.h"
#include "world/inventory_fixture.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/language/builtin_symbols.h"
#include "engine/world/character_ai.h"
#include "engine/world/character_items.h"
#include "engine/world/character_system.h"
#include "engine/world/targets.h"
#include "engine/world/collision_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace tk::testing {
namespace {

class CharacterAITest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        // Teams 0 and 1 are at war.
        Teams.resize(2);
        Teams[0].Relations = {1, -1};
        Teams[1].Relations = {-1, 1};
        EquipmentAreas.resize(1);
        // Item 2: a sword (reach 20, a use of 400 ms); item 3 a gun of range 120.
        Items.resize(4);
        Items[2].Name = QStringLiteral("Sword");
        Items[2].SlashDistance = 20, Items[2].SlashWidth = 10, Items[2].UseTime = 400;
        Items[3].Name = QStringLiteral("Gun");
        Items[3].ProjectileCount = 1, Items[3].ProjectileRange = 120, Items[3].UseTime = 300;
    }

    // An AI character of team 0 facing east that logs its target events.
    int32_t AddGuard(float x, float y) {
        const int32_t i = AddActor(x, y, 0);
        Actor& a = Maps[0].Actors[size_t(i)];
        a.AIFlags = AIEnable;
        a.VisualDistance = 150;
        a.Triggers = {Logs(BuiltInSymbols.TriggerActorSawEnemy, "saw"),
                      Logs(BuiltInSymbols.TriggerActorLostEnemy, "lost")};
        return i;
    }
    Actor& At(int32_t i) { return Maps[0].Actors[size_t(i)]; }
    void Think(int32_t i) {
        CharacterFrame frame;
        RunCharacterAI(0, i, frame);
    }
    void Arm(int32_t i, int32_t item) {
        At(i).Equipment.resize(1);
        At(i).Equipment[0].ItemIndex = item;
    }
    // The log as "text@related".
    std::vector<QString> Events() {
        std::vector<QString> out;
        for (const LogEntry& e : bulletLibrary.log) out.push_back(e.text + "@" + QString::number(e.actor));
        bulletLibrary.log.clear();
        return out;
    }
};

TEST_F(CharacterAITest, LookOutRetargetsToEachNearerCandidateInIndexOrder) {
    const int32_t guard = AddGuard(30, 128);
    const int32_t far = AddActor(150, 128, 1);
    const int32_t near = AddActor(90, 128, 1);
    Think(guard);
    EXPECT_EQ(Events(), (std::vector<QString>{"saw@" + QString::number(far), "lost@" + QString::number(far),
                                              "saw@" + QString::number(near)}));
    EXPECT_EQ(At(guard).AIFocusActor, near);
    EXPECT_EQ(At(guard).AIState, AIPursue);
    EXPECT_EQ(At(guard).AISub, MoveTowardTarget);
}

TEST_F(CharacterAITest, LookOutSeesOnlyFitTargetsInsideTheRangeAndTheCone) {
    struct Case {
        const char* what;
        float x, y;
        int32_t team, lifeState, maxHp;
        bool seen;
    };
    const Case cases[] = {
        {"at 149", 179, 128, 1, 0, 10, true},
        {"exactly at the visual distance", 180, 128, 1, 0, 10, false},
        {"a friend", 100, 128, 0, 0, 10, false},
        {"jumping", 100, 128, 1, 1, 10, true},
        {"dying", 100, 128, 1, 2, 10, false},
        {"infinite health", 100, 128, 1, 0, 0, false},
        {"behind", 10, 128, 1, 0, 10, false},
        {"just inside the cone", 130, 128 - 41, 1, 0, 10, true},
        {"just outside the cone", 130, 128 - 43, 1, 0, 10, false},
    };
    for (const Case& c : cases) {
        Maps[0].Actors.clear();
        const int32_t guard = AddGuard(30, 128);
        const int32_t other = AddActor(c.x, c.y, c.team);
        At(other).LifeState = c.lifeState;
        At(other).StatisticValues[0].Maximum = c.maxHp;
        Think(guard);
        EXPECT_EQ(At(guard).AIFocusActor, c.seen ? other : -1) << c.what;
        bulletLibrary.log.clear();
    }
}

// The look-out passes over far actors without the full test; it must take
// exactly the targets of the plain walk over every actor, each measured from
// its place (its vehicle's while it rides one) rounded to whole units and
// held in the Long range, wherever its box was last entered.
TEST_F(CharacterAITest, LookOutTakesTheTargetsOfThePlainWalkAtTheEdgesOfItsReach) {
    struct Placed {
        float x, y;
        int32_t team, vehicle;  // vehicle: an index of the scene, -1 none
        float movedX = 0, movedY = 0;  // set afterwards without entering the box again, when not 0
    };
    struct Case {
        const char* what;
        float guardX, guardY;
        std::vector<Placed> others;
        size_t taken;
    };
    const float huge = 3e9f, nan = std::nanf("");
    const Case cases[] = {
        {"rounded at the reach",
         128,
         128,
         {{228.5f, 128, 1, -1}, {128, 27.5f, 1, -1}, {128, 28.6f, 1, -1}, {227.4f, 128, 1, -1}, {128, 226.5f, 1, -1}},
         2},
        // 70.5 and 71.4 round to 70 and 71, inside the reach; the raw
        // place lies outside it.
        {"rounded in across the reach", 128, 128, {{198.5f, 199.4f, 1, -1}}, 1},
        // The first makes the best 9802, whose root is 99.005; the second
        // lies 99.4 away raw and 99 rounded.
        {"nearer past the root of the best", 128, 128, {{227, 129, 1, -1}, {28.6f, 128, 1, -1}}, 2},
        {"riders measured from their vehicles",
         128,
         128,
         {{128, 60, -1, -1}, {10, 10, 1, 1}, {240, 240, -1, -1}, {130, 140, 1, 3}, {150, 128, 1, 99}},
         2},
        {"moved without entering the buckets again",
         128,
         128,
         {{250, 250, 1, -1, 180, 128}, {140, 130, 1, -1, 250, 10}},
         1},
        {"past the Long range", huge, 128, {{0, 0, 1, -1, INFINITY, 128}, {0, 0, 1, -1, -INFINITY, 128}}, 1},
        {"not a number rounds to 0", 20, 128, {{0, 0, 1, -1, nan, 128}}, 1},
    };
    for (const Case& c : cases) {
        Maps[0].Actors.clear();
        const int32_t guard = AddGuard(c.guardX, c.guardY);
        At(guard).VisualDistance = 100;
        At(guard).FieldOfView = 2 * Pi;
        for (const Placed& p : c.others) {
            const int32_t i = AddActor(p.x, p.y, p.team);
            if (p.vehicle >= 0) At(i).InVehicle = p.vehicle;
            if (p.movedX != 0) At(i).X = p.movedX, At(i).Y = p.movedY;
        }
        // The plain walk: every other hostile actor nearer than the best so
        // far, in index order (the cone is whole and nothing stands between).
        auto place = [&](const Actor& a) {
            const bool rides = a.InVehicle >= 0 && size_t(a.InVehicle) < Maps[0].Actors.size();
            const Actor& at = rides ? At(a.InVehicle) : a;
            return std::array<double, 2>{double(ClampedRoundedLong(at.X)), double(ClampedRoundedLong(at.Y))};
        };
        const std::array<double, 2> from = place(At(guard));
        float best = 100.0f * 100.0f;
        std::vector<QString> expected;
        int32_t last = -1;
        for (size_t i = 1; i < Maps[0].Actors.size(); ++i) {
            if (At(int32_t(i)).TeamIndex != 1) continue;
            const std::array<double, 2> to = place(At(int32_t(i)));
            const float d2 = float((to[0] - from[0]) * (to[0] - from[0]) + (to[1] - from[1]) * (to[1] - from[1]));
            if (!(d2 < best)) continue;
            best = d2;
            if (last >= 0) expected.push_back("lost@" + QString::number(last));
            expected.push_back("saw@" + QString::number(i));
            last = int32_t(i);
        }
        EXPECT_EQ(expected.size(), c.taken * 2 - 1) << c.what;
        Think(guard);
        EXPECT_EQ(Events(), expected) << c.what;
        EXPECT_EQ(At(guard).AIFocusActor, last) << c.what;
    }
}

// The same on random maps of 32 x 32 cells, where the look-out walks only
// the buckets around the guard: every target and event of the plain walk,
// in its order, with riders, the unfit, cones, homing and places off the
// map.
TEST_F(CharacterAITest, LookOutOverTheBucketsTakesTheTargetsOfThePlainWalkOnRandomMaps) {
    UseGroundMap(31);

    std::mt19937 random(58);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    auto chance = [&](float p) { return uniform(0, 1) < p; };
    size_t taken = 0, retargeted = 0;
    for (int32_t round = 0; round < 300; ++round) {
        Maps[0].Actors.clear();
        for (MapBucket& bucket : Maps[0].BucketGrid.Buckets) bucket.Actors.Count = -1;
        const int32_t guard = AddGuard(uniform(-100, 1124), uniform(-100, 1124));
        At(guard).VisualDistance = int32_t(uniform(30, 500));
        At(guard).FieldOfView = chance(0.5f) ? 2 * Pi : uniform(0.5f, 4);
        At(guard).Direction = uniform(-Pi, Pi);
        const bool homing = chance(0.3f);
        if (homing) At(guard).AIState = AIReturnHome, At(guard).NavCellX = -5000;
        const int32_t count = int32_t(uniform(5, 60));
        for (int32_t k = 0; k < count; ++k) {
            const bool far = chance(0.05f);
            const float x = far ? uniform(-1e6f, 1e6f) : uniform(-200, 1224);
            const float y = far ? uniform(-1e6f, 1e6f) : uniform(-200, 1224);
            const int32_t i = AddActor(x, y, chance(0.7f) ? 1 : 0);
            if (chance(0.1f)) At(i).LifeState = 2;
            if (chance(0.05f)) At(i).NonExistent = 1;
            if (chance(0.1f)) At(i).InVehicle = int32_t(uniform(0, float(count + 5)));
        }
        const std::vector<Actor> before = Maps[0].Actors;
        Think(guard);
        const std::vector<QString> plain = Events();
        const int32_t plainTarget = At(guard).AIFocusActor;
        Maps[0].Actors = before;
        ASSERT_TRUE(BeginLookOutWalk(0)) << round;
        Think(guard);
        EndLookOutWalk();
        EXPECT_EQ(Events(), plain) << round << (homing ? " homing" : "");
        EXPECT_EQ(At(guard).AIFocusActor, plainTarget) << round;
        taken += plain.empty() ? 0 : 1;
        retargeted += plain.size() > 1 ? 1 : 0;
    }
    // The rounds are not idle: most see someone, many retarget.
    EXPECT_GT(taken, 100u);
    EXPECT_GT(retargeted, 20u);
}

// The bucket walk begins only over a map whose actors all stand in their
// buckets; otherwise the look-out walks every actor.
TEST_F(CharacterAITest, TheBucketWalkBeginsOnlyWhenEveryActorStandsInItsBuckets) {
    struct Case {
        const char* what;
        float movedX;  // the second actor's place, set without entering its buckets again
        int32_t rides;  // the first actor rides this one, -1 none
        bool holds;
    };
    const Case cases[] = {
        {"all in their buckets", 0, -1, true},
        {"moved within its buckets", 100, -1, true},
        {"moved out of its buckets", 250, -1, false},
        {"a rider measured from a vehicle moved out of its buckets", 250, 1, false},
    };
    for (const Case& c : cases) {
        Maps[0].Actors.clear();
        for (MapBucket& bucket : Maps[0].BucketGrid.Buckets) bucket.Actors.Count = -1;
        const int32_t first = AddActor(30, 30, 0);
        const int32_t second = AddActor(40, 30, 1);
        if (c.movedX != 0) At(second).X = c.movedX;
        At(first).InVehicle = c.rides;
        EXPECT_EQ(BeginLookOutWalk(0), c.holds) << c.what;
        EndLookOutWalk();
    }
    LookOutPlainWalk = true;
    EXPECT_FALSE(BeginLookOutWalk(0)) << "switched to the plain walk";
    EndLookOutWalk();
}

TEST_F(CharacterAITest, TheGameCanLetTheAIAttackActorsOfInfiniteHealth) {
    GameSettings.LegacyAttackInfiniteHealth = -1;
    const int32_t guard = AddGuard(30, 128);
    const int32_t other = AddActor(100, 128, 1);
    At(other).StatisticValues[0].Maximum = 0;
    Think(guard);
    EXPECT_EQ(At(guard).AIFocusActor, other);
}

TEST_F(CharacterAITest, AWallHidesACandidateAndTheAlarmReachesThroughIt) {
    const int32_t guard = AddGuard(30, 128);
    const int32_t member = AddActor(150, 128, 1);
    Maps[0].BlockingBoxes.push_back({100, 0, 110, 256, 0, 64});
    Think(guard);
    EXPECT_EQ(At(guard).AIFocusActor, -1);
    // The alarm turns the guard against the local player's member, unseen.
    Players.resize(1);
    LocalPlayer = 0;
    Players[0].MapIndex = 0;
    Players[0].Party.resize(1);
    Players[0].Party[0].ActorIndex = member;
    Players[0].ControlledMember = 0;
    Maps[0].Alarm = 1;
    At(guard).Direction = Pi;
    Think(guard);
    EXPECT_EQ(At(guard).AIFocusActor, member);
}

TEST_F(CharacterAITest, KeepNearPostGivesUpPastOneAndAHalfTimesTheRangeFromThePost) {
    struct Case {
        float targetX;
        bool kept;
    };
    // Visual distance 60: the leash is 90 units from the post at x 48.
    for (const Case& c : {Case{138, true}, Case{139, false}}) {
        Maps[0].Actors.clear();
        const int32_t guard = AddGuard(48, 128);
        Actor& g = At(guard);
        g.AIFlags = AIEnable | KeepNearPost;
        g.VisualDistance = 60;
        g.NavCellX = 48, g.NavCellY = 128;
        const int32_t target = AddActor(c.targetX, 128, 1);
        At(guard).AIFocusActor = target;
        At(guard).AIState = AIPursue;
        Think(guard);
        // Without a weapon a kept target is chased on and on.
        EXPECT_EQ(At(guard).AIFocusActor, c.kept ? target : -1) << c.targetX;
        EXPECT_EQ(At(guard).AIState, c.kept ? AIPursue : AIReturnHome) << c.targetX;
        EXPECT_EQ(Events(), c.kept ? std::vector<QString>{} : std::vector<QString>{"lost@" + QString::number(target)});
    }
    // Without the leash the same target is kept.
    Maps[0].Actors.clear();
    const int32_t guard = AddGuard(48, 128);
    const int32_t target = AddActor(139, 128, 1);
    At(guard).VisualDistance = 60;
    At(guard).AIFocusActor = target;
    At(guard).AIState = AIPursue;
    Think(guard);
    EXPECT_EQ(At(guard).AIFocusActor, target);
}

TEST_F(CharacterAITest, ReturningHomeSnapsOntoThePostAndFacesItsAngle) {
    const int32_t guard = AddGuard(60, 127.6f);
    Actor& g = At(guard);
    g.AIState = AIReturnHome, g.AISub = MoveBackToPost;
    g.NavCellX = 48, g.NavCellY = 128, g.NavDirection = 1.25f;
    g.WalkTime = 300;
    Think(guard);
    EXPECT_EQ(At(guard).AIState, AIReturnHome) << "not home yet";
    At(guard).X = 48.4f;
    Think(guard);
    const Actor& home = At(guard);
    EXPECT_EQ(home.AIState, AIIdle);
    EXPECT_EQ(home.AISub, 0);
    EXPECT_FLOAT_EQ(home.Direction, 1.25f);
    EXPECT_EQ(home.WalkTime, 0);
    EXPECT_FLOAT_EQ(home.X, 48);
    EXPECT_FLOAT_EQ(home.Y, 128);
}

TEST_F(CharacterAITest, MeleeAIHoldsWithinReachAndStrikesOnceAtHalfItsUse) {
    const int32_t guard = AddGuard(100, 128);
    Arm(guard, 2);
    const int32_t target = AddActor(130, 128, 1);
    At(target).Triggers = {Logs(BuiltInSymbols.TriggerActorAttacked, "struck")};
    At(guard).AIFocusActor = target;
    At(guard).AIState = AIPursue;
    Think(guard);
    EXPECT_EQ(At(guard).AIState, AIHold);
    EXPECT_EQ(At(guard).AISub, FaceTarget);
    EXPECT_EQ(At(guard).UseTimer, 0) << "a melee AI holds before it strikes";
    Think(guard);
    EXPECT_EQ(At(guard).AIState, AIHold);
    EXPECT_EQ(At(guard).UseTimer, 400);
    std::vector<int32_t> struckAt;
    FrameElapsed = 100;
    for (int32_t frame = 1; frame <= 5; ++frame) {
        CharacterFrame state;
        RunItemClocks(0, guard, state);
        for (const LogEntry& e : bulletLibrary.log)
            if (e.text == "struck") struckAt.push_back(frame);
        bulletLibrary.log.clear();
    }
    EXPECT_EQ(struckAt, std::vector<int32_t>{2});
    // Out of reach it pursues again.
    At(target).X = 160;
    Think(guard);
    EXPECT_EQ(At(guard).AIState, AIAttack);
    Think(guard);
    EXPECT_EQ(At(guard).AIState, AIPursue);
}

TEST_F(CharacterAITest, FiringAIAttacksWhileClosingInAndHoldsWithinHalfItsRange) {
    struct Case {
        float targetX;
        int32_t state;
        bool fired;
    };
    // Range 120 from x 30: it fires from 120 down to 60 and holds inside 60.
    const Case cases[] = {{151, AIPursue, false}, {150, AIAttack, true}, {91, AIAttack, true}, {90, AIHold, false}};
    for (const Case& c : cases) {
        Maps[0].Actors.clear();
        const int32_t guard = AddGuard(30, 128);
        Arm(guard, 3);
        const int32_t target = AddActor(c.targetX, 128, 1);
        At(guard).AIFocusActor = target;
        At(guard).AIState = AIPursue;
        Think(guard);
        EXPECT_EQ(At(guard).AIState, c.state) << c.targetX;
        EXPECT_EQ(At(guard).UseTimer > 0, c.fired) << c.targetX;
    }
}

class AutoTurretTest : public CharacterAITest {
protected:
    // A turret of team 0 at (60, 128) facing along the angle, cone 0.8 rad.
    int32_t AddTurret(float angle) {
        const int32_t i = AddGuard(60, 128);
        Actor& t = At(i);
        t.AIFlags = 0;
        t.AutomaticControl = 1;
        t.Direction = angle;
        t.FieldOfView = 0.8f;
        return i;
    }
    void Control(int32_t i) {
        CharacterFrame frame;
        RunAutoTurret(0, i, frame);
    }
};

TEST_F(AutoTurretTest, SightRayTakesAHostileTargetAndFiresAlongTheBarrel) {
    const int32_t turret = AddTurret(0);
    Arm(turret, 3);
    const int32_t enemy = AddActor(150, 128, 1);
    Control(turret);
    EXPECT_EQ(At(turret).AIFocusActor, enemy);
    EXPECT_EQ(Events(), std::vector<QString>{"saw@" + QString::number(enemy)});
    EXPECT_GT(At(turret).UseTimer, 0);
    EXPECT_EQ(At(turret).Turning, 0);
    // A friend in the ray is not taken.
    Maps[0].Actors.clear();
    const int32_t other = AddTurret(0);
    AddActor(150, 128, 0);
    Control(other);
    EXPECT_EQ(At(other).AIFocusActor, -1);
}

TEST_F(AutoTurretTest, TracksItsTargetOutsideADeadBandOfFiveHundredths) {
    struct Case {
        float offset;
        int16_t turning;
    };
    const Case cases[] = {{0.03f, 0}, {-0.03f, 0}, {0.08f, 1}, {-0.08f, -1}};
    for (const Case& c : cases) {
        Maps[0].Actors.clear();
        const int32_t turret = AddTurret(0.5f);
        // Far away, off the sight ray, so only the tracking looks at it.
        const float angle = 0.5f + c.offset;
        const int32_t enemy = AddActor(60 + 1000 * std::cos(angle), 128 + 1000 * std::sin(angle), 1);
        At(turret).AIFocusActor = enemy;
        Control(turret);
        EXPECT_EQ(At(turret).AIFocusActor, enemy) << c.offset;
        EXPECT_EQ(At(turret).Turning, c.turning) << c.offset;
    }
}

TEST_F(AutoTurretTest, ReportsTheLostEnemyAndResumesItsSweep) {
    struct Case {
        const char* what;
        float offset;
        int32_t lifeState;
        int16_t turningBefore, turningAfter;
    };
    const Case cases[] = {
        {"left the cone", 0.45f, 0, 0, 1},
        {"died", 0, 3, 0, 1},
        {"left the cone while sweeping back", 0.45f, 0, -1, -1},
    };
    for (const Case& c : cases) {
        Maps[0].Actors.clear();
        const int32_t turret = AddTurret(0.5f);
        const float angle = 0.5f + c.offset;
        const int32_t enemy = AddActor(60 + 1000 * std::cos(angle), 128 + 1000 * std::sin(angle), 1);
        At(enemy).LifeState = c.lifeState;
        At(turret).AIFocusActor = enemy;
        At(turret).Turning = c.turningBefore;
        Control(turret);
        EXPECT_EQ(At(turret).AIFocusActor, -1) << c.what;
        EXPECT_EQ(At(turret).Turning, c.turningAfter) << c.what;
        EXPECT_EQ(Events(), std::vector<QString>{"lost@" + QString::number(enemy)}) << c.what;
    }
}

TEST_F(AutoTurretTest, TheAngleDifferenceIsNotFoldedAcrossZero) {
    // Facing 0.1 with the target at -0.1: the difference of the two folded
    // angles is nearly 2 pi, so the target counts as out of the cone.
    const int32_t turret = AddTurret(0.1f);
    const int32_t enemy = AddActor(60 + 1000 * std::cos(-0.1f), 128 + 1000 * std::sin(-0.1f), 1);
    At(turret).AIFocusActor = enemy;
    Control(turret);
    EXPECT_EQ(At(turret).AIFocusActor, -1);
}

}  // namespace
}  // namespace tk::testing
