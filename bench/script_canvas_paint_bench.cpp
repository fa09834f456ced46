// The script canvas's paint of a 1,024 x 768 view on the headless OpenGL
// device (llvmpipe): a cluster of 2,000 nodes of which one in twenty (100)
// lies in the view, against a cluster of those 100 alone, side by side
// ("ratio": 2,000 / 100). Both frames end with a read-back, so the filling
// is in both; every paint lays out all of its nodes.
// Before the timing the two must draw the same: the same device calls with
// the same vertices on a recording device, and the same picture.

#include "bench/batched_draw.h"
#include "bench/paired_timing.h"

#include "editor/project/editor_options.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/script_canvas_paint.h"
#include "editor/script_editor/script_node_captions.h"

#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "engine/render/texture_table.h"

#include "platform/gfx/opengl.h"
#include "platform/gfx/recording.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tk;

constexpr uint32_t Width = 1024, Height = 768;
constexpr size_t NodeCount = 2000, InViewOneIn = 20;
constexpr int32_t Columns = 10;

// The node fonts: every printable character a cell of the glyph sheet.
Font SheetFont(calvix::TextureHandle sheet, float width, float height) {
    Font font;
    font.Texture = sheet;
    for (char16_t c = 32; c < 127; ++c) {
        const int32_t cell = c - 32;
        font.Glyphs.push_back(FontGlyph{int16_t(c), float(cell % 16) * 16 / 256, float(cell / 16) * 16 / 256,
                                        width / 256, height / 256});
    }
    return font;
}

void AddCommand(const char* path, const char* id, const char* title, const char* arguments) {
    ObjectModel->Add(QString::fromLatin1(path), QString::fromLatin1(id), ObjectModelStyle::Method,
                     QString::fromLatin1(arguments), 0)
        .SetMAlias(QString::fromLatin1(title));
}

// A node of one of five kinds, with a comment on every third.
ScriptNode MakeNode(size_t i, float x, float y) {
    ScriptNode node;
    node.X = x, node.Y = y;
    switch (i % 5) {
        case 0: node.Path = QStringLiteral("_If"), node.Arguments = {"Score", ">", "10"}; break;
        case 1: node.Path = QStringLiteral("_SetVariable"), node.Arguments = {"Score", "5", "+", "1500"}; break;
        case 2:
            node.Path = QStringLiteral("_MsgBox");
            node.Arguments = {QStringLiteral("The gate opens slowly and the guards step aside to let you through.")};
            break;
        case 3: node.Path = QStringLiteral("Actor(*).Move"), node.Arguments = {"2", "160", "224", "0", "4"}; break;
        default: node.Path = QStringLiteral("Screen.Fade"), node.Arguments = {"3", "-", "250"}; break;
    }
    if (i % 3 == 0) node.SecondText = QStringLiteral("step %1").arg(i);
    node.Outputs.assign(i % 5 == 0 ? 2 : 1, -1);
    node.Selected = i % 7 == 0;
    return node;
}

struct Scene {
    std::shared_ptr<gfx::HeadlessPlatform> platform = std::make_shared<gfx::HeadlessPlatform>();
    std::unique_ptr<gfx::Graphics> graphics;
    NodeCluster all, visible;
    ScriptCanvasState allState, visibleState;

    Scene() {
        RenderGlobals::ResetAll();
        graphics = tk::bench::MakeHeadlessDevice(platform, Width, Height, false);
        MakeArt();
        MakeModel();
        MakeClusters();
    }
    ~Scene() {
        ScriptCanvasPaintGlobals::Reset();
        ObjectModel.reset();
        RenderGlobals::ResetAll();
    }

    static TextureRef Texture(uint32_t side, uint32_t base, uint32_t step, uint32_t mask) {
        TextureRef texture;
        tk::bench::FillTestTexture(*RenderDevice, side, base, step, mask, texture);
        return texture;
    }

    void MakeArt() {
        CanvasArt.background = Texture(128, 0xFFECECECu, 0x0A0A0Au, 0x0F0F0Fu);
        CanvasArt.border = Texture(128, 0x20000000u, 0, 0);
        CanvasArt.nodeBox = Texture(256, 0xFFC0C0C0u, 0x010101u, 0x3F3F3Fu);
        CanvasArt.connectorTick = Texture(8, 0xFFFFFFFFu, 0, 0);
        const TextureRef icon = Texture(32, 0xFF2040A0u, 0x030201u, 0x1F1F1Fu);
        CanvasArt.icon = [icon](const QString&) { return icon; };
        NodeDurationText = [](int32_t ms) { return QString::number(ms / 1000.0); };
        // Glyphs of every other column of texels.
        const calvix::TextureHandle sheet = AddTexture(Texture(256, 0x00FFFFFFu, 0x80000000u, 0x80000000u));
        Fonts[NodeTitleFont] = SheetFont(sheet, 8, 14);
        Fonts[NodeTextFont] = SheetFont(sheet, 7, 13);
        const std::array<uint32_t, ScriptCanvasColorCount> defaults{0xFFFFFFFFu, 0xFFCCCCCCu, 0xFFFFFFFFu,
                                                                   0xFFCCCCFFu, 0xFF000000u, 0xFFFF0000u,
                                                                   0xFFA0A0A0u, 0xFF333333u, 0xFF6666FFu};
        for (size_t i = 0; i < defaults.size(); ++i) ScriptCanvasColors[i] = int32_t(defaults[i]);
    }

