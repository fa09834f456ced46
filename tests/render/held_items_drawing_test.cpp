// Held items and sprite overlays on the recording device: a held model puts
// back the shared state it changed, the four-orientation holding picture,
// and the spin of a spinning overlay.

#include "characters_pass_fixture.h"

#include "engine/render/device_setup.h"
#include "engine/world/lighting.h"

#include "platform/gfx/math.h"
#include "platform/gfx/shader.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace tk::test {
namespace {

// One triangle in one plain material.
const char* const TriangleModel =
    "xof 0303txt 0032\n"
    "Mesh {\n 3;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;;\n 1;\n 3;0,1,2;;\n"
    " MeshNormals {\n  1;\n  0.0;0.0;1.0;;\n  1;\n  3;0,0,0;;\n }\n"
    " MeshMaterialList {\n  1;\n  1;\n  0;;\n"
    "  Material {\n   0.5;0.25;0.125;1.0;;\n   8.0;\n   0.1;0.2;0.3;;\n   0.0;0.0;0.5;;\n  }\n }\n}\n";

// Sets up the shortest chain from an actor to a held item: the actor's equipment entry 0 names
// item 0, and equipment area 0 names holding point 0 of the sprite frame. The tests then give item
// 0 a model or a picture, or use the overlay of the same sprite.
class HeldItems : public CharactersPassTest {
protected:
    void SetUp() override {
        CharactersPassTest::SetUp();
        LightingShown = false;
        EquipmentAreas.resize(1);
        EquipmentAreas[0].HoldingPoint = 0;
        Items.resize(1);
        TheActor().Equipment.resize(1);
        TheActor().Equipment[0].ItemIndex = 0;
        HoldAt(FramePoint{10, 0, 20, 0, 1});
    }

    void TearDown() override {
        // The model is unloaded while the library still has its device, then the device is taken
        // from the library, and only then does the base class tear down. This also runs after
        // tests that loaded no model.
        calvix::ModelUnload(Items[0].HoldingFrames);
        calvix::GraphicsInit(nullptr);
        CharactersPassTest::TearDown();
    }

    // Writes the same point into frame 0 of each direction, so turning the actor does not move the
    // item to another holding point.
    void HoldAt(const FramePoint& point) {
        for (SpriteDirection& d : SpriteSets[0][0].Poses[0].Directions) d.Frames[0].HoldingPoints[0] = point;
    }

    // Item 0 holds a picture of 40 x 80, four orientations in rows.
    void HoldPicture() {
        Items[0].HoldingFrames.tgKind = calvix::GraphicPicture;
        Items[0].HoldingFrames.tgTexture = Named("item");
        Items[0].HoldingFramesWidth = 40;
        // Four rows share the height, so one orientation is 80 / 4 = 20 high and the full 40 wide.
        Items[0].HoldingFramesHeight = 80;
    }

