/*
 * Sets up one small map and asks the box, shape, line and actor-step queries what they meet on it.
 * SetUp builds the scene in the fixture's map, moves it into the shared list Maps and then
 * prepares the tile collision and the door's buckets, so the tests change actors through Maps[0].
 * The box, shape and line tests run from tables that pair a query with the hit flag and the
 * indices expected back, where -1 stands for nothing of that kind. Changes to an actor stay in
 * force for the later steps of the same test.
 */
#include "world/collision_fixture.h"

#include "engine/formats/map_buckets.h"
#include "engine/world/collision_queries.h"
#include "engine/world/shape_geometry.h"

#include <numbers>

namespace tk::testing {
namespace {

// Map 0, 8 x 8 cells and 2 layers with ground everywhere but cell (3, 3), a
// whole-cell block on cell (7, 1) and a post on cell (5, 5). The mover,
// actor 0, is of team 1 and template 0 at (40, 40); every body is the
// default character shape, 24 x 24 and 64 high.
class CollisionQueryTest : public CollisionTest {
protected:
    // These are indices into the actor list, so their order has to match the order of the AddActor
    // calls in SetUp.
    enum : int32_t { Mover = 0, Foe = 1, Mate = 2, Rider = 3, Ghost = 4, Loner = 5, Turner = 6 };

    void SetUp() override {
        CollisionTest::SetUp();
        SpriteSets[PartBody].resize(2);
        SpriteSets[PartBody][0].Collision = DefaultCollisionShape;
        // This shape is off centre, 4 units to one side of the actor and 28 to the other, so that
        // a turn shows in its x range.
        SpriteSets[PartBody][1].Collision = {-4, -4, 28, 4, 0, 64, {}, 0, 1};
        // MakeMap takes the last indices, not the counts: 7, 7, 1 gives 8 x 8 cells and 2 layers.
        GameMap m = MakeMap(7, 7, 1);
        map = std::move(m);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                if (x != 3 || y != 3) Put(FloorsAndWalls, x, y, 0, 1, GroundTile);
        Put(LowerObjects, 7, 1, 0, 1, TallBlock);
        Put(LowerObjects, 5, 5, 0, 1, Post);
        AddActor(40, 40, 1);      // Mover
        AddActor(100, 40, 2);     // Foe
        AddActor(40, 100, 1);     // Mate
        // The reference AddActor returns is used at once, since the next call may move the list.
        AddActor(160, 40, 2).InVehicle = 4;
        AddActor(160, 100, 2).Block = 0;
        AddActor(40, 160, -1);    // Loner
        // AddActor has already taken BodyBox with the first shape; it is not taken again here for
        // the second.
        AddActor(60, 240, 1).SpritePartIndex[PartBody] = 1;
        map.Actors[Turner].Direction = float(std::numbers::pi / 2);
        map.Actors[Mover].TemplateIndex = 0;
        map.Actors[Mover].RegionBox = {0, 0, 400, 400, 0, 256};
        Door door;
        door.X = 200, door.Y = 0, door.DoorSetIndex = 0;
        door.Box = GetDoorBox(door, 0);  // (200, 58)-(232, 64), 64 high
        map.Doors = {door};
        PickUp pickUp;
        pickUp.EffectIndex = 0;
        pickUp.Box = {100, 200, 120, 220, 0, 32};
        map.PickUps = {pickUp};
        map.BlockingBoxes = {{200, 200, 220, 220, 0, 64}};
        Zone wall, mark;
        wall.Left = 20, wall.Top = 200, wall.Right = 60, wall.Bottom = 230, wall.Ceiling = 64;
        wall.Block = 1;
        // TemplatePasses is indexed by template: template 0, the mover's, is stopped by this zone
        // and template 1 goes through.
        wall.TemplatePasses = {0, 1};
        mark.Left = 100, mark.Top = 150, mark.Right = 130, mark.Bottom = 170, mark.Ceiling = 64;
        map.Zones = {wall, mark};
        Maps = MapList();
        // After this move the scene lives in Maps[0] and map must no longer be used for it. The
        // two calls below name the map by its index 0, so they have to follow.
        Maps.Append(std::move(map));
        RefreshTileCollision(0, -1, -1, -1, -1);
        BucketDoor(0, 0, false);
    }

