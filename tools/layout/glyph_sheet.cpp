/*
 * Renders a font's characters into a bitmap and records where each one lies. DrawGlyphSheet
 * measures and paints them on a transparent sheet, KeyedSheet then replaces the untouched pixels
 * with the key colour, and BitmapBytes packs the result into the Font.
 */
#include "glyph_sheet.h"

#include "bitmap_file.h"

#include "engine/base/error.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>


namespace tk::layout {

namespace {

// The engine draws every font as if its picture were this wide and high.
constexpr int SheetSide = 256;
// 96 dots per inch.
constexpr int DotsPerMeter = 3780;
constexpr QRgb Magenta = 0xFFFF00FFu;
// Keeps a glyph's overhang from touching its neighbour's cell.
constexpr int CellGap = 1;

QImage BlankSheet() {
    QImage sheet(SheetSide, SheetSide, QImage::Format_ARGB32_Premultiplied);
    // The resolution must be set before the font is measured against the sheet, since it turns
    // points into pixels: 10 points become about 13.3 pixels.
    sheet.setDotsPerMeterX(DotsPerMeter);
    sheet.setDotsPerMeterY(DotsPerMeter);
    sheet.fill(Qt::transparent);
    return sheet;
}

// White with the drawn coverage as alpha; nothing drawn becomes magenta.
QImage KeyedSheet(const QImage& drawn) {
    // Leaves the premultiplied format, in which white at partial alpha would not be a valid pixel.
    // Coverage 128 becomes 0x80FFFFFF.
    QImage keyed = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            row[x] = alpha == 0 ? Magenta : qRgba(255, 255, 255, alpha);
        }
    }
    return keyed;
}

// Glyph places are stored as fractions of the sheet: pixel 64 becomes 0.25.
float SheetUnits(int pixels) { return float(pixels) / float(SheetSide); }

}  // namespace

std::vector<char16_t> SheetCharacters() {
    std::vector<char16_t> characters;
    for (char16_t c = 0x20; c <= 0x7E; ++c) characters.push_back(c);
    // Skips 0x7F to 0x9F, which are control codes; 95 + 96 = 191 characters remain.
    for (char16_t c = 0xA0; c <= 0xFF; ++c) characters.push_back(c);
    return characters;
}

Font DrawGlyphSheet(const QString& family, int32_t pointSize, const QString& name) {
    QFont face(family);
    face.setPointSize(pointSize);
    // Stops Qt from taking characters the face lacks from another font.
    face.setStyleStrategy(QFont::NoFontMerging);
    QImage sheet = BlankSheet();
    const QFontMetrics metrics(face, &sheet);
    const int lineHeight = metrics.height();

    Font font;
    font.Name = name;
    font.FaceName = family;
    font.Size = pointSize;
    font.Outlining = 2;  // drawn without an outline
    QPainter painter(&sheet);
    painter.setFont(face);
    painter.setPen(Qt::white);
    int x = 0, y = 0;
    for (const char16_t code : SheetCharacters()) {
        const QString text(QChar{code});
        const int width = metrics.horizontalAdvance(text);
        // A cell may end exactly at 256: one 10 wide still fits at x = 246 and wraps at 247.
        if (x + width > SheetSide) x = 0, y += lineHeight + CellGap;
        if (y + lineHeight > SheetSide)
            Fail(QStringLiteral("The glyphs of %1 at %2 points do not fit on one sheet.").arg(family).arg(pointSize));
        painter.setClipRect(x, y, width, lineHeight);
        // drawText expects the baseline, hence the ascent added to the row's top.
        painter.drawText(x, y + metrics.ascent(), text);
        font.Glyphs.push_back(
            {int16_t(code), SheetUnits(x), SheetUnits(y), SheetUnits(width), SheetUnits(lineHeight)});
        x += width + CellGap;
    }
    // Painting must be finished before the sheet's pixels are read.
    painter.end();
    font.Picture.tgKind = calvix::GraphicPicture;
    font.Picture.tgPicture = BitmapBytes(KeyedSheet(sheet));
    // In pixels, unlike the glyphs' own heights.
    font.LineHeight = lineHeight;
    return font;
}

}  // namespace tk::layout
