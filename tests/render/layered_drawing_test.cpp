// What the drawers put on the screen through the OpenGL device, offscreen:
// a floor quarter in its light-grid colours, a character's sprite and an
// effect blended over it, each pixel compared with the colour worked out
// from the textures, the grid, the tints and the blend.

#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/character_layers.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/floor_drawing.h"
#include "engine/render/texture_table.h"
#include "engine/world/lighting.h"

#include "platform/gfx/math.h"
#include "platform/gfx/opengl.h"

#include <array>
#include <cmath>

namespace tk::test {
namespace {

constexpr uint32_t Pixels = 64;
// Two pixels to the unit: the screen shows world x and y 0 to 32.
constexpr double PixelsPerUnit = 2;

struct Rgba {
    double r, g, b, a;
};

Rgba Channels(uint32_t argb) {
    return {double(argb >> 16 & 0xFF), double(argb >> 8 & 0xFF), double(argb & 0xFF), double(argb >> 24)};
}

// A picture's texel of piece (column, row) of the 8 x 8 grid.
uint32_t PieceTexel(uint32_t column, uint32_t row) {
    return 0xFF000000u | (0x30 + 0x18 * column) << 16 | (0xF0 - 0x14 * row) << 8 | 0xA0u;
}

// The light at grid point (i, j) of the one cell, affine in i and j so that
// the colours the quad's triangles interpolate are the grid's own.
Rgba GridLight(double i, double j) { return {60 + 120 * i, 40 + 160 * j, 200, 255}; }

uint32_t Pack(const Rgba& c) {
    return uint32_t(std::lround(c.a)) << 24 | uint32_t(std::lround(c.r)) << 16 | uint32_t(std::lround(c.g)) << 8 |
           uint32_t(std::lround(c.b));
}

class LayeredDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartHeadlessRenderer(Pixels, Pixels));
        device = RenderDevice.get();
        // The pass's states that matter here: no lighting, no depth test,
        // blending by source alpha, the texture modulated by the colour.
        device->SetRenderState(gfx::RsLighting, 0);
        device->SetRenderState(gfx::RsZEnable, 0);
        device->SetRenderState(gfx::RsAlphaBlendEnable, 1);
        device->SetRenderState(gfx::RsSrcBlend, gfx::BlendSrcAlpha);
        device->SetRenderState(gfx::RsDestBlend, gfx::BlendInvSrcAlpha);
        device->SetTextureStageState(0, gfx::TssColorOp, gfx::TopModulate);
        device->SetTextureStageState(0, gfx::TssAlphaOp, gfx::TopModulate);
        device->SetTextureStageState(0, gfx::TssMinFilter, gfx::FilterPoint);
        device->SetTextureStageState(0, gfx::TssMagFilter, gfx::FilterPoint);
        device->SetTransform(gfx::TransformWorld, gfx::MatrixIdentity());
        device->SetTransform(gfx::TransformView, gfx::MatrixIdentity());
        device->SetTransform(gfx::TransformProjection, gfx::MatrixOrthoOffCenterLH(0, 32, 32, 0, -100, 100));
        ASSERT_EQ(device->SetVertexShader(WorldVertexFormat), gfx::Ok);
        ASSERT_EQ(device->SetPixelShader(0), gfx::Ok);
        // The game's stable lighting: tiles in their corner colours.
        GameSettings.LegacyStableLighting = -1;
        ASSERT_EQ(device->Clear(gfx::ClearTarget | gfx::ClearZBuffer, 0xFF000000u, 1, 0), gfx::Ok);
        ASSERT_EQ(device->BeginScene(), gfx::Ok);
    }
    void TearDown() override { ResetRenderGlobals(); }

    gfx::Image Read() {
        device->EndScene();
        gfx::Image image;
        EXPECT_EQ(device->ReadBackBuffer(image), gfx::Ok);
        return image;
    }

    // The one-cell map and the bound terraformation picture, 16 x 16 texels
    // (two by two to a piece).
    void DrawFloorQuarter(int32_t quarter, uint8_t piece) {
        ASSERT_EQ(device->SetVertexShader(WorldVertexFormat), gfx::Ok);
        GameMap map;
        map.UpperX = 0, map.UpperY = 0, map.UpperZ = 0;
        map.LightGrid.assign(4, 0);
        for (int32_t j = 0; j < 2; ++j)
            for (int32_t i = 0; i < 2; ++i)
                map.LightGrid[LightPointIndex(map, i, j, 0)] = int32_t(Pack(GridLight(i, j)));
        mapIndex = Maps.Append(std::move(map));
        gfx::LockedRect locked;
        std::shared_ptr<gfx::Texture> picture;
        ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, gfx::FormatA8R8G8B8, gfx::PoolManaged, picture), gfx::Ok);
        ASSERT_EQ(picture->LockRect(0, locked), gfx::Ok);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x) {
                const uint32_t texel = PieceTexel(x / 2, y / 2);
                std::memcpy(locked.bits + y * uint32_t(locked.pitch) + x * 4, &texel, 4);
            }
        ASSERT_EQ(picture->UnlockRect(0), gfx::Ok);
        ASSERT_EQ(device->SetTexture(0, picture), gfx::Ok);
        DrawLitFloorTile(mapIndex, 0, 0, 0, 0, quarter, piece, false);
    }

    // The quarter's colour at a pixel's centre: its piece's texel modulated
    // by the grid's light there.
    static Rgba FloorAt(uint32_t px, uint32_t py, uint32_t pieceColumn, uint32_t pieceRow) {
        const Rgba texel = Channels(PieceTexel(pieceColumn, pieceRow));
        const Rgba light = GridLight((px + 0.5) / PixelsPerUnit / 32, (py + 0.5) / PixelsPerUnit / 32);
        return {texel.r * light.r / 255, texel.g * light.g / 255, texel.b * light.b / 255, 255};
    }

    // A texture of one colour.
    std::shared_ptr<gfx::Texture> Plain(uint32_t argb) {
        std::shared_ptr<gfx::Texture> texture;
        EXPECT_EQ(device->CreateTexture(2, 2, 1, 0, gfx::FormatA8R8G8B8, gfx::PoolManaged, texture), gfx::Ok);
        gfx::LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, locked), gfx::Ok);
        for (uint32_t row = 0; row < 2; ++row)
            for (uint32_t x = 0; x < 2; ++x) std::memcpy(locked.bits + row * uint32_t(locked.pitch) + x * 4, &argb, 4);
        EXPECT_EQ(texture->UnlockRect(0), gfx::Ok);
        return texture;
    }

    // A character of the floor's map whose body sprite's icon is one texel
    // colour, tinted by its part colour, drawn as its portrait over a screen
    // rectangle.
    void DrawSpriteAt(float x, float y, float size, uint32_t texel, uint32_t partColour) {
        SpriteSet body;
        body.FaceGraphics[0].tgTexture = AddTexture(Plain(texel));
        SpriteSets[0].push_back(body);
        Actor actor;
        actor.SpritePartIndex[0] = int32_t(SpriteSets[0].size()) - 1;
        actor.SpritePartColor[0] = int32_t(partColour);
        Maps[mapIndex].Actors.push_back(actor);
        ASSERT_EQ(device->SetVertexShader(ScreenVertexFormat), gfx::Ok);
        DrawCharacterLayers(mapIndex, int32_t(Maps[mapIndex].Actors.size()) - 1, x, y, size, size, -1);
    }

    // A one-layer effect: a white picture drawn 8 x 8 units flat in the
    // world, centred on (x, y), in the colour given.
    void DrawEffectAt(float x, float y, int32_t colour) {
        ASSERT_EQ(device->SetVertexShader(WorldVertexFormat), gfx::Ok);
        EffectFrame frame;
        frame.Picture.tgTexture = AddTexture(Plain(0xFFFFFFFFu));
        frame.Width = 8, frame.Height = 8;
        frame.TilesPerRow = 1, frame.TilesPerColumn = 1, frame.FrameCount = 1;
        Effect effect;
        effect.Graphics.push_back(frame);
        effect.Timeline = {{EffectKey{}}};
        std::vector<EffectLayerState> emitters(1);
        EffectPlacement placement;
        placement.X = x, placement.Y = y, placement.Color = colour;
        DrawEffect(effect, 0, emitters, ViewTransform{}, placement);
    }

    static void ExpectPixel(uint32_t actual, const Rgba& expected, const char* what) {
        const Rgba a = Channels(actual);
        EXPECT_NEAR(a.r, expected.r, 2.5) << what;
        EXPECT_NEAR(a.g, expected.g, 2.5) << what;
        EXPECT_NEAR(a.b, expected.b, 2.5) << what;
    }

    // The colour over a background: blended by the colour's own alpha.
    static Rgba Over(const Rgba& colour, const Rgba& background) {
        const double a = colour.a / 255;
        return {colour.r * a + background.r * (1 - a), colour.g * a + background.g * (1 - a),
                colour.b * a + background.b * (1 - a), 255};
    }
    static Rgba Modulated(uint32_t a, uint32_t b) {
        const Rgba x = Channels(a), y = Channels(b);
        return {x.r * y.r / 255, x.g * y.g / 255, x.b * y.b / 255, x.a * y.a / 255};
    }

    gfx::Device* device = nullptr;
    int32_t mapIndex = -1;
};

