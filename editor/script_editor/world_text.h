#pragma once

// Text in the bitmap fonts (Fonts, the program's own below 0 included)
// measured and cut in font pixels, and drawn glyph by glyph in world space
// so that it moves and scales with the camera. A font index without a font
// or without glyphs measures 0, cuts nothing and draws nothing.

#include <QString>

#include <cstdint>

namespace tk {

// The sum of the glyph widths, rounded to whole pixels (halves to even)
// after every character; line-break marks add nothing.
int32_t MeasureTextWidth(int32_t font, const QString& text);

// The text up to the character that makes its width exceed maxWidth; with
// the ellipsis, the three characters before that one are replaced by "..."
// (the dots themselves are not measured). The whole text when it fits.
QString FitTextToWidth(int32_t font, const QString& text, int32_t maxWidth, bool ellipsis);

// Every character as a quad of its glyph at scale world units per font
// pixel from (x, y, z): flat (top edge at y, growing down in y) or standing
// (from z up), top corners in color1 and bottom ones in color2; a shadow
// colour other than 0 draws each glyph's shadow first, 2 x scale off.
void DrawTextInWorld(int32_t font, const QString& text, int32_t x, int32_t y, int32_t z, int32_t color1,
                     int32_t color2, int32_t shadowColor, bool standing, float scale);

}  // namespace tk
