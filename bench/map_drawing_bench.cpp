// DrawMap of a 1,024 x 768 tilted view of a busy map (floor, the two object
// layers, 200 characters, shadows on) on the headless OpenGL device
// (llvmpipe), against one batched draw of the vertices a recording device
// captured from the same frame (one per vertex format: the world's, and the
// screen's of the backdrop), timed side by side ("ratio": DrawMap / the
// batched draw). Both end with a read-back. The pictures differ where the
// batch drops the frame's state changes (the shadows' blending), so the
// check is on the captured vertices: every character's standing quad and
// shadow in the batch, and the frame captured again, before and after the
// timing, the same vertices as the batch.

#include "bench/batched_draw.h"
#include "bench/large_map_fixture.h"
#include "bench/paired_timing.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "engine/render/map_drawing.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"
#include "engine/world/editor_views.h"
#include "engine/world/lighting.h"
#include "engine/world/view_clamp.h"

#include "platform/gfx/opengl.h"
#include "platform/gfx/recording.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tk;

constexpr uint32_t Width = 1024, Height = 768;
constexpr size_t CharacterCount = 200;

// The views place the camera themselves, so that the view stays where it is put.
class CameraHost : public NullEditorViews {
public:
    bool UpdateEditorCamera(const ViewIdentity&) override { return true; }
};

struct Scene {
    CameraHost host;
    std::shared_ptr<gfx::HeadlessPlatform> platform = std::make_shared<gfx::HeadlessPlatform>();
    std::unique_ptr<gfx::Graphics> graphics;
    gfx::Device* device = nullptr;  // RenderDevice
    std::shared_ptr<gfx::Texture> sheet;
    int32_t mapIndex = -1;
    std::vector<WorldVertex> batch;         // triangle list
    std::vector<ScreenVertex> screenBatch;  // triangle list
    size_t unbatched = 0;            // captured draws the batch could not take

    Scene() {
        graphics = tk::bench::StartMapFrameScene(host, platform, Width, Height);
        device = RenderDevice.get();
        GameSettings.DrawShadows = -1;
        // The map's own passes alone: the frame drawer's draw nothing here.
        for (MapPassSlot slot : {MapPassSlot::Fields, MapPassSlot::PickingZones, MapPassSlot::Overlays})
            InstallMapPass(slot, [](const MapView&) {});
        MakeSheet();
        MakeMap();
        RecordBatch();
    }

    ~Scene() {
        sheet.reset();
        RenderGlobals::ResetAll();
        InstallPorts({});
    }

    void MakeSheet() { tk::bench::FillTestTexture(*device, 256, 0xFF404040u, 0x030507u, 0x00BFBFBFu, sheet); }

    // The large map's ground, object tiles on a third of the lower layer's
    // cells and a tenth of the upper's, lit, and 200 characters in view.
    void MakeMap() {
        const calvix::TextureHandle picture = AddTexture(sheet);
        std::mt19937 random(37);
        GameMap map = tk::bench::TiledLargeMap(picture, random, 3, 10);
        // Every character a body of one 32 x 48 frame, cut from the sheet.
        MaxSpriteFrameWidth = 64, MaxSpriteFrameHeight = 64;
        SpritePose& pose = SpriteSets[0][0].Poses.emplace_back();
        pose.FrameWidth = 32, pose.FrameHeight = 48, pose.FrameCount = 1, pose.FrameDuration = 100;
        for (SpriteDirection& d : pose.Directions) {
            d.Graphics[0].tgTexture = picture;
            d.Frames.resize(1);
        }
        map.Actors.resize(CharacterCount);
        for (size_t i = 0; i < map.Actors.size(); ++i) {
            Actor& actor = map.Actors[i];
            actor.X = float(4096 + int32_t(i % 20) * 48);
            actor.Y = float(4096 + int32_t(i / 20) * 48);
            actor.Z = 0;
            actor.Direction = 1.5707964f;  // south
            actor.SpritePartIndex.fill(-1);
            actor.SpritePartIndex[0] = 0;
        }
        mapIndex = Maps.Append(std::move(map));
        GameMap holder;
        holder.IsInterface = true;
        holder.Fields.resize(1);
        holder.Fields[0].FocusMap = mapIndex;
        SetViewFieldCamera({}, holder.Fields[0], 0);
        Maps.Append(std::move(holder));
        ViewOrigin = {4000, 4000, 0};
    }

    int32_t Holder() const { return mapIndex + 1; }

    void Draw() { DrawMap(mapIndex, 0, 0, Holder(), 0, int32_t(Width), int32_t(Height)); }

    // The frame on a recording device, its draws turned into one triangle
    // list per vertex format: the world's, and the screen's (the backdrops).
    void RecordBatch() { unbatched = Capture(batch, screenBatch); }

