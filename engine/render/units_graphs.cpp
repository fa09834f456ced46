/*
 * Turns an interface field's value and maximum into either a block of repeated effect units or one
 * graph: a pie, a bar or a dial. Both ways read their numbers through NumberOf and draw nothing
 * when one is missing. For units, ForEachUnit works out the look and place of each and hands it to
 * a sink, which DrawUnitsField uses to draw. For graphs, GraphOf reduces the field to a share and
 * a rectangle, from which either a single stretched effect or plain coloured triangles are made.
 * Nothing is kept from one call to the next.
 */
#include "engine/render/units_graphs.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/shared.h"
#include "engine/model/game_map.h"
#include "engine/model/interface_field.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/primitives.h"
#include "engine/world/weather.h"

#include <calvix/calvix.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace tk {

namespace {

// Tested as a mask on Orientation, so its other bits have no influence here.
constexpr uint8_t VerticalBit = 1;
// AlignH 0 to 2 are left, centre, right; AlignV 0 to 2 top, middle, bottom.
constexpr uint8_t AlignStart = 0, AlignMiddle = 1, AlignEnd = 2;
// A shape outside these three draws nothing.
enum : uint8_t { ShapePie = 0, ShapeBar = 1, ShapeDial = 2 };
// A pie this fine is already smoother than any screen shows; the bound keeps
// a huge field from allocating without limit.
constexpr int32_t MaxPieSegments = 1 << 16;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double Rounded(double x) { return std::nearbyint(x); }

// A number a script could have given, finite; nothing otherwise.
std::optional<double> NumberOf(const Variant& value) {
    // Tested before converting, so a value that is not strictly a number is refused instead of
    // being turned into one.
    if (!IsStrictNumber(value)) return std::nullopt;
    const double n = ToNumber(value);
    // NaN and infinity would slip through the comparisons that callers make and spoil their
    // divisions and counts.
    if (!std::isfinite(n)) return std::nullopt;
    return n;
}

// Answers null for an index outside Effects. The pointer is into that list, so it must not be kept
// across a change to it.
const Effect* EffectOf(const InterfaceField& field) {
    if (field.EffectIndex < 0 || size_t(field.EffectIndex) >= Effects.size()) return nullptr;
    return &Effects[size_t(field.EffectIndex)];
}

// ------------------------------------------------------------------ units

struct Offset {
    // Measured from the field's anchor point; ForEachUnit adds it to the field's X and Y.
    double x = 0, y = 0;
};

// Centres unit c of n in its row (or column) of `per`; a last row that is
// not full is centred on its own.
double Centred(double o, int32_t c, int32_t n, int32_t per, double size) {
    // With 5 units, 3 to a row and size 10, units 0 to 2 move back by 10 and land on -10, 0 and
    // 10. Units 3 and 4 are the last row, where (5 - 1) % 3 = 1 gap is left, so they move back by
    // 5 and land on -5 and 5.
    if (per <= 0) return Rounded(o - double(n - 1) * size / 2);
    if (c / per < (n - 1) / per) return Rounded(o - double(per - 1) * size / 2);
    return Rounded(o - double((n - 1) % per) * size / 2);
}

// Unit c of n, perRow units to a row (none above 0: one row).
Offset HorizontalOffset(int32_t c, int32_t n, int32_t perRow, double ew, double eh, uint8_t alignH,
                        uint8_t alignV) {
    // Units fill a row before starting the next. Right alignment mirrors x, so unit 0 is the
    // rightmost: at a width of 10, units 0 and 1 lie at -5 and -15.
    const bool wraps = perRow > 0;
    Offset o{wraps ? double(c % perRow) * ew : double(c) * ew, wraps ? double(c / perRow) * eh : 0};
    if (alignH == AlignStart)
        o.x = Rounded(o.x + ew / 2);
    else if (alignH == AlignMiddle)
        o.x = Centred(o.x, c, n, perRow, ew);
    else if (alignH == AlignEnd)
        o.x = Rounded(-o.x - ew / 2);
    if (alignV == AlignStart)
        o.y = Rounded(o.y + eh / 2);
    else if (alignV == AlignMiddle)
        o.y = wraps ? Rounded(o.y - double((n - 1) / perRow) * eh / 2) : Rounded(o.y - eh / 2);
    else if (alignV == AlignEnd)
        o.y = Rounded(o.y - eh - eh / 2);
    return o;
}

// Unit c of n, perColumn units to a column (none above 0: one column).
Offset VerticalOffset(int32_t c, int32_t n, int32_t perColumn, double ew, double eh, uint8_t alignH,
                      uint8_t alignV) {
    // Units fill a column before starting the next: with 3 to a column, unit 4 is in column 1, row
    // 1. Bottom alignment negates y, so later units stack upwards from the anchor.
    const bool wraps = perColumn > 0;
    Offset o{wraps ? double(c / perColumn) * ew : 0, wraps ? double(c % perColumn) * eh : double(c) * eh};
    if (alignV == AlignMiddle)
        o.y = Centred(o.y, c, n, perColumn, eh);
    else if (alignV == AlignEnd)
        o.y = -o.y;
    // Moves the block by half the distance between its first and last column: two columns of width
    // 10 land on -5 and 5.
    if (alignH == AlignMiddle)
        o.x = wraps ? Rounded(o.x - double((n - 1) / perColumn) * ew / 2) : Rounded(o.x - ew / 2);
    else if (alignH == AlignEnd)
        o.x = o.x - ew;
    return o;
}

// The tint and the effect time of one unit. A colour of 0 makes ForEachUnit leave the unit out.
struct UnitLook {
    int32_t color = 0;
    int32_t clock = 0;
};

// Full below the whole part of v; the unit v falls in is full ("Ignore") or
// shows its share of the effect's animation ("Through Effect Frames").
UnitLook LookOf(int32_t c, double v, const InterfaceField& field, int32_t duration) {
    // For a value of 2.4 with fractions ignored, units 0, 1 and 2 take Color1, since 2 is below
    // 2.4, and unit 3 takes Color2. Otherwise unit 2 alone is blended, with 0.4 as the amount. A
    // negative value leaves every unit in Color2.
    const double whole = std::floor(v);
    const bool ignore = field.Fractions == 0;
    if (double(c) < whole) return {field.Color1[0], ignore ? field.DisplayTime : 0};
    if (ignore) return {double(c) < v ? field.Color1[0] : field.Color2[0], field.DisplayTime};
    if (double(c) != whole) return {field.Color2[0], duration};
    const double p = v - whole;
    return {calvix::ColorLerp(field.Color2[0], field.Color1[0], float(p)), ClampedRoundedLong(duration * p)};
}

// ----------------------------------------------------------------- graphs

struct Graph {
    double f = 0;           // the share shown, 0 to 1
    double cx = 0, cy = 0;  // the rectangle's centre, rounded
    double w = 0, h = 0;
};

// Stricter than ForEachUnit: a negative value, or a maximum of 0 or less, gives no graph, which
// also rules out a division by zero.
std::optional<Graph> GraphOf(const FieldDrawing& d) {
    const auto v = NumberOf(d.Value);
    const auto maximum = NumberOf(d.Field.MaxValue);
    if (!v || !maximum || *v < 0 || *maximum <= 0) return std::nullopt;
    // A value above the maximum serves as its own maximum, so the share never passes 1: 30 of 120
    // gives 0.25, and 150 of 120 gives 1.
    const double shown = *v <= *maximum ? *maximum : *v;
    const FieldRect& r = d.Rect;
    Graph g;
    g.f = *v / shown;
    g.w = r.Width;
    g.h = r.Height;
    g.cx = Rounded(double(r.Left) + g.w / 2);
    g.cy = Rounded(double(r.Top) + g.h / 2);
    return g;
}

// The position is already in screen pixels, and an rhw of 1 tells Direct3D to skip its transform.
// The colour is tinted by the map's SunColor here, so callers pass the field's colours untinted.
ScreenVertex Vertex(double x, double y, int32_t color, int32_t sunColor) {
    ScreenVertex vertex;
    vertex.x = float(x);
    vertex.y = float(y);
    vertex.rhw = 1;
    vertex.diffuse = uint32_t(TintColor(color, sunColor));
    return vertex;
}

// The count is of triangles, not vertices. DrawPrimitiveUP reads the vertices during the call, so
// callers may pass local arrays.
void DrawTriangles(uint32_t primitive, uint32_t count, const ScreenVertex* vertices) {
    CheckDevice(DrawingDevice().DrawPrimitiveUP(primitive, count, vertices, sizeof(ScreenVertex)),
                "DrawPrimitiveUP");
}

// A fan of whole segments from StartAngle towards EndAngle.
void DrawPie(const FieldDrawing& d, const Graph& g) {
    const InterfaceField& field = d.Field;
    // Larger fields get more segments, in multiples of four: an 85 x 85 field gives 4 x (17 + 3) /
    // 4 = 20.
    const int32_t segments =
        std::min(MaxPieSegments, 4 * RoundUp((std::sqrt(g.w * g.h) / 5 + 3) / 4));
    // A share of 0 ends here, because a draw of no triangles must not be issued.
    if (RoundUp(g.f * (segments - 1)) < 1) return;
    std::vector<ScreenVertex> fan;
    fan.reserve(size_t(segments) + 2);
    fan.push_back(Vertex(g.cx, g.cy, field.Color1[0], d.Map.SunColor));
    const double sweep = double(field.EndAngle) - double(field.StartAngle);
    // The rim needs one point more than there are segments, which with the centre makes the
    // segments + 2 reserved above. Half of w and half of h serve as radii, so a field that is not
    // square gives an ellipse.
    for (int32_t j = 1; j <= segments + 1; ++j) {
        const double a = double(field.StartAngle) + sweep * double(j - 1) / segments;
        fan.push_back(
            Vertex(g.cx + g.w / 2 * std::cos(a), g.cy + g.h / 2 * std::sin(a), field.Color2[0], d.Map.SunColor));
    }
    // The whole rim is always built, and the share only limits how many triangles are drawn: 0.5
    // of 20 segments draws 10. The filled edge therefore moves in whole segments.
    DrawTriangles(gfx::TriangleFan, uint32_t(RoundUp(g.f * segments)), fan.data());
}

// Four triangles filling the bar, Color2 along its two long edges and
// Color1 along its middle.
void DrawBar(const FieldDrawing& d, const Graph& g) {
    const InterfaceField& field = d.Field;
    const bool vertical = (field.Orientation & VerticalBit) != 0;
    const double length = Rounded(g.f * (vertical ? g.h : g.w));
    // The bar grows from the field's anchor point rather than from the rectangle's corner. With a
    // share of 0.25, a width of 200 and an anchor at 300, the length is 50 and the start is 300,
    // 275 or 250 for left, centre or right.
    const double anchor = vertical ? double(field.Y) - d.Rect.OffsetY : double(field.X) - d.Rect.OffsetX;
    const uint8_t align = vertical ? field.AlignV : field.AlignH;
    const double start = align == AlignMiddle ? Rounded(anchor - length / 2)
                         : align == AlignEnd  ? Rounded(anchor - length)
                                              : Rounded(anchor);
    const double across = vertical ? g.w : g.h;
    const double side = vertical ? d.Rect.Left : d.Rect.Top;
    std::array<ScreenVertex, 12> bar;
    for (int32_t i = 0; i < 12; ++i) {
        // k is the line a vertex lies on: 0 and 2 are the long edges, 1 the middle. Over the
        // twelve vertices it runs 0 0 1, 0 1 1, 1 1 2, 1 2 2, while i % 2 alternates between the
        // two ends. That gives two triangles on each side of the middle line.
        const int32_t k = (i + 2 * (i % 3)) / 6;
        const double along = start + (i % 2) * length;
        const double at = side + k * across / 2;
        const int32_t color = k == 1 ? field.Color1[0] : field.Color2[0];
        bar[size_t(i)] = vertical ? Vertex(at, along, color, d.Map.SunColor) : Vertex(along, at, color, d.Map.SunColor);
    }
    DrawTriangles(gfx::TriangleList, 4, bar.data());
}

// A needle of the field's height each way, its base w wide and w / 2
// behind the centre.
void DrawNeedle(const FieldDrawing& d, const Graph& g) {
    const InterfaceField& field = d.Field;
    // The angle goes from StartAngle to EndAngle, in radians, in proportion to the share. Screen y
    // grows downwards, so a growing angle turns clockwise.
    const double a = double(field.StartAngle) + (double(field.EndAngle) - double(field.StartAngle)) * g.f;
    const double half = g.w / 2;
    const double before = a - double(HalfPi), after = a + double(HalfPi);
    // With centre (100, 100), w 10, h 80 and angle 0, the tip is at (140, 100) and the base
    // corners are at (95, 95) and (95, 105).
    const std::array<ScreenVertex, 3> needle{
        Vertex(g.cx + g.h / 2 * std::cos(a), g.cy + g.h / 2 * std::sin(a), field.Color2[0], d.Map.SunColor),
        Vertex(g.cx + half * (std::cos(before) - std::cos(a)), g.cy + half * (std::sin(before) - std::sin(a)),
               field.Color1[0], d.Map.SunColor),
        Vertex(g.cx + half * (std::cos(after) - std::cos(a)), g.cy + half * (std::sin(after) - std::sin(a)),
               field.Color1[0], d.Map.SunColor)};
    DrawTriangles(gfx::TriangleList, 1, needle.data());
}

// The effect stretched over the bar's filled part, showing the same share
// of its frame.
FieldEffect BarEffect(const FieldDrawing& d, const Graph& g, double ew, double eh) {
    // Length, anchor and alignment follow DrawBar and must stay in step with it, but an effect is
    // placed by its centre, so the centre is worked out instead of the start.
    const InterfaceField& field = d.Field;
    const bool vertical = (field.Orientation & VerticalBit) != 0;
    const double length = Rounded(g.f * (vertical ? g.h : g.w));
    const double anchor = vertical ? double(field.Y) - d.Rect.OffsetY : double(field.X) - d.Rect.OffsetX;
    const uint8_t align = vertical ? field.AlignV : field.AlignH;
    double centre = 0, low = 0, high = 0;
    // low and high cut the frame to the part that the bar uncovers, so the picture is revealed and
    // not squeezed. A share of 0.25 shows 0.375 to 0.625 when centred, 0.75 to 1 at the end and 0
    // to 0.25 at the start.
    if (align == AlignMiddle) {
        centre = Rounded(anchor);
        low = 0.5 - g.f / 2;
        high = 0.5 + g.f / 2;
    } else if (align == AlignEnd) {
        centre = Rounded(anchor - length / 2);
        low = 1 - g.f;
        high = 1;
    } else {
        centre = Rounded(anchor + length / 2);
        low = 0;
        high = g.f;
    }
    FieldEffect e;
    e.Effect = field.EffectIndex;
    e.Clock = field.DisplayTime;
    e.Color = field.Color1[0];
    if (vertical) {
        e.X = float(Rounded(double(d.Rect.Left) + g.w / 2));
        e.Y = float(centre);
        e.ScaleX = float(g.w / ew);
        e.ScaleY = float(length / eh);
        e.V1 = float(low);
        e.V2 = float(high);
    } else {
        e.X = float(centre);
        e.Y = float(Rounded(double(d.Rect.Top) + g.h / 2));
        e.ScaleX = float(length / ew);
        e.ScaleY = float(g.h / eh);
        e.U1 = float(low);
        e.U2 = float(high);
    }
    return e;
}

// The effect fills the field's whole rectangle whatever the share is; only the rotation follows
// the value.
FieldEffect DialEffect(const FieldDrawing& d, const Graph& g, double ew, double eh) {
    const InterfaceField& field = d.Field;
    FieldEffect e;
    e.Effect = field.EffectIndex;
    e.Clock = field.DisplayTime;
    e.Color = field.Color1[0];
    e.X = float(g.cx);
    e.Y = float(g.cy);
    e.ScaleX = float(g.w / ew);
    e.ScaleY = float(g.h / eh);
    e.Rotation = float(double(field.StartAngle) + (double(field.EndAngle) - double(field.StartAngle)) * g.f);
    return e;
}

// Looks only at the sign of the index. An index past the end of Effects still counts as an effect,
// so such a field draws nothing instead of falling back to plain triangles.
bool DrawnWithEffect(const InterfaceField& field) {
    return (field.Shape == ShapeBar || field.Shape == ShapeDial) && field.EffectIndex >= 0;
}

// Expects a field that has passed DrawnWithEffect, since any shape but a bar is treated as a dial.
std::optional<FieldEffect> EffectOfGraph(const FieldDrawing& d, const Graph& g) {
    const Effect* effect = EffectOf(d.Field);
    // A frame of no size cannot be scaled to the field.
    if (!effect || effect->Width <= 0 || effect->Height <= 0) return std::nullopt;
    const double ew = effect->Width, eh = effect->Height;
    return d.Field.Shape == ShapeBar ? BarEffect(d, g, ew, eh) : DialEffect(d, g, ew, eh);
}

}  // namespace

