#pragma once

// A bitmap font drawn from a TrueType face: its glyphs laid out row by row
// on one 256 x 256 sheet, white on opaque magenta (0xFFFF00FF, the colour the
// engine keys out), edges keeping their coverage as alpha.

#include "engine/model/resource_records.h"

#include <QString>

namespace tk::layout {

// The characters of a sheet: printable ASCII and the printable half of
// Latin-1, in code order.
std::vector<char16_t> SheetCharacters();

// The font of the family at the point size (at 96 dots per inch), named;
// fails with tk::Error when the characters do not fit on the sheet.
Font DrawGlyphSheet(const QString& family, int32_t pointSize, const QString& name);

}  // namespace tk::layout
