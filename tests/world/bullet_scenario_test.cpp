// Two teams fight on the test map: a shooter of player 0 fires a rifle with
// a 2-round clip, its three projectiles fly until they hit and kill the
// target, which drops its items, rewards the shooter's player and counts
// for its spawn point; then the shooter, the last of its party, falls.

#include "world/bullet_fixture.h"

#include "engine/base/random.h"
#include "engine/script/value_ops.h"
#include "engine/world/bullets.h"
#include "engine/world/damage.h"
#include "engine/world/item_use.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

enum : int32_t { Rifle = 2, Medal = 3 };
enum : int32_t { Shooter = 0, Target = 1 };

class BulletScenarioTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        Items.resize(4);
        Item& rifle = Items[Rifle];
        rifle.Name = QStringLiteral("Rifle");
        rifle.ClipSize = 2;
        rifle.AmmunitionPerUse = 1;
        rifle.ProjectileCount = 3;
        rifle.Accuracy = 1;
        rifle.ProjectileEffect.Index = 0;
        rifle.ProjectileSpeed = 0.5f;
        rifle.ProjectileRange = 400;
        rifle.EquipmentArea.Index = 0;
        rifle.UseTime = 100;
        rifle.TargetStatistics = {-12};
        Items[Medal].Name = QStringLiteral("Medal");

        // The shooter's body holds the rifle's area (point 1) at (26, 20)
        // of a 32 x 48 frame, in every pose and direction.
        EquipmentAreas.resize(1);
        EquipmentAreas[0].HoldingPoint = 1;
        SpriteSets[PartBody].resize(1);
        SpriteSet& body = SpriteSets[PartBody][0];
        body.Poses.resize(StandardPoseCount);
        for (SpritePose& pose : body.Poses) {
            pose.FrameWidth = 32, pose.FrameHeight = 48;
            for (SpriteDirection& d : pose.Directions) {
                d.Frames.resize(1);
                d.Frames[0].HoldingPoints[1] = {26, 0, 20, 0, 0};
            }
        }

        AddActor(40, 128, 1);
        AddActor(160, 128, 2);
        Actor& s = Actors()[Shooter];
        s.Name = QStringLiteral("Character Shooter");
        s.SpritePartIndex[PartBody] = 0;
        s.PlayerIndex = 0, s.PartySlot = 0;
        s.Equipment.resize(1);
        s.Equipment[0].ItemIndex = Rifle;
        s.Equipment[0].LoadedAmmo = 2;
        Actor& t = Actors()[Target];
        t.Name = QStringLiteral("Character Target");
        t.StatisticValues = {StatisticValue{30, 30}};
        t.Money = 50000, t.Points = 7, t.Experience = 120;
        t.Inventory.resize(2);
        t.Inventory[0].ItemIndex = Medal, t.Inventory[0].DropChance = 50, t.Inventory[0].Count = 3;
        t.Inventory[1].ItemIndex = 1, t.Inventory[1].DropChance = 0, t.Inventory[1].Count = 2;
        t.SpawnPointIndex = 0;
        SpawnPoint point;
        point.TickLimit = 1;
        point.TickCount = 1;
        point.Scripts[3] = Script("Log(\"all killed\")");
        Maps[0].SpawnPoints = {point};

        Players.resize(1);
        Player& p = Players[0];
        p.MapIndex = 0;
        p.ControlledMember = 0;
        p.Party.resize(1);
        PartyMemberRecord& m = p.Party[0];
        m.ActorIndex = Shooter;
        m.Level = m.StartLevel = 1;
        m.LastLevel = 3;
        m.ExperienceProgression = 100;
        m.StatisticProgression = {{10, 16, 22}};
        GlobalScripts[5] = Script("Log(\"level\")");
        GlobalScripts[8] = Script("Log(\"party death\")");
    }

    std::vector<Actor>& Actors() { return Maps[0].Actors; }
};

