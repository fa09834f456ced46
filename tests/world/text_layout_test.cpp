/*
 * Turns short texts into glyph indexes and line counts and compares them with lists written by
 * hand. The fixture resets the shared globals and loads one font as font 0, so fonts 1, 3 and -1
 * serve as missing ones. The tests go from the lookup of a single character through wrapping to
 * the same wrapping behind the render port. The line count is an output argument that a call may
 * leave alone, so the tests give it an odd value first to see whether it was written.
 */
#include "engine/world/text_layout.h"

#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "world/text_layout_fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

using testing::LoadTestFont;
using testing::TestGlyph;

constexpr int16_t Mark = LineBreakMark;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::ResetAll();
        LoadTestFont();
    }
    void TearDown() override { GameDataGlobals::ResetAll(); }
};

// The glyphs of an ASCII text with "|" for a line-break mark.
std::vector<int16_t> Glyphs(const std::string& text) {
    std::vector<int16_t> glyphs;
    // Holds for printable ASCII only: a tab would give 9 - 32 = -23, so the row with missing
    // characters below writes out its glyphs instead.
    for (char c : text) glyphs.push_back(c == '|' ? Mark : TestGlyph(c));
    return glyphs;
}

TEST_F(TextLayoutTest, FindGlyphSearchesTheCodesAndFallsBackToGlyphZero) {
    EXPECT_EQ(FindGlyph(0, QStringLiteral("a")), TestGlyph('a'));
    // Only the first character counts: "~" is 126 - 32 = glyph 94, and the "x" is ignored.
    EXPECT_EQ(FindGlyph(0, QStringLiteral("~x")), TestGlyph('~'));
    EXPECT_EQ(FindGlyph(0, QStringLiteral(" ")), 0);
    // Missing: below the first code, above the last, and a code that is
    // negative as a signed 16-bit number.
    EXPECT_EQ(FindGlyph(0, QStringLiteral("\t")), 0);
    EXPECT_EQ(FindGlyph(0, QStringLiteral("\u00E9")), 0);
    EXPECT_EQ(FindGlyph(0, QString(QChar(0x8000))), 0);
    // A code that sorts first only as a signed number is found.
    Fonts[0].Glyphs.insert(Fonts[0].Glyphs.begin(), FontGlyph{int16_t(-2), 0, 0, 0.1f, 0.1f});
    EXPECT_EQ(FindGlyph(0, QString(QChar(0xFFFE))), 0);
    // The inserted glyph moved the others up by one: "b" was 98 - 32 = 66 and is now 67. The codes
    // must stay in ascending signed order, which is why the glyph for -2 went in at the front.
    EXPECT_EQ(FindGlyph(0, QStringLiteral("b")), TestGlyph('b') + 1);
    // No such font, no text.
    EXPECT_EQ(FindGlyph(3, QStringLiteral("b")), 0);
    EXPECT_EQ(FindGlyph(0, QString()), 0);
}

struct WrapCase {
    const char* name;
    QString text;
    // In pixels; 0 turns wrapping off, so "ab cd ef", 64 pixels wide, stays on one line.
    int32_t width;
    std::vector<int16_t> glyphs;
    // One more than the marks in the glyphs, also when the text ends with a mark.
    int32_t lines;
};

// Wrapping goes word by word, and the mark takes the place of the blank where the line ends: "abc
// " is 32 pixels and "def" 24, together 56 and over 40, so the result is "abc|def". A word too
// wide for a line is kept whole.
TEST_F(TextLayoutTest, WrapTextTable) {
    const QString pilcrow = QString(QChar(TextLineBreak));
    // Each test glyph is 8 pixels wide, "W" 20.
    const std::vector<WrapCase> cases = {
        {"a line break", "a" + pilcrow + "b", 0, Glyphs("a|b"), 2},
        {"a trailing line break", "a" + pilcrow, 0, Glyphs("a|"), 2},
        {"no wrapping", "ab cd ef", 0, Glyphs("ab cd ef"), 1},
        {"words that fit", "ab cd", 40, Glyphs("ab cd"), 1},
        {"the second word wraps", "abc def", 40, Glyphs("abc|def"), 2},
        // "ab " is 24 pixels, "cd" 16: 40 fits a width of 40 only without
        // the blank after "cd".
        {"the trailing blank counts", "ab cd ef", 40, Glyphs("ab|cd ef"), 2},
        {"exactly the width", "ab cd", 40, Glyphs("ab cd"), 1},
        {"a long word stays on line 1", "WWWW", 40, Glyphs("WWWW"), 1},
        {"a second long word starts line 2", "WWWW WWWW", 40, Glyphs("WWWW|WWWW"), 2},
        {"a long word after a line break", "a" + pilcrow + "WWWW b", 40, Glyphs("a|WWWW|b"), 3},
        {"a line break resets the width", "abcd" + pilcrow + "abcd", 40, Glyphs("abcd|abcd"), 2},
        {"a line break inside a word without a blank", "ab" + pilcrow + "cd", 40, Glyphs("ab|cd"), 2},
        {"missing characters", "a\tb", 0, {TestGlyph('a'), 0, TestGlyph('b')}, 1},
    };
    for (const WrapCase& c : cases) {
        // No row expects 99, so a count that is not written shows up.
        int32_t lines = 99;
        EXPECT_EQ(WrapText(0, c.text, c.width, lines), c.glyphs) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST_F(TextLayoutTest, AnEmptyTextIsOneBlankGlyphOnOneLine) {
    int32_t lines = 5;  // as a previous text left it
    EXPECT_EQ(WrapText(0, QString(), 100, lines), std::vector<int16_t>{TestGlyph(' ')});
    EXPECT_EQ(lines, 1);
}

// A missing font is noticed before an empty text is: with no fonts at all, the empty text leaves
// the count at 7 instead of setting it to 1.
TEST_F(TextLayoutTest, WithoutTheFontTextIsGlyphZeroAndTheCountStays) {
    int32_t lines = 7;
    EXPECT_EQ(WrapText(1, QStringLiteral("abc"), 0, lines), std::vector<int16_t>{0});
    EXPECT_EQ(lines, 7);
    Fonts.Reset();
    EXPECT_FALSE(FontLoaded());
    EXPECT_EQ(WrapText(0, QString(), 0, lines), std::vector<int16_t>{0});
    EXPECT_EQ(lines, 7);
}

TEST_F(TextLayoutTest, TheRenderPortLaysOutFromTheFontRecords) {
    FontTextLayout layout;
    // Called through the base class, as the drawing code's port would be.
    RenderPort& port = layout;
    int32_t lines = 0;
    EXPECT_EQ(port.WrapText(0, QStringLiteral("abc def"), 40, lines), Glyphs("abc|def"));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(port.LineHeight(0), 16);
    EXPECT_EQ(port.LineHeight(1), 0);
    EXPECT_EQ(port.LineHeight(-1), 0);
}

}  // namespace
}  // namespace tk
