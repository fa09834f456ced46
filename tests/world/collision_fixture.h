#pragma once

// A small map in play for the collision tests: 4 x 4 cells, 3 layers, with
// a floor set (tile 0 ground, tile 1 liquid), a wall set and an object set
// (tile 0 a whole cell 40 high, tile 1 a small post, tile 2 a whole cell 16
// high), put back around each test.

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/collision_grid.h"
#include "engine/world/globals.h"

#include <calvix/calvix.h>
#include <gtest/gtest.h>

namespace tk::testing {

enum : int32_t { GroundSet = 0, WallSet = 1, ObjectSet = 0 };
enum : uint8_t { GroundTile = 0, LiquidTile = 1, TallBlock = 0, Post = 1, LowBlock = 2 };

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        WorldGlobals::ResetAll();
        TileSets[FloorsAndWalls].resize(2);
        TileSets[FloorsAndWalls][GroundSet].Tiles[LiquidTile].Submersion = 2;
        TileSets[FloorsAndWalls][WallSet].Flags = 1;
        TileSets[LowerObjects].resize(1);
        auto& objects = TileSets[LowerObjects][ObjectSet].Tiles;
        objects[TallBlock].Collision = {0, 0, 32, 32, 0, 40, {}, 0, 0};
        objects[Post].Collision = {8, 8, 24, 24, 0, 20, {}, 0, 0};
        objects[LowBlock].Collision = {0, 0, 32, 32, 0, 16, {}, 0, 0};
        UseCellSize(16);
        map = MakeMap(3, 3, 2);
    }
    void TearDown() override {
        calvix::MathInit(32, 256);
        WorldGlobals::ResetAll();
    }

    static void UseCellSize(int32_t size) {
        GameSettings.GridCellSize = size;
        calvix::MathInit(size, 256);
    }

    static GameMap MakeMap(int32_t upperX, int32_t upperY, int32_t upperZ) {
        GameMap m;
        m.UpperX = upperX, m.UpperY = upperY, m.UpperZ = upperZ;
        const size_t cells = size_t(MapCellCount(m));
        for (TileLayer& layer : m.TileLayers) {
            layer.Slots = {0, 1};
            layer.SlotCount = 2;
            layer.SlotGrid.assign(cells, 0);
            layer.TileGrid.assign(cells, 0);
        }
        return m;
    }

    // Puts a tile of the set at slot (1-based; 0 removes it) on a cell.
    void Put(int type, int32_t x, int32_t y, int32_t z, uint8_t slot, uint8_t tile) {
        const size_t cell = size_t(x) + size_t(map.UpperX + 1) * (size_t(y) + size_t(map.UpperY + 1) * size_t(z));
        map.TileLayers[size_t(type)].SlotGrid[cell] = slot;
        map.TileLayers[size_t(type)].TileGrid[cell] = tile;
    }

    // The byte of sub-cell (i, j) of cell (x, y) on a layer.
    uint8_t At(int32_t x, int32_t y, int32_t layer, int32_t i = 0, int32_t j = 0) const {
        const GridExtents e = CollisionExtents(map);
        const int32_t k = GridSubCells();
        return map.CollisionGrid[(size_t(layer) * size_t(e.Rows) + size_t(y * k + j)) * size_t(e.Columns) +
                                 size_t(x * k + i)];
    }

    GameMap map;
};

}  // namespace tk::testing
