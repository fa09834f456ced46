// The characters pass on the recording device: which parts are drawn in
// which order, their depth layers, the flash, a dead actor without a death
// pose, and a held item before the body.

#include "characters_pass_fixture.h"

#include "engine/base/conversions.h"
#include "engine/render/characters_pass.h"
#include "engine/render/drawing_state.h"
#include "engine/world/game_loop.h"
#include "engine/world/lighting.h"
#include "support/recording_host.h"

#include <algorithm>

namespace tk::test {
namespace {

// Runs with lighting off, so that the vertex colours come from the actor alone. The one test about
// light switches it back on.
class CharactersPass : public CharactersPassTest {
protected:
    void SetUp() override {
        CharactersPassTest::SetUp();
        LightingShown = false;
    }

    // An item in equipment area 0 that puts the part's sprite 0 on body 0.
    void EquipClothing(int32_t part) {
        EquipmentAreas.resize(1);
        Items.resize(1);
        // A single entry covers body 0 only, which is the body the fixture's actor wears.
        Items[0].ClothingSprites.resize(1);
        Items[0].ClothingSprites[0].Sprites[size_t(part)] = 0;
        TheActor().Equipment.resize(1);
        TheActor().Equipment[0].ItemIndex = 0;
    }
};

struct HairCase {
    const char* name;
    float facing;
    int32_t hat;  // the actor's own hat part; the fixture has one hat sprite set
    bool itemHat;
    std::vector<std::string> order;
};

// Only the three southern directions put the hair right after the face; for the others it moves
// behind the accessory. A hat index of -1 alone means no hat: 1 and -2 draw nothing either, yet
// still suppress the hair.
TEST_F(CharactersPass, HairGoesAfterTheFaceTowardsTheViewerLastOtherwiseAndNotUnderAHat) {
    const std::vector<HairCase> cases{
        {"south", 1.5707964f, -1, false, {"body", "face", "hair", "accessory"}},
        {"south-east", 0.7853982f, -1, false, {"body", "face", "hair", "accessory"}},
        {"south-west", 2.3561945f, -1, false, {"body", "face", "hair", "accessory"}},
        {"north", -1.5707964f, -1, false, {"body", "face", "accessory", "hair"}},
        {"east", 0, -1, false, {"body", "face", "accessory", "hair"}},
        {"west", 3.1415927f, -1, false, {"body", "face", "accessory", "hair"}},
        {"own hat", 1.5707964f, 0, false, {"body", "face", "hat", "accessory"}},
        {"hat of an item", 1.5707964f, -1, true, {"body", "face", "hat", "accessory"}},
        // A hat index that names no sprite set draws no hat, yet hides the hair.
        {"own hat past the last set", 1.5707964f, 1, false, {"body", "face", "accessory"}},
        {"own hat past the last set, facing away", -1.5707964f, 1, false, {"body", "face", "accessory"}},
        {"own hat -2", 1.5707964f, -2, false, {"body", "face", "accessory"}},
    };
    for (const HairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite(1, 16, 16);
        Sprite(2, 16, 16);
        Sprite(4, 16, 16);
        Sprite(11, 16, 16);
        // Sprite sets the actor's part index to 0, so the case's hat must be written after the
        // calls above. Equipment is cleared as well, or the item hat of one case would carry over
        // into the next.
        TheActor().SpritePartIndex[4] = c.hat;
        TheActor().Equipment.clear();
        if (c.itemHat) EquipClothing(4);
        TheActor().Direction = c.facing;
        Draw();
        EXPECT_EQ(Textures(), c.order);
    }
}

// A size is compared with that of the part drawn just before, not with all sizes seen so far. The
// shoes are 32 x 48 like the body, but follow the 16 x 16 mask and therefore get layer 3 rather
// than sharing layer 1.
TEST_F(CharactersPass, EachNewFrameSizeGoesOneDepthLayerUpAndEqualSizesShareOne) {
    Sprite(1, 16, 16);
    Sprite(3, 16, 16);
    Sprite(5, 32, 48);
    Draw();
    const std::vector<CharacterDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 4u);
    std::vector<std::pair<std::string, int32_t>> layers;
    for (const CharacterDraw& d : draws) layers.emplace_back(d.texture, d.layer);
    const std::vector<std::pair<std::string, int32_t>> expected{{"body", 1}, {"face", 2}, {"mask", 2}, {"shoes", 3}};
    EXPECT_EQ(layers, expected);
    // The recorded value is the far end of the viewport's depth range. Layer n lowers it by 4n /
    // 65535, so exactly 1.0 stands for layer 0.
    EXPECT_EQ(device->CallsNamed("SetViewport").back().floats[1], 1.0f) << "the pass ends on layer 0";
}

struct FlashCase {
    int32_t pulses, time;
    uint32_t colour, glow;
};

// Each pulse lasts the period divided by the count, here 500 ms, and is dark at both ends. The
// case without pulses uses 250 ms, a peak for two pulses, so a flash that wrongly showed would be
// seen.
TEST_F(CharactersPass, FlashPeaksInTheMiddleOfEachPulseAndAFlashOfNoPulsesShowsNothing) {
    // The two alphas differ, so the 0x80 expected at the peak can only come from the flash colour.
    const uint32_t own = 0xFF336699u, flash = 0x80FF0000u;
    // Two pulses in 1000 ms peak at 250 and 750; at the peak the colour is
    // black in the flash's alpha and the glow the flash colour.
    const std::vector<FlashCase> cases{
        {2, 0, own, 0x00000000u},   {2, 250, 0x80000000u, flash}, {2, 500, own, 0x00000000u},
        {2, 750, 0x80000000u, flash}, {0, 250, own, 0x00000000u},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pulses << " pulses at " << c.time << " ms");
        Actor& actor = TheActor();
        actor.SpritePartColor[0] = int32_t(own);
        actor.FlashColor = int32_t(flash);
        actor.FlashCount = c.pulses;
        actor.FlashPeriod = 1000;
        actor.FlashTime = c.time;
        Draw();
        const std::vector<CharacterDraw> draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        for (const WorldVertex& v : draws[0].vertices) {
            EXPECT_EQ(v.diffuse, c.colour);
            EXPECT_EQ(v.specular, c.glow);
        }
    }
}

