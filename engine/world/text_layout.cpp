#include "engine/world/text_layout.h"

#include "engine/base/long_arithmetic.h"
#include "engine/model/resources.h"

#include <algorithm>

namespace tk {

namespace {

// The last position of the word starting at i: its blank, or a line break
// before that blank; without any blank further on, the end of the text.
// blank keeps the next blank found, so that each blank is searched once.
qsizetype WordEnd(const QString& text, qsizetype i, qsizetype& blank) {
    if (blank < i) blank = text.indexOf(QChar(u' '), i);
    if (blank < 0) {
        blank = text.size();
        return text.size() - 1;
    }
    if (blank >= text.size()) return text.size() - 1;
    const qsizetype lineBreak = QStringView(text).mid(i, blank - i).indexOf(QChar(TextLineBreak));
    return lineBreak >= 0 ? i + lineBreak : blank;
}

}  // namespace

bool FontLoaded() { return Fonts.UpperBound() >= 0; }

const Font* FindFont(int32_t fontIndex) {
    if (fontIndex < 0 || fontIndex > Fonts.UpperBound()) return nullptr;
    return &Fonts[fontIndex];
}

const FontGlyph* GlyphAt(const Font& font, int32_t glyph) {
    if (glyph < 0 || size_t(glyph) >= font.Glyphs.size()) return nullptr;
    return &font.Glyphs[size_t(glyph)];
}

int32_t GlyphAdvance(const FontGlyph& glyph) {
    // A sheet far larger than any screen is held to a width that cannot
    // overflow a line's sum.
    return std::clamp(ClampedRoundedLong(double(glyph.Width) * 256.0), -(1 << 20), 1 << 20);
}

int32_t GlyphAdvance(const Font& font, int32_t glyph) {
    const FontGlyph* found = GlyphAt(font, glyph);
    return found != nullptr ? GlyphAdvance(*found) : 0;
}

int32_t FindGlyph(const Font& font, char16_t character) {
    const int16_t code = int16_t(character);
    const auto& glyphs = font.Glyphs;
    const auto found = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                        [](const FontGlyph& glyph, int16_t c) { return glyph.Code < c; });
    if (found == glyphs.end() || found->Code != code) return 0;
    return int32_t(found - glyphs.begin());
}

int32_t FindGlyph(int32_t fontIndex, const QString& text) {
    const Font* font = FindFont(fontIndex);
    if (font == nullptr || text.isEmpty()) return 0;
    return FindGlyph(*font, text[0].unicode());
}

std::vector<int16_t> WrapText(int32_t fontIndex, const QString& text, int32_t wrapWidth, int32_t& lineCount) {
    const Font* font = FindFont(fontIndex);
    if (font == nullptr) return {0};
    // An empty text is one line, whatever the text before it held.
    lineCount = 1;
    if (text.isEmpty()) return {int16_t(FindGlyph(*font, u' '))};
    std::vector<int16_t> glyphs(size_t(text.size()));
    int64_t lineWidth = 0;
    // Whether the current line holds a word yet: a word that overflows an
    // empty line stays on it, whether the line starts the text or follows a
    // line break.
    bool lineUsed = false;
    qsizetype blank = -1;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype e = WordEnd(text, i, blank);
        int64_t w = 0;
        int32_t breaks = 0;
        for (qsizetype k = i; k <= e; ++k) {
            if (text[k] == QChar(TextLineBreak)) {
                glyphs[size_t(k)] = LineBreakMark;
                ++breaks;
            } else {
                const int32_t glyph = FindGlyph(*font, text[k].unicode());
                glyphs[size_t(k)] = int16_t(glyph);
                w += GlyphAdvance(*font, glyph);
            }
        }
        if (wrapWidth != 0) {
            lineWidth += w;
            if (lineWidth > wrapWidth && lineUsed) {
                ++lineCount;
                glyphs[size_t(i - 1)] = LineBreakMark;
                lineWidth = w;
            }
            lineUsed = true;
        }
        // A line break ends the word's line: the next line starts empty.
        if (breaks > 0) {
            lineCount += breaks;
            lineWidth = 0;
            lineUsed = false;
        }
        i = e + 1;
    }
    return glyphs;
}

int32_t FontLineHeight(int32_t fontIndex) {
    const Font* font = FindFont(fontIndex);
    return font != nullptr ? font->LineHeight : 0;
}

std::vector<int16_t> FontTextLayout::WrapText(int32_t fontIndex, const QString& text, int32_t width,
                                              int32_t& lineCount) {
    return tk::WrapText(fontIndex, text, width, lineCount);
}

int32_t FontTextLayout::LineHeight(int32_t fontIndex) { return FontLineHeight(fontIndex); }

}  // namespace tk
