/*
 * Puts hand-made bullets on a small map, runs the bullet system frame by frame and checks where
 * each bullet is, what it has become and which scripts it set off. A Bullet record moves through
 * one shared list: in these tests mode 0 flies, mode 4 is a charge lying in wait, and mode 99 is
 * the result either of them can turn into. Scripts hung on actors, items and zones run in the
 * middle of the walk and write to bulletLibrary.log, while sounds arrive in session.played. The
 * expected numbers rest on frames of 20 ms unless a test sets FrameElapsed, so a speed of 0.5
 * makes 10 units a frame.
 */
#include "world/bullet_fixture.h"

#include "engine/base/conversions.h"
#include "engine/formats/map_file.h"
#include "engine/io/byte_stream.h"
#include "engine/language/builtin_symbols.h"
#include "engine/world/bullets.h"
#include "engine/world/update_systems.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace tk::testing {
namespace {

// Adds the helpers shared by the flight, zone and charge tests. ChargeTest derives from it as
// well, so a change here reaches the parameterized cases too.
class BulletSystemTest : public BulletTest {
protected:
    // Calls the system directly for map 0, without the update's slot table; only
    // TheUpdateRunsTheBulletSystem goes through that table.
    void Frames(int32_t count) {
        for (int32_t k = 0; k < count; ++k) RunBulletSystem(0);
    }

    // A trigger of the actor that logs the text.
    static void OnEvent(Actor& a, int32_t event, const char* script) {
        // Triggers are appended, so an actor can carry several. The actor reference is used only
        // within this call, which matters because a later AddActor may move the actors in their
        // vector.
        EventTrigger trigger;
        trigger.Event = event;
        trigger.Script = Script(script);
        a.Triggers.push_back(trigger);
    }

