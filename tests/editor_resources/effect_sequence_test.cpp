// The effect panel's rules: the layers shown at a key frame, the numbers of
// graphics and key frames, the effect menu's edits, the cameras, the
// thumbnails, and the effects written and read back.

#include "editor/resources/module/effect_sequence.h"

#include "editor/project/default_records.h"
#include "editor/resources/module/resource_panel_records.h"
#include "engine/formats/effect_file.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace tk {
namespace {

// Fields not given here keep the defaults of EffectKey. The mask is stored as passed, so -1 gives
// a key with every property bit set.
EffectKey Key(int32_t layer, int32_t mask, int32_t x = 0, int32_t y = 0, int32_t z = 0) {
    EffectKey key;
    key.Layer = layer;
    key.KeyedProperties = mask;
    key.X = x;
    key.Y = y;
    key.Z = z;
    return key;
}

// The count is the number of key frames, all empty at first: WithFrames(5) has key frames 0 to 4.
// One graphic is present, so graphic index 0 is valid.
Effect WithFrames(int32_t count) {
    Effect effect;
    effect.Graphics.resize(1);
    effect.Sequence.resize(size_t(count));
    return effect;
}

// The move spans four steps, so frame 1 lies a quarter of the way: 100 / 4 = 25 and 40 / 4 = 10.
// Entry 0 of SourceFrames belongs to the position and names the later key frame used, which is 4
// even when the shown frame is 0. At frame 4 itself the key's own values come back unchanged.
TEST(EffectDisplayList, PositionIsInterpolatedTowardsTheNextKeyFrameThatSetsIt) {
    Effect effect = WithFrames(5);
    effect.Sequence[0] = {Key(3, EffectKeyPosition, 0, 0, 0)};
    effect.Sequence[4] = {Key(3, EffectKeyPosition, 100, 40, 0)};
    struct Case {
        int32_t frame, x, y;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 25, 10}, Case{2, 50, 20}, Case{4, 100, 40}}) {
        SCOPED_TRACE(c.frame);
        const std::vector<EffectDisplayEntry> list = BuildDisplayList(effect, c.frame);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Key.X, c.x);
        EXPECT_EQ(list[0].Key.Y, c.y);
        EXPECT_EQ(list[0].Key.Z, 0);
        EXPECT_EQ(list[0].SourceFrames[0], 4);
    }
    // Halves go to the even neighbour.
    effect.Sequence[4][0].X = 2;
    // Position 2 at a quarter of the way is 0.5 and gives 0, while 6 gives 1.5 and becomes 2.
    // Rounding halves up would turn the first into 1, and truncating would turn the second into 1,
    // so the pair pins the rule down.
    EXPECT_EQ(BuildDisplayList(effect, 1)[0].Key.X, 0);  // 0.5
    effect.Sequence[4][0].X = 6;
    EXPECT_EQ(BuildDisplayList(effect, 1)[0].Key.X, 2);  // 1.5
}

TEST(EffectDisplayList, AColourOnlyKeyMovesTheColourAloneAndKeepsThePosition) {
    Effect effect = WithFrames(4);
    effect.Sequence[0] = {Key(0, EffectKeyPosition | EffectKeyColor, 30, 60, 9)};
    effect.Sequence[0][0].Color = int32_t(0xFF000000);
    // The 999 coordinates are not covered by the mask, so they must never reach the display list.
    // If an unkeyed field were used as a target, X would leave 30 at frame 1.
    EffectKey colour = Key(0, EffectKeyColor, 999, 999, 999);
    colour.Color = int32_t(0xFF3060F0);
    effect.Sequence[3] = {colour};
    const std::vector<EffectDisplayEntry> list = BuildDisplayList(effect, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Key.X, 30);
    EXPECT_EQ(list[0].Key.Y, 60);
    EXPECT_EQ(list[0].Key.Z, 9);
    // Only entry 1, the colour's, points at the later key frame. The other properties have no
    // later key, so they name key frame 0, where their value was set.
    EXPECT_EQ(list[0].SourceFrames, (std::array<int32_t, 4>{0, 3, 0, 0}));
    // The colour is held as a signed number, and with alpha 0xFF it is negative. The cast keeps
    // sign bits out of the shifted value, so the alpha compares as 0xFF.
    const uint32_t c = uint32_t(list[0].Key.Color);
    EXPECT_EQ(c >> 24, 0xFFu);
    // Frame 1 of 3 is a third of the way from black: 0x30 / 3 = 16, 0x60 / 3 = 32 and 0xF0 / 3 =
    // 80. The tolerance of 1 leaves the channel rounding open.
    EXPECT_NEAR(double((c >> 16) & 0xFF), 0x30 / 3.0, 1.0);
    EXPECT_NEAR(double((c >> 8) & 0xFF), 0x60 / 3.0, 1.0);
    EXPECT_NEAR(double(c & 0xFF), 0xF0 / 3.0, 1.0);
}

