/*
 * Checks the editor's drawing helpers by what they send to a recording device: the calls in order,
 * and the vertices copied back from the bytes of each draw. Two textures separate the helpers that
 * bind their own from those that draw with whatever is bound. Calls are cleared after set-up
 * steps, so the lists hold just the helper's work. The later tests create render targets and read
 * single pixels back, on the recording device, on a headless OpenGL renderer and on surfaces built
 * by hand with known bytes and counted locks.
 */
#include "editor/map/editor_drawing.h"

#include "render/render_fixture.h"

#include "platform/gfx/recording.h"
#include "platform/gfx/resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tk {
namespace {

// The helpers take colours as signed integers while the vertices hold unsigned ones, hence the
// casts here and in the checks. Blue has alpha 0x80, so a lost or swapped alpha byte shows.
constexpr int32_t Red = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t Blue = static_cast<int32_t>(0x800000FFu);
// The value is pi / 2 radians, which takes a screen offset (x, y) to (-y, x).
constexpr float HalfTurn = std::numbers::pi_v<float> / 2;

struct Xyz {
    float x, y, z;
};

class EditorDrawingTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // The drawing globals outlive a test, so they are reset both before and after, and no
        // vertices or state carry over.
        EditorDrawingGlobals::Reset();
        ASSERT_EQ(RenderDevice->CreateTexture(4, 4, 1, 0, gfx::FormatA8R8G8B8, gfx::PoolManaged, texture), gfx::Ok);
        ASSERT_EQ(RenderDevice->CreateTexture(4, 4, 1, 0, gfx::FormatA8R8G8B8, gfx::PoolManaged, other), gfx::Ok);
        // Drops the two texture creations, so the first call a test sees is its own.
        device->ClearCalls();
    }
    // The textures are released before the base class tears its part down, the reverse of the
    // order in SetUp.
    void TearDown() override {
        texture.reset();
        other.reset();
        EditorDrawingGlobals::Reset();
        RecordedDrawing::TearDown();
    }

    // The names of the calls made since the last clear.
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& call : device->Calls()) names.push_back(call.name);
        return names;
    }
    std::vector<gfx::RecordedCall> Draws() const { return device->CallsNamed("DrawPrimitiveUP"); }
    template <typename Vertex>
    static std::vector<Vertex> VerticesOf(const gfx::RecordedCall& call) {
        // The recorded data is plain bytes, so it is copied into real vertices and not cast. A
        // remainder smaller than one vertex would be dropped by the division, which is why tests
        // also check the count.
        std::vector<Vertex> vertices(call.data.size() / sizeof(Vertex));
        std::memcpy(vertices.data(), call.data.data(), vertices.size() * sizeof(Vertex));
        return vertices;
    }
    // Binds the second texture and forgets the call. A SetTexture seen afterwards comes from the
    // helper, and a draw that holds other shows that the helper bound nothing.
    void BindOther() {
        ASSERT_EQ(RenderDevice->SetTexture(0, other), gfx::Ok);
        device->ClearCalls();
    }

    TextureRef texture, other;
};

// The last parameter is the v texture coordinate, called w because v is the vertex.
void ExpectScreen(const ScreenVertex& v, float x, float y, float u, float w) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, w);
}

// Positions get a small tolerance because turned corners go through sine and cosine; texture
// coordinates are passed on and compared more tightly.
void ExpectWorld(const WorldVertex& v, Xyz p, float u, float w) {
    EXPECT_NEAR(v.x, p.x, 1e-4);
    EXPECT_NEAR(v.y, p.y, 1e-4);
    EXPECT_NEAR(v.z, p.z, 1e-4);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, w);
}

