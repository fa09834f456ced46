/*
 * Draws small hand-built effects on a recording device and checks the vertices and state calls
 * that the device logged. A test edits the fixture's frame and placement, has OneLayer copy the
 * frame into an effect and hands that to Draw; Quads, StateChanges and Log then read the log back.
 * A change to the frame after OneLayer therefore misses an effect already built, while the
 * placement, the view and the emitter states are passed anew at each Draw. The log grows from draw
 * to draw until it is cleared. Emitter tests also carry particles from one Draw to the next, and
 * rely on the seed and the frame time fixed in the set-up. The particle birth tests at the end
 * call the emitting function directly, without a device.
 */
#include "render_fixture.h"

#include "engine/base/random.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/texture_table.h"

#include "platform/gfx/math.h"

#include <calvix/calvix.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <set>

namespace tk::test {
namespace {

// The part of a screen vertex that tests compare. Equality is exact on the floats, so expected
// values must come out bit for bit; tests whose values pass through a sine, a cosine or a decimal
// fraction compare with a tolerance instead.
struct Corner {
    float x, y, u, v;
    uint32_t diffuse;
    bool operator==(const Corner&) const = default;
};

// Used when a failed check prints its corners. The base is put back to decimal at the end because
// std::hex stays set on the stream.
std::ostream& operator<<(std::ostream& out, const Corner& c) {
    return out << "(" << c.x << ", " << c.y << " uv " << c.u << ", " << c.v << " #" << std::hex << c.diffuse
               << std::dec << ")";
}

// The quad a screen draw of an unturned rectangle gives, in strip order
// (bottom left, top left, bottom right, top right), half a pixel up and left.
std::vector<Corner> ScreenRect(float left, float top, float width, float height, float u1, float v1, float u2,
                               float v2, uint32_t colour) {
    // The shift moves both edges alike, so the size is kept: left 94 and width 32 give 93.5 and
    // 125.5.
    const float l = left - 0.5f, t = top - 0.5f, r = left + width - 0.5f, b = top + height - 0.5f;
    // v2 belongs to the bottom corners. A u1 greater than u2 describes a mirrored cell.
    return {{l, b, u1, v2, colour}, {l, t, u1, v1, colour}, {r, b, u2, v2, colour}, {r, t, u2, v1, colour}};
}

class EffectDrawing : public RecordedDrawing {
protected:
    // The base set-up runs first because the lines below need its device. The log is cleared last,
    // so that a test's log starts with its own draws.
    void SetUp() override {
        RecordedDrawing::SetUp();
        auto texture = std::make_shared<gfx::MemoryTexture>();
        ASSERT_TRUE(texture->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        // Taken before the pointer is moved into the texture table. Tests only compare its
        // address.
        picture = texture.get();
        // Blending and depth writing start from known values, so that a test can see a drawing
        // change them and then put these same values back.
        ASSERT_EQ(RenderDevice->SetRenderState(gfx::RsDestBlend, gfx::BlendInvSrcAlpha), gfx::Ok);
        ASSERT_EQ(RenderDevice->SetRenderState(gfx::RsZWriteEnable, 1), gfx::Ok);
        frame.Picture.tgKind = calvix::GraphicPicture;
        frame.Picture.tgTexture = AddTexture(std::move(texture));
        frame.Width = 32;
        frame.Height = 16;
        // Four columns and two rows: a cell spans 0.25 in u and 0.5 in v. At 100 ms a cell, clock
        // 250 falls in cell 2 and clock 800 is back at cell 0.
        frame.TilesPerRow = 4;
        frame.TilesPerColumn = 2;
        frame.FrameCount = 8;
        frame.FrameDuration = 100;
        frame.Mode = EffectWorldQuad;
        placement.Space = EffectOnScreen;
        placement.X = 100;
        placement.Y = 50;
        SeedRandom(36);
        // The time by which emitters advance at each draw; the particle counts and movements below
        // are worked out from these 10 ms.
        FrameElapsed = 10;
        device->ClearCalls();
    }

    // Colour -1 is 0xFFFFFFFF, opaque white, which leaves the colours it is combined with
    // unchanged.
    static EffectKey Key(int32_t x, int32_t y, int32_t colour = -1) {
        EffectKey key;
        key.X = x;
        key.Y = y;
        key.Color = colour;
        return key;
    }

    // An effect of the frame with one layer, one key per step.
    Effect OneLayer(std::vector<EffectKey> steps) const {
        Effect effect;
        effect.Graphics = {frame};
        effect.SequenceFrameDuration = 100;
        // The timeline is a list of steps and each step a list of keys, one per layer; here each
        // step holds a single key.
        for (const EffectKey& key : steps) effect.Timeline.push_back({key});
        return effect;
    }

    // The emitter states are the fixture's own, so particles born in one call are still there in
    // the next.
    void Draw(const Effect& effect, int32_t clock) { DrawEffect(effect, clock, emitters, view, placement); }

    // One entry per draw call, in the order drawn. The bytes are read as screen vertices, so this
    // suits only draws made on the screen; world draws are read as WorldVertex by their own tests.
    std::vector<std::vector<Corner>> Quads() const {
        std::vector<std::vector<Corner>> quads;
        for (const gfx::RecordedCall& call : device->CallsNamed("DrawPrimitiveUP")) {
            std::vector<ScreenVertex> v(call.data.size() / sizeof(ScreenVertex));
            std::memcpy(v.data(), call.data.data(), v.size() * sizeof(ScreenVertex));
            std::vector<Corner> corners;
            for (const ScreenVertex& s : v) corners.push_back({s.x, s.y, s.u, s.v, s.diffuse});
            quads.push_back(corners);
        }
        return quads;
    }

    // The render-state changes of the log, as state, value pairs.
    std::vector<std::pair<uint32_t, uint32_t>> StateChanges(uint32_t state) const {
        std::vector<std::pair<uint32_t, uint32_t>> changes;
        for (const gfx::RecordedCall& call : device->CallsNamed("SetRenderState"))
            if (call.args[0] == state) changes.emplace_back(call.args[0], call.args[1]);
        return changes;
    }

    // The names of the calls, with the render state or shader they set.
    std::vector<std::string> Log() const {
        std::vector<std::string> names;
        for (const gfx::RecordedCall& call : device->Calls()) {
            std::string name = call.name;
            // Only these calls carry their arguments into the name, giving for example
            // "SetRenderState 20 2". Others, such as SetTexture, appear by name alone, and a test
            // that cares looks at the recorded object.
            if (call.name == "SetRenderState" || call.name == "SetVertexShader" || call.name == "SetPixelShader") {
                for (uint32_t a : call.args) name += " " + std::to_string(a);
            }
            names.push_back(name);
        }
        return names;
    }

    EffectFrame frame;
    gfx::Texture* picture = nullptr;
    EffectPlacement placement;
    // One state, for the one layer that OneLayer builds.
    std::vector<EffectLayerState> emitters{1};
    ViewTransform view;
};

// The cell runs on with the clock while offset and colour stay put: with one step there is no
// second key to move towards, but the sheet is still animated.
TEST_F(EffectDrawing, ASingleStepIsDrawnAsItStandsWhateverTheClock) {
    const Effect effect = OneLayer({Key(10, -4, int32_t(0x80FF8040u))});
    Draw(effect, 250);
    Draw(effect, 1250);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    // Centre (110, 46): cell 2 (column 2, row 0), then cell 12 mod 8 = 4 (column 0, row 1).
    EXPECT_EQ(quads[0], ScreenRect(94, 38, 32, 16, 0.5f, 0, 0.75f, 0.5f, 0x80FF8040u));
    EXPECT_EQ(quads[1], ScreenRect(94, 38, 32, 16, 0, 0.5f, 0.25f, 1, 0x80FF8040u));
    EXPECT_EQ(device->CallsNamed("DrawPrimitiveUP")[0].object, picture);
}

// The offsets are picked to pin down the rounding. Rounding halves up would give 3 and 2, cutting
// them off 2 and 1; only halves to even gives 2 and 2.
TEST_F(EffectDrawing, TwoStepsInterpolateOffsetsHalvesToEvenAndWrapToTheFirst) {
    const Effect effect = OneLayer({Key(0, 0, int32_t(0xFF000000u)), Key(5, 3, int32_t(0xFFFFFFFFu))});
    // Clock 150: halfway from step 1 back to step 0: 2.5 -> 2, 1.5 -> 2.
    Draw(effect, 150);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    // The colour runs the same way as the offset, from the white of step 1 towards the black of
    // step 0, and is half way there.
    const uint32_t grey = uint32_t(calvix::ColorLerp(int32_t(0xFFFFFFFFu), int32_t(0xFF000000u), 0.5f));
    EXPECT_EQ(quads[0], ScreenRect(102 - 16, 52 - 8, 32, 16, 0.25f, 0, 0.5f, 0.5f, grey));
}

// The layer's colour always takes part; the effect's colour and the light join in when they are
// not -1, and the light is left out for an unlit frame. The expected values nest the calls as
// colour, light, layer, since products cut back to 8 bits can depend on the order.
TEST_F(EffectDrawing, ColourAndLightCombineUnlessTheFrameIsUnlit) {
    const int32_t layer = int32_t(0xFF8080FFu), colour = int32_t(0xFF00FF80u), light = int32_t(0xFF404040u);
    struct Case {
        int32_t colour, light;
        uint8_t mode;
        int32_t expected;
    } cases[] = {
        {-1, -1, 0, layer},
        {colour, -1, 0, calvix::ColorModulate(colour, layer)},
        {-1, light, 0, calvix::ColorModulate(light, layer)},
        {colour, light, 0, calvix::ColorModulate(calvix::ColorModulate(colour, light), layer)},
        {colour, light, EffectFrameUnlit, calvix::ColorModulate(colour, layer)},
        {-1, light, EffectFrameUnlit, layer},
    };
    for (const Case& c : cases) {
        // Set before OneLayer copies the frame a few lines down.
        frame.DrawingMode = c.mode;
        placement.Color = c.colour;
        placement.Light = c.light;
        device->ClearCalls();
        Draw(OneLayer({Key(0, 0, layer)}), 0);
        ASSERT_EQ(Quads().size(), 1u);
        EXPECT_EQ(Quads()[0][0].diffuse, uint32_t(c.expected)) << c.colour << " " << c.light << " " << int(c.mode);
    }
}

// Both turns are quarter turns, about x and about z, because these do not commute. Laying the quad
// over about x first and turning it about z next leaves it edge on: its x stays at 100 and its y
// runs 16 to either side of 50.
TEST_F(EffectDrawing, TheLayerRotationComesFirstThenTheEffectsTurn) {
    const float quarter = std::numbers::pi_v<float> / 2;
    EffectKey key = Key(0, 0);
    // A unit quaternion holds the sine of half the angle along its axis and the cosine of half the
    // angle as its last part.
    const float s = std::sin(quarter / 2), c = std::cos(quarter / 2);
    key.Rotation = {s, 0, 0, c};  // a quarter turn about x
    placement.Angle = quarter;
    Draw(OneLayer({key}), 0);
    const gfx::Matrix layerThenTurn = gfx::MatrixMultiply(gfx::MatrixRotationX(quarter), gfx::MatrixRotationZ(quarter));
    const gfx::Matrix turnThenLayer = gfx::MatrixMultiply(gfx::MatrixRotationZ(quarter), gfx::MatrixRotationX(quarter));
    // Without this guard the test could pass with the turns taken in either order. The element is
    // 1 in size for one order and 0 for the other.
    ASSERT_GT(std::abs(layerThenTurn(0, 1) - turnThenLayer(0, 1)), 0.5f) << "the two orders must differ here";
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    const gfx::Matrix& m = layerThenTurn;
    // The corners of the 32 x 16 quad about its centre, in strip order.
    const float offsets[4][2] = {{-16, 8}, {-16, -8}, {16, 8}, {16, -8}};
    for (size_t i = 0; i < 4; ++i) {
        const float ox = offsets[i][0], oy = offsets[i][1];
        // Points are row vectors multiplied from the left, so x takes column 0 of the matrix and
        // the left factor of MatrixMultiply acts first. The half pixel comes off after the turn.
        EXPECT_NEAR(quads[0][i].x, 100 + ox * m(0, 0) + oy * m(1, 0) - 0.5f, 1e-3) << i;
        EXPECT_NEAR(quads[0][i].y, 50 + ox * m(0, 1) + oy * m(1, 1) - 0.5f, 1e-3) << i;
    }
}

// A duration of zero cannot divide the clock, so the cell stays the first at each of the three
// clocks.
TEST_F(EffectDrawing, ACellDurationOfZeroShowsTheFirstCell) {
    frame.FrameDuration = 0;
    const Effect effect = OneLayer({Key(0, 0)});
    for (int32_t clock : {0, 130, 99999}) Draw(effect, clock);
    for (const auto& quad : Quads()) EXPECT_EQ(quad, ScreenRect(84, 42, 32, 16, 0, 0, 0.25f, 0.5f, 0xFFFFFFFFu));
    // The loop above would pass over an empty list, so the number of draws is checked as well.
    EXPECT_EQ(Quads().size(), 3u);
}

// A sheet of one cell spans u from 0 to 1, and the flip swaps the two ends. Only the x offset
// changes sign; y stays 4.
TEST_F(EffectDrawing, AFlipWithOneColumnMirrorsTheCellAndTheOffset) {
    frame.TilesPerRow = 1;
    frame.TilesPerColumn = 1;
    frame.FrameCount = 1;
    placement.FlipX = true;
    Draw(OneLayer({Key(10, 4)}), 0);
    ASSERT_EQ(Quads().size(), 1u);
    // x' = -10: centre (90, 54); u runs from 1 to 0.
    EXPECT_EQ(Quads()[0], ScreenRect(74, 46, 32, 16, 1, 0, 0, 1, 0xFFFFFFFFu));
}

// Covers the divisors that may be zero: the step length, and the columns and rows of the sheet.
TEST_F(EffectDrawing, NothingToDivideByDrawsTheFirstStepOrNothing) {
    // No step length: step 0 as it stands, at any clock.
    Effect effect = OneLayer({Key(0, 0), Key(20, 20)});
    effect.SequenceFrameDuration = 0;
    // The cell duration is still 100, so clock 170 shows cell 1, from u 0.25, even though the
    // timeline stands still at step 0.
    Draw(effect, 170);
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_EQ(Quads()[0], ScreenRect(84, 42, 32, 16, 0.25f, 0, 0.5f, 0.5f, 0xFFFFFFFFu));
    // A sheet of no columns or no rows has no cell to show.
    device->ClearCalls();
    frame.TilesPerRow = 0;
    Draw(OneLayer({Key(0, 0)}), 0);
    // Columns are put back, so that the missing rows alone must stop the second draw.
    frame.TilesPerRow = 4;
    frame.TilesPerColumn = 0;
    Draw(OneLayer({Key(0, 0)}), 0);
    EXPECT_TRUE(Quads().empty());
}

// The exact order matters: the blend changes before the draw and returns afterwards to the value 6
// that the set-up gave it.
TEST_F(EffectDrawing, AdditiveFramesSetDestinationBlendOneAndPutItBack) {
    frame.DrawingMode = EffectFrameAdditive;
    Draw(OneLayer({Key(0, 0)}), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetRenderState 20 2", "SetTexture", "DrawPrimitiveUP",
                                               "SetRenderState 20 6"}));
    device->ClearCalls();
    PickingMode = true;
    Draw(OneLayer({Key(0, 0)}), 0);
    EXPECT_TRUE(StateChanges(gfx::RsDestBlend).empty()) << "picking colours are drawn as they are";
}

// The draw fails because the scene has been ended, and raises an Error on the way out. The blend
// must be put back on that path too, or later draws would go on adding.
TEST_F(EffectDrawing, AFailingDrawStillPutsTheBlendBack) {
    frame.DrawingMode = EffectFrameAdditive;
    ASSERT_EQ(RenderDevice->EndScene(), gfx::Ok);
    EXPECT_THROW(Draw(OneLayer({Key(0, 0)}), 0), Error);
    EXPECT_EQ(RenderDevice->GetRenderState(gfx::RsDestBlend), uint32_t(gfx::BlendInvSrcAlpha));
}

// A projected quad takes its place from the view and projection but is drawn with screen vertices,
// so Quads can read it.
class ProjectedEffect : public EffectDrawing {
protected:
    void SetUp() override {
        EffectDrawing::SetUp();
        // World units are pixels of the 64 x 32 screen.
        view.Viewport = {0, 0, 64, 32, 0, 1};
        // Left 0, right 64, bottom 32, top 0: y runs downwards as on the screen, and world point
        // (20, 10) lands on pixel (20, 10).
        view.Projection = gfx::MatrixOrthoOffCenterLH(0, 64, 32, 0, 0, 100);
        placement.Space = EffectInWorld;
        placement.X = 20;
        placement.Y = 10;
        placement.Z = 5;
        frame.Mode = EffectProjectedQuad;
        // The world format and the fog are switched on beforehand, so that the drawing has
        // something to change and put back.
        ASSERT_EQ(RenderDevice->SetVertexShader(WorldVertexFormat), gfx::Ok);
        ASSERT_EQ(RenderDevice->SetRenderState(gfx::RsFogEnable, 1), gfx::Ok);
        device->ClearCalls();
    }
};

// The zoom of 2 doubles the 32 x 16 frame but not its position, giving left 20 - 32 = -12 and top
// 10 - 16 = -6.
TEST_F(ProjectedEffect, DrawsAScreenQuadWithoutPixelShaderScaledByTheZoomThenPutsTheShadersBack) {
    ViewZoom = 2;
    Draw(OneLayer({Key(0, 0)}), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetVertexShader 452", "SetPixelShader 0", "SetTexture",
                                               "DrawPrimitiveUP", "SetVertexShader 450", "SetPixelShader 0"}));
    ASSERT_EQ(Quads().size(), 1u);
    // Centre (20, 10) on the screen; 64 x 32 about it.
    EXPECT_EQ(Quads()[0], ScreenRect(-12, -6, 64, 32, 0, 0, 0.25f, 0.5f, 0xFFFFFFFFu));
    EXPECT_EQ(RenderDevice->GetVertexShader(), uint32_t(WorldVertexFormat));
}

