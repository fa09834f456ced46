// The logo drawn at build time is a picture of the size the loading screen
// draws, with something drawn on it.

#include "player/player_logo.h"

#include "platform/gfx/texture_loader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tk {
namespace {

TEST(PlayerLogoTest, DecodesTo512By256WithOpaqueShapesOnAClearGround) {
    const Bytes png = PlayerLogoPicture();
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool hasAlpha = false;
    ASSERT_TRUE(gfx::DecodePicture(png, 0xFFFF00FFu, width, height, pixels, &hasAlpha));
    EXPECT_EQ(width, 512u);
    EXPECT_EQ(height, 256u);
    ASSERT_EQ(pixels.size(), size_t(512 * 256));
    EXPECT_TRUE(hasAlpha);
    // The corners stay clear around the rounded panel; its middle is opaque.
    EXPECT_EQ(pixels[0] >> 24, 0u);
    EXPECT_EQ(pixels[511] >> 24, 0u);
    EXPECT_EQ(pixels[128 * 512 + 256] >> 24, 0xFFu);
    // More than a flat fill: the emblem and the bars differ from the ground.
    EXPECT_NE(pixels[128 * 512 + 128], pixels[40 * 512 + 256]);
    EXPECT_NE(pixels[90 * 512 + 300], pixels[40 * 512 + 256]);
}

}  // namespace
}  // namespace tk
