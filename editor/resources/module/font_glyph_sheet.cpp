/*
 * Packs a font's characters row by row into one square picture, records each one's cell as
 * fractions of the sheet's side, and cuts the same cells out again to draw preview text.
 * BuildGlyphSheet takes its order from GlyphCodes, and GlyphCharacters turns the finished table
 * back into a string that can be edited and built again. DrawFontPreview needs the glyph table and
 * the sheet image to come from the same build, since the table's positions mean nothing on another
 * sheet.
 */
#include "editor/resources/module/font_glyph_sheet.h"

#include "editor/resources/module/graphic_previews.h"
#include "engine/world/text_layout.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tk {
namespace {

// Every fractional value becomes whole by rounding to the nearest, halves to even.
int32_t Round(double value) { return int32_t(std::nearbyint(value)); }

// The typeface the font is drawn with, at the screen's 96 dots per inch;
// unset when this machine lacks the family or the size is unusable.
std::optional<QFont> SheetFont(const Font& font) {
    if (font.FaceName.trimmed().isEmpty() || font.Size <= 0) return std::nullopt;
    QFont face(font.FaceName);
    // Points become pixels at 96 to the inch, so size 12 gives 16 pixels. The lower bound of 1 is
    // there because Qt refuses a pixel size of 0.
    face.setPixelSize(std::max(1, Round(font.Size * 96.0 / 72.0)));
    face.setBold(font.Bold != 0);
    face.setItalic(font.Italic != 0);
    face.setUnderline(font.Underline != 0);
    face.setStrikeOut(font.Strikethrough != 0);
    // Blending glyph pixels with the key colour would leave fringes that are neither.
    face.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    // Qt silently substitutes another family for a missing one, so the family it resolved is
    // compared with the one asked for.
    if (QFontInfo(face).family().compare(font.FaceName, Qt::CaseInsensitive) != 0) return std::nullopt;
    return face;
}

bool IsLineControl(char16_t code) {
    return code == u'\r' || code == u'\n' || code == 0 || code == u' ' || code == u'\t' || code == 8 || code == 11 ||
           code == 12;
}

}  // namespace

std::vector<int16_t> DefaultFontCodes() {
    std::vector<int16_t> codes;
    for (int16_t code = 32; code <= 126; ++code) codes.push_back(code);
    for (int16_t code : {162, 163, 164, 165, 169, 171, 174, 176, 177, 187}) codes.push_back(code);
    for (int16_t code = 191; code <= 255; ++code) codes.push_back(code);
    return codes;
}

std::vector<int16_t> GlyphCodes(const QString& characters) {
    std::vector<int16_t> codes{32};
    for (QChar character : characters) {
        const auto code = int16_t(character.unicode());
        // Codes from U+8000 up turn negative in 16 signed bits. Both halves of a surrogate pair do
        // so too, so a character outside the basic plane leaves no entry.
        if (code < 0) continue;
        // Inserting at the lower bound keeps the list sorted and free of repeats: "baa" gives 32,
        // 97, 98.
        const auto place = std::lower_bound(codes.begin(), codes.end(), code);
        if (place == codes.end() || *place != code) codes.insert(place, code);
    }
    return codes;
}

