#pragma once

// A font's glyph sheet: the 256 x 256 picture of its characters drawn from
// a typeface of this machine, the glyph table that places each character
// on it, and the preview of a text drawn from the sheet.

#include "engine/model/resource_records.h"

#include <QImage>
#include <QString>

#include <vector>

namespace tk {

inline constexpr int32_t GlyphSheetSize = 256;
// The colour of the sheet's transparent pixels (ARGB).
inline constexpr uint32_t GlyphSheetKey = 0xFFFF00FFu;

// How the glyphs are drawn (Font::Outlining).
enum FontOutlining : uint8_t { OutlineNone = 0, OutlineHollow = 1, OutlineBordered = 2 };

// The 170 codes a new font starts with, ascending.
std::vector<int16_t> DefaultFontCodes();

// The codes of the space followed by the characters: ascending, each once,
// characters from U+8000 up left out.
std::vector<int16_t> GlyphCodes(const QString& characters);

struct GlyphSheet {
    // False when the font's typeface or settings cannot be used: the font
    // is left as it was and the sheet is null.
    bool Built = false;
    // A row starts below the sheet's bottom edge.
    bool Full = false;
    // The drawn sheet, magenta where nothing was drawn.
    QImage Picture;
};

// Redraws the font's sheet for the characters (the space is always among
// them) and rewrites its glyph table and picture; marks nothing changed.
GlyphSheet BuildGlyphSheet(Font& font, const QString& characters);

// The characters of the font's glyph table as the designer edits them:
// table order, without the space, the NUL character and line controls.
QString GlyphCharacters(const Font& font);

// Draws the text with the font's glyphs taken from the sheet into the
// preview over the checkerboard. A carriage return starts a new line and
// swallows the character after it; nothing wraps.
void DrawFontPreview(const Font& font, const QImage& sheet, const QString& text, QImage& preview);

}  // namespace tk
