/*
 * Walks the fields of one font through a single description, so that reading, writing and printing
 * agree on their order. The walk is built once for each of the three walkers, and steps that only
 * a reader needs are compiled out of the other two. A read works on its own copy of a font,
 * derives the line height from glyph 0 once the glyph table is complete, and returns the finished
 * value. Because that height needs a glyph, a font without any is refused both when read and when
 * built. Calls that take a position check it against the global font list before they touch an
 * element.
 */
#include "engine/formats/font_file.h"

#include "engine/base/long_arithmetic.h"
#include "engine/formats/resource_set_file.h"
#include "engine/io/project_files.h"

#include <cmath>
#include <limits>
#include <optional>

namespace tk {

using namespace resource_set;

namespace {


// From this version the glyphs are a counted list of entries.
constexpr int32_t GlyphListVersion = 100530;
// Before it: the characters 32 to 255.
constexpr int32_t OldGlyphCount = 224;
constexpr int16_t OldFirstCode = 32;
// A stored glyph: the code and four Singles.
constexpr int64_t GlyphBytes = 2 + 4 * 4;

const QString NoGlyphs = QStringLiteral("Font has no glyphs.");

// Glyph 0's height in pixels, rounded halves to even; none when it gives
// no 32-bit number.
std::optional<int32_t> RoundedLineHeight(const Font& font) {
    // The product is taken in double, where a Single times 256 is exact, so the final rounding is
    // the only one: a height of 0.0625 gives 16. Glyph 0 must exist, so callers test for an empty
    // table first.
    return RoundedLongIfFits(double(font.Glyphs[0].Height) * 256.0);
}

QString BadLineHeight(const Font& font) {
    return QStringLiteral("Font line height from glyph height %1 is out of range.").arg(double(font.Glyphs[0].Height));
}

template <FieldWalker Io>
class FontWalk {
public:
    explicit FontWalk(Io& io) : io(io) {}

    void Describe(Rec<Io, Font>& font) {
        io.Id("Id", font.Id);
        io.Picture("Picture", font.Picture);
        io.Text("Name", font.Name);
        io.Text("FaceName", font.FaceName);
        io.Long("Size", font.Size);
        io.Byte("Bold", font.Bold);
        io.Byte("Italic", font.Italic);
        io.Byte("Underline", font.Underline);
        io.Byte("Strikethrough", font.Strikethrough);
        // Three of the styles again; read last, these copies win.
        io.Byte("Outlining", font.Outlining);
        io.Byte("UnderlineCopy", font.Underline);
        io.Byte("StrikethroughCopy", font.Strikethrough);
        io.Byte("BoldCopy", font.Bold);
        if (io.From(GlyphListVersion)) {
            DescribeGlyphs(font);
        } else if constexpr (Io::Reads) {
            ReadOldGlyphs(font);
        }
        // The height is worked out here and is no field of its own in the file, so this step has
        // to follow whichever glyph layout was read.
        if constexpr (Io::Reads) {
            if (font.Glyphs.empty()) Refuse("Glyphs", NoGlyphs);
            const std::optional<int32_t> height = RoundedLineHeight(font);
            if (!height) Refuse("Glyphs", BadLineHeight(font));
            font.LineHeight = *height;
        }
    }

private:
    [[noreturn]] void Refuse(const char* field, const QString& text) {
        // The checks that call this judge the table as a whole after its last field, so the field
        // to blame is named by hand.
        io.place.SetField(QString::fromLatin1(field));
        io.stream.Fail(text);
    }

    // An upper bound, then the entries; a negative bound keeps the table
    // the record held.
    void DescribeGlyphs(Rec<Io, Font>& font) {
        int32_t upperBound = 0;
        if constexpr (!Io::Reads) upperBound = UpperBoundOf(font.Glyphs);
        io.Long("GlyphUpperBound", upperBound);
        if constexpr (Io::Reads) {
            // The caller's table may itself be empty; the check at the end of Describe then
            // refuses the font.
            if (upperBound < 0) return;
            // The bound is one less than the count: 2 announces three glyphs, or 54 bytes.
            // Widening before the addition keeps the largest Long from overflowing, and the check
            // comes before the allocation.
            io.stream.RequireCount(int64_t(upperBound) + 1, GlyphBytes, "glyphs");
            font.Glyphs.assign(size_t(upperBound) + 1, FontGlyph{});
        }
        io.Repeat("Glyphs", "glyph", font.Glyphs.size(), [&](size_t i) {
            auto& glyph = font.Glyphs[i];
            io.Integer("Code", glyph.Code);
            io.Single("U", glyph.U);
            io.Single("V", glyph.V);
            io.Single("Width", glyph.Width);
            io.Single("Height", glyph.Height);
        });
    }

