// Tile changes in play: slots added or refused, mirror bits kept, only the
// changed cells' collision made again.

#include "engine/world/collision_grid.h"
#include "engine/world/globals.h"
#include "engine/world/tile_changes.h"

#include "engine/model/game_map.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// The globals are reset on both sides of a test, as the map and the tile sets live in them.
class TileChangesTest : public ::testing::Test {
protected:
    // A 3 x 3 map of one layer: lower objects of set 0, tile 0 (no shape)
    // everywhere with mirror bits on cell (0, 0).
    void SetUp() override {
        WorldGlobals::ResetAll();
        // Sets 0 to 2 exist for each type, which is as far as the first two tests go.
        for (int type = 0; type < TileSetTypeCount; ++type) TileSets[size_t(type)].resize(3);
        // The 8 in this shape is the value the collision cells under the tile are expected to
        // take.
        TileSets[LowerObjects][1].Tiles[5].Collision = {0, 0, 32, 32, 0, 8, {}, 0, 0};
        GameMap map;
        // The upper bounds are inclusive: 0 to 2 is three cells, hence the nine entries in each
        // grid.
        map.UpperX = 2, map.UpperY = 2, map.UpperZ = 0;
        for (TileLayer& layer : map.TileLayers) {
            layer.Slots = {0};
            layer.SlotCount = 1;
            // A cell holds its slot number plus one, so 1 means Slots[0] and 0 an empty cell.
            layer.SlotGrid.assign(9, 1);
            layer.TileGrid.assign(9, 0);
        }
        // The top two bits mirror the tile and the low six are its number: 0xC0 is tile 0,
        // mirrored both ways.
        map.TileLayers[LowerObjects].TileGrid[0] = 0xC0;
        Maps.Append(map);
        // Builds the collision grid that the tests copy and compare with later.
        RefreshTileCollision(0, -1, -1, -1, -1);
    }
    void TearDown() override { WorldGlobals::ResetAll(); }
    TileLayer& Lower() { return Maps[0].TileLayers[LowerObjects]; }
};

TEST_F(TileChangesTest, SetTileAddsTheSlotKeepsTheMirrorBitsAndRepaintsOnlyThatCell) {
    const Bytes before = Maps[0].CollisionGrid;
    ASSERT_FALSE(before.empty());
    // Set 1 is new to the layer, so it goes to Slots[1] and the cell gets 2. The tile becomes 0xC0
    // | 5 = 0xC5.
    SetTile(0, LowerObjects, 1, 5, 0, 0, 0);
    EXPECT_EQ(Lower().SlotCount, 2);
    EXPECT_EQ(Lower().Slots[1], 1);
    EXPECT_EQ(Lower().SlotGrid[0], 2);
    EXPECT_EQ(Lower().TileGrid[0], 0xC5);
    const GridExtents e = CollisionExtents(Maps[0]);
    // Collision cells along one side of a tile, as the grid's columns span three tiles.
    const int32_t k = e.Columns / 3;
    for (int32_t y = 0; y < e.Rows; ++y)
        for (int32_t x = 0; x < e.Columns; ++x) {
            const size_t at = size_t(y) * size_t(e.Columns) + size_t(x);
            const bool inCell = x < k && y < k;
            EXPECT_EQ(Maps[0].CollisionGrid[at], inCell ? 8 : before[at]) << x << "," << y;
        }
}

TEST_F(TileChangesTest, ReplacingASetOrATileTouchesOnlyItsCells) {
    // An empty cell belongs to no set, so the replacements below must leave its 0 alone.
    Lower().SlotGrid[4] = 0;
    ReplaceTileSet(0, LowerObjects, 0, 0);
    EXPECT_EQ(Lower().SlotCount, 1);
    ReplaceTileSet(0, LowerObjects, 2, 1);  // a set the layer does not hold
    EXPECT_EQ(Lower().SlotCount, 1);
    // Set 1 enters as the second slot, so the cells that held 1 now hold 2.
    ReplaceTileSet(0, LowerObjects, 0, 1);
    EXPECT_EQ(Lower().SlotGrid, (Bytes{2, 2, 2, 2, 0, 2, 2, 2, 2}));
    // Same set but another tile, so the next call must pass over cell 3.
    Lower().TileGrid[3] = 7;
    // Tile 0 of set 1 becomes tile 9 of set 2. The match ignores the mirror bits: cell 0 with 0xC0
    // is taken too and ends as 0xC9.
    ReplaceTile(0, LowerObjects, 1, 0, 2, 9);
    EXPECT_EQ(Lower().SlotGrid, (Bytes{3, 3, 3, 2, 0, 3, 3, 3, 3}));
    EXPECT_EQ(Lower().TileGrid[0], 0xC9);
    EXPECT_EQ(Lower().TileGrid[3], 7);
    EXPECT_EQ(Lower().TileGrid[1], 9);
}

TEST_F(TileChangesTest, ATileSetBeyondTheLastSlotLeavesTheMapUnchanged) {
    TileSets[LowerObjects].resize(300);
    // Sets 1 to 254 join set 0 and fill 255 slots, the most a byte can number when 0 means empty.
    for (int32_t set = 1; set < 255; ++set) ASSERT_NE(GetMapTileSetSlot(Maps[0], LowerObjects, set, true), 0);
    ASSERT_EQ(Lower().SlotCount, 255);
    const TileLayer before = Lower();
    const Bytes grid = Maps[0].CollisionGrid;
    // Sets 260 to 262 exist but find no slot. Each of the three calls must give up before it
    // changes a cell or the collision.
    SetTile(0, LowerObjects, 260, 5, 1, 1, 0);
    ReplaceTileSet(0, LowerObjects, 0, 261);
    ReplaceTile(0, LowerObjects, 0, 0, 262, 1);
    EXPECT_EQ(Lower().SlotGrid, before.SlotGrid);
    EXPECT_EQ(Lower().TileGrid, before.TileGrid);
    EXPECT_EQ(Lower().Slots, before.Slots);
    EXPECT_EQ(Maps[0].CollisionGrid, grid);
    // Set 254 sits in Slots[254], so cell (1, 1), index 1 * 3 + 1 = 4, gets 255.
    SetTile(0, LowerObjects, 254, 5, 1, 1, 0);  // a set already held still goes in
    EXPECT_EQ(Lower().SlotGrid[4], 255);
}

}  // namespace
}  // namespace tk
