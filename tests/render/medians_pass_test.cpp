// The medians pass on the recording device, over a 4 x 4 map of two height
// layers: the bent tile's two halves, the against-wall search, and a model
// tile's world matrix and the frame colours it leaves behind.

#include "map_drawing_fixture.h"
#include "medians_pass_fixture.h"
#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/render/device_setup.h"
#include "engine/render/drawing_state.h"
#include "engine/render/map_drawing.h"
#include "engine/render/medians_pass.h"
#include "engine/render/texture_table.h"
#include "engine/world/lighting.h"

#include <calvix/calvix.h>

#include <optional>
#include <string>
#include <vector>

namespace tk::test {
namespace {

// A grid point's colour: its indices in the low bytes, so that every corner
// of a quad tells which point lit it.
int32_t PointColour(int32_t i, int32_t j, int32_t k) { return int32_t(0xFF000000u | uint32_t(i << 16 | j << 8 | k)); }

class MediansPass : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        GameMap map;
        map.UpperX = 3, map.UpperY = 3, map.UpperZ = 1;
        for (auto& layer : map.TileLayers) {
            layer.Slots = {0};
            layer.SlotGrid.assign(32, 0);
            layer.TileGrid.assign(32, 0);
        }
        for (int32_t k = 0; k < 3; ++k)
            for (int32_t j = 0; j < 5; ++j)
                for (int32_t i = 0; i < 5; ++i) map.LightGrid.push_back(PointColour(i, j, k));
        map.SunComponents = {0.25f, 0.5f, 0.75f, 1};
        mapIndex = Maps.Append(std::move(map));
        for (auto& sets : TileSets) sets.resize(1);
        sheet = std::make_shared<gfx::MemoryTexture>();
        ASSERT_TRUE(sheet->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        TileSets[LowerObjects][0].Picture.tgTexture = AddTexture(sheet);
        TileSets[UpperObjects][0].Picture.tgTexture = TileSets[LowerObjects][0].Picture.tgTexture;
        TileSets[FloorsAndWalls][0].Flags = 1;  // a wall set
        MaxTileWidth = MaxTileHeight = 32;
        view.Map = mapIndex;
        view.Cols = 3, view.Rows = 3, view.Layers = 1;
    }

    GameMap& Map() { return Maps[mapIndex]; }
    static size_t CellOf(int32_t x, int32_t y, int32_t z) { return size_t((z * 4 + y) * 4 + x); }
    void Place(int32_t layer, int32_t x, int32_t y, int32_t z, uint8_t tile) {
        Map().TileLayers[size_t(layer)].SlotGrid[CellOf(x, y, z)] = 1;
        Map().TileLayers[size_t(layer)].TileGrid[CellOf(x, y, z)] = tile;
    }
    Tile& TileOf(int32_t layer, int32_t number) { return TileSets[size_t(layer)][0].Tiles[size_t(number)]; }

    std::vector<std::vector<WorldVertex>> Quads() const {
        std::vector<std::vector<WorldVertex>> quads;
        for (DrawnQuad& q : WorldQuadsDrawn(*device)) quads.push_back(std::move(q.v));
        return quads;
    }

    int32_t mapIndex = -1;
    MapView view;
    std::shared_ptr<gfx::MemoryTexture> sheet;
};

struct Corner {
    float x, y, z, u, v;
    uint32_t colour;
};

// Strip order: bottom left, top left, bottom right, top right.
void ExpectQuad(const std::vector<WorldVertex>& quad, const std::array<Corner, 4>& corners) {
    ASSERT_EQ(quad.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quad[i].x, corners[i].x);
        EXPECT_FLOAT_EQ(quad[i].y, corners[i].y);
        EXPECT_FLOAT_EQ(quad[i].z, corners[i].z);
        EXPECT_FLOAT_EQ(quad[i].u, corners[i].u);
        EXPECT_FLOAT_EQ(quad[i].v, corners[i].v);
        EXPECT_EQ(quad[i].diffuse, corners[i].colour);
    }
}