    // A wall across the map from x 100 to 120.
    void Wall() { Maps[0].BlockingBoxes.push_back({100, 0, 120, 256, 0, 64}); }
};

// Range 100 at 10 units a frame lasts exactly ten frames. After nine the bullet is at 130 with 10
// left; the tenth spends the rest and ends at 140.
TEST_F(BulletSystemTest, ProjectileFliesFullStepsUntilItsRangeIsSpentThenSoundsWhereItEnds) {
    Bullet b = Projectile(40, 100, 0, 0.5f, 100);
    b.ItemValue2 = 3;
    Bullets().push_back(b);
    for (int32_t frame = 1; frame <= 9; ++frame) {
        Frames(1);
        ASSERT_EQ(Bullets().size(), 1u);
        EXPECT_FLOAT_EQ(Bullets()[0].X, 40 + 10.0f * frame);
        EXPECT_FLOAT_EQ(Bullets()[0].Range, 100 - 10.0f * frame);
        EXPECT_EQ(Bullets()[0].Elapsed, 20 * frame);
    }
    // Nothing may sound during the flight; the one sound belongs to the frame in which the bullet
    // ends.
    EXPECT_TRUE(session.played.empty());
    Frames(1);
    // Its last frame still moves a full step; with no result it leaves the list.
    EXPECT_TRUE(Bullets().empty());
    ASSERT_EQ(session.played.size(), 1u);
    const BulletSession::Played& p = session.played[0];
    EXPECT_EQ(p.channel, 103u);
    // The sound is placed at the end of the full last step, 40 + 10 * 10 = 140, and not at 130,
    // where the bullet was last seen in the list.
    EXPECT_FLOAT_EQ(p.at.x, 140);
    EXPECT_FLOAT_EQ(p.at.y, 100);
    EXPECT_FLOAT_EQ(p.at.z, 20);
    EXPECT_EQ(p.nearest, 32);
    EXPECT_EQ(p.farthest, 1024);
    EXPECT_EQ(p.inner, TwoPi);
    EXPECT_EQ(p.outer, TwoPi);
    EXPECT_EQ(p.direction, 0);
}

// Bullets 0 and 3 get range 100, the other four only 10, which a single frame uses up. Marker
// carries the starting index, so the survivors must read 0, 3; filling gaps by swapping in the
// last bullet could break that order.
TEST_F(BulletSystemTest, SpentBulletsLeaveAndTheOthersKeepTheirOrder) {
    for (int32_t k = 0; k < 6; ++k) {
        Bullet b = Projectile(40, 20 + 30.0f * k, 0, 0.5f, k % 3 == 0 ? 100 : 10);
        b.Marker = k;
        Bullets().push_back(b);
    }
    Frames(1);
    ASSERT_EQ(Bullets().size(), 2u);
    EXPECT_EQ(Bullets()[0].Marker, 0);
    EXPECT_EQ(Bullets()[1].Marker, 3);
    EXPECT_FLOAT_EQ(Bullets()[1].X, 50);
}

// From x 40 the fifth frame ends at 90, still short of the wall. The sixth meets it and advances
// half a step, to 95, where the same record is rewritten as its result.
TEST_F(BulletSystemTest, ProjectileStopsHalfWayIntoTheWallFrameAndBecomesItsResult) {
    Wall();
    Bullet b = Projectile(40, 100, 0, 0.5f, 100);
    b.ItemValue1 = 1;
    b.Marker = 0x11223344;
    Bullets().push_back(b);
    Frames(5);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_FLOAT_EQ(Bullets()[0].X, 90);
    EXPECT_EQ(Bullets()[0].Mode, 0);
    Frames(1);
    ASSERT_EQ(Bullets().size(), 1u);
    const Bullet& r = Bullets()[0];
    EXPECT_FLOAT_EQ(r.X, 95);
    EXPECT_EQ(r.Mode, 99);
    // The result's effect is the projectile's ItemValue1, which is then set back to -1 so that the
    // result has no further result. Marker must survive the change.
    EXPECT_EQ(r.EffectIndex, 1);
    EXPECT_EQ(r.ItemValue1, -1);
    EXPECT_EQ(r.Elapsed, 0);
    EXPECT_EQ(r.Speed, 0);
    EXPECT_EQ(r.Range, 1);
    EXPECT_EQ(r.Direction, 0);
    EXPECT_EQ(r.WallBehavior, 3);
    EXPECT_EQ(r.Marker, 0x11223344);
    // The result plays its 499 ms and is gone.
    Frames(24);
    // 24 frames make 480 ms, less than 499; the 25th reaches 500 and removes the result. This also
    // shows that its age began again at 0 on impact.
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_FLOAT_EQ(Bullets()[0].X, 95);
    Frames(1);
    EXPECT_TRUE(Bullets().empty());
}

// 40 frames are 800 ms, well past the effect's 499 ms. With HoldEffect set, the age is held at 499
// and the bullet stays in the list.
TEST_F(BulletSystemTest, ResultThatHoldsItsLastFrameStaysOnIt) {
    Bullet r;
    r.Mode = 99, r.EffectIndex = 1, r.Range = 1, r.WallBehavior = 3, r.HoldEffect = 1;
    r.X = 60, r.Y = 60, r.Z = 20;
    Bullets().push_back(r);
    Frames(40);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0].Elapsed, 499);
}

// The bounce takes place inside the sixth frame: the bullet goes from 90 to 80 with its direction
// turned to Pi. That frame costs 10 units of range like the others, so 100 - 60 = 40 remain.
TEST_F(BulletSystemTest, BouncingProjectileTurnsByPiAndKeepsItsRemainingRange) {
    Wall();
    Bullet b = Projectile(40, 100, 0, 0.5f, 100);
    b.WallBehavior = 1;
    Bullets().push_back(b);
    Frames(6);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0].Direction, Pi);
    EXPECT_FLOAT_EQ(Bullets()[0].Range, 40);
    EXPECT_FLOAT_EQ(Bullets()[0].X, 80);
    Frames(1);
    EXPECT_FLOAT_EQ(Bullets()[0].X, 70);
    EXPECT_EQ(Bullets()[0].Direction, Pi);
}

// With an interval of 250 ms and frames of 100 ms, the boundaries 250, 500, 750 and 1000 are
// passed at ages 300, 500, 800 and 1000, which are frames 3, 5, 8 and 10. An age that lands
// exactly on a boundary counts as passing it.
TEST_F(BulletSystemTest, LastingResultHitsOnceAtEachIntervalBoundaryItsAgePasses) {
    const int32_t target = AddActor(60, 60, 2);
    Items[0].EventScripts[2] = Script("Log(\"hit\")");
    Bullet r;
    r.Mode = 99, r.EffectIndex = 2, r.Range = 1, r.WallBehavior = 3;
    r.X = 60, r.Y = 60, r.Z = 20;
    r.ItemIndex = 0, r.ItemValue3 = 250;
    // A result reaches its owner too.
    r.Owner = target;
    Bullets().push_back(r);
    FrameElapsed = 100;
    std::vector<int32_t> hits;
    for (int32_t frame = 1; frame <= 10; ++frame) {
        Frames(1);
        const size_t n = bulletLibrary.log.size();
        for (const LogEntry& e : bulletLibrary.log) EXPECT_EQ(e.actor, target);
        bulletLibrary.log.clear();
        // One entry is stored for each logged hit, so a frame that hit twice would appear twice
        // and fail the comparison.
        for (size_t k = 0; k < n; ++k) hits.push_back(frame);
    }
    EXPECT_EQ(hits, (std::vector<int32_t>{3, 5, 8, 10}));
}

