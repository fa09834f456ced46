// Moving actors between maps: the husk left behind, the party and the
// driver that come along, the links and timed changes retargeted, and the
// target's entering script.

#include "world/world_test.h"

#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/world/map_moves.h"
#include "engine/world/map_systems.h"

#include <array>
#include <vector>

namespace tk {
namespace {

using testing::WorldTest;

// Map 0 holds six actors, each named after its index, and map 1 has none but does have an entering
// script. A moved actor can be recognised by name: "2" on map 1 came from slot 2.
class MapMovesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Maps = MapList();
        GameMap source;
        source.Actors.resize(6);
        Maps.Append(source);
        GameMap target;
        target.Scripts[0] = testing::Script("Log(\"entered\")");
        Maps.Append(target);
        for (size_t i = 0; i < 6; ++i) Maps[0].Actors[i].Name = QString::number(i);
    }
    Actor& At(int32_t map, int32_t index) { return Maps[map].Actors[size_t(index)]; }
};

TEST_F(MapMovesTest, TheControlledMemberTakesItsPartyAndTheEnteringScriptRunsOnce) {
    Players.resize(1);
    LocalPlayer = 0;
    Players[0].MapIndex = 0;
    Players[0].ControlledMember = 0;
    // A chain of followers with gaps in its indices: 4 follows 2, which follows 1. On the new map
    // they become 2, 1 and 0, so each link must be translated rather than copied.
    for (int32_t index : {1, 2, 4}) {
        Players[0].Party.emplace_back().ActorIndex = index;
        At(0, index).PlayerIndex = 0;
    }
    At(0, 2).FollowActor = 1;
    At(0, 4).FollowActor = 2;
    At(0, 1).X = 100, At(0, 1).Y = 60;
    Lerp& lerp = Lerps.emplace_back();
    // A timed change on actor 1 of map 0. It has to go along, ending as actor 0 in container 1, or
    // it would go on changing the husk.
    lerp.LerpObject = {ObjectType::Character, Variant(int32_t(1)), 0};

    EXPECT_EQ(MoveActorToMap(1, 0, 1, false, false), 0);

    EXPECT_EQ(Players[0].MapIndex, 1);
    ASSERT_EQ(Maps[1].Actors.size(), 3u);
    std::vector<int32_t> party;
    for (const PartyMemberRecord& member : Players[0].Party) party.push_back(member.ActorIndex);
    EXPECT_EQ(party, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(At(1, 1).Name, "2");
    EXPECT_EQ(At(1, 1).FollowActor, 0);
    EXPECT_EQ(At(1, 2).FollowActor, 1);
    // Only the controlled member was given a position; the others arrive at its spot.
    EXPECT_EQ(At(1, 2).X, 100);
    EXPECT_EQ(At(1, 2).Y, 60);
    ASSERT_EQ(library.log.size(), 1u);
    EXPECT_EQ(library.log[0].text, "entered");
    EXPECT_EQ(library.log[0].actor, 0);
    // Each husk loses its name and player and keeps the actor's new index in RemovalRequest: slot
    // 4 holds 2. The slots themselves stay, so the list still has six.
    for (auto [old, moved] : {std::pair{1, 0}, {2, 1}, {4, 2}}) {
        EXPECT_TRUE(At(0, old).Name.isEmpty());
        EXPECT_EQ(At(0, old).NonExistent, 1);
        EXPECT_EQ(At(0, old).PlayerIndex, -1);
        EXPECT_EQ(At(0, old).RemovalRequest, moved);
    }
    EXPECT_EQ(Maps[0].Actors.size(), 6u);
    EXPECT_EQ(lerp.LerpObject.Container, 1);
    EXPECT_EQ(lerp.LerpObject.Value.asLong(), 0);
}

TEST_F(MapMovesTest, ADriverComesAlongAndIsSeatedAgainWhileAGunnerStays) {
    // Actor 0 is driven by 1, and actor 3 carries the gunner 2. Both pairs are linked in both
    // directions, so the two ends must be changed together.
    At(0, 0).Child = 1, At(0, 1).InVehicle = 0;
    At(0, 3).Child = 2, At(0, 2).InTurret = 3;
    At(0, 5).FollowActor = 0;

    const int32_t vehicle = MoveActorToMap(0, 0, 1, false, true);
    // The vehicle and its driver already fill slots 0 and 1, so the turret lands in 2.
    const int32_t turret = MoveActorToMap(3, 0, 1, false, true);

    ASSERT_EQ(Maps[1].Actors.size(), 3u);
    EXPECT_EQ(vehicle, 0);
    EXPECT_EQ(At(1, 1).Name, "1");
    EXPECT_EQ(At(1, 0).Child, 1);
    EXPECT_EQ(At(1, 1).InVehicle, 0);
    EXPECT_EQ(turret, 2);
    EXPECT_EQ(At(1, 2).Child, -1);
    // The gunner stays as a live actor, released from the turret that left without it.
    EXPECT_EQ(At(0, 2).InTurret, -1);
    EXPECT_EQ(At(0, 2).NonExistent, 0);
    EXPECT_EQ(At(0, 5).FollowActor, -1);
    EXPECT_TRUE(library.log.empty());
}

TEST_F(MapMovesTest, OnItsOwnMapAnActorOnlyGetsItsHomeOnTheGrid) {
    struct Case {
        float x;
        int32_t home;
    };
    // 40, 56 and -8 lie halfway between multiples of 16, and the expected homes are the even ones:
    // 40 is 2.5 x 16 and goes to 2 x 16 = 32, 56 is 3.5 x 16 and goes to 4 x 16 = 64, and -8 goes
    // to 0.
    for (const Case& c : {Case{37, 32}, Case{40, 32}, Case{56, 64}, Case{-8, 0}}) {
        At(0, 2).X = c.x;
        // Set again for each case, so that every call has a path, a state and a request to clear.
        At(0, 2).Path = {1, 2};
        At(0, 2).LifeState = 1;
        At(0, 2).ActionRequest = 3;
        EXPECT_EQ(MoveActorToMap(2, 0, 0, false, false), 2);
        EXPECT_EQ(At(0, 2).NavCellX, c.home) << c.x;
        EXPECT_TRUE(At(0, 2).Path.empty());
        EXPECT_EQ(At(0, 2).LifeState, 0);
        EXPECT_EQ(At(0, 2).ActionRequest, 0);
    }
    EXPECT_EQ(Maps[0].Actors.size(), 6u);
    EXPECT_EQ(At(0, 2).Name, "2");
    EXPECT_TRUE(library.log.empty());
}

TEST_F(MapMovesTest, ATeleportDoorMovesItsOpenerToTheDestinationMap) {
    Door& door = Maps[0].Doors.emplace_back();
    door.OpenedBy = 3;
    door.Destination.Kind = 1;
    door.DestinationX = 200, door.DestinationY = 96, door.DestinationZ = 32;
    // Almost open, so the single step below is enough to finish the opening and send the opener
    // through.
    door.OpenAmount = 0.99f, door.OpenTarget = 1;
    FrameElapsed = 16;
    PlayingFlag = true;
    RunDoorSystem(0);
    // Both are globals shared with the tests that follow, so they are put back by hand.
    PlayingFlag = false;
    FrameElapsed = 0;
    ASSERT_EQ(Maps[1].Actors.size(), 1u);
    EXPECT_EQ(At(1, 0).Name, "3");
    EXPECT_EQ((std::array<float, 3>{At(1, 0).X, At(1, 0).Y, At(1, 0).Z}), (std::array<float, 3>{200, 96, 32}));
    EXPECT_EQ(At(0, 3).NonExistent, 1);
}

}  // namespace
}  // namespace tk
