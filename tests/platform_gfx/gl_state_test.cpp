/*
 * Checks how device state, textures, buffers, lights and resets show in the pixels that come out.
 * The usual path is to set a vertex format, open a scene, draw small quads side by side in the 32
 * by 16 target and read it back once, so one image holds several cases. Many tests change state or
 * texture contents between two draws and expect the earlier quad to keep what was current when it
 * was drawn. Reading also works while the scene is still open. Calls that must be refused are
 * checked by their error code.
 */
#include "gl_fixture.h"

#include "platform/gfx/math.h"
#include "platform/gfx/texture_loader.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace tk::gfx::test {
namespace {

TEST_F(GlDeviceTest, CullingFollowsThePlatformsWinding) {
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    ASSERT_EQ(device->BeginScene(), Ok);
    // The quad's strip turns clockwise on the screen; its mirror turns the other way.
    const auto clockwise = Quad(0, 0, 8, 8, 0xFFFF0000u);
    auto counter = Quad(8, 0, 16, 8, 0xFF00FF00u);
    // Swapping the vertices within both pairs turns bottom-left, top-left, bottom-right into
    // top-left, bottom-left, bottom-right. The area covered stays the same and only the winding
    // reverses.
    std::swap(counter[0], counter[1]);
    std::swap(counter[2], counter[3]);
    const struct {
        uint32_t cull;
        bool clockwiseShown, counterShown;
    } cases[] = {{CullCounterClockwise, true, false}, {CullClockwise, false, true}, {CullNone, true, true}};
    for (const auto& c : cases) {
        // Without a fresh clear, a quad shown in an earlier case would hide that it is culled in
        // this one.
        ASSERT_EQ(device->Clear(ClearTarget, 0xFF000000u, 1, 0), Ok);
        device->SetRenderState(RsCullMode, c.cull);
        DrawQuad(clockwise);
        DrawQuad(counter);
        const Image image = Read();
        EXPECT_EQ(image.At(4, 4), c.clockwiseShown ? 0xFFFF0000u : 0xFF000000u) << c.cull;
        EXPECT_EQ(image.At(12, 4), c.counterShown ? 0xFF00FF00u : 0xFF000000u) << c.cull;
    }
}

TEST_F(GlDeviceTest, FlatShadingTakesEachTrianglesFirstVertex) {
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    device->SetRenderState(RsShadeMode, ShadeFlat);
    ASSERT_EQ(device->BeginScene(), Ok);
    auto quad = Quad(0, 0, 16, 16, 0);
    quad[0].diffuse = 0xFFFF0000u;  // first vertex of the first triangle
    quad[1].diffuse = 0xFF00FF00u;  // first vertex of the second triangle
    // Blue and white belong to vertices that start neither triangle, so they must not show. Smooth
    // shading or taking the last vertex would bring them in.
    quad[2].diffuse = 0xFF0000FFu;
    quad[3].diffuse = 0xFFFFFFFFu;
    DrawQuad(quad);
    const Image image = Read();
    // The first triangle (0, 1, 2) holds the bottom-left corner, the second (1, 3, 2) the top-right.
    EXPECT_EQ(image.At(2, 13), 0xFFFF0000u);
    EXPECT_EQ(image.At(13, 2), 0xFF00FF00u);
}

TEST_F(GlDeviceTest, AnUnboundTextureSamplesWhiteAndColoursModulate) {
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    ASSERT_EQ(device->BeginScene(), Ok);
    // No texture is bound yet; the diffuse colour comes through unchanged because white multiplies
    // as 1.
    DrawQuad(Quad(0, 0, 8, 8, 0xFF336699u));
    std::shared_ptr<Texture> texture;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, FormatA8R8G8B8, PoolManaged, texture), Ok);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked), Ok);
    const uint32_t texel = 0xFF808080u;
    std::memcpy(locked.bits, &texel, 4);
    ASSERT_EQ(texture->UnlockRect(0), Ok);
    ASSERT_EQ(device->SetTexture(0, texture), Ok);
    DrawQuad(Quad(8, 0, 16, 8, 0xFFFFFFFFu));
    // Specular adds when enabled.
    device->SetRenderState(RsSpecularEnable, 1);
    // Texture times white diffuse gives 0x80 in red, and the specular 0x20 is added after that:
    // 0xA0. Green and blue have no specular and stay at 0x80.
    DrawQuad(Quad(16, 0, 24, 8, 0xFFFFFFFFu, 0, 0x00200000u));
    const Image image = Read();
    EXPECT_EQ(image.At(4, 4), 0xFF336699u);
    EXPECT_EQ(image.At(12, 4), 0xFF808080u);
    EXPECT_EQ(image.At(20, 4), 0xFFA08080u);
}

