/*
 * Turns an image file held in memory into a device texture in two stages that can run apart.
 * Decoding wraps the bytes in a FreeImage memory stream, accepts a short list of file types,
 * learns the size from the header, unpacks the picture, and copies it out as top-first ARGB rows.
 * Texture creation then takes that decoded picture, rescales it where the wanted size differs, and
 * fills each mip level from the one before. The stages share no state except the DecodedPicture
 * passed between them, whose decoded flag tells the second stage whether to go on.
 */
#include "platform/gfx/texture_loader.h"

#include "platform/gfx/picture_checks.h"
#include "platform/gfx/resources.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tk::gfx {

namespace {

// Packs an ARGB pixel into a texture format's bytes.
void StorePixel(uint32_t format, uint32_t argb, uint8_t* out) {
    // Narrow formats keep the high bits of each channel and drop the rest, without dithering. For
    // R5G6B5, 0xFFFF8040 gives red 31, green 32 and blue 8, packed as 0xFC08.
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    uint16_t v16 = 0;
    switch (format) {
        case FormatA8R8G8B8:
        case FormatX8R8G8B8: std::memcpy(out, &argb, 4); return;
        // The bytes are stored one by one because no integer type is three bytes wide; blue goes
        // first, the order a little-endian 32-bit pixel also has in memory.
        case FormatR8G8B8: out[0] = static_cast<uint8_t>(b), out[1] = static_cast<uint8_t>(g), out[2] = static_cast<uint8_t>(r); return;
        case FormatR5G6B5: v16 = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
        case FormatX1R5G5B5:
        case FormatA1R5G5B5:
            // One bit of alpha is left, so 128 and above counts as opaque and 127 and below as
            // transparent: 0x80FF8040 becomes 0xFE08.
            v16 = static_cast<uint16_t>(((a >= 128 ? 1u : 0u) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            break;
        case FormatA4R4G4B4:
        case FormatX4R4G4B4: v16 = static_cast<uint16_t>(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4)); break;
        case FormatA8: out[0] = static_cast<uint8_t>(a); return;
        // An unlisted format writes nothing, so a new format narrower than four bytes needs a case
        // here as well as a size from BytesPerPixel, or its texels stay unfilled.
        default: return;
    }
    // Copied rather than stored through a uint16_t pointer, since out is a plain byte address.
    std::memcpy(out, &v16, 2);
}

// Returns a new picture and leaves the source alone, so a caller may assign the result over its
// own input. All four sizes must be above zero, and pixels must hold width times height entries.
std::vector<uint32_t> Rescale(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height, uint32_t newWidth,
                              uint32_t newHeight, bool point) {
    std::vector<uint32_t> out(static_cast<size_t>(newWidth) * newHeight);
    for (uint32_t y = 0; y < newHeight; ++y)
        for (uint32_t x = 0; x < newWidth; ++x) {
            if (point) {
                // Rounding down keeps the index inside the source: x is below newWidth, so sx is
                // below width. Going from 5 columns to 2, targets 0 and 1 read columns 0 and 2.
                const uint32_t sx = static_cast<uint32_t>((static_cast<uint64_t>(x) * width) / newWidth);
                const uint32_t sy = static_cast<uint32_t>((static_cast<uint64_t>(y) * height) / newHeight);
                out[static_cast<size_t>(y) * newWidth + x] = pixels[static_cast<size_t>(sy) * width + sx];
                continue;
            }
            // Box: the mean of the source pixels the target pixel covers.
            const uint32_t x0 = static_cast<uint32_t>(static_cast<uint64_t>(x) * width / newWidth);
            const uint32_t y0 = static_cast<uint32_t>(static_cast<uint64_t>(y) * height / newHeight);
            // The end is exclusive. When shrinking 5 columns to 2, the targets cover columns 0-1
            // and 2-4. When enlarging, start and end can coincide, so at least one pixel is
            // forced; without that n would be 0 and the division below would fail. Enlarging
            // therefore repeats pixels instead of blending them.
            const uint32_t x1 = std::max(x0 + 1, static_cast<uint32_t>(static_cast<uint64_t>(x + 1) * width / newWidth));
            const uint32_t y1 = std::max(y0 + 1, static_cast<uint32_t>(static_cast<uint64_t>(y + 1) * height / newHeight));
            uint64_t sum[4] = {0, 0, 0, 0};
            for (uint32_t sy = y0; sy < y1; ++sy)
                for (uint32_t sx = x0; sx < x1; ++sx) {
                    const uint32_t p = pixels[static_cast<size_t>(sy) * width + sx];
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                }
            const uint64_t n = static_cast<uint64_t>(x1 - x0) * (y1 - y0);
            uint32_t p = 0;
            // Adding half of n rounds to the nearest value: channel values 10 and 11 sum to 21,
            // and (21 + 1) / 2 gives 11. Alpha is averaged like the colours.
            for (int c = 0; c < 4; ++c) p |= static_cast<uint32_t>((sum[c] + n / 2) / n) << (8 * c);
            out[static_cast<size_t>(y) * newWidth + x] = p;
        }
    return out;
}

bool WithinPictureLimits(uint64_t width, uint64_t height) {
    // The sides are tested before the product, so the multiplication runs on bounded numbers and
    // cannot wrap. Zero sides are refused here, which later divisions and allocations rely on.
    return width > 0 && height > 0 && width <= MaxTextureSide && height <= MaxTextureSide &&
           width * height <= MaxPicturePixels;
}

// The size from the header alone, before anything is unpacked. GIF and DDS
// have no header-only load in FreeImage, so their sizes are read here.
bool HeaderSize(FREE_IMAGE_FORMAT type, FIMEMORY* memory, std::span<const uint8_t> bytes, uint64_t& width,
                uint64_t& height) {
    if (type == FIF_GIF) return GifImageSize(bytes, width, height) && WithinPictureLimits(width, height);
    if (type == FIF_DDS) return DdsImageSize(bytes, width, height) && WithinPictureLimits(width, height);
    // Tested before FreeImage parses the file, so a TGA that fails the check is not loaded even
    // for its header.
    if (type == FIF_TARGA && !TgaHoldsItsPixels(bytes)) return false;
    // A type without a header-only load is refused, because loading it would unpack the pixels
    // before the size could be checked.
    if (!FreeImage_FIFSupportsNoPixels(type)) return false;
    FIBITMAP* header = FreeImage_LoadFromMemory(type, memory, FIF_LOAD_NOPIXELS);
    if (!header) return false;
    width = FreeImage_GetWidth(header), height = FreeImage_GetHeight(header);
    FreeImage_Unload(header);
    // The header load moved the stream forward. The caller loads the whole picture from the same
    // stream next, so it must start at the first byte again.
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    return WithinPictureLimits(width, height);
}

// The file types read: the texture loader's own (BMP, DDS, JPEG, PNG, TGA)
// and the GIF and TIFF a project's pictures may be stored as. FreeImage
// reads many more, and some of its readers (icons and the PBM family among
// them) write past their bitmaps on damaged files, so the rest are refused.
bool TypeRead(FREE_IMAGE_FORMAT type) {
    switch (type) {
        case FIF_BMP:
        case FIF_DDS:
        case FIF_JPEG:
        case FIF_PNG:
        case FIF_TARGA:
        case FIF_GIF:
        // A listed type also needs a working reader in the FreeImage library in use, which may
        // have been built without some of them.
        case FIF_TIFF: return FreeImage_FIFSupportsReading(type);
        default: return false;
    }
}

// The file type of bytes that are read; FIF_UNKNOWN otherwise.
FREE_IMAGE_FORMAT ReadableType(FIMEMORY* memory, std::span<const uint8_t> bytes) {
    const FREE_IMAGE_FORMAT type = FreeImage_GetFileTypeFromMemory(memory, static_cast<int>(bytes.size()));
    return TypeRead(type) ? type : FIF_UNKNOWN;
}

// Whether a picture FreeImage made is whole: the size its header gave,
// within the limits, with pixels whose rows hold the width at its depth.
bool SoundPicture(FIBITMAP* picture, uint64_t width, uint64_t height) {
    // A header-only bitmap has a size but no pixels, so this is tested before the rows are relied
    // on.
    if (!FreeImage_HasPixels(picture) || FreeImage_GetBits(picture) == nullptr) return false;
    // The limits were applied to the header's size, so a picture that unpacks to another size is
    // refused instead of being trusted under the old check.
    if (FreeImage_GetWidth(picture) != width || FreeImage_GetHeight(picture) != height) return false;
    const unsigned bpp = FreeImage_GetBPP(picture);
    // The row size is rounded up to whole bytes: 10 pixels at 1 bit need (10 + 7) / 8 = 2 bytes,
    // and 3 pixels at 24 bits need 9. The pitch may be larger because FreeImage pads its rows.
    return WithinPictureLimits(width, height) && bpp > 0 &&
           FreeImage_GetPitch(picture) >= (width * bpp + 7) / 8;
}

// The rows of a 24- or 32-bit picture go straight into the pixels (top row
// first); other depths take FreeImage's own conversion first.
bool CopyRows(FIBITMAP* picture, std::vector<uint32_t>& pixels) {
    const uint32_t width = FreeImage_GetWidth(picture), height = FreeImage_GetHeight(picture);
    const unsigned bpp = FreeImage_GetBPP(picture);
    // Depth alone is not enough: a FIT_FLOAT picture also has 32 bits per pixel, but they are one
    // number and not four colour bytes.
    if (FreeImage_GetImageType(picture) != FIT_BITMAP || (bpp != 24 && bpp != 32)) {
        FIBITMAP* converted = FreeImage_ConvertTo32Bits(picture);
        if (!converted) return false;
        // The converted bitmap is 32-bit, so the inner call takes the direct path and the
        // recursion ends after one level. Its size is checked against the original's first.
        const bool copied = FreeImage_GetBPP(converted) == 32 && SoundPicture(converted, width, height) &&
                            CopyRows(converted, pixels);
        // The conversion made a separate bitmap that belongs to this function; the original stays
        // the caller's to unload.
        FreeImage_Unload(converted);
        return copied;
    }
    if (!WithinPictureLimits(width, height)) return false;
    pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        // FreeImage keeps the bottom row first; its 32-bit pixels are B, G, R, A bytes.
        BYTE* row = FreeImage_GetScanLine(picture, static_cast<int>(height - 1 - y));
        // Rows copied so far stay in pixels, so a caller must discard them when this returns
        // false.
        if (row == nullptr) return false;
        auto* out = reinterpret_cast<BYTE*>(pixels.data() + static_cast<size_t>(y) * width);
        // The 24-bit conversion sets alpha to 255, so a colour key matches such a picture only
        // when its own top byte is 0xFF.
        if (bpp == 32)
            std::memcpy(out, row, static_cast<size_t>(width) * 4);
        else
            FreeImage_ConvertLine24To32(out, row, static_cast<int>(width));
    }
    return true;
}

}  // namespace

