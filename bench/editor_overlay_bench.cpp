// The map editor's overlay pass over a 1,024 x 768 tilted view of the large
// map (256 x 256 x 8 cells) holding 2,000 zones and blocking boxes (1,000 of
// each, every zone with a captioned trigger) and 500 actors with routes, a
// tenth of each in view, on the headless OpenGL device (llvmpipe), two ways:
// - the frame of that view drawn with the overlays and without them, side by
//   side ("ratio": what the overlays add / the frame), both ending with a
//   read-back, so the software rasteriser's filling is in both;
// - in one frame, the calls of the map's draw and then of the pass, each
//   timed from its first call to its return, with a read-back between
//   ("ratio": pass / map draw): what the program and the driver's vertex work
//   spend on them, the filling that follows at each read-back left out.
// Before and after the timing the pass is captured on a recording device: it
// must make exactly the vertices of the objects in view, and so none for the
// nine tenths outside.

#include "bench/batched_draw.h"
#include "bench/large_map_fixture.h"
#include "bench/paired_timing.h"

#include "editor/map/editor_overlays.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"

#include "engine/base/settings.h"
#include "engine/formats/trigger_list.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/globals.h"
#include "engine/render/map_drawing.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"
#include "engine/world/editor_views.h"
#include "engine/world/view_clamp.h"

#include "platform/gfx/opengl.h"
#include "platform/gfx/recording.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace tk;

constexpr uint32_t Width = 1024, Height = 768;
constexpr size_t BoxCount = 1000, RoutedActorCount = 500, InViewOneIn = 10;
constexpr int32_t RouteSteps = 3;
constexpr int32_t StepEast = 1 | (4 << 4);
// Vertices of the cursor's quad (a strip), outline (a closed strip) and drop
// line; of every other quad (two triangles of a list) and outline (four lines).
constexpr size_t CursorVertices = 4 + 5 + 2, QuadVertices = 6, OutlineVertices = 8;

// The views place the camera themselves, keep the area the frame drew and
// the device's state where the editor draws its overlays, and draw them
// there when asked to.
class CameraHost : public NullEditorViews {
public:
    bool UpdateEditorCamera(const ViewIdentity&) override { return true; }
    void MapViewDrawn(const ViewIdentity&, int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        drawn = {left, top, right, bottom};
        if (overlays) {
            DrawOverlayPass(drawn);
            return;
        }
        for (uint32_t t : {gfx::TransformWorld, gfx::TransformView, gfx::TransformProjection})
            transforms[t] = RenderDevice->GetTransform(t);
        viewport = RenderDevice->GetViewport();
    }
    void Restore(gfx::Device& device) const {
        for (const auto& [type, matrix] : transforms) device.SetTransform(type, matrix);
        device.SetViewport(viewport);
    }
    bool overlays = false;
    CollisionRect drawn{};
    std::map<uint32_t, gfx::Matrix> transforms;
    gfx::Viewport viewport;
};

struct Scene {
    CameraHost host;
    std::shared_ptr<gfx::HeadlessPlatform> platform = std::make_shared<gfx::HeadlessPlatform>();
    std::unique_ptr<gfx::Graphics> graphics;
    gfx::Device* device = nullptr;  // RenderDevice
    std::shared_ptr<gfx::Texture> sheet;
    int32_t mapIndex = -1;
    size_t expectedVertices = 0;

    Scene() {
        graphics = tk::bench::StartMapFrameScene(host, platform, Width, Height);
        device = RenderDevice.get();
        for (MapPassSlot slot : {MapPassSlot::Fields, MapPassSlot::PickingZones, MapPassSlot::Overlays})
            InstallMapPass(slot, [](const MapView&) {});
        tk::bench::FillTestTexture(*device, 256, 0xFF404040u, 0x030507u, 0x00BFBFBFu, sheet);
        MakeMap();
    }

    ~Scene() {
        sheet.reset();
        EditorOverlayGlobals::Reset();
        MapViewGlobals::Reset();
        RenderGlobals::ResetAll();
        InstallPorts({});
    }

