// Painting the stamp into the fixture map: the target cell, the wrapped
// offsets and trims, wall columns and roofs in both views, the replace
// rules of the eraser, the neighbour fill, the view warnings, the slot
// limit and the wall slider's range, and the collision and light refresh.

#include "editor_map/tile_paint_fixture.h"

#include "editor/map/editor_layers.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using TilePaintingTest = TilePaintTest;

TEST_F(TilePaintingTest, APositionInUnitsPaintsItsCell) {
    Stamp(1, 1, 1, FloorA);
    TileStamp.cells[0].tile = 9;
    TilesFlip = {1, 1};
    MapDirty = false;
    ASSERT_TRUE(Paint(70, 40, 64));
    EXPECT_EQ(CellOf(2, 1, 2), std::make_pair(FloorA, 9 | 64 | 128));
    EXPECT_TRUE(MapDirty);
    int32_t painted = 0;
    for (uint8_t slot : Maps[0].TileLayers[0].SlotGrid) painted += slot != 0;
    EXPECT_EQ(painted, 1);
}

TEST_F(TilePaintingTest, OffsetsWrapAndANegativeTrimRepeatsTheStamp) {
    Stamp(3, 1, 1, FloorA);
    // Six columns (trim -3) starting at stamp column -2.
    ASSERT_TRUE(Paint(0, 0, 0, -2, -3));
    std::vector<int32_t> tiles;
    for (int32_t x = 0; x < 7; ++x) tiles.push_back(CellOf(x, 0, 0).second);
    EXPECT_EQ(tiles, (std::vector<int32_t>{1, 2, 0, 1, 2, 0, 0}));
    EXPECT_EQ(CellOf(6, 0, 0).first, -1);
    // A trim of 1 paints one column less; cells past the map are skipped.
    ASSERT_TRUE(Paint(288, 32, 0, 0, 1));
    EXPECT_EQ(CellOf(9, 1, 0), std::make_pair(FloorA, 0));
    EXPECT_TRUE(Paint(400, 400, 0));
}

struct WallCase {
    int32_t layer;
    std::vector<int32_t> wallLayers;
    int32_t roofLayer;
};

TEST_F(TilePaintingTest, AWallRisesWithTheSliderAndTakesItsRoof) {
    for (const WallCase& c : {WallCase{2, {2, 3, 4}, 5}, WallCase{10, {10}, 11}, WallCase{11, {}, 11}}) {
        GrowMap();
        Stamp(1, 1, 1, RoofedWall);
        TileStamp.cells[0].tile = 7;
        WallsHeight = 8;
        ASSERT_TRUE(Paint(32, 32, float(c.layer * 32)));
        for (int32_t z = 0; z <= 11; ++z) {
            const bool wall = std::find(c.wallLayers.begin(), c.wallLayers.end(), z) != c.wallLayers.end();
            const auto expected = wall               ? std::make_pair(RoofedWall, 7)
                                  : z == c.roofLayer ? std::make_pair(RoofSet, RoofTileNumber)
                                                     : std::make_pair(-1, 0);
            EXPECT_EQ(CellOf(1, 1, z), expected) << "painted on " << c.layer << ", layer " << z;
        }
    }
}

TEST_F(TilePaintingTest, SliderValuesAboveItsRangeCountAsTheLowestWall) {
    Stamp(1, 1, 1, RoofedWall);
    WallsHeight = 15;
    ASSERT_TRUE(Paint(32, 32, 64));
    EXPECT_EQ(CellOf(1, 1, 2).first, RoofedWall);
    EXPECT_EQ(CellOf(1, 1, 3).first, RoofSet);
    EXPECT_EQ(WallsHeightValue(), MaxWallsHeight);
}

TEST_F(TilePaintingTest, ASideViewWallFillsTheRowsTowardRowZeroWithRoofsBehind) {
    SetSideView(2);
    ASSERT_TRUE(IsSideView());
    PutCell(3, 0, 5, RooflessWall, 1);
    Stamp(1, 1, 1, RoofedWall);
    WallsHeight = 8;
    ASSERT_TRUE(Paint(96, 32, 128));
    EXPECT_EQ(CellOf(3, 1, 4).first, RoofedWall);
    EXPECT_EQ(CellOf(3, 0, 4).first, RoofedWall);
    EXPECT_EQ(CellOf(3, 1, 5), std::make_pair(RoofSet, RoofTileNumber));
    EXPECT_EQ(CellOf(3, 0, 5), std::make_pair(RooflessWall, 1)) << "a wall behind keeps its place";
    EXPECT_EQ(CellOf(3, 2, 4).first, -1);

    // With walls behind every cell no roof is written, and its set takes no slot.
    GrowMap();
    for (int32_t y = 0; y <= 1; ++y) PutCell(6, y, 5, RooflessWall, 1);
    ASSERT_TRUE(Paint(192, 32, 128));
    EXPECT_EQ(CellOf(6, 0, 4).first, RoofedWall);
    EXPECT_EQ(CellOf(6, 1, 5).first, RooflessWall);
    const std::vector<int32_t>& used = Maps[0].TileLayers[0].Slots;
    EXPECT_EQ(std::count(used.begin(), used.end(), RoofSet), 0);
}

