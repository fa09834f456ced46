// The fields pass on the recording device: which fields it skips, the
// static effect, the transition, picture references, typed-out text and
// camera views, which draw their map by a nested DrawMap.

#include "render_fixture.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/interface_field.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/render/field_drawing.h"
#include "engine/render/map_drawing.h"
#include "engine/render/texture_table.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/text_layout.h"
#include "world/text_layout_fonts.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tk::test {
namespace {

using testing::LoadTestFont;
using testing::TestGlyph;
using testing::TestGlyphWidth;

// Shade is black at about half alpha, so it differs from both text colours.
constexpr int32_t Green = int32_t(0xFF00FF00u), Red = int32_t(0xFFFF0000u), Shade = int32_t(0x80000000u);

// One screen quad as drawn: its centre and size (the drawers shift by half
// a pixel), its top-left corner, texture rectangle, colours and texture.
struct DrawnQuad {
    float x, y, width, height, left, top;
    float u1, v1, u2, v2;
    uint32_t diffuse, specular;
    const void* texture;
};

// An effect of one 32 x 16 cell whose one layer moves from x 0 to x 100 over
// its 100 ms, so that the drawn x tells the clock.
Effect MovingEffect() {
    // Two steps of 100 ms: clock 0 gives x 0, clock 50 gives 50 and clock 100 gives 100. Beyond
    // that the layer would run back towards the first step, so tests of the position keep to 100
    // at most.
    EffectFrame frame;
    frame.Picture.tgKind = calvix::GraphicPicture;
    frame.Picture.tgTexture = AddTexture(nullptr);
    frame.Width = 32, frame.Height = 16;
    frame.TilesPerRow = 1, frame.TilesPerColumn = 1, frame.FrameCount = 1, frame.FrameDuration = 100;
    Effect effect;
    effect.Graphics = {frame};
    effect.SequenceFrameDuration = 100;
    EffectKey from, to;
    to.X = 100;
    effect.Timeline = {{from}, {to}};
    effect.Width = 32, effect.Height = 16;
    return effect;
}

// The glyph list a laid-out text would have: a newline becomes the line break mark, any other
// character its glyph in the test font.
std::vector<int16_t> Glyphs(const std::string& text) {
    std::vector<int16_t> glyphs;
    for (char c : text) glyphs.push_back(c == '\n' ? LineBreakMark : TestGlyph(c));
    return glyphs;
}

// One interface with one field at (100, 50), 32 x 16 in size, so its centre is (116, 58). The
// helpers change this field in place, and what a test sets stays until it is set again.
class FieldsPass : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        Effects = {MovingEffect()};
        GameMap hud;
        hud.IsInterface = true;
        hud.SunColor = -1;
        hud.Fields.resize(1);
        view.Map = Maps.Append(std::move(hud));
        view.IsInterface = true;
        view.Width = 800, view.Height = 600;
        FocusedInterface = view.Map;
        Field().X = 100, Field().Y = 50, Field().Width = 32, Field().FittedHeight = 16;
        Field().Color1[0] = Green, Field().Color2[0] = Red, Field().ShadowColor[0] = Shade;
        // One playback state, for the one layer of the moving effect.
        Field().EffectPlayback.assign(1, EffectLayerState{});
        // The font is loaded first, since the next line replaces its texture by one whose address
        // the tests know.
        LoadTestFont();
        Fonts[0].Texture = AddTexture(fontTexture = MadeTexture());
        PlayingFlag = true;
        device->ClearCalls();
    }

    static std::shared_ptr<gfx::MemoryTexture> MadeTexture() {
        auto texture = std::make_shared<gfx::MemoryTexture>();
        EXPECT_TRUE(texture->Init(2, 2, 1, gfx::FormatA8R8G8B8));
        return texture;
    }

    // The map is looked up by its index at each use, so no reference is held across a later Append
    // to the maps.
    GameMap& Hud() { return Maps[view.Map]; }
    InterfaceField& Field(size_t i = 0) { return Hud().Fields[i]; }

    // Sets only the kind and the effect; size, clock and the rest are left as the test has them.
    InterfaceField& StaticEffect() {
        Field().Kind = uint8_t(FieldKind::StaticEffect);
        Field().EffectIndex = 0;
        return Field();
    }
    // Value and GlyphLines are set separately: the value decides whether there is a text at all,
    // the glyph list what is drawn.
    InterfaceField& Text(const std::string& text) {
        Field().Kind = uint8_t(FieldKind::TextGraphic);
        Field().FontIndex = 0;
        Field().Value = Variant(QString::fromStdString(text));
        Field().GlyphLines = Glyphs(text);
        return Field();
    }

    // The log is cleared first, so Quads and TextureFactor speak of the last pass only.
    void Draw() {
        device->ClearCalls();
        DrawFieldsPass(view);
    }

    std::vector<DrawnQuad> Quads() const {
        std::vector<DrawnQuad> quads;
        for (const gfx::RecordedCall& call : device->CallsNamed("DrawPrimitiveUP")) {
            std::vector<ScreenVertex> v(call.data.size() / sizeof(ScreenVertex));
            std::memcpy(v.data(), call.data.data(), v.size() * sizeof(ScreenVertex));
            // Draws of other vertex counts, such as the fan of a graph, are left out; tests of
            // those count the draw calls themselves.
            if (v.size() != 4) continue;
            // Taking the extremes of all four corners gives the bounding box, which is why a quad
            // turned by a quarter shows its width and height exchanged.
            const auto [left, right] = std::minmax({v[0].x, v[1].x, v[2].x, v[3].x});
            const auto [top, bottom] = std::minmax({v[0].y, v[1].y, v[2].y, v[3].y});
            // Corner 1 is the top left, 2 the bottom right.
            quads.push_back({(left + right) / 2 + 0.5f, (top + bottom) / 2 + 0.5f, right - left, bottom - top,
                             left + 0.5f, top + 0.5f, v[1].u, v[1].v, v[2].u, v[2].v, v[1].diffuse, v[1].specular,
                             call.object});
        }
        return quads;
    }

    // The texture factor set last, or none.
    std::optional<uint32_t> TextureFactor() const {
        std::optional<uint32_t> factor;
        for (const gfx::RecordedCall& call : device->CallsNamed("SetRenderState"))
            if (call.args[0] == gfx::RsTextureFactor) factor = call.args[1];
        return factor;
    }

    MapView view;
    std::shared_ptr<gfx::MemoryTexture> fontTexture;
};

