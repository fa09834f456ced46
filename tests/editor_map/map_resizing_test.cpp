// Resizing the edited map through the view's mouse: the border dragged with
// the Map Dimensions and Draw tools, bands of columns, rows and layers
// inserted and removed, the refusal of a map without cells, and Undo. Every
// cell of the small map holds its own coordinates, so a test reads where
// each new cell came from. No view is drawn: the pointer's map position is
// set as MouseMapPos.

#include "editor/map/map_resizing.h"

#include "editor/map/map_mouse_tools.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/undo_ring.h"
#include "editor_map/fixture_map.h"
#include "editor_map/pointer_drags.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/render/drawing_state.h"
#include "engine/world/collision_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace tk {
namespace {

constexpr int32_t DimensionTool = 3;

class RecordingHost : public NullHost {
public:
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override {
        messages.push_back(text);
        EXPECT_EQ(caption, QStringLiteral("Error"));
        EXPECT_EQ(icon, MessageIcon::Information);
    }
    std::vector<QString> messages;
};

// Where a cell's content came from: its old coordinates and layer, or none
// for an empty cell.
struct Origin {
    int32_t x = 0, y = 0, z = 0;
    bool operator==(const Origin&) const = default;
};

class MapResizingTest : public FixtureMapTest {
protected:
    void SetUp() override {
        FixtureMapTest::SetUp();
        InstallPorts({&host});
        InstallMapResizingTools();
        MapResizingGlobals::Reset();
        BuildCellMap(10, 5, 2);
        MapTool = DimensionTool;
        MapPanel.sizingPointer = [this](int32_t edge) { pointers.push_back(edge); };
    }
    void TearDown() override {
        MapResizingGlobals::Reset();
        FixtureMapTest::TearDown();
        InstallPorts({});
    }

    // A map of the size whose every cell of layer k holds slot 1 + x + 20 k
    // and tile y + 16 z; no objects but those a test adds.
    static void BuildCellMap(int32_t w, int32_t h, int32_t d) {
        GameMap& map = Maps[0];
        map.UpperX = w - 1, map.UpperY = h - 1, map.UpperZ = d - 1;
        map.Actors.clear(), map.Doors.clear(), map.Lights.clear(), map.PickUps.clear();
        map.Zones.clear(), map.BlockingBoxes.clear();
        for (size_t k = 0; k < map.TileLayers.size(); ++k) {
            TileLayer& layer = map.TileLayers[k];
            layer.SlotGrid.clear(), layer.TileGrid.clear();
            for (int32_t z = 0; z < d; ++z)
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x) {
                        layer.SlotGrid.push_back(uint8_t(1 + x + 20 * int32_t(k)));
                        layer.TileGrid.push_back(uint8_t(y + 16 * z));
                    }
        }
        map.CollisionGrid.assign(CollisionExtents(map).Bytes(), 0);
        MapExtent = {w * 32, h * 32, d * 32};
    }

    // Where the content of cell (x, y, z) of the tile layer came from.
    static std::optional<Origin> OriginAt(int32_t x, int32_t y, int32_t z, size_t layer = 0) {
        const GameMap& map = Maps[0];
        const size_t cell = size_t(x) + size_t(map.UpperX + 1) * (size_t(y) + size_t(map.UpperY + 1) * size_t(z));
        const TileLayer& l = map.TileLayers[layer];
        EXPECT_EQ(l.SlotGrid.size(), size_t(MapCellCount(map)));
        EXPECT_EQ(l.TileGrid.size(), size_t(MapCellCount(map)));
        const uint8_t slot = l.SlotGrid.at(cell), tile = l.TileGrid.at(cell);
        if (slot == 0 && tile == 0) return std::nullopt;
        return Origin{slot - 1 - 20 * int32_t(layer), tile % 16, tile / 16};
    }

    static Actor ActorAt(float x, float y) {
        Actor a;
        a.X = x, a.Y = y;
        return a;
    }
    static Zone ZoneFrom(int32_t x1, int32_t x2) {
        Zone z;
        z.Left = x1, z.Right = x2, z.Top = 32, z.Bottom = 96;
        return z;
    }


    RecordingHost host;
    std::vector<int32_t> pointers;
};

