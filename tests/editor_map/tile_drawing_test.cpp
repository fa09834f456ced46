// The draw-tiles tool through the map view's mouse pipeline on the fixture
// map: pencil strokes with a stamp's pattern kept, rectangles with trims,
// outline and filled, the undo record of a stroke, the walls hint, erasing
// with the right button, picking tiles and the wall height from the map,
// and the hover boxes.

#include "editor_map/tile_paint_fixture.h"

#include "editor/map/editor_layers.h"
#include "editor/map/map_mouse_tools.h"
#include "editor/map/object_references.h"
#include "editor/map/undo_ring.h"
#include "editor/project/editor_options.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

class TileDrawingTest : public TilePaintTest {
protected:
    // The base SetUp resets the tile drawing globals, so the tools are installed after it.
    void SetUp() override {
        TilePaintTest::SetUp();
        MapTool = 2;
        InstallTileDrawingTools();
    }

    // The pointer at a map position, with the button held (0 none).
    static void Move(float x, float y, int32_t button = 0) {
        MouseMapPos = {x, y, 0};
        MapMouseMove(button, 0, 0, 0);
    }
    // Hovers over the first point, presses there, moves through the rest with the button held and
    // releases at the last. A path of one point is a plain click; an empty path is not allowed.
    static void Drag(std::vector<std::array<float, 2>> path, int32_t button = LeftMouseButton) {
        Move(path[0][0], path[0][1]);
        MapMouseDown(button, 0, 0, 0);
        for (size_t i = 1; i < path.size(); ++i) Move(path[i][0], path[i][1], button);
        MapMouseUp(button, 0, 0, 0);
    }
    // Counts level 0 only, over the 10 x 10 cells that GrowMap gives the map.
    static int32_t PaintedCells(int32_t set) {
        int32_t n = 0;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) n += CellOf(x, y, 0).first == set;
        return n;
    }
};

TEST_F(TileDrawingTest, APencilStrokeKeepsTheStampAlignedToThePress) {
    // The stamp holds tiles 0 and 1 in its top row, 2 and 3 in its bottom row.
    Stamp(2, 2, 1, FloorA);
    Drag({{64, 64}, {96, 64}});
    // The press stamped cells (2..3, 2..3); one cell right with offset 1.
    EXPECT_EQ(CellOf(2, 2, 0).second, 0);
    // Column 3 is one cell from the press at column 2 and keeps tile 1; a stamp restarted at the
    // pointer would have written 0 here. Column 4 is two cells away, which wraps round to stamp
    // column 0.
    EXPECT_EQ(CellOf(3, 2, 0).second, 1);
    EXPECT_EQ(CellOf(4, 2, 0).second, 0);
    EXPECT_EQ(CellOf(3, 3, 0).second, 3);
    EXPECT_EQ(CellOf(4, 3, 0).second, 2);
    // UndoPosition is -1 with no record, so 0 means that the press and the move share the first
    // one.
    EXPECT_EQ(UndoPosition, 0) << "one record for the stroke";
    EXPECT_EQ(DragActive, 0);
}

TEST_F(TileDrawingTest, ARectangleStampsEveryWholeStampAndTrimsTheLast) {
    Stamp(2, 1, 1, FloorA);
    DrawTool = 1;
    // From x 32 to 160 are cells 1 to 5, both ends included: two whole stamps of two cells and
    // half of a third. Cell 6 is read too, to show that nothing spills over.
    Drag({{32, 32}, {160, 32}});
    std::vector<int32_t> tiles;
    for (int32_t x = 1; x < 7; ++x) tiles.push_back(CellOf(x, 1, 0).first == FloorA ? CellOf(x, 1, 0).second : -1);
    EXPECT_EQ(tiles, (std::vector<int32_t>{0, 1, 0, 1, 0, -1}));
}

TEST_F(TileDrawingTest, AnOutlineRectanglePaintsTwelveCellsWhereAFilledOnePaintsFifteen) {
    Stamp(1, 1, 1, FloorA);
    for (const auto& [tool, cells] : {std::pair{2, 12}, std::pair{1, 15}}) {
        // Empties the layers, so that the second count does not include cells painted by the first
        // tool.
        GrowMap();
        DrawTool = tool;
        // Columns 1 to 5 by rows 1 to 3 are 15 cells; the outline leaves out the inner cells 2 to
        // 4 of row 2, which makes 12.
        Drag({{32, 32}, {96, 32}, {160, 96}});
        EXPECT_EQ(PaintedCells(FloorA), cells) << "draw tool " << tool;
        EXPECT_EQ(CellOf(3, 2, 0).first, tool == 1 ? FloorA : -1);
    }
}

