// The character system's frame: which actors it visits and in which order,
// which steps each gets, the clocks every actor keeps, and the walk staying
// sound while scripts add and remove actors.

#include "world/auto_movement_fixture.h"
#include "world/inventory_fixture.h"

#include "engine/hooks/ports.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/symbol_table.h"
#include "engine/model/script_state.h"
#include "engine/script/value_ops.h"
#include "engine/world/character_ai.h"
#include "engine/world/character_system.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/update_systems.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

// Step() logs the LoopStep it runs in; Spawn() appends an actor of team 1
// beside the caller; Clear() empties the caller's map of actors.
class StepLibrary : public LoggingLibrary {
public:
    // Commands are matched by interned symbol, and whatever is not one of the three goes on to
    // LoggingLibrary, so other script commands keep their usual handling.
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                             int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                             bool discardResult) override {
        const int32_t map = TopFrame().MapIndex;
        if (symbol == InternSymbol(u"Step")) {
            log.push_back({QStringLiteral("step %1").arg(LoopStep), map, TopFrame().Related[RelatedActor]});
        } else if (symbol == InternSymbol(u"Spawn")) {
            // The reference is taken after the list has grown. Growth can move the stored actors,
            // so a reference held by the walk across this script call would no longer be valid.
            Actor& a = Maps[map].Actors.emplace_back();
            a.X = 60, a.Y = 60, a.TeamIndex = 1;
        } else if (symbol == InternSymbol(u"Clear")) {
            Maps[map].Actors.clear();
            // clear() alone keeps the storage; asking for its release as well makes a stale actor
            // reference in the walk more likely to show up.
            Maps[map].Actors.shrink_to_fit();
        } else {
            LoggingLibrary::AccessGlobalCommand(symbol, object, arguments, lastArgument, result, isSet, newValue,
                                                discardResult);
        }
    }
};

class CharacterSystemTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        EnginePorts ports;
        ports.library = &steps;
        InstallPorts(ports);
        Teams.resize(2);
        // Each team is at 1 with itself and -1 with the other, which lets the guard and the enemy
        // sight each other as foes.
        Teams[0].Relations = {1, -1};
        Teams[1].Relations = {-1, 1};
    }
    // Gives the frame clock and the pass clock the same length; a test that must tell them apart
    // sets both itself and calls CharacterSystem directly.
    static void Frame(int32_t ms) {
        FrameElapsed = ms;
        StepElapsed = ms;
        CharacterSystem(0);
    }
    // An AI guard of team 0 facing east whose sighting logs "saw" and its step.
    static int32_t AddGuard(float x, float y) {
        const int32_t i = AddActor(x, y);
        Actor& a = At(i);
        a.TeamIndex = 0;
        a.AIFlags = AIEnable;
        a.Triggers = {Logs(BuiltInSymbols.TriggerActorSawEnemy, "saw")};
        a.Triggers.push_back(Logs(BuiltInSymbols.TriggerActorSawEnemy, "x"));
        // Replaces the script that would log "x", so one sighting logs "saw" and then the step.
        // This trigger stays last in the list, where a test can swap its script through back().
        a.Triggers.back().Script = Script("Step()");
        return i;
    }
    // Leaves AIFlags alone, so a test that wants the enemy to think as well must set AIEnable. The
    // index is returned because a reference might not survive the next actor added.
    static int32_t AddEnemy(float x, float y) {
        const int32_t i = AddActor(x, y);
        At(i).TeamIndex = 1;
        return i;
    }

    StepLibrary steps;
};

