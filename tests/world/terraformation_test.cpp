// The auto-tiling of the floor layer: the corner pieces a cell gets from its
// eight neighbours, the liquid levels and the ground heights.

#include "engine/world/globals.h"
#include "engine/world/terraformation.h"

#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tk {
namespace {

// Tile 0 has a piece for each neighbour tile 10 + d (piece d, d 0..7) and a
// generic piece 8, so a corner's piece names the direction it was found in.
constexpr int32_t PlainTile = 0;
constexpr int32_t EdgeTile = 1;       // style 2, one generic piece
constexpr int32_t PickyTile = 2;      // a piece for neighbour tile 10 only
constexpr int32_t BareTile = 3;       // no pieces
constexpr int32_t LiquidTile = 4;     // no pieces; its depth set per test
constexpr int32_t ShoreTile = 5;      // pieces; depth set per test
// Directions run clockwise from west: 0 west, 1 north-west, 2 north, up to 7 south-west. Even
// numbers are sides and odd ones diagonals, so the northern neighbour is given tile 12.
constexpr int32_t DirectionTile(int d) { return 10 + d; }

// Fixture with one tile set in the global TileSets, at index 0 of the floor layer. A test makes a
// uniform map with MakeMap, changes cells with SetTile, runs the auto-tiling and reads a cell's
// four piece bytes with Corners. Tile sets and maps are globals, so they are reset both before and
// after each test; leftovers would shift the set away from index 0.
class TerraformationTest : public ::testing::Test {
protected:
    void SetUp() override {
        WorldGlobals::ResetAll();
        TileSet set;
        // A neighbour set of -1 makes the piece generic; otherwise it serves only the named tile
        // of that set.
        auto piece = [](int32_t neighbourSet, int32_t neighbourTile, uint8_t style) {
            TerraformationGraphic g;
            g.NeighbourSet = neighbourSet;
            g.NeighbourTile = uint8_t(neighbourTile);
            g.Style = style;
            return g;
        };
        for (int d = 0; d < 8; ++d) set.Tiles[PlainTile].TerraformationGraphics.push_back(piece(0, DirectionTile(d), 0));
        set.Tiles[PlainTile].TerraformationGraphics.push_back(piece(-1, 0, 0));
        set.Tiles[EdgeTile].TerraformationGraphics.push_back(piece(-1, 0, 2));
        set.Tiles[PickyTile].TerraformationGraphics.push_back(piece(0, DirectionTile(0), 0));
        set.Tiles[ShoreTile].TerraformationGraphics.push_back(piece(-1, 0, 0));
        TileSets[FloorsAndWalls].push_back(set);
    }
    void TearDown() override { WorldGlobals::ResetAll(); }

