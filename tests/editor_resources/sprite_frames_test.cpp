/*
 * Checks how frames of a sprite pose are selected, replaced, resized and cut out, and how one
 * direction can be drawn from its mirror partner. A direction's strip holds its frames side by
 * side, so frame f begins at pixel f times the frame width. The default pose has 8 frames of 32 by
 * 64, hence the many strips 256 wide. Tests change the shared SpriteSets records through the
 * editing functions, then decode the strips and compare pixels. The points tests also go through
 * the Logistics globals, which BeginPointsEdit fills and ApplyPointsEdit reads back.
 */
#include "editor/resources/module/sprite_frames.h"

#include "bitmap_pixels.h"
#include "sprite_fixture.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/resources/module/sprite_poses.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tk {
namespace {

using namespace test;

using SpriteFramesTest = SpriteRecordsTest;

// These values index a pose's directions and are also bit positions in MirrorMask. The mirror
// partners are 0 and 4, 1 and 3, and 7 and 5; direction 5 has no constant here and appears as a
// plain number.
constexpr int32_t Left = 0, UpLeft = 1, Up = 2, UpRight = 3, Right = 4, Down = 6, DownLeft = 7;
constexpr uint32_t Transparent = 0;
// Full alpha is part of the value, because pixels of a 24-bit strip are compared as opaque.
constexpr uint32_t Magenta = 0xFFFF00FFu;

// Returns a reference into the record, so a test can assign a picture directly. That skips
// ReplaceFrames and with it the update of MirrorMask.
Graphic& Strip(SpriteSet& set, int32_t pose, int32_t direction, int32_t layer = 0) {
    return set.Poses[size_t(pose)].Directions[size_t(direction)].Graphics[size_t(layer)];
}

// Every pixel of the cell of the strip equals the picture's pixel at the offset.
void ExpectCell(FIBITMAP* strip, int32_t left, FIBITMAP* picture, int32_t pictureLeft, int32_t width, int32_t height) {
    // Both offsets are in pixels, not frames. A mismatch ends only this helper, and the calling
    // test goes on.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            ASSERT_EQ(PixelAt(strip, left + x, y), PixelAt(picture, pictureLeft + x, y)) << left << " " << x << "," << y;
}

// An empty pixel of the strip: a picture with no transparent pixel is
// stored, and so read back, at 24 bits, where empty pixels are magenta.
uint32_t Blank(FIBITMAP* strip) { return FreeImage_GetBPP(strip) == 32 ? Transparent : Magenta; }

void ExpectFilled(FIBITMAP* strip, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t colour) {
    // A width or height of zero checks nothing, which the frame size test relies on when a cell
    // does not grow in one direction.
    for (int32_t y = top; y < top + height; ++y)
        for (int32_t x = left; x < left + width; ++x) ASSERT_EQ(PixelAt(strip, x, y), colour) << x << "," << y;
}

TEST_F(SpriteFramesTest, CellsUnderThePointerAndTheSelectionRectangle) {
    struct Case {
        double x, width;
        int32_t count, frame;
    };
    // A cell is the width divided by the count: 256 / 8 = 32, so 31.9 is still frame 0 and 32 is
    // frame 1. With 3 frames in 100, 99 / 33.3 falls in frame 2. Positions outside the strip go to
    // the first or last frame.
    for (const Case& c : {Case{0, 256, 8, 0}, Case{31.9, 256, 8, 0}, Case{32, 256, 8, 1}, Case{255, 256, 8, 7},
                          Case{900, 256, 8, 7}, Case{-40, 256, 8, 0}, Case{99, 100, 3, 2}, Case{50, 100, 1, 0}})
        EXPECT_EQ(FrameUnderPointer(c.x, c.width, c.count), c.frame) << c.x << " " << c.count;
    EXPECT_EQ(DirectionLabel(Left), "&Left:");
    EXPECT_EQ(DirectionLabel(UpRight), "Up-Right:");
    EXPECT_EQ(DirectionLabel(Down), "&Down:");
    EXPECT_EQ(DirectionLabel(DownLeft), "Down-Left:");
    EXPECT_EQ(DirectionLabel(NoDirection), QString());
    // A selection dragged backwards from 5 to 2 is put in order, and both ends belong to it, which
    // makes four frames.
    const FrameRun run = NormalizeSelection(Right, 5, 2);
    EXPECT_EQ(run.Direction, Right);
    EXPECT_EQ(run.First, 2);
    EXPECT_EQ(run.Last, 5);
    EXPECT_EQ(run.Count(), 4);
    // Ten frames in 320 make cells of 32, so the span starts at 2 * 32 = 64 and is 4 * 32 = 128
    // wide.
    const CellSpan span = SelectionSpan(run, 320, 10);
    EXPECT_DOUBLE_EQ(span.Left, 64);
    EXPECT_DOUBLE_EQ(span.Width, 128);
}

// A body with arms, a named custom pose of ten frames, frames 0 to 3 of Left
// replaced by a 32-bit picture: Right becomes Left's mirror.
TEST_F(SpriteFramesTest, ReplacingLeftMakesTheEmptyRightItsMirror) {
    // The built-in poses take 0 to 13, so the new one is pose 14.
    ASSERT_EQ(AddCustomPose(PartBody, 0, "Dance"), PoseNameCheck::Accepted);
    ASSERT_TRUE(SetFrameCount(PartBody, 0, 14, 10));
    ASSERT_EQ(Arms().Poses[14].FrameCount, 10);
    const FrameRun run{Left, 0, 3};
    std::vector<SpriteFrame> points = SelectedFramePoints(0, 14, run);
    ASSERT_EQ(points.size(), 4u);
    // The first value is X, the third Y, the fourth the angle and the fifth the layer, as the
    // checks on the mirrored point show.
    points[1].HoldingPoints[0] = FramePoint{5, 2, 40, 0.5f, 9};
    points[2].ExtensionPoint = FramePoint{12, 30, 0, 1.0f, 0};
    // Writes the points of Left only. Right receives them when ReplaceFrames below makes it Left's
    // mirror.
    UpdatePoints(0, 14, run, points);

    const Bitmap picture = DistinctBitmap(128, 64, 32);
    ASSERT_TRUE(ReplaceFrames(PartBody, 0, 14, 0, run, picture.get()));

    const SpritePose& pose = Body().Poses[14];
    // A set bit marks the direction that is drawn from its partner, not the one that owns the
    // picture.
    EXPECT_EQ(pose.MirrorMask, 1 << Right);
    const Bitmap strip = GraphicToBitmap(Strip(Body(), 14, Left));
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip.Width(), 320);
    ASSERT_EQ(strip.Height(), 64);
    ASSERT_EQ(strip.BitsPerPixel(), 32);
    ExpectCell(strip.get(), 0, picture.get(), 0, 128, 64);
    // The strip is made for all ten frames at once: four are filled, and the other 6 * 32 = 192
    // pixels stay empty.
    ExpectFilled(strip.get(), 128, 0, 192, 64, Blank(strip.get()));
    EXPECT_EQ(Strip(Body(), 14, Right).tgKind, calvix::GraphicNone) << "Right is drawn from Left";