// Same setup as the interval test but with ItemValue3 left unset: in 1000 ms the effect neither
// ends nor touches the actor standing on it.
TEST_F(BulletSystemTest, ResultWithoutIntervalThatGoesOnNeverHits) {
    AddActor(60, 60, 2);
    Items[0].EventScripts[2] = Script("Log(\"hit\")");
    Bullet r;
    r.Mode = 99, r.EffectIndex = 2, r.Range = 1, r.WallBehavior = 3, r.ItemIndex = 0;
    r.X = 60, r.Y = 60, r.Z = 20;
    Bullets().push_back(r);
    FrameElapsed = 100;
    Frames(10);
    EXPECT_TRUE(bulletLibrary.log.empty());
    EXPECT_EQ(Bullets().size(), 1u);
}

// The bullet starts on its owner and crosses the teammate at 100 before it reaches the enemy at
// 180. In 30 frames it could fly 300 of its 400 units, so spent range cannot explain the empty
// list.
TEST_F(BulletSystemTest, OwnedProjectilePassesItsOwnerAndTeamAndStopsAtAnEnemy) {
    const int32_t owner = AddActor(40, 100, 1);
    const int32_t mate = AddActor(100, 100, 1);
    const int32_t enemy = AddActor(180, 100, 2);
    OnEvent(Maps[0].Actors[size_t(mate)], BuiltInSymbols.TriggerActorAttacked, "Log(\"mate\")");
    OnEvent(Maps[0].Actors[size_t(enemy)], BuiltInSymbols.TriggerActorAttacked, "Log(\"enemy\")");
    OnEvent(Maps[0].Actors[size_t(owner)], BuiltInSymbols.TriggerActorAttacked, "Log(\"owner\")");
    Bullet b = Projectile(40, 100, 0, 0.5f, 400);
    b.Owner = owner;
    Bullets().push_back(b);
    Frames(30);
    EXPECT_TRUE(Bullets().empty());
    ASSERT_EQ(bulletLibrary.log.size(), 1u);
    EXPECT_EQ(bulletLibrary.log[0].text, QStringLiteral("enemy"));
    // The actor logged by an attacked trigger is the one who fired, not the one who was hit.
    EXPECT_EQ(bulletLibrary.log[0].actor, owner);
}

// With the setting on, the value given by global script 2 becomes the damage: 50 - 7 = 43. Here
// the logged actor is the one hit, the reverse of the attacked trigger.
TEST_F(BulletSystemTest, DamageScriptGivesTheDamageOfAnOwnedHit) {
    GameSettings.LegacyWeaponDamageScript = 1;
    GlobalScripts[2] = Script("Log(\"damage\")|Give(7)");
    const int32_t owner = AddActor(40, 100, 1);
    const int32_t enemy = AddActor(90, 100, 2);
    Maps[0].Actors[size_t(enemy)].StatisticValues = {StatisticValue{50, 50}};
    Bullet b = Projectile(60, 100, 0, 0.5f, 400);
    b.Owner = owner;
    Bullets().push_back(b);
    Frames(5);
    EXPECT_TRUE(Bullets().empty());
    ASSERT_EQ(bulletLibrary.log.size(), 1u);
    EXPECT_EQ(bulletLibrary.log[0].actor, enemy);
    EXPECT_EQ(Maps[0].Actors[size_t(enemy)].StatisticValues[0].Current, 43);
}