// ---------------------------------------------------------------- effects

TEST_F(FieldsPass, AFieldEffectIsDrawnOnTheScreenInTheFieldsColourUnderTheMapsLight) {
    // Four mixes of field colour and map light. In the second, the halfway offset 50 is doubled
    // with the scale, so x is 10 + 100 = 110, and the cell is drawn 64 x 8.
    const int32_t colour = int32_t(0xFF80FF40u), sun = int32_t(0xFF808080u);
    struct Case {
        int32_t colour, sun;
        float x, y, scaleX, scaleY, u1, v1, u2, v2;
        int32_t specular;
    } cases[] = {
        {-1, -1, 100, 50, 1, 1, 0, 0, 1, 1, 0},
        {colour, -1, 10, 20, 2, 0.5f, 0, 0, 1, 1, int32_t(0xFF102030u)},
        {-1, sun, 40, 30, 1, 1, 0.25f, 0.5f, 0.75f, 1, 0},
        {colour, sun, 60, 70, 0.5f, 3, 0, 0, 0.5f, 0.5f, 0x00404040},
    };
    for (const Case& c : cases) {
        Hud().SunColor = c.sun;
        Field().Specular = c.specular;
        const FieldDrawing drawing{view, Hud(), 0, Field(), {}, Variant()};
        FieldEffect effect;
        effect.Effect = 0;
        effect.Clock = 50;
        effect.X = c.x, effect.Y = c.y;
        effect.ScaleX = c.scaleX, effect.ScaleY = c.scaleY;
        effect.Color = c.colour;
        effect.U1 = c.u1, effect.V1 = c.v1, effect.U2 = c.u2, effect.V2 = c.v2;
        device->ClearCalls();
        DrawFieldEffect(drawing, effect);
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), 1u) << c.x;
        const DrawnQuad& q = quads[0];
        // At 50 ms the layer is halfway to x 100, scaled with the effect.
        EXPECT_FLOAT_EQ(q.x, c.x + 50 * c.scaleX) << c.x;
        EXPECT_FLOAT_EQ(q.y, c.y) << c.x;
        EXPECT_FLOAT_EQ(q.width, 32 * c.scaleX) << c.x;
        EXPECT_FLOAT_EQ(q.height, 16 * c.scaleY) << c.x;
        EXPECT_EQ((std::array{q.u1, q.v1, q.u2, q.v2}), (std::array{c.u1, c.v1, c.u2, c.v2})) << c.x;
        EXPECT_EQ(q.diffuse, uint32_t(calvix::ColorModulate(c.colour, c.sun))) << c.x;
        // The specular colour arrives unchanged, not multiplied by the map's light.
        EXPECT_EQ(q.specular, uint32_t(c.specular)) << c.x;
    }
}

// The effect list holds one entry, so -1 and 1 are the nearest indices on either side of it.
TEST_F(FieldsPass, AFieldEffectThatIsNoEffectDrawsNothing) {
    const FieldDrawing drawing{view, Hud(), 0, Field(), {}, Variant()};
    for (int32_t index : {-1, 1}) {
        FieldEffect effect;
        effect.Effect = index;
        DrawFieldEffect(drawing, effect);
    }
    EXPECT_TRUE(device->CallsNamed("DrawPrimitiveUP").empty());
}

