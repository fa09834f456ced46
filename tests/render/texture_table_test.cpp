/*
 * Checks the table that gives textures numbers, and the ways a number stops naming its texture:
 * dropped directly, released with a graphic or with the fonts, or cleared by a reset. The fixture
 * installs the releaser through which unloading reaches the table, and resets the render globals
 * after each test so that the next one starts with an empty table.
 */
#include "render_fixture.h"

#include "engine/hooks/ports.h"
#include "engine/load/resource_release.h"
#include "engine/model/resources.h"
#include "engine/render/texture_table.h"

#include <set>

namespace tk::test {
namespace {

TextureRef MakeTexture() {
    auto texture = std::make_shared<gfx::MemoryTexture>();
    EXPECT_TRUE(texture->Init(4, 4, 1, gfx::FormatA8R8G8B8));
    return texture;
}

class TextureTableTest : public ::testing::Test {
protected:
    void SetUp() override { InstallPort(&EnginePorts::releaser, &releaser); }
    void TearDown() override { ResetRenderGlobals(); }

    RenderResourceReleaser releaser;
};

TEST_F(TextureTableTest, ANumberNamesItsTextureUntilItIsGivenBack) {
    const TextureRef first = MakeTexture(), second = MakeTexture();
    const calvix::TextureHandle a = AddTexture(first), b = AddTexture(second);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(FindTexture(a), first);
    EXPECT_EQ(FindTexture(b), second);
    EXPECT_EQ(AddTexture(nullptr), 0u) << "no texture, no number";
    EXPECT_EQ(FindTexture(0), nullptr);
    DropTexture(a);
    EXPECT_EQ(FindTexture(a), nullptr);
    EXPECT_EQ(FindTexture(b), second);
    DropTexture(a);  // given back twice: passed over
    EXPECT_EQ(TextureTable.size(), 1u);
}

TEST_F(TextureTableTest, ACopiedGraphicReleasedFirstLeavesTheOtherCopyNothing) {
    std::weak_ptr<gfx::Texture> watched;
    Graphic original;
    original.tgKind = calvix::GraphicPicture;
    {
        // The local reference ends with this block, leaving the table as the only owner. The weak
        // pointer can then show when the texture is really freed.
        const TextureRef texture = MakeTexture();
        watched = texture;
        original.tgTexture = AddTexture(texture);
    }
    // The copy carries the same number and adds no owner, so releasing either one ends the texture
    // for both.
    Graphic copy = original;
    EXPECT_EQ(FindTexture(copy.tgTexture).get(), watched.lock().get());
    UnloadGraphic(copy);
    EXPECT_EQ(copy.tgTexture, 0u);
    EXPECT_TRUE(watched.expired()) << "the installed releaser takes the texture out of the table";
    EXPECT_EQ(FindTexture(original.tgTexture), nullptr);
    UnloadGraphic(original);
    EXPECT_EQ(original.tgTexture, 0u);
    EXPECT_TRUE(TextureTable.empty());
}

TEST_F(TextureTableTest, AFontsTextureGoesWithTheFonts) {
    Fonts.Reset(0);
    Fonts[0].Texture = AddTexture(MakeTexture());
    // Marked as loaded by hand, because no loader has run in this test.
    LoadedResourceKinds = ResourceFonts;
    TerminateResources(ResourceFonts);
    EXPECT_EQ(Fonts[0].Texture, 0u);
    EXPECT_TRUE(TextureTable.empty());
}

TEST_F(TextureTableTest, NumbersAreNotHandedOutAgainAfterAReset) {
    std::set<calvix::TextureHandle> seen;
    for (int round = 0; round < 3; ++round) {
        // The insertion fails on a number seen before. All twelve must differ, so a number kept
        // across a reset cannot name a newer texture.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(seen.insert(AddTexture(MakeTexture())).second);
        RenderGlobals::Reset();
        EXPECT_TRUE(TextureTable.empty());
    }
}

}  // namespace
}  // namespace tk::test
