// The floor pass on the recording device, over tiny maps built here: the
// order of the cells, the auto-tile pieces in place of or over the tile, the
// wall-set tiles standing on their south edge, the mirror bits and the
// layer tint.

#include "map_drawing_fixture.h"
#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/floor_pass.h"
#include "engine/render/texture_table.h"
#include "engine/world/lighting.h"

#include <array>
#include <memory>

namespace tk::test {
namespace {

// Stands in for the editor's views behind the engine's port. It answers a tint request with the
// same number whichever view or layer is asked for, so a test chooses the tint by writing the
// field before it draws. The starting value 0 clears no colour bits.
class TintHost : public NullEditorViews {
public:
    int32_t GetLayerTint(const ViewIdentity&, int32_t, int32_t, int32_t) override { return tint; }
    int32_t tint = 0;
};

// A distinct colour per light-grid point.
int32_t PointColour(int32_t i, int32_t j, int32_t k) {
    // Each channel holds one coordinate in its high hex digit and a fixed 1, 2 or 3 in its low
    // one, so a swapped axis or a neighbouring point gives another number. Point (2, 1, 0) becomes
    // 0xFF211203.
    return int32_t(0xFF000000u | uint32_t(0x10 * i + 1) << 16 | uint32_t(0x10 * j + 2) << 8 | uint32_t(0x10 * k + 3));
}

// Builds an empty map of 3 x 3 cells and 2 layers and a view that covers it whole. Tests fill
// cells with Put, add auto-tile data with SetCorner and GivePieces, run DrawFloorPass and read the
// quads back through Draws in drawing order. The device's call log grows until ClearCalls, so
// tests that loop over cases clear it before each drawing.
class FloorPass : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // The port is given the address of a member, so the host lives through the whole test body
        // and a tint written later still reaches the pass.
        InstallPort(&EnginePorts::views, static_cast<EditorViews*>(&host));
        PlayingFlag = true;
        ShadersInUse = false;
        GameMap map;
        // These are the highest indexes, not counts: 2, 2 and 1 give the 3 * 3 * 2 = 18 cells the
        // grids below are sized for.
        map.UpperX = 2, map.UpperY = 2, map.UpperZ = 1;
        const size_t cells = 3 * 3 * 2;
        TileLayer& floor = map.TileLayers[FloorsAndWalls];
        // A cell's slot byte is one more than its index here, and 0 leaves the cell empty: byte 1
        // picks tile set 0, byte 2 tile set 1, and byte 3 the -1, which names no set.
        floor.Slots = {0, 1, -1};
        floor.SlotGrid.assign(cells, 0);
        floor.TileGrid.assign(cells, 0);
        // Four bytes per cell, one for each quarter: cell n owns bytes 4n to 4n + 3.
        floor.AutoTilePieces.assign(cells * 4, 0);
        // Light values sit on the corners of cells, so each axis has one point more than cells: 4
        // x 4 x 3. The top of a wall in layer 1 reads the last level, k = 2.
        map.LightGrid.assign(4 * 4 * 3, 0);
        for (int32_t k = 0; k < 3; ++k)
            for (int32_t j = 0; j < 4; ++j)
                for (int32_t i = 0; i < 4; ++i) map.LightGrid[size_t((k * 4 + j) * 4 + i)] = PointColour(i, j, k);
        mapIndex = Maps.Append(std::move(map));
        // The fixture keeps its own shared pointer to each texture, so tests can compare its
        // address with the object recorded in a draw.
        floorSet.Picture.tgTexture = AddTexture(floorTexture = NewTexture());
        wallSet.Picture.tgTexture = AddTexture(wallTexture = NewTexture());
        // This flag sets the two tile sets apart: tiles of this one stand upright on the south
        // edge of their cell, those of the floor set lie flat.
        wallSet.Flags = 1;
        // The sets are copied here, so their textures and flags must be filled in before this
        // line. A later change has to go to TileSets itself, as in GivePieces.
        TileSets[FloorsAndWalls] = {floorSet, wallSet};
        view.Map = mapIndex;
        view.FirstCol = 0, view.Cols = 3, view.FirstRow = 0, view.Rows = 3, view.FirstLayer = 0, view.Layers = 2;
    }

