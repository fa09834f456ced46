/*
 * Draws quads through the engine's helpers on a headless device and compares the pixels read back
 * with values worked out by hand. The fixture starts the renderer, fixes the render states, clears
 * the target and opens a scene. A test then picks a vertex format or shaders, draws, and calls
 * Read, which closes the scene, so drawing has to come first. Screen quads are placed in pixels,
 * while world quads go through an orthographic view that maps one unit to one pixel. The states
 * live on the shared device, and the renderer's globals are reset after each test.
 */
#include "render_fixture.h"

#include "platform/gfx/math.h"
#include "platform/gfx/opengl.h"

#include <bit>

namespace tk::test {
namespace {

// A 24-bit BMP file of the given ARGB pixels (rows top first; alpha dropped).
Bytes Bmp(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
    // BMP rows are padded to a multiple of four bytes: 6 pixels take 18 bytes and are stored in
    // 20.
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t imageSize = rowBytes * height;
    Bytes b;
    // BMP fields are little-endian, so the low byte goes first; u32 builds on u16 in the same
    // order.
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); };
    b.push_back('B');
    b.push_back('M');
    // The pixels follow a 14-byte file header and a 40-byte info header, hence 54 here and as the
    // pixel offset below.
    u32(54 + imageSize);
    u32(0);
    u32(54);
    u32(40);
    u32(width);
    u32(height);
    u16(1);
    u16(24);
    u32(0);
    u32(imageSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // A positive height means the bottom row is stored first, so a 2-row picture writes row 1,
    // then row 0. Testing before the decrement lets the unsigned counter stop at 0 without
    // wrapping. Each pixel is stored as blue, green, red.
    for (uint32_t row = height; row-- > 0;) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = pixels[row * width + x];
            b.push_back(uint8_t(p));
            b.push_back(uint8_t(p >> 8));
            b.push_back(uint8_t(p >> 16));
        }
        for (uint32_t pad = width * 3; pad < rowBytes; ++pad) b.push_back(0);
    }
    return b;
}

// The renderer's set-up on a headless device of 32 x 16 pixels.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside a helper only returns from that helper; the wrapper makes SetUp
        // stop too, before the device is used.
        ASSERT_NO_FATAL_FAILURE(StartHeadlessRenderer(32, 16));
        ASSERT_TRUE(ShadersInUse);
        device = RenderDevice.get();
        // The drawer's defaults that matter here.
        device->SetRenderState(gfx::RsLighting, 0);
        device->SetRenderState(gfx::RsSrcBlend, gfx::BlendSrcAlpha);
        device->SetRenderState(gfx::RsDestBlend, gfx::BlendInvSrcAlpha);
        device->SetRenderState(gfx::RsAlphaTestEnable, 1);
        // With reference 1 and greater-or-equal, only pixels of alpha 0 are dropped, which is how
        // colour-keyed texels vanish.
        device->SetRenderState(gfx::RsAlphaRef, 1);
        device->SetRenderState(gfx::RsAlphaFunc, gfx::CmpGreaterEqual);
        device->SetTextureStageState(0, gfx::TssAlphaOp, gfx::TopModulate);
        // Tests rely on these values: opaque black as the untouched background, and stencil 0,
        // which differs from the reference 1 of the stencil test.
        ASSERT_EQ(device->Clear(gfx::ClearTarget | gfx::ClearZBuffer | gfx::ClearStencil, 0xFF000000u, 1, 0), gfx::Ok);
        ASSERT_EQ(device->BeginScene(), gfx::Ok);
    }
    void TearDown() override { ResetRenderGlobals(); }

    // Call it once, after the last draw. The check is an EXPECT because a fatal assertion cannot
    // be used in a function that returns a value.
    gfx::Image Read() {
        device->EndScene();
        gfx::Image image;
        EXPECT_EQ(device->ReadBackBuffer(image), gfx::Ok);
        return image;
    }

    // An orthographic view of world x 0..32, y 0..16 (y down) and depths 0 to 100.
    void Orthographic() {
        device->SetTransform(gfx::TransformWorld, gfx::MatrixIdentity());
        device->SetTransform(gfx::TransformView, gfx::MatrixIdentity());
        // Passing bottom 16 and top 0 turns y downwards, as on the screen.
        device->SetTransform(gfx::TransformProjection, gfx::MatrixOrthoOffCenterLH(0, 32, 16, 0, 0, 100));
    }

    static int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

    gfx::Device* device = nullptr;
};

