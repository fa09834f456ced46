/*
 * Turns pointer movement over a bar graph into edits of a list of per-level values, and works out
 * the bars, labels and handle positions to draw from that list. OpenGraph comes first, since it
 * sets the column width, axis top and handles that the other functions rely on. PressGraph notes
 * the pointer and the handle under it, then runs DragGraph, which either moves that handle and
 * refits the spline or paints the columns passed. The values stay in the caller's vector, and each
 * edit reaches it through SetValueAtLevel.
 */
#include "editor/project/statistic_progression.h"

#include "engine/base/long_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tk {

namespace {

// OpenGraph's division by 3.0 and IsInnerHandle's 1 and 2 rest on this count, so they have to
// change with it.
constexpr int32_t HandleCount = 4;

int32_t Rounded(double value) { return ClampedRoundedLong(value); }

// A negative fraction, from a negative value, darkens the channel until the clamp stops it: 63 +
// 64 * -2 = -65 gives 0.
int32_t Channel(int32_t base, int32_t scale, double fraction) {
    return std::clamp(base + Rounded(scale * fraction), 0, 255);
}

// The pointer to whole pixels, held inside the graph.
int32_t PointerX(const ProgressionGraph& graph, double x) {
    // Stops at Width - 1, because pixel column Width would already belong to the level after the
    // last. The inner max keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    return std::clamp(Rounded(x), 0, std::max(graph.Width - 1, 0));
}
int32_t PointerY(const ProgressionGraph& graph, double y) {
    // Height itself is allowed, unlike Width above: value 0 lies exactly at y = Height.
    return std::clamp(Rounded(y), 0, std::max(graph.Height, 0));
}

bool IsInnerHandle(int32_t handle) { return handle == 1 || handle == 2; }

// The level of pixel column x (x \ ColumnWidth, toward zero).
int32_t LevelOfColumn(const ProgressionGraph& graph, int32_t x) { return x / graph.ColumnWidth + graph.FirstLevel; }

// Sets a painted level and every handle on it.
void PaintLevel(ProgressionGraph& graph, std::vector<int32_t>& values, int32_t level, int32_t value) {
    SetValueAtLevel(values, graph, level, value);
    // Reads the value back instead of using the argument: a write outside the list is dropped, and
    // the handle must show what the list holds.
    const int32_t stored = ValueAtLevel(values, graph, level);
    for (ControlPoint& handle : graph.ControlPoints)
        if (handle.Level == level) handle.Value = stored;
}

// Needs DraggedPoint to be a valid index, which DragGraph checks. The end handles keep their
// level, so the curve goes on spanning the same levels.
void DragHandle(ProgressionGraph& graph, std::vector<int32_t>& values, int32_t x, int32_t y) {
    const auto k = static_cast<size_t>(graph.DraggedPoint);
    ControlPoint& handle = graph.ControlPoints[k];
    if (IsInnerHandle(graph.DraggedPoint)) {
        handle.Level = LevelOfColumn(graph, x);
        const int32_t previous = graph.ControlPoints[k - 1].Level;
        const int32_t next = graph.ControlPoints[k + 1].Level;
        // Keeps the handle strictly between its neighbours, since two handles on one level leave a
        // zero span and the fit gives up. With neighbours on 4 and 9 it stays within 5..8.
        if (handle.Level <= previous) handle.Level = previous + 1;
        if (handle.Level >= next) handle.Level = next - 1;
    }
    handle.Value = ValueAtHeight(graph, y);
    FitCurveToControlPoints(graph, values);
}

// Walks every pixel column from the previous pointer position to the new one, so a fast move skips
// no level.
void Paint(ProgressionGraph& graph, std::vector<int32_t>& values, int32_t x, int32_t y) {
    const int32_t fromX = graph.LastPointerX;
    const int32_t fromY = graph.LastPointerY;
    // Taken apart because the fraction below divides by x - fromX.
    if (x == fromX) {
        PaintLevel(graph, values, LevelOfColumn(graph, x), ValueAtHeight(graph, fromY));
        return;
    }
    const int32_t step = x > fromX ? 1 : -1;
    for (int32_t c = fromX;; c += step) {
        // From (10, 100) to (14, 60), column 12 has f = 0.5 and height 80. Where several columns
        // share a level, the last one passed decides its value.
        const double f = double(c - fromX) / double(x - fromX);
        const double height = (1 - f) * fromY + f * y;
        PaintLevel(graph, values, LevelOfColumn(graph, c), ValueAtHeight(graph, height));
        if (c == x) break;
    }
}

// The spline's values level by level, or nothing when a step fails.
struct FittedValue {
    int32_t Level;
    int32_t Value;
};

// Solves for the spline's second derivatives at the handles, then evaluates each span. The result
// is gathered in a list of its own, so a failure halfway has written nothing. Divisors and
// right-hand sides are rounded to whole numbers on the way, which affects the resulting values.
std::optional<std::vector<FittedValue>> FittedCurve(const ProgressionGraph& graph) {
    constexpr int n = HandleCount - 1;
    std::array<int32_t, HandleCount> x{};
    std::array<int32_t, HandleCount> y{};
    for (int i = 0; i <= n; ++i) {
        x[size_t(i)] = graph.ControlPoints[size_t(i)].Level;
        y[size_t(i)] = graph.ControlPoints[size_t(i)].Value;
    }
    // The diagonal of the equations for the two inner handles. Levels 1, 4, 7, 10 give 2 * (7 - 1)
    // = 12 and 2 * (10 - 4) = 12.
    std::array<int32_t, HandleCount> d{};
    for (int i = 1; i <= n - 1; ++i) {
        const std::optional<int32_t> span = LongDifference(x[size_t(i + 1)], x[size_t(i - 1)]);
        if (!span) return std::nullopt;
        const std::optional<int32_t> twice = LongSum(*span, *span);
        if (!twice) return std::nullopt;
        d[size_t(i)] = *twice;
    }
    // Span widths, 3 each in that example; a zero span is refused because later steps divide by
    // it.
    std::array<float, HandleCount> h{};
    for (int i = 0; i <= n - 1; ++i) {
        const std::optional<int32_t> span = LongDifference(x[size_t(i + 1)], x[size_t(i)]);
        if (!span || *span == 0) return std::nullopt;
        h[size_t(i)] = float(*span);
    }
    // Right-hand sides: six times the change of slope at an inner handle. Values 0, 90, 90, 0 give
    // 6 * (0 - 30) = -180 for both.
    std::array<int32_t, HandleCount> r{};
    for (int i = 1; i <= n - 1; ++i) {
        const std::optional<int32_t> rise = LongDifference(y[size_t(i + 1)], y[size_t(i)]);
        const std::optional<int32_t> fall = LongDifference(y[size_t(i)], y[size_t(i - 1)]);
        if (!rise || !fall) return std::nullopt;
        const std::optional<int32_t> right =
            RoundedLongIfFits(6 * (double(*rise) / double(h[size_t(i)]) - double(*fall) / double(h[size_t(i - 1)])));
        if (!right) return std::nullopt;
        r[size_t(i)] = *right;
    }
    // Eliminates the first unknown from the second equation: the right side becomes -180 + 45 =
    // -135, the diagonal 12 - 0.75 = 11.25, stored as 11.
    for (int i = 1; i <= n - 2; ++i) {
        const auto k = size_t(i);
        if (d[k] == 0) return std::nullopt;
        const std::optional<int32_t> right = RoundedLongIfFits(double(r[k + 1]) - double(h[k]) * r[k] / d[k]);
        const std::optional<int32_t> diagonal = RoundedLongIfFits(double(d[k + 1]) - double(h[k]) * h[k] / d[k]);
        if (!right || !diagonal) return std::nullopt;
        r[k + 1] = *right;
        d[k + 1] = *diagonal;
    }
    // Solved from the last inner handle back, as m[k] needs m[k + 1]. The end entries stay 0,
    // which makes the spline natural. The example gives about -12.27, then -11.93.
    std::array<float, HandleCount> m{};
    for (int i = n - 1; i >= 1; --i) {
        const auto k = size_t(i);
        if (d[k] == 0) return std::nullopt;
        const float curvature = float((double(r[k]) - double(h[k] * m[k + 1])) / d[k]);
        if (!std::isfinite(curvature)) return std::nullopt;
        m[k] = curvature;
    }
    std::vector<FittedValue> fitted;
    for (int i = 0; i <= n - 1; ++i) {
        const auto k = size_t(i);
        const double span = h[k];
        // Both ends are included, so an inner handle's level comes up twice, with the same value.
        // The 64-bit counter can step past the largest int32_t.
        for (int64_t level = x[k]; level <= x[k + 1]; ++level) {
            const double t = (level - x[k]) / span;
            const double u = 1 - t;
            // The cubic terms vanish at t = 0 and t = 1, so the curve meets the handles. Level 2
            // of the example has t = 1/3 and gets 30 + 5.3, rounded to 35.
            const double value =
                t * y[k + 1] + u * y[k] + span * span * ((t * t * t - t) * m[k + 1] + (u * u * u - u) * m[k]) / 6;
            const std::optional<int32_t> whole = RoundedLongIfFits(value);
            if (!whole) return std::nullopt;
            // The curve can swing past its handles, hence the clamp.
            fitted.push_back({int32_t(level), std::clamp(*whole, 0, std::max(graph.AxisMaximum, 0))});
        }
    }
    return fitted;
}

}  // namespace

