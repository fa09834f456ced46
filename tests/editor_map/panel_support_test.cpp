/*
 * Checks border handles, the selection box and the renumbering of field links on a small made-up
 * map. The pointer tests write MouseMapPos, ViewZoom and SideView and then call the function under
 * test, which reads those globals and not arguments. As that state outlives a test, the fixture
 * resets it both before and after each one. The link test works on a GameMap of its own.
 */
#include "editor/map/panel_support.h"

#include "editor/map/map_view_state.h"
#include "engine/render/drawing_state.h"
#include "fixture_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

class PanelSupportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapEditorGlobals();
        MapExtent = {640, 320, 256};
    }
    void TearDown() override { ResetMapEditorGlobals(); }

    // Keeps z at 0, so it serves the view from above; in the side view z decides the vertical
    // place and the pointer is set directly.
    static int32_t HandleAt(float x, float y) {
        MouseMapPos = {x, y, 0};
        return GetBorderHandle();
    }
};

TEST_F(PanelSupportTest, BorderHandlesByCornerAndEdge) {
    ViewZoom = 1;
    struct Case {
        float x, y;
        int32_t handle;
    };
    // Handles run clockwise from 0 on the west edge: 1 is the north-west corner, 2 north, on to 7
    // at the south-west. The zone of 4 units also reaches outside the map, so x 643 still takes
    // the east edge while x 700 takes none.
    for (const Case& c : std::vector<Case>{{0, 0, 1},
                                           {640, 320, 5},
                                           {640, 0, 3},
                                           {0, 320, 7},
                                           {2, 100, 0},
                                           {643, 100, 4},
                                           {300, 3, 2},
                                           {300, 318, 6},
                                           {300, 100, NoDragEdge},
                                           {700, 100, NoDragEdge},
                                           {300, -10, NoDragEdge}})
        EXPECT_EQ(HandleAt(c.x, c.y), c.handle) << c.x << "," << c.y;
}

TEST_F(PanelSupportTest, EdgeZoneWidthFollowsTheZoom) {
    // 4 view pixels: 8 units at 50 %, 2 units at 200 %.
    ViewZoom = 0.5f;
    // The limit itself counts: a distance of exactly 8 hits, 8.5 misses.
    EXPECT_EQ(HandleAt(8, 100), 0);
    EXPECT_EQ(HandleAt(8.5f, 100), NoDragEdge);
    MouseMapPos = {8, 100, 0};
    EXPECT_TRUE(PointerNearBorder());
    MouseMapPos = {9, 100, 0};
    EXPECT_FALSE(PointerNearBorder());
    ViewZoom = 2.0f;
    EXPECT_EQ(HandleAt(2, 100), 0);
    EXPECT_EQ(HandleAt(2.5f, 100), NoDragEdge);
    EXPECT_EQ(HandleAt(638, 100), 4);
    MouseMapPos = {300, 318.5f, 0};
    EXPECT_TRUE(PointerNearBorder());
    MouseMapPos = {300, 317.5f, 0};
    EXPECT_FALSE(PointerNearBorder());
}

TEST_F(PanelSupportTest, SideViewMeasuresUpTheDepth) {
    ViewZoom = 1;
    SideView = true;
    // The vertical coordinate is the depth less z: the top of the map is north.
    MouseMapPos = {300, 50, 256};
    // 256 - 256 = 0 is the north edge; z 1 gives 255, one unit from the south edge.
    EXPECT_EQ(GetBorderHandle(), 2);
    MouseMapPos = {300, 50, 1};
    EXPECT_EQ(GetBorderHandle(), 6);
    MouseMapPos = {0, 50, 0};
    EXPECT_EQ(GetBorderHandle(), 7);
}

TEST_F(PanelSupportTest, SelectionBoxAcrossTheView) {
    const CollisionBox box{1, 2, 3, 4, 5, 6};
    // The pair of the axis the view hides becomes zero: z from above, y from the side.
    // DragBoxEquals flattens only its second box, so the full box does not match itself.
    EXPECT_EQ(ZoneBoxAtCursor(box), (CollisionBox{1, 2, 3, 4, 0, 0}));
    EXPECT_TRUE(DragBoxEquals({1, 2, 3, 4, 0, 0}, box));
    EXPECT_FALSE(DragBoxEquals({1, 2, 3, 4, 5, 6}, box));
    EXPECT_FALSE(DragBoxEquals({1, 2, 9, 4, 0, 0}, box));
    SideView = true;
    EXPECT_EQ(ZoneBoxAtCursor(box), (CollisionBox{1, 0, 3, 0, 5, 6}));
    EXPECT_TRUE(DragBoxEquals({1, 0, 3, 0, 5, 6}, box));
    EXPECT_FALSE(DragBoxEquals({1, 2, 3, 4, 5, 6}, box));
}

TEST_F(PanelSupportTest, FieldLinksFollowAMoveAndARemoval) {
    GameMap map;
    map.Fields.resize(7);
    for (int32_t i = 0; i < 7; ++i) map.Fields[size_t(i)].Associated = i;
    map.Fields[0].Associated = -1;
    map.SelectorField = 2;
    map.CancelField = 6;
    // Only the links are renumbered; the list keeps its order. Field 2 goes to 5, so links 3, 4
    // and 5 become 2, 3 and 4, and -1 stays.
    MoveFieldLinks(map, 2, 5);
    std::vector<int32_t> links;
    for (const InterfaceField& f : map.Fields) links.push_back(f.Associated);
    EXPECT_EQ(links, (std::vector<int32_t>{-1, 1, 5, 2, 3, 4, 6}));
    EXPECT_EQ(map.SelectorField, 5);
    EXPECT_EQ(map.CancelField, 6);

    MoveFieldLinks(map, 5, 1);  // moving back towards the front
    links.clear();
    for (const InterfaceField& f : map.Fields) links.push_back(f.Associated);
    EXPECT_EQ(links, (std::vector<int32_t>{-1, 2, 1, 3, 4, 5, 6}));

    for (int32_t i = 0; i < 7; ++i) map.Fields[size_t(i)].Associated = i;
    map.SelectorField = 2;
    // Target -1 means removal: links to field 2 become -1 and higher ones drop by one.
    MoveFieldLinks(map, 2, -1);
    links.clear();
    for (const InterfaceField& f : map.Fields) links.push_back(f.Associated);
    EXPECT_EQ(links, (std::vector<int32_t>{0, 1, -1, 2, 3, 4, 5}));
    EXPECT_EQ(map.SelectorField, -1);
    EXPECT_EQ(map.CancelField, 5);
}

}  // namespace
}  // namespace tk
