#pragma once

// Pictures for the tests of the picture procedures: every pixel a colour
// of its own, read and written by position from the top line down (FreeImage
// keeps the bottom line first).

#include "editor/imaging/bitmap.h"

#include <QImage>

#include <cstdint>

namespace tk::test {

// The pixel at (x, y), top line first, as ARGB; a pixel without alpha
// reads as opaque. Depths other than 24 and 32 bits are converted first.
inline uint32_t PixelAt(FIBITMAP* bitmap, int32_t x, int32_t y) {
    const unsigned bytes = FreeImage_GetBPP(bitmap) / 8;
    if (bytes != 3 && bytes != 4) {
        FIBITMAP* full = FreeImage_ConvertTo32Bits(bitmap);
        const uint32_t pixel = PixelAt(full, x, y);
        FreeImage_Unload(full);
        return pixel;
    }
    const BYTE* p = FreeImage_GetScanLine(bitmap, int(FreeImage_GetHeight(bitmap)) - 1 - y) + x * bytes;
    const uint32_t alpha = bytes == 4 ? p[FI_RGBA_ALPHA] : 0xFFu;
    return alpha << 24 | uint32_t(p[FI_RGBA_RED]) << 16 | uint32_t(p[FI_RGBA_GREEN]) << 8 | p[FI_RGBA_BLUE];
}

inline void SetPixelAt(FIBITMAP* bitmap, int32_t x, int32_t y, uint32_t argb) {
    const unsigned bytes = FreeImage_GetBPP(bitmap) / 8;
    BYTE* p = FreeImage_GetScanLine(bitmap, int(FreeImage_GetHeight(bitmap)) - 1 - y) + x * bytes;
    p[FI_RGBA_BLUE] = BYTE(argb);
    p[FI_RGBA_GREEN] = BYTE(argb >> 8);
    p[FI_RGBA_RED] = BYTE(argb >> 16);
    if (bytes == 4) p[FI_RGBA_ALPHA] = BYTE(argb >> 24);
}

// The colour of (x, y) in a distinct picture: never the colour key nor black.
inline uint32_t DistinctColor(int32_t x, int32_t y, uint32_t alpha = 0xFF) {
    return alpha << 24 | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x11u;
}

// A picture of 24 or 32 bits whose pixels all differ (up to 256 a side).
inline Bitmap DistinctBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t alpha = 0xFF) {
    Bitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                     FI_RGBA_BLUE_MASK));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) SetPixelAt(bitmap.get(), x, y, DistinctColor(x, y, alpha));
    return bitmap;
}

}  // namespace tk::test
