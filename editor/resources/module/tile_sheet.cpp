/*
 * Maps a palette rectangle to tile numbers and pixels, and writes pixel blocks into a tile set's
 * stored picture. PasteIntoTileSet drives the conversions: PrepareTileSheet decodes the picture at
 * a depth that takes the block, ConvertToSheetDepth brings the block to that depth, and the
 * finished sheet is encoded back into set.Picture. That assignment comes last, so a raise or an
 * early return before it leaves the set as it was.
 */
#include "editor/resources/module/tile_sheet.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "engine/base/error.h"

#include <FreeImage.h>

#include <algorithm>

namespace tk {
namespace {

constexpr uint32_t Magenta = 0xFFFF00FFu;

}  // namespace

std::vector<int32_t> TileSelection::Tiles() const {
    std::vector<int32_t> tiles;
    // Both ends are included: columns 1 to 2 and rows 0 to 1 give 1, 9, 2, 10. A reversed range
    // gives no tiles.
    for (int32_t x = FirstColumn; x <= LastColumn; ++x)
        for (int32_t y = FirstRow; y <= LastRow; ++y) tiles.push_back(x + TileSheetColumns * y);
    return tiles;
}

int32_t TileSelection::Count() const {
    // Each factor is held at zero on its own, since two reversed ranges of -2 would otherwise
    // multiply to 4.
    return std::max(0, LastColumn - FirstColumn + 1) * std::max(0, LastRow - FirstRow + 1);
}

QRect TileSelection::Square() const {
    return QRect(FirstColumn * TileSide, FirstRow * TileSide, (LastColumn - FirstColumn + 1) * TileSide,
                 (LastRow - FirstRow + 1) * TileSide);
}

Bitmap ConvertToSheetDepth(FIBITMAP* bitmap, int32_t bitsPerPixel) {
    if (bitmap == nullptr) return {};
    if (bitsPerPixel == 32) return ConvertTo32Bits(bitmap);
    Bitmap converted(FreeImage_ConvertTo24Bits(bitmap));
    // For a standard bitmap the conversion below would change nothing, so a failure goes back as
    // null.
    if (converted || FreeImage_GetImageType(bitmap) == FIT_BITMAP) return converted;
    // Pixel types of 16 bits a channel first become standard ones.
    const Bitmap standard(FreeImage_ConvertToStandardType(bitmap, TRUE));
    return standard ? Bitmap(FreeImage_ConvertTo24Bits(standard.get())) : Bitmap();
}

Bitmap PrepareTileSheet(const Graphic& picture, bool thirtyTwoBits) {
    Bitmap sheet = GraphicToBitmap(picture);
    if (!sheet) return NewBitmap(TileSheetSide, TileSheetSide, thirtyTwoBits ? 32 : 24, thirtyTwoBits ? 0 : Magenta);
    // Depth alone does not tell: a FIT_FLOAT image also has 32 bits per pixel but holds no colour
    // channels.
    const bool standard = FreeImage_GetImageType(sheet.get()) == FIT_BITMAP;
    if (thirtyTwoBits) return standard && sheet.BitsPerPixel() == 32 ? std::move(sheet) : ConvertTo32Bits(sheet.get());
    // A palette or a deeper pixel type takes no block: pasting needs one depth.
    if (standard && (sheet.BitsPerPixel() == 24 || sheet.BitsPerPixel() == 32)) return sheet;
    return ConvertToSheetDepth(sheet.get(), 24);
}

void PasteIntoTileSet(TileSet& set, FIBITMAP* block, int32_t x, int32_t y, int32_t width, int32_t height) {
    const bool wide = block != nullptr && FreeImage_GetBPP(block) == 32 && FreeImage_GetImageType(block) == FIT_BITMAP;
    Bitmap sheet = PrepareTileSheet(set.Picture, wide);
    if (!sheet) Fail(QStringLiteral("Could not convert the tile set's picture for pasting."));
    // blank and converted own the pixels that block may point to, so both have to live until the
    // paste is done.
    Bitmap blank;
    if (block == nullptr) {
        const bool transparent = sheet.BitsPerPixel() == 32;
        blank = NewBitmap(std::max(1, width), std::max(1, height), transparent ? 32 : 24, transparent ? 0 : Magenta);
        block = blank.get();
    }
    Bitmap converted;
    if (int32_t(FreeImage_GetBPP(block)) != sheet.BitsPerPixel() || FreeImage_GetImageType(block) != FIT_BITMAP) {
        converted = ConvertToSheetDepth(block, sheet.BitsPerPixel());
        if (!converted) Fail(QStringLiteral("Could not convert an image for pasting into the tile set."));
        block = converted.get();
    }
    // A block 64 wide at x = 224 of a 256 sheet is cut to 32.
    const int32_t w = std::min<int32_t>(int32_t(FreeImage_GetWidth(block)), sheet.Width() - x);
    const int32_t h = std::min<int32_t>(int32_t(FreeImage_GetHeight(block)), sheet.Height() - y);
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return;
    PasteBitmapRect(sheet.get(), block, x, y, 0, 0, w, h);
    set.Picture = EncodeGraphicPicture(std::move(sheet));
}

}  // namespace tk
