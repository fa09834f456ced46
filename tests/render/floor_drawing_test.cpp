// The floor layer's quarters and overlap pieces: where each quad lies, which
// eighth or quarter of the bound picture it shows, and its corner colours
// from the map's light grid, on the recording device.

#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/render/floor_drawing.h"
#include "engine/world/lighting.h"

#include <array>

namespace tk::test {
namespace {

// A distinct colour per grid point, every channel even so that the average
// of two points is exact.
uint32_t PointColour(int32_t i, int32_t j, int32_t k) {
    return uint32_t(0xF0 + 2 * k) << 24 | uint32_t(20 * i) << 16 | uint32_t(20 * j) << 8 | uint32_t(40 * k + 2);
}

uint32_t Average(uint32_t a, uint32_t b) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= (((a >> shift & 0xFF) + (b >> shift & 0xFF)) / 2) << shift;
    return result;
}

struct Point {
    int32_t i, j, k;
};

// The expected corner colours: the pivot averaged with each corner point,
// in the order top left, top right, bottom left, bottom right.
std::array<uint32_t, 4> Expected(Point pivot, std::array<Point, 4> corners, uint32_t mask = 0) {
    std::array<uint32_t, 4> colours{};
    for (size_t n = 0; n < 4; ++n)
        colours[n] = Average(PointColour(pivot.i, pivot.j, pivot.k),
                             PointColour(corners[n].i, corners[n].j, corners[n].k)) &
                     ~mask;
    return colours;
}

// A quad as the world-quad corners give it: top left at (x, y, top z), bottom
// right at (x + width, y + extent, z), with its texture rectangle.
struct Quad {
    float x, y, z, width, extent, height;  // extent along y, height along z
    float u1, v1, u2, v2;
};

class FloorDrawing : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        ShadersInUse = false;
        GameMap map;
        map.UpperX = 4, map.UpperY = 4, map.UpperZ = 1;
        map.LightGrid.assign(6 * 6 * 3, 0);
        for (int32_t k = 0; k < 3; ++k)
            for (int32_t j = 0; j < 6; ++j)
                for (int32_t i = 0; i < 6; ++i)
                    map.LightGrid[LightPointIndex(map, i, j, k)] = int32_t(PointColour(i, j, k));
        mapIndex = Maps.Append(std::move(map));
        picture = std::make_shared<gfx::MemoryTexture>();
        ASSERT_TRUE(picture->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        ASSERT_EQ(device->SetTexture(0, picture), gfx::Ok);
        device->ClearCalls();
    }

    // The one quad drawn since the set-up, checked against the expectation.
    void ExpectQuad(const Quad& q, const std::array<uint32_t, 4>& colours) {
        const auto draws = device->CallsNamed("DrawPrimitiveUP");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].object, picture.get()) << "drawn with the bound picture";
        EXPECT_TRUE(device->CallsNamed("SetTexture").empty());
        const auto v = LastVertices<WorldVertex>();
        ASSERT_EQ(v.size(), 4u);
        // Vertex 1 top left, 3 top right, 0 bottom left, 2 bottom right.
        EXPECT_EQ(v[1].x, q.x);
        EXPECT_EQ(v[1].y, q.y);
        EXPECT_EQ(v[1].z, q.z + q.height);
        EXPECT_EQ(v[2].x, q.x + q.width);
        EXPECT_EQ(v[2].y, q.y + q.extent);
        EXPECT_EQ(v[2].z, q.z);
        EXPECT_EQ(v[1].u, q.u1);
        EXPECT_EQ(v[1].v, q.v1);
        EXPECT_EQ(v[2].u, q.u2);
        EXPECT_EQ(v[2].v, q.v2);
        EXPECT_EQ(v[1].diffuse, colours[0]) << "top left";
        EXPECT_EQ(v[3].diffuse, colours[1]) << "top right";
        EXPECT_EQ(v[0].diffuse, colours[2]) << "bottom left";
        EXPECT_EQ(v[2].diffuse, colours[3]) << "bottom right";
    }

    int32_t mapIndex = -1;
    std::shared_ptr<gfx::MemoryTexture> picture;
};

