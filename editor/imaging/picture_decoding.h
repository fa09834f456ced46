#pragma once

// Decoding picture bytes with FreeImage within the editor's size limits: a
// picture's size is read from its header, where the format allows, before
// its pixels are unpacked, so a small file cannot make a huge bitmap. And
// the way back: a bitmap encoded as the bytes of a picture file.

#include "editor/imaging/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tk {

// The largest picture decoded or made, in pixels a side and in all.
inline constexpr int32_t MaxPictureSide = 65536;
inline constexpr int64_t MaxPicturePixels = int64_t(1) << 26;

// Raises for a size that is not positive or beyond the limits.
void CheckPictureSize(int64_t width, int64_t height);

// The format FreeImage detects in the bytes; FIF_UNKNOWN for none it reads.
FREE_IMAGE_FORMAT PictureFormatOf(const uint8_t* data, size_t size);

// The bytes decoded as the format (FIF_UNKNOWN: the one detected in them);
// null for bytes that are no picture of that format. Raises for a picture
// beyond the limits.
Bitmap DecodePicture(const uint8_t* data, size_t size, FREE_IMAGE_FORMAT format = FIF_UNKNOWN);

// The bitmap saved as a file of the format with FreeImage's flags of that
// format. Raises when FreeImage cannot write it.
std::vector<uint8_t> EncodePicture(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags);

}  // namespace tk
