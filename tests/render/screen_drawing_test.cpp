/*
 * Checks where interface fields land for a given view, which number identifies an object when
 * picking, and how the full-screen overlay and the logo are drawn. The functions take part of
 * their input from globals such as PlayingFlag, Maps, CheatHitTestView and LogoTexture, so each
 * test sets the ones it needs before calling. Field rectangles and picking numbers are compared as
 * returned values, while the overlay and the logo are read back from the recording device. Tests
 * that draw in a loop clear the recorded calls first, so that each case sees its own.
 */
#include "engine/render/screen_drawing.h"

#include "render_fixture.h"

#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/world/view_clamp.h"

#include <gtest/gtest.h>

#include <limits>

namespace tk {
namespace {

class ScreenDrawingTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // The recording device is only 64 x 32, so the expected overlay and logo corners can come
        // only from these two values.
        ScreenWidth = 640;
        ScreenHeight = 480;
    }
};

// The field's anchoring and the view; the game's design size is 800 x 600.
struct FieldCase {
    const char* name;
    // Bits as the cases use them: 1 left, 2 top, 4 right, 8 bottom, and 16 for a field that has
    // grown since loading.
    int32_t edgeFlags;
    uint8_t alignH, alignV;
    // The load size differs from the current size only in the grown cases, where the difference,
    // 20 or 10, is shared out by the alignment.
    int32_t width, height, loadWidth, loadHeight;
    int32_t viewX, viewY, viewWidth, viewHeight;
    FieldRect expected;
};

// With alignments 0 to 2, Left is X less OffsetX, less half the width when centred or all of it
// when right-aligned; Top works alike. For the unanchored view 200 wider, OffsetX is -100 and Left
// 100 + 100 = 200. A view of 801 gives -0.5, rounded down to -1, hence 101. Stretching scales with
// the view: 80 * 1000 / 800 = 100.
TEST_F(ScreenDrawingTest, FieldRectFollowsTheAnchoringForTheViewSize) {
    const FieldCase cases[] = {
        {"design-sized view", 0, 0, 0, 80, 20, 80, 20, 0, 0, 800, 600, {100, 50, 0, 0, 80, 20}},
        {"unanchored, 200 wider", 0, 0, 0, 80, 20, 80, 20, 0, 0, 1000, 600, {200, 50, -100, 0, 80, 20}},
        {"unanchored moves with the view", 0, 0, 0, 80, 20, 80, 20, 30, 10, 1000, 600, {230, 60, -130, -10, 80, 20}},
        {"unanchored, odd growth rounds down", 0, 0, 0, 80, 20, 80, 20, 0, 0, 801, 600, {101, 50, -1, 0, 80, 20}},
        {"right-anchored, 200 wider", 4, 0, 0, 80, 20, 80, 20, 30, 0, 1000, 600, {300, 50, -200, 0, 80, 20}},
        {"left-anchored ignores the view", 1, 0, 0, 80, 20, 80, 20, 30, 10, 1000, 600, {100, 60, 0, -10, 80, 20}},
        {"both edges stretch", 5, 0, 0, 80, 20, 80, 20, 0, 0, 1000, 600, {100, 50, 0, 0, 100, 20}},
        {"both edges, centred", 5, 1, 0, 80, 20, 80, 20, 0, 0, 1000, 600, {150, 50, -100, 0, 100, 20}},
        {"both edges, right-aligned", 5, 2, 0, 80, 20, 80, 20, 0, 0, 1000, 600, {200, 50, -200, 0, 100, 20}},
        {"bottom-anchored, 100 taller", 8, 0, 0, 80, 20, 80, 20, 0, 0, 800, 700, {100, 150, 0, -100, 80, 20}},
        {"top and bottom stretch", 10, 0, 0, 80, 20, 80, 20, 0, 0, 800, 900, {100, 50, 0, 0, 80, 30}},
        {"left, grown, right-aligned", 17, 2, 0, 80, 20, 60, 20, 0, 0, 800, 600, {40, 50, -20, 0, 80, 20}},
        {"left, grown, centred", 17, 1, 0, 80, 20, 60, 20, 0, 0, 800, 600, {70, 50, -10, 0, 80, 20}},
        {"left, grown, left-aligned", 17, 0, 0, 80, 20, 60, 20, 0, 0, 800, 600, {100, 50, 0, 0, 80, 20}},
        {"right, grown, left-aligned", 20, 0, 0, 80, 20, 60, 20, 0, 0, 1000, 600, {280, 50, -180, 0, 80, 20}},
        {"right, grown, centred", 20, 1, 0, 80, 20, 60, 20, 0, 0, 1000, 600, {250, 50, -190, 0, 80, 20}},
        {"right, grown, right-aligned", 20, 2, 0, 80, 20, 60, 20, 0, 0, 1000, 600, {220, 50, -200, 0, 80, 20}},
        {"bottom, grown, top-aligned", 24, 0, 0, 80, 30, 80, 20, 0, 0, 800, 600, {100, 40, 0, 10, 80, 30}},
        {"centred, half to even (59.5)", 0, 1, 1, 81, 21, 81, 21, 0, 0, 800, 600, {60, 40, 0, 0, 81, 21}},
        {"centred, half to even (58.5)", 0, 1, 1, 83, 23, 83, 23, 0, 0, 800, 600, {58, 38, 0, 0, 83, 23}},
        {"an alignment of 3 keeps the caller's edges", 0, 3, 3, 80, 20, 80, 20, 0, 0, 800, 600, {-7, -9, 0, 0, 80, 20}},
    };
    // The anchoring applies only while playing; the editor takes another path, tested below.
    PlayingFlag = true;
    Maps.Append();
    for (const FieldCase& c : cases) {
        InterfaceField field;
        field.X = 100, field.Y = 50;
        field.EdgeFlags = c.edgeFlags;
        field.AlignH = c.alignH, field.AlignV = c.alignV;
        field.Width = c.width, field.FittedHeight = c.height;
        field.LoadWidth = c.loadWidth, field.LoadHeight = c.loadHeight;
        // The tested field stands second, behind a default one, so a wrong index would give a
        // different rectangle.
        Maps[0].Fields = {InterfaceField{}, field};
        // The odd starting edges show what is written. An alignment of 3 leaves -7 and -9 in
        // place, while the offsets and the size are still filled in.
        FieldRect rect{-7, -9, 1, 1, 1, 1};
        GetFieldRect(0, 1, c.viewX, c.viewY, c.viewWidth, c.viewHeight, rect);
        const FieldRect& e = c.expected;
        EXPECT_EQ(rect.Left, e.Left) << c.name;
        EXPECT_EQ(rect.Top, e.Top) << c.name;
        EXPECT_EQ(rect.OffsetX, e.OffsetX) << c.name;
        EXPECT_EQ(rect.OffsetY, e.OffsetY) << c.name;
        EXPECT_EQ(rect.Width, e.Width) << c.name;
        EXPECT_EQ(rect.Height, e.Height) << c.name;
    }
}