// The scale is the field's size over the effect's own: 64 / 32 = 2 and 48 / 16 = 3. The second
// case then lies at 100 + 32 + 50 x 2 = 232. An effect without width or height gives nothing to
// divide by and draws nothing.
TEST_F(FieldsPass, AStaticEffectIsStretchedOverTheFieldAtItsClockAndTurn) {
    struct Case {
        int32_t width, height, boxWidth, boxHeight, clock;
        bool drawn;
        float scaleX, scaleY;
    } cases[] = {
        {32, 16, 32, 16, 0, true, 1, 1},
        {64, 48, 32, 16, 50, true, 2, 3},
        {16, 16, 32, 16, 100, true, 0.5f, 1},
        {32, 16, 0, 16, 0, false, 0, 0},
        {32, 16, 32, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Set again for each case, as the loop works on the same field and the same effect
        // throughout.
        StaticEffect();
        Field().Width = c.width, Field().FittedHeight = c.height;
        Field().DisplayTime = c.clock;
        Effects[0].Width = c.boxWidth, Effects[0].Height = c.boxHeight;
        Draw();
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.width;
        if (!c.drawn) continue;
        // Centred on the field; the layer has moved by the clock (scaled).
        EXPECT_FLOAT_EQ(quads[0].x, 100 + c.width / 2.0f + c.clock * c.scaleX) << c.width;
        EXPECT_FLOAT_EQ(quads[0].y, 50 + c.height / 2.0f) << c.width;
        EXPECT_FLOAT_EQ(quads[0].width, 32 * c.scaleX) << c.width;
        EXPECT_FLOAT_EQ(quads[0].height, 16 * c.scaleY) << c.width;
        EXPECT_EQ(quads[0].diffuse, uint32_t(Green)) << c.width;
    }
    // The field's rotation turns the effect: a quarter turn stands it upright.
    StaticEffect();
    Field().Width = 32, Field().FittedHeight = 16, Field().DisplayTime = 0;
    Effects[0].Width = 32, Effects[0].Height = 16;
    Field().Rotation = 1.5707964f;
    Draw();
    ASSERT_EQ(Quads().size(), 1u);
    // The turn goes through a sine and a cosine, hence the tolerance.
    EXPECT_NEAR(Quads()[0].width, 16, 1e-3);
    EXPECT_NEAR(Quads()[0].height, 32, 1e-3);
}

// The value over the maximum gives a fraction f, which picks both the clock, f x 100 ms, and the
// colour between the field's first and second. The maximum counts as a whole number: 2 of 4.7 is 2
// / 4, clock 50. Text that reads as a number works; other text or a missing maximum draws nothing.
TEST_F(FieldsPass, ATransitionShowsTheValueAsAMomentOfItsEffect) {
    const uint32_t half = uint32_t(calvix::ColorLerp(Red, Green, 0.5f));
    struct Case {
        Variant value, maximum;
        int32_t effect;
        bool drawn;
        int32_t clock;
        uint32_t colour;
    } cases[] = {
        {Variant(0), Variant(4), 0, true, 0, uint32_t(Green)},
        {Variant(4), Variant(4), 0, true, 100, uint32_t(Red)},
        {Variant(2.0), Variant(4.7), 0, true, 50, half},
        // Above the maximum: the effect's end, f = 5 / Int(5).
        {Variant(5), Variant(4), 0, true, 100, uint32_t(Red)},
        {Variant(QStringLiteral("2")), Variant(4), 0, true, 50, half},
        // A maximum below 1 with a value below 1 has nothing to divide by.
        {Variant(0.5), Variant(0.75), 0, false, 0, 0},
        {Variant(QStringLiteral("half")), Variant(4), 0, false, 0, 0},
        {Variant(2), Variant(), 0, false, 0, 0},
        {Variant(2), Variant(4), -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        Field().Kind = uint8_t(FieldKind::TransitionSingleEffect);
        Field().Value = c.value;
        Field().MaxValue = c.maximum;
        Field().EffectIndex = c.effect;
        Draw();
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.clock;
        if (!c.drawn) continue;
        // Field and effect are the same size, so the scale is 1 and the clock can be read straight
        // from the distance to the centre at 116.
        EXPECT_FLOAT_EQ(quads[0].x, 116 + c.clock) << c.clock;
        EXPECT_EQ(quads[0].diffuse, c.colour) << c.clock;
    }
}

// The preview takes the fraction of the current second times the maximum: tick 7250 gives 0.25 x 4
// = 1 and so clock 25. Where no preview applies, the field's own value of 4 out of 4 shows the end
// of the effect, clock 100.
TEST_F(FieldsPass, TheEditorPreviewsAValueScriptFromEmptyToFullEverySecond) {
    PlayingFlag = false;
    // Index -1 is the root map; the map its first field shows decides whether the preview runs.
    Maps[-1].Fields.resize(1);
    Field().Kind = uint8_t(FieldKind::TransitionSingleEffect);
    Field().EffectIndex = 0;
    Field().Value = Variant(4);
    Field().MaxValue = Variant(4);
    struct Case {
        bool script;
        int32_t rootFocus;
        int32_t tick;
        int32_t clock;  // of the transition's effect
    } cases[] = {
        {true, 0, 7250, 25},   // v = 0.25 x 4
        {true, 0, 7900, 90},
        {true, 0, 0, 100},     // no frame tick yet: the value itself
        {false, 0, 7250, 100}, // no value script
        {true, 1, 7250, 100},  // the root view shows another map
    };
    for (const Case& c : cases) {
        // The script's own result of 1 would also give clock 25 at tick 7250. The row at 7900,
        // which expects 90, shows that the tick and not the script sets the value.
        Field().Scripts[FieldRetrieveValue].Text = c.script ? QStringLiteral("Value = 1") : QString();
        Maps[-1].Fields[0].FocusMap = c.rootFocus;
        LastFrameTick = c.tick;
        Draw();
        ASSERT_EQ(Quads().size(), 1u) << c.tick;
        EXPECT_FLOAT_EQ(Quads()[0].x, 116 + c.clock) << c.tick << " " << c.script << " " << c.rootFocus;
        // The editor runs the field's clock from the frame's tick.
        EXPECT_EQ(Field().DisplayTime, c.tick) << c.tick;
    }
}

// The units are counted by the maximum of 3, not by the value of 2. The calls are counted straight
// from the log because Quads would leave out the graph's fan.
TEST_F(FieldsPass, UnitsGraphsAndWindowsAreDrawnByTheirOwnDrawers) {
    // Units: one effect per unit; a pie of 32 x 32: one fan of triangles; a
    // window as large as its 30 x 15 effect: nine pieces.
    struct Case {
        FieldKind kind;
        int32_t effect, width, height;
        size_t draws;
    } cases[] = {
        {FieldKind::Units, 0, 0, 0, 3},
        {FieldKind::Graph, -1, 32, 32, 1},
        {FieldKind::Window, 0, 30, 15, 9},
    };
    // The effect is given the window's size, so that field and effect agree in the window case.
    Effects[0].Width = 30, Effects[0].Height = 15;
    for (const Case& c : cases) {
        Field().Kind = uint8_t(c.kind);
        Field().EffectIndex = c.effect;
        Field().Width = c.width, Field().FittedHeight = c.height;
        Field().Value = Variant(2);
        Field().MaxValue = Variant(3);
        Field().StartAngle = 0, Field().EndAngle = 6.2831855f;
        Draw();
        EXPECT_EQ(device->CallsNamed("DrawPrimitiveUP").size(), c.draws) << int(c.kind);
    }
}

// ---------------------------------------------------------------- skipping

TEST_F(FieldsPass, SelectableFieldsOutsideTheClipRectangleAreSkippedWhilePlaying) {
    // The field's top left corner alone decides. In the row with the clip starting at 101, the
    // field reaches from 100 to 132 and so overlaps it, but is still skipped.
    struct Case {
        bool playing;
        uint8_t selectable;
        CollisionRect clip;
        float x, y;
        bool drawn;
    } cases[] = {
        {true, 1, {0, 0, 200, 100}, 100, 50, true},
        {true, 1, {0, 0, 200, 100}, 200, 50, false},  // at the right edge is outside
        {true, 1, {0, 0, 200, 100}, 100, 100, false},
        {true, 1, {0, 60, 200, 100}, 100, 50, false},
        {true, 1, {101, 0, 200, 100}, 100, 50, false},
        {true, 0, {0, 0, 50, 40}, 100, 50, true},     // not selectable
        {false, 1, {0, 0, 50, 40}, 100, 50, true},    // the editor
        {true, 1, {0, 0, 0, 0}, 100, 50, true},       // no clip rectangle
    };
    for (const Case& c : cases) {
        PlayingFlag = c.playing;
        StaticEffect();
        Field().CurrentSelectable = c.selectable;
        Field().X = c.x, Field().Y = c.y;
        // Set for each case, including the empty rectangle, which stands for no clipping and not
        // for clipping everything.
        Hud().ScrollingRectangle = c.clip;
        Draw();
        EXPECT_EQ(Quads().size(), c.drawn ? 1u : 0u) << c.x << " " << c.y << " " << int(c.selectable);
    }
}

// Either flag hides a field, and the blink shows it again whichever is set. The first row makes
// sure that an ordinary field does not need the blink.
TEST_F(FieldsPass, HiddenFieldsShowOnlyOnTheEditorsBlinkFrames) {
    struct Case {
        uint8_t noDraw, nonExistent;
        bool blink, drawn;
    } cases[] = {
        {0, 0, false, true}, {1, 0, false, false}, {0, 1, false, false},
        {1, 0, true, true},  {0, 1, true, true},   {1, 1, true, true},
    };
    PlayingFlag = false;
    for (const Case& c : cases) {
        StaticEffect();
        Field().NoDraw = c.noDraw, Field().NonExistent = c.nonExistent;
        view.HighlightBlink = c.blink;
        Draw();
        EXPECT_EQ(Quads().size(), c.drawn ? 1u : 0u) << int(c.noDraw) << int(c.nonExistent) << c.blink;
    }
}

TEST_F(FieldsPass, PickingDrawsTheFocusedInterfacesFieldsButNotItsSelector) {
    PickingMode = true;
    // Three copies of one field, so the picking colour is what tells their quads apart. The third
    // becomes a camera view, which is picked under its own rule.
    Hud().Fields.resize(3);
    for (size_t i = 0; i < 3; ++i) {
        Field(i) = Field(0);
        Field(i).Kind = uint8_t(FieldKind::StaticEffect);
        Field(i).EffectIndex = 0;
        Field(i).PixelCursor = 1;
    }
    Field(2).Kind = uint8_t(FieldKind::CameraView);
    PlayingFlag = false;  // the camera view shows as a quad
    struct Case {
        int32_t focused, selector;
        std::vector<uint32_t> factors;  // the picking colour of each field drawn
    } cases[] = {
        {view.Map, -1, {1, 2, 3}},
        {view.Map, 1, {1, 3}},
        {view.Map + 1, -1, {3}},  // another interface: only its camera views
    };
    for (const Case& c : cases) {
        FocusedInterface = c.focused;
        Hud().SelectorField = c.selector;
        Draw();
        std::vector<uint32_t> factors;
        for (const gfx::RecordedCall& call : device->CallsNamed("SetRenderState"))
            if (call.args[0] == gfx::RsTextureFactor) factors.push_back(call.args[1]);
        // One quad for each colour: a field sets its factor once and then draws.
        EXPECT_EQ(Quads().size(), c.factors.size()) << c.selector;
        // Map index view.Map x 32768 + field + 1, through the picking surface's format 0.
        std::vector<uint32_t> expected;
        // Field numbers are raised by 1 within the map's block of 32768: map 1, field 2 gives
        // 32768 + 3 = 32771. The colour is then converted, as the drawing does it, before the two
        // lists are compared.
        for (uint32_t f : c.factors)
            expected.push_back(uint32_t(ConvertColorForFormat(0, int32_t((uint32_t(view.Map) << 15) + f))));
        EXPECT_EQ(factors, expected) << c.selector;
    }
}

// The whole rectangle answers to the cursor, not just the pixels of the picture. This holds for a
// camera view too, which while playing would otherwise draw its map.
TEST_F(FieldsPass, PickingWithoutThePixelCursorCoversTheFieldWithOneWhiteQuad) {
    PickingMode = true;
    for (FieldKind kind : {FieldKind::StaticEffect, FieldKind::TransitionSingleEffect, FieldKind::CameraView}) {
        Field().Kind = uint8_t(kind);
        Field().EffectIndex = 0;
        Field().Value = Variant(2);
        Field().MaxValue = Variant(4);
        Field().PixelCursor = 0;
        Draw();
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), 1u) << int(kind);
        EXPECT_EQ((std::array{quads[0].left, quads[0].top, quads[0].width, quads[0].height}),
                  (std::array{100.0f, 50.0f, 32.0f, 16.0f}))
            << int(kind);
        EXPECT_EQ(quads[0].diffuse, 0xFFFFFFFFu) << int(kind);
        EXPECT_EQ(quads[0].texture, nullptr) << int(kind);
    }
}

