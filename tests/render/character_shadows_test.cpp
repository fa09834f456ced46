// Part shadows and actor effects of the characters pass on the recording
// device: when shadows are drawn, the stencil around each, where a shadow
// lies, and the ground copies of attached effects.

#include "characters_pass_fixture.h"

#include "engine/render/effect_drawing.h"
#include "engine/world/lighting.h"

#include <algorithm>

namespace tk::test {
namespace {

class CharacterShadows : public CharactersPassTest {
protected:
    void SetUp() override {
        CharactersPassTest::SetUp();
        LightingShown = false;
        GameSettings.DrawShadows = -1;
        TheActor().ShadowColor = int32_t(0x40000000u);
        TheActor().ShadowSpecular = int32_t(0x00050505u);
    }

    // Effect 0: one 16 x 16 world quad named "effect".
    void MakeEffect() {
        EffectFrame frame;
        frame.Picture.tgKind = calvix::GraphicPicture;
        frame.Picture.tgTexture = Named("effect");
        frame.Width = 16, frame.Height = 16;
        frame.TilesPerRow = 1, frame.TilesPerColumn = 1, frame.FrameCount = 1, frame.FrameDuration = 100;
        frame.Mode = EffectWorldQuad;
        Effects.resize(1);
        Effects[0].Graphics = {frame};
        Effects[0].Timeline = {{EffectKey{}}};
    }

