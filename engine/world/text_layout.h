#pragma once

// Text in the game's bitmap fonts turned into glyph arrays: the glyph of a
// character and the wrapping of a text to a width. Everything here reads
// the font records only; the drawing is the renderer's.

#include "engine/formats/render_port.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// In a glyph array: a line break, not a glyph.
inline constexpr int16_t LineBreakMark = 234;
// The line break of texts.
inline constexpr char16_t TextLineBreak = u'\u00B6';

// A font is loaded when the project's list holds at least font 0.
bool FontLoaded();
// The font at the index, or null when no font has it.
const Font* FindFont(int32_t fontIndex);
// The glyph at the index, or null when the font has none there.
const FontGlyph* GlyphAt(const Font& font, int32_t glyph);
// The glyph's width in whole pixels (the sheet counts as 256 pixels).
int32_t GlyphAdvance(const FontGlyph& glyph);
// The glyph's advance, 0 for an index the font lacks.
int32_t GlyphAdvance(const Font& font, int32_t glyph);

// The index of the glyph of the text's first character (its code compared
// as a signed 16-bit number); 0, which stands in for every character the
// font lacks, when the font has none, the text is empty or no font has the
// index.
int32_t FindGlyph(int32_t fontIndex, const QString& text);
int32_t FindGlyph(const Font& font, char16_t character);

// The glyph array of the text, one entry per character, wrapped to
// wrapWidth pixels (0: no wrapping). Words break after their blank or "¶";
// a word is measured with its trailing blank, and a word wider than the
// width stays on a line of its own. lineCount becomes the number of lines;
// an empty text gives the blank's glyph on one line; without the font the
// result is glyph 0 and lineCount is left as it was.
std::vector<int16_t> WrapText(int32_t fontIndex, const QString& text, int32_t wrapWidth, int32_t& lineCount);

// The font's line height in pixels; 0 without the font.
int32_t FontLineHeight(int32_t fontIndex);

// The render port's text layout from the font records, for the readers
// that fit fields to their values.
class FontTextLayout final : public RenderPort {
public:
    std::vector<int16_t> WrapText(int32_t fontIndex, const QString& text, int32_t width, int32_t& lineCount) override;
    int32_t LineHeight(int32_t fontIndex) override;
};

}  // namespace tk
