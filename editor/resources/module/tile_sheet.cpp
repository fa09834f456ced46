#include "editor/resources/module/tile_sheet.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"

#include <FreeImage.h>

#include <algorithm>

namespace tk {
namespace {

constexpr uint32_t Magenta = 0xFFFF00FFu;

}  // namespace

std::vector<int32_t> TileSelection::Tiles() const {
    std::vector<int32_t> tiles;
    for (int32_t x = FirstColumn; x <= LastColumn; ++x)
        for (int32_t y = FirstRow; y <= LastRow; ++y) tiles.push_back(x + TileSheetColumns * y);
    return tiles;
}

int32_t TileSelection::Count() const {
    return std::max(0, LastColumn - FirstColumn + 1) * std::max(0, LastRow - FirstRow + 1);
}

QRect TileSelection::Square() const {
    return QRect(FirstColumn * TileSide, FirstRow * TileSide, (LastColumn - FirstColumn + 1) * TileSide,
                 (LastRow - FirstRow + 1) * TileSide);
}

Bitmap PrepareTileSheet(const Graphic& picture, bool thirtyTwoBits) {
    Bitmap sheet = GraphicToBitmap(picture);
    if (thirtyTwoBits) {
        if (!sheet) return NewBitmap(TileSheetSide, TileSheetSide, 32, 0);
        return sheet.BitsPerPixel() == 32 ? std::move(sheet) : ConvertTo32Bits(sheet.get());
    }
    if (!sheet) return NewBitmap(TileSheetSide, TileSheetSide, 24, Magenta);
    return sheet;
}

void PasteIntoTileSet(TileSet& set, FIBITMAP* block, int32_t x, int32_t y, int32_t width, int32_t height) {
    const bool wide = block != nullptr && FreeImage_GetBPP(block) == 32;
    Bitmap sheet = PrepareTileSheet(set.Picture, wide);
    if (!sheet) return;
    Bitmap blank;
    if (block == nullptr) {
        const bool transparent = sheet.BitsPerPixel() == 32;
        blank = NewBitmap(std::max(1, width), std::max(1, height), transparent ? 32 : 24, transparent ? 0 : Magenta);
        block = blank.get();
    }
    Bitmap converted;
    if (sheet.BitsPerPixel() == 32 && FreeImage_GetBPP(block) != 32) {
        converted = ConvertTo32Bits(block);
        block = converted.get();
    }
    const int32_t w = std::min<int32_t>(int32_t(FreeImage_GetWidth(block)), sheet.Width() - x);
    const int32_t h = std::min<int32_t>(int32_t(FreeImage_GetHeight(block)), sheet.Height() - y);
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return;
    PasteBitmapRect(sheet.get(), block, x, y, 0, 0, w, h);
    set.Picture = EncodeGraphicPicture(std::move(sheet));
}

}  // namespace tk
