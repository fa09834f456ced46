// The map view's mouse on the fixture map: the hover, placing and opening
// objects through a dialog that accepts or cancels, the light warnings, the
// context menu, the actor route picks, the map test, panning and the
// release. No view is drawn, so the pointer's map position is set as
// MouseMapPos, which the view's unprojection leaves as it is.

#include "editor/map/map_mouse_tools.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/undo_ring.h"
#include "editor/project/editor_state.h"
#include "editor_map/fixture_map.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/world/collision_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

namespace kinds = object_kind;

// What the panel was asked, with the dialog's and the questions' answers.
struct PanelRecord {
    // The defaults agree to everything, so a test sets just the answer it is about.
    bool acceptDialog = true;
    bool answerWarnings = true;
    bool pickTemplate = true;
    std::vector<int32_t> dialogs;
    std::vector<QString> warnings;
    std::vector<QString> tips;
    int32_t hiddenTips = 0;
    std::vector<QString> texts;
    std::vector<int32_t> routes;
    int32_t routeRefreshes = 0;
    int32_t menus = 0;
    std::vector<gfx::Vector3> tests;
};

// Fills the panel's hooks with recorders on top of the fixture map. The mouse handlers are then
// driven through Hover and Click, and the tests compare the record with the map's own state.
class MapMouseToolsTest : public FixtureMapTest {
protected:
    void SetUp() override {
        // Comes first, so the hooks below are put on top of whatever the base sets up.
        FixtureMapTest::SetUp();
        MapPanel.showObjectDialog = [this](int32_t kind) {
            panel.dialogs.push_back(kind);
            return panel.acceptDialog;
        };
        MapPanel.warn = [this](const QString& text, const QString& key) {
            EXPECT_TRUE(key.isEmpty()) << "the text is its own key";
            panel.warnings.push_back(text);
            return panel.answerWarnings;
        };
        MapPanel.pickActorTemplate = [this] { return panel.pickTemplate; };
        MapPanel.showToolTip = [this](const QString& text) { panel.tips.push_back(text); };
        MapPanel.hideToolTip = [this] { ++panel.hiddenTips; };
        MapPanel.setLocationText = [this](const QString& text) { panel.texts.push_back(text); };
        // Besides recording the call it stores the actor in RouteActor, so the next click meets
        // the route that the one before has chosen.
        MapPanel.setRoute = [this](int32_t actor) {
            panel.routes.push_back(actor);
            RouteActor = actor;
        };
        MapPanel.refreshRoutePanel = [this] { ++panel.routeRefreshes; };
        MapPanel.popUpEditMenu = [this] {
            // The flag has to be up while the menu is shown; the menu test checks that it is down
            // again afterwards.
            EXPECT_TRUE(ContextMenuOpen);
            ++panel.menus;
        };
        MapTestAt = [this](gfx::Vector3 p) { panel.tests.push_back(p); };
    }
    void TearDown() override {
        FixtureMapTest::TearDown();
    }

    // The pointer over a map position, moved with a button held or not.
    static void Hover(float x, float y, float z, int32_t button = 0) {
        // Must be set before the move, which reads it; the screen position handed over stays 0, 0.
        MouseMapPos = {x, y, z};
        MapMouseMove(button, 0, 0, 0);
    }
    // As the view sees it: the pointer comes there, then presses and lets go.
    static void Click(float x, float y, float z, int32_t button = LeftMouseButton) {
        // The press works on what the hover found, so the move has to come before it.
        Hover(x, y, z);
        MapMouseDown(button, 0, 0, 0);
        MapMouseUp(button, 0, 0, 0);
    }

    PanelRecord panel;
};

TEST_F(MapMouseToolsTest, ThePositionTextHasTwoDecimalsInItsShortestForm) {
    // The brackets hold the position in cells of 32 units: 336 / 32 = 10.5 and 96 / 32 = 3. In the
    // next case 4.125 and 100 / 32 = 3.125 both lie halfway between two hundredths and are
    // expected as 4.12 and 3.12.
    EXPECT_EQ(MapPositionText({336, 96, 0}), QStringLiteral("336,96,0 (10.5, 3, 0)"));
    EXPECT_EQ(MapPositionText({100, 50, 4.125f}), QStringLiteral("100,50,4.12 (3.12, 1.56, 0.13)"));
    MapTool = 0;  // positions unsnapped
    Hover(336, 96, 0);
    ASSERT_FALSE(panel.texts.empty());
    EXPECT_EQ(panel.texts.back(), QStringLiteral("336,96,0 (10.5, 3, 0)"));
}