    const FramePoint& held = pose.Directions[Right].Frames[1].HoldingPoints[0];
    // Mirroring takes X from the frame width, 32 - 5 = 27, and the angle from a full turn, while Y
    // and the layer carry over.
    EXPECT_EQ(held.X, 32 - 5);
    EXPECT_EQ(held.Y, 40);
    EXPECT_FLOAT_EQ(held.Angle, float(2 * std::numbers::pi) - 0.5f);
    EXPECT_EQ(held.Layer, 9);
    EXPECT_EQ(pose.Directions[Right].Frames[2].ExtensionPoint.X, 32 - 12);
    EXPECT_EQ(pose.Directions[Right].Frames[2].ExtensionPoint.Y, 0);
    EXPECT_EQ(Body().Poses[0].MirrorMask, 0) << "other poses are left alone";
    EXPECT_EQ(PointsEditRefusal(0, 14, FrameRun{Right, 0, 3}),
              "This direction will automatically have its points flipped.");
    EXPECT_EQ(PointsEditRefusal(0, 14, run), QString());
    EXPECT_EQ(PointsEditRefusal(0, 14, FrameRun{}), "Select some frames to edit these.");

    // The dialog's edits of Left reach the mirrored Right when it closes.
    points[1].HoldingPoints[0].X = 7;
    UpdatePoints(0, 14, run, points);
    // Right still has the value from before this edit; only FinishPointsEdit brings it up to date,
    // from 27 to 25.
    EXPECT_EQ(Body().Poses[14].Directions[Right].Frames[1].HoldingPoints[0].X, 32 - 5);
    FinishPointsEdit(0);
    EXPECT_EQ(Body().Poses[14].Directions[Right].Frames[1].HoldingPoints[0].X, 32 - 7);