// The bullet is at 120 after eight frames, having spent several of them between 80 and 160, yet
// the script ran once. LastHitActor remembers the visit and holds back repeats until the bullet
// has left, at 180 after 14 frames.
TEST_F(BulletSystemTest, ZoneReportsAnOwnedBulletOnceWhileItStaysInside) {
    const int32_t owner = AddActor(20, 200, 1);
    Zone zone;
    zone.Left = 80, zone.Top = 80, zone.Right = 160, zone.Bottom = 120, zone.Ceiling = 64;
    EventTrigger trigger;
    trigger.Event = BuiltInSymbols.TriggerZoneDamagedActor;
    trigger.Script = Script("Log(\"zone\")");
    zone.Triggers = {trigger};
    Maps[0].Zones.push_back(zone);
    // The zone is named by its index, so it has to be in Zones before this call.
    BucketZone(Maps[0], 0, false);
    Bullet b = Projectile(40, 100, 0, 0.5f, 200);
    b.Owner = owner;
    Bullets().push_back(b);
    Frames(8);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0].LastHitActor, 0);
    EXPECT_EQ(bulletLibrary.Take(), std::vector<QString>{QStringLiteral("zone")});
    Frames(6);
    // Out of the zone: the record is cleared.
    EXPECT_GT(Bullets()[0].X, 175);
    EXPECT_EQ(Bullets()[0].LastHitActor, -1);
    EXPECT_TRUE(bulletLibrary.log.empty());
}

// Each of the three hits adds 40 bullets and one actor while the system is still walking, giving
// 120 bullets and 2 + 3 = 5 actors. Growing a vector can move its elements, so a reference held
// across a script call would dangle.
TEST_F(BulletSystemTest, ScriptsOfHitsMayFireBulletsAndSpawnActorsMidWalk) {
    const int32_t owner = AddActor(40, 100, 1);
    const int32_t enemy = AddActor(90, 100, 2);
    OnEvent(Maps[0].Actors[size_t(enemy)], BuiltInSymbols.TriggerActorAttacked, "Fire(40)|Spawn()|Log(\"hit\")");
    for (int32_t k = 0; k < 3; ++k) {
        Bullet b = Projectile(70, 100, 0, 0.5f, 400);
        b.Owner = owner;
        Bullets().push_back(b);
    }
    Frames(1);
    EXPECT_EQ(bulletLibrary.Take(), (std::vector<QString>(3, QStringLiteral("hit"))));
    // The three stopped and left; the 120 fired meanwhile wait for the next frame.
    ASSERT_EQ(Bullets().size(), 120u);
    for (const Bullet& b : Bullets()) EXPECT_EQ(b.Elapsed, 0);
    EXPECT_EQ(Maps[0].Actors.size(), 5u);
    Frames(1);
    for (const Bullet& b : Bullets()) EXPECT_EQ(b.Elapsed, 20);
}

// Spent bullets must already be missing from what a script saves, although the walk is not over.
// Bullet 1 is still saved because its own hit is what runs the script; it leaves afterwards, so
// the list ends as 0 and 3.
TEST_F(BulletSystemTest, ASaveFromAHitScriptLeavesOutTheBulletsSpentEarlierInTheWalk) {
    const int32_t owner = AddActor(40, 100, 1);
    const int32_t enemy = AddActor(90, 100, 2);
    OnEvent(Maps[0].Actors[size_t(enemy)], BuiltInSymbols.TriggerActorAttacked, "Save()");
    // Walked from the last: 3 becomes its result, 2 is spent and leaves, 1
    // hits the enemy, 0 flies on.
    const std::vector<Bullet> start = {Projectile(40, 200, 0, 0.5f, 400), Projectile(70, 100, 0, 0.5f, 400),
                                       Projectile(40, 20, 0, 0.5f, 10), Projectile(40, 50, 0, 0.5f, 10)};
    for (size_t k = 0; k < start.size(); ++k) {
        Bullet b = start[k];
        b.Marker = int32_t(k);
        b.Owner = owner;
        if (k == 3) b.ItemValue1 = 1;
        Bullets().push_back(b);
    }
    Frames(1);
    EXPECT_EQ(bulletLibrary.Take(), (std::vector<QString>{QStringLiteral("saved 0 1 3")}));
    ASSERT_EQ(Bullets().size(), 2u);
    EXPECT_EQ(Bullets()[0].Marker, 0);
    EXPECT_EQ(Bullets()[1].Marker, 3);
    EXPECT_EQ(Bullets()[1].Mode, 99);
}

