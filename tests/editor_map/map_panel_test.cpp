/*
 * Checks how the map panel's functions read and change the editor's global state: zoom, scroll
 * position, layer, tool and the loaded map. A test puts the globals it depends on in place, calls
 * one or more functions and then reads the results from return values or from those same globals.
 * Scroll positions are in zoomed pixels, so many expected numbers depend on the ViewZoom set just
 * before. Two tests also install callbacks on MapPanel or MapWindow to see what the panel tells
 * its surroundings.
 */
#include "editor/map/map_panel.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "fixture_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// PanelKind is set after the base SetUp, so 2 is the kind in force when a test body starts. The
// wheel tests depend on it, since kind 4 ignores the wheel.
class MapPanelTest : public FixtureMapTest {
protected:
    void SetUp() override {
        FixtureMapTest::SetUp();
        PanelKind = 2;
    }
    void TearDown() override {
        FixtureMapTest::TearDown();
    }
};

TEST_F(MapPanelTest, ZoomTextTable) {
    // A zoom of 0 can stand for "none" because accepted values start at 5 %, which is 0.05.
    struct Case {
        const char* text;
        float zoom;         // 0: none
        const char* refusal;  // empty: none
    };
    // The percent sign is optional and both ends of the range, 5 and 500, are accepted. Empty text
    // and a lone "%" are neither a zoom nor an error: they give no value and no refusal.
    for (const Case& c : std::vector<Case>{{"50", 0.5f, ""},
                                           {"50%", 0.5f, ""},
                                           {"5", 0.05f, ""},
                                           {"500%", 5.0f, ""},
                                           {"4", 0, "The value must be between 5 and 500."},
                                           {"501", 0, "The value must be between 5 and 500."},
                                           {"abc", 0, "Non-numerical value."},
                                           {"", 0, ""},
                                           {"%", 0, ""}}) {
        const ZoomParse parse = ParseZoomText(QString::fromLatin1(c.text));
        EXPECT_EQ(parse.zoom.value_or(0), c.zoom) << c.text;
        EXPECT_EQ(parse.refusal ? parse.refusal->text : QString(), QString::fromLatin1(c.refusal)) << c.text;
    }
    EXPECT_EQ(ZoomText(1.5f), QStringLiteral("150%"));
    EXPECT_EQ(ZoomText(0.5f), QStringLiteral("50%"));
}

// A refusal must come before a write to the view: both the zoom and the scroll position keep their
// values. Empty text is checked by its missing zoom, as it brings no refusal.
TEST_F(MapPanelTest, RefusedZoomChangesNothing) {
    ViewZoom = 1;
    MapScrollX = 300, MapScrollY = 200;
    EXPECT_TRUE(ApplyZoomText(QStringLiteral("abc")).refusal);
    EXPECT_TRUE(ApplyZoomText(QStringLiteral("501")).refusal);
    EXPECT_FALSE(ApplyZoomText(QString()).zoom);
    EXPECT_EQ(ViewZoom, 1.0f);
    EXPECT_EQ(MapScrollX, 300);
    EXPECT_EQ(MapScrollY, 200);
}

// The scroll position is multiplied by new zoom / old zoom, so SetViewZoom has to use the old
// ViewZoom before replacing it. Here 1000 x 1.5 / 1 = 1500 and 600 x 1.5 / 1 = 900.
TEST_F(MapPanelTest, ZoomScalesTheScrollPosition) {
    MapExtent = {4000, 4000, 256};
    ViewZoom = 1;
    MapScrollX = 1000, MapScrollY = 600;
    SetViewZoom(1.5f);
    EXPECT_EQ(MapScrollX, 1500);
    EXPECT_EQ(MapScrollY, 900);
    // From 200 % back to 100 % the centre stays on the same map point (the
    // zoom difference alone would send it to 0).
    SetViewZoom(2.0f);
    EXPECT_EQ(MapScrollX, 2000);
    SetViewZoom(1.0f);
    EXPECT_EQ(MapScrollX, 1000);
    EXPECT_EQ(MapScrollY, 600);
}

