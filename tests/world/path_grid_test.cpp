// The painted path grid and the searches of actors: what blocks a mover,
// the path codes stored, the error when there is no way, and the kept grid
// against a full repaint.

#include "engine/world/collision_grid.h"
#include "engine/world/globals.h"
#include "engine/world/path_grid.h"
#include "engine/world/placement.h"

#include "engine/base/error.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <calvix/calvix.h>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace tk {
namespace {

constexpr int32_t Cell = 32;
int32_t Centre(int32_t cell) { return cell * Cell + Cell / 2; }

// An 8 x 8 map of one layer with cells of 32 (one grid cell per map cell);
// actor 0 is the mover, a small flyer at cell (1, 1).
class PathGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        WorldGlobals::ResetAll();
        GameSettings.GridCellSize = Cell;
        GameSettings.GridOffset = 16;
        calvix::MathInit(Cell, 256);
        GameMap map;
        map.UpperX = 7, map.UpperY = 7, map.UpperZ = 0;
        RefreshTileCollision(map, -1, -1, -1, -1);
        m = Maps.Append(map);
        Actor mover;
        mover.Name = QStringLiteral("Character Walker");
        mover.VehicleType = 4;
        mover.TeamIndex = -1;
        mover.BodyShape = {-12, -12, 12, 12, 0, 32, {}, 0, 0};
        AddActor(mover, 1, 1);
    }
    void TearDown() override {
        calvix::MathInit(32, 256);
        WorldGlobals::ResetAll();
    }

    int32_t AddActor(Actor actor, int32_t cx, int32_t cy) {
        actor.X = float(Centre(cx)), actor.Y = float(Centre(cy));
        Maps[m].Actors.push_back(actor);
        const int32_t index = int32_t(Maps[m].Actors.size()) - 1;
        RegisterActorCollision(m, index);
        return index;
    }
    // A blocking actor of a team filling most of a cell.
    int32_t AddBlocker(int32_t cx, int32_t cy, int32_t team = 2) {
        Actor blocker;
        blocker.TeamIndex = team;
        blocker.BodyShape = DefaultCollisionShape;
        return AddActor(blocker, cx, cy);
    }
    void Wall(int32_t cx, int32_t cy) { Maps[m].CollisionGrid[size_t(cy * 8 + cx)] = 40; }
    uint8_t PathAt(int32_t cx, int32_t cy) const { return Maps[m].PathGrid[size_t(cy * 8 + cx)]; }
    const std::vector<int32_t>& PathOf(int32_t actor = 0) const { return Maps[m].Actors[size_t(actor)].Path; }

    // The cells a stored path visits from the mover's cell, top of the stack first.
    std::vector<std::pair<int32_t, int32_t>> Walk(int32_t cx, int32_t cy) const {
        static constexpr int dx[] = {-1, -1, 0, 1, 1, 1, 0, -1}, dy[] = {0, -1, -1, -1, 0, 1, 1, 1};
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (auto code = PathOf().rbegin(); code != PathOf().rend(); ++code) {
            int d = 0;
            while (d < 8 && PathStepCode(d) != *code) ++d;
            if (d == 8) break;  // a face-only code
            cx += dx[d], cy += dy[d];
            cells.push_back({cx, cy});
        }
        return cells;
    }

    int32_t Find(int32_t cx, int32_t cy, int32_t finalDirection = 8, bool raise = false) {
        return FindActorPath(m, 0, false, Centre(cx), Centre(cy), 0, finalDirection, false, false, raise);
    }

    int32_t m = -1;
};

TEST_F(PathGridTest, StoresStepCodesWithTheFirstStepOnTop) {
    EXPECT_EQ(Find(5, 1), 8);
    EXPECT_EQ(PathOf(), std::vector<int32_t>(4, PathStepCode(4)));
    EXPECT_EQ(PathStepCode(4), 67);

    // With a final direction the bottom of the stack only turns the actor.
    EXPECT_EQ(Find(3, 3, 6), 8);
    const std::vector<int32_t> expected = {PathFaceCode(6), PathStepCode(5), PathStepCode(5)};
    EXPECT_EQ(PathOf(), expected);
    EXPECT_EQ(PathFaceCode(6), 258);

    // The cell it stands in: the path is emptied, nothing stored.
    EXPECT_EQ(Find(1, 1), 0);
    EXPECT_TRUE(PathOf().empty());

    // Only the next step.
    EXPECT_EQ(FindActorPath(m, 0, true, Centre(1), Centre(5), 0, 8, false, false, false), 6);
}

