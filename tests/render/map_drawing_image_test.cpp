// A small lit map drawn by DrawMap through the OpenGL device, offscreen, and
// read back at a few pixels: through the lighting shaders the tile's texel
// times the map's ambient, with stable lighting the texel times the light
// grid's colour; outside the map the cleared black.

#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/map_drawing.h"
#include "engine/render/texture_table.h"
#include "engine/world/view_clamp.h"

#include <cmath>

namespace tk::test {
namespace {

class CameraHost : public NullEditorViews {
public:
    bool UpdateEditorCamera(const ViewIdentity&) override { return true; }
};

constexpr uint32_t Side = 128;
// Tile 0 of the sheet is this colour, tile 1 that.
constexpr uint32_t Tile0 = 0xFFC08040u, Tile1 = 0xFF40A0FFu;

class MapDrawingImage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartHeadlessRenderer(Side, Side));
        ScreenWidth = ScreenHeight = int32_t(Side);
        InstallPort(&EnginePorts::views, static_cast<EditorViews*>(&host));
        InstallEmptyMapPasses();
        PlayingFlag = true;
        ViewOrigin = {0, 0, 0};
        GameMap holder;
        holder.IsInterface = true;
        holder.Fields.resize(1);
        SetViewFieldCamera({}, holder.Fields[0], 1);  // from above
        Maps.Append(std::move(holder));
        GameMap map;
        map.UpperX = 2, map.UpperY = 1, map.UpperZ = 0;
        map.SunColor = int32_t(0xFF806040u);
        map.SunComponents = {0.5f, 0.25f, 0.75f, 1};
        TileLayer& floor = map.TileLayers[FloorsAndWalls];
        floor.Slots = {0};
        floor.SlotGrid = {1, 1, 0, 1, 1, 1};
        floor.TileGrid = {0, 1, 0, 1, 0, 0};
        map.LightGrid.assign(4 * 3 * 2, int32_t(0xFF8080FFu));
        mapIndex = Maps.Append(std::move(map));
        Maps[0].Fields[0].FocusMap = mapIndex;
        TileSet set;
        set.Picture.tgTexture = AddTexture(Sheet());
        TileSets[FloorsAndWalls] = {set};
    }
    void TearDown() override { ResetRenderGlobals(); }

    // A 256 x 256 sheet whose tile 0 and tile 1 are solid colours.
    static TextureRef Sheet() {
        std::shared_ptr<gfx::Texture> texture;
        EXPECT_EQ(RenderDevice->CreateTexture(256, 256, 1, 0, gfx::FormatA8R8G8B8, gfx::PoolManaged, texture), gfx::Ok);
        gfx::LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, locked), gfx::Ok);
        for (int32_t y = 0; y < 256; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(locked.bits + y * locked.pitch);
            for (int32_t x = 0; x < 256; ++x) row[x] = y < 32 && x < 32 ? Tile0 : y < 32 && x < 64 ? Tile1 : 0xFF000000u;
        }
        EXPECT_EQ(texture->UnlockRect(0), gfx::Ok);
        return texture;
    }

    gfx::Image DrawFrame() {
        EXPECT_EQ(RenderDevice->Clear(gfx::ClearTarget | gfx::ClearZBuffer, 0xFF000000u, 1, 0), gfx::Ok);
        EXPECT_EQ(RenderDevice->BeginScene(), gfx::Ok);
        ApplyDefaultRenderStates();
        DrawMap(mapIndex, 0, 0, 0, 0, int32_t(Side), int32_t(Side));
        EXPECT_EQ(RenderDevice->EndScene(), gfx::Ok);
        gfx::Image image;
        EXPECT_EQ(RenderDevice->ReadBackBuffer(image), gfx::Ok);
        return image;
    }

    // The colour modulated channel by channel by the fractions (red, green, blue).
    static uint32_t Modulated(uint32_t colour, double r, double g, double b) {
        auto channel = [&](int shift, double f) {
            return uint32_t(std::lround(double((colour >> shift) & 0xFF) * f)) << shift;
        };
        return 0xFF000000u | channel(16, r) | channel(8, g) | channel(0, b);
    }
    static void ExpectNear(uint32_t actual, uint32_t expected, const char* where) {
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), 2)
                << where << std::hex << ": 0x" << actual << " against 0x" << expected;
    }

    CameraHost host;
    int32_t mapIndex = -1;
};

TEST_F(MapDrawingImage, TheLitFloorShowsItsTexelsTimesItsLight) {
    const struct {
        const char* name;
        bool stable;
        double r, g, b;  // the light each texel is multiplied by
    } cases[] = {
        // The shaders: no light reaches the cells, so the ambient alone.
        {"lighting shaders", false, 0.5, 0.25, 0.75},
        // Stable lighting: the light grid's vertex colour 0xFF8080FF.
        {"stable lighting", true, 128 / 255.0, 128 / 255.0, 1.0},
    };
    ASSERT_TRUE(ShadersInUse);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings.LegacyStableLighting = c.stable ? 1 : 0;
        const gfx::Image image = DrawFrame();
        ExpectNear(image.At(16, 16), Modulated(Tile0, c.r, c.g, c.b), "cell (0, 0), tile 0");
        ExpectNear(image.At(48, 16), Modulated(Tile1, c.r, c.g, c.b), "cell (1, 0), tile 1");
        ExpectNear(image.At(80, 48), Modulated(Tile0, c.r, c.g, c.b), "cell (2, 1), tile 0");
        EXPECT_EQ(image.At(80, 16), 0xFF000000u) << "the empty cell (2, 0)";
        EXPECT_EQ(image.At(16, 100), 0xFF000000u) << "south of the map";
    }
}

}  // namespace
}  // namespace tk::test