// ---------------------------------------------------------------- pictures

TEST_F(FieldsPass, APictureReferenceShowsAnActorOrTheIconOfAnItemStatisticOrArea) {
    std::map<const void*, std::string> names;
    // Notes the texture's address under a name before the table takes it over, so that the texture
    // of a drawn quad can be turned back into what it shows.
    auto named = [&](const std::string& name) {
        auto texture = MadeTexture();
        names[texture.get()] = name;
        return AddTexture(std::move(texture));
    };
    Items.resize(2);
    Items[1].Icon.tgTexture = named("item 1");
    Statistics.resize(3);
    Statistics[2].Icon.tgTexture = named("statistic 2");
    EquipmentAreas.resize(2);
    EquipmentAreas[0].Icon.tgTexture = named("area 0");
    SpriteSets[0].resize(1);
    SpriteSets[0][0].FaceGraphics[0].tgTexture = named("body");
    Actor actor;
    actor.SpritePartIndex[0] = 0;
    actor.SpritePartColor[0] = -1;
    GameMap map;
    map.Actors = {actor, actor};
    const int32_t m = Maps.Append(std::move(map));
    struct Case {
        // Element 0 says what kind of thing is meant and element 5 holds its index; for an actor,
        // element 5 is the map and element 6 the actor, counted from 0. A list too short for the
        // element it needs draws nothing, as does an index out of range.
        std::vector<int32_t> value;
        std::string drawn;  // "" nothing
    } cases[] = {
        {{10, 0, 0, 0, 0, m, 1}, "body"},
        {{10, 0, 0, 0, 0, m, 2}, ""},  // beyond the actor list
        {{10, 0, 0, 0, 0, m, -1}, ""},
        {{10, 0, 0, 0, 0, m + 1, 0}, ""},
        {{10, 0, 0, 0, 0, m}, ""},  // no actor element
        {{20, 0, 0, 0, 0, 1}, "item 1"},
        {{30, 0, 0, 0, 0, 2}, "statistic 2"},
        {{40, 0, 0, 0, 0, 0}, "area 0"},
        {{20, 0, 0, 0, 0, 2}, ""},
        {{30, 0, 0, 0, 0, -1}, ""},
        {{50, 0, 0, 0, 0, 0}, ""},
        {{20, 0, 0, 0}, ""},  // no index element
    };
    // A light other than white, so that leaving it out would show in the colour.
    Hud().SunColor = int32_t(0xFF808080u);
    for (const Case& c : cases) {
        Field().Kind = uint8_t(FieldKind::TextGraphic);
        Field().Value = Variant(c.value);
        Draw();
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), c.drawn.empty() ? 0u : 1u) << c.value[0] << " " << c.drawn;
        if (c.drawn.empty()) continue;
        EXPECT_EQ(names[quads[0].texture], c.drawn);
        EXPECT_EQ((std::array{quads[0].left, quads[0].top, quads[0].width, quads[0].height}),
                  (std::array{100.0f, 50.0f, 32.0f, 16.0f}))
            << c.drawn;
        // The whole texture is spread over the field's rectangle, whatever the size of the
        // picture.
        EXPECT_EQ((std::array{quads[0].u1, quads[0].v1, quads[0].u2, quads[0].v2}), (std::array{0.0f, 0.0f, 1.0f, 1.0f}));
        EXPECT_EQ(quads[0].diffuse, uint32_t(calvix::ColorModulate(Green, Hud().SunColor))) << c.drawn;
    }
}

