/*
 * Reads icon files held in memory: checks the directory, picks an image and turns it into pixels,
 * or keeps it whole when it is a PNG. ReadIconDirectory must succeed first, because its range
 * check on every entry is what lets the later code cut out an image without testing offsets again.
 * DecodeIcon then sends the chosen image to PngImage or BitmapImage by its signature, while
 * IconHoldsItsFirstImage makes a lighter yes-or-no test of the first entry. Damage is raised as an
 * Error, and no state is kept between calls.
 */
#include "engine/io/icon_file.h"

#include "engine/base/error.h"

#include <QString>

#include <algorithm>
#include <array>

namespace tk {

namespace {

constexpr size_t DirectoryHeaderSize = 6;
constexpr size_t DirectoryEntrySize = 16;
// The smallest bitmap header accepted; a longer one passes too, and the palette or pixels then
// start after its stated size.
constexpr size_t InfoHeaderSize = 40;
constexpr std::array<uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, the IHDR chunk's length and type, then its width and height.
constexpr size_t PngHeaderSize = 24;

[[noreturn]] void FailIcon(const QString& text) { Fail(QStringLiteral("The icon file is damaged: ") + text); }

// Little-endian reads bounded by the span; a read past its end fails.
uint32_t Unsigned(std::span<const uint8_t> bytes, size_t offset, size_t width, const char* what) {
    // The offset is compared first so that the subtraction cannot wrap: with 10 bytes, offset 8
    // and width 4, 10 - 8 = 2 is less than 4 and the read fails.
    if (offset > bytes.size() || bytes.size() - offset < width)
        FailIcon(QStringLiteral("%1 at offset %2 lies past the end (%3 bytes).")
                     .arg(QLatin1String(what))
                     .arg(offset)
                     .arg(bytes.size()));
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= uint32_t(bytes[offset + i]) << (8 * i);
    return value;
}
uint32_t Word(std::span<const uint8_t> bytes, size_t offset, const char* what) {
    return Unsigned(bytes, offset, 2, what);
}
uint32_t Dword(std::span<const uint8_t> bytes, size_t offset, const char* what) {
    return Unsigned(bytes, offset, 4, what);
}
// Makes no bounds check of its own: the caller must know that offset + 3 is inside the span, as
// PngImage does by asking for PngHeaderSize bytes first.
uint32_t BigEndianDword(std::span<const uint8_t> bytes, size_t offset) {
    return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 | uint32_t(bytes[offset + 2]) << 8 |
           uint32_t(bytes[offset + 3]);
}

// Takes 64 bits so that an unsigned PNG side above the int32_t range arrives as a large positive
// number and is refused before it is narrowed.
void CheckSide(int64_t side, const char* what) {
    if (side < 1 || side > IconMaxSide)
        FailIcon(QStringLiteral("the image %1 %2 is not within 1 to %3.").arg(QLatin1String(what)).arg(side).arg(IconMaxSide));
}

bool IsPng(std::span<const uint8_t> image) {
    return image.size() >= PngSignature.size() && std::equal(PngSignature.begin(), PngSignature.end(), image.begin());
}

IconImage PngImage(std::span<const uint8_t> image) {
    if (image.size() < PngHeaderSize) FailIcon(QStringLiteral("the PNG image is shorter than its header."));
    if (!std::equal(image.begin() + 12, image.begin() + 16, "IHDR"))
        FailIcon(QStringLiteral("the PNG image does not begin with its IHDR chunk."));
    IconImage icon;
    const int64_t width = BigEndianDword(image, 16);
    const int64_t height = BigEndianDword(image, 20);
    CheckSide(width, "width");
    CheckSide(height, "height");
    icon.width = int32_t(width);
    icon.height = int32_t(height);
    // The PNG is stored still compressed and pixels is left unfilled; beyond the signature and the
    // IHDR type, width and height, nothing in it is checked here.
    icon.png.assign(image.begin(), image.end());
    return icon;
}

// Bytes in one bitmap row, rounded up to a multiple of four. A width of 33 at 1 bit gives (33 +
// 31) / 32 * 4 = 8 bytes, and 10 at 24 bits gives 271 / 32 * 4 = 32.
size_t RowStride(int32_t width, int32_t bitCount) { return (size_t(width) * size_t(bitCount) + 31) / 32 * 4; }

uint32_t Bgr(std::span<const uint8_t> bytes, size_t offset) {
    return uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset]);
}