TEST(EffectDisplayList, LayersAppearFromTheirFirstKeyAndOnlyTheNearerLaterKeyCounts) {
    Effect effect = WithFrames(6);
    EffectKey first = Key(1, EffectKeyScale);
    first.Scale = 1.0f;
    EffectKey nearer = Key(1, EffectKeyScale);
    nearer.Scale = 3.0f;
    EffectKey farther = Key(1, EffectKeyScale);
    farther.Scale = 100.0f;
    effect.Sequence[0] = {first};
    // Layer 7 gets its first key here, so it must be missing from the lists at frames 0 and 1 and
    // present from frame 2 on.
    effect.Sequence[2] = {nearer, Key(7, EffectKeyPosition, 5, 5, 5)};
    effect.Sequence[4] = {farther};
    for (int32_t p : {0, 1}) {
        const std::vector<EffectDisplayEntry> list = BuildDisplayList(effect, p);
        ASSERT_EQ(list.size(), 1u) << p;
        EXPECT_EQ(list[0].Key.Layer, 1);
    }
    // Halfway between 1 and 3 is 2. Had the key at frame 4 been the target, the result would be 1
    // + 99 / 4 = 25.75.
    EXPECT_FLOAT_EQ(BuildDisplayList(effect, 1)[0].Key.Scale, 2.0f);
    const std::vector<EffectDisplayEntry> at2 = BuildDisplayList(effect, 2);
    ASSERT_EQ(at2.size(), 2u);
    EXPECT_EQ(at2[1].Key.Layer, 7);
    // Layer 7 has no later key, so all four properties name the key frame that holds it, including
    // those its mask leaves out.
    EXPECT_EQ(at2[1].SourceFrames, (std::array<int32_t, 4>{2, 2, 2, 2}));
    // Once frame 2 is passed it becomes the start: halfway from 3 to 100 is 51.5.
    EXPECT_FLOAT_EQ(BuildDisplayList(effect, 3)[0].Key.Scale, 51.5f);
}

TEST(EffectDisplayList, RotationIsSlerpedBetweenKeys) {
    Effect effect = WithFrames(3);
    EffectKey turned = Key(0, EffectKeyRotation);
    const float half = float(std::sqrt(0.5));
    turned.Rotation = {0, 0, half, half};  // a quarter turn about z
    // The start key keeps its default rotation, which has to be the identity for the expected
    // values below to hold. The mask -1 makes it count as a rotation key.
    effect.Sequence[0] = {Key(0, -1)};
    effect.Sequence[2] = {turned};
    const std::array<float, 4> q = BuildDisplayList(effect, 1)[0].Key.Rotation;
    // A quaternion holds half the angle, so the 45 degrees reached at frame 1 appear as the sine
    // and cosine of pi / 8, about 0.383 and 0.924. Averaging the components without normalising
    // would give 0.354 and 0.854.
    EXPECT_NEAR(q[2], std::sin(M_PI / 8), 1e-5);
    EXPECT_NEAR(q[3], std::cos(M_PI / 8), 1e-5);
}

// The result is an identifier and not a number of layers, with -1 when no key frame has an entry.
// The 9 stands second in the middle key frame, so looking only at first entries or at the last key
// frame would miss it.
TEST(EffectDisplayList, HighestLayerIdOverAllKeyFrames) {
    Effect effect = WithFrames(3);
    EXPECT_EQ(HighestLayerId(effect), -1);
    effect.Sequence[1] = {Key(4, 1), Key(9, 1)};
    effect.Sequence[2] = {Key(2, 1)};
    EXPECT_EQ(HighestLayerId(effect), 9);
}

