// The editor's picture decoder on icons and TGAs: what FreeImage writes comes
// back whole, and a damaged file whose reader in FreeImage would write past
// its bitmap is refused before FreeImage reads it.

#include "editor/imaging/picture_decoding.h"

#include <FreeImage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tk {
namespace {

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

std::vector<uint8_t> Encoded(int width, int height, FREE_IMAGE_FORMAT format) {
    Bitmap bitmap(FreeImage_Allocate(width, height, 32));
    return EncodePicture(bitmap.get(), format, 0);
}

// An icon's header and one entry (offset 22) before the image's bytes.
std::vector<uint8_t> IconAround(const std::vector<uint8_t>& image) {
    std::vector<uint8_t> bytes(22 + image.size(), 0);
    bytes[2] = 1, bytes[4] = 1, bytes[6] = 16, bytes[7] = 16, bytes[10] = 1, bytes[12] = 32;
    Put32(bytes, 14, uint32_t(image.size()));
    Put32(bytes, 18, 22);
    std::copy(image.begin(), image.end(), bytes.begin() + 22);
    return bytes;
}

TEST(PictureDecoding, IconsFreeImageWritesOrThatHoldAPngAreDecoded) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int width, height;
    } cases[] = {
        // FreeImage writes square icons only.
        {"a bitmap icon", Encoded(16, 16, FIF_ICO), 16, 16},
        {"an icon holding a PNG", IconAround(Encoded(16, 12, FIF_PNG)), 16, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (FREE_IMAGE_FORMAT format : {FIF_UNKNOWN, FIF_ICO}) {
            const Bitmap bitmap = DecodePicture(c.bytes.data(), c.bytes.size(), format);
            ASSERT_TRUE(bitmap);
            EXPECT_EQ(bitmap.Width(), c.width);
            EXPECT_EQ(bitmap.Height(), c.height);
        }
    }
}

TEST(PictureDecoding, AnIconOrTgaFreeImageWouldOverrunIsRefused) {
    // The bitmap image of a 16 x 16 icon stated at 128 bits a pixel, which
    // FreeImage allocates at 8.
    std::vector<uint8_t> icon = Encoded(16, 16, FIF_ICO);
    icon[22 + 14] = 128;
    icon.resize(icon.size() + 4096, 0x9F);
    // A run-length TGA whose colour map of 256 entries runs past the end.
    const std::vector<uint8_t> tga = {0, 1, 10, 0, 0, 0, 1, 24, 0, 0, 0, 0, 0, 16, 3, 0, 16, 0x20,
                                      0x81, 0x82, 0x83, 0x84, 0x85, 0x86};
    EXPECT_FALSE(DecodePicture(icon.data(), icon.size()));
    EXPECT_FALSE(DecodePicture(tga.data(), tga.size()));
}

}  // namespace
}  // namespace tk
