/*
 * Feeds hand-built inputs and a kept state into RunPreviewTick and checks the quads and the next
 * state it returns. The fixture owns two sprite records, a body and its arms, and the inputs point
 * at both, so a test edits a record or an input and then runs a tick. A tick first adds the timer
 * interval to the clock, then settles direction and frame, then lists quads back to front. The
 * state goes in and comes out by value, so a run of several ticks must feed each result into the
 * next call.
 */
#include "editor/resources/module/sprite_preview.h"

#include "engine/base/conversions.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <tuple>

namespace tk {
namespace {

// The numbers double as strip indices: the body's texture is the direction itself and the arms' is
// the direction plus 8, so Right is texture 4 for the body and 12 for the arms.
constexpr int32_t Left = 0, Up = 2, Right = 4, Down = 6;
constexpr float Pi = std::numbers::pi_v<float>;

// One pose of 8 frames of 32 x 48 at 100 ms, pictures on layer 0 in the
// given directions.
SpriteSet MakeSet(std::set<int32_t> pictured, int32_t mirrorMask = 0) {
    SpriteSet set;
    SpritePose pose;
    pose.FrameWidth = 32, pose.FrameHeight = 48, pose.FrameCount = 8, pose.FrameDuration = 100;
    pose.MirrorMask = mirrorMask;
    for (int32_t d = 0; d < DirectionCount; ++d) {
        auto& direction = pose.Directions[size_t(d)];
        // Frames exist in the unpictured directions too, so SetPoint and the item tests can use Up
        // and Down, which have no picture in the default sets.
        direction.Frames.resize(8);
        // Setting the kind is enough to count as pictured here; no image data is attached.
        if (pictured.count(d) != 0) direction.Graphics[0].tgKind = calvix::GraphicPicture;
    }
    set.Poses = {pose};
    return set;
}

class SpritePreviewTest : public ::testing::Test {
protected:
    SpritePreviewTest() : body_(MakeSet({Left, Right})), arms_(MakeSet({Left, Right})) {
        in_.SelectedSprite = 0;
        // The second entry is the companion's category. The direction test puts -1 there to run
        // the body without its companion.
        in_.SubLayerCategories = {0, 9};
        // These are pointers to the fixture's own members, so a test may assign a new set to body_
        // or arms_ and the inputs see it without being set up again.
        in_.Records = {&body_, &arms_};
        in_.TimerInterval = 100;
        in_.Textures.set();
        // With 32 x 48 frames this box puts the frame's left at 64 / 2 - 16 = 16 and its top at 80
        // - 48 = 32, the origin that the item tests add their points to.
        in_.Width = 64, in_.Height = 80;
    }
    // Sets holding point k of every frame of the direction.
    void SetPoint(int32_t direction, int32_t k, FramePoint point) {
        // Points go into the body's record alone, and into all its frames, so the expected item
        // position doesn't depend on which frame the clock selects.
        for (auto& frame : body_.Poses[0].Directions[size_t(direction)].Frames) frame.HoldingPoints[size_t(k)] = point;
    }
    // Keeps the tick's drawing order, which is why sprites[0] can be read as the body and
    // sprites[1] as the arms.
    static std::vector<PreviewQuad> Drawn(const PreviewTick& tick, PreviewQuadKind kind) {
        std::vector<PreviewQuad> quads;
        for (const auto& q : tick.Quads)
            if (q.Kind == kind) quads.push_back(q);
        return quads;
    }

