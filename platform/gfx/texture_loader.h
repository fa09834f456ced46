#pragma once

// Textures from image files held in memory (BMP, DDS, JPEG, PNG, TGA, GIF
// and TIFF), decoded with FreeImage, in the shape of the platform's utility
// call.

#include "platform/gfx/device.h"

#include <cstdint>
#include <memory>
#include <span>

namespace tk::gfx {

// Rescaling filters.
enum ImageFilter : uint32_t { ImageFilterNone = 1, ImageFilterPoint = 2, ImageFilterLinear = 3, ImageFilterBox = 5 };

struct ImageInfo {
    uint32_t width = 0, height = 0;
};

// The largest picture decoded: at most MaxTextureSide pixels a side and
// this many in all (4096 x 4096, 64 MB as 32-bit pixels), so that a small
// file claiming a huge picture is refused from its header.
constexpr uint64_t MaxPicturePixels = uint64_t(4096) * 4096;

// Width or height 0 take the picture's own; levels 0 make the whole chain;
// format 0 takes A8R8G8B8 for a picture with an alpha channel or when a
// colour key is given, else X8R8G8B8. Pixels of exactly the colour key's
// ARGB become transparent black (key 0: none). Fails with an error number
// (and no texture) on bytes that are not a picture, or a picture larger
// than the device's largest texture.
HResult CreateTextureFromFileInMemoryEx(Device& device, std::span<const uint8_t> bytes, uint32_t width,
                                        uint32_t height, uint32_t mipLevels, uint32_t usage, uint32_t format,
                                        uint32_t pool, uint32_t filter, uint32_t mipFilter, uint32_t colorKey,
                                        std::shared_ptr<Texture>& texture, ImageInfo* info = nullptr);

// The picture's pixels as packed ARGB, rows top first, with the colour key
// applied; false for bytes that are not a picture, for a picture beyond the
// limits above, and for a format whose size cannot be read from its header
// before its pixels are unpacked (GIF and DDS sizes are read by hand).
bool DecodePicture(std::span<const uint8_t> bytes, uint32_t colorKey, uint32_t& width, uint32_t& height,
                   std::vector<uint32_t>& pixels, bool* hasAlpha = nullptr);

// A picture decoded apart from any device, so that it may be decoded on any
// thread and its texture made later on the device's.
struct DecodedPicture {
    bool decoded = false;
    uint32_t colorKey = 0;
    uint32_t width = 0, height = 0;
    bool alpha = false;
    std::vector<uint32_t> pixels;
};
DecodedPicture DecodePicture(std::span<const uint8_t> bytes, uint32_t colorKey);

// The pixels the picture's header declares, before anything is unpacked;
// false for bytes that are not a picture and for a picture beyond the limits.
bool PicturePixels(std::span<const uint8_t> bytes, uint64_t& pixels);

// CreateTextureFromFileInMemoryEx on a picture decoded already.
HResult CreateTextureFromPicture(Device& device, DecodedPicture&& picture, uint32_t width, uint32_t height,
                                 uint32_t mipLevels, uint32_t usage, uint32_t format, uint32_t pool, uint32_t filter,
                                 std::shared_ptr<Texture>& texture, ImageInfo* info = nullptr);

}  // namespace tk::gfx