TEST_F(BulletScenarioTest, ShooterKillsTheTargetAndTheGameFollowsThrough) {
    constexpr uint32_t Seed = 2024;
    SeedRandom(Seed);
    ASSERT_TRUE(UseItem(0, Shooter, Shooter, Rifle, 0, 0, 1, false));
    EXPECT_EQ(Actors()[Shooter].Equipment[0].LoadedAmmo, 1);

    // Three bullets along the angle (accuracy 1), each starting half the
    // effect's width (5) ahead of the muzzle at (40 + 10, 128 + 8, 48 - 20 - 8).
    ASSERT_EQ(Bullets().size(), 3u);
    for (const Bullet& b : Bullets()) {
        EXPECT_EQ(b.Speed, 0.5f);
        EXPECT_EQ(b.EffectIndex, 0);
        EXPECT_EQ(b.ItemValue1, -1);
        EXPECT_EQ(b.ItemValue2, -1);
        EXPECT_EQ(b.Mode, 0);
        EXPECT_EQ(b.ItemByte, 0);
        EXPECT_EQ(b.ItemIndex, Rifle);
        EXPECT_EQ(b.Damage, 0);
        EXPECT_EQ(b.ItemValue3, 0);
        EXPECT_EQ(b.WallBehavior, 0);
        EXPECT_EQ(b.HoldEffect, 0);
        EXPECT_EQ(b.ExplosiveKind, 0);
        EXPECT_EQ(b.Elapsed, 0);
        EXPECT_EQ(b.Direction, 0);
        EXPECT_EQ(b.Owner, Shooter);
        EXPECT_EQ(b.FireValue, -1);
        EXPECT_EQ(b.X, 55);
        EXPECT_EQ(b.Y, 136);
        EXPECT_EQ(b.Z, 20);
        EXPECT_EQ(b.Marker, -1);
        EXPECT_EQ(b.State, 0);
        EXPECT_EQ(b.LastHitActor, -1);
        EXPECT_EQ(b.Range, 400);
        EXPECT_EQ(b.ItemValue4, 0);
    }

    // 10 units a frame: the sweep of the ninth frame reaches the target's
    // shape, and all three hit it there, 12 points each.
    int32_t frames = 0;
    while (Actors()[Target].StatisticValues[0].Current == 30 && frames < 50) ++frames, RunBulletSystem(0);
    EXPECT_EQ(frames, 9);
    EXPECT_TRUE(Bullets().empty());
    const Actor& t = Actors()[Target];
    EXPECT_EQ(t.StatisticValues[0].Current, 0);
    EXPECT_EQ(t.LifeState, 2);

    // The drops draw after the three spread fractions of the use.
    SeedRandom(Seed);
    for (int k = 0; k < 3; ++k) RandomFraction();
    int32_t medals = 0;
    for (int k = 0; k < 3; ++k) medals += RandomFraction() * 100 <= 50 ? 1 : 0;
    ASSERT_GT(medals, 0);
    ASSERT_EQ(Maps[0].PickUps.size(), 1u);
    EXPECT_EQ(Maps[0].PickUps[0].Rewards[0].ItemIndex, Medal);
    EXPECT_EQ(Maps[0].PickUps[0].Rewards[0].Count, medals);
    EXPECT_EQ(Maps[0].PickUps[0].X, 160);
    EXPECT_EQ(Maps[0].PickUps[0].Y, 128);

    // Rewards: the money and points go to the player, the experience to the
    // member, who rises to level 2 (100 needed) with 20 over.
    EXPECT_EQ(Players[0].Money, 50000);
    EXPECT_EQ(Players[0].Points, 7);
    const PartyMemberRecord& m = Players[0].Party[0];
    EXPECT_EQ(m.Level, 2);
    EXPECT_EQ(m.Experience, 20);
    EXPECT_EQ(Actors()[Shooter].StatisticValues[0].Maximum, 16);
    EXPECT_EQ(Actors()[Shooter].StatisticValues[0].Current, 16);
    const std::vector<ScriptVariable>& level = GlobalScripts[5].Parameters;
    ASSERT_GE(level.size(), 3u);
    EXPECT_EQ(ValueText(level[0].Value), QStringLiteral("Character Shooter"));
    EXPECT_EQ(ValueText(level[1].Value), QStringLiteral("1"));
    EXPECT_TRUE(level[2].Value.isArray());
    EXPECT_EQ(Maps[0].SpawnPoints[0].KilledCount, 1);
    EXPECT_EQ(bulletLibrary.Take(), (std::vector<QString>{QStringLiteral("level"), QStringLiteral("all killed")}));

    // The last member of the party falls: the party-death script.
    DamageActor(0, Shooter, KillAmount, Target, -1);
    EXPECT_EQ(Actors()[Shooter].LifeState, 2);
    EXPECT_EQ(bulletLibrary.Take(), std::vector<QString>{QStringLiteral("party death")});
}

}  // namespace
}  // namespace tk::testing
