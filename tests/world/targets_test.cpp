// An AI actor's target and its events, the alert of hostile actors, and the
// angle, range and template tests.

#include "world/inventory_fixture.h"

#include "engine/base/conversions.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/targets.h"

#include <vector>

namespace tk {
namespace {

using testing::Logs;
using testing::WorldTest;

// Checks targeting and the small geometric and template helpers against exact results. The fixture
// builds one map of four actors, three on team 0 and the attacker, index 3, on team 1, and gives
// each a trigger that logs "lost" or "saw" with the target concerned. Tests put actor fields into
// a starting state, call SetActorTarget or AlertTeam, then read back the actor's focus and state
// and the order of the shared log. The angle tests need no world and use no fixture.
class TargetsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Maps = MapList();
        // Team 0 is hostile to team 1; team 1 is at peace with everyone.
        Teams.resize(2);
        // Each row is indexed by the other team, and -1 is hostile. Only team 0's row holds it:
        // team 1's entry for team 0 is 0, so an alert that read the attacker's row alone would
        // turn no one.
        Teams[0].Relations = {1, -1};
        Teams[1].Relations = {0, 1};
        GameMap map;
        map.Actors.resize(4);
        Maps.Append(map);
        for (Actor& a : Actors()) {
            a.TeamIndex = 0;
            a.AIFlags = 1;
            a.Triggers = {Logs(BuiltInSymbols.TriggerActorLostEnemy, "lost"),
                          Logs(BuiltInSymbols.TriggerActorSawEnemy, "saw")};
        }
        Attacker().TeamIndex = 1;
        Attacker().X = 100, Attacker().Y = 100;
    }
    std::vector<Actor>& Actors() { return Maps[0].Actors; }
    Actor& Attacker() { return Actors()[3]; }
};

// The first call goes from no target to 2, so only "saw" is logged. The second replaces 2 by 1 and
// must log "lost" for the old target before "saw" for the new one, three entries in all.
TEST_F(TargetsTest, ANewTargetFiresTheLostAndSeenEventsWithTheirTargets) {
    Actor& a = Actors()[0];
    SetActorTarget(0, 0, 2);
    EXPECT_EQ(a.AIFocusActor, 2);
    EXPECT_EQ(a.AIState, AIPursue);
    EXPECT_EQ(a.AISub, MoveTowardTarget);
    SetActorTarget(0, 0, 1);
    ASSERT_EQ(library.log.size(), 3u);
    EXPECT_EQ(library.log[0].text, "saw");
    EXPECT_EQ(library.log[0].actor, 2);
    EXPECT_EQ(library.log[1].text, "lost");
    EXPECT_EQ(library.log[1].actor, 2);
    EXPECT_EQ(library.log[2].text, "saw");
    EXPECT_EQ(library.log[2].actor, 1);
    EXPECT_EQ(Actors()[0].AIFocusActor, 1);
}

TEST_F(TargetsTest, ClearingTheTargetFollowsTheLeaderOrReturnsToThePost) {
    struct Case {
        int32_t leader, state, sub;
    };
    for (const Case& c : {Case{2, AIIdle, MoveTowardTarget}, Case{-1, AIReturnHome, MoveBackToPost}}) {
        Actor& a = Actors()[0];
        // The target is written straight into the field, not through SetActorTarget, so no "saw"
        // is logged and the single entry expected below is the "lost" one.
        a.AIFocusActor = 1;
        a.AIState = AIAttack;
        a.FollowActor = c.leader;
        SetActorTarget(0, 0, -1);
        EXPECT_EQ(a.AIFocusActor, -1);
        EXPECT_EQ(a.AIState, c.state) << "leader " << c.leader;
        EXPECT_EQ(a.AISub, c.sub) << "leader " << c.leader;
        EXPECT_EQ(a.FollowActor, c.leader);
        ASSERT_EQ(library.log.size(), 1u);
        EXPECT_EQ(library.log[0].text, "lost");
        EXPECT_EQ(library.log[0].actor, 1);
        library.log.clear();
    }
}