TEST_F(LayeredDrawing, AFloorQuarterShowsItsPieceInTheLightOfTheGrid) {
    // Quarter 3 (x and y 16 to 32: pixels 32 to 63), column pair 1 and row
    // pair 2: piece column 3, row 5.
    DrawFloorQuarter(3, 1 << 4 | 2 << 6);
    const gfx::Image image = Read();
    for (const auto& [px, py] : {std::pair{32u, 32u}, std::pair{63u, 63u}, std::pair{47u, 40u}, std::pair{60u, 35u}})
        ExpectPixel(image.At(px, py), FloorAt(px, py, 3, 5), "inside the quarter");
    EXPECT_EQ(image.At(31, 40), 0xFF000000u) << "left of the quarter";
    EXPECT_EQ(image.At(40, 31), 0xFF000000u) << "above the quarter";
}

TEST_F(LayeredDrawing, ASpriteAndAnEffectOverTheFloorBlendByTheirAlpha) {
    DrawFloorQuarter(3, 1 << 4 | 2 << 6);
    // The sprite: pixels 36 to 51, its icon tinted by a half-transparent part colour.
    const uint32_t texel = 0xFF80C0FFu, partColour = 0x80FFFF40u;
    DrawSpriteAt(36, 36, 16, texel, partColour);
    // The effect: world 20 to 28 in x and y, pixels 40 to 55; half-opaque green-blue.
    const uint32_t effectColour = 0x8000FF80u;
    DrawEffectAt(24, 24, int32_t(effectColour));
    const gfx::Image image = Read();
    const Rgba sprite = Modulated(texel, partColour), effect = Channels(effectColour);
    const struct {
        uint32_t x, y;
        bool sprite, effect;
        const char* what;
    } pixels[] = {
        {34, 34, false, false, "the floor alone"},
        {33, 60, false, false, "the floor alone"},
        {38, 38, true, false, "the sprite over the floor"},
        {37, 50, true, false, "the sprite over the floor"},
        {45, 45, true, true, "the effect over the sprite"},
        {51, 40, true, true, "the effect over the sprite"},
        {53, 53, false, true, "the effect over the floor"},
        {40, 55, false, true, "the effect over the floor"},
    };
    for (const auto& p : pixels) {
        Rgba expected = FloorAt(p.x, p.y, 3, 5);
        if (p.sprite) expected = Over(sprite, expected);
        if (p.effect) expected = Over(effect, expected);
        ExpectPixel(image.At(p.x, p.y), expected, p.what);
    }
}

}  // namespace
}  // namespace tk::test
