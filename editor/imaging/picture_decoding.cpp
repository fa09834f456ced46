/*
 * Turns picture bytes into a Bitmap and a bitmap back into bytes through FreeImage memory streams.
 * DecodePicture settles the format, checks TGA and icon bytes before FreeImage loads them,
 * measures the header where it can, then loads the pixels and measures again. Bytes that cannot be
 * read give a null Bitmap, while an oversized picture or a failed encoding raises.
 */
#include "editor/imaging/picture_decoding.h"

#include "engine/base/error.h"
#include "engine/io/icon_file.h"
#include "platform/gfx/picture_checks.h"

#include <QString>

namespace tk {

namespace {

// Whether FreeImage may read the bytes as the format: its readers of TGA and
// icons write past what they allocate on some damaged files.
bool SafeForFreeImage(const uint8_t* data, size_t size, FREE_IMAGE_FORMAT format) {
    const std::span<const uint8_t> bytes(data, size);
    if (format == FIF_TARGA) return gfx::TgaHoldsItsPixels(bytes);
    if (format == FIF_ICO) return IconHoldsItsFirstImage(bytes);
    return true;
}

// Owns a memory stream of FreeImage for the length of a call.
struct MemoryHolder {
    FIMEMORY* memory = nullptr;
    ~MemoryHolder() {
        if (memory != nullptr) FreeImage_CloseMemory(memory);
    }
};

MemoryHolder OpenMemory(const uint8_t* data, size_t size) {
    // FreeImage takes the size as 32 bits, so a larger one would be cut short; it gives an empty
    // holder instead.
    if (data == nullptr || size == 0 || size > size_t(0xFFFFFFFFu)) return {};
    // The stream reads the caller's bytes in place, so they must outlive it. The holder is built
    // directly in the caller's variable; a copied one would close the stream twice.
    return {FreeImage_OpenMemory(const_cast<BYTE*>(data), DWORD(size))};
}

}  // namespace

void CheckPictureSize(int64_t width, int64_t height) {
    // The sides are tested first, which keeps the product within 2^32. 8192 x 8192 is exactly 2^26
    // pixels and still passes.
    if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide ||
        width * height > MaxPicturePixels)
        Fail(QStringLiteral("An image of %1 x %2 pixels is beyond what the editor rebuilds.").arg(width).arg(height));
}

FREE_IMAGE_FORMAT PictureFormatOf(const uint8_t* data, size_t size) {
    MemoryHolder memory = OpenMemory(data, size);
    if (memory.memory == nullptr) return FIF_UNKNOWN;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory.memory, 0);
    return format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format) ? format : FIF_UNKNOWN;
}

Bitmap DecodePicture(const uint8_t* data, size_t size, FREE_IMAGE_FORMAT format) {
    if (format == FIF_UNKNOWN) format = PictureFormatOf(data, size);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return {};
    MemoryHolder memory = OpenMemory(data, size);
    if (memory.memory == nullptr || !SafeForFreeImage(data, size, format)) return {};
    if (FreeImage_FIFSupportsNoPixels(format)) {
        Bitmap header(FreeImage_LoadFromMemory(format, memory.memory, FIF_LOAD_NOPIXELS));
        if (!header) return {};
        CheckPictureSize(header.Width(), header.Height());
        // Reading the header moved the stream, and the full load below must begin at the first
        // byte.
        FreeImage_SeekMemory(memory.memory, 0, SEEK_SET);
    }
    Bitmap bitmap(FreeImage_LoadFromMemory(format, memory.memory, 0));
    if (!bitmap || !FreeImage_HasPixels(bitmap.get())) return {};
    // For formats that cannot be loaded without pixels this is the only size check.
    CheckPictureSize(bitmap.Width(), bitmap.Height());
    return bitmap;
}

std::vector<uint8_t> EncodePicture(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags) {
    MemoryHolder memory{FreeImage_OpenMemory()};
    BYTE* data = nullptr;
    DWORD size = 0;
    if (bitmap == nullptr || memory.memory == nullptr ||
        !FreeImage_SaveToMemory(format, bitmap, memory.memory, flags) ||
        !FreeImage_AcquireMemory(memory.memory, &data, &size))
        Fail(QStringLiteral("Could not encode an image as %1.")
                 .arg(QString::fromLatin1(FreeImage_GetFormatFromFIF(format))));
    // The acquired bytes belong to the stream, so they are copied before the holder closes it.
    return std::vector<uint8_t>(data, data + size);
}

}  // namespace tk