// The number passed is the highest graphic index, one less than the size: 4 stands for five
// graphics, 1 for two and 3 for four. Each graphic gets its own FrameDuration so that the
// survivors can be told from the copies.
TEST(EffectCounts, FewerGraphicsMoveTheirLayersToGraphicZeroAndMoreCopyTheDefault) {
    Effect effect = WithFrames(2);
    effect.Graphics.resize(5);
    for (int32_t g = 0; g < 5; ++g) effect.Graphics[size_t(g)].FrameDuration = 10 + g;
    for (int32_t g = 0; g < 5; ++g) {
        effect.Sequence[0].push_back(Key(g, 1));
        effect.Sequence[0].back().GraphicIndex = g;
    }
    EffectFrame fresh;
    fresh.FrameDuration = 77;
    // Five graphics already end at index 4, so nothing changes and the call returns false.
    EXPECT_FALSE(SetEffectGraphicCount(effect, 4, fresh));
    ASSERT_TRUE(SetEffectGraphicCount(effect, 1, fresh));
    ASSERT_EQ(effect.Graphics.size(), 2u);
    std::vector<int32_t> graphics;
    for (const EffectKey& key : effect.Sequence[0]) graphics.push_back(key.GraphicIndex);
    // Layers that used graphics 2, 3 and 4 fall back to graphic 0. Graphic 1 still exists, so its
    // layer keeps it.
    EXPECT_EQ(graphics, (std::vector<int32_t>{0, 1, 0, 0, 0}));
    ASSERT_TRUE(SetEffectGraphicCount(effect, 3, fresh));
    EXPECT_EQ(effect.Graphics[1].FrameDuration, 11);
    // Growing again does not bring back the removed graphics: indices 2 and 3 held 12 and 13
    // before and now hold copies of the default passed in.
    EXPECT_EQ(effect.Graphics[2].FrameDuration, 77);
    EXPECT_EQ(effect.Graphics[3].FrameDuration, 77);
}

// Here too the argument is the last index, so 4 gives five key frames and -1 gives none. Growing
// keeps the keys that are already there, such as the one at frame 2.
TEST(EffectCounts, KeyFramesGrowEmptyAndZeroRemovesTheSequence) {
    Effect effect = WithFrames(3);
    effect.Sequence[2] = {Key(0, 1, 8)};
    SetEffectKeyFrameCount(effect, 4);
    ASSERT_EQ(effect.Sequence.size(), 5u);
    EXPECT_EQ(effect.Sequence[2][0].X, 8);
    EXPECT_TRUE(effect.Sequence[3].empty());
    EXPECT_TRUE(effect.Sequence[4].empty());
    SetEffectKeyFrameCount(effect, -1);
    EXPECT_TRUE(effect.Sequence.empty());
}

// The maximum is the last frame index, 3 for four frames, but an empty sequence still reports 1. A
// slider is enabled only when there is more than one frame to choose from.
TEST(EffectCounts, SliderRange) {
    EXPECT_EQ(SliderRangeOf(WithFrames(0)).Maximum, 1);
    EXPECT_FALSE(SliderRangeOf(WithFrames(0)).Enabled);
    EXPECT_FALSE(SliderRangeOf(WithFrames(1)).Enabled);
    EXPECT_EQ(SliderRangeOf(WithFrames(4)).Maximum, 3);
    EXPECT_TRUE(SliderRangeOf(WithFrames(4)).Enabled);
}

// Layer 5 is second in key frame 0 but first in key frame 2, so an edit has to find its entry by
// layer identifier and not by place. Key frame 1 is left empty, which gives the tests a frame
// where both layers are shown without an entry.
class EffectMenu : public ::testing::Test {
protected:
    void SetUp() override {
        effect_ = WithFrames(3);
        EffectKey start = Key(5, EffectKeyPosition | EffectKeyColor | EffectKeyScale | EffectKeyRotation, 10, 20, 30);
        start.Scale = 2.0f;
        start.Color = 0x11223344;
        effect_.Sequence[0] = {Key(1, -1), start};
        effect_.Sequence[2] = {Key(5, EffectKeyPosition, 40, 50, 60), Key(1, EffectKeyScale)};
    }
    Effect effect_;
};

