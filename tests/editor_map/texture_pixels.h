#pragma once

// The editor's texture settings as its callers pass them, and a texture's
// pixels read back for the loaders' tests.

#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace tk::test {

constexpr uint32_t MagentaKey = 0xFFFF00FFu;
constexpr int32_t ArgbFormat = 21, PointFilter = 2;

// Level 0's 32-bit pixels as ARGB, top line first.
inline std::vector<uint32_t> TexturePixels(gfx::Texture& texture) {
    gfx::LockedRect locked;
    EXPECT_EQ(texture.LockRect(0, locked), gfx::Ok);
    std::vector<uint32_t> pixels;
    if (!locked.bits) return pixels;
    for (uint32_t y = 0; y < texture.Height(); ++y)
        for (uint32_t x = 0; x < texture.Width(); ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, locked.bits + size_t(y) * size_t(locked.pitch) + size_t(x) * 4, 4);
            pixels.push_back(pixel);
        }
    texture.UnlockRect(0);
    return pixels;
}

}  // namespace tk::test