// One level of a texture filled with one ARGB texel.
void Fill(Texture& texture, uint32_t level, uint32_t argb) {
    LockedRect locked;
    ASSERT_EQ(texture.LockRect(level, locked), Ok);
    // Rows start locked.pitch bytes apart, which need not equal the width times 4. Four bytes are
    // written per texel, so this suits 32-bit formats only.
    for (uint32_t y = 0; y < texture.Height(level); ++y)
        for (uint32_t x = 0; x < texture.Width(level); ++x)
            std::memcpy(locked.bits + y * uint32_t(locked.pitch) + x * 4, &argb, 4);
    ASSERT_EQ(texture.UnlockRect(level), Ok);
}

// Blended by the texture's alpha over a background, so that every channel
// shows; a level never unlocked holds zeros.
TEST_F(GlDeviceTest, ThirtyTwoBitTexturesSampleEachChannelAndStartAsZeros) {
    constexpr uint32_t Background = 0xFF204060u, Texel = 0x80C06010u;
    struct Case {
        uint32_t format;
        bool filled;
        uint32_t expected;
    };
    // With alpha 0x80, about 0.502, red becomes 192 * 0.502 + 32 * 0.498 = 112, or 0x70; green and
    // blue come out as 0x50 and 0x38 likewise. The X8 format counts as opaque, so its texel
    // replaces the background. Zeros follow the same split: transparent in A8, solid black in X8.
    // Alpha is expected as 0xFF throughout because the back buffer format stores none.
    const Case cases[] = {
        {FormatA8R8G8B8, true, 0xFF705038u},
        {FormatX8R8G8B8, true, 0xFFC06010u},
        {FormatA8R8G8B8, false, Background},
        {FormatX8R8G8B8, false, 0xFF000000u},
    };
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    ASSERT_EQ(device->BeginScene(), Ok);
    DrawQuad(Quad(0, 0, 32, 16, Background));
    device->SetRenderState(RsAlphaBlendEnable, 1);
    device->SetRenderState(RsSrcBlend, BlendSrcAlpha);
    device->SetRenderState(RsDestBlend, BlendInvSrcAlpha);
    std::vector<std::shared_ptr<Texture>> textures;
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::shared_ptr<Texture> texture;
        ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, cases[i].format, PoolManaged, texture), Ok);
        if (cases[i].filled) Fill(*texture, 0, Texel);
        ASSERT_EQ(device->SetTexture(0, texture), Ok);
        DrawQuad(Quad(float(i) * 8, 0, float(i) * 8 + 8, 8, 0xFFFFFFFFu));
        // Holds the textures until the image has been read at the end.
        textures.push_back(texture);
    }
    // Drawn before its first unlock and after it in one scene: the first
    // quad keeps the zeros.
    std::shared_ptr<Texture> later;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, FormatA8R8G8B8, PoolManaged, later), Ok);
    ASSERT_EQ(device->SetTexture(0, later), Ok);
    DrawQuad(Quad(0, 8, 8, 16, 0xFFFFFFFFu));
    // Written between two draws from the same texture. The quad before it must show the old
    // contents and the one after it the new, so a draw that is put off must not pick up a later
    // write. The red fill below checks the same for a texture that already had contents.
    Fill(*later, 0, 0xFF00FF00u);
    DrawQuad(Quad(8, 8, 16, 16, 0xFFFFFFFFu));
    Fill(*later, 0, 0xFFFF0000u);
    DrawQuad(Quad(16, 8, 24, 16, 0xFFFFFFFFu));
    // A 2x2 texture drawn into one pixel samples its second level, which was never unlocked.
    std::shared_ptr<Texture> levels;
    ASSERT_EQ(device->CreateTexture(2, 2, 2, 0, FormatA8R8G8B8, PoolManaged, levels), Ok);
    Fill(*levels, 0, 0xFF0000FFu);
    ASSERT_EQ(device->SetTexture(0, levels), Ok);
    device->SetTextureStageState(0, TssMipFilter, FilterPoint);
    // Two texels fall on one pixel in each direction, which selects level 1. With point filtering
    // between levels none of the blue of level 0 is mixed in, and the zeros leave the background.
    DrawQuad(Quad(24, 8, 25, 9, 0xFFFFFFFFu));
    // Here the texture is enlarged to 4 by 4 pixels, so level 0 is used.
    DrawQuad(Quad(26, 8, 30, 12, 0xFFFFFFFFu));
    const Image image = Read();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const uint32_t got = image.At(uint32_t(i) * 8 + 4, 4), want = cases[i].expected;
        // Compared channel by channel, with 1 of slack for rounding in the blend.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 1) << "case " << i << " bits " << shift;
    }
    EXPECT_EQ(image.At(4, 12), Background);
    EXPECT_EQ(image.At(12, 12), 0xFF00FF00u);
    EXPECT_EQ(image.At(20, 12), 0xFFFF0000u);
    EXPECT_EQ(image.At(24, 8), Background) << "the second level holds zeros";
    EXPECT_EQ(image.At(28, 10), 0xFF0000FFu) << "the first level at its size";
}