    // A 24-bit picture in the 32-bit strip: its magenta becomes transparency.
    Bitmap keyed = DistinctBitmap(32, 64, 24);
    SetPixelAt(keyed.get(), 3, 4, Magenta);
    ASSERT_TRUE(ReplaceFrames(PartBody, 0, 14, 0, FrameRun{Left, 4, 4}, keyed.get()));
    const Bitmap patched = GraphicToBitmap(Strip(Body(), 14, Left));
    ASSERT_EQ(patched.BitsPerPixel(), 32);
    // Frame 4 begins at 4 * 32 = 128, so pixel 3 of the picture lands at 131.
    EXPECT_EQ(PixelAt(patched.get(), 128 + 3, 4), Transparent);
    EXPECT_EQ(PixelAt(patched.get(), 128 + 5, 4), DistinctColor(5, 4));
    ExpectCell(patched.get(), 0, picture.get(), 0, 128, 64);

    // Patching Right itself ends the mirror; Left keeps its picture.
    ASSERT_TRUE(ReplaceFrames(PartBody, 0, 14, 0, FrameRun{Right, 9, 9}, DistinctBitmap(32, 64, 24).get()));
    EXPECT_EQ(Body().Poses[14].MirrorMask, 0);
    const Bitmap right = GraphicToBitmap(Strip(Body(), 14, Right));
    ASSERT_EQ(right.BitsPerPixel(), 24);
    // Right had no strip of its own, so a new one is made at the picture's 24 bits. The nine
    // frames before frame 9 take 9 * 32 = 288 pixels and are empty.
    ExpectFilled(right.get(), 0, 0, 288, 64, Magenta);
}

TEST_F(SpriteFramesTest, ClearingFramesLeavesBlankCellsAndAClearedStripMirrorsItsPartner) {
    ASSERT_TRUE(ReplaceFrames(PartBody, 0, 0, 0, FrameRun{UpLeft, 0, 7}, DistinctBitmap(256, 64, 32).get()));
    // UpRight is empty and so becomes the mirror. Giving it a picture of its own below clears the
    // bit again.
    EXPECT_EQ(Body().Poses[0].MirrorMask, 1 << UpRight);
    ASSERT_TRUE(ReplaceFrames(PartBody, 0, 0, 0, FrameRun{UpRight, 0, 7}, DistinctBitmap(256, 64, 32).get()));
    EXPECT_EQ(Body().Poses[0].MirrorMask, 0);

    // A null picture blanks the selected frames. Frames 2 and 3 cover pixels 64 to 127, and since
    // other frames still have content the strip stays and no mirroring starts.
    ASSERT_TRUE(ReplaceFrames(PartBody, 0, 0, 0, FrameRun{UpRight, 2, 3}, nullptr));
    const Bitmap cleared = GraphicToBitmap(Strip(Body(), 0, UpRight));
    ExpectFilled(cleared.get(), 64, 0, 64, 64, Blank(cleared.get()));
    EXPECT_EQ(PixelAt(cleared.get(), 63, 0), DistinctColor(63, 0));
    EXPECT_EQ(Body().Poses[0].MirrorMask, 0);

    // A 32-bit picture turns the strip's empty magenta into transparency.
    ASSERT_TRUE(ReplaceFrames(PartBody, 0, 0, 0, FrameRun{UpRight, 2, 2}, DistinctBitmap(32, 64, 32, 0x80).get()));
    const Bitmap deeper = GraphicToBitmap(Strip(Body(), 0, UpRight));
    ASSERT_EQ(deeper.BitsPerPixel(), 32);
    // Pixel 64 is the first of the pasted frame 2 and keeps its half alpha. Frame 3, from 96,
    // turns from magenta to transparent, and pixel 130 in frame 4 keeps the old picture.
    EXPECT_EQ(PixelAt(deeper.get(), 64, 0), DistinctColor(0, 0, 0x80));
    ExpectFilled(deeper.get(), 96, 0, 32, 64, Transparent);
    EXPECT_EQ(PixelAt(deeper.get(), 130, 0), DistinctColor(130, 0));

    // Blanking all eight frames drops the strip altogether, and that is what lets the partner take
    // over.
    ASSERT_TRUE(ReplaceFrames(PartBody, 0, 0, 0, FrameRun{UpRight, 0, 7}, nullptr));
    EXPECT_EQ(Strip(Body(), 0, UpRight).tgKind, calvix::GraphicNone);
    EXPECT_EQ(Body().Poses[0].MirrorMask, 1 << UpRight) << "now drawn from Up-Left";

    // A picture of another depth is pasted at 32 bits.
    const Bitmap grey(FreeImage_ConvertToGreyscale(DistinctBitmap(32, 64, 24).get()));
    ASSERT_EQ(grey.BitsPerPixel(), 8);
    ASSERT_TRUE(ReplaceFrames(PartBody, 0, 0, 0, FrameRun{Down, 7, 7}, grey.get()));
    const Bitmap down = GraphicToBitmap(Strip(Body(), 0, Down));
    ASSERT_TRUE(down);
    // Frame 7 begins at 7 * 32 = 224, and the frames before it are transparent because the new
    // strip has 32 bits. The pasted pixels become opaque.
    ExpectFilled(down.get(), 0, 0, 224, 64, Transparent);
    EXPECT_EQ(PixelAt(down.get(), 224, 0) >> 24, 0xFFu);

    // Up and Down have no partner; the arms (not a body) keep the mask alone.
    ASSERT_TRUE(ReplaceFrames(PartBody, 0, 0, 0, FrameRun{Up, 0, 0}, DistinctBitmap(32, 64, 24).get()));
    ASSERT_TRUE(ReplaceFrames(PartArms, 0, 0, 1, FrameRun{DownLeft, 1, 1}, DistinctBitmap(32, 64, 24).get()));
    EXPECT_EQ(Body().Poses[0].MirrorMask, 1 << UpRight);
    // DownLeft got a picture on the arms' second layer, so direction 5 mirrors it. The bit is set
    // in the arms' record, and the body's mask stays as it was.
    EXPECT_EQ(Arms().Poses[0].MirrorMask, 1 << 5);
    const Bitmap up = GraphicToBitmap(Strip(Body(), 0, Up));
    ExpectFilled(up.get(), 32, 0, 224, 64, Magenta);
}

