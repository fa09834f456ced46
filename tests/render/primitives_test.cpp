/*
 * Checks the exact vertices, device calls and tokens that the low-level drawing helpers produce.
 * The drawing cases issue a quad or line on the recording device and read its vertex bytes back
 * with LastVertices, which sees only the latest draw, so each result must be fetched before the
 * next one. Quads are four-vertex strips in the order bottom left, top left, bottom right, top
 * right, which makes entries 1 and 2 opposite corners. The box mesh and the shader tokens are
 * computed without a device, so their tests use no fixture.
 */
#include "render_fixture.h"

#include "platform/gfx/math.h"

#include <cmath>

namespace tk::test {
namespace {

using Primitives = RecordedDrawing;

// The left and top edges round down and the right and bottom edges round up, before half a pixel
// comes off. Here 10.7 becomes 10 and then 9.5, while 10.7 + 5.2 = 15.9 becomes 16 and then 15.5.
// The bottom edge is rounded from the sum too: 3.2 + 2.0 = 5.2 gives 6, then 5.5.
TEST_F(Primitives, ScreenQuadSnapsToWholePixelsLessAHalf) {
    auto texture = std::make_shared<gfx::MemoryTexture>();
    ASSERT_TRUE(texture->Init(4, 4, 1, gfx::FormatA8R8G8B8));
    DrawScreenQuad(texture, 10.7f, 3.2f, 5.2f, 2.0f, 0.125f, 0.25f, 0.75f, 0.875f, 0x11223344, 0x55667788);
    const auto v = LastVertices<ScreenVertex>();
    ASSERT_EQ(v.size(), 4u);
    // Corner order 0 bottom-left, 1 top-left, 2 bottom-right, 3 top-right.
    const struct {
        float x, y, u, v;
    } expected[4] = {{9.5f, 5.5f, 0.125f, 0.875f}, {9.5f, 2.5f, 0.125f, 0.25f}, {15.5f, 5.5f, 0.75f, 0.875f},
                     {15.5f, 2.5f, 0.75f, 0.25f}};
    for (size_t i = 0; i < 4; ++i) {
        // Exact comparison works because these halves, quarters and eighths have exact float
        // values.
        EXPECT_EQ(v[i].x, expected[i].x) << i;
        EXPECT_EQ(v[i].y, expected[i].y) << i;
        EXPECT_EQ(v[i].u, expected[i].u) << i;
        EXPECT_EQ(v[i].v, expected[i].v) << i;
        EXPECT_EQ(v[i].diffuse, 0x11223344u);
        EXPECT_EQ(v[i].specular, 0x55667788u);
        EXPECT_EQ(v[i].z, 0.0f);
    }
    const auto& calls = device->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "SetTexture");
    EXPECT_EQ(calls[0].object, texture.get());
    // Two triangles in a strip, with a stride of 32 bytes per vertex.
    EXPECT_EQ(calls[1].args, (std::vector<uint32_t>{gfx::TriangleStrip, 2, 32}));
}

TEST_F(Primitives, CornerQuadKeepsFractionsAndTakesCornerColoursInOrder) {
    // The colours 1 to 4 are given in reading order, which is not the strip's order, so a distinct
    // number for each corner shows where it ends up.
    DrawScreenQuadCorners(nullptr, 10.7f, 4.0f, 2.0f, 3.0f, 0, 0, 1, 1, 1, 2, 3, 4, 0);
    const auto v = LastVertices<ScreenVertex>();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[1].x, 10.2f);
    EXPECT_FLOAT_EQ(v[3].x, 12.2f);
    EXPECT_FLOAT_EQ(v[1].y, 3.5f);
    EXPECT_FLOAT_EQ(v[0].y, 6.5f);
    // Top left, top right, bottom left, bottom right.
    EXPECT_EQ(v[1].diffuse, 1u);
    EXPECT_EQ(v[3].diffuse, 2u);
    EXPECT_EQ(v[0].diffuse, 3u);
    EXPECT_EQ(v[2].diffuse, 4u);
}

TEST_F(Primitives, BoundQuadsLeaveTheTextureAlone) {
    DrawBoundScreenQuad(1, 2, 3, 4, 0, 0, 1, 1, -1, 0);
    DrawBoundWorldQuad(1, 2, 3, 4, 5, 6, 0, 0, 1, 1, -1, 0);
    DrawBillboard(0, 0, 0, 2, 2, gfx::MatrixIdentity(), 0, 0, 1, 1, -1, 0, 0, 1, 1, 1);
    EXPECT_TRUE(device->CallsNamed("SetTexture").empty());
    // Confirms that all three did draw, without which the missing SetTexture would prove nothing.
    EXPECT_EQ(device->CallsNamed("DrawPrimitiveUP").size(), 3u);
}

