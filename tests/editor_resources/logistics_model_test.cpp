/*
 * Drives LogisticsModel as the strip of frames would, with presses, moves and releases in the
 * pixels of a frame drawn four times enlarged. The model divides by 4, takes off the origin and
 * stores the result in the shared LogisticsFrames, LogisticsShape or LogisticsExtensionGraphic,
 * depending on EditMode. It works on the caller's request, marks it as changed and reports through
 * callbacks. A drag lasts from Press to Release, so a test must release before it presses again.
 * The flag given to the constructor selects the platformer projection, in which height replaces
 * depth on the screen.
 */
#include "editor/resources/module/logistics_model.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using namespace logistics_mode;

// The frames, the shape and the copied points are shared state that outlives a model, so they are
// reset on both sides of a test.
class LogisticsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GraphicLogisticsGlobals::Reset();
        LogisticsClipboardGlobals::Reset();
    }
    void TearDown() override {
        GraphicLogisticsGlobals::Reset();
        LogisticsClipboardGlobals::Reset();
    }

    // frames frames of w x h, the origin at the bottom centre less 16.
    GraphicLogisticsRequest Request(int32_t frames, int32_t w = 32, int32_t h = 48) {
        // With the default size the origin is (16, 32). The call also replaces LogisticsFrames
        // with empty frames, so points set for an earlier request are gone, while the shape and
        // the clipboard stay.
        GraphicLogisticsRequest request;
        request.FrameWidth = request.ReferenceWidth = w;
        request.FrameHeight = request.ReferenceHeight = h;
        request.OriginX = w / 2;
        request.OriginY = h - 16;
        // The last frame is inclusive: 2 frames end at 1.
        request.LastFrame = frames - 1;
        request.ShowPoints = true;
        LogisticsFrames.assign(size_t(frames), SpriteFrame{});
        return request;
    }

    int32_t updates = 0;
    // Handed to the models as their update callback. The count runs on through a whole test, over
    // all its models.
    std::function<void()> Count() {
        return [this] { ++updates; };
    }
};

TEST_F(LogisticsModelTest, MirrorTwiceRestoresEveryPointAndLeavesUnsetOnes) {
    GraphicLogisticsRequest request = Request(2);
    LogisticsFrames[0].HoldingPoints[0] = {5, 7, 9, 4.0f, 3};
    // X and Y both 0 make a point unset, whatever its other values are. Mirroring it would turn X
    // into 32 and so make it a set point.
    LogisticsFrames[0].HoldingPoints[1] = {0, 11, 0, 1.25f, 6};  // unset
    LogisticsFrames[1].HoldingPoints[2] = {30, -2, 1, 0.1f, 12};
    LogisticsFrames[1].ExtensionPoint = {4, 5, 6, 7.0f, 8};
    const std::vector<SpriteFrame> before = LogisticsFrames;
    LogisticsModel model(request, false, Count());

    model.MirrorPoints();
    // In a frame 32 wide X 5 becomes 32 - 5 = 27, Side 7 becomes -7 and the angle is taken from
    // 2π. Y and the layer stay.
    EXPECT_EQ(LogisticsFrames[0].HoldingPoints[0], (FramePoint{27, -7, 9, 6.2831855f - 4.0f, 3}));
    EXPECT_EQ(LogisticsFrames[0].HoldingPoints[1], before[0].HoldingPoints[1]);
    // Only holding points are mirrored; the extension point is left alone.
    EXPECT_EQ(LogisticsFrames[1].ExtensionPoint, before[1].ExtensionPoint);
    EXPECT_TRUE(request.Changed);

    model.MirrorPoints();
    for (size_t f = 0; f < before.size(); ++f)
        for (size_t k = 0; k < HoldingPointCount; ++k) {
            const FramePoint& now = LogisticsFrames[f].HoldingPoints[k];
            const FramePoint& was = before[f].HoldingPoints[k];
            EXPECT_EQ(now.X, was.X);
            EXPECT_EQ(now.Side, was.Side);
            EXPECT_EQ(now.Y, was.Y);
            EXPECT_EQ(now.Layer, was.Layer);
            // 2π - (2π - a) is exact from π on, within the single's rounding below it.
            EXPECT_NEAR(now.Angle, was.Angle, 1e-6f);
        }
    EXPECT_EQ(LogisticsFrames[0].HoldingPoints[0].Angle, 4.0f);
}