// The unlit frame turns fog off and on again around its draw; the lit one must not touch the state
// at all. The log is cleared in between, or the first pair would still be found.
TEST_F(ProjectedEffect, AnUnlitFrameIsDrawnWithoutFogALitOneUnderIt) {
    frame.DrawingMode = EffectFrameUnlit;
    Draw(OneLayer({Key(0, 0)}), 0);
    EXPECT_EQ(StateChanges(gfx::RsFogEnable),
              (std::vector<std::pair<uint32_t, uint32_t>>{{gfx::RsFogEnable, 0}, {gfx::RsFogEnable, 1}}));
    device->ClearCalls();
    frame.DrawingMode = 0;
    Draw(OneLayer({Key(0, 0)}), 0);
    EXPECT_TRUE(StateChanges(gfx::RsFogEnable).empty());
}

// A world frame in world space: each corner's position, to a rounding's width.
class WorldEffect : public EffectDrawing {
protected:
    void SetUp() override {
        EffectDrawing::SetUp();
        placement.Space = EffectInWorld;
        placement.X = 100;
        placement.Y = 50;
        placement.Z = 8;
        ASSERT_EQ(RenderDevice->SetVertexShader(WorldVertexFormat), gfx::Ok);
        device->ClearCalls();
    }

    // Each row is x, y, z, u, v of one corner in strip order. Exactly one draw must be in the log,
    // so a test that draws twice clears it in between.
    void ExpectCorners(const std::array<std::array<float, 5>, 4>& expected) const {
        const auto calls = device->CallsNamed("DrawPrimitiveUP");
        ASSERT_EQ(calls.size(), 1u);
        std::vector<WorldVertex> v(4);
        // Checked before the copy, which reads four whole vertices.
        ASSERT_EQ(calls[0].data.size(), 4 * sizeof(WorldVertex));
        std::memcpy(v.data(), calls[0].data.data(), 4 * sizeof(WorldVertex));
        for (size_t i = 0; i < 4; ++i) {
            const std::array<float, 5> got{v[i].x, v[i].y, v[i].z, v[i].u, v[i].v};
            for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(got[k], expected[i][k], 1e-3) << "corner " << i << " value " << k;
        }
    }
};