    SpriteSet body_, arms_;
    PreviewInputs in_;
};

TEST_F(SpritePreviewTest, NothingSelectedChangesNothing) {
    in_.SelectedSprite = -1;
    // Three different non-zero values, so a tick that reset or advanced one field would show up in
    // the comparison.
    const PreviewState kept{1234, 3, 5};
    const PreviewTick tick = RunPreviewTick(in_, kept);
    EXPECT_FALSE(tick.Drawn);
    EXPECT_TRUE(tick.Quads.empty());
    EXPECT_EQ(tick.State, kept);
}

TEST_F(SpritePreviewTest, CheckerSquaresCoverTheBoxInAlternatingColours) {
    in_.Width = 40, in_.Height = 17;  // columns 0, 16, 32; rows 0, 16
    const auto squares = Drawn(RunPreviewTick(in_, {}), PreviewQuadKind::Square);
    // Squares come column by column, and the colour is dark where column index plus row index is
    // even: (16, 16) is 1 + 1, dark, and (32, 16) is 2 + 1, light. They keep their full 16 pixels
    // at the edges, so the last column reaches 48 in a box 40 wide.
    const std::vector<std::tuple<float, float, uint32_t>> expected{
        {0, 0, PreviewCheckerDark},   {0, 16, PreviewCheckerLight},  {16, 0, PreviewCheckerLight},
        {16, 16, PreviewCheckerDark}, {32, 0, PreviewCheckerDark},   {32, 16, PreviewCheckerLight}};
    ASSERT_EQ(squares.size(), expected.size());
    for (size_t i = 0; i < squares.size(); ++i) {
        EXPECT_EQ(std::make_tuple(squares[i].X, squares[i].Y, squares[i].Color), expected[i]) << i;
        EXPECT_EQ(squares[i].Width, 16);
        EXPECT_EQ(squares[i].Height, 16);
        EXPECT_EQ(squares[i].Texture, -1);
    }
}

TEST_F(SpritePreviewTest, BodyStandsCentredOnTheBottomEdgeWithItsArmsOver) {
    const PreviewTick tick = RunPreviewTick(in_, {0, Left, 0});
    const auto sprites = Drawn(tick, PreviewQuadKind::Sprite);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].Texture, Left);      // the body's strip
    EXPECT_EQ(sprites[1].Texture, Left + 8);  // the arms'
    for (const auto& q : sprites) {
        EXPECT_EQ(q.X, 64.0f / 2 - 16);
        EXPECT_EQ(q.Y, 80 - 48);
        EXPECT_EQ(q.Width, 32);
        EXPECT_EQ(q.Height, 48);
        // The clock went in as 0 and the tick added 100 before choosing the frame, so 100 / 100 =
        // 1 and the strip of eight is cut from 1/8 to 2/8.
        EXPECT_EQ(q.U0, 1.0f / 8);  // frame 1 at clock 100
        EXPECT_EQ(q.U1, 2.0f / 8);
        EXPECT_EQ(q.Color, PreviewOpaqueWhite);
        EXPECT_FALSE(q.Mirrored);
    }
    EXPECT_EQ(tick.State.Frame, 1);
}

TEST_F(SpritePreviewTest, MirroredDirectionFlipsItsPartnersFrame) {
    // Right has no picture of its own here, only its bit in the mirror mask, so the tick must take
    // Left's strip and swap the two U edges. The clock becomes 300, frame 3, giving 4/8 first and
    // 3/8 second.
    body_ = MakeSet({Left}, DirectionBit(Right));
    in_.SelectedDirection = Right;
    const auto sprites = Drawn(RunPreviewTick(in_, {200, Left, 0}), PreviewQuadKind::Sprite);
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites[0].Texture, Left);
    EXPECT_TRUE(sprites[0].Mirrored);
    EXPECT_EQ(sprites[0].U0, 4.0f / 8);  // frame 3, right edge first
    EXPECT_EQ(sprites[0].U1, 3.0f / 8);
}

TEST_F(SpritePreviewTest, MissingTextureIsSkipped) {
    // Clears the arms' strip, so the body must still be drawn when its companion can't be.
    in_.Textures.reset(Left + 8);
    const auto sprites = Drawn(RunPreviewTick(in_, {0, Left, 0}), PreviewQuadKind::Sprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].Texture, Left);
}

TEST_F(SpritePreviewTest, HeldItemsAreDrawnByLayerAroundBodyAndArms) {
    // Item k is placed by holding point k. The last value of a point is its layer, and an item is
    // repeated in each pass whose lowest layer it reaches: layer 5 appears in two passes, layer 0
    // in one, layer 10 in all three. Item 3 has layer 10 but a point at zero, and is left out.
    in_.Items = {PreviewItem{64, 32, 1, true}, PreviewItem{64, 32, 1, true}, PreviewItem{64, 32, 1, true},
                 PreviewItem{64, 32, 1, true}};
    SetPoint(Left, 0, {4, 0, 6, 0.0f, 5});
    SetPoint(Left, 1, {8, 0, 10, 0.0f, 0});
    SetPoint(Left, 2, {12, 0, 14, 0.0f, 10});
    SetPoint(Left, 3, {0, 0, 0, 0.0f, 10});  // unset point
    const PreviewTick tick = RunPreviewTick(in_, {0, Left, 0});
    // Squares are dropped and the rest cut down to kind and texture, since the order is what
    // matters; an item's texture is its index in the inputs.
    std::vector<std::pair<PreviewQuadKind, int32_t>> order;
    for (const auto& q : tick.Quads)
        if (q.Kind != PreviewQuadKind::Square) order.emplace_back(q.Kind, q.Texture);
    using K = PreviewQuadKind;
    const std::vector<std::pair<PreviewQuadKind, int32_t>> expected{
        {K::Item, 0}, {K::Item, 1}, {K::Item, 2}, {K::Sprite, Left},  // layers 0 and up, the body
        {K::Item, 0}, {K::Item, 2}, {K::Sprite, Left + 8},            // 1 and up, the arms
        {K::Item, 2}};                                                // 10 and up
    EXPECT_EQ(order, expected);
    // Layer 5 ends between the body and the arms.
    EXPECT_EQ(tick.Quads[tick.Quads.size() - 4].Layer, 5);
}