TEST_F(SpriteFramesTest, APictureOfAnotherSizeOrNoSelectionChangesNothing) {
    struct Case {
        FrameRun run;
        int32_t width, height;
    };
    // Two frames need exactly 64 by 64, so one pixel too wide or too low is refused. So are an
    // empty run and a run up to frame 8, since the last frame is 7.
    for (const Case& c : {Case{FrameRun{Left, 0, 1}, 65, 64}, Case{FrameRun{Left, 0, 1}, 64, 63},
                          Case{FrameRun{}, 64, 64}, Case{FrameRun{Left, 7, 8}, 64, 64}}) {
        EXPECT_FALSE(ReplaceFrames(PartBody, 0, 0, 0, c.run, DistinctBitmap(c.width, c.height, 32).get()));
        EXPECT_EQ(Strip(Body(), 0, Left).tgKind, calvix::GraphicNone);
        EXPECT_EQ(Body().Poses[0].MirrorMask, 0);
    }
    // A layer outside 0 and 1 or a missing record throws, unlike an unsuitable picture or
    // selection, which only returns false.
    for (int32_t layer : {-1, 2})
        EXPECT_THROW(ReplaceFrames(PartBody, 0, 0, layer, FrameRun{Left, 0, 0}, DistinctBitmap(32, 64, 32).get()),
                     Error);
    EXPECT_THROW(ReplaceFrames(PartBody, 1, 0, 0, FrameRun{Left, 0, 0}, nullptr), Error) << "no such body";
    EXPECT_EQ(Body().Poses[0].MirrorMask, 0);
}

