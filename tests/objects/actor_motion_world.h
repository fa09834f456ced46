#pragma once

// The property layer's world made walkable for the position and path
// tables: ground under every cell of the Keep, a second map "Yard" on
// demand, a chosen movement cell size, and rows of property accesses, each
// run on a fresh world.

#include "objects/object_world.h"

#include "engine/base/error.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/collision_grid.h"
#include "engine/world/placement.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tk::testing {

inline Actor& Guard() { return Maps[KeepMap].Actors[size_t(GuardActor)]; }
inline Actor& Scout() { return Maps[KeepMap].Actors[size_t(ScoutActor)]; }
inline Actor& Cart() { return Maps[KeepMap].Actors[size_t(CartActor)]; }

inline Variant Text(const char* text) { return Variant(QString::fromUtf8(text)); }
inline Variant Long(int32_t v) { return Variant(v); }

// One access: target, name, arguments, mode and new value; then the answer
// expected (Empty: not looked at), the exact error text ("" none) and the
// state afterwards.
struct PropertyRow {
    const char* what;
    ScriptValue target;
    const char* name;
    std::vector<Variant> arguments = {};
    bool isSet = false;
    Variant value = {};
    Variant answer = {};
    QString error = {};
    std::function<void()> check = {};
    std::function<void()> prepare = {};
};

// Every cell of the map a floor tile, its grids made and its actors entered.
inline void Ground(int32_t map) {
    TileSets[FloorsAndWalls].resize(1);
    TileLayer& floor = Maps[map].TileLayers[FloorsAndWalls];
    floor.Slots = {0, 1};
    floor.SlotCount = 2;
    std::fill(floor.SlotGrid.begin(), floor.SlotGrid.end(), uint8_t{1});
    RefreshTileCollision(map, -1, -1, -1, -1);
    for (int32_t a = 0; a < int32_t(Maps[map].Actors.size()); ++a) RegisterActorCollision(map, a);
}

// The movement grid's cell; the maps' grids are made again.
inline void UseCellSize(int32_t size) {
    GameSettings.GridCellSize = size;
    GameSettings.GridOffset = size == 32 ? 16 : 0;
    calvix::MathInit(size, 256);
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m) Ground(m);
}

// A solid ring one grid cell wide around the square of grid cells from
// (x1, y1) to (x2, y2) of the map's ground level.
inline void WallIn(int32_t map, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    GameMap& m = Maps[map];
    const GridExtents e = CollisionExtents(m);
    for (int32_t y = y1 - 1; y <= y2 + 1; ++y)
        for (int32_t x = x1 - 1; x <= x2 + 1; ++x)
            if (x < x1 || x > x2 || y < y1 || y > y2) m.CollisionGrid[size_t(y * e.Columns + x)] = 40;
}

// A second map of 8 x 8 cells with the Keep's layers; its index.
inline int32_t AddYard() {
    GameMap yard;
    yard.Name = QStringLiteral("Yard");
    yard.UpperX = 7, yard.UpperY = 7, yard.UpperZ = 0;
    for (TileLayer& layer : yard.TileLayers) {
        layer.SlotGrid.assign(64, 0);
        layer.TileGrid.assign(64, 0);
    }
    const int32_t index = Maps.Append(std::move(yard));
    Ground(index);
    return index;
}

class ActorMotionTest : public ObjectWorldTest {
protected:
    explicit ActorMotionTest(void (*registerTables)()) : ObjectWorldTest(registerTables) {}

    void SetUp() override {
        ObjectWorldTest::SetUp();
        // Bodies of one sprite set with the default shape, so that they block.
        SpriteSets[PartBody].resize(1);
        SpriteSets[PartBody][0].Collision = DefaultCollisionShape;
        for (Actor& actor : Maps[KeepMap].Actors) {
            actor.SpritePartIndex[PartBody] = 0;
            actor.BodyShape = DefaultCollisionShape;
        }
        UseCellSize(16);
    }
    void TearDown() override {
        calvix::MathInit(32, 256);
        ObjectWorldTest::TearDown();
    }

    // Each row on a world of its own.
    void Run(const std::vector<PropertyRow>& rows) {
        for (const PropertyRow& row : rows) {
            SCOPED_TRACE(row.what);
            TearDown();
            SetUp();
            if (row.prepare) row.prepare();
            ScriptValue answer;
            const QString error =
                ErrorOf([&] { answer = Access(row.target, row.name, row.isSet, row.value, row.arguments); });
            EXPECT_EQ(error, row.error);
            if (!row.answer.isEmpty()) {
                EXPECT_EQ(answer.Value, row.answer);
            }
            if (row.check) row.check();
        }
    }
};

}  // namespace tk::testing