TEST_F(MapResizingTest, TheEastBorderDraggedOutRepeatsTheLastColumnsAndUndoTakesThemBack) {
    GameMap& map = Maps[0];
    map.Actors = {ActorAt(64, 64), ActorAt(304, 32)};
    GameSettings.GridCellSize = 8;
    const GameMap before = map;
    PointerTo(319, 50, 0);
    ASSERT_EQ(pointers, (std::vector<int32_t>{4}));
    EXPECT_EQ(ToolCursor.fill, 0);
    EXPECT_EQ(ToolCursor.border, 0);

    MapMouseDown(LeftMouseButton, 0, 0, 0);
    EXPECT_EQ(DimensionDragEdge, 4);
    EXPECT_EQ(PressPosition.x, 0);  // the opposite corner holds
    PointerTo(400, 50, 0, LeftMouseButton);
    // The preview covers the new outline across the whole map.
    EXPECT_EQ(ToolCursor.x, 0);
    EXPECT_EQ(ToolCursor.width, 13 * 32);
    EXPECT_EQ(ToolCursor.height, 5 * 32);
    EXPECT_EQ(ToolCursor.depth, 0);
    MapMouseUp(LeftMouseButton, 0, 0, 0);

    ASSERT_EQ(map.UpperX, 12);
    EXPECT_EQ(map.UpperY, 4);
    EXPECT_EQ(DimensionDragEdge, NoDragEdge);
    for (int32_t z = 0; z < 2; ++z)
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 13; ++x)
                for (size_t k = 0; k < 3; ++k)
                    EXPECT_EQ(OriginAt(x, y, z, k), (Origin{x < 10 ? x : x - 3, y, z})) << x << "," << y << "," << z;
    EXPECT_EQ(map.Actors[0].X, 64);
    EXPECT_EQ(map.Actors[1].X, 304);
    EXPECT_EQ(MapExtent.width, 13 * 32);
    // 32 / 8 sub-cells a cell along x and y.
    EXPECT_EQ(map.CollisionGrid.size(), 13u * 4 * 5 * 4 * 2);
    EXPECT_TRUE(MapDirty);
    ASSERT_EQ(UndoNewest, 0);

    Undo();
    EXPECT_EQ(map.UpperX, 9);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(map.TileLayers[k].SlotGrid, before.TileLayers[k].SlotGrid);
        EXPECT_EQ(map.TileLayers[k].TileGrid, before.TileLayers[k].TileGrid);
    }
    EXPECT_EQ(map.Actors[1].X, 304);
    EXPECT_EQ(MapExtent.width, 10 * 32);
}

TEST_F(MapResizingTest, TheDrawToolGrabsTheBorderThroughTheSameEntries) {
    constexpr int32_t DrawTool = 2;
    MapTool = DrawTool;
    // As the tile tools pass the border on.
    DragTools.tilePress = [](int32_t button) {
        if (button == LeftMouseButton) DragTools.dimensionPress(button);
    };
    DragTools.tileRelease = [](int32_t button) { return DragTools.dimensionRelease(button); };
    PointerDrag({319, 50, 0}, {400, 50, 0});
    ASSERT_EQ(Maps[0].UpperX, 12);
    ASSERT_EQ(UndoNewest, 0);
    EXPECT_EQ(CurrentUndoRecord().map.UpperX, 9);  // the whole map, not a tile layer
    // A right release hands the tile tool no band.
    MapMouseDown(RightMouseButton, 0, 0, 0);
    DragActive = 1;
    MapMouseUp(RightMouseButton, 0, 0, 0);
    EXPECT_EQ(Maps[0].UpperX, 12);
    EXPECT_EQ(UndoNewest, 0);
    Undo();
    EXPECT_EQ(Maps[0].UpperX, 9);
    EXPECT_EQ(Maps[0].TileLayers[2].SlotGrid.size(), 10u * 5 * 2);
}