TEST_F(FloorDrawing, AQuarterShowsItsEighthOfThePieceGridInColoursBetweenItsCellsGridPoints) {
    // Cell (2, 3, 0); piece column pair 2 (bits 4-5) and row pair 3 (bits 6-7).
    const uint8_t piece = 0x05 | 2 << 4 | 3 << 6;
    const std::array<Point, 4> cell{{{2, 3, 0}, {3, 3, 0}, {2, 4, 0}, {3, 4, 0}}};
    const struct {
        int32_t quarter;
        Quad quad;
        Point pivot;
    } cases[] = {
        {0, {64, 96, 0, 16, 16, 0, 4 / 8.f, 6 / 8.f, 5 / 8.f, 7 / 8.f}, {2, 3, 0}},
        {1, {80, 96, 0, 16, 16, 0, 5 / 8.f, 6 / 8.f, 6 / 8.f, 7 / 8.f}, {3, 3, 0}},
        {2, {64, 112, 0, 16, 16, 0, 4 / 8.f, 7 / 8.f, 5 / 8.f, 8 / 8.f}, {2, 4, 0}},
        {3, {80, 112, 0, 16, 16, 0, 5 / 8.f, 7 / 8.f, 6 / 8.f, 8 / 8.f}, {3, 4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quarter);
        device->ClearCalls();
        DrawLitFloorTile(mapIndex, 2, 3, 0, 0, c.quarter, piece, false);
        ExpectQuad(c.quad, Expected(c.pivot, cell));
    }
}

TEST_F(FloorDrawing, TheQuartersOuterCornerTakesTheGridColourExactlyAndTheCellCentreTheDiagonalAverage) {
    DrawLitFloorTile(mapIndex, 1, 1, 0, 0, 3, 0, false);
    const auto v = LastVertices<WorldVertex>();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[2].diffuse, PointColour(2, 2, 0)) << "bottom right: the cell's own corner";
    EXPECT_EQ(v[1].diffuse, Average(PointColour(1, 1, 0), PointColour(2, 2, 0))) << "top left: the centre";
}

TEST_F(FloorDrawing, TheColourMaskClearsItsBitsFromEveryCorner) {
    const uint32_t mask = 0xFF00000Fu;
    DrawLitFloorTile(mapIndex, 0, 0, 0, int32_t(mask), 1, 0, false);
    ExpectQuad({16, 0, 0, 16, 16, 0, 1 / 8.f, 0, 2 / 8.f, 1 / 8.f},
               Expected({1, 0, 0}, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}}, mask));
}

TEST_F(FloorDrawing, AWallQuarterStandsOnTheCellsSouthEdgeWithTheUpperRowAbove) {
    // Cell (2, 3, 1) of a wall set: the face at y = 3 x 32 + 32, from z 32 to 64.
    const std::array<Point, 4> face{{{2, 4, 2}, {3, 4, 2}, {2, 4, 1}, {3, 4, 1}}};
    DrawLitFloorTile(mapIndex, 2, 3, 1, 0, 0, 0, true);
    ExpectQuad({64, 128, 48, 16, 0, 16, 0, 0, 1 / 8.f, 1 / 8.f}, Expected({2, 4, 2}, face));
    device->ClearCalls();
    DrawLitFloorTile(mapIndex, 2, 3, 1, 0, 3, 0, true);
    ExpectQuad({80, 128, 32, 16, 0, 16, 1 / 8.f, 1 / 8.f, 2 / 8.f, 2 / 8.f}, Expected({3, 4, 1}, face));
}