TEST_F(MediansPass, BentTileIsAStepWhoseFrontMeetsItsTopHalf) {
    // Tile 10: column 2, row 1 of the sheet (u 0.25 to 0.375, v 0.125 to 0.25).
    TileOf(LowerObjects, 10).Layer = 4;
    TileOf(LowerObjects, 10).Distance = 8;
    struct Case {
        uint8_t bits;
        float frontTop, frontBottom, topFar, topNear;  // v at the quads' edges
    };
    for (const Case c : {Case{0, 0.1875f, 0.25f, 0.125f, 0.1875f}, Case{0x80, 0.25f, 0.1875f, 0.1875f, 0.125f}}) {
        SCOPED_TRACE(int(c.bits));
        device->ClearCalls();
        Place(LowerObjects, 1, 1, 0, uint8_t(10 | c.bits));
        DrawMediansPass(view);
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), 2u);
        // Both halves take the south points (y + 1) at their west and east corners.
        const uint32_t w = uint32_t(PointColour(1, 2, 0)), e = uint32_t(PointColour(2, 2, 0));
        // The front stands at y = 32 + 32 + 8 from z 8 to 24, the top lies
        // at z 24 from y 56 to 72: the front's top edge is the top's south edge.
        ExpectQuad(quads[0], {{{32, 72, 8, 0.25f, c.frontBottom, w},
                               {32, 72, 24, 0.25f, c.frontTop, w},
                               {64, 72, 8, 0.375f, c.frontBottom, e},
                               {64, 72, 24, 0.375f, c.frontTop, e}}});
        ExpectQuad(quads[1], {{{32, 72, 24, 0.25f, c.topNear, w},
                               {32, 56, 24, 0.25f, c.topFar, w},
                               {64, 72, 24, 0.375f, c.topNear, e},
                               {64, 56, 24, 0.375f, c.topFar, e}}});
    }
    EXPECT_EQ(LoopPhase, QStringLiteral("Drawing Medians"));
}

struct WallCase {
    const char* name;
    int32_t layer;
    int32_t distance;
    bool lowerObjectBelow;
    std::optional<std::array<int32_t, 3>> floorCell;  // a floor-layer cell filled
    bool floorIsWall;
    int32_t drawnDistance;
};

TEST_F(MediansPass, AgainstWallTileMovesOntoTheWallOnItsDiagonal) {
    const WallCase cases[] = {
        {"no wall keeps its distance", LowerObjects, 8, false, std::nullopt, true, 8},
        {"a wall one cell south and up", LowerObjects, 8, false, std::array<int32_t, 3>{1, 2, 1}, true, 32},
        {"a wall in its own cell", LowerObjects, 8, false, std::array<int32_t, 3>{1, 1, 0}, true, 0},
        {"a floor that is no wall set", LowerObjects, 8, false, std::array<int32_t, 3>{1, 2, 1}, false, 8},
        {"a wall off the diagonal", LowerObjects, 8, false, std::array<int32_t, 3>{1, 2, 0}, true, 8},
        {"an upper tile over a lower object", UpperObjects, 16, true, std::nullopt, true, 48},
        {"an upper tile of distance 32 searches", UpperObjects, 32, true, std::array<int32_t, 3>{1, 1, 0}, true, 0},
        {"an upper tile over nothing searches", UpperObjects, 16, false, std::nullopt, true, 16},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& layer : Map().TileLayers) layer.SlotGrid.assign(32, 0);
        TileSets[FloorsAndWalls][0].Flags = c.floorIsWall ? 1 : 0;
        TileOf(c.layer, 3).Layer = 3;
        TileOf(c.layer, 3).Distance = c.distance;
        Place(c.layer, 1, 1, 0, 3);
        if (c.lowerObjectBelow) Place(LowerObjects, 1, 1, 0, 0);  // a flat tile 0 of the lower layer
        if (c.floorCell) Place(FloorsAndWalls, (*c.floorCell)[0], (*c.floorCell)[1], (*c.floorCell)[2], 0);
        device->ClearCalls();
        DrawMediansPass(view);
        const auto quads = Quads();
        ASSERT_FALSE(quads.empty());
        const auto& q = quads.back();
        ASSERT_EQ(q.size(), 4u);
        EXPECT_FLOAT_EQ(q[0].y, float(64 + c.drawnDistance));
        EXPECT_FLOAT_EQ(q[0].z, float(c.drawnDistance));
        EXPECT_FLOAT_EQ(q[1].z, float(c.drawnDistance + 32));
        // Lit at the grid points of the cell it was moved to.
        const int32_t e = c.drawnDistance / 32;
        EXPECT_EQ(q[0].diffuse, uint32_t(PointColour(1, 2 + e, e)));
        EXPECT_EQ(q[1].diffuse, uint32_t(PointColour(1, 2 + e, 1 + e)));
    }
}

