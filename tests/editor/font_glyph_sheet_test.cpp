/*
 * BuildGlyphSheet draws a set of characters into a 256 by 256 picture and fills the font it is
 * given with a glyph table and a stored picture. The tests compare that table with the returned
 * sheet, whose Built and Full flags tell whether it was made and whether the characters overran
 * it. Glyph positions and sizes are fractions of the sheet, so most checks turn them into pixels
 * first. DrawFontPreview then needs both results, the filled font and the sheet picture, so
 * building has to come first.
 */
#include "editor/resources/module/font_glyph_sheet.h"

#include "editor/resources/module/graphic_previews.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <cmath>

namespace tk {
namespace {

Font DejaVuFont(int32_t size, uint8_t outlining) {
    Font font;
    font.FaceName = QStringLiteral("DejaVu Sans");
    font.Size = size;
    font.Outlining = outlining;
    return font;
}

QString DefaultCharacters() {
    QString characters;
    for (int16_t code : DefaultFontCodes()) characters += QChar(char16_t(code));
    return characters;
}

// Turns a fraction of the 256 pixel sheet into whole pixels, so that 0.0390625 gives 10.
// Neighbouring cells can then be compared as integers.
int32_t Pixels(float fraction) { return int32_t(std::lround(fraction * 256.0)); }

// Skipping in SetUp keeps the test body from running, since glyph sizes mean nothing without the
// typeface. The FontGlyphCodes tests need no typeface and therefore do not use this fixture.
class FontGlyphSheet : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
            GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
    }
};

TEST(FontGlyphCodes, DefaultSetAndTypedCharacters) {
    const std::vector<int16_t> codes = DefaultFontCodes();
    // The total is made of 95 codes from 32 to 126, ten picked ones at indexes 95 to 104, and 65
    // codes from 191 to 255.
    ASSERT_EQ(codes.size(), 170u);
    EXPECT_EQ(codes.front(), 32);
    EXPECT_EQ(codes[94], 126);
    EXPECT_EQ((std::vector<int16_t>(codes.begin() + 95, codes.begin() + 105)),
              (std::vector<int16_t>{162, 163, 164, 165, 169, 171, 174, 176, 177, 187}));
    EXPECT_EQ(codes[105], 191);
    EXPECT_EQ(codes.back(), 255);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));

    // The space is added even when it was not typed, and repeated characters give one code.
    EXPECT_EQ(GlyphCodes(QStringLiteral("AAA")), (std::vector<int16_t>{32, 65}));
    EXPECT_EQ(GlyphCodes(QStringLiteral("   ")), (std::vector<int16_t>{32}));
    // Unsorted, repeated, a control below the space and a character past U+7FFF.
    EXPECT_EQ(GlyphCodes(QString::fromUtf16(u"zb\tbA\u8000\u7FFF")),
              (std::vector<int16_t>{9, 32, 65, 98, 122, 0x7FFF}));
}

// Dropping the space loses nothing when the text is edited and turned into codes again, because
// GlyphCodes adds it back.
TEST(FontGlyphCodes, EditedCharactersLeaveOutSpaceAndControls) {
    Font font;
    for (int16_t code : {0, 8, 9, 10, 11, 12, 13, 32, 33, 65, 0x20AC}) font.Glyphs.push_back(FontGlyph{code});
    EXPECT_EQ(GlyphCharacters(font), QString::fromUtf16(u"!A\u20AC"));
}