TEST_F(FloorDrawing, OverlapPiecesShowTheNeighboursPartOfThePicture) {
    const struct {
        const char* what;
        int32_t quarter, kind, dx, dy;
        Quad quad;
        Point cell;  // the grid cell whose points colour it
        Point pivot;
    } cases[] = {
        // Cell (2, 3, 0) throughout.
        {"left neighbour", 0, 32, -1, 0, {32, 96, 0, 32, 16, 0, 0, 4 / 8.f, 1 / 4.f, 5 / 8.f}, {1, 3, 0}, {1, 3, 0}},
        {"right neighbour", 1, 32, 1, 0, {96, 96, 0, 32, 16, 0, 2 / 4.f, 4 / 8.f, 3 / 4.f, 5 / 8.f}, {3, 3, 0},
         {4, 3, 0}},
        {"upper neighbour", 0, 64, 0, -1, {64, 64, 0, 16, 32, 0, 2 / 8.f, 1 / 4.f, 3 / 8.f, 2 / 4.f}, {2, 2, 0},
         {2, 2, 0}},
        {"lower neighbour", 2, 64, 0, 1, {64, 128, 0, 16, 32, 0, 2 / 8.f, 3 / 4.f, 3 / 8.f, 1.f}, {2, 4, 0},
         {2, 5, 0}},
        {"upper strip of the right column", 1, 64, 0, -1, {80, 64, 0, 16, 32, 0, 3 / 8.f, 1 / 4.f, 4 / 8.f, 2 / 4.f},
         {2, 2, 0}, {3, 2, 0}},
        {"lower right corner", 3, 96, 1, 1, {96, 128, 0, 32, 32, 0, 2 / 4.f, 3 / 4.f, 3 / 4.f, 1.f}, {3, 4, 0},
         {4, 5, 0}},
        {"upper left corner", 0, 96, -1, -1, {32, 64, 0, 32, 32, 0, 0, 1 / 4.f, 1 / 4.f, 2 / 4.f}, {1, 2, 0},
         {1, 2, 0}},
        {"inner corner up left", 0, 128, -1, -1, {32, 64, 0, 32, 32, 0, 3 / 4.f, 0, 1.f, 1 / 4.f}, {1, 2, 0},
         {1, 2, 0}},
        {"inner corner down right", 3, 128, 1, 1, {96, 128, 0, 32, 32, 0, 3 / 4.f, 3 / 4.f, 1.f, 1.f}, {3, 4, 0},
         {4, 5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device->ClearCalls();
        DrawFloorTile(mapIndex, 2, 3, 0, 0, c.quarter, c.kind, c.dx, c.dy, false);
        const Point g = c.cell;
        ExpectQuad(c.quad, Expected(c.pivot, {{{g.i, g.j, 0}, {g.i + 1, g.j, 0}, {g.i, g.j + 1, 0},
                                               {g.i + 1, g.j + 1, 0}}}));
    }
}

TEST_F(FloorDrawing, AWallsOverlapPieceRisesFromItsRowsHeight) {
    // Cell (2, 3, 1), quarter 1 toward its right neighbour: the upper row of the face.
    DrawFloorTile(mapIndex, 2, 3, 1, 0, 1, 32, 1, 0, true);
    ExpectQuad({96, 128, 48, 32, 0, 16, 2 / 4.f, 4 / 8.f, 3 / 4.f, 5 / 8.f},
               Expected({4, 3, 1}, {{{3, 3, 1}, {4, 3, 1}, {3, 4, 1}, {4, 4, 1}}}));
}

TEST_F(FloorDrawing, WithTheLightingShadersAPieceGoesThroughThemFacingUp) {
    ShadersInUse = true;
    DrawLitFloorTile(mapIndex, 2, 3, 0, 0, 0, 0, false);
    const auto lit = LastVertices<LitVertex>();
    ASSERT_EQ(lit.size(), 4u);
    EXPECT_EQ(device->CallsNamed("DrawPrimitiveUP")[0].args[2], sizeof(LitVertex));
    for (const LitVertex& v : lit) EXPECT_EQ((std::array{v.nx, v.ny, v.nz}), (std::array{0.f, 0.f, 1.f}));
    EXPECT_EQ(lit[1].x, 64);
    EXPECT_EQ(lit[1].y, 96);
    EXPECT_EQ(lit[2].u, 1 / 8.f);

    // The game's stable lighting keeps the shaders out.
    GameSettings.LegacyStableLighting = -1;
    device->ClearCalls();
    DrawFloorTile(mapIndex, 2, 3, 0, 0, 0, 32, -1, 0, false);
    EXPECT_EQ(device->CallsNamed("DrawPrimitiveUP")[0].args[2], sizeof(WorldVertex));
}

TEST_F(FloorDrawing, AMapWithoutItsLightGridDrawsItsPiecesWhiteAndAMissingMapDrawsNothing) {
    Maps[mapIndex].LightGrid.clear();
    DrawLitFloorTile(mapIndex, 2, 3, 0, 0x000000FF, 0, 0, false);
    for (const WorldVertex& v : LastVertices<WorldVertex>()) EXPECT_EQ(v.diffuse, 0xFFFFFF00u);
    device->ClearCalls();
    DrawLitFloorTile(mapIndex + 1, 2, 3, 0, 0, 0, 0, false);
    DrawFloorTile(mapIndex + 1, 2, 3, 0, 0, 0, 32, 1, 0, false);
    EXPECT_TRUE(device->Calls().empty());
}

}  // namespace
}  // namespace tk::test