TEST_F(Drawing, AColourKeyedPictureCoversExactlyThePixelsOfTheHalfPixelRule) {
    const uint32_t key = 0xFFFF00FFu;
    const std::vector<uint32_t> picture = {0xFFFF0000u, 0xFF00FF00u, key, 0xFF0000FFu, 0xFFFFFFFFu, key,
                                           0xFF808080u, key,         key, 0xFF00FFFFu, 0xFFFFFF00u, 0xFF102030u};
    const auto texture = CreateTextureFromBytes(Bmp(6, 2, picture), 0, 0, key, 21, 2, 1, 2);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device->SetVertexShader(ScreenVertexFormat), gfx::Ok);
    // x 10.7, width 5.2 covers pixels 10 to 15; y 3, height 2 covers rows 3 and 4.
    DrawScreenQuad(texture, 10.7f, 3.0f, 5.2f, 2.0f, 0, 0, 1, 1, -1, 0);
    const gfx::Image image = Read();
    // Every pixel is compared, so a quad one pixel too wide or shifted fails as well. Six texels
    // lie on six pixels: pixel (14, 3) reads picture[4], white, while (12, 3) reads picture[2],
    // the key, and stays black.
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            uint32_t expected = 0xFF000000u;
            if (x >= 10 && x <= 15 && (y == 3 || y == 4)) {
                const uint32_t texel = picture[(y - 3) * 6 + (x - 10)];
                if (texel != key) expected = texel;  // keyed texels fail the alpha test
            }
            EXPECT_EQ(image.At(x, y), expected) << x << "," << y;
        }
}

// The share of the quad's own colour is (30 - depth) / (30 - 10), clamped to 0 to 1. Depth 5 gives
// 1.25, so pure red; depth 20 gives 0.5, an even mix; depth 40 is negative, so pure fog blue.
TEST_F(Drawing, LinearFogFollowsTheViewDepthOfAnOrthographicView) {
    Orthographic();
    ASSERT_EQ(device->SetVertexShader(WorldVertexFormat), gfx::Ok);
    device->SetRenderState(gfx::RsFogEnable, 1);
    device->SetRenderState(gfx::RsFogColor, 0xFF0000FFu);
    device->SetRenderState(gfx::RsFogVertexMode, gfx::FogLinear);
    // The render state takes the float's bits in a 32-bit integer; an ordinary conversion would
    // pass the integer 10, which reads as a float close to zero.
    device->SetRenderState(gfx::RsFogStart, std::bit_cast<uint32_t>(10.0f));
    device->SetRenderState(gfx::RsFogEnd, std::bit_cast<uint32_t>(30.0f));
    // Three flat red quads at depths 5, 20 and 40.
    DrawWorldQuad(nullptr, 0, 0, 5, 10, 16, 0, 0, 0, 1, 1, int32_t(0xFFFF0000u), 0);
    DrawWorldQuad(nullptr, 11, 0, 20, 10, 16, 0, 0, 0, 1, 1, int32_t(0xFFFF0000u), 0);
    DrawWorldQuad(nullptr, 22, 0, 40, 10, 16, 0, 0, 0, 1, 1, int32_t(0xFFFF0000u), 0);
    const gfx::Image image = Read();
    EXPECT_EQ(image.At(5, 8), 0xFFFF0000u);
    const uint32_t half = image.At(16, 8);
    EXPECT_NEAR(Channel(half, 16), 128, 1);
    EXPECT_EQ(Channel(half, 8), 0);
    EXPECT_NEAR(Channel(half, 0), 128, 1);
    EXPECT_EQ(image.At(27, 8), 0xFF0000FFu);
}

