// The effect graphic dialog's rules: which field each particle box, slider,
// colour button and time box edits and in which units, and the preview's
// one-graphic effect, cameras and passes on a recording device.

#include "editor/dialogs/effect_graphic_rules.h"

#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "engine/render/texture_table.h"

#include "platform/gfx/math.h"
#include "platform/gfx/recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tk {
namespace {

// Single precision, like the fields, because many of the comparisons below are exact.
constexpr float Pi = std::numbers::pi_v<float>;

// Fields are compared by address, which proves that a box edits the given frame itself and not a
// copy. The two accessors split the boxes between them: 0 and 1 belong to ParticleLimitField, 2 to
// 25 to ParticleSingleField.
TEST(EffectGraphicRules, EachParticleBoxEditsItsFieldInItsUnits) {
    EffectFrame f;
    struct Case {
        int32_t box;
        float* field;
        ParticleBoxRange range;
    };
    // Box numbers run through the arrays in order: from 2 the start size, 4 the size change, 6 the
    // start speed, 12 the speed change, 18 the rotation change and 20 the start distance. The
    // scale is the field's amount for one shown unit, such as 0.01 for one per cent. Start sizes
    // have a minimum just above zero, so a size of 0 cannot be entered.
    const Case cases[] = {
        {2, &f.StartSize[0], {1e-07f, 9999999, 0.01f}},
        {3, &f.StartSize[1], {1e-07f, 9999999, 0.01f}},
        {4, &f.SizeChange[0], {-9999999, 9999999, 0.01f}},
        {5, &f.SizeChange[1], {-9999999, 9999999, 0.01f}},
        {6, &f.StartSpeed[0], {-9999999, 9999999, 0.001f}},
        {9, &f.StartSpeed[3], {-9999999, 9999999, 0.001f}},
        {11, &f.StartSpeed[5], {-9999999, 9999999, 0.001f}},
        {12, &f.SpeedChange[0], {-9999999, 9999999, 0.001f}},
        {17, &f.SpeedChange[5], {-9999999, 9999999, 0.001f}},
        {18, &f.RotationChange[0], {-9999999, 9999999, Pi / 180}},
        {19, &f.RotationChange[1], {-9999999, 9999999, Pi / 180}},
        {20, &f.StartDistance[0], {0, 9999999, 1}},
        {23, &f.StartDistance[3], {0, 9999999, 1}},
        {25, &f.StartDistance[5], {0, 9999999, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParticleSingleField(f, c.box), c.field) << c.box;
        // Null from the other accessor tells a caller which of the two kinds of field the box has.
        EXPECT_EQ(ParticleLimitField(f, c.box), nullptr) << c.box;
        const ParticleBoxRange r = ParticleBoxRangeOf(c.box);
        EXPECT_EQ(r.minimum, c.range.minimum) << c.box;
        EXPECT_EQ(r.maximum, c.range.maximum) << c.box;
        EXPECT_EQ(r.scale, c.range.scale) << c.box;
    }
    EXPECT_EQ(ParticleLimitField(f, 0), &f.ParticleLimitMin);
    EXPECT_EQ(ParticleLimitField(f, 1), &f.ParticleLimitMax);
    EXPECT_EQ(ParticleBoxRangeOf(1).maximum, 9999999.0f);
    EXPECT_EQ(ParticleBoxRangeOf(0).minimum, 0.0f);
    // The numbers just outside 0 to 25 get null from both accessors, so a result must be checked
    // before it is written through.
    for (int32_t box : {0, 1, -1, 26}) EXPECT_EQ(ParticleSingleField(f, box), nullptr) << box;
    for (int32_t box : {-1, 26}) EXPECT_EQ(ParticleLimitField(f, box), nullptr) << box;
}

// The shown number is the field divided by its scale: a StartSpeed of 0.25 with scale 0.001 shows
// 250, and a RotationChange of Pi shows 180.
TEST(EffectGraphicRules, BoxesShowTheFieldsInPerCentPerSecondAndDegrees) {
    EffectFrame f;
    f.StartSize = {1.5f, 0.25f};
    f.SizeChange = {-0.5f, 0.02f};
    f.StartSpeed = {0.25f, -0.001f, 0, 0, 0, 2};
    f.SpeedChange = {0, 0, 0, 0, 0.125f, 0};
    f.RotationChange = {Pi, -Pi / 2};
    f.StartDistance = {0, 0, 0, 7.5f, 0, 0};
    const std::pair<int32_t, float> cases[] = {
        {2, 150}, {3, 25}, {4, -50}, {5, 2}, {6, 250}, {7, -1}, {11, 2000}, {16, 125},
        {18, 180}, {19, -90}, {23, 7.5f}, {20, 0},
    };
    for (const auto& [box, shown] : cases) EXPECT_FLOAT_EQ(ParticleBoxShown(f, box), shown) << box;
    // Single arithmetic: 0.01f times 100 is what the box shows.
    f.StartSize[0] = 0.01f;
    // In single precision this product rounds to exactly 1; worked out in double it would be about
    // 0.99999998.
    EXPECT_EQ(ParticleBoxShown(f, 2), 0.01f * 100.0f);
}

TEST(EffectGraphicRules, RotationSlidersRoundToWholeDegreesHalvesToEven) {
    // The halves decide the rounding rule: 0.5 goes down to 0 and 1.5 up to 2, but 2.5 goes down
    // to 2. They must also survive the conversion to float radians and back.
    const std::pair<double, int32_t> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {89.6, 90}, {180, 180}, {359.4, 359}};
    for (const auto& [degrees, slider] : cases)
        EXPECT_EQ(RotationSliderDegrees(float(degrees * std::numbers::pi / 180)), slider) << degrees;
    EXPECT_EQ(RotationSliderRadians(180), Pi);
    // The comparison is exact, so the order matters: multiply by Pi first, then divide by 180. A
    // ready-made factor of Pi / 180 could differ in the last bit.
    EXPECT_EQ(RotationSliderRadians(90), 90.0f * Pi / 180.0f);
    EffectFrame f;
    // The accessor returns a reference, so assigning through it changes the frame, and index 0
    // stays untouched.
    StartRotationField(f, 1) = 2;
    EXPECT_EQ(f.StartRotation, (std::array<float, 2>{0, 2}));
}

TEST(EffectGraphicRules, ColourButtonsAndTimeBoxesNameTheirFields) {
    EffectFrame f;
    // Each index writes a different value, so a swapped pair would show: 0 and 1 are the start
    // colours, 2 and 3 the end colours.
    for (int32_t i = 0; i < 4; ++i) ParticleColorField(f, i) = 10 + i;
    EXPECT_EQ(f.StartColors, (std::array<int32_t, 2>{10, 11}));
    EXPECT_EQ(f.EndColors, (std::array<int32_t, 2>{12, 13}));
    // The same scheme for times: 0 and 1 are the lifetime pair, 2 and 3 the emission interval
    // pair.
    for (int32_t i = 0; i < 4; ++i) ParticleTimeField(f, i) = 100 + i;
    EXPECT_EQ(f.ParticleLifetime, (std::array<int32_t, 2>{100, 101}));
    EXPECT_EQ(f.EmissionInterval, (std::array<int32_t, 2>{102, 103}));
}

TEST(EffectGraphicRules, ThePreviewIsOneStepOfOneWhiteLayerAtTheOrigin) {
    EffectFrame frame;
    // A width set by hand shows below that the preview carries the given frame and not a default
    // one.
    frame.Width = 48;
    const Effect effect = EffectGraphicPreview(frame);
    ASSERT_EQ(effect.Graphics.size(), 1u);
    EXPECT_EQ(effect.Graphics[0].Width, 48);
    EXPECT_EQ(effect.SequenceFrameDuration, 1);
    ASSERT_EQ(effect.Timeline.size(), 1u);
    ASSERT_EQ(effect.Timeline[0].size(), 1u);
    EXPECT_EQ(effect.Timeline[0][0], (EffectKey{0, -1, 0, 0, 0, 0, -1, 1.0f, {0, 0, 0, 1}}));
    // The playback holds one state for the single layer of the timeline; the two are passed to the
    // drawing together.
    const std::vector<EffectLayerState> playback = EffectGraphicPlayback();
    ASSERT_EQ(playback.size(), 1u);
    EXPECT_EQ(playback[0].ParticleLimit, -1);
    EXPECT_TRUE(playback[0].Particles.empty());

    const EffectPlacement p = EffectGraphicPlacement();
    // The extra parentheses keep the commas in the template arguments and braces from splitting
    // the macro's arguments.
    EXPECT_EQ((std::array<float, 6>{p.X, p.Y, p.Z, p.ScaleX, p.ScaleY, p.ScaleZ}),
              (std::array<float, 6>{0, 0, 0, 1, 1, 1}));
    // As a 32-bit colour, -1 has all bits set, which is opaque white.
    EXPECT_EQ(p.Color, -1);
    EXPECT_EQ(p.Light, -1);
    EXPECT_EQ(p.Space, EffectInWorld);
    EXPECT_EQ((std::array<float, 4>{p.WindowU1, p.WindowV1, p.WindowU2, p.WindowV2}),
              (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_TRUE(p.Advance);
    EXPECT_FALSE(p.FlipX || p.FlipY || p.Upright);
}

TEST(EffectGraphicRules, PassesFollowTheScreensRefreshRate) {
    // The interval is 1000 / rate in whole milliseconds, rounded down: 144 gives 6.9 and so 6. A
    // rate of 0 or below falls back to 16, the same as 60, and 5000 is raised from 0 to 1 so that
    // the interval never vanishes.
    const std::pair<double, int32_t> cases[] = {{60, 16}, {0, 16}, {-5, 16}, {144, 6}, {50, 20}, {5000, 1}};
    for (const auto& [rate, interval] : cases) EXPECT_EQ(PreviewPassInterval(rate), interval) << rate;
}

// A recording device in place of the editor's that can refuse a call.
class RefusingDevice : public gfx::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    bool refuseBegin = false;
    bool refuseDraw = false;

    // A refused call returns before the base class records it, so CallsNamed("BeginScene") counts
    // just the scenes that really began.
    gfx::HResult BeginScene() override {
        return refuseBegin ? gfx::ErrInvalidCall : RecordingDevice::BeginScene();
    }
    gfx::HResult DrawPrimitiveUP(uint32_t type, uint32_t count, const void* vertices, uint32_t stride) override {
        if (refuseDraw) return gfx::ErrDeviceLost;
        return RecordingDevice::DrawPrimitiveUP(type, count, vertices, stride);
    }
};

// The fixture puts a recording device into the global RenderDevice and prepares a frame, a preview
// and a playback for the pass.
class EffectGraphicPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Global render state outlives a test, so it is reset before the new device goes in.
        RenderGlobals::ResetAll();
        gfx::PresentParameters p;
        p.backBufferWidth = 256, p.backBufferHeight = 256, p.windowed = 1;
        auto made = std::make_unique<RefusingDevice>(p);
        // RenderDevice takes ownership two lines on; device_ is a borrowed pointer and is valid as
        // long as that device lives.
        device_ = made.get();
        RenderDevice = std::move(made);
        frame_.Width = 64, frame_.Height = 64;
        frame_.TilesPerRow = 1, frame_.TilesPerColumn = 1, frame_.FrameCount = 1;
        frame_.Mode = EffectWorldQuad;
        // The preview is built from a default frame on purpose: frame_ can reach it later through
        // the drawing pass alone.
        preview_ = EffectGraphicPreview(EffectFrame{});
        playback_ = EffectGraphicPlayback();
        // Comes last, so that calls made while setting up do not count as part of a pass.
        device_->ClearCalls();
    }
    void TearDown() override { RenderGlobals::ResetAll(); }