    // Returns the first draw with that texture, or null if there is none. The pointer leads into
    // the vector passed in, so callers keep that vector in a local variable for as long as they
    // use the result.
    const CharacterDraw* DrawOf(const std::vector<CharacterDraw>& draws, const std::string& texture) const {
        const auto found =
            std::find_if(draws.begin(), draws.end(), [&](const CharacterDraw& d) { return d.texture == texture; });
        return found == draws.end() ? nullptr : &*found;
    }
};

TEST_F(HeldItems, ModelPutsBackShadersConstantsAndStatesAfterDrawing) {
    const std::array<uint32_t, 5> declaration = {0x20000000, 0x40020000, 0x40020003, 0x40010007, 0xFFFFFFFFu};
    ASSERT_EQ(device->CreateVertexShader(declaration, gfx::AssembleShader(LightingVertexShaderText()).tokens,
                                         LightingVertexShader, 0),
              gfx::Ok);
    ASSERT_EQ(device->CreatePixelShader(gfx::AssembleShader(LightingPixelShaderText()).tokens, LightingPixelShader),
              gfx::Ok);
    ShadersInUse = true;
    view.ShaderConstants = true;
    view.Ambient = {0.25f, 0.5f, 0.75f, 1};
    // The value the pass is using before the item is drawn, and so the one expected on the device
    // afterwards.
    CurrentVertexShader = WorldVertexFormat;
    view.Transform.World = gfx::MatrixScaling(2, 2, 2);
    ASSERT_EQ(calvix::GraphicsInit(RenderDevice.get()), 1);
    Graphic& model = Items[0].HoldingFrames;
    model.tgKind = calvix::GraphicModel;
    model.tgModel.assign(TriangleModel, TriangleModel + std::strlen(TriangleModel));
    // Comes after GraphicsInit, which gives the library its device; a mesh handle other than 0
    // shows that the text was parsed and loaded.
    calvix::ModelLoad(model);
    ASSERT_NE(model.tgMesh, 0u);
    Draw();

    ASSERT_FALSE(device->CallsNamed("DrawIndexedPrimitive").empty()) << "the model was drawn";
    const std::vector<gfx::RecordedCall> pixel = device->CallsNamed("SetPixelShaderConstant");
    // At least two uploads: the model's own constants, then the view's put back over them.
    ASSERT_GE(pixel.size(), 2u);
    // Start register 0 and three registers, which makes 12 floats: the ambient in the first four
    // and ones in the other eight.
    EXPECT_EQ(pixel.back().args, (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(pixel.back().floats, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1, 1, 1}))
        << "the ambient and the diffuse light of the view, not the model's material";
    // The world constants the view uploaded are back: c8 to c11 as it is,
    // c0 to c3 transposed.
    std::vector<gfx::RecordedCall> vertex = device->CallsNamed("SetVertexShaderConstant");
    // Read from the end, because the restoring uploads come last: c8 first, then c0.
    ASSERT_GE(vertex.size(), 4u);
    const std::vector<float> world(view.Transform.World.m.begin(), view.Transform.World.m.end());
    const gfx::Matrix t = gfx::MatrixTranspose(view.Transform.World);
    EXPECT_EQ(vertex.back().args[0], 0u);
    EXPECT_EQ(vertex.back().floats, std::vector<float>(t.m.begin(), t.m.end()));
    EXPECT_EQ(vertex[vertex.size() - 2].args[0], 8u);
    EXPECT_EQ(vertex[vertex.size() - 2].floats, world);
    EXPECT_EQ(RenderDevice->GetVertexShader(), uint32_t(WorldVertexFormat)) << "the pass's shaders are back";
    EXPECT_EQ(RenderDevice->GetPixelShader(), 0u);
    EXPECT_EQ(RenderDevice->GetRenderState(gfx::RsLighting), 0u);
    EXPECT_EQ(RenderDevice->GetRenderState(gfx::RsCullMode), uint32_t(gfx::CullCounterClockwise));
    // While it drew: the lighting shaders and clockwise culling.
    EXPECT_EQ(device->CallsNamed("SetVertexShader").front().args[0], LightingVertexShader);
    EXPECT_EQ(device->CallsNamed("SetPixelShader").front().args[0], LightingPixelShader);
    // The whole list of values set, so culling changes once for the model and once back, with
    // nothing in between.
    EXPECT_EQ(StateValues(gfx::RsCullMode), (std::vector<uint32_t>{gfx::CullClockwise, gfx::CullCounterClockwise}));
}

TEST_F(HeldItems, ModelWithoutShadersIsLitByTheDeviceAndItsWorldTransformGoesBack) {
    ShadersInUse = false;
    CurrentVertexShader = WorldVertexFormat;
    // A scale of 3 differs from the identity, so a world transform that was merely reset would
    // fail the comparison below.
    const gfx::Matrix before = gfx::MatrixScaling(3, 3, 3);
    ASSERT_EQ(RenderDevice->SetTransform(gfx::TransformWorld, before), gfx::Ok);
    ASSERT_EQ(calvix::GraphicsInit(RenderDevice.get()), 1);
    Graphic& model = Items[0].HoldingFrames;
    model.tgKind = calvix::GraphicModel;
    model.tgModel.assign(TriangleModel, TriangleModel + std::strlen(TriangleModel));
    calvix::ModelLoad(model);
    Draw();
    EXPECT_EQ(device->CallsNamed("SetVertexShader").front().args[0], uint32_t(LitVertexFormat));
    // Without the shaders the device does the lighting, so it is switched on for the model and off
    // again after it.
    EXPECT_EQ(StateValues(gfx::RsLighting), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(RenderDevice->GetTransform(gfx::TransformWorld), before);
    EXPECT_EQ(RenderDevice->GetVertexShader(), uint32_t(WorldVertexFormat));
    EXPECT_TRUE(device->CallsNamed("SetVertexShaderConstant").empty());
}

struct RowCase {
    float facing;
    bool turned;  // a quarter
};

TEST_F(HeldItems, FourRowPictureTurnsAQuarterExceptFacingWestOrEast) {
    HoldPicture();
    // West, east, south, north: the held picture stands 40 wide and 20 high
    // when not turned, and the other way round when turned.
    for (const RowCase& c : std::vector<RowCase>{{3.1415927f, false}, {0, false}, {1.5707964f, true}, {-1.5707964f, true}}) {
        SCOPED_TRACE(c.facing);
        TheActor().Direction = c.facing;
        Draw();
        const std::vector<CharacterDraw> draws = Draws();
        const CharacterDraw* item = DrawOf(draws, "item");
        ASSERT_NE(item, nullptr);
        const std::vector<WorldVertex>& v = item->vertices;
        // Largest minus smallest x is the width on the ground plan; a quarter turn swaps it with
        // the extent in z, 40 by 20 becoming 20 by 40.
        EXPECT_NEAR(Extent(v, &WorldVertex::x, true) - Extent(v, &WorldVertex::x, false), c.turned ? 20 : 40, 1e-3);
        EXPECT_NEAR(Extent(v, &WorldVertex::z, true) - Extent(v, &WorldVertex::z, false), c.turned ? 40 : 20, 1e-3);
    }
}

TEST_F(HeldItems, PictureBelowTheGroundIsDarkAndTranslucent) {
    HoldPicture();
    Items[0].HoldingFramesUnlit = 1;
    // The point lies 28 above the feet: at Z -20 the item is above the
    // ground, at Z -40 below it.
    for (const auto& [z, colour] : std::vector<std::pair<float, uint32_t>>{{-20, 0xFFFFFFFFu}, {-40, 0x45000000u}}) {
        SCOPED_TRACE(z);
        TheActor().Z = z;
        Draw();
        const std::vector<CharacterDraw> draws = Draws();
        const CharacterDraw* item = DrawOf(draws, "item");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->vertices[0].diffuse, colour);
    }
}

TEST_F(HeldItems, DeadActorKeepsItsItemOnlyWhileItsDeathAnimationRuns) {
    HoldPicture();
    TheActor().LifeState = 3;
    for (const auto& [left, drawn] : std::vector<std::pair<int32_t, bool>>{{300, true}, {0, false}}) {
        SCOPED_TRACE(left);
        // Life state 3 alone does not hide the item; the time left decides, 300 still showing it
        // and 0 no longer.
        TheActor().DyingTime = left;
        Draw();
        const std::vector<CharacterDraw> draws = Draws();
        EXPECT_EQ(DrawOf(draws, "item") != nullptr, drawn);
    }
}

TEST_F(HeldItems, SpinningOverlaySpeedsUpWithADriverAndSlowsDownWithout) {
    SpriteExtension& overlay = SpriteSets[0][0].Extension;
    overlay.Kind = 2;
    overlay.Picture.tgTexture = Named("rotor");
    overlay.Width = 16, overlay.Height = 16;
    Actor& actor = TheActor();
    FrameElapsed = 100;
    actor.Child = 4;
    // Ten draws of 100 ms each make the 1000 ms named in the message.
    for (int i = 0; i < 10; ++i) Draw();
    EXPECT_NEAR(actor.AnimationRate, 0.06, 1e-9) << "top speed after 1000 ms with a driver";
    actor.Child = -1;
    const double before = actor.AnimationPhase;
    // Another 1000 ms, now with Child at -1: the rate falls from 0.06 to 0.05, which is 0.001 for
    // each draw. The overlay is still turning, so the phase must go on growing.
    for (int i = 0; i < 10; ++i) Draw();
    EXPECT_NEAR(actor.AnimationRate, 0.05, 1e-9) << "0.01 slower after 1000 ms without one";
    EXPECT_GT(actor.AnimationPhase, before);
    const std::vector<CharacterDraw> draws = Draws();
    EXPECT_NE(DrawOf(draws, "rotor"), nullptr);
}

}  // namespace
}  // namespace tk::test
