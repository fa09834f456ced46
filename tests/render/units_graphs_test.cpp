/*
 * Checks how interface fields turn a value and its maximum into pictures: rows of units, pies,
 * bars and dials. The fixture holds one field, its rectangle and one effect, and the tests change
 * these and then take one of two paths. Units and effect graphs are examined as computed
 * FieldEffect values, while plain graphs are read back as vertices from the recording device. One
 * test also draws both kinds of effect, to tie the computed positions to the quads that reach the
 * device.
 */
#include "engine/render/units_graphs.h"

#include "render_fixture.h"

#include "engine/base/conversions.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/interface_field.h"
#include "engine/model/resources.h"
#include "engine/render/texture_table.h"

#include "platform/gfx/resources.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstring>
#include <tuple>
#include <vector>

namespace tk {

namespace {

// Colours are kept as signed 32-bit ARGB values, so they are cast back to unsigned before being
// compared with a vertex's diffuse colour.
constexpr int32_t Green = int32_t(0xFF00FF00u);
constexpr int32_t Red = int32_t(0xFFFF0000u);
// Eleven steps of 100 ms: the effect lasts 1000 ms.
constexpr int32_t Duration = 1000;

class UnitsGraphs : public test::RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        GameDataGlobals::ResetAll();
        // White at full alpha leaves colours unchanged when they are modulated, so tests see the
        // field's own colours unless they set a sun colour.
        map.SunColor = -1;
        // One 16 x 8 cell at the effect's centre over eleven steps.
        EffectFrame frame;
        frame.Picture.tgKind = calvix::GraphicPicture;
        // A null texture gets the number 0, so the effect has a size and a timeline but no
        // picture. Position, colour and clock can be tested without one.
        frame.Picture.tgTexture = AddTexture(nullptr);
        frame.Width = 16;
        frame.Height = 8;
        frame.TilesPerRow = frame.TilesPerColumn = frame.FrameCount = 1;
        frame.FrameDuration = 100;
        Effect effect;
        effect.Graphics = {frame};
        effect.Width = 16;
        effect.Height = 8;
        effect.SequenceFrameDuration = 100;
        effect.Timeline.assign(11, {EffectKey{}});
        // The effect has to land at index 0, the number the field uses below, so the list must be
        // empty at this point.
        Effects.push_back(effect);
        field.EffectIndex = 0;
        field.Color1[0] = Green;
        field.Color2[0] = Red;
        field.DisplayTime = 250;
        field.X = 100;
        field.Y = 50;
        // In order: the rectangle's left and top, the offsets subtracted from the field's X and Y,
        // then width and height. The anchor is therefore (100 - 10, 50 - 5) = (90, 45).
        rect = {20, 40, 10, 5, 100, 10};
        picture = std::make_shared<gfx::MemoryTexture>();
        ASSERT_TRUE(picture->Init(4, 4, 1, gfx::FormatA8R8G8B8));
    }
    void TearDown() override {
        GameDataGlobals::ResetAll();
        RecordedDrawing::TearDown();
    }

    FieldDrawing Drawing(Variant value) { return {view, map, 0, field, rect, std::move(value)}; }

    // Gathers the units in the order they are handed out. It also sets the field's maximum, which
    // stays in place for later calls in the same test.
    std::vector<FieldEffect> Units(double value, double maximum) {
        field.MaxValue = Variant(maximum);
        std::vector<FieldEffect> units;
        ForEachUnit(Drawing(Variant(value)), [&units](const FieldEffect& e) { units.push_back(e); });
        return units;
    }

    // The graph drawn for value v of maximum m: the vertices of its one
    // draw call, none when it drew nothing.
    std::vector<ScreenVertex> Graph(Variant value, Variant maximum) {
        field.MaxValue = std::move(maximum);
        // A texture is bound on purpose before drawing. The check for an untextured draw below
        // then shows that the graph unbinds it, and not merely that none was bound.
        EXPECT_EQ(RenderDevice->SetTexture(0, picture), gfx::Ok);
        device->ClearCalls();
        DrawGraphField(Drawing(std::move(value)));
        const auto calls = device->CallsNamed("DrawPrimitiveUP");
        // primitive keeps its earlier value when nothing was drawn, so it means something only
        // after a graph with vertices.
        if (calls.empty()) return {};
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls.back().object, nullptr) << "a graph is drawn untextured";
        std::vector<ScreenVertex> vertices(calls.back().data.size() / sizeof(ScreenVertex));
        std::memcpy(vertices.data(), calls.back().data.data(), vertices.size() * sizeof(ScreenVertex));
        primitive = calls.back().args[0];
        return vertices;
    }

    MapView view;
    GameMap map;
    InterfaceField field;
    FieldRect rect;
    uint32_t primitive = 0;
    std::shared_ptr<gfx::MemoryTexture> picture;
};