// The enemy's trigger places a new actor at 92, within reach of the same step. That actor is
// appended at index enemy + 1 and must be hit in the same frame, both with the bucket grid and
// without it.
TEST_F(BulletSystemTest, CharacterSpawnedByAHitInTheBulletsWayIsHitByTheSameTry) {
    for (const bool buckets : {true, false}) {
        Maps[0].Actors.clear();
        Maps[0].BucketGridMade = buckets;
        const int32_t owner = AddActor(40, 100, 1);
        const int32_t enemy = AddActor(90, 100, 2);
        OnEvent(Maps[0].Actors[size_t(enemy)], BuiltInSymbols.TriggerActorAttacked, "Spawn(92, 100)");
        Items[0].EventScripts[2] = Script("Log(\"arrived\")");
        Bullet b = Projectile(70, 100, 0, 0.5f, 400);
        b.Owner = owner, b.ItemIndex = 0;
        Bullets().push_back(b);
        Frames(1);
        ASSERT_EQ(bulletLibrary.log.size(), 2u) << buckets;
        EXPECT_EQ(bulletLibrary.log[0].actor, enemy) << buckets;
        EXPECT_EQ(bulletLibrary.log[1].actor, enemy + 1) << buckets;
        EXPECT_TRUE(Bullets().empty()) << buckets;
        bulletLibrary.log.clear();
    }
}

// ---- delayed charges

struct ChargeCase {
    // Becomes the end of the test's name through the generator below, so it must be unique and
    // hold only letters and digits.
    const char* name;
    uint8_t kind;
    float delay;      // arming time or fuse, ms
    float actorDx;    // an actor this far east of the charge (0: none)
    // Counted from placing the charge. A 100 ms fuse stays quiet for 4 frames (80 ms) and goes off
    // in the fifth; a proximity charge with 1000 ms is still quiet at frame 50 and goes off in the
    // 51st.
    int32_t quiet;    // 20 ms frames in which it stays a charge
    bool goesOff;     // in the frame after them
};

class ChargeTest : public BulletSystemTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(ChargeTest, GoesOffAsItsKindSays) {
    const ChargeCase& c = GetParam();
    if (c.actorDx != 0) AddActor(100 + c.actorDx, 100, 2);
    Bullet b;
    // A charge keeps its delay in Speed and its trigger distance in Range. ItemValue1 gives it a
    // result, so the record is still in the list, with mode 99, when the last check reads it.
    b.Mode = 4, b.ExplosiveKind = c.kind, b.Speed = c.delay, b.Range = 40;
    b.X = 100, b.Y = 100, b.Z = 0, b.EffectIndex = 0, b.ItemValue1 = 1;
    Bullets().push_back(b);
    Frames(c.quiet);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0].Mode, 4);
    EXPECT_EQ(Bullets()[0].State, 0);
    Frames(1);
    EXPECT_EQ(Bullets()[0].Mode, c.goesOff ? 99 : 4);
}

