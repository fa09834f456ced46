// Attached effects, pick-ups taken and doors opened toward a side.

#include "world/world_test.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/pickups_doors.h"

#include <numbers>
#include <vector>

namespace tk {
namespace {

using testing::WorldTest;
// Sets up a one-map world anew before each test, calls one of the world functions directly,
// without running a frame, and reads the changed fields back from Maps[0]. The door script and the
// pick-up system script do nothing but log, so library.log tells which script ran and for which
// actor. Map 0 starts with three actors, one pick-up and one door.
constexpr float Pi = std::numbers::pi_v<float>;

class PickUpsDoorsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // An empty list makes the map appended below map 0, the index that P(), D() and the tests
        // use.
        Maps = MapList();
        GameMap map;
        map.Actors.resize(3);
        map.PickUps.resize(1);
        map.Doors.resize(1);
        map.Doors[0].Scripts[1] = testing::Script("Log(\"opened\")");
        Maps.Append(map);
        Items.resize(2);
        Items[0].Name = "Sword";
        Items[1].Name = "Arrows";
        GlobalScripts[PickUpSystemScript] = testing::Script("Log(\"taken\")");
    }
    // P() and D() look the element up again at each call, so they stay usable after PickUps has
    // grown; a kept reference would not.
    PickUp& P() { return Maps[0].PickUps[0]; }
    Door& D() { return Maps[0].Doors[0]; }
};

TEST_F(PickUpsDoorsTest, AnAttachedEffectStartsWhiteAndOnlyALoopingOneTurnsWithTheActor) {
    AddEffectInstance(0, 1, 4, false);
    AddEffectInstance(0, 1, 5, true);
    const std::vector<EffectInstance>& effects = Maps[0].Actors[1].AttachedEffects;
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].EffectIndex, 4);
    EXPECT_EQ(effects[0].Color, -1);
    EXPECT_EQ(effects[0].Elapsed, 0);
    EXPECT_EQ(effects[0].Looping, 0);
    EXPECT_EQ(effects[0].IsActorGraphic, 0);
    EXPECT_EQ(effects[1].Looping, 1);
    // Both effects were added alike except for the last argument, so that argument alone sets
    // Looping and this flag.
    EXPECT_EQ(effects[1].IsActorGraphic, 1);
}

TEST_F(PickUpsDoorsTest, ATakenPickUpCountsDownOrNeverReturnsAndHandsItsContentsToTheSystemScript) {
    // Taking the pick-up copies this value to ReturnTimer; the zero of the empty pick-up further
    // down becomes NeverReturns instead.
    P().ReturnTime = 5000;
    P().Rewards[0] = {0, {}, 100, 2, 0};
    P().Rewards[1] = {1, {}, 100, 30, 0};
    P().Money = 120000;
    P().Experience = 7;
    P().Points = 9;
    P().EffectIndex = 3;
    TakePickUp(0, 2, 0);
    EXPECT_EQ(P().ReturnTimer, 5000);
    EXPECT_EQ(P().EffectTime, 1);
    ASSERT_EQ(library.log.size(), 1u);
    EXPECT_EQ(library.log[0].text, "taken");
    EXPECT_EQ(library.log[0].actor, 2);
    // The reference outlives the second TakePickUp, so the checks after it read the refilled
    // parameters.
    const std::vector<ScriptVariable>& p = GlobalScripts[PickUpSystemScript].Parameters;
    ASSERT_GE(p.size(), 8u);
    // After this first value come name and count for both rewards, then money, experience and
    // points.
    EXPECT_EQ(p[0].Value.asLong(), 1);
    EXPECT_EQ(p[1].Value.asText(), "Sword");
    EXPECT_EQ(p[2].Value.asLong(), 2);
    EXPECT_EQ(p[3].Value.asText(), "Arrows");
    EXPECT_EQ(p[4].Value.asLong(), 30);
    EXPECT_EQ(p[5].Value, Variant::MakeCurrency(120000));
    EXPECT_EQ(p[6].Value.asLong(), 7);
    EXPECT_EQ(p[7].Value.asLong(), 9);

    P() = PickUp{};  // an empty pick-up without an effect
    TakePickUp(0, 1, 0);
    EXPECT_EQ(P().ReturnTimer, NeverReturns);
    EXPECT_EQ(P().EffectTime, 0);
    // The values of the first pick-up must be overwritten: a leftover "Sword" or count would show
    // up here.
    EXPECT_EQ(p[0].Value.asLong(), 0);
    EXPECT_EQ(p[1].Value.asText(), "");
    EXPECT_EQ(p[2].Value.asLong(), 0);
    EXPECT_EQ(p[4].Value.asLong(), 0);
    // The log was not drained in between, so two entries mean one script run per pick-up, even for
    // the empty one.
    EXPECT_EQ(library.Take().size(), 2u);
}