TEST_F(EditorDrawingTest, PreviewSpriteIsAHalfPixelShiftedQuadOfWholeHalfSizes) {
    DrawPreviewSprite(texture, 10, 20, 32, 16, 0.1f, 0.2f, 0.7f, 0.9f, Red, Blue, 0);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"SetTexture", "DrawPrimitiveUP"}));
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], uint32_t(gfx::TriangleStrip));
    EXPECT_EQ(draws[0].args[1], 2u);
    EXPECT_EQ(draws[0].object, texture.get());
    const auto v = VerticesOf<ScreenVertex>(draws[0]);
    ASSERT_EQ(v.size(), 4u);
    ExpectScreen(v[0], 9.5f, 35.5f, 0.1f, 0.9f);
    ExpectScreen(v[1], 9.5f, 19.5f, 0.1f, 0.2f);
    ExpectScreen(v[2], 41.5f, 35.5f, 0.7f, 0.9f);
    ExpectScreen(v[3], 41.5f, 19.5f, 0.7f, 0.2f);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].diffuse, uint32_t(Red));
        EXPECT_EQ(v[i].specular, uint32_t(Blue));
    }

    // 33 / 2 rounds to 16: still 32 wide, centred on x + 16.
    DrawPreviewSprite(texture, 10, 20, 33, 16, 0, 0, 1, 1, Red, 0, 0);
    const auto odd = VerticesOf<ScreenVertex>(Draws().back());
    EXPECT_FLOAT_EQ(odd[1].x, 9.5f);
    EXPECT_FLOAT_EQ(odd[3].x, 41.5f);
}

TEST_F(EditorDrawingTest, PreviewSpriteTurnsClockwiseOnTheScreen) {
    // A quarter turn: the top-left corner (-16, -8) goes to (8, -16) about the centre (26, 28).
    DrawPreviewSprite(texture, 10, 20, 32, 16, 0, 0, 1, 1, Red, 0, HalfTurn);
    // Corner 2, bottom right, starts at (16, 8) from the centre and goes to (-8, 16). Checking two
    // opposite corners fixes both the direction and the centre.
    const auto v = VerticesOf<ScreenVertex>(Draws().back());
    EXPECT_NEAR(v[1].x, 26 + 8 - 0.5f, 1e-4);
    EXPECT_NEAR(v[1].y, 28 - 16 - 0.5f, 1e-4);
    EXPECT_NEAR(v[2].x, 26 - 8 - 0.5f, 1e-4);
    EXPECT_NEAR(v[2].y, 28 + 16 - 0.5f, 1e-4);
}

// Depth 16 with height 0 gives a flat quad, and depth 0 with height 32 an upright one. Neither has
// the half pixel shift of the screen quads.
TEST_F(EditorDrawingTest, RotatedWorldQuadLiesFlatOrStandsWithTheBoundTexture) {
    BindOther();
    DrawBoundWorldQuadRotated(10, 20, 5, 32, 16, 0, 0.1f, 0.2f, 0.7f, 0.9f, Red, Blue, 0);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"DrawPrimitiveUP"}));
    // Draws() returns a new list each time, so the call is copied out of it; a reference would be
    // left pointing into a list that is gone.
    auto draw = Draws().back();
    EXPECT_EQ(draw.object, other.get());
    auto v = VerticesOf<WorldVertex>(draw);
    ExpectWorld(v[0], {10, 36, 5}, 0.1f, 0.9f);
    ExpectWorld(v[1], {10, 20, 5}, 0.1f, 0.2f);
    ExpectWorld(v[2], {42, 36, 5}, 0.7f, 0.9f);
    ExpectWorld(v[3], {42, 20, 5}, 0.7f, 0.2f);
    EXPECT_EQ(v[3].diffuse, uint32_t(Red));
    EXPECT_EQ(v[3].specular, uint32_t(Blue));

    // Standing: the given z is the top edge, the top takes v1.
    DrawBoundWorldQuadRotated(10, 20, 100, 32, 0, 32, 0.1f, 0.2f, 0.7f, 0.9f, Red, Blue, 0);
    v = VerticesOf<WorldVertex>(Draws().back());
    ExpectWorld(v[0], {10, 20, 68}, 0.1f, 0.9f);
    ExpectWorld(v[1], {10, 20, 100}, 0.1f, 0.2f);
    ExpectWorld(v[2], {42, 20, 68}, 0.7f, 0.9f);
    ExpectWorld(v[3], {42, 20, 100}, 0.7f, 0.2f);

    // Standing quads turn the other way from flat ones.
    DrawBoundWorldQuadRotated(10, 0, 100, 32, 0, 32, 0, 0, 1, 1, Red, 0, HalfTurn);
    v = VerticesOf<WorldVertex>(Draws().back());
    ExpectWorld(v[0], {26 - 16, 0, 84 + 16}, 0, 1);
    DrawBoundWorldQuadRotated(10, 20, 5, 32, 32, 0, 0, 0, 1, 1, Red, 0, HalfTurn);
    v = VerticesOf<WorldVertex>(Draws().back());
    ExpectWorld(v[0], {26 - 16, 36 - 16, 5}, 0, 1);
}