// Overlapping quads show the order in which they were drawn, and each state change falls between
// two of them. If quads were gathered and drawn with the newest state, or out of order, one of the
// sampled overlaps would have the wrong colour.
TEST_F(GlDeviceTest, BatchedQuadsKeepTheirOrderAcrossStateChanges) {
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    ASSERT_EQ(device->BeginScene(), Ok);
    // Red then green overlap; then blending changes between the two halves of a pair.
    DrawQuad(Quad(0, 0, 10, 10, 0xFFFF0000u));
    DrawQuad(Quad(5, 0, 15, 10, 0xFF00FF00u));
    // The diffuse alpha counts only when stage 0 modulates it in (the default selects the texture's).
    device->SetTextureStageState(0, TssAlphaOp, TopModulate);
    device->SetRenderState(RsAlphaBlendEnable, 1);
    device->SetRenderState(RsSrcBlend, BlendSrcAlpha);
    device->SetRenderState(RsDestBlend, BlendInvSrcAlpha);
    // Columns 12 to 14 lie over the green quad. Blue at alpha 128/255 gives 128 there and leaves
    // 127 of the green.
    DrawQuad(Quad(12, 0, 20, 10, 0x800000FFu));
    device->SetRenderState(RsAlphaBlendEnable, 0);
    // Blending is off again, so white fully replaces the blue in columns 18 and 19.
    DrawQuad(Quad(18, 0, 24, 10, 0xFFFFFFFFu));
    // A viewport change draws what came before under the old viewport.
    ASSERT_EQ(device->SetViewport({24, 0, 8, 16, 0, 1}), Ok);
    // The quad starts at column 20 but the viewport at 24, so columns 20 to 23 stay untouched.
    // Vertex positions remain relative to the target and do not shift with the viewport.
    DrawQuad(Quad(20, 0, 32, 16, 0xFFFFFF00u));
    const Image image = Read();
    EXPECT_EQ(image.At(2, 2), 0xFFFF0000u);
    EXPECT_EQ(image.At(7, 2), 0xFF00FF00u);
    const uint32_t mixed = image.At(13, 2);
    EXPECT_NEAR(int(mixed & 0xFF), 128, 1);
    EXPECT_NEAR(int((mixed >> 8) & 0xFF), 127, 1);
    EXPECT_EQ(image.At(19, 2), 0xFFFFFFFFu);
    // Row 12 lies below the earlier quads, which end at row 10, so only the yellow one could have
    // coloured this pixel.
    EXPECT_EQ(image.At(22, 12), 0xFF000000u) << "clipped to the viewport";
    EXPECT_EQ(image.At(26, 12), 0xFFFFFF00u);
}

