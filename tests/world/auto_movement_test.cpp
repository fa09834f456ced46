// Automatic movement: the codes an actor walks by, where they come from, the
// cell steps and the time left after one, doors in the way, a standing
// actor, and the path searches through the kept grid.

#include "world/auto_movement_fixture.h"

#include "engine/formats/map_buckets.h"
#include "engine/language/builtin_symbols.h"
#include "engine/world/auto_movement.h"
#include "engine/world/path_grid.h"

#include <cmath>
#include <vector>

namespace tk::testing {
namespace {

using Path = std::vector<int32_t>;

// In the order West, North, East, South these give step directions 0, 2, 4 and 6, so directions
// count clockwise from west and the odd numbers are left for the diagonals.
constexpr int32_t West = 0x5, North = MoveCode::StepNorth, East = 0x41, South = MoveCode::StepSouth;

class AutoMovementTest : public MovementTest {
protected:
    // The actor keeps its step, path and clocks from call to call, while the CharacterFrame starts
    // afresh each time; calling this repeatedly therefore plays consecutive frames.
    static CharacterFrame Frame(int32_t actor, int32_t ms) { return Run(RunMovementPass, actor, ms); }
};

TEST_F(AutoMovementTest, APathOfCodesIsWalkedFromItsTopOneCellAFrame) {
    const int32_t a = AddActor(200, 200);
    At(a).Speed = 0.16f;  // one cell of 16 in a frame of 100 ms, with no time left
    // The back of the vector is the top: North is walked first and takes y from 200 to 184, then
    // the two Souths bring it to 200 and 216.
    At(a).Path = {South, South, North};
    std::vector<float> ys;
    for (int frame = 0; frame < 3; ++frame) {
        const CharacterFrame f = Frame(a, 100);
        EXPECT_TRUE(f.Moved);
        ys.push_back(At(a).Y);
    }
    // A step that takes the whole frame leaves no time for the next one.
    EXPECT_EQ(ys, (std::vector<float>{184, 200, 216}));
    EXPECT_EQ(At(a).X, 200);
    EXPECT_TRUE(At(a).Path.empty());
    // With the path used up and no other source of codes set, no new step begins.
    EXPECT_FALSE(Frame(a, 100).StepUnderWay);
}

TEST_F(AutoMovementTest, AFinishedStepHandsTheTimeLeftToTheNextOnceAFrame) {
    // This builds a new map list, so it has to come before AddActor or the actor would be lost.
    UseCellSize(32);
    const int32_t a = AddActor(208, 208);
    At(a).Speed = 0.1f;
    At(a).Path = {North, North, North};
    // 320 ms for the first cell, the 180 ms left walk 18 units of the next.
    CharacterFrame f = Frame(a, 500);
    EXPECT_FLOAT_EQ(At(a).Y, 208 - 32 - 18);
    // The second cell is 32 units long and 18 are walked, which leaves 14 for the next frame.
    EXPECT_FLOAT_EQ(At(a).StepRemaining, 14);
    // A code leaves the path when its step is set up, not when it is finished, so the half-walked
    // second step is already gone from here.
    EXPECT_EQ(At(a).Path.size(), 1u);
    EXPECT_TRUE(f.StepUnderWay);

    // However long the frame, two steps at most.
    At(a).Y = 208, At(a).StepRemaining = 0, At(a).Path = {North, North, North};
    // At 0.1 units a millisecond this is time for 100 units, more than three cells, yet the actor
    // covers just 64.
    f = Frame(a, 1000);
    EXPECT_FLOAT_EQ(At(a).Y, 208 - 64);
    EXPECT_EQ(At(a).Path.size(), 1u);

    // An actor whose box was already moved this frame takes no second step.
    At(a).Y = 208, At(a).StepRemaining = 0, At(a).Path = {North, North, North};
    f = NewFrame(a, 500);
    f.Moved = true;
    // Called directly, because Frame() would build a new frame state and lose the Moved flag set
    // above.
    RunMovementPass(0, a, f);
    // The first step needs 320 of the 500 ms; the 180 ms left over are not spent on a second one.
    EXPECT_FLOAT_EQ(At(a).Y, 208 - 32);
    EXPECT_EQ(At(a).Path.size(), 2u);
}

TEST_F(AutoMovementTest, ADiagonalStepCoversItsLengthOnBothAxes) {
    const int32_t a = AddActor(200, 200);
    At(a).Speed = 0.32f;
    At(a).AutoMoveStyle = 0x20 | MoveCode::Step;  // north-east, a step of 32
    Frame(a, 100);
    // Each axis changes by the full 32 units, not by 32 divided by the square root of 2, so the
    // diagonal way is about 45 units long.
    EXPECT_FLOAT_EQ(At(a).X, 232);
    EXPECT_FLOAT_EQ(At(a).Y, 168);
    EXPECT_GT(At(a).WalkTime, 0);
}

TEST_F(AutoMovementTest, TheCodeComesFromPathThenAISubThenAutoMoveStyleThenRoute) {
    struct Case {
        const char* name;
        bool path, aiSub, autoMove;
        uint8_t canMove;
        bool actionScript;
        int32_t direction;  // of the step set up, -1 none
    };
    // Each row drops the source that won before it, so the next in rank shows by its own
    // direction. The later rows show that a CanMove other than 1, or a running action script,
    // silences all sources but the path.
    const Case cases[] = {
        {"all four", true, true, true, 1, false, 0},
        {"no path", false, true, true, 1, false, 2},
        {"the style", false, false, true, 1, false, 4},
        {"the route alone", false, false, false, 1, false, 6},
        {"cannot move: the path still", true, true, true, 0, false, 0},
        {"cannot move, no path", false, true, true, 0, false, -1},
        {"CanMove other than 1, no path", false, true, true, 255, false, -1},
        {"an action script runs: the path still", true, true, true, 1, true, 0},
        {"an action script runs, no path", false, true, true, 1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Maps[0].Actors.clear();
        const int32_t a = AddActor(200, 200);
        Actor& actor = At(a);
        // One unit a frame leaves 15 of the 16 units to go, so the step set up can still be read
        // after the frame.
        actor.Speed = 0.01f;
        if (c.path) actor.Path = {West};
        if (c.aiSub) actor.AISub = North;
        if (c.autoMove) actor.AutoMoveStyle = East;
        // The route is present in every row. It is read from the front, unlike the path, so its
        // first step is South, direction 6.
        actor.Route = {South, West};
        actor.CanMove = c.canMove;
        if (c.actionScript) {
            EventTrigger action{BuiltInSymbols.TriggerActorAction, {}, {}};
            action.Script.IsRunning = 1;
            // The running action trigger stands second, so a look at the first trigger alone would
            // miss it.
            actor.Triggers = {EventTrigger{BuiltInSymbols.TriggerActorTouchedActor, {}, {}}, action};
        }
        Frame(a, 100);
        if (c.direction < 0) {
            EXPECT_EQ(At(a).StepRemaining, 0);
        } else {
            EXPECT_GT(At(a).StepRemaining, 0);
            EXPECT_EQ(At(a).StepDirection, c.direction);
        }
        // The route's position moves on when the route supplied the step, and stays put when a
        // higher source did.
        EXPECT_EQ(At(a).RoutePosition, c.direction == 6 ? 1 : 0);
    }
}

TEST_F(AutoMovementTest, ADoorThatOpensOnlyTowardTheActorSendsItBackThreeStepsAndReturns) {
    struct Case {
        const char* name;
        uint8_t style;
        int32_t code;
        CollisionBox door;
        Path path;  // after the refusal, top last
    };
    // The actor's body spans y 168 to 192. One cell north it would span 152 to 176 and meet the
    // upper leaf, one cell south 184 to 208 and meet the lower one.
    const CollisionBox above{192, 150, 224, 156, 0, 64}, below{192, 196, 224, 202, 0, 64};
    // Read from the back: three steps away from the door, three to return, and the fourth North is
    // the refused step tried again.
    const Path backFromNorth{North, North, North, North, South, South, South};
    const Case cases[] = {
        {"heading north, opens only downward (4)", 4, North, above, backFromNorth},
        {"heading north, opens only downward (6)", 6, North, above, backFromNorth},
        {"heading north, opens upward", 3, North, above, {North}},
        {"heading south, opens only upward (3)", 3, South, below, {South, South, South, South, North, North, North}},
        {"heading south, opens only upward (5)", 5, South, below, {South, South, South, South, North, North, North}},
        {"heading south, opens downward", 4, South, below, {South}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Maps[0].Actors.clear();
        Door door;
        door.OpenStyle = c.style;
        door.DoorSetIndex = 0;
        door.Box = c.door;  // the leaf of a closed door at (X, Y)
        door.X = float(c.door.x1), door.Y = float(c.door.y1 - 58);
        door.Scripts[1] = Script("Log(\"opened\")");
        Maps[0].Doors = {door};
        BucketDoor(0, 0, false);
        const int32_t a = AddActor(208, 176);
        At(a).Speed = 0.1f;
        // Starts above zero so that the reset by the refused step can be seen.
        At(a).WalkTime = 300;
        At(a).Path = {c.code};
        Frame(a, 100);
        EXPECT_EQ(At(a).Path, c.path);
        // Even a door that opens the right way lets no step begin in this frame; the code stays on
        // the path for a later try.
        EXPECT_EQ(At(a).StepRemaining, 0);
        EXPECT_EQ(At(a).WalkTime, 0);
        EXPECT_EQ(At(a).Y, 176);
        EXPECT_EQ(Maps[0].Doors[0].OpenedBy, a);
        EXPECT_EQ(library.Take(), std::vector<QString>{"opened"});
    }
}

TEST_F(AutoMovementTest, ARandomStepTurnsClockwiseToTheOneFreeWayOrKeepsItsCodeWhenBoxedIn) {
    constexpr int32_t RandomStep = MoveCode::RandomMain | MoveCode::Step;
    for (const bool boxed : {false, true}) {
        SCOPED_TRACE(boxed);
        Maps[0].Actors.clear();
        // The boxes belong to the map and would otherwise pile up from one round to the next.
        Maps[0].BlockingBoxes.clear();
        // The body spans x 196 to 220 and y 200 to 224, clear of all the boxes. A step of 16 west
        // reaches x 180, north y 184, south y 240 and east x 236, each inside its box.
        Block(150, 0, 190, 512);  // west
        Block(0, 150, 512, 195);  // north
        Block(0, 230, 512, 260);  // south
        if (boxed) Block(226, 0, 260, 512);
        const int32_t a = AddActor(208, 208);
        At(a).Speed = 0.01f;
        At(a).Path = {RandomStep};
        // Different seeds vary the random draw, while the outcome has to be the same for each.
        for (uint32_t seed : {1u, 2u, 3u}) {
            SeedRandom(seed);
            At(a).StepRemaining = 0, At(a).X = 208, At(a).Path = {RandomStep};
            Frame(a, 100);
            if (boxed) {
                EXPECT_EQ(At(a).StepRemaining, 0);
                EXPECT_EQ(At(a).Path, Path{RandomStep});
                EXPECT_EQ(At(a).X, 208);
            } else {
                EXPECT_EQ(At(a).StepDirection, 4);
                EXPECT_TRUE(At(a).Path.empty());
                EXPECT_FLOAT_EQ(At(a).X, 209);
            }
        }
    }
}

TEST_F(AutoMovementTest, ALeaderCloseOnBothAxesGivesNoGoalNoWaitAndNoTurn) {
    const int32_t leader = AddActor(240, 240), follower = AddActor(200, 200);
    // The chase tests below use the same value with AIFocusActor as the goal; here FollowActor
    // names it.
    At(follower).AISub = 0x10003;
    At(follower).FollowActor = leader;
    At(follower).Direction = 1;
    Frame(follower, 100);
    EXPECT_EQ(At(follower).StepRemaining, 0);
    EXPECT_EQ(At(follower).WaitTime, 0);
    EXPECT_EQ(At(follower).Direction, 1);
    EXPECT_EQ(At(follower).X, 200);
}

TEST_F(AutoMovementTest, AnActorWithoutSpeedKeepsItsStepAndItsClocks) {
    const int32_t a = AddActor(200, 200);
    At(a).Speed = 0;
    At(a).Path = {North};
    At(a).WalkTime = 50;
    for (int frame = 0; frame < 3; ++frame) {
        const CharacterFrame f = Frame(a, 100);
        EXPECT_TRUE(f.StepUnderWay);  // the driven movement stays off
        EXPECT_FALSE(f.Moved);
    }
    EXPECT_EQ(At(a).Y, 200);
    EXPECT_EQ(At(a).WalkTime, 50);
    // The step is set up in the first frame at its full 16 units and then never shortened.
    EXPECT_EQ(At(a).StepRemaining, 16);
    // A step's time is its length over the speed, and a division by zero must not reach the
    // position.
    EXPECT_TRUE(std::isfinite(At(a).Y));
}

TEST_F(AutoMovementTest, TheChaseSearchesThroughTheKeptPathGrid) {
    const int32_t hunter = AddActor(100, 200), prey = AddActor(420, 200);
    At(hunter).Speed = 0.16f;
    At(hunter).AISub = 0x10003;
    At(hunter).AIFocusActor = prey;
    // The counter is global, so the test compares against its value from before the chase.
    const uint64_t before = KeptPathGrids.Uses;
    // The first frame searches twice, for its own step and for the one after it; the next two
    // frames finish a step and search once each, which makes 4.
    for (int frame = 0; frame < 3; ++frame) Frame(hunter, 100);
    // One search at each step set up (each finished step sets up the next
    // in the same frame), each through the map's kept grid.
    EXPECT_EQ(KeptPathGrids.Uses, before + 4);
    EXPECT_EQ(KeptPathGrids.Kept.size(), 1u);
    EXPECT_EQ(At(hunter).StepDirection, 4);
    EXPECT_GT(At(hunter).X, 100);
    EXPECT_FLOAT_EQ(At(hunter).Direction, 0);  // faces its step east
}

TEST_F(AutoMovementTest, AStepBlockedByItsGoalTouchesBothEveryFrameOrOnlyTheMover) {
    for (const Flag ownTouchOnly : {Flag(0), Flag(-1)}) {
        SCOPED_TRACE(ownTouchOnly);
        GameSettings.LegacyCollisionOnResponsibleActor = ownTouchOnly;
        Maps[0].Actors.clear();
        const int32_t hunter = AddActor(96, 200), prey = AddActor(160, 200);
        At(hunter).Speed = 0.16f;
        At(hunter).WalkTime = 100;
        At(hunter).AISub = 0x10003;
        At(hunter).AIFocusActor = prey;
        At(hunter).Triggers = {{BuiltInSymbols.TriggerActorTouchedActor, {}, Script("Log(\"touched\")")}};
        At(prey).Triggers = {{BuiltInSymbols.TriggerActorTouchedActor, {}, Script("Log(\"met\")")}};
        // Two free steps lead from x 96 to 128. A third would put the hunter's body at x 132 to
        // 156, into the prey's at 148 to 172.
        Frame(hunter, 100);
        Frame(hunter, 100);
        EXPECT_TRUE(library.log.empty());
        EXPECT_EQ(At(hunter).X, 128);
        for (int frame = 0; frame < 2; ++frame) {
            const CharacterFrame f = Frame(hunter, 100);
            // The blocked step stays set up and is tried again in each frame, which is why the
            // touch repeats.
            EXPECT_TRUE(f.StepUnderWay);
            EXPECT_EQ(At(hunter).X, 128);
            EXPECT_EQ(At(hunter).WalkTime, 0);  // the prey is solid
            // With the setting off the prey's script runs first and then the hunter's; with it on,
            // just the hunter's. Each script gets the other actor as the one it is about.
            ASSERT_EQ(library.log.size(), ownTouchOnly != 0 ? 1u : 2u);
            if (ownTouchOnly == 0) {
                EXPECT_EQ(library.log[0].text, "met");
                EXPECT_EQ(library.log[0].actor, hunter);
            }
            EXPECT_EQ(library.log.back().text, "touched");
            EXPECT_EQ(library.log.back().actor, prey);
            library.log.clear();
        }
    }
}

}  // namespace
}  // namespace tk::testing
