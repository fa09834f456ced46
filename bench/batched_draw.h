#pragma once

// The steps the drawing benchmarks share: a patterned test texture, the
// draws of a frame captured on a recording device standing in for
// RenderDevice, the captured quads turned into one triangle list, the end of
// a timed scene with its read-back, and how much of the picture is drawn.

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "engine/world/editor_views.h"

#include "platform/gfx/opengl.h"
#include "platform/gfx/recording.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace tk::bench {

// A windowed OpenGL device over the headless platform's window 1 of
// width x height, made RenderDevice (with a D24S8 depth-stencil buffer when
// asked); returns the graphics object that made it.
inline std::unique_ptr<gfx::Graphics> MakeHeadlessDevice(const std::shared_ptr<gfx::HeadlessPlatform>& platform,
                                                         uint32_t width, uint32_t height, bool depthStencil) {
    platform->SetWindow(1, width, height);
    std::unique_ptr<gfx::Graphics> graphics = gfx::MakeOpenGlGraphics(platform);
    gfx::PresentParameters p;
    p.windowed = 1;
    p.backBufferFormat = gfx::FormatX8R8G8B8;
    p.deviceWindow = 1;
    if (depthStencil) {
        p.enableAutoDepthStencil = 1;
        p.autoDepthStencilFormat = gfx::FormatD24S8;
    }
    graphics->CreateDevice(0, gfx::DeviceHardware, 1, gfx::CreateHardwareVertexProcessing, p, RenderDevice);
    return graphics;
}

// A map frame's scene as a game draws it: the render state reset, the views
// installed as the only port, the screen and a D24S8 headless device of
// width x height, playing. Returns the graphics object that made the device.
inline std::unique_ptr<gfx::Graphics> StartMapFrameScene(EditorViews& views,
                                                         const std::shared_ptr<gfx::HeadlessPlatform>& platform,
                                                         uint32_t width, uint32_t height) {
    RenderGlobals::ResetAll();
    EnginePorts ports;
    ports.views = &views;
    InstallPorts(ports);
    ScreenWidth = int32_t(width), ScreenHeight = int32_t(height);
    std::unique_ptr<gfx::Graphics> graphics = MakeHeadlessDevice(platform, width, height, true);
    DepthBufferFormat = int32_t(gfx::FormatD24S8);
    PlayingFlag = true;
    return graphics;
}

// A square opaque texture of side texels, texel i being base | (i * step & mask).
inline void FillTestTexture(gfx::Device& device, uint32_t side, uint32_t base, uint32_t step, uint32_t mask,
                            std::shared_ptr<gfx::Texture>& texture) {
    device.CreateTexture(side, side, 1, 0, gfx::FormatA8R8G8B8, gfx::PoolManaged, texture);
    gfx::LockedRect locked;
    texture->LockRect(0, locked);
    for (uint32_t i = 0; i < side * side; ++i) {
        const uint32_t texel = base | (i * step & mask);
        std::memcpy(locked.bits + i * 4, &texel, 4);
    }
    texture->UnlockRect(0);
}

// Runs draw(recorder) with a recording device as RenderDevice, the drawing
// device put back afterwards.
template <typename Draw>
void RecordDraws(const gfx::PresentParameters& parameters, Draw&& draw) {
    std::unique_ptr<gfx::Device> drawing = std::move(RenderDevice);
    auto recording = std::make_unique<gfx::RecordingDevice>(parameters);
    gfx::RecordingDevice& recorder = *recording;
    RenderDevice = std::move(recording);
    std::forward<Draw>(draw)(recorder);
    RenderDevice = std::move(drawing);
}

// Every captured DrawPrimitiveUP of a 4-vertex strip appended to list as the
// strip's two triangles, turned as the device turns them, its first vertex first.
template <typename Vertex>
void AppendQuadsAsTriangles(const gfx::RecordingDevice& recorder, std::vector<Vertex>& list) {
    for (const auto& call : recorder.CallsNamed("DrawPrimitiveUP")) {
        std::array<Vertex, 4> strip{};
        std::memcpy(strip.data(), call.data.data(), sizeof strip);
        for (size_t k : {0, 1, 2, 1, 3, 2}) list.push_back(strip[k]);
    }
}

// The captured draw's triangles appended to list, each turned as the device
// turns it (odd triangles of a strip the other way); false for a draw of
// another primitive, which is left out.
template <typename Vertex>
bool AppendTriangles(const gfx::RecordedCall& call, std::vector<Vertex>& list) {
    std::vector<Vertex> v(call.data.size() / sizeof(Vertex));
    std::memcpy(v.data(), call.data.data(), v.size() * sizeof(Vertex));
    const uint32_t type = call.args[0];
    if (type != gfx::TriangleList && type != gfx::TriangleStrip && type != gfx::TriangleFan) return false;
    for (size_t k = 0; k + 2 < v.size(); ++k) {
        if (type == gfx::TriangleList) {
            if (k % 3 == 0) list.insert(list.end(), {v[k], v[k + 1], v[k + 2]});
        } else if (type == gfx::TriangleStrip) {
            if (k % 2 == 0) list.insert(list.end(), {v[k], v[k + 1], v[k + 2]});
            else list.insert(list.end(), {v[k + 1], v[k], v[k + 2]});
        } else {
            list.insert(list.end(), {v[0], v[k + 1], v[k + 2]});
        }
    }
    return true;
}

// Every captured user-memory draw of the world's or the screen's vertex
// format appended to that format's triangle list; answers how many draws
// neither list could take.
template <typename WorldVertex, typename ScreenVertex>
size_t CaptureBatches(const gfx::RecordingDevice& recorder, uint32_t worldFormat, uint32_t screenFormat,
                      std::vector<WorldVertex>& world, std::vector<ScreenVertex>& screen) {
    size_t unbatched = 0;
    uint32_t format = 0;
    for (const auto& call : recorder.Calls()) {
        if (call.name == "SetVertexShader") format = call.args[0];
        if (call.name == "DrawPrimitive" || call.name == "DrawIndexedPrimitive" ||
            call.name == "DrawIndexedPrimitiveUP") {
            ++unbatched;
            continue;
        }
        if (call.name != "DrawPrimitiveUP") continue;
        bool taken = false;
        if (format == worldFormat && call.args[2] == sizeof(WorldVertex))
            taken = AppendTriangles(call, world);
        else if (format == screenFormat && call.args[2] == sizeof(ScreenVertex))
            taken = AppendTriangles(call, screen);
        unbatched += taken ? 0 : 1;
    }
    return unbatched;
}

// Ends the scene and reads the picture back, so that the timing covers the drawing.
inline void FinishScene(gfx::Device& device, gfx::Image& image) {
    device.EndScene();
    device.ReadBackBuffer(image);
    benchmark::DoNotOptimize(image.pixels.data());
}

// The share of the picture's pixels that are not the clear colour.
inline double Covered(const gfx::Image& image) {
    if (image.pixels.empty()) return 0;
    size_t drawn = 0;
    for (const uint32_t pixel : image.pixels) drawn += (pixel & 0x00FFFFFFu) != 0;
    return double(drawn) / double(image.pixels.size());
}

}  // namespace tk::bench
