/*
 * Compares the matrices made by the editor's preview helpers with values worked out by hand, and
 * checks which transforms reach a recording device and in what order. A matrix is sixteen floats,
 * row by row, applied to row vectors, so a translation sits in the last row. Helpers that return a
 * matrix must also set that same matrix on the device, which the tests confirm by comparing the
 * two exactly. Making a plain vector works without a device, while the helpers tried without one
 * throw.
 */
#include "editor/map/editor_matrices.h"

#include "../render/render_fixture.h"

#include "engine/base/error.h"

#include "platform/gfx/math.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace tk {
namespace {

using Rows = std::array<float, 16>;

// Compares element by element with an absolute tolerance, and names the failing row and column
// counted from 1.
void ExpectMatrix(const Rows& actual, const Rows& expected, float tolerance = 1e-6f) {
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "row " << i / 4 + 1 << " column " << i % 4 + 1;
}

// Editor previews draw on a recording device; each case reads back the
// transforms it set, in order.
class EditorMatrices : public test::RecordedDrawing {
protected:
    struct SetTransform {
        uint32_t type;
        Rows matrix;
    };
    // Returns every transform recorded so far, oldest first, so a test that sets several in turn
    // reads the latest with back().
    std::vector<SetTransform> Transforms() const {
        std::vector<SetTransform> sets;
        for (const gfx::RecordedCall& call : device->CallsNamed("SetTransform")) {
            SetTransform set{call.args.at(0), {}};
            // The copy takes its length from the recorded call, so a call may hold at most sixteen
            // floats.
            std::copy(call.floats.begin(), call.floats.end(), set.matrix.begin());
            sets.push_back(set);
        }
        return sets;
    }
    // Runs a point through a matrix, to check the effect of the transform as well as its elements.
    // The world and orthographic matrices used with it both keep w at 1.
    static gfx::Vector3 Apply(const gfx::Vector3& p, const Rows& m) {
        gfx::Matrix matrix;
        matrix.m = m;
        return gfx::Vec3TransformCoord(p, matrix);
    }
};

constexpr Rows Identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(EditorMatrices, MakeVectorLeavesTheDeviceAloneAndNeedsNone) {
    EXPECT_EQ(MakeVector(1.5f, -2, 3), (gfx::Vector3{1.5f, -2, 3}));
    EXPECT_TRUE(device->Calls().empty());
    // The second call has no device at all, so MakeVector must not even look for one.
    RenderDevice.reset();
    EXPECT_EQ(MakeVector(0, 4, -8), (gfx::Vector3{0, 4, -8}));
}

TEST_F(EditorMatrices, PreviewCameraSetsWorldViewAndProjectionInThatOrder) {
    SetPreviewCamera(400);
    const auto sets = Transforms();
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].type, uint32_t(gfx::TransformWorld));
    EXPECT_EQ(sets[1].type, uint32_t(gfx::TransformView));
    EXPECT_EQ(sets[2].type, uint32_t(gfx::TransformProjection));
    ExpectMatrix(sets[0].matrix, Identity);
    // The argument ends up as the view's z translation, which puts the world's origin 400 units in
    // front of the camera.
    ExpectMatrix(sets[1].matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 400, 1});
    // cot(pi / 8) = 1 + sqrt(2); depth 1 .. 1000.
    const float s = 2.41421356f, q = 1000.0f / 999.0f;
    // q is far / (far - near) and -q is -near * far / (far - near), so depth 1 maps to 0 and depth
    // 1000 to 1. The horizontal and vertical scales are equal, as for a square view.
    ExpectMatrix(sets[2].matrix, {s, 0, 0, 0, 0, s, 0, 0, 0, 0, q, 1, 0, 0, -q, 0}, 1e-5f);
}