    static std::shared_ptr<gfx::MemoryTexture> NewTexture() {
        auto texture = std::make_shared<gfx::MemoryTexture>();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value, which a
        // function with a result cannot do.
        EXPECT_TRUE(texture->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        return texture;
    }
    GameMap& Map() { return Maps[mapIndex]; }
    // x runs fastest, then y, then z: cell (2, 1, 1) is (1 * 3 + 1) * 3 + 2 = 14.
    size_t Cell(int32_t x, int32_t y, int32_t z) const { return size_t((z * 3 + y) * 3 + x); }
    // Slot 1 is the floor set, 2 the wall set, 3 a slot without a set.
    void Put(int32_t x, int32_t y, int32_t z, uint8_t slot, uint8_t tile) {
        Map().TileLayers[FloorsAndWalls].SlotGrid[Cell(x, y, z)] = slot;
        Map().TileLayers[FloorsAndWalls].TileGrid[Cell(x, y, z)] = tile;
    }
    // k is the quarter of the cell, 2 for the bottom left and 3 for the bottom right. The low bits
    // of b name a piece counting from 1; the high bits 32, 64 and 128 matter to style 2.
    void SetCorner(int32_t x, int32_t y, int32_t z, int32_t k, uint8_t b) {
        Map().TileLayers[FloorsAndWalls].AutoTilePieces[Cell(x, y, z) * 4 + size_t(k)] = b;
    }
    // Gives tile 5 of the floor set pieces of that style; with texture set the
    // first has a texture.
    void GivePieces(uint8_t style, bool texture) {
        Tile& tile = TileSets[FloorsAndWalls][0].Tiles[5];
        // With two pieces the numbers 1 and 2 are valid and 3 names none, which one of the style
        // cases relies on.
        tile.TerraformationGraphics.resize(2);
        tile.TerraformationGraphics[0].Style = style;
        if (texture) tile.TerraformationGraphics[0].Graphic.tgTexture = AddTexture(pieceTexture = NewTexture());
    }
    struct Drawn {
        const void* texture;
        std::vector<WorldVertex> v;
    };
    // The number of vertices follows from the recorded byte length, on the assumption that the
    // draw used WorldVertex. In a quad, vertex 0 is the bottom left, 1 the top left, 2 the bottom
    // right and 3 the top right.
    std::vector<Drawn> Draws() const {
        std::vector<Drawn> drawn;
        for (const auto& call : device->CallsNamed("DrawPrimitiveUP")) {
            std::vector<WorldVertex> v(call.data.size() / sizeof(WorldVertex));
            std::memcpy(v.data(), call.data.data(), v.size() * sizeof(WorldVertex));
            drawn.push_back({call.object, v});
        }
        return drawn;
    }

    TintHost host;
    int32_t mapIndex = -1;
    TileSet floorSet, wallSet;
    std::shared_ptr<gfx::MemoryTexture> floorTexture, wallTexture, pieceTexture;
    MapView view;
};

// Vertex 1 is the top-left corner of a world quad, 2 the bottom right.
TEST_F(FloorPass, CellsAreDrawnLayerByLayerFromTheTopDownThenRowByRow) {
    // The cells are filled in a different order from the one expected below, so the result cannot
    // come from the order of filling.
    Put(1, 0, 0, 1, 0);
    Put(0, 1, 0, 1, 0);
    Put(2, 0, 1, 1, 0);
    Put(0, 2, 1, 1, 0);
    Put(1, 1, 1, 3, 0);  // a slot without a set is skipped
    DrawFloorPass(view);
    const auto drawn = Draws();
    ASSERT_EQ(drawn.size(), 4u);
    // A cell is 32 units along each axis, so (2, 0, 1) starts at (64, 0, 32). Going column by
    // column would put (0, 2) ahead of (2, 0) in layer 1.
    const std::array<std::array<float, 3>, 4> corners{{{64, 0, 32}, {0, 64, 32}, {32, 0, 0}, {0, 32, 0}}};
    for (size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(drawn[n].v[1].x, corners[n][0]);
        EXPECT_EQ(drawn[n].v[1].y, corners[n][1]);
        EXPECT_EQ(drawn[n].v[1].z, corners[n][2]);
        EXPECT_EQ(drawn[n].texture, floorTexture.get());
    }
    EXPECT_EQ(device->CallsNamed("SetTexture").size(), 1u) << "bound once for the one slot";
}

TEST_F(FloorPass, MirrorBitsSwapTheTextureCoordinates) {
    // Tile 13: column 5, row 1.
    const struct {
        uint8_t bits;
        float u1, v1, u2, v2;
    } cases[] = {
        {0, 5 / 8.f, 1 / 8.f, 6 / 8.f, 2 / 8.f},
        {64, 6 / 8.f, 1 / 8.f, 5 / 8.f, 2 / 8.f},
        {128, 5 / 8.f, 2 / 8.f, 6 / 8.f, 1 / 8.f},
        {192, 6 / 8.f, 2 / 8.f, 5 / 8.f, 1 / 8.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.bits));
        device->ClearCalls();
        // The low six bits hold the tile and the top two the mirroring: 13 | 64 = 77 is still tile
        // 13, with u running from 6/8 back to 5/8.
        Put(1, 1, 0, 1, uint8_t(13 | c.bits));
        DrawFloorPass(view);
        const auto drawn = Draws();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].v[1].u, c.u1);
        EXPECT_EQ(drawn[0].v[1].v, c.v1);
        EXPECT_EQ(drawn[0].v[2].u, c.u2);
        EXPECT_EQ(drawn[0].v[2].v, c.v2);
    }
}

