#include "platform/gfx/picture_checks.h"

#include <algorithm>
#include <cstddef>

namespace tk::gfx {

namespace {

uint32_t Little16(std::span<const uint8_t> bytes, size_t at) { return bytes[at] | (uint32_t(bytes[at + 1]) << 8); }

uint32_t Little32(std::span<const uint8_t> bytes, size_t at) {
    return Little16(bytes, at) | (Little16(bytes, at + 2) << 16);
}

}  // namespace

bool GifImageSize(std::span<const uint8_t> bytes, uint64_t& width, uint64_t& height) {
    if (bytes.size() < 13) return false;
    size_t at = 13;
    if (bytes[10] & 0x80) at += 3 * (size_t(2) << (bytes[10] & 7));
    while (at < bytes.size()) {
        if (bytes[at] == 0x2C) {
            if (at + 9 > bytes.size()) return false;
            width = Little16(bytes, at + 5), height = Little16(bytes, at + 7);
            return true;
        }
        if (bytes[at] != 0x21 || at + 2 > bytes.size()) return false;
        at += 2;
        while (at < bytes.size() && bytes[at] != 0) at += size_t(bytes[at]) + 1;
        ++at;
    }
    return false;
}

bool DdsImageSize(std::span<const uint8_t> bytes, uint64_t& width, uint64_t& height) {
    if (bytes.size() < 20) return false;
    width = Little32(bytes, 16), height = Little32(bytes, 12);
    return true;
}

// FreeImage's run-length reader takes the bytes left after the colour map
// as a length and, when the map runs past the end, allocates from the
// negative value and hands back a broken picture. So the pixel data must
// hold every pixel stored, or for run-length data one packet of at most
// 128 pixels.
bool TgaHoldsItsPixels(std::span<const uint8_t> bytes) {
    constexpr size_t HeaderBytes = 18;
    if (bytes.size() < HeaderBytes) return false;
    const uint32_t type = bytes[2];
    const uint64_t mapBytes = bytes[1] != 0 ? uint64_t(Little16(bytes, 5)) * ((bytes[7] + 7u) / 8) : 0;
    const uint64_t start = HeaderBytes + bytes[0] + mapBytes;
    if (start > bytes.size()) return false;
    const uint64_t pixels = uint64_t(Little16(bytes, 12)) * Little16(bytes, 14);
    const uint64_t pixelBytes = (bytes[16] + 7u) / 8;
    const uint64_t least = type >= 9 ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes;
    return bytes.size() - start >= least;
}

// The directory (reserved 0, type 1, count, then 16-byte entries whose
// last Long is the image's offset) must be whole, or FreeImage reads its
// first entry's offset from memory it never filled. A bitmap image is a
// BITMAPINFOHEADER of twice the height; at a depth other than 1, 4, 8, 16,
// 24 or 32 bits FreeImage allocates the bitmap at 8 bits but reads each row
// at the stated depth, past the bitmap's end, and a size that is not
// positive gives rows of a negative length.
bool IconHoldsItsFirstImage(std::span<const uint8_t> bytes) {
    constexpr size_t HeaderBytes = 6, EntryBytes = 16, InfoHeaderBytes = 40;
    if (bytes.size() < HeaderBytes || Little16(bytes, 0) != 0 || Little16(bytes, 2) != 1) return false;
    const uint64_t count = Little16(bytes, 4);
    if (count == 0 || HeaderBytes + EntryBytes * count > bytes.size()) return false;
    const uint64_t offset = Little32(bytes, HeaderBytes + 12);
    constexpr uint8_t Png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (offset + sizeof Png <= bytes.size() && std::equal(Png, Png + sizeof Png, bytes.begin() + ptrdiff_t(offset)))
        return true;
    if (offset + InfoHeaderBytes > bytes.size()) return false;
    const auto width = int32_t(Little32(bytes, size_t(offset) + 4));
    const auto twiceHeight = int32_t(Little32(bytes, size_t(offset) + 8));
    const uint32_t bits = Little16(bytes, size_t(offset) + 14);
    const bool allocatedAsStated = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return allocatedAsStated && width > 0 && twiceHeight >= 2;
}

}  // namespace tk::gfx
