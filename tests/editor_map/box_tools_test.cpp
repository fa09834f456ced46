// The Zone and Blocking tools through the view's mouse on the fixture map:
// the size text while dragging, the hover, the release that opens a zone
// (by its box or by a click), makes a new one with its default triggers or
// adds a blocking box, the right button's selection and menu, and Undo.
// The pointer's map position is set as MouseMapPos (no view is drawn).

#include "editor/map/box_tools.h"

#include "editor/map/map_mouse_tools.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/undo_ring.h"
#include "editor/project/editor_options.h"
#include "editor_map/fixture_map.h"
#include "editor_map/pointer_drags.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/world/collision_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tk {
namespace {

namespace kinds = object_kind;

// Sets the x and y edges and leaves Floor and Ceiling at their defaults, so a box dragged in the
// flat view can equal the zone exactly.
Zone FlatZone(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Zone z;
    z.Name = QString::fromLatin1(name);
    z.Left = x1, z.Top = y1, z.Right = x2, z.Bottom = y2;
    return z;
}

class BoxToolsTest : public FixtureMapTest {
protected:
    // The base SetUp comes first because the lines after it replace parts of Maps[0] and the panel
    // callbacks with this test's own.
    void SetUp() override {
        FixtureMapTest::SetUp();
        InstallBoxTools();
        GameMap& map = Maps[0];
        // Hall and Corner overlap from 64 to 96 on both axes. A point there tells the topmost
        // zone, the later one in the list, from the first match.
        map.Zones = {FlatZone("Hall", 32, 32, 96, 96), FlatZone("Corner", 64, 64, 128, 128)};
        map.BlockingBoxes = {CollisionBox{0, 0, 32, 48, 0, 0}};
        MapTool = kinds::Zone;
        // Plays the object dialog. The zone is copied before editInDialog runs, so opened holds
        // what the dialog was given and not what it left behind; accept is the answer, true for OK
        // and false for Cancel.
        MapPanel.showObjectDialog = [this](int32_t kind) {
            dialogs.push_back(kind);
            opened.push_back(CurrentObject.zone);
            openedIndex.push_back(EditedObjectIndex);
            if (editInDialog) editInDialog(CurrentObject.zone);
            return accept;
        };
        MapPanel.showToolTip = [this](const QString& text) { tips.push_back(text); };
        MapPanel.hideToolTip = [this] { ++hiddenTips; };
        MapPanel.setLocationText = [this](const QString& text) { texts.push_back(text); };
        MapPanel.showListSelection = [this] { selections.push_back(ObjectListIndex); };
        // The flag is checked inside the callback because it has to be set while the menu is up;
        // after the mouse call returns it would be too late to tell.
        MapPanel.popUpEditMenu = [this] {
            EXPECT_TRUE(ContextMenuOpen);
            menus.push_back(ObjectListIndex);
        };
    }

    // A press and release with no movement between. The pointer is placed first, since the mouse
    // calls themselves carry only zeros for the position.
    static void Click(float x, float y, int32_t button = LeftMouseButton) {
        PointerTo(x, y, 0);
        MapMouseDown(button, 0, 0, 0);
        MapMouseUp(button, 0, 0, 0);
    }

    bool accept = true;
    std::function<void(Zone&)> editInDialog;
    std::vector<int32_t> dialogs, openedIndex, selections, menus;
    std::vector<Zone> opened;
    std::vector<QString> tips, texts;
    int32_t hiddenTips = 0;
};

// The end of a drag goes to the far edge of the 16-unit cell under the pointer: from 32, x 70 ends
// at 80 and y 50 ends at 64, which gives 48x32.
TEST_F(BoxToolsTest, ADragShowsItsSizeAndTheBoxItCovers) {
    PointerTo(32, 32, 0);
    MapMouseDown(LeftMouseButton, 0, 0, 0);
    PointerTo(70, 50, 0, LeftMouseButton);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), QStringLiteral("48x32"));
    EXPECT_EQ(ToolCursor.x, 32);
    EXPECT_EQ(ToolCursor.y, 32);
    EXPECT_EQ(ToolCursor.width, 48);
    EXPECT_EQ(ToolCursor.height, 32);
    // The drag is still held when the view changes. Height is now measured along z, from 0 to the
    // far edge of the cell holding 50, which is 64.
    SideView = true;
    PointerTo(70, 50, 50, LeftMouseButton);
    EXPECT_EQ(texts.back(), QStringLiteral("48x64"));  // across: z
}

