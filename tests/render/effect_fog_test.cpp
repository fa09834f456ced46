// Effects under fog on the OpenGL device, read back: a projected quad is a
// screen quad, whose fog the device takes from the specular alpha.

#include "render_fixture.h"

#include "engine/render/effect_drawing.h"

#include "platform/gfx/math.h"
#include "platform/gfx/opengl.h"

#include <bit>

namespace tk::test {
namespace {

// The pixels are read back because the fog is worked out by the device and would not show in the
// vertices.
class EffectFog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartHeadlessRenderer(32, 16));
        device = RenderDevice.get();
        device->SetRenderState(gfx::RsLighting, 0);
        device->SetRenderState(gfx::RsZEnable, 0);
        device->SetRenderState(gfx::RsFogEnable, 1);
        device->SetRenderState(gfx::RsFogColor, 0xFF0000FFu);
        device->SetRenderState(gfx::RsFogVertexMode, gfx::FogLinear);
        // Render states are 32-bit integers; a float is passed as its bit pattern.
        device->SetRenderState(gfx::RsFogStart, std::bit_cast<uint32_t>(10.0f));
        device->SetRenderState(gfx::RsFogEnd, std::bit_cast<uint32_t>(30.0f));
        // World units are pixels; depth 20 lies halfway into the fog.
        view.Viewport = {0, 0, 32, 16, 0, 1};
        view.Projection = gfx::MatrixOrthoOffCenterLH(0, 32, 16, 0, 0, 100);
        device->SetTransform(gfx::TransformProjection, view.Projection);
        ASSERT_EQ(device->SetVertexShader(WorldVertexFormat), gfx::Ok);
        ASSERT_EQ(device->Clear(gfx::ClearTarget, 0xFF000000u, 1, 0), gfx::Ok);
        ASSERT_EQ(device->BeginScene(), gfx::Ok);
    }
    void TearDown() override { ResetRenderGlobals(); }

    // A red 6 x 6 frame of the kind at (x, 8, 20).
    void DrawRed(uint8_t kind, uint8_t drawingMode, float x, int32_t specular) {
        // The frame has no texture, so red comes from the key alone. Six pixels wide about x,
        // quads at 4, 12, 20 and 28 do not touch: the first covers 1 to 7, the second 9 to 15.
        Effect effect;
        EffectFrame frame;
        frame.Width = 6;
        frame.Height = 6;
        frame.TilesPerRow = 1;
        frame.TilesPerColumn = 1;
        frame.FrameCount = 1;
        frame.Mode = kind;
        frame.DrawingMode = drawingMode;
        effect.Graphics = {frame};
        EffectKey key;
        key.Color = int32_t(0xFFFF0000u);
        effect.Timeline = {{key}};
        EffectPlacement placement;
        placement.X = x;
        placement.Y = 8;
        placement.Z = 20;
        placement.Specular = specular;
        std::vector<EffectLayerState> emitters(1);
        DrawEffect(effect, 0, emitters, view, placement);
    }

    // Ends the scene the set-up began, so it is called once, after the last draw.
    gfx::Image Read() {
        device->EndScene();
        gfx::Image image;
        EXPECT_EQ(device->ReadBackBuffer(image), gfx::Ok);
        return image;
    }

    gfx::Device* device = nullptr;
    ViewTransform view;
};

// Linear fog leaves (30 - 20) / (30 - 10) = 0.5 of the colour at depth 20, so the world quad is
// half red and half fog blue, about 128 each. The projected quads lie at the same depth, yet their
// result follows the specular alpha, or is plain red when unlit.
TEST_F(EffectFog, AProjectedQuadIsFoggedByItsSpecularAlphaNotItsDepth) {
    DrawRed(EffectWorldQuad, 0, 4, 0);
    DrawRed(EffectProjectedQuad, 0, 12, 0);
    DrawRed(EffectProjectedQuad, 0, 20, int32_t(0xFF000000u));
    DrawRed(EffectProjectedQuad, EffectFrameUnlit, 28, 0);
    const gfx::Image image = Read();
    const uint32_t half = image.At(4, 8);
    EXPECT_NEAR(int((half >> 16) & 0xFF), 128, 1) << "the world quad is fogged by its depth";
    EXPECT_NEAR(int(half & 0xFF), 128, 1);
    EXPECT_EQ(image.At(12, 8), 0xFF0000FFu) << "specular alpha 0: wholly fog";
    EXPECT_EQ(image.At(20, 8), 0xFFFF0000u) << "specular alpha 255: no fog";
    EXPECT_EQ(image.At(28, 8), 0xFFFF0000u) << "an unlit frame is drawn without fog";
    // The unlit frame was drawn last and must leave fog on.
    EXPECT_EQ(RenderDevice->GetRenderState(gfx::RsFogEnable), 1u);
}

}  // namespace
}  // namespace tk::test
