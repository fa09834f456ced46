#pragma once

// Font files (<n>.qfo): one Font, its glyph picture, the settings the editor
// drew it with and the table that places each character on the picture.
// Fonts carry no Owner. Files before 100530 hold 224 glyphs for the
// characters 32 to 255 as four columns of Singles.

#include "engine/formats/fields.h"
#include "engine/model/resources.h"

#include <QString>

namespace tk {

inline const QString FontExtension = QStringLiteral("qfo");

template <FieldWalker Io>
void DescribeFont(Io& io, Rec<Io, Font>& font);

// The bytes of the file of the font. A font without glyphs, which the
// reader would refuse, is refused here too.
Bytes BuildFontFile(const Font& font);

// Writes Fonts(index) through a temporary file renamed over the old one.
void WriteFontSetFile(const QString& path, int32_t index);

// Reads a font file over start (a negative glyph upper bound keeps start's
// glyphs) and sets its line height; touches no global list. Fails as
// ReadFont does.
Font ReadFontRecord(const Bytes& bytes, Font start = {}, const QString& fileName = {});

// Reads a font file into Fonts(position), which must exist, and sets its
// line height. A file newer than FormatVersion is refused with "Resource is
// too new for this version of Tessark."; a negative glyph upper bound keeps
// the glyphs the element held; a font left without glyphs, or whose line
// height is no 32-bit number, fails. Every failure names the file, the
// record and the field and leaves the element as it was.
void ReadFont(const Bytes& bytes, int32_t position, const QString& fileName = {});

// Glyph 0's height x 256 in pixels, rounded to the nearest (halves to even).
// Fails for a font without glyphs or a height that gives no 32-bit number.
int32_t FontLineHeight(const Font& font);
void SetFontLineHeight(int32_t index);

// The file as JSON; fails as ReadFont does.
QString PrintFontFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