TEST_F(MapMouseToolsTest, AMoveWithinTheSnappedCellDoesNothingButTheTileToolsGoOn) {
    MapTool = kinds::SpawnPoint;
    Hover(100, 100, 0);
    Hover(110, 120, 0);
    // Both points lie in the cell from 96 to 128, so the second move sets no new text. The snapped
    // position is the cell's middle, 96 + 16 = 112.
    EXPECT_EQ(panel.texts.size(), 1u);
    EXPECT_EQ(HoverPosition, (gfx::Vector3{112, 112, 0}));
    MapTool = 3;
    Hover(100, 100, 0);
    Hover(100, 100, 0);
    // One text is left from the spawn point tool; tool 3 adds one for each of its two moves,
    // though they are at the same point.
    EXPECT_EQ(panel.texts.size(), 3u);
}

TEST_F(MapMouseToolsTest, PlacedDoorsTakeTheFirstFreeIdAndUndoTakesThemAway) {
    MapTool = kinds::Door;
    const size_t doors = Maps[0].Doors.size();
    Click(200, 300, 0);
    ASSERT_EQ(Maps[0].Doors.size(), doors + 1);
    // The reference points into the vector, so it may be used only until the next Click adds a
    // door and perhaps moves the elements.
    const Door& first = Maps[0].Doors.back();
    EXPECT_EQ(first.Name, QStringLiteral("0"));
    EXPECT_EQ(first.Title, QStringLiteral("0"));
    // x 200 goes down to the cell edge 192. y 300 goes down to 288 and then one more cell up the
    // map, to 256.
    EXPECT_EQ((std::array{first.X, first.Y, first.Z}), (std::array{192.0f, 256.0f, 0.0f}));
    EXPECT_EQ(panel.dialogs, (std::vector<int32_t>{kinds::Door}));
    EXPECT_EQ(EditedObjectIndex, -1);
    EXPECT_TRUE(MapDirty);
    Click(400, 300, 0);
    ASSERT_EQ(Maps[0].Doors.size(), doors + 2);
    // "0" is taken by the first door now, so the next free ID is "1".
    EXPECT_EQ(Maps[0].Doors.back().Name, QStringLiteral("1"));
    ASSERT_TRUE(CanUndo());
    EXPECT_EQ(CurrentUndoRecord().action, UndoAdded);
    // Each placed door has its own undo record, so two steps bring back the old count.
    Undo();
    Undo();
    EXPECT_EQ(Maps[0].Doors.size(), doors);
}

TEST_F(MapMouseToolsTest, ACancelledDialogPlacesNothing) {
    MapTool = kinds::SpawnPoint;
    panel.acceptDialog = false;
    Click(200, 200, 0);
    EXPECT_EQ(panel.dialogs.size(), 1u);
    EXPECT_TRUE(Maps[0].SpawnPoints.empty());
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(MapDirty);

    MapTool = kinds::Actor;
    // The dialog would accept again, so the cancelled template pick is what has to stop this
    // placement. The count of 1 below is the spawn point's dialog.
    panel.acceptDialog = true;
    panel.pickTemplate = false;
    const size_t actors = Maps[0].Actors.size();
    Click(400, 400, 0);
    EXPECT_EQ(panel.dialogs.size(), 1u) << "a cancelled template pick shows no dialog";
    EXPECT_EQ(Maps[0].Actors.size(), actors);
    EXPECT_FALSE(CanUndo());
}

TEST_F(MapMouseToolsTest, TheHoverSelectsTheLowestIndexAndAPressEditsIt) {
    MapTool = kinds::Door;
    // The copy has the same position as door 1 and lands at index 3, so the hover has two doors to
    // choose from.
    Door twin = Maps[0].Doors[1];
    twin.Name = QStringLiteral("Twin");
    Maps[0].Doors.push_back(twin);
    Hover(330, 140, 0);  // door 1 and door 3 stand at (320, 96, 0)
    EXPECT_EQ(ObjectListIndex, 1);
    ASSERT_FALSE(panel.tips.empty());
    EXPECT_EQ(panel.tips.back(), QStringLiteral("Door 2"));
    EXPECT_EQ(CursorPoint, (std::array{320, 96, 0}));

    const size_t doors = Maps[0].Doors.size();
    panel.acceptDialog = false;
    // Looks at the state while the dialog is open: the edited index is 1, and CurrentObject holds
    // that door and not the twin. Returning false cancels, so no undo record may appear.
    MapPanel.showObjectDialog = [this](int32_t kind) {
        panel.dialogs.push_back(kind);
        EXPECT_EQ(EditedObjectIndex, 1);
        EXPECT_EQ(CurrentObject.door.Name, QStringLiteral("Door 2"));
        return false;
    };
    Click(330, 140, 0);
    EXPECT_EQ(panel.dialogs.size(), 1u);
    EXPECT_EQ(Maps[0].Doors.size(), doors) << "an existing door was opened, none placed";
    EXPECT_FALSE(CanUndo());

    // Leaving the doors has to drop the selection and hide the tip.
    Hover(500, 500, 0);
    EXPECT_EQ(ObjectListIndex, -1);
    EXPECT_GE(panel.hiddenTips, 1);
}