// One notch of 120 changes the zoom by 5 points. The wheel stops at 50 % and 200 %, a narrower
// range than the 5 to 500 that can be typed.
TEST_F(MapPanelTest, WheelZoomStepsAndLimits) {
    ViewZoom = 1.9f;
    EXPECT_EQ(WheelZoomText(120), QStringLiteral("195%"));
    ViewZoom = 2.0f;
    EXPECT_EQ(WheelZoomText(120), QStringLiteral("200%"));
    ViewZoom = 0.5f;
    EXPECT_EQ(WheelZoomText(-240), QStringLiteral("50%"));
    ViewZoom = 1.0f;
    EXPECT_EQ(WheelZoomText(-120), QStringLiteral("95%"));
}

TEST_F(MapPanelTest, WheelOverAMapZoomsTowardsThePointer) {
    MapExtent = {4000, 4000, 256};
    // The window's centre is (200, 150), so the pointer at (300, 150) lies 100 pixels to its right
    // and level with it.
    ScreenWidth = 400, ScreenHeight = 300;
    ViewZoom = 1.9f;
    MapScrollX = 1900, MapScrollY = 950;
    const auto text = PanelWheel(false, 120, 300, 150);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("195%"));
    EXPECT_FLOAT_EQ(ViewZoom, 1.95f);
    // 1900 x 1.95 / 1.9 = 1950, then a tenth of the 100 pixels to the pointer.
    EXPECT_EQ(MapScrollX, 1960);
    // The pointer has no vertical offset from the centre, so only the scaling counts: 950 x 1.95 /
    // 1.9 = 975.
    EXPECT_EQ(MapScrollY, 975);
}

TEST_F(MapPanelTest, CtrlWheelMovesOneLayerAndInterfacesIgnoreTheWheel) {
    MapExtent = {640, 640, 256};
    EditorLayer = 2;
    ViewZoom = 1;
    // The first argument is the Ctrl key. Six notches (720) in one event still move a single
    // layer; only the sign matters here, and no zoom text comes back.
    EXPECT_FALSE(PanelWheel(true, 720, 0, 0));
    EXPECT_EQ(EditorLayer, 3);
    EXPECT_FALSE(PanelWheel(true, -360, 0, 0));
    EXPECT_EQ(EditorLayer, 2);
    EXPECT_EQ(ViewZoom, 1.0f);

    // With this panel kind the wheel does nothing, with or without Ctrl: layer, zoom and scroll
    // position stay as they were.
    PanelKind = 4;
    MapScrollX = 10;
    EXPECT_FALSE(PanelWheel(true, 120, 0, 0));
    EXPECT_FALSE(PanelWheel(false, 120, 0, 0));
    EXPECT_EQ(EditorLayer, 2);
    EXPECT_EQ(ViewZoom, 1.0f);
    EXPECT_EQ(MapScrollX, 10);
}

TEST_F(MapPanelTest, SideBarsByTool) {
    struct Case {
        int32_t tool;
        SideBarSet bars;
    };
    // The flags are compared as a whole set, so a bar too many fails just like a missing one.
    // Tools 14 and 15 show no bar.
    for (const Case& c : std::vector<Case>{{1, {false, true, false, false}},
                                           {2, {true, false, false, false}},
                                           {3, {false, true, false, true}},
                                           {4, {false, true, false, false}},
                                           {5, {false, false, true, false}},
                                           {12, {false, true, false, false}},
                                           {14, {false, false, false, false}},
                                           {15, {false, false, false, false}}})
        EXPECT_EQ(SideBarsForTool(c.tool), c.bars) << c.tool;
}