TEST_F(EditorDrawingTest, LineTakesEachEndsColours) {
    BindOther();
    // All the values differ, so a swap between the ends, or between diffuse and specular, cannot
    // pass.
    DrawLine(1, 2, 3, 4, 5, 6, 0.1f, 0.2f, 0.3f, 0.4f, Red, 7, Blue, 9);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"DrawPrimitiveUP"}));
    const auto draw = Draws().back();
    EXPECT_EQ(draw.args[0], uint32_t(gfx::LineList));
    EXPECT_EQ(draw.args[1], 1u);
    EXPECT_EQ(draw.object, other.get());
    const auto v = VerticesOf<WorldVertex>(draw);
    ExpectWorld(v[0], {1, 2, 3}, 0.1f, 0.2f);
    ExpectWorld(v[1], {4, 5, 6}, 0.3f, 0.4f);
    EXPECT_EQ(v[0].diffuse, uint32_t(Red));
    EXPECT_EQ(v[0].specular, 7u);
    EXPECT_EQ(v[1].diffuse, uint32_t(Blue));
    EXPECT_EQ(v[1].specular, 9u);
}

// n segments need n + 1 vertices, and the ends must lie on p0 and p3 for any n. The inner points
// p1 and p2 only pull the curve.
TEST_F(EditorDrawingTest, BezierCurveOfNSegmentsRunsFromTheFirstToTheLastPoint) {
    const CurvePoint p0{0, 0, 0}, p1{8, 16, 0}, p2{24, 16, 8}, p3{32, 0, 16};
    for (int32_t segments : {1, 2, 5}) {
        SCOPED_TRACE(segments);
        device->ClearCalls();
        DrawBezierCurve(p0, p1, p2, p3, segments, 0.25f, 0.5f, 0.75f, 1.0f, Red, Blue);
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].args[0], uint32_t(gfx::LineStrip));
        EXPECT_EQ(draws[0].args[1], uint32_t(segments));
        const auto v = VerticesOf<WorldVertex>(draws[0]);
        ASSERT_EQ(v.size(), size_t(segments) + 1);
        EXPECT_EQ(CurveVertices.size(), v.size());
        ExpectWorld(v.front(), {0, 0, 0}, 0.25f, 0.5f);
        ExpectWorld(v.back(), {32, 0, 16}, 0.75f, 1.0f);
        EXPECT_EQ(v.back().diffuse, uint32_t(Red));
        EXPECT_EQ(v.back().specular, uint32_t(Blue));
    }
    // Half way: (P0 + 3 P1 + 3 P2 + P3) / 8.
    DrawBezierCurve(p0, p1, p2, p3, 2, 0, 0, 1, 1, Red, 0);
    ExpectWorld(VerticesOf<WorldVertex>(Draws().back())[1], {16, 12, 5}, 0.5f, 0.5f);
}

TEST_F(EditorDrawingTest, BezierCurveOfNoSegmentDrawsNothing) {
    const CurvePoint p{1, 2, 3};
    // Fills CurveVertices first; otherwise the checks that it is empty would pass even if the
    // helper left old vertices in it.
    DrawBezierCurve(p, p, p, p, 3, 0, 0, 1, 1, Red, 0);
    for (int32_t segments : {0, -1}) {
        device->ClearCalls();
        DrawBezierCurve(p, p, p, p, segments, 0, 0, 1, 1, Red, 0);
        EXPECT_TRUE(device->Calls().empty());
        EXPECT_TRUE(CurveVertices.empty());
    }
}