// Key frame 0 holds the starting values of the layer, so a reset writes the neutral value and
// leaves the mask at 15, all four property bits. The neutral values are 0 for the position, 1 for
// the scale and -1, all channels full, for the colour.
TEST_F(EffectMenu, ResetAtKeyFrameZeroKeepsTheKey) {
    ASSERT_TRUE(ResetLayerProperty(effect_, 0, 5, EffectKeyPosition));
    ASSERT_EQ(effect_.Sequence[0].size(), 2u);
    // The reference stays usable across the later resets because at key frame 0 no entry is
    // erased.
    const EffectKey& key = effect_.Sequence[0][1];
    EXPECT_EQ(key.KeyedProperties, 15);
    EXPECT_EQ(key.X + key.Y + key.Z, 0);
    ResetLayerProperty(effect_, 0, 5, EffectKeyScale);
    ResetLayerProperty(effect_, 0, 5, EffectKeyColor);
    EXPECT_EQ(key.Scale, 1.0f);
    EXPECT_EQ(key.Color, -1);
}

TEST_F(EffectMenu, ResetPositionOnALaterKeyFrameRemovesTheBitThenTheEntry) {
    // Scale is the only bit of layer 1 here, so clearing it empties the mask and the whole entry
    // goes. Layer 5 is then the only entry left.
    ASSERT_TRUE(ResetLayerProperty(effect_, 2, 1, EffectKeyScale));
    ASSERT_EQ(effect_.Sequence[2].size(), 1u);
    effect_.Sequence[2][0].KeyedProperties = EffectKeyPosition | EffectKeyRotation;
    ASSERT_TRUE(ResetLayerProperty(effect_, 2, 5, EffectKeyPosition));
    ASSERT_EQ(effect_.Sequence[2].size(), 1u);
    // With two bits set, only the position bit is cleared and X returns to 0. The entry lives on
    // until the rotation, its last bit, is reset as well.
    EXPECT_EQ(effect_.Sequence[2][0].KeyedProperties, EffectKeyRotation);
    EXPECT_EQ(effect_.Sequence[2][0].X, 0);
    ASSERT_TRUE(ResetLayerProperty(effect_, 2, 5, EffectKeyRotation));
    EXPECT_TRUE(effect_.Sequence[2].empty());
    // Nothing to reset where the layer has no entry, or outside the sequence.
    EXPECT_FALSE(ResetLayerProperty(effect_, 1, 5, EffectKeyPosition));
    EXPECT_FALSE(ResetLayerProperty(effect_, 7, 5, EffectKeyPosition));
}

TEST_F(EffectMenu, ColourKeysTheShownLayerWhereItHasNoEntry) {
    // Layer 5 is second in this list because key frame 0 lists it second. The list is a snapshot
    // and is not rebuilt after the edits below.
    const std::vector<EffectDisplayEntry> list = BuildDisplayList(effect_, 1);
    ASSERT_TRUE(SetLayerColor(effect_, 1, list[1].Key, 0x7F00FF00));
    ASSERT_EQ(effect_.Sequence[1].size(), 1u);
    const EffectKey& added = effect_.Sequence[1][0];
    EXPECT_EQ(added.Layer, 5);
    EXPECT_EQ(added.KeyedProperties, EffectKeyColor);
    EXPECT_EQ(added.Color, 0x7F00FF00);
    // The new entry takes over the values shown at frame 1, with X halfway from 10 to 40, which is
    // 25. Only the colour bit is set, so these values do not act as keys.
    EXPECT_EQ(added.X, list[1].Key.X);
    // An existing entry gains the colour bit.
    ASSERT_TRUE(SetLayerColor(effect_, 2, list[1].Key, 5));
    EXPECT_EQ(effect_.Sequence[2][0].KeyedProperties, EffectKeyPosition | EffectKeyColor);
    EXPECT_EQ(effect_.Sequence[2][0].Color, 5);
    // The sequence has key frames 0 to 2, so index 3 is refused.
    EXPECT_FALSE(SetLayerColor(effect_, 3, list[1].Key, 5));
}