// ---------------------------------------------------------------- text

TEST_F(FieldsPass, ATypewriterTextTypesOneGlyphPerIntervalWhilePlaying) {
    struct Case {
        bool playing;
        uint8_t style;
        int32_t time, interval;
        size_t glyphs;
    } cases[] = {
        {true, 1, 0, 15, 1},      // the first glyph from the start
        {true, 1, 22, 15, 2},     // 1.47 rounds to 1
        {true, 1, 23, 15, 3},     // 1.53 rounds to 2
        {true, 1, 45, 15, 4},
        {true, 1, 60, 15, 5},     // the last glyph's index reached
        {true, 1, 6000, 15, 5},
        {true, 1, 30, 10, 4},
        {true, 1, 30, 0, 5},      // no interval: at once
        {true, 0, 0, 15, 5},      // instant
        {false, 1, 0, 15, 5},     // the editor shows the whole text
    };
    for (const Case& c : cases) {
        PlayingFlag = c.playing;
        Text("Hello").DisplayStyle = c.style;
        Field().DisplayTime = c.time;
        TextInterval = c.interval;
        Draw();
        // Each glyph is one quad, so the count of quads is the count of letters typed.
        EXPECT_EQ(Quads().size(), c.glyphs) << c.playing << int(c.style) << " " << c.time << " " << c.interval;
    }
}

