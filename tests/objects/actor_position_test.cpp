// The actor table's position and movement names through AccessObjectProperty:
// placing on the same and on another map, the floor, the collision test,
// facing, the movement inputs and physics, and scripted steps at several
// cell sizes.

#include "objects/actor_motion_world.h"

#include "engine/base/conversions.h"
#include "engine/hooks/ports.h"
#include "engine/load/world_port.h"
#include "engine/objects/object_properties.h"
#include "engine/world/path_grid.h"

#include <cmath>

namespace tk::testing {
namespace {

// Registers the position table alone, so these tests do not lean on the path names. As with the
// path tests, Run gives each row a fresh world.
class ActorPositionTest : public ActorMotionTest {
protected:
    ActorPositionTest() : ActorMotionTest(RegisterActorPositionProperties) {}
};

// Makes the Variant hold a single even when a whole number is written: Single(200) converts 200 to
// 200.0f first, where Long(200) would hold an integer.
Variant Single(float v) { return Variant(v); }

// Direction d faces d x pi/4 - pi, in single precision.
constexpr float North = 2 * 0.7853982f - 3.1415927f, South = 6 * 0.7853982f - 3.1415927f;

TEST_F(ActorPositionTest, PlacingOnItsOwnMap) {
    // Position of a character adds half a cell of 32 to each axis: 0 becomes 16, and (64, 96)
    // becomes (80, 112). Vehicles, dynamic objects, Position2 and Position3 take the coordinates
    // as given. Run calls a row's check even after an expected error; the "Nowhere" row uses this
    // to show that X is already 16 when the map name fails, so a failed Position does not put the
    // actor back.
    Run({
        {"a character goes to the centre of the cell and keeps its facing without a direction",
         CharacterOf(GuardActor), "Position", {Text("Keep"), Long(0), Long(0), Long(0), Text("")}, false, {}, {}, {},
         [] {
             EXPECT_EQ(Guard().X, 16.0f);
             EXPECT_EQ(Guard().Y, 16.0f);
             // 1.25 is no multiple of pi/4, so a turn to any of the eight named directions would
             // show here.
             EXPECT_EQ(Guard().Direction, 1.25f);
         },
         [] { Guard().Direction = 1.25f; }},
        {"a direction turns it", CharacterOf(GuardActor), "Position",
         {Text("Keep"), Long(64), Long(96), Long(2), Text("up")}, false, {}, {}, {},
         [] {
             EXPECT_EQ(Guard().X, 80.0f);
             EXPECT_EQ(Guard().Y, 112.0f);
             EXPECT_EQ(Guard().Z, 2.0f);
             EXPECT_EQ(Guard().Direction, North);
         }},
        {"the move clears its path and pending action and enters its box", CharacterOf(GuardActor), "Position",
         {Text("Keep"), Long(64), Long(96), Long(0), Text("")}, false, {}, {}, {},
         [] {
             EXPECT_TRUE(Guard().Path.empty());
             EXPECT_EQ(Guard().ActionRequest, 0);
             // The box must follow the actor: the default shape reaches 12 to the left of its
             // centre, so the edge belongs at 68. A box left at the old place would make collision
             // tests answer for where the actor was.
             EXPECT_EQ(Guard().BodyBox.x1, 80 - 12);
         },
         [] {
             Guard().Path = {PathStepCode(4)};
             Guard().ActionRequest = -1;
         }},
        {"a vehicle takes its place as given, its angle in radians, and keeps its height", VehicleOf(CartActor),
         "Position", {Text("Keep"), Long(40), Long(50), Single(1.5f)}, false, {}, {}, {},
         [] {
             EXPECT_EQ(Cart().X, 40.0f);
             EXPECT_EQ(Cart().Y, 50.0f);
             // This form has no height argument, the fourth value being the angle, so the 7 set
             // beforehand has to remain.
             EXPECT_EQ(Cart().Z, 7.0f);
             EXPECT_EQ(Cart().Direction, 1.5f);
         },
         [] { Cart().Z = 7; }},
        {"a dynamic object takes x, y and z and names no map",
         {ObjectType::DynamicObject, Variant(GuardActor), KeepMap},
         "Position", {Long(5), Long(6), Long(7)}, false, {}, {}, {},
         [] {
             // The map comes from the target value itself, so the arguments begin with x. Nothing
             // is centred: 5 stays 5, although the record is the same one a character target would
             // reach.
             EXPECT_EQ(Guard().X, 5.0f);
             EXPECT_EQ(Guard().Y, 6.0f);
             EXPECT_EQ(Guard().Z, 7.0f);
         }},
        {"Position2 without its height keeps height and facing", CharacterOf(GuardActor), "Position2",
         {Text("Keep"), Long(100), Long(120), Text("false"), Long(9), Text("down")}, false, {}, {}, {},
         [] {
             EXPECT_EQ(Guard().X, 100.0f);
             EXPECT_EQ(Guard().Y, 120.0f);
             // With "false" in fourth place both values after it are ignored: neither the height 9
             // nor "down" arrives. The next row passes the same values with "yes" and gets both.
             EXPECT_EQ(Guard().Z, 0.0f);
             EXPECT_EQ(Guard().Direction, 0.0f);
         }},
        {"Position2 with its height takes height and direction", CharacterOf(GuardActor), "Position2",
         {Text("Keep"), Long(100), Long(120), Text("yes"), Long(9), Text("down")}, false, {}, {}, {},
         [] {
             EXPECT_EQ(Guard().Z, 9.0f);
             EXPECT_EQ(Guard().Direction, South);
         }},
        {"Position2 of a vehicle takes its angle in radians", VehicleOf(CartActor), "Position2",
         {Text("Keep"), Long(100), Long(120), Long(1), Long(9), Single(0.5f)}, false, {}, {}, {},
         [] { EXPECT_EQ(Cart().Direction, 0.5f); }},
        {"Position3 takes x, y, z and an angle", CharacterOf(GuardActor), "Position3",
         {Text("Keep"), Long(1), Long(2), Long(3), Text("yes"), Single(2.5f)}, false, {}, {}, {},
         [] {
             EXPECT_EQ(Guard().X, 1.0f);
             EXPECT_EQ(Guard().Y, 2.0f);
             EXPECT_EQ(Guard().Z, 3.0f);
             EXPECT_EQ(Guard().Direction, 2.5f);
         }},
        {"a map that does not resolve fails after the place changed", CharacterOf(GuardActor), "Position",
         {Text("Nowhere"), Long(0), Long(0), Long(0), Text("")}, false, {}, {},
         QStringLiteral("Map file \"Nowhere.qmp\" cannot be found."),
         [] { EXPECT_EQ(Guard().X, 16.0f); }},
        {"X set enters the new box", CharacterOf(GuardActor), "X", {}, true, Single(200), {}, {},
         [] {
             EXPECT_EQ(Guard().X, 200.0f);
             // Setting a single coordinate has to enter the box again too, here with its left edge
             // at 188.
             EXPECT_EQ(Guard().BodyBox.x1, 200 - 12);
         }},
        {"X of a team sets every member", TeamOf(), "X", {}, true, Single(90), {}, {},
         [] {
             // One set on a team reaches both members, Guard and Scout, with the same value.
             EXPECT_EQ(Guard().X, 90.0f);
             EXPECT_EQ(Scout().X, 90.0f);
         }},
        {"Y reads as a single", CharacterOf(GuardActor), "Y", {}, false, {}, Single(48)},
        {"Map reads the map's name", CharacterOf(GuardActor), "Map", {}, false, {}, Text("Keep")},
        {"Map cannot be set", CharacterOf(GuardActor), "Map", {}, true, Text("Keep"), {},
         QStringLiteral("You cannot change the map this way.")},
        {"Floor reads the perceived floor", CharacterOf(GuardActor), "Floor", {}, false, {}, Single(12.5f), {}, {},
         [] { Guard().Floor = 12.5f; }},
        {"Floor cannot be set", CharacterOf(GuardActor), "Floor", {}, true, Long(3), {},
         QStringLiteral("You cannot change the percieved level of the floor.")},
        {"InMap is a flag byte", CharacterOf(GuardActor), "InMap", {}, true, Text("yes"), {}, {},
         [] { EXPECT_EQ(Guard().InMap, 1); }},
    });
}

// MoveActorToMap as the world provides it, with what the target map's
// preparation may do meanwhile: its scripts add actors to the map left.
class CrowdingWorld : public NullWorldPort {
public:
    // Adding 200 actors forces the Keep's actor list to grow and move in memory in the middle of
    // the placing. A reference or pointer to the old record held across this call would dangle,
    // while an index stays right because the new actors go in at the end.
    void PrepareMap(int32_t, bool) override {
        for (int k = 0; k < 200; ++k) Maps[KeepMap].Actors.push_back(Actor{});
        ++prepared;
    }
    // Lets the test prove that the call took place; without it the checks on the old record would
    // pass even if the list had never moved.
    int prepared = 0;
};

TEST_F(ActorPositionTest, PlacingOnAnotherMapLeavesTheOldRecordAtItsOldPlace) {
    CrowdingWorld world;
    // Works on a copy of the installed ports and replaces only the world, so the other ports stay
    // as the fixture set them up.
    EnginePorts ports = InstalledPorts();
    ports.world = &world;
    InstallPorts(ports);
    const int32_t yard = AddYard();
    // Height 4 and direction 1 differ from what the call passes (0 and "down"), so the checks
    // below can tell old values from new ones.
    Guard().Z = 4;
    Guard().Direction = 1.0f;
    Access(CharacterOf(GuardActor), "Position", false, {}, {Text("Yard"), Long(64), Long(32), Long(0), Text("down")});

    EXPECT_GT(world.prepared, 0) << "MoveActorToMap prepared the target";
    // Must stop the test when it fails, since the next line takes element 0.
    ASSERT_EQ(Maps[yard].Actors.size(), 1u);
    const Actor& moved = Maps[yard].Actors[0];
    EXPECT_EQ(moved.Name, QStringLiteral("Character Guard"));
    // The new record is centred as on the actor's own map: 64 + 16 and 32 + 16.
    EXPECT_EQ(moved.X, 80.0f);
    EXPECT_EQ(moved.Y, 48.0f);
    EXPECT_EQ(moved.Direction, South);
    // Looked up again after the move, though the list was moved in memory.
    const Actor& left = Guard();
    // The old record stays in the list, marked absent but with no removal requested, so the
    // indices of the actors behind it do not shift.
    EXPECT_EQ(left.NonExistent, 1);
    EXPECT_EQ(left.RemovalRequest, 0);
    // When the map is not found, Position has already written the new place into the record. After
    // a successful move the record left behind must hold its old place, height and facing all the
    // same.
    EXPECT_EQ(left.X, 32.0f);
    EXPECT_EQ(left.Y, 48.0f);
    EXPECT_EQ(left.Z, 4.0f);
    EXPECT_EQ(left.Direction, 1.0f);
}

TEST_F(ActorPositionTest, CollisionTestsTheActorsShapeAtAPlace) {
    // A box from 320 to 352 on both axes; the probe at (336, 336) below hits its middle.
    Maps[KeepMap].BlockingBoxes.push_back({320, 320, 352, 352, 0, 64});
    const auto at = [&](const char* map, int32_t x, int32_t y) {
        return Get(CharacterOf(GuardActor), "Collision", {Text(map), Long(x), Long(y), Long(0), Long(0)});
    };
    EXPECT_EQ(at("Keep", 200, 200), Long(0)) << "a free spot";
    EXPECT_EQ(at("Keep", 336, 336), Long(1)) << "a wall";
    EXPECT_EQ(at("Keep", 128, 128), Long(1)) << "another actor";
    // Guard stands at exactly this place, so without leaving out its own body the answer would be
    // 1.
    EXPECT_EQ(at("Keep", 32, 48), Long(0)) << "its own body on its own map";
    const int32_t yard = AddYard();
    // The copy keeps Guard's place, (32, 48), so the same question can be put to the other map
    // with a body standing at that spot.
    Maps[yard].Actors.push_back(Guard());
    Maps[yard].Actors.back().Name = QStringLiteral("Character Double");
    // AddYard entered the actors of a map that had none yet, so one added later must be entered by
    // hand or it would not block.
    RegisterActorCollision(yard, 0);
    EXPECT_EQ(at("Yard", 32, 48), Long(1)) << "on another map nothing of it is left out";
}

TEST_F(ActorPositionTest, Facing) {
    // The angles follow from the places. Guard is at (32, 48): Scout at (32, 148) is straight
    // south, which is pi/2, and the location (32, 0) is straight north, which is -pi/2. MovementX
    // of -1 points west, direction 0, so 0 x pi/4 - pi gives -pi. In FaceActor and FaceLocation
    // "z" turns the actor on the ground and "y" sets the vertical angle. A character reads its
    // direction back as a name, a vehicle as the angle.
    Run({
        {"a character turns to a direction", CharacterOf(GuardActor), "Direction", {}, true, Text("up"), {}, {},
         [] { EXPECT_EQ(Guard().Direction, North); }},
        {"and reads it back by name", CharacterOf(GuardActor), "Direction", {}, false, {}, Text("Up"), {}, {},
         [] { Guard().Direction = North; }},
        {"a vehicle turns by a rotation", VehicleOf(CartActor), "Direction", {}, true, Text("up"), {}, {},
         [] { EXPECT_EQ(Cart().Direction, North); }},
        {"and reads back the angle", VehicleOf(CartActor), "Direction", {}, false, {}, Single(North), {}, {},
         [] { Cart().Direction = North; }},
        {"a text that is no direction", CharacterOf(GuardActor), "Direction", {}, true, Text("sideways"), {},
         QStringLiteral("Direction \"sideways\" is invalid.")},
        {"Rotation is the angle", CharacterOf(GuardActor), "Rotation", {}, true, Single(0.75f), {}, {},
         [] { EXPECT_EQ(Guard().Direction, 0.75f); }},
        {"DirectionAngleY the vertical angle", CharacterOf(GuardActor), "DirectionAngleY", {}, true, Single(0.5f), {},
         {}, [] { EXPECT_EQ(Guard().DirectionAngleY, 0.5f); }},
        {"FaceActor on the ground", CharacterOf(GuardActor), "FaceActor", {Text("Scout"), Text("z")}, false, {}, {}, {},
         [] { EXPECT_EQ(Guard().Direction, HalfPi); },
         [] { Scout().X = 32, Scout().Y = 148; }},
        {"FaceActor upward", CharacterOf(GuardActor), "FaceActor", {Text("Scout"), Text("y")}, false, {}, {}, {},
         [] {
             // The vertical angle is measured over x and height: from x 32 at height 0 to x 80 at
             // height 48, so 48 across and 48 up.
             EXPECT_EQ(Guard().DirectionAngleY, AngleToPoint(32, 0, 80, 48));
             // The upward form leaves the facing on the ground untouched.
             EXPECT_EQ(Guard().Direction, 0.0f);
         },
         [] { Scout().Z = 48; }},
        {"FaceActor names characters only", CharacterOf(GuardActor), "FaceActor", {Text("Cart"), Text("z")}, false, {},
         {}, QStringLiteral("Character \"Cart\" is not valid.")},
        {"FaceLocation", CharacterOf(GuardActor), "FaceLocation", {Long(32), Long(0), Long(0), Text("z")}, false, {},
         {}, {}, [] { EXPECT_EQ(Guard().Direction, North); }},
        {"MovementToDirection", CharacterOf(GuardActor), "MovementToDirection", {}, false, {}, {}, {},
         [] { EXPECT_EQ(Guard().Direction, -Pi); }, [] { Guard().MovementX = -1; }},
    });
}

// In VehicleType land is 1, water 2 and fly 4, on top of a base of 64. The actor starts with 65,
// so setting fly gives 69 and clearing land gives 64. Physics changes one bit of the present
// value, whereas SetVehicleType starts over from 64: an earlier 4 is lost when only land is named
// (65), and water with fly gives 70.
TEST_F(ActorPositionTest, MovementInputsAndPhysics) {
    const auto inputs = [](int16_t accelerating, int16_t turning, int16_t rising) {
        // Captures by copy because Run calls the check long after inputs has returned and its
        // parameters are gone.
        return [=] {
            EXPECT_EQ(Guard().Accelerating, accelerating);
            EXPECT_EQ(Guard().Turning, turning);
            EXPECT_EQ(Guard().Rising, rising);
        };
    };
    // 5 and 6 are values no row passes, so a check can tell an input that was kept from one set to
    // 0 or to an argument.
    const auto moving = [] { Guard().Turning = 5, Guard().Rising = 6; };
    const auto still = [] { Guard().CanMove = 0; };
    // ChangeKeyMove treats missing arguments differently by their number: with one, turning and
    // rising both become 0; with two, rising keeps its 6; with three, nothing is kept. The inputs
    // are 16 bits wide with 32767 as their largest value, so 40000 raises Overflow instead of
    // wrapping to a negative input.
    Run({
        {"ChangeKeyMove with one argument stops turning and rising", CharacterOf(GuardActor), "ChangeKeyMove",
         {Long(1)}, false, {}, {}, {}, inputs(1, 0, 0), moving},
        {"with two it keeps rising", CharacterOf(GuardActor), "ChangeKeyMove", {Long(1), Long(-1)}, false, {}, {}, {},
         inputs(1, -1, 6), moving},
        {"with three it sets all", CharacterOf(GuardActor), "ChangeKeyMove", {Long(1), Long(-1), Long(1)}, false, {},
         {}, {}, inputs(1, -1, 1), moving},
        {"Movement is the accelerating input", CharacterOf(GuardActor), "Movement", {}, true, Long(-1), {}, {},
         inputs(-1, 0, 0)},
        {"an input beyond 16 bits", CharacterOf(GuardActor), "Turning", {}, true, Long(40000), {},
         QStringLiteral("Overflow")},
        {"VelocityZ of an actor that cannot move stays", CharacterOf(GuardActor), "VelocityZ", {}, true, Single(0.5f),
         {}, {}, [] { EXPECT_EQ(Guard().VelocityZ, 0.0f); }, still},
        {"unless disabled actors may jump", CharacterOf(GuardActor), "VelocityZ", {}, true, Single(0.5f), {}, {},
         [] { EXPECT_EQ(Guard().VelocityZ, 0.5f); },
         [] {
             Guard().CanMove = 0;
             // The setting lifts the CanMove test for VelocityZ: the same set that left 0 in the
             // row before now stores 0.5.
             GameSettings.LegacyJumpWhenDisabled = -1;
         }},
        {"Jump", CharacterOf(GuardActor), "Jump", {}, false, {}, {}, {}, [] { EXPECT_EQ(Guard().VelocityZ, 0.36f); }},
        {"Jump of an actor that cannot move", CharacterOf(GuardActor), "Jump", {}, false, {}, {}, {},
         [] { EXPECT_EQ(Guard().VelocityZ, 0.0f); }, still},
        {"Physics asks for a bit", CharacterOf(GuardActor), "Physics", {Text("land")}, false, {}, Long(1)},
        {"Physics of a bit not set", CharacterOf(GuardActor), "Physics", {Text("fly")}, false, {}, Long(0)},
        {"Physics sets a bit", CharacterOf(GuardActor), "Physics", {Text("fly")}, true, Text("yes"), {}, {},
         [] { EXPECT_EQ(Guard().VehicleType, 65 | 4); }},
        {"Physics clears a bit", CharacterOf(GuardActor), "Physics", {Text("land")}, true, Text("no"), {}, {},
         [] { EXPECT_EQ(Guard().VehicleType, 64); }},
        {"SetVehicleType starts from 64", CharacterOf(GuardActor), "SetVehicleType", {Text("land")}, false, {}, {}, {},
         [] { EXPECT_EQ(Guard().VehicleType, 65); }, [] { Guard().VehicleType = 4; }},
        {"SetVehicleType adds every argument", CharacterOf(GuardActor), "SetVehicleType", {Text("water"), Text("fly")},
         false, {}, {}, {}, [] { EXPECT_EQ(Guard().VehicleType, 64 | 2 | 4); }},
        {"Action requests an action", CharacterOf(GuardActor), "Action", {}, false, {}, {}, {},
         [] { EXPECT_EQ(Guard().ActionRequest, -1); }},
        {"CanMove is a flag byte", CharacterOf(GuardActor), "CanMove", {}, true, Text("no"), {}, {},
         [] { EXPECT_EQ(Guard().CanMove, 0); }},
    });
}

// Each argument stands for a stretch of 32 units, so it is written 32 / cell size times: twice at
// 16, four times at 8, once at 32. The path is used from its end, so the arguments appear in
// reverse, with east, the first, at the back.
TEST_F(ActorPositionTest, MoveWritesEveryStepInsideThePathAtEachCellSize) {
    const int32_t east = PathStepCode(4), south = PathStepCode(6), west = PathStepCode(0);
    const struct {
        int32_t cellSize;
        std::vector<int32_t> path;  // the first step at the top (the end)
    } cases[] = {
        {16, {west, west, south, south, east, east}},
        {8, {west, west, west, west, south, south, south, south, east, east, east, east}},
        {32, {west, south, east}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cellSize);
        // Must come before Move, which takes the number of repeats from the current cell size.
        UseCellSize(c.cellSize);
        // A leftover entry that is none of the three steps: Move has to replace the path, not add
        // to it.
        Guard().Path = {99};
        Get(CharacterOf(GuardActor), "Move", {Long(east), Long(south), Long(west)});
        EXPECT_EQ(Guard().Path, c.path);
        // Without arguments the old path is still cleared, so an empty Move stops a walk.
        Get(CharacterOf(GuardActor), "Move", {});
        EXPECT_TRUE(Guard().Path.empty()) << "no steps, no path";
    }
}

}  // namespace
}  // namespace tk::testing