    // Whether the frame captured again gives the batch's vertices.
    bool SameCapture() {
        std::vector<WorldVertex> world;
        std::vector<ScreenVertex> screen;
        if (Capture(world, screen) != unbatched) return false;
        // The vertex records have no padding: their bytes are their fields.
        return world.size() == batch.size() && screen.size() == screenBatch.size() &&
               std::memcmp(world.data(), batch.data(), world.size() * sizeof(WorldVertex)) == 0 &&
               std::memcmp(screen.data(), screenBatch.data(), screen.size() * sizeof(ScreenVertex)) == 0;
    }

    // Which character's standing quad or shadow the batch lacks; empty when none.
    // A character of a 32 x 48 frame stands upright from its X - 16 to
    // X + 16, 48 high, on a line south of its Y; its shadow lies on the floor
    // (z 0) from the same X - 16, reaching further south than that line. The
    // rows of characters are 48 apart: each looks only at its own.
    std::string MissingCharacter() const {
        const GameMap& map = Maps[mapIndex];
        for (size_t i = 0; i < map.Actors.size(); ++i) {
            const float x = map.Actors[i].X, y = map.Actors[i].Y;
            float foot = -1;
            bool left = false, right = false;
            for (const WorldVertex& v : batch) {
                if (v.y < y || v.y >= y + 48 || v.z != 48) continue;
                left |= v.x == x - 16;
                right |= v.x == x + 16;
                foot = v.y;
            }
            if (!left || !right) return "character " + std::to_string(i) + "'s standing quad";
            bool shadow = false;
            for (const WorldVertex& v : batch)
                shadow |= v.z == 0 && v.x == x - 16 && v.y > foot && v.y < y + 48;
            if (!shadow) return "character " + std::to_string(i) + "'s shadow";
        }
        return {};
    }

    size_t Capture(std::vector<WorldVertex>& world, std::vector<ScreenVertex>& screen) {
        size_t missed = 0;
        gfx::PresentParameters p;
        p.backBufferWidth = Width, p.backBufferHeight = Height, p.windowed = 1;
        tk::bench::RecordDraws(p, [&](gfx::RecordingDevice& recorder) {
            recorder.BeginScene();
            ApplyDefaultRenderStates();
            Draw();
            view = recorder.GetTransform(gfx::TransformView);
            projection = recorder.GetTransform(gfx::TransformProjection);
            viewport = recorder.GetViewport();
            missed = tk::bench::CaptureBatches(recorder, uint32_t(WorldVertexFormat), uint32_t(ScreenVertexFormat),
                                               world, screen);
        });
        return missed;
    }

    void Drawn(gfx::Image& image) {
        device->Clear(gfx::ClearTarget | gfx::ClearZBuffer | gfx::ClearStencil, 0xFF000000u, 1, 0);
        device->BeginScene();
        ApplyDefaultRenderStates();
        Draw();
        tk::bench::FinishScene(*device, image);
    }
    void Batched(gfx::Image& image) {
        device->Clear(gfx::ClearTarget | gfx::ClearZBuffer | gfx::ClearStencil, 0xFF000000u, 1, 0);
        device->BeginScene();
        ApplyDefaultRenderStates();
        device->SetViewport(viewport);
        device->SetVertexShader(ScreenVertexFormat);
        device->SetTexture(0, nullptr);
        if (!screenBatch.empty())
            device->DrawPrimitiveUP(gfx::TriangleList, uint32_t(screenBatch.size() / 3), screenBatch.data(),
                                    sizeof(ScreenVertex));
        device->SetTransform(gfx::TransformWorld, gfx::Matrix{});
        device->SetTransform(gfx::TransformView, view);
        device->SetTransform(gfx::TransformProjection, projection);
        device->SetVertexShader(WorldVertexFormat);
        device->SetPixelShader(0);
        device->SetTexture(0, sheet);
        device->DrawPrimitiveUP(gfx::TriangleList, uint32_t(batch.size() / 3), batch.data(), sizeof(WorldVertex));
        tk::bench::FinishScene(*device, image);
    }
    gfx::Matrix view, projection;
    gfx::Viewport viewport;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_DrawMapAgainstOneBatchedDraw(benchmark::State& state) {
    Scene& s = TheScene();
    gfx::Image drawn, batched;
    s.Drawn(drawn);
    s.Batched(batched);
    if (s.batch.empty() || tk::bench::Covered(drawn) < 0.9 || tk::bench::Covered(batched) < 0.9) {
        state.SkipWithError("the frame or its batch drew too little");
        return;
    }
    if (const std::string missing = s.MissingCharacter(); !missing.empty()) {
        state.SkipWithError(("the frame lacks " + missing).c_str());
        return;
    }
    if (!s.SameCapture()) {
        state.SkipWithError("the frame drawn again gives other vertices than its batch");
        return;
    }
    ::bench::PairedTiming timing;
    for (auto _ : state) timing.Iterate(state, [&] { s.Drawn(drawn); }, [&] { s.Batched(batched); });
    if (!s.SameCapture()) state.SkipWithError("after the timing the frame gives other vertices than its batch");
    state.counters["vertices"] = double(s.batch.size() + s.screenBatch.size());
    state.counters["unbatched draws"] = double(s.unbatched);
    timing.Report(state);
}
BENCHMARK(BM_DrawMapAgainstOneBatchedDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