TEST_F(FontGlyphSheet, DefaultSetGivesSortedUniqueTableAndKeyedPicture) {
    Font font = DejaVuFont(12, OutlineNone);
    const GlyphSheet sheet = BuildGlyphSheet(font, DefaultCharacters());
    ASSERT_TRUE(sheet.Built);
    EXPECT_FALSE(sheet.Full);
    ASSERT_EQ(font.Glyphs.size(), 170u);
    // Strictly less rules out duplicates as well as wrong order.
    for (size_t g = 1; g < font.Glyphs.size(); ++g) EXPECT_LT(font.Glyphs[g - 1].Code, font.Glyphs[g].Code);
    EXPECT_EQ(font.Glyphs[0].Code, 32);
    EXPECT_EQ(font.Glyphs[0].U, 0.0f);
    EXPECT_EQ(font.Glyphs[0].V, 0.0f);
    // The space draws nothing but still needs a height, which the preview test takes as its line
    // height.
    EXPECT_GT(font.Glyphs[0].Height, 0.0f);

    // Nothing is blended with the key: every pixel is magenta or white.
    ASSERT_EQ(sheet.Picture.size(), QSize(256, 256));
    // A sheet holding only the key colour would pass the check on single pixels, so this records
    // that something was really drawn.
    bool white = false;
    for (int32_t y = 0; y < 256; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            const uint32_t pixel = sheet.Picture.pixel(x, y);
            ASSERT_TRUE(pixel == GlyphSheetKey || pixel == 0xFFFFFFFFu) << x << "," << y << " " << std::hex << pixel;
            white = white || pixel == 0xFFFFFFFFu;
        }
    }
    EXPECT_TRUE(white);

    // The key becomes alpha 0 in the stored picture, the glyphs stay opaque.
    const QImage stored = GraphicToPicture(font.Picture).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(stored.size(), QSize(256, 256));
    for (int32_t y = 0; y < 256; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            const bool key = sheet.Picture.pixel(x, y) == GlyphSheetKey;
            ASSERT_EQ(qAlpha(stored.pixel(x, y)), key ? 0 : 255) << x << "," << y;
        }
    }
}

// Cells follow each other with one free pixel; an outline widens every
// cell by its margin on both sides.
TEST_F(FontGlyphSheet, CellsAreSpacedByOnePixelAndWidenedByTheOutline) {
    Font plain = DejaVuFont(12, OutlineNone);
    ASSERT_TRUE(BuildGlyphSheet(plain, QStringLiteral("HIMW")).Built);
    // Four letters plus the added space, in code order: space, H, I, M, W.
    ASSERT_EQ(plain.Glyphs.size(), 5u);
    for (size_t g = 1; g < plain.Glyphs.size(); ++g) {
        const FontGlyph& before = plain.Glyphs[g - 1];
        // A cell at pixel 0 that is 4 wide puts the next one at 5. This holds only within one row,
        // which the check on V confirms.
        EXPECT_EQ(Pixels(plain.Glyphs[g].U), Pixels(before.U) + Pixels(before.Width) + 1) << g;
        EXPECT_EQ(plain.Glyphs[g].V, 0.0f);
    }
    for (uint8_t outlining : {OutlineHollow, OutlineBordered}) {
        Font outlined = DejaVuFont(12, outlining);
        ASSERT_TRUE(BuildGlyphSheet(outlined, QStringLiteral("HIMW")).Built);
        ASSERT_EQ(outlined.Glyphs.size(), plain.Glyphs.size());
        EXPECT_EQ(outlined.Glyphs[0].U, 0.0f);
        for (size_t g = 0; g < plain.Glyphs.size(); ++g) {
            // One pixel of margin on the left and one on the right make 2; the height does not
            // grow.
            EXPECT_EQ(Pixels(outlined.Glyphs[g].Width), Pixels(plain.Glyphs[g].Width) + 2) << int(outlining) << g;
            EXPECT_EQ(outlined.Glyphs[g].Height, plain.Glyphs[g].Height);
            if (g > 0) {
                const FontGlyph& before = outlined.Glyphs[g - 1];
                EXPECT_EQ(Pixels(outlined.Glyphs[g].U), Pixels(before.U) + Pixels(before.Width) + 1);
            }
        }
    }
}