TEST_F(FieldsPass, TextLinesStartAtTheFieldsTopOrTheLineSpacingsMiddleAndAlignOnTheAnchor) {
    // "ab" is 16 pixels wide; the test font's lines are 16 high.
    struct Case {
        int32_t lineSpacing;
        uint8_t alignH;
        float firstX, firstY, secondY;
    } cases[] = {
        {0, 0, 100, 50, 66},
        {20, 0, 100, 52, 72},
        {11, 0, 100, 48, 59},  // (11 - 16) / 2 = -2.5 rounds to -2
        {0, 1, 92, 50, 66},
        {0, 2, 84, 50, 66},
    };
    // A spacing of 0 falls back on the font's height of 16. With a spacing of 20 the first line
    // moves down by (20 - 16) / 2 = 2 and the next follows 20 lower. Centred and right-aligned
    // lines are placed against the field's x itself, 100 - 8 and 100 - 16, not within its width.
    for (const Case& c : cases) {
        Text("ab\nab").LineSpacing = c.lineSpacing;
        Field().AlignH = c.alignH;
        Draw();
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), 4u) << c.lineSpacing << " " << int(c.alignH);
        // The quads come in reading order, so index 2 is the first glyph of the second line.
        EXPECT_EQ((std::array{quads[0].left, quads[0].top, quads[2].left, quads[2].top}),
                  (std::array{c.firstX, c.firstY, c.firstX, c.secondY}))
            << c.lineSpacing << " " << int(c.alignH);
        EXPECT_EQ(quads[1].left, c.firstX + TestGlyphWidth);
        EXPECT_EQ(quads[0].texture, fontTexture.get());
    }
}

// The light acts on the text colour and on the shadow alike. A font index outside the list draws
// nothing, just like an empty value.
TEST_F(FieldsPass, ATextIsDrawnInItsGradientWithItsShadowOnlyWhenItHasOneAndIsNotEmpty) {
    Hud().SunColor = int32_t(0xFF808080u);
    const auto lit = [&](int32_t c) { return uint32_t(calvix::ColorModulate(c, Hud().SunColor)); };
    struct Case {
        Variant value;
        int32_t font;
        uint8_t shadow;
        size_t quads;
    } cases[] = {
        {Variant("ab"), 0, 0, 2},
        {Variant("ab"), 0, 1, 4},
        {Variant(""), 0, 1, 0},
        {Variant(), 0, 1, 0},
        {Variant::MakeNull(), 0, 1, 0},
        {Variant("ab"), -1, 1, 0},
        {Variant("ab"), 3, 0, 0},  // no such font
    };
    for (const Case& c : cases) {
        // Fills the glyph list again for each case, so the rows with an empty value show that the
        // value, not the glyphs, decides.
        Text("ab");
        Field().Value = c.value;
        Field().FontIndex = c.font;
        Field().Shadow = c.shadow;
        Draw();
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), c.quads) << int(c.shadow) << " " << c.font;
        if (quads.empty()) continue;
        const DrawnQuad& glyph = quads.back();
        EXPECT_EQ(glyph.diffuse, lit(Green));
        if (c.shadow == 0) continue;
        // Each glyph's shadow is drawn right before the glyph, two pixels down and to the right,
        // so that the glyph lies on top.
        const DrawnQuad& shadow = quads[quads.size() - 2];
        EXPECT_EQ(shadow.diffuse, lit(Shade));
        EXPECT_EQ((std::array{shadow.left, shadow.top}), (std::array{glyph.left + 2, glyph.top + 2}));
    }
}

// Without the pixel cursor no texture is set, so the whole cell of a glyph can be hit. With it the
// font's texture stays, and only the shape of the letter counts. The picking colour is set in both
// cases.
TEST_F(FieldsPass, PickingATextWithoutThePixelCursorDrawsSolidGlyphs) {
    PickingMode = true;
    for (uint8_t pixelCursor : {0, 1}) {
        Text("ab").PixelCursor = pixelCursor;
        Draw();
        const auto textures = device->CallsNamed("SetTexture");
        ASSERT_FALSE(textures.empty());
        EXPECT_EQ(textures.back().object, pixelCursor == 0 ? nullptr : fontTexture.get()) << int(pixelCursor);
        EXPECT_EQ(Quads().size(), 2u);
        EXPECT_TRUE(TextureFactor().has_value());
    }
}

// ---------------------------------------------------------------- camera views