    // The large map's lit ground and object tiles, the view placed, and
    // the frame drawn once for the area it shows.
    void MakeMap() {
        const calvix::TextureHandle picture = AddTexture(sheet);
        std::mt19937 random(37);
        GameMap map = tk::bench::TiledLargeMap(picture, random, 3, 10);
        map.Actors.resize(RoutedActorCount);
        for (Actor& actor : map.Actors) actor.SpritePartIndex.fill(-1);
        mapIndex = Maps.Append(std::move(map));
        GameMap holder;
        holder.IsInterface = true;
        holder.Fields.resize(1);
        holder.Fields[0].FocusMap = mapIndex;
        SetViewFieldCamera({}, holder.Fields[0], 0);
        Maps.Append(std::move(holder));
        ViewOrigin = {4000, 4000, 0};
        gfx::Image image;
        Frame(image);
        PlaceObjects(random);
        MakeOverlayState(picture);
    }

    // A tenth of the objects well inside the drawn area, the rest in the
    // map's first quarter left of it.
    void PlaceObjects(std::mt19937& random) {
        const CollisionRect v = host.drawn;
        GameMap& map = Maps[mapIndex];
        std::uniform_int_distribution<int32_t> inX(v.x1 + 64, v.x2 - 256), inY(v.y1 + 64, v.y2 - 128);
        std::uniform_int_distribution<int32_t> outX(0, std::max(0, v.x1 - 512)), outY(0, 8000);
        auto corner = [&](size_t i) {
            return i % InViewOneIn == 0 ? std::pair{inX(random), inY(random)} : std::pair{outX(random), outY(random)};
        };
        for (size_t i = 0; i < BoxCount; ++i) {
            auto [x, y] = corner(i);
            Zone& zone = map.Zones.emplace_back();
            zone.Left = x, zone.Top = y, zone.Right = x + 96, zone.Bottom = y + 64, zone.Ceiling = 32;
            EventTrigger& trigger = zone.Triggers.emplace_back();
            trigger.Script.Text = QStringLiteral("x");
            trigger.Arguments = {QStringLiteral("Guard %1").arg(i)};
            std::tie(x, y) = corner(i);
            map.BlockingBoxes.push_back(CollisionBox{x, y, x + 64, y + 32, 0, 64});
        }
        for (size_t i = 0; i < map.Actors.size(); ++i) {
            auto [x, y] = corner(i);
            map.Actors[i].X = float(x), map.Actors[i].Y = float(y);
            map.Actors[i].Route.assign(RouteSteps, StepEast);
        }
    }

    // The edited map shown with the zone tool, a cursor in view and the
    // captions in a font of one glyph cut from the sheet.
    void MakeOverlayState(calvix::TextureHandle picture) {
        ShownMap = mapIndex;
        if (ShownMap == PreviewMapSlot) PanelKind = 14;
        MapTool = 12;
        ViewZoom = 1;
        const CollisionRect v = host.drawn;
        ToolCursor = {float(v.x1 + 320), float(v.y1 + 320), 32, 32, 32, 0, 0x40FFFFFF, -1};
        Font& font = Fonts[OverlayFontIndex];
        font.Texture = picture;
        font.Glyphs = {FontGlyph{0, 0, 0, 8.0f / 256, 12.0f / 256}};
        expectedVertices = ExpectedVertices();
    }

    // Worked out from where the objects were put, not from the pass.
    size_t ExpectedVertices() const {
        const GameMap& map = Maps[mapIndex];
        size_t vertices = CursorVertices;
        for (size_t i = 0; i < BoxCount; i += InViewOneIn) {
            const size_t glyphs = size_t(FormatTriggerCaption(map.Zones[i].Triggers[0]).size());
            vertices += 2 * (QuadVertices + OutlineVertices) + 2 * glyphs * QuadVertices;  // glyphs and shadows
        }
        vertices += (RoutedActorCount + InViewOneIn - 1) / InViewOneIn * RouteSteps * QuadVertices;
        return vertices;
    }