TEST_F(TargetsTest, TheSameTargetAgainFiresNothingButResumesThePursuit) {
    // Both a fighting and a holding actor go back to the pursuit, though the target does not
    // change and the log stays empty.
    for (int32_t state : {AIAttack, AIHold}) {
        Actor& a = Actors()[0];
        a.AIFocusActor = 2;
        a.AIState = state;
        a.AISub = 0;
        SetActorTarget(0, 0, 2);
        EXPECT_EQ(a.AIState, AIPursue);
        EXPECT_EQ(a.AISub, MoveTowardTarget);
    }
    // No target, and none again: the actor is left as it is.
    Actor& b = Actors()[1];
    b.AIState = AIHold;
    SetActorTarget(0, 1, -1);
    EXPECT_EQ(b.AIState, AIHold);
    EXPECT_TRUE(library.log.empty());
}

TEST_F(TargetsTest, TheAlertTurnsOnlyIdleOrHomingHostileAIActorsInRange) {
    struct Case {
        const char* what;
        void (*change)(Actor&);
        bool alerted;
    };
    // With the centre at (100, 100) and range 50, X = 150 is exactly on the rim and counts, while
    // 150.01 does not. AIFlags of 2 is nonzero but lacks the bit 1 set in SetUp, so it counts as
    // having no AI.
    const Case cases[] = {
        {"idle, on the rim", [](Actor& a) { a.X = 150; }, true},
        {"homing", [](Actor& a) { a.AIState = AIReturnHome; }, true},
        {"just outside", [](Actor& a) { a.X = 150.01f; }, false},
        {"pursuing another", [](Actor& a) { a.AIState = AIPursue, a.AIFocusActor = 1; }, false},
        {"attacking another", [](Actor& a) { a.AIState = AIAttack, a.AIFocusActor = 1; }, false},
        {"dead", [](Actor& a) { a.LifeState = 3; }, false},
        {"dying", [](Actor& a) { a.LifeState = 2; }, true},
        {"in a vehicle", [](Actor& a) { a.InVehicle = 1; }, false},
        {"in a turret", [](Actor& a) { a.InTurret = 1; }, false},
        {"non-existent", [](Actor& a) { a.NonExistent = 1; }, false},
        {"without AI", [](Actor& a) { a.AIFlags = 2; }, false},
        {"of a peaceful team", [](Actor& a) { a.TeamIndex = 1; }, false},
        {"without a team", [](Actor& a) { a.TeamIndex = -1; }, false},
    };
    // Every case starts from this copy; otherwise the focus or state left by one case would decide
    // the next.
    const Actor pristine = Actors()[0];
    for (const Case& c : cases) {
        Actor a = pristine;
        a.X = 100, a.Y = 100;
        c.change(a);
        Actors()[0] = a;
        AlertTeam(0, 3, 100, 100, 50);
        const bool alerted = Actors()[0].AIFocusActor == 3;
        EXPECT_EQ(alerted, c.alerted) << c.what;
        if (alerted) {
            EXPECT_EQ(Actors()[0].AIState, AIPursue) << c.what;
            EXPECT_EQ(library.log.back().actor, 3) << c.what;
        }
        library.log.clear();
    }
}

TEST_F(TargetsTest, AnAttackerWithoutATeamAlertsNoOne) {
    for (Actor& a : Actors()) a.X = a.Y = 100;
    Attacker().TeamIndex = -1;
    AlertTeam(0, 3, 100, 100, 1000);
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(Actors()[size_t(k)].AIFocusActor, -1);
    // With its team, everyone near turns (the attacker itself is no enemy of
    // its own team).
    Attacker().TeamIndex = 1;
    AlertTeam(0, 3, 100, 100, 1000);
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(Actors()[size_t(k)].AIFocusActor, 3);
    EXPECT_EQ(Attacker().AIFocusActor, -1);
}