// Interfaces and maps drawn whole by DrawMap on a screen-sized device, the
// fields pass in its slot noting each drawing it runs for.
class NestedViews : public RecordedDrawing {
protected:
    // What the fields pass was told about one map drawing: which map, the map and field that hold
    // it, and its rectangle on the screen.
    struct Drawing {
        int32_t map, holder, field, x, y, width, height;
        bool operator==(const Drawing&) const = default;
    };

    void SetUp() override {
        RecordedDrawing::SetUp();
        // Replaces the base fixture's device by one as large as the screen, and points device at
        // it. The new device has no scene yet, so one must be begun before anything can be drawn.
        gfx::PresentParameters p;
        p.backBufferWidth = 800, p.backBufferHeight = 600, p.windowed = 1;
        auto made = std::make_unique<gfx::RecordingDevice>(p);
        device = made.get();
        RenderDevice = std::move(made);
        ASSERT_EQ(RenderDevice->BeginScene(), gfx::Ok);
        ScreenWidth = 800, ScreenHeight = 600;
        PlayingFlag = true;
        Effects = {MovingEffect()};
        // The slots are emptied first, so the fields pass installed next is the only one that does
        // any work.
        InstallEmptyMapPasses();
        // The order inside matters. The drawing and the stack are noted before the pass runs, so a
        // drawing that raises is still listed; the phase is noted after it, when any nested
        // drawing has returned.
        InstallMapPass(MapPassSlot::Fields, [this](const MapView& view) {
            drawings.push_back({view.Map, view.Holder, view.Field, view.X, view.Y, view.Width, view.Height});
            stacks.push_back(MapsBeingDrawn);
            // Views that never end would overflow the stack: stop them here.
            if (drawings.size() > 32) throw Error(-1, QStringLiteral("Drawings without end."));
            // Raised after the drawing is noted but before its fields are drawn.
            if (view.Map == failOn) throw Error(-1, QStringLiteral("A pass failed."));
            DrawFieldsPass(view);
            phasesAfter.push_back(LoopPhase);
        });
    }

    int32_t Interface() {
        GameMap hud;
        hud.IsInterface = true;
        hud.SunColor = -1;
        return Maps.Append(std::move(hud));
    }
    int32_t Map() {
        GameMap map;
        map.UpperX = 30, map.UpperY = 30, map.UpperZ = 1;
        map.SunColor = -1;
        return Maps.Append(std::move(map));
    }
    // A camera view of `shown` at (x, y) in `holder`, w x h.
    static InterfaceField& ViewOf(int32_t holder, int32_t shown, float x = 100, float y = 50, int32_t w = 300,
                                  int32_t h = 200) {
        InterfaceField field;
        field.Kind = uint8_t(FieldKind::CameraView);
        field.CameraMode = 2;
        field.FocusMap = shown;
        field.X = x, field.Y = y, field.Width = w, field.FittedHeight = h;
        // The reference returned points into the holder's list, so it should be used before
        // another field is added there.
        Maps[holder].Fields.push_back(field);
        return Maps[holder].Fields.back();
    }
    void DrawScreen(int32_t hud) {
        drawings.clear();
        stacks.clear();
        phasesAfter.clear();
        device->ClearCalls();
        // The four -1 leave the rectangle to DrawMap, which takes the whole screen, 800 x 600 from
        // (0, 0).
        DrawMap(hud, 0, 0, -1, -1, -1, -1);
    }
    // The depth range is filled in as 0 to 1 and not read from the call, so comparisons are about
    // the rectangle alone.
    std::vector<gfx::Viewport> Viewports() const {
        std::vector<gfx::Viewport> viewports;
        for (const gfx::RecordedCall& call : device->CallsNamed("SetViewport"))
            viewports.push_back({call.args[0], call.args[1], call.args[2], call.args[3], 0, 1});
        return viewports;
    }

    std::vector<Drawing> drawings;
    std::vector<std::vector<int32_t>> stacks;
    std::vector<QString> phasesAfter;  // as each fields pass ended, innermost first
    // -2 matches no map; -1 would not do, since it is the index of the root map.
    int32_t failOn = -2;
};

