/*
 * Loads pictures from the program's resources by name and type and checks size, format, colour
 * keying and failed lookups. Pixels are read back through PixelAt, and the last check drops the
 * global RenderDevice, without which loading yields an empty reference.
 */
#include "editor/map/editor_textures.h"

#include "editor_map/texture_pixels.h"
#include "render/render_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tk {
namespace {

using test::ArgbFormat, test::MagentaKey, test::PointFilter;

using EditorTextureResources = test::RecordedDrawing;

uint32_t PixelAt(gfx::Texture& texture, uint32_t x, uint32_t y) {
    // Pixels lie row by row: in the 8 wide tick, (3, 7) is index 7 * 8 + 3 = 59.
    return test::TexturePixels(texture)[size_t(y) * texture.Width() + x];
}

TEST_F(EditorTextureResources, TheTickBitmapHasItsMagentaKeyedOut) {
    const TextureRef tick =
        LoadResourceTexture(QStringLiteral("TICK"), 0, 0, MagentaKey, ArgbFormat, PointFilter, 1, PointFilter);
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->Width(), 8u);
    EXPECT_EQ(tick->Height(), 8u);
    EXPECT_EQ(tick->GetFormat(), uint32_t(ArgbFormat));
    // A white wedge narrowing downwards on magenta.
    EXPECT_EQ(PixelAt(*tick, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*tick, 0, 7), 0u);
    EXPECT_EQ(PixelAt(*tick, 3, 7), 0xFFFFFFFFu);

    // A colour key of 0 turns keying off, so the magenta stays. Point filtering matters here,
    // since blending while stretching 8 x 8 to 16 x 4 could mix white into it.
    const TextureRef unkeyed =
        LoadResourceTexture(QStringLiteral("TICK"), 16, 4, 0, ArgbFormat, PointFilter, 1, PointFilter);
    ASSERT_TRUE(unkeyed);
    EXPECT_EQ(unkeyed->Width(), 16u);
    EXPECT_EQ(unkeyed->Height(), 4u);
    EXPECT_EQ(PixelAt(*unkeyed, 0, 3), MagentaKey);
}

TEST_F(EditorTextureResources, APictureIsFoundOnlyUnderItsType) {
    const struct {
        const char* name;
        const char* type;
        bool found;
    } cases[] = {
        {"FOLDER", "CUSTOM", true},  {"SCRIPTBG", "custom", true},
        {"node", "CUSTOM", true},    {"ROTATION", "BITMAP", true},
        {"FOLDER", "BITMAP", false}, {"TICK", "CUSTOM", false},
        {"ARROWS", "CUSTOM", false}, {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(LoadResourceTextureOfType(QLatin1String(c.name), QLatin1String(c.type), 0, 0, MagentaKey,
                                                 ArgbFormat, PointFilter, 1, PointFilter)),
                  c.found)
            << c.name << " " << c.type;
    // The loader without a type looks among the bitmaps: TICK, absent under CUSTOM, loads through
    // it, while NODE does not.
    EXPECT_FALSE(
        LoadResourceTexture(QStringLiteral("NODE"), 0, 0, MagentaKey, ArgbFormat, PointFilter, 1, PointFilter));

    RenderDevice.reset();
    EXPECT_FALSE(
        LoadResourceTexture(QStringLiteral("TICK"), 0, 0, MagentaKey, ArgbFormat, PointFilter, 1, PointFilter));
}

}  // namespace
}  // namespace tk