    // 224 x values, then 224 y values, widths and heights.
    void ReadOldGlyphs(Font& font) {
        font.Glyphs.assign(OldGlyphCount, FontGlyph{});
        // This layout stores no codes, so they follow from the position: entry 0 gets 32 and entry
        // 223 gets 255.
        for (size_t i = 0; i < font.Glyphs.size(); ++i) font.Glyphs[i].Code = int16_t(OldFirstCode + int16_t(i));
        const auto column = [&](const char* name, float FontGlyph::*member) {
            io.Repeat(name, "glyph", font.Glyphs.size(), [&](size_t i) { io.Single(name, font.Glyphs[i].*member); });
        };
        column("U", &FontGlyph::U);
        column("V", &FontGlyph::V);
        column("Width", &FontGlyph::Width);
        column("Height", &FontGlyph::Height);
    }

    Io& io;
};

Font& FontElement(int32_t position) {
    if (position < FontList::LowerBound || position > Fonts.UpperBound())
        Fail(QStringLiteral("Resource position %1 is outside its list of fonts from %2 to %3.")
                 .arg(position)
                 .arg(FontList::LowerBound)
                 .arg(Fonts.UpperBound()));
    return Fonts[position];
}

// Reads the file over a copy of the record it starts from, so that a failed
// read leaves the caller's record as it was.
Font ReadFontFile(const Bytes& bytes, const QString& fileName, Font font, int32_t* version = nullptr) {
    FileReader file(bytes, fileName);
    FontWalk<FieldReader> walk(file.reader);
    file.reader.Record("font", [&] { walk.Describe(font); });
    if (version != nullptr) *version = file.Version();
    return font;
}

}  // namespace

template <FieldWalker Io>
void DescribeFont(Io& io, Rec<Io, Font>& font) {
    FontWalk<Io>(io).Describe(font);
}

// The template is defined in this file, so each walker it serves is instantiated here. The reader
// alone takes a font it can change.
template void DescribeFont<FieldWriter>(FieldWriter&, const Font&);
template void DescribeFont<FieldReader>(FieldReader&, Font&);
template void DescribeFont<FieldPrinter>(FieldPrinter&, const Font&);

Bytes BuildFontFile(const Font& font) {
    if (font.Glyphs.empty()) Fail(NoGlyphs);
    return BuildFile(0, [&](FieldWriter& io) { DescribeFont(io, font); });
}

void WriteFontSetFile(const QString& path, int32_t index) { SaveFileAtomic(path, BuildFontFile(FontElement(index))); }

Font ReadFontRecord(const Bytes& bytes, Font start, const QString& fileName) {
    return ReadFontFile(bytes, fileName, std::move(start));
}

void ReadFont(const Bytes& bytes, int32_t position, const QString& fileName) {
    Font& element = FontElement(position);
    // The element serves as the start value and is assigned only after the read has returned.
    element = ReadFontRecord(bytes, element, fileName);
}

int32_t FontLineHeight(const Font& font) {
    if (font.Glyphs.empty()) Fail(NoGlyphs);
    const std::optional<int32_t> height = RoundedLineHeight(font);
    if (!height) Fail(BadLineHeight(font));
    return *height;
}

void SetFontLineHeight(int32_t index) {
    Font& font = FontElement(index);
    font.LineHeight = FontLineHeight(font);
}

QString PrintFontFile(const Bytes& bytes, const QString& fileName) {
    int32_t version = 0;
    // Reading starts from a default font, so a negative glyph bound has no earlier element's
    // glyphs to fall back on.
    const Font font = ReadFontFile(bytes, fileName, Font{}, &version);
    return PrintFile(version, [&](FieldPrinter& io) { DescribeFont(io, font); });
}

}  // namespace tk