TEST_F(EffectMenu, DeleteRemovesTheLayerEverywhere) {
    std::vector<EffectDisplayEntry> list = BuildDisplayList(effect_, 2);
    // Layer 1 gets an entry in the middle key frame too, so the deletion has to reach all three.
    // The list was built for frame 2, where both layers are shown.
    effect_.Sequence[1] = {Key(1, 1)};
    ASSERT_TRUE(DeleteLayer(effect_, list, 1));
    ASSERT_EQ(effect_.Sequence[0].size(), 1u);
    EXPECT_EQ(effect_.Sequence[0][0].Layer, 5);
    // The key frame itself stays in place, only empty, so the length of the sequence and the
    // timing of the other layers are unaffected.
    EXPECT_TRUE(effect_.Sequence[1].empty());
    ASSERT_EQ(effect_.Sequence[2].size(), 1u);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Key.Layer, 5);
    // The call has already taken the layer out of the list as well, so repeating it finds nothing
    // and returns false.
    EXPECT_FALSE(DeleteLayer(effect_, list, 1));
}

TEST(EffectCameras, EachTabLooksFromItsSideWithThePan) {
    // The eye stands 182 behind and 182 above the target, which follows the pan: 20 + 182 = 202.
    // The view height of 181.019 is 256 divided by the square root of 2.
    const EffectCamera standard = EffectCameraOf(1, 10, 20);
    EXPECT_EQ(standard.Eye, (std::array<float, 3>{10, 202, 182}));
    EXPECT_EQ(standard.Target, (std::array<float, 3>{10, 20, 0}));
    EXPECT_EQ(standard.Up, (std::array<float, 3>{0, -0.5f, 0.5f}));
    EXPECT_FALSE(standard.Perspective);
    EXPECT_NEAR(standard.Height, 181.019, 1e-3);
    // From the front, the vertical pan moves the view along z and with the opposite sign, so 20
    // becomes -20 while y stays free of it.
    const EffectCamera front = EffectCameraOf(2, 10, 20);
    EXPECT_EQ(front.Eye, (std::array<float, 3>{10, 256, -20}));
    EXPECT_EQ(front.Target, (std::array<float, 3>{10, 0, -20}));
    EXPECT_EQ(front.Up, (std::array<float, 3>{0, -1, 1}));
    EXPECT_EQ(front.Height, 256);
    const EffectCamera top = EffectCameraOf(3, 10, 20);
    EXPECT_EQ(top.Eye, (std::array<float, 3>{10, 20, 256}));
    // The view runs straight down z, so the up vector has to lie in the plane, here along negative
    // y.
    EXPECT_EQ(top.Up, (std::array<float, 3>{0, -1, 0}));
    const EffectCamera perspective = EffectCameraOf(4, 0, 0);
    EXPECT_TRUE(perspective.Perspective);
    EXPECT_EQ(perspective.Eye, (std::array<float, 3>{0, 182, 182}));
}

TEST(EffectThumbnails, FramesCycleAndCellsFitIn48) {
    EXPECT_EQ(NextThumbnailFrame(2, 4), 3);
    EXPECT_EQ(NextThumbnailFrame(3, 4), 0);
    // An animation without frames stays at 0.
    EXPECT_EQ(NextThumbnailFrame(3, 0), 0);
    // A 4 x 2 sheet of 64 x 32 cells: frame 5 is column 1, row 1.
    const ThumbnailCell wide = ThumbnailCellOf(256, 64, 4, 2, 5);
    ASSERT_TRUE(wide.Drawn);
    EXPECT_EQ(wide.SourceX, 64);
    EXPECT_EQ(wide.SourceY, 32);
    EXPECT_EQ(wide.SourceWidth, 64);
    // The longer side becomes 48 and the other keeps the proportion: 64 x 32 gives 48 x 24, and 32
    // x 128 below gives 12 x 48. Smaller cells are enlarged, as the 40 x 40 one shows.
    EXPECT_EQ(wide.Width, 48);
    EXPECT_EQ(wide.Height, 24);
    const ThumbnailCell tall = ThumbnailCellOf(32, 128, 1, 1, 0);
    EXPECT_EQ(tall.Width, 12);
    EXPECT_EQ(tall.Height, 48);
    EXPECT_EQ(ThumbnailCellOf(40, 40, 1, 1, 0).Width, 48);
    // Four columns on a sheet 4 pixels wide leave cells of 1 x 64, and zero columns leave no cell
    // width at all. Both are reported as not drawn.
    EXPECT_FALSE(ThumbnailCellOf(4, 64, 4, 1, 0).Drawn);
    EXPECT_FALSE(ThumbnailCellOf(64, 64, 0, 1, 0).Drawn);
}

class EffectRecordFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The effects and the default records are globals shared by the whole test program, so
        // they are reset before and after each test. The default is filled in after the resets,
        // which would otherwise discard it.
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
        DefaultEffect.Name = DefaultEffect.DisplayName = QStringLiteral("Effect");
        DefaultEffect.Graphics.resize(1);
        DefaultEffect.Graphics[0].FrameCount = 1;
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
    }
    EffectRecords effects_;
    QTemporaryDir folder_;
};

TEST_F(EffectRecordFiles, SavedEffectsReadBackAndTheirTimelineIsBuilt) {
    ASSERT_EQ(AddRecord(effects_, 0), 0);
    ASSERT_EQ(AddRecord(effects_, 0), 1);
    // The reference is taken after the last AddRecord, since growing a list can move its elements.
    Effect& effect = Effects[1];
    EXPECT_NE(effect.Id, Effects[0].Id);
    effect.Name = QStringLiteral("spark");
    effect.SequenceFrameDuration = 40;
    // The 2 is the highest index, so the effect has three graphics, as the read-back confirms, and
    // graphic index 2 used below is valid.
    SetEffectGraphicCount(effect, 2, DefaultEffect.Graphics[0]);
    SetEffectKeyFrameCount(effect, 4);
    effect.Sequence[0] = {Key(0, EffectKeyPosition, 0, 0, 0)};
    effect.Sequence[4] = {Key(0, EffectKeyPosition, 100, 40, 0)};
    effect.Sequence[4][0].GraphicIndex = 2;
    // A stale file past the end goes.
    QFile stale(RecordFilePath(effects_, folder_.path(), 0, 2));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    ASSERT_EQ(SaveRecords(effects_, folder_.path()), QString());
    EXPECT_FALSE(effect.Changed);
    EXPECT_FALSE(QFile::exists(stale.fileName()));
    // Saving also fills the timeline in memory, one list per key frame. Frame 1 of 4 holds the
    // interpolated X, 100 / 4 = 25.
    ASSERT_EQ(effect.Timeline.size(), 5u);
    EXPECT_EQ(effect.Timeline[1][0].X, 25);

    QFile file(RecordFilePath(effects_, folder_.path(), 0, 1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is parsed directly, without going through the global list, so the comparison is
    // with what was really written.
    const Effect read = ReadEffectRecord(Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(read.Name, QStringLiteral("spark"));
    EXPECT_EQ(read.SequenceFrameDuration, 40);
    EXPECT_EQ(read.Graphics.size(), 3u);
    EXPECT_EQ(read.Sequence, effect.Sequence);
}

TEST_F(EffectRecordFiles, RemoveMovesTheLaterEffectsDown) {
    for (int i = 0; i < 3; ++i) {
        AddRecord(effects_, 0);
        Effects[size_t(i)].DisplayName = QString::number(i);
    }
    // Adding marks the records too, so the flags are cleared first and any mark seen below comes
    // from the removal. Effect 0 is marked as well although it does not move.
    ClearChangedFlags(effects_);
    RemoveRecord(effects_, 0, 1);
    ASSERT_EQ(Effects.size(), 2u);
    EXPECT_EQ(Effects[1].DisplayName, QStringLiteral("2"));
    EXPECT_TRUE(Effects[0].Changed);
    EXPECT_TRUE(Effects[1].Changed);
}

}  // namespace
}  // namespace tk