// The last world transform, or the matrix loaded at c8 to c11 / c0 to c3.
std::vector<float> LastMatrix(const gfx::RecordingDevice& device, const char* call, uint32_t reg) {
    const auto calls = device.CallsNamed(call);
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->args.at(0) == reg && it->floats.size() == 16) return it->floats;
    return {};
}

TEST_F(MediansPass, ModelTileIsSquashedInTheTiltedViewOnly) {
    TileOf(LowerObjects, 5).Graphic.tgKind = calvix::GraphicModel;
    Place(LowerObjects, 1, 1, 1, 5);
    view.Layers = 2;
    ViewZoom = 2;
    struct Case {
        int32_t cameraMode;
        float k;
    };
    for (const Case c : {Case{0, 0.75f}, Case{1, 1}, Case{2, 1}}) {
        SCOPED_TRACE(c.cameraMode);
        view.CameraMode = c.cameraMode;
        // (1, k, k) scaled, moved to the cell's middle at (48, 48, 32), then zoomed by 2.
        const std::vector<float> m = {2, 0, 0, 0, 0, 2 * c.k, 0, 0, 0, 0, 2 * c.k, 0, 96, 96, 64, 1};
        const std::vector<float> transposed = {2, 0, 0, 96, 0, 2 * c.k, 0, 96, 0, 0, 2 * c.k, 64, 0, 0, 0, 1};

        ShadersInUse = false;
        device->ClearCalls();
        DrawMediansPass(view);
        const auto transforms = device->CallsNamed("SetTransform");
        ASSERT_GE(transforms.size(), 2u);
        // The model's world matrix, then the plain zoom once the pass leaves the model state.
        bool found = false;
        for (const auto& t : transforms) found = found || (t.args[0] == gfx::TransformWorld && t.floats == m);
        EXPECT_TRUE(found);
        EXPECT_EQ(transforms.back().floats, (std::vector<float>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}));

        ASSERT_NO_FATAL_FAILURE(MakeLightingShaders(*device));
        device->ClearCalls();
        DrawMediansPass(view);
        EXPECT_EQ(LastMatrix(*device, "SetVertexShaderConstant", VsNormalRows), m);
        EXPECT_EQ(LastMatrix(*device, "SetVertexShaderConstant", VsWorldRows), transposed);
        EXPECT_FALSE(device->CallsNamed("SetVertexShader").empty());
        EXPECT_EQ(device->CallsNamed("SetVertexShader")[1].args, (std::vector<uint32_t>{LightingVertexShader}));
    }
}

// One section of one material: drawing it loads its colours into c0 to c2.
const char* const ModelText =
    "xof 0303txt 0032\n"
    "Mesh {\n 3;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;;\n 1;\n 3;0,1,2;;\n"
    " MeshNormals {\n  1;\n  0.0;0.0;1.0;;\n  1;\n  3;0,0,0;;\n }\n"
    " MeshMaterialList {\n  1;\n  1;\n  0;;\n"
    "  Material {\n   0.5;0.25;0.125;1.0;;\n   8.0;\n   0.1;0.2;0.3;;\n   0.0;0.0;0.5;;\n  }\n }\n}\n";

TEST_F(MediansPass, ModelLeavesTheFrameColoursInThePixelConstants) {
    // The model drawer is started on the recording device for this test only.
    struct LibraryOnDevice {
        ~LibraryOnDevice() {
            calvix::GraphicsTerminate();
            calvix::GraphicsInit(nullptr);
            calvix::GraphicsTerminate();
        }
    } library;
    ASSERT_EQ(calvix::GraphicsInit(device), 1);
    Graphic& graphic = TileOf(LowerObjects, 5).Graphic;
    graphic.tgKind = calvix::GraphicModel;
    graphic.tgModel.assign(ModelText, ModelText + std::strlen(ModelText));
    calvix::ModelLoad(graphic);
    Place(LowerObjects, 1, 1, 0, 5);
    ASSERT_NO_FATAL_FAILURE(MakeLightingShaders(*device));
    // The set-up's ambient, as it uploaded it.
    view.ShaderConstants = true;
    view.Ambient = {0.25f, 0.5f, 0.75f, 1};
    DrawMediansPass(view);
    // The model drew, with its material in the constants; then the frame's
    // ambient and diffuse came back.
    const auto& calls = device->Calls();
    size_t drawn = calls.size(), restored = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "DrawIndexedPrimitive") drawn = i;
        if (calls[i].name == "SetPixelShaderConstant" && calls[i].args.at(0) == PsAmbient) restored = i;
    }
    ASSERT_LT(drawn, calls.size());
    ASSERT_LT(restored, calls.size());
    EXPECT_GT(restored, drawn);
    EXPECT_EQ(calls[restored].floats, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    calvix::ModelUnload(graphic);
}

