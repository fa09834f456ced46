/*
 * Gives each test its own platform, graphics object and device over a 32 by 16 window. A test sets
 * state, opens a scene, draws quads in pixel coordinates with DrawQuad, and compares exact colours
 * in the Image that Read returns.
 */
#pragma once

// A headless OpenGL device on EGL's surfaceless platform, and the vertex
// layouts the tests draw with.

#include "platform/gfx/device.h"
#include "platform/gfx/opengl.h"

#include <gtest/gtest.h>

#include <memory>

namespace tk::gfx::test {

// The field order and the 32-byte size must agree with the format code below, since vertices are
// handed over as raw memory.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
constexpr uint32_t ScreenFvf = FvfXyzRhw | FvfDiffuse | FvfSpecular | (1u << FvfTexCountShift);

struct WorldVertex {
    float x, y, z;
    uint32_t diffuse, specular;
    float u, v;
};
constexpr uint32_t WorldFvf = FvfXyz | FvfDiffuse | FvfSpecular | (1u << FvfTexCountShift);

constexpr WindowHandle TestWindow = 7;

class GlDeviceTest : public ::testing::Test {
protected:
    // A windowed device of the given size, with a D24S8 depth-stencil buffer.
    void Open(uint32_t width, uint32_t height, bool depth = true) {
        platform = std::make_shared<HeadlessPlatform>();
        platform->SetWindow(TestWindow, width, height);
        graphics = MakeOpenGlGraphics(platform);
        PresentParameters p;
        p.windowed = 1;
        p.swapEffect = SwapDiscard;
        p.backBufferFormat = FormatX8R8G8B8;
        p.deviceWindow = TestWindow;
        p.enableAutoDepthStencil = depth ? 1 : 0;
        p.autoDepthStencilFormat = depth ? uint32_t(FormatD24S8) : 0u;
        // A failed assertion here leaves only Open, not its caller.
        ASSERT_EQ(graphics->CreateDevice(0, DeviceHardware, TestWindow, CreateHardwareVertexProcessing, p, device),
                  Ok);
    }

    void SetUp() override { Open(32, 16); }

    Image Read() {
        // A failed read is recorded, but the test goes on with whatever the image holds.
        Image image;
        EXPECT_EQ(device->ReadBackBuffer(image), Ok);
        return image;
    }

    // A quad as a strip: bottom-left, top-left, bottom-right, top-right.
    static std::array<ScreenVertex, 4> Quad(float left, float top, float right, float bottom, uint32_t colour,
                                            float z = 0, uint32_t specular = 0) {
        return {{{left, bottom, z, 1, colour, specular, 0, 1},
                 {left, top, z, 1, colour, specular, 0, 0},
                 {right, bottom, z, 1, colour, specular, 1, 1},
                 {right, top, z, 1, colour, specular, 1, 0}}};
    }

    void DrawQuad(const std::array<ScreenVertex, 4>& quad) {
        ASSERT_EQ(device->DrawPrimitiveUP(TriangleStrip, 2, quad.data(), sizeof(ScreenVertex)), Ok);
    }

    // Members are destroyed in reverse order, so the device goes first, then the graphics object,
    // then this reference to the platform.
    std::shared_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Device> device;
};

}  // namespace tk::gfx::test
