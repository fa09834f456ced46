/*
 * Draws on a headless OpenGL device and checks that pictures captured from it, and previews made
 * of models, have the right pixels and leave the device as it was. CaptureRender works in pairs: a
 * call with a size redirects drawing into a surface, and a call with 0, 0 ends that and returns
 * the bitmap. The caller's surface pointer links the two calls. RenderDevice is a global shared by
 * the fixture, the captures and the model library, so it must be created before the library is
 * initialised.
 */
#include "editor/resources/module/capture_render.h"

#include "editor/resources/module/picture_helpers.h"
#include "engine/base/error.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "support/cube_model.h"

#include "platform/gfx/opengl.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <array>

namespace tk {
namespace {

// The value only has to agree between the platform's window, the present parameters and
// CreateDevice.
constexpr gfx::WindowHandle Window = 1;

// An OpenGL device on EGL's surfaceless platform as RenderDevice, handed
// to the model library, with a 64 x 48 back buffer and a depth buffer.
class CaptureRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        CaptureGlobals::Reset();
        auto platform = std::make_shared<gfx::HeadlessPlatform>();
        // The present parameters name no back buffer size, so it comes from this window; the
        // viewport checks rely on 64 x 48.
        platform->SetWindow(Window, 64, 48);
        gfx::PresentParameters p;
        p.windowed = 1;
        p.swapEffect = gfx::SwapDiscard;
        p.backBufferFormat = gfx::FormatX8R8G8B8;
        p.deviceWindow = Window;
        p.enableAutoDepthStencil = 1;
        p.autoDepthStencilFormat = gfx::FormatD24S8;
        ASSERT_EQ(gfx::MakeOpenGlGraphics(platform)->CreateDevice(0, gfx::DeviceHardware, Window,
                                                                   gfx::CreateHardwareVertexProcessing, p,
                                                                   RenderDevice),
                  gfx::Ok);
        ASSERT_EQ(calvix::GraphicsInit(RenderDevice.get()), 1);
    }

    void TearDown() override {
        calvix::GraphicsTerminate();
        // The library is handed a null device in place of RenderDevice before the render globals
        // are reset.
        calvix::GraphicsInit(nullptr);
        calvix::GraphicsTerminate();
        CaptureGlobals::Reset();
        RenderGlobals::ResetAll();
    }

    // The graphic carries only the model's bytes; its tgMesh stays 0 until ModelLoad is called on
    // it.
    static calvix::Graphic Cube(float red, float green, float blue) {
        calvix::Graphic graphic;
        graphic.tgKind = calvix::GraphicModel;
        graphic.tgModel = test::CubeXModelBytes(16, red, green, blue);
        return graphic;
    }

    // The pixel at (x, y), y counted from the picture's top line, as ARGB.
    static uint32_t PixelAt(const Bitmap& bitmap, int x, int y) {
        RGBQUAD quad{};
        // FreeImage counts rows from the bottom, so in a picture 32 high the top line is row 31.
        // EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(FreeImage_GetPixelColor(bitmap.get(), unsigned(x), unsigned(bitmap.Height() - 1 - y), &quad));
        return uint32_t(quad.rgbReserved) << 24 | uint32_t(quad.rgbRed) << 16 | uint32_t(quad.rgbGreen) << 8 |
               quad.rgbBlue;
    }

    // Compares the surface pointers themselves, so an equal but different surface would fail. The
    // viewport is checked too, since a capture sets it to its own size.
    static void ExpectDrawingIntoTheBackBuffer(const std::shared_ptr<gfx::Surface>& target,
                                               const std::shared_ptr<gfx::Surface>& depth) {
        std::shared_ptr<gfx::Surface> nowTarget, nowDepth;
        ASSERT_EQ(RenderDevice->GetRenderTarget(nowTarget), gfx::Ok);
        ASSERT_EQ(RenderDevice->GetDepthStencilSurface(nowDepth), gfx::Ok);
        EXPECT_EQ(nowTarget, target);
        EXPECT_EQ(nowDepth, depth);
        EXPECT_EQ(RenderDevice->GetViewport(), (gfx::Viewport{0, 0, 64, 48, 0, 1}));
    }
};

// The layout has to match FvfXyzRhw | FvfDiffuse: four floats, then the packed colour. Positions
// are already in pixels and pass through no matrices.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
};