// ------------------------------------------------------------------ units

struct UnitLookCase {
    const char* name;
    uint8_t fractions;
    // One entry for each unit, in drawing order.
    std::vector<std::pair<int32_t, int32_t>> clockAndColour;
};

TEST_F(UnitsGraphs, UnitsShowTheValueByFraction) {
    const int32_t half = calvix::ColorLerp(Red, Green, 0.5f);
    // The value 2.5 of 5 leaves the third unit half full. With fractions a unit's clock runs from
    // 0 when full to the effect's end when empty, so half gives 500 ms and a colour midway.
    // Without them the clock stays at the field's DisplayTime, and the half unit counts as full.
    const UnitLookCase cases[] = {
        {"through effect frames", 1, {{0, Green}, {0, Green}, {Duration / 2, half}, {Duration, Red}, {Duration, Red}}},
        {"ignore", 0, {{250, Green}, {250, Green}, {250, Green}, {250, Red}, {250, Red}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field.Fractions = c.fractions;
        const auto units = Units(2.5, 5);
        ASSERT_EQ(units.size(), c.clockAndColour.size());
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(units[i].Clock, c.clockAndColour[i].first) << i;
            EXPECT_EQ(units[i].Color, c.clockAndColour[i].second) << i;
            EXPECT_EQ(units[i].Effect, 0);
            // One row from the anchor, "Left" and "Top": the first unit's
            // top-left corner on it.
            EXPECT_FLOAT_EQ(units[i].X, 100 + 8 + 16 * float(i) - 10);
            EXPECT_FLOAT_EQ(units[i].Y, 50 + 4 - 5);
            EXPECT_EQ(units[i].ScaleX, 1);
            EXPECT_EQ(units[i].Rotation, 0);
        }
    }
}

TEST_F(UnitsGraphs, UnitCountFollowsTheMaximumOrALargerValue) {
    struct Case {
        const char* name;
        Variant value, maximum;
        size_t units, full;
    };
    // The number of units is the larger of value and maximum, rounded down: 7 of 5 gives 7, and 3
    // of 5.9 gives 5. Texts count if they read as numbers. A value or maximum that is no number,
    // is negative or is too large for the count gives no units at all, rather than an error.
    const Case cases[] = {
        {"nothing of nothing", Variant(0.0), Variant(0.0), 0, 0},
        {"above the maximum: all full", Variant(7.0), Variant(5.0), 7, 7},
        {"the maximum rounded down", Variant(3.0), Variant(5.9), 5, 3},
        {"numeric texts", Variant("2"), Variant("4"), 4, 2},
        {"a value that is no number", Variant("two"), Variant(4.0), 0, 0},
        {"a maximum that is no number", Variant(2.0), Variant("many"), 0, 0},
        {"a negative maximum", Variant(-1.0), Variant(-3.0), 0, 0},
        {"more units than a Long counts", Variant(1e300), Variant(2.0), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field.MaxValue = c.maximum;
        size_t count = 0, full = 0;
        ForEachUnit(Drawing(c.value), [&](const FieldEffect& e) {
            ++count;
            // Color1 marks a full unit, so adding up the comparison counts the full ones.
            full += e.Color == Green;
        });
        EXPECT_EQ(count, c.units);
        EXPECT_EQ(full, c.full);
    }
    field.EffectIndex = 1;  // no such effect
    EXPECT_TRUE(Units(2, 5).empty());
}

TEST_F(UnitsGraphs, UnitsOfColourZeroAreNotDrawn) {
    field.Color2[0] = 0;
    const auto units = Units(2, 5);
    // Of five units the three empty ones take Color2, now 0, and are left out before the callback
    // sees them. The full ones stay.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1].Color, Green);
}

struct PlacementCase {
    const char* name;
    // Orientation 0 fills rows and 1 fills columns. Alignment 0 is left or top, 1 the centre or
    // middle, 2 right or bottom.
    uint8_t orientation, alignH, alignV;
    // For units the rectangle's width and height are limits on units in a row or column, not
    // lengths in pixels. A 0 sets no limit.
    int32_t perRow, perColumn, count;
    std::vector<std::pair<float, float>> offsets;  // from the anchor
};

TEST_F(UnitsGraphs, UnitsArePlacedInRowsAndColumns) {
    // Effect 16 x 8.
    const PlacementCase cases[] = {
        {"one row, left, top", 0, 0, 0, 0, 0, 3, {{8, 4}, {24, 4}, {40, 4}}},
        {"one row, right, bottom", 0, 2, 2, 0, 0, 2, {{-8, -12}, {-24, -12}}},
        {"one row, centred, middle", 0, 1, 1, 0, 0, 3, {{-16, -4}, {0, -4}, {16, -4}}},
        {"rows of three, centred, middle: the last row's unit centred on its own",
         0, 1, 1, 3, 0, 7,
         {{-16, -8}, {0, -8}, {16, -8}, {-16, 0}, {0, 0}, {16, 0}, {0, 8}}},
        {"one column, left, top: centred on the anchor", 1, 0, 0, 0, 0, 3, {{0, 0}, {0, 8}, {0, 16}}},
        {"columns of two, centre, middle", 1, 1, 1, 0, 2, 3, {{-8, -4}, {-8, 4}, {8, 0}}},
        {"one column, right, bottom", 1, 2, 2, 0, 0, 2, {{-16, 0}, {-16, -8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field.Orientation = c.orientation;
        field.AlignH = c.alignH;
        field.AlignV = c.alignV;
        rect.Width = c.perRow;
        rect.Height = c.perColumn;
        // Value and maximum are equal, so every unit is full and the count is exactly the one the
        // case names.
        const auto units = Units(c.count, c.count);
        ASSERT_EQ(units.size(), c.offsets.size());
        for (size_t i = 0; i < units.size(); ++i) {
            // Takes off the field's position and adds back the rectangle's offset, which leaves
            // the unit's centre relative to the anchor.
            EXPECT_FLOAT_EQ(units[i].X - 100 + 10, c.offsets[i].first) << i;
            EXPECT_FLOAT_EQ(units[i].Y - 50 + 5, c.offsets[i].second) << i;
        }
    }
}

// ------------------------------------------------------------------ pies

TEST_F(UnitsGraphs, PieFillsWholeSegmentsFromTheStartAngle) {
    rect = {0, 0, 0, 0, 32, 32};  // 12 segments, centre (16, 16)
    field.Shape = 0;
    field.StartAngle = 0;
    field.EndAngle = TwoPi;
    struct Case {
        double value;
        size_t triangles;  // 0: nothing drawn
    };
    // A started segment is drawn whole: 0.05 of 12 is 0.6 of a segment and gives one triangle. A
    // value above the maximum stops at the full 12.
    for (const Case c : {Case{0, 0}, Case{0.05, 1}, Case{0.5, 6}, Case{1, 12}, Case{3, 12}}) {
        SCOPED_TRACE(c.value);
        const auto fan = Graph(Variant(c.value), Variant(1.0));
        if (c.triangles == 0) {
            EXPECT_TRUE(fan.empty());
            continue;
        }
        EXPECT_EQ(primitive, uint32_t(gfx::TriangleFan));
        // A fan of n triangles needs the centre and n + 1 points on the rim. The full pie repeats
        // its first rim point to close the circle.
        ASSERT_EQ(fan.size(), c.triangles + 2);
        EXPECT_EQ(fan[0].x, 16);
        EXPECT_EQ(fan[0].y, 16);
        EXPECT_EQ(fan[0].diffuse, uint32_t(Green));
        for (size_t j = 1; j < fan.size(); ++j) {
            // Rim points stay a twelfth of the circle apart however much is filled, so a growing
            // value adds triangles without moving those already there.
            const double a = TwoPi * double(j - 1) / 12;
            EXPECT_NEAR(fan[j].x, 16 + 16 * std::cos(a), 1e-4) << j;
            EXPECT_NEAR(fan[j].y, 16 + 16 * std::sin(a), 1e-4) << j;
            EXPECT_EQ(fan[j].diffuse, uint32_t(Red));
            EXPECT_EQ(fan[j].rhw, 1);
            EXPECT_EQ(fan[j].specular, 0u);
        }
    }
}

TEST_F(UnitsGraphs, HalfAPieFillsTheLowerHalfAndIsTinted) {
    rect = {10, 20, 0, 0, 40, 20};
    field.StartAngle = 0;
    field.EndAngle = TwoPi;
    map.SunColor = int32_t(0xFF808080u);
    const auto fan = Graph(Variant(5), Variant(10));
    ASSERT_FALSE(fan.empty());
    // The centre is (30, 30) with radii 20 and 10, half the rectangle each way, so the pie is an
    // ellipse here. The rim starts at x 50 and, after half a turn, ends at x 10.
    EXPECT_NEAR(fan[1].x, 50, 1e-4);
    EXPECT_NEAR(fan[1].y, 30, 1e-4);
    EXPECT_NEAR(fan.back().x, 10, 1e-4);
    EXPECT_NEAR(fan.back().y, 30, 1e-3);
    for (const auto& v : fan) EXPECT_GE(v.y, 30 - 1e-3);  // screen y grows downwards
    EXPECT_EQ(fan[0].diffuse, uint32_t(calvix::ColorModulate(Green, map.SunColor)));
    EXPECT_EQ(fan[1].diffuse, uint32_t(calvix::ColorModulate(Red, map.SunColor)));
}

TEST_F(UnitsGraphs, AHugePieHasBoundedSegments) {
    rect = {0, 0, 0, 0, 2147483647, 2147483647};
    const auto fan = Graph(Variant(1), Variant(1));
    // The number of segments grows with the size but stops at 65536, which keeps the vertex list
    // bounded for the largest rectangle. The two extra vertices are the centre and the closing rim
    // point.
    EXPECT_EQ(fan.size(), size_t(65536 + 2));
}

TEST_F(UnitsGraphs, GraphsOfNoValueOrNoMaximumDrawNothing) {
    const std::pair<Variant, Variant> cases[] = {
        {Variant(-1.0), Variant(10.0)}, {Variant(1.0), Variant(0.0)},     {Variant(1.0), Variant(-2.0)},
        {Variant("x"), Variant(10.0)},  {Variant(1.0), Variant("none")},
    };
    // The pairs cover a negative value, a maximum of zero or below, and texts that are no numbers.
    // No share can be formed from these, and all three shapes must then draw nothing.
    for (uint8_t shape : {0, 1, 2})
        for (const auto& [value, maximum] : cases) {
            field.Shape = shape;
            // With -1 no effect is set, so bars and dials take the path that draws plain vertices.
            field.EffectIndex = -1;
            EXPECT_TRUE(Graph(value, maximum).empty()) << int(shape);
        }
}

// ------------------------------------------------------------------- bars

TEST_F(UnitsGraphs, BarVertexPattern) {
    // Anchor 100 - 10 = 90, rectangle top 40, 100 x 10.
    field.Shape = 1;
    field.EffectIndex = -1;
    const auto bar = Graph(Variant(5), Variant(10));
    EXPECT_EQ(primitive, uint32_t(gfx::TriangleList));
    ASSERT_EQ(bar.size(), 12u);
    // The height of each vertex in halves of the bar: 0 top, 1 middle, 2 bottom. Even vertices lie
    // at the start and odd ones at the far end, giving two triangles for the upper half and two
    // for the lower. The middle row has Color1 and both edges Color2, so the colour blends across
    // the bar.
    const int k[12] = {0, 0, 1, 0, 1, 1, 1, 1, 2, 1, 2, 2};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(bar[i].x, 90 + (i % 2) * 50) << i;
        EXPECT_EQ(bar[i].y, 40 + k[i] * 5) << i;
        EXPECT_EQ(bar[i].diffuse, uint32_t(k[i] == 1 ? Green : Red)) << i;
    }
}

TEST_F(UnitsGraphs, BarLengthAndAlignment) {
    field.Shape = 1;
    field.EffectIndex = -1;
    struct Case {
        const char* name;
        uint8_t orientation, align;
        double value;
        float start, length;
    };
    // Horizontal: anchor x 90, w 100; vertical: anchor y 45, h 10.
    const Case cases[] = {
        {"left, empty: degenerate", 0, 0, 0, 90, 0},
        {"left, above the maximum: full", 0, 0, 25, 90, 100},
        {"centre", 0, 1, 5, 65, 50},
        {"right", 0, 2, 5, 40, 50},
        {"vertical top", 1, 0, 5, 45, 5},
        {"vertical middle: 42.5 rounds to even", 1, 1, 5, 42, 5},
        {"vertical bottom", 1, 2, 5, 40, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field.Orientation = c.orientation;
        field.AlignH = field.AlignV = c.align;
        const auto bar = Graph(Variant(c.value), Variant(10));
        ASSERT_EQ(bar.size(), 12u);
        const bool vertical = c.orientation != 0;
        for (size_t i = 0; i < 12; ++i) {
            const float along = vertical ? bar[i].y : bar[i].x;
            EXPECT_EQ(along, c.start + (i % 2) * c.length) << i;
        }
        // Across the bar: top to top + h, or left to left + w.
        EXPECT_EQ(vertical ? bar[8].x : bar[8].y, vertical ? 20 + 100 : 40 + 10);
    }
}

TEST_F(UnitsGraphs, BarEffectIsCroppedToTheFilledShare) {
    field.Shape = 1;
    struct Case {
        const char* name;
        uint8_t orientation, align;
        float x, y, scaleX, scaleY, u1, v1, u2, v2;
    };
    // v 4 of 10: horizontal L = 40 of w 100, vertical L = 4 of h 10.
    const Case cases[] = {
        {"left", 0, 0, 110, 45, 40.f / 16, 10.f / 8, 0, 0, 0.4f, 1},
        {"centre", 0, 1, 90, 45, 40.f / 16, 10.f / 8, 0.3f, 0, 0.7f, 1},
        {"right", 0, 2, 70, 45, 40.f / 16, 10.f / 8, 0.6f, 0, 1, 1},
        {"vertical top", 1, 0, 70, 47, 100.f / 16, 4.f / 8, 0, 0, 1, 0.4f},
        {"vertical middle", 1, 1, 70, 45, 100.f / 16, 4.f / 8, 0, 0.3f, 1, 0.7f},
        {"vertical bottom: grows upwards, the frame's lower part", 1, 2, 70, 43, 100.f / 16, 4.f / 8, 0, 0.6f, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field.Orientation = c.orientation;
        field.AlignH = field.AlignV = c.align;
        field.MaxValue = Variant(10);
        const auto e = GraphFieldEffect(Drawing(Variant(4)));
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->Effect, 0);
        EXPECT_EQ(e->Clock, 250);
        EXPECT_EQ(e->Color, Green);
        EXPECT_FLOAT_EQ(e->X, c.x);
        EXPECT_FLOAT_EQ(e->Y, c.y);
        EXPECT_FLOAT_EQ(e->ScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(e->ScaleY, c.scaleY);
        EXPECT_FLOAT_EQ(e->U1, c.u1);
        EXPECT_FLOAT_EQ(e->V1, c.v1);
        EXPECT_FLOAT_EQ(e->U2, c.u2);
        EXPECT_FLOAT_EQ(e->V2, c.v2);
        EXPECT_EQ(e->Rotation, 0);
    }
}

TEST_F(UnitsGraphs, GraphEffectOfNoSizeOrMissingDrawsNothing) {
    struct Case {
        int32_t effect, width, height;
    };
    for (uint8_t shape : {1, 2})
        for (const Case c : {Case{0, 0, 8}, Case{0, 16, 0}, Case{0, 0, 0}, Case{3, 16, 8}}) {
            SCOPED_TRACE(testing::Message() << int(shape) << ": " << c.effect << " " << c.width << "x" << c.height);
            field.Shape = shape;
            field.EffectIndex = c.effect;
            Effects[0].Width = c.width;
            Effects[0].Height = c.height;
            field.MaxValue = Variant(10);
            EXPECT_FALSE(GraphFieldEffect(Drawing(Variant(4))).has_value());
            EXPECT_TRUE(Graph(Variant(4), Variant(10)).empty());
        }
}

// Centre and colour of each quad drawn.
std::vector<std::tuple<float, float, uint32_t>> Quads(const gfx::RecordingDevice& device) {
    std::vector<std::tuple<float, float, uint32_t>> quads;
    for (const auto& call : device.CallsNamed("DrawPrimitiveUP")) {
        std::array<ScreenVertex, 4> v{};
        // Plain graphs have other vertex counts, so the size check picks out the quads alone.
        if (call.data.size() != sizeof v) continue;
        std::memcpy(v.data(), call.data.data(), sizeof v);
        // Entries 1 and 2 are opposite corners, and their mean is the centre. Screen vertices are
        // shifted by half a pixel, which is added back here.
        quads.emplace_back((v[1].x + v[2].x) / 2 + 0.5f, (v[1].y + v[2].y) / 2 + 0.5f, v[0].diffuse);
    }
    return quads;
}

TEST_F(UnitsGraphs, UnitsAndGraphEffectsAreDrawn) {
    field.MaxValue = Variant(5);
    DrawUnitsField(Drawing(Variant(2.5)));
    // The first centre is (100 + 8 - 10, 50 + 4 - 5) = (98, 49), and the next follow 16 apart. The
    // half unit is green, as fractions are not shown.
    const std::vector<std::tuple<float, float, uint32_t>> units{
        {98, 49, uint32_t(Green)}, {114, 49, uint32_t(Green)}, {130, 49, uint32_t(Green)},
        {146, 49, uint32_t(Red)},  {162, 49, uint32_t(Red)}};
    EXPECT_EQ(Quads(*device), units);

    // Forgets the units' quads, so the list read next holds the bar alone.
    device->ClearCalls();
    field.Shape = 1;
    field.MaxValue = Variant(10);
    DrawGraphField(Drawing(Variant(4)));
    const std::vector<std::tuple<float, float, uint32_t>> bar{{110, 45, uint32_t(Green)}};
    EXPECT_EQ(Quads(*device), bar);
}

// ------------------------------------------------------------------ dials

TEST_F(UnitsGraphs, DialNeedlePointsAtTheValue) {
    rect = {0, 0, 0, 0, 20, 40};  // centre (10, 20): reach 20, base 20 wide
    field.Shape = 2;
    field.EffectIndex = -1;
    field.StartAngle = 0;
    field.EndAngle = Pi;
    struct Case {
        double value;
        float tipX, tipY, baseX1, baseY1, baseX2, baseY2;
    };
    // The angle goes from StartAngle to EndAngle with the share, so 5 of 10 gives pi / 2. The tip
    // lies 20 from the centre in that direction. The base lies 10 behind the centre and reaches 10
    // to each side. A value of 0 still draws the needle, at its start angle.
    const Case cases[] = {
        {0, 30, 20, 0, 10, 0, 30},     // A = 0: pointing right
        {5, 10, 40, 20, 10, 0, 10},    // A = pi / 2: pointing down
        {10, -10, 20, 20, 30, 20, 10}, // A = pi: pointing left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto needle = Graph(Variant(c.value), Variant(10));
        EXPECT_EQ(primitive, uint32_t(gfx::TriangleList));
        ASSERT_EQ(needle.size(), 3u);
        EXPECT_NEAR(needle[0].x, c.tipX, 1e-4);
        EXPECT_NEAR(needle[0].y, c.tipY, 1e-4);
        EXPECT_EQ(needle[0].diffuse, uint32_t(Red));
        EXPECT_NEAR(needle[1].x, c.baseX1, 1e-4);
        EXPECT_NEAR(needle[1].y, c.baseY1, 1e-4);
        EXPECT_NEAR(needle[2].x, c.baseX2, 1e-4);
        EXPECT_NEAR(needle[2].y, c.baseY2, 1e-4);
        EXPECT_EQ(needle[1].diffuse, uint32_t(Green));
        EXPECT_EQ(needle[2].diffuse, uint32_t(Green));
    }
}

TEST_F(UnitsGraphs, DialEffectTurnsAtTheCentre) {
    rect = {0, 0, 0, 0, 32, 16};
    field.Shape = 2;
    field.StartAngle = 1;
    field.EndAngle = 3;
    field.MaxValue = Variant(8);
    const auto e = GraphFieldEffect(Drawing(Variant(2)));
    ASSERT_TRUE(e.has_value());
    // The share 2 / 8 of the range from 1 to 3 gives 1 + 0.25 * 2 = 1.5.
    EXPECT_FLOAT_EQ(e->Rotation, 1.5f);
    EXPECT_EQ(e->X, 16);
    EXPECT_EQ(e->Y, 8);
    // The effect is stretched over the whole rectangle, 32 / 16 and 16 / 8, whatever the value; a
    // dial shows its share by rotation alone.
    EXPECT_FLOAT_EQ(e->ScaleX, 2);
    EXPECT_FLOAT_EQ(e->ScaleY, 2);
    EXPECT_EQ(e->Clock, 250);
    EXPECT_EQ(e->Color, Green);
    // A pie has no effect, even with one set.
    field.Shape = 0;
    EXPECT_FALSE(GraphFieldEffect(Drawing(Variant(2))).has_value());
}

}  // namespace
}  // namespace tk
