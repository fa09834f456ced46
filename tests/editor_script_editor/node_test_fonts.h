#pragma once

// Fonts of known glyph sizes in the editor's own slots, for measuring and
// laying out node texts without the install layout's art.

#include "engine/model/resource_records.h"
#include "engine/model/resources.h"

#include <QString>

#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk::test {

struct GlyphSize {
    char16_t code;
    float width, height;  // in font pixels
};

// Glyphs sorted by code as the font records keep them; the first one also
// stands in for every character the font lacks.
inline Font FontOfGlyphs(std::vector<GlyphSize> sizes) {
    Font font;
    float u = 0;
    for (const GlyphSize& s : sizes) {
        font.Glyphs.push_back(FontGlyph{int16_t(s.code), u, 0, s.width / 256, s.height / 256});
        u += s.width / 256;
    }
    std::sort(font.Glyphs.begin(), font.Glyphs.end(),
              [](const FontGlyph& a, const FontGlyph& b) { return a.Code < b.Code; });
    return font;
}

// Every printable ASCII character width pixels wide and height high.
inline Font EvenFont(float width, float height) {
    std::vector<GlyphSize> sizes;
    for (char16_t c = 32; c < 127; ++c) sizes.push_back({c, width, height});
    return FontOfGlyphs(std::move(sizes));
}

}  // namespace tk::test
