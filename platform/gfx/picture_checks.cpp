#include "platform/gfx/picture_checks.h"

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

}  // namespace tk::gfx
