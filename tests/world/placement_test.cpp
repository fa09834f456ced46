// Putting an actor somewhere: the collision box and the floor blended from
// the terrain under its box, registered directly and through the load
// order's party members; the steps of driven velocities.

#include "engine/world/collision_grid.h"
#include "engine/world/globals.h"
#include "engine/world/placement.h"
#include "engine/world/terraformation.h"
#include "engine/world/world_provider.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/load/load_order.h"
#include "engine/model/collision_shapes.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <calvix/calvix.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

namespace tk {
namespace {

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        WorldGlobals::ResetAll();
        GameMap map;
        map.UpperX = 1, map.UpperY = 1, map.UpperZ = 0;
        // A slope whose blend is exact anywhere: the height at (px, py) is
        // -(px + 2 py), so the floor names the sample point nearest the origin.
        for (int32_t y = 0; y <= 2; ++y)
            for (int32_t x = 0; x <= 2; ++x) map.HeightGrid.push_back(-float(32 * x + 64 * y));
        mapIndex = Maps.Append(map);
    }
    void TearDown() override {
        InstallPorts({});
        calvix::MathInit(32, 256);
        WorldGlobals::ResetAll();
    }

    // An actor with a 16 x 16 box around its position.
    int32_t Place(int32_t m, float x, float y, calvix::CollisionShape shape = {-8, -8, 8, 8, 0, 40, {}, 0, 0}) {
        Actor actor;
        actor.X = x, actor.Y = y;
        actor.BodyShape = shape;
        Maps[m].Actors.push_back(actor);
        const int32_t index = int32_t(Maps[m].Actors.size()) - 1;
        RegisterActorCollision(m, index);
        return index;
    }
    const Actor& ActorAt(int32_t m, int32_t index) const { return Maps[m].Actors[size_t(index)]; }

    int32_t mapIndex = -1;
};