TEST_F(LogisticsModelTest, SwapTwoExchangesPairsButKeepsTheirLayers) {
    GraphicLogisticsRequest request = Request(1);
    auto& points = LogisticsFrames[0].HoldingPoints;
    // The layers 1, 9, 4 and 12 all differ, so a layer that travelled with its point would be
    // noticed.
    points = {FramePoint{1, 2, 3, 0.5f, 1}, FramePoint{4, 5, 6, 1.5f, 9}, FramePoint{7, 8, 9, 2.5f, 4},
              FramePoint{10, 11, 12, 3.5f, 12}};
    LogisticsModel model(request, false, Count());
    model.SwapTwo();
    // Points 0 and 1 change places, and so do 2 and 3. Slot 0 takes position and angle from slot 1
    // but keeps its own layer 1.
    EXPECT_EQ(points[0], (FramePoint{4, 5, 6, 1.5f, 1}));
    EXPECT_EQ(points[1], (FramePoint{1, 2, 3, 0.5f, 9}));
    EXPECT_EQ(points[2], (FramePoint{10, 11, 12, 3.5f, 4}));
    EXPECT_EQ(points[3], (FramePoint{7, 8, 9, 2.5f, 12}));
    EXPECT_TRUE(request.Changed);
}

TEST_F(LogisticsModelTest, PolygonClicksAddOneVertexBeforeTheStartingOne) {
    GraphicLogisticsRequest request = Request(2);
    LogisticsModel model(request, false, Count());
    model.EditMode = Polygon;
    const auto click = [&](int32_t frame, int32_t x, int32_t y) {
        model.Press(frame, LogisticsLeftButton, x, y);
        model.Release();
    };
    click(0, 40, 120);  // shape (-6, -2)
    const ShapePoint start{40 / 4 - 16, 120 / 4 - 32};
    // The first click on an empty polygon stores its vertex three times. The last copy closes the
    // outline and stays at the end from then on.
    ASSERT_EQ(LogisticsShape.points, (std::vector<ShapePoint>{start, start, start}));

    // 80 / 4 - 16 = 4 and 100 / 4 - 32 = -7. The click is on another frame but extends the same
    // polygon, as all frames share one shape.
    click(1, 80, 100);
    const ShapePoint second{4, -7}, third{-14, -30};
    EXPECT_EQ(LogisticsShape.points, (std::vector<ShapePoint>{start, start, second, start}));
    // 81 / 4 and 102 / 4 are cut to 20 and 25, as for the click before.
    click(1, 81, 102);  // the same shape pixel: nothing added
    EXPECT_EQ(LogisticsShape.points.size(), 4u);
    click(0, 8, 8);
    EXPECT_EQ(LogisticsShape.points, (std::vector<ShapePoint>{start, start, second, third, start}));

    // The vertex just added follows the mouse while the button is held.
    model.Press(0, LogisticsLeftButton, 12, 16);
    model.Move(0, LogisticsLeftButton, 60, 64);
    ASSERT_EQ(LogisticsShape.points.size(), 6u);
    EXPECT_EQ(LogisticsShape.points[4], (ShapePoint{-1, -16}));
    EXPECT_EQ(LogisticsShape.points.back(), start);
}

TEST_F(LogisticsModelTest, RectangleDragsInBothDirectionsAndBothProjections) {
    struct Case {
        bool platformer;
        int32_t x0, y0, x1, y1;
    };
    const int32_t h = 48;
    for (const Case& c : {Case{false, 20, 40, 100, 140}, Case{false, 100, 140, 20, 40}, Case{true, 20, 40, 100, 140},
                          Case{true, 100, 140, 20, 40}}) {
        // Drops the rectangle of the case before, which would otherwise let a drag that does
        // nothing pass.
        GraphicLogisticsGlobals::Reset();
        GraphicLogisticsRequest request = Request(1, 32, h);
        LogisticsModel model(request, c.platformer, Count());
        model.EditMode = Rectangle;
        model.Press(0, LogisticsLeftButton, c.x0, c.y0);
        model.Move(0, LogisticsLeftButton, c.x1, c.y1);
        model.Release();
        // The mouse columns 20 and 100 are the frame columns 5 and 25. The lower edge is inclusive
        // and the upper one exclusive, hence the + 1, and a drag to the left must give the same
        // order.
        EXPECT_EQ(LogisticsShape.x1, 5 - 16);
        EXPECT_EQ(LogisticsShape.x2, 25 - 16 + 1);
        if (c.platformer) {
            // Rows 10 to 35.
            EXPECT_EQ(LogisticsShape.z1, h - 35 - 1);
            EXPECT_EQ(LogisticsShape.z2, h - 10);
            EXPECT_EQ(LogisticsShape.y1, 0);
            EXPECT_EQ(LogisticsShape.y2, 0);
        } else {
            // Otherwise the rows lie on the ground, measured from the origin's row 32: y1 is -22
            // and y2 is 4.
            EXPECT_EQ(LogisticsShape.y1, 10 - 32);
            EXPECT_EQ(LogisticsShape.y2, 35 - 32 + 1);
            EXPECT_EQ(LogisticsShape.z2, 0);
        }
        EXPECT_TRUE(request.Changed);
    }
}

