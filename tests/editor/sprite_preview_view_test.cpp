// The sprite panel's preview on the editor's device: the textures made from
// the records, one tick drawn offscreen and presented into the preview box,
// and a device that refuses leaving the preview where it stood.

#include "editor/resources/sprite_preview_view.h"

#include "editor_device_support.h"
#include "editor_test_support.h"

#include "editor/project/default_records.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/editor_media.h"
#include "engine/base/conversions.h"
#include "engine/hooks/ports.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"

#include "platform/gfx/recording.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tk::test {
namespace {

constexpr uint32_t Magenta = 0xFFFF00FFu;
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Green = 0xFF00FF00u;
constexpr uint32_t Orange = 0xFFFF8000u;
constexpr uint32_t Blue = 0xFF0000FFu;
constexpr uint32_t Yellow = 0xFFFFFF00u;
constexpr uint32_t Cyan = 0xFF00FFFFu;

// The box and the pose: frames of 32 x 32 in a strip of two, 100 ms each.
constexpr int32_t BoxWidth = 96, BoxHeight = 64;
constexpr int32_t Frame = 32;
// Where a frame stands in the box: centred on the bottom edge.
constexpr int32_t FrameLeft = BoxWidth / 2 - Frame / 2, FrameTop = BoxHeight - Frame;

// The background's colour at a pixel of the box.
uint32_t Checker(int32_t x, int32_t y) {
    return ((x / 16) % 2) != ((y / 16) % 2) ? PreviewCheckerLight : PreviewCheckerDark;
}

Graphic Picture(const QImage& image) { return PictureToGraphic(image, false); }

// Frame 0 green; frame 1 red on its left half and orange on its right, with
// a magenta (empty) 4 x 4 corner at its top left.
Graphic BodyStrip() {
    QImage strip(2 * Frame, Frame, QImage::Format_RGB32);
    strip.fill(Green);
    QPainter p(&strip);
    p.fillRect(Frame, 0, Frame / 2, Frame, QColor::fromRgb(Red));
    p.fillRect(Frame + Frame / 2, 0, Frame / 2, Frame, QColor::fromRgb(Orange));
    p.fillRect(Frame, 0, 4, 4, QColor::fromRgb(Magenta));
    return Picture(strip);
}

// Both frames magenta but for a blue arm at x 16 .. 23, y 0 .. 15.
Graphic ArmStrip() {
    QImage strip(2 * Frame, Frame, QImage::Format_RGB32);
    strip.fill(Magenta);
    QPainter p(&strip);
    for (int32_t f = 0; f < 2; ++f) p.fillRect(f * Frame + 16, 0, 8, 16, QColor::fromRgb(Blue));
    return Picture(strip);
}

// Four holding frames of 8 x 16 side by side, each its own colour.
Graphic HoldingFrames() {
    QImage frames(32, 16, QImage::Format_RGB32);
    QPainter p(&frames);
    const uint32_t colours[] = {Yellow, Cyan, Green, Magenta};
    for (int32_t q = 0; q < 4; ++q) p.fillRect(q * 8, 0, 8, 16, QColor::fromRgb(colours[q]));
    return Picture(frames);
}

std::array<int32_t, 4> Fields(const PreviewItem& item) {
    return {item.Width, item.Height, item.SlashDepth, item.HasTexture ? 1 : 0};
}

SpritePose Pose(Graphic strip) {
    SpritePose pose;
    pose.FrameWidth = Frame, pose.FrameHeight = Frame, pose.FrameCount = 2, pose.FrameDuration = 100;
    pose.Directions[0].Graphics[0] = std::move(strip);
    pose.Directions[0].Frames.resize(2);
    return pose;
}

class SpritePreviewViewTest : public TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ResetGroups();
        StartEditorDevice(media_, start_);
        if (HasFatalFailure()) return;
        view_.resize(BoxWidth, BoxHeight);
        ResetDeviceWindow(view_.Window());

