/*
 * Checks where text and glyph runs put their quads, by drawing with a small test font on a
 * recording device and reading the vertices back. The fixture loads the font and gives it an entry
 * in the texture table; the helpers turn strings into glyph indexes and recorded draws into quads.
 * Reading the quads empties the call log, so checks on other device calls must come first.
 * Expected positions follow from the font's widths: 3 for "i", 8 for "a" and "b", and 20 for "W".
 */
#include "engine/render/font_text.h"

#include "render_fixture.h"
#include "world/text_layout_fonts.h"

#include "engine/model/globals.h"
#include "engine/render/texture_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace tk {
namespace {

using testing::LoadTestFont;
using testing::TestGlyph;

// Red, blue and a half-transparent black, so a swapped gradient or a shadow drawn in the wrong
// colour shows up.
constexpr int32_t Top = int32_t(0xFFFF0000u), Bottom = int32_t(0xFF0000FFu), Shadow = int32_t(0x80000000u);

// One quad as drawn: its top-left corner, the colours of its top and
// bottom corners and the texture's top-left corner.
struct Quad {
    float x, y;
    uint32_t top, bottom;
    float u, v;
};

class FontTextTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // Fonts are global data, so they are reset before the test font is loaded and again in
        // TearDown; resetting after the load would undo it.
        GameDataGlobals::ResetAll();
        LoadTestFont();
        // The entry holds no real texture. That is enough here, since tests look at the binding
        // call and the vertices, not at pixels.
        Fonts[0].Texture = AddTexture(nullptr);
    }
    void TearDown() override {
        GameDataGlobals::ResetAll();
        RecordedDrawing::TearDown();
    }

    // Clears the log although it is const, because the device is reached through a pointer. A
    // second call therefore returns just what was drawn since the first.
    std::vector<Quad> Quads() const {
        std::vector<Quad> quads;
        for (const auto& call : device->CallsNamed("DrawPrimitiveUP")) {
            std::array<ScreenVertex, 4> v{};
            std::memcpy(v.data(), call.data.data(), sizeof v);
            // Corner 1 is the top left, 0 the bottom left; 3 and 2 on the right.
            EXPECT_EQ(v[1].diffuse, v[3].diffuse);
            EXPECT_EQ(v[0].diffuse, v[2].diffuse);
            // Screen vertices lie half a pixel up and left of the pixel grid, so adding 0.5 gives
            // back whole positions.
            quads.push_back({v[1].x + 0.5f, v[1].y + 0.5f, v[1].diffuse, v[0].diffuse, v[1].u, v[1].v});
        }
        device->ClearCalls();
        return quads;
    }

    // The glyph quads without their shadows, checking that each shadow came
    // just before its glyph, two pixels down and right.
    std::vector<Quad> GlyphsAfterShadows() const {
        const std::vector<Quad> all = Quads();
        EXPECT_EQ(all.size() % 2, 0u);
        std::vector<Quad> glyphs;
        // Quads are taken in pairs, shadow then glyph; the bound keeps an odd count, already
        // reported above, from reading past the end.
        for (size_t i = 0; i + 1 < all.size(); i += 2) {
            const Quad& s = all[i];
            const Quad& g = all[i + 1];
            EXPECT_EQ(s.x, g.x + 2);
            EXPECT_EQ(s.y, g.y + 2);
            EXPECT_EQ(s.top, uint32_t(Shadow));
            EXPECT_EQ(s.bottom, uint32_t(Shadow));
            EXPECT_EQ(s.u, g.u);
            glyphs.push_back(g);
        }
        return glyphs;
    }
};

// A '|' stands for a line break, so a test can write several lines as one string.
std::vector<int16_t> Glyphs(const std::string& text) {
    std::vector<int16_t> glyphs;
    for (char c : text) glyphs.push_back(c == '|' ? LineBreakMark : TestGlyph(c));
    return glyphs;
}

struct Placed {
    float x, y;
};

TEST_F(FontTextTest, AGlyphRunLinesUpEachLineWithShadowAndGradient) {
    // Line 1 "ab" is 16 pixels wide, line 2 "Wi" 23.
    const std::vector<int16_t> glyphs = Glyphs("ab|Wi");
    struct Case {
        TextAlignment alignment;
        std::array<Placed, 4> at;
    };
    // With x = 100, centring starts the lines at 100 - 16 / 2 = 92 and 100 - 23 / 2 = 89, the half
    // being rounded down; right alignment gives 84 and 77.
    const std::vector<Case> cases = {
        {TextAlignment::Left, {{{100, 50}, {108, 50}, {100, 70}, {120, 70}}}},
        {TextAlignment::Centred, {{{92, 50}, {100, 50}, {89, 70}, {109, 70}}}},
        {TextAlignment::Right, {{{84, 50}, {92, 50}, {77, 70}, {97, 70}}}},
    };
    for (const Case& c : cases) {
        GlyphRunStyle style{Top, Bottom, Shadow, 20};
        style.alignment = c.alignment;
        // The indexes 0 and 4 are both included, and the mark at 2 draws nothing, which leaves
        // four glyphs. The result is the top of the last line, 50 + 20.
        EXPECT_EQ(DrawGlyphRun(0, glyphs, 0, 4, 100, 50, style), 70);
        ASSERT_EQ(device->CallsNamed("SetTexture").size(), 1u);
        const std::vector<Quad> quads = GlyphsAfterShadows();
        ASSERT_EQ(quads.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(quads[i].x, c.at[i].x) << int(c.alignment) << " glyph " << i;
            EXPECT_EQ(quads[i].y, c.at[i].y) << int(c.alignment) << " glyph " << i;
            EXPECT_EQ(quads[i].top, uint32_t(Top));
            EXPECT_EQ(quads[i].bottom, uint32_t(Bottom));
        }
        const FontGlyph& w = Fonts[0].Glyphs[size_t(TestGlyph('W'))];
        EXPECT_EQ(quads[2].u, w.U);
        EXPECT_EQ(quads[2].v, w.V);
    }
}

