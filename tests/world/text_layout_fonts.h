#pragma once

// Fonts for the text tests, built in memory: glyph 0 is the blank, and the
// printable ASCII characters follow in code order, each advance pixels wide
// (the "W" and "i" wider and narrower), height pixels high, each at its own
// place on the sheet.

#include "engine/model/resources.h"

#include <cstdint>

namespace tk::testing {

inline constexpr int32_t TestGlyphWidth = 8;
inline constexpr int32_t TestWideWidth = 20;   // "W"
inline constexpr int32_t TestNarrowWidth = 3;  // "i"

inline Font MakeTestFont(int32_t height = 16) {
    Font font;
    for (char16_t c = u' '; c <= u'~'; ++c) {
        FontGlyph glyph;
        glyph.Code = int16_t(c);
        const int32_t width = c == u'W' ? TestWideWidth : c == u'i' ? TestNarrowWidth : TestGlyphWidth;
        glyph.Width = float(width) / 256.0f;
        glyph.Height = float(height) / 256.0f;
        const int32_t n = c - u' ';
        glyph.U = float(n % 16) / 16.0f;
        glyph.V = float(n / 16) / 16.0f;
        font.Glyphs.push_back(glyph);
    }
    font.LineHeight = height;
    return font;
}

// The font as font 0 of the project.
inline void LoadTestFont(int32_t height = 16) {
    Fonts.Reset(0);
    Fonts[0] = MakeTestFont(height);
}

// The test font's glyph of an ASCII character.
inline int16_t TestGlyph(char c) { return int16_t(c - ' '); }

}  // namespace tk::testing