// The results are written only after a successful decode, so on failure the caller's variables,
// hasAlpha included, keep their values.
bool DecodePicture(std::span<const uint8_t> bytes, uint32_t colorKey, uint32_t& width, uint32_t& height,
                   std::vector<uint32_t>& pixels, bool* hasAlpha) {
    DecodedPicture picture = DecodePicture(bytes, colorKey);
    if (!picture.decoded) return false;
    width = picture.width;
    height = picture.height;
    pixels = std::move(picture.pixels);
    if (hasAlpha) *hasAlpha = picture.alpha;
    return true;
}

// Each early return hands back a record whose decoded is still false; the flag is set as the last
// step. FreeImage reads the caller's bytes in place, so they must stay valid during the call but
// not after it.
DecodedPicture DecodePicture(std::span<const uint8_t> bytes, uint32_t colorKey) {
    DecodedPicture decoded;
    decoded.colorKey = colorKey;
    // FreeImage takes the length as a DWORD, so a longer span would be cut short by the cast.
    if (bytes.empty() || bytes.size() > std::numeric_limits<DWORD>::max()) return decoded;
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (!memory) return decoded;
    const FREE_IMAGE_FORMAT type = ReadableType(memory, bytes);
    FIBITMAP* picture = nullptr;
    uint64_t width = 0, height = 0;
    if (type != FIF_UNKNOWN && HeaderSize(type, memory, bytes, width, height))
        picture = FreeImage_LoadFromMemory(type, memory, 0);
    // The unpacked bitmap owns its pixels, so the stream can be closed before the result is looked
    // at, and one call covers success and failure alike.
    FreeImage_CloseMemory(memory);
    if (!picture) return decoded;
    if (!SoundPicture(picture, width, height)) {
        FreeImage_Unload(picture);
        return decoded;
    }
    // A 32-bit picture counts as having alpha even if every pixel is opaque. The transparency test
    // also catches palette pictures with see-through entries. Both must be read before the bitmap
    // is unloaded.
    decoded.alpha = FreeImage_IsTransparent(picture) || FreeImage_GetBPP(picture) == 32;
    decoded.width = FreeImage_GetWidth(picture);
    decoded.height = FreeImage_GetHeight(picture);
    const bool copied = CopyRows(picture, decoded.pixels);
    FreeImage_Unload(picture);
    if (!copied) {
        decoded.pixels.clear();
        return decoded;
    }
    // The whole ARGB value must match: key 0xFFFF00FF clears opaque magenta but leaves 0xFEFF00FF
    // as it is.
    if (colorKey != 0)
        for (uint32_t& pixel : decoded.pixels)
            if (pixel == colorKey) pixel = 0;
    decoded.decoded = true;
    return decoded;
}