TEST_F(FloorPass, CornerColoursComeFromTheLightGridWithTheTintCleared) {
    host.tint = int32_t(0x7F00F0F0);
    Put(1, 2, 0, 1, 0);
    Put(2, 1, 1, 2, 0);
    DrawFloorPass(view);
    const auto drawn = Draws();
    ASSERT_EQ(drawn.size(), 2u);
    // The mask is 0x80FF0F0F, so the light point (2, 2, 2), 0xFF212223, reaches the vertex as
    // 0x80210203; alpha loses its tint bits too.
    const uint32_t keep = ~uint32_t(host.tint);
    // The wall (layer 1) first: its face on the south edge, top corners a layer up.
    const auto& wall = drawn[0].v;
    // The wall's cell is (2, 1), so its south edge is grid row 1 + 1 = 2, between columns 2 and 3.
    // The bottom corners read level 1, the wall's own layer.
    EXPECT_EQ(wall[1].diffuse, uint32_t(PointColour(2, 2, 2)) & keep);
    EXPECT_EQ(wall[3].diffuse, uint32_t(PointColour(3, 2, 2)) & keep);
    EXPECT_EQ(wall[0].diffuse, uint32_t(PointColour(2, 2, 1)) & keep);
    EXPECT_EQ(wall[2].diffuse, uint32_t(PointColour(3, 2, 1)) & keep);
    const auto& floor = drawn[1].v;
    // The floor lies flat, so its four corners share level 0: vertices 1 and 3 take the north
    // edge, row 2, and 0 and 2 the south edge, row 3.
    EXPECT_EQ(floor[1].diffuse, uint32_t(PointColour(1, 2, 0)) & keep);
    EXPECT_EQ(floor[3].diffuse, uint32_t(PointColour(2, 2, 0)) & keep);
    EXPECT_EQ(floor[0].diffuse, uint32_t(PointColour(1, 3, 0)) & keep);
    EXPECT_EQ(floor[2].diffuse, uint32_t(PointColour(2, 3, 0)) & keep);
}

TEST_F(FloorPass, AWallSetTileStandsOnTheSouthEdgeWithoutTheShaders) {
    // A fatal failure inside the helper would end just the helper; the wrapper ends the test as
    // well, before it draws without shaders.
    ASSERT_NO_FATAL_FAILURE(MakeLightingShaders(*device));
    const uint32_t vs = LightingVertexShader;
    Put(1, 1, 1, 2, 0);
    DrawFloorPass(view);
    const auto drawn = Draws();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture, wallTexture.get());
    ASSERT_EQ(drawn[0].v.size(), 4u) << "a world quad in vertex colours";
    // The quad is upright: y is (1 + 1) * 32 = 64 at both corners, while z falls from 64 at the
    // top to 32 at the foot of layer 1.
    EXPECT_EQ(drawn[0].v[1].x, 32);
    EXPECT_EQ(drawn[0].v[1].y, 64);
    EXPECT_EQ(drawn[0].v[1].z, 64);
    EXPECT_EQ(drawn[0].v[2].x, 64);
    EXPECT_EQ(drawn[0].v[2].y, 64);
    EXPECT_EQ(drawn[0].v[2].z, 32);
    EXPECT_TRUE(ShadersInUse) << "set again after the cell";
    // Shaders: the pass's, the wall's format, then the pass's again.
    std::vector<uint32_t> vertexShaders;
    for (const auto& call : device->CallsNamed("SetVertexShader")) vertexShaders.push_back(call.args[0]);
    EXPECT_EQ(vertexShaders, (std::vector<uint32_t>{vs, uint32_t(WorldVertexFormat), vs}));
    EXPECT_EQ(device->GetPixelShader(), LightingPixelShader);
    EXPECT_TRUE(device->CallsNamed("SetVertexShaderConstant").empty()) << "no cell lights for the wall";
}