TEST_F(EditorDrawingTest, OutlinesAreClosedStripsWithoutSpecular) {
    BindOther();
    // The size is a width and height, not a second corner: (10, 20) with 30 x 40 ends at (40, 60).
    // Four segments take five vertices, the last one repeating the first to close the strip.
    DrawRectOutline(10, 20, 30, 40, Red);
    auto draw = Draws().back();
    EXPECT_EQ(draw.args[0], uint32_t(gfx::LineStrip));
    EXPECT_EQ(draw.args[1], 4u);
    EXPECT_EQ(draw.object, other.get());
    const auto s = VerticesOf<ScreenVertex>(draw);
    const float corners[5][2] = {{10, 20}, {40, 20}, {40, 60}, {10, 60}, {10, 20}};
    for (size_t i = 0; i < 5; ++i) {
        ExpectScreen(s[i], corners[i][0], corners[i][1], 0, 0);
        EXPECT_EQ(s[i].diffuse, uint32_t(Red));
        EXPECT_EQ(s[i].specular, 0u);
    }

    // Flat (depth 0) and upright (height 0) world outlines.
    DrawWorldQuadOutline(1, 2, 3, 10, 20, 0, Blue);
    auto w = VerticesOf<WorldVertex>(Draws().back());
    const Xyz flat[5] = {{1, 2, 3}, {11, 2, 3}, {11, 22, 3}, {1, 22, 3}, {1, 2, 3}};
    for (size_t i = 0; i < 5; ++i) ExpectWorld(w[i], flat[i], 0, 0);
    EXPECT_EQ(w[4].diffuse, uint32_t(Blue));
    EXPECT_EQ(w[4].specular, 0u);
    // With depth 0 the outline climbs along z, from 3 to 33, and y stays at 2. Unlike the standing
    // textured quad, the given z is the bottom edge here.
    DrawWorldQuadOutline(1, 2, 3, 10, 0, 30, Blue);
    w = VerticesOf<WorldVertex>(Draws().back());
    const Xyz upright[5] = {{1, 2, 3}, {11, 2, 3}, {11, 2, 33}, {1, 2, 33}, {1, 2, 3}};
    for (size_t i = 0; i < 5; ++i) ExpectWorld(w[i], upright[i], 0, 0);
    // Three outlines gave three draws and nothing else, so the bound texture was left alone.
    EXPECT_EQ(CallNames(), std::vector<std::string>(3, "DrawPrimitiveUP"));
}

// One piece of a nine-slice box: its rectangle and texture thirds.
struct Piece {
    // The texture edges are counted in whole thirds, 0 to 3, and divided by 3 when they are
    // compared.
    float x, y, width, height;
    int u1, v1, u2, v2;
};

// Corners 1 and 2, top left and bottom right, are enough to fix a rectangle and its texture part.
// Screen pieces carry the half pixel shift and world pieces do not.
void ExpectPieces(const std::vector<gfx::RecordedCall>& draws, const std::vector<Piece>& pieces, bool world) {
    // Ends this function on a wrong count, so that the loop cannot index past the recorded draws.
    ASSERT_EQ(draws.size(), pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const Piece& p = pieces[i];
        const float u1 = p.u1 / 3.0f, v1 = p.v1 / 3.0f, u2 = p.u2 / 3.0f, v2 = p.v2 / 3.0f;
        if (world) {
            std::vector<WorldVertex> v(draws[i].data.size() / sizeof(WorldVertex));
            std::memcpy(v.data(), draws[i].data.data(), v.size() * sizeof(WorldVertex));
            ExpectWorld(v[1], {p.x, p.y, 0}, u1, v1);
            ExpectWorld(v[2], {p.x + p.width, p.y + p.height, 0}, u2, v2);
            EXPECT_EQ(v[2].diffuse, uint32_t(Red));
            EXPECT_EQ(v[2].specular, uint32_t(Blue));
        } else {
            std::vector<ScreenVertex> v(draws[i].data.size() / sizeof(ScreenVertex));
            std::memcpy(v.data(), draws[i].data.data(), v.size() * sizeof(ScreenVertex));
            ExpectScreen(v[1], p.x - 0.5f, p.y - 0.5f, u1, v1);
            ExpectScreen(v[2], p.x + p.width - 0.5f, p.y + p.height - 0.5f, u2, v2);
            EXPECT_EQ(v[2].diffuse, uint32_t(Red));
            EXPECT_EQ(v[2].specular, uint32_t(Blue));
        }
    }
}

