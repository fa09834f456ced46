// DrawFrame of a 1,024 x 768 interface of 200 fields (texts, bars and
// window frames) over a camera view of a map, on the headless OpenGL device
// (llvmpipe), against one batched draw of the vertices a recording device
// captured from the same frame (one per vertex format: the map's world
// vertices, then the screen's of the fields), timed side by side ("ratio":
// DrawFrame / the batched draw). Both clear, present and read back.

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
#include "engine/session/frame_drawing.h"
#include "engine/world/editor_views.h"
#include "engine/world/text_layout.h"
#include "engine/world/view_clamp.h"

#include "platform/gfx/opengl.h"
#include "platform/gfx/recording.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace tk;

constexpr uint32_t Width = 1024, Height = 768;
constexpr int32_t FieldCount = 200;
constexpr int32_t LineHeight = 16;

// The views place the camera themselves, so that the view stays where it is put.
class CameraHost : public NullEditorViews {
public:
    bool UpdateEditorCamera(const ViewIdentity&) override { return true; }
};

// Printable ASCII glyphs 8 pixels wide, 16 high, in rows of 16 on the sheet.
Font MakeFont() {
    Font font;
    for (char16_t c = u' '; c <= u'~'; ++c) {
        const int32_t n = c - u' ';
        FontGlyph glyph;
        glyph.Code = int16_t(c);
        glyph.Width = 8.0f / 256.0f;
        glyph.Height = float(LineHeight) / 256.0f;
        glyph.U = float(n % 16) / 16.0f;
        glyph.V = float(n / 16) / 16.0f;
        font.Glyphs.push_back(glyph);
    }
    font.LineHeight = LineHeight;
    return font;
}

struct Scene {
    CameraHost host;
    std::shared_ptr<gfx::HeadlessPlatform> platform = std::make_shared<gfx::HeadlessPlatform>();
    std::unique_ptr<gfx::Graphics> graphics;
    gfx::Device* device = nullptr;  // RenderDevice
    std::shared_ptr<gfx::Texture> sheet;
    int32_t mapIndex = -1, interfaceIndex = -1;
    std::vector<WorldVertex> batch;         // triangle list
    std::vector<ScreenVertex> screenBatch;  // triangle list
    size_t unbatched = 0;                   // captured draws the batch could not take
    size_t texts = 0, bars = 0, windows = 0;
    gfx::Matrix world, view, projection;

    Scene() {
        graphics = tk::bench::StartMapFrameScene(host, platform, Width, Height);
        device = RenderDevice.get();
        InstallFrameDrawing();
        tk::bench::FillTestTexture(*device, 256, 0xFF404040u, 0x030507u, 0x00BFBFBFu, sheet);
        WhitenFirstTexel();
        MakeMap();
        MakeInterface();
        RecordBatch();
    }

    ~Scene() {
        sheet.reset();
        RenderGlobals::ResetAll();
        InstallPorts({});
    }

    // The bars are drawn untextured; the batch, under the one texture, takes
    // their colours from its first texel, made white.
    void WhitenFirstTexel() {
        gfx::LockedRect locked;
        sheet->LockRect(0, locked);
        const uint32_t white = 0xFFFFFFFFu;
        std::memcpy(locked.bits, &white, 4);
        sheet->UnlockRect(0);
    }

    void MakeMap() {
        const calvix::TextureHandle picture = AddTexture(sheet);
        std::mt19937 random(41);
        GameMap map = tk::bench::TiledLargeMap(picture, random, 4, 0);
        map.Actors.clear();
        mapIndex = Maps.Append(std::move(map));
        ViewOrigin = {4000, 4000, 0};
        // The window frames' effect: one 96 x 96 cell of the sheet.
        EffectFrame frame;
        frame.Picture.tgKind = calvix::GraphicPicture;
        frame.Picture.tgTexture = picture;
        frame.Width = frame.Height = 96;
        frame.TilesPerRow = frame.TilesPerColumn = frame.FrameCount = 1;
        frame.FrameDuration = 100;
        Effect& effect = Effects[0];
        effect.Graphics = {frame};
        effect.Width = effect.Height = 96;
        effect.SequenceFrameDuration = 100;
        effect.Timeline = {{EffectKey{}}};
        Fonts.Reset(0);
        Fonts[0] = MakeFont();
        Fonts[0].Texture = picture;
    }

    static InterfaceField Placed(FieldKind kind, float x, float y, int32_t w, int32_t h) {
        InterfaceField field;
        field.Kind = uint8_t(kind);
        field.X = x, field.Y = y;
        field.Width = w, field.FittedHeight = h;
        field.Color1[0] = int32_t(0xFFFFFFFFu);
        field.Color2[0] = int32_t(0xFF8080FFu);
        return field;
    }

