#pragma once

// The statistic progression graph without its widgets: one statistic's
// values of one party member, level by level, drawn as bars under an axis
// whose top the zoom slider sets, edited by painting across the bars or, for
// more than eight levels, by dragging four handles through which a natural
// cubic spline is laid. Every position is in pixels of the graph's inner
// area: W wide, H high, value 0 at the bottom edge and AxisMaximum at the
// top. The values are the member's list for the statistic, index
// level - FirstLevel; a level outside the list reads as 0 and is not written.

#include <cstdint>
#include <vector>

namespace tk {

inline constexpr int32_t MinimumAxisMaximum = 200;
// The slider's position is ZoomBase - AxisMaximum, within its range.
inline constexpr int32_t ZoomBase = 10000;
inline constexpr int32_t ZoomMinimum = 1;
inline constexpr int32_t ZoomMaximum = 9794;
// Above this many levels the graph has handles.
inline constexpr int32_t MostLevelsWithoutHandles = 8;
inline constexpr int32_t HandleRadius = 4;

struct ControlPoint {
    int32_t Level = 0;
    int32_t Value = 0;
};

struct ProgressionGraph {
    int32_t FirstLevel = 1;
    int32_t LastLevel = 1;
    int32_t Width = 0;   // W, a whole number of columns once opened
    int32_t Height = 0;  // H
    int32_t AxisMaximum = MinimumAxisMaximum;
    int32_t ColumnWidth = 1;
    // Four handles, or none.
    std::vector<ControlPoint> ControlPoints;
    int32_t DraggedPoint = -1;
    int32_t LastPointerX = 0;
    int32_t LastPointerY = 0;
};

struct BarColor {
    int32_t Red = 0;
    int32_t Green = 0;
    int32_t Blue = 0;
    bool operator==(const BarColor&) const = default;
};

// One level's bar: pixel columns Left..Right and rows Top..Bottom, both
// inclusive; a bar above the axis is grey and reaches the top edge.
struct GraphBar {
    int32_t Left = 0;
    int32_t Right = 0;
    int32_t Top = 0;
    int32_t Bottom = 0;
    BarColor Color;
    bool AboveAxis = false;
};

enum class LabelAlignment { Left, Centred, Right };

struct LevelLabel {
    int32_t Level = 0;
    LabelAlignment Alignment = LabelAlignment::Left;
};

// The pointer shape over a handle: the end handles move up and down only,
// the inner ones in every direction.
enum class PointerShape { Default, UpDown, FourWay };

int32_t LevelCount(const ProgressionGraph& graph);
int32_t ValueAtLevel(const std::vector<int32_t>& values, const ProgressionGraph& graph, int32_t level);
void SetValueAtLevel(std::vector<int32_t>& values, const ProgressionGraph& graph, int32_t level, int32_t value);

// Prepares the graph over the member's levels on a graph of the given inner
// size: the column width from the width, four evenly spaced handles above
// eight levels, the axis top from the largest value (at least 200), no drag;
// the width becomes a whole number of columns.
void OpenGraph(ProgressionGraph& graph, const std::vector<int32_t>& values, int32_t firstLevel, int32_t lastLevel,
               int32_t width, int32_t height);

// The slider's position for an axis top, and the axis top for a position.
int32_t ZoomPositionForAxis(int32_t axisMaximum);
int32_t AxisForZoomPosition(int32_t position);

double ColumnLeft(const ProgressionGraph& graph, int32_t level);
// The height at which a value lies: H at 0, 0 at AxisMaximum.
double HeightOfValue(const ProgressionGraph& graph, double value);
// The value at a height, to the nearest whole number.
int32_t ValueAtHeight(const ProgressionGraph& graph, double height);
double HandleCentreX(const ProgressionGraph& graph, const ControlPoint& handle);

// The value a scale label shows at its vertical centre; its top and the
// graph's top are in the dialog's pixels.
int32_t ScaleLabelValue(const ProgressionGraph& graph, int32_t labelTop, double labelHeight, int32_t graphTop);

GraphBar BarOfLevel(const ProgressionGraph& graph, const std::vector<int32_t>& values, int32_t level);

// The levels numbered under the graph and valued over the bars: the first,
// every step-th level that leaves a step before the last, and the last.
int32_t LabelStep(const ProgressionGraph& graph);
std::vector<LevelLabel> LabelledLevels(const ProgressionGraph& graph);
// Where a label of that width starts: origin is the x of the first column,
// rightEdge where the last label ends.
double LabelLeft(const ProgressionGraph& graph, const LevelLabel& label, double textWidth, double origin,
                 double rightEdge);

// The last handle within HandleRadius of the pointer, -1 none.
int32_t HandleAt(const ProgressionGraph& graph, double x, double y);
PointerShape ShapeOfHandle(int32_t handle);

// A press of the left button: takes the handle under the pointer, if any,
// and runs the drag step at once.
void PressGraph(ProgressionGraph& graph, std::vector<int32_t>& values, double x, double y);
// A move with the left button down: drags the taken handle and lays the
// curve, or paints the levels passed since the previous step.
void DragGraph(ProgressionGraph& graph, std::vector<int32_t>& values, double x, double y);
void ReleaseGraph(ProgressionGraph& graph);

// Lays the natural cubic spline through the four handles and writes it,
// held within 0..AxisMaximum, into every level from the first handle to the
// last. Two handles on one level, or a step a Long cannot hold, leave the
// values as they are and return false.
bool FitCurveToControlPoints(const ProgressionGraph& graph, std::vector<int32_t>& values);

}  // namespace tk