TEST_F(Drawing, StencilledTranslucentQuadsDarkenAPixelOnce) {
    // Only the colour is cleared to white; depth and stencil keep the values from SetUp.
    ASSERT_EQ(device->Clear(gfx::ClearTarget, 0xFFFFFFFFu, 1, 0), gfx::Ok);
    ASSERT_EQ(device->SetVertexShader(ScreenVertexFormat), gfx::Ok);
    device->SetRenderState(gfx::RsAlphaBlendEnable, 1);
    device->SetRenderState(gfx::RsStencilRef, 1);
    // A pixel passes while its stencil is not 1 and is then set to 1, so the second quad is
    // rejected where it overlaps the first, x 6 to 11.
    device->SetRenderState(gfx::RsStencilFunc, gfx::CmpNotEqual);
    device->SetRenderState(gfx::RsStencilPass, gfx::StencilReplace);
    device->SetRenderState(gfx::RsStencilEnable, 1);
    DrawScreenQuad(nullptr, 2, 2, 10, 10, 0, 0, 1, 1, int32_t(0x80000000u), 0);
    DrawScreenQuad(nullptr, 6, 2, 10, 10, 0, 0, 1, 1, int32_t(0x80000000u), 0);
    device->SetRenderState(gfx::RsStencilEnable, 0);
    DrawScreenQuad(nullptr, 20, 2, 10, 10, 0, 0, 1, 1, int32_t(0x80000000u), 0);
    DrawScreenQuad(nullptr, 24, 2, 6, 10, 0, 0, 1, 1, int32_t(0x80000000u), 0);
    const gfx::Image image = Read();
    const int once = Channel(image.At(3, 5), 16);
    // Black at alpha 0x80 leaves 255 x 127 / 255 = 127 of white. A second layer leaves 127 x 127 /
    // 255, about 63, as the pair drawn without the stencil shows.
    EXPECT_NEAR(once, 127, 1);
    EXPECT_EQ(Channel(image.At(8, 5), 16), once) << "the overlap is darkened once";
    EXPECT_EQ(Channel(image.At(14, 5), 16), once);
    EXPECT_EQ(image.At(17, 5), 0xFFFFFFFFu);
    EXPECT_NEAR(Channel(image.At(26, 5), 16), 63, 1) << "without the stencil the overlap darkens twice";
}

// Without layers, a depth comparison would settle both ties by drawing order, for the first quad
// or for the last. Here the first wins on the left and the last on the right, so only the layer
// can explain both. The layer stays set until changed, so the right red quad still uses layer 0.
TEST_F(Drawing, AHigherDepthLayerWinsTiesWhicheverComesFirst) {
    Orthographic();
    ASSERT_EQ(device->SetVertexShader(WorldVertexFormat), gfx::Ok);
    // Left: layer 1 (blue) first, then layer 0 (red) at the same depth.
    SetViewportDepth(1);
    DrawWorldQuad(nullptr, 0, 0, 50, 16, 16, 0, 0, 0, 1, 1, int32_t(0xFF0000FFu), 0);
    SetViewportDepth(0);
    DrawWorldQuad(nullptr, 0, 0, 50, 16, 16, 0, 0, 0, 1, 1, int32_t(0xFFFF0000u), 0);
    // Right: layer 0 (red) first, then layer 8 (green).
    DrawWorldQuad(nullptr, 16, 0, 50, 16, 16, 0, 0, 0, 1, 1, int32_t(0xFFFF0000u), 0);
    SetViewportDepth(8);
    DrawWorldQuad(nullptr, 16, 0, 50, 16, 16, 0, 0, 0, 1, 1, int32_t(0xFF00FF00u), 0);
    const gfx::Image image = Read();
    EXPECT_EQ(image.At(8, 8), 0xFF0000FFu);
    EXPECT_EQ(image.At(24, 8), 0xFF00FF00u);
}