TEST_F(EditorMatrices, WorldTransformScalesThenTurnsRollPitchYawThenMoves) {
    SetWorldTransform(0, 0, 0, 1, 1, 1, 0, 0, 0);
    ExpectMatrix(Transforms().back().matrix, Identity);

    SetWorldTransform(5, 0, 0, 2, 2, 2, 0, 0, 0);
    // Shows the order of scale and move: 1 * 2 + 5 = 7, where moving first would give (1 + 5) * 2
    // = 12.
    const gfx::Vector3 moved = Apply({1, 0, 0}, Transforms().back().matrix);
    EXPECT_EQ(moved, (gfx::Vector3{7, 0, 0}));

    // A quarter turn about each axis: roll takes x to y, pitch y to z, yaw
    // z to x, so x ends on x, y on z and z on -y; scaled rows, moved last.
    const float quarter = std::numbers::pi_v<float> / 2;
    SetWorldTransform(10, 20, 30, 2, 3, 4, quarter, quarter, quarter);
    ASSERT_EQ(Transforms().back().type, uint32_t(gfx::TransformWorld));
    ExpectMatrix(Transforms().back().matrix, {2, 0, 0, 0, 0, 0, 3, 0, 0, -4, 0, 0, 10, 20, 30, 1});
}

TEST_F(EditorMatrices, LookAtMatchesTheLeftHandedFormula) {
    // From above, z up on the screen: the effect graphic dialog's top camera.
    const gfx::Matrix view = SetViewLookAt(0, 256, 0, 0, 0, 0, 0, 0, 1);
    const auto sets = Transforms();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].type, uint32_t(gfx::TransformView));
    EXPECT_EQ(sets[0].matrix, view.m);
    // The camera looks along -y, so y cannot be its up vector and z is used. Right, up and forward
    // fill the columns, and the 256 in the last row is the eye's distance from the target.
    ExpectMatrix(view.m, {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 256, 1});
}

TEST_F(EditorMatrices, ProjectionsAndIdentitySetTheirTransforms) {
    const gfx::Matrix perspective = MakePerspectiveMatrix(std::numbers::pi_v<float> / 2, 2, 1, 101);
    // cot(pi / 4) is 1, and the aspect of 2 halves it to 0.5 for x. The depth terms are 101 / 100
    // = 1.01 and its negative.
    ExpectMatrix(perspective.m, {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0});

    const gfx::Matrix ortho = MakeOrthoMatrix(256, 256, 1, 1000);
    const float third = 1.0f / 999.0f;
    ExpectMatrix(ortho.m, {2.0f / 256, 0, 0, 0, 0, 2.0f / 256, 0, 0, 0, 0, third, 0, 0, 0, -third, 1});
    // x and y from -128 .. 128 onto -1 .. 1, z from 1 .. 1000 onto 0 .. 1.
    const gfx::Vector3 low = Apply({-128, 128, 1}, ortho.m), high = Apply({128, -128, 1000}, ortho.m);
    EXPECT_NEAR(low.x, -1, 1e-6);
    EXPECT_NEAR(low.y, 1, 1e-6);
    EXPECT_NEAR(low.z, 0, 1e-6);
    EXPECT_NEAR(high.x, 1, 1e-6);
    EXPECT_NEAR(high.y, -1, 1e-6);
    EXPECT_NEAR(high.z, 1, 1e-6);

    EXPECT_EQ(MakeIdentityMatrix().m, Identity);
    const auto sets = Transforms();
    // One transform per helper, in the order of the calls above: both projections go to the
    // projection slot, and the identity goes to the world slot.
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].type, uint32_t(gfx::TransformProjection));
    EXPECT_EQ(sets[0].matrix, perspective.m);
    EXPECT_EQ(sets[1].type, uint32_t(gfx::TransformProjection));
    EXPECT_EQ(sets[1].matrix, ortho.m);
    EXPECT_EQ(sets[2].type, uint32_t(gfx::TransformWorld));
    EXPECT_EQ(sets[2].matrix, Identity);
}

TEST_F(EditorMatrices, WithoutADeviceTheProceduresRaise) {
    // Dropping the device must lead to an Error, both for a helper that returns nothing and for
    // one that returns a matrix.
    RenderDevice.reset();
    EXPECT_THROW(SetPreviewCamera(400), Error);
    EXPECT_THROW(MakeOrthoMatrix(256, 256, 1, 1000), Error);
}

}  // namespace
}  // namespace tk
