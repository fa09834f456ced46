/*
 * Checks the matrix, plane and quaternion helpers against values worked out by hand, then the
 * vertex declaration parser, the shader token decoder and a device that logs its calls. The tests
 * share no state, and each builds its own inputs. Points go through one row-vector helper, so
 * matrix products apply from left to right. Refused input shows up as an empty optional, false or
 * an error code, and optionals are asserted to hold a value before they are dereferenced. Results
 * that involve trigonometry get a tolerance, while small whole-number results are compared
 * exactly.
 */
#include "platform/gfx/math.h"
#include "platform/gfx/recording.h"
#include "platform/gfx/shader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tk::gfx {
namespace {

// The result is divided by w, which the perspective checks depend on: without it the far plane
// would give 101 instead of 1.
Vector3 Transform(const Vector3& v, const Matrix& m) { return Vec3TransformCoord(v, m); }

TEST(MatrixHelpers, LookAtPutsTheTargetAheadOnTheZAxis) {
    const Matrix view = MatrixLookAtLH({10, 0, 0}, {10, 0, 5}, {0, 1, 0});
    const Vector3 at = Transform({10, 0, 5}, view);
    EXPECT_NEAR(at.x, 0, 1e-6);
    EXPECT_NEAR(at.y, 0, 1e-6);
    EXPECT_NEAR(at.z, 5, 1e-6);
    // Left-handed: +x world stays +x when looking down +z with y up.
    EXPECT_NEAR(Transform({11, 0, 0}, view).x, 1, 1e-6);
    EXPECT_NEAR(Transform({10, 1, 0}, view).y, 1, 1e-6);
}

TEST(MatrixHelpers, ProjectionsMapDepthToZeroAndOne) {
    // A quarter-turn field of view makes the y scale cot(45 degrees) = 1, so the x scale is 1 / 2.
    // The point (10, 0, 10) becomes x 5 with w 10, hence 0.5.
    const Matrix perspective = MatrixPerspectiveFovLH(3.14159265f / 2, 2.0f, 1, 101);
    EXPECT_NEAR(Transform({0, 0, 1}, perspective).z, 0, 1e-6);
    EXPECT_NEAR(Transform({0, 0, 101}, perspective).z, 1, 1e-6);
    EXPECT_NEAR(Transform({10, 0, 10}, perspective).x, 0.5, 1e-6);  // x scale 1 / aspect
    // Bottom 16 and top 0 make y grow downwards, as on a screen, so the origin lands at the top
    // left (-1, 1). Depth 25 of 0 to 100 gives 0.25.
    const Matrix ortho = MatrixOrthoOffCenterLH(0, 32, 16, 0, 0, 100);
    const Vector3 topLeft = Transform({0, 0, 25}, ortho);
    EXPECT_NEAR(topLeft.x, -1, 1e-6);
    EXPECT_NEAR(topLeft.y, 1, 1e-6);
    EXPECT_NEAR(topLeft.z, 0.25, 1e-6);
    const Vector3 centred = Transform({2, -1, 0}, MatrixOrthoLH(4, 2, 0, 1));
    EXPECT_NEAR(centred.x, 1, 1e-6);
    EXPECT_NEAR(centred.y, -1, 1e-6);
}

TEST(MatrixHelpers, RotationsTurnRowVectorsTheLeftHandedWay) {
    const float q = 3.14159265f / 2;
    const Vector3 z = Transform({1, 0, 0}, MatrixRotationZ(q));
    EXPECT_NEAR(z.x, 0, 1e-6);
    EXPECT_NEAR(z.y, 1, 1e-6);
    const Vector3 y = Transform({0, 0, 1}, MatrixRotationY(q));
    EXPECT_NEAR(y.x, 1, 1e-6);
    const Vector3 x = Transform({0, 1, 0}, MatrixRotationX(q));
    EXPECT_NEAR(x.z, 1, 1e-6);
    // Comparing all sixteen elements pins the quaternion's sign convention to that of the angle
    // matrices; a transposed result would turn the other way and fail.
    const Matrix fromQuaternion = MatrixRotationQuaternion(QuaternionRotationAxis({0, 0, 1}, q));
    const Matrix fromAngle = MatrixRotationZ(q);
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(fromQuaternion.m[i], fromAngle.m[i], 1e-6) << i;
    // The left factor applies first: the origin moves to (1, 2, 3) and is then doubled to (2, 4,
    // 6). The opposite order would leave it at (1, 2, 3).
    const Matrix product = MatrixMultiply(MatrixTranslation(1, 2, 3), MatrixScaling(2, 2, 2));
    const Vector3 moved = Transform({0, 0, 0}, product);
    EXPECT_EQ(moved.x, 2);
    EXPECT_EQ(moved.z, 6);
    // Translation sits in the last row, so transposing carries the 2 from (3, 0) to (0, 3).
    EXPECT_EQ(MatrixTranspose(product)(0, 3), 2);
}

TEST(MatrixHelpers, InverseUndoesAProductAndRefusesASingularMatrix) {
    const Matrix m = MatrixMultiply(MatrixMultiply(MatrixScaling(2, 4, 0.5f), MatrixRotationY(0.7f)),
                                    MatrixTranslation(10, -20, 30));
    const std::optional<Matrix> inverse = MatrixInverse(m);
    ASSERT_TRUE(inverse.has_value());
    const Matrix identity = MatrixMultiply(m, *inverse);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(identity(i, j), i == j ? 1 : 0, 1e-5) << i << "," << j;
    // A zero scale on one axis flattens space and makes the determinant zero, so no inverse
    // exists.
    EXPECT_FALSE(MatrixInverse(MatrixScaling(1, 0, 1)).has_value());
    EXPECT_FALSE(MatrixInverse(Matrix{{}}).has_value());
}

TEST(MatrixHelpers, UnprojectionTakesAScreenPointBackThroughTheViewport) {
    // An orthographic view 200 x 100 units wide, looking down +z from z -50,
    // shown in a 400 x 200 viewport at (10, 20): one unit is two pixels.
    const Matrix projection = MatrixOrthoLH(200, 100, 1, 101);
    const Matrix view = MatrixLookAtLH({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
    // Unprojection undoes the world matrix too, so each expected x is 5 less than the point's
    // place in the world: 0 becomes -5 and -100 becomes -105.
    const Matrix world = MatrixTranslation(5, 0, 0);
    const Viewport viewport{10, 20, 400, 200, 0, 1};
    // The viewport's centre at depth 0 is the near plane (z -49) on the view
    // axis, in the world's frame before its move by 5.
    const std::optional<Vector3> centre = Vec3Unproject({210, 120, 0}, viewport, projection, view, world);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, -5, 1e-4);
    EXPECT_NEAR(centre->y, 0, 1e-4);
    EXPECT_NEAR(centre->z, -49, 1e-4);
    // The top-left pixel at full depth: x -100, y +50 (screen y grows down).
    const std::optional<Vector3> corner = Vec3Unproject({10, 20, 1}, viewport, projection, view, world);
    ASSERT_TRUE(corner.has_value());
    EXPECT_NEAR(corner->x, -105, 1e-3);
    EXPECT_NEAR(corner->y, 50, 1e-3);
    EXPECT_NEAR(corner->z, 51, 1e-3);
    // A zero projection makes the combined matrix singular, and the failed inverse has to reach
    // the caller as an empty result.
    EXPECT_FALSE(Vec3Unproject({0, 0, 0}, viewport, MatrixScaling(0, 0, 0), view, world).has_value());
}

TEST(PlaneHelpers, LinesMeetAPlaneUnlessTheyRunAlongIt) {
    // The plane is z = 64, stored with d = -(normal . point) = -64; the point's x and y drop out.
    const Plane floor = PlaneFromPointNormal({7, 8, 64}, {0, 0, 1});
    EXPECT_EQ(floor, (Plane{0, 0, 1, -64}));
    // The step (4, -4, 32) reaches z 64 at twice its length, giving (18, 12, 64). That lies past
    // the second point, so the two points define an endless line, not a segment.
    const std::optional<Vector3> hit = PlaneIntersectLine(floor, {10, 20, 0}, {14, 16, 32});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(*hit, (Vector3{18, 12, 64}));
    EXPECT_FALSE(PlaneIntersectLine(floor, {0, 0, 5}, {100, -40, 5}).has_value());
    // Two equal points give no direction, so this is refused even though the line is not parallel
    // to the plane in the usual sense.
    EXPECT_FALSE(PlaneIntersectLine(floor, {3, 3, 3}, {3, 3, 3}).has_value());
}

TEST(QuaternionHelpers, SlerpTakesTheShorterArc) {
    const Quaternion a = QuaternionIdentity();
    const Quaternion b = QuaternionRotationAxis({0, 0, 1}, 3.14159265f / 2);
    const Quaternion mid = QuaternionSlerp(a, b, 0.5f);
    const Quaternion expected = QuaternionRotationAxis({0, 0, 1}, 3.14159265f / 4);
    EXPECT_NEAR(mid.z, expected.z, 1e-6);
    EXPECT_NEAR(mid.w, expected.w, 1e-6);
    // The same rotation written with the opposite sign gives the same halfway turn.
    const Quaternion negated{-b.x, -b.y, -b.z, -b.w};
    // The dot product with a is now about -0.71. Slerp has to flip one sign when it is negative,
    // or the halfway point would lie on the long arc.
    const Quaternion alsoMid = QuaternionSlerp(a, negated, 0.5f);
    EXPECT_NEAR(alsoMid.z, expected.z, 1e-6);
    EXPECT_NEAR(alsoMid.w, expected.w, 1e-6);
    EXPECT_EQ(QuaternionSlerp(a, b, 0), a);
}

TEST(VertexDeclarations, ReadStreamZeroRegistersWithTheirOffsets) {
    // Offsets build up from the sizes of the elements before: two of 12 bytes put the third at 24,
    // and its 8 bytes bring the stride to 32. The low digits of an element token carry the
    // register, which may skip numbers.
    const uint32_t good[] = {0x20000000, 0x40020000, 0x40020003, 0x40010007, 0xFFFFFFFF};
    VertexDeclaration d;
    ASSERT_TRUE(ParseDeclaration(good, d));
    ASSERT_EQ(d.elements.size(), 3u);
    EXPECT_EQ(d.elements[1].reg, 3u);
    EXPECT_EQ(d.elements[1].offset, 12u);
    EXPECT_EQ(d.elements[2].offset, 24u);
    EXPECT_EQ(d.stride, 32u);
    // Each bad list has one defect: no end token, a stream other than zero, or an unknown element
    // type.
    const uint32_t noEnd[] = {0x20000000, 0x40020000};
    const uint32_t stream1[] = {0x20000001, 0x40020000, 0xFFFFFFFF};
    const uint32_t badType[] = {0x20000000, 0x40090000, 0xFFFFFFFF};
    EXPECT_FALSE(ParseDeclaration(noEnd, d));
    EXPECT_FALSE(ParseDeclaration(stream1, d));
    EXPECT_FALSE(ParseDeclaration(badType, d));
}

TEST(ShaderTokens, DecodingRefusesWhatTheAssemblerDidNotMake) {
    ShaderProgram program;
    std::string error;
    EXPECT_FALSE(DecodeShader({}, program, error));
    const uint32_t notShader[] = {0x12345678, 0x0000FFFF};
    EXPECT_FALSE(DecodeShader(notShader, program, error));
    AssembledShader shader = AssembleShader("vs.1.1\ndef c3, 1, 2.5, -3, 4\nmov oPos, c3\n");
    ASSERT_EQ(shader.errors, "");
    ASSERT_TRUE(DecodeShader(shader.tokens, program, error)) << error;
    // The def counts as an instruction of its own and carries its four constants in values, so 2.5
    // is at index 1.
    ASSERT_EQ(program.instructions.size(), 2u);
    EXPECT_EQ(program.instructions[0].values[1], 2.5f);
    shader.tokens.pop_back();  // the end token
    EXPECT_FALSE(DecodeShader(shader.tokens, program, error));
    // Three tokens cannot hold the def's four constants, so the decoder has to notice an
    // instruction that runs past the end of the data.
    shader.tokens.resize(3);
    EXPECT_FALSE(DecodeShader(shader.tokens, program, error));
}

TEST(RecordingDevice, KeepsTheCallsItReceivesInOrder) {
    PresentParameters p;
    p.backBufferWidth = 16;
    p.backBufferHeight = 8;
    RecordingDevice device(p);
    ASSERT_EQ(device.SetVertexShader(0x1C4), Ok);
    ASSERT_EQ(device.SetRenderState(RsZEnable, 1), Ok);
    ASSERT_EQ(device.BeginScene(), Ok);
    // One line takes two vertices of 32 bytes, which is these 16 floats and the 64 bytes expected
    // in the recorded draw.
    const float vertices[16] = {};
    ASSERT_EQ(device.DrawPrimitiveUP(LineList, 1, vertices, 32), Ok);
    ASSERT_EQ(device.EndScene(), Ok);
    const auto& calls = device.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].name, "SetVertexShader");
    EXPECT_EQ(calls[1].args, (std::vector<uint32_t>{RsZEnable, 1}));
    EXPECT_EQ(calls[3].data.size(), 64u);
    EXPECT_EQ(device.GetRenderState(RsZEnable), 1u);
    // Cull mode was never set here, so this reads the device's default.
    EXPECT_EQ(device.GetRenderState(RsCullMode), uint32_t(CullCounterClockwise));
    // The back buffer is 16 wide, so a viewport of 17 reaches one pixel past it and is refused.
    EXPECT_EQ(device.SetViewport({0, 0, 17, 8, 0, 1}), ErrInvalidCall);
    EXPECT_EQ(device.SetPixelShader(12345), ErrInvalidCall);
}

}  // namespace
}  // namespace tk::gfx