TEST(SightTests, AnAngleWithinASectorAcrossTheSeam) {
    struct Case {
        float angle, centre, halfWidth;
        bool within;
    };
    // The difference is taken the short way round: -3.1 and 3.1 are 6.2 apart as numbers but about
    // 0.083 on the circle, inside 0.2, while -2.9 and 3.1 are about 0.283 apart and fail. The
    // limit is inclusive, so a half width of 0 still accepts the centre itself.
    const Case cases[] = {
        {3.0f, 3.1f, 0.2f, true},    {-3.1f, 3.1f, 0.2f, true},  {0.0f, 3.1f, 0.2f, false},
        {3.1f, -3.1f, 0.2f, true},   {-3.0f, -3.1f, 0.2f, true}, {2.8f, -3.1f, 0.2f, false},
        {2.9f, 2.9f, 0.0f, true},    {0.5f, 0.0f, 0.5f, true},   {-0.5f, 0.0f, 0.5f, true},
        {0.51f, 0.0f, 0.5f, false},  {-2.9f, 3.1f, 0.2f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAngleWithin(c.angle, c.centre, c.halfWidth), c.within)
            << c.angle << " within " << c.halfWidth << " of " << c.centre;
}

TEST(SightTests, IsBetweenClosedRangesAndArcsAcrossTheSeam) {
    struct Case {
        float value, bound1, bound2;
        bool between;
    };
    // The order of the bounds selects the rule, so swapping them changes the answer: 0 lies
    // between -1 and 1, but not on the arc from 2.5 over the seam to -2.5.
    const Case cases[] = {
        // Ordered bounds: the closed range.
        {0.0f, -1.0f, 1.0f, true}, {-1.0f, -1.0f, 1.0f, true}, {1.0f, -1.0f, 1.0f, true},
        {1.5f, -1.0f, 1.0f, false}, {2.0f, 2.0f, 2.0f, true},
        // The first bound above the second: from it through +-pi to the second.
        {3.0f, 2.5f, -2.5f, true}, {-3.0f, 2.5f, -2.5f, true}, {Pi, 2.5f, -2.5f, true},
        {-Pi, 2.5f, -2.5f, true}, {2.5f, 2.5f, -2.5f, true}, {-2.5f, 2.5f, -2.5f, true},
        {0.0f, 2.5f, -2.5f, false}, {2.4f, 2.5f, -2.5f, false}, {-2.4f, 2.5f, -2.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBetween(c.value, c.bound1, c.bound2), c.between)
            << c.value << " between " << c.bound1 << " and " << c.bound2;
}

class TemplateChainTest : public WorldTest {};

TEST_F(TemplateChainTest, InheritanceFollowsTheParentsAndEndsOnACycle) {
    // 0 <- 1 <- 2, and 3 -> 4 -> 5 -> 3 in a loop the load order would break.
    ActorTemplates.resize(6);
    // Each entry is the parent of the template at that index, and -1 ends a chain. From 2 the walk
    // goes to 1, then 0; from 3 it goes to 5, 4 and back to 3.
    const int32_t parents[] = {-1, 0, 1, 5, 3, 4};
    for (size_t k = 0; k < 6; ++k) ActorTemplates[k].BaseActor.TemplateIndex = parents[k];
    EXPECT_TRUE(InheritsTemplate(2, 0));
    EXPECT_TRUE(InheritsTemplate(2, 1));
    EXPECT_FALSE(InheritsTemplate(0, 2));
    // A wanted template of -1 matches any chain that ends, but -1 as the starting template
    // inherits nothing except itself.
    EXPECT_TRUE(InheritsTemplate(2, -1));
    for (int32_t t = -1; t < 6; ++t) EXPECT_TRUE(InheritsTemplate(t, t)) << t;
    EXPECT_TRUE(InheritsTemplate(3, 5));
    // Template 0 is not in the loop, so this returns only if the walk notices that it has come
    // round.
    EXPECT_FALSE(InheritsTemplate(3, 0));
    EXPECT_FALSE(InheritsTemplate(4, 2));
    EXPECT_FALSE(InheritsTemplate(-1, 0));
}

}  // namespace
}  // namespace tk
