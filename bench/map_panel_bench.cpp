// One pass of the map panel's loop on the large map (256 x 256 x 8 cells)
// in a 1,024 x 768 view on the headless OpenGL device (llvmpipe), against
// the player's frame of the same map and view, side by side ("ratio": the
// panel's pass / the player's frame). The panel's pass is what the loop does
// between its pacing sleeps outside play: the world's update, the frame
// stamp and the frame drawn through the editor's views (the grid, the
// layers' tints and the overlays of the actor tool with its cursor); the player's frame is
// the frame drawn through views that add nothing. Both present and read
// back. Before the timing both pictures must cover the view, and the
// panel's must show the editor's tool cursor (checked against its own
// picture without it).

#include "bench/batched_draw.h"
#include "bench/large_map_fixture.h"
#include "bench/paired_timing.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/globals.h"
#include "engine/render/texture_table.h"
#include "engine/session/frame_drawing.h"
#include "engine/world/editor_views.h"
#include "engine/world/frame_stamp.h"
#include "engine/world/frame_update.h"
#include "engine/world/view_clamp.h"

#include "platform/gfx/opengl.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace tk;

constexpr uint32_t Width = 1024, Height = 768;

// The player's views keep the camera where it is put.
class PlayerViews : public NullEditorViews {
public:
    bool UpdateEditorCamera(const ViewIdentity&) override { return true; }
};
// The editor's views, the camera kept where it is put, so that both draw
// the same view.
class PanelViews : public EditorHooks {
public:
    bool UpdateEditorCamera(const ViewIdentity&) override { return true; }
};

void UseViews(EditorViews& views) {
    EnginePorts ports = InstalledPorts();
    ports.views = &views;
    InstallPorts(ports);
}

struct Scene {
    PlayerViews player;
    PanelViews panel;
    std::shared_ptr<gfx::HeadlessPlatform> platform = std::make_shared<gfx::HeadlessPlatform>();
    std::unique_ptr<gfx::Graphics> graphics;
    gfx::Device* device = nullptr;
    std::shared_ptr<gfx::Texture> sheet;
    int32_t mapIndex = -1;

    Scene() {
        graphics = tk::bench::StartMapFrameScene(player, platform, Width, Height);
        device = RenderDevice.get();
        InstallFrameDrawing();
        tk::bench::FillTestTexture(*device, 256, 0xFF404040u, 0x030507u, 0x00BFBFBFu, sheet);
        const calvix::TextureHandle picture = AddTexture(sheet);
        std::mt19937 random(43);
        GameMap map = tk::bench::TiledLargeMap(picture, random, 4, 10);
        for (Actor& actor : map.Actors) actor.SpritePartIndex.fill(-1);
        // The edited map is the first.
        mapIndex = Maps.Append(std::move(map));
        // The view: one camera field over the whole screen.
        GameMap ui;
        ui.IsInterface = true;
        ui.Shown = 1;
        ui.SunColor = -1;
        InterfaceField camera;
        camera.Kind = uint8_t(FieldKind::CameraView);
        camera.Width = int32_t(Width), camera.FittedHeight = int32_t(Height);
        camera.Color1[0] = int32_t(0xFFFFFFFFu);
        camera.EdgeFlags = 15;
        camera.FocusMap = mapIndex;
        SetViewFieldCamera({}, camera, 0);
        ui.Fields.push_back(camera);
        Maps.Append(std::move(ui));
        // Outside play the editor draws its root field's map.
        Maps[-1].Fields = {camera};
        ViewOrigin = {4000, 4000, 0};
        // The map panel's state: the map shown with the actor tool, the grid
        // on, its extent and box the view's.
        ShownMap = mapIndex;
        PanelKind = 2;
        ActiveWindow = EditorWindowKind::MapPanel;
        MapTool = 4;
        ViewZoom = 1;
        DisplayToggles[size_t(DisplayToggle::Grid)] = true;
        // Lit as the player draws it.
        DisplayToggles[size_t(DisplayToggle::Light)] = true;
        DisplayToggles[size_t(DisplayToggle::Weather)] = true;
        MapExtent = {256 * 32, 256 * 32, 8 * 32};
        MapBoxSize = {double(Width), double(Height)};
        // The scroll position that puts the camera where the player's is.
        MapPanelScrollBars.horizontal = {0, 256 * 32, 0};
        MapPanelScrollBars.vertical = {-8 * 32, 256 * 32, 0};
        MapScrollX = 4000 + int32_t(Width) / 2;
        MapScrollY = 4000 + int32_t(Height) / 2;
        // A tool cursor of 8 x 8 cells in the middle of the view.
        ToolCursor = {4000 + 384, 4000 + 256, 0, 256, 256, 32, 0x40FFFFFF, -1};
    }
    ~Scene() {
        sheet.reset();
        MapViewGlobals::Reset();
        EditorHookGlobals::Reset();
        RenderGlobals::ResetAll();
        InstallPorts({});
    }

    void Read(gfx::Image& image) {
        device->ReadBackBuffer(image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    // The loop's pass in the editor, without its pacing sleep.
    void PanelPass(gfx::Image& image) {
        UseViews(panel);
        PlayingFlag = false;
        UpdateFrame();
        NextFrameStamp();
        DrawFrame();
        Read(image);
    }
    void PlayerFrame(gfx::Image& image) {
        UseViews(player);
        PlayingFlag = true;
        DrawFrame();
        Read(image);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The share of the pixels that differ.
double Differing(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixels.empty() || a.pixels.size() != b.pixels.size()) return 1;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    return double(differing) / double(a.pixels.size());
}

void BM_MapPanelPassAgainstThePlayerFrame(benchmark::State& state) {
    Scene& s = TheScene();
    gfx::Image pass, frame;
    s.PanelPass(pass);
    s.PlayerFrame(frame);
    if (tk::bench::Covered(pass) < 0.9 || tk::bench::Covered(frame) < 0.9) {
        state.SkipWithError(("a picture drew too little: " + std::to_string(tk::bench::Covered(pass)) + " " + std::to_string(tk::bench::Covered(frame))).c_str());
        return;
    }
    // The editor's overlays over the panel's own picture: the tool cursor
    // changes its box and no more.
    gfx::Image plain;
    const ToolCursorRecord cursor = ToolCursor;
    ToolCursor.fill = ToolCursor.border = 0;
    s.PanelPass(plain);
    ToolCursor = cursor;
    s.PanelPass(pass);
    const double differing = Differing(pass, plain);
    if (differing < 0.02 || differing > 0.3) {
        state.SkipWithError(("the cursor changed " + std::to_string(differing) + " of the pixels").c_str());
        return;
    }
    ::bench::PairedTiming timing;
    for (auto _ : state) timing.Iterate(state, [&] { s.PanelPass(pass); }, [&] { s.PlayerFrame(frame); });
    state.counters["cursor share"] = differing;
    timing.Report(state);
}
BENCHMARK(BM_MapPanelPassAgainstThePlayerFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