    // Returns the last matrix set for this type, the one in force at the end, or an empty list if
    // none was set.
    std::vector<float> Transform(uint32_t type) {
        std::vector<float> last;
        for (const gfx::RecordedCall& call : device_->CallsNamed("SetTransform"))
            if (call.args.at(0) == type) last = call.floats;
        return last;
    }
    static std::vector<float> Floats(const gfx::Matrix& m) { return {m.m.begin(), m.m.end()}; }
    // Keeps the order of the five calls that shape a scene and merges repeats in a row, so the
    // number of draw calls does not matter.
    std::vector<std::string> Scene() {
        std::vector<std::string> names;
        for (const gfx::RecordedCall& call : device_->Calls())
            if (call.name == "Clear" || call.name == "BeginScene" || call.name == "EndScene" ||
                call.name == "Present" || call.name == "DrawPrimitiveUP")
                if (names.empty() || names.back() != call.name) names.push_back(call.name);
        return names;
    }

    RefusingDevice* device_ = nullptr;
    EffectFrame frame_;
    Effect preview_;
    std::vector<EffectLayerState> playback_;
};

TEST_F(EffectGraphicPassTest, APassDrawsTheEditedFrameOnBlackAndPresentsIt) {
    ASSERT_TRUE(DrawEffectGraphicPass(preview_, playback_, frame_, PreviewViewTop, 1234, 77));
    EXPECT_EQ(Scene(), (std::vector<std::string>{"Clear", "BeginScene", "DrawPrimitiveUP", "EndScene", "Present"}));
    const gfx::RecordedCall clear = device_->CallsNamed("Clear").at(0);
    EXPECT_EQ(clear.args.at(1), 0xFF000000u);
    // Tests the target bit alone, which lets the pass clear other buffers in the same call.
    EXPECT_EQ(clear.args.at(0) & gfx::ClearTarget, gfx::ClearTarget);
    // The last argument of the pass, 77, must arrive as the sole argument of Present.
    EXPECT_EQ(device_->CallsNamed("Present").at(0).args, std::vector<uint32_t>{77u});
    // The edit reached the drawn effect.
    EXPECT_EQ(preview_.Graphics.at(0).Width, 64);
    EXPECT_EQ(Transform(gfx::TransformWorld), Floats(gfx::MatrixIdentity()));
    EXPECT_EQ(Transform(gfx::TransformView),
              Floats(gfx::MatrixLookAtLH({0, 0, 256}, {0, 0, 0}, {0, -1, 0})));
    EXPECT_EQ(Transform(gfx::TransformProjection), Floats(gfx::MatrixOrthoLH(256, 256, 1, 1000)));
}

