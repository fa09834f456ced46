#pragma once

// The tile-set panel's sheet: the set's 256 x 256 picture of 64 tiles of
// 32 x 32, tile n at column n mod 8, row n div 8; the tiles selected on the
// palette as a rectangle of it; and pasting a block into the picture, by
// the one rule the palette's graphic action and the extractor share.

#include "editor/imaging/bitmap.h"
#include "engine/model/resource_records.h"

#include <QRect>

#include <cstdint>
#include <vector>

namespace tk {

inline constexpr int32_t TileSide = 32;
inline constexpr int32_t TileSheetSide = 256;
inline constexpr int32_t TileSheetColumns = 8;

// A rectangle of the 8 x 8 palette and the tile where it began.
struct TileSelection {
    int32_t FirstColumn = 0;
    int32_t FirstRow = 0;
    int32_t LastColumn = 0;
    int32_t LastRow = 0;
    int32_t Anchor = 0;

    // column + 8 row for each column from the first to the last, rows inner.
    std::vector<int32_t> Tiles() const;
    int32_t Count() const;
    bool Single() const { return FirstColumn == LastColumn && FirstRow == LastRow; }
    // The selection square in palette pixels.
    QRect Square() const;

    bool operator==(const TileSelection&) const = default;
};

// The bitmap as a new one of 24 or 32 bits per pixel, from any depth or
// pixel type FreeImage decodes; null when it cannot convert it.
Bitmap ConvertToSheetDepth(FIBITMAP* bitmap, int32_t bitsPerPixel);

// The sheet ready for a block: 32 bits when the block has 32 bits or is
// oversized (the picture converted, or a new transparent sheet when there
// is none), else the picture as it is (24 bits when it had another depth
// than 24 or 32) or a new 24-bit sheet of magenta.
Bitmap PrepareTileSheet(const Graphic& picture, bool thirtyTwoBits);

// Pastes the block at (x, y) of the set's picture, unblended, and stores
// the picture again as a PNG. A null block pastes a blank of width x
// height (transparent on a 32-bit sheet, magenta otherwise). A block of
// another depth than the sheet's is converted to it; one lying partly
// outside the sheet is cropped to it. Raises when the picture or the block
// cannot be converted.
void PasteIntoTileSet(TileSet& set, FIBITMAP* block, int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace tk