    // Field 0 the map view over the whole screen; then rows of texts, bars
    // and window frames.
    void MakeInterface() {
        GameMap ui;
        ui.IsInterface = true;
        ui.Shown = 1;
        ui.SunColor = -1;
        InterfaceField camera = Placed(FieldKind::CameraView, 0, 0, 800, 600);
        camera.EdgeFlags = 15;
        camera.FocusMap = mapIndex;
        SetViewFieldCamera({}, camera, 0);
        ui.Fields.push_back(camera);
        for (int32_t i = 1; i <= FieldCount; ++i) {
            const float x = float((i % 8) * 100 + 4), y = float((i / 8) * 24 + 4);
            InterfaceField field;
            switch (i % 3) {
                case 0: {
                    field = Placed(FieldKind::TextGraphic, x, y, 96, LineHeight);
                    field.FontIndex = 0;
                    field.Shadow = 1;
                    field.ShadowColor[0] = int32_t(0x80000000u);
                    const QString text = QStringLiteral("Score %1").arg(i * 37);
                    field.Value = Variant(text);
                    int32_t lines = 0;
                    field.GlyphLines = WrapText(0, text, 96, lines);
                    ++texts;
                    break;
                }
                case 1:
                    field = Placed(FieldKind::Graph, x, y, 96, 12);
                    field.Shape = 1;
                    field.EffectIndex = -1;
                    field.Value = Variant(i % 10);
                    field.MaxValue = Variant(10);
                    ++bars;
                    break;
                default:
                    field = Placed(FieldKind::Window, x, y, 96, 22);
                    field.EffectIndex = 0;
                    ++windows;
                    break;
            }
            ui.Fields.push_back(field);
        }
        interfaceIndex = Maps.Append(std::move(ui));
    }

    void RecordBatch() {
        gfx::PresentParameters p;
        p.backBufferWidth = Width, p.backBufferHeight = Height, p.windowed = 1;
        tk::bench::RecordDraws(p, [&](gfx::RecordingDevice& recorder) {
            DrawFrame();
            // The last transforms are the map view's, drawn nested in field 0.
            world = recorder.GetTransform(gfx::TransformWorld);
            view = recorder.GetTransform(gfx::TransformView);
            projection = recorder.GetTransform(gfx::TransformProjection);
            unbatched = tk::bench::CaptureBatches(recorder, uint32_t(WorldVertexFormat), uint32_t(ScreenVertexFormat),
                                                  batch, screenBatch);
        });
    }

    void Drawn(gfx::Image& image) {
        DrawFrame();
        device->ReadBackBuffer(image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    void Batched(gfx::Image& image) {
        device->Clear(gfx::ClearTarget | gfx::ClearZBuffer | gfx::ClearStencil, 0xFF000000u, 1, 0);
        device->BeginScene();
        ApplyDefaultRenderStates();
        device->SetViewport({0, 0, Width, Height, 0, 1});
        device->SetTransform(gfx::TransformWorld, world);
        device->SetTransform(gfx::TransformView, view);
        device->SetTransform(gfx::TransformProjection, projection);
        device->SetVertexShader(WorldVertexFormat);
        device->SetPixelShader(0);
        device->SetTexture(0, sheet);
        device->DrawPrimitiveUP(gfx::TriangleList, uint32_t(batch.size() / 3), batch.data(), sizeof(WorldVertex));
        // As the fields pass draws them: unculled.
        device->SetRenderState(gfx::RsCullMode, gfx::CullNone);
        device->SetVertexShader(ScreenVertexFormat);
        device->DrawPrimitiveUP(gfx::TriangleList, uint32_t(screenBatch.size() / 3), screenBatch.data(),
                                sizeof(ScreenVertex));
        device->EndScene();
        device->Present(0);
        device->ReadBackBuffer(image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
};

// The share of the pixels in which the two pictures differ by more than a
// few levels. The batch draws under one set of states where the drawers
// change theirs between draws, so a few per cent of the pixels may differ.
constexpr double MostDiffering = 0.05;
double Differing(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixels.empty() || a.pixels.size() != b.pixels.size()) return 1;
    constexpr int Tolerance = 3;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int pa = int(a.pixels[i] >> shift & 0xFFu), pb = int(b.pixels[i] >> shift & 0xFFu);
            if (pa - pb > Tolerance || pb - pa > Tolerance) {
                ++differing;
                break;
            }
        }
    return double(differing) / double(a.pixels.size());
}

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_DrawFrameOfTwoHundredFieldsAgainstOneBatchedDraw(benchmark::State& state) {
    Scene& s = TheScene();
    gfx::Image drawn, batched;
    s.Drawn(drawn);
    s.Batched(batched);
    // Every field drew: a glyph quad (and its shadow) per character, a bar of
    // four triangles, a window frame of at least nine pieces.
    const size_t least = s.texts * 2 * 2 * 7 + s.bars * 4 + s.windows * 9 * 2;
    if (s.batch.empty() || s.screenBatch.size() / 3 < least || tk::bench::Covered(drawn) < 0.9 ||
        tk::bench::Covered(batched) < 0.9 || Differing(drawn, batched) > MostDiffering) {
        state.SkipWithError("the frame or its batch drew too little");
        return;
    }
    ::bench::PairedTiming timing;
    for (auto _ : state) timing.Iterate(state, [&] { s.Drawn(drawn); }, [&] { s.Batched(batched); });
    state.counters["fields"] = double(s.texts + s.bars + s.windows);
    state.counters["vertices"] = double(s.batch.size() + s.screenBatch.size());
    state.counters["unbatched draws"] = double(s.unbatched);
    state.counters["differing share"] = Differing(drawn, batched);
    state.counters["world vertices"] = double(s.batch.size());
    timing.Report(state);
}
BENCHMARK(BM_DrawFrameOfTwoHundredFieldsAgainstOneBatchedDraw)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