// The bottom left corner, at (-16, 8) from the centre, turns to (-8, -16) and lands on (92, 44).
// The flat drawing keeps the turned x and y but takes the placement's height 8 alone, without the
// key's 4.
TEST_F(WorldEffect, TheAngleTurnsTheOffsetsAndTheQuadAndAFlatDrawingDropsTheHeight) {
    EffectKey key = Key(10, 0);
    key.Z = 4;
    placement.Angle = std::numbers::pi_v<float> / 2;
    Draw(OneLayer({key}), 0);
    // Offset (10, 0, 4) turned to (0, 10, 4): centre (100, 60, 12), the quad a quarter turn round.
    ExpectCorners({{{92, 44, 12, 0, 0.5f}, {108, 44, 12, 0, 0}, {92, 76, 12, 0.25f, 0.5f}, {108, 76, 12, 0.25f, 0}}});
    device->ClearCalls();
    placement.Space = EffectInWorldFlat;
    Draw(OneLayer({key}), 0);
    ExpectCorners({{{92, 44, 8, 0, 0.5f}, {108, 44, 8, 0, 0}, {92, 76, 8, 0.25f, 0.5f}, {108, 76, 8, 0.25f, 0}}});
}

// The frame's depth of 16 becomes its height: y stays 50 and z runs 8 either way from 12.
TEST_F(WorldEffect, AnUprightQuadStandsAtTheCentreWithItsTopEdgeHalfADepthAbove) {
    EffectKey key = Key(0, 0);
    key.Z = 4;
    placement.Upright = true;
    Draw(OneLayer({key}), 0);
    // Centre (100, 50, 12), 32 wide and 16 deep: from height 4 up to 20.
    ExpectCorners({{{84, 50, 4, 0, 0.5f}, {84, 50, 20, 0, 0}, {116, 50, 4, 0.25f, 0.5f}, {116, 50, 20, 0.25f, 0}}});
}

