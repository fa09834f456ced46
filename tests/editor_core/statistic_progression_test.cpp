// The progression graph's rules: handles and axis at opening, the scale and
// the bars, painting (clamped to 0..AxisMaximum), dragging handles (inner
// ones stop short of their neighbours), and the spline through the handles
// with its exact whole numbers and its refusals.

#include "editor/project/statistic_progression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace tk {
namespace {

constexpr int32_t DesignedWidth = 512;
constexpr int32_t DesignedHeight = 258;
constexpr int32_t LongMaximum = std::numeric_limits<int32_t>::max();
constexpr int32_t LongMinimum = std::numeric_limits<int32_t>::min();

std::vector<int32_t> Levels(const ProgressionGraph& graph, const std::vector<int32_t>& values) {
    std::vector<int32_t> shown;
    for (int32_t level = graph.FirstLevel; level <= graph.LastLevel; ++level)
        shown.push_back(ValueAtLevel(values, graph, level));
    return shown;
}

ProgressionGraph Opened(const std::vector<int32_t>& values, int32_t first, int32_t last) {
    ProgressionGraph graph;
    OpenGraph(graph, values, first, last, DesignedWidth, DesignedHeight);
    return graph;
}

TEST(StatisticProgression, OpeningPlacesHandlesAboveEightLevelsAndSizesColumnsAndAxis) {
    struct Case {
        int32_t first;
        int32_t last;
        std::vector<int32_t> handleLevels;
        int32_t columnWidth;
    };
    const Case cases[] = {
        {1, 9, {1, 4, 6, 9}, 56}, {3, 11, {3, 6, 8, 11}, 56},     {1, 8, {}, 64},
        {4, 4, {}, 512},          {1, 255, {1, 86, 170, 255}, 2}, {10, 30, {10, 17, 23, 30}, 24},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values(size_t(c.last - c.first + 1));
        for (size_t i = 0; i < values.size(); ++i) values[i] = int32_t((3 * i + 1) % 199);
        const ProgressionGraph graph = Opened(values, c.first, c.last);
        std::vector<int32_t> levels;
        for (const ControlPoint& handle : graph.ControlPoints) {
            levels.push_back(handle.Level);
            EXPECT_EQ(handle.Value, ValueAtLevel(values, graph, handle.Level));
        }
        EXPECT_EQ(levels, c.handleLevels) << c.first << ".." << c.last;
        EXPECT_EQ(graph.ColumnWidth, c.columnWidth);
        EXPECT_EQ(graph.Width, c.columnWidth * (c.last - c.first + 1));
        EXPECT_EQ(graph.Height, DesignedHeight);
        EXPECT_EQ(graph.DraggedPoint, -1);
        // Small values open with the axis top at 200.
        EXPECT_EQ(graph.AxisMaximum, 200);
    }
    EXPECT_EQ(Opened({5, 350, 7}, 2, 4).AxisMaximum, 350);
    EXPECT_EQ(Opened({199, 200, 0}, 2, 4).AxisMaximum, 200);
    EXPECT_EQ(Opened({201}, 1, 1).AxisMaximum, 201);
    EXPECT_EQ(ZoomPositionForAxis(200), 9800);
    EXPECT_EQ(AxisForZoomPosition(ZoomMaximum), 206);
    EXPECT_EQ(AxisForZoomPosition(ZoomMinimum), 9999);
}

TEST(StatisticProgression, ScaleLabelsShowTheValueAtTheirCentreHalvesToEven) {
    ProgressionGraph graph = Opened({0}, 1, 1);
    struct Case {
        int32_t axis;
        int32_t top;
        int32_t expected;
    };
    // Top label (centre 1), lowest (centre 257), label 1 (centre 241).
    const Case cases[] = {{200, 4, 199},
                          {200, 260, 1},
                          {200, 244, 13},
                          // 257 x 2.5 = 642.5, 1 x 2.5 and 17 x 2.5 end in a half too.
                          {645, 4, 642},
                          {645, 260, 2},
                          {645, 244, 42}};
    for (const Case& c : cases) {
        graph.AxisMaximum = c.axis;
        EXPECT_EQ(ScaleLabelValue(graph, c.top, 13, 8), c.expected) << c.axis << " " << c.top;
    }
}

TEST(StatisticProgression, BarsStandApartAndTurnGreyAboveTheAxisWhileValuesStay) {
    std::vector<int32_t> values{0, 100, 200, 300, -10};
    ProgressionGraph graph = Opened(values, 1, 5);
    graph.AxisMaximum = 200;
    struct Case {
        int32_t level;
        int32_t left;
        int32_t top;
        BarColor color;
        bool above;
    };
    // 512 / 5 = 102 a column; the bottom row is 257.
    const Case cases[] = {{1, 0, 257, {63, 63, 127}, false},
                          {2, 102, 129, {95, 95, 191}, false},
                          {3, 204, 0, {127, 127, 255}, false},
                          {4, 306, 0, {128, 128, 128}, true},
                          {5, 408, 257, {60, 60, 121}, false}};
    for (const Case& c : cases) {
        const GraphBar bar = BarOfLevel(graph, values, c.level);
        EXPECT_EQ(bar.Left, c.left) << c.level;
        EXPECT_EQ(bar.Right, c.left + 100);
        EXPECT_EQ(bar.Top, c.top) << c.level;
        EXPECT_EQ(bar.Bottom, 257);
        EXPECT_EQ(bar.Color, c.color) << c.level;
        EXPECT_EQ(bar.AboveAxis, c.above);
    }
    // Zooming in below the largest value and back out changes only the bars.
    const std::vector<int32_t> before = values;
    graph.AxisMaximum = 150;
    EXPECT_TRUE(BarOfLevel(graph, values, 3).AboveAxis);
    EXPECT_EQ(BarOfLevel(graph, values, 2).Color, (BarColor{106, 106, 212}));
    graph.AxisMaximum = 300;
    EXPECT_FALSE(BarOfLevel(graph, values, 3).AboveAxis);
    EXPECT_FALSE(BarOfLevel(graph, values, 4).AboveAxis);
    EXPECT_EQ(values, before);
}

TEST(StatisticProgression, LabelsNumberTheEndsAndEveryStepBetween) {
    struct Case {
        int32_t first;
        int32_t last;
        int32_t step;
        std::vector<int32_t> levels;
    };
    const Case cases[] = {
        {1, 9, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, 40, 2, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 40}},
        {1, 255, 15, {1, 16, 31, 46, 61, 76, 91, 106, 121, 136, 151, 166, 181, 196, 211, 226, 255}},
        {5, 5, 1, {5, 5}},
        {1, 2, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        const ProgressionGraph graph = Opened(std::vector<int32_t>(size_t(c.last - c.first + 1)), c.first, c.last);
        EXPECT_EQ(LabelStep(graph), c.step) << c.last;
        std::vector<int32_t> levels;
        for (const LevelLabel& label : LabelledLevels(graph)) levels.push_back(label.Level);
        EXPECT_EQ(levels, c.levels) << c.first << ".." << c.last;
        const std::vector<LevelLabel> labels = LabelledLevels(graph);
        EXPECT_EQ(labels.front().Alignment, LabelAlignment::Left);
        EXPECT_EQ(labels.back().Alignment, LabelAlignment::Right);
    }
    // Nine columns of 56: the level 3 label is centred over x 112..167.
    const ProgressionGraph graph = Opened(std::vector<int32_t>(9), 1, 9);
    EXPECT_DOUBLE_EQ(LabelLeft(graph, {1, LabelAlignment::Left}, 10, 0, 503), 0);
    EXPECT_DOUBLE_EQ(LabelLeft(graph, {3, LabelAlignment::Centred}, 10, 0, 503), 135);
    EXPECT_DOUBLE_EQ(LabelLeft(graph, {3, LabelAlignment::Centred}, 9, 98, 602), 98 + 112 + 28 - 4.5);
    EXPECT_DOUBLE_EQ(LabelLeft(graph, {9, LabelAlignment::Right}, 10, 0, 503), 493);
}

TEST(StatisticProgression, APressTakesTheLastHandleWithinFourPixels) {
    std::vector<int32_t> values(255, 100);
    ProgressionGraph graph = Opened(values, 1, 255);
    // Two columns of 2 pixels: handles 1 and 2 on neighbouring levels with
    // one value lie 2 pixels apart.
    graph.ControlPoints[1] = {169, 100};
    graph.ControlPoints[2] = {170, 100};
    const double between =
        (HandleCentreX(graph, graph.ControlPoints[1]) + HandleCentreX(graph, graph.ControlPoints[2])) / 2;
    const double y = HeightOfValue(graph, 100);
    EXPECT_EQ(HandleAt(graph, between, y), 2);
    EXPECT_EQ(HandleAt(graph, between - 3.5, y), 1);
    EXPECT_EQ(HandleAt(graph, HandleCentreX(graph, graph.ControlPoints[3]), y + 4), 3);
    EXPECT_EQ(HandleAt(graph, HandleCentreX(graph, graph.ControlPoints[3]), y + 4.01), -1);
    EXPECT_EQ(HandleAt(graph, HandleCentreX(graph, graph.ControlPoints[0]) + 3, y - 3), -1);
    EXPECT_EQ(ShapeOfHandle(-1), PointerShape::Default);
    EXPECT_EQ(ShapeOfHandle(0), PointerShape::UpDown);
    EXPECT_EQ(ShapeOfHandle(1), PointerShape::FourWay);
    EXPECT_EQ(ShapeOfHandle(2), PointerShape::FourWay);
    EXPECT_EQ(ShapeOfHandle(3), PointerShape::UpDown);

    PressGraph(graph, values, between, y);
    EXPECT_EQ(graph.DraggedPoint, 2);
    ReleaseGraph(graph);
    EXPECT_EQ(graph.DraggedPoint, -1);
}

TEST(StatisticProgression, InnerHandlesStopOneLevelShortAndEndHandlesKeepTheirLevel) {
    std::vector<int32_t> values(9, 50);
    ProgressionGraph graph = Opened(values, 1, 9);  // handles at 1, 4, 6, 9
    struct Case {
        int32_t handle;
        double toX;
        double toY;
        std::vector<int32_t> levels;
        int32_t value;
    };
    const Case cases[] = {
        {1, 503, 129, {1, 5, 6, 9}, 100},  // past handle 2
        {1, 0, 0, {1, 2, 6, 9}, 200},      // past handle 0
        {2, 200, 258, {1, 2, 4, 9}, 0},    // onto level 4
        {2, 600, -40, {1, 2, 8, 9}, 200},  // past handle 3, clamped into the graph
        {0, 400, 193.5, {1, 2, 8, 9}, 50}, {3, 0, 64.5, {1, 2, 8, 9}, 150},
    };
    for (const Case& c : cases) {
        const ControlPoint& taken = graph.ControlPoints[size_t(c.handle)];
        PressGraph(graph, values, HandleCentreX(graph, taken), HeightOfValue(graph, taken.Value));
        ASSERT_EQ(graph.DraggedPoint, c.handle);
        DragGraph(graph, values, c.toX, c.toY);
        ReleaseGraph(graph);
        std::vector<int32_t> levels;
        for (const ControlPoint& handle : graph.ControlPoints) levels.push_back(handle.Level);
        EXPECT_EQ(levels, c.levels) << c.handle << " to " << c.toX;
        EXPECT_EQ(graph.ControlPoints[size_t(c.handle)].Value, c.value);
        // The curve passes through every handle.
        for (const ControlPoint& handle : graph.ControlPoints)
            EXPECT_EQ(ValueAtLevel(values, graph, handle.Level), handle.Value) << handle.Level;
    }
}

TEST(StatisticProgression, PaintingFollowsThePointerWithinZeroToAxisMaximum) {
    std::vector<int32_t> values(9, 77);
    ProgressionGraph graph = Opened(values, 1, 9);  // columns of 56, handles at 1, 4, 6, 9
    graph.ControlPoints.clear();
    // From the top of level 1 down to the bottom of level 3.
    PressGraph(graph, values, 28, 0);
    EXPECT_EQ(graph.DraggedPoint, -1);
    EXPECT_EQ(values[0], 200);
    DragGraph(graph, values, 140, 258);
    EXPECT_EQ(Levels(graph, values), (std::vector<int32_t>{152, 52, 0, 77, 77, 77, 77, 77, 77}));
    // Past every edge: nothing above the axis, nothing below 0, nothing past the
    // last level.
    DragGraph(graph, values, 900, -500);
    EXPECT_EQ(graph.LastPointerX, 503);
    EXPECT_EQ(graph.LastPointerY, 0);
    EXPECT_EQ(values[8], 200);
    DragGraph(graph, values, 903.2, 900);
    EXPECT_EQ(values[8],
              200);  // an upright move sets the level from the previous height
    DragGraph(graph, values, 903.2, 900);
    EXPECT_EQ(values[8], 0);
    for (int32_t value : values) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 200);
    }
    // A press on the right edge paints the last level only.
    PressGraph(graph, values, 503.7, 100);
    EXPECT_EQ(values[8], 122);
    DragGraph(graph, values, 503, 10);
    EXPECT_EQ(values[8], 122);
    DragGraph(graph, values, 503, 10);
    EXPECT_EQ(values[8], 192);
}