TEST_F(SpriteFramesTest, DefaultDirectionFollowsThePicturesOfThePose) {
    EXPECT_EQ(DefaultDirection(Body(), 0, 0, false), Down) << "no pictures";
    Strip(Body(), 0, UpLeft) = EncodeGraphicPicture(DistinctBitmap(256, 64, 24));
    EXPECT_EQ(DefaultDirection(Body(), 0, 0, false), UpLeft);
    EXPECT_EQ(DefaultDirection(Body(), 0, 1, false), Down) << "the other layer has none";
    // Only the kind is set here, with no picture behind it, and that is enough for the direction
    // to count as filled.
    Strip(Body(), 0, DownLeft).tgKind = calvix::GraphicModel;
    EXPECT_EQ(DefaultDirection(Body(), 0, 0, false), NoDirection) << "two directions";
    EXPECT_EQ(DefaultDirection(Body(), 0, 0, true), NoDirection) << "not flat";
    SetFlatShadow(0, true);
    // Right is chosen only when the shadow is flat and the last argument is true; with either one
    // missing the pictures decide.
    EXPECT_EQ(DefaultDirection(Body(), 0, 0, true), Right);
    EXPECT_EQ(DefaultDirection(Body(), 0, 0, false), NoDirection) << "another tab";
}

TEST_F(SpriteFramesTest, FrameCountChangesGrowAndCropTheStripsAtTheRight) {
    const Bitmap picture = DistinctBitmap(256, 64, 32);
    Strip(Body(), 3, Left) = EncodeGraphicPicture(picture.get());
    Strip(Arms(), 3, Down, 1) = EncodeGraphicPicture(DistinctBitmap(256, 64, 24));
    // Going from 8 to 10 frames adds two empty cells, 64 pixels, at the right end. The arms' strip
    // grows too, though the call names the body.
    ASSERT_TRUE(SetFrameCount(PartBody, 0, 3, 10));
    const Bitmap grown = GraphicToBitmap(Strip(Body(), 3, Left));
    ASSERT_EQ(grown.Width(), 320);
    ExpectCell(grown.get(), 0, picture.get(), 0, 256, 64);
    ExpectFilled(grown.get(), 256, 0, 64, 64, Blank(grown.get()));
    const Bitmap arms = GraphicToBitmap(Strip(Arms(), 3, Down, 1));
    ASSERT_EQ(arms.Width(), 320);
    ExpectFilled(arms.get(), 256, 0, 64, 64, Magenta);

    // The change also works from the arms to the body. The first 2 * 32 = 64 pixels are kept and
    // the rest is cut off.
    ASSERT_TRUE(SetFrameCount(PartArms, 0, 3, 2));
    const Bitmap cropped = GraphicToBitmap(Strip(Body(), 3, Left));
    ASSERT_EQ(cropped.Width(), 64);
    ExpectCell(cropped.get(), 0, picture.get(), 0, 64, 64);
}

// Resizing keeps every frame in its own cell instead of shearing the strip
// across the new cell boundaries, and only once the designer confirms it.
TEST_F(SpriteFramesTest, FrameSizeChangesKeepEachFrameInItsCellOnceConfirmed) {
    const Bitmap picture = DistinctBitmap(256, 64, 32);
    Strip(Body(), 1, Right) = EncodeGraphicPicture(picture.get());
    // Only a pose that has a picture needs the question. Without the confirmation the call returns
    // false and leaves both size and strip alone.
    EXPECT_TRUE(FrameSizeNeedsConfirmation(PartBody, 0, 1));
    EXPECT_FALSE(FrameSizeNeedsConfirmation(PartBody, 0, 2));
    EXPECT_FALSE(SetFrameSize(PartBody, 0, 1, 40, 64, false)) << "declined";
    EXPECT_EQ(Body().Poses[1].FrameWidth, 32);
    EXPECT_EQ(GraphicToBitmap(Strip(Body(), 1, Right)).Width(), 256);
    EXPECT_TRUE(SetFrameSize(PartBody, 0, 2, 40, 64, false)) << "nothing to re-cut";

    struct Case {
        int32_t width, height;
    };
    for (const Case& c : {Case{40, 64}, Case{24, 64}, Case{32, 70}, Case{20, 50}}) {
        // Each round starts again from 32 by 64 and the full picture, because the round before
        // left another size and a cut strip.
        Body().Poses[1].FrameWidth = 32;
        Body().Poses[1].FrameHeight = 64;
        Strip(Body(), 1, Right) = EncodeGraphicPicture(picture.get());
        ASSERT_TRUE(SetFrameSize(PartBody, 0, 1, c.width, c.height, true)) << c.width << "x" << c.height;
        const Bitmap strip = GraphicToBitmap(Strip(Body(), 1, Right));
        ASSERT_EQ(strip.Width(), 8 * c.width);
        ASSERT_EQ(strip.Height(), c.height);
        // The part common to the old and new cell survives, anchored at the top left. At width 40,
        // frame 3 moves from pixel 96 to 120 with all 32 columns; at width 24 it moves to 72 and
        // loses its last 8.
        const int32_t keptWidth = std::min(32, c.width), keptHeight = std::min(64, c.height);
        for (int32_t f = 0; f < 8; ++f) {
            ExpectCell(strip.get(), f * c.width, picture.get(), f * 32, keptWidth, keptHeight);
            // What the cell gained must be blank: first the columns to the right of the kept part,
            // then the full-width band below it.
            ExpectFilled(strip.get(), f * c.width + keptWidth, 0, c.width - keptWidth, c.height, Blank(strip.get()));
            ExpectFilled(strip.get(), f * c.width, keptHeight, c.width, c.height - keptHeight, Blank(strip.get()));
        }
        // The body's collision height follows its frame height.
        EXPECT_EQ(Body().Collision.z2, c.height);
        EXPECT_EQ(Body().Collision.polygonHeight, c.height);
    }
    EXPECT_EQ(Arms().Poses[1].FrameWidth, 32) << "the size is the record's own";

    ASSERT_TRUE(SetFrameSize(PartArms, 0, 1, 32, 80, true));
    EXPECT_EQ(Body().Collision.z2, 50) << "the arms' height leaves the body's shape";
    EXPECT_FALSE(SetFrameSize(PartArms, 0, 1, 32, 80, true)) << "unchanged";
    // Sizes are limited to 1 to 2048 rather than refused.
    ASSERT_TRUE(SetFrameSize(PartArms, 0, 1, 9000, 0, true));
    EXPECT_EQ(Arms().Poses[1].FrameWidth, 2048);
    EXPECT_EQ(Arms().Poses[1].FrameHeight, 1);
}

