/*
 * Checks how the editor layer moves within the map and how cells on neighbouring layers are
 * tinted, seen from above and side on. A layer is a 32-unit cell, counted along the map's depth
 * from above and along its height side on. Extent, view, panel, toggles and active window are all
 * globals, so the fixture resets them around each test. The tint tests share a map of 20 cells
 * along each axis and ask for tints by distance from the editor layer.
 */
#include "editor/map/editor_hooks.h"
#include "editor/map/editor_layers.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

class EditorLayersTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        MapViewGlobals::Reset();
        EditorHookGlobals::Reset();
        EditorStateGlobals::Reset();
    }
};

// The result is start plus step, limited to 0 and the layer count less one, or -1 when the axis
// holds no whole cell. Side on, 2 + 100 stops at 320 / 32 - 1 = 9; a depth of 31 gives 31 / 32 = 0
// layers and so -1, even for a step of 0.
TEST_F(EditorLayersTest, MoveEditorLayerKeepsTheLayerOnTheCurrentAxis) {
    struct Case {
        bool side;
        MapExtentRecord extent;
        int32_t start, step, expected;
    };
    const Case cases[] = {
        {false, {640, 320, 256}, 2, -5, 0},
        {false, {640, 320, 256}, 2, 100, 7},   // depth 256: layers 0 to 7
        {false, {640, 320, 256}, 6, 1, 7},
        {false, {640, 320, 256}, 7, 1, 7},     // at the bound
        {true, {640, 320, 256}, 2, 100, 9},    // side on: height 320, rows 0 to 9
        {true, {640, 320, 256}, 9, -9, 0},
        {false, {800, 600, 0}, 0, 1, -1},      // an interface has no layers
        {false, {800, 600, 0}, 0, -1, -1},
        {false, {640, 320, 31}, 0, 0, -1},     // less than a cell
    };
    for (const Case& c : cases) {
        SideView = c.side;
        MapExtent = c.extent;
        EditorLayer = c.start;
        MoveEditorLayer(c.step);
        EXPECT_EQ(GetEditorLayer(), c.expected) << c.side << " " << c.start << " " << c.step;
    }
}

TEST_F(EditorLayersTest, OnlyViewModeTwoIsSideOn) {
    for (int32_t mode : {0, 1, 2, 3, -1}) {
        // Starts from the opposite of the expected answer, so SetSideView has to write the flag in
        // both directions to pass.
        SideView = mode != 2;
        SetSideView(mode);
        EXPECT_EQ(IsSideView(), mode == 2) << mode;
    }
}

class LayerTintTest : public EditorLayersTest {
protected:
    void SetUp() override {
        EditorLayersTest::SetUp();
        MapExtent = {640, 640, 640};  // 20 cells along each axis
        PanelKind = 2;
        ShownMap = 0;
        DisplayToggles[size_t(DisplayToggle::Layers)] = true;
        // Layer 8 of 0 to 19 leaves room on both sides: distance 11 is the top layer, 19, and
        // distance -5 is layer 3.
        EditorLayer = 8;
    }
    // The tint of the cell at distance d from the editor layer.
    static int32_t TintAt(int32_t d) {
        if (!SideView) return GetLayerTint(3, 4, EditorLayer + d);
        // Side on, layer 0 is the bottom row.
        return GetLayerTint(3, MapExtent.height / 32 - 1 - (EditorLayer + d), 5);
    }
};

// The top byte grows by 0x20 with each layer, from 0x9F at distance 1 to 0xFF at distance 4. The
// lower bytes tell the two directions apart and trade places between the views. From distance 5
// on, every bit is set.
TEST_F(LayerTintTest, NeighbourLayersKeepOneChannelAndFadeWithDistance) {
    struct Row {
        int32_t d;
        uint32_t top, side;
    };
    const Row rows[] = {
        {0, 0, 0},
        {1, 0x9FFF00FF, 0x9F00FFFF},
        {2, 0xBFFF00FF, 0xBF00FFFF},
        {3, 0xDFFF00FF, 0xDF00FFFF},
        {4, 0xFFFF00FF, 0xFF00FFFF},
        {-1, 0x9F00FFFF, 0x9FFF00FF},
        {-2, 0xBF00FFFF, 0xBFFF00FF},
        {-3, 0xDF00FFFF, 0xDFFF00FF},
        {-4, 0xFF00FFFF, 0xFFFF00FF},
        {5, 0xFFFFFFFF, 0xFFFFFFFF},
        {-5, 0xFFFFFFFF, 0xFFFFFFFF},
        {11, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Row& r : rows) {
        SideView = false;
        EXPECT_EQ(uint32_t(TintAt(r.d)), r.top) << "top " << r.d;
        SideView = true;
        EXPECT_EQ(uint32_t(TintAt(r.d)), r.side) << "side " << r.d;
    }
}

TEST_F(LayerTintTest, TheBottomRowIsLayerZeroSideOn) {
    SideView = true;
    EditorLayer = 0;
    // Row 19 is layer 0, the editor layer, and gets 0. Row 18 is one layer up and takes the side
    // view's first step, while row 0 is 19 layers away, where all bits set reads as -1 in a signed
    // value.
    EXPECT_EQ(GetLayerTint(0, 19, 0), 0);
    EXPECT_EQ(uint32_t(GetLayerTint(0, 18, 0)), 0x9F00FFFFu);
    EXPECT_EQ(GetLayerTint(0, 0, 0), -1);
}

TEST_F(LayerTintTest, LayersAreVisualisedOnlyWhereTheyBelong) {
    struct Case {
        int32_t panel, shown;
        bool toggle;
        EditorWindowKind active;
        bool visualised;
    };
    const Case cases[] = {
        {2, 0, true, EditorWindowKind::MapPanel, true},
        {2, 0, false, EditorWindowKind::MapPanel, false},
        {2, 1, true, EditorWindowKind::MapPanel, false},   // a dialog's preview
        {4, 0, true, EditorWindowKind::MapPanel, false},   // the interface panel
        {2, 4, true, EditorWindowKind::LocationPicker, false},
        {2, 0, true, EditorWindowKind::LocationPicker, true},
        {12, 4, false, EditorWindowKind::LocationPicker, true},  // the picker over another panel
        {4, 4, false, EditorWindowKind::LocationPicker, true},
        {12, 0, true, EditorWindowKind::Other, false},
    };
    for (const Case& c : cases) {
        PanelKind = c.panel;
        ShownMap = c.shown;
        DisplayToggles[size_t(DisplayToggle::Layers)] = c.toggle;
        ActiveWindow = c.active;
        // A tint of 0 means that nothing is applied. The neighbour at distance 1 therefore shows
        // whether layers are visualised, while the editor layer itself has 0 in both cases.
        EXPECT_EQ(TintAt(1) != 0, c.visualised) << c.panel << " " << c.shown << " " << c.toggle;
        EXPECT_EQ(TintAt(0), 0);
    }
}

}  // namespace
}  // namespace tk