TEST_F(CaptureRenderTest, ACaptureReadsBackTopLineFirstInItsOwnColoursAndPutsTheTargetBack) {
    std::shared_ptr<gfx::Surface> backBuffer, depth, surface;
    ASSERT_EQ(RenderDevice->GetRenderTarget(backBuffer), gfx::Ok);
    ASSERT_EQ(RenderDevice->GetDepthStencilSurface(depth), gfx::Ok);
    // Green marks the back buffer, so anything drawn there by mistake during the capture shows in
    // the last loop.
    ASSERT_EQ(RenderDevice->Clear(gfx::ClearTarget, 0xFF00FF00u, 1, 0), gfx::Ok);

    // Beginning a capture returns an empty bitmap; what it delivers is the surface.
    EXPECT_FALSE(CaptureRender(32, 32, surface));
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->Width(), 32u);
    EXPECT_EQ(RenderDevice->GetViewport(), (gfx::Viewport{0, 0, 32, 32, 0, 1}));
    ASSERT_EQ(RenderDevice->Clear(gfx::ClearTarget, 0xFF123456u, 1, 0), gfx::Ok);
    ASSERT_EQ(RenderDevice->SetVertexShader(gfx::FvfXyzRhw | gfx::FvfDiffuse), gfx::Ok);
    // Only the colour was cleared, so the depth test is switched off to keep old depth values from
    // hiding the quad.
    ASSERT_EQ(RenderDevice->SetRenderState(gfx::RsZEnable, 0), gfx::Ok);
    ASSERT_EQ(RenderDevice->BeginScene(), gfx::Ok);
    // The top four rows.
    const std::array<ScreenVertex, 4> quad{{{0, 4, 0, 1, 0xFFABCDEFu},
                                            {0, 0, 0, 1, 0xFFABCDEFu},
                                            {32, 4, 0, 1, 0xFFABCDEFu},
                                            {32, 0, 0, 1, 0xFFABCDEFu}}};
    ASSERT_EQ(RenderDevice->DrawPrimitiveUP(gfx::TriangleStrip, 2, quad.data(), sizeof(ScreenVertex)), gfx::Ok);
    ASSERT_EQ(RenderDevice->EndScene(), gfx::Ok);

    const Bitmap bitmap = CaptureRender(0, 0, surface);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap.Width(), 32);
    EXPECT_EQ(bitmap.Height(), 32);
    EXPECT_EQ(bitmap.BitsPerPixel(), 32);
    // The three colour bytes differ, so swapped channels would show. The quad covers rows 0 to 3
    // and row 4 keeps the clear colour, so an upside-down picture would show as well.
    EXPECT_EQ(PixelAt(bitmap, 0, 0), 0xFFABCDEFu);
    EXPECT_EQ(PixelAt(bitmap, 31, 3), 0xFFABCDEFu);
    EXPECT_EQ(PixelAt(bitmap, 0, 4), 0xFF123456u);
    EXPECT_EQ(PixelAt(bitmap, 31, 31), 0xFF123456u);
    ExpectDrawingIntoTheBackBuffer(backBuffer, depth);
    gfx::Image image;
    ASSERT_EQ(RenderDevice->ReadBackBuffer(image), gfx::Ok);
    for (uint32_t pixel : image.pixels) ASSERT_EQ(pixel, 0xFF00FF00u) << "the back buffer is untouched";
}

TEST_F(CaptureRenderTest, CapturesComeInPairs) {
    std::shared_ptr<gfx::Surface> surface, second;
    EXPECT_THROW(CaptureRender(0, 0, surface), Error) << "an end without a begin";
    CaptureRender(16, 8, surface);
    // The refused call leaves the first capture open, and the end below still returns its 16 x 8
    // picture.
    EXPECT_THROW(CaptureRender(16, 8, second), Error) << "captures do not nest";
    const Bitmap bitmap = CaptureRender(0, 0, surface);
    EXPECT_EQ(bitmap.Width(), 16);
    EXPECT_EQ(bitmap.Height(), 8);
    // The caller's surface is captured into again as it is, whatever size is asked.
    CaptureRender(32, 32, surface);
    EXPECT_EQ(CaptureRender(0, 0, surface).Width(), 16);
}

struct CubeCase {
    float red, green, blue;
    uint32_t centre;
};

TEST_F(CaptureRenderTest, AModelPreviewShowsTheModelInItsColourOverTheKey) {
    std::shared_ptr<gfx::Surface> backBuffer, depth;
    ASSERT_EQ(RenderDevice->GetRenderTarget(backBuffer), gfx::Ok);
    ASSERT_EQ(RenderDevice->GetDepthStencilSurface(depth), gfx::Ok);
    for (const CubeCase& c : {CubeCase{1, 0, 0, 0xFFFF0000u}, CubeCase{0, 1, 0, 0xFF00FF00u}}) {
        SCOPED_TRACE(testing::Message() << "centre " << std::hex << c.centre);
        calvix::Graphic cube = Cube(c.red, c.green, c.blue);
        // Loading a copy proves that the bytes parse, so a blank preview could not be blamed on
        // the cube. The original stays unloaded for the tgMesh check further down.
        calvix::Graphic loaded = cube;
        calvix::ModelLoad(loaded);
        ASSERT_NE(loaded.tgMesh, 0u) << "the cube parses";
        calvix::ModelUnload(loaded);

        const Bitmap preview = RenderModelPreview(cube);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview.Width(), ModelPreviewSize);
        EXPECT_EQ(preview.Height(), ModelPreviewSize);
        // The corners lie outside the cube and must show exactly the key colour; the coordinates
        // take the preview to be 32 pixels a side.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}})
            EXPECT_EQ(PixelAt(preview, x, y), ColorKey) << x << "," << y;
        EXPECT_EQ(PixelAt(preview, 16, 16), c.centre);
        EXPECT_EQ(cube.tgMesh, 0u) << "the Graphic itself is not loaded";
        ExpectDrawingIntoTheBackBuffer(backBuffer, depth);
    }
}

TEST_F(CaptureRenderTest, WithoutADeviceThereIsNoPreviewAndNoCapture) {
    // The library lets go of the device before the global does. Without one, a preview comes back
    // empty while a capture throws.
    calvix::GraphicsInit(nullptr);
    RenderDevice.reset();
    EXPECT_FALSE(RenderModelPreview(Cube(1, 0, 0)));
    std::shared_ptr<gfx::Surface> surface;
    EXPECT_THROW(CaptureRender(32, 32, surface), Error);
}

}  // namespace
}  // namespace tk