    // Position and sprite part are set before GetActorBounds reads the actor. The default shape
    // reaches 12 units to each side, 8 toward lower y and 16 toward higher y, so an actor at (100,
    // 40) covers x 88 to 112 and y 32 to 56.
    Actor& AddActor(float x, float y, int32_t team) {
        Actor& a = map.Actors.emplace_back();
        a.X = x, a.Y = y, a.TeamIndex = team;
        a.SpritePartIndex[PartBody] = 0;
        a.BodyBox = GetActorBounds(a);
        return a;
    }
    static Actor& ActorOf(int32_t i) { return Maps[0].Actors[size_t(i)]; }
};

TEST_F(CollisionQueryTest, BoxQueriesTakeTheMoversRules) {
    struct Case {
        const char* name;
        CollisionBox box;
        int32_t mover = Mover, excludedDoor = -1, excludedPickUp = -1;
        bool skip = false;
        // Hit and the indices are separate answers: a zone that lets the mover through is still
        // reported with Hit false, while a blocking box, the grid or a tile entry sets Hit and
        // leaves the four indices at -1.
        BoxCollision expected;
    };
    // A 10 x 10 box around the point: at(235, 45) is (230, 40)-(240, 50), inside the blocked cell
    // (7, 1).
    auto at = [](int32_t x, int32_t y) { return CollisionBox{x - 5, y - 5, x + 5, y + 5, 0, 64}; };
    // Several rows repeat a box and change one argument, so that a different result comes from
    // that argument: the mate's box is free for a mover of its team and a hit when the mover is
    // -1.
    const Case cases[] = {
        {"a foe", at(100, 40), Mover, -1, -1, false, {true, Foe, -1, -1, -1}},
        {"a team-mate", at(40, 100), Mover, -1, -1, false, {}},
        {"a team-mate without a mover", at(40, 100), -1, -1, -1, false, {true, Mate, -1, -1, -1}},
        {"the mover itself", at(40, 40), Mover, -1, -1, false, {}},
        {"a rider", at(160, 40), Mover, -1, -1, false, {}},
        {"an actor without Block", at(160, 100), Mover, -1, -1, false, {}},
        {"an actor of no team", at(40, 160), Mover, -1, -1, false, {true, Loner, -1, -1, -1}},
        {"a rider walks through actors", at(100, 40), Rider, -1, -1, false, {}},
        {"a door", {205, 55, 215, 62, 0, 64}, Mover, -1, -1, false, {true, -1, 0, -1, -1}},
        {"the excluded door", {205, 55, 215, 62, 0, 64}, Mover, 0, -1, false, {}},
        {"actors and doors skipped", {205, 55, 215, 62, 0, 64}, Mover, -1, -1, true, {}},
        {"a pick-up", at(110, 210), Mover, -1, -1, false, {true, -1, -1, 0, -1}},
        {"a pick-up stops a rider", at(110, 210), Rider, -1, -1, false, {true, -1, -1, 0, -1}},
        {"the excluded pick-up", at(110, 210), Mover, -1, 0, false, {}},
        {"a blocking box", at(210, 210), Mover, -1, -1, false, {true, -1, -1, -1, -1}},
        {"a blocking zone", at(35, 215), Mover, -1, -1, false, {true, -1, -1, -1, 0}},
        {"a zone the template passes", at(35, 215), Loner, -1, -1, false, {false, -1, -1, -1, 0}},
        {"a zone that does not block", at(115, 160), Mover, -1, -1, false, {false, -1, -1, -1, 1}},
        {"the grid", at(235, 45), Mover, -1, -1, false, {true, -1, -1, -1, -1}},
        {"a tile entry", {170, 170, 180, 180, 0, 16}, Mover, -1, -1, false, {true, -1, -1, -1, -1}},
        {"nothing", at(70, 70), Mover, -1, -1, false, {}},
    };
    ActorOf(Loner).TemplateIndex = 1;
    for (const Case& c : cases) {
        const BoxCollision r = TestBoxCollision(0, c.box, 0, c.mover, -1, c.excludedDoor, c.excludedPickUp, c.skip);
        EXPECT_EQ(r.Hit, c.expected.Hit) << c.name;
        EXPECT_EQ(r.Actor, c.expected.Actor) << c.name;
        EXPECT_EQ(r.Door, c.expected.Door) << c.name;
        EXPECT_EQ(r.PickUp, c.expected.PickUp) << c.name;
        EXPECT_EQ(r.Zone, c.expected.Zone) << c.name;
    }
    // otherActor is left out like the mover.
    EXPECT_FALSE(TestBoxCollision(0, at(100, 40), 0, Mover, Foe, -1, -1, false).Hit);
    // A mover whose AI is on meets an actor's stored box first.
    ActorOf(Foe).BodyBox = {60, 60, 70, 70, 0, 64};
    // The stored box now lies apart from the foe's shape, so the two ways of testing give
    // different answers: the shape starts at x 88 and the stored box ends at x 70.
    EXPECT_FALSE(TestBoxCollision(0, at(65, 65), 0, Mover, -1, -1, -1, false).Hit);
    ActorOf(Mover).AIFlags = 1;
    EXPECT_EQ(TestBoxCollision(0, at(65, 65), 0, Mover, -1, -1, -1, false).Actor, Foe);
    // The map -1 and a map no list holds have no grid.
    EXPECT_FALSE(TestBoxCollision(4, at(235, 45), 0, -1, -1, -1, -1, false).Hit);
}

// Unlike the box query, the shape query also names an actor that it touches without being stopped,
// as with Ghost, whose Block is 0. Ground is asked for on behalf of a mover; with -1 the hole at
// cell (3, 3) is no hit.
TEST_F(CollisionQueryTest, ShapeQueriesRecordTouchedActorsAndNeedGround) {
    const CollisionShape& body = DefaultCollisionShape;
    struct Case {
        const char* name;
        float x, y;
        int32_t mover;
        ShapeCollision expected;
    };
    // The default shape runs from x - 12 to x + 12 and from y - 8 to y + 16. At (112, 108) that is
    // 100 to 124 on both axes, all over the hole; at (216, 50) it reaches y 66 and so into the
    // door at y 58 to 64.
    const Case cases[] = {
        {"a foe", 100, 30, Mover, {true, Foe, -1, -1}},
        {"a team-mate", 40, 90, Mover, {}},
        {"an actor without Block is touched", 160, 90, Mover, {false, Ghost, -1, -1}},
        {"a door", 216, 50, Mover, {true, -1, 0, -1}},
        {"a rider is not blocked by actors", 100, 30, Rider, {}},
        {"a zone the template passes", 40, 200, Loner, {false, -1, -1, 0}},
        {"a blocking zone", 40, 200, Mover, {true, -1, -1, 0}},
        {"no ground under a walker", 112, 108, Mover, {true, -1, -1, -1}},
        {"no ground, no mover", 112, 108, -1, {}},
        {"a tile entry", 176, 170, Mover, {true, -1, -1, -1}},
        {"the grid", 236, 40, -1, {true, -1, -1, -1}},
        {"nothing", 70, 70, Mover, {}},
    };
    ActorOf(Loner).TemplateIndex = 1;
    for (const Case& c : cases) {
        const ShapeCollision r = TestShapeCollision(0, body, c.x, c.y, 0, 0, 1, 1, 1, c.mover, -1, -1);
        EXPECT_EQ(r.Hit, c.expected.Hit) << c.name;
        EXPECT_EQ(r.Actor, c.expected.Actor) << c.name;
        EXPECT_EQ(r.Door, c.expected.Door) << c.name;
        EXPECT_EQ(r.Zone, c.expected.Zone) << c.name;
    }
    // A flyer needs no ground; a mover without Block is not stopped by actors.
    ActorOf(Mover).VehicleType = 4;
    EXPECT_FALSE(TestShapeCollision(0, body, 112, 108, 0, 0, 1, 1, 1, Mover, -1, -1).Hit);
    ActorOf(Mover).Block = 0;
    const ShapeCollision r = TestShapeCollision(0, body, 100, 30, 0, 0, 1, 1, 1, Mover, -1, -1);
    EXPECT_FALSE(r.Hit);
    // A mover without Block still learns whom it touched, unlike a rider, for whom the table above
    // expects no actor.
    EXPECT_EQ(r.Actor, Foe);
    // Above the ground the hole does not matter.
    ActorOf(Mover).VehicleType = 65;
    EXPECT_FALSE(TestShapeCollision(0, body, 112, 108, 8, 0, 1, 1, 1, Mover, -1, -1).Hit);
}

TEST_F(CollisionQueryTest, LineQueriesFollowTheirSwitches) {
    struct Case {
        const char* name;
        CollisionRect segment;
        // The struct is both input and output: -2 in a field switches that kind off and stays
        // there in the result, while the default -1 leaves it on.
        LineCollision switches;
        std::array<int32_t, 3> actors{-1, -1, -1};
        std::array<int32_t, 2> teams{-1, -1};
        LineCollision expected;
    };
    const LineCollision all;
    LineCollision noActors, noDoors, noZones, noTiles, none;
    noActors.Actor = -2;
    noDoors.Door = -2;
    noZones.Zones = -2;
    noTiles.Tiles = -2;
    none = {false, -2, -2, -2, -2, -2, -2, -2};
    // The grid, tiles and zones have no index to give back, so a hit on one of them is Hit with
    // the other fields at -1.
    auto hit = [](int32_t actor, int32_t door, int32_t pickUp, int32_t box) {
        return LineCollision{true, actor, door, pickUp, box, -1, -1, -1};
    };
    // The segment at y 60 crosses the door and then the blocked cell (7, 1), so the grid shows
    // once doors are off. Ghost stops a line though its Block is 0. The last row lies inside the
    // foe's shape, x 88 to 112, but a segment without length meets nothing.
    const Case cases[] = {
        {"a foe", {60, 44, 130, 44}, all, {-1, -1, -1}, {-1, -1}, hit(Foe, -1, -1, -1)},
        {"the foe excluded", {60, 44, 130, 44}, all, {-1, Foe, -1}, {-1, -1}, {}},
        {"its team excluded", {60, 44, 130, 44}, all, {-1, -1, -1}, {-1, 2}, {}},
        {"actors switched off", {60, 44, 130, 44}, noActors, {-1, -1, -1}, {-1, -1}, {false, -2, -1, -1, -1, -1, -1, -1}},
        {"an actor without Block", {140, 100, 180, 100}, all, {-1, -1, -1}, {-1, -1}, hit(Ghost, -1, -1, -1)},
        {"a rider", {140, 44, 180, 44}, all, {-1, -1, -1}, {-1, -1}, {}},
        {"a door before the grid", {190, 60, 240, 60}, all, {-1, -1, -1}, {-1, -1}, hit(-1, 0, -1, -1)},
        {"the grid behind the door", {190, 60, 240, 60}, noDoors, {-1, -1, -1}, {-1, -1},
         {true, -1, -2, -1, -1, -1, -1, -1}},
        {"a pick-up", {90, 210, 130, 210}, all, {-1, -1, -1}, {-1, -1}, hit(-1, -1, 0, -1)},
        {"a blocking box", {190, 210, 230, 210}, all, {-1, -1, -1}, {-1, -1}, hit(-1, -1, -1, 0)},
        {"a blocking zone", {10, 215, 70, 215}, all, {-1, -1, -1}, {-1, -1}, hit(-1, -1, -1, -1)},
        {"zones switched off", {10, 215, 70, 215}, noZones, {-1, -1, -1}, {-1, -1}, {false, -1, -1, -1, -1, -1, -2, -1}},
        {"a tile entry", {160, 176, 190, 176}, all, {-1, -1, -1}, {-1, -1}, hit(-1, -1, -1, -1)},
        {"tiles switched off", {160, 176, 190, 176}, noTiles, {-1, -1, -1}, {-1, -1}, {false, -1, -1, -1, -1, -2, -1, -1}},
        {"every switch off", {60, 44, 240, 60}, none, {-1, -1, -1}, {-1, -1}, none},
        {"a point", {100, 44, 100, 44}, all, {-1, -1, -1}, {-1, -1}, {}},
    };
    for (const Case& c : cases) {
        // The query writes its answer over the switches, so each row works on its own copy.
        LineCollision r = c.switches;
        TestLineCollision(0, c.segment, 10, c.actors, c.teams, -1, -1, r);
        EXPECT_EQ(r.Hit, c.expected.Hit) << c.name;
        EXPECT_EQ(r.Actor, c.expected.Actor) << c.name;
        EXPECT_EQ(r.Door, c.expected.Door) << c.name;
        EXPECT_EQ(r.PickUp, c.expected.PickUp) << c.name;
        EXPECT_EQ(r.BlockingBox, c.expected.BlockingBox) << c.name;
        EXPECT_EQ(r.Tiles, c.expected.Tiles) << c.name;
        EXPECT_EQ(r.Zones, c.expected.Zones) << c.name;
    }
}

TEST_F(CollisionQueryTest, ActorStepsSweepTheirBox) {
    // Sub-steps of 4 units east stop before the foe's shape at x 88.
    float x = ActorOf(Mover).X;
    while (!MoveActorStep(0, Mover, 4, 4, 0, false, false, -1).Hit) ActorOf(Mover).X = x += 4;
    // The mover reaches 12 units beyond its X, so at 76 it just touches the foe's edge at 88, and
    // touching is no hit; the next step would end at 92. MoveActorStep tests the step without
    // taking it, which is why the loop writes X itself.
    EXPECT_EQ(x, 76);
    ActorOf(Mover).X = 40;
    const ActorStep east = MoveActorStep(0, Mover, 4, 20, 0, false, false, -1);
    EXPECT_FALSE(east.Hit);
    EXPECT_EQ(east.Swept, (CollisionBox{28, 32, 72, 56, 0, 64}));
    // Direction 1 goes 10 units toward lower x and also 10 toward lower y; a diagonal is not
    // shortened. The sweep joins start and end: x 28 - 10 = 18 to 52, y 32 - 10 = 22 to 56. The
    // height of 5 lifts the whole box instead of stretching it.
    EXPECT_EQ(MoveActorStep(0, Mover, 1, 10, 5, false, false, -1).Swept, (CollisionBox{18, 22, 52, 56, 5, 69}));
    // Leaving its bounds blocks at once.
    ActorOf(Mover).RegionBox = {300, 300, 400, 400, 0, 256};
    // The mover stands outside this region box, which matters when the seventh argument is true
    // and is ignored when it is false.
    EXPECT_TRUE(MoveActorStep(0, Mover, 6, 1, 0, false, false, -1).Hit == false);
    EXPECT_TRUE(MoveActorStep(0, Mover, 6, 1, 0, false, true, -1).Hit);
    // The door met is given back.
    ActorOf(Mover).X = 216, ActorOf(Mover).Y = 30;
    // The shape's far edge is at y 30 + 16 = 46, so a step of 30 toward higher y sweeps to 76 and
    // crosses the door at y 58 to 64.
    EXPECT_EQ(MoveActorStep(0, Mover, 6, 30, 0, false, false, -1).Door, 0);
    // Facing the step turns the shape west for 0 and east for 4.
    struct Turn {
        int32_t direction;
        bool face;
        int32_t x1, x2;
    };
    for (const Turn t : {Turn{0, true, 32, 64}, Turn{4, true, 56, 88}, Turn{0, false, 56, 64}}) {
        // The step length is 0, so the swept box is the turned shape itself. Turner stands at x
        // 60: east gives 60 - 4 = 56 to 60 + 28 = 88, west mirrors that to 32 to 64, and without
        // facing, its Direction of pi / 2 keeps the long side along y.
        const ActorStep s = MoveActorStep(0, Turner, t.direction, 0, 0, t.face, false, -1);
        EXPECT_EQ(s.Swept.x1, t.x1) << t.direction << t.face;
        EXPECT_EQ(s.Swept.x2, t.x2) << t.direction << t.face;
    }
}

// Positions far outside the map meet in the edge buckets; nothing reads
// past a grid.
TEST_F(CollisionQueryTest, PositionsOutsideTheMapAreHeldToItsBuckets) {
    GameMap& m = Maps[0];
    Actor& far = m.Actors.emplace_back();
    far.X = -5000, far.Y = 1e6f, far.Z = 3000, far.TeamIndex = 3;
    far.SpritePartIndex[PartBody] = 0;
    far.BodyBox = GetActorBounds(far);
    // SetUp ran before this actor was added, so it is bucketed here. The query at the same far
    // position below has to find it.
    BucketActor(m, int32_t(m.Actors.size()) - 1, far.BodyBox, false);
    const int32_t index = int32_t(m.Actors.size()) - 1;
    EXPECT_EQ(TestShapeCollision(0, DefaultCollisionShape, -5000, 1e6f, 3000, 0, 1, 1, 1, -1, -1, -1).Actor, index);
    // The corner is the lowest int32_t, from which nothing can be subtracted in 32 bits without
    // overflow.
    EXPECT_FALSE(TestBoxCollision(0, {INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10, 0, 64}, 1.0f, -1, -1, -1,
                                  -1, false)
                     .Hit);
    LineCollision line;
    // The segment runs past both sides of the map, and 1e30 is beyond the range of int32_t.
    TestLineCollision(0, {-100000, -5, 100000, -5}, 1e30f, {-1, -1, -1}, {-1, -1}, -1, -1, line);
    EXPECT_FALSE(line.Hit);
}

}  // namespace
}  // namespace tk::testing