// The middle gets what the corners leave: 60 - 2 * 10 = 40 wide and 40 - 2 * 8 = 24 high. Pieces
// are drawn row by row from the top left, with one texture bind for all nine on the screen.
TEST_F(EditorDrawingTest, NineSliceBoxKeepsItsCornersAndStretchesTheRest) {
    // 60 x 40 at (100, 50), corners 10 x 8.
    const std::vector<Piece> pieces{
        {100, 50, 10, 8, 0, 0, 1, 1},  {110, 50, 40, 8, 1, 0, 2, 1},  {150, 50, 10, 8, 2, 0, 3, 1},
        {100, 58, 10, 24, 0, 1, 1, 2}, {110, 58, 40, 24, 1, 1, 2, 2}, {150, 58, 10, 24, 2, 1, 3, 2},
        {100, 82, 10, 8, 0, 2, 1, 3},  {110, 82, 40, 8, 1, 2, 2, 3},  {150, 82, 10, 8, 2, 2, 3, 3}};
    BindOther();
    DrawNineSliceBox(texture, 100, 50, 60, 40, 10, 8, Red, Blue);
    EXPECT_EQ(CallNames().front(), "SetTexture");
    EXPECT_EQ(device->CallsNamed("SetTexture").size(), 1u);
    for (const auto& draw : Draws()) EXPECT_EQ(draw.object, texture.get());
    ExpectPieces(Draws(), pieces, false);

    BindOther();
    DrawNineSliceBoxInWorld(texture, 100, 50, 60, 40, 10, 8, Red, Blue);
    EXPECT_EQ(CallNames().front(), "SetTexture");
    for (const auto& draw : Draws()) EXPECT_EQ(draw.object, texture.get());
    ExpectPieces(Draws(), pieces, true);
}

// 20 - 2 * 10 leaves a middle of width 0. The pieces are still drawn, both edges at 10 - 0.5, so
// the order and count of draws do not depend on the size.
TEST_F(EditorDrawingTest, NineSliceBoxOfTwoCornersWidthHasAnEmptyMiddleColumn) {
    DrawNineSliceBox(texture, 0, 0, 20, 40, 10, 8, Red, Blue);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 9u);
    for (size_t i : {size_t(1), size_t(4), size_t(7)}) {
        const auto v = VerticesOf<ScreenVertex>(draws[i]);
        EXPECT_FLOAT_EQ(v[1].x, v[2].x);
        EXPECT_FLOAT_EQ(v[1].x, 9.5f);
    }
}

// A Direct3D object that lets only A8R8G8B8 be drawn into.
class ArgbOnlyGraphics : public gfx::RecordingGraphics {
public:
    using RecordingGraphics::RecordingGraphics;
    gfx::HResult CheckDeviceFormat(uint32_t adapter, uint32_t type, uint32_t adapterFormat, uint32_t usage,
                                   uint32_t resource, uint32_t format) const override {
        // The base class is asked first, so a format it refuses stays refused; this class can only
        // narrow the answer.
        const gfx::HResult r =
            RecordingGraphics::CheckDeviceFormat(adapter, type, adapterFormat, usage, resource, format);
        return r == gfx::Ok && format == gfx::FormatA8R8G8B8 ? gfx::Ok : gfx::ErrNotAvailable;
    }
};

// A Direct3D object that lets nothing be drawn into.
class NoTargetGraphics : public gfx::RecordingGraphics {
public:
    using RecordingGraphics::RecordingGraphics;
    gfx::HResult CheckDeviceFormat(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) const override {
        return gfx::ErrNotAvailable;
    }
};

// One adapter whose desktop format is X8R8G8B8, the format the first render target test expects to
// be chosen.
std::vector<gfx::AdapterInfo> OneAdapter() {
    gfx::AdapterInfo adapter;
    adapter.desktop = {800, 600, 60, gfx::FormatX8R8G8B8};
    return {adapter};
}