TEST_F(TilePaintingTest, ARooflessWallEmptiesTheCellAboveItsColumn) {
    PutCell(0, 0, 3, FloorB, 4);
    Stamp(1, 1, 1, RooflessWall);
    WallsHeight = 9;
    ASSERT_TRUE(Paint(0, 0, 32));
    EXPECT_EQ(CellOf(0, 0, 1).first, RooflessWall);
    EXPECT_EQ(CellOf(0, 0, 2).first, RooflessWall);
    EXPECT_EQ(CellOf(0, 0, 3).first, -1);
}

TEST_F(TilePaintingTest, ErasingAWallEmptiesItsColumnAndFillsFromTheNeighbours) {
    // Floors around (4, 4): west and south A, north and east B: a tie, so the
    // cell copies its south neighbour.
    PutCell(3, 4, 0, FloorA, 1);
    PutCell(4, 5, 0, FloorA, 1);
    PutCell(4, 3, 0, FloorB, 2);
    PutCell(5, 4, 0, FloorB, 2);
    for (int32_t z = 0; z < 4; ++z) PutCell(4, 4, z, RoofedWall, 3);
    WallsTabShown = true;
    Stamp(1, 1, 1, -1);
    ASSERT_TRUE(Paint(128, 128, 0, 0, 0, true));
    EXPECT_EQ(CellOf(4, 4, 0), std::make_pair(FloorA, 1));
    for (int32_t z = 1; z <= 11; ++z) EXPECT_EQ(CellOf(4, 4, z).first, -1) << z;

    // Three B around one A: B wins whatever the south holds.
    PutCell(4, 5, 0, FloorB, 2);
    PutCell(4, 4, 0, RoofedWall, 3);
    ASSERT_TRUE(Paint(128, 128, 0, 0, 0, true));
    EXPECT_EQ(CellOf(4, 4, 0), std::make_pair(FloorB, 2));
}

TEST_F(TilePaintingTest, FillFromNeighboursOnTheLastRowEmptiesOnATie) {
    // Three floors once each: a tie, and no row south to copy.
    PutCell(3, 9, 0, FloorA, 1);
    PutCell(4, 8, 0, FloorB, 2);
    PutCell(5, 9, 0, RoofSet, 3);
    PutCell(4, 9, 0, RoofedWall, 0);
    FillFromNeighbours(4, 9, 0);
    EXPECT_EQ(CellOf(4, 9, 0).first, -1);
    EXPECT_EQ(FloorKeyAt(3, 9, 0), 1 * 256 + 1);
    EXPECT_EQ(FloorKeyAt(-1, 9, 0), 0);
}

TEST_F(TilePaintingTest, EachEraserLeavesTheOtherKindOfTileAlone) {
    PutCell(1, 1, 0, FloorA, 1);
    PutCell(2, 1, 0, RoofedWall, 2);
    Stamp(1, 1, 1, -1);
    WallsTabShown = true;
    ASSERT_TRUE(Paint(32, 32, 0, 0, 0, true));
    EXPECT_EQ(CellOf(1, 1, 0), std::make_pair(FloorA, 1)) << "the walls eraser keeps floors";
    WallsTabShown = false;
    ASSERT_TRUE(Paint(64, 32, 0, 0, 0, true));
    EXPECT_EQ(CellOf(2, 1, 0), std::make_pair(RoofedWall, 2)) << "the floor eraser keeps walls";
    ASSERT_TRUE(Paint(32, 32, 0, 0, 0, true));
    EXPECT_EQ(CellOf(1, 1, 0).first, -1);
    // A floor painted on a wall replaces its column.
    Stamp(1, 1, 1, FloorB);
    PutCell(2, 1, 1, RoofedWall, 2);
    ASSERT_TRUE(Paint(64, 32, 0));
    EXPECT_EQ(CellOf(2, 1, 0).first, FloorB);
    EXPECT_EQ(CellOf(2, 1, 1).first, -1);
}