TEST_F(PlacementTest, FloorIsTheHighestBlendOfTheBoxCornersOnTheMap) {
    struct Case {
        const char* what;
        float x, y;
        bool floorBoundary;
        float floor;
    };
    const std::vector<Case> cases = {
        {"inside one cell", 20, 10, false, -(12 + 2 * 2)},
        {"half off the east side: the corners on the map", 60, 10, false, -(52 + 2 * 2)},
        {"a little west of 0 still blends from cell 0", 2, 10, false, -(-6 + 2 * 2)},
        {"wholly off the map", -40, 10, false, NoFloorHeight},
        {"wholly off the map over a closed floor", -40, 10, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Maps[mapIndex].Boundaries[SideFloor] = c.floorBoundary ? 1 : 0;
        const int32_t a = Place(mapIndex, c.x, c.y);
        EXPECT_EQ(ActorAt(mapIndex, a).Floor, c.floor);
        EXPECT_EQ(ActorAt(mapIndex, a).RunFlags & ActorMoved, ActorMoved);
    }
    // Narrower than 2 units: 0 whatever lies under it.
    EXPECT_EQ(ActorAt(mapIndex, Place(mapIndex, -40, 10, {0, 0, 1, 10, 0, 40, {}, 0, 0})).Floor, 0.0f);
}

TEST_F(PlacementTest, PointsWithoutGroundGiveNoFloorAndNeverOverflow) {
    GameMap& map = Maps[mapIndex];
    map.HeightGrid[2] = NoFloorHeight;  // point (2, 0)
    // Corners at x = 47 lean on the point without ground; those at x = 32 do
    // not (it has no weight there).
    EXPECT_EQ(ActorAt(mapIndex, Place(mapIndex, 40, 10)).Floor, -(32 + 2 * 2));
    EXPECT_EQ(ActorAt(mapIndex, Place(mapIndex, 56, 10)).Floor, NoFloorHeight);

    // A box reaching west of 0 weighs the corner points by more than 1: with
    // no ground anywhere the floor is no floor, not an infinity.
    std::fill(map.HeightGrid.begin(), map.HeightGrid.end(), NoFloorHeight);
    const float floor = ActorAt(mapIndex, Place(mapIndex, 2, 2)).Floor;
    EXPECT_EQ(floor, NoFloorHeight);
    EXPECT_FALSE(HasFloor(floor));
}

TEST_F(PlacementTest, BoxFollowsUnlessAStepOwnsItAndTheGlobalMapHasNone) {
    const int32_t a = Place(mapIndex, 20, 10);
    EXPECT_EQ(ActorAt(mapIndex, a).BodyBox, (calvix::CollisionBox{12, 2, 28, 18, 0, 40}));

    Actor& stepping = Maps[mapIndex].Actors[size_t(a)];
    stepping.StepRemaining = 4;
    stepping.X = 40;
    stepping.RunFlags = 0;
    RegisterActorCollision(mapIndex, a);
    EXPECT_EQ(stepping.BodyBox, (calvix::CollisionBox{12, 2, 28, 18, 0, 40}));
    EXPECT_EQ(stepping.Floor, -(32 + 2 * 2));
    EXPECT_EQ(stepping.RunFlags & ActorMoved, ActorMoved);

    const int32_t g = Place(-1, 20, 10);
    EXPECT_EQ(ActorAt(-1, g).BodyBox, calvix::CollisionBox{});
    EXPECT_EQ(ActorAt(-1, g).Floor, 0.0f);
    EXPECT_EQ(ActorAt(-1, g).RunFlags & ActorMoved, 0);
    // A new scale on the global map gives it no box either.
    Maps[-1].Actors[size_t(g)].ScaleX = 4;
    RenewActorBuckets(-1, g);
    EXPECT_EQ(ActorAt(-1, g).BodyBox, calvix::CollisionBox{});

    // No such map or actor: nothing happens.
    RegisterActorCollision(mapIndex + 1, 0);
    RegisterActorCollision(mapIndex, 99);
    RenewActorBuckets(mapIndex + 1, 0);
    RenewActorBuckets(mapIndex, 99);
}

TEST_F(PlacementTest, LoadOrderRegistersThePartyMembersOnTheirMap) {
    WorldProvider provider;
    EnginePorts ports;
    ports.world = &provider;
    InstallPorts(ports);
    PlayingFlag = true;
    Actor member;
    member.X = 20, member.Y = 10;
    member.BodyShape = {-8, -8, 8, 8, 0, 40, {}, 0, 0};
    Maps[mapIndex].Actors = {Actor{}, member};
    Player player;
    player.MapIndex = mapIndex;
    player.Party.resize(1);
    player.Party[0].ActorIndex = 1;
    Players = {player};

    calvix::MathInit(32, 256);
    ASSERT_TRUE(LoadSets(false));
    const Actor& placed = ActorAt(mapIndex, 1);
    const calvix::CollisionBox box = TransformCollisionShape(placed.BodyShape, 20, 10, 0, 0, 1, 1, 1);
    EXPECT_EQ(placed.BodyBox, box);
    EXPECT_EQ(placed.Floor, -float(box.x1 + 2 * box.y1));
    EXPECT_EQ(placed.RunFlags & ActorMoved, ActorMoved);
    EXPECT_EQ(ActorAt(mapIndex, 0).RunFlags, 0);  // not a member

    // The geometry library paints with the game's cell size of 16: a box 32
    // units wide covers two cells.
    std::vector<uint8_t> cells(4, 0);
    calvix::PaintArrayRect({cells.data(), 4, 1, 1}, {0, 0, 32, 16, 0, 0}, 0, 1);
    EXPECT_EQ(cells, (std::vector<uint8_t>{1, 1, 0, 0}));
}

// An 8 x 8 map without tiles; a flying mover, so that no ground is needed.
class SnapTest : public ::testing::Test {
protected:
    void TearDown() override {
        calvix::MathInit(32, 256);
        WorldGlobals::ResetAll();
    }
    void UseCellSize(int32_t size) {
        WorldGlobals::ResetAll();
        GameSettings.GridCellSize = size;
        GameSettings.GridOffset = size == 32 ? 16 : 0;
        calvix::MathInit(size, 256);
        GameMap map;
        map.UpperX = 7, map.UpperY = 7, map.UpperZ = 0;
        RefreshTileCollision(map, -1, -1, -1, -1);
        m = Maps.Append(map);
        Actor mover;
        mover.X = 100, mover.Y = 100;
        mover.VehicleType = 4;
        mover.BodyShape = {-4, -4, 4, 4, 0, 32, {}, 0, 0};
        Maps[m].Actors.push_back(mover);
    }
    // A small box on the grid point, in the way of a mover put there.
    void Block(int32_t x, int32_t y) { Maps[m].BlockingBoxes.push_back({x - 2, y - 2, x + 2, y + 2, 0, 0}); }
    void BlockSquare(int32_t x, int32_t y, int32_t reach, int32_t step) {
        for (int32_t dx = -reach; dx <= reach; dx += step)
            for (int32_t dy = -reach; dy <= reach; dy += step) Block(x + dx, y + dy);
    }
    std::tuple<bool, float, float> Snap(int32_t other = -1) {
        const bool placed = SnapActorToGrid(m, 0, other);
        return {placed, Maps[m].Actors[0].X, Maps[m].Actors[0].Y};
    }

    int32_t m = -1;
};

TEST_F(SnapTest, TriesTheSnappedPointThenTheEightAroundThenTheSquare) {
    UseCellSize(16);
    EXPECT_EQ(Snap(), std::make_tuple(true, 96.0f, 96.0f));
    EXPECT_EQ(Maps[m].Actors[0].RunFlags & ActorMoved, ActorMoved);

    UseCellSize(16);
    Block(96, 96);
    EXPECT_EQ(Snap(), std::make_tuple(true, 80.0f, 80.0f));
    Maps[m].Actors[0].X = Maps[m].Actors[0].Y = 100;
    Block(80, 80);
    EXPECT_EQ(Snap(), std::make_tuple(true, 80.0f, 96.0f));

    UseCellSize(16);
    BlockSquare(96, 96, 16, 16);
    EXPECT_EQ(Snap(), std::make_tuple(true, 64.0f, 64.0f));

    UseCellSize(16);
    BlockSquare(96, 96, 32, 16);
    EXPECT_EQ(Snap(), std::make_tuple(false, 100.0f, 100.0f));
    EXPECT_EQ(Maps[m].Actors[0].RunFlags, 0);
}

TEST_F(SnapTest, TheSearchFollowsTheCellSize) {
    // 100 / 8 = 12.5 rounds to even: 96; the square reaches 32 units.
    UseCellSize(8);
    EXPECT_EQ(Snap(), std::make_tuple(true, 96.0f, 96.0f));
    // From 98 the eight lie 8 apart around 96 (from 100, 108 would snap to 112).
    UseCellSize(8);
    Maps[m].Actors[0].X = Maps[m].Actors[0].Y = 98;
    BlockSquare(96, 96, 8, 8);
    EXPECT_EQ(Snap(), std::make_tuple(true, 64.0f, 64.0f));

    // Cell 32, offset 16: (100 - 16) / 32 = 2.625 gives 112; the square is
    // the eight points again.
    UseCellSize(32);
    EXPECT_EQ(Snap(), std::make_tuple(true, 112.0f, 112.0f));
    UseCellSize(32);
    Block(112, 112);
    EXPECT_EQ(Snap(), std::make_tuple(true, 80.0f, 80.0f));
    UseCellSize(32);
    BlockSquare(112, 112, 32, 32);
    EXPECT_EQ(Snap(), std::make_tuple(false, 100.0f, 100.0f));
}

TEST_F(SnapTest, TheOtherActorIsLeftOut) {
    UseCellSize(16);
    Actor other;
    other.X = 96, other.Y = 96;
    other.TeamIndex = 2;
    other.BodyShape = DefaultCollisionShape;
    Maps[m].Actors.push_back(other);
    RegisterActorCollision(m, 1);
    EXPECT_EQ(Snap(), std::make_tuple(true, 80.0f, 80.0f));
    Maps[m].Actors[0].X = Maps[m].Actors[0].Y = 100;
    EXPECT_EQ(Snap(1), std::make_tuple(true, 96.0f, 96.0f));
}

TEST(StepTowardTest, GrowsTowardTheLimitsOrFadesToZero) {
    struct Case {
        int32_t input;
        float value, rateUp, rateDown, decayAbove, decayBelow, result;
    };
    // Limits 5 and -5 over a frame of 10 ms.
    const std::vector<Case> cases = {
        {1, 0, 0, 0.1f, 0, 0, 5},         {1, 1, 0.2f, 0, 0, 0, 3},          {1, 4, 0.2f, 0, 0, 0, 5},
        {-1, 0, 0, -0.3f, 0, 0, -5},      {-1, 0, 0.2f, -0.3f, 0, 0, -3},    {-1, -4, 0.2f, -0.3f, 0, 0, -5},
        {0, 3, 0.2f, 0, -0.1f, 0.1f, 2},  {0, 0.5f, 0.2f, 0, -0.1f, 0.1f, 0}, {0, -3, 0.2f, 0, -0.1f, 0.1f, -2},
        {0, -0.5f, 0.2f, 0, -0.1f, 0.1f, 0}, {0, 0, 0.2f, 0, -0.1f, 0.1f, 0}, {0, 3, 0, 0, -0.1f, 0.1f, 0},
        {2, 3, 0.2f, -0.3f, -0.1f, 0.1f, 3},
    };
    FrameElapsed = 10;
    for (const Case& c : cases) {
        float value = c.value;
        StepToward(c.input, value, 5, -5, c.rateUp, c.rateDown, c.decayAbove, c.decayBelow);
        EXPECT_FLOAT_EQ(value, c.result) << "input " << c.input << " from " << c.value;
    }
    FrameElapsed = 0;
}

// The floor worked out the plain way: each corner point on the cells blends
// the four terrain heights of its cell as TerrainHeightAt gives them.
float PlainFloorUnder(const GameMap& map, const calvix::CollisionBox& box) {
    if (int64_t(box.x2) - box.x1 < 2 || int64_t(box.y2) - box.y1 < 2) return 0;
    float floor = NoFloorHeight;
    bool onMap = false;
    const int32_t points[4][2] = {{box.x1, box.y1}, {box.x2 - 1, box.y1}, {box.x1, box.y2 - 1}, {box.x2 - 1, box.y2 - 1}};
    for (const auto& [px, py] : points) {
        const int32_t cx = px / 32, cy = py / 32;
        if (cx < 0 || cy < 0 || cx > map.UpperX || cy > map.UpperY) continue;
        onMap = true;
        const float t = float(px % 32) / 32.0f, u = float(py % 32) / 32.0f;
        const float weights[4] = {(1 - t) * (1 - u), t * (1 - u), (1 - t) * u, t * u};
        const float heights[4] = {TerrainHeightAt(map, cx, cy), TerrainHeightAt(map, cx + 1, cy),
                                  TerrainHeightAt(map, cx, cy + 1), TerrainHeightAt(map, cx + 1, cy + 1)};
        float sum = 0;
        bool ground = true;
        for (int k = 0; k < 4 && ground; ++k) {
            if (weights[k] == 0) continue;
            if (!HasFloor(heights[k])) ground = false;
            sum += heights[k] * weights[k];
        }
        floor = std::max(floor, ground ? sum : NoFloorHeight);
    }
    if (!onMap && map.Boundaries[SideFloor] != 0) return 0;
    return floor;
}

// Random boxes over a map of uneven ground with holes, on and off its
// cells, narrow and on the cell edges, with the floor boundary open and
// closed, and over a grid of another size (flat): the plain blend's floor.
TEST_F(PlacementTest, TheFloorOfRandomBoxesIsThePlainBlends) {
    std::mt19937 random(58);
    auto draw = [&random](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    GameMap map;
    map.UpperX = 4, map.UpperY = 2, map.UpperZ = 0;
    for (int32_t k = 0; k < 6 * 4; ++k) map.HeightGrid.push_back(draw(0, 5) == 0 ? NoFloorHeight : float(draw(-90, 90)));
    int32_t checked = 0, holes = 0;
    for (int n = 0; n < 4000; ++n) {
        if (n == 2000) map.HeightGrid.pop_back();
        map.Boundaries[SideFloor] = n % 3 == 0 ? 1 : 0;
        calvix::CollisionBox box{};
        box.x1 = draw(0, 3) == 0 ? draw(-1, 1) * 32 : draw(-60, 200);
        box.y1 = draw(0, 3) == 0 ? draw(-1, 1) * 32 : draw(-60, 130);
        box.x2 = box.x1 + draw(0, 70);
        box.y2 = box.y1 + draw(0, 70);
        const float want = PlainFloorUnder(map, box);
        ASSERT_EQ(FloorUnder(map, box), want) << box.x1 << " " << box.y1 << " " << box.x2 << " " << box.y2;
        checked += want != 0 && HasFloor(want);
        holes += !HasFloor(want);
    }
    // Both grounds and holes were met.
    EXPECT_GT(checked, 500);
    EXPECT_GT(holes, 100);
}

}  // namespace
}  // namespace tk
