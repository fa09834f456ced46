// The effect timeline: interpolation between keys, layers before their
// first key, held values, the bounding box, and the playback state.

#include "engine/formats/effect_timeline.h"

#include "engine/base/error.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <cmath>

namespace tk {
namespace {

// The box is worked out from the graphics' sizes, so no picture is needed here.
EffectFrame Graphic(int32_t width, int32_t height) {
    EffectFrame graphic;
    graphic.Width = width;
    graphic.Height = height;
    return graphic;
}

// What isn't set keeps its default, among it graphic 0, scale 1 and the rotation that turns
// nothing.
EffectKey Key(int32_t layer, int32_t properties, int32_t x) {
    EffectKey key;
    key.Layer = layer;
    key.KeyedProperties = properties;
    key.X = x;
    return key;
}

// An effect of frames + 1 sequence frames with these keys at these frames.
Effect Sequence(int32_t frames, std::initializer_list<std::pair<int32_t, EffectKey>> keys) {
    Effect effect;
    // The two sizes differ so that the box shows which graphic a key used.
    effect.Graphics = {Graphic(20, 10), Graphic(8, 6)};
    // The argument is the number of the last frame: 4 gives five frames, 0 to 4. A key at a higher
    // frame would write past the list.
    effect.Sequence.resize(size_t(frames) + 1);
    for (const auto& [frame, key] : keys) effect.Sequence[size_t(frame)].push_back(key);
    return effect;
}

TEST(EffectTimelineTest, InterpolatesPositionsHalvesToEven) {
    Effect effect = Sequence(4, {{0, Key(1, 1, 0)}, {4, Key(1, 1, 10)}});
    BuildEffectFrames(effect);
    ASSERT_EQ(effect.Timeline.size(), 5u);
    // The exact positions are 0, 2.5, 5, 7.5 and 10. Halves go to the even neighbour, so 2.5
    // becomes 2 and 7.5 becomes 8; rounding halves up would give 3 at frame 1.
    const int32_t expected[] = {0, 2, 5, 8, 10};
    for (size_t l = 0; l < 5; ++l) {
        ASSERT_EQ(effect.Timeline[l].size(), 1u);
        EXPECT_EQ(effect.Timeline[l][0].X, expected[l]) << "frame " << l;
    }
}

TEST(EffectTimelineTest, ALayerIsTransparentBeforeItsFirstKeyAndHeldAfterItsLast) {
    EffectKey late = Key(7, -1, 40);
    late.Color = int32_t(0xFF112233);
    late.Scale = 3.0f;
    // Layer 1 comes first in each frame's states and layer 7 second, which is why the loop looks
    // at element 1.
    Effect effect = Sequence(4, {{0, Key(1, -1, 0)}, {2, late}});
    BuildEffectFrames(effect);
    for (size_t l = 0; l < 5; ++l) {
        ASSERT_EQ(effect.Timeline[l].size(), 2u) << l;
        const EffectKey& state = effect.Timeline[l][1];
        EXPECT_EQ(state.Layer, 7);
        // Colour 0 has an alpha of 0, so the layer exists in frames 0 and 1 but is invisible. Its
        // position and scale are already those of its first key.
        EXPECT_EQ(state.Color, l < 2 ? 0 : int32_t(0xFF112233)) << "frame " << l;
        EXPECT_EQ(state.X, 40) << "frame " << l;
        EXPECT_EQ(state.Scale, 3.0f) << "frame " << l;
    }
}

TEST(EffectTimelineTest, EachPropertyRunsToTheNextKeyThatSetsIt) {
    // Layer 1: position keyed at 0 and 4, colour and scale at 0 and 2 only.
    EffectKey start = Key(1, 1 | 2 | 4, 0);
    start.Color = int32_t(0xFF000000);
    start.Scale = 1.0f;
    EffectKey colour = Key(1, 2 | 4, 999);  // its position is not keyed
    colour.Color = int32_t(0xFF0000FF);
    colour.Scale = 2.0f;
    EffectKey turned = Key(1, 1 | 8, 20);
    turned.Rotation = {0.0f, 0.0f, 1.0f, 0.0f};
    Effect effect = Sequence(5, {{0, start}, {2, colour}, {4, turned}});
    BuildEffectFrames(effect);
    const auto& t = effect.Timeline;
    // Position runs from frame 0 to frame 4, past the colour key between them: 20 * 1 / 4 = 5,
    // then 10 and 15.
    EXPECT_EQ(t[1][0].X, 5);
    EXPECT_EQ(t[2][0].X, 10);  // not the colour key's 999
    EXPECT_EQ(t[3][0].X, 15);
    // Colour has its next key at frame 2, so frame 1 is halfway, not a quarter of the way as for
    // the position.
    EXPECT_EQ(t[1][0].Color, calvix::ColorLerp(start.Color, colour.Color, 0.5f));
    EXPECT_EQ(t[3][0].Color, colour.Color);  // held after its last key
    EXPECT_FLOAT_EQ(t[1][0].Scale, 1.5f);
    // The key at frame 4 has a scale of its own but doesn't set the scale bit, so the 2 from frame
    // 2 stays.
    EXPECT_FLOAT_EQ(t[4][0].Scale, 2.0f);
    EXPECT_EQ(t[5][0].X, 20);
    // The rotation is keyed only at frame 4: the first key's rotation holds
    // up to it, and the key's own after it.
    EXPECT_EQ(t[4][0].Rotation, (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(t[5][0].Rotation, turned.Rotation);
    EXPECT_EQ(t[5][0].GraphicIndex, 0);
}

TEST(EffectTimelineTest, RotationsTurnAlongTheShorterArc) {
    EffectKey from = Key(1, 8, 0);
    EffectKey to = Key(1, 8, 0);
    // A rotation holds the sine and cosine of half its angle. A quarter turn has a half angle of
    // 45 degrees, where both are sqrt(0.5).
    const float half = std::sqrt(0.5f);
    to.Rotation = {0.0f, 0.0f, half, half};  // a quarter turn about z
    Effect effect = Sequence(2, {{0, from}, {2, to}});
    BuildEffectFrames(effect);
    const auto& middle = effect.Timeline[1][0].Rotation;
    // Halfway is an eighth of a turn, with a half angle of pi / 8 and a sine of about 0.383. The
    // plain average of the two rotations would give about 0.354 and fail.
    EXPECT_NEAR(middle[2], std::sin(float(M_PI) / 8), 1e-6);
    EXPECT_NEAR(middle[3], std::cos(float(M_PI) / 8), 1e-6);
}

TEST(EffectTimelineTest, TheBoxCoversEveryKeyScaled) {
    struct Case {
        const char* what;
        Effect effect;
        float left, top, right, bottom;
        int32_t width, height;
    };
    EffectKey scaled = Key(2, -1, 10);
    scaled.Y = -4;
    scaled.Scale = 2.0f;
    scaled.GraphicIndex = 1;
    Effect single;
    single.Graphics = {Graphic(33, 10)};
    // Boxes wider than a Long holds have the Long's largest size.
    EffectKey huge = scaled;
    huge.Scale = 1e30f;
    // The expected edges start from the float's own value, since 1e30f isn't exactly 1e30, and are
    // rounded to float once at the end.
    const double h = double(huge.Scale);
    EffectKey endless = scaled;
    endless.Scale = INFINITY;
    const Case cases[] = {
        {"no sequence", single, -16.5f, -5.0f, 16.5f, 5.0f, 33, 10},
        {"one key at the origin", Sequence(0, {{0, Key(1, -1, 0)}}), -10.0f, -5.0f, 10.0f, 5.0f, 20, 10},
        // Graphic 1 is 8 x 6: (10 - 4) x 2 and (10 + 4) x 2; (-4 - 3) x 2 and (-4 + 3) x 2.
        {"a key of scale 2", Sequence(1, {{1, scaled}}), 0.0f, -14.0f, 28.0f, 0.0f, 28, 14},
        {"a key of scale 1e30", Sequence(1, {{1, huge}}), 0.0f, float(h * -7), float(h * 14), 0.0f, INT32_MAX,
         INT32_MAX},
        {"a key of endless scale", Sequence(1, {{1, endless}}), 0.0f, -INFINITY, INFINITY, 0.0f, INT32_MAX,
         INT32_MAX},
    };
    // Takes a copy, because building the frames writes into the effect and the table is const.
    for (Case c : cases) {
        BuildEffectFrames(c.effect);
        // The key of scale 2 spans 12 to 28 and -14 to -2, but the box also takes in the origin,
        // so its left and bottom edges are 0 and its size is 28 x 14.
        EXPECT_EQ(c.effect.BoxLeft, c.left) << c.what;
        EXPECT_EQ(c.effect.BoxTop, c.top) << c.what;
        EXPECT_EQ(c.effect.BoxRight, c.right) << c.what;
        EXPECT_EQ(c.effect.BoxBottom, c.bottom) << c.what;
        EXPECT_EQ(c.effect.Width, c.width) << c.what;
        EXPECT_EQ(c.effect.Height, c.height) << c.what;
    }
    // Without a sequence the timeline holds one plain state.
    BuildEffectFrames(single);
    ASSERT_EQ(single.Timeline.size(), 1u);
    EXPECT_EQ(single.Timeline[0], std::vector<EffectKey>{EffectKey{}});
}

TEST(EffectTimelineTest, KeysMustNameAGraphic) {
    Effect effect = Sequence(1, {{1, Key(1, -1, 0)}});
    // The effect has graphics 0 and 1, so 2 is the first index that must be refused.
    effect.Sequence[1][0].GraphicIndex = 2;
    EXPECT_THROW(BuildEffectFrames(effect), Error);
    Effect empty;
    EXPECT_THROW(BuildEffectFrames(empty), Error);
}

TEST(EffectTimelineTest, PlaybackDrawsEachLayersParticleLimit) {
    Effects.assign(1, Sequence(0, {{0, Key(1, -1, 0)}, {0, Key(2, -1, 0)}}));
    // Layer 2 uses graphic 1, whose limits the cases change. Layer 1 stays on graphic 0 with its
    // default limits and so keeps a limit of -1.
    Effects[0].Sequence[0][1].GraphicIndex = 1;
    struct Case {
        int32_t minimum, maximum;
        double random;
        int32_t limit;
    };
    // Limits of 0 and 0 mean no limit, given as -1. Otherwise 0.0 gives the minimum and 0.999 the
    // maximum, so both ends can be drawn.
    const Case cases[] = {
        {0, 0, 0.5, -1},
        {100, 100, 0.99, 100},
        {10, 19, 0.0, 10},
        {10, 19, 0.999, 19},
        {0, 4, 0.5, 2},
    };
    for (const Case& c : cases) {
        Effects[0].Graphics[1].ParticleLimitMin = c.minimum;
        Effects[0].Graphics[1].ParticleLimitMax = c.maximum;
        // The timeline has to be built before the reset, which sizes the list by the timeline's
        // states.
        BuildEffectFrames(0);
        // Five old entries, one with a count, show that the reset shortens the list to the two
        // layers and clears what was counted.
        std::vector<EffectLayerState> list(5);
        list[0].EmittedCount = 3;
        ResetEffectPlayback(list, 0, [&] { return c.random; });
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].ParticleLimit, -1);
        EXPECT_EQ(list[0].EmittedCount, 0);
        EXPECT_EQ(list[1].ParticleLimit, c.limit) << c.minimum << ".." << c.maximum << " at " << c.random;
    }
    // No effect, or one whose timeline holds no state: the list stays.
    std::vector<EffectLayerState> kept(3);
    ResetEffectPlayback(kept, -1);
    // The list holds a single effect, so 1 is just past its end, as -1 is just before its start.
    ResetEffectPlayback(kept, 1);
    Effects[0].Timeline.assign(1, {});
    ResetEffectPlayback(kept, 0);
    EXPECT_EQ(kept.size(), 3u);
    // Effects is global, so the test effect is removed again before another test can find it.
    Effects.clear();
}

}  // namespace
}  // namespace tk