TEST_F(LogisticsModelTest, BaseAndDepthFollowTheProjection) {
    GraphicLogisticsRequest request = Request(1);
    LogisticsShape.y1 = 3;
    LogisticsShape.y2 = 10;
    LogisticsShape.polygonHeight = 9;
    {
        LogisticsModel platformer(request, true, Count());
        // In a platformer the base is y2 and the depth is y2 - y1, here 10 - 3 = 7.
        EXPECT_EQ(platformer.BaseValue(), 10);
        EXPECT_EQ(platformer.DepthValue(), 7);
        // y2 becomes 20 and y1 follows to 20 - 7 = 13. The polygon's height is set to 0 as well.
        platformer.SetBase(20);  // the depth is kept
        EXPECT_EQ(LogisticsShape.y1, 13);
        EXPECT_EQ(LogisticsShape.y2, 20);
        EXPECT_EQ(LogisticsShape.polygonHeight, 0);
        // A new depth moves y1 and leaves the base where it is.
        platformer.SetDepth(2048);
        EXPECT_EQ(LogisticsShape.y1, 20 - 2048);
    }
    GraphicLogisticsRequest other = Request(1);
    LogisticsModel model(other, false, Count());
    // Without the platformer projection the base is z1 and the depth is the height above it. It is
    // kept twice, as polygonHeight and in z2 = 6 + 30, and the two must agree.
    model.SetBase(6);
    model.SetDepth(30);
    EXPECT_EQ(LogisticsShape.z1, 6);
    EXPECT_EQ(LogisticsShape.polygonHeight, 30);
    EXPECT_EQ(LogisticsShape.z2, 36);
    EXPECT_EQ(model.BaseValue(), 6);
    EXPECT_EQ(model.DepthValue(), 30);
    EXPECT_FALSE(other.Changed);  // the boxes redraw, which marks it
}

TEST_F(LogisticsModelTest, ClearEmptiesTheShapeOfTheProjection) {
    for (const bool platformer : {false, true}) {
        GraphicLogisticsRequest request = Request(1);
        LogisticsShape = {};
        LogisticsShape.x1 = 1, LogisticsShape.y1 = 2, LogisticsShape.x2 = 3, LogisticsShape.y2 = 4;
        LogisticsShape.z1 = 5, LogisticsShape.z2 = 6;
        LogisticsShape.points = {{1, 1}, {2, 2}, {3, 1}};
        LogisticsModel model(request, platformer, Count());
        model.ClearShape();
        EXPECT_EQ(LogisticsShape.x1, 0);
        EXPECT_EQ(LogisticsShape.x2, 0);
        // Clearing empties the two axes that the projection draws on: x and y, or x and z for a
        // platformer. The third axis keeps its values, and the polygon is emptied in both.
        EXPECT_EQ(LogisticsShape.y1, platformer ? 2 : 0);
        EXPECT_EQ(LogisticsShape.y2, platformer ? 4 : 0);
        EXPECT_EQ(LogisticsShape.z1, platformer ? 0 : 5);
        EXPECT_EQ(LogisticsShape.z2, platformer ? 0 : 6);
        EXPECT_TRUE(LogisticsShape.points.empty());
        EXPECT_TRUE(request.Changed);
    }
}

