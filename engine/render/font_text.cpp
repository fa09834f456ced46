/*
 * Lays strings and glyph arrays out as screen quads cut from one font texture. DrawText looks its
 * characters up as it draws, while DrawGlyphTail and DrawGlyphLine pick a range or a start and
 * hand the array to DrawGlyphRun, which walks it line by line. The texture is bound before the
 * glyphs, since the quads use whatever is bound. Widths and line positions are summed in 64 bits
 * and narrowed afterwards.
 */
#include "engine/render/font_text.h"

#include "engine/base/long_arithmetic.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"

#include <algorithm>
#include <limits>

namespace tk {

namespace {

// Glyph positions and sizes are fractions of the texture; this turns sizes into pixels, so a Width
// of 0.0625 is drawn 16 pixels wide.
constexpr float SheetPixels = 256.0f;
constexpr int32_t ShadowOffset = 2;

void BindFont(const Font& font) {
    CheckDevice(DrawingDevice().SetTexture(0, FindTexture(font.Texture)), "SetTexture");
}

// Needs the font's texture bound. The shadow goes first so that the glyph covers it where the two
// overlap.
void DrawGlyph(const FontGlyph& g, float x, float y, int32_t topColor, int32_t bottomColor, int32_t shadowColor) {
    const float w = g.Width * SheetPixels, h = g.Height * SheetPixels;
    const float u2 = g.U + g.Width, v2 = g.V + g.Height;
    if (shadowColor != NoShadow)
        DrawBoundScreenQuad(x + ShadowOffset, y + ShadowOffset, w, h, g.U, g.V, u2, v2, shadowColor, 0);
    DrawBoundScreenQuadCorners(x, y, w, h, g.U, g.V, u2, v2, topColor, topColor, bottomColor, bottomColor, 0);
}

int64_t TextWidth(const Font& font, const QString& text) {
    int64_t width = 0;
    for (const QChar c : text) width += GlyphAdvance(font, FindGlyph(font, c.unicode()));
    return width;
}

// The sum of the advances from glyph `from` up to the next mark or `last`.
int64_t LineWidth(const Font& font, const std::vector<int16_t>& glyphs, size_t from, size_t last) {
    int64_t width = 0;
    for (size_t k = from; k <= last && glyphs[k] != LineBreakMark; ++k) width += GlyphAdvance(font, glyphs[k]);
    return width;
}

// The offset from x to the line's left edge. Half of a centred line is cut to a whole number: a
// width of 101 gives -50.
int64_t LineStart(const Font& font, const std::vector<int16_t>& glyphs, size_t from, size_t last,
                  TextAlignment alignment) {
    if (alignment == TextAlignment::Left) return 0;
    const int64_t width = LineWidth(font, glyphs, from, last);
    return alignment == TextAlignment::Right ? -width : -(width / 2);
}

int32_t ToLong(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void DrawText(int32_t fontIndex, const QString& text, float x, float y, int32_t topColor, int32_t bottomColor,
              int32_t shadowColor) {
    const Font* font = FindFont(fontIndex);
    if (font == nullptr) return;
    BindFont(*font);
    for (const QChar c : text) {
        const FontGlyph* g = GlyphAt(*font, FindGlyph(*font, c.unicode()));
        if (g == nullptr) continue;
        DrawGlyph(*g, x, y, topColor, bottomColor, shadowColor);
        x += float(GlyphAdvance(*g));
    }
}

void DrawTextCentered(int32_t fontIndex, const QString& text, float x, float y, int32_t topColor,
                      int32_t bottomColor, int32_t shadowColor) {
    const Font* font = FindFont(fontIndex);
    if (font == nullptr) return;
    DrawText(fontIndex, text, x - float(TextWidth(*font, text) / 2), y, topColor, bottomColor, shadowColor);
}

int32_t DrawGlyphRun(int32_t fontIndex, const std::vector<int16_t>& glyphs, int32_t first, int32_t last, int32_t x,
                     int32_t y, const GlyphRunStyle& style) {
    const Font* font = FindFont(fontIndex);
    if (font == nullptr) return y;
    int64_t lh = style.lineHeight;
    if (lh == FontGlyphHeight) {
        const FontGlyph* zero = GlyphAt(*font, 0);
        lh = zero != nullptr ? ClampedRoundedLong(double(zero->Height) * SheetPixels) : 0;
    }
    if (!style.textureBound) BindFont(*font);
    // Starts one line high because the first glyph adds lh: with y 100 and lh 32 it goes from 68
    // to 100. An empty range therefore answers y - lh.
    int64_t lineY = int64_t(y) - lh;
    first = std::max(first, 0);
    // The size is capped before the cast; an empty array gives last = -1 and the loop does not
    // run.
    last = std::min(last, int32_t(std::min<size_t>(glyphs.size(), size_t(INT32_MAX))) - 1);
    int64_t lineX = 0;
    int64_t line = 0;
    const int64_t shownFrom = style.firstVisibleLine, shownTo = int64_t(style.firstVisibleLine) + style.visibleLines;
    for (int32_t i = first; i <= last; ++i) {
        const size_t at = size_t(i);
        const bool mark = glyphs[at] == LineBreakMark;
        if (i == first || mark) {
            // A line is measured from behind its mark up to the next one; a mark at the very end
            // measures 0.
            const size_t from = mark ? at + 1 : at;
            lineX = int64_t(x) + LineStart(*font, glyphs, from, size_t(last), style.alignment);
            lineY += lh;
            ++line;
            if (mark) {
                // A run that starts with a mark starts with an empty line.
                if (i == first) lineY += lh, ++line;
                continue;
            }
        }
        const FontGlyph* g = GlyphAt(*font, glyphs[at]);
        if (g == nullptr) continue;
        if (style.visibleLines <= 0 || (shownFrom < line && line <= shownTo))
            DrawGlyph(*g, float(lineX), float(lineY), style.topColor, style.bottomColor, style.shadowColor);
        lineX += GlyphAdvance(*g);
    }
    return ToLong(lineY);
}

void DrawGlyphTail(int32_t fontIndex, const std::vector<int16_t>& glyphs, int32_t x, int32_t y, int32_t topColor,
                   int32_t bottomColor, int32_t shadowColor, int32_t width) {
    const Font* font = FindFont(fontIndex);
    if (font == nullptr || glyphs.empty()) return;
    size_t from = 0;
    int64_t sum = 0;
    for (size_t k = glyphs.size(); k-- > 0;) {
        sum += GlyphAdvance(*font, glyphs[k]);
        // Three advances of 10 in a width of 25 pass it at k = 0, so the last two glyphs are
        // drawn.
        if (sum > width) {
            from = k + 1;
            break;
        }
    }
    // Here the last glyph alone is wider than the field, and nothing is drawn.
    if (from >= glyphs.size()) return;
    GlyphRunStyle style{topColor, bottomColor, shadowColor, 32};
    DrawGlyphRun(fontIndex, glyphs, int32_t(from), int32_t(glyphs.size()) - 1, x, y, style);
}

void DrawGlyphLine(int32_t fontIndex, std::vector<int16_t>& glyphs, int32_t x, int32_t y, int32_t topColor,
                   int32_t bottomColor, int32_t shadowColor, int32_t lineHeight) {
    const Font* font = FindFont(fontIndex);
    if (font == nullptr || glyphs.empty()) return;
    const int16_t blank = int16_t(FindGlyph(*font, u' '));
    int64_t width = 0;
    // Marks are replaced before drawing, or DrawGlyphRun would break the line there; the blank's
    // advance counts toward the width.
    for (int16_t& glyph : glyphs) {
        if (glyph == LineBreakMark) glyph = blank;
        width += GlyphAdvance(*font, glyph);
    }
    GlyphRunStyle style{topColor, bottomColor, shadowColor, lineHeight};
    DrawGlyphRun(fontIndex, glyphs, 0, int32_t(glyphs.size()) - 1, ToLong(int64_t(x) - width), y, style);
}

}  // namespace tk