TEST_F(Primitives, AngleRotatedQuadRoundsEachHalfSizeToEven) {
    // Halves round to the even neighbour, so 2.5 becomes 2 and 1.5 becomes 2. The quad therefore
    // comes out 4 wide and 4 high, although 5 by 3 was asked for.
    DrawBoundScreenQuadRotated(20, 10, 5, 3, 0, 0, 1, 1, -1, 0, 0);
    const auto v = LastVertices<ScreenVertex>();
    ASSERT_EQ(v.size(), 4u);
    // Width 5: offsets -2 and +2 around x + 2; height 3: -2 and +2 around y + 2.
    EXPECT_FLOAT_EQ(v[1].x, 20 + 2 - 2 - 0.5f);
    EXPECT_FLOAT_EQ(v[3].x, 20 + 2 + 2 - 0.5f);
    EXPECT_FLOAT_EQ(v[1].y, 10 + 2 - 2 - 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 10 + 2 + 2 - 0.5f);
}

TEST_F(Primitives, QuaternionRotatedScreenQuadTurnsAboutItsCentre) {
    // A quarter turn about z: x goes to y.
    const float s = std::sqrt(0.5f);
    DrawScreenQuadRotated(nullptr, 10, 20, 4, 2, 0, 0, 1, 1, -1, 0, 0, 0, s, s);
    const auto v = LastVertices<ScreenVertex>();
    ASSERT_EQ(v.size(), 4u);
    // Top-left offset (-2, -1) turns to (1, -2) around (12, 21).
    EXPECT_NEAR(v[1].x, 12 + 1 - 0.5f, 1e-5);
    EXPECT_NEAR(v[1].y, 21 - 2 - 0.5f, 1e-5);
    // Bottom-right offset (2, 1) turns to (-1, 2).
    EXPECT_NEAR(v[2].x, 12 - 1 - 0.5f, 1e-5);
    EXPECT_NEAR(v[2].y, 21 + 2 - 0.5f, 1e-5);
}

TEST_F(Primitives, StandingQuadsHangFromTheirTopOrRiseFromTheirBase) {
    DrawFloorQuadRotated(nullptr, 0, 50, 100, 32, 0, 64, 0, 0, 1, 1, -1, 0, 0);
    auto v = LastVertices<WorldVertex>();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[1].z, 100);  // top
    EXPECT_FLOAT_EQ(v[0].z, 36);   // bottom
    EXPECT_FLOAT_EQ(v[0].y, 50);
    // The same arguments now put the base at 100 and the top at 100 + 64, whereas the floor quad
    // above took 100 as its top and reached down to 36.
    DrawWorldQuad(nullptr, 0, 50, 100, 32, 0, 64, 0, 0, 1, 1, -1, 0);
    v = LastVertices<WorldVertex>();
    EXPECT_FLOAT_EQ(v[0].z, 100);
    EXPECT_FLOAT_EQ(v[1].z, 164);
    // The identity turn leaves the floor quad where the angle 0 puts it.
    DrawWorldQuadRotated(nullptr, 0, 50, 100, 32, 0, 64, 0, 0, 1, 1, -1, 0, 0, 0, 0, 1);
    const auto q = LastVertices<WorldVertex>();
    // The comma operator finishes the draw before LastVertices reads it. The earlier result in q
    // is a copy, so this draw does not disturb it.
    const auto a = (DrawFloorQuadRotated(nullptr, 0, 50, 100, 32, 0, 64, 0, 0, 1, 1, -1, 0, 0),
                    LastVertices<WorldVertex>());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q[i].x, a[i].x);
        EXPECT_FLOAT_EQ(q[i].y, a[i].y);
        EXPECT_FLOAT_EQ(q[i].z, a[i].z);
    }
}

TEST_F(Primitives, FlatQuadTurnsWithinItsSurface) {
    const float half = 3.14159265f / 2;
    // With a height of 0 the 4 by 2 quad lies flat, so the turn moves x and y and leaves z at 7.
    DrawFloorQuadRotated(nullptr, 0, 0, 7, 4, 2, 0, 0, 0, 1, 1, -1, 0, half);
    const auto v = LastVertices<WorldVertex>();
    ASSERT_EQ(v.size(), 4u);
    // Centre (2, 1); the top-left offset (-2, -1) turns to (1, -2).
    EXPECT_NEAR(v[1].x, 3, 1e-5);
    EXPECT_NEAR(v[1].y, -1, 1e-5);
    EXPECT_FLOAT_EQ(v[1].z, 7);
    // The same quarter turn by quaternion about z gives the same corners.
    const gfx::Quaternion q = gfx::QuaternionRotationAxis({0, 0, 1}, half);
    DrawWorldQuadRotated(nullptr, 0, 0, 7, 4, 2, 0, 0, 0, 1, 1, -1, 0, q.x, q.y, q.z, q.w);
    const auto w = LastVertices<WorldVertex>();
    for (size_t i = 0; i < 4; ++i) {
        // The angle and the quaternion reach the corners by different arithmetic, so the last
        // digits may differ.
        EXPECT_NEAR(w[i].x, v[i].x, 1e-5) << i;
        EXPECT_NEAR(w[i].y, v[i].y, 1e-5) << i;
        EXPECT_NEAR(w[i].z, v[i].z, 1e-5) << i;
    }
}

