#include "editor/script_editor/world_text.h"

#include "editor/map/editor_overlays.h"

#include "engine/base/long_arithmetic.h"
#include "engine/model/resources.h"
#include "engine/world/text_layout.h"

#include <algorithm>

namespace tk {

namespace {

const Font* UsableFont(int32_t index) {
    if (index < FontList::LowerBound || index > Fonts.UpperBound()) return nullptr;
    const Font& font = Fonts[index];
    return font.Glyphs.empty() ? nullptr : &font;
}

// Walks the text as it is measured: calls overflow(position) at the first
// character that takes the width past the limit and answers true then.
template <typename Overflow>
bool WalkWidths(const Font& font, const QString& text, int64_t limit, int32_t& width, Overflow&& overflow) {
    width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == TextLineBreak) continue;
        const FontGlyph* glyph = GlyphAt(font, FindGlyph(font, c));
        const double advance = glyph ? double(glyph->Width * 256.0f) : 0.0;
        width = ClampedRoundedLong(advance + width);
        if (width > limit) {
            overflow(i);
            return true;
        }
    }
    return false;
}

}  // namespace

int32_t MeasureTextWidth(int32_t font, const QString& text) {
    const Font* found = UsableFont(font);
    int32_t width = 0;
    if (found) WalkWidths(*found, text, INT64_MAX, width, [](qsizetype) {});
    return width;
}

QString FitTextToWidth(int32_t font, const QString& text, int32_t maxWidth, bool ellipsis) {
    const Font* found = UsableFont(font);
    if (!found) return text;
    QString cut;
    int32_t width = 0;
    const bool overflowed = WalkWidths(*found, text, maxWidth, width, [&](qsizetype at) {
        // at is the overflowing character's 0-based place.
        cut = ellipsis ? text.left(std::max<qsizetype>(at - 3, 0)) + QStringLiteral("...") : text.left(at);
    });
    return overflowed ? cut : text;
}

void DrawTextInWorld(int32_t font, const QString& text, int32_t x, int32_t y, int32_t z, int32_t color1,
                     int32_t color2, int32_t shadowColor, bool standing, float scale) {
    const Font* found = UsableFont(font);
    if (!found || text.isEmpty()) return;
    DrawTextInWorld(*found, text, float(x), float(y), float(z), color1, color2, shadowColor, standing, scale);
}

}  // namespace tk