    // A one-layer map of tile 0 of slot 1 everywhere.
    static int32_t MakeMap(int32_t columns, int32_t rows) {
        GameMap map;
        map.UpperX = columns - 1;
        map.UpperY = rows - 1;
        map.UpperZ = 0;
        TileLayer& layer = map.TileLayers[FloorsAndWalls];
        // Slot numbers in the grid count from 1, because 0 marks an empty cell: slot 1 is
        // Slots[0], which names tile set 0.
        layer.Slots = {0};
        layer.SlotCount = 1;
        layer.SlotGrid.assign(size_t(columns * rows), 1);
        layer.TileGrid.assign(size_t(columns * rows), 0);
        return Maps.Append(map);
    }
    // Cells are stored row by row, and UpperX is the last column, not the width: on a 3 x 3 map,
    // (2, 1) is entry 1 * 3 + 2 = 5. Only the level z = 0 is reached. The corner pieces stay stale
    // until the cell is terraformed again.
    static void SetTile(int32_t mapIndex, int32_t x, int32_t y, int32_t tile, uint8_t slot = 1) {
        GameMap& map = Maps[mapIndex];
        const size_t at = size_t(y) * size_t(map.UpperX + 1) + size_t(x);
        map.TileLayers[FloorsAndWalls].TileGrid[at] = uint8_t(tile);
        map.TileLayers[FloorsAndWalls].SlotGrid[at] = slot;
    }
    static std::array<int, 4> Corners(int32_t mapIndex, int32_t x, int32_t y) {
        const GameMap& map = Maps[mapIndex];
        std::array<int, 4> corners{};
        for (int c = 0; c < 4; ++c)
            corners[size_t(c)] = map.TileLayers[FloorsAndWalls].AutoTilePieces[AutoTilePieceIndex(map, x, y, 0, c)];
        return corners;
    }
};

// Packs a corner piece: the low four bits hold the piece index plus one, so 0 is left to mean
// "nothing laid", the next two the kind and the top two the variant. Byte(0, 2, 0) is 128 + 1 =
// 129, and Byte(1, 1, 2) is 16 + 64 + 3 = 83.
constexpr int Byte(int kind, int variant, int pieceDirection) { return kind * 16 + variant * 64 + pieceDirection + 1; }

struct NeighbourhoodCase {
    const char* rule;
    std::vector<int> differing;       // directions holding another tile
    std::array<int, 4> corners;       // north-west, north-east, south-west, south-east
};

TEST_F(TerraformationTest, LaidPiecesFollowTheRuleTable) {
    const std::vector<NeighbourhoodCase> cases = {
        {"none differs", {}, {0, 0, 0, 0}},
        {"1: all four sides (p-1 of each diagonal)", {0, 2, 4, 6},
         {Byte(0, 0, 0), Byte(0, 0, 2), Byte(0, 0, 6), Byte(0, 0, 4)}},
        {"2: the north-west diagonal alone", {1}, {Byte(3, 0, 1), Byte(3, 0, 1), Byte(3, 0, 1), Byte(3, 0, 1)}},
        {"2: the south-east diagonal alone", {5}, {Byte(3, 3, 5), Byte(3, 3, 5), Byte(3, 3, 5), Byte(3, 3, 5)}},
        {"3: west and north", {0, 2}, {Byte(0, 1, 0), Byte(0, 1, 0), Byte(0, 1, 0), Byte(0, 1, 0)}},
        {"6: east and south", {4, 6}, {Byte(2, 3, 4), Byte(2, 3, 4), Byte(2, 3, 4), Byte(2, 3, 4)}},
        {"7: west alone", {0}, {Byte(0, 2, 0), Byte(0, 2, 0), Byte(0, 2, 0), Byte(0, 2, 0)}},
        {"9: north alone", {2}, {Byte(1, 1, 2), Byte(1, 1, 2), Byte(1, 1, 2), Byte(1, 1, 2)}},
        {"11 and 12: west, north and east", {0, 2, 4},
         {Byte(0, 0, 0), Byte(0, 0, 2), Byte(0, 2, 0), Byte(2, 2, 4)}},
        {"13 and vertical 14: two diagonals across", {1, 5},
         {Byte(2, 0, 1), Byte(3, 3, 1), Byte(3, 0, 1), Byte(2, 0, 5)}},
        {"13 and level 14: the two eastern diagonals", {3, 5},
         {Byte(3, 3, 3), Byte(2, 0, 3), Byte(3, 1, 3), Byte(2, 0, 5)}},
    };
    for (const NeighbourhoodCase& c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh map for each case keeps earlier neighbours out. The middle of a 3 x 3 map has
        // all eight neighbours, so the map edge plays no part.
        const int32_t m = MakeMap(3, 3);
        for (int d : c.differing) {
            static constexpr int dx[] = {-1, -1, 0, 1, 1, 1, 0, -1}, dy[] = {0, -1, -1, -1, 0, 1, 1, 1};
            SetTile(m, 1 + dx[d], 1 + dy[d], DirectionTile(d));
        }
        TerraformMap(m, false);
        EXPECT_EQ(Corners(m, 1, 1), c.corners);
    }
}

TEST_F(TerraformationTest, NeighboursWithoutAPieceAndTilesWithoutPiecesLayNothing) {
    const int32_t m = MakeMap(3, 3);
    SetTile(m, 1, 1, PickyTile);
    SetTile(m, 2, 1, DirectionTile(4));  // no piece of the picky tile is for it
    TerraformMap(m, false);
    EXPECT_EQ(Corners(m, 1, 1), (std::array<int, 4>{0, 0, 0, 0}));
    SetTile(m, 0, 1, DirectionTile(0));  // this one has a piece: kind 0, variant 2
    // The eastern neighbour still differs but has no piece, so it counts as if it did not: the
    // result is that of "west alone", 129 in all corners.
    TerraformCell(m, 1, 1, 0);
    EXPECT_EQ(Corners(m, 1, 1), (std::array<int, 4>{129, 129, 129, 129}));

    // A tile without pieces must clear the 129s laid just before, not leave them.
    SetTile(m, 1, 1, BareTile);
    TerraformCell(m, 1, 1, 0);
    EXPECT_EQ(Corners(m, 1, 1), (std::array<int, 4>{0, 0, 0, 0}));

    // An empty cell keeps what it held.
    Maps[m].TileLayers[FloorsAndWalls].AutoTilePieces[AutoTilePieceIndex(Maps[m], 1, 1, 0, 2)] = 77;
    // Slot 0 empties the cell although its tile number names a tile with pieces, so the 77 written
    // by hand into the south-west corner must survive.
    SetTile(m, 1, 1, PlainTile, 0);
    TerraformAround(m, 1, 1, 0);
    EXPECT_EQ(Corners(m, 1, 1)[2], 77);
}

TEST_F(TerraformationTest, EdgePiecesMarkSidesAndDiagonalsAndTheMapEdge) {
    struct Case {
        const char* what;
        std::vector<std::array<int32_t, 2>> others;
        int32_t x, y;
        uint8_t edgeCountsAsOther;
        std::array<int, 4> corners;
    };
    // The tile's only piece has index 0, so each laid byte is 1 plus a multiple of 32. In the
    // north-west corner 97 means both sides differ, 129 the diagonal alone and 65 the north alone.
    // A corner with one differing side is cleared inside the map but kept against its edge, as the
    // 65 and the south-west 33 show.
    const std::vector<Case> cases = {
        {"west alone clears one-sided corners", {{0, 1}}, 1, 1, 0, {0, 0, 0, 0}},
        {"west and north", {{0, 1}, {1, 0}}, 1, 1, 0, {97, 0, 0, 0}},
        {"north-west diagonal", {{0, 0}}, 1, 1, 0, {129, 0, 0, 0}},
        {"north on the west edge keeps the outside corner", {{0, 0}}, 0, 1, 0, {65, 0, 0, 0}},
        {"the outside counts as other", {{0, 0}}, 0, 1, 1, {97, 0, 33, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileSets[FloorsAndWalls][0].Tiles[EdgeTile].EdgeCountsAsOther = c.edgeCountsAsOther;
        const int32_t m = MakeMap(3, 3);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 3; ++x) SetTile(m, x, y, EdgeTile);
        // The other tiles go in after the fill, which would overwrite them. They have no pieces
        // themselves, and only the generic piece can match them.
        for (const auto& [x, y] : c.others) SetTile(m, x, y, BareTile);
        TerraformMap(m, false);
        EXPECT_EQ(Corners(m, c.x, c.y), c.corners);
    }
}

TEST_F(TerraformationTest, WallSetsLookAcrossTheUprightSlice) {
    // The flag makes the set a wall set, whose neighbours are sought in x and z instead of x and
    // y. The map is one row deep, so a search in y would find nothing to lay.
    TileSets[FloorsAndWalls][0].Flags = 1;
    GameMap map;
    map.UpperX = 2;
    map.UpperY = 0;
    map.UpperZ = 2;
    TileLayer& layer = map.TileLayers[FloorsAndWalls];
    layer.Slots = {0};
    layer.SlotGrid.assign(9, 1);
    layer.TileGrid.assign(9, 0);
    // The cell above (1, 0, 1) is its "north" neighbour.
    layer.TileGrid[2 * 3 + 1] = uint8_t(DirectionTile(2));
    const int32_t m = Maps.Append(map);
    TerraformMap(m, false);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(Maps[m].TileLayers[FloorsAndWalls].AutoTilePieces[AutoTilePieceIndex(Maps[m], 1, 0, 1, c)],
                  Byte(1, 1, 2));
}

TEST_F(TerraformationTest, LiquidDeepensTowardTheMiddleAsFarAsItsDepth) {
    // A 5 x 5 lake inside a dry ring of a 7 x 7 map.
    for (const auto& [depth, deepest] : std::vector<std::pair<float, int32_t>>{{2.0f, -2}, {2.5f, -3}, {1.0f, -1}}) {
        SCOPED_TRACE(depth);
        TileSets[FloorsAndWalls][0].Tiles[LiquidTile].Submersion = depth;
        const int32_t m = MakeMap(7, 7);
        for (int32_t y = 1; y <= 5; ++y)
            for (int32_t x = 1; x <= 5; ++x) SetTile(m, x, y, LiquidTile);
        TerraformMap(m, false);
        const std::vector<int32_t> levels = LiquidLevels(Maps[m]);
        EXPECT_EQ(levels[0], 0);
        EXPECT_EQ(levels[1 * 7 + 1], -1);
        EXPECT_EQ(levels[2 * 7 + 2], std::max(-2, deepest));
        EXPECT_EQ(levels[3 * 7 + 3], deepest);
    }
}

TEST_F(TerraformationTest, ShoreCornersStopTheLiquidDeepening) {
    // A depth of 9 is far more than a 3 x 3 lake can reach, so only the shore tile's corners can
    // hold the middle at -1 instead of -2. TerraformMap has to run first, since the levels depend
    // on the laid corners.
    TileSets[FloorsAndWalls][0].Tiles[LiquidTile].Submersion = 9.0f;
    TileSets[FloorsAndWalls][0].Tiles[ShoreTile].Submersion = 9.0f;
    const int32_t m = MakeMap(5, 5);
    for (int32_t y = 1; y <= 3; ++y)
        for (int32_t x = 1; x <= 3; ++x) SetTile(m, x, y, LiquidTile);
    SetTile(m, 2, 2, ShoreTile);  // among other tiles: its corners are laid
    TerraformMap(m, false);
    EXPECT_EQ(LiquidLevels(Maps[m])[2 * 5 + 2], -1);
}

// With no dry cell there is no shore to measure from, so all cells sink together. Equal minimum
// and maximum show that the level is uniform, and the depth of 50 shows that it is not the depth
// that ends the passes.
TEST_F(TerraformationTest, AMapWhollyUnderLiquidStopsAfterItsSecondPass) {
    TileSets[FloorsAndWalls][0].Tiles[LiquidTile].Submersion = 50.0f;
    const int32_t m = MakeMap(9, 9);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x) SetTile(m, x, y, LiquidTile);
    const std::vector<int32_t> levels = LiquidLevels(Maps[m]);
    EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), -2);
    EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), -2);
}