TEST(StatisticProgression, PaintingALevelMovesTheHandlesOnIt) {
    std::vector<int32_t> values(9, 10);
    ProgressionGraph graph = Opened(values, 1, 9);
    // Across levels 3 to 5 at height 129: value 100; the handle on level 4
    // follows.
    PressGraph(graph, values, 120, 129);
    DragGraph(graph, values, 270, 129);
    EXPECT_EQ(graph.DraggedPoint, -1);
    EXPECT_EQ(Levels(graph, values), (std::vector<int32_t>{10, 10, 100, 100, 100, 10, 10, 10, 10}));
    EXPECT_EQ(graph.ControlPoints[1].Level, 4);
    EXPECT_EQ(graph.ControlPoints[1].Value, 100);
    EXPECT_EQ(graph.ControlPoints[2].Value, 10);
}

// The expected values were worked out apart from this code, from the stated
// precisions (spans and second derivatives single, the right side and the
// elimination rounded to Longs halves to even); with halves rounded away
// from zero the second case gives 92 at level 7.
TEST(StatisticProgression, CurveThroughTheHandlesInExactWholeNumbers) {
    struct Case {
        std::vector<ControlPoint> handles;
        int32_t last;
        int32_t axis;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{{1, 10}, {4, 100}, {6, 40}, {9, 150}}, 9, 200, {10, 60, 95, 100, 70, 40, 50, 92, 150}},
        {{{1, 1}, {5, 150}, {9, 0}, {20, 200}}, 20, 200, {1, 58, 107, 141, 150, 131, 91, 44,  0,   0,
                                                          0, 0,  0,   0,   0,   29,  67, 109, 154, 200}},
        // Zoomed in: every value held at the visible top.
        {{{1, 10}, {4, 100}, {6, 40}, {9, 150}}, 9, 90, {10, 60, 90, 90, 70, 40, 50, 90, 90}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values(size_t(c.last), -1);
        ProgressionGraph graph = Opened(values, 1, c.last);
        graph.AxisMaximum = c.axis;
        graph.ControlPoints = c.handles;
        EXPECT_TRUE(FitCurveToControlPoints(graph, values));
        EXPECT_EQ(values, c.expected) << c.last << " " << c.axis;
    }
}