TEST_F(MapResizingTest, TheWestBorderDraggedOutAddsEmptyColumnsMovesObjectsAndScrolls) {
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        BuildCellMap(10, 5, 2);
        GameMap& map = Maps[0];
        map.Actors = {ActorAt(64, 64)};
        map.Zones = {ZoneFrom(32, 96)};
        map.BlockingBoxes = {CollisionBox{0, 0, 32, 32, 0, 0}};
        ViewZoom = zoom;
        MapScrollX = 500;
        MapScrollY = 300;
        PointerDrag({1, 50, 0}, {-100, 50, 0});

        ASSERT_EQ(map.UpperX, 12);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 13; ++x) {
                if (x < 3) EXPECT_EQ(OriginAt(x, y, 1), std::nullopt) << x;
                else EXPECT_EQ(OriginAt(x, y, 1), (Origin{x - 3, y, 1})) << x;
            }
        EXPECT_EQ(map.Actors[0].X, 64 + 96);
        EXPECT_EQ(map.Actors[0].Y, 64);
        EXPECT_EQ(map.Zones[0].Left, 32 + 96);
        EXPECT_EQ(map.Zones[0].Right, 96 + 96);
        EXPECT_EQ(map.BlockingBoxes[0].x1, 96);
        EXPECT_EQ(map.BlockingBoxes[0].x2, 128);
        // The old part stays where it was on the screen, at any zoom.
        EXPECT_EQ(MapScrollX, 500 + int32_t(96 * zoom));
        EXPECT_EQ(MapScrollY, 300);
    }
}

TEST_F(MapResizingTest, RemovingTwoColumnsDeletesTheirObjectsAndCutsOrShrinksZones) {
    GameMap& map = Maps[0];
    map.Actors = {ActorAt(32, 64), ActorAt(64, 64), ActorAt(112, 64), ActorAt(128, 64), ActorAt(200, 64)};
    map.Actors[3].Name = QStringLiteral("Kept");
    map.Zones = {ZoneFrom(32, 96), ZoneFrom(32, 192), ZoneFrom(64, 128), ZoneFrom(96, 160)};
    MapDimensionOption = DimensionOption::RemoveColumns;
    PointerDrag({70, 50, 0}, {100, 50, 0});

    ASSERT_EQ(map.UpperX, 7);
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(OriginAt(x, 2, 0), (Origin{x < 2 ? x : x + 2, 2, 0})) << x;
    ASSERT_EQ(map.Actors.size(), 3u);
    EXPECT_EQ(map.Actors[0].X, 32);
    EXPECT_EQ(map.Actors[1].X, 64);
    EXPECT_EQ(map.Actors[1].Name, QStringLiteral("Kept"));
    EXPECT_EQ(map.Actors[2].X, 136);
    // Cut back to the band's start, shrunk by the band; the zone wholly in
    // the band is gone, the one across its end starts where it started.
    ASSERT_EQ(map.Zones.size(), 3u);
    EXPECT_EQ(map.Zones[0].Left, 32);
    EXPECT_EQ(map.Zones[0].Right, 64);
    EXPECT_EQ(map.Zones[1].Left, 32);
    EXPECT_EQ(map.Zones[1].Right, 128);
    EXPECT_EQ(map.Zones[2].Left, 64);
    EXPECT_EQ(map.Zones[2].Right, 96);
    EXPECT_EQ(map.Zones[2].Top, 32);  // the other axes stay
}