    static void MakeModel() {
        ObjectModel = std::make_unique<colObjectModel>();
        AddCommand("SYSTEM._If", "_If", "If", "");
        AddCommand("SYSTEM._SetVariable", "_SetVariable", "Set Variable", "");
        AddCommand("SYSTEM._MsgBox", "_MsgBox", "Message", "");
        AddCommand("SYSTEM.Actor(*)", "Actor(*)", "Actor", "Actor_Index NUMBER");
        AddCommand("SYSTEM.Actor(*).Move", "Move", "Move Actor", "X LOCATION:X Y LOCATION:Y Z LOCATION:Z Speed NUMBER");
        AddCommand("SYSTEM.Screen.Fade", "Fade", "Fade Screen", "Value NUMBER Op OPERATOR Time LERP");
    }

    // Node i is in the view when i is a multiple of twenty: a 10 x 10 grid
    // about the view's centre; the others lie in a grid far to the right.
    // Each links on to the next node of its own kind of place.
    void MakeClusters() {
        std::vector<size_t> shown;
        for (size_t i = 0; i < NodeCount; ++i) {
            const bool inView = i % InViewOneIn == 0;
            const size_t n = inView ? i / InViewOneIn : i;
            const float x = inView ? -450 + float(n % Columns) * 100 : 4000 + float(n % 40) * 150;
            const float y = inView ? -300 + float(n / Columns) * 66 : -2000 + float(n / 40) * 90;
            all.Nodes.push_back(MakeNode(i, x, y));
            if (inView) shown.push_back(i);
        }
        for (size_t i = 0; i + 1 < NodeCount; ++i) {
            const bool inView = i % InViewOneIn == 0;
            const size_t next = inView ? i + InViewOneIn : (i + 1) % InViewOneIn == 0 ? i + 2 : i + 1;
            if (next < NodeCount) all.Nodes[i].Outputs[0] = int32_t(next);
        }
        for (size_t k = 0; k < shown.size(); ++k) {
            ScriptNode node = all.Nodes[shown[k]];
            if (node.Outputs[0] >= 0) node.Outputs[0] = int32_t(k + 1 < shown.size() ? k + 1 : -1);
            visible.Nodes.push_back(std::move(node));
        }
        allState.HoverNode = int32_t(shown[13]);
        visibleState.HoverNode = 13;
    }

    static void Paint(const ScriptCanvasState& state, NodeCluster& cluster, gfx::Image& image) {
        PaintScriptCanvas(state, cluster, int32_t(Width), int32_t(Height));
        RenderDevice->ReadBackBuffer(image);
        benchmark::DoNotOptimize(image.pixels.data());
    }

    // The calls of one paint on a recording device, with their vertices.
    static std::vector<gfx::RecordedCall> Recorded(const ScriptCanvasState& state, NodeCluster& cluster) {
        std::vector<gfx::RecordedCall> calls;
        gfx::PresentParameters p;
        p.backBufferWidth = Width, p.backBufferHeight = Height, p.windowed = 1;
        tk::bench::RecordDraws(p, [&](gfx::RecordingDevice& recorder) {
            PaintScriptCanvas(state, cluster, int32_t(Width), int32_t(Height));
            calls = recorder.Calls();
        });
        return calls;
    }

    // Empty when both clusters draw alike; else what differs.
    std::string Mismatch() {
        for (ScriptNode& node : all.Nodes) node.Width = node.Height = 0;
        const auto ours = Recorded(allState, all), reference = Recorded(visibleState, visible);
        for (const ScriptNode& node : all.Nodes)
            if (node.Width < 64 || node.Height < 40) return "a node was not laid out";
        if (ours.size() != reference.size())
            return std::to_string(ours.size()) + " device calls, not " + std::to_string(reference.size());
        for (size_t i = 0; i < ours.size(); ++i)
            if (ours[i].name != reference[i].name || ours[i].args != reference[i].args ||
                ours[i].data != reference[i].data)
                return "device call " + std::to_string(i) + " (" + ours[i].name + ") differs";
        gfx::Image a, b;
        Paint(allState, all, a);
        Paint(visibleState, visible, b);
        if (a.pixels != b.pixels) return "the pictures differ";
        if (tk::bench::Covered(a) < 0.9) return "the picture is mostly empty";
        return {};
    }
};

void BM_PaintTwoThousandNodesAgainstTheHundredInView(benchmark::State& state) {
    Scene scene;
    if (const std::string wrong = scene.Mismatch(); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    gfx::Image ours, reference;
    ::bench::PairedTiming timing;
    for (auto _ : state)
        timing.Iterate(state, [&] { Scene::Paint(scene.allState, scene.all, ours); },
                       [&] { Scene::Paint(scene.visibleState, scene.visible, reference); });
    if (ours.pixels != reference.pixels) state.SkipWithError("after the timing the pictures differ");
    state.counters["nodes"] = double(NodeCount);
    timing.Report(state);
}
BENCHMARK(BM_PaintTwoThousandNodesAgainstTheHundredInView)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// What the 1,900 nodes outside the view cost: the layout of all 2,000.
void BM_LayOutTwoThousandNodes(benchmark::State& state) {
    Scene scene;
    const NodeTextMetrics metrics = NodeTextMetricsForZoom(1);
    for (ScriptNode& node : scene.all.Nodes) node.Width = node.Height = 0;
    for (ScriptNode& node : scene.all.Nodes) LayOutScriptNode(node, metrics);
    for (const ScriptNode& node : scene.all.Nodes)
        if (node.Width < 64 || node.Height < 40) {
            state.SkipWithError("a node was not laid out");
            return;
        }
    for (auto _ : state)
        for (ScriptNode& node : scene.all.Nodes) benchmark::DoNotOptimize(LayOutScriptNode(node, metrics));
    state.counters["nodes"] = double(NodeCount);
}
BENCHMARK(BM_LayOutTwoThousandNodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