int32_t LevelCount(const ProgressionGraph& graph) {
    // At least 1 even when LastLevel lies below FirstLevel, because OpenGraph divides by it.
    return ClampedLong(std::max<int64_t>(int64_t(graph.LastLevel) - graph.FirstLevel + 1, 1));
}

int32_t ValueAtLevel(const std::vector<int32_t>& values, const ProgressionGraph& graph, int32_t level) {
    const int64_t index = int64_t(level) - graph.FirstLevel;
    if (index < 0 || index >= int64_t(values.size())) return 0;
    return values[size_t(index)];
}

void SetValueAtLevel(std::vector<int32_t>& values, const ProgressionGraph& graph, int32_t level, int32_t value) {
    const int64_t index = int64_t(level) - graph.FirstLevel;
    // Stricter than the read: a list longer than the level range keeps its surplus entries
    // untouched.
    if (index < 0 || index >= int64_t(values.size()) || level > graph.LastLevel) return;
    values[size_t(index)] = value;
}

void OpenGraph(ProgressionGraph& graph, const std::vector<int32_t>& values, int32_t firstLevel, int32_t lastLevel,
               int32_t width, int32_t height) {
    graph.FirstLevel = firstLevel;
    graph.LastLevel = lastLevel;
    const int32_t levels = LevelCount(graph);
    // 500 pixels over 99 levels give columns of 5 and a final Width of 495. With fewer pixels than
    // levels the columns stay 1 wide and Width exceeds the given width.
    graph.ColumnWidth = std::max(width / levels, 1);
    graph.DraggedPoint = -1;
    graph.ControlPoints.clear();
    if (levels > MostLevelsWithoutHandles) {
        for (int32_t k = 0; k < HandleCount; ++k) {
            const double share = k / 3.0;
            // Levels 1..9 put the handles on 1, 4, 6 and 9. More than eight levels leave enough
            // room for four different ones.
            const int32_t level = Rounded((1 - share) * firstLevel + share * lastLevel);
            graph.ControlPoints.push_back({level, ValueAtLevel(values, graph, level)});
        }
    }
    graph.AxisMaximum = MinimumAxisMaximum;
    for (int64_t level = firstLevel; level <= lastLevel; ++level)
        graph.AxisMaximum = std::max(graph.AxisMaximum, ValueAtLevel(values, graph, int32_t(level)));
    graph.Width = graph.ColumnWidth * levels;
    graph.Height = height;
}