// An emitter frame: every particle the same, so that only the counts and
// slots tell them apart.
class EmitterDrawing : public EffectDrawing {
protected:
    void SetUp() override {
        EffectDrawing::SetUp();
        frame.Mode = EffectEmitter;
        // Ranges with equal ends take the chance out. A birth every 10 ms against draws 10 ms
        // apart gives one birth per call, and a life of 25 ms lasts for two draws.
        frame.ParticleLifetime = {25, 25};
        frame.EmissionInterval = {10, 10};
        frame.StartSize = {1, 1};
        frame.StartColors = {-1, -1};
        frame.EndColors = {-1, -1};
        // Built after the frame is complete. A test that changes the frame must build the effect
        // again.
        effect = OneLayer({Key(0, 0)});
    }

    // Draws once and answers how many particles were drawn.
    size_t DrawCounting(int32_t clock = 0) {
        device->ClearCalls();
        Draw(effect, clock);
        return device->CallsNamed("DrawPrimitiveUP").size();
    }

    Effect effect;
};

// A particle's life goes 25, 15, 5 and is then over, so each is drawn in two calls and the counts
// add up to 6. The limit counts births, not the living: once three are born, none replaces the
// dead.
TEST_F(EmitterDrawing, ALimitOfThreeStopsAfterThreeBirthsAndDeadSlotsAreReused) {
    emitters[0].ParticleLimit = 3;
    std::vector<size_t> drawn;
    for (int i = 0; i < 7; ++i) drawn.push_back(DrawCounting());
    // Born in calls 1 to 3 (drawn from the call after), each lives 25 ms.
    EXPECT_EQ(drawn, (std::vector<size_t>{0, 1, 2, 2, 1, 0, 0}));
    EXPECT_EQ(emitters[0].EmittedCount, 3);
    EXPECT_EQ(emitters[0].Particles.size(), 3u);
}

