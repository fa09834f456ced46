// A screen of wrapped text (1,024 x 768 pixels in a 16-pixel font, about
// 6,000 glyphs) drawn through DrawGlyphRun on the headless OpenGL device
// (llvmpipe), against one batched draw of the same glyph quads, timed side
// by side ("ratio": DrawGlyphRun / the batched draw; the batch holds what
// DrawGlyphRun handed a recording device). Both end with a read-back, and
// both pictures must be the same and show text.
//
// And WrapText on 100 KB of text against ten wraps of 10 KB, timed side by
// side ("ratio" 1 when the wrap is linear in the length), with the time per
// character at each size. Both wraps are checked before they are timed:
// every character kept in order, a blank turned into each break, every line
// within the width unless it holds one word, and no line that could have
// taken the next word.

#include "bench/batched_draw.h"
#include "bench/paired_timing.h"

#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/font_text.h"
#include "engine/render/globals.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"
#include "engine/world/text_layout.h"

#include "platform/gfx/math.h"
#include "platform/gfx/opengl.h"
#include "platform/gfx/recording.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tk;

constexpr uint32_t Width = 1024, Height = 768;
constexpr int32_t LineHeight = 16;

// Glyphs of the printable ASCII characters, 6 to 12 pixels wide, 16 high,
// in rows of 16 cells on the sheet.
Font MakeFont() {
    Font font;
    for (char16_t c = u' '; c <= u'~'; ++c) {
        const int32_t n = c - u' ';
        FontGlyph glyph;
        glyph.Code = int16_t(c);
        glyph.Width = float(6 + n % 7) / 256.0f;
        glyph.Height = float(LineHeight) / 256.0f;
        glyph.U = float(n % 16) / 16.0f;
        glyph.V = float(n / 16) / 16.0f;
        font.Glyphs.push_back(glyph);
    }
    font.LineHeight = LineHeight;
    return font;
}

// A glyph's advance in pixels, as MakeFont gives it.
int32_t Advance(QChar c) { return 6 + (c.unicode() - u' ') % 7; }

// What is wrong with a wrap of the text to width pixels; empty when nothing.
std::string WrapProblem(const QString& text, const std::vector<int16_t>& glyphs, int32_t lines, int32_t width) {
    if (glyphs.size() != size_t(text.size())) return "not one entry per character";
    const std::vector<FontGlyph>& font = Fonts[0].Glyphs;
    // Each line as its first and one past its last character.
    std::vector<std::pair<qsizetype, qsizetype>> spans{{0, 0}};
    for (qsizetype k = 0; k < text.size(); ++k) {
        const int16_t g = glyphs[size_t(k)];
        if (g == LineBreakMark) {
            if (k == 0 || text[k] != QChar(u' ')) return "a break not at a blank, at " + std::to_string(k);
            spans.back().second = k + 1;
            spans.emplace_back(k + 1, k + 1);
        } else if (g < 0 || size_t(g) >= font.size() || font[size_t(g)].Code != int16_t(text[k].unicode())) {
            return "character " + std::to_string(k) + " has another glyph";
        }
    }
    spans.back().second = text.size();
    if (int32_t(spans.size()) != lines) return "the line count is not the lines' number";
    // A word is measured with its trailing blank, which a break replaces.
    auto measure = [&](qsizetype from, qsizetype to) {
        int32_t w = 0;
        for (qsizetype k = from; k < to; ++k) w += Advance(text[k]);
        return w;
    };
    for (size_t l = 0; l < spans.size(); ++l) {
        const auto [from, to] = spans[l];
        const bool oneWord = text.mid(from, to - from).trimmed().indexOf(QChar(u' ')) < 0;
        if (measure(from, to) > width && !oneWord) return "line " + std::to_string(l) + " is too wide";
        if (l + 1 == spans.size()) break;
        qsizetype wordEnd = text.indexOf(QChar(u' '), to);
        wordEnd = wordEnd < 0 ? text.size() : wordEnd + 1;
        if (measure(from, to) + measure(to, wordEnd) <= width)
            return "line " + std::to_string(l) + " could have taken the next word";
    }
    return {};
}

// Words of 1 to 9 letters separated by blanks, length characters.
QString Words(qsizetype length) {
    QString text;
    text.reserve(length);
    uint32_t state = 12345;
    while (text.size() < length) {
        state = state * 1103515245u + 12345u;
        const int letters = 1 + int(state >> 16) % 9;
        for (int i = 0; i < letters && text.size() < length; ++i) text.append(QChar(u'a' + char16_t((state >> (i + 3)) % 26)));
        if (text.size() < length) text.append(QChar(u' '));
    }
    return text;
}

struct Scene {
    std::shared_ptr<gfx::HeadlessPlatform> platform = std::make_shared<gfx::HeadlessPlatform>();
    std::unique_ptr<gfx::Graphics> graphics;
    gfx::Device* device = nullptr;  // RenderDevice, which DrawGlyphRun draws on
    std::shared_ptr<gfx::Texture> sheet;
    std::vector<int16_t> glyphs;
    int32_t lines = 0;
    std::vector<ScreenVertex> batch;  // triangle list