TEST_F(Primitives, BillboardFacesTheViewWithHeightUpward) {
    // The position is the centre: 4 wide gives x 8 to 12, and 6 high gives y 17 to 23. The top has
    // the larger y, the reverse of a screen quad.
    DrawBillboard(10, 20, 30, 4, 6, gfx::MatrixIdentity(), 0, 0, 1, 1, -1, 0, 0, 1, 1, 1);
    const auto v = LastVertices<WorldVertex>();
    ASSERT_EQ(v.size(), 4u);
    // With the identity view the right direction is x and up is y.
    EXPECT_FLOAT_EQ(v[1].x, 8);
    EXPECT_FLOAT_EQ(v[1].y, 23);
    EXPECT_FLOAT_EQ(v[2].x, 12);
    EXPECT_FLOAT_EQ(v[2].y, 17);
    EXPECT_FLOAT_EQ(v[0].z, 30);
}

TEST_F(Primitives, LitQuadCarriesOneNormal) {
    DrawLitQuad(1, 2, 3, 4, 5, 6, 0, 0, 1, 1, 0, 0, -1);
    const auto v = LastVertices<LitVertex>();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(device->CallsNamed("DrawPrimitiveUP").back().args[2], 32u);
    // The bottom edge lies at y 2 + 5 and z 3, and the top edge at z 3 + 6, so depth and height
    // both slope the quad.
    EXPECT_FLOAT_EQ(v[0].y, 7);
    EXPECT_FLOAT_EQ(v[0].z, 3);
    EXPECT_FLOAT_EQ(v[3].x, 5);
    EXPECT_FLOAT_EQ(v[3].z, 9);
    for (const LitVertex& vertex : v) EXPECT_EQ(vertex.nz, -1.0f);
}

TEST_F(Primitives, LinesLoseHalfAPixelAndUseTheBoundTexture) {
    DrawScreenLine(1, 2, 30, 40, 0.25f, 0.5f, 0.75f, 1, 7, 8);
    const auto call = device->CallsNamed("DrawPrimitiveUP").back();
    EXPECT_EQ(call.args, (std::vector<uint32_t>{gfx::LineList, 1, 32}));
    const auto v = LastVertices<ScreenVertex>();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[0].x, 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 1.5f);
    EXPECT_FLOAT_EQ(v[1].x, 29.5f);
    EXPECT_FLOAT_EQ(v[1].v, 1.0f);
    EXPECT_TRUE(device->CallsNamed("SetTexture").empty());
}

TEST(BoxMesh, FacesHaveTheirCornersColoursAndTextureCoordinates) {
    std::array<FaceColours, 6> faces{};
    // Distinct colours per entry reveal which one a face took. Entry i holds 100 + i, so the
    // 1-based pair n holds 99 + n.
    for (int i = 0; i < 6; ++i) faces[static_cast<size_t>(i)] = {100 + i, 200 + i};
    const auto v = BuildBoxMesh(1, 2, 3, 10, 20, 30, 2, 3, faces);
    ASSERT_EQ(v.size(), 36u);
    struct P {
        float x, y, z;
    };
    // Corners 0 to 3 are the bottom at z 3 and corners 4 to 7 lie above them at z 3 + 30.
    const P c[8] = {{1, 2, 3},   {1, 22, 3},   {11, 22, 3},   {11, 2, 3},
                    {1, 2, 33},  {1, 22, 33},  {11, 22, 33},  {11, 2, 33}};
    // Each row is one face as two triangles, so the winding is checked along with the positions.
    const int corners[6][6] = {{3, 0, 1, 1, 2, 3}, {0, 4, 5, 5, 1, 0}, {4, 7, 6, 6, 5, 4},
                               {7, 3, 2, 2, 6, 7}, {6, 2, 1, 1, 5, 6}, {7, 4, 0, 0, 3, 7}};
    const int pair[6] = {5, 1, 6, 3, 2, 4};  // 1-based pair per face, bottom first
    const float uv[6][2] = {{2, 3}, {0, 3}, {0, 0}, {0, 0}, {2, 0}, {2, 3}};
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < 6; ++i) {
            const WorldVertex& vertex = v[static_cast<size_t>(f * 6 + i)];
            const P& p = c[corners[f][i]];
            EXPECT_EQ(vertex.x, p.x) << f << " " << i;
            EXPECT_EQ(vertex.y, p.y) << f << " " << i;
            EXPECT_EQ(vertex.z, p.z) << f << " " << i;
            // The bottom face uses pair 5, which is faces[4], and so expects 104 and 204.
            EXPECT_EQ(vertex.diffuse, static_cast<uint32_t>(99 + pair[f])) << f;
            EXPECT_EQ(vertex.specular, static_cast<uint32_t>(199 + pair[f])) << f;
            EXPECT_EQ(vertex.u, uv[i][0]);
            EXPECT_EQ(vertex.v, uv[i][1]);
        }
}