// From the fourth call on, one particle dies in each call before the next is born and takes its
// slot. Two are drawn and one is newborn, which makes three slots.
TEST_F(EmitterDrawing, WithoutALimitOneIsBornPerIntervalInTheSlotsOfTheDead) {
    std::vector<size_t> drawn;
    for (int i = 0; i < 20; ++i) drawn.push_back(DrawCounting());
    EXPECT_EQ(emitters[0].EmittedCount, 20);
    EXPECT_EQ(emitters[0].Particles.size(), 3u) << "the list grows only while every slot is alive";
    EXPECT_EQ(drawn.back(), 2u);
}

// Size and colour are drawn from real ranges here, so that a mix-up of particles would show. A
// life of 200 ms outlasts the draws, so none of the five dies.
TEST_F(EmitterDrawing, APausedEmitterDrawsItsParticlesFrozen) {
    frame.StartSize = {0.5f, 2.0f};
    frame.SizeChange = {0.5f, 1.0f};
    frame.StartColors = {int32_t(0xFFFF0000u), int32_t(0xFF0000FFu)};
    frame.ParticleLifetime = {200, 200};
    effect = OneLayer({Key(0, 0)});
    for (int i = 0; i < 5; ++i) DrawCounting(i * 10);
    placement.Advance = false;
    const std::vector<EffectLayerState> before = emitters;
    // The fifth, born in the last advancing call, is drawn from now on too.
    ASSERT_EQ(DrawCounting(50), 5u);
    // Clocks 50 and 60 both lie within the first 100 ms, so the clock gives no reason for another
    // cell.
    const auto first = Quads();
    ASSERT_EQ(DrawCounting(60), 5u);
    EXPECT_EQ(Quads(), first);
    EXPECT_NE(first[0], first[1]) << "each particle at its own size and colour";
    EXPECT_EQ(emitters[0].Particles.size(), before[0].Particles.size());
    EXPECT_EQ(emitters[0].EmittedCount, before[0].EmittedCount);
    EXPECT_EQ(emitters[0].NextParticleTime, before[0].NextParticleTime);
    for (size_t i = 0; i < before[0].Particles.size(); ++i)
        EXPECT_EQ(emitters[0].Particles[i].LifeLeft, before[0].Particles[i].LifeLeft);
}

