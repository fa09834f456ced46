/*
 * Fires one gun on map 0 and checks what the use leaves behind: bullets, script log, sounds,
 * errors, attached effects and the focus of guards. The fixture sets up the gun and a scaled user,
 * Fire hands both to FireProjectiles, and a test changes the item, sprite or team data it is about
 * before firing. Expected positions start at the user's rounded position, add a muzzle offset
 * multiplied by the user's scale, then half the effect's width along the angle. The lists are
 * shared, so bullets pile up from shot to shot until they are cleared.
 */
#include "world/bullet_fixture.h"

#include "engine/base/conversions.h"
#include "engine/base/random.h"
#include "engine/world/projectiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tk::testing {
namespace {

// Item 2 is a gun whose every projectile setting differs; actor 1 fires it.
class ProjectilesTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        Items.resize(3);
        Item& gun = Items[Gun];
        gun.Name = QStringLiteral("Rifle");
        gun.ProjectileCount = 1;
        gun.ProjectileEffect.Index = 0;
        gun.ProjectileSpeed = 0.75f;
        gun.ProjectileRange = 333;
        gun.ResultEffect.Index = 1;
        gun.ResultSound.Index = 4;
        gun.DamageOn = 2;
        gun.DamageInterval = 150;
        gun.ProjectileReaction = 1;
        gun.VerticalSpeed = 0.0625f;
        gun.Accuracy = 1;
        // This actor takes index 0, so the user gets another index and an owner left at 0 would
        // not pass for the user.
        AddActor(10, 10, 1);
        user = AddActor(100.4f, 60.6f, 1);
        Actor& a = Maps[0].Actors[size_t(user)];
        // Three different scales make a mixed-up axis show in the expected positions.
        a.Z = 4, a.ScaleX = 2, a.ScaleY = 3, a.ScaleZ = 1.5f;
    }

    // Only the two spread tests pass exact as false; the others want the angle taken as it is.
    void Fire(float angle, bool exact, float factor = 1) { FireProjectiles(0, Gun, user, -1, angle, factor, exact); }

    static constexpr int32_t Gun = 2;
    int32_t user = -1;
};

TEST_F(ProjectilesTest, BulletStartsWithTheItemsSettingsAheadOfTheUser) {
    Fire(0.5f, true);
    ASSERT_EQ(Bullets().size(), 1u);
    const Bullet& b = Bullets()[0];
    EXPECT_EQ(b.Speed, 0.75f);
    EXPECT_EQ(b.EffectIndex, 0);
    // The next values are copies under other names: ItemValue1 is the result effect, ItemValue2
    // the result sound, ItemByte is DamageOn, ItemValue3 the damage interval, WallBehavior the
    // reaction and ItemValue4 the vertical speed.
    EXPECT_EQ(b.ItemValue1, 1);
    EXPECT_EQ(b.ItemValue2, 4);
    EXPECT_EQ(b.Mode, 0);
    EXPECT_EQ(b.ItemByte, 2);
    EXPECT_EQ(b.ItemIndex, Gun);
    EXPECT_EQ(b.Damage, 0);
    EXPECT_EQ(b.ItemValue3, 150);
    EXPECT_EQ(b.WallBehavior, 1);
    EXPECT_EQ(b.HoldEffect, 0);
    EXPECT_EQ(b.ExplosiveKind, 0);
    EXPECT_EQ(b.Elapsed, 0);
    EXPECT_EQ(b.Direction, 0.5f);
    EXPECT_EQ(b.Owner, user);
    EXPECT_EQ(b.FireValue, -1);
    // No body: the muzzle is 8 up from the user, scaled; then half the
    // effect's width (10) forward, south being +y.
    EXPECT_FLOAT_EQ(b.X, 100 + 5 * std::cos(0.5f));
    // 100.4 and 60.6 round to 100 and 61. The forward 5 is not scaled, although the user's scales
    // are 2 and 3.
    EXPECT_FLOAT_EQ(b.Y, 61 + 5 * std::sin(0.5f));
    // The user's Z of 4 plus 8 times ScaleZ 1.5.
    EXPECT_EQ(b.Z, 16);
    // The user's scale moves the muzzle but does not pass to the bullet.
    EXPECT_EQ(b.ScaleX, 1);
    EXPECT_EQ(b.ScaleY, 1);
    EXPECT_EQ(b.ScaleZ, 1);
    EXPECT_EQ(b.Marker, -1);
    EXPECT_EQ(b.State, 0);
    EXPECT_EQ(b.LastHitActor, -1);
    EXPECT_EQ(b.Range, 333);
    EXPECT_EQ(b.ItemValue4, 0.0625f);
}