TEST_F(SpritePreviewTest, HeldItemFrameFollowsSlashDepthAndDirection) {
    // Frame left 16, top 32; the point (4, 6) stands at (20, 38).
    struct Case {
        int32_t slashDepth, direction;
        PreviewQuad expected;
    };
    // Non-zero, so that a kept angle and one turned back by a quarter differ from each other and
    // from no rotation.
    const float angle = 0.5f;
    // A 64 x 32 item holds four frames, picked by direction / 2: Down is 6 / 2 = 3, so U runs from
    // 0.75 to 1. Side by side a frame is 16 x 32, stacked it is 64 x 8, and it is centred on the
    // point, hence 20 - 8 and 38 - 16 or 20 - 32 and 38 - 4.
    const std::vector<Case> cases{
        // Side by side, the frame of the direction pair.
        {1, Left, {PreviewQuadKind::Item, 0, 20 - 8, 38 - 16, 16, 32, 0, 0.25f, 0, 1, PreviewOpaqueWhite, false, angle, 5}},
        {1, Down, {PreviewQuadKind::Item, 0, 20 - 8, 38 - 16, 16, 32, 0.75f, 1, 0, 1, PreviewOpaqueWhite, false, angle, 5}},
        // Stacked, a quarter turn back except facing left or right.
        {0, Right, {PreviewQuadKind::Item, 0, 20 - 32, 38 - 4, 64, 8, 0, 1, 0.5f, 0.75f, PreviewOpaqueWhite, false, angle, 5}},
        {0, Up, {PreviewQuadKind::Item, 0, 20 - 32, 38 - 4, 64, 8, 0, 1, 0.25f, 0.5f, PreviewOpaqueWhite, false, angle - Pi / 2, 5}},
    };
    for (const auto& c : cases) {
        in_.Items[0] = PreviewItem{64, 32, c.slashDepth, true};
        SetPoint(c.direction, 0, {4, 0, 6, angle, 5});
        in_.SelectedDirection = c.direction;
        const auto items = Drawn(RunPreviewTick(in_, {}), PreviewQuadKind::Item);
        // Layer 5 falls in the passes from 0 and from 1 but not in the one from 10, so the item is
        // drawn twice; the last quad is the one compared.
        ASSERT_EQ(items.size(), 2u) << c.direction;
        EXPECT_EQ(items.back(), c.expected) << c.slashDepth << " " << c.direction;
    }
}

TEST_F(SpritePreviewTest, HeldItemPointRoundsToWholePixels) {
    in_.Width = 65;  // frame left 16.5
    in_.Items[0] = PreviewItem{64, 32, 1, true};
    SetPoint(Left, 0, {4, 0, 6, 0.0f, 0});
    const auto items = Drawn(RunPreviewTick(in_, {0, Left, 0}), PreviewQuadKind::Item);
    // Layer 0 belongs to the first pass alone, so there is one quad here, not two.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].X, 20 - 8);  // 20.5 to the even 20
}

TEST_F(SpritePreviewTest, AllDirectionsWalkThroughThoseWithPictures) {
    struct Case {
        std::set<int32_t> bodyPictures, armsPictures;
        int32_t mirrorMask, companion, from, clockBefore, expectedDirection, expectedClock;
    };
    // A direction is held for 3000 on the clock: 2900 + 100 reaches it, moves on and restarts the
    // clock at 0, while 2899 + 100 = 2999 stays. The search goes upward and wraps, so Right leads
    // back to Left, and a lone pictured direction finds itself again.
    const std::vector<Case> cases{
        {{Left, Right}, {}, 0, 9, Left, 2900, Right, 0},
        {{Left, Right}, {}, 0, 9, Right, 2900, Left, 0},
        {{Left, Right}, {}, 0, 9, Left, 2899, Left, 2999},  // not yet
        {{Right}, {}, 0, 9, Left, 2900, Right, 0},
        {{Right}, {}, 0, 9, Right, 2900, Right, 0},  // stays
        {{Left}, {}, DirectionBit(Right), 9, Left, 2900, Right, 0},  // its mirror partner has pictures
        {{}, {Down}, 0, 9, Left, 2900, Down, 0},  // the companion's pictures count
        {{Left}, {Down}, 0, -1, Left, 2900, Left, 0},  // without a companion they do not
    };
    for (const auto& c : cases) {
        body_ = MakeSet(c.bodyPictures, c.mirrorMask);
        arms_ = MakeSet(c.armsPictures, c.mirrorMask);
        in_.SubLayerCategories[1] = c.companion;
        const PreviewTick tick = RunPreviewTick(in_, {c.clockBefore, c.from, 0});
        EXPECT_EQ(tick.State.Direction, c.expectedDirection) << c.from << " " << c.clockBefore;
        EXPECT_EQ(tick.State.Clock, c.expectedClock) << c.from << " " << c.clockBefore;
    }
}

