/*
 * Checks the arithmetic behind an effect design view with hand-worked numbers: grid snapping,
 * placing a new layer, dragging with a tool, panning, choosing a sheet cell and projecting to the
 * screen. NewDesignLayer turns a click into an EffectKey, and ApplyDesignTool changes such a key
 * in place and marks what it touched in KeyedProperties. Rotations are checked against the matrix
 * functions of the graphics layer, which serve as the reference for the order of turns. The tests
 * share no state.
 */
#include "editor/resources/module/effect_design_math.h"

#include "platform/gfx/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace tk {
namespace {

constexpr float Pi = 3.14159265f;

// As matrices, q and -q are equal, so comparisons made this way do not depend on a quaternion's
// sign.
gfx::Matrix RotationMatrix(const Quaternion& q) { return gfx::MatrixRotationQuaternion({q.x, q.y, q.z, q.w}); }

void ExpectMatrixNear(const gfx::Matrix& a, const gfx::Matrix& b) {
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << "element " << i;
}

// Compares component by component, so the sign matters here: -q would fail although it is the same
// rotation.
void ExpectQuaternionNear(const std::array<float, 4>& a, const Quaternion& b) {
    EXPECT_NEAR(a[0], b.x, 1e-5f);
    EXPECT_NEAR(a[1], b.y, 1e-5f);
    EXPECT_NEAR(a[2], b.z, 1e-5f);
    EXPECT_NEAR(a[3], b.w, 1e-5f);
}

TEST(EffectDesignGrid, StepFollowsSnapAndShiftAndSnappingRoundsThenTruncates) {
    // Shift matters only while snapping is on, where it widens the step from 4 to 16; Ctrl changes
    // nothing.
    EXPECT_EQ(DesignGridStep(false, 0), 1);
    EXPECT_EQ(DesignGridStep(false, ShiftKey), 1);
    EXPECT_EQ(DesignGridStep(true, 0), 4);
    EXPECT_EQ(DesignGridStep(true, CtrlKey), 4);
    EXPECT_EQ(DesignGridStep(true, ShiftKey | CtrlKey), 16);
    struct Case {
        float v;
        int32_t step, snapped;
    };
    // 7.4 rounds to 7 and is cut to 4, while 7.5 rounds to 8 and stays there. The cut goes towards
    // zero, so -5 gives -4 and not -8. Halves round to even, as 2.5 to 2 shows, and a step of 0
    // only rounds.
    for (const Case& c : {Case{7.4f, 4, 4}, Case{7.5f, 4, 8}, Case{6.5f, 4, 4}, Case{-5.0f, 4, -4}, Case{-7.6f, 4, -8},
                          Case{31.0f, 16, 16}, Case{3.5f, 1, 4}, Case{2.5f, 1, 2}, Case{3.0f, 0, 3}})
        EXPECT_EQ(SnapToGrid(c.v, c.step), c.snapped) << c.v << " step " << c.step;
}

TEST(EffectDesignInsert, AClickPlacesTheLayerFromTheViewsCentre) {
    // The view is 256 x 256 with its centre at 128, 128, so a click at 200, 50 gives X = 72 and Y
    // = -78.
    const EffectKey top = NewDesignLayer(7, 2, false, EffectViewTab::Top, 200, 50, 256, 256);
    EXPECT_EQ(top.Layer, 7);
    // -1 has every bit set, so a new layer starts with all its properties keyed.
    EXPECT_EQ(top.KeyedProperties, -1);
    EXPECT_EQ(top.GraphicIndex, 2);
    EXPECT_EQ(std::tuple(top.X, top.Y, top.Z), std::tuple(72, -78, 0));
    EXPECT_EQ(top.Color, -1);
    EXPECT_EQ(top.Scale, 1.0f);
    EXPECT_EQ(top.Rotation, (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(NewDesignLayer(0, 0, false, EffectViewTab::Standard45, 200, 50, 256, 256).Y, -78);

    // Upright views stand the graphic up facing the Front view.
    const EffectKey front = NewDesignLayer(0, 0, false, EffectViewTab::Front, 200, 50, 256, 256);
    // In an upright view the vertical offset goes to Z with its sign turned, because screen y
    // grows downwards: 128 - 50 = 78. Y stays 0.
    EXPECT_EQ(std::tuple(front.X, front.Y, front.Z), std::tuple(72, 0, 78));
    const float half = std::sqrt(0.5f);
    // Sine and cosine of 45 degrees are both the root of one half, so this is a turn of -90
    // degrees about X.
    ExpectQuaternionNear(front.Rotation, {-half, 0, 0, half});
    EXPECT_EQ(NewDesignLayer(0, 0, false, EffectViewTab::Perspective, 200, 50, 256, 256).Rotation, front.Rotation);
    // A flat graphic keeps facing the screen.
    EXPECT_EQ(NewDesignLayer(0, 0, true, EffectViewTab::Front, 200, 50, 256, 256).Rotation,
              (std::array<float, 4>{0, 0, 0, 1}));
    // Halves round to even.
    EXPECT_EQ(NewDesignLayer(0, 0, false, EffectViewTab::Top, 128.5f, 129.5f, 256, 256).X, 0);
    // 129.5 - 128 = 1.5 goes to 2, while the 0.5 of the line above goes to 0; rounding halves up
    // would give 1 there.
    EXPECT_EQ(NewDesignLayer(0, 0, false, EffectViewTab::Top, 128.5f, 129.5f, 256, 256).Y, 2);
}

TEST(EffectDesignTurns, YawPitchRollAndTheProductFollowTheMatrices) {
    const float yaw = 0.3f, pitch = -0.7f, roll = 1.1f;
    // The leftmost matrix applies first, so the order is roll, then pitch, then yaw.
    const gfx::Matrix expected = gfx::MatrixMultiply(
        gfx::MatrixMultiply(gfx::MatrixRotationZ(roll), gfx::MatrixRotationX(pitch)), gfx::MatrixRotationY(yaw));
    ExpectMatrixNear(RotationMatrix(QuaternionYawPitchRoll(yaw, pitch, roll)), expected);

    const Quaternion a = QuaternionYawPitchRoll(0.4f, 0, 0), b = QuaternionYawPitchRoll(0, 0.9f, 0);
    ExpectMatrixNear(RotationMatrix(QuaternionProduct(a, b)),
                     gfx::MatrixMultiply(RotationMatrix(a), RotationMatrix(b)));
    // Confirms that the two turns do not commute; otherwise the check above would pass with the
    // factors swapped.
    EXPECT_NE(RotationMatrix(QuaternionProduct(a, b)), RotationMatrix(QuaternionProduct(b, a)));

    // The length is 5, which gives 3 / 5 and 4 / 5.
    const Quaternion n = NormalizedQuaternion({0, 0, 3, 4});
    EXPECT_FLOAT_EQ(n.z, 0.6f);
    EXPECT_FLOAT_EQ(n.w, 0.8f);
    // A zero length cannot be divided by and a NaN would spread to every component, so both fall
    // back to no rotation.
    EXPECT_EQ(NormalizedQuaternion({0, 0, 0, 0}), QuaternionIdentity);
    EXPECT_EQ(NormalizedQuaternion({NAN, 0, 0, 1}), QuaternionIdentity);
}

TEST(EffectDesignTools, MoveFollowsTheViewAndCtrlSwapsIt) {
    struct Case {
        EffectViewTab tab;
        int32_t shift;
        int32_t x, y, z;
    };
    // Start at (10, 20, 30); drag by (4, 8).
    for (const Case& c : {Case{EffectViewTab::Top, 0, 14, 28, 30}, Case{EffectViewTab::Standard45, 0, 14, 28, 30},
                          Case{EffectViewTab::Top, CtrlKey, 14, 20, 22}, Case{EffectViewTab::Front, 0, 14, 20, 22},
                          Case{EffectViewTab::Perspective, 0, 14, 20, 22},
                          Case{EffectViewTab::Front, CtrlKey, 14, 28, 30}}) {
        EffectKey key;
        // Starting with only the colour keyed shows that Move adds its bit and keeps those already
        // set.
        key.KeyedProperties = EffectKeyColor;
        key.X = 10, key.Y = 20, key.Z = 30;
        // In the Top view the 8 is added to Y, 20 to 28. In the Front view it is taken from Z, 30
        // to 22. Ctrl exchanges the two behaviours.
        ApplyDesignTool(key, EffectTool::Move, c.tab, c.shift, 4, 8, 4);
        EXPECT_EQ(std::tuple(key.X, key.Y, key.Z), std::tuple(c.x, c.y, c.z)) << int(c.tab) << " " << c.shift;
        EXPECT_EQ(key.KeyedProperties, EffectKeyColor | EffectKeyPosition);
    }
    // A position at the Long's edge stays there.
    EffectKey edge;
    edge.X = 2147483647;
    // Adding 16 would overflow 32 bits; the sum is held at the largest value instead.
    ApplyDesignTool(edge, EffectTool::Move, EffectViewTab::Top, 0, 16, 0, 4);
    EXPECT_EQ(edge.X, 2147483647);
}

TEST(EffectDesignTools, ScaleCountsGridStepsOfTheHorizontalMotionWithoutLimit) {
    EffectKey key;
    key.KeyedProperties = 0;
    // 8 at a grid step of 4 makes two steps of 0.1, so 1.0 becomes 1.2; the 40 downwards plays no
    // part.
    ApplyDesignTool(key, EffectTool::Scale, EffectViewTab::Top, 0, 8, 40, 4);
    EXPECT_FLOAT_EQ(key.Scale, 1.2f);
    EXPECT_EQ(key.KeyedProperties, EffectKeyScale);
    // Part of a step counts for nothing; vertical motion is ignored.
    ApplyDesignTool(key, EffectTool::Scale, EffectViewTab::Top, 0, 3, -40, 4);
    EXPECT_FLOAT_EQ(key.Scale, 1.2f);
    // Fifteen steps down from 1.2 give -0.3: the scale may pass through zero and turn negative.
    ApplyDesignTool(key, EffectTool::Scale, EffectViewTab::Front, 0, -15, 0, 1);
    EXPECT_NEAR(key.Scale, -0.3f, 1e-5f);
    EXPECT_EQ(key.Rotation, (std::array<float, 4>{0, 0, 0, 1}));
}

TEST(EffectDesignTools, RotationsTurnAfterTheCurrentRotationBySixteenthsOfHalfATurn) {
    const float step = Pi / 16;
    // A start that is not the identity makes the order of the product visible in the result.
    const Quaternion start = NormalizedQuaternion({0.1f, 0.2f, 0.3f, 0.9f});
    struct Case {
        EffectTool tool;
        EffectViewTab tab;
        int32_t shift;
        Quaternion turn;
    };
    // Drag by (8, 4) at grid step 4: n = 2, m = 1.
    const Quaternion pitchBack = QuaternionYawPitchRoll(0, -step, 0);
    for (const Case& c : {
             // Rotating on an axis uses only n = 2: a roll in the Top view, a yaw in the Front
             // view, with Ctrl giving the Top view the yaw.
             Case{EffectTool::RotateOnAxis, EffectViewTab::Top, 0, QuaternionYawPitchRoll(0, 0, 2 * step)},
             Case{EffectTool::RotateOnAxis, EffectViewTab::Front, 0, QuaternionYawPitchRoll(2 * step, 0, 0)},
             Case{EffectTool::RotateOnAxis, EffectViewTab::Top, CtrlKey, QuaternionYawPitchRoll(2 * step, 0, 0)},
             Case{EffectTool::FreeRotate, EffectViewTab::Top, 0,
                  QuaternionProduct(QuaternionYawPitchRoll(2 * step, 0, 0), pitchBack)},
             Case{EffectTool::FreeRotate, EffectViewTab::Front, 0,
                  QuaternionProduct(QuaternionYawPitchRoll(0, 0, -2 * step), pitchBack)},
             Case{EffectTool::FreeRotate, EffectViewTab::Front, CtrlKey,
                  QuaternionProduct(QuaternionYawPitchRoll(2 * step, 0, 0), pitchBack)},
         }) {
        EffectKey key;
        key.KeyedProperties = 0;
        key.Rotation = ToArray(start);
        ApplyDesignTool(key, c.tool, c.tab, c.shift, 8, 4, 4);
        EXPECT_EQ(key.KeyedProperties, EffectKeyRotation);
        // The current rotation is the left factor, so it applies first and the drag turns the
        // result.
        ExpectQuaternionNear(key.Rotation, QuaternionProduct(start, c.turn));
        EXPECT_EQ(std::tuple(key.X, key.Y, key.Z, key.Scale), std::tuple(0, 0, 0, 1.0f));
    }
    // Vertical motion turns nothing on an axis.
    EffectKey still;
    ApplyDesignTool(still, EffectTool::RotateOnAxis, EffectViewTab::Top, 0, 0, 40, 4);
    ExpectQuaternionNear(still.Rotation, QuaternionIdentity);
    // A stored rotation that drifted from unit length is put back on it.
    EffectKey drifted;
    drifted.Rotation = {0, 0, 0, 2};
    // The drag is zero, so normalising alone brings w from 2 back to 1.
    ApplyDesignTool(drifted, EffectTool::RotateOnAxis, EffectViewTab::Top, 0, 0, 0, 4);
    ExpectQuaternionNear(drifted.Rotation, QuaternionIdentity);
}

TEST(EffectDesignPan, FollowsTheMouseScaledAndRounded) {
    // The value moves against the pointer: going from 50 to 40 adds 10 to the starting 10. The
    // scale multiplies the distance before rounding, and halves again go to even.
    EXPECT_EQ(PannedBy(10, 50, 40, 1.0f), 20);
    EXPECT_EQ(PannedBy(10, 50, 60, 1.0f), 0);
    EXPECT_EQ(PannedBy(0, 50, 49.5f, 1.0f), 0);
    EXPECT_EQ(PannedBy(0, 50, 48.5f, 1.0f), 2);
    EXPECT_EQ(PannedBy(0, 50, 40, 2.0f), 20);
}

TEST(EffectDesignPointer, ShowsWhatAClickWouldDo) {
    EXPECT_EQ(HoverPointer(true, EffectTool::Scale, 0), EffectPointer::SizeDiagonal);
    for (EffectTool tool : {EffectTool::Move, EffectTool::RotateOnAxis, EffectTool::FreeRotate})
        EXPECT_EQ(HoverPointer(true, tool, -1), EffectPointer::SizeAll);
    // With the first argument false the tool's own pointer is not shown: the last argument 0 gives
    // the cross here and -1 the arrow.
    EXPECT_EQ(HoverPointer(false, EffectTool::Scale, 0), EffectPointer::Cross);
    EXPECT_EQ(HoverPointer(false, EffectTool::Move, -1), EffectPointer::Arrow);
}

TEST(EffectDesignCells, TheKeyFramesTimePicksTheSheetCell) {
    EffectFrame g;
    // Four tiles by two make each cell 0.25 wide and 0.5 high in texture coordinates.
    g.TilesPerRow = 4, g.TilesPerColumn = 2, g.FrameCount = 6, g.FrameDuration = 50;
    // Key frame 3 at 100 ms a frame: 300 ms, frame 6 mod 6 = 0; key frame 4: frame 8 mod 6 = 2.
    EXPECT_EQ(DesignCell(g, 3, 100), (SheetCell{0, 0, 0.25f, 0.5f}));
    EXPECT_EQ(DesignCell(g, 4, 100), (SheetCell{0.5f, 0, 0.75f, 0.5f}));
    // 250 ms is frame 5, which is column 1 of row 1.
    EXPECT_EQ(DesignCell(g, 5, 50), (SheetCell{0.25f, 0.5f, 0.5f, 1}));
    // Large times do not overflow.
    EXPECT_EQ(DesignCell(g, 9999, 2000000000), DesignCell(g, int32_t((int64_t(9999) * 2000000000 / 50) % 6), 50));
    // Not animated, or no frames: the first cell.
    EffectFrame still = g;
    // A zero duration would be a division by zero and a zero frame count a remainder by zero, so
    // both cases must be caught before the arithmetic.
    still.FrameDuration = 0;
    EXPECT_EQ(DesignCell(still, 4, 100), (SheetCell{0, 0, 0.25f, 0.5f}));
    still = g;
    still.FrameCount = 0;
    EXPECT_EQ(DesignCell(still, 4, 100), (SheetCell{0, 0, 0.25f, 0.5f}));
    EXPECT_EQ(FirstCell(g), (SheetCell{0, 0, 0.25f, 0.5f}));
    // A sheet without columns or rows is one cell.
    EffectFrame none;
    none.FrameCount = 3, none.FrameDuration = 10;
    EXPECT_EQ(DesignCell(none, 1, 10), (SheetCell{0, 0, 1, 1}));
    EXPECT_EQ(FirstCell(none), (SheetCell{0, 0, 1, 1}));
}

TEST(EffectDesignProjection, TheTopCameraMapsUnitsToPixelsFromTheCentre) {
    // With -Y as the up direction, world Y grows down the screen as pixels do.
    const gfx::Matrix view = gfx::MatrixLookAtLH({0, 0, 256}, {0, 0, 0}, {0, -1, 0});
    const gfx::Matrix projection = gfx::MatrixOrthoLH(256, 256, 1, 1000);
    const gfx::Viewport viewport{0, 0, 256, 256, 0, 1};
    // This is the insert test's Top view click undone: 72, -78 comes back to pixel 200, 50.
    const gfx::Vector3 p = ProjectToScreen({72, -78, 0}, viewport, projection, view, gfx::MatrixIdentity());
    EXPECT_NEAR(p.x, 200, 1e-3f);
    EXPECT_NEAR(p.y, 50, 1e-3f);
    const gfx::Vector3 offset =
        ProjectToScreen({0, 0, 0}, {10, 20, 256, 256, 0, 1}, projection, view, gfx::MatrixIdentity());
    // The world's origin lands in the middle of the viewport, whose own corner is added: 10 + 128
    // and 20 + 128.
    EXPECT_NEAR(offset.x, 138, 1e-3f);
    EXPECT_NEAR(offset.y, 148, 1e-3f);
}

TEST(EffectDesignKeys, FindsTheFirstKeyOfTheLayer) {
    std::vector<EffectKey> frame(3);
    frame[0].Layer = 4, frame[1].Layer = 9, frame[2].Layer = 9;
    // Layer 9 occurs twice and the lower index wins; a missing layer or an empty frame gives -1.
    EXPECT_EQ(FindLayerKey(frame, 9), 1);
    EXPECT_EQ(FindLayerKey(frame, 4), 0);
    EXPECT_EQ(FindLayerKey(frame, 5), -1);
    EXPECT_EQ(FindLayerKey({}, 0), -1);
}

}  // namespace
}  // namespace tk
