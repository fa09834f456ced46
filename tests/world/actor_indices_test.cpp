// Actor index fix-ups: every stored reference to an actor of a map, shifted
// or cleared when an actor leaves, and the compaction of marked actors.

#include "engine/world/actor_indices.h"
#include "engine/world/collision_grid.h"
#include "engine/world/globals.h"

#include "engine/formats/map_buckets.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tk {
namespace {

// Map 0 with six actors, interface 1 with a field, a waiting script with a
// frame on map 0, a timed change, a player on map 0, a door and a bullet.
class ActorIndicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WorldGlobals::ResetAll();
        Maps = MapList();
        GameMap map;
        map.Actors.resize(6);
        map.Doors.resize(1);
        map.Bullets.resize(1);
        Maps.Append(map);
        GameMap ui;
        ui.IsInterface = true;
        ui.Fields.resize(1);
        ui.Fields[0].FocusMap = 0;
        Maps.Append(ui);
        CallBack& callBack = CallBacks.emplace_back();
        callBack.WaitMap = 0;
        CallFrame& frame = callBack.SavedFrames.emplace_back();
        frame.MapIndex = 0;
        frame.OwnerKind = int32_t(ScriptOwnerKind::Actor);
        Lerp& lerp = Lerps.emplace_back();
        lerp.LerpObject.ObjectType = ObjectType::Vehicle;
        lerp.LerpObject.Container = 0;
        ScriptValue team;
        team.ObjectType = ObjectType::Team;
        team.Value = Variant(std::vector<int32_t>{0, 0});
        lerp.LerpArguments.push_back(team);
        Players.resize(1);
        Players[0].MapIndex = 0;
        Players[0].Party.resize(1);
        MessageBoxReference = {0, MessageBoxActorKind, -1};
    }
    void TearDown() override { WorldGlobals::ResetAll(); }
};

struct Place {
    const char* name;
    bool withShiftOnly;  // untouched by a plain removal
    std::function<int32_t&()> at;
};

std::vector<Place> Places() {
    Actor& a = Maps[0].Actors[1];
    CallFrame& f = CallBacks[0].SavedFrames[0];
    return {
        {"AIFocusActor", false, [&a]() -> int32_t& { return a.AIFocusActor; }},
        {"StepPartner", false, [&a]() -> int32_t& { return a.StepPartner; }},
        {"Child", false, [&a]() -> int32_t& { return a.Child; }},
        {"LastTouchedActor", false, [&a]() -> int32_t& { return a.LastTouchedActor; }},
        {"FollowActor", false, [&a]() -> int32_t& { return a.FollowActor; }},
        {"InVehicle", false, [&a]() -> int32_t& { return a.InVehicle; }},
        {"InTurret", false, [&a]() -> int32_t& { return a.InTurret; }},
        {"door opener", false, []() -> int32_t& { return Maps[0].Doors[0].OpenedBy; }},
        {"bullet owner", false, []() -> int32_t& { return Maps[0].Bullets[0].Owner; }},
        {"message box", false, []() -> int32_t& { return MessageBoxReference.Index; }},
        {"WaitActor", false, []() -> int32_t& { return CallBacks[0].WaitActor; }},
        {"frame actor", false, [&f]() -> int32_t& { return f.ThisActor; }},
        {"frame subject", false, [&f]() -> int32_t& { return f.Related[RelatedActor]; }},
        {"frame owner", true, [&f]() -> int32_t& { return f.OwnerIndex; }},
        {"party member", true, []() -> int32_t& { return Players[0].Party[0].ActorIndex; }},
        {"interface field", true, []() -> int32_t& { return Maps[1].Fields[0].FocusActor; }},
        {"team member", true, []() -> int32_t& { return Lerps[0].LerpArguments[0].Value.asLongs()[1]; }},
    };
}

TEST_F(ActorIndicesTest, EveryReferenceIsShiftedOrClearedAfterActorThreeLeaves) {
    struct Case {
        int32_t stored;
        bool shift;
        int32_t expected;
        int32_t expectedShiftOnly;  // for the places fixed only when shifting
    };
    const Case cases[] = {
        {5, true, 4, 4}, {3, true, -1, -1}, {2, true, 2, 2}, {-1, true, -1, -1},
        {5, false, 5, 5}, {3, false, -1, 3}, {2, false, 2, 2},
    };
    for (const Case& c : cases)
        for (size_t k = 0; k < Places().size(); ++k) {
            SetUp();
            const std::vector<Place> places = Places();
            places[k].at() = c.stored;
            FixActorIndices(0, 3, c.shift);
            EXPECT_EQ(places[k].at(), places[k].withShiftOnly ? c.expectedShiftOnly : c.expected)
                << places[k].name << " stored " << c.stored << (c.shift ? " shifted" : " cleared");
        }
}

TEST_F(ActorIndicesTest, ValuesOfOtherMapsAndOtherKindsStay) {
    Lerps[0].LerpObject.Value = Variant(int32_t(5));
    ScriptValue elsewhere;
    elsewhere.ObjectType = ObjectType::Character;
    elsewhere.Container = 1;
    elsewhere.Value = Variant(int32_t(5));
    ScriptValue door;
    door.ObjectType = ObjectType::Door;
    door.Container = 0;
    door.Value = Variant(int32_t(5));
    Lerps[0].LerpArguments = {elsewhere, door};
    CallBacks[0].SavedFrames[0].MapIndex = 1;
    CallBacks[0].SavedFrames[0].ThisActor = 5;
    FixActorIndices(0, 3, true);
    EXPECT_EQ(Lerps[0].LerpObject.Value.asLong(), 4);
    EXPECT_EQ(Lerps[0].LerpArguments[0].Value.asLong(), 5);
    EXPECT_EQ(Lerps[0].LerpArguments[1].Value.asLong(), 5);
    EXPECT_EQ(CallBacks[0].SavedFrames[0].ThisActor, 5);
}

