#include "bitmap_file.h"

#include <bit>
#include <cstring>

namespace tk::layout {

Bytes BitmapBytes(const QImage& image) {
    constexpr uint32_t DotsPerMeter = 3780;  // 96 dots per inch
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const uint32_t width = uint32_t(argb.width()), height = uint32_t(argb.height());
    constexpr uint32_t HeaderBytes = 14 + 40;
    const uint32_t pixelBytes = width * height * 4;
    Bytes bytes(HeaderBytes + pixelBytes, 0);
    const auto put = [&bytes](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put(2, HeaderBytes + pixelBytes, 4);
    put(10, HeaderBytes, 4);
    put(14, 40, 4);  // the information header's size
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);   // planes
    put(28, 32, 2);  // bits per pixel, uncompressed
    put(34, pixelBytes, 4);
    put(38, DotsPerMeter, 4);
    put(42, DotsPerMeter, 4);
    // ARGB32 is B, G, R, A bytes in memory on a little-endian machine.
    static_assert(std::endian::native == std::endian::little);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(bytes.data() + HeaderBytes + size_t(height - 1 - y) * width * 4, argb.constScanLine(int(y)),
                    size_t(width) * 4);
    return bytes;
}

}  // namespace tk::layout