TEST_F(PathGridTest, GoesAroundActorsAndDoorsThatNeverOpen) {
    AddBlocker(3, 1);
    ASSERT_EQ(Find(5, 1), 8);
    const auto around = Walk(1, 1);
    ASSERT_FALSE(around.empty());
    EXPECT_EQ(around.back(), std::make_pair(5, 1));
    for (const auto& cell : around) EXPECT_NE(cell, std::make_pair(3, 1));
    EXPECT_EQ(PathAt(3, 1), 1);

    // A dead actor no longer blocks; a door of style 0 does, an opening one not.
    Maps[m].Actors[1].LifeState = 3;
    Door door;
    door.Box = {Centre(3) - 10, Centre(1) - 10, Centre(3) + 10, Centre(1) + 10, 0, 64};
    Maps[m].Doors.push_back(door);
    ASSERT_EQ(Find(5, 1), 8);
    EXPECT_EQ(PathAt(3, 1), 1);
    EXPECT_NE(PathOf(), std::vector<int32_t>(4, PathStepCode(4)));
    Maps[m].Doors[0].OpenStyle = 1;
    ASSERT_EQ(Find(5, 1), 8);
    EXPECT_EQ(PathAt(3, 1), 0);
    EXPECT_EQ(PathOf(), std::vector<int32_t>(4, PathStepCode(4)));
}

TEST_F(PathGridTest, WhatThePathGridPaintsForTheMover) {
    Teams.resize(3);
    Teams[1].Relations = {0, 0, 1};  // team 1 is friendly toward team 2
    AddBlocker(3, 1, 2);
    for (const auto& [moverTeam, ignoreFriends, painted] :
         std::vector<std::tuple<int32_t, bool, uint8_t>>{{1, false, 1}, {1, true, 0}, {-1, true, 1}, {2, true, 1}}) {
        Maps[m].Actors[0].TeamIndex = moverTeam;
        PreparePathGrid(m, 0, -1, ignoreFriends);
        EXPECT_EQ(PathAt(3, 1), painted) << "team " << moverTeam << " ignoring friends " << ignoreFriends;
    }
    // The other actor is left out like the mover.
    PreparePathGrid(m, 0, 1, false);
    EXPECT_EQ(PathAt(3, 1), 0);

    // Blocking boxes from the fifth on; zones unless the mover's template passes.
    GameMap& map = Maps[m];
    for (int32_t i = 0; i < 5; ++i)
        map.BlockingBoxes.push_back({Centre(i) - 4, Centre(6) - 4, Centre(i) + 4, Centre(6) + 4, 0, 64});
    Zone zone;
    zone.Block = 1;
    zone.Left = Centre(6) - 4, zone.Top = Centre(6) - 4, zone.Right = Centre(6) + 4, zone.Bottom = Centre(6) + 4;
    zone.Ceiling = 64;
    zone.TemplatePasses = {0, 1};
    map.Zones.push_back(zone);
    for (int32_t passer : {0, 1}) {
        Maps[m].Actors[0].TemplateIndex = passer;
        PreparePathGrid(m, 0, -1, false);
        EXPECT_EQ(PathAt(3, 6), 0);
        EXPECT_EQ(PathAt(4, 6), 1);
        EXPECT_EQ(PathAt(6, 6), passer == 1 ? 0 : 1);
    }

    // The tiles of the buckets, by their shapes.
    ASSERT_FALSE(map.BucketGrid.Buckets.empty());
    map.BucketGrid.Buckets[0].Tiles.push_back({{0, 0, 32, 32, 0, 16, {}, 0, 0}, 2 * Cell, 3 * Cell, 0});
    PreparePathGrid(m, 0, -1, false);
    EXPECT_EQ(PathAt(2, 3), 1);
    EXPECT_EQ(PathAt(3, 3), 0);
}

TEST_F(PathGridTest, TheTargetsCellsOpenOnlyWhenItStandsAway) {
    // The target is left out of the grid; what lies under it (here another
    // actor) is cleared only when the mover stands away.
    const int32_t target = AddBlocker(5, 1);
    AddBlocker(5, 1);
    EXPECT_EQ(FindPathToActor(m, 0, target, false), 4);
    EXPECT_EQ(PathAt(5, 1), 0);
    // Within both radii and two cells the cells stay as painted.
    Maps[m].Actors[0].X = float(Centre(3));
    RegisterActorCollision(m, 0);
    EXPECT_EQ(FindPathToActor(m, 0, target, false), 4);
    EXPECT_EQ(PathAt(5, 1), 1);
}