TEST_F(LogisticsModelTest, PasteNeedsAClipboardOfAsManyFrames) {
    GraphicLogisticsRequest five = Request(5);
    for (int32_t f = 0; f < 5; ++f) LogisticsFrames[size_t(f)].HoldingPoints[0] = {f + 1, 0, 2, 0.0f, 1};
    {
        LogisticsModel model(five, false, Count());
        EXPECT_FALSE(model.CanPaste());
        // The clipboard belongs to no model, so it is still there for the ones made further down.
        model.CopyPoints();
        EXPECT_TRUE(model.CanPaste());
        EXPECT_FALSE(five.Changed);  // copying changes nothing
    }
    GraphicLogisticsRequest four = Request(4);
    LogisticsModel smaller(four, false, Count());
    EXPECT_FALSE(smaller.CanPaste());
    // With 4 frames against 5 copied ones the paste does nothing at all; it does not fill the
    // frames that would fit.
    smaller.PastePoints();
    EXPECT_EQ(LogisticsFrames[0], SpriteFrame{});
    EXPECT_FALSE(four.Changed);

    // The frames are empty again, so the X values 1 to 5 found below can only come from the
    // clipboard.
    GraphicLogisticsRequest again = Request(5);
    LogisticsFrames[0].ExtensionPoint = {9, 9, 0, 0.0f, 0};
    LogisticsModel same(again, false, Count());
    same.PastePoints();
    for (int32_t f = 0; f < 5; ++f) EXPECT_EQ(LogisticsFrames[size_t(f)].HoldingPoints[0].X, f + 1);
    EXPECT_EQ(LogisticsFrames[0].ExtensionPoint, (FramePoint{9, 9, 0, 0.0f, 0}));  // extension points stay
    EXPECT_EQ(same.EditMode, 0);
    EXPECT_TRUE(again.Changed);
}

TEST_F(LogisticsModelTest, HoldingPointsAreDraggedInTheReferenceFrame) {
    // A frame 10 wider and 8 higher than the reference frame: dx 5, dy 8.
    GraphicLogisticsRequest request = Request(2, 42, 56);
    request.ReferenceWidth = 32;
    request.ReferenceHeight = 48;
    std::vector<std::pair<int32_t, std::vector<OverlayLine>>> painted;
    LogisticsModel model(request, false, Count());
    model.paintFrame = [&](int32_t frame, const std::vector<OverlayLine>& lines) { painted.push_back({frame, lines}); };
    // A mode that is a plain number selects the holding point with that index.
    model.EditMode = 1;
    model.Press(1, LogisticsLeftButton, 4 * 25 + 1, 4 * 20 + 1);
    // The mouse at 101, 81 is on the frame pixel (25, 20). Less the offsets 5 and 8 this is (20,
    // 12) in the reference frame.
    EXPECT_EQ(LogisticsFrames[1].HoldingPoints[1].X, 20);
    EXPECT_EQ(LogisticsFrames[1].HoldingPoints[1].Y, 12);
    ASSERT_EQ(painted.size(), 1u);  // only the frame edited
    EXPECT_EQ(painted[0].first, 1);
    ASSERT_EQ(painted[0].second.size(), 3u);
    // The line starts at the mouse position, since (20 + 5) * 4 + 1 = 101, and goes up by 60
    // screen pixels.
    EXPECT_EQ(painted[0].second[1], (OverlayLine{101, 81, 101, 21, HoldingPointColors[1]}));  // angle 0: up
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(request.Changed);

    // The right button turns it towards the mouse: to its right is π/2.
    model.Move(1, LogisticsLeftButton | LogisticsRightButton, 300, 81);  // a second button suspends the drag
    EXPECT_EQ(LogisticsFrames[1].HoldingPoints[1].Angle, 0.0f);
    model.Release();
    // The mouse is on the point's own row, 81, so the direction is exactly level. Angles start at
    // up and grow clockwise.
    model.Press(1, LogisticsRightButton, 300, 81);
    EXPECT_FLOAT_EQ(LogisticsFrames[1].HoldingPoints[1].Angle, 1.5707964f);
    model.Release();

    // Back to the reference origin: unset and no longer drawn.
    model.Press(1, LogisticsLeftButton, 4 * 5 + 1, 4 * 8 + 1);
    EXPECT_EQ(LogisticsFrames[1].HoldingPoints[1].X, 0);
    EXPECT_EQ(LogisticsFrames[1].HoldingPoints[1].Y, 0);
    EXPECT_TRUE(model.FrameOverlay(1).empty());

    // Half a pixel of dx rounds to the even neighbour.
    request.FrameWidth = 43;
    FramePoint point;
    model.HoldingPointAt(4 * 10 + 1, 1, point);
    EXPECT_EQ(point.X, 4);  // 10 - 5.5
    model.HoldingPointAt(4 * 11 + 1, 1, point);
    EXPECT_EQ(point.X, 6);  // 11 - 5.5
}

