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

}  // namespace
}  // namespace tk::gfx