TEST_F(CharactersPass, DeadActorWithoutADeathPoseLiesFlatTurnedAndCastsNoShadow) {
    // Shadows are switched on, so the missing stencil switches below are due to the lying body and
    // not to the setting.
    GameSettings.DrawShadows = -1;
    TheActor().LifeState = 3;
    Draw();
    const std::vector<CharacterDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<WorldVertex>& v = draws[0].vertices;
    // 32 x 48 lying at height Z + ScaleZ, its centre (92, 200), turned a
    // quarter so that it spans 48 along x and 32 along y.
    for (const WorldVertex& corner : v) EXPECT_EQ(corner.z, 1.0f);
    // The turn goes through floating-point angles, so these edges are compared with a tolerance.
    // The standing body of the next test is not turned and is compared exactly.
    EXPECT_NEAR(Extent(v, &WorldVertex::x, false), 68, 1e-3);
    EXPECT_NEAR(Extent(v, &WorldVertex::x, true), 116, 1e-3);
    EXPECT_NEAR(Extent(v, &WorldVertex::y, false), 184, 1e-3);
    EXPECT_NEAR(Extent(v, &WorldVertex::y, true), 216, 1e-3);
    EXPECT_EQ(draws[0].layer, 8);
    EXPECT_TRUE(StateValues(gfx::RsStencilEnable).empty());
}

TEST_F(CharactersPass, DeadActorWithADeathPoseStandsAndCastsItsShadow) {
    GameSettings.DrawShadows = -1;
    TheActor().LifeState = 3;
    // This grows the body's pose list to 14 entries. Pose 13 is the one a dead actor looks for;
    // without it the actor is laid flat, as in the test above.
    Sprite(0, 32, 48, 13);
    Draw();
    const std::vector<CharacterDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, "body pose 13");
    const std::vector<WorldVertex>& v = draws[0].vertices;
    EXPECT_EQ(Extent(v, &WorldVertex::x, false), 84);
    EXPECT_EQ(Extent(v, &WorldVertex::x, true), 116);
    EXPECT_EQ(Extent(v, &WorldVertex::z, false), 0);
    EXPECT_EQ(Extent(v, &WorldVertex::z, true), 48);
    // The upright picture stands in one plane, 16 south of the actor's Y of 200, and spans X by 16
    // to either side.
    for (const WorldVertex& corner : v) EXPECT_EQ(corner.y, 216);
    EXPECT_EQ(draws[0].layer, 1);
    EXPECT_EQ(StateValues(gfx::RsStencilEnable), (std::vector<uint32_t>{1, 0}));
}