GlyphSheet BuildGlyphSheet(Font& font, const QString& characters) {
    GlyphSheet sheet;
    const std::optional<QFont> face = SheetFont(font);
    if (!face) return sheet;
    sheet.Picture = QImage(GlyphSheetSize, GlyphSheetSize, QImage::Format_ARGB32);
    sheet.Picture.fill(GlyphSheetKey);
    const QFontMetricsF metrics(*face, &sheet.Picture);
    // An outline stroke reaches beyond the glyph's shape, so outlined cells get one pixel of
    // margin at the left and right.
    const int32_t m = font.Outlining == OutlineNone ? 0 : 1;
    const std::vector<int16_t> codes = GlyphCodes(characters);

    QPainter painter(&sheet.Picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(*face);
    painter.setPen(Qt::white);
    QPainterPath outlines;

    std::vector<FontGlyph> glyphs(codes.size());
    double penX = m;
    double y = 0;
    const double lineHeight = metrics.height();
    for (size_t g = 0; g < codes.size(); ++g) {
        const QChar character(char16_t(codes[g]));
        const QString text(character);
        FontGlyph& glyph = glyphs[g];
        glyph.Code = codes[g];
        // x0 places the cell, penX the character's origin. Without a margin, a left bearing of -2
        // and an advance of 10 at x0 = 0 give a cell 12 wide; the character is drawn from 2 so
        // that its overhang starts at 0, and the next cell begins at 13, after one empty pixel.
        double x0 = penX;
        const double a = metrics.leftBearing(character);
        const double c = metrics.rightBearing(character);
        int32_t w = Round(metrics.horizontalAdvance(text));
        if (a < 0) {
            w = Round(w - a);
            penX -= a;
        }
        if (c < 0) w = Round(w - c);
        const int32_t h = Round(metrics.height());
        // A cell that would cross the right edge moves to the next row. The left bearing is
        // applied again there because penX was reset.
        if (penX + w + 2 * m > GlyphSheetSize) {
            penX = m;
            x0 = m;
            y += lineHeight + m;
            if (a < 0) penX -= a;
            // Layout goes on past the bottom edge, so each code still gets its table entry.
            if (y + h > GlyphSheetSize) sheet.Full = true;
        }
        glyph.U = float((x0 - m) / GlyphSheetSize);
        glyph.V = float(y / GlyphSheetSize);
        glyph.Width = float(double(w + 2 * m) / GlyphSheetSize);
        glyph.Height = float(double(h) / GlyphSheetSize);
        const QPointF baseline(Round(penX), Round(y) + metrics.ascent());
        if (font.Outlining == OutlineNone) {
            painter.drawText(baseline, text);
        } else {
            outlines.addText(baseline, *face, text);
        }
        penX = x0 + w + 2 * m + 1;
    }
    if (font.Outlining == OutlineHollow) {
        painter.strokePath(outlines, QPen(Qt::white, 1));
    } else if (font.Outlining == OutlineBordered) {
        // Filled before it is stroked, so that the black border lies over the white.
        painter.fillPath(outlines, Qt::white);
        painter.strokePath(outlines, QPen(Qt::black, 1));
    }
    painter.end();

    // The font is changed only from here on; the early return for an unusable typeface leaves its
    // glyphs and picture untouched.
    font.Glyphs = std::move(glyphs);
    font.Picture = PictureToGraphic(sheet.Picture, true);
    sheet.Built = true;
    return sheet;
}

QString GlyphCharacters(const Font& font) {
    QString characters;
    for (const FontGlyph& glyph : font.Glyphs) {
        const auto code = char16_t(glyph.Code);
        // The space is dropped here too; GlyphCodes puts it back at the next build.
        if (!IsLineControl(code)) characters += QChar(code);
    }
    return characters;
}

void DrawFontPreview(const Font& font, const QImage& sheet, const QString& text, QImage& preview) {
    DrawCheckerboard(preview);
    if (font.Glyphs.empty() || sheet.isNull()) return;
    // The key colour is left out of the copy, as the sheet's transparent pixels.
    QImage keyed = sheet.convertToFormat(QImage::Format_ARGB32);
    for (int32_t row = 0; row < keyed.height(); ++row) {
        auto* line = reinterpret_cast<uint32_t*>(keyed.scanLine(row));
        for (int32_t column = 0; column < keyed.width(); ++column) {
            if (line[column] == GlyphSheetKey) line[column] = 0;
        }
    }
    QPainter painter(&preview);
    int32_t x = 0;
    int32_t y = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            x = 0;
            y = Round(y + font.Glyphs[0].Height * 256.0);
            ++i;
            continue;
        }
        const FontGlyph& glyph = font.Glyphs[size_t(FindGlyph(font, text[i].unicode()))];
        const QRect source(Round(glyph.U * 256.0), Round(glyph.V * 256.0), Round(glyph.Width * 256.0),
                           Round(glyph.Height * 256.0));
        painter.drawImage(QPoint(x, y), keyed, source);
        // Advances by the whole cell, margins included, but not by the empty pixel between cells.
        // Widths are whole pixels over 256, which a float holds exactly, so 12 comes back as 12.
        x = Round(x + glyph.Width * 256.0);
    }
}

}  // namespace tk