TEST_F(GlDeviceTest, AlphaTestDiscardsAndIndexedDrawsReadTheirIndices) {
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    device->SetRenderState(RsAlphaTestEnable, 1);
    device->SetRenderState(RsAlphaFunc, CmpGreaterEqual);
    device->SetRenderState(RsAlphaRef, 0x80);
    // Lets the diffuse alpha reach the alpha test; no texture is bound, so it arrives unchanged.
    device->SetTextureStageState(0, TssAlphaOp, TopModulate);
    ASSERT_EQ(device->BeginScene(), Ok);
    // The test keeps alpha values of at least 0x80: 0x7F is dropped and 0x80, the limit itself, is
    // drawn.
    DrawQuad(Quad(0, 0, 8, 8, 0x7FFF0000u));
    DrawQuad(Quad(8, 0, 16, 8, 0x80FF0000u));
    const auto quad = Quad(16, 0, 24, 8, 0xFF0000FFu);
    // The two triangles of the strip written out as a list, with the second wound the same way as
    // the first so that culling treats both alike.
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(TriangleList, 0, 4, 2, indices, FormatIndex16, quad.data(),
                                             sizeof(ScreenVertex)),
              Ok);
    // Four vertices are declared, so index 4 is one past the last. The call is refused whole,
    // although its other two indices are valid.
    const uint16_t outside[3] = {0, 1, 4};
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(TriangleList, 0, 4, 1, outside, FormatIndex16, quad.data(),
                                             sizeof(ScreenVertex)),
              ErrInvalidCall);
    const Image image = Read();
    EXPECT_EQ(image.At(4, 4), 0xFF000000u);
    EXPECT_EQ(image.At(12, 4), 0xFFFF0000u);
    EXPECT_EQ(image.At(20, 4), 0xFF0000FFu);
}

TEST_F(GlDeviceTest, VertexAndIndexBuffersDrawWhatWasWrittenIntoThem) {
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    std::shared_ptr<VertexBuffer> vertices;
    std::shared_ptr<IndexBuffer> indices;
    ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(ScreenVertex), 0, ScreenFvf, PoolManaged, vertices), Ok);
    ASSERT_EQ(device->CreateIndexBuffer(6 * 4, 0, FormatIndex32, PoolManaged, indices), Ok);
    const auto quad = Quad(4, 4, 12, 12, 0xFF00FF00u);
    uint8_t* data = nullptr;
    // Locked with offset and size 0, then filled from the start with all four vertices, 128 bytes.
    ASSERT_EQ(vertices->Lock(0, 0, data), Ok);
    std::memcpy(data, quad.data(), sizeof quad);
    ASSERT_EQ(vertices->Unlock(), Ok);
    // The element type has to match the FormatIndex32 the buffer was created with.
    const uint32_t list[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_EQ(indices->Lock(0, 0, data), Ok);
    std::memcpy(data, list, sizeof list);
    ASSERT_EQ(indices->Unlock(), Ok);
    ASSERT_EQ(device->SetStreamSource(0, vertices, sizeof(ScreenVertex)), Ok);
    ASSERT_EQ(device->SetIndices(indices, 0), Ok);
    ASSERT_EQ(device->BeginScene(), Ok);
    ASSERT_EQ(device->DrawIndexedPrimitive(TriangleList, 0, 4, 0, 2), Ok);
    // Two strip triangles starting at vertex 1 need vertices 1 to 4, and the buffer holds 0 to 3.
    EXPECT_EQ(device->DrawPrimitive(TriangleStrip, 1, 2), ErrInvalidCall) << "past the buffer's end";
    const Image image = Read();
    EXPECT_EQ(image.At(8, 8), 0xFF00FF00u);
    EXPECT_EQ(image.At(2, 2), 0xFF000000u);
}

// The calls fail one precondition at a time: first a scene without a vertex format, then a format
// with too small a stride, then a draw after the scene has ended. A refused call leaves the scene
// open, as the later EndScene shows.
TEST_F(GlDeviceTest, DrawingOutsideASceneOrWithoutAFormatFails) {
    const auto quad = Quad(0, 0, 4, 4, 0xFFFFFFFFu);
    ASSERT_EQ(device->BeginScene(), Ok);
    EXPECT_EQ(device->DrawPrimitiveUP(TriangleStrip, 2, quad.data(), sizeof(ScreenVertex)), ErrInvalidCall);
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    // ScreenFvf describes 32 bytes per vertex, so a step of 16 would make vertices overlap.
    EXPECT_EQ(device->DrawPrimitiveUP(TriangleStrip, 2, quad.data(), 16), ErrInvalidCall) << "stride too small";
    // Scenes do not nest.
    EXPECT_EQ(device->BeginScene(), ErrInvalidCall);
    ASSERT_EQ(device->EndScene(), Ok);
    EXPECT_EQ(device->DrawPrimitiveUP(TriangleStrip, 2, quad.data(), sizeof(ScreenVertex)), ErrInvalidCall);
    // 30 + 8 = 38 passes the target's width of 32; the viewport is refused, not clipped.
    EXPECT_EQ(device->SetViewport({30, 0, 8, 8, 0, 1}), ErrInvalidCall) << "beyond the target";
}