TEST_F(ProjectilesTest, ItemWithAnImpactDelayLaysACharge) {
    // The delay changes Mode from the plain bullet's 0 to 4 and is itself carried in
    // ExplosiveKind.
    Items[Gun].ImpactDelay = 3;
    Fire(0, true);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0].Mode, 4);
    EXPECT_EQ(Bullets()[0].ExplosiveKind, 3);
}

TEST_F(ProjectilesTest, FirearmPoseGivesTheMuzzleOfAFlatSprite) {
    GameSettings.LegacyBulletsFromFirearmPose = 1;
    SpriteSets[PartBody].resize(1);
    SpriteSet& set = SpriteSets[PartBody][0];
    set.Options = 4;
    set.Poses.resize(7);
    set.Poses[6].FrameWidth = 33, set.Poses[6].FrameHeight = 40;
    set.Poses[6].Directions[4].Frames.resize(1);
    // The first and third numbers are the point's place in the frame; the 5 between them does not
    // enter the result.
    set.Poses[6].Directions[4].Frames[0].HoldingPoints[0] = {20, 5, 12, 0, 0};
    Maps[0].Actors[size_t(user)].SpritePartIndex[PartBody] = 0;
    Items[Gun].ProjectileEffect.Index = 1;  // width 0: no forward move
    Fire(0, true);
    ASSERT_EQ(Bullets().size(), 1u);
    // (20 - 33 \ 2, 0, 40 - 12) scaled by (2, 3, 1.5) from the user.
    EXPECT_EQ(Bullets()[0].X, 108);
    EXPECT_EQ(Bullets()[0].Y, 61);
    EXPECT_EQ(Bullets()[0].Z, 46);
}

// Every pose of body 0 holds its point 1 at (26, 20) of a 32 x 48 frame in
// every direction, whichever pose the character shows.
void HoldingBody(uint8_t options) {
    SpriteSets[PartBody].resize(1);
    SpriteSet& set = SpriteSets[PartBody][0];
    set.Options = options;
    set.Poses.resize(StandardPoseCount);
    for (SpritePose& pose : set.Poses) {
        pose.FrameWidth = 32, pose.FrameHeight = 48;
        for (SpriteDirection& d : pose.Directions) {
            d.Frames.resize(1);
            d.Frames[0].HoldingPoints[1] = {26, 3, 20, 0, 0};
        }
    }
    // Links the item to the point: an item with area 0 is held at HoldingPoints[1], the entry
    // filled above.
    EquipmentAreas.resize(1);
    EquipmentAreas[0].HoldingPoint = 1;
}

TEST_F(ProjectilesTest, HoldingPointOfTheItemsAreaTurnsWithAFlatSprite) {
    HoldingBody(4);
    Actor& a = Maps[0].Actors[size_t(user)];
    a.SpritePartIndex[PartBody] = 0;
    // The shot's angle is 0, so the turn of the muzzle can only come from the actor's own
    // direction.
    a.Direction = 0.5f;
    Items[Gun].EquipmentArea.Index = 0;
    Items[Gun].ProjectileEffect.Index = 1;
    Fire(0, true);
    ASSERT_EQ(Bullets().size(), 1u);
    // (10, -4) from the frame's centre turned by 0.5: (11, 1), 8 up; scaled
    // by (2, 3, 1.5) from the user.
    EXPECT_EQ(Bullets()[0].X, 122);
    // The turned point is about (10.69, 1.28) and is rounded before scaling: 61 + 1 * 3 = 64.
    // Scaling first would add 3.85 instead.
    EXPECT_EQ(Bullets()[0].Y, 64);
    EXPECT_EQ(Bullets()[0].Z, 16);
}