TEST_F(TerraformationTest, HeightsSinkUnderLiquidAndCopyTheBorder) {
    TileSets[FloorsAndWalls][0].Tiles[LiquidTile].Submersion = 2.5f;
    const int32_t m = MakeMap(7, 7);
    for (int32_t y = 1; y <= 5; ++y)
        for (int32_t x = 1; x <= 5; ++x) SetTile(m, x, y, LiquidTile);
    TerraformMap(m, false);
    const GameMap& map = Maps[m];
    // Heights belong to cell corners, so 7 x 7 cells have 8 x 8 points. A point averages its four
    // cells, each giving 48 * (level + 1) / depth, so the shore level -1 adds nothing. At (2, 2)
    // that is 48 * (0 + 0 + 0 - 1) / 2.5 / 4 = -4.8, and at (3, 3) it is -24.
    ASSERT_EQ(map.HeightGrid.size(), 8u * 8u);
    // Point (2, 2): levels -1, -1, -1 and -2 around it.
    EXPECT_FLOAT_EQ(TerrainHeightAt(map, 2, 2), 48.0f * (-1.0f / 2.5f) / 4.0f);
    // Point (3, 3): -2, -2, -2 and -3.
    EXPECT_FLOAT_EQ(TerrainHeightAt(map, 3, 3), 48.0f * (-5.0f / 2.5f) / 4.0f);
    // Point (1, 1) touches dry cells: no ground without the floor boundary.
    EXPECT_EQ(TerrainHeightAt(map, 1, 1), NoFloorHeight);
    EXPECT_FALSE(HasFloor(TerrainHeightAt(map, 0, 0)));
    EXPECT_FALSE(HasFloor(TerrainHeightAt(map, 9, 0)));  // beyond the points

    // A lake of depth 1 lies flat at -48; the border points copy the inner ones.
    TileSets[FloorsAndWalls][0].Tiles[LiquidTile].Submersion = 1.0f;
    const int32_t flat = MakeMap(3, 2);
    // With the floor boundary on, a point that touches a dry cell lies at 0 instead of having no
    // floor. It must be set before TerraformMap computes the heights.
    Maps[flat].Boundaries[SideFloor] = 1;
    for (int32_t x = 0; x < 3; ++x) SetTile(flat, x, 1, LiquidTile);
    SetTile(flat, 0, 0, LiquidTile);
    SetTile(flat, 1, 0, LiquidTile);
    TerraformMap(flat, true);
    const GameMap& f = Maps[flat];
    EXPECT_EQ(TerrainHeightAt(f, 1, 1), -48.0f);
    // One dry cell among the four is enough to put the point at 0; the three wet ones are not
    // averaged in.
    EXPECT_EQ(TerrainHeightAt(f, 2, 1), 0.0f);  // cell (2, 0) is dry
    EXPECT_EQ(TerrainHeightAt(f, 0, 1), -48.0f);
    EXPECT_EQ(TerrainHeightAt(f, 3, 1), 0.0f);
    EXPECT_EQ(TerrainHeightAt(f, 1, 0), -48.0f);
    EXPECT_EQ(TerrainHeightAt(f, 1, 2), -48.0f);
    EXPECT_EQ(TerrainHeightAt(f, 0, 0), -48.0f);
    // The only cell at this point, (2, 1), is wet, so the 0 can come only from copying the inner
    // point (2, 1).
    EXPECT_EQ(TerrainHeightAt(f, 3, 2), 0.0f);
}

}  // namespace
}  // namespace tk