TEST_F(MediansPass, OwnPictureStandsOnItsCellsSouthEdgeAndTallOnesReachInFromTheSouth) {
    // A largest picture 96 tall and 48 wide: three rows and three layers of
    // margin to the south and below, one column either side, none to the north.
    MaxTileWidth = 48, MaxTileHeight = 96;
    view.FirstRow = 2, view.Rows = 0, view.FirstLayer = 1, view.Layers = 0;
    auto own = std::make_shared<gfx::MemoryTexture>();
    ASSERT_TRUE(own->Init(8, 8, 1, gfx::FormatA8R8G8B8));
    Tile& tile = TileOf(LowerObjects, 7);
    tile.Graphic.tgKind = calvix::GraphicPicture;
    tile.Graphic.tgTexture = AddTexture(own);
    tile.GraphicWidth = 48, tile.GraphicHeight = 96, tile.Distance = 32;
    Place(LowerObjects, 1, 3, 0, 7 | 0x40);
    Place(LowerObjects, 2, 3, 0, 7);
    Place(LowerObjects, 1, 1, 0, 7);  // north of the view: not visited
    DrawMediansPass(view);
    const auto quads = WorldQuadsDrawn(*device);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, own.get());
    // Centred on the cell, standing at y = 96 + 32 + 32 from z 32 up by 96,
    // mirrored left-right; lit one cell south and up, the grid's last row.
    const uint32_t light = uint32_t(PointColour(1, 4, 1));
    const auto& v = quads[0].v;
    EXPECT_FLOAT_EQ(v[1].x, 24);
    EXPECT_FLOAT_EQ(v[1].y, 160);
    EXPECT_FLOAT_EQ(v[1].z, 128);
    EXPECT_FLOAT_EQ(v[2].x, 72);
    EXPECT_FLOAT_EQ(v[2].y, 160);
    EXPECT_FLOAT_EQ(v[2].z, 32);
    EXPECT_FLOAT_EQ(v[1].u, 1);
    EXPECT_FLOAT_EQ(v[1].v, 0);
    EXPECT_FLOAT_EQ(v[2].u, 0);
    EXPECT_FLOAT_EQ(v[2].v, 1);
    for (const WorldVertex& corner : v) EXPECT_EQ(corner.diffuse, light);
    // The same picture again binds nothing; no depth layer is set for pictures.
    EXPECT_EQ(device->CallsNamed("SetTexture").size(), 1u);
    for (const auto& call : device->Calls()) {
        if (call.name == "DrawPrimitiveUP") break;
        EXPECT_NE(call.name, "SetViewport");
    }
}

TEST_F(MediansPass, LowerLayerBeforeUpperAndCellsFromTheTopLayerDown) {
    // A flat tile's quad lies at its cell's height: the order of the quads
    // is the order of the cells.
    Place(LowerObjects, 2, 0, 0, 0);
    Place(LowerObjects, 0, 1, 1, 0);
    Place(UpperObjects, 1, 0, 1, 0);
    Place(UpperObjects, 3, 2, 0, 0);
    Place(LowerObjects, 1, 0, 1, 0);
    view.Layers = 2;
    DrawMediansPass(view);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 5u);
    const std::vector<std::array<float, 2>> expected = {{32, 32}, {0, 32}, {64, 0}, {32, 32}, {96, 0}};
    for (size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quads[i][1].x, expected[i][0]);
        EXPECT_FLOAT_EQ(quads[i][1].z, expected[i][1]);
    }
}

}  // namespace
}  // namespace tk::test