TEST_F(ScreenDrawingTest, FieldRectInTheEditorTakesTheViewOrigin) {
    PlayingFlag = false;
    // In the editor the offset is this origin itself, so Left is 100 - 12 = 88 and Top 50 - 34 =
    // 16. The view of 1000 passed below would move a right-anchored field by 200 in the player.
    ViewOriginRounded = {12, 34, 0};
    Maps.Append();
    InterfaceField field;
    field.X = 100, field.Y = 50, field.Width = 80, field.FittedHeight = 20;
    field.EdgeFlags = 4;  // the anchoring is the player's only
    Maps[0].Fields = {field};
    FieldRect rect;
    GetFieldRect(0, 0, 0, 0, 1000, 600, rect);
    EXPECT_EQ(rect.OffsetX, 12);
    EXPECT_EQ(rect.OffsetY, 34);
    EXPECT_EQ(rect.Left, 88);
    EXPECT_EQ(rect.Top, 16);
    EXPECT_EQ(rect.Width, 80);
}

// The number is map * 32768 + object + 1, so map 2 and object 5 give 65536 + 6 = 65542. With the
// picking image shown, the object part becomes (object + 1) * 50, which is 150 for object 2.
TEST_F(ScreenDrawingTest, PickingColourWrapsInThirtyTwoBits) {
    struct Case {
        int32_t map, object;
        bool visible;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 0, false, 1},
        {1, 0, false, 32769},
        {2, 5, false, 65542},
        // Bit 16 of the map reaches the sign bit; bit 17 leaves the 32 bits.
        {65536, 0, false, std::numeric_limits<int32_t>::min() + 1},
        {131072, 0, false, 1},
        {-1, 0, false, -32767},
        {0, std::numeric_limits<int32_t>::max(), false, std::numeric_limits<int32_t>::min()},
        // The test-play engine's shown picking image spaces objects by 50.
        {1, 2, true, 32768 + 150},
        {0, 0, true, 50},
    };
    for (const Case& c : cases) {
        // Set in each round, because the flag is global and would otherwise carry over from the
        // case before.
        CheatHitTestView = c.visible;
        EXPECT_EQ(MakePickingColor(c.map, c.object), c.expected) << c.map << ", " << c.object;
    }
}