TEST_F(MapResizingTest, TheBandsOperationFollowsTheOptionTheButtonAndTheView) {
    struct Case {
        DimensionOption option;
        int32_t button;
        bool side;
        std::array<int32_t, 3> upper;  // after a one-cell band
    };
    const std::vector<Case> cases = {
        {DimensionOption::InsertColumns, LeftMouseButton, false, {10, 4, 1}},
        {DimensionOption::InsertRows, LeftMouseButton, false, {9, 5, 1}},
        {DimensionOption::InsertRows, RightMouseButton, false, {9, 3, 1}},
        {DimensionOption::RemoveLayers, LeftMouseButton, false, {9, 4, 0}},
        {DimensionOption::RemoveLayers, RightMouseButton, false, {9, 4, 2}},
        {DimensionOption::InsertRows, LeftMouseButton, true, {9, 4, 2}},
        {DimensionOption::InsertLayers, LeftMouseButton, true, {9, 5, 1}},
        {DimensionOption::RemoveColumns, RightMouseButton, true, {10, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int32_t(c.option) * 10 + c.button + (c.side ? 100 : 0));
        BuildCellMap(10, 5, 2);
        SideView = c.side;
        MapDimensionOption = c.option;
        PointerDrag({100, 50, 16}, {100, 50, 16}, c.button);
        const GameMap& map = Maps[0];
        EXPECT_EQ((std::array<int32_t, 3>{map.UpperX, map.UpperY, map.UpperZ}), c.upper);
    }
}

TEST_F(MapResizingTest, TheRightButtonsBandShowsInTheColourOfWhatItWillDo) {
    MapDimensionOption = DimensionOption::InsertRows;
    PointerTo(100, 50, 0);
    const int32_t insertFill = ToolCursor.fill;
    MapMouseDown(RightMouseButton, 0, 0, 0);
    EXPECT_TRUE(DimensionRightDrag);
    EXPECT_NE(ToolCursor.fill, insertFill);
    // The row band across the whole map.
    EXPECT_EQ(ToolCursor.x, 0);
    EXPECT_EQ(ToolCursor.y, 32);
    EXPECT_EQ(ToolCursor.width, 320);
    EXPECT_EQ(ToolCursor.height, 32);
    MapMouseUp(RightMouseButton, 0, 0, 0);
    EXPECT_FALSE(DimensionRightDrag);
    EXPECT_EQ(Maps[0].UpperY, 3);
}

TEST_F(MapResizingTest, EmptyingAnAxisIsRefusedWithoutAnUndoRecord) {
    BuildCellMap(10, 5, 1);
    GameMap& map = Maps[0];
    map.Actors = {ActorAt(64, 64)};
    const GameMap before = map;
    MapDimensionOption = DimensionOption::RemoveLayers;
    PointerDrag({100, 50, 0}, {100, 50, 0});
    ASSERT_EQ(host.messages, (std::vector<QString>{QString::fromLatin1(ClearMapRefusal)}));
    EXPECT_EQ(UndoNewest, -1);
    EXPECT_FALSE(MapDirty);
    EXPECT_EQ(map.UpperZ, 0);
    EXPECT_EQ(map.TileLayers[0].TileGrid, before.TileLayers[0].TileGrid);
    EXPECT_EQ(map.Actors.size(), 1u);
    // The release did not complete: the drag stays until the next press.
    EXPECT_EQ(DragActive, 1);

    // The right button with Insert Rows over every row removes them all.
    MapDimensionOption = DimensionOption::InsertRows;
    PointerDrag({100, 0, 0}, {100, 159, 0}, RightMouseButton);
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(map.UpperY, 4);
    EXPECT_EQ(UndoNewest, -1);
}

TEST_F(MapResizingTest, ACornerDragInsertsOnlyAtTheEdgesItMoved) {
    GameMap& map = Maps[0];
    map.Actors = {ActorAt(64, 64), ActorAt(304, 144)};
    // South-east corner one cell out on both axes.
    PointerDrag({319, 159, 0}, {330, 170, 0});
    ASSERT_EQ(map.UpperX, 10);
    ASSERT_EQ(map.UpperY, 5);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 11; ++x)
            EXPECT_EQ(OriginAt(x, y, 0), (Origin{std::min(x, 9), std::min(y, 4), 0})) << x << "," << y;
    EXPECT_EQ(map.Actors[0].X, 64);
    EXPECT_EQ(map.Actors[1].X, 304);
    EXPECT_EQ(map.Actors[1].Y, 144);
}

TEST_F(MapResizingTest, APressLetGoOnTheBorderWithoutAMoveKeepsTheSize) {
    for (float x : {1.0f, 319.0f}) {
        PointerTo(x, 50, 0);
        MapMouseDown(LeftMouseButton, 0, 0, 0);
        MapMouseUp(LeftMouseButton, 0, 0, 0);
        EXPECT_EQ(Maps[0].UpperX, 9) << x;
    }
}

TEST_F(MapResizingTest, TheAnchorOfAnAxisWithoutExtentIsItsOrigin) {
    MapExtent.depth = 0;
    MouseMapPos = {319, 50, 0};
    PressPosition = {288, 32, 0};
    ASSERT_TRUE(GrabMapBorder());
    EXPECT_EQ(PressPosition.x, 0);
    EXPECT_EQ(PressPosition.y, 128);
    EXPECT_EQ(PressPosition.z, 0);
    EXPECT_EQ(DragActive, 1);
    MouseMapPos = {100, 50, 0};
    EXPECT_FALSE(GrabMapBorder());
}

}  // namespace
}  // namespace tk