// The two conversions mirror each other: axis 500 is position 9500 and back, so a higher position
// means a lower axis top.
int32_t ZoomPositionForAxis(int32_t axisMaximum) { return ClampedLong(int64_t(ZoomBase) - axisMaximum); }
int32_t AxisForZoomPosition(int32_t position) { return ClampedLong(int64_t(ZoomBase) - position); }

double ColumnLeft(const ProgressionGraph& graph, int32_t level) {
    return double(int64_t(level) - graph.FirstLevel) * graph.ColumnWidth;
}

double HeightOfValue(const ProgressionGraph& graph, double value) {
    // With Height 400 and axis 200, value 50 lies at 300; a value above the axis gets a negative
    // height.
    return graph.Height - value / graph.AxisMaximum * graph.Height;
}

// The inverse of HeightOfValue. It does not clamp, so a height outside the graph gives a value
// below 0 or above the axis.
int32_t ValueAtHeight(const ProgressionGraph& graph, double height) {
    if (graph.Height <= 0) return 0;
    return Rounded((graph.Height - height) * (double(graph.AxisMaximum) / graph.Height));
}

double HandleCentreX(const ProgressionGraph& graph, const ControlPoint& handle) {
    // The middle of the bar as BarOfLevel draws it: in a column of 10 the bar covers pixels 0 to
    // 8, centred on 4.
    return ColumnLeft(graph, handle.Level) + graph.ColumnWidth / 2.0 - 1;
}

int32_t ScaleLabelValue(const ProgressionGraph& graph, int32_t labelTop, double labelHeight, int32_t graphTop) {
    const int32_t centre = labelTop + Rounded(labelHeight) / 2 - 1 - graphTop;
    return ValueAtHeight(graph, centre);
}