TEST_F(EffectGraphicPassTest, EachTabHasItsCamera) {
    struct Case {
        int32_t view;
        gfx::Matrix lookAt, projection;
    };
    // The eye is 182 * sqrt(2), about 257, from the origin, close to the 256 of the straight
    // views. The up vector is at right angles to the line of sight.
    const gfx::Matrix slanted = gfx::MatrixLookAtLH({0, 182, 182}, {0, 0, 0}, {0, -0.5f, 0.5f});
    // Seen at 45 degrees, lengths along Y shrink by sqrt(2). Dividing the view height by the same
    // factor makes 256 units of Y fill the picture again. The 3D view shares this eye but uses a
    // perspective projection.
    const Case cases[] = {
        {PreviewView45, slanted, gfx::MatrixOrthoLH(256, 256 / std::sqrt(2.0f), 1, 1000)},
        {PreviewViewFront, gfx::MatrixLookAtLH({0, 256, 0}, {0, 0, 0}, {0, 0, 1}), gfx::MatrixOrthoLH(256, 256, 1, 1000)},
        {PreviewViewTop, gfx::MatrixLookAtLH({0, 0, 256}, {0, 0, 0}, {0, -1, 0}), gfx::MatrixOrthoLH(256, 256, 1, 1000)},
        {PreviewView3D, slanted, gfx::MatrixPerspectiveFovLH(Pi / 4, 1, 1, 1000)},
    };
    for (const Case& c : cases) {
        // Without this, a camera that set nothing would pass with the matrices of the case before.
        device_->ClearCalls();
        SetEffectPreviewCamera(c.view);
        EXPECT_EQ(Transform(gfx::TransformView), Floats(c.lookAt)) << c.view;
        EXPECT_EQ(Transform(gfx::TransformProjection), Floats(c.projection)) << c.view;
    }
}

