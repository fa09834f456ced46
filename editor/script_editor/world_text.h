#pragma once

// Text in the bitmap fonts (Fonts, the program's own below 0 included)
// measured and cut in font pixels, and drawn glyph by glyph in world space
// so that it moves and scales with the camera. A font index without a font
// or without glyphs measures 0, cuts nothing and draws nothing.

#include <QString>

#include <array>
#include <cstdint>

namespace tk {

struct Font;

// The font of that index (the program's own below 0 included) when it has
// glyphs, else null.
const Font* UsableFont(int32_t index);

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

// One font's measuring for many texts, as MeasureTextWidth and
// FitTextToWidth do it, with the widths of the ASCII glyphs looked up once.
// It reads the font as it was when made.
class FontMeasure {
public:
    FontMeasure() = default;
    explicit FontMeasure(int32_t font);

    int32_t Width(const QString& text) const;
    // The cut text, and in width its own width (the dots measured too).
    QString Fit(const QString& text, int32_t maxWidth, bool ellipsis, int32_t& width) const;
    QString Fit(const QString& text, int32_t maxWidth, bool ellipsis) const;

private:
    template <typename Overflow>
    bool Walk(const QString& text, int64_t limit, int32_t& width, Overflow&& overflow) const;
    double Advance(char16_t c) const;

    const Font* font_ = nullptr;
    std::array<double, 128> ascii_{};
};

}  // namespace tk