GraphBar BarOfLevel(const ProgressionGraph& graph, const std::vector<int32_t>& values, int32_t level) {
    const int32_t value = ValueAtLevel(values, graph, level);
    GraphBar bar;
    bar.Left = Rounded(ColumnLeft(graph, level));
    // Right is inclusive, so one blank pixel column separates neighbouring bars.
    bar.Right = bar.Left + graph.ColumnWidth - 2;
    bar.Bottom = graph.Height - 1;
    // Value 0 would lie at Height, one row below Bottom; the clamp leaves it a bar one row high.
    bar.Top = std::clamp(Rounded(HeightOfValue(graph, value)), 0, std::max(bar.Bottom, 0));
    bar.AboveAxis = value > graph.AxisMaximum;
    if (bar.AboveAxis) {
        bar.Color = {128, 128, 128};
    } else {
        // Runs from (63, 63, 127) at value 0 to (127, 127, 255) at the axis top.
        const double f = double(value) / graph.AxisMaximum;
        bar.Color = {Channel(63, 64, f), Channel(63, 64, f), Channel(127, 128, f)};
    }
    return bar;
}

// Aims at about 30 pixels between labels: columns of 7 give every fourth level.
int32_t LabelStep(const ProgressionGraph& graph) { return std::max(30 / graph.ColumnWidth, 1); }

std::vector<LevelLabel> LabelledLevels(const ProgressionGraph& graph) {
    const int32_t step = LabelStep(graph);
    std::vector<LevelLabel> labels{{graph.FirstLevel, LabelAlignment::Left}};
    // Levels 1..20 with step 6 give 1, 7, 13 and 20; 19 is left out because it would crowd the
    // last label.
    for (int64_t level = int64_t(graph.FirstLevel) + step; level + step <= graph.LastLevel; level += step)
        labels.push_back({int32_t(level), LabelAlignment::Centred});
    labels.push_back({graph.LastLevel, LabelAlignment::Right});
    return labels;
}

double LabelLeft(const ProgressionGraph& graph, const LevelLabel& label, double textWidth, double origin,
                 double rightEdge) {
    switch (label.Alignment) {
    case LabelAlignment::Left:
        return origin;
    case LabelAlignment::Centred:
        return origin + ColumnLeft(graph, label.Level) + graph.ColumnWidth / 2.0 - textWidth / 2;
    case LabelAlignment::Right:
        break;
    }
    return rightEdge - textWidth;
}

int32_t HandleAt(const ProgressionGraph& graph, double x, double y) {
    int32_t hit = -1;
    for (size_t k = 0; k < graph.ControlPoints.size(); ++k) {
        const ControlPoint& handle = graph.ControlPoints[k];
        const double dx = HandleCentreX(graph, handle) - x;
        const double dy = HeightOfValue(graph, handle.Value) - y;
        // No early exit: of overlapping handles the later one wins.
        if (dx * dx + dy * dy <= HandleRadius * HandleRadius) hit = int32_t(k);
    }
    return hit;
}

PointerShape ShapeOfHandle(int32_t handle) {
    if (handle < 0) return PointerShape::Default;
    return IsInnerHandle(handle) ? PointerShape::FourWay : PointerShape::UpDown;
}

void PressGraph(ProgressionGraph& graph, std::vector<int32_t>& values, double x, double y) {
    // Held inside the graph like every drag step, so that the first step
    // neither paints from above the axis nor past the last level.
    graph.LastPointerX = PointerX(graph, x);
    graph.LastPointerY = PointerY(graph, y);
    // Tests the raw pointer, so a press just outside the graph still takes a handle on its edge.
    graph.DraggedPoint = HandleAt(graph, x, y);
    DragGraph(graph, values, x, y);
}

void DragGraph(ProgressionGraph& graph, std::vector<int32_t>& values, double x, double y) {
    const int32_t px = PointerX(graph, x);
    const int32_t py = PointerY(graph, y);
    if (graph.DraggedPoint >= 0 && graph.DraggedPoint < int32_t(graph.ControlPoints.size()))
        DragHandle(graph, values, px, py);
    else
        Paint(graph, values, px, py);
    // Stored only after the step, since Paint starts from the old position.
    graph.LastPointerX = px;
    graph.LastPointerY = py;
}

void ReleaseGraph(ProgressionGraph& graph) { graph.DraggedPoint = -1; }

bool FitCurveToControlPoints(const ProgressionGraph& graph, std::vector<int32_t>& values) {
    // FittedCurve indexes four handles unchecked, so this test must come first.
    if (graph.ControlPoints.size() != size_t(HandleCount)) return false;
    const std::optional<std::vector<FittedValue>> fitted = FittedCurve(graph);
    if (!fitted) return false;
    for (const FittedValue& entry : *fitted) SetValueAtLevel(values, graph, entry.Level, entry.Value);
    return true;
}

}  // namespace tk
