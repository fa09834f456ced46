/*
 * Checks how text is measured, cut to a width and drawn as quads in the world. The first fixture
 * puts a font with chosen glyph widths into a slot, so that expected widths can be added up by
 * hand. The second records the calls made to the drawing device and reads the vertices back out of
 * them. Fonts are global state, so both fixtures reset the game data around each test.
 */
#include "editor/script_editor/world_text.h"

#include "editor_script_editor/node_test_fonts.h"
#include "render/render_fixture.h"

#include "engine/model/globals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tk {
namespace {

constexpr int32_t Slot = -3;
const QString Pilcrow = QString(QChar(u'\u00B6'));

class WorldTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::Reset();
        // "h" is two and a half pixels wide: every step rounds halves to even.
        Fonts[Slot] = test::FontOfGlyphs({{u'?', 3, 9}, {u'a', 10, 9}, {u'b', 10, 9}, {u'c', 10, 9}, {u'd', 10, 9},
                                          {u'e', 10, 9}, {u'f', 10, 9}, {u'g', 10, 9}, {u'h', 2.5f, 9}});
    }
    void TearDown() override { GameDataGlobals::Reset(); }
};

TEST_F(WorldTextTest, WidthsAreSummedAndRoundedCharacterByCharacter) {
    struct Case {
        QString text;
        int32_t width;
    };
    // "a~" is 10 + 3: the font has no "~", and its first glyph is the "?" with a width of 3.
    const std::vector<Case> cases{
        {"", 0},
        {Pilcrow + Pilcrow, 0},
        {"ab", 20},
        // 2.5 -> 2, 4.5 -> 4, 6.5 -> 6: not 7.5 rounded once.
        {"hhh", 6},
        {"h" + Pilcrow + "h", 4},
        // A character the font lacks measures as the first glyph.
        {"a~", 13},
    };
    for (const Case& c : cases) EXPECT_EQ(MeasureTextWidth(Slot, c.text), c.width) << c.text.toStdString();
    EXPECT_EQ(MeasureTextWidth(-7, QStringLiteral("abc")), 0) << "a slot without glyphs";
    EXPECT_EQ(MeasureTextWidth(40, QStringLiteral("abc")), 0) << "no such font";
}

TEST_F(WorldTextTest, FittingCutsAtTheOverflowingCharacter) {
    struct Case {
        QString text;
        int32_t maxWidth;
        QString plain, dotted;
    };
    const QString letters = QStringLiteral("abcdefg");
    // Each letter is 10 wide. At 55 the 6th letter would reach 60, so the plain text keeps the 5
    // before it; the dotted text gives up 3 more places for the dots and keeps 2. At 35 there are
    // 3 letters to give up and none remain, and below that the result is still the three dots.
    // With the mark, "d" overflows in the 5th place, so 4 and 1 places are kept.
    const std::vector<Case> cases{
        {letters, 1000, letters, letters},
        {letters, 70, letters, letters},  // reaching the width exactly still fits
        {letters, 55, "abcde", "ab..."},  // the 6th character overflows
        {letters, 45, "abcd", "a..."},
        {letters, 35, "abc", "..."},
        {letters, 25, "ab", "..."},
        {letters, 15, "a", "..."},
        {letters, 5, "", "..."},
        // Line-break marks count as places but not as width.
        {"a" + Pilcrow + "bcdef", 35, "a" + Pilcrow + "bc", "a..."},
        {"", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.maxWidth));
        EXPECT_EQ(FitTextToWidth(Slot, c.text, c.maxWidth, false), c.plain);
        EXPECT_EQ(FitTextToWidth(Slot, c.text, c.maxWidth, true), c.dotted);
    }
    // Without glyphs each character measures 0, so nothing overflows and the whole text comes
    // back, even with dots asked for.
    EXPECT_EQ(FitTextToWidth(-7, letters, 5, true), letters) << "nothing to measure with";
}

class WorldTextDrawingTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        GameDataGlobals::Reset();
        Fonts[Slot] = test::FontOfGlyphs({{u'a', 8, 12}, {u'b', 4, 12}});
    }
    void TearDown() override {
        GameDataGlobals::Reset();
        RecordedDrawing::TearDown();
    }

    // Joins the vertex data of all recorded draw calls, so the tests hold however the glyphs are
    // split into calls.
    std::vector<WorldVertex> AllVertices() const {
        std::vector<WorldVertex> all;
        for (const auto& call : device->CallsNamed("DrawPrimitiveUP")) {
            const size_t n = call.data.size() / sizeof(WorldVertex);
            const auto* v = reinterpret_cast<const WorldVertex*>(call.data.data());
            all.insert(all.end(), v, v + n);
        }
        return all;
    }
    static float MaxOf(const std::vector<WorldVertex>& v, float WorldVertex::*axis) {
        float m = -1e9f;
        for (const auto& x : v) m = std::max(m, x.*axis);
        return m;
    }
    static float MinOf(const std::vector<WorldVertex>& v, float WorldVertex::*axis) {
        float m = 1e9f;
        for (const auto& x : v) m = std::min(m, x.*axis);
        return m;
    }
};

TEST_F(WorldTextDrawingTest, FlatTextAtHalfScaleWithoutShadow) {
    constexpr int32_t Top = int32_t(0xFF112233u), Bottom = int32_t(0xFF445566u);
    // A shadow colour of 0 means that no shadow quads are made. With the standing flag false the
    // text lies flat: its height runs along y, and z stays at the given 0.
    DrawTextInWorld(Slot, QStringLiteral("ab"), 100, 50, 0, Top, Bottom, 0, false, 0.5f);
    const std::vector<WorldVertex> v = AllVertices();
    ASSERT_EQ(v.size(), 12u) << "two quads of two triangles, no shadow";
    // 8 + 4 font pixels at half scale: 6 world units across, 6 down.
    EXPECT_FLOAT_EQ(MinOf(v, &WorldVertex::x), 100);
    EXPECT_FLOAT_EQ(MaxOf(v, &WorldVertex::x), 106);
    EXPECT_FLOAT_EQ(MinOf(v, &WorldVertex::y), 50);
    EXPECT_FLOAT_EQ(MaxOf(v, &WorldVertex::y), 56);
    EXPECT_FLOAT_EQ(MaxOf(v, &WorldVertex::z), 0);
    for (const WorldVertex& vertex : v) {
        // The gradient runs top to bottom of each glyph.
        EXPECT_EQ(vertex.diffuse, uint32_t(vertex.y == 50 ? Top : Bottom));
        EXPECT_EQ(vertex.specular, 0u);
    }
}

TEST_F(WorldTextDrawingTest, AShadowGoesUnderEveryGlyphAndStandingTextRisesAlongZ) {
    constexpr int32_t Shadow = int32_t(0x80000000u);
    DrawTextInWorld(Slot, QStringLiteral("ab"), 0, 10, 20, -1, -1, Shadow, true, 1.0f);
    const std::vector<WorldVertex> v = AllVertices();
    ASSERT_EQ(v.size(), 24u);
    // Shadow vertices are told apart by colour alone. This works because the text is drawn in -1,
    // which is 0xFFFFFFFF and differs from the shadow's 0x80000000.
    const size_t shadows = size_t(std::count_if(v.begin(), v.end(), [](const WorldVertex& x) {
        return x.diffuse == uint32_t(Shadow);
    }));
    EXPECT_EQ(shadows, 12u);
    for (const WorldVertex& x : v) {
        const bool shadow = x.diffuse == uint32_t(Shadow);
        // The shadow is moved by 2 along y and by -2 along z. Standing text has one y for all its
        // vertices; glyphs 12 high reach from z 20 to 32, their shadows from 18 to 30.
        EXPECT_FLOAT_EQ(x.y, shadow ? 12.0f : 10.0f);
        EXPECT_TRUE(x.z == (shadow ? 18.0f : 20.0f) || x.z == (shadow ? 30.0f : 32.0f)) << x.z;
    }
    // Otherwise the calls of the first drawing would still be recorded and the check below would
    // fail.
    device->ClearCalls();
    DrawTextInWorld(-7, QStringLiteral("ab"), 0, 0, 0, -1, -1, 0, false, 1.0f);
    EXPECT_TRUE(device->CallsNamed("DrawPrimitiveUP").empty()) << "no font, nothing drawn";
}

}  // namespace
}  // namespace tk
