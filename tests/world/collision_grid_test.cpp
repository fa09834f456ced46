#include "world/collision_fixture.h"

#include "engine/formats/map_buckets.h"

#include <algorithm>
#include <random>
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
    // A cell size no game has (none, or not a divisor of 32) is taken as 16.
    for (const int32_t size : {0, -8, 5}) {
        GameSettings.GridCellSize = size;
        EXPECT_EQ(GridSubCells(), 2) << size;
        RefreshTileCollision(map, -1, -1, -1, -1);
        EXPECT_EQ(map.CollisionGrid.size(), size_t(8 * 8 * 3)) << size;
    }
}

// The buckets that list the actor (a list holds entries 0 to Count), each
// as often as it lists it.
std::vector<size_t> ListingsOf(const GameMap& m, int32_t actor) {
    std::vector<size_t> listings;
    for (size_t b = 0; b < m.BucketGrid.Buckets.size(); ++b) {
        const BucketIndexList& list = m.BucketGrid.Buckets[b].Actors;
        for (int32_t k = 0; k <= list.Count; ++k)
            if (list.Entries[size_t(k)] == actor) listings.push_back(b);
    }
    return listings;
}

// The buckets a box reaches, worked out bucket by bucket.
std::vector<size_t> BucketsReached(const GameMap& m, const CollisionBox& box) {
    const MapBucketGrid& g = m.BucketGrid;
    auto inside = [](int32_t at, int32_t a, int32_t b, int32_t upper, bool unlimited) {
        if (unlimited) return true;
        auto bucket = [upper](int32_t v) { return v < 0 ? 0 : std::min(v / 128, upper); };
        return bucket(std::min(a, b)) <= at && at <= bucket(std::max(a, b));
    };
    std::vector<size_t> reached;
    for (int32_t z = 0; z <= g.UpperZ; ++z)
        for (int32_t y = 0; y <= g.UpperY; ++y)
            for (int32_t x = 0; x <= g.UpperX; ++x)
                if (inside(x, box.x1, box.x2, g.UpperX, false) &&
                    inside(y, box.y1, box.y2, g.UpperY, box.y1 == 0 && box.y2 == 0) &&
                    inside(z, box.z1, box.z2, g.UpperZ, box.z1 == 0 && box.z2 == 0))
                    reached.push_back((size_t(z) * size_t(g.UpperY + 1) + size_t(y)) * size_t(g.UpperX + 1) +
                                      size_t(x));
    return reached;
}

// Moving an actor's box leaves it listed once in each bucket of the new box
// and nowhere else, whichever axes moved: along x alone across a bucket's
// edge and within one, off the map's sides, onto the unlimited y or z of a
// box flat there; the other actor's entries stay.
TEST_F(TileCollisionGridTest, AMovedBoxIsListedInExactlyTheBucketsItReaches) {
    map = MakeMap(15, 11, 8);
    RefreshTileCollision(map, -1, -1, -1, -1);
    ASSERT_EQ(map.BucketGrid.UpperX, 3);
    ASSERT_GE(map.BucketGrid.UpperY, 2);
    const CollisionBox other{300, 140, 330, 170, 40, 90};
    BucketActor(map, 1, other, false);
    std::vector<CollisionBox> path = {
        {100, 10, 127, 50, 5, 60},   {101, 10, 128, 50, 5, 60},   {128, 10, 255, 50, 5, 60},
        {129, 10, 256, 50, 5, 60},   {-1, 10, 127, 50, 5, 60},    {-300, 10, -200, 50, 5, 60},
        {9000, 10, 9100, 50, 5, 60}, {9000, 0, 9100, 0, 5, 60},   {9000, 0, 9100, 0, 0, 0},
        {40, 0, 90, 0, 0, 0},        {40, 300, 90, 260, 70, 200}, {90, 300, 40, 260, 200, 70},
        {90, 301, 40, 260, 200, 70}, {90, 10, 40, 50, 200, 70},
    };
    std::mt19937 random(58);
    std::uniform_int_distribution<int32_t> value(-200, 700);
    for (int n = 0; n < 300; ++n) {
        CollisionBox box = path.back();
        const int32_t dx = value(random) / 4;
        box.x1 += dx, box.x2 += dx;
        if (n % 3 == 0) box.y1 = value(random), box.y2 = box.y1 + 40;
        if (n % 5 == 0) box.z1 = value(random), box.z2 = box.z1 + 60;
        path.push_back(box);
    }
    BucketActor(map, 0, path[0], false);
    for (size_t k = 1; k < path.size(); ++k) {
        MoveActorBuckets(map, 0, path[k - 1], path[k]);
        ASSERT_EQ(ListingsOf(map, 0), BucketsReached(map, path[k])) << k;
        ASSERT_EQ(ListingsOf(map, 1), BucketsReached(map, other)) << k;
    }
}

}  // namespace
}  // namespace tk::testing