TEST_F(SpritePreviewTest, DirectionOfTheTick) {
    struct Case {
        bool flat, individual;
        int32_t selected, expected;
    };
    // The state enters as Left with a clock far from the turn, so a result other than Left comes
    // from the flags or the selection. Individual directions override the flat body's fixed Right.
    const std::vector<Case> cases{
        {true, false, Up, Right},  // a flat body plays Right
        {true, true, Up, Up},
        {false, false, Down, Down},
        {false, false, PreviewAllDirections, Left},  // keeps its own
    };
    for (const auto& c : cases) {
        in_.FlatShadow = c.flat, in_.IndividualDirections = c.individual, in_.SelectedDirection = c.selected;
        EXPECT_EQ(RunPreviewTick(in_, {0, Left, 0}).State.Direction, c.expected) << c.selected;
    }
}

TEST_F(SpritePreviewTest, ClockCountsByIntervalAndFramesWrap) {
    PreviewState state{0, Left, 0};
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < 9; ++i) {
        // The returned state goes back in, so the clock keeps growing while the frame wraps: tick
        // 8 gives 800 / 100 = 8, which is frame 0 of 8.
        state = RunPreviewTick(in_, state).State;
        frames.push_back(state.Frame);
        EXPECT_EQ(state.Clock, 100 * (i + 1));
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

TEST_F(SpritePreviewTest, FrameAtBoundariesAndDamagedPoses) {
    struct Case {
        int32_t clock, duration, count, expected;
    };
    // The frame is clock / duration modulo count, as in 5000 / 100 = 50 and 50 % 8 = 2. A zero or
    // negative duration or count gives frame 0 instead of a division.
    const std::vector<Case> cases{
        {99, 100, 8, 0}, {100, 100, 8, 1}, {799, 100, 8, 7}, {800, 100, 8, 0}, {5000, 100, 8, 2},
        {500, 0, 8, 0},  {500, -3, 8, 0},  {500, 100, 0, 0}, {500, 100, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewFrameAt(c.clock, c.duration, c.count), c.expected) << c.clock << " " << c.duration << " " << c.count;
}

TEST_F(SpritePreviewTest, DamagedPoseDrawsFrameZeroAsTheWholeStrip) {
    // The two records are damaged differently: without a frame count the strip can't be divided
    // and U spans 0 to 1, while without a duration the count still holds and frame 0 is cut as 0
    // to 1/8.
    body_.Poses[0].FrameCount = 0;
    arms_.Poses[0].FrameDuration = 0;
    in_.Items[0] = PreviewItem{64, 32, 1, true};
    SetPoint(Left, 0, {4, 0, 6, 0.0f, 0});
    const PreviewTick tick = RunPreviewTick(in_, {0, Left, 0});
    const auto sprites = Drawn(tick, PreviewQuadKind::Sprite);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(std::make_pair(sprites[0].U0, sprites[0].U1), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(std::make_pair(sprites[1].U0, sprites[1].U1), std::make_pair(0.0f, 1.0f / 8));
    EXPECT_EQ(Drawn(tick, PreviewQuadKind::Item).size(), 1u);  // frame 0's point
    EXPECT_EQ(tick.State.Frame, 0);
}

TEST_F(SpritePreviewTest, SkippedTickLeavesTheKeptStateToRetry) {
    // A caller that cannot draw keeps its state: the same tick comes again.
    const PreviewState kept{2950, Left, 0};
    // A tick from 2950 passes 3000, so this covers the turn to another direction too. Equal
    // results from two calls show that the tick keeps nothing between them.
    const PreviewTick first = RunPreviewTick(in_, kept);
    const PreviewTick again = RunPreviewTick(in_, kept);
    EXPECT_EQ(first.State, again.State);
    EXPECT_EQ(first.Quads, again.Quads);
    EXPECT_NE(first.State, kept);
}

}  // namespace
}  // namespace tk