    // The vertices of one overlay pass drawn on a recording device.
    size_t CapturedVertices() {
        size_t vertices = 0;
        gfx::PresentParameters p;
        p.backBufferWidth = Width, p.backBufferHeight = Height, p.windowed = 1;
        tk::bench::RecordDraws(p, [&](gfx::RecordingDevice& recorder) {
            recorder.BeginScene();
            host.Restore(recorder);
            DrawOverlayPass(host.drawn);
            for (const gfx::RecordedCall& call : recorder.CallsNamed("DrawPrimitiveUP"))
                vertices += call.data.size() / sizeof(WorldVertex);
        });
        return vertices;
    }

    void BeginFrame() {
        device->Clear(gfx::ClearTarget | gfx::ClearZBuffer | gfx::ClearStencil, 0xFF000000u, 1, 0);
        device->BeginScene();
        ApplyDefaultRenderStates();
    }
    void DrawTheMap() { DrawMap(mapIndex, 0, 0, mapIndex + 1, 0, int32_t(Width), int32_t(Height)); }
    void Frame(gfx::Image& image) {
        BeginFrame();
        DrawTheMap();
        tk::bench::FinishScene(*device, image);
    }
    // The frame with the overlays drawn where the editor draws them.
    void FrameWithOverlays(gfx::Image& image) {
        host.overlays = true;
        Frame(image);
        host.overlays = false;
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_OverlayPassAgainstTheMapFrame(benchmark::State& state) {
    Scene& s = TheScene();
    gfx::Image frame, overlays;
    s.Frame(frame);
    if (tk::bench::Covered(frame) < 0.9) {
        state.SkipWithError("the frame drew too little");
        return;
    }
    const CollisionRect v = s.host.drawn;
    if (v.x1 < 1024 || v.x2 - v.x1 < 512 || v.y2 - v.y1 < 384) {
        state.SkipWithError("the frame drew an unexpected area");
        return;
    }
    if (size_t got = s.CapturedVertices(); got != s.expectedVertices) {
        state.SkipWithError(("the pass made " + std::to_string(got) + " vertices, not " +
                             std::to_string(s.expectedVertices))
                                .c_str());
        return;
    }
    // The pass's time is what it adds to the frame, which runs the same in both.
    ::bench::PairedTiming timing;
    for (auto _ : state) timing.Iterate(state, [&] { s.FrameWithOverlays(overlays); }, [&] { s.Frame(frame); });
    if (s.CapturedVertices() != s.expectedVertices) state.SkipWithError("after the timing the pass made other vertices");
    state.counters["vertices"] = double(s.expectedVertices);
    if (timing.Reference() > 0) state.counters["ratio"] = (timing.Ours() - timing.Reference()) / timing.Reference();
}
BENCHMARK(BM_OverlayPassAgainstTheMapFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OverlayCallsAgainstTheMapDraw(benchmark::State& state) {
    Scene& s = TheScene();
    if (size_t got = s.CapturedVertices(); got != s.expectedVertices) {
        state.SkipWithError(("the pass made " + std::to_string(got) + " vertices").c_str());
        return;
    }
    gfx::Image image;
    double map = 0, pass = 0;
    for (auto _ : state) {
        // Each draw starts once the filling before it is over, so neither
        // waits on the other's.
        s.BeginFrame();
        const double mapDraw = ::bench::PairedTiming::Seconds([&] { s.DrawTheMap(); });
        tk::bench::FinishScene(*s.device, image);
        s.device->BeginScene();
        s.host.Restore(*s.device);
        const double passDraw = ::bench::PairedTiming::Seconds([&] { DrawOverlayPass(s.host.drawn); });
        tk::bench::FinishScene(*s.device, image);
        map += mapDraw, pass += passDraw;
        state.SetIterationTime(passDraw);
    }
    if (tk::bench::Covered(image) < 0.9) state.SkipWithError("the frame drew too little");
    state.counters["vertices"] = double(s.expectedVertices);
    if (map > 0) state.counters["ratio"] = pass / map;
}
BENCHMARK(BM_OverlayCallsAgainstTheMapDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