TEST_F(CharacterSystemTest, EachActorTakesAllItsStepsBeforeTheNextAndTheAIThinksInStepThirteen) {
    const int32_t guard = AddGuard(40, 100);
    // Half over the map's west edge.
    At(guard).Triggers.push_back(Logs(BuiltInSymbols.TriggerActorCrossedMapEdge, "edge 0"));
    At(guard).X = 6;
    const int32_t enemy = AddEnemy(120, 100);
    At(enemy).AIFlags = AIEnable;
    At(enemy).Direction = Pi;  // facing the guard
    At(enemy).Triggers = {Logs(BuiltInSymbols.TriggerActorSawEnemy, "saw 1")};
    // A value the walk must overwrite, so the 0 checked after the frame proves a reset.
    LoopStep = 99;
    Frame(20);
    // "edge 0" comes from a later step of the guard, yet precedes the enemy's "saw 1". Running
    // each step across all actors would put both sightings before the edge.
    EXPECT_EQ(steps.Take(), (std::vector<QString>{"saw", "step 13", "edge 0", "saw 1"}));
    EXPECT_EQ(LoopStep, 0);
    EXPECT_EQ(At(guard).AIFocusActor, enemy);
    EXPECT_EQ(At(enemy).AIFocusActor, guard);
}

TEST_F(CharacterSystemTest, TheCharacterSlotRunsTheSystem) {
    InstallWorldSystems();
    AddGuard(40, 100);
    AddEnemy(120, 100);
    FrameElapsed = 20;
    RunSystem(SystemSlot::Character, 0);
    EXPECT_EQ(LoopPhase, QStringLiteral("Character System"));
    EXPECT_EQ(steps.Take(), (std::vector<QString>{"saw", "step 13"}));
}

TEST_F(CharacterSystemTest, OnlyNormalOrJumpingActorsThatMayMoveThinkAndOnlyNearAViewer) {
    struct Case {
        const char* what;
        int32_t lifeState;
        uint8_t canMove;
        int32_t vehicle;
        float processingRadius;
        bool thinks;
    };
    // Each row after the first changes one field of the normal case. CanMove is a byte, so -1 is
    // written as 255, and a processing radius of 0 excludes nobody.
    const Case cases[] = {
        {"normal", 0, 1, -1, 0, true},
        {"jumping", 1, 1, -1, 0, true},
        {"dying", 2, 1, -1, 0, false},
        {"dead", 3, 1, -1, 0, false},
        {"CanMove -1", 0, 255, -1, 0, false},
        {"riding a vehicle", 0, 1, 1, 0, false},
        {"far from every viewer", 0, 1, -1, 100, false},
    };
    for (const Case& c : cases) {
        Maps[0].Actors.clear();
        const int32_t guard = AddGuard(40, 100);
        AddEnemy(120, 100);
        // Taken only after the enemy is added, since adding an actor can move the guard.
        Actor& g = At(guard);
        g.LifeState = c.lifeState, g.CanMove = c.canMove, g.InVehicle = c.vehicle;
        g.AliveTime = 0, g.HopTime = 1000, g.WalkTime = 50;
        GameSettings.ProcessingRadius = c.processingRadius;
        Frame(20);
        EXPECT_EQ(At(guard).AIFocusActor >= 0, c.thinks) << c.what;
        // Every actor keeps its clocks.
        EXPECT_EQ(At(guard).AliveTime, 20) << c.what;
        EXPECT_EQ(At(guard).HopTime, 980) << c.what;
        if (c.canMove != 1) {
            EXPECT_EQ(At(guard).WalkTime, 0) << c.what;
        }
        steps.log.clear();
    }
    // The last case leaves the radius at 100, and the setting is global.
    GameSettings.ProcessingRadius = 0;
}

