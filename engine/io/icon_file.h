#pragma once

// Windows icon files (.ico), the game window's icon: the directory and the
// best image, decoded without any image library.
//
// Layout (little-endian): Integer reserved 0, Integer type 1, Integer count;
// count entries of 16 bytes (Byte width, Byte height (0 = 256), Byte colour
// count, Byte reserved, Integer planes, Integer bits per pixel, Long byte
// size, Long offset); each image at its offset is either a BMP without its
// file header (a BITMAPINFOHEADER of twice the height, the palette, the
// bottom-up colour rows and the bottom-up 1-bit AND mask, rows padded to 4
// bytes) or a whole PNG file.
//
// PNG images are handed back as their bytes: this layer has no image codec,
// and the largest image of a modern icon is usually a PNG, which the window
// code decodes with its toolkit. Their size is taken from the PNG header and
// bounded like any other.

#include "engine/base/types.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tk {

// The largest side an icon image may have.
inline constexpr int32_t IconMaxSide = 256;

struct IconDirectoryEntry {
    int32_t width = 0;   // 1 to 256
    int32_t height = 0;  // 1 to 256
    int32_t colorCount = 0;
    int32_t planes = 0;
    int32_t bitCount = 0;
    int32_t size = 0;    // the image's bytes
    int32_t offset = 0;  // from the start of the file
};

struct IconImage {
    int32_t width = 0;
    int32_t height = 0;
    // Packed ARGB, the top row first, width * height of them; empty for a PNG.
    std::vector<uint32_t> pixels;
    // The whole PNG file of a PNG image; empty otherwise.
    Bytes png;
};

// The directory; raises tk::Error when the header is wrong, the file holds
// no image, or an entry's bytes lie outside the file.
std::vector<IconDirectoryEntry> ReadIconDirectory(std::span<const uint8_t> bytes);

// Whether the directory is sound and its first image is a PNG, or a bitmap
// whose header states a positive width and height at 1, 4, 8, 16, 24 or
// 32 bits. An image library that reads the first image (FreeImage) trusts
// those fields: at another depth it allocates the bitmap at 8 bits and
// reads each row at the stated one, past the bitmap's end.
bool IconHoldsItsFirstImage(std::span<const uint8_t> bytes);

// The largest image of the file (by area, then by bits per pixel; the first
// of equals). Raises tk::Error on a damaged directory or image, an image
// larger than IconMaxSide, or a format other than 1, 4, 8, 24 or 32 bits
// uncompressed or PNG.
IconImage DecodeIcon(std::span<const uint8_t> bytes);

}  // namespace tk