        body_.Poses = {Pose(BodyStrip())};
        arms_.Poses = {Pose(ArmStrip())};
        // Point 0 of frame 1 at (16, 16), drawn on layer 5: over the body,
        // under the arms.
        body_.Poses[0].Directions[0].Frames[1].HoldingPoints[0] = {16, 0, 16, 0.0f, 5};
        Items.resize(2);
        Items[1].HoldingFrames = HoldingFrames();
        Items[1].HoldingFramesWidth = 32, Items[1].HoldingFramesHeight = 16;
        Items[1].SlashDistance = 1;

        inputs_.SelectedSprite = 0;
        inputs_.TabCategory = PartBody;
        inputs_.SubLayerCategories = {PartBody, PartArms};
        inputs_.Records = {&body_, &arms_};
        inputs_.SelectedDirection = 0;
        inputs_.TimerInterval = 100;  // the first tick plays frame 1
        inputs_.Width = BoxWidth, inputs_.Height = BoxHeight;
    }
    void TearDown() override {
        textures_.Release();
        ResetGroups();
        StopEditorDevice();
        TemporaryHome::TearDown();
    }
    static void ResetGroups() {
        GameDataGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
    }

    void LoadTextures(int32_t item) {
        LoadPoseTextures(textures_, 0, &body_, 0, 0);
        LoadPoseTextures(textures_, 1, &arms_, 0, 0);
        LoadItemTexture(textures_, 0, item);
        inputs_.Items[0] = PreviewItemOf(item, textures_, 0);
    }

    // The presented picture's pixel, as the box shows it.
    uint32_t Shown(int32_t x, int32_t y) { return shown_.pixel(x, y); }
    void Draw() {
        state_ = DrawSpritePreview(inputs_, state_, textures_, view_.Window());
        shown_ = view_.grab().toImage();
    }

    EditorMedia media_;
    QWidget start_;
    SpritePreviewView view_{&media_};
    SpriteSet body_, arms_;
    SpritePreviewTextures textures_;
    PreviewInputs inputs_;
    PreviewState state_;
    QImage shown_;
};

TEST_F(SpritePreviewViewTest, OneTickDrawsCheckerBodyHeldItemAndArmsInOrder) {
    LoadTextures(1);
    Draw();
    EXPECT_EQ(state_, (PreviewState{100, 0, 1}));
    ASSERT_EQ(shown_.size(), QSize(BoxWidth, BoxHeight));
    // The checker: dark where the cells' parities agree, light where not.
    EXPECT_EQ(Shown(4, 4), PreviewCheckerDark);
    EXPECT_EQ(Shown(20, 4), PreviewCheckerLight);
    EXPECT_EQ(Shown(4, 20), PreviewCheckerLight);
    // Frame 1 of the body, centred on the bottom edge; its magenta corner
    // shows the checker through.
    EXPECT_EQ(Shown(FrameLeft + 2, FrameTop + 2), Checker(FrameLeft + 2, FrameTop + 2));
    EXPECT_EQ(Shown(FrameLeft + 6, FrameTop + 2), Red);
    EXPECT_EQ(Shown(FrameLeft + 4, BoxHeight - 1), Red);
    EXPECT_EQ(Shown(FrameLeft + Frame - 1, BoxHeight - 1), Orange);
    EXPECT_EQ(Shown(FrameLeft - 1, BoxHeight - 1), Checker(FrameLeft - 1, BoxHeight - 1));
    // The item's first frame (8 x 16) centred on the point at (16, 16): over
    // the body, and under the arm where they meet.
    EXPECT_EQ(Shown(FrameLeft + 13, FrameTop + 20), Yellow);
    EXPECT_EQ(Shown(FrameLeft + 15, FrameTop + 23), Yellow);
    EXPECT_EQ(Shown(FrameLeft + 17, FrameTop + 12), Blue);
    EXPECT_EQ(Shown(FrameLeft + 13, FrameTop + 25), Red);
    EXPECT_EQ(Shown(FrameLeft + 21, FrameTop + 4), Blue);
}