TEST_F(FloorPass, OutsidePlayADoorInFrontOfAWallShowsTheFloorBesideIt) {
    PlayingFlag = false;
    GameMap& map = Map();
    // The grid is filled by hand with a single bucket that lists both doors, so the pass has to
    // pick the right one by position.
    map.BucketGridMade = true;
    map.BucketGrid.UpperX = map.BucketGrid.UpperY = map.BucketGrid.UpperZ = 0;
    map.BucketGrid.Buckets.resize(1);
    map.BucketGrid.Buckets[0].Doors = {{0, 1}, 1};
    map.Doors.resize(2);
    map.Doors[0].X = 200;  // another column: passed over
    const struct {
        const char* name;
        float doorZ;
        uint8_t northSlot;
        size_t quads;
        uint8_t tile;  // the tile drawn flat in the wall's place
    } cases[] = {
        {"the floor north of it", 40, 1, 2, 9},
        {"north a wall too: the floor south of it", 40, 2, 2, 11},
        {"a door a layer down hides the cell", 8, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->ClearCalls();
        // 40 / 32 is column 1 and 8 / 32 is row 0. Height 40 falls in layer 1, the wall's own, and
        // height 8 in layer 0.
        map.Doors[1].X = 40, map.Doors[1].Y = 8, map.Doors[1].Z = c.doorZ;  // cell (1, 0)
        // Column 1 of layer 1 reads north, wall, south. When the north cell is a wall too, the
        // replacement has to come from the south, tile 11.
        Put(1, 0, 1, c.northSlot, 9);
        Put(1, 1, 1, 2, 0);
        Put(1, 2, 1, 1, 11);
        DrawFloorPass(view);
        const auto drawn = Draws();
        // The south cell is the one added here; quads counts the north cell and, where it is
        // shown, the wall's, making 3 draws or 2.
        ASSERT_EQ(drawn.size(), c.quads + 1) << "the other two cells and the wall's";
        if (c.quads == 1) continue;
        // In row order: north, the wall's cell, south.
        const auto& v = drawn[1].v;
        EXPECT_EQ(drawn[1].texture, floorTexture.get());
        EXPECT_EQ(v[1].y, 32) << "flat on its own cell";
        EXPECT_EQ(v[2].y, 64);
        EXPECT_EQ(v[1].z, 32);
        // Tile 9 is column 1, row 1 of the picture, and tile 11 column 3, row 1, so u tells which
        // neighbour supplied the tile.
        EXPECT_EQ(v[1].u, float(c.tile % 8) / 8);
        EXPECT_EQ(v[1].v, float(c.tile / 8) / 8);
    }
}

TEST_F(FloorPass, StyleZeroPiecesReplaceTheTileAndStyleOneLiesOverIt) {
    const struct {
        const char* name;
        uint8_t style;
        bool texture;
        uint8_t corner;
        size_t pieces;
        bool plain;
    } cases[] = {
        {"style 0 replaces", 0, true, 0x01, 1, false},
        {"style 0 without corner bytes is plain", 0, true, 0x00, 0, true},
        {"style 0 whose pieces lack textures is plain", 0, false, 0x01, 0, true},
        {"style 1 lies over", 1, true, 0x01, 1, true},
        {"a corner naming no piece draws nothing of it", 0, true, 0x03, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->ClearCalls();
        // Start from a blank tile: GivePieces sets a texture when asked but never removes one, so
        // the row without textures would otherwise inherit the previous row's.
        TileSets[FloorsAndWalls][0].Tiles[5] = Tile{};
        GivePieces(c.style, c.texture);
        Put(1, 1, 0, 1, 5);
        SetCorner(1, 1, 0, 2, c.corner);
        DrawFloorPass(view);
        const auto drawn = Draws();
        size_t pieces = 0, plain = 0;
        for (const Drawn& d : drawn) {
            // In a row without a texture pieceTexture still points to the previous row's, so the
            // flag is tested first.
            if (c.texture && d.texture == pieceTexture.get()) {
                ++pieces;
                // Corner 2 is the bottom-left quarter.
                EXPECT_EQ(d.v[1].x, 32);
                EXPECT_EQ(d.v[1].y, 48);
                EXPECT_EQ(d.v[2].x - d.v[1].x, 16);
            }
            if (d.texture == floorTexture.get()) ++plain;
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(plain, c.plain ? 1u : 0u);
        const auto viewports = device->CallsNamed("SetViewport");
        // The depth range is changed and restored for a nonzero corner byte even when no piece
        // gets drawn, as with the missing texture and with piece 3.
        if (c.corner != 0) {
            ASSERT_EQ(viewports.size(), 2u) << "the pieces win depth ties, then the default again";
            EXPECT_LT(viewports[0].floats[1], 1.0f);
            EXPECT_EQ(viewports[1].floats[1], 1.0f);
        }
    }
}

TEST_F(FloorPass, StyleTwoSpreadsTowardTheNeighboursOnTheCornersSides) {
    GivePieces(2, true);
    // The middle cell has neighbours on its east, south and diagonal sides within the map, so the
    // spread is not cut off at an edge.
    Put(1, 1, 0, 1, 5);
    // Corner 3 (bottom right) spreads east (32) and south (64); as a
    // diagonal neither keeps its bits, the inner-corner bit makes 128.
    SetCorner(1, 1, 0, 3, 0x01 | 32 | 128);
    DrawFloorPass(view);
    size_t pieces = 0, plain = 0;
    for (const Drawn& d : Draws()) {
        if (d.texture == pieceTexture.get()) ++pieces;
        if (d.texture == floorTexture.get()) ++plain;
    }
    // East keeps 32; south (64) is not held; the diagonal takes the inner corner.
    EXPECT_EQ(pieces, 2u);
    EXPECT_EQ(plain, 1u) << "the plain tile is drawn as well";
}

TEST_F(FloorPass, AnimatedTilesKeepTheirMirrorBits) {
    Tile tile;
    tile.AnimationFrames = {3, 9, 12};
    tile.AnimationDuration = 100;
    EXPECT_EQ(FloorTileFrame(tile, 0x40 | 3, 0), 0x40 | 3);
    // 150 / 100 picks frame 1, tile 9; the mirror bit comes from the cell's byte, not from the
    // frame.
    EXPECT_EQ(FloorTileFrame(tile, 0x80 | 3, 150), 0x80 | 9);
    EXPECT_EQ(FloorTileFrame(tile, 3, 299), 12);
    // 300 / 100 is 3, and 3 modulo the three frames is 0 again.
    EXPECT_EQ(FloorTileFrame(tile, 3, 300), 3) << "the frames run round";
    tile.AnimationFrames = {7};
    EXPECT_EQ(FloorTileFrame(tile, 0xC0 | 2, 12345), 0xC0 | 7) << "a single frame always shows";
    tile.AnimationDuration = 0;
    EXPECT_EQ(FloorTileFrame(tile, 2, 12345), 7) << "no frame time: the first frame, no division";
    EXPECT_EQ(FloorTileFrame(Tile{}, 0x45, 500), 0x45) << "not animated";
}

TEST_F(FloorPass, CellLightsAreLoadedOnlyForShaderLitTiles) {
    ASSERT_NO_FATAL_FAILURE(MakeLightingShaders(*device));
    device->ClearCalls();
    Put(1, 1, 0, 1, 0);
    DrawFloorPass(view);
    EXPECT_EQ(device->CallsNamed("SetVertexShaderConstant").size(), 4u) << "the cell's four light slots";
    device->ClearCalls();
    GameSettings.LegacyStableLighting = 1;
    // The same cell is drawn again, so the setting alone accounts for the switch to vertex
    // colours.
    DrawFloorPass(view);
    EXPECT_TRUE(device->CallsNamed("SetVertexShaderConstant").empty());
    EXPECT_EQ(device->GetVertexShader(), uint32_t(WorldVertexFormat));
}

}  // namespace
}  // namespace tk::test