TEST_F(CharacterSystemTest, PopupRisesFallsAndBouncesAtHalfItsSpeed) {
    const int32_t a = AddActor(100, 100);
    At(a).HopTime = 1500, At(a).HopVelocity = 0.28f, At(a).HopHeight = 0;
    Frame(100);
    EXPECT_EQ(At(a).HopTime, 1400);
    // Speed drops by 0.06272 per 100 ms before the height moves: 0.28 becomes 0.21728, which lifts
    // the actor 21.728. The next frame adds 15.456, giving 37.184.
    EXPECT_NEAR(At(a).HopVelocity, 0.21728f, 1e-6);
    EXPECT_NEAR(At(a).HopHeight, 21.728f, 1e-4);
    Frame(100);
    EXPECT_NEAR(At(a).HopHeight, 37.184f, 1e-4);
    // Falling through height 0 it bounces.
    At(a).HopHeight = 1, At(a).HopVelocity = -0.2f;
    // The speed falls to -0.26272, which would carry the height from 1 to below 0. The height is
    // held at 0 and the speed turns upward at half, 0.13136.
    Frame(100);
    EXPECT_FLOAT_EQ(At(a).HopHeight, 0);
    EXPECT_NEAR(At(a).HopVelocity, 0.13136f, 1e-6);
    // Spent, it stands.
    At(a).HopTime = 0, At(a).HopHeight = 5;
    Frame(100);
    EXPECT_FLOAT_EQ(At(a).HopHeight, 5);
}

TEST_F(CharacterSystemTest, PosesFlashesAndTheHurtClockRunOnTheirOwnTerms) {
    const int32_t a = AddActor(100, 100);
    At(a).PosePlaying = true, At(a).PoseDuration = -1, At(a).PoseTime = 0;
    At(a).TimeSinceHurt = -1;
    // The flash counts the pass's time, not the frame's.
    At(a).FlashPeriod = 250, At(a).FlashRepeat = 1;
    StepElapsed = 100;
    // The third pass reaches 300, beyond the period of 250, and the clock restarts at 0 rather
    // than keeping the extra 50. The pose meanwhile gains 40 a frame, 160 in all.
    for (const int32_t expected : {100, 200, 0, 100}) {
        FrameElapsed = 40;
        CharacterSystem(0);
        EXPECT_EQ(At(a).FlashTime, expected);
    }
    EXPECT_EQ(At(a).FlashPeriod, 250);
    EXPECT_TRUE(At(a).PosePlaying) << "a pose of negative length plays until stopped";
    EXPECT_EQ(At(a).PoseTime, 160);
    // At -1 the hurt clock stands still; set to 0 below, it counts the frame's 40 ms.
    EXPECT_EQ(At(a).TimeSinceHurt, -1);
    At(a).TimeSinceHurt = 0;
    At(a).FlashRepeat = 0, At(a).FlashTime = 200;
    At(a).PoseDuration = 0, At(a).PoseTime = 0;
    // StepElapsed is still 100, so the flash goes from 200 past 250 and, with no repeat, clears
    // its time and period.
    CharacterSystem(0);
    EXPECT_EQ(At(a).FlashTime, 0);
    EXPECT_EQ(At(a).FlashPeriod, 0) << "a single flash ends";
    EXPECT_FALSE(At(a).PosePlaying) << "a pose of length 0 ends on its first frame";
    EXPECT_EQ(At(a).TimeSinceHurt, 40);
}

TEST_F(CharacterSystemTest, ActorsAddedDuringTheFrameWaitAndAnEmptiedListEndsTheWalk) {
    const int32_t guard = AddGuard(40, 100);
    At(guard).Triggers.push_back(Logs(BuiltInSymbols.TriggerActorSawEnemy, "spawn"));
    At(guard).Triggers.back().Script = Script("Spawn()");
    AddEnemy(120, 100);
    Frame(20);
    ASSERT_EQ(Maps[0].Actors.size(), 3u);
    EXPECT_EQ(At(2).AliveTime, 0) << "added during the frame, it waits for the next";
    Frame(20);
    EXPECT_EQ(At(2).AliveTime, 20);

    Maps[0].Actors.clear();
    const int32_t clearing = AddGuard(40, 100);
    // Swaps the guard's Step() for Clear(), which empties the list while the guard is still taking
    // its steps.
    At(clearing).Triggers.back().Script = Script("Clear()");
    AddEnemy(120, 100);
    // With two enemies behind the guard, a walk trusting its starting count would go on to actors
    // that are gone.
    AddEnemy(140, 100);
    Frame(20);
    EXPECT_TRUE(Maps[0].Actors.empty());
    EXPECT_EQ(LoopStep, 0);
}

}  // namespace
}  // namespace tk::testing
