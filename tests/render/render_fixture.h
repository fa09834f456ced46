#pragma once

// Set-up shared by the renderer's tests: a recording device in place of
// RenderDevice, or a recording or headless Direct3D object behind the media
// platform, and the renderer's globals put back afterwards.

#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/input/input_devices.h"
#include "support/recording_ports.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "engine/render/map_drawing.h"
#include "engine/render/primitives.h"

#include "platform/gfx/opengl.h"
#include "platform/gfx/recording.h"
#include "platform/gfx/resources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tk::test {

// Puts a media platform in force until the ports are put back.
inline void UseMediaPlatform(MediaPlatform platform) {
    static MediaPlatform kept;
    kept = std::move(platform);
    InstallPort(&EnginePorts::media, &kept);
}

// The renderer started on a headless OpenGL device of width x height pixels;
// call through ASSERT_NO_FATAL_FAILURE.
inline void StartHeadlessRenderer(uint32_t width, uint32_t height) {
    auto platform = std::make_shared<gfx::HeadlessPlatform>();
    platform->SetWindow(1, width, height);
    MediaPlatform media;
    media.createGraphics = [platform] { return gfx::MakeOpenGlGraphics(platform); };
    UseMediaPlatform(media);
    ASSERT_EQ(CreateDirectX(), 0);
    ASSERT_EQ(CreateDirect3D(), 0);
    ASSERT_TRUE(InitDevices(1, false));
}

// Every global as the program starts (the live objects released), the
// ports emptied, and the player as the host.
inline void ResetRenderGlobals() {
    RenderGlobals::ResetAll();
    CurrentHost = HostProgram::Player;
    InstallPorts({});
}

// Every map pass as one that draws nothing, for a test that draws maps
// below the frame drawer (DrawMap refuses without its passes); a test
// installs its own passes over these.
inline void InstallEmptyMapPasses() {
    for (MapPassSlot slot : {MapPassSlot::Fields, MapPassSlot::PickingZones, MapPassSlot::Overlays})
        InstallMapPass(slot, [](const MapView&) {});
}

// A recording device as RenderDevice, in a scene, drawing screen vertices.
class RecordedDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::PresentParameters p;
        p.backBufferWidth = 64;
        p.backBufferHeight = 32;
        p.windowed = 1;
        auto made = std::make_unique<gfx::RecordingDevice>(p);
        device = made.get();
        RenderDevice = std::move(made);
        ASSERT_EQ(RenderDevice->BeginScene(), gfx::Ok);
        ASSERT_EQ(RenderDevice->SetVertexShader(ScreenVertexFormat), gfx::Ok);
        device->ClearCalls();
    }
    void TearDown() override { ResetRenderGlobals(); }

    // A recording device of width x height in place of the small one, in a
    // scene; call through ASSERT_NO_FATAL_FAILURE.
    void UseDeviceOfSize(uint32_t width, uint32_t height) {
        gfx::PresentParameters p;
        p.backBufferWidth = width, p.backBufferHeight = height, p.windowed = 1;
        auto made = std::make_unique<gfx::RecordingDevice>(p);
        device = made.get();
        RenderDevice = std::move(made);
        ASSERT_EQ(RenderDevice->BeginScene(), gfx::Ok);
    }

    template <typename Vertex>
    std::vector<Vertex> LastVertices(const char* name = "DrawPrimitiveUP") const {
        const auto calls = device->CallsNamed(name);
        EXPECT_FALSE(calls.empty());
        if (calls.empty()) return {};
        std::vector<Vertex> vertices(calls.back().data.size() / sizeof(Vertex));
        std::memcpy(vertices.data(), calls.back().data.data(), vertices.size() * sizeof(Vertex));
        return vertices;
    }

    gfx::RecordingDevice* device = nullptr;
};

// A fake adapter: its desktop, its modes and the depth formats it accepts.
inline gfx::AdapterInfo FakeAdapter(gfx::DisplayMode desktop, std::vector<gfx::DisplayMode> modes,
                                    std::vector<uint32_t> depthFormats) {
    gfx::AdapterInfo adapter;
    adapter.identifier.description = "Fake adapter";
    adapter.desktop = desktop;
    adapter.modes = std::move(modes);
    adapter.depthFormats = std::move(depthFormats);
    return adapter;
}

// Installs a media platform whose Direct3D object is a recording one over
// the adapters, and creates the root and Direct3D objects.
class RecordedPlatform : public ::testing::Test {
protected:
    void Install(std::vector<gfx::AdapterInfo> adapters) {
        auto made = std::make_unique<gfx::RecordingGraphics>(std::move(adapters));
        graphics = made.get();
        pending = std::move(made);
        MediaPlatform platform;
        platform.createGraphics = [this]() -> std::unique_ptr<gfx::Graphics> { return std::move(pending); };
        UseMediaPlatform(platform);
        hooks.Install();
        ASSERT_EQ(CreateDirectX(), 0);
        ASSERT_EQ(CreateDirect3D(), 0);
    }
    void TearDown() override { ResetRenderGlobals(); }

    // The arguments of the last CreateDevice: adapter, type, focus window,
    // behaviour, then the presentation parameters in their order.
    std::vector<uint32_t> LastCreateDevice() const {
        for (auto it = graphics->Calls().rbegin(); it != graphics->Calls().rend(); ++it)
            if (it->name == "CreateDevice") return it->args;
        return {};
    }
    size_t CreateDeviceCalls() const {
        return static_cast<size_t>(std::count_if(graphics->Calls().begin(), graphics->Calls().end(),
                                                 [](const gfx::RecordedCall& c) { return c.name == "CreateDevice"; }));
    }

    std::unique_ptr<gfx::RecordingGraphics> pending;
    gfx::RecordingGraphics* graphics = nullptr;
    RecordingReports hooks;
};

}  // namespace tk::test
