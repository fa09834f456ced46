// The tile sheet: the palette selection's tiles and square, and a block
// pasted into a set's picture at every depth the picture and the block can
// have, checked pixel for pixel in the picture stored again.

#include "editor/resources/module/tile_sheet.h"

#include "tile_sheet_fixture.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace tk {
namespace {

using namespace test;

// PixelAt gives a 24-bit pixel an alpha of 0xFF, so the colour key is compared with that byte set.
constexpr uint32_t Magenta = 0xFFFF00FFu;
// Colour and alpha are both zero, so a cleared pixel must lose its colour too.
constexpr uint32_t Transparent = 0;

// An 8-bit sheet whose palette entry n is tile n's colour.
Bitmap PaletteSheet() {
    Bitmap sheet(FreeImage_Allocate(TileSheetSide, TileSheetSide, 8));
    RGBQUAD* palette = FreeImage_GetPalette(sheet.get());
    for (int32_t n = 0; n < 256; ++n) {
        const uint32_t colour = TileColor(n % TilesPerSet);
        // RGBQUAD takes blue, green, red and a reserved byte, and the colour has blue in its
        // lowest byte: tile 9 is 0xFF24F642, which gives 0x42, 0xF6, 0x24.
        palette[n] = RGBQUAD{BYTE(colour), BYTE(colour >> 8), BYTE(colour >> 16), 0};
    }
    for (int32_t y = 0; y < TileSheetSide; ++y) {
        BYTE* line = FreeImage_GetScanLine(sheet.get(), TileSheetSide - 1 - y);
        for (int32_t x = 0; x < TileSheetSide; ++x) line[x] = BYTE(x / TileSide + TileSheetColumns * (y / TileSide));
    }
    return sheet;
}

// An 8-bit block of the size, every pixel palette entry 7 (tile 7's colour).
Bitmap PaletteBlock(int32_t width, int32_t height) {
    Bitmap block(FreeImage_Allocate(width, height, 8));
    RGBQUAD* palette = FreeImage_GetPalette(block.get());
    // The other entries are black, so a wrong index shows up as a wrong colour.
    for (int32_t n = 0; n < 256; ++n) palette[n] = RGBQUAD{0, 0, 0, 0};
    const uint32_t colour = TileColor(7);
    palette[7] = RGBQUAD{BYTE(colour), BYTE(colour >> 8), BYTE(colour >> 16), 0};
    for (int32_t y = 0; y < height; ++y) std::fill_n(FreeImage_GetScanLine(block.get(), y), width, BYTE(7));
    return block;
}

Bitmap HalfTransparentSheet() {
    // The temporary sheet lives until the end of the statement, long enough for the pointer passed
    // to the conversion.
    Bitmap sheet = ConvertTo32Bits(TileSheetBitmap().get());
    for (int32_t y = 0; y < TileSheetSide; ++y)
        for (int32_t x = 0; x < TileSheetSide; ++x)
            SetPixelAt(sheet.get(), x, y, (PixelAt(sheet.get(), x, y) & 0xFFFFFFu) | 0x80000000u);
    return sheet;
}

TEST(TileSelectionTest, TilesGoColumnsOuterRowsInnerAndTheSquareCoversThem) {
    const TileSelection selection{1, 3, 2, 5, 25};
    // Column 1 from top to bottom, then column 2: 1 + 8 * 3 = 25, then 33 and 41, then 26, 34 and
    // 42. The square is 2 * 32 by 3 * 32 pixels at (1 * 32, 3 * 32).
    EXPECT_EQ(selection.Tiles(), (std::vector<int32_t>{25, 33, 41, 26, 34, 42}));
    EXPECT_EQ(selection.Count(), 6);
    EXPECT_FALSE(selection.Single());
    EXPECT_EQ(selection.Square(), QRect(32, 96, 64, 96));
    const TileSelection one{7, 7, 7, 7, 63};
    EXPECT_EQ(one.Tiles(), std::vector<int32_t>{63});
    EXPECT_TRUE(one.Single());
    EXPECT_EQ(one.Square(), QRect(224, 224, 32, 32));
}

TEST(TileSheetTest, APastedBlockReplacesItsAreaAtTheSheetsDepth) {
    enum class Sheet { Tiles24, Tiles32, Palette, None };
    enum class Block { Rgb, Rgba, Palette, None };
    using Colour = std::function<uint32_t(int32_t x, int32_t y)>;
    struct Case {
        const char* name;
        Sheet sheet;
        Block block;
        QRect area;  // where the block goes, and the blank's size
        int32_t depth;
        // Both are asked with sheet coordinates. A block's own colours therefore subtract the
        // area's corner: for an area at (32, 64), sheet pixel (40, 70) is block pixel (8, 6).
        Colour inside, outside;
    };
    const Colour tiles = SheetColor;
    // The 32-bit sheet is half transparent: an opaque one is stored at 24 bits.
    const Colour halfTiles = [](int32_t x, int32_t y) { return (SheetColor(x, y) & 0xFFFFFFu) | 0x80000000u; };
    const Colour magenta = [](int32_t, int32_t) { return Magenta; };
    const Colour transparent = [](int32_t, int32_t) { return Transparent; };
    // A block with alpha widens a 24-bit sheet, but a plain block does not narrow a 32-bit one.
    // The cropped case asks for 64 x 64 at (224, 224), of which the first 32 x 32 pixels fit on
    // the 256-pixel sheet.
    const Case cases[] = {
        {"24-bit block on a 24-bit sheet", Sheet::Tiles24, Block::Rgb, QRect(32, 64, 64, 32), 24,
         [](int32_t x, int32_t y) { return SourceColor(x - 32, y - 64); }, tiles},
        {"a 32-bit block makes the sheet 32 bits", Sheet::Tiles24, Block::Rgba, QRect(192, 0, 64, 32), 32,
         [](int32_t x, int32_t y) { return SourceColor(x - 192, y, 0x80); }, tiles},
        {"a 24-bit block on a 32-bit sheet", Sheet::Tiles32, Block::Rgb, QRect(0, 32, 32, 64), 32,
         [](int32_t x, int32_t y) { return SourceColor(x, y - 32); }, halfTiles},
        {"no picture: a magenta sheet for a 24-bit block", Sheet::None, Block::Rgb, QRect(96, 96, 32, 32), 24,
         [](int32_t x, int32_t y) { return SourceColor(x - 96, y - 96); }, magenta},
        {"no picture: a transparent sheet for a 32-bit block", Sheet::None, Block::Rgba, QRect(0, 0, 32, 32), 32,
         [](int32_t x, int32_t y) { return SourceColor(x, y, 0x80); }, transparent},
        {"no block on a 24-bit sheet paints magenta", Sheet::Tiles24, Block::None, QRect(32, 0, 64, 32), 24, magenta,
         tiles},
        {"no block on a 32-bit sheet clears", Sheet::Tiles32, Block::None, QRect(64, 224, 32, 32), 32, transparent,
         halfTiles},
        {"a block past the corner is cropped", Sheet::Tiles24, Block::Rgb, QRect(224, 224, 64, 64), 24,
         [](int32_t x, int32_t y) { return SourceColor(x - 224, y - 224); }, tiles},
        {"a palette sheet takes a 24-bit block", Sheet::Palette, Block::Rgb, QRect(32, 32, 32, 32), 24,
         [](int32_t x, int32_t y) { return SourceColor(x - 32, y - 32); }, tiles},
        {"a palette block goes onto a 24-bit sheet", Sheet::Tiles24, Block::Palette, QRect(0, 0, 32, 64), 24,
         [](int32_t, int32_t) { return TileColor(7); }, tiles},
    };
    for (const Case& c : cases) {
        // The ASSERTs leave the test at the first wrong pixel, and the trace names the case it
        // belongs to.
        SCOPED_TRACE(c.name);
        TileSet set;
        if (c.sheet == Sheet::Tiles24) set.Picture = EncodeGraphicPicture(TileSheetBitmap());
        if (c.sheet == Sheet::Tiles32) set.Picture = EncodeGraphicPicture(HalfTransparentSheet());
        if (c.sheet == Sheet::Palette) set.Picture = EncodeGraphicPicture(PaletteSheet());
        // Stays empty for Block::None; the null pointer passed on is the request to blank the
        // area.
        Bitmap block;
        if (c.block == Block::Rgb) block = SourcePicture(c.area.width(), c.area.height(), 24);
        if (c.block == Block::Rgba) block = SourcePicture(c.area.width(), c.area.height(), 32, 0x80);
        if (c.block == Block::Palette) block = PaletteBlock(c.area.width(), c.area.height());
        PasteIntoTileSet(set, block.get(), c.area.left(), c.area.top(), c.area.width(), c.area.height());
        // Decoded from the stored picture, so the comparison covers the encoding as well as the
        // paste.
        const Bitmap stored = StoredSheet(set);
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored.Width(), TileSheetSide);
        ASSERT_EQ(stored.Height(), TileSheetSide);
        // The colours alone cannot tell the depths apart: an opaque pixel reads the same at 24 and
        // at 32 bits.
        ASSERT_EQ(stored.BitsPerPixel(), c.depth);
        for (int32_t y = 0; y < TileSheetSide; ++y)
            for (int32_t x = 0; x < TileSheetSide; ++x) {
                const bool inside = c.area.contains(x, y);
                ASSERT_EQ(PixelAt(stored.get(), x, y), inside ? c.inside(x, y) : c.outside(x, y))
                    << x << "," << y << (inside ? " inside" : " outside");
            }
    }
}