    static EffectInstance Instance(uint8_t shadow) {
        EffectInstance instance;
        instance.EffectIndex = 0;
        instance.Color = int32_t(0xFF112233u);
        instance.Specular = int32_t(0x00010203u);
        instance.ShadowColor = int32_t(0x30000000u);
        instance.ShadowSpecular = int32_t(0x00040506u);
        instance.Shadow = shadow;
        return instance;
    }
};

TEST_F(CharacterShadows, PartShadowsAreDrawnOnlyWhenObjectShadowsAreMinusOne) {
    for (const auto& [setting, shadows] : std::vector<std::pair<int16_t, size_t>>{{0, 0}, {1, 0}, {-1, 1}}) {
        SCOPED_TRACE(setting);
        GameSettings.DrawShadows = setting;
        Draw();
        EXPECT_EQ(Draws().size(), 1 + shadows);
        EXPECT_EQ(StateValues(gfx::RsStencilEnable).size(), 2 * shadows);
    }
}

TEST_F(CharacterShadows, ActorWithoutItsShadowCastsNone) {
    TheActor().Shadow = 0;
    Draw();
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_TRUE(StateValues(gfx::RsStencilEnable).empty());
}

TEST_F(CharacterShadows, EachShadowIsDrawnOnLayerThreeInsideItsOwnStencilPair) {
    Sprite(1, 16, 16, 0, true);
    Draw();
    // The log as the device saw it: the stencil switches and the draws.
    std::vector<std::string> log;
    WalkCalls([&](const CharacterDraw& d) { log.push_back(d.texture + " @" + std::to_string(d.layer)); },
              [&](const gfx::RecordedCall& call) {
                  if (call.name == "SetRenderState" && call.args[0] == gfx::RsStencilEnable)
                      log.push_back(call.args[1] != 0 ? "stencil on" : "stencil off");
              });
    const std::vector<std::string> expected{
        "body @1",      "stencil on",         "body @3", "stencil off",
        "face @2",      "face unaffected @2", "stencil on", "face @3",
        "face unaffected @3", "stencil off",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(CharacterShadows, StandingShadowLiesOnTheGroundInFrontShrunkByHeight) {
    // At Z 150 the 32 x 48 body's shadow shrinks by (1 - 150 / 300) x 12 = 6
    // on each side; it lies Z / 2 further south, past the set's shadow
    // distance (32), mirrored top-bottom.
    TheActor().Z = 150;
    Draw();
    const std::vector<CharacterDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    const std::vector<WorldVertex>& v = draws[1].vertices;
    const float near = Extent(v, &WorldVertex::y, false);
    for (const WorldVertex& corner : v) {
        EXPECT_EQ(corner.z, 0);
        EXPECT_EQ(corner.diffuse, 0x40000000u);
        EXPECT_EQ(corner.specular, 0x00050505u);
        // The first texture row lies at the far edge.
        EXPECT_EQ(corner.v, corner.y == near ? 1.0f : 0.0f);
    }
    EXPECT_EQ(Extent(v, &WorldVertex::x, false), 90);
    EXPECT_EQ(Extent(v, &WorldVertex::x, true), 110);
    EXPECT_EQ(near, 294);
    EXPECT_EQ(Extent(v, &WorldVertex::y, true), 306);
}

struct ShadowForm {
    const char* name;
    bool flatBody, noBody;
    float left, right, near, far;
    float nearV;  // the texture row at the near edge
};

TEST_F(CharacterShadows, FlatSpriteCastsItsOwnOutlineAndASpriteWithoutBodyItsPictureSquashed) {
    // At Z 0 nothing shrinks. A flat 32 x 48 body's shadow reaches its set's
    // shadow distance (32) further south, unflipped; a lone 16 x 16 face lies
    // half height in front of its feet, flipped.
    const std::vector<ShadowForm> forms{
        {"flat body", true, false, 84, 116, 176, 256, 0},
        {"no body", false, true, 92, 108, 184, 192, 1},
    };
    for (const ShadowForm& form : forms) {
        SCOPED_TRACE(form.name);
        SpriteSets[0][0].Options = form.flatBody ? 4 : 0;
        SpriteSets[0][0].ShadowDistance = 32;
        TheActor().Direction = 0;
        if (form.noBody) {
            Sprite(1, 16, 16);
            TheActor().SpritePartIndex[0] = -1;
        }
        Draw();
        const std::vector<CharacterDraw> draws = Draws();
        ASSERT_EQ(draws.size(), 2u);
        const std::vector<WorldVertex>& v = draws[1].vertices;
        const float near = Extent(v, &WorldVertex::y, false);
        EXPECT_EQ(Extent(v, &WorldVertex::x, false), form.left);
        EXPECT_EQ(Extent(v, &WorldVertex::x, true), form.right);
        EXPECT_EQ(near, form.near);
        EXPECT_EQ(Extent(v, &WorldVertex::y, true), form.far);
        for (const WorldVertex& corner : v) {
            if (corner.y == near) {
                EXPECT_EQ(corner.v, form.nearV);
            }
        }
    }
}

TEST_F(CharacterShadows, EffectWithItsShadowSetGetsAnUnlitGroundCopyInItsShadowColours) {
    MakeEffect();
    GameSettings.DrawShadows = 0;  // the copies follow the instance alone
    TheActor().Z = 10;
    TheActor().AttachedEffects = {Instance(1), Instance(0)};
    Draw();
    std::vector<CharacterDraw> effects;
    for (const CharacterDraw& d : Draws())
        if (d.texture == "effect") effects.push_back(d);
    ASSERT_EQ(effects.size(), 3u);
    const auto colours = [](const CharacterDraw& d) {
        return std::tuple{d.vertices[0].diffuse, d.vertices[0].specular, d.vertices[0].z};
    };
    EXPECT_EQ(colours(effects[0]), std::tuple(0xFF112233u, 0x00010203u, 10.0f));
    EXPECT_EQ(colours(effects[1]), std::tuple(0x30000000u, 0x00040506u, 0.0f)) << "the ground copy";
    EXPECT_EQ(colours(effects[2]), std::tuple(0xFF112233u, 0x00010203u, 10.0f)) << "no copy without its shadow";
}

TEST_F(CharacterShadows, AppearanceEffectsFollowTheAttachedOnes) {
    MakeEffect();
    TheActor().AttachedEffects = {Instance(0)};
    TheActor().Effects = {Instance(0)};
    TheActor().Effects[0].Color = int32_t(0xFF445566u);
    TheActor().Effects.push_back(Instance(0));
    TheActor().Effects[1].EffectIndex = -1;
    Draw();
    std::vector<uint32_t> colours;
    for (const CharacterDraw& d : Draws())
        if (d.texture == "effect") colours.push_back(d.vertices[0].diffuse);
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF112233u, 0xFF445566u}));
}

}  // namespace
}  // namespace tk::test
