#include "editor/map/editor_textures.h"

#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "platform/gfx/recording.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tk {
namespace {

constexpr uint32_t Magenta = 0xFFFF00FFu;
constexpr int32_t Argb = 21, Point = 2;

class EditorTextureResources : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::PresentParameters p;
        p.backBufferWidth = 64, p.backBufferHeight = 64, p.windowed = 1;
        RenderDevice = std::make_unique<gfx::RecordingDevice>(p);
    }
    void TearDown() override { RenderGlobals::ResetAll(); }

    static uint32_t PixelAt(gfx::Texture& texture, uint32_t x, uint32_t y) {
        gfx::LockedRect locked;
        EXPECT_EQ(texture.LockRect(0, locked), gfx::Ok);
        uint32_t pixel = 0;
        std::memcpy(&pixel, locked.bits + size_t(y) * size_t(locked.pitch) + x * 4, 4);
        texture.UnlockRect(0);
        return pixel;
    }
};

TEST_F(EditorTextureResources, TheTickBitmapHasItsMagentaKeyedOut) {
    const TextureRef tick = LoadResourceTexture(QStringLiteral("TICK"), 0, 0, Magenta, Argb, Point, 1, Point);
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->Width(), 8u);
    EXPECT_EQ(tick->Height(), 8u);
    EXPECT_EQ(tick->GetFormat(), uint32_t(Argb));
    // A white wedge narrowing downwards on magenta.
    EXPECT_EQ(PixelAt(*tick, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*tick, 0, 7), 0u);
    EXPECT_EQ(PixelAt(*tick, 3, 7), 0xFFFFFFFFu);

    const TextureRef unkeyed = LoadResourceTexture(QStringLiteral("TICK"), 16, 4, 0, Argb, Point, 1, Point);
    ASSERT_TRUE(unkeyed);
    EXPECT_EQ(unkeyed->Width(), 16u);
    EXPECT_EQ(unkeyed->Height(), 4u);
    EXPECT_EQ(PixelAt(*unkeyed, 0, 3), Magenta);
}

TEST_F(EditorTextureResources, APictureIsFoundOnlyUnderItsType) {
    const struct {
        const char* name;
        const char* type;
        bool found;
    } cases[] = {
        {"FOLDER", "CUSTOM", true}, {"SCRIPTBG", "custom", true}, {"node", "CUSTOM", true},
        {"ROTATION", "BITMAP", true}, {"FOLDER", "BITMAP", false}, {"TICK", "CUSTOM", false},
        {"ARROWS", "CUSTOM", false}, {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(LoadResourceTextureOfType(QLatin1String(c.name), QLatin1String(c.type), 0, 0, Magenta, Argb,
                                                 Point, 1, Point)),
                  c.found)
            << c.name << " " << c.type;
    EXPECT_FALSE(LoadResourceTexture(QStringLiteral("NODE"), 0, 0, Magenta, Argb, Point, 1, Point));

    RenderDevice.reset();
    EXPECT_FALSE(LoadResourceTexture(QStringLiteral("TICK"), 0, 0, Magenta, Argb, Point, 1, Point));
}

}  // namespace
}  // namespace tk