// A plain removal leaves the leader of the removed actor's party mates for
// the move to relink; everyone else's is cleared.
TEST_F(ActorIndicesTest, PlainRemovalKeepsLeaderOfTheSamePlayersActors) {
    std::vector<Actor>& actors = Maps[0].Actors;
    actors[3].PlayerIndex = 0;
    actors[1].PlayerIndex = 0;
    actors[2].PlayerIndex = 1;
    for (int i : {1, 2, 4}) actors[size_t(i)].FollowActor = 3;
    FixActorIndices(0, 3, false);
    EXPECT_EQ(actors[1].FollowActor, 3);
    EXPECT_EQ(actors[2].FollowActor, -1);
    EXPECT_EQ(actors[4].FollowActor, -1);
}

// Compacting marked actors in one pass gives what a shifting fix-up per
// removed index, from the last down, gives.
TEST_F(ActorIndicesTest, RemovingMarkedActorsMatchesOneFixUpPerRemovedActor) {
    std::mt19937 random(5);
    std::vector<Actor>& actors = Maps[0].Actors;
    actors.resize(40);
    for (size_t i = 0; i < actors.size(); ++i) {
        actors[i].Name = QString::number(i);
        actors[i].RemovalRequest = random() % 3 == 0 ? RemovedByScript : -1;
        actors[i].AIFocusActor = int32_t(random() % 41) - 1;
        actors[i].InVehicle = int32_t(random() % 41) - 1;
        actors[i].FollowActor = int32_t(random() % 41) - 1;
    }
    Players[0].Party[0].ActorIndex = 39;
    CallBacks[0].WaitActor = 20;
    const MapList before = Maps;
    const std::vector<Player> playersBefore = Players;
    const std::vector<CallBack> callBacksBefore = CallBacks;
    for (int32_t i = int32_t(actors.size()) - 1; i >= 0; --i)
        if (Maps[0].Actors[size_t(i)].RemovalRequest >= 0) {
            FixActorIndices(0, i, true);
            Maps[0].Actors.erase(Maps[0].Actors.begin() + i);
        }
    const MapList expected = Maps;
    const std::vector<Player> expectedPlayers = Players;
    const std::vector<CallBack> expectedCallBacks = CallBacks;
    Maps = before, Players = playersBefore, CallBacks = callBacksBefore;
    std::vector<bool> leaving;
    for (const Actor& actor : Maps[0].Actors) leaving.push_back(actor.RemovalRequest >= 0);
    CompactActors(0, leaving);
    ASSERT_EQ(Maps[0].Actors.size(), expected[0].Actors.size());
    ASSERT_LT(Maps[0].Actors.size(), size_t(40));
    for (size_t i = 0; i < Maps[0].Actors.size(); ++i) {
        const Actor& got = Maps[0].Actors[i];
        const Actor& want = expected[0].Actors[i];
        EXPECT_EQ(got.Name, want.Name);
        EXPECT_EQ(got.AIFocusActor, want.AIFocusActor) << i;
        EXPECT_EQ(got.InVehicle, want.InVehicle) << i;
        EXPECT_EQ(got.FollowActor, want.FollowActor) << i;
    }
    EXPECT_EQ(Players[0].Party[0].ActorIndex, expectedPlayers[0].Party[0].ActorIndex);
    EXPECT_EQ(CallBacks[0].WaitActor, expectedCallBacks[0].WaitActor);
}

// The buckets find actors by index: after a compaction they list the kept
// actors under their new indices, in the order they had, so that a query
// still finds an actor that did not move.
TEST_F(ActorIndicesTest, CompactingRenumbersTheActorsTheBucketsList) {
    GameMap& map = Maps[0];
    map.UpperX = map.UpperY = 7, map.UpperZ = 0;
    PrepareMapBuckets(map);
    // Actor i spans x from 40 i to 40 i + 20: buckets 0, 0, 0, 0 and 1, 1 and 1.
    for (int32_t i = 0; i < 6; ++i) BucketActor(map, i, {i * 40, 10, i * 40 + 20, 30, 0, 64}, false);
    // Listed again out of order in bucket 1, and an entry no actor has.
    BucketActor(map, 3, {130, 10, 140, 30, 0, 64}, false);
    UpdateIndexList(BucketAt(map, 1, 0, 0)->Actors, 9, false);
    auto listed = [&](int64_t x) {
        const BucketIndexList& list = BucketAt(map, x, 0, 0)->Actors;
        return std::vector<int32_t>(list.Entries.begin(), list.Entries.begin() + (list.Count + 1));
    };
    ASSERT_EQ(listed(0), (std::vector<int32_t>{0, 1, 2, 3}));
    ASSERT_EQ(listed(1), (std::vector<int32_t>{3, 4, 5, 3, 9}));
    CompactActors(0, {false, true, false, false, true, false});
    EXPECT_EQ(listed(0), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(listed(1), (std::vector<int32_t>{2, 3, 2}));
}

}  // namespace
}  // namespace tk