struct HeldCase {
    const char* name;
    int32_t layer, x;
    std::vector<std::string> order;
};

// The item goes in before the part whose turn equals the point's layer: 0 puts it ahead of the
// body, 1 between body and face, 2 behind both. An x of 0 marks the point as unset and the item is
// left out.
TEST_F(CharactersPass, HeldItemIsDrawnAtTheDepthOfItsPointsLayer) {
    const std::vector<HeldCase> cases{
        {"layer 0: before the body", 0, 10, {"item", "body", "face"}},
        {"layer 1: after the body", 1, 10, {"body", "item", "face"}},
        {"layer 2: after the face", 2, 10, {"body", "face", "item"}},
        {"point at x 0 is unset", 0, 0, {"body", "face"}},
    };
    Sprite(1, 16, 16);
    EquipmentAreas.resize(1);
    // The equipment area chooses which of the body frame's holding points is used, so the loop
    // below has to write to index 1.
    EquipmentAreas[0].HoldingPoint = 1;
    Items.resize(1);
    Items[0].HoldingFrames.tgKind = calvix::GraphicPicture;
    Items[0].HoldingFrames.tgTexture = Named("item");
    Items[0].HoldingFramesWidth = 40;
    Items[0].HoldingFramesHeight = 40;
    TheActor().Equipment.resize(1);
    TheActor().Equipment[0].ItemIndex = 0;
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The point is set for every direction, so the result does not depend on which way the
        // actor faces.
        for (SpriteDirection& d : SpriteSets[0][0].Poses[0].Directions)
            d.Frames[0].HoldingPoints[1] = FramePoint{c.x, 0, 20, 0, c.layer};
        Draw();
        EXPECT_EQ(Textures(), c.order);
    }
}

// A vehicle index of -1 means on foot. The blink of the view overrides both the invisible flag and
// riding, so such actors can still be shown highlighted.
TEST_F(CharactersPass, HiddenAndRidingActorsShowOnlyWithTheBlink) {
    struct Case {
        const char* name;
        uint8_t noDraw, nonExistent;
        int32_t vehicle;
        bool blink;
        size_t draws;
    };
    const std::vector<Case> cases{
        {"plain", 0, 0, -1, false, 1},       {"invisible", 1, 0, -1, false, 0},
        {"non-existent", 0, 1, -1, false, 0}, {"riding", 0, 0, 3, false, 0},
        {"riding, blink", 0, 0, 3, true, 1},  {"invisible, blink", 1, 0, -1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheActor().NoDraw = c.noDraw;
        TheActor().NonExistent = c.nonExistent;
        TheActor().InVehicle = c.vehicle;
        view.HighlightBlink = c.blink;
        Draw();
        EXPECT_EQ(Draws().size(), c.draws);
    }
}

// The margin is the largest frame width of all sprites, not the actor's own. At x 1063 the 32 wide
// body covers 1047 to 1079, wholly outside the rectangle, and is still drawn.
TEST_F(CharactersPass, ActorIsCulledAtTheLargestFrameBeyondTheVisibleRectangle) {
    // The largest frame is 64 wide: at 1064 the actor touches the right
    // edge 1000 exactly and is culled, at 1063 it is drawn.
    for (const auto& [x, draws] : std::vector<std::pair<float, size_t>>{{1063, 1}, {1064, 0}, {-1063, 1}, {-1064, 0}}) {
        SCOPED_TRACE(x);
        TheActor().X = x;
        Draw();
        EXPECT_EQ(Draws().size(), draws);
    }
}

struct MirrorCase {
    const char* name;
    float facing;
    uint8_t flip;
    bool mirrored;
};

// The direction's mirror and the actor's flip cancel each other: south-east with both set comes
// out unmirrored. South and north ignore the mask, so there the flip alone decides. A mirrored
// frame shows u 1 at its left edge.
TEST_F(CharactersPass, MirroredDirectionsSwapTheFrameLeftRightButNeverNorthOrSouth) {
    // Every direction's mirror bit is set; the actor's own flip turns it back.
    const std::vector<MirrorCase> cases{
        {"south-east", 0.7853982f, 0, true},  {"south", 1.5707964f, 0, false}, {"north", -1.5707964f, 0, false},
        {"south-east, flipped", 0.7853982f, 1, false}, {"south, flipped", 1.5707964f, 1, true},
    };
    SpriteSets[0][0].Poses[0].MirrorMask = 0xFF;
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        TheActor().Direction = c.facing;
        TheActor().FlipHorizontal = c.flip;
        Draw();
        const std::vector<CharacterDraw> draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        const std::vector<WorldVertex>& v = draws[0].vertices;
        const float left = Extent(v, &WorldVertex::x, false);
        for (const WorldVertex& corner : v) {
            if (corner.x == left) {
                EXPECT_EQ(corner.u, c.mirrored ? 1.0f : 0.0f);
            }
        }
    }
}