TEST_F(ProjectilesTest, HoldingPointOfTheItemsAreaOfAStandingSprite) {
    HoldingBody(0);
    Maps[0].Actors[size_t(user)].SpritePartIndex[PartBody] = 0;
    Items[Gun].EquipmentArea.Index = 0;
    Items[Gun].ProjectileEffect.Index = 1;
    Fire(0, true);
    ASSERT_EQ(Bullets().size(), 1u);
    // (26 - 16, 8, 48 - 20 - 8) scaled from the user.
    EXPECT_EQ(Bullets()[0].X, 120);
    // The 8 taken off the height comes back as 8 to the south: 61 + 8 * 3 = 85, while Z is 4 + 20
    // * 1.5 = 34.
    EXPECT_EQ(Bullets()[0].Y, 85);
    EXPECT_EQ(Bullets()[0].Z, 34);
}

TEST_F(ProjectilesTest, SpreadDrawsOneFractionPerBulletFromTheLastBulletDown) {
    Items[Gun].ProjectileCount = 3;
    Items[Gun].Accuracy = 0.25f;
    SeedRandom(1234);
    Fire(1, false);
    ASSERT_EQ(Bullets().size(), 3u);
    // The same seed replays the draws. Bullet 2 took the first fraction and bullet 0 the last,
    // hence the index 2 - k below.
    SeedRandom(1234);
    for (int32_t k = 0; k < 3; ++k) {
        // The comparison is exact, so the arithmetic has to round as the engine's does. With
        // accuracy 0.25 a bullet strays at most 0.75 * pi / 8, about 0.29 radians.
        const float want = float(1 + (1 - 0.25f) * (RandomFraction() * QuarterPi - EighthPi));
        EXPECT_EQ(Bullets()[size_t(2 - k)].Direction, want) << k;
        EXPECT_LE(std::fabs(Bullets()[size_t(2 - k)].Direction - 1), 0.75f * EighthPi);
    }
    EXPECT_NE(Bullets()[0].Direction, Bullets()[1].Direction);
}

TEST_F(ProjectilesTest, FullAccuracyFliesEveryBulletAlongTheAngle) {
    Items[Gun].ProjectileCount = 4;
    SeedRandom(99);
    // Spread is on here, but accuracy 1 multiplies it by 1 - 1 = 0.
    Fire(-2, false);
    ASSERT_EQ(Bullets().size(), 4u);
    for (const Bullet& b : Bullets()) EXPECT_EQ(b.Direction, -2.0f);
}

// With usage 1 the expected number is count * (1 + whole use times in factor): useTime 2 and
// factor 2.7 give 2 * 2 = 4, and factor 1.9 gives 2. With usage 0 the factor adds nothing.
struct CountCase {
    int32_t usage, useTime, count;
    float factor;
    size_t bullets;
};

TEST_F(ProjectilesTest, ContinuousUseAddsACountPerWholeUseTimeOfTheFactor) {
    const CountCase cases[] = {
        {1, 1, 2, 1.0f, 4}, {1, 2, 2, 2.7f, 4}, {1, 2, 2, 1.9f, 2}, {1, 1, 3, 3.5f, 12}, {0, 1, 2, 5.0f, 2},
        {1, 1, 0, 4.0f, 0},
    };
    for (const CountCase& c : cases) {
        Bullets().clear();
        Items[Gun].Usage = c.usage, Items[Gun].UseTime = c.useTime, Items[Gun].ProjectileCount = c.count;
        Fire(0, true, c.factor);
        EXPECT_EQ(Bullets().size(), c.bullets) << c.usage << " " << c.useTime << " " << c.count << " " << c.factor;
    }
}

