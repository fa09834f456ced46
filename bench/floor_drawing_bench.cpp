// A screen of floor quarters (1,024 x 768 pixels, 32-pixel cells: 3,072
// quarters) drawn through DrawLitFloorTile, with the piece picture bound
// before every quarter as the map drawer binds it, and over them an emitter
// of 1,000 particles drawn through DrawEffect, on the headless OpenGL device
// (llvmpipe), against one batched draw of the same vertices, timed side by
// side ("ratio": the drawers / the batched draw). The vertices of the batched
// draw are what the drawers handed a recording device. Both end with a
// read-back, and both pictures must be the same and cover the screen.

#include "bench/batched_draw.h"
#include "bench/paired_timing.h"

#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/floor_drawing.h"
#include "engine/render/globals.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"
#include "engine/world/lighting.h"

#include "platform/gfx/math.h"
#include "platform/gfx/opengl.h"
#include "platform/gfx/recording.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace tk;

constexpr uint32_t Width = 1024, Height = 768;
constexpr int32_t Columns = Width / 32, Rows = Height / 32;
constexpr int32_t ParticleCount = 1000;

struct Scene {
    std::shared_ptr<gfx::HeadlessPlatform> platform = std::make_shared<gfx::HeadlessPlatform>();
    std::unique_ptr<gfx::Graphics> graphics;
    gfx::Device* device = nullptr;  // RenderDevice, which the drawers draw on
    std::shared_ptr<gfx::Texture> picture;
    int32_t mapIndex = -1;
    std::vector<EffectLayerState> emitters;
    std::vector<WorldVertex> batch;  // triangle list

    Scene() {
        RenderGlobals::ResetAll();
        graphics = tk::bench::MakeHeadlessDevice(platform, Width, Height, false);
        device = RenderDevice.get();
        MakePicture();
        MakeMap();
        MakeEmitter();
        RecordBatch();
        device->SetRenderState(gfx::RsLighting, 0);
        device->SetRenderState(gfx::RsZEnable, 0);
        device->SetTransform(gfx::TransformWorld, gfx::MatrixIdentity());
        device->SetTransform(gfx::TransformView, gfx::MatrixIdentity());
        device->SetTransform(gfx::TransformProjection,
                             gfx::MatrixOrthoOffCenterLH(0, float(Width), float(Height), 0, -100, 100));
        device->SetVertexShader(WorldVertexFormat);
    }

    ~Scene() {
        // The device goes before its platform, and its textures before it.
        picture.reset();
        RenderGlobals::ResetAll();
    }

    void MakePicture() { tk::bench::FillTestTexture(*device, 64, 0xFF404040u, 0x030507u, 0x00BFBFBFu, picture); }

    void MakeMap() {
        GameMap map;
        map.UpperX = Columns - 1, map.UpperY = Rows - 1, map.UpperZ = 0;
        map.LightGrid.resize(size_t(Columns + 1) * size_t(Rows + 1) * 2);
        for (size_t i = 0; i < map.LightGrid.size(); ++i)
            map.LightGrid[i] = int32_t(0xFF808080u | uint32_t(i * 0x0B0D11u & 0x007F7F7Fu));
        mapIndex = Maps.Append(std::move(map));
    }

    // Long-lived particles of the same picture scattered over the screen,
    // emitted by the drawer's own emission.
    void MakeEmitter() {
        EffectFrame frame;
        frame.Picture.tgTexture = AddTexture(picture);
        frame.Width = 16, frame.Height = 16;
        frame.TilesPerRow = 1, frame.TilesPerColumn = 1, frame.FrameCount = 1;
        frame.Mode = EffectEmitter;
        frame.ParticleLifetime = {1000000, 1000000};
        frame.StartDistance = {0, 500, 0, 380, 0, 0};
        frame.StartColors = {int32_t(0xFFFFFFFFu), int32_t(0xFF808080u)};
        frame.EndColors = frame.StartColors;
        Effect effect;
        effect.Graphics.push_back(frame);
        effect.Timeline = {{EffectKey{}}};
        Effects.push_back(effect);
        emitters.resize(1);
        emitters[0].Particles.resize(ParticleCount);
        for (EffectParticle& particle : emitters[0].Particles) EmitEffectParticle(particle, frame);
    }

    // The particles as they are: nothing ages or is born.
    void DrawParticles() {
        EffectPlacement placement;
        placement.X = Width / 2, placement.Y = Height / 2;
        placement.Advance = false;
        placement.Projection = 1;
        DrawEffect(Effects[0], 0, emitters, ViewTransform{}, placement);
    }

    static uint8_t Piece(int32_t x, int32_t y, int32_t quarter) { return uint8_t(1 + (x * 7 + y * 3 + quarter) * 16); }

    // The drawers' own work: a bind and a quarter, cell by cell.
    void DrawQuarters(gfx::Device& target) {
        for (int32_t y = 0; y < Rows; ++y)
            for (int32_t x = 0; x < Columns; ++x)
                for (int32_t q = 0; q < 4; ++q) {
                    target.SetTexture(0, picture);
                    DrawLitFloorTile(mapIndex, x, y, 0, 0, q, Piece(x, y, q), false);
                }
    }

    // The same quarters on a recording device, their strips turned into one list.
    void RecordBatch() {
        tk::bench::RecordDraws(gfx::PresentParameters{}, [&](gfx::RecordingDevice& recorder) {
            recorder.BeginScene();
            recorder.SetVertexShader(WorldVertexFormat);
            DrawQuarters(recorder);
            DrawParticles();
            tk::bench::AppendQuadsAsTriangles(recorder, batch);
        });
    }

    void Drawers(gfx::Image& image) {
        device->Clear(gfx::ClearTarget, 0xFF000000u, 1, 0);
        device->BeginScene();
        DrawQuarters(*device);
        DrawParticles();
        tk::bench::FinishScene(*device, image);
    }
    void Batched(gfx::Image& image) {
        device->Clear(gfx::ClearTarget, 0xFF000000u, 1, 0);
        device->BeginScene();
        device->SetTexture(0, picture);
        device->DrawPrimitiveUP(gfx::TriangleList, uint32_t(batch.size() / 3), batch.data(), sizeof(WorldVertex));
        tk::bench::FinishScene(*device, image);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_FloorAndParticlesAgainstOneBatchedDraw(benchmark::State& state) {
    Scene& s = TheScene();
    gfx::Image drawn, batched;
    s.Drawers(drawn);
    s.Batched(batched);
    if (s.batch.size() != size_t(Columns * Rows * 4 + ParticleCount) * 6) {
        state.SkipWithError("the drawers did not draw every quarter and particle");
        return;
    }
    if (drawn.pixels != batched.pixels || tk::bench::Covered(drawn) < 0.99) {
        state.SkipWithError("the drawers and the batched draw drew different pictures, or too little");
        return;
    }
    ::bench::PairedTiming timing;
    for (auto _ : state) timing.Iterate(state, [&] { s.Drawers(drawn); }, [&] { s.Batched(batched); });
    if (drawn.pixels != batched.pixels) state.SkipWithError("a timed picture differs");
    state.SetItemsProcessed(state.iterations() * (Columns * Rows * 4 + ParticleCount));
    timing.Report(state);
}
BENCHMARK(BM_FloorAndParticlesAgainstOneBatchedDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
