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
constexpr float Pi = std::numbers::pi_v<float>;

class PickUpsDoorsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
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
    EXPECT_EQ(effects[1].IsActorGraphic, 1);
}

TEST_F(PickUpsDoorsTest, ATakenPickUpCountsDownOrNeverReturnsAndHandsItsContentsToTheSystemScript) {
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
    const std::vector<ScriptVariable>& p = GlobalScripts[PickUpSystemScript].Parameters;
    ASSERT_GE(p.size(), 8u);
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
    EXPECT_EQ(p[0].Value.asLong(), 0);
    EXPECT_EQ(p[1].Value.asText(), "");
    EXPECT_EQ(p[2].Value.asLong(), 0);
    EXPECT_EQ(p[4].Value.asLong(), 0);
    EXPECT_EQ(library.Take().size(), 2u);
}

TEST_F(PickUpsDoorsTest, ADoorOpensByItsStyleAndTheApproachAndRunsScriptOneOnce) {
    struct Case {
        uint8_t style;
        float angle;
        float expected;
    };
    const Case cases[] = {
        {1, Pi / 2, 1}, {1, 0, -1}, {2, Pi / 4, 1}, {2, 3 * Pi / 4, 1}, {1, Pi / 2 + 2 * Pi, 1},
        {2, -Pi / 2, -1}, {3, Pi / 2, -1}, {5, Pi / 2, -1}, {4, 0, 1}, {20, 0, 1},
    };
    for (const Case& c : cases) {
        D().OpenStyle = c.style;
        D().OpenTarget = 0;
        OpenDoor(0, 0, c.angle, 2);
        EXPECT_EQ(D().OpenTarget, c.expected) << int(c.style) << " at " << c.angle;
        EXPECT_EQ(D().OpenedBy, 2);
        ASSERT_EQ(library.log.size(), 1u);
        EXPECT_EQ(library.log[0].actor, 2);
        library.log.clear();
    }
    D().OpenStyle = 0;
    D().OpenTarget = 0.5f;
    OpenDoor(0, 0, 0, 1);
    EXPECT_EQ(D().OpenTarget, 0.5f);
    EXPECT_EQ(D().OpenedBy, 1);
    EXPECT_TRUE(library.log.empty());
}

}  // namespace
}  // namespace tk