TEST_F(SpriteFramesTest, CutSelectedFramesCopiesTheRunsCells) {
    const Bitmap picture = DistinctBitmap(256, 64, 24);
    Strip(Body(), 0, Down) = EncodeGraphicPicture(picture.get());
    // Frames 2 to 4 start at 2 * 32 = 64 and are 3 * 32 = 96 wide.
    const Bitmap cut = CutSelectedFrames(Body().Poses[0], 0, FrameRun{Down, 2, 4});
    ASSERT_EQ(cut.Width(), 96);
    ASSERT_EQ(cut.Height(), 64);
    ExpectCell(cut.get(), 0, picture.get(), 64, 96, 64);
    // With no strip on the layer or no frames selected, the result is an empty bitmap instead of
    // an error.
    EXPECT_FALSE(CutSelectedFrames(Body().Poses[0], 1, FrameRun{Down, 2, 4})) << "no picture on that layer";
    EXPECT_FALSE(CutSelectedFrames(Body().Poses[0], 0, FrameRun{}));
}

// Edit Collision and Points hands over the body's run with the arms drawn
// over it; a category without pictures in the direction shows its mirror
// partner's frames, each flipped in its cell.
class PointsEditTest : public SpriteRecordsTest {
protected:
    // The base set-up has to be called by name, since this override replaces it and the records
    // would otherwise not be built. The tear-down goes in the reverse order.
    void SetUp() override {
        SpriteRecordsTest::SetUp();
        GraphicLogisticsGlobals::Reset();
    }
    void TearDown() override {
        GraphicLogisticsGlobals::Reset();
        SpriteRecordsTest::TearDown();
    }
};