TEST_F(Primitives, ViewportDepthLayersShortenTheFarEnd) {
    // The odd depth range shows that SetViewportDepth replaces both ends, while the position and
    // size must survive.
    ASSERT_EQ(RenderDevice->SetViewport({4, 2, 40, 20, 0.25f, 0.5f}), gfx::Ok);
    SetViewportDepth(8);
    gfx::Viewport v = RenderDevice->GetViewport();
    EXPECT_EQ(v.x, 4u);
    EXPECT_EQ(v.width, 40u);
    EXPECT_EQ(v.minZ, 0.0f);
    // Each layer takes 4/65535 off the far end, so 8 layers leave about 0.99951. Layer 0 restores
    // the full range.
    EXPECT_EQ(v.maxZ, 1.0f - 8.0f * (4.0f / 65535.0f));
    EXPECT_NEAR(v.maxZ, 1.0 - 32.0 / 65535.0, 1e-7);
    SetViewportDepth(0);
    EXPECT_EQ(RenderDevice->GetViewport().maxZ, 1.0f);
}

// The kind sits in the top three bits, so kind 5 gives 5 << 29 = 0xA0000000. Kind 6 and values
// outside 1 to 7 give 0 instead of a shifted number.
TEST(ShaderDeclarationTokens, AreThePlatformsTokens) {
    const struct {
        int32_t kind;
        uint32_t token;
    } kinds[] = {{1, 0x20000000u}, {2, 0x40000000u}, {3, 0x60000000u}, {4, 0x80000000u},
                 {5, 0xA0000000u}, {6, 0},           {7, 0xE0000000u}, {0, 0}, {8, 0}};
    for (const auto& k : kinds) EXPECT_EQ(static_cast<uint32_t>(MakeShaderDeclToken(k.kind)), k.token) << k.kind;
    EXPECT_EQ(static_cast<uint32_t>(MakeShaderDeclRegister(7, 1)), 0x40000000u | 0x10000u | 7u);
    EXPECT_EQ(static_cast<uint32_t>(MakeShaderDeclStream(3)), 0x20000003u);
    EXPECT_EQ(static_cast<uint32_t>(MakeShaderDeclEnd()), 0xFFFFFFFFu);
}

TEST_F(Primitives, TextureFactorTakesTheColourForTheFormat) {
    const struct {
        int32_t format, colour;
        uint32_t factor;
    } cases[] = {{22, 0x00345678, 0xFF345678u}, {21, 0x12345678, 0xFF345678u}, {20, 0, 0xFF000000u},
                 {0, 0x00345678, 0u},           {26, 0x7FFFFFFF, 0u}};
    // Formats 20 to 22 keep the low 24 bits and force the top byte to 0xFF, so 0x12345678 becomes
    // 0xFF345678. The other two formats give 0 whatever the colour.
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(ConvertColorForFormat(c.format, c.colour)), c.factor) << c.format;
        SetTextureFactor(nullptr, c.format, c.colour);
        EXPECT_EQ(RenderDevice->GetRenderState(gfx::RsTextureFactor), c.factor) << c.format;
    }
}

TEST_F(Primitives, AFailingDeviceCallIsRaised) {
    // Drawing outside a scene is an invalid call, which makes the next draw fail on purpose.
    ASSERT_EQ(RenderDevice->EndScene(), gfx::Ok);
    try {
        DrawBoundScreenQuad(0, 0, 1, 1, 0, 0, 1, 1, -1, 0);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number, gfx::ErrInvalidCall);
        // The message must name the device call that failed, not just carry its number.
        EXPECT_TRUE(e.text.contains(QStringLiteral("DrawPrimitiveUP")));
    }
}

}  // namespace
}  // namespace tk::test
