#pragma once

// A small map in play for the movement tests: 16 x 16 cells of ground on
// one layer, open unless a test puts blocking boxes on it, actors with the
// default character shape (24 x 16 at x -12 to 12, y -8 to 16, 64 high), a
// pinned clock and a seeded generator; Run() gives one actor one frame of a
// step.

#include "world/collision_fixture.h"
#include "world/world_test.h"

#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/character_system.h"
#include "engine/world/collision_grid.h"
#include "engine/world/placement.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tk::testing {

class MovementTest : public WorldTest {
protected:
    // The collision tests' map builder.
    struct MapMaker : CollisionTest {
        using CollisionTest::MakeMap;
    };

    void SetUp() override {
        WorldTest::SetUp();
        SeedRandom(7);
        UseCellSize(16);
    }
    void TearDown() override {
        calvix::MathInit(32, 256);
        WorldTest::TearDown();
    }

    // The movement grid's cell (16 or 32 units); the map is made anew.
    void UseCellSize(int32_t size) {
        GameSettings.GridCellSize = size;
        GameSettings.GridOffset = size == 32 ? 16 : 0;
        calvix::MathInit(size, 256);
        TileSets[FloorsAndWalls].resize(1);
        SpriteSets[PartBody].resize(1);
        SpriteSets[PartBody][0].Collision = DefaultCollisionShape;
        GameMap map = MapMaker::MakeMap(15, 15, 0);
        std::fill(map.TileLayers[FloorsAndWalls].SlotGrid.begin(), map.TileLayers[FloorsAndWalls].SlotGrid.end(), 1);
        Maps = MapList();
        Maps.Append(std::move(map));
        RefreshTileCollision(0, -1, -1, -1, -1);
    }

    static int32_t AddActor(float x, float y) {
        Actor actor;
        actor.Name = QStringLiteral("Character Walker");
        actor.TeamIndex = -1;
        actor.BodyShape = DefaultCollisionShape;
        actor.SpritePartIndex[PartBody] = 0;
        actor.X = x, actor.Y = y;
        Maps[0].Actors.push_back(actor);
        const int32_t index = int32_t(Maps[0].Actors.size()) - 1;
        RegisterActorCollision(0, index);
        return index;
    }
    static Actor& At(int32_t index) { return Maps[0].Actors[size_t(index)]; }

    // A box of the map from (x1, y1) to (x2, y2), 64 high.
    static void Block(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        Maps[0].BlockingBoxes.push_back({x1, y1, x2, y2, 0, 64});
    }

    // The frame state as the character system hands it over, the actor's
    // moved bit cleared as at the end of its last update.
    static CharacterFrame NewFrame(int32_t actor, int32_t ms) {
        FrameElapsed = ms;
        At(actor).RunFlags &= ~ActorMoved;
        return CharacterFrame{};
    }
    // One frame of the step for the actor.
    static CharacterFrame Run(void (*step)(int32_t, int32_t, CharacterFrame&), int32_t actor, int32_t ms) {
        CharacterFrame frame = NewFrame(actor, ms);
        step(0, actor, frame);
        return frame;
    }
};

}  // namespace tk::testing