TEST_F(PathGridTest, NoWayRaisesTheErrorNamingBothPointsOrAnswersZero) {
    for (int32_t x = 4; x <= 6; ++x)
        for (int32_t y = 0; y <= 2; ++y)
            if (x != 5 || y != 1) Wall(x, y);
    Maps[m].Actors[0].Path = {67};
    EXPECT_EQ(Find(5, 1), 0);
    EXPECT_EQ(PathOf(), std::vector<int32_t>{67});  // nothing stored
    try {
        Find(5, 1, 8, true);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text, QStringLiteral("\"Character Walker\" cannot walk from (48, 48) to (176, 48)."));
    }
    // With nowhere free to stand the search is not made; the position is
    // the unsnapped one.
    for (int32_t x = 0; x <= 3; ++x)
        for (int32_t y = 0; y <= 3; ++y) Wall(x, y);
    Maps[m].Actors[0].X = 48.5f;
    try {
        Find(5, 1, 8, true);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text, QStringLiteral("\"Character Walker\" cannot walk from (48.5, 48) to (176, 48)."));
    }
}

TEST_F(PathGridTest, TheKeptGridIsTheFullRepaintAfterChanges) {
    // Cells of 16: four grid cells per map cell, actors in many places.
    GameSettings.GridCellSize = 16;
    GameSettings.GridOffset = 0;
    calvix::MathInit(16, 256);
    GameMap& map = Maps[m];
    RefreshTileCollision(map, -1, -1, -1, -1);
    for (int32_t i = 0; i < 12; ++i) {
        const int32_t a = AddBlocker(2 + i % 5, i / 5 * 2 + 2, 1 + i % 2);
        Maps[m].Actors[size_t(a)].Direction = 0.3f * float(i);
        Maps[m].Actors[size_t(a)].BodyShape.rotates = uint8_t(i % 3 == 0);
    }
    Door door;
    door.Box = {200, 20, 230, 60, 0, 64};
    Maps[m].Doors.push_back(door);

    auto check = [&](const char* after, int32_t mover) {
        SCOPED_TRACE(after);
        Actor& a = Maps[m].Actors[size_t(mover)];
        a.X = float(Centre(1)), a.Y = float(Centre(1));
        RegisterActorCollision(m, mover);
        PreparePathGrid(m, mover, -1, false);
        const Bytes kept = Maps[m].PathGrid;
        const auto keptPath = calvix::AIFindPath({kept.data(), 16, 16, 1}, Centre(1), Centre(1), 0, Centre(7),
                                                 Centre(7), 0, a.BodyBox, 0, false);
        RepaintPathGrid(m, mover, -1, false);
        EXPECT_EQ(kept, Maps[m].PathGrid);
        EXPECT_EQ(keptPath, calvix::AIFindPath({Maps[m].PathGrid.data(), 16, 16, 1}, Centre(1), Centre(1), 0,
                                               Centre(7), Centre(7), 0, a.BodyBox, 0, false));
        EXPECT_FALSE(keptPath.empty());
        // The next search starts from the kept grid, not the repaint.
        Maps[m].PathGrid = kept;
    };
    check("the first search", 0);
    Maps[m].Actors[3].X += 37;
    Maps[m].Actors[3].Y -= 21;
    RegisterActorCollision(m, 3);
    check("an actor moved", 0);
    Maps[m].Actors[5].X = 200;
    Maps[m].Actors[5].Direction = 1.0f;
    Maps[m].Actors[5].BodyShape.rotates = 1;
    check("an actor moved and turned without registering", 0);
    Maps[m].Actors[0].X = float(Centre(0)), Maps[m].Actors[0].Y = float(Centre(7));
    RegisterActorCollision(m, 0);
    check("another mover", 7);
    Maps[m].Actors[7].X = float(Centre(6)), Maps[m].Actors[7].Y = float(Centre(0));
    RegisterActorCollision(m, 7);
    Maps[m].Actors[2].NonExistent = 1;
    Maps[m].Doors[0].Box.x1 -= 40;
    check("an actor gone and a door widened", 0);
    Maps[m].CollisionGrid[5 * 16 + 9] = 40;
    check("the collision grid changed", 0);
    std::fill(Maps[m].PathGrid.begin(), Maps[m].PathGrid.end(), uint8_t(0));
    check("the path grid was cleared", 0);
    Maps[m].Actors.push_back(Maps[m].Actors[4]);
    check("an actor added", 0);
}

}  // namespace
}  // namespace tk