// Zones are searched from the end of the list, so (80, 80), inside both, selects index 1. Off
// every zone the selection becomes -1 and the tip is hidden.
TEST_F(BoxToolsTest, TheHoverNamesTheTopmostZoneUnderThePointer) {
    PointerTo(80, 80, 0);  // in both zones
    ASSERT_EQ(selections, (std::vector<int32_t>{1}));
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], QStringLiteral("Corner"));
    PointerTo(300, 300, 0);
    EXPECT_EQ(selections.back(), -1);
    EXPECT_GE(hiddenTips, 1);
    MapTool = kinds::Blocking;
    // The count is taken after the tool changes, so the check below covers just the hover over the
    // blocking box.
    const size_t shown = tips.size();
    PointerTo(10, 10, 0);
    EXPECT_EQ(selections.back(), 0);
    EXPECT_EQ(tips.size(), shown);  // blocking boxes have no caption
}

// The drag from 32 to 80 covers 32 to 96, as 80 lies in the cell 80..96. That equals Hall's box,
// so Hall opens although Corner also overlaps and is on top.
TEST_F(BoxToolsTest, ADragWithAZonesExactBoxOpensThatZoneAndUndoRestoresIt) {
    editInDialog = [](Zone& z) { z.Title = QStringLiteral("Great Hall"); };
    PointerDrag({32, 32, 0}, {80, 80, 0});
    ASSERT_EQ(dialogs, (std::vector<int32_t>{kinds::Zone}));
    EXPECT_EQ(openedIndex[0], 0);
    EXPECT_EQ(opened[0].Name, QStringLiteral("Hall"));
    EXPECT_FALSE(PlacingNewObject);
    GameMap& map = Maps[0];
    ASSERT_EQ(map.Zones.size(), 2u);
    EXPECT_EQ(map.Zones[0].Title, QStringLiteral("Great Hall"));
    EXPECT_TRUE(MapDirty);
    ASSERT_EQ(UndoNewest, 0);
    Undo();
    EXPECT_TRUE(map.Zones[0].Title.isEmpty());

    // Cancelled: nothing changes and nothing is recorded.
    accept = false;
    // The undone record is still in the ring for Redo, so UndoNewest stays 0; a cancelled dialog
    // must neither add to it nor drop it.
    PointerDrag({32, 32, 0}, {80, 80, 0});
    EXPECT_EQ(map.Zones[0].Title, QString());
    EXPECT_EQ(UndoNewest, 0);
}

// A click falls back to the topmost zone under it when no box is equal. A real drag has no such
// fallback: 48 to 112 overlaps both zones, yet opens the dialog with index -1 and appends a zone.
TEST_F(BoxToolsTest, AClickOpensTheTopmostOverlappingZoneAnotherBoxMakesANewOne) {
    Click(80, 80);
    ASSERT_EQ(openedIndex, (std::vector<int32_t>{1}));
    EXPECT_EQ(opened[0].Name, QStringLiteral("Corner"));
    // A box overlapping both but equal to neither makes a new zone.
    PointerDrag({48, 48, 0}, {100, 100, 0});
    ASSERT_EQ(openedIndex.size(), 2u);
    EXPECT_EQ(openedIndex[1], -1);
    EXPECT_EQ(Maps[0].Zones.size(), 3u);
}

// With two or more templates, each gets a pair of touch triggers, on and off, naming it in quotes.
// With one or none, a single pair with an empty name is enough.
TEST_F(BoxToolsTest, NewZonesGetAFreshIdAFlatBoxAndTheirDefaultTriggers) {
    struct Case {
        std::vector<const char*> templates;
        std::vector<std::vector<QString>> arguments;
    };
    const QString character = QStringLiteral("\"Character\""), vehicle = QStringLiteral("\"Vehicle\"");
    const QString on = QStringLiteral("1"), off = QStringLiteral("0");
    const std::vector<Case> cases = {
        {{"Character", "Vehicle"}, {{character, on}, {character, off}, {vehicle, on}, {vehicle, off}}},
        {{"Character"}, {{QString(), on}, {QString(), off}}},
        {{}, {{QString(), on}, {QString(), off}}},
    };
    StaticObjectNames = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templates.size());
        ActorTemplates.clear();
        for (const char* name : c.templates) {
            ActorTemplates.emplace_back();
            ActorTemplates.back().Name = QString::fromLatin1(name);
        }
        GameMap& map = Maps[0];
        // The name 0 is taken, so the first free number for the new zone is 1. The list is
        // replaced for each case, which keeps that result the same.
        map.Zones = {FlatZone("0", 256, 256, 288, 288)};
        // Read again for each case, since the position depends on the records and undos of the
        // cases before it.
        const int32_t before = UndoPosition;
        // x 360 ends at 368 and y 330 at 336, the far edges of their cells.
        PointerDrag({320, 320, 0}, {360, 330, 0});
        ASSERT_EQ(map.Zones.size(), 2u);
        const Zone& z = map.Zones[1];
        EXPECT_EQ(z.Name, QStringLiteral("1"));
        EXPECT_EQ(z.Title, QStringLiteral("1"));
        EXPECT_EQ((CollisionBox{z.Left, z.Top, z.Right, z.Bottom, z.Floor, z.Ceiling}),
                  (CollisionBox{320, 320, 368, 336, 0, 0}));
        EXPECT_TRUE(PlacingNewObject);
        ASSERT_EQ(z.Triggers.size(), c.arguments.size());
        for (size_t t = 0; t < z.Triggers.size(); ++t) {
            EXPECT_EQ(z.Triggers[t].Event, BuiltInSymbols.TriggerZoneTouchedActor);
            EXPECT_EQ(z.Triggers[t].Arguments, c.arguments[t]) << t;
        }
        EXPECT_EQ(z.TemplatePasses.size(), ActorTemplates.size());
        ASSERT_EQ(UndoPosition, before + 1);
        EXPECT_EQ(CurrentUndoRecord().action, UndoAdded);
        Undo();
        EXPECT_EQ(map.Zones.size(), 1u);
    }
}

