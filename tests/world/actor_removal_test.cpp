// The removal of marked actors at the end of a map's character pass: who
// goes, who waits for the waiting scripts, what goes along with them, and
// every index fixed.

#include "engine/world/actor_indices.h"
#include "engine/world/actor_removal.h"
#include "engine/world/game_loop.h"
#include "engine/world/globals.h"
#include "engine/world/update_systems.h"

#include "engine/model/game_map.h"
#include "engine/model/script_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

constexpr int32_t MovedAway = 0;  // the mark of an actor moved to map 0's index 0 elsewhere

// Map 0 with six actors named by their index, map 1 beside it.
class ActorRemovalTest : public ::testing::Test {
protected:
    void SetUp() override {
        WorldGlobals::ResetAll();
        Maps = MapList();
        GameMap map;
        map.Actors.resize(6);
        for (size_t i = 0; i < 6; ++i) map.Actors[i].Name = QString::number(i);
        Maps.Append(map);
        Maps.Append();
        InstallWorldSystems();
    }
    void TearDown() override {
        WorldGlobals::ResetAll();
    }

    std::vector<Actor>& Actors() { return Maps[0].Actors; }
    std::vector<QString> Names() {
        std::vector<QString> names;
        for (const Actor& a : Actors()) names.push_back(a.Name);
        return names;
    }
    static CallBack& WaitingScript(int32_t owner, int32_t related) {
        CallBack& callBack = CallBacks.emplace_back();
        CallFrame& frame = callBack.SavedFrames.emplace_back();
        frame.MapIndex = 0;
        frame.OwnerKind = int32_t(owner >= 0 ? ScriptOwnerKind::Actor : ScriptOwnerKind::Map);
        frame.OwnerIndex = owner >= 0 ? owner : 0;
        frame.Related[RelatedActor] = related;
        return callBack;
    }
    static Lerp& TimedChange(ObjectType type, int32_t map, Variant target) {
        Lerp& lerp = Lerps.emplace_back();
        lerp.LerpObject.ObjectType = type;
        lerp.LerpObject.Container = map;
        lerp.LerpObject.Value = std::move(target);
        return lerp;
    }
    static void RunSlot() { RunSystem(SystemSlot::ActorRemoval, 0); }
};

TEST_F(ActorRemovalTest, AMarkedActorLeavesAndTheIndicesAboveItMoveDown) {
    Actors()[3].RemovalRequest = MovedAway;
    Actors()[0].AIFocusActor = 5;
    Actors()[1].AIFocusActor = 3;
    Actors()[4].AIFocusActor = 2;
    Maps[0].Doors.resize(1);
    Maps[0].Doors[0].OpenedBy = 5;
    LoopStep = 7;
    RunSlot();
    EXPECT_EQ(Names(), (std::vector<QString>{"0", "1", "2", "4", "5"}));
    EXPECT_EQ(Actors()[0].AIFocusActor, 4);
    EXPECT_EQ(Actors()[1].AIFocusActor, -1);
    EXPECT_EQ(Actors()[3].AIFocusActor, 2);
    EXPECT_EQ(Maps[0].Doors[0].OpenedBy, 4);
    EXPECT_EQ(LoopStep, 0);

    // Nothing marked: nothing changes.
    RunSlot();
    EXPECT_EQ(Actors().size(), 5u);
}

// A moved actor waits while a waiting script of the map is its own or
// about it, and goes the frame after that script is gone.
TEST_F(ActorRemovalTest, AMovedActorWaitsForTheWaitingScriptsAboutIt) {
    Actors()[3].RemovalRequest = MovedAway;
    Actors()[2].RemovalRequest = MovedAway;
    WaitingScript(-1, 3);
    WaitingScript(2, -1);
    WaitingScript(-1, 4).SavedFrames[0].MapIndex = 1;  // another map's
    RunSlot();
    EXPECT_EQ(Actors().size(), 6u);
    EXPECT_EQ(Actors()[3].RemovalRequest, MovedAway);
    CallBacks.erase(CallBacks.begin());
    RunSlot();
    EXPECT_EQ(Names(), (std::vector<QString>{"0", "1", "2", "4", "5"}));
    EXPECT_EQ(CallBacks.size(), 2u);
    CallBacks.erase(CallBacks.begin());
    RunSlot();
    EXPECT_EQ(Names(), (std::vector<QString>{"0", "1", "4", "5"}));
}

// A deleted actor goes at once with its own waiting scripts and its timed
// changes; a team's change loses it and goes when no member is left.
TEST_F(ActorRemovalTest, ADeletedActorTakesItsWaitingScriptsAndTimedChanges) {
    Actors()[3].RemovalRequest = RemovedByScript;
    WaitingScript(3, -1);
    WaitingScript(-1, 3);
    WaitingScript(1, 4);
    TimedChange(ObjectType::Character, 0, Variant(int32_t(3)));
    TimedChange(ObjectType::Vehicle, 0, Variant(int32_t(5)));
    TimedChange(ObjectType::Character, 1, Variant(int32_t(3)));  // another map's actor 3
    TimedChange(ObjectType::Team, 0, Variant(std::vector<int32_t>{3, 4}));
    TimedChange(ObjectType::Team, 0, Variant(std::vector<int32_t>{3}));
    RunSlot();
    EXPECT_EQ(Names(), (std::vector<QString>{"0", "1", "2", "4", "5"}));
    ASSERT_EQ(CallBacks.size(), 2u);
    EXPECT_EQ(CallBacks[0].SavedFrames[0].Related[RelatedActor], -1);
    EXPECT_EQ(CallBacks[1].SavedFrames[0].OwnerIndex, 1);
    EXPECT_EQ(CallBacks[1].SavedFrames[0].Related[RelatedActor], 3);
    ASSERT_EQ(Lerps.size(), 3u);
    EXPECT_EQ(Lerps[0].LerpObject.Value.asLong(), 4);
    EXPECT_EQ(Lerps[1].LerpObject.Container, 1);
    EXPECT_EQ(Lerps[1].LerpObject.Value.asLong(), 3);
    EXPECT_EQ(Lerps[2].LerpObject.Value.asLongs(), std::vector<int32_t>{3});
}

// Removals go from the last actor down: a deleted actor's waiting script
// no longer holds the moved actor below it.
TEST_F(ActorRemovalTest, ADeletionAboveFreesAMovedActorBelow) {
    Actors()[4].RemovalRequest = RemovedByScript;
    Actors()[1].RemovalRequest = MovedAway;
    WaitingScript(4, 1);
    RunSlot();
    EXPECT_EQ(Names(), (std::vector<QString>{"0", "2", "3", "5"}));
    EXPECT_TRUE(CallBacks.empty());
}

}  // namespace
}  // namespace tk