TEST_F(Drawing, TheLightingShadersGiveTheirFormula) {
    ASSERT_EQ(device->SetVertexShader(LightingVertexShader), gfx::Ok);
    ASSERT_EQ(device->SetPixelShader(LightingPixelShader), gfx::Ok);
    device->SetRenderState(gfx::RsAlphaTestEnable, 0);
    const gfx::Matrix projection = gfx::MatrixOrthoOffCenterLH(0, 32, 16, 0, -100, 100);
    // The shader constants take the matrix by rows, while the library's matrices are laid out for
    // row vectors, hence the transpose. The identity is its own transpose and goes in unchanged.
    const gfx::Matrix rows = gfx::MatrixTranspose(projection);
    const gfx::Matrix identity = gfx::MatrixIdentity();
    device->SetVertexShaderConstant(VsWorldRows, identity.m.data(), 4);
    device->SetVertexShaderConstant(VsViewProjectionRows, rows.m.data(), 4);
    device->SetVertexShaderConstant(VsNormalRows, identity.m.data(), 3);
    // Lights far along the normal: light 0 and 2 attenuated to a half, light 1 not at all.
    const float far = 10000, half = 0.5f / (far * far);
    // Each row is a position and an attenuation factor for the squared distance: 10000 squared x
    // half is 0.5. The quad's corners lie under 9 units from the lights' axis, so direction and
    // attenuation are practically equal across it and one pixel can stand for all.
    const float lights[16] = {16, 8, far, half, 16, 8, far, 0, 16, 8, far, half, 0, 0, 0, 0};
    device->SetVertexShaderConstant(VsLightBase, lights, 4);
    const float zero[4] = {0, 0, 0, 0}, one[4] = {1, 1, 1, 1};
    device->SetVertexShaderConstant(VsZero, zero, 1);
    device->SetVertexShaderConstant(VsOne, one, 1);
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0}, diffuse[4] = {0.8f, 1.0f, 0.5f, 0.75f};
    const float colours[12] = {0.6f, 0.2f, 0.4f, 0, 0.3f, 0.5f, 0.0f, 0, 0.1f, 0.1f, 0.1f, 0};
    device->SetPixelShaderConstant(PsAmbient, ambient, 1);
    device->SetPixelShaderConstant(PsDiffuse, diffuse, 1);
    device->SetPixelShaderConstant(PsLightColorBase, colours, 3);
    DrawLitQuad(8, 4, 0, 16, 8, 0, 0, 0, 1, 1, 0, 0, 1);
    const gfx::Image image = Read();
    // texture (white) x sat(sat(sum of sat(n.l) x colour) x diffuse + ambient)
    const double sum[3] = {0.5 * 0.6 + 0.3 + 0.5 * 0.1, 0.5 * 0.2 + 0.5 + 0.5 * 0.1, 0.5 * 0.4 + 0.0 + 0.5 * 0.1};
    // No sum reaches 1, so the clamps are left out here. Red is 0.3 + 0.3 + 0.05 = 0.65, then 0.65
    // x 0.8 + 0.1 = 0.62, about 158 of 255.
    const double expected[3] = {sum[0] * 0.8 + 0.1, sum[1] * 1.0 + 0.2, sum[2] * 0.5 + 0.3};
    const uint32_t pixel = image.At(16, 8);
    EXPECT_NEAR(Channel(pixel, 16), expected[0] * 255, 1.5);
    EXPECT_NEAR(Channel(pixel, 8), expected[1] * 255, 1.5);
    EXPECT_NEAR(Channel(pixel, 0), expected[2] * 255, 1.5);
    EXPECT_EQ(image.At(2, 2), 0xFF000000u) << "outside the quad";
}

}  // namespace
}  // namespace tk::test