TEST_F(GlDeviceTest, TexturesKeepTheirLevelsAndSurviveAReset) {
    std::shared_ptr<Texture> texture;
    // A level count of 0 asks for the full chain: 8x2, 4x1, 2x1 and 1x1, four levels. Each side
    // halves but does not go below 1.
    ASSERT_EQ(device->CreateTexture(8, 2, 0, 0, FormatR5G6B5, PoolManaged, texture), Ok);
    EXPECT_EQ(texture->LevelCount(), 4u);
    EXPECT_EQ(texture->Width(3), 1u);
    EXPECT_EQ(texture->Height(1), 1u);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked), Ok);
    // Eight texels of 2 bytes make a row of 16 bytes, with no padding, which is why the loop can
    // write 16 texels in one run.
    EXPECT_EQ(locked.pitch, 16);
    for (int i = 0; i < 16; ++i) {
        const uint16_t green = 0x07E0;
        std::memcpy(locked.bits + i * 2, &green, 2);
    }
    // A level can be locked once at a time, and an unlock without a lock fails too.
    EXPECT_EQ(texture->LockRect(0, locked), ErrInvalidCall) << "locked twice";
    ASSERT_EQ(texture->UnlockRect(0), Ok);
    EXPECT_EQ(texture->UnlockRect(0), ErrInvalidCall);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, FormatP8, PoolManaged, texture), ErrInvalidCall);
    std::shared_ptr<Texture> kept;
    ASSERT_EQ(device->CreateTexture(8, 2, 1, 0, FormatR5G6B5, PoolManaged, kept), Ok);
    ASSERT_EQ(kept->LockRect(0, locked), Ok);
    for (int i = 0; i < 16; ++i) {
        const uint16_t green = 0x07E0;
        std::memcpy(locked.bits + i * 2, &green, 2);
    }
    ASSERT_EQ(kept->UnlockRect(0), Ok);
    PresentParameters p = device->GetPresentParameters();
    p.backBufferWidth = 0;
    p.backBufferHeight = 0;
    ASSERT_EQ(device->Reset(p), Ok);
    EXPECT_EQ(device->GetRenderState(RsAlphaBlendEnable), 0u) << "a reset restores the defaults";
    // The vertex format and texture are set again after the reset. The texture's contents are not
    // written again: the green has to come from before the reset.
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    ASSERT_EQ(device->SetTexture(0, kept), Ok);
    ASSERT_EQ(device->BeginScene(), Ok);
    DrawQuad(Quad(0, 0, 8, 8, 0xFFFFFFFFu));
    const Image image = Read();
    EXPECT_EQ(image.At(4, 4), 0xFF00FF00u);
}

TEST_F(GlDeviceTest, AFullScreenDeviceIsLostOnlyWhileItsWindowIsMinimised) {
    // The windowed device from SetUp is released before a full-screen one is made for the same
    // window.
    device.reset();
    PresentParameters p;
    p.windowed = 0;
    p.backBufferWidth = 640;
    p.backBufferHeight = 480;
    p.backBufferFormat = FormatX8R8G8B8;
    p.fullScreenRefreshRate = 60;
    p.swapEffect = SwapFlip;
    p.deviceWindow = TestWindow;
    ASSERT_EQ(graphics->CreateDevice(0, DeviceHardware, TestWindow, CreateHardwareVertexProcessing, p, device), Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), Ok);
    ASSERT_EQ(device->Present(0), Ok);
    // The window was 32 pixels wide; the presented picture has the width of the full-screen mode.
    EXPECT_EQ(platform->Presented(TestWindow).width, 640u);
    // Minimising loses the device, and while that lasts even Reset fails. Restoring the window is
    // not enough: the state moves to ErrDeviceNotReset, and only a successful Reset makes it Ok
    // again.
    platform->SetWindow(TestWindow, 640, 480, true);
    EXPECT_EQ(device->TestCooperativeLevel(), ErrDeviceLost);
    EXPECT_EQ(device->Present(0), ErrDeviceLost);
    EXPECT_EQ(device->Reset(p), ErrDeviceLost);
    platform->SetWindow(TestWindow, 640, 480, false);
    EXPECT_EQ(device->TestCooperativeLevel(), ErrDeviceNotReset);
    ASSERT_EQ(device->Reset(p), Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), Ok);
    // A mode the adapter does not offer is refused.
    p.backBufferWidth = 700;
    EXPECT_EQ(device->Reset(p), ErrInvalidCall);
}

