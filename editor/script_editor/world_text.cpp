/*
 * Measures text, cuts it to a width and passes it on for drawing, with UsableFont turning away
 * indexes that have no glyphs. FontMeasure keeps a table of the first 128 widths, and its Walk
 * makes the running sum behind both Width and Fit. MeasureTextWidth makes the same sum without
 * building the table, which suits a single text; the two loops must round and skip line breaks
 * alike or their results drift apart.
 */
#include "editor/script_editor/world_text.h"

#include "editor/map/editor_overlays.h"

#include "engine/base/long_arithmetic.h"
#include "engine/model/resources.h"
#include "engine/world/text_layout.h"

#include <algorithm>

namespace tk {

const Font* UsableFont(int32_t index) {
    // The bounds are tested before the list is indexed; UpperBound is asked on each call because
    // the list can be resized.
    if (index < FontList::LowerBound || index > Fonts.UpperBound()) return nullptr;
    const Font& font = Fonts[index];
    return font.Glyphs.empty() ? nullptr : &font;
}

namespace {

double GlyphWidth(const Font& font, char16_t c) {
    const FontGlyph* glyph = GlyphAt(font, FindGlyph(font, c));
    // Stored widths are fractions of 256 pixels: 0.03125 gives 8. A character without a glyph
    // takes no room.
    return glyph ? double(glyph->Width * 256.0f) : 0.0;
}

}  // namespace

FontMeasure::FontMeasure(int32_t font) : font_(UsableFont(font)) {
    if (!font_) return;
    for (size_t c = 0; c < ascii_.size(); ++c) ascii_[c] = GlyphWidth(*font_, char16_t(c));
}

// Codes from 128 up go through font_, so a caller must have ruled out a null font first, as Walk
// does.
double FontMeasure::Advance(char16_t c) const { return c < ascii_.size() ? ascii_[c] : GlyphWidth(*font_, c); }

// Calls overflow(place) at the first character that takes the width past
// the limit and answers true then; width is the width reached.
template <typename Overflow>
bool FontMeasure::Walk(const QString& text, int64_t limit, int32_t& width, Overflow&& overflow) const {
    width = 0;
    if (!font_) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == TextLineBreak) continue;
        // Rounding at each step is part of the result: two advances of 2.5 give 2, then 4.5
        // rounded to 4, not 5.
        width = ClampedRoundedLong(Advance(c) + width);
        // A text exactly as wide as the limit still fits.
        if (width > limit) {
            overflow(i);
            return true;
        }
    }
    return false;
}

int32_t FontMeasure::Width(const QString& text) const {
    int32_t width = 0;
    // No 32-bit width can exceed this limit, so the callback never runs and the whole text is
    // summed.
    Walk(text, INT64_MAX, width, [](qsizetype) {});
    return width;
}

QString FontMeasure::Fit(const QString& text, int32_t maxWidth, bool ellipsis, int32_t& width) const {
    QString cut;
    const bool overflowed = Walk(text, maxWidth, width, [&](qsizetype at) {
        // at is the overflowing character's 0-based place.
        cut = ellipsis ? text.left(std::max<qsizetype>(at - 3, 0)) + QStringLiteral("...") : text.left(at);
    });
    if (!overflowed) return text;
    // Walk's width still counts the character that overflowed, so the cut text is measured afresh.
    // With the dots it can come out wider than maxWidth.
    width = Width(cut);
    return cut;
}

QString FontMeasure::Fit(const QString& text, int32_t maxWidth, bool ellipsis) const {
    int32_t width = 0;
    return Fit(text, maxWidth, ellipsis, width);
}

int32_t MeasureTextWidth(int32_t font, const QString& text) {
    int32_t width = 0;
    if (const Font* found = UsableFont(font))
        for (const QChar c : text)
            if (c.unicode() != TextLineBreak) width = ClampedRoundedLong(GlyphWidth(*found, c.unicode()) + width);
    return width;
}

QString FitTextToWidth(int32_t font, const QString& text, int32_t maxWidth, bool ellipsis) {
    return FontMeasure(font).Fit(text, maxWidth, ellipsis);
}

void DrawTextInWorld(int32_t font, const QString& text, int32_t x, int32_t y, int32_t z, int32_t color1,
                     int32_t color2, int32_t shadowColor, bool standing, float scale) {
    const Font* found = UsableFont(font);
    if (!found || text.isEmpty()) return;
    DrawTextInWorld(*found, text, float(x), float(y), float(z), color1, color2, shadowColor, standing, scale);
}

}  // namespace tk