// In the side view a drag gives x and z. The y values 200 and 240 are dropped, and z 32 to 80
// becomes Floor 32 and Ceiling 96.
TEST_F(BoxToolsTest, SideOnANewZoneIsFlatAlongYAndACancelledOneIsNotAdded) {
    SideView = true;
    PointerDrag({32, 200, 32}, {64, 240, 80});
    GameMap& map = Maps[0];
    ASSERT_EQ(map.Zones.size(), 3u);
    const Zone& z = map.Zones[2];
    EXPECT_EQ(z.Top, 0);
    EXPECT_EQ(z.Bottom, 0);
    EXPECT_EQ(z.Floor, 32);
    EXPECT_EQ(z.Ceiling, 96);
    accept = false;
    const int32_t records = UndoNewest;
    // This box is wider than the zone just made, ending at 112 and not at 80, so it asks for
    // another new zone and does not open the existing one.
    PointerDrag({32, 200, 32}, {96, 240, 80});
    EXPECT_EQ(map.Zones.size(), 3u);
    EXPECT_EQ(UndoNewest, records);
}

// The zone stores one flag for three templates. The list is padded with 0 before the dialog opens,
// so the dialog can index it by template.
TEST_F(BoxToolsTest, TheDialogSeesOnePassFlagPerTemplate) {
    ActorTemplates.resize(3);
    Maps[0].Zones[0].TemplatePasses = {1};
    PointerDrag({32, 32, 0}, {80, 80, 0});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].TemplatePasses, (std::vector<uint8_t>{1, 0, 0}));
}

TEST_F(BoxToolsTest, ABlockingBoxIsAddedOnceAndUndoTakesItAway) {
    MapTool = kinds::Blocking;
    GameMap& map = Maps[0];
    // 16 and 32 extend to 32 and 48, which is the box from SetUp. A duplicate adds no box, no undo
    // record and no dirty mark.
    PointerDrag({0, 0, 0}, {16, 32, 0});  // the box that is there
    EXPECT_EQ(map.BlockingBoxes.size(), 1u);
    EXPECT_EQ(UndoNewest, -1);
    EXPECT_FALSE(MapDirty);

    // x does not move, but the box still spans the whole cell, 64 to 80.
    PointerDrag({64, 64, 0}, {64, 96, 0});
    ASSERT_EQ(map.BlockingBoxes.size(), 2u);
    EXPECT_EQ(map.BlockingBoxes[1], (CollisionBox{64, 64, 80, 112, 0, 0}));
    EXPECT_TRUE(MapDirty);
    ASSERT_EQ(UndoNewest, 0);
    PointerDrag({64, 64, 0}, {64, 96, 0});
    EXPECT_EQ(map.BlockingBoxes.size(), 2u);
    EXPECT_EQ(UndoNewest, 0);
    Undo();
    EXPECT_EQ(map.BlockingBoxes, (std::vector<BlockingBox>{CollisionBox{0, 0, 32, 48, 0, 0}}));
    EXPECT_TRUE(dialogs.empty());
}

// An equal box wins over a higher one, so the first drag gives 0. The second covers 64 to 96,
// equals neither zone and gives the topmost, 1. The third touches none and still opens the menu,
// with -1.
TEST_F(BoxToolsTest, TheRightButtonSelectsTheEqualBoxElseTheTopmostAndOpensTheMenu) {
    PointerDrag({32, 32, 0}, {80, 80, 0}, RightMouseButton);  // Hall's box, under Corner too
    PointerDrag({70, 70, 0}, {90, 90, 0}, RightMouseButton);  // overlaps both
    PointerDrag({300, 300, 0}, {310, 310, 0}, RightMouseButton);
    EXPECT_EQ(menus, (std::vector<int32_t>{0, 1, -1}));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(UndoNewest, -1);
}

}  // namespace
}  // namespace tk