TEST_F(PickUpsDoorsTest, AnAddedPickUpTakesItsItemsAmmunitionAndRewardsAndTheDefaultsOfANewOne) {
    // The sword takes arrows; the arrows take nothing.
    Items[0].AmmunitionItem.Index = 1;
    Items[0].PickUpSize = 20;
    Effects.resize(2);
    Effects[1].Graphics.resize(1);
    // Equal limits leave no room for chance, so the playback's ParticleLimit must be 6.
    Effects[1].Graphics[0].ParticleLimitMin = Effects[1].Graphics[0].ParticleLimitMax = 6;
    // Keys on two layers lead to the two playback entries checked for the chest.
    Effects[1].Timeline = {{EffectKey{.Layer = 0}, EffectKey{.Layer = 1}}};

    // The result is the new pick-up's index: 1, since slot 0 is already filled. 3 and 40 are the
    // counts of item and ammunition, 11 the experience, 25000 the money and 13 the points; the
    // final -1 means no chest effect.
    EXPECT_EQ(AddPickUp(0, 100.5f, 60, 8, 0, 3, 40, 11, 25000, 13, -1), 1);
    // Valid only until the next AddPickUp, which may move the vector's elements.
    const PickUp& sword = Maps[0].PickUps[1];
    EXPECT_EQ(sword.X, 100.5f);
    EXPECT_EQ(sword.Y, 60.0f);
    EXPECT_EQ(sword.Z, 8.0f);
    EXPECT_EQ(sword.Rewards[0].ItemIndex, 0);
    EXPECT_EQ(sword.Rewards[0].Count, 3);
    EXPECT_EQ(sword.Rewards[1].ItemIndex, 1);
    EXPECT_EQ(sword.Rewards[1].Count, 40);
    EXPECT_EQ(sword.Experience, 11);
    EXPECT_EQ(sword.Money, 25000);
    EXPECT_EQ(sword.Points, 13);
    EXPECT_EQ(sword.ReturnTime, 0);
    EXPECT_EQ(sword.ReturnTimer, 0);
    EXPECT_EQ(sword.Color, -1);
    EXPECT_EQ(sword.DisableLighting, 1);
    EXPECT_EQ(sword.Shadow, 1);
    EXPECT_EQ(sword.NoDraw, 0);
    EXPECT_EQ(sword.Flag, 0);
    EXPECT_TRUE(sword.EffectPlayback.empty());
    // The item's own size, edges rounded half to even: 90.5 -> 90, 110.5 -> 110.
    EXPECT_EQ(sword.Box.x1, 90);
    EXPECT_EQ(sword.Box.x2, 110);
    EXPECT_EQ(sword.Box.y1, 50);
    EXPECT_EQ(sword.Box.y2, 70);
    EXPECT_EQ(sword.Box.z1, 8);
    EXPECT_EQ(sword.Box.z2, 28);

    // An item without ammunition, and no item at all, give none whatever the caller passed.
    for (const int32_t item : {1, -1}) {
        const PickUp& p = Maps[0].PickUps[size_t(AddPickUp(0, 0, 0, 0, item, 0, 40, 0, 0, 0, -1))];
        EXPECT_EQ(p.Rewards[0].ItemIndex, item);
        EXPECT_EQ(p.Rewards[1].ItemIndex, -1) << item;
        EXPECT_EQ(p.Rewards[1].Count, 0) << item;
    }
    EXPECT_EQ(Maps[0].PickUps.back().Box.x2, 24);  // no item: the default box

    // A chest plays its effect from the start and takes the chest's box.
    const PickUp& chest = Maps[0].PickUps[size_t(AddPickUp(0, 40, 40, 0, -1, 0, 0, 0, 0, 0, 1))];
    EXPECT_EQ(chest.EffectIndex, 1);
    ASSERT_EQ(chest.EffectPlayback.size(), 2u);
    EXPECT_EQ(chest.EffectPlayback[0].ParticleLimit, 6);
    EXPECT_EQ(chest.EffectPlayback[1].EmittedCount, 0);
    EXPECT_EQ(chest.Box.x1, 24);
    EXPECT_EQ(chest.Box.z2, 32);
    // One from SetUp, the sword, two from the loop and the chest.
    EXPECT_EQ(Maps[0].PickUps.size(), 5u);
    EXPECT_TRUE(library.log.empty());
}

TEST_F(PickUpsDoorsTest, ADoorOpensByItsStyleAndTheApproachAndRunsScriptOneOnce) {
    struct Case {
        uint8_t style;
        float angle;
        float expected;
    };
    // Pi / 2 + 2 * Pi must open the door like Pi / 2, so whole turns do not count. Style 2 opens
    // to 1 from both Pi / 4 and 3 * Pi / 4, and to -1 from -Pi / 2.
    const Case cases[] = {
        {1, Pi / 2, 1}, {1, 0, -1}, {2, Pi / 4, 1}, {2, 3 * Pi / 4, 1}, {1, Pi / 2 + 2 * Pi, 1},
        {2, -Pi / 2, -1}, {3, Pi / 2, -1}, {5, Pi / 2, -1}, {4, 0, 1}, {20, 0, 1},
    };
    for (const Case& c : cases) {
        D().OpenStyle = c.style;
        // Back to closed, so the result of the previous case cannot pass for this one.
        D().OpenTarget = 0;
        OpenDoor(0, 0, c.angle, 2);
        // The cast prints the style as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(D().OpenTarget, c.expected) << int(c.style) << " at " << c.angle;
        EXPECT_EQ(D().OpenedBy, 2);
        ASSERT_EQ(library.log.size(), 1u);
        EXPECT_EQ(library.log[0].actor, 2);
        library.log.clear();
    }
    // With style 0 the target stays where it was and no script runs, yet the opener is still
    // recorded.
    D().OpenStyle = 0;
    D().OpenTarget = 0.5f;
    OpenDoor(0, 0, 0, 1);
    EXPECT_EQ(D().OpenTarget, 0.5f);
    EXPECT_EQ(D().OpenedBy, 1);
    EXPECT_TRUE(library.log.empty());
}

}  // namespace
}  // namespace tk