TEST_F(TileDrawingTest, OneUndoPutsTheLayerTheCollisionAndTheLightsBackByteForByte) {
    GameMap& map = Maps[0];
    DisplayToggles[size_t(DisplayToggle::Light)] = true;
    LightWarningShown = true;
    map.SunColor = int32_t(0xFF202020u);
    BuildLighting(0, -1, true);
    // An existing tile set gives the layer a slot table that is not empty, so undo has to take out
    // just the slot added by the stroke.
    PutCell(0, 0, 0, FloorB, 1);
    // Copies, not references: the stroke changes the map's own grids.
    const TileLayer layer = map.TileLayers[0];
    const Bytes collision = map.CollisionGrid;
    const std::vector<int32_t> light = map.LightGrid;
    Stamp(1, 1, 1, RoofedWall);
    WallsTabShown = true;
    Drag({{96, 64}, {96, 96}, {128, 96}, {160, 96}});
    ASSERT_EQ(CellOf(4, 3, 0).first, RoofedWall);
    // Without these checks the comparisons after Undo would also pass for a stroke that had
    // changed nothing.
    ASSERT_NE(map.CollisionGrid, collision);
    ASSERT_NE(map.LightGrid, light);
    ASSERT_EQ(UndoPosition, 0);
    Undo();
    EXPECT_EQ(map.TileLayers[0].Slots, layer.Slots);
    EXPECT_EQ(map.TileLayers[0].SlotCount, layer.SlotCount);
    EXPECT_EQ(map.TileLayers[0].SlotGrid, layer.SlotGrid);
    EXPECT_EQ(map.TileLayers[0].TileGrid, layer.TileGrid);
    EXPECT_EQ(map.CollisionGrid, collision);
    EXPECT_EQ(map.LightGrid, light);
    Redo();
    EXPECT_EQ(CellOf(4, 3, 0).first, RoofedWall);
}

TEST_F(TileDrawingTest, TheWallsHintComesOnceAndItsCancelLeavesAnEmptyStep) {
    DisplayToggles[size_t(DisplayToggle::Light)] = true;
    WallsTabShown = true;
    Stamp(1, 1, 1, RoofedWall);
    answerWarnings = false;
    Drag({{32, 32}});
    EXPECT_EQ(warnings, std::vector<QString>{QString::fromLatin1(WallsLightingWarning)});
    EXPECT_EQ(CellOf(1, 1, 0).first, -1);
    EXPECT_EQ(UndoPosition, 0) << "the record is made before the hint";
    answerWarnings = true;
    Drag({{32, 32}});
    Drag({{64, 32}});
    // Three strokes bring two warnings: one for the cancelled stroke and one for the two accepted
    // ones together.
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(CellOf(2, 1, 0).first, RoofedWall);
    // A cancelled view warning ends the stroke.
    TilePainting.cameraMode = [] { return 1; };
    Stamp(1, 1, 1, RooflessWall);
    answerWarnings = false;
    Drag({{128, 128}, {160, 128}});
    EXPECT_EQ(CellOf(4, 4, 0).first, -1);
    // The move after the cancelled press must not paint either, although the button is still held.
    EXPECT_EQ(CellOf(5, 4, 0).first, -1);
}

TEST_F(TileDrawingTest, WithRightClickDeleteTheRightButtonErases) {
    for (int32_t x = 1; x < 7; ++x) PutCell(x, 1, 0, FloorA, 2);
    Stamp(1, 1, 1, FloorB);
    RightClickDelete = true;
    Drag({{32, 32}, {64, 32}}, RightMouseButton);
    EXPECT_EQ(CellOf(1, 1, 0).first, -1);
    EXPECT_EQ(CellOf(2, 1, 0).first, -1);
    DrawTool = 1;
    Drag({{96, 32}, {160, 32}}, RightMouseButton);
    // Of cells 1 to 6 the pencil took 1 and 2 and the rectangle 3 to 5, so only cell 6 is left.
    EXPECT_EQ(PaintedCells(FloorA), 1);
    EXPECT_EQ(TileStamp.cells[0].tileSet, FloorB) << "nothing was picked";
}

TEST_F(TileDrawingTest, TheRightButtonPicksMapTilesIntoTheStamp) {
    // The byte is 69: tile 5 in the low six bits, with a flip bit above them.
    PutCell(2, 2, 0, FloorA, 5 | 64);
    PutCell(3, 2, 0, FloorB, 6);
    Stamp(1, 1, 1, FloorB);
    Drag({{64, 64}, {128, 64}}, RightMouseButton);
    ASSERT_EQ(TileStamp.sizeX, 3);
    ASSERT_EQ(TileStamp.sizeY, 1);
    EXPECT_EQ(TileStamp.cells[0].tileSet, FloorA);
    EXPECT_EQ(TileStamp.cells[0].tile, 5) << "the flip bits go";
    EXPECT_EQ(TileStamp.cells[1].tileSet, FloorB);
    // The drag covers cells 2 to 4 of row 2, and nothing was put in cell 4.
    EXPECT_EQ(TileStamp.cells[2].tileSet, -1);
    EXPECT_FALSE(TilesErase);
    EXPECT_EQ(UndoPosition, -1) << "a pick changes no map";

    // Three empty cells give an empty stamp; one selects the eraser.
    Drag({{160, 160}, {224, 160}}, RightMouseButton);
    EXPECT_EQ(TileStamp.sizeX, 3);
    for (const TileStampCell& c : TileStamp.cells) EXPECT_EQ(c.tileSet, -1);
    EXPECT_FALSE(TilesErase);
    // A click on a single empty cell, unlike the wider pick before it, turns erasing on.
    Drag({{160, 160}}, RightMouseButton);
    EXPECT_EQ(TileStamp.sizeX, 1);
    EXPECT_TRUE(TilesErase);
    // A wall on the Floor tab counts as empty.
    PutCell(6, 6, 0, RoofedWall, 1);
    Drag({{192, 192}}, RightMouseButton);
    EXPECT_EQ(TileStamp.cells[0].tileSet, -1);
}