TEST_F(MapMouseToolsTest, ARightPressOpensTheEditMenuOnTheHoveredObject) {
    MapTool = kinds::Light;
    // This is where a click at (250, 90, 0) snaps for lights: the middles of the cells from 224
    // and from 64, and 48 above the layer's floor.
    Maps[0].Lights[2].X = 240, Maps[0].Lights[2].Y = 80, Maps[0].Lights[2].Z = 48;
    Click(250, 90, 0, RightMouseButton);
    EXPECT_EQ(panel.menus, 1);
    EXPECT_EQ(ObjectListIndex, 2);
    EXPECT_FALSE(ContextMenuOpen);
    EXPECT_TRUE(panel.dialogs.empty());
}

// A collision grid of the fixture's size with one wall cell under (112, 112)
// on layer 1.
void WallUnderLight() {
    GameMap& map = Maps[0];
    const GridExtents e = CollisionExtents(map);
    // All cells are emptied first, so the one marked below is the sole obstacle.
    map.CollisionGrid.assign(e.Bytes(), 0);
    // The width of one collision cell in map units. With two of them along a tile's side it is 16,
    // and 112 / 16 = 7 gives both the row and the column.
    const int32_t sub = 32 / GridSubCells();
    map.CollisionGrid[size_t((1 * e.Rows + 112 / sub) * e.Columns + 112 / sub)] = 32;
}

TEST_F(MapMouseToolsTest, ALightInAWallOrAboveTheTopLayerAsksFirst) {
    MapTool = kinds::Light;
    WallUnderLight();
    const QString wall = QStringLiteral("You are attempting to put a light within a large obstacle, such as a wall.");
    const size_t lights = Maps[0].Lights.size();
    panel.answerWarnings = false;
    Click(100, 100, 0);  // snapped to (112, 112, 48): in layer 1
    // The question comes before the dialog, so answering no means that no dialog opens.
    EXPECT_EQ(panel.warnings, (std::vector<QString>{wall}));
    EXPECT_TRUE(panel.dialogs.empty());
    EXPECT_EQ(Maps[0].Lights.size(), lights);

    Click(200, 100, 0);  // a free cell
    // Warnings would still be declined here, so the light that is added shows that none was
    // raised.
    EXPECT_EQ(panel.warnings.size(), 1u);
    EXPECT_EQ(Maps[0].Lights.size(), lights + 1);

    Click(200, 100, 250);  // the top layer: the light stands above the grid
    EXPECT_EQ(panel.warnings.size(), 2u);
    EXPECT_EQ(panel.warnings.back(), wall);
    EXPECT_EQ(Maps[0].Lights.size(), lights + 1);
    panel.answerWarnings = true;
    Click(200, 100, 250);
    EXPECT_EQ(Maps[0].Lights.size(), lights + 2);
    // The layer under 250 starts at 224, and a light stands 48 above that: 272, beyond the layer's
    // end at 256.
    EXPECT_EQ(Maps[0].Lights.back().Z, 272.0f);
}

TEST_F(MapMouseToolsTest, TheFirstLightUnderAWhiteSunAsksAfterTheDialog) {
    MapTool = kinds::Light;
    Maps[0].Lights.clear();
    Maps[0].CellLights.assign(Maps[0].CellLights.size(), {-1, -1, -1, -1});
    Maps[0].SunColor = -1;
    panel.answerWarnings = false;
    // Here the dialog comes first and the warning second. The declined light must then be dropped
    // without an undo record.
    Click(200, 200, 0);
    ASSERT_EQ(panel.warnings.size(), 1u);
    EXPECT_TRUE(panel.warnings[0].startsWith(QStringLiteral("In order to be able to see the effects of this light")));
    EXPECT_EQ(panel.dialogs.size(), 1u) << "asked after the dialog";
    EXPECT_TRUE(Maps[0].Lights.empty());
    EXPECT_FALSE(CanUndo());

    // Sets the value the way a user would while the dialog is open. Warnings are still declined,
    // so the light can be placed only if none is raised.
    MapPanel.showObjectDialog = [](int32_t) {
        CurrentObject.light.Dark = 1;
        return true;
    };
    Click(200, 200, 0);
    EXPECT_EQ(panel.warnings.size(), 1u) << "a dark light needs no sun";
    EXPECT_EQ(Maps[0].Lights.size(), 1u);
}

