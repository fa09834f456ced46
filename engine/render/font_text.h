#pragma once

// Text drawn in the game's bitmap fonts: each glyph one quad from the
// font's texture, with a vertical gradient and an optional shadow two
// pixels down and right. Texts are turned into glyph arrays once
// (world/text_layout.h) and the arrays drawn every frame; every text is
// drawn as the glyphs of its characters, nothing in it is read as markup.

#include "engine/world/text_layout.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// How DrawGlyphRun lines up each line against x.
enum class TextAlignment : int32_t { Right = -1, Centred = 0, Left = 1 };

// A shadow colour of 0 draws no shadow.
inline constexpr int32_t NoShadow = 0;
// DrawGlyphRun's lineHeight: the height of the font's glyph 0.
inline constexpr int32_t FontGlyphHeight = -1;

// One line from (x, y), character by character, after binding the font's
// texture.
void DrawText(int32_t fontIndex, const QString& text, float x, float y, int32_t topColor, int32_t bottomColor,
              int32_t shadowColor);
// The same line centred on x.
void DrawTextCentered(int32_t fontIndex, const QString& text, float x, float y, int32_t topColor,
                      int32_t bottomColor, int32_t shadowColor);

struct GlyphRunStyle {
    int32_t topColor = -1;
    int32_t bottomColor = -1;
    int32_t shadowColor = NoShadow;
    int32_t lineHeight = FontGlyphHeight;
    // Only lines firstVisibleLine + 1 to firstVisibleLine + visibleLines
    // (counted from 1) are drawn; visibleLines 0 or less draws them all.
    int32_t firstVisibleLine = 0;
    int32_t visibleLines = 0;
    TextAlignment alignment = TextAlignment::Left;
    // The caller has bound the font's texture already.
    bool textureBound = false;
};

// Glyphs first to last of the array (LineBreakMark starts a line), each
// line starting lineHeight below the one before from y; answers the y of
// the last line. Indexes outside the array are left out.
int32_t DrawGlyphRun(int32_t fontIndex, const std::vector<int16_t>& glyphs, int32_t first, int32_t last, int32_t x,
                     int32_t y, const GlyphRunStyle& style);
// The last glyphs of the array that fit in width pixels, left-aligned at x
// (an entry field showing the end of what is typed).
void DrawGlyphTail(int32_t fontIndex, const std::vector<int16_t>& glyphs, int32_t x, int32_t y, int32_t topColor,
                   int32_t bottomColor, int32_t shadowColor, int32_t width);
// The array on one line ending at x; its line breaks become blanks in place.
void DrawGlyphLine(int32_t fontIndex, std::vector<int16_t>& glyphs, int32_t x, int32_t y, int32_t topColor,
                   int32_t bottomColor, int32_t shadowColor, int32_t lineHeight);

}  // namespace tk