// The editor's views: they fade the layers they are not editing.
class TintingHost : public NullEditorViews {
public:
    // Gives every cell the same tint, with only red set, so its effect is visible in a single
    // channel. The cells asked for are kept for the test to check.
    int32_t GetLayerTint(const ViewIdentity&, int32_t x, int32_t y, int32_t z) override {
        cells.push_back({x, y, z});
        return int32_t(0x00FF0000u);
    }
    std::vector<std::array<int32_t, 3>> cells;
};

// For the lit case, 0xFFFF80FF modulated by the light 0xFF808080 gives 0xFF804080, and the tint
// then clears red: 0xFF004080. The unaffected picture takes the light as it is and keeps its red.
// With own colours white replaces the light, so the part colour only loses its red.
TEST_F(CharactersPass, LightModulatesTheAffectedLayerAndIsTheUnaffectedOnesColourAndTheTintClearsOnlyTheFirst) {
    struct Case {
        const char* name;
        uint8_t unlit;
        uint32_t affected, unaffected;
    };
    // The light off the map is the sun's, 0xFF808080.
    const std::vector<Case> cases{
        {"lit", 0, 0xFF004080u, 0xFF808080u},
        {"own colours", 1, 0xFF0080FFu, 0xFFFFFFFFu},
    };
    TintingHost host;
    InstallPort(&EnginePorts::views, &host);
    LightingShown = true;
    Maps[view.Map].SunColor = int32_t(0xFF808080u);
    Sprite(0, 32, 48, 0, true);
    TheActor().SpritePartColor[0] = int32_t(0xFFFF80FFu);
    TheActor().X = 100.5f, TheActor().Y = 65, TheActor().Z = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheActor().DisableLighting = c.unlit;
        Draw();
        const std::vector<CharacterDraw> draws = Draws();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].texture, "body");
        EXPECT_EQ(draws[0].vertices[0].diffuse, c.affected);
        EXPECT_EQ(draws[1].texture, "body unaffected");
        EXPECT_EQ(draws[1].vertices[0].diffuse, c.unaffected);
    }
    // The cell of the rounded position: 100.5 rounds to 100.
    ASSERT_FALSE(host.cells.empty());
    // In steps of 32, x 100 falls in cell 3, y 65 in cell 2 and z 31 still in cell 0.
    EXPECT_EQ(host.cells.back(), (std::array<int32_t, 3>{3, 2, 0}));
}

TEST_F(CharactersPass, JumpingActorStandsOverTheJumpPictureWhilePlaying) {
    SystemTextures[1] = FindTexture(Named("jump"));
    TheActor().LifeState = 1;
    Draw();
    const std::vector<CharacterDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, "jump");
    const std::vector<WorldVertex>& corners = draws[0].vertices;
    const float left = Extent(corners, &WorldVertex::x, false), right = Extent(corners, &WorldVertex::x, true);
    const float low = Extent(corners, &WorldVertex::z, false), high = Extent(corners, &WorldVertex::z, true);
    for (const WorldVertex& corner : corners) EXPECT_EQ(corner.y, 200);
    // 128 square, left at X - 80 + 16, top at Z + 48 + 24, turned by at most
    // pi / 64 within its surface.
    const float slack = 64 * std::sqrt(2.0f) * std::sin(Pi / 64 + Pi / 4) - 64;
    // Turning about the centre leaves the centre in place, so it can be checked whatever the
    // angle: x runs from 36 to 164 and z from -56 to 72 before the turn.
    EXPECT_NEAR((left + right) / 2, 100, 1e-3);
    EXPECT_NEAR((low + high) / 2, 8, 1e-3);
    EXPECT_LE(right - left, 128 + 2 * slack);
    EXPECT_GE(right - left, 128 - 1e-3);
    EXPECT_EQ(Extent(corners, &WorldVertex::u, true), 0.5f);
    EXPECT_EQ(Extent(corners, &WorldVertex::v, true), 0.5f);
    EXPECT_EQ(draws[1].texture, "body");

    PlayingFlag = false;
    Draw();
    EXPECT_EQ(Textures(), std::vector<std::string>{"body"}) << "the editor shows no jump";
}