TEST_F(LogisticsModelTest, ExtensionToolSetsTheFramesPointAndAKind) {
    for (const bool platformer : {false, true}) {
        // Takes the kind back to its starting value, or the second projection would see no change
        // of kind.
        GraphicLogisticsGlobals::Reset();
        GraphicLogisticsRequest request = Request(2);
        LogisticsModel model(request, platformer, Count());
        model.EditMode = Extension;
        const LogisticsMouseOutcome outcome = model.Press(1, LogisticsLeftButton, 4 * 20 + 3, 4 * 40);
        EXPECT_TRUE(outcome.kindChanged);
        EXPECT_TRUE(outcome.followMouse);
        EXPECT_EQ(LogisticsExtensionGraphic.Kind, 2);
        // 83 / 4 is cut to 20, and 20 - 16 = 4.
        EXPECT_EQ(LogisticsFrames[1].ExtensionPoint.X, 4);
        // Row 40 is 8 below the origin's row 32. That is stored as Side, but a platformer has no
        // such direction and drops it.
        EXPECT_EQ(LogisticsFrames[1].ExtensionPoint.Side, platformer ? 0 : 8);
        EXPECT_EQ(LogisticsFrames[1].ExtensionPoint.Y, 0);
        EXPECT_EQ(LogisticsFrames[0].ExtensionPoint, FramePoint{});
        const std::vector<OverlayLine> cross = model.FrameOverlay(1);
        ASSERT_EQ(cross.size(), 2u);
        // The cross is centred in the enlarged pixel, hence the + 2, with arms of 8. In a
        // platformer it stays on the origin's row 32, wherever the mouse was.
        const int32_t cy = platformer ? 4 * 32 + 2 : 4 * 40 + 2;
        EXPECT_EQ(cross[0], (OverlayLine{4 * 20 + 2 - 8, cy, 4 * 20 + 2 + 8, cy, ExtensionColor}));
        model.Release();
        EXPECT_FALSE(model.Press(1, LogisticsLeftButton, 0, 0).kindChanged);  // a kind is kept
    }
}

TEST_F(LogisticsModelTest, OverlaysDrawPointOneLastAndTheShapeRaised) {
    GraphicLogisticsRequest request = Request(1, 8, 8);
    // With the origin at 0 shape and frame coordinates are the same, which keeps the screen values
    // below simple.
    request.OriginX = 0;
    request.OriginY = 0;
    LogisticsFrames[0].HoldingPoints[0] = {1, 0, 1, 0.0f, 0};
    LogisticsFrames[0].HoldingPoints[3] = {2, 0, 2, 0.0f, 0};
    LogisticsShape.x1 = 1, LogisticsShape.x2 = 3, LogisticsShape.y1 = 1, LogisticsShape.y2 = 2;
    LogisticsShape.z2 = 5;
    LogisticsModel model(request, false, Count());
    const std::vector<OverlayLine> lines = model.FrameOverlay(0);
    // Three lines for each of the two set points and twelve for the edges of the box.
    ASSERT_EQ(lines.size(), 3u + 3u + 12u);
    // Points are drawn from the last to the first, so point 0 ends up on top where they overlap.
    EXPECT_EQ(lines[0].color, HoldingPointColors[3]);
    EXPECT_EQ(lines[3].color, HoldingPointColors[0]);
    // The base outline from (4, 4) to (11, 7) and the same 20 pixels higher.
    EXPECT_EQ(lines[6], (OverlayLine{4, 4, 11, 4, ShapeColor}));
    EXPECT_EQ(lines[7], (OverlayLine{4, -16, 11, -16, ShapeColor}));
    EXPECT_EQ(lines[14], (OverlayLine{4, 4, 4, -16, ShapeColor}));

    request.ShowPoints = false;
    LogisticsShape.points = {{0, 0}, {1, 0}, {1, 1}};
    LogisticsShape.polygonHeight = 1;
    // The triangle's three sides give three lines each: at the base, raised, and the upright
    // between them. The box adds its twelve, and the hidden points add none.
    EXPECT_EQ(model.FrameOverlay(0).size(), 9u + 12u);
    // A platformer has no polygon.
    LogisticsModel side(request, true, Count());
    EXPECT_EQ(side.FrameOverlay(0).size(), 12u);
}