TEST_F(ProjectilesTest, MissingProjectileEffectIsReportedAndFiresNothing) {
    Items[Gun].ProjectileEffect.Index = -1;
    // Two bullets are due, yet one message is expected: the report is made per use, not per
    // bullet.
    Items[Gun].ProjectileCount = 2;
    Items[Gun].UseSound.Index = 7;
    Items[Gun].AmmunitionItem.Index = 1;
    Items[Gun].EventScripts[1] = Script("Log(\"rifle\")");
    Items[1].EventScripts[1] = Script("Log(\"cell\")");
    Items[1].UseSound.Index = 8;
    Fire(0, true);
    EXPECT_TRUE(Bullets().empty());
    EXPECT_EQ(session.errors, std::vector<QString>{QStringLiteral("\"Rifle\" is missing projectile effect.")});
    // The use itself happened; its ammunition does not follow.
    EXPECT_EQ(bulletLibrary.Take(), std::vector<QString>{QStringLiteral("rifle")});
    ASSERT_EQ(session.played.size(), 1u);
    // Sound 7 shows up as channel 107; the ammunition's sound 8 would be 108.
    EXPECT_EQ(session.played[0].channel, 107u);
}

TEST_F(ProjectilesTest, NoCountNeedsNoEffect) {
    // The effect is missing here too, but with no bullet to make it is not an error.
    Items[Gun].ProjectileEffect.Index = -1;
    Items[Gun].ProjectileCount = 0;
    Fire(0, true);
    EXPECT_TRUE(Bullets().empty());
    EXPECT_TRUE(session.errors.empty());
}

TEST_F(ProjectilesTest, UseRunsTheScriptSoundAndEffectThenTheAmmunitionsOwnWithoutItsProjectiles) {
    Items[Gun].UseSound.Index = 7;
    Items[Gun].UseEffect.Index = 2;
    Items[Gun].AmmunitionItem.Index = 1;
    Items[Gun].EventScripts[1] = Script("Log(\"rifle\")");
    Items[1].EventScripts[1] = Script("Log(\"cell\")");
    Items[1].UseSound.Index = 8;
    Items[1].ProjectileCount = 5;  // never used: the rifle fires
    Fire(0, true);
    ASSERT_EQ(bulletLibrary.log.size(), 2u);
    EXPECT_EQ(bulletLibrary.log[0].text, QStringLiteral("rifle"));
    EXPECT_EQ(bulletLibrary.log[1].text, QStringLiteral("cell"));
    for (const LogEntry& e : bulletLibrary.log) EXPECT_EQ(e.actor, user);
    EXPECT_EQ(Bullets().size(), 1u);
    ASSERT_EQ(session.played.size(), 2u);
    EXPECT_EQ(session.played[0].channel, 107u);
    EXPECT_EQ(session.played[1].channel, 108u);
    // At the user, rounded, without a cone.
    EXPECT_EQ(session.played[0].at.x, 100);
    EXPECT_EQ(session.played[0].at.y, 61);
    EXPECT_EQ(session.played[0].at.z, 4);
    EXPECT_EQ(session.played[0].nearest, 32);
    EXPECT_EQ(session.played[0].farthest, 1024);
    const std::vector<EffectInstance>& effects = Maps[0].Actors[size_t(user)].AttachedEffects;
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].EffectIndex, 2);
    EXPECT_EQ(effects[0].Looping, 0);
}

TEST_F(ProjectilesTest, AttractionDistanceAlertsHostileGuardsAroundTheUser) {
    Teams.resize(2);
    // Team 0 is hostile to team 1 while team 1 is neutral to team 0, so the guards' own view of
    // the user is enough to alert them.
    Teams[0].Relations = {1, -1};
    Teams[1].Relations = {0, 1};
    const float x = Maps[0].Actors[size_t(user)].X, y = Maps[0].Actors[size_t(user)].Y;
    const int32_t near = AddActor(x + 80, y, 0), far = AddActor(x + 120, y, 0);
    for (const int32_t g : {near, far}) Maps[0].Actors[size_t(g)].AIFlags = 1;
    // The gun has no attraction distance yet, so this shot must leave even the near guard alone.
    // With 100 set below, the guard 80 away reacts and the one 120 away does not.
    Fire(0, true);
    EXPECT_EQ(Maps[0].Actors[size_t(near)].AIFocusActor, -1);
    Items[Gun].AttractionDistance = 100;
    Fire(0, true);
    EXPECT_EQ(Maps[0].Actors[size_t(near)].AIFocusActor, user);
    EXPECT_EQ(Maps[0].Actors[size_t(far)].AIFocusActor, -1);
}

}  // namespace
}  // namespace tk::testing