TEST_F(CharactersPass, EditorPreviewsAgeTheEffectsByTheAnimationClock) {
    PlayingFlag = false;
    TheActor().AttachedEffects.resize(1);
    TheActor().Effects.resize(2);
    // The age is not the raw tick: 3600123 gives 123, so the clock wraps. The case of tick 0 must
    // stay last, because it leaves the ages at 0 for the check made while playing.
    for (const auto& [tick, age] : std::vector<std::pair<int32_t, int32_t>>{{3600123, 123}, {0, 0}}) {
        SCOPED_TRACE(tick);
        LastFrameTick = tick;
        Draw();
        EXPECT_EQ(TheActor().AttachedEffects[0].Elapsed, age);
        EXPECT_EQ(TheActor().Effects[0].Elapsed, age);
        EXPECT_EQ(TheActor().Effects[1].Elapsed, age);
    }
    PlayingFlag = true;
    // A nonzero tick is needed here. If drawing still wrote the ages while playing, the 0 left by
    // the loop would change.
    LastFrameTick = 5000;
    Draw();
    EXPECT_EQ(TheActor().Effects[0].Elapsed, 0) << "while playing the update ages them";
}

TEST_F(CharactersPass, PickingIsOffByDefaultAndLeavesTextureFactorAndDepthTestAlone) {
    // The flag is set so that the test shows it has no influence on the depth test while picking
    // is off.
    TheActor().CursorIgnoreObstructions = 1;
    Draw();
    EXPECT_FALSE(PickingMode);
    EXPECT_TRUE(StateValues(gfx::RsTextureFactor).empty());
    EXPECT_TRUE(StateValues(gfx::RsZEnable).empty());
}

struct FlatCase {
    const char* name;
    uint8_t options;
    float facing;
    float left, right, near, far;
};

// Without a turn the body covers x 100 ± 16 and y 200 ± 24. Facing south turns it by a quarter,
// which swaps the spans to ± 24 and ± 16. Options 20 is 4 for flat plus 16 for a picture per
// direction; the south picture already faces south, so no turn remains.
TEST_F(CharactersPass, FlatBodyLiesOnItsFeetTurnedByTheFacingBeyondItsDrawnDirection) {
    // 32 x 48 about (100, 200); a picture per direction turns only by what
    // the drawn direction leaves (south drawn for south: no turn).
    const std::vector<FlatCase> cases{
        {"facing east", 4, 0, 84, 116, 176, 224},
        {"facing south", 4, 1.5707964f, 76, 124, 184, 216},
        {"facing south, a picture per direction", 20, 1.5707964f, 84, 116, 176, 224},
    };
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteSets[0][0].Options = c.options;
        TheActor().Direction = c.facing;
        Draw();
        const std::vector<CharacterDraw> draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        const std::vector<WorldVertex>& v = draws[0].vertices;
        EXPECT_NEAR(Extent(v, &WorldVertex::x, false), c.left, 1e-3);
        EXPECT_NEAR(Extent(v, &WorldVertex::x, true), c.right, 1e-3);
        EXPECT_NEAR(Extent(v, &WorldVertex::y, false), c.near, 1e-3);
        EXPECT_NEAR(Extent(v, &WorldVertex::y, true), c.far, 1e-3);
        // Like the dead actor without a death pose, a flat body is raised by 1 above the ground
        // and drawn on layer 8.
        for (const WorldVertex& corner : v) EXPECT_EQ(corner.z, 1);
        EXPECT_EQ(draws[0].layer, 8);
    }
}

}  // namespace
}  // namespace tk::test