    Scene() {
        RenderGlobals::ResetAll();
        graphics = tk::bench::MakeHeadlessDevice(platform, Width, Height, false);
        device = RenderDevice.get();
        MakeSheet();
        Fonts.Reset(0);
        Fonts[0] = MakeFont();
        Fonts[0].Texture = AddTexture(sheet);
        // Enough words to fill the screen's lines.
        glyphs = WrapText(0, Words(7000), int32_t(Width), lines);
        while (lines * LineHeight > int32_t(Height)) glyphs.pop_back(), lines = CountLines();
        RecordBatch();
        device->SetRenderState(gfx::RsLighting, 0);
        device->SetRenderState(gfx::RsZEnable, 0);
        device->SetVertexShader(ScreenVertexFormat);
    }

    ~Scene() {
        sheet.reset();
        RenderGlobals::ResetAll();
        GameDataGlobals::ResetAll();
    }

    int32_t CountLines() const {
        int32_t n = 1;
        for (int16_t g : glyphs) n += g == LineBreakMark;
        return n;
    }

    void MakeSheet() { tk::bench::FillTestTexture(*device, 256, 0xFF202020u, 0x050709u, 0x00DFDFDFu, sheet); }

    void DrawText() {
        GlyphRunStyle style{-1, int32_t(0xFF808080u), NoShadow, LineHeight};
        DrawGlyphRun(0, glyphs, 0, int32_t(glyphs.size()) - 1, 0, 0, style);
    }

    // The same quads on a recording device, their strips turned into one list.
    void RecordBatch() {
        tk::bench::RecordDraws(gfx::PresentParameters{}, [&](gfx::RecordingDevice& recorder) {
            recorder.BeginScene();
            recorder.SetVertexShader(ScreenVertexFormat);
            DrawText();
            tk::bench::AppendQuadsAsTriangles(recorder, batch);
        });
    }

    void Drawers(gfx::Image& image) {
        device->Clear(gfx::ClearTarget, 0xFF000000u, 1, 0);
        device->BeginScene();
        DrawText();
        tk::bench::FinishScene(*device, image);
    }
    void Batched(gfx::Image& image) {
        device->Clear(gfx::ClearTarget, 0xFF000000u, 1, 0);
        device->BeginScene();
        device->SetTexture(0, sheet);
        device->DrawPrimitiveUP(gfx::TriangleList, uint32_t(batch.size() / 3), batch.data(), sizeof(ScreenVertex));
        tk::bench::FinishScene(*device, image);
    }
};

void BM_WrappedScreenThroughDrawGlyphRunAgainstOneBatchedDraw(benchmark::State& state) {
    static Scene s;
    gfx::Image drawn, batched;
    s.Drawers(drawn);
    s.Batched(batched);
    size_t quads = 0;
    for (int16_t g : s.glyphs) quads += g != LineBreakMark;
    if (s.batch.size() != quads * 6 || s.lines < 40) {
        state.SkipWithError("DrawGlyphRun did not draw every glyph of a full screen");
        return;
    }
    if (drawn.pixels != batched.pixels || tk::bench::Covered(drawn) < 0.5) {
        state.SkipWithError("DrawGlyphRun and the batched draw drew different pictures, or too little");
        return;
    }
    ::bench::PairedTiming timing;
    for (auto _ : state) timing.Iterate(state, [&] { s.Drawers(drawn); }, [&] { s.Batched(batched); });
    if (drawn.pixels != batched.pixels) state.SkipWithError("a timed picture differs");
    state.SetItemsProcessed(state.iterations() * int64_t(quads));
    state.counters["glyphs"] = double(quads);
    timing.Report(state);
}
BENCHMARK(BM_WrappedScreenThroughDrawGlyphRunAgainstOneBatchedDraw)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_WrapText100KbAgainstTenWrapsOf10Kb(benchmark::State& state) {
    GameDataGlobals::ResetAll();
    Fonts.Reset(0);
    Fonts[0] = MakeFont();
    constexpr qsizetype Large = 100 * 1024, Small = Large / 10;
    const QString large = Words(Large), small = Words(Small);
    int32_t lines = 0;
    for (const QString* text : {&large, &small}) {
        const std::vector<int16_t> glyphs = WrapText(0, *text, 640, lines);
        std::string problem = WrapProblem(*text, glyphs, lines, 640);
        // Both sizes fill many lines of 640 pixels.
        if (problem.empty() && lines < text->size() / 100) problem = "too few lines";
        if (!problem.empty()) {
            state.SkipWithError(("WrapText: " + problem).c_str());
            GameDataGlobals::ResetAll();
            return;
        }
    }
    ::bench::PairedTiming timing;
    for (auto _ : state)
        timing.Iterate(
            state, [&] { benchmark::DoNotOptimize(WrapText(0, large, 640, lines)); },
            [&] {
                for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(WrapText(0, small, 640, lines));
            });
    const double iterations = double(state.iterations());
    state.counters["ns_per_char_100KB"] = timing.Ours() / (iterations * double(Large)) * 1e9;
    state.counters["ns_per_char_10KB"] = timing.Reference() / (iterations * 10 * double(Small)) * 1e9;
    state.SetItemsProcessed(state.iterations() * int64_t(Large));
    timing.Report(state);
    GameDataGlobals::ResetAll();
}
BENCHMARK(BM_WrapText100KbAgainstTenWrapsOf10Kb)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