TEST_F(PointsEditTest, HandsOverTheCompositeFramesAndTakesTheShapeBack) {
    constexpr uint32_t ArmColour = 0xFF00AA00u;
    // No mirror bit is set, so the flipped frames below come from Left having no picture and not
    // from the mask.
    Body().Poses[0].MirrorMask = 0;
    Bitmap bodyRight = DistinctBitmap(256, 64, 24);
    // This is column 5 of frame 1. Flipped within its cell it appears at 31 - 5 = 26 and stays
    // magenta, because the arms are transparent there.
    SetPixelAt(bodyRight.get(), 32 + 5, 7, Magenta);
    Strip(Body(), 0, Right) = EncodeGraphicPicture(bodyRight.get());
    Bitmap armsLeft = NewBitmap(256, 64, 32, 0);
    // Column 2 of frame 1. The arms do have a picture for Left, so their pixel is not flipped.
    SetPixelAt(armsLeft.get(), 32 + 2, 10, ArmColour);
    Strip(Arms(), 0, Left) = EncodeGraphicPicture(armsLeft.get());
    const FrameRun run{Left, 1, 2};
    for (int32_t f = 0; f < 8; ++f) Body().Poses[0].Directions[Left].Frames[size_t(f)].HoldingPoints[1].X = 100 + f;
    Body().Collision.z2 = 71;
    Body().Extension.Picture = EncodeGraphicPicture(DistinctBitmap(8, 8, 24).get());

    const GraphicLogisticsRequest request = BeginPointsEdit(0, 0, 0, run);
    ASSERT_EQ(LogisticsFramePictures.size(), 2u);
    for (int32_t k = 0; k < 2; ++k) {
        FIBITMAP* cell = LogisticsFramePictures[size_t(k)].get();
        ASSERT_EQ(FreeImage_GetWidth(cell), 32u);
        ASSERT_EQ(FreeImage_GetHeight(cell), 64u);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                // The cell comes from the body's frame 1 + k read from right to left: x = 0 of the
                // first cell is strip column 63.
                uint32_t expected = DistinctColor((1 + k) * 32 + 31 - x, y);
                if (k == 0 && x == 31 - 5 && y == 7) expected = Magenta;
                if (k == 0 && x == 2 && y == 10) expected = ArmColour;
                ASSERT_EQ(PixelAt(cell, x, y), expected) << k << ": " << x << "," << y;
            }
    }
    ASSERT_EQ(LogisticsFrames.size(), 2u);
    // The points are those of Left itself, for frames 1 and 2, even though the body's picture was
    // borrowed from Right.
    EXPECT_EQ(LogisticsFrames[0].HoldingPoints[1].X, 101);
    EXPECT_EQ(LogisticsFrames[1].HoldingPoints[1].X, 102);
    EXPECT_EQ(LogisticsShape.z2, 71);
    EXPECT_EQ(LogisticsExtensionGraphic.Picture.tgPicture, Body().Extension.Picture.tgPicture);
    EXPECT_EQ(request.FrameWidth, 32);
    EXPECT_EQ(request.FrameHeight, 64);
    EXPECT_EQ(request.ReferenceWidth, 32);
    EXPECT_EQ(request.ReferenceHeight, 64);
    EXPECT_EQ(request.OriginX, 16);
    // The origin lies 16 above the bottom edge of the frame, at row 48; for a flat body it is half
    // the height, row 32.
    EXPECT_EQ(request.OriginY, 64 - 16);
    // Counted within the frames handed over, so two frames give 1, whatever their place in the
    // pose.
    EXPECT_EQ(request.LastFrame, 1);
    EXPECT_FALSE(request.ShowRotate);
    EXPECT_TRUE(request.ShowPoints);
    EXPECT_FALSE(request.Changed);
    Body().Options |= 4;
    EXPECT_EQ(BeginPointsEdit(0, 0, 0, run).OriginY, 32) << "a flat body's origin is its frame's centre";

    // The dialog's edits come back: shape, extension graphic, and Right,
    // mirrored from Left, follows Left's points.
    Body().Poses[0].MirrorMask = 1 << Right;
    LogisticsShape.z2 = 90;
    ClearGraphic(LogisticsExtensionGraphic.Picture);
    LogisticsExtensionGraphic.Kind = 3;
    LogisticsFrames[0].HoldingPoints[1] = FramePoint{9, 3, 20, 1.0f, 2};
    // The points must be in Left before ApplyPointsEdit runs, since that call mirrors Right from
    // them. Entry 0 of the edited frames is frame 1 of the pose, which is the one checked below.
    UpdatePoints(0, 0, run, LogisticsFrames);
    ApplyPointsEdit(0);
    EXPECT_EQ(Body().Collision.z2, 90);
    EXPECT_EQ(Body().Extension.Picture.tgKind, calvix::GraphicNone);
    EXPECT_EQ(Body().Extension.Kind, 3);
    const FramePoint& mirrored = Body().Poses[0].Directions[Right].Frames[1].HoldingPoints[1];
    EXPECT_EQ(mirrored.X, 32 - 9);
    EXPECT_EQ(mirrored.Y, 20);
    EXPECT_FLOAT_EQ(mirrored.Angle, float(2 * std::numbers::pi) - 1.0f);
}

}  // namespace
}  // namespace tk
