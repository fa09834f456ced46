// The actor table's walking, path, wait, AI and nearest-actor names through
// AccessObjectProperty, and a script that walks a character and waits for
// its arrival through the compiler, the executor and the world's frames.

#include "objects/actor_motion_world.h"
#include "world/shown_map.h"

#include "engine/base/settings.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/path_grid.h"

namespace tk::testing {
namespace {

// A walk toward another map goes on as Position.
void RegisterMotionTables() {
    // The "Nowhere" row and the Yard test need this table beside the path table: Goto with a map
    // other than the actor's own hands over to Position, and what those tests expect is Position's
    // cell centring and its error for a map it cannot find.
    RegisterActorPositionProperties();
    RegisterActorPathProperties();
}

// Run tears the world down and builds it anew before each row, so nothing a prepare or a check
// writes reaches the next row. The tests that call Access directly work on the one world made by
// SetUp, with movement cells of 16.
class ActorPathTest : public ActorMotionTest {
protected:
    ActorPathTest() : ActorMotionTest(RegisterMotionTables) {}
};

// Lets a row write the expected list in braces: Texts({"Down", "Down", "Down"}) makes three
// QStrings and moves the list into the Variant.
Variant Texts(std::vector<QString> texts) { return Variant(std::move(texts)); }

// Walls around the cells of 16 from (272, 272) to (384, 384).
void WallInMiddle() { WallIn(KeepMap, 17, 17, 23, 23); }

// Every stored code a step south.
void WalksSouth() {
    // An empty path would pass the loop below without one comparison, so it has to fail here
    // first. The ASSERT leaves only this function; Run still goes on to its next row.
    ASSERT_FALSE(Guard().Path.empty());
    for (int32_t code : Guard().Path) EXPECT_EQ(code, PathStepCode(6));
}

// The text holds the actor's place at the call as well as the point asked for, so it fits only
// while the fixture puts Guard at (32, 48).
const QString CannotReach = QStringLiteral("\"Character Guard\" cannot walk from (32, 48) to (320, 320).");

// Guard starts at (32, 48), which is cell (2, 3) in cells of 16. The point (32, 112) is in cell
// (2, 7), straight south, and (32, 96) is three cells away, hence three times "Down". The point
// (36, 50) is in the start cell itself, so that path is empty. The point (320, 320) is in cell
// (20, 20), inside the ring of WallInMiddle, and cannot be reached from outside.
TEST_F(ActorPathTest, Walking) {
    // After the name a row gives arguments, isSet, value, answer, error, check and prepare, in
    // that order. Run compares the error text even when a row leaves it out, so "Goto2 swallows a
    // bad keyword" also asserts that nothing is raised. A path is stored with its first step at
    // the end, which is why the closing turn is looked for at front(). The PathWalk rows preset a
    // step in direction 2, north, so that a path overwritten with steps south would show.
    Run({
        {"Goto stores the path toward the point", CharacterOf(GuardActor), "Goto",
         {Text("Keep"), Long(32), Long(112), Long(0), Text("")}, false, {}, {}, {}, WalksSouth},
        {"a final direction turns the actor at the end", CharacterOf(GuardActor), "Goto",
         {Text("Keep"), Long(32), Long(112), Long(0), Text("right")}, false, {}, {}, {},
         [] { EXPECT_EQ(Guard().Path.front(), PathFaceCode(4)); }},
        {"Goto walks on the actor's own level", CharacterOf(GuardActor), "Goto",
         {Text("Keep"), Long(32), Long(112), Long(1000), Text("")}, false, {}, {}, {}, WalksSouth},
        {"Goto raises the path error", CharacterOf(GuardActor), "Goto",
         {Text("Keep"), Long(320), Long(320), Long(0), Text("")}, false, {}, {}, CannotReach, {}, WallInMiddle},
        {"Goto2 answers 0 for an unreachable point", CharacterOf(GuardActor), "Goto2",
         {Text("Keep"), Long(320), Long(320), Long(0), Text(""), Text("no")}, false, {}, Long(0), {},
         [] { EXPECT_TRUE(Guard().Path.empty()); }, WallInMiddle},
        {"and 1 for a reachable one", CharacterOf(GuardActor), "Goto2",
         {Text("Keep"), Long(32), Long(112), Long(0), Text(""), Text("no")}, false, {}, Long(1), {}, WalksSouth},
        {"Goto2 swallows a bad keyword", CharacterOf(GuardActor), "Goto2",
         {Text("Keep"), Long(32), Long(112), Long(0), Text("sideways"), Text("no")}, false, {}, Long(0)},
        {"GotoClose walks as near as it can", CharacterOf(GuardActor), "GotoClose",
         {Text("Keep"), Long(320), Long(320), Long(0), Text(""), Text("no")}, false, {}, {}, {},
         [] { EXPECT_FALSE(Guard().Path.empty()); }, WallInMiddle},
        {"a map not loaded goes through Position and its error", CharacterOf(GuardActor), "Goto",
         {Text("Nowhere"), Long(96), Long(48), Long(0), Text("")}, false, {}, {},
         QStringLiteral("Map file \"Nowhere.qmp\" cannot be found.")},
        {"DirectionWalk names the first step", CharacterOf(GuardActor), "DirectionWalk",
         {Long(32), Long(160), Long(0), Text("no")}, false, {}, Text("Down"), {},
         [] { EXPECT_TRUE(Guard().Path.empty()); }},
        {"and answers \"\" when there is none", CharacterOf(GuardActor), "DirectionWalk",
         {Long(32), Long(48), Long(0), Text("no")}, false, {}, Variant(QString()), {}, {},
         [] {
             // The ring closes in cells 19 and 20, the units 304 to 336. Guard at 320 stands in
             // the middle with its box starting at 308, so it fits inside but finds no way out to
             // (32, 48).
             WallIn(KeepMap, 19, 19, 20, 20);
             Guard().X = Guard().Y = 320;
             // X and Y were written directly, so the collision data still has the actor at its old
             // place until it is entered again.
             RegisterActorCollision(KeepMap, GuardActor);
         }},
        {"PathWalk lists the steps and keeps the actor's path", CharacterOf(GuardActor), "PathWalk",
         {Long(32), Long(96), Long(0), Text("no")}, false, {},
         Texts({"Down", "Down", "Down"}), {},
         [] { EXPECT_EQ(Guard().Path, std::vector<int32_t>{PathStepCode(2)}); },
         [] { Guard().Path = {PathStepCode(2)}; }},
        {"PathWalk toward its own cell is empty", CharacterOf(GuardActor), "PathWalk",
         {Long(36), Long(50), Long(0), Text("no")}, false, {}, Texts({}), {},
         [] { EXPECT_EQ(Guard().Path, std::vector<int32_t>{PathStepCode(2)}); },
         [] { Guard().Path = {PathStepCode(2)}; }},
    });
}

TEST_F(ActorPathTest, GotoTowardAnotherMapMovesThereAtOnce) {
    const int32_t yard = AddYard();
    // The target map differs from the actor's, so no path is searched: the actor is placed at the
    // centre of the cell, 64 + 16 = 80 on both axes.
    Access(CharacterOf(GuardActor), "Goto", false, {}, {Text("Yard"), Long(64), Long(64), Long(0), Text("")});
    ASSERT_EQ(Maps[yard].Actors.size(), 1u);
    EXPECT_EQ(Maps[yard].Actors[0].X, 80.0f);
    EXPECT_EQ(Maps[yard].Actors[0].Y, 80.0f);
    EXPECT_TRUE(Maps[yard].Actors[0].Path.empty()) << "no walk";
    // The record in the Keep is marked, not erased, so the index behind Guard() still finds it,
    // with its old X.
    EXPECT_EQ(Guard().NonExistent, 1);
    EXPECT_EQ(Guard().X, 32.0f);
}

// WaitMove does not block by itself. It answers a signal value that describes what to wait for,
// and whoever runs the script has to act on it; the script test at the end of this file goes
// through that whole path.
TEST_F(ActorPathTest, WaitMoveSignalsAWaitForThisActor) {
    const ScriptValue result = Access(CharacterOf(ScoutActor), "WaitMove", false);
    EXPECT_EQ(result.ObjectType, ObjectType::Signal);
    std::vector<Variant> expected;
    // The order of the elements matters: the fourth is the actor's index and the sixth its map.
    // The others do not come from the target here.
    for (int32_t element : {0, 1, 0, ScoutActor, 0, KeepMap, -1, -1, -1}) expected.emplace_back(element);
    EXPECT_EQ(result.Value, Variant(expected));
}

TEST_F(ActorPathTest, AIAndItsTarget) {
    // Gives all four fields values that differ from their reset ones, so that a row can tell a
    // field that was reset from one that was left alone.
    const auto aiOn = [] {
        Guard().AIFlags = 3;
        Guard().AIState = 2;
        Guard().AISub = 77;
        Guard().AIFocusActor = ScoutActor;
    };
    // Reading the target has three outcomes besides a plain name: -1 means no target and reads as
    // "", an index past the end of the actor list raises an error, and AIFocusChar raises one when
    // the target's name lacks the "Character " prefix, as Cart's does.
    Run({
        {"AIEnable on resets the state, the movement command and the target", CharacterOf(GuardActor), "AIEnable", {},
         true, Text("yes"), {}, {},
         [] {
             // Flags of 3 stay 3: switching on leaves the second bit as it was.
             EXPECT_EQ(Guard().AIFlags, 3);
             EXPECT_EQ(Guard().AIState, 0);
             EXPECT_EQ(Guard().AISub, 0);
             EXPECT_EQ(Guard().AIFocusActor, -1);
         },
         aiOn},
        {"AIEnable off keeps the target", CharacterOf(GuardActor), "AIEnable", {}, true, Text("no"), {}, {},
         [] {
             // Only the lowest bit is the switch: 3 without it is 2, and the second bit survives.
             EXPECT_EQ(Guard().AIFlags, 2);
             EXPECT_EQ(Guard().AIState, 0);
             EXPECT_EQ(Guard().AISub, 0);
             // Unlike switching on, switching off leaves AIFocusActor alone, while the state and
             // AISub are reset in both cases.
             EXPECT_EQ(Guard().AIFocusActor, ScoutActor);
         },
         aiOn},
        {"AIEnable reads 1 or 0", CharacterOf(GuardActor), "AIEnable", {}, false, {}, Variant(int16_t{1}), {}, {},
         aiOn},
        {"AIState is bound", CharacterOf(GuardActor), "AIState", {}, true, Long(4), {}, {},
         [] { EXPECT_EQ(Guard().AIState, 4); }},
        {"AIFocusActor \"\" clears the target", CharacterOf(GuardActor), "AIFocusActor", {}, true, Variant(QString()),
         {}, {}, [] { EXPECT_EQ(Guard().AIFocusActor, -1); }, aiOn},
        {"AIFocusChar names a character", CharacterOf(GuardActor), "AIFocusChar", {}, true, Text("Scout"), {}, {},
         [] {
             EXPECT_EQ(Guard().AIFocusActor, ScoutActor);
             // Naming a target does more than store its index: it also moves the state to 1.
             EXPECT_EQ(Guard().AIState, 1);
         }},
        {"AIFocusActor reads the target map-qualified", CharacterOf(GuardActor), "AIFocusActor", {}, false, {},
         Text("|Keep:Character Scout"), {}, {}, aiOn},
        {"AIFocusChar reads the target's bare name", CharacterOf(GuardActor), "AIFocusChar", {}, false, {},
         Text("Scout"), {}, {}, aiOn},
        {"AIFocusChar of a vehicle target", CharacterOf(GuardActor), "AIFocusChar", {}, false, {}, {},
         QStringLiteral("Cannot identify \"Vehicle Cart\" as a character, since the scripting ID does not begin with "
                        "'Character '."),
         {}, [] { Guard().AIFocusActor = CartActor; }},
        {"a target no longer on the map", CharacterOf(GuardActor), "AIFocusActor", {}, false, {}, {},
         QStringLiteral("The index given to AIFocusActor is out of range."), {},
         [] { Guard().AIFocusActor = 9; }},
        {"no target reads \"\"", CharacterOf(GuardActor), "AIFocusActor", {}, false, {}, Variant(QString())},
    });
}

TEST_F(ActorPathTest, TheNearestActor) {
    // The twin stands as near to the guard as the scout does, later in the list.
    const auto twin = [] {
        // Guard is at X 32 and Scout at X 80, so X -16 puts the copy 48 away on the other side.
        // The push_back places it behind Scout in the list, which is what decides the tie.
        Actor other = Scout();
        other.Name = QStringLiteral("Character Twin");
        other.X = -16;
        Maps[KeepMap].Actors.push_back(other);
    };
    // Gives Cart alone a template with a name. Without a template name ClosestActor finds Scout,
    // so the row that asks for "Wagon" shows that nearer actors of other templates are passed
    // over.
    const auto wagon = [] {
        ActorTemplates.resize(1);
        ActorTemplates[0].Name = QStringLiteral("Wagon");
        Cart().TemplateIndex = 0;
    };
    // ClosestChar answers the bare name and ClosestActor the name with its map, as in
    // "|Keep:Character Scout". Two rows capture twin by reference, which holds because Run has
    // finished before this function's locals go.
    Run({
        {"ClosestChar of two at the same distance is the earlier", CharacterOf(GuardActor), "ClosestChar", {}, false,
         {},
         Text("Scout"), {}, {}, twin},
        {"an absent character does not count", CharacterOf(GuardActor), "ClosestChar", {}, false, {}, Text("Twin"), {},
         {}, [&] {
             // The copy must be made first: taken after the next line, it would be marked absent
             // as well and no character would be left to find.
             twin();
             Scout().NonExistent = 1;
         }},
        {"a name led by a tab is no character's", CharacterOf(GuardActor), "ClosestChar", {}, false, {}, Text("Twin"),
         {}, {}, [&] {
             twin();
             // The prefix has to start at the first character, so the leading tab takes Scout out
             // of the search although "Character " follows. Here too the copy is made before the
             // change.
             Scout().Name = QStringLiteral("\tCharacter Scout");
         }},
        {"no other character", CharacterOf(GuardActor), "ClosestChar", {}, false, {}, Variant(QString()), {}, {},
         [] { Scout().Name = QStringLiteral("Vehicle Scout"); }},
        {"ClosestActor of any template", CharacterOf(GuardActor), "ClosestActor", {Text("")}, false, {},
         Text("|Keep:Character Scout")},
        {"ClosestActor of a template", CharacterOf(GuardActor), "ClosestActor", {Text("Wagon")}, false, {},
         Text("|Keep:Vehicle Cart"), {}, {}, wagon},
    });
}

// Goto and WaitMove in a script: it waits until the frames have walked the
// guard to the point, then goes on.
TEST_F(ActorPathTest, AScriptWaitsUntilTheWalkArrives) {
    AppendInterfaceShowing(KeepMap);
    // The third statement is the marker: AIState becomes 9 only if the script gets past WaitMove.
    RunScript("Char(\"Guard\").Goto(\"Keep\", 32, 112, 0, \"\")|Char(\"Guard\").WaitMove|"
              "SET Char(\"Guard\").AIState = 9");
    ASSERT_EQ(FirstErrorLine(), QString());
    // The one entry is the script suspended at WaitMove. The loop below takes an empty list as the
    // sign that it has resumed.
    ASSERT_EQ(CallBacks.size(), 1u);
    ASSERT_FALSE(Guard().Path.empty());
    int frames = 0;
    // The limit of 500 frames ends the test with a failure instead of a hang if the walk never
    // arrives.
    for (; !CallBacks.empty() && frames < 500; ++frames) {
        EXPECT_EQ(Guard().AIState, 0) << "went on before the walk ended, frame " << frames;
        // Fixed times make the walk advance by the same amount in each frame, whatever the real
        // clock says.
        FrameElapsed = StepElapsed = 20;
        UpdateFrame();
    }
    EXPECT_EQ(FirstErrorLine(), QString());
    ASSERT_TRUE(CallBacks.empty()) << "resumed";
    // A script that resumed at once would also leave the list empty; the count shows that the walk
    // took several frames.
    EXPECT_GT(frames, 2);
    EXPECT_EQ(Guard().AIState, 9);
    // It resumed once the last step was walked, not when it was taken.
    EXPECT_TRUE(Guard().Path.empty());
    EXPECT_LE(Guard().StepRemaining, 0.0f);
}

}  // namespace
}  // namespace tk::testing