TEST_F(LogisticsModelTest, ALayerGoesToEveryFrameAndDragsAreOneButtonAtATime) {
    GraphicLogisticsRequest request = Request(3);
    LogisticsModel model(request, false, Count());
    model.EditMode = 2;
    model.SetPointLayer(7);
    for (const SpriteFrame& frame : LogisticsFrames) EXPECT_EQ(frame.HoldingPoints[2].Layer, 7);
    EXPECT_EQ(model.PointLayer(), 7);
    // One update for the whole change, not one for each frame.
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(request.Changed);

    GraphicLogisticsRequest untouched = Request(2);
    LogisticsModel fresh(untouched, false, Count());
    fresh.EditMode = Rectangle;
    // This press draws nothing but still begins a drag, which lasts until Release.
    fresh.Press(0, LogisticsRightButton, 10, 10);  // only the left button draws shapes
    fresh.Press(0, LogisticsLeftButton, 10, 10);   // ignored: a drag is on
    EXPECT_EQ(LogisticsShape, CollisionShape{});
    EXPECT_FALSE(untouched.Changed);
}

TEST_F(LogisticsModelTest, StripGeometryAndScrolling) {
    // A box is 4 * 32 + 2 = 130 wide and is followed by a gap of 4, so boxes start 134 apart. The
    // strip ends without a gap: 3 * 134 - 4 = 398.
    EXPECT_EQ(LogisticsBoxLeft(2, 32), 2 * 134);
    EXPECT_EQ(LogisticsBoxWidth(32), 130);
    EXPECT_EQ(LogisticsBoxHeight(48), 194);
    EXPECT_EQ(LogisticsStripWidth(2, 32), 3 * 134 - 4);

    // A strip narrower than the viewport: no bar, the strip at 0.
    LogisticsScroll bar{true, 40, 100, 10, 10};
    bar = LogisticsScrollRange(bar, 300, 400, 130);
    EXPECT_FALSE(bar.enabled);
    EXPECT_EQ(bar.value, 0);
    // Overflow 1 is the first that scrolls.
    EXPECT_FALSE(LogisticsScrollRange({}, 298, 300, 130).enabled);
    EXPECT_TRUE(LogisticsScrollRange({}, 299, 300, 130).enabled);
    bar = LogisticsScrollRange({}, 1000, 300, 130);
    EXPECT_TRUE(bar.enabled);
    // 1000 + 2 - 300 = 702. A page is the viewport's width and a small step is one box.
    EXPECT_EQ(bar.maximum, 702);
    EXPECT_EQ(bar.largeChange, 300);
    EXPECT_EQ(bar.smallChange, 130);

    // A drag past the right edge pages on until the maximum, past the left back to 0.
    int32_t pages = 0;
    // The position is counted along the strip and not from the viewport's edge. The value goes 0,
    // 300, 600 and then 702 instead of 900; at the maximum the function returns the same value,
    // which ends the loop.
    while (true) {
        const int32_t next = LogisticsFollowMouse(bar, 1100, 300);
        if (next == bar.value) break;
        bar.value = next;
        ++pages;
    }
    EXPECT_EQ(bar.value, 702);
    EXPECT_EQ(pages, 3);
    // At 702 the viewport shows 702 to 1002, so 800 is in view and nothing scrolls. 500 lies to
    // the left and pages back to 402.
    EXPECT_EQ(LogisticsFollowMouse(bar, 800, 300), 702);
    EXPECT_EQ(LogisticsFollowMouse(bar, 500, 300), 402);
    bar.value = 100;
    // 100 - 300 is below zero and is held at 0.
    EXPECT_EQ(LogisticsFollowMouse(bar, 50, 300), 0);

    const LogisticsPlacement placed = PlaceLogisticsCanvas(250, 10, 10, 250, 900, 600);
    // The bars are 21 thick and touch the viewport: 250 + 618 = 868 and 10 + 558 = 568. Both end
    // 11 before the outer 900 and 600.
    EXPECT_EQ(placed.viewport, (LogisticsRect{250, 10, 618, 558}));
    EXPECT_EQ(placed.vertical, (LogisticsRect{868, 10, 21, 558}));
    EXPECT_EQ(placed.horizontal, (LogisticsRect{250, 568, 618, 21}));
}

}  // namespace
}  // namespace tk
