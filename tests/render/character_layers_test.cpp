/*
 * Draws one actor's portrait with DrawCharacterLayers on a recording device and checks which
 * pictures reached it, in what order and in which colours. SetUp fills the global sprite sets,
 * items and maps, and gives every icon texture a readable name. A test then changes the actor or
 * the sprite sets, draws, and turns the recorded draw calls back into names and colours. The log
 * keeps growing until it is cleared, so a test that draws twice must clear it in between.
 */
#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/render/character_layers.h"
#include "engine/render/texture_table.h"

#include <calvix/calvix.h>

#include <cstring>
#include <map>
#include <string>

namespace tk::test {
namespace {

// These values index the actor's part arrays, an item's sprites and colours, and SpriteSets alike.
// They must match the order of the names listed in SetUp, where entry 8 is "shirt".
enum : int32_t { Body = 0, Hair = 2, Hat = 4, Shoes = 5, Shirt = 8, Arms = 9 };

// A portrait world: per category two sprite sets whose icons are named
// textures ("hair 1 tinted", "hair 1 overlay"), an actor wearing body 0,
// and two items.
class CharacterLayers : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // Inside SetUp this array hides the member map of the same name. Named still writes to the
        // map. The list has twelve entries, so SpriteCategoryCount must not exceed twelve.
        const char* names[] = {"body", "face", "hair", "mask",  "hat",  "shoes",
                               "pants", "belt", "shirt", "arms", "sleeves", "accessory"};
        for (int32_t c = 0; c < SpriteCategoryCount; ++c) {
            SpriteSets[size_t(c)].resize(2);
            for (int32_t i = 0; i < 2; ++i)
                for (int layer = 0; layer < 2; ++layer)
                    SpriteSets[size_t(c)][size_t(i)].FaceGraphics[size_t(layer)].tgTexture = Named(
                        std::string(names[c]) + " " + std::to_string(i) + (layer == 0 ? " tinted" : " overlay"));
        }
        // Item 0: for body 0 a second hair and shoes; item 1: a hat for body 0, a shirt for body 1.
        Items.resize(2);
        Items[0].ClothingSprites.resize(2);
        Items[0].ClothingSprites[0].Sprites[Hair] = 1;
        Items[0].ClothingSprites[0].Sprites[Shoes] = 0;
        // Body and arms are filled in on purpose: the expected lists contain no "body 1" or "arms
        // 1", which shows that items are ignored in these two categories.
        Items[0].ClothingSprites[0].Sprites[Body] = 1;
        Items[0].ClothingSprites[0].Sprites[Arms] = 1;
        Items[0].ClothingColors[Hair] = int32_t(0xFF00FF00u);
        Items[0].ClothingColors[Shoes] = int32_t(0xFF0000FFu);
        Items[1].ClothingSprites.resize(2);
        Items[1].ClothingSprites[0].Sprites[Hat] = 1;
        // The outer index is the wearer's body sprite. The actor wears body 0, so this shirt must
        // never add a second pair of shirt layers.
        Items[1].ClothingSprites[1].Sprites[Shirt] = 1;

        Actor actor;
        actor.SpritePartIndex[Body] = 0;
        actor.SpritePartIndex[Hair] = 0;
        actor.SpritePartIndex[Shirt] = 1;
        actor.SpritePartColor[Body] = int32_t(0xFF808080u);
        actor.SpritePartColor[Hair] = int32_t(0xFFFF0000u);
        actor.SpritePartColor[Shirt] = int32_t(0x80FFFFFFu);
        actor.Specular = int32_t(0x00102030u);
        actor.Equipment.resize(3);
        GameMap map;
        map.Actors = {actor};
        mapIndex = Maps.Append(std::move(map));
    }

    calvix::TextureHandle Named(const std::string& name) {
        auto texture = std::make_shared<gfx::MemoryTexture>();
        EXPECT_TRUE(texture->Init(2, 2, 1, gfx::FormatA8R8G8B8));
        // The address is recorded before the pointer is moved into the texture table, because
        // afterwards `texture` may no longer hold it.
        names[texture.get()] = name;
        return AddTexture(std::move(texture));
    }

    Actor& TheActor() { return Maps[mapIndex].Actors[0]; }

    struct Drawn {
        std::string texture;
        uint32_t colour, specular;
        bool operator==(const Drawn&) const = default;
    };

    std::vector<Drawn> Layers() const {
        std::vector<Drawn> drawn;
        for (const gfx::RecordedCall& call : device->CallsNamed("DrawPrimitiveUP")) {
            // Only the first corner is decoded, so the colours compared are those of one vertex
            // per draw.
            ScreenVertex v;
            std::memcpy(&v, call.data.data(), sizeof v);
            const auto name = names.find(static_cast<const gfx::Texture*>(call.object));
            // A texture that Named did not register shows up as "?", so an unexpected draw fails
            // the comparison instead of going unnoticed.
            drawn.push_back({name == names.end() ? "?" : name->second, v.diffuse, v.specular});
        }
        return drawn;
    }

    std::vector<std::string> Textures() const {
        std::vector<std::string> textures;
        for (const Drawn& d : Layers()) textures.push_back(d.texture);
        return textures;
    }

    std::map<const gfx::Texture*, std::string> names;
    int32_t mapIndex = -1;
};