TEST_F(TileDrawingTest, PickingAWallTakesItsHeightWithinTheSliderRange) {
    WallsTabShown = true;
    for (int32_t z = 0; z < 3; ++z) PutCell(1, 1, z, RoofedWall, 4);
    // Another tile on top ends the stack, so three cells count. The height value runs backwards:
    // one cell gives MaxWallsHeight, and each further cell takes one off.
    PutCell(1, 1, 3, RoofedWall, 5);
    Drag({{32, 32}}, RightMouseButton);
    EXPECT_EQ(TileStamp.cells[0].tileSet, RoofedWall);
    EXPECT_EQ(WallsHeight, MaxWallsHeight - 2);

    // Fills the column up to the map's top level, 11.
    for (int32_t z = 0; z <= 11; ++z) PutCell(2, 1, z, RoofedWall, 4);
    Drag({{64, 32}}, RightMouseButton);
    EXPECT_EQ(WallsHeight, MinWallsHeight) << "eleven stacked cells stop at the range's end";

    // In side view the stack runs toward row 0.
    GrowMap();
    SetSideView(2);
    EditorLayer = 3;
    for (int32_t y = 0; y <= 3; ++y) PutCell(1, y, 2, RoofedWall, 4);
    MouseMapPos = {32, 0, 64};
    MapMouseMove(0, 0, 0, 0);
    // The tools are called directly here, not through MapMouseDown and MapMouseUp, so the hover
    // and press positions and the drag box are filled in by hand. They name column 1, row 3, level
    // 2, the foot of a stack of four cells.
    HoverPosition = PressPosition = {32, 96, 64};
    DragTools.tilePress(RightMouseButton);
    DragBox = MakeDragBox({32, 96, 64}, {32, 96, 64});
    DragTools.tileRelease(RightMouseButton);
    EXPECT_EQ(WallsHeight, MaxWallsHeight - 3);
}

TEST_F(TileDrawingTest, TheHoverBoxShowsTheStampAndGrowsWithTheWall) {
    Stamp(2, 3, 1, FloorA);
    Move(64, 64);
    EXPECT_EQ(ToolCursor.x, 64);
    EXPECT_EQ(ToolCursor.y, 64);
    EXPECT_EQ(ToolCursor.width, 64);
    EXPECT_EQ(ToolCursor.height, 96);
    WallsTabShown = true;
    WallsHeight = 8;
    Move(96, 128);
    // The wall adds three rows above the stamp's own three. The top moves from 128 to 32 and the
    // height becomes 192, so the lower edge stays at 224.
    EXPECT_EQ(ToolCursor.y, 128 - 3 * 32);
    EXPECT_EQ(ToolCursor.height, (3 + 3) * 32);

    // The rectangle's drag box with its size as the position text.
    DrawTool = 1;
    WallsTabShown = false;
    Move(32, 32);
    MapMouseDown(LeftMouseButton, 0, 0, 0);
    // Drops the texts of the hover and the press, leaving just the one from the drag.
    texts.clear();
    Move(96, 64, LeftMouseButton);
    ASSERT_EQ(texts.size(), 1u);
    // Both end cells count: columns 1 to 3 and rows 1 to 2 give 3 x 32 by 2 x 32.
    EXPECT_EQ(texts.back(), QStringLiteral("96x64"));
    EXPECT_EQ(ToolCursor.width, 96);
    EXPECT_EQ(ToolCursor.height, 64);
}

TEST_F(TileDrawingTest, APressOnTheBorderGrabsItInsteadOfPainting) {
    std::vector<int32_t> grabs;
    DragTools.dimensionPress = [&grabs](int32_t button) { grabs.push_back(button); };
    Stamp(1, 1, 1, FloorA);
    for (int32_t button : {LeftMouseButton, RightMouseButton}) {
        // x = 0 is the map's left edge. The left button grabs it, while the right button neither
        // grabs nor picks.
        Move(0, 160);
        MapMouseDown(button, 0, 0, 0);
        MapMouseUp(button, 0, 0, 0);
    }
    EXPECT_EQ(grabs, std::vector<int32_t>{LeftMouseButton});
    EXPECT_EQ(UndoPosition, -1);
    EXPECT_EQ(PaintedCells(FloorA), 0);
    EXPECT_EQ(TileStamp.cells[0].tileSet, FloorA) << "no pick either";
}

}  // namespace
}  // namespace tk