TEST(TileSheetTest, PreparingTheSheetKeepsOrConvertsThePicture) {
    // The flag asks for an alpha channel. Without a picture it decides how the new sheet is
    // blanked: with the colour key when off, with full transparency when on.
    EXPECT_EQ(PrepareTileSheet(Graphic{}, false).BitsPerPixel(), 24);
    EXPECT_EQ(PixelAt(PrepareTileSheet(Graphic{}, false).get(), 100, 200), Magenta);
    EXPECT_EQ(PixelAt(PrepareTileSheet(Graphic{}, true).get(), 100, 200), Transparent);
    const Graphic picture = EncodeGraphicPicture(TileSheetBitmap());
    const Bitmap kept = PrepareTileSheet(picture, false);
    EXPECT_EQ(kept.BitsPerPixel(), 24);
    EXPECT_EQ(PixelAt(kept.get(), 40, 40), TileColor(9));
    // Widening a 24-bit picture has to fill in an alpha of 0xFF; left at zero, the old tiles would
    // vanish.
    const Bitmap wide = PrepareTileSheet(picture, true);
    EXPECT_EQ(wide.BitsPerPixel(), 32);
    EXPECT_EQ(PixelAt(wide.get(), 40, 40), TileColor(9)) << "opaque after the conversion";
}

}  // namespace
}  // namespace tk