struct ViewCase {
    int32_t type, set, tile, view;
    const char* warning;  // nullptr: none
};

TEST_F(TilePaintingTest, TilesTheViewWillNotShowAreWarnedAbout) {
    const ViewCase cases[] = {
        {FloorsAndWalls, RooflessWall, 0, 1,
         "You are trying to place a wall tile without a roof while in top view. This will not display."},
        {FloorsAndWalls, RoofedWall, 0, 1, nullptr},
        {FloorsAndWalls, FloorA, 0, 2,
         "You are trying to place a floor tile while in front view. This will not display."},
        {FloorsAndWalls, FloorA, 0, 1, nullptr},
        {LowerObjects, 0, 3, 2, "You are trying to place a flat tile while in front view. This will not display."},
        {UpperObjects, 0, 40, 1, "You are trying to place a tall tile while in top view. This will not display."},
        {LowerObjects, 0, 40, 0, nullptr},
    };
    for (const ViewCase& c : cases) {
        GrowMap();
        warnings.clear();
        Stamp(1, 1, 1, c.set, c.type);
        TileStamp.cells[0].tile = c.tile;
        TilePainting.cameraMode = [&c] { return c.view; };
        answerWarnings = false;
        const bool painted = Paint(32, 32, 0);
        EXPECT_EQ(painted, c.warning == nullptr) << c.type << "/" << c.set;
        EXPECT_EQ(CellOf(1, 1, 0, c.type).first, painted ? c.set : -1);
        if (c.warning)
            EXPECT_EQ(warnings, std::vector<QString>{QString::fromLatin1(c.warning)});
        else
            EXPECT_TRUE(warnings.empty());
        // Continue paints; an eraser is never warned about.
        answerWarnings = true;
        EXPECT_TRUE(Paint(64, 32, 0));
        warnings.clear();
        EXPECT_TRUE(Paint(64, 32, 0, 0, 0, true));
        EXPECT_TRUE(warnings.empty());
    }
}

TEST_F(TilePaintingTest, AFullSlotTableLeavesTheCellAsItWasAndSaysWhy) {
    TileLayer& layer = Maps[0].TileLayers[0];
    TileSets[0].resize(300);
    PutCell(1, 1, 0, FloorB, 6);
    for (int32_t s = 5; layer.SlotCount < 255; ++s) GetMapTileSetSlot(Maps[0], 0, s, true);
    Stamp(1, 1, 1, 299);
    ASSERT_TRUE(Paint(32, 32, 0));
    EXPECT_EQ(CellOf(1, 1, 0), std::make_pair(FloorB, 6));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), QString::fromLatin1(SlotLimitText));
    // A set the table holds still paints.
    Stamp(1, 1, 1, FloorB);
    texts.clear();
    ASSERT_TRUE(Paint(64, 32, 0));
    EXPECT_EQ(CellOf(2, 1, 0).first, FloorB);
    EXPECT_TRUE(texts.empty());
}

TEST_F(TilePaintingTest, WallsRefreshTheCollisionAndTheLightsAroundThem) {
    GameMap& map = Maps[0];
    DisplayToggles[size_t(DisplayToggle::Light)] = true;
    map.SunColor = int32_t(0xFF202020u);
    BuildLighting(0, -1, true);
    const std::vector<int32_t> lit = map.LightGrid;
    const Bytes open = map.CollisionGrid;
    Stamp(1, 1, 1, RoofedWall);
    WallsHeight = 10;
    // Between lights 0 (64, 64) and 1 (160, 64).
    ASSERT_TRUE(Paint(96, 64, 0));
    const int32_t k = GridSubCells();
    const GridExtents e = CollisionExtents(map);
    const size_t wall = size_t(2 * k) * size_t(e.Columns) + size_t(3 * k);
    EXPECT_NE(map.CollisionGrid[wall], open[wall]);
    EXPECT_NE(map.LightGrid, lit);
    // The lights rebuilt around the wall give what a whole rebuild gives.
    const std::vector<int32_t> relit = map.LightGrid;
    BuildLighting(0, -1, true);
    EXPECT_EQ(relit, map.LightGrid);
    // Only the touched box was refreshed: far cells keep their bytes.
    EXPECT_EQ(map.CollisionGrid[size_t(9 * k) * size_t(e.Columns) + size_t(9 * k)],
              open[size_t(9 * k) * size_t(e.Columns) + size_t(9 * k)]);
}

}  // namespace
}  // namespace tk