TEST_F(EffectGraphicPassTest, ARefusingDeviceSkipsThePassAndTheNextOneDraws) {
    struct Case {
        const char* name;
        gfx::HResult level;
        bool begin, draw;
    };
    // The three cases fail at successive points: before the scene, at its start and in the middle
    // of it.
    for (const Case& c : {Case{"lost", gfx::ErrDeviceLost, false, false},
                          Case{"begin refused", gfx::Ok, true, false}, Case{"draw raised", gfx::Ok, false, true}}) {
        device_->SetCooperativeLevel(c.level);
        device_->refuseBegin = c.begin;
        device_->refuseDraw = c.draw;
        device_->ClearCalls();
        EXPECT_FALSE(DrawEffectGraphicPass(preview_, playback_, frame_, PreviewViewFront, 0, 77)) << c.name;
        EXPECT_TRUE(device_->CallsNamed("Present").empty()) << c.name;
        // A scene that began is ended.
        EXPECT_EQ(device_->CallsNamed("BeginScene").size(), device_->CallsNamed("EndScene").size()) << c.name;
        // The same preview and playback are drawn again once the device recovers, so a failed pass
        // may not leave them or the scene in a state that blocks the next one.
        device_->SetCooperativeLevel(gfx::Ok);
        device_->refuseBegin = device_->refuseDraw = false;
        EXPECT_TRUE(DrawEffectGraphicPass(preview_, playback_, frame_, PreviewViewFront, 0, 77)) << c.name;
    }
    // This destroys the device that device_ points to, so it must stay the last step; the pass has
    // to cope with an empty RenderDevice.
    RenderDevice.reset();
    EXPECT_FALSE(DrawEffectGraphicPass(preview_, playback_, frame_, PreviewViewFront, 0, 77));
}

}  // namespace
}  // namespace tk