TEST_F(SpritePreviewViewTest, MirroredDirectionDrawsItsPartnerFlipped) {
    LoadTextures(-1);
    inputs_.SelectedDirection = 4;
    body_.Poses[0].MirrorMask = DirectionBit(4);
    arms_.Poses[0].MirrorMask = DirectionBit(4);
    Draw();
    EXPECT_EQ(state_.Direction, 4);
    EXPECT_EQ(Shown(FrameLeft + 4, BoxHeight - 1), Orange);
    EXPECT_EQ(Shown(FrameLeft + Frame - 6, BoxHeight - 1), Red);
    // The magenta corner and the arm move across with it.
    EXPECT_EQ(Shown(FrameLeft + Frame - 2, FrameTop + 2), Checker(FrameLeft + Frame - 2, FrameTop + 2));
    EXPECT_EQ(Shown(FrameLeft + 2, FrameTop + 2), Orange);
    EXPECT_EQ(Shown(FrameLeft + 12, FrameTop + 4), Blue);
    EXPECT_EQ(Shown(FrameLeft + 20, FrameTop + 4), Red);
}

TEST_F(SpritePreviewViewTest, TexturesFollowTheRecords) {
    LoadTextures(1);
    for (int32_t d = 0; d < DirectionCount; ++d) {
        EXPECT_EQ(textures_.Sprites[size_t(d)] != nullptr, d == 0) << d;
        EXPECT_EQ(textures_.Sprites[size_t(d + 8)] != nullptr, d == 0) << d;
    }
    EXPECT_EQ(textures_.Present(), std::bitset<16>(0x0101));
    ASSERT_TRUE(inputs_.Items[0].has_value());
    EXPECT_EQ(Fields(*inputs_.Items[0]), (std::array<int32_t, 4>{32, 16, 1, 1}));

    // The picture's own size; magenta pixels fully transparent.
    gfx::Texture& body = *textures_.Sprites[0];
    ASSERT_EQ(body.Width(), uint32_t(2 * Frame));
    ASSERT_EQ(body.Height(), uint32_t(Frame));
    EXPECT_EQ(body.LevelCount(), 1u);
    gfx::LockedRect locked;
    ASSERT_EQ(body.LockRect(0, locked), gfx::Ok);
    const auto alphaAt = [&](int32_t x, int32_t y) { return locked.bits[y * locked.pitch + x * 4 + 3]; };
    EXPECT_EQ(alphaAt(Frame + 1, 1), 0);
    EXPECT_EQ(alphaAt(Frame + 8, 1), 255);
    EXPECT_EQ(alphaAt(1, 1), 255);
    body.UnlockRect(0);

    // Another layer without pictures, a pose or record missing, no item or
    // one out of range: every texture released.
    LoadPoseTextures(textures_, 0, &body_, 0, 1);
    LoadPoseTextures(textures_, 1, &arms_, 3, 0);
    EXPECT_TRUE(textures_.Present().none());
    LoadPoseTextures(textures_, 0, &body_, 0, 0);
    LoadPoseTextures(textures_, 0, nullptr, 0, 0);
    EXPECT_TRUE(textures_.Present().none());
    for (int32_t item : {-1, 0, 2}) {
        LoadItemTexture(textures_, 0, 1);
        LoadItemTexture(textures_, 0, item);
        EXPECT_EQ(textures_.Items[0], nullptr) << item;
    }
    EXPECT_FALSE(PreviewItemOf(-1, textures_, 0).has_value());
    const std::optional<PreviewItem> bare = PreviewItemOf(0, textures_, 0);
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(Fields(*bare), (std::array<int32_t, 4>{0, 0, 0, 0}));
}

// A recording device in place of the editor's that refuses the named call.
class RefusingDevice : public gfx::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    std::string refused;

    gfx::HResult BeginScene() override {
        return refused == "BeginScene" ? gfx::ErrInvalidCall : RecordingDevice::BeginScene();
    }
    gfx::HResult DrawPrimitiveUP(uint32_t type, uint32_t count, const void* vertices, uint32_t stride) override {
        if (refused == "DrawPrimitiveUP") return gfx::ErrDeviceLost;
        return RecordingDevice::DrawPrimitiveUP(type, count, vertices, stride);
    }
};

class SpritePreviewDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::PresentParameters p;
        p.backBufferWidth = 32, p.backBufferHeight = 32, p.windowed = 1;
        auto made = std::make_unique<RefusingDevice>(p);
        device_ = made.get();
        RenderDevice = std::move(made);
        SpritePose pose;
        pose.FrameWidth = 16, pose.FrameHeight = 16, pose.FrameCount = 1, pose.FrameDuration = 100;
        body_.Poses = {pose};
        inputs_.SelectedSprite = 0;
        inputs_.Records = {&body_, nullptr};
        inputs_.SelectedDirection = 0;
        inputs_.TimerInterval = 100;
        inputs_.Width = 32, inputs_.Height = 16;
        ASSERT_EQ(device_->CreateTexture(16, 16, 1, 0, gfx::FormatA8R8G8B8, gfx::PoolManaged, textures_.Sprites[0]),
                  gfx::Ok);
        device_->ClearCalls();
    }
    void TearDown() override {
        textures_.Release();
        RenderGlobals::ResetAll();
    }

    // The names of the calls since the last look, the render states left out.
    std::vector<std::string> Calls() {
        std::vector<std::string> names;
        for (const gfx::RecordedCall& call : device_->Calls())
            if (call.name != "SetRenderState" && call.name != "SetTextureStageState" &&
                call.name != "SetPixelShader" && call.name != "SetTransform")
                names.push_back(call.name);
        device_->ClearCalls();
        return names;
    }

    RefusingDevice* device_ = nullptr;
    SpriteSet body_;
    PreviewInputs inputs_;
    SpritePreviewTextures textures_;
    const PreviewState kept_{40, 2, 0};
};

TEST_F(SpritePreviewDeviceTest, DrawsTheTickInOneSceneAndPresentsIntoTheWindow) {
    const PreviewState drawn = DrawSpritePreview(inputs_, kept_, textures_, 77);
    EXPECT_EQ(drawn, (PreviewState{140, 0, 0}));
    const std::vector<gfx::RecordedCall> shaders = device_->CallsNamed("SetVertexShader");
    ASSERT_FALSE(shaders.empty());
    EXPECT_EQ(shaders.back().args, std::vector<uint32_t>{uint32_t(ScreenVertexFormat)});
    const std::vector<gfx::RecordedCall> bound = device_->CallsNamed("SetTexture");
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound[0].object, nullptr);
    EXPECT_EQ(bound[1].object, textures_.Sprites[0].get());
    const std::vector<gfx::RecordedCall> presented = device_->CallsNamed("Present");
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].args, std::vector<uint32_t>{77u});
    // Two squares of the checker, then the body.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetVertexShader", "BeginScene", "SetVertexShader", "SetTexture", "DrawPrimitiveUP",
                                                 "DrawPrimitiveUP", "SetTexture", "DrawPrimitiveUP", "EndScene",
                                                 "Present"}));
}

TEST_F(SpritePreviewDeviceTest, ARefusingDeviceKeepsTheOldStateAndTheNextTickDraws) {
    struct Case {
        const char* name;
        std::string refused;
        gfx::HResult level;
    };
    for (const Case& c : {Case{"lost", "", gfx::ErrDeviceLost}, Case{"not reset", "", gfx::ErrDeviceNotReset},
                          Case{"begin refused", "BeginScene", gfx::Ok},
                          Case{"draw raised", "DrawPrimitiveUP", gfx::Ok}}) {
        device_->refused = c.refused;
        device_->SetCooperativeLevel(c.level);
        device_->ClearCalls();
        EXPECT_EQ(DrawSpritePreview(inputs_, kept_, textures_, 77), kept_) << c.name;
        EXPECT_TRUE(device_->CallsNamed("Present").empty()) << c.name;
        // The scene, when begun, was ended: the next tick draws.
        device_->refused.clear();
        device_->SetCooperativeLevel(gfx::Ok);
        EXPECT_EQ(DrawSpritePreview(inputs_, kept_, textures_, 77).Clock, 140) << c.name;
        EXPECT_EQ(device_->CallsNamed("Present").size(), 1u) << c.name;
    }
    // Nothing selected: nothing drawn, the state as it was.
    inputs_.SelectedSprite = -1;
    device_->ClearCalls();
    EXPECT_EQ(DrawSpritePreview(inputs_, kept_, textures_, 77), kept_);
    EXPECT_TRUE(device_->Calls().empty());
}

}  // namespace
}  // namespace tk::test