TEST_F(GlDeviceTest, PresentingCopiesTheBackBufferIntoTheWindow) {
    ASSERT_EQ(device->Clear(ClearTarget, 0xFF123456u, 1, 0), Ok);
    // With 0 the picture goes to the device's own window, and with another handle to that window
    // instead. Nothing is drawn between the two calls, so the back buffer must still hold its
    // colour for the second.
    ASSERT_EQ(device->Present(0), Ok);
    ASSERT_EQ(device->Present(99), Ok);
    // The last pixel of the 32 by 16 window, so a copy that stops short shows.
    EXPECT_EQ(platform->Presented(TestWindow).At(31, 15), 0xFF123456u);
    EXPECT_EQ(platform->Presented(99).At(0, 0), 0xFF123456u);
}

TEST(PictureDecoding, TheColourKeyMakesTransparentBlackAndRowsComeTopFirst) {
    // A 2 x 2 24-bit BMP, rows bottom first in the file.
    const uint8_t bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0,
                           24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           // bottom row: blue, magenta
                           255, 0, 0, 255, 0, 255, 0, 0,
                           // top row: red, green
                           0, 0, 255, 0, 255, 0, 0, 0};
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // Two 3-byte pixels make 6 bytes, padded to 8 per row, so the file is 54 + 2 * 8 = 70 bytes.
    // File pixels are in blue, green, red order and come out as ARGB with full alpha. Magenta
    // equals the key and becomes 0, colour included.
    ASSERT_TRUE(DecodePicture(bmp, 0xFFFF00FFu, width, height, pixels));
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u}));
    // The data ends inside the file header, so decoding reports false.
    const uint8_t truncated[] = {'B', 'M', 70, 0, 0, 0};
    EXPECT_FALSE(DecodePicture(truncated, 0, width, height, pixels));
}

}  // namespace
}  // namespace tk::gfx::test

namespace tk::gfx::test {
namespace {

TEST_F(GlDeviceTest, FixedFunctionPointLightsLightTheMaterial) {
    struct LitVertex {
        float x, y, z, nx, ny, nz;
    };
    ASSERT_EQ(device->SetVertexShader(FvfXyz | FvfNormal), Ok);
    // Maps one world unit to one pixel with y pointing down, so vertex coordinates read as pixel
    // positions.
    device->SetTransform(TransformProjection, MatrixOrthoOffCenterLH(0, 32, 16, 0, -200, 200));
    Material material;
    material.diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    material.ambient = {1, 1, 1, 1};
    ASSERT_EQ(device->SetMaterial(material), Ok);
    Light light;
    light.type = LightPoint;
    light.diffuse = {1, 1, 1, 1};
    // The light sits 100 units in front of pixel (8, 8), and the normals point towards it along
    // -z, so that pixel gets nearly the full diffuse light.
    light.position = {8, 8, -100};
    light.range = 1000;
    light.attenuation0 = 1;
    ASSERT_EQ(device->SetLight(0, light), Ok);
    ASSERT_EQ(device->LightEnable(0, true), Ok);
    // Adds 0x20, or 32, to each colour channel, since the material's ambient is 1.
    device->SetRenderState(RsAmbient, 0xFF202020u);
    ASSERT_EQ(device->BeginScene(), Ok);
    auto quad = [&](float left, float right) {
        const std::array<LitVertex, 4> q{{{left, 16, 0, 0, 0, -1},
                                          {left, 0, 0, 0, 0, -1},
                                          {right, 16, 0, 0, 0, -1},
                                          {right, 0, 0, 0, 0, -1}}};
        ASSERT_EQ(device->DrawPrimitiveUP(TriangleStrip, 2, q.data(), sizeof(LitVertex)), Ok);
    };
    quad(0, 16);
    // Out of the light's range only the ambient remains.
    light.range = 50;
    ASSERT_EQ(device->SetLight(0, light), Ok);
    quad(16, 32);
    const Image image = Read();
    const uint32_t lit = image.At(8, 8);
    // Red would reach 255 + 32 and is held at 255. Green is 0.5 * 255 + 32 = 160 and blue 0.25 *
    // 255 + 32 = 96.
    EXPECT_NEAR(int((lit >> 16) & 0xFF), 255, 1);
    EXPECT_NEAR(int((lit >> 8) & 0xFF), 128 + 32, 2);
    EXPECT_NEAR(int(lit & 0xFF), 64 + 32, 2);
    EXPECT_EQ(image.At(24, 8), 0xFF202020u);
}

}  // namespace
}  // namespace tk::gfx::test