// Running out of room is not a failure: Built stays true, Full is set, and the table still holds
// positions for glyphs that lie below the sheet's bottom edge at 1.0.
TEST_F(FontGlyphSheet, LargeSizeFillsTheSheetAndRowsStartAtTheLeft) {
    Font font = DejaVuFont(72, OutlineNone);
    const GlyphSheet sheet = BuildGlyphSheet(font, DefaultCharacters());
    ASSERT_TRUE(sheet.Built);
    EXPECT_TRUE(sheet.Full);
    EXPECT_GT(font.Glyphs.back().V + font.Glyphs.back().Height, 1.0f);
    float rowTop = 0.0f;
    for (const FontGlyph& glyph : font.Glyphs) {
        // A changed V marks a new row, which must lie lower than the last one and begin at the
        // left edge.
        if (glyph.V != rowTop) {
            EXPECT_GT(glyph.V, rowTop);
            EXPECT_EQ(glyph.U, 0.0f);
            rowTop = glyph.V;
        }
    }
    Font small = DejaVuFont(8, OutlineNone);
    EXPECT_FALSE(BuildGlyphSheet(small, QStringLiteral("AB")).Full);
}

TEST_F(FontGlyphSheet, MissingTypefaceLeavesTheFontAsItWas) {
    // Three ways to fail: an unknown name, an empty name and a size of 0. Qt normally substitutes
    // another family for an unknown name, so the builder has to notice this itself.
    for (const auto& [face, size] : {std::pair{QStringLiteral("No Such Typeface Here"), 12},
                                     std::pair{QString(), 12}, std::pair{QStringLiteral("DejaVu Sans"), 0}}) {
        Font font = DejaVuFont(size, OutlineNone);
        font.FaceName = face;
        // The odd values stand in for an existing table, so that even a partial overwrite would be
        // noticed.
        font.Glyphs = {FontGlyph{32, 0.1f, 0.2f, 0.3f, 0.4f}};
        const GlyphSheet sheet = BuildGlyphSheet(font, QStringLiteral("ABC"));
        EXPECT_FALSE(sheet.Built) << face.toStdString();
        EXPECT_TRUE(sheet.Picture.isNull());
        ASSERT_EQ(font.Glyphs.size(), 1u);
        EXPECT_EQ(font.Glyphs[0], (FontGlyph{32, 0.1f, 0.2f, 0.3f, 0.4f}));
        EXPECT_TRUE(font.Picture.tgPicture.empty());
    }
}

// A carriage return starts the next line at the left and swallows the line feed.
TEST_F(FontGlyphSheet, PreviewBreaksLinesAtCarriageReturns) {
    Font font = DejaVuFont(12, OutlineNone);
    const GlyphSheet sheet = BuildGlyphSheet(font, QStringLiteral("AB"));
    ASSERT_TRUE(sheet.Built);
    // Index 0 is the added space and index 1 is A, which leaves B at 2.
    const FontGlyph& b = font.Glyphs[2];
    const int32_t line = Pixels(font.Glyphs[0].Height);

    // A new QImage has undefined pixels, so the comparison succeeds only if the preview paints its
    // whole background too.
    QImage preview(120, 80, QImage::Format_ARGB32);
    DrawFontPreview(font, sheet.Picture, QStringLiteral("A\r\nB"), preview);
    QImage expected(120, 80, QImage::Format_ARGB32);
    DrawCheckerboard(expected);
    const QImage a = sheet.Picture.copy(Pixels(font.Glyphs[1].U), 0, Pixels(font.Glyphs[1].Width), line);
    const QImage bCell = sheet.Picture.copy(Pixels(b.U), 0, Pixels(b.Width), line);
    // Copies a cell onto the checkerboard but skips key pixels, so the background shows through
    // around the glyph.
    auto place = [&](const QImage& cell, int32_t left, int32_t top) {
        for (int32_t y = 0; y < cell.height(); ++y)
            for (int32_t x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y) != GlyphSheetKey) expected.setPixel(left + x, top + y, cell.pixel(x, y));
    };
    place(a, 0, 0);
    // B belongs exactly one line height down at the left edge; a line feed counted as a second
    // break would put it lower.
    place(bCell, 0, line);
    EXPECT_EQ(preview, expected);

    // Only the checkerboard is left without glyphs.
    QImage empty(40, 40, QImage::Format_ARGB32);
    // The sheet picture does contain an A, but a font without glyphs has no cell to find it by.
    DrawFontPreview(Font{}, sheet.Picture, QStringLiteral("A"), empty);
    EXPECT_EQ(empty.pixel(0, 0), CheckerboardColor2);
}

}  // namespace
}  // namespace tk