TEST(StatisticProgression, CurveLeavesTheValuesOnZeroSpansAndLongOverflows) {
    struct Case {
        const char* what;
        std::vector<ControlPoint> handles;
    };
    const Case cases[] = {
        {"two handles on one level", {{1, 10}, {5, 20}, {5, 30}, {9, 40}}},
        {"end handles on one level", {{1, 10}, {1, 20}, {5, 30}, {9, 40}}},
        {"a rise past a Long", {{1, LongMinimum}, {4, LongMaximum}, {6, 0}, {9, 0}}},
        {"a right side past a Long", {{1, 0}, {2, LongMaximum}, {3, 0}, {4, LongMaximum}}},
        {"a curve value past a Long", {{1, 2000000000}, {120, 2000000000}, {121, 2100000000}, {240, 2000000000}}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values(240);
        for (size_t i = 0; i < values.size(); ++i) values[i] = int32_t(i * 7 % 31);
        const std::vector<int32_t> before = values;
        ProgressionGraph graph = Opened(values, 1, 240);
        graph.AxisMaximum = LongMaximum;
        graph.ControlPoints = c.handles;
        EXPECT_FALSE(FitCurveToControlPoints(graph, values)) << c.what;
        EXPECT_EQ(values, before) << c.what;
    }
    // Just inside: the large curve fits when its swing stays within a Long.
    std::vector<int32_t> values(240);
    ProgressionGraph graph = Opened(values, 1, 240);
    graph.AxisMaximum = LongMaximum;
    graph.ControlPoints = {{1, 2000000000}, {120, 2000000000}, {121, 2000000000}, {240, 2000000000}};
    EXPECT_TRUE(FitCurveToControlPoints(graph, values));
    EXPECT_EQ(values[0], 2000000000);
    EXPECT_EQ(values[200], 2000000000);
    // No handles: nothing to lay.
    graph.ControlPoints.clear();
    EXPECT_FALSE(FitCurveToControlPoints(graph, values));
}

TEST(StatisticProgression, LevelsOutsideTheListReadAsZeroAndAreNotWritten) {
    std::vector<int32_t> values{5, 6};
    ProgressionGraph graph = Opened(values, 3, 6);
    EXPECT_EQ(ValueAtLevel(values, graph, 2), 0);
    EXPECT_EQ(ValueAtLevel(values, graph, 4), 6);
    EXPECT_EQ(ValueAtLevel(values, graph, 5), 0);
    SetValueAtLevel(values, graph, 5, 9);
    SetValueAtLevel(values, graph, 2, 9);
    EXPECT_EQ(values, (std::vector<int32_t>{5, 6}));
    // Painting across the whole graph writes only what the list holds.
    PressGraph(graph, values, 0, 0);
    DragGraph(graph, values, 600, 0);
    EXPECT_EQ(values, (std::vector<int32_t>{200, 200}));

    // Levels at the Long's end open, label, paint and fit without wrapping.
    std::vector<int32_t> top(10, 50);
    ProgressionGraph last = Opened(top, LongMaximum - 9, LongMaximum);
    ASSERT_EQ(last.ControlPoints.size(), 4u);
    EXPECT_EQ(last.ControlPoints[3].Level, LongMaximum);
    EXPECT_EQ(LabelledLevels(last).back().Level, LongMaximum);
    EXPECT_EQ(LabelledLevels(last).size(), 10u);
    PressGraph(last, top, 503, 0);
    EXPECT_EQ(top[9], 200);
    EXPECT_TRUE(FitCurveToControlPoints(last, top));
}

}  // namespace
}  // namespace tk