void ForEachUnit(const FieldDrawing& d, const FieldEffectSink& sink) {
    const InterfaceField& field = d.Field;
    const auto v = NumberOf(d.Value);
    const auto maximum = NumberOf(field.MaxValue);
    const Effect* effect = EffectOf(field);
    if (!v || !maximum || !effect) return;
    // There are as many units as the larger of value and maximum, rounded down: 2.4 of 5 gives 5
    // units, 7 of 5 gives 7.
    const double count = std::floor(*v <= *maximum ? *maximum : *v);
    // The bound is checked while the count is still a double, because converting one too large for
    // int32_t is undefined.
    if (count < 1 || count > double(std::numeric_limits<int32_t>::max())) return;
    const int32_t n = int32_t(count);
    const double ew = effect->Width, eh = effect->Height;
    const bool vertical = (field.Orientation & VerticalBit) != 0;
    const int32_t duration = field.Fractions == 0 ? 0 : GetEffectDuration(field.EffectIndex);
    for (int32_t c = 0; c < n; ++c) {
        const UnitLook look = LookOf(c, *v, field, duration);
        // The unit is skipped but its index is still used up, so the others keep their places.
        if (look.color == 0) continue;
        // In a units field the rectangle's width or height is not a size in pixels: it is passed
        // as the number of units to a row or column.
        const Offset o = vertical ? VerticalOffset(c, n, d.Rect.Height, ew, eh, field.AlignH, field.AlignV)
                                  : HorizontalOffset(c, n, d.Rect.Width, ew, eh, field.AlignH, field.AlignV);
        FieldEffect unit;
        unit.Effect = field.EffectIndex;
        unit.Clock = look.clock;
        unit.Color = look.color;
        unit.X = float(double(field.X) + o.x - d.Rect.OffsetX);
        unit.Y = float(double(field.Y) + o.y - d.Rect.OffsetY);
        sink(unit);
    }
}