TEST_F(MapPanelTest, ObjectListCaptionsByTool) {
    const QStringList actors = ObjectListCaptions(4);
    ASSERT_EQ(actors.size(), 3);
    EXPECT_EQ(actors[0], QStringLiteral("Guard"));
    EXPECT_EQ(ObjectListCaptions(5), actors);  // the route tool lists the actors
    EXPECT_EQ(ObjectListCaptions(7).size(), 3);
    EXPECT_TRUE(ObjectListCaptions(3).isEmpty());
    EXPECT_TRUE(ObjectListCaptions(2).isEmpty());
    EXPECT_FALSE(ToolRefillsObjectList(3));
    // With the map's speakers gone, tool 11 has nothing to list, and the result is an empty list.
    Maps[0].Speakers.clear();
    EXPECT_TRUE(ObjectListCaptions(11).isEmpty());
}

TEST_F(MapPanelTest, DoorAndItemToolsNeedTheirResources) {
    // Availability follows the current resource lists, so it changes as soon as a list is emptied
    // or gets its first entry, without a refresh call between.
    DoorSets.clear();
    EXPECT_FALSE(DoorToolAvailable());
    DoorSets.resize(1);
    EXPECT_TRUE(DoorToolAvailable());
    EXPECT_TRUE(PickUpToolAvailable());  // the fixture has items
    Items.clear();
    EXPECT_FALSE(PickUpToolAvailable());
}

