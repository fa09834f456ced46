// 10,000 textured screen quads of one texture on the headless OpenGL device:
// drawn one by one through DrawPrimitiveUP, as the renderer draws them, and
// as one triangle list in a single call, timed side by side ("ratio": one by
// one / batched). Both end with a read-back, so the times include the
// drawing itself, and both pictures must be the same and show the quads.

#include "bench/paired_timing.h"

#include "platform/gfx/device.h"
#include "platform/gfx/opengl.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace tk::gfx;

struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
constexpr uint32_t Fvf = FvfXyzRhw | FvfDiffuse | FvfSpecular | (1u << FvfTexCountShift);
constexpr int QuadCount = 10000;
constexpr uint32_t Width = 640, Height = 480;

struct Scene {
    std::shared_ptr<HeadlessPlatform> platform = std::make_shared<HeadlessPlatform>();
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Device> device;
    std::shared_ptr<Texture> texture;
    std::vector<std::array<Vertex, 4>> quads;
    std::vector<Vertex> list;

    Scene() {
        platform->SetWindow(1, Width, Height);
        graphics = MakeOpenGlGraphics(platform);
        PresentParameters p;
        p.windowed = 1;
        p.backBufferFormat = FormatX8R8G8B8;
        p.deviceWindow = 1;
        graphics->CreateDevice(0, DeviceHardware, 1, CreateHardwareVertexProcessing, p, device);
        device->CreateTexture(16, 16, 1, 0, FormatA8R8G8B8, PoolManaged, texture);
        LockedRect locked;
        texture->LockRect(0, locked);
        for (int i = 0; i < 16 * 16; ++i) {
            const uint32_t texel = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);
            std::memcpy(locked.bits + i * 4, &texel, 4);
        }
        texture->UnlockRect(0);
        device->SetVertexShader(Fvf);
        device->SetRenderState(RsLighting, 0);
        // 16 x 16 quads scattered over the target, as sprites and tiles are.
        for (int i = 0; i < QuadCount; ++i) {
            const float x = static_cast<float>((i * 37) % (Width - 16)) - 0.5f;
            const float y = static_cast<float>((i * 53) % (Height - 16)) - 0.5f;
            const uint32_t c = 0xFF808080u | static_cast<uint32_t>(i & 0x7F);
            quads.push_back({{{x, y + 16, 0, 1, c, 0, 0, 1},
                              {x, y, 0, 1, c, 0, 0, 0},
                              {x + 16, y + 16, 0, 1, c, 0, 1, 1},
                              {x + 16, y, 0, 1, c, 0, 1, 0}}});
            const auto& q = quads.back();
            for (int k : {0, 1, 2, 1, 3, 2}) list.push_back(q[static_cast<size_t>(k)]);
        }
    }

    void Finish(Image& image) {
        device->EndScene();
        device->ReadBackBuffer(image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    void OneByOne(Image& image) {
        device->Clear(ClearTarget, 0xFF000000u, 1, 0);
        device->BeginScene();
        for (const auto& quad : quads) {
            // The renderer binds the texture before every quad.
            device->SetTexture(0, texture);
            device->DrawPrimitiveUP(TriangleStrip, 2, quad.data(), sizeof(Vertex));
        }
        Finish(image);
    }
    void Batched(Image& image) {
        device->Clear(ClearTarget, 0xFF000000u, 1, 0);
        device->BeginScene();
        device->SetTexture(0, texture);
        device->DrawPrimitiveUP(TriangleList, QuadCount * 2, list.data(), sizeof(Vertex));
        Finish(image);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The share of the picture's pixels that are not the clear colour.
double Covered(const Image& image) {
    if (image.pixels.empty()) return 0;
    size_t drawn = 0;
    for (const uint32_t pixel : image.pixels) drawn += (pixel & 0x00FFFFFFu) != 0;
    return double(drawn) / double(image.pixels.size());
}

void BM_QuadsOneByOneAgainstBatched(benchmark::State& state) {
    Scene& s = TheScene();
    Image single, batched;
    s.OneByOne(single);
    s.Batched(batched);
    if (single.pixels != batched.pixels || Covered(single) < 0.5) {
        state.SkipWithError("the two ways drew different pictures, or too little");
        return;
    }
    bench::PairedTiming timing;
    for (auto _ : state) timing.Iterate(state, [&] { s.OneByOne(single); }, [&] { s.Batched(batched); });
    if (single.pixels != batched.pixels) state.SkipWithError("a timed picture differs");
    state.SetItemsProcessed(state.iterations() * QuadCount);
    timing.Report(state);
}
BENCHMARK(BM_QuadsOneByOneAgainstBatched)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