TEST_F(FontTextTest, AGlyphRunDrawsOnlyItsWindowOfLines) {
    const std::vector<int16_t> glyphs = Glyphs("a|b|c|d|e|f");
    GlyphRunStyle style{Top, Bottom, NoShadow, 10};
    style.firstVisibleLine = 2;
    style.visibleLines = 3;
    style.textureBound = true;
    // Lines count from 0, so the window shows "c", "d" and "e" at 20, 30 and 40. The result still
    // covers the hidden lines: "f" would stand at 5 * 10 = 50.
    EXPECT_EQ(DrawGlyphRun(0, glyphs, 0, 10, 0, 0, style), 50);
    // The style says the texture is already bound, so the run must not bind it again. This is
    // checked before Quads clears the log.
    EXPECT_TRUE(device->CallsNamed("SetTexture").empty());
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].y, 20);
    EXPECT_EQ(quads[2].y, 40);
    EXPECT_EQ(quads[0].u, Fonts[0].Glyphs[size_t(TestGlyph('c'))].U);
}

TEST_F(FontTextTest, ARunStartingWithALineBreakStartsWithAnEmptyLine) {
    GlyphRunStyle style{Top, Bottom, NoShadow, FontGlyphHeight};
    // From the mark on: the run's first line is empty, "b" on the second.
    EXPECT_EQ(DrawGlyphRun(0, Glyphs("a|b"), 1, 2, 0, 0, style), 16);
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].y, 16);
    // Indexes past the array are left out.
    EXPECT_EQ(DrawGlyphRun(0, Glyphs("ab"), 0, 9, 0, 0, style), 0);
    EXPECT_EQ(Quads().size(), 2u);
}

TEST_F(FontTextTest, CentredTextStartsAtHalfItsWidthLeftOfX) {
    // 3 x 3 + 4 x 8 + 3 x 20 = 101 pixels.
    DrawTextCentered(0, QStringLiteral("iiiaaaaWWW"), 200, 10, Top, Bottom, NoShadow);
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 10u);
    // Half of 101 is rounded down to 50, so the text starts at 150; the last "W" begins 101 - 20 =
    // 81 further on.
    EXPECT_EQ(quads[0].x, 150);
    EXPECT_EQ(quads[9].x, 150 + 81);
}

TEST_F(FontTextTest, TextFromTheGameIsDrawnGlyphForGlyph) {
    // Nothing in a text is markup: each character is one glyph, a missing
    // one glyph 0.
    DrawText(0, QStringLiteral("<b>\\n\t"), 0, 0, Top, Bottom, NoShadow);
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_EQ(quads[1].u, Fonts[0].Glyphs[size_t(TestGlyph('b'))].U);
    EXPECT_EQ(quads[4].u, Fonts[0].Glyphs[size_t(TestGlyph('n'))].U);
    EXPECT_EQ(quads[5].u, Fonts[0].Glyphs[0].U);
    EXPECT_EQ(quads[5].x, 5 * 8);
}

TEST_F(FontTextTest, TheTailShowsTheGlyphsThatEndTheText) {
    // 30 x 8 + 3 x 20 = 300 pixels into 100: the three "W" and five "a".
    const std::vector<int16_t> glyphs = Glyphs(std::string(30, 'a') + "WWW");
    DrawGlyphTail(0, glyphs, 40, 0, Top, Top, NoShadow, 100);
    const std::vector<Quad> quads = Quads();
    // The "W"s take 60 and five "a" the other 40, so a glyph that exactly fills the width is kept.
    // The first "W" follows at 40 + 5 * 8 = 80.
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_EQ(quads[0].x, 40);
    EXPECT_EQ(quads[5].x, 80);
    EXPECT_EQ(quads[5].u, Fonts[0].Glyphs[size_t(TestGlyph('W'))].U);
}

TEST_F(FontTextTest, AGlyphLineEndsAtXWithItsBreaksAsBlanks) {
    std::vector<int16_t> glyphs = Glyphs("a|b");
    DrawGlyphLine(0, glyphs, 100, 5, Top, Bottom, NoShadow, 32);
    // The caller's array itself is changed: the break has become a blank, which is 8 wide and
    // drawn as a quad, so the line starts at 100 - 24 = 76.
    EXPECT_EQ(glyphs, Glyphs("a b"));
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].x, 76);
    EXPECT_EQ(quads[2].x, 92);
    EXPECT_EQ(quads[2].y, 5);
}

TEST_F(FontTextTest, NoFontDrawsNothing) {
    // Neither 2 nor -1 is a loaded font. The run hands back its y unchanged, and no device call is
    // made, not even to bind a texture.
    EXPECT_EQ(DrawGlyphRun(2, Glyphs("ab"), 0, 1, 0, 7, GlyphRunStyle{}), 7);
    DrawText(-1, QStringLiteral("ab"), 0, 0, Top, Bottom, Shadow);
    EXPECT_TRUE(device->Calls().empty());
}

}  // namespace
}  // namespace tk
