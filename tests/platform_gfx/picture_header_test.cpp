#include "platform/gfx/texture_loader.h"

#include "platform/gfx/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tk::gfx {
namespace {

void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A 2 x 1 GIF (two colours, a comment extension before the image), with its
// screen and image sizes at 6 and 31.
std::vector<uint8_t> SmallGif() {
    return {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,
            0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,           // red, blue
            0x21, 0xFE, 3, 'a', 'b', 'c', 0,              // a comment
            0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,              // the image
            2, 2, 0x44, 0x0A, 0,                          // codes: clear, 0, 1, end
            0x3B};
}

TEST(PictureHeaders, AGifIsDecodedWhenItsScreenAndImageAreWithinTheLimits) {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(DecodePicture(SmallGif(), 0, width, height, pixels));
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 1u);
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(pixels[1] & 0xFFFFFFu, 0x0000FFu);
}

TEST(PictureHeaders, AGifClaimingAHugeImageIsRefusedUnread) {
    const struct {
        size_t at;
        uint32_t value;
    } cases[] = {{31, 60000}, {33, MaxTextureSide + 1}};
    for (const auto& c : cases) {
        std::vector<uint8_t> gif = SmallGif();
        Put16(gif, c.at, c.value);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        EXPECT_FALSE(DecodePicture(gif, 0, width, height, pixels)) << c.at;
    }
}

// Only the image is unpacked; its screen, whatever it claims, is not.
TEST(PictureHeaders, AGifIsSizedByItsImageWhateverItsScreenClaims) {
    for (uint32_t screen : {0u, 60000u}) {
        std::vector<uint8_t> gif = SmallGif();
        Put16(gif, 6, screen);
        Put16(gif, 8, screen);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(DecodePicture(gif, 0, width, height, pixels)) << screen;
        EXPECT_EQ(width, 2u);
        EXPECT_EQ(height, 1u);
    }
}

TEST(PictureHeaders, AGifCutBeforeItsImageIsRefused) {
    std::vector<uint8_t> gif = SmallGif();
    for (size_t size : {size_t(13), size_t(20), size_t(27), size_t(30)}) {
        std::vector<uint8_t> cut(gif.begin(), gif.begin() + static_cast<long>(size));
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        EXPECT_FALSE(DecodePicture(cut, 0, width, height, pixels)) << size;
    }
}

// A 2 x 2 BMP of that depth (8 with a four-colour palette, 24 or 32) whose
// file rows run bottom first, with the pixels given top row first as ARGB.
std::vector<uint8_t> SmallBmp(uint32_t bits, const std::vector<uint32_t>& argb) {
    const uint32_t palette = bits == 8 ? 4 : 0, rowBytes = (2 * bits / 8 + 3) / 4 * 4;
    const uint32_t offset = 54 + 4 * palette;
    std::vector<uint8_t> b(offset);
    auto put32 = [&](size_t at, uint32_t v) { Put16(b, at, v & 0xFFFF), Put16(b, at + 2, v >> 16); };
    b[0] = 'B', b[1] = 'M';
    put32(2, offset + 2 * rowBytes), put32(10, offset), put32(14, 40), put32(18, 2), put32(22, 2);
    Put16(b, 26, 1), Put16(b, 28, bits), put32(34, 2 * rowBytes), put32(46, palette);
    for (uint32_t i = 0; i < palette; ++i) put32(54 + 4 * i, argb[i] & 0xFFFFFF);
    for (int row = 1; row >= 0; --row) {
        for (uint32_t x = 0; x < 2; ++x) {
            const uint32_t index = uint32_t(row) * 2 + x, p = argb[index];
            if (bits == 8) {
                b.push_back(uint8_t(index));
                continue;
            }
            b.push_back(uint8_t(p)), b.push_back(uint8_t(p >> 8)), b.push_back(uint8_t(p >> 16));
            if (bits == 32) b.push_back(uint8_t(p >> 24));
        }
        b.resize(b.size() + (rowBytes - 2 * bits / 8));
    }
    return b;
}

// 24- and 32-bit rows are copied straight, other depths converted first: each
// comes out top row first with its own alpha (opaque where it has none).
TEST(PictureDecoding, EveryDepthGivesItsPixelsTopRowFirst) {
    const std::vector<uint32_t> argb{0x80102030u, 0x40405060u, 0xC0708090u, 0x10A0B0C0u};
    const struct {
        uint32_t bits;
        bool alphaKept;
    } cases[] = {{8, false}, {24, false}, {32, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const DecodedPicture picture = DecodePicture(SmallBmp(c.bits, argb), 0);
        ASSERT_TRUE(picture.decoded);
        EXPECT_EQ(picture.width, 2u);
        EXPECT_EQ(picture.height, 2u);
        std::vector<uint32_t> expected = argb;
        if (!c.alphaKept)
            for (uint32_t& p : expected) p |= 0xFF000000u;
        EXPECT_EQ(picture.pixels, expected);
        EXPECT_EQ(picture.alpha, c.alphaKept);
    }
}

// The size a picture's header declares, without its pixels; nothing for bytes
// that are not a picture or a picture beyond the limits.
TEST(PictureDecoding, TheHeaderTellsThePixelsBeforeTheyAreUnpacked) {
    uint64_t pixels = 0;
    std::vector<uint8_t> bmp = SmallBmp(24, {1, 2, 3, 4});
    Put16(bmp, 18, 300), Put16(bmp, 22, 7);
    EXPECT_TRUE(PicturePixels(bmp, pixels));
    EXPECT_EQ(pixels, 2100u);
    ASSERT_TRUE(PicturePixels(SmallGif(), pixels));
    EXPECT_EQ(pixels, 2u);
    EXPECT_FALSE(PicturePixels(std::vector<uint8_t>{'B', 'M', 0, 1}, pixels));
    Put16(bmp, 18, MaxTextureSide + 1);
    EXPECT_FALSE(PicturePixels(bmp, pixels));
}

}  // namespace
}  // namespace tk::gfx