// A cut draws nothing below 0.5 and the full colour from there on. A fade scales the alpha and
// drops the fraction: 0.25 * 255 = 63.75 gives 0x3F. At 0 a fade still draws, with alpha 0. Kinds
// 0 and -2 draw nothing.
TEST_F(ScreenDrawingTest, OverlaysCutAtHalfAndFadeFromTransparent) {
    struct Case {
        int32_t kind;
        float amount;
        bool drawn;
        uint32_t colour;
    };
    const Case cases[] = {
        {OverlayCut, 0.49f, false, 0}, {OverlayCut, 0.5f, true, 0xFF204060u}, {OverlayCut, 1.0f, true, 0xFF204060u},
        {OverlayFade, 0.0f, true, 0x00204060u}, {OverlayFade, 0.25f, true, 0x3F204060u},
        {OverlayFade, 1.0f, true, 0xFF204060u}, {0, 1.0f, false, 0}, {-2, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        device->ClearCalls();
        DrawScreenOverlay(c.kind, int32_t(0xFF204060u), c.amount);
        const auto draws = device->CallsNamed("DrawPrimitiveUP");
        ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u) << c.kind << " at " << c.amount;
        // LastVertices reports a failure when nothing was drawn, so these cases must end here.
        if (!c.drawn) continue;
        const auto v = LastVertices<ScreenVertex>();
        ASSERT_EQ(v.size(), 4u);
        for (const ScreenVertex& vertex : v) EXPECT_EQ(vertex.diffuse, c.colour) << c.kind << " at " << c.amount;
        // The whole screen: the corners at pixel centres of 0 and the screen size.
        EXPECT_FLOAT_EQ(v[1].x, -0.5f);
        EXPECT_FLOAT_EQ(v[1].y, -0.5f);
        EXPECT_FLOAT_EQ(v[2].x, 639.5f);
        EXPECT_FLOAT_EQ(v[2].y, 479.5f);
        // Untextured.
        const auto textures = device->CallsNamed("SetTexture");
        // Guards the call to back() below. Drawing without a texture means binding null
        // explicitly, not skipping SetTexture.
        ASSERT_FALSE(textures.empty());
        EXPECT_EQ(textures.back().object, nullptr);
    }
}

// Opacity is clamped before it becomes alpha, so -0.5 gives 0 and 2 gives 0xFF. Here 0.5 * 255 =
// 127.5 goes up to 0x80, unlike the overlay's fade, which drops the fraction.
TEST_F(ScreenDrawingTest, LogoOpacityIsHeldToZeroToOne) {
    std::shared_ptr<gfx::Texture> logo;
    // The texture is only 4 x 4, which shows that the drawn size of 512 x 256 does not depend on
    // it. Centring gives (640 - 512) / 2 = 64 and (480 - 256) / 2 = 112, each less half a pixel.
    ASSERT_EQ(RenderDevice->CreateTexture(4, 4, 1, 0, gfx::FormatA8R8G8B8, 0, logo), gfx::Ok);
    LogoTexture = logo;
    const std::pair<float, uint32_t> cases[] = {{-0.5f, 0x00FFFFFFu}, {0.0f, 0x00FFFFFFu}, {0.5f, 0x80FFFFFFu},
                                                {1.0f, 0xFFFFFFFFu}, {2.0f, 0xFFFFFFFFu}};
    for (const auto& [opacity, colour] : cases) {
        device->ClearCalls();
        DrawLogo(opacity);
        const auto v = LastVertices<ScreenVertex>();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v[0].diffuse, colour) << opacity;
        // 512 x 256 in the middle of 640 x 480.
        EXPECT_FLOAT_EQ(v[1].x, 63.5f);
        EXPECT_FLOAT_EQ(v[1].y, 111.5f);
        EXPECT_FLOAT_EQ(v[2].x, 575.5f);
        EXPECT_FLOAT_EQ(v[2].y, 367.5f);
        EXPECT_EQ(device->CallsNamed("SetTexture").back().object, logo.get());
    }
    // Linear filtering and no alpha test only while the logo is drawn.
    EXPECT_EQ(device->GetRenderState(gfx::RsAlphaTestEnable), 1u);
    EXPECT_EQ(device->GetTextureStageState(0, gfx::TssMinFilter), uint32_t(gfx::FilterPoint));
    EXPECT_EQ(device->GetTextureStageState(0, gfx::TssMagFilter), uint32_t(gfx::FilterPoint));
    // The loop clears the calls before each draw, so these belong to the last logo alone. The
    // first must switch the alpha test off, and the state read above shows it on again.
    const auto states = device->CallsNamed("SetRenderState");
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.front().args, (std::vector<uint32_t>{gfx::RsAlphaTestEnable, 0}));
}

}  // namespace
}  // namespace tk