// The nested drawing changes the viewport, the culling and the reported phase. All three must be
// as before when the outer pass goes on, or the field after the view would be drawn in the wrong
// place or not at all.
TEST_F(NestedViews, ACameraViewDrawsItsMapIntoItsRectangleWhilePlayingThenPutsTheViewportBack) {
    const int32_t hud = Interface(), map = Map();
    ViewOf(hud, map);
    // A field after the view still draws, in screen space.
    InterfaceField effect;
    effect.Kind = uint8_t(FieldKind::StaticEffect);
    effect.EffectIndex = 0;
    effect.X = 10, effect.Y = 20, effect.Width = 32, effect.FittedHeight = 16;
    effect.Color1[0] = Green;
    effect.EffectPlayback.assign(1, EffectLayerState{});
    Maps[hud].Fields.push_back(effect);
    DrawScreen(hud);
    EXPECT_EQ(drawings, (std::vector<Drawing>{{hud, -1, -1, 0, 0, 800, 600}, {map, hud, 0, 100, 50, 300, 200}}));
    const auto viewports = Viewports();
    ASSERT_GE(viewports.size(), 3u);
    EXPECT_EQ(viewports.front(), (gfx::Viewport{0, 0, 800, 600, 0, 1}));
    // The viewport before the last is the camera view's rectangle, the last the full screen again.
    EXPECT_EQ(viewports[viewports.size() - 2], (gfx::Viewport{100, 50, 300, 200, 0, 1}));
    EXPECT_EQ(viewports.back(), (gfx::Viewport{0, 0, 800, 600, 0, 1}));
    // The effect field: the last quad, in its own place.
    const auto v = LastVertices<ScreenVertex>();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ((std::array{v[1].x + 0.5f, v[1].y + 0.5f, float(v[1].diffuse)}),
              (std::array{10.0f, 20.0f, float(uint32_t(Green))}));
    // Drawn without culling, as before the inner drawing; culling is on again after the pass.
    std::optional<uint32_t> cullAtEffect;
    for (const gfx::RecordedCall& call : device->Calls()) {
        // Keeps the latest culling mode set until the loop reaches the effect's quad, known by its
        // top left corner at (10, 20). The value left over is the one the quad was drawn with.
        if (call.name == "SetRenderState" && call.args[0] == gfx::RsCullMode) cullAtEffect = call.args[1];
        if (call.name == "DrawPrimitiveUP" && call.data.size() == 4 * sizeof(ScreenVertex)) {
            ScreenVertex corner;
            std::memcpy(&corner, call.data.data() + sizeof(ScreenVertex), sizeof corner);
            if (corner.x + 0.5f == 10 && corner.y + 0.5f == 20) break;
        }
    }
    EXPECT_EQ(cullAtEffect, uint32_t(gfx::CullNone));
    EXPECT_EQ(RenderDevice->GetRenderState(gfx::RsCullMode), uint32_t(gfx::CullCounterClockwise));
    // The outer pass reports its own phase again after the inner drawing.
    ASSERT_EQ(phasesAfter.size(), 2u);
    // Index 1 is the outer pass, since the inner one ends first.
    EXPECT_EQ(phasesAfter[1].toStdString(), "Drawing Fields");
}

// Outside of play the nested map is not drawn at all: one drawing is noted, and the view is a
// plain quad without a texture.
TEST_F(NestedViews, TheEditorShowsACameraViewAsAWhiteRectangle) {
    PlayingFlag = false;
    const int32_t hud = Interface(), map = Map();
    ViewOf(hud, map, 40, 30, 64, 48);
    DrawScreen(hud);
    EXPECT_EQ(drawings, (std::vector<Drawing>{{hud, -1, -1, 0, 0, 800, 600}}));
    const auto v = LastVertices<ScreenVertex>();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ((std::array{v[1].x + 0.5f, v[1].y + 0.5f, v[2].x - v[1].x, v[2].y - v[1].y}),
              (std::array{40.0f, 30.0f, 64.0f, 48.0f}));
    EXPECT_EQ(v[1].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(device->CallsNamed("DrawPrimitiveUP").back().object, nullptr);
}

// A map that is already being drawn is not drawn again inside itself, so the camera view in the
// map leaves the interface out and the recursion ends. The stacks show the path: the interface
// alone, then the interface with the map inside.
TEST_F(NestedViews, ViewsShowingEachOtherEndWithEachMapDrawnOnce) {
    // The interface shows the map; the map's own camera view shows the interface.
    const int32_t hud = Interface(), map = Map();
    ViewOf(hud, map);
    ViewOf(map, hud, 10, 10, 50, 40);
    ASSERT_NO_THROW(DrawScreen(hud));
    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_EQ(drawings[0].map, hud);
    EXPECT_EQ(drawings[1].map, map);
    EXPECT_EQ(stacks, (std::vector<std::vector<int32_t>>{{hud}, {hud, map}}));
    EXPECT_TRUE(MapsBeingDrawn.empty());
    // A view of itself ends the same way.
    const int32_t mirror = Interface();
    ViewOf(mirror, mirror);
    ASSERT_NO_THROW(DrawScreen(mirror));
    EXPECT_EQ(drawings.size(), 1u);
}

// All maps in the chain differ, so the rule against repeats cannot end it; only the bound can. The
// chain has one map more than the bound, and that last one must stay undrawn.
TEST_F(NestedViews, NestingStopsAtItsBound) {
    // Interfaces each showing the next, one more than the bound allows.
    std::vector<int32_t> chain;
    for (size_t i = 0; i <= MaxNestedDrawings; ++i) chain.push_back(Interface());
    for (size_t i = 0; i + 1 < chain.size(); ++i) ViewOf(chain[i], chain[i + 1], 1, 1, 700, 500);
    ASSERT_NO_THROW(DrawScreen(chain[0]));
    ASSERT_EQ(drawings.size(), MaxNestedDrawings);
    for (size_t i = 0; i < MaxNestedDrawings; ++i) EXPECT_EQ(drawings[i].map, chain[i]) << i;
    EXPECT_EQ(stacks.back().size(), MaxNestedDrawings);
    EXPECT_TRUE(MapsBeingDrawn.empty());
}

// The error passes through both drawings, and each must take its map off the stack. A map left
// there would count as still being drawn and be skipped in the frames that follow, which the
// second drawing checks.
TEST_F(NestedViews, ADrawingThatRaisesLeavesNoMapBehindOnTheStack) {
    const int32_t hud = Interface(), map = Map();
    ViewOf(hud, map);
    failOn = map;
    EXPECT_THROW(DrawScreen(hud), Error);
    EXPECT_TRUE(MapsBeingDrawn.empty());
    // The next frame draws both again.
    failOn = -2;
    DrawScreen(hud);
    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_EQ(drawings[1].map, map);
}

}  // namespace
}  // namespace tk::test
