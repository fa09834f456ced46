#include "editor/resources/module/picture_helpers.h"

#include "editor/imaging/picture_decoding.h"
#include "engine/base/error.h"

#include <algorithm>

namespace tk {

Bitmap NewBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t fill) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        Fail(QStringLiteral("Images of %1 bits per pixel cannot be made.").arg(bitsPerPixel));
    CheckPictureSize(width, height);
    Bitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                     FI_RGBA_BLUE_MASK));
    if (!bitmap) Fail(QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(width).arg(height));
    RGBQUAD colour;
    colour.rgbBlue = BYTE(fill);
    colour.rgbGreen = BYTE(fill >> 8);
    colour.rgbRed = BYTE(fill >> 16);
    colour.rgbReserved = BYTE(fill >> 24);
    const unsigned bytes = unsigned(bitsPerPixel / 8);
    // Pixel by pixel: FreeImage's own fill blends or drops a 32-bit colour's alpha.
    for (int32_t y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), y);
        for (int32_t x = 0; x < width; ++x) std::copy_n(reinterpret_cast<const BYTE*>(&colour), bytes, line + x * bytes);
    }
    return bitmap;
}

}  // namespace tk