TEST_F(EditorDrawingTest, RenderTargetSurfaceTakesTheFirstFormatTheAdapterDrawsInto) {
    // The format choice depends on these three globals, so they are set by hand before the surface
    // is asked for.
    Direct3D = std::make_unique<gfx::RecordingGraphics>(OneAdapter());
    DesktopMode = OneAdapter()[0].desktop;
    DeviceKind = 1;
    int32_t format = -1;
    auto surface = CreateRenderTargetSurface(8, 4, format);
    ASSERT_TRUE(surface);
    EXPECT_EQ(format, int32_t(gfx::FormatX8R8G8B8));
    EXPECT_EQ(surface->Width(), 8u);
    EXPECT_EQ(surface->Height(), 4u);
    const auto asked = device->CallsNamed("CreateRenderTarget");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args, (std::vector<uint32_t>{8, 4, gfx::FormatX8R8G8B8, 1}));

    // With X8R8G8B8 refused, the search goes on to the next format that works, and format reports
    // the one really used.
    Direct3D = std::make_unique<ArgbOnlyGraphics>(OneAdapter());
    surface = CreateRenderTargetSurface(8, 4, format);
    ASSERT_TRUE(surface);
    EXPECT_EQ(format, int32_t(gfx::FormatA8R8G8B8));

    Direct3D = std::make_unique<NoTargetGraphics>(OneAdapter());
    // Set to -1 again so that the 0 below is seen to be written by the failing call.
    format = -1;
    EXPECT_FALSE(CreateRenderTargetSurface(8, 4, format));
    EXPECT_EQ(format, 0);
}

TEST_F(EditorDrawingTest, SurfacePixelReadsTheColourDrawn) {
    Direct3D = std::make_unique<gfx::RecordingGraphics>(OneAdapter());
    DesktopMode = OneAdapter()[0].desktop;
    DeviceKind = 1;
    int32_t format = 0;
    const auto surface = CreateRenderTargetSurface(8, 4, format);
    ASSERT_TRUE(surface);
    ASSERT_EQ(RenderDevice->SetRenderTarget(surface, nullptr), gfx::Ok);
    // A clear is limited to the viewport, so a viewport of one pixel draws exactly the point (3,
    // 2) and leaves its neighbours at 0.
    ASSERT_EQ(RenderDevice->SetViewport({3, 2, 1, 1, 0, 1}), gfx::Ok);
    ASSERT_EQ(RenderDevice->Clear(gfx::ClearTarget, 0xFF102030u, 1, 0), gfx::Ok);
    EXPECT_EQ(ReadSurfacePixel(*surface, format, 3, 2), 0x102030);
    EXPECT_EQ(ReadSurfacePixel(*surface, format, 2, 2), 0);
    EXPECT_EQ(ReadSurfacePixel(*surface, format, 3, 3), 0);
    // The alpha byte 0xFF is not part of the result, so the same bytes read alike with or without
    // an alpha format.
    EXPECT_EQ(ReadSurfacePixel(*surface, int32_t(gfx::FormatA8R8G8B8), 3, 2), 0x102030);
}

// Separate from the recording fixture because its test starts a real renderer; the render globals
// are reset afterwards for the tests that follow.
class PickingSurface : public ::testing::Test {
protected:
    void TearDown() override { test::ResetRenderGlobals(); }
};

TEST_F(PickingSurface, AnOpenGlTargetReadsBackThePixelDrawn) {
    // A fatal failure inside a helper ends only the helper, so it is wrapped here to stop the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(test::StartHeadlessRenderer(32, 16));
    int32_t format = 0;
    const auto surface = CreateRenderTargetSurface(16, 8, format);
    ASSERT_TRUE(surface);
    EXPECT_EQ(format, int32_t(gfx::FormatX8R8G8B8));
    ASSERT_EQ(RenderDevice->SetRenderTarget(surface, nullptr), gfx::Ok);
    // The whole target is cleared to black before the viewport shrinks, as the neighbours checked
    // below need known contents.
    ASSERT_EQ(RenderDevice->Clear(gfx::ClearTarget, 0xFF000000u, 1, 0), gfx::Ok);
    ASSERT_EQ(RenderDevice->SetViewport({5, 3, 1, 1, 0, 1}), gfx::Ok);
    ASSERT_EQ(RenderDevice->Clear(gfx::ClearTarget, 0xFF102030u, 1, 0), gfx::Ok);
    EXPECT_EQ(ReadSurfacePixel(*surface, format, 5, 3), 0x102030);
    // In a target 8 high, row 3 read upside down would be row 4, so this point catches a flipped
    // image. The next one, (3, 5), catches swapped axes.
    EXPECT_EQ(ReadSurfacePixel(*surface, format, 5, 4), 0);
    EXPECT_EQ(ReadSurfacePixel(*surface, format, 3, 5), 0);
}