TEST_F(MapMouseToolsTest, RoutePicksWalkBackThroughSharedCells) {
    MapTool = kinds::ActorRoute;
    // Guard at (64, 96): east, east, west, west, east ends at (128, 96);
    // the cell (96, 96) is nodes 0, 3 and 4... of the walk back.
    constexpr int32_t East = 1 | (4 << 4), West = 1 | (4 << 0);
    Maps[0].Actors[0].Route = {East, East, West, West, East};
    // The click on the actor's own cell chooses its route and puts the cursor on index 4, the last
    // of five steps.
    Click(64, 96, 0);
    EXPECT_EQ(panel.routes, (std::vector<int32_t>{0}));
    EXPECT_EQ(RouteCursor, 4) << "the last step";

    // The points after each step: 96, 128, 96, 64, 96 (x; y 96).
    std::vector<int32_t> picked;
    for (int32_t i = 0; i < 4; ++i) {
        Click(96, 96, 0);
        picked.push_back(RouteCursor);
    }
    // Steps 0, 2 and 4 all end at x 96. The first click takes 4, the next ones go back to 2 and 0,
    // and after 0 the walk begins at 4 again.
    EXPECT_EQ(picked, (std::vector<int32_t>{4, 2, 0, 4}));
    EXPECT_EQ(RouteCursorX, 96);
    EXPECT_EQ(RouteCursorY, 96);

    Click(64, 96, 0);  // the start is node 3's point too
    EXPECT_EQ(RouteCursor, 3);
    Maps[0].Actors[0].Route.clear();
    Click(64, 96, 0);
    EXPECT_EQ(RouteCursor, -1) << "the actor's own cell again: the whole route";
    Click(128, 96, 0);
    EXPECT_EQ(panel.routes.back(), 1);
    EXPECT_EQ(RouteCursor, -1) << "Guard 2 has no steps";
    // No actor and no step is here, so the route is given up with -1.
    Click(400, 400, 0);
    EXPECT_EQ(panel.routes.back(), -1);
}

TEST_F(MapMouseToolsTest, TheTestToolTestsFromThePressedPoint) {
    MapTool = 14;
    Click(100, 130, 40);
    ASSERT_EQ(panel.tests.size(), 1u);
    // x and y snap to the middle of their cells, 130 to 128 + 16 = 144, while z goes down to its
    // layer's floor, 40 to 32.
    EXPECT_EQ(panel.tests[0], (gfx::Vector3{112, 144, 32}));
    EXPECT_EQ(HoverPosition, (gfx::Vector3{-1, -1, -1})) << "the release clears the hover";
}

TEST_F(MapMouseToolsTest, AMiddleDragPansByThePointersMovement) {
    MapTool = kinds::Door;
    // The range is far wider than the drag, so the limits cannot change the numbers checked below.
    MapPanelScrollBars.horizontal = {-10000, 10000, 0};
    MapPanelScrollBars.vertical = {-10000, 10000, 0};
    PanelKind = 2;
    MapScrollX = 500, MapScrollY = 300;
    MapMouseDown(MiddleMouseButton, 0, 200, 100);
    EXPECT_EQ(DragActive, 1);
    MapMouseMove(MiddleMouseButton, 0, 230.4f, 80.5f);
    // The scroll goes against the pointer: 500 - 30.4 = 469.6 becomes 470, and 300 + 19.5 = 319.5
    // becomes 320.
    EXPECT_EQ(MapScrollX, 470);
    EXPECT_EQ(MapScrollY, 320);
    MapMouseMove(MiddleMouseButton, 0, 240, 80);
    // Measured from the press, the pointer has moved 40 right and 20 up: 460 and 320. Rounding in
    // the first move must not add up.
    EXPECT_EQ(MapScrollX, 460);
    EXPECT_EQ(MapScrollY, 320);
    MapMouseUp(MiddleMouseButton, 0, 240, 80);
    EXPECT_EQ(DragActive, 0);
    EXPECT_EQ(DimensionDragEdge, NoDragEdge);
}

TEST_F(MapMouseToolsTest, TheReleaseReplaysTheHoverWhileThePanelIsActive) {
    MapTool = kinds::Door;
    // With the panel active, the hover is worked out again after the release; in the test tool's
    // case above it stays cleared at -1.
    MapPanel.panelActive = [] { return true; };
    Click(330, 140, 0, MiddleMouseButton);
    EXPECT_EQ(HoverPosition, (gfx::Vector3{320, 96, 0}));
    EXPECT_EQ(ObjectListIndex, 1);
    EXPECT_EQ(PressPosition, HoverPosition) << "no button held: the press follows the hover";
}

}  // namespace
}  // namespace tk