// Within a category the actor's own layers come before the item's, and only then does the next
// category start. Own layers carry the actor's specular colour, while the item's take
// ClothingColors and a specular of 0.
TEST_F(CharacterLayers, OwnPartsThenEachAreasItemsPerCategoryFromTheBodyUp) {
    TheActor().Equipment[1].ItemIndex = 0;
    DrawCharacterLayers(mapIndex, 0, 10.25f, 4, 20, 24, -1);
    // Items add nothing for body and arms; item 0 adds hair 1 and shoes 0.
    EXPECT_EQ(Textures(), (std::vector<std::string>{"body 0 tinted", "body 0 overlay", "hair 0 tinted", "hair 0 overlay",
                                                    "hair 1 tinted", "hair 1 overlay", "shoes 0 tinted",
                                                    "shoes 0 overlay", "shirt 1 tinted", "shirt 1 overlay"}));
    const std::vector<Drawn> layers = Layers();
    EXPECT_EQ(layers[0], (Drawn{"body 0 tinted", 0xFF808080u, 0x00102030u}));
    EXPECT_EQ(layers[1], (Drawn{"body 0 overlay", 0xFFFFFFFFu, 0x00102030u}));
    EXPECT_EQ(layers[4], (Drawn{"hair 1 tinted", 0xFF00FF00u, 0}));
    EXPECT_EQ(layers[6], (Drawn{"shoes 0 tinted", 0xFF0000FFu, 0}));
    EXPECT_EQ(layers[8], (Drawn{"shirt 1 tinted", 0x80FFFFFFu, 0x00102030u}));
    // The whole rectangle, snapped to whole pixels, with the whole picture.
    const auto v = LastVertices<ScreenVertex>();
    ASSERT_EQ(v.size(), 4u);
    // Vertex 1 is the top left corner and vertex 2 the bottom right. The left edge 10.25 goes down
    // to 10 and the right edge 30.25 up to 31, each less half a pixel: 9.5 and 30.5. The whole
    // numbers 4 and 28 give 3.5 and 27.5.
    EXPECT_EQ((std::array{v[1].x, v[1].y, v[1].u, v[1].v}), (std::array{9.5f, 3.5f, 0.0f, 0.0f}));
    EXPECT_EQ((std::array{v[2].x, v[2].y, v[2].u, v[2].v}), (std::array{30.5f, 27.5f, 1.0f, 1.0f}));
}

// Hair precedes hats in the drawing order, so the hat must be known before the hair is reached.
// The item's hair stays even though its area comes after the hat's.
TEST_F(CharacterLayers, AHatFromAnItemHidesTheOwnHairButNotTheItemsHair) {
    TheActor().Equipment[0].ItemIndex = 1;
    TheActor().Equipment[2].ItemIndex = 0;
    DrawCharacterLayers(mapIndex, 0, 0, 0, 16, 16, -1);
    EXPECT_EQ(Textures(), (std::vector<std::string>{"body 0 tinted", "body 0 overlay", "hair 1 tinted", "hair 1 overlay",
                                                    "hat 1 tinted", "hat 1 overlay", "shoes 0 tinted",
                                                    "shoes 0 overlay", "shirt 1 tinted", "shirt 1 overlay"}));
}

TEST_F(CharacterLayers, AnOwnHatHidesTheOwnHair) {
    TheActor().SpritePartIndex[Hat] = 0;
    DrawCharacterLayers(mapIndex, 0, 0, 0, 16, 16, -1);
    EXPECT_EQ(Textures(), (std::vector<std::string>{"body 0 tinted", "body 0 overlay", "hat 0 tinted", "hat 0 overlay",
                                                    "shirt 1 tinted", "shirt 1 overlay"}));
}

// Clothing is looked up by body sprite, so with body -1 there is no entry to take. The actor's own
// hair and shirt do not depend on it.
TEST_F(CharacterLayers, WithoutABodyItemsAddNothing) {
    TheActor().SpritePartIndex[Body] = -1;
    TheActor().Equipment[0].ItemIndex = 0;
    DrawCharacterLayers(mapIndex, 0, 0, 0, 16, 16, -1);
    EXPECT_EQ(Textures(),
              (std::vector<std::string>{"hair 0 tinted", "hair 0 overlay", "shirt 1 tinted", "shirt 1 overlay"}));
}

TEST_F(CharacterLayers, ThePortraitColourTintsTheIconAndColoursTheOverlay) {
    TheActor().SpritePartIndex[Hair] = -1;
    TheActor().SpritePartIndex[Shirt] = -1;
    // Missing pictures are passed over: body 0 keeps only its tinted icon.
    SpriteSets[Body][0].FaceGraphics[1].tgTexture = 0;
    const int32_t portrait = int32_t(0xC0FF8000u);
    DrawCharacterLayers(mapIndex, 0, 0, 0, 16, 16, portrait);
    EXPECT_EQ(Layers(), (std::vector<Drawn>{{"body 0 tinted", uint32_t(calvix::ColorModulate(int32_t(0xFF808080u),
                                                                                               portrait)),
                                             0x00102030u}}));
    device->ClearCalls();
    SpriteSets[Body][0].FaceGraphics[0].tgTexture = 0;
    SpriteSets[Body][0].FaceGraphics[1].tgTexture = Named("body 0 second overlay");
    DrawCharacterLayers(mapIndex, 0, 0, 0, 16, 16, portrait);
    // The overlay has no part colour of its own, so it takes the portrait colour unchanged, where
    // the tinted icon above was modulated by it.
    EXPECT_EQ(Layers(), (std::vector<Drawn>{{"body 0 second overlay", uint32_t(portrait), 0x00102030u}}));
}

TEST_F(CharacterLayers, AnActorTheMapDoesNotHoldDrawsNothing) {
    DrawCharacterLayers(mapIndex, 1, 0, 0, 16, 16, -1);
    DrawCharacterLayers(mapIndex + 1, 0, 0, 0, 16, 16, -1);
    // The whole log is checked, not just the draws: neither an actor index past the end nor a map
    // index past the end may even set a state.
    EXPECT_TRUE(device->Calls().empty());
}

}  // namespace
}  // namespace tk::test