// Passes the same type and header checks as DecodePicture without unpacking. True does not promise
// a decode, since damaged pixel data shows up only later. The count is written on success alone.
bool PicturePixels(std::span<const uint8_t> bytes, uint64_t& pixels) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<DWORD>::max()) return false;
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (!memory) return false;
    const FREE_IMAGE_FORMAT type = ReadableType(memory, bytes);
    uint64_t width = 0, height = 0;
    const bool sized = type != FIF_UNKNOWN && HeaderSize(type, memory, bytes, width, height);
    FreeImage_CloseMemory(memory);
    if (sized) pixels = width * height;
    return sized;
}

HResult CreateTextureFromFileInMemoryEx(Device& device, std::span<const uint8_t> bytes, uint32_t width,
                                        uint32_t height, uint32_t mipLevels, uint32_t usage, uint32_t format,
                                        uint32_t pool, uint32_t filter, uint32_t mipFilter, uint32_t colorKey,
                                        std::shared_ptr<Texture>& texture, ImageInfo* info) {
    (void)mipFilter;
    // A failed decode needs no test here; CreateTextureFromPicture sees the unset flag and returns
    // ErrInvalidCall.
    return CreateTextureFromPicture(device, DecodePicture(bytes, colorKey), width, height, mipLevels, usage, format,
                                    pool, filter, texture, info);
}