// A surface of three-byte pixels whose locks are counted.
class BytesSurface : public gfx::Surface {
public:
    // Each row has 4 spare bytes at its end, so a reader that steps by width and not by pitch
    // lands on the wrong pixel below row 0.
    BytesSurface(uint32_t width, uint32_t height, uint32_t bytesPerPixel)
        : width_(width), height_(height), pitch_(width * bytesPerPixel + 4), bytes(size_t(pitch_) * height) {}
    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }
    // The same format is reported whatever the pixel size. The reader is told the format by its
    // argument, so this value must not matter.
    uint32_t GetFormat() const override { return gfx::FormatR8G8B8; }
    gfx::HResult LockRect(gfx::LockedRect& locked) override {
        ++locks;
        locked.pitch = int32_t(pitch_);
        locked.bits = bytes.data();
        return gfx::Ok;
    }
    gfx::HResult UnlockRect() override {
        ++unlocks;
        return gfx::Ok;
    }
    uint8_t* At(uint32_t x, uint32_t y, uint32_t bytesPerPixel) {
        return bytes.data() + y * pitch_ + x * bytesPerPixel;
    }

    // Members are initialised in the order they are declared, so pitch_ has to stay before bytes,
    // whose size is worked out from it.
    uint32_t width_, height_, pitch_;
    std::vector<uint8_t> bytes;
    int locks = 0, unlocks = 0;
};

// The bytes lie blue, green, red in memory and come back as 0xRRGGBB. Each lock must be matched by
// one unlock.
TEST(SurfacePixel, ReadsThreeAndFourBytePixelsAsRedGreenBlue) {
    BytesSurface three(4, 3, 3);
    uint8_t* p = three.At(2, 1, 3);
    // p[3] already belongs to the next pixel; a reader that took four bytes would let 0x77 into
    // the result.
    p[0] = 0x30, p[1] = 0x20, p[2] = 0x10, p[3] = 0x77;
    EXPECT_EQ(ReadSurfacePixel(three, 20, 2, 1), 0x102030);
    EXPECT_EQ(three.locks, 1);
    EXPECT_EQ(three.unlocks, 1);

    BytesSurface four(4, 3, 4);
    p = four.At(1, 2, 4);
    p[0] = 0x30, p[1] = 0x20, p[2] = 0x10, p[3] = 0xFF;
    EXPECT_EQ(ReadSurfacePixel(four, 22, 1, 2), 0x102030);
    EXPECT_EQ(ReadSurfacePixel(four, 21, 1, 2), 0x102030);
}

TEST(SurfacePixel, OtherFormatsAndPointsOffTheSurfaceGiveZeroUntouched) {
    BytesSurface surface(4, 3, 4);
    // With no zero byte on the surface, a result of 0 can only come from a refusal and not from a
    // pixel that was read.
    std::fill(surface.bytes.begin(), surface.bytes.end(), uint8_t(0xAB));
    for (int32_t format : {0, 23, 25, 75}) EXPECT_EQ(ReadSurfacePixel(surface, format, 0, 0), 0) << format;
    // One step outside on each side: width 4 and height 3 are themselves out of range.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}})
        EXPECT_EQ(ReadSurfacePixel(surface, 22, x, y), 0) << x << "," << y;
    // Refused before the surface is locked, so no unlock is owed. The last valid point, (3, 2),
    // then shows that the limits are not too tight.
    EXPECT_EQ(surface.locks, 0);
    EXPECT_EQ(ReadSurfacePixel(surface, 22, 3, 2), 0xABABAB);
}

TEST_F(EditorDrawingTest, FailingDeviceIsRaised) {
    RenderDevice.reset();
    // Cleared together with RenderDevice, so that nothing here goes on using a recording device
    // that is gone.
    device = nullptr;
    // Both kinds of helper must raise an Error: one that draws with the bound texture and one that
    // binds its own first.
    EXPECT_THROW(DrawRectOutline(0, 0, 1, 1, Red), Error);
    EXPECT_THROW(DrawPreviewSprite(texture, 0, 0, 1, 1, 0, 0, 1, 1, Red, 0, 0), Error);
}

}  // namespace
}  // namespace tk