void DrawUnitsField(const FieldDrawing& field) {
    ForEachUnit(field, [&field](const FieldEffect& unit) { DrawFieldEffect(field, unit); });
}

// Gives a caller the effect DrawGraphField would draw, without drawing it. Empty for pies, for
// graphs made of plain triangles and for values that give no graph.
std::optional<FieldEffect> GraphFieldEffect(const FieldDrawing& d) {
    if (!DrawnWithEffect(d.Field)) return std::nullopt;
    const auto g = GraphOf(d);
    if (!g) return std::nullopt;
    return EffectOfGraph(d, *g);
}

void DrawGraphField(const FieldDrawing& d) {
    const auto g = GraphOf(d);
    if (!g) return;
    // The triangles carry colours but no picture, so a texture left bound by an earlier draw must
    // not show through them.
    CheckDevice(DrawingDevice().SetTexture(0, nullptr), "SetTexture");
    if (DrawnWithEffect(d.Field)) {
        if (const auto effect = EffectOfGraph(d, *g)) DrawFieldEffect(d, *effect);
        return;
    }
    switch (d.Field.Shape) {
    case ShapePie: DrawPie(d, *g); break;
    case ShapeBar: DrawBar(d, *g); break;
    case ShapeDial: DrawNeedle(d, *g); break;
    default: break;
    }
}

}  // namespace tk
