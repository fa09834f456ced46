#pragma once

// A tile set's picture for the tile-set tests: 256 x 256 at 24 bits, each
// of the 64 tiles one colour of its own, never the colour key.

#include "editor_resources/bitmap_pixels.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"

#include <cstdint>

namespace tk::test {

inline uint32_t TileColor(int32_t n) {
    return 0xFF000000u | uint32_t(n * 3 + 1) << 16 | uint32_t(200 - n) << 8 | 0x21u;
}

inline Graphic TileSheetPicture() {
    Bitmap sheet = NewBitmap(256, 256, 24, 0);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) SetPixelAt(sheet.get(), x, y, TileColor(x / 32 + 8 * (y / 32)));
    return EncodeGraphicPicture(std::move(sheet));
}

}  // namespace tk::test
