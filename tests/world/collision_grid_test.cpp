#include "world/collision_fixture.h"

#include "engine/formats/map_buckets.h"

#include <tuple>

namespace tk::testing {
namespace {

using TileCollisionGridTest = CollisionTest;

// Every non-zero byte of the grid as (cell x, cell y, layer, value), with
// each cell's sub-cells checked to agree.
std::vector<std::tuple<int32_t, int32_t, int32_t, int>> Painted(const GameMap& map) {
    const GridExtents e = CollisionExtents(map);
    const int32_t k = GridSubCells();
    std::vector<std::tuple<int32_t, int32_t, int32_t, int>> cells;
    for (int32_t l = 0; l < e.Layers; ++l)
        for (int32_t y = 0; y < e.Rows; y += k)
            for (int32_t x = 0; x < e.Columns; x += k) {
                const uint8_t v = map.CollisionGrid[(size_t(l) * size_t(e.Rows) + size_t(y)) * size_t(e.Columns) + size_t(x)];
                for (int32_t j = 0; j < k; ++j)
                    for (int32_t i = 0; i < k; ++i)
                        EXPECT_EQ(map.CollisionGrid[(size_t(l) * size_t(e.Rows) + size_t(y + j)) * size_t(e.Columns) +
                                                    size_t(x + i)],
                                  v);
                if (v != 0) cells.emplace_back(x / k, y / k, l, v);
            }
    return cells;
}

using Cells = std::vector<std::tuple<int32_t, int32_t, int32_t, int>>;

TEST_F(TileCollisionGridTest, PaintsTilesFloorsWallsAndLiquids) {
    struct Case {
        const char* name;
        int type;
        int32_t x, y, z;
        int32_t set;
        uint8_t tile;
        bool tallWalls;
        Cells expected;
    };
    const Case cases[] = {
        {"a tall tile paints 32, then the remainder above", LowerObjects, 1, 1, 0, ObjectSet, TallBlock, false,
         {{1, 1, 0, 32}, {1, 1, 1, 8}}},
        {"the top layer is clipped", LowerObjects, 1, 1, 2, ObjectSet, TallBlock, false, {{1, 1, 2, 32}}},
        {"a low whole-cell tile", LowerObjects, 2, 0, 1, ObjectSet, LowBlock, false, {{2, 0, 1, 16}}},
        {"a floor on layer 0", FloorsAndWalls, 2, 2, 0, GroundSet, GroundTile, false, {{2, 2, 0, 255}}},
        {"a floor on a layer above", FloorsAndWalls, 2, 2, 1, GroundSet, GroundTile, false, {{2, 2, 1, 255}}},
        {"a liquid leaves layer 0 free", FloorsAndWalls, 3, 3, 0, GroundSet, LiquidTile, false, {}},
        {"a wall blocks its layer", FloorsAndWalls, 0, 1, 0, WallSet, GroundTile, false, {{0, 1, 0, 32}}},
        {"tall walls block the layers above", FloorsAndWalls, 0, 1, 1, WallSet, GroundTile, true,
         {{0, 1, 1, 32}, {0, 1, 2, 32}}},
    };
    for (const Case& c : cases) {
        map = MakeMap(3, 3, 2);
        map.TileLayers[size_t(c.type)].Slots = {-2, c.set};
        GameSettings.LegacyWallTileFullBlock = c.tallWalls ? -1 : 0;
        Put(c.type, c.x, c.y, c.z, 2, c.tile);
        Put(c.type, 3, 0, 0, 1, c.tile);  // a slot whose tile set was not found paints nothing
        RefreshTileCollision(map, -1, -1, -1, -1);
        EXPECT_EQ(Painted(map), c.expected) << c.name;
        RefreshTileCollision(map, c.x, c.y, c.z, c.type);
        EXPECT_EQ(Painted(map), c.expected) << c.name << ", one cell";
    }
}

TEST_F(TileCollisionGridTest, ATallTileUnderAFloorKeepsItsRemainder) {
    Put(LowerObjects, 1, 1, 0, 1, TallBlock);
    Put(FloorsAndWalls, 1, 1, 1, 1, GroundTile);
    Put(FloorsAndWalls, 2, 1, 1, 1, GroundTile);
    RefreshTileCollision(map, -1, -1, -1, -1);
    EXPECT_EQ(Painted(map), (Cells{{1, 1, 0, 32}, {1, 1, 1, 8}, {2, 1, 1, 255}}));
}

TEST_F(TileCollisionGridTest, ReplacingATileLeavesTheBaseValues) {
    map.HeightGrid.assign(size_t(5 * 5), 0);
    map.HeightGrid[HeightGridIndex(map, 2, 1)] = 20;
    map.HeightGrid[HeightGridIndex(map, 2, 2)] = 20;
    map.HeightGrid[HeightGridIndex(map, 3, 1)] = 20;
    map.HeightGrid[HeightGridIndex(map, 3, 2)] = 20;
    Put(LowerObjects, 2, 1, 0, 1, TallBlock);
    RefreshTileCollision(map, -1, -1, -1, -1);
    EXPECT_EQ(At(2, 1, 0), 32);
    Put(LowerObjects, 2, 1, 0, 0, TallBlock);
    RefreshTileCollision(map, 2, 1, 0, LowerObjects);
    EXPECT_EQ(At(2, 1, 0), 20);
    // The layer above belongs to the old tile's cell only through layer 0.
    EXPECT_EQ(At(2, 1, 1), 8);
    RefreshTileCollision(map, -1, -1, -1, -1);
    EXPECT_EQ(At(2, 1, 1), 0);
}

// Layer 0 takes the lowest corner of each sub-cell's blended terrain.
TEST_F(TileCollisionGridTest, TerrainBlendsTheCellCorners) {
    struct Case {
        int32_t cellSize;
        std::vector<int> row;  // sub-cells of cell (1, 0) along x, any row
    };
    const Case cases[] = {{32, {0}}, {16, {0, 6}}, {8, {0, 3, 6, 9}}};
    for (const Case& c : cases) {
        UseCellSize(c.cellSize);
        map = MakeMap(3, 3, 2);
        map.HeightGrid.assign(size_t(5 * 5), 0);
        for (int32_t y = 0; y < 5; ++y) map.HeightGrid[HeightGridIndex(map, 2, y)] = 12;
        // A depth below the ground reads as ground, not as a wrapped byte.
        map.HeightGrid[HeightGridIndex(map, 4, 4)] = -300;
        RefreshTileCollision(map, -1, -1, -1, -1);
        const int32_t k = GridSubCells();
        ASSERT_EQ(size_t(k), c.row.size());
        for (int32_t i = 0; i < k; ++i)
            for (int32_t j = 0; j < k; ++j) EXPECT_EQ(At(1, 0, 0, i, j), c.row[size_t(i)]) << c.cellSize;
        EXPECT_EQ(At(3, 3, 0, k - 1, k - 1), 0);
        EXPECT_EQ(At(2, 0, 0, k - 1), 0);  // falling from 12 to 0 toward its east side
    }
}

TEST_F(TileCollisionGridTest, PartialTilesBecomeBucketEntries) {
    map = MakeMap(7, 3, 7);
    Put(LowerObjects, 3, 1, 3, 1, Post);
    Put(LowerObjects, 4, 1, 3, 1, Post);
    RefreshTileCollision(map, -1, -1, -1, -1);
    EXPECT_TRUE(Painted(map).empty());
    auto entries = [&](int64_t bx, int64_t by, int64_t bz) {
        std::vector<std::tuple<int32_t, int32_t, int32_t>> found;
        for (const TileCollisionEntry& e : BucketAt(map, bx, by, bz)->Tiles) {
            EXPECT_EQ(e.Shape, TileSets[LowerObjects][ObjectSet].Tiles[Post].Collision);
            found.emplace_back(e.X, e.Y, e.Z);
        }
        return found;
    };
    using Entries = std::vector<std::tuple<int32_t, int32_t, int32_t>>;
    // The post at (3, 1) spans x 104-120 in bucket 0; the one at (4, 1) lies
    // in bucket 1; at z 96-116 both are in bucket layer 0.
    EXPECT_EQ(entries(0, 0, 0), (Entries{{96, 32, 96}}));
    EXPECT_EQ(entries(1, 0, 0), (Entries{{128, 32, 96}}));
    EXPECT_TRUE(entries(0, 0, 1).empty());
    // Again for the whole map: no entry twice; for one cell: its own replaced.
    RefreshTileCollision(map, -1, -1, -1, -1);
    RefreshTileCollision(map, 4, 1, 3, LowerObjects);
    EXPECT_EQ(entries(1, 0, 0), (Entries{{128, 32, 96}}));
    // A floor change leaves the entries alone.
    RefreshTileCollision(map, 4, 1, 3, FloorsAndWalls);
    EXPECT_EQ(entries(1, 0, 0), (Entries{{128, 32, 96}}));
    Put(LowerObjects, 4, 1, 3, 0, Post);
    RefreshTileCollision(map, 4, 1, 3, -1);
    EXPECT_TRUE(entries(1, 0, 0).empty());
    EXPECT_EQ(entries(0, 0, 0), (Entries{{96, 32, 96}}));
}

TEST_F(TileCollisionGridTest, TheHeadViewsTheMapsOwnGrid) {
    map.Boundaries = {1, 0, 1, 0, 1, 0};
    RefreshTileCollision(map, 5, 0, 0, -1);  // outside the map: nothing made
    EXPECT_TRUE(map.CollisionGrid.empty());
    RefreshTileCollision(map, 1, 0, 0, -1);  // one cell of an unsized grid sizes and paints all
    ASSERT_EQ(map.CollisionGrid.size(), size_t(8 * 8 * 3));
    const calvix::MapHead head = CollisionHead(map);
    EXPECT_EQ(head.CollisionGrid.data, map.CollisionGrid.data());
    EXPECT_EQ(head.CollisionGrid.columns, 8);
    EXPECT_EQ(head.CollisionGrid.rows, 8);
    EXPECT_EQ(head.CollisionGrid.layers, 3);
    EXPECT_EQ(head.Boundaries, map.Boundaries);
    map.CollisionGrid.resize(10);
    EXPECT_EQ(CollisionHead(map).CollisionGrid.data, nullptr);
}

}  // namespace
}  // namespace tk::testing
