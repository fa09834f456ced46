#pragma once

// Pictures for the tile sheet's tests: a 256 x 256 sheet whose 64 tiles
// each have a colour of their own, and source pictures of any size whose
// pixels all differ (up to 2048 a side), none of them the colour key.

#include "bitmap_pixels.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/tile_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tk::test {

inline uint32_t TileColor(int32_t tile) { return 0xFF000000u | uint32_t(tile * 4) << 16 | uint32_t(255 - tile) << 8 | 0x42u; }

// The colour of (x, y) of that sheet: its tile's.
inline uint32_t SheetColor(int32_t x, int32_t y) { return TileColor(x / TileSide + TileSheetColumns * (y / TileSide)); }

inline Bitmap TileSheetBitmap() {
    Bitmap sheet(FreeImage_Allocate(TileSheetSide, TileSheetSide, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                    FI_RGBA_BLUE_MASK));
    for (int32_t y = 0; y < TileSheetSide; ++y)
        for (int32_t x = 0; x < TileSheetSide; ++x)
            SetPixelAt(sheet.get(), x, y, SheetColor(x, y));
    return sheet;
}

// A set whose picture is that sheet, stored as a PNG.
inline TileSet SheetSet() {
    TileSet set;
    set.Picture = EncodeGraphicPicture(TileSheetBitmap());
    return set;
}

inline uint32_t SourceColor(int32_t x, int32_t y, uint32_t alpha = 0xFF) {
    return alpha << 24 | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t(x >> 8 & 0xF) << 4 |
           uint32_t(y >> 8 & 0x7);
}

inline Bitmap SourcePicture(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t alpha = 0xFF) {
    Bitmap picture(FreeImage_Allocate(width, height, bitsPerPixel, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                      FI_RGBA_BLUE_MASK));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) SetPixelAt(picture.get(), x, y, SourceColor(x, y, alpha));
    return picture;
}

// The set's picture decoded, as it was stored.
inline Bitmap StoredSheet(const TileSet& set) {
    EXPECT_EQ(set.Picture.tgKind, calvix::GraphicPicture);
    return GraphicToBitmap(set.Picture);
}

// Every pixel of the stored sheet: source(x, y) at (x, y) of the
// selection's square, the old tile's colour outside it.
template <typename Source>
void ExpectCopied(const TileSet& set, const TileSelection& selection, const Source& source) {
    const Bitmap stored = StoredSheet(set);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored.Width(), TileSheetSide);
    ASSERT_EQ(stored.Height(), TileSheetSide);
    const QRect square = selection.Square();
    for (int32_t y = 0; y < TileSheetSide; ++y)
        for (int32_t x = 0; x < TileSheetSide; ++x) {
            const bool inside = square.contains(x, y);
            ASSERT_EQ(PixelAt(stored.get(), x, y),
                      inside ? source(x - square.left(), y - square.top()) : SheetColor(x, y))
                << x << "," << y;
        }
}

}  // namespace tk::test