// Decodes an uncompressed bitmap into rows from the top down, with alpha in the highest byte, then
// red, green and blue. The stored height counts the colour rows and the mask rows together, so a
// 32 by 32 image states 64.
IconImage BitmapImage(std::span<const uint8_t> image) {
    const uint32_t headerSize = Dword(image, 0, "the bitmap header size");
    if (headerSize < InfoHeaderSize || headerSize > image.size())
        FailIcon(QStringLiteral("the bitmap header size %1 is not within 40 to the image's %2 bytes.")
                     .arg(headerSize)
                     .arg(image.size()));
    // Width and height are read as signed, so a negative value stays negative and CheckSide
    // refuses it; bitmaps marked as top-down by a negative height are therefore not accepted.
    const int64_t width = int32_t(Dword(image, 4, "the bitmap width"));
    const int64_t doubledHeight = int32_t(Dword(image, 8, "the bitmap height"));
    const uint32_t bitCount = Word(image, 14, "the bits per pixel");
    const uint32_t compression = Dword(image, 16, "the compression");
    const uint32_t colorsUsed = Dword(image, 32, "the palette size");
    CheckSide(width, "width");
    if (doubledHeight % 2 != 0)
        FailIcon(QStringLiteral("the bitmap height %1 is not twice the image's height.").arg(doubledHeight));
    CheckSide(doubledHeight / 2, "height");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        FailIcon(QStringLiteral("%1 bits per pixel are not supported.").arg(bitCount));
    if (compression != 0) FailIcon(QStringLiteral("compression %1 is not supported.").arg(compression));

    IconImage icon;
    icon.width = int32_t(width);
    icon.height = int32_t(doubledHeight / 2);

    std::vector<uint32_t> palette;
    size_t offset = headerSize;
    if (bitCount <= 8) {
        const uint32_t full = 1u << bitCount;
        if (colorsUsed > full)
            FailIcon(QStringLiteral("a palette of %1 colours for %2 bits per pixel.").arg(colorsUsed).arg(bitCount));
        // The table has room for every index the bit depth can express, so a pixel that names a
        // colour past the stored ones reads 0 and becomes opaque black instead of reading outside
        // the vector.
        palette.assign(full, 0);
        const uint32_t stored = colorsUsed == 0 ? full : colorsUsed;
        // Reading the last stored colour proves that the whole palette is inside the image, since
        // Bgr does not check. The value is discarded; stored is at least 1, so the offset never
        // falls before the palette.
        Unsigned(image, offset + size_t(stored) * 4 - 4, 4, "the palette");
        for (uint32_t i = 0; i < stored; ++i) palette[i] = Bgr(image, offset + size_t(i) * 4);
        offset += size_t(stored) * 4;
    }

    const size_t colorStride = RowStride(icon.width, int32_t(bitCount));
    const size_t maskStride = RowStride(icon.width, 1);
    const size_t rows = size_t(icon.height);
    const size_t maskOffset = offset + colorStride * rows;
    // This one check covers every unchecked pixel and mask read below. The mask must be present
    // even for a 32-bit image whose own alpha is used: 32 by 32 needs 128 * 32 + 4 * 32 = 4224
    // bytes after the header.
    if (image.size() < maskOffset + maskStride * rows)
        FailIcon(QStringLiteral("the bitmap needs %1 bytes, the image has %2.")
                     .arg(maskOffset + maskStride * rows)
                     .arg(image.size()));

    icon.pixels.resize(size_t(icon.width) * rows);
    bool anyAlpha = false;
    for (size_t y = 0; y < rows; ++y) {
        // Rows are stored bottom first, so y = 0 reads the last stored row.
        const size_t row = offset + (rows - 1 - y) * colorStride;
        for (size_t x = 0; x < size_t(icon.width); ++x) {
            uint32_t pixel = 0;
            switch (bitCount) {
            case 32: {
                const size_t at = row + x * 4;
                pixel = uint32_t(image[at + 3]) << 24 | Bgr(image, at);
                anyAlpha = anyAlpha || image[at + 3] != 0;
                break;
            }
            case 24: pixel = 0xFF000000u | Bgr(image, row + x * 3); break;
            default: {
                const size_t bit = x * bitCount;
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 gives
                // bit 12, so byte 1 is shifted by 8 - 4 - 4 = 0 and its low half is the index.
                const uint32_t index = (image[row + bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                pixel = 0xFF000000u | palette[index];
            }
            }
            icon.pixels[y * size_t(icon.width) + x] = pixel;
        }
    }

    // 32-bit images carry their own alpha; an all-clear alpha channel means
    // an old image that relies on the mask like the others.
    if (bitCount == 32 && anyAlpha) return icon;
    for (size_t y = 0; y < rows; ++y) {
        const size_t row = maskOffset + (rows - 1 - y) * maskStride;
        for (size_t x = 0; x < size_t(icon.width); ++x) {
            uint32_t& pixel = icon.pixels[y * size_t(icon.width) + x];
            // A set mask bit clears the pixel to fully transparent; a clear one forces it opaque,
            // which matters for 32-bit images whose alpha bytes were all 0.
            if ((image[row + x / 8] >> (7 - x % 8)) & 1)
                pixel = 0;
            else
                pixel |= 0xFF000000u;
        }
    }
    return icon;
}

}  // namespace

std::vector<IconDirectoryEntry> ReadIconDirectory(std::span<const uint8_t> bytes) {
    if (Word(bytes, 0, "the reserved word") != 0 || Word(bytes, 2, "the file type") != 1)
        FailIcon(QStringLiteral("it does not begin as an icon file."));
    const uint32_t count = Word(bytes, 4, "the image count");
    if (count == 0) FailIcon(QStringLiteral("it holds no image."));
    // The count is a 16-bit value, so this is at most 6 + 65535 * 16 = 1048566 and cannot
    // overflow.
    const size_t directoryEnd = DirectoryHeaderSize + size_t(count) * DirectoryEntrySize;
    if (bytes.size() < directoryEnd)
        FailIcon(QStringLiteral("its directory of %1 images needs %2 bytes, the file has %3.")
                     .arg(count)
                     .arg(directoryEnd)
                     .arg(bytes.size()));

    std::vector<IconDirectoryEntry> entries(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = DirectoryHeaderSize + size_t(i) * DirectoryEntrySize;
        IconDirectoryEntry& entry = entries[i];
        // A side is stored in one byte, where 0 stands for 256.
        entry.width = bytes[at] == 0 ? 256 : bytes[at];
        entry.height = bytes[at + 1] == 0 ? 256 : bytes[at + 1];
        entry.colorCount = bytes[at + 2];
        entry.planes = int32_t(Word(bytes, at + 4, "the planes"));
        entry.bitCount = int32_t(Word(bytes, at + 6, "the bits per pixel"));
        const uint32_t size = Dword(bytes, at + 8, "the image size");
        const uint32_t offset = Dword(bytes, at + 12, "the image offset");
        // The sum is made in 64 bits because in 32 an offset near the top of the range plus a size
        // could wrap to a small number and pass. One bad entry fails the whole directory, even if
        // that image would not be used.
        if (offset < directoryEnd || size == 0 || uint64_t(offset) + size > bytes.size())
            FailIcon(QStringLiteral("image %1's %2 bytes at offset %3 lie outside the file's %4 bytes after the "
                                    "directory.")
                         .arg(i)
                         .arg(size)
                         .arg(offset)
                         .arg(bytes.size()));
        entry.size = int32_t(size);
        entry.offset = int32_t(offset);
    }
    return entries;
}

// True does not promise that DecodeIcon succeeds: 16 bits per pixel pass here but not in
// BitmapImage, and neither the side limit, the compression nor the pixel data is looked at.
bool IconHoldsItsFirstImage(std::span<const uint8_t> bytes) {
    try {
        // The entry is copied because the vector it comes from is gone at the end of this
        // statement.
        const IconDirectoryEntry first = ReadIconDirectory(bytes).front();
        const std::span<const uint8_t> image = bytes.subspan(size_t(first.offset), size_t(first.size));
        if (IsPng(image)) return true;
        if (image.size() < InfoHeaderSize) return false;
        const auto width = int32_t(Dword(image, 4, "the bitmap width"));
        const auto doubledHeight = int32_t(Dword(image, 8, "the bitmap height"));
        const uint32_t bitCount = Word(image, 14, "the bits per pixel");
        const bool depthKnown = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
                                bitCount == 32;
        return depthKnown && width > 0 && doubledHeight >= 2;
    } catch (const Error&) {
        return false;
    }
}

IconImage DecodeIcon(std::span<const uint8_t> bytes) {
    const std::vector<IconDirectoryEntry> entries = ReadIconDirectory(bytes);
    const IconDirectoryEntry* best = &entries.front();
    for (const IconDirectoryEntry& entry : entries) {
        const int64_t area = int64_t(entry.width) * entry.height;
        const int64_t bestArea = int64_t(best->width) * best->height;
        // The largest area wins, then the greater bit depth; on a full tie the earlier entry
        // stays. The sizes compared are those the directory states, not those in the images
        // themselves.
        if (area > bestArea || (area == bestArea && entry.bitCount > best->bitCount)) best = &entry;
    }
    const std::span<const uint8_t> image = bytes.subspan(size_t(best->offset), size_t(best->size));
    return IsPng(image) ? PngImage(image) : BitmapImage(image);
}

}  // namespace tk
