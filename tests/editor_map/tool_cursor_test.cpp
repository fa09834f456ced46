/*
 * Checks the box that SetToolCursor and SetGridCursor leave in the global ToolCursor: where it
 * stands, its extents and its two colours. SetToolCursor also reads globals such as SideView,
 * MapTool and MapDimensionOption, so the tests set these, call it and then read ToolCursor back.
 * When asked to, the same call moves EditorLayer, which one test follows through both views. Both
 * functions can leave fields as they were, so earlier calls matter and the order within a test
 * counts.
 */
#include "editor/map/tool_cursor.h"

#include "editor/map/map_view_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tk {
namespace {

class ToolCursorTest : public ::testing::Test {
protected:
    // Tests change globals and some rely on the defaults: the one for tool -1 expects a top-view
    // box without setting SideView.
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() { MapViewGlobals::Reset(); }
    // Colours no tool uses, to see which tools keep the box's own.
    static void PaintBox() { ToolCursor.fill = 0x12345678, ToolCursor.border = 0x0ABCDEF0; }
};

// The colours are unsigned so that values with the top bit set, such as 0xFF0000FF, can be written
// plainly; ExpectBox casts the cursor's own to match.
struct Box {
    float x, y, z;
    int32_t width, height, depth;
    uint32_t fill, border;
};

// The trace names the case, since a failure in here would otherwise report the same line for every
// caller. EXPECT rather than ASSERT lets one run show all the fields that differ.
void ExpectBox(const Box& expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(ToolCursor.x, expected.x);
    EXPECT_FLOAT_EQ(ToolCursor.y, expected.y);
    EXPECT_FLOAT_EQ(ToolCursor.z, expected.z);
    EXPECT_EQ(ToolCursor.width, expected.width);
    EXPECT_EQ(ToolCursor.height, expected.height);
    EXPECT_EQ(ToolCursor.depth, expected.depth);
    EXPECT_EQ(uint32_t(ToolCursor.fill), expected.fill);
    EXPECT_EQ(uint32_t(ToolCursor.border), expected.border);
}

TEST_F(ToolCursorTest, EachToolHasItsShiftSizeAndColours) {
    constexpr uint32_t KeptFill = 0x12345678, KeptBorder = 0x0ABCDEF0;
    struct Case {
        int32_t tool;
        float dx, dy;
        int32_t width, flat;  // flat: the extent across the view; 0 for a standing box
        uint32_t fill, border;
    };
    // At (100, 200, 64); a standing box is 32 x 0 x 64 in both views.
    const std::vector<Case> cases{
        {0, 0, 0, 32, 32, 0x7F0000FF, 0xFF0000FF},     {1, -16, -16, 32, 32, 0x5000FF00, 0xFFFF0000},
        {2, 0, 0, 32, 32, 0x7FFFFFFF, 0xFF0000FF},     {4, -16, 16, 32, 0, 0x5000FF00, 0xFF0000FF},
        {5, -16, 16, 32, 0, 0x5000FF00, 0xFF0000FF},   {6, -16, -16, 32, 32, 0x507F7FFF, 0xFF7F7FFF},
        {7, 0, 64, 32, 0, 0x50FFFFFE, 0xFFFEFFFF},     {8, -16, -16, 32, 32, 0x50000000, 0xFFFFFFFE},
        {9, -24, -24, 48, 48, 0x50FF0000, 0xFFFF4000}, {10, -8, -8, 16, 16, 0x50000000, 0xFFFFFFFE},
        {11, -8, -8, 16, 16, 0x500000FF, 0xFFFFFFFE},  {12, 0, 0, 16, 16, 0x5000FFFF, 0xFF000000},
        {13, 0, 0, 16, 16, 0x50FFFF00, 0xFF00FFFF},    {14, -16, -16, 32, 32, 0, 0xFF00FF00},
        {15, 0, 0, 32, 32, KeptFill, KeptBorder},      {16, 0, 0, 32, 32, 0, 0xFFFFFFFE},
        {17, 0, 0, 32, 32, KeptFill, KeptBorder},      {-7, 0, 0, 32, 32, KeptFill, KeptBorder},
    };
    for (const bool side : {false, true})
        for (const Case& c : cases) {
            SideView = side;
            // Needed before every call: tools 15, 17 and -7 write no colours, so they would
            // otherwise show those of the case before.
            PaintBox();
            SetToolCursor({100, 200, 64}, -1, -1, -1, c.tool);
            const bool standing = c.flat == 0;
            // Tool 9 is 48 x 48 x 0 from the top and 48 x 0 x 48 from the side. Tool 4, with flat
            // 0, is 32 x 0 x 64 in both.
            const int32_t height = standing || side ? 0 : c.flat;
            const int32_t depth = standing ? 64 : side ? c.flat : 0;
            // The shift applies to x and y in both views, while z stays at the 64 passed in.
            ExpectBox({100 + c.dx, 200 + c.dy, 64, c.width, height, depth, c.fill, c.border},
                      "tool " + std::to_string(c.tool) + (side ? " side" : " top"));
        }
}

TEST_F(ToolCursorTest, ToolMinusOneIsTheMapPanelsTool) {
    MapTool = 9;
    SetToolCursor({50, 50, 0});
    // Tool 9 shifts by -24, so 50 becomes 26.
    ExpectBox({26, 26, 0, 48, 48, 0, 0x50FF0000, 0xFFFF4000}, "pick-up");
}

TEST_F(ToolCursorTest, TheExtentAcrossTheViewGoes) {
    // The cell cursor turns flat along y in side view.
    SetToolCursor({0, 0, 0}, -1, -1, -1, 2);
    ExpectBox({0, 0, 0, 32, 32, 0, 0x7FFFFFFF, 0xFF0000FF}, "top, the tool's size");
    SideView = true;
    SetToolCursor({0, 0, 0}, -1, -1, -1, 2);
    ExpectBox({0, 0, 0, 32, 0, 32, 0x7FFFFFFF, 0xFF0000FF}, "side, the tool's size");
    // Caller sizes 32 x 32 x 32: depth cleared in top view, height in side view.
    SideView = false;
    SetToolCursor({0, 0, 0}, 32, 32, 32, 2);
    ExpectBox({0, 0, 0, 32, 32, 0, 0x7FFFFFFF, 0xFF0000FF}, "top, caller's size");
    SideView = true;
    SetToolCursor({0, 0, 0}, 32, 32, 32, 2);
    ExpectBox({0, 0, 0, 32, 0, 32, 0x7FFFFFFF, 0xFF0000FF}, "side, caller's size");
    // Width and height replace only together; depth alone does.
    SideView = false;
    // The height is -1, meaning not given, so the width of 96 is ignored too.
    SetToolCursor({0, 0, 0}, 96, -1, -1, 2);
    EXPECT_EQ(ToolCursor.width, 32);
    // Zero counts as a given size, unlike -1. With height 0 the depth of 64 stays even in top
    // view, where 32 x 32 x 32 lost its depth.
    SetToolCursor({0, 0, 0}, 96, 0, 64, 2);
    EXPECT_EQ(ToolCursor.width, 96);
    EXPECT_EQ(ToolCursor.height, 0);
    EXPECT_EQ(ToolCursor.depth, 64);
    // Tool 4 stands 64 deep by itself; the depth given replaces that and leaves its height at 0.
    SetToolCursor({0, 0, 0}, -1, -1, 96, 4);
    EXPECT_EQ(ToolCursor.depth, 96);
    EXPECT_EQ(ToolCursor.height, 0);
}

TEST_F(ToolCursorTest, DimensionCursorIsGreenWhenTheReleaseRemoves) {
    constexpr uint32_t Green = 0x7F00FF00, Red = 0x7FFF0000;
    struct Case {
        DimensionOption option;
        uint32_t plain, rightButton;
    };
    const std::vector<Case> cases{
        {DimensionOption::RemoveLayers, Green, Red},  {DimensionOption::RemoveRows, Green, Red},
        {DimensionOption::RemoveColumns, Green, Red}, {DimensionOption::InsertLayers, Red, Green},
        {DimensionOption::InsertRows, Red, Green},    {DimensionOption::InsertColumns, Red, Green},
    };
    for (const Case& c : cases) {
        MapDimensionOption = c.option;
        SetToolCursor({0, 0, 0}, -1, -1, -1, 3, false, false);
        EXPECT_EQ(uint32_t(ToolCursor.fill), c.plain) << int(c.option);
        EXPECT_EQ(uint32_t(ToolCursor.border), 0xFF0000FFu);
        // The last argument, true here, swaps the two fills.
        SetToolCursor({0, 0, 0}, -1, -1, -1, 3, false, true);
        EXPECT_EQ(uint32_t(ToolCursor.fill), c.rightButton) << int(c.option);
    }
}

TEST_F(ToolCursorTest, MovingTheLayerFollowsThePositionInsideTheMap) {
    MapExtent = {20 * 32, 20 * 32, 8 * 32};
    struct Case {
        bool side;
        float y, z;
        int32_t layer;
    };
    // From the top, z 70 gives 70 / 32 = 2, limited to 0..7. From the side, y 100 lies in row 3 of
    // 20, giving 19 - 3 = 16, limited to 0..19.
    const std::vector<Case> cases{
        {false, 0, 70, 2},    {false, 0, 63.5f, 2},  // halves to even: 64
        {false, 0, 62.5f, 1}, {false, 0, 1000, 7},   // above the map: the top layer
        {false, 0, -40, 0},                           // below: layer 0
        {true, 100, 0, 16},   {true, 31.5f, 0, 18},  // rows from the bottom
        {true, 700, 0, 0},    {true, -50, 0, 19},
    };
    for (const Case& c : cases) {
        SideView = c.side;
        // No case expects 5, so a call that left the layer alone would fail.
        EditorLayer = 5;
        SetToolCursor({10, c.y, c.z}, -1, -1, -1, 2, true);
        EXPECT_EQ(EditorLayer, c.layer) << (c.side ? "side y " : "top z ") << (c.side ? c.y : c.z);
    }
    EditorLayer = 5;
    // SideView is still true from the last case, so following y 10 would give layer 19.
    SetToolCursor({10, 10, 200}, -1, -1, -1, 2, false);
    EXPECT_EQ(EditorLayer, 5);
    // An interface has no layers along z: the layer ends at -1.
    MapExtent = {800, 600, 0};
    SideView = false;
    // The highest layer is 0 / 32 - 1 = -1, and that limit wins over the lower one of 0.
    SetToolCursor({10, 10, 0}, -1, -1, -1, 1, true);
    EXPECT_EQ(EditorLayer, -1);
}

TEST_F(ToolCursorTest, GridCursorSnapsDownOntoTheGrid) {
    struct Case {
        float value;
        int32_t step, offset;
        float snapped;
    };
    // Steps are counted from the offset and rounded down, not toward zero: 47.9 - 16 = 31.9 holds
    // no whole step and gives 16, while 15.9 - 16 = -0.1 goes down a step to -16.
    const std::vector<Case> cases{
        {47.9f, 32, 16, 16}, {48, 32, 16, 48}, {-1, 32, 0, -32}, {0, 32, 0, 0},
        {15.9f, 32, 16, -16}, {70.4f, 8, 0, 64}, {-3.25f, 0, 16, -3.25f},  // step 0 leaves the value
    };
    for (const Case& c : cases) {
        // SetGridCursor takes no z, so this value must survive the calls, including those after
        // the loop.
        ToolCursor.z = 96;
        SetGridCursor(c.value, c.value, c.step, c.offset, 40, 24);
        EXPECT_FLOAT_EQ(ToolCursor.x, c.snapped) << c.value << " step " << c.step << " offset " << c.offset;
        EXPECT_FLOAT_EQ(ToolCursor.y, c.snapped) << c.value;
        EXPECT_FLOAT_EQ(ToolCursor.z, 96);
    }
    SetGridCursor(33, 65, 32, 0, 40, 24, 8, 0x7F0000FF, int32_t(0xFF0000FF));
    ExpectBox({32, 64, 96, 40, 24, 8, 0x7F0000FF, 0xFF0000FF}, "size and colours given");
    // Leaves out the depth and colours, so it relies on the call before it for the 8 and both
    // colours.
    SetGridCursor(33, 65, 32, 0, 16, 0);
    ExpectBox({32, 64, 96, 16, 0, 8, 0x7F0000FF, 0xFF0000FF}, "depth and colours kept");
}

}  // namespace
}  // namespace tk