// The first call only gives birth, the second draws. With depth writes left on, a particle could
// hide others drawn after it.
TEST_F(EmitterDrawing, ParticlesTurnDepthWritesOffAndBackOn) {
    DrawCounting();
    ASSERT_EQ(DrawCounting(), 1u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetTexture", "SetRenderState 14 0", "DrawPrimitiveUP",
                                               "SetRenderState 14 1"}));
    EXPECT_EQ(device->CallsNamed("SetTexture")[0].object, picture);
}

// The particle ages before it moves: the velocity at t = 0.1 is 0.5 + 0.1 x 0.5 = 0.55, and 10 ms
// of it give 5.5. Moving first would give 5.
TEST_F(EmitterDrawing, AParticleAgesAndMovesByItsVelocityOnTheScreen) {
    // The six values are a lowest and a highest speed for each of x, y and z.
    frame.StartSpeed = {0.5f, 0.5f, -0.2f, -0.2f, 0, 0};
    frame.SpeedChange = {0.5f, 0.5f, 0, 0, 0, 0};
    frame.ParticleLifetime = {100, 100};
    frame.StartColors = {int32_t(0xFF000000u), int32_t(0xFF000000u)};
    frame.EndColors = {int32_t(0xFFFFFFFFu), int32_t(0xFFFFFFFFu)};
    effect = OneLayer({Key(0, 0)});
    DrawCounting();
    ASSERT_EQ(DrawCounting(), 1u);
    // After 10 of 100 ms: t = 0.1, velocity x 0.55, so x moved 5.5, y -2.
    const float t = 0.1f;
    const uint32_t colour = uint32_t(calvix::ColorLerp(int32_t(0xFF000000u), int32_t(0xFFFFFFFFu), t));
    const auto expected = ScreenRect(100 + 5.5f - 16, 50 - 2 - 8, 32, 16, 0, 0, 0.25f, 0.5f, colour);
    const auto drawn = Quads()[0];
    ASSERT_EQ(drawn.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(drawn[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(drawn[i].y, expected[i].y, 1e-4) << i;
        EXPECT_EQ(drawn[i].diffuse, expected[i].diffuse) << i;
    }
}

// The scale of 2 acts on both the key's offset and the particle's size. The position is fixed at
// birth, so moving the effect to 300 changes nothing.
TEST_F(EmitterDrawing, ParticlesBornApartFromTheEffectStayWhereTheyWereBorn) {
    frame.RelativeToSource = 0;
    effect = OneLayer({Key(6, 0)});
    placement.ScaleX = 2;
    placement.ScaleY = 2;
    DrawCounting();
    placement.X = 300;  // the effect moves away; its particle stays
    ASSERT_EQ(DrawCounting(), 1u);
    // Born at 100 + 2 x 6 = 112, drawn 64 x 32.
    EXPECT_EQ(Quads()[0], ScreenRect(112 - 32, 50 - 16, 64, 32, 0, 0, 0.25f, 0.5f, 0xFFFFFFFFu));
}

// Each particle is already dead when the next call comes, so its slot is used again and the list
// stays at one while four are born. The speeds are not zero, so any movement would show in X.
TEST_F(EmitterDrawing, ParticlesOfNoLifetimeAreNeverDrawn) {
    frame.ParticleLifetime = {0, 0};
    frame.StartSpeed = {1, 1, 1, 1, 1, 1};
    effect = OneLayer({Key(0, 0)});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(DrawCounting(), 0u);
    EXPECT_EQ(emitters[0].EmittedCount, 4);
    EXPECT_EQ(emitters[0].Particles.size(), 1u);
    EXPECT_EQ(emitters[0].Particles[0].X, 0.0f) << "a particle that never lived never moved";
}

TEST_F(EmitterDrawing, WorldParticlesAreBillboardsFlattenedInAPerspectiveView) {
    placement.Space = EffectInWorld;
    ASSERT_EQ(RenderDevice->SetVertexShader(WorldVertexFormat), gfx::Ok);
    for (const int32_t projection : {0, 1}) {
        // A fresh state for each projection, so that both rounds begin with a birth and then draw
        // one particle.
        emitters.assign(1, EffectLayerState{});
        placement.Projection = projection;
        DrawCounting();
        ASSERT_EQ(DrawCounting(), 1u);
        const auto calls = device->CallsNamed("DrawPrimitiveUP");
        std::vector<WorldVertex> v(4);
        std::memcpy(v.data(), calls[0].data.data(), 4 * sizeof(WorldVertex));
        // The identity view: x spans the width, y the height times k.
        const float k = projection == 0 ? 0.75f : 1.0f;
        EXPECT_FLOAT_EQ(v[1].x, 100 - 16);
        // Corner 1 is the top left, and in the world up means a greater y: 56 with k at 0.75, 58
        // with k at 1.
        EXPECT_FLOAT_EQ(v[1].y, 50 + k * 8);
        EXPECT_FLOAT_EQ(v[0].y, 50 - k * 8);
    }
}

class ParticleBirth : public ::testing::Test {
protected:
    void SetUp() override { SeedRandom(7); }
    EffectFrame frame;
};

// Seeding again with the same number repeats the random draws, so both particles must agree byte
// for byte.
TEST_F(ParticleBirth, ASeededGeneratorGivesTheSameParticleWithinItsRanges) {
    frame.ParticleLifetime = {100, 200};
    frame.StartSize = {1, 2};
    frame.SizeChange = {-0.5f, 0};
    frame.StartSpeed = {-1, 1, 0, 0, 2, 3};
    frame.StartColors = {int32_t(0xFF000000u), int32_t(0xFF0000FFu)};
    EffectParticle first, second;
    EmitEffectParticle(first, frame);
    SeedRandom(7);
    EmitEffectParticle(second, frame);
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
    EXPECT_GE(first.Lifetime, 100);
    EXPECT_LE(first.Lifetime, 200);
    EXPECT_EQ(first.LifeLeft, first.Lifetime);
    EXPECT_GE(first.StartSize, 1.0f);
    // The size change lies between -0.5 and 0 and is added to the size at birth, so a particle can
    // shrink by half a unit at most and cannot grow.
    EXPECT_LE(first.EndSize, first.StartSize);
    EXPECT_GE(first.EndSize, first.StartSize - 0.5f);
    EXPECT_EQ(first.StartVelocityY, 0.0f);
    EXPECT_GE(first.StartVelocityZ, 2.0f);
    // The two ends of the colour range differ only in blue, so the other bytes must come out
    // unchanged.
    EXPECT_EQ(uint32_t(first.StartColor) & 0xFFFFFF00u, 0xFF000000u);
}

// Three axes with a distance give a point on a sphere, two a point on a circle in their plane,
// none the centre itself. An axis without a distance must stay exactly 0.
TEST_F(ParticleBirth, TheSpawnOffsetFollowsTheAxesThatHaveOne) {
    struct Case {
        std::array<float, 6> distance;
        double radius;  // of the point about the effect
        std::array<bool, 3> zero;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, 0, {true, true, true}},
        {{4, 4, 4, 4, 4, 4}, 4, {false, false, false}},
        {{3, 3, 3, 3, 0, 0}, 3, {false, false, true}},
        {{0, 0, 5, 5, 5, 5}, 5, {true, false, false}},
        {{2, 2, 0, 0, 2, 2}, 2, {false, true, false}},
    };
    for (const Case& c : cases) {
        frame.StartDistance = c.distance;
        // The direction is random, so several births are tried for each case.
        for (int i = 0; i < 8; ++i) {
            EffectParticle p;
            EmitEffectParticle(p, frame);
            EXPECT_NEAR(std::sqrt(double(p.X) * p.X + double(p.Y) * p.Y + double(p.Z) * p.Z), c.radius, 1e-4);
            EXPECT_EQ(p.X == 0, c.zero[0]);
            EXPECT_EQ(p.Y == 0, c.zero[1]);
            EXPECT_EQ(p.Z == 0, c.zero[2]);
        }
    }
    // One axis: each component is the offset or its negative, the same sign on all three.
    frame.StartDistance = {0, 0, 0, 0, 6, 6};
    // The values are exactly 6 and -6, so the size of the set counts the directions met.
    std::set<float> seen;
    for (int i = 0; i < 16; ++i) {
        EffectParticle p;
        EmitEffectParticle(p, frame);
        EXPECT_EQ(p.X, 0.0f);
        EXPECT_EQ(std::abs(p.Z), 6.0f);
        seen.insert(p.Z);
    }
    EXPECT_EQ(seen.size(), 2u) << "both directions occur";
}

}  // namespace
}  // namespace tk::test