TEST_F(MapPanelTest, ActivationStartState) {
    DrawTool = 2;
    DimensionDragEdge = 3;
    PressPosition = {5, 5, 5};
    CursorPoint = {1, 2, 3};
    ViewZoom = 2;
    RouteActor = 1;
    // A stamp holds sizeX x sizeY x sizeZ cells, here 2 x 2 x 1 = 4. The reset must shrink the
    // sizes and the cell list together, to one cell.
    TileStamp = {2, 2, 1, std::vector<TileStampCell>(4)};
    LightWarningShown = true;
    // Starts at a value the reset does not send, so the -1 below can only come from the callback.
    int32_t route = 7;
    MapPanel.setRoute = [&route](int32_t actor) { route = actor; };
    ResetPanelStartState();
    EXPECT_EQ(DrawTool, 0);
    EXPECT_EQ(MapDimensionOption, DimensionOption::InsertColumns);
    EXPECT_EQ(DimensionDragEdge, NoDragEdge);
    EXPECT_EQ(PressPosition.x, -1);
    EXPECT_EQ(CursorPoint, (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(ViewZoom, 1.0f);
    EXPECT_EQ(RouteActor, -1);
    EXPECT_EQ(route, -1);
    EXPECT_EQ(TileStamp.sizeX * TileStamp.sizeY * TileStamp.sizeZ, 1);
    EXPECT_EQ(TileStamp.cells.size(), 1u);
    EXPECT_FALSE(LightWarningShown);
    EXPECT_TRUE(ViewReady);
}

TEST_F(MapPanelTest, ScrollRangesAndCentring) {
    MapExtent = {640, 320, 256};
    ViewZoom = 0.5f;
    // At zoom 0.5 the depth of 256 gives the minimum -128, the height of 320 the maximum 160 and
    // the width of 640 the maximum 320. The pages are the window size, unscaled.
    const ScrollRanges r = MapScrollRanges(400, 300);
    EXPECT_EQ(r.verticalMinimum, -128);
    EXPECT_EQ(r.verticalMaximum, 160);
    EXPECT_EQ(r.horizontalMaximum, 320);
    EXPECT_EQ(r.singleStep, 16);
    EXPECT_EQ(r.verticalPage, 300);
    EXPECT_EQ(r.horizontalPage, 400);
    SideView = true;
    // Side view has no map height to scroll through, which leaves the range from the scaled depth
    // up to 0.
    EXPECT_EQ(MapScrollRanges(400, 300).verticalMaximum, 0);

    // A zone centres on its box's middle, in side view on its depth.
    ViewZoom = 2;
    // The odd sums show that halving comes before the zoom: 577 / 2 = 288, then x 2 = 576, where
    // halving last would give 577.
    Maps[0].Zones[1].Left = 256, Maps[0].Zones[1].Right = 321;
    Maps[0].Zones[1].Floor = 0, Maps[0].Zones[1].Ceiling = 33;
    ScrollPoint p = ObjectCentreScroll(12, 1);
    EXPECT_EQ(p.x, 576);  // (256 + 321) / 2 truncated to 288
    EXPECT_EQ(p.y, -32);  // -(0 + 33) / 2 truncated to -16
    SideView = false;
    p = ObjectCentreScroll(12, 1);
    EXPECT_EQ(p.y, 128);  // (32 + 96) / 2
    p = ObjectCentreScroll(4, 1);
    EXPECT_EQ(p.x, 256);
    EXPECT_EQ(p.y, 192);
}

TEST_F(MapPanelTest, FitMapToSizeKeepsTheCommonCellsAndDropsObjectsOutside) {
    GameMap& map = Maps[0];
    GameSettings.GridCellSize = 8;
    // Sizes are last indexes, as in UpperX, UpperY and UpperZ: 19, 19, 7 means 20 x 20 x 8 cells.
    // FitMapToSize gets the old ones as an argument because the map already holds the new ones
    // when it is called.
    const std::array<int32_t, 3> old = {19, 19, 7};
    const size_t cells = 20 * 20 * 8;
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.assign(cells, 0);
        layer.TileGrid.assign(cells, 0);
    }
    // Cell (3, 4, 5) and (15, 2, 0), the second outside the new size.
    map.TileLayers[1].TileGrid[3 + 20 * (4 + 20 * 5)] = 42;
    // Flat index 55. In the new 10-wide grid that index belongs to cell (5, 5, 0), so cutting the
    // array short without moving cells by coordinate would leave a stray 7 there.
    map.TileLayers[2].SlotGrid[15 + 20 * 2] = 7;
    map.UpperX = 9, map.UpperY = 9, map.UpperZ = 5;
    int32_t camera = -7;
    MapWindow.applyCameraMode = [&camera](int32_t mode) { camera = mode; };
    FitMapToSize(old);
    EXPECT_EQ(camera, 0);
    for (const TileLayer& layer : map.TileLayers) {
        EXPECT_EQ(layer.SlotGrid.size(), 10u * 10 * 6);
        EXPECT_EQ(layer.TileGrid.size(), 10u * 10 * 6);
    }
    // The same cell moves from index 2083 to 543, because the index is x + sizeX x (y + sizeY x
    // z).
    EXPECT_EQ(map.TileLayers[1].TileGrid[3 + 10 * (4 + 10 * 5)], 42);
    size_t set = 0;
    for (const TileLayer& layer : map.TileLayers)
        for (uint8_t b : layer.SlotGrid) set += b != 0;
    EXPECT_EQ(set, 0u);
    // The collision grid: 32 / 8 = 4 sub-cells per cell and axis.
    EXPECT_EQ(map.CollisionGrid.size(), 40u * 40 * 6);
    // Objects at x >= 320 or y >= 320 are gone, the others kept in order.
    ASSERT_EQ(map.Lights.size(), 3u);
    EXPECT_EQ(map.Lights[2].Name, QStringLiteral("Light 2"));
    ASSERT_EQ(map.Doors.size(), 1u);
    EXPECT_EQ(map.Doors[0].Name, QStringLiteral("Door"));
    EXPECT_EQ(map.Actors.size(), 3u);
    EXPECT_EQ(map.Zones.size(), 2u);

    // Growing keeps everything and pads with empty cells.
    map.UpperX = 29, map.UpperY = 9, map.UpperZ = 5;
    // The old size must match what the grids hold now, which is the result of the first call. Cell
    // (3, 4, 5) then moves from index 543 to 1623.
    FitMapToSize({9, 9, 5});
    EXPECT_EQ(map.TileLayers[1].TileGrid.size(), 30u * 10 * 6);
    EXPECT_EQ(map.TileLayers[1].TileGrid[3 + 30 * (4 + 10 * 5)], 42);
    EXPECT_EQ(map.CollisionGrid.size(), 120u * 40 * 6);
}

}  // namespace
}  // namespace tk
