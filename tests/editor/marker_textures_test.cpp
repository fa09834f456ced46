// The overlays' markers come from the program's pictures, keyed
// transparent, and are let go again.

#include "editor/map/marker_textures.h"

#include "engine/render/direct3d.h"
#include "platform/gfx/recording.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

class Markers : public ::testing::Test {
protected:
    void SetUp() override {
        MarkerTextureGlobals::Reset();
        gfx::PresentParameters parameters;
        parameters.backBufferWidth = 64;
        parameters.backBufferHeight = 64;
        parameters.windowed = 1;
        RenderDevice = std::make_unique<gfx::RecordingDevice>(parameters);
    }
    void TearDown() override {
        MarkerTextureGlobals::Reset();
        RenderDevice.reset();
    }
};

TEST_F(Markers, TheFourAreMadeFromThePicturesAndReleased) {
    LoadMarkerTextures();
    for (const TextureRef& texture : MarkerTextures) {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), 32u);
        EXPECT_EQ(texture->Height(), 32u);
        EXPECT_EQ(texture->LevelCount(), 1u);
        // The corner is the colour key, made fully transparent.
        gfx::LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, locked), gfx::Ok);
        EXPECT_EQ(*reinterpret_cast<const uint32_t*>(locked.bits), 0u);
        // The marker itself, drawn at the middle, is opaque.
        const auto* middle = reinterpret_cast<const uint32_t*>(locked.bits + 16 * locked.pitch) + 16;
        EXPECT_EQ(*middle >> 24, 0xFFu);
        texture->UnlockRect(0);
    }
    ReleaseMarkerTextures();
    for (const TextureRef& texture : MarkerTextures) EXPECT_EQ(texture, nullptr);
}

TEST_F(Markers, WithoutADeviceTheyStayEmpty) {
    RenderDevice.reset();
    LoadMarkerTextures();
    for (const TextureRef& texture : MarkerTextures) EXPECT_EQ(texture, nullptr);
}

}  // namespace
}  // namespace tk