// The distance test is strict: an actor 40 units away leaves a charge of range 40 quiet even after
// twice its delay, while one at 39.9 sets it off. Since 0 means no actor, the closest case uses
// 0.5.
INSTANTIATE_TEST_SUITE_P(
    Charges, ChargeTest,
    ::testing::Values(ChargeCase{"ProximityArmsAfterItsDelay", 1, 1000, 0.5f, 50, true},
                      ChargeCase{"ProximityNotAtExactlyItsRange", 1, 1000, 40, 100, false},
                      ChargeCase{"ProximityJustInsideItsRange", 1, 1000, 39.9f, 50, true},
                      ChargeCase{"ProximityWithNobodyNear", 1, 0, 0, 60, false},
                      ChargeCase{"TimedFuse", 3, 100, 0, 4, true},
                      ChargeCase{"RemoteWithoutAnOwner", 2, 0, 0, 60, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The charge waits 600 ms without going off, then reacts in the next frame to the value set on its
// owner. The owner stands about 85 units away, outside the range of 40, so nearness plays no part.
TEST_F(BulletSystemTest, RemoteChargeGoesOffWhenItsOwnerAsks) {
    const int32_t owner = AddActor(40, 40, 1);
    Bullet b;
    b.Mode = 4, b.ExplosiveKind = 2, b.Range = 40, b.Owner = owner;
    b.X = 100, b.Y = 100, b.EffectIndex = 0;
    Bullets().push_back(b);
    Frames(30);
    ASSERT_EQ(Bullets().size(), 1u);
    Maps[0].Actors[size_t(owner)].EquipmentDetonate = -1;
    Frames(1);
    // Without a result it is gone in the frame it goes off.
    EXPECT_TRUE(Bullets().empty());
}

// ItemValue4 is the vertical velocity, lowered by gravity times 20 ms each frame. With a speed of
// 0 no range is spent, so only the fall matters.
TEST_F(BulletSystemTest, ThrownProjectileBouncesOffTheFloorWithThreeQuartersOfItsSpeed) {
    Bullet b = Projectile(100, 100, 0, 0, 100);
    b.Z = 40, b.ItemValue4 = -0.1f;
    Bullets().push_back(b);
    int32_t bounces = 0;
    for (int32_t frame = 0; frame < 40 && bounces == 0; ++frame) {
        const float z = Bullets()[0].Z, v = Bullets()[0].ItemValue4;
        Frames(1);
        const Bullet& now = Bullets()[0];
        const float fallen = v - BulletGravity * 20.0f;
        // An unchanged height marks the bounce: the frame that would pass the floor leaves Z alone
        // and reverses the velocity at three quarters. In the other frames Z moves by the new
        // velocity, not the old one.
        if (now.Z == z) {
            ++bounces;
            EXPECT_EQ(now.ItemValue4, -fallen * 0.75f);
            EXPECT_GT(now.ItemValue4, 0);
        } else {
            EXPECT_EQ(now.ItemValue4, fallen);
            EXPECT_FLOAT_EQ(now.Z, z + fallen * 20);
        }
    }
    EXPECT_EQ(bounces, 1);
    EXPECT_GT(Bullets()[0].Z, 0);
}

// The fuse of a million ms cannot run out here, as the test lasts at most 250 frames, or 5000 ms.
TEST_F(BulletSystemTest, FallingChargeComesToRestAndStaysThere) {
    Bullet b;
    b.Mode = 4, b.ExplosiveKind = 3, b.Speed = 1e6f, b.Range = 10;
    b.X = 100, b.Y = 100, b.Z = 30, b.EffectIndex = 0;
    Bullets().push_back(b);
    // It lands without bouncing: the frame it meets the floor it keeps its
    // height and its velocity becomes the mark.
    int32_t frames = 0;
    // Holds the height from before the latest frame, to be compared with the height after landing.
    float before = 30;
    // The mark is compared by its bits because it is the negative float closest to zero, which
    // arithmetic that flushes such tiny values would treat as zero.
    while (std::bit_cast<uint32_t>(Bullets()[0].ItemValue4) != 0x80000001u && frames < 100)
        ++frames, before = Bullets()[0].Z, Frames(1);
    ASSERT_LT(frames, 100);
    EXPECT_EQ(Bullets()[0].Z, before);
    // Settled within the floor's rounding, it stays.
    Frames(100);
    const float rest = Bullets()[0].Z;
    EXPECT_GT(rest, 7);
    EXPECT_LT(rest, 9);
    for (int32_t k = 0; k < 50; ++k) {
        Frames(1);
        ASSERT_EQ(Bullets()[0].Z, rest);
        ASSERT_EQ(std::bit_cast<uint32_t>(Bullets()[0].ItemValue4), 0x80000001u);
        ASSERT_EQ(Bullets()[0].Mode, 4);
    }
    // The mark is a number apart from zero in this build, and a saved game
    // keeps its bits.
    const volatile float mark = Bullets()[0].ItemValue4;
    EXPECT_NE(mark, 0.0f);
    EXPECT_LT(mark, 0.0f);
    EXPECT_NE(mark * 1.0f, 0.0f);
    ByteStream stream;
    WriteBullet(stream, Bullets()[0]);
    ASSERT_GE(stream.buffer.size(), 20u);
    // Bytes 16 to 19 of a written bullet hold ItemValue4, lowest byte first, so 0x80000001 is
    // stored as 01 00 00 80. Moving an earlier field in WriteBullet breaks this check.
    EXPECT_EQ(std::vector<uint8_t>(stream.buffer.begin() + 16, stream.buffer.begin() + 20),
              (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x80}));
}

// Checks the wiring: once the systems are installed, running the bullet slot for map 0 must move
// the bullet one step, from 40 to 50, just as the direct call does.
TEST_F(BulletSystemTest, TheUpdateRunsTheBulletSystem) {
    InstallWorldSystems();
    Bullets().push_back(Projectile(40, 100, 0, 0.5f, 100));
    RunSystem(SystemSlot::Bullet, 0);
    EXPECT_FLOAT_EQ(Bullets()[0].X, 50);
}

}  // namespace
}  // namespace tk::testing