HResult CreateTextureFromPicture(Device& device, DecodedPicture&& picture, uint32_t width, uint32_t height,
                                 uint32_t mipLevels, uint32_t usage, uint32_t format, uint32_t pool, uint32_t filter,
                                 std::shared_ptr<Texture>& texture, ImageInfo* info) {
    // Cleared first and assigned last, so every failure between leaves the caller with no texture.
    texture.reset();
    if (!picture.decoded) return ErrInvalidCall;
    const uint32_t ownWidth = picture.width, ownHeight = picture.height;
    // The pixels are taken out here, before the size and format checks, so the picture is used up
    // even when the call fails later and cannot be passed in again.
    std::vector<uint32_t> pixels = std::move(picture.pixels);
    // Reports the size in the file, not the size the texture is scaled to, and is filled even if a
    // later step fails.
    if (info) *info = {ownWidth, ownHeight};
    if (width == 0) width = ownWidth;
    if (height == 0) height = ownHeight;
    if (width > MaxTextureSide || height > MaxTextureSide) return ErrInvalidCall;
    // A colour key asks for an alpha format even on an opaque file, because the matched pixels
    // were made transparent and X8R8G8B8 would lose that.
    if (format == FormatUnknown) format = picture.alpha || picture.colorKey != 0 ? FormatA8R8G8B8 : FormatX8R8G8B8;
    if (BytesPerPixel(format) == 0) return ErrWrongTextureFormat;
    // Filter values 0 to 2 pick single source pixels; higher ones, linear included, take the box
    // average.
    if (width != ownWidth || height != ownHeight)
        pixels = Rescale(pixels, ownWidth, ownHeight, width, height, filter <= ImageFilterPoint);
    std::shared_ptr<Texture> made;
    if (HResult r = device.CreateTexture(width, height, mipLevels, usage, format, pool, made); r != Ok) return r;
    uint32_t levelWidth = width, levelHeight = height;
    // The count comes from the finished texture and not from mipLevels, which may be 0 for a whole
    // chain.
    for (uint32_t level = 0; level < made->LevelCount(); ++level) {
        if (level > 0) {
            const uint32_t w = made->Width(level), h = made->Height(level);
            // Each level shrinks the one before it, with averaging whatever the filter. For an 8 x
            // 8 texture, level 2 is made from the 4 x 4 pixels of level 1, so the levels must be
            // built in order.
            pixels = Rescale(pixels, levelWidth, levelHeight, w, h, false);
            levelWidth = w;
            levelHeight = h;
        }
        LockedRect locked;
        if (HResult r = made->LockRect(level, locked); r != Ok) return r;
        const int32_t bpp = BytesPerPixel(format);
        for (uint32_t y = 0; y < levelHeight; ++y) {
            // Rows are placed by the locked pitch, which can be wider than the pixels; packing
            // them by width would slant the picture.
            uint8_t* row = locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch);
            const uint32_t* from = pixels.data() + static_cast<size_t>(y) * levelWidth;
            // 32-bit formats take the ARGB pixels as they are.
            if (bpp == 4) {
                std::memcpy(row, from, static_cast<size_t>(levelWidth) * 4);
                continue;
            }
            for (uint32_t x = 0; x < levelWidth; ++x)
                StorePixel(format, from[x], row + static_cast<size_t>(x) * static_cast<size_t>(bpp));
        }
        made->UnlockRect(level);
    }
    texture = std::move(made);
    return Ok;
}

}  // namespace tk::gfx
