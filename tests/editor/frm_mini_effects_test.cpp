// The effect panel driven offscreen: what a selected effect shows, the
// numbers of graphics and key frames, the speed box, the effect menu, the
// graphic dialog's round trip, the thumbnails, saving read back; and on a
// recording device the views' drawing and the preview loop, also when the
// panel goes while it plays.

#include "editor/resources/frm_mini_effects.h"

#include "editor_device_support.h"
#include "editor_test_support.h"

#include "editor/dialogs/effect_graphic_rules.h"
#include "editor/project/default_records.h"
#include "editor/map/editor_matrices.h"
#include "editor/resources/module/effect_sequence.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/editor_media.h"
#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/formats/effect_file.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "engine/world/game_loop.h"
#include "platform/gfx/recording.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// A mask of -1 has every bit set, so the entry keys all properties. X and Y are stored whatever
// the mask says, and the fields not named here keep their defaults.
EffectKey Key(int32_t layer, int32_t mask, int32_t x = 0, int32_t y = 0) {
    EffectKey key;
    key.Layer = layer;
    key.KeyedProperties = mask;
    key.X = x;
    key.Y = y;
    return key;
}

// Each graphic gets a different duration, 100 for the first, 101 for the next and so on, so that a
// timer's interval tells which graphic it runs for. The key frames are created empty.
Effect NewEffect(const QString& name, int32_t graphics, int32_t keyFrames) {
    Effect effect;
    effect.Name = effect.DisplayName = name;
    effect.Graphics.resize(size_t(graphics));
    for (int32_t g = 0; g < graphics; ++g) {
        effect.Graphics[size_t(g)].FrameCount = 1;
        effect.Graphics[size_t(g)].TilesPerRow = effect.Graphics[size_t(g)].TilesPerColumn = 1;
        effect.Graphics[size_t(g)].FrameDuration = 100 + g;
    }
    effect.Sequence.resize(size_t(keyFrames));
    effect.SequenceFrameDuration = 70;
    return effect;
}

// The fixture works on the program's global records, so it resets them both before and after each
// test. Effects holds Burst, with three graphics and one key frame, and Plain, with one graphic
// and no key frame. Tests change these before MakePanel, which reads them, and steer the dialogs
// through the members the services look at.
class FrmMiniEffectsTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        // Before any record is set, because the reset also covers the default records and the game
        // data filled below.
        ResetAll();
        DefaultEffect = NewEffect(QStringLiteral("Effect"), 1, 0);
        // A value that NewEffect does not give, so a graphic copied from the default effect can be
        // told from the others.
        DefaultEffect.Graphics[0].FrameDuration = 777;
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
        Effects.push_back(NewEffect(QStringLiteral("Burst"), 3, 1));
        Effects.push_back(NewEffect(QStringLiteral("Plain"), 1, 0));
    }
    void TearDown() override {
        // The panel goes first: its destructor can still call the services and hand back the
        // device, which needs the globals as they were.
        panel_.reset();
        ResetAll();
        TemporaryHome::TearDown();
    }
    static void ResetAll() {
        // Without an override the clock runs on real time again.
        SetTickCountOverride(std::nullopt);
        RenderGlobals::ResetAll();
        GameDataGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
        EffectGraphicGlobals::Reset();
    }

    // Virtual so that the device fixtures can extend the same set of services. The callbacks
    // capture the fixture, which is why panel_ has to be destroyed before it.
    virtual frmMiniEffects::Services MakeServices() {
        frmMiniEffects::Services services;
        services.clearObjectClipboard = [this] { ++cleared_; };
        // The count travels as an upper index: the callback returns the old one and writes the new
        // one into upper. An answer of 2 therefore becomes 1, and an upper left unchanged means
        // the question was cancelled.
        services.askNewCount = [this](int32_t& upper, const QString& what, int32_t minimum, int32_t maximum) {
            asked_ = QStringLiteral("%1 %2..%3").arg(what).arg(minimum).arg(maximum);
            const int32_t old = upper;
            if (answer_) upper = *answer_ - 1;
            return old;
        };
        // Wrapped in a lambda so that a test can replace editGraphic_ after the panel has been
        // made.
        services.editGraphic = [this] { return editGraphic_(); };
        services.chooseColor = [this](int32_t color) {
            offeredColor_ = color;
            // An empty value stands for a cancelled colour dialog.
            return chosenColor_;
        };
        services.inform = [this](const QString&, const QString& text) { informed_ << text; };
        return services;
    }
    // When a panel already exists, the new one is fully built before the assignment destroys the
    // old one, so for a moment both are alive.
    void MakePanel() {
        panel_ = std::make_unique<frmMiniEffects>(MakeServices());
        panel_->resize(900, 800);
    }
    void Select(int row) { panel_->listItems->setCurrentRow(row); }

    QTemporaryDir game_;
    std::unique_ptr<frmMiniEffects> panel_;
    int cleared_ = 0;
    QString asked_;
    std::optional<int32_t> answer_;
    std::function<bool()> editGraphic_ = [] { return false; };
    std::optional<int32_t> chosenColor_;
    int32_t offeredColor_ = 0;
    QStringList informed_;
};

TEST_F(FrmMiniEffectsTest, ASelectedEffectShowsItsGraphicsSliderAndDuration) {
    MakePanel();
    ASSERT_EQ(panel_->listItems->count(), 2);
    EXPECT_EQ(panel_->txtboxName->text(), QStringLiteral("Burst"));
    EXPECT_EQ(panel_->txtboxSpeed->value(), 70);
    // The strip grows by 56 pixels for each graphic.
    EXPECT_EQ(panel_->picGraphics->width(), 3 * 56);
    ASSERT_EQ(panel_->timerAnimate.size(), 3u);
    // The third graphic was made with a duration of 100 + 2.
    EXPECT_EQ(panel_->timerAnimate[2]->interval(), 102);
    EXPECT_TRUE(panel_->optionSelect[0]->isChecked());
    EXPECT_FALSE(panel_->optionSelect[1]->isChecked());
    // One key frame: a slider that cannot move, and the duration shown.
    EXPECT_EQ(panel_->sliderSequence->maximum(), 1);
    EXPECT_FALSE(panel_->sliderSequence->isEnabled());
    EXPECT_FALSE(panel_->txtboxSpeed->isHidden());
    EXPECT_FALSE(panel_->labelSpeed->isHidden());
    // Besides being checked, the option decides which graphic is inserted next; selecting another
    // effect sets this back to 0.
    panel_->optionSelect[2]->click();
    EXPECT_EQ(panel_->Design().InsertGraphic, 2);

    Select(1);
    EXPECT_EQ(panel_->txtboxName->text(), QStringLiteral("Plain"));
    EXPECT_EQ(panel_->Design().InsertGraphic, 0);
    // Plain has no key frame, so there is no frame duration to edit.
    EXPECT_TRUE(panel_->txtboxSpeed->isHidden());
    EXPECT_TRUE(panel_->labelSpeed->isHidden());
    // The strip's further elements are hidden, not unloaded.
    EXPECT_EQ(panel_->picImage.size(), 3u);
    EXPECT_TRUE(panel_->picImage[1]->isHidden());
    EXPECT_FALSE(panel_->timerAnimate[1]->isActive());
    EXPECT_FALSE(panel_->Dirty());
}

TEST_F(FrmMiniEffectsTest, WithoutEffectsOnlyAddIsOffered) {
    // Must come before MakePanel, so that the panel starts without a record to show.
    Effects.clear();
    MakePanel();
    EXPECT_TRUE(panel_->frameGraphics->isHidden());
    EXPECT_TRUE(panel_->frameDesign->isHidden());
    EXPECT_FALSE(panel_->buttonRemove->isEnabled());
    EXPECT_FALSE(panel_->buttonExport->isEnabled());
    panel_->buttonAdd->click();
    ASSERT_EQ(Effects.size(), 1u);
    EXPECT_TRUE(Effects[0].Changed);
    EXPECT_EQ(panel_->txtboxTitle->text(), QStringLiteral("Effect"));
    EXPECT_FALSE(panel_->frameGraphics->isHidden());
    EXPECT_TRUE(panel_->buttonRemove->isEnabled());
    // The new effect is a copy of DefaultEffect, including its graphic's duration.
    EXPECT_EQ(panel_->timerAnimate[0]->interval(), 777);
}

TEST_F(FrmMiniEffectsTest, ChangeAmountMovesLayersOfRemovedGraphicsToGraphicZero) {
    Effects[0] = NewEffect(QStringLiteral("Burst"), 5, 2);
    // One layer for each graphic, all in key frame 1, so the order of the entries shows where each
    // layer ends up.
    for (int32_t g = 0; g < 5; ++g) {
        Effects[0].Sequence[1].push_back(Key(g, 1));
        Effects[0].Sequence[1].back().GraphicIndex = g;
    }
    MakePanel();
    // Cancelled: nothing changes.
    panel_->buttonTextureMax->click();
    EXPECT_EQ(asked_, QStringLiteral("graphics 1..99"));
    EXPECT_FALSE(panel_->Dirty());

    answer_ = 2;
    panel_->buttonTextureMax->click();
    ASSERT_EQ(Effects[0].Graphics.size(), 2u);
    std::vector<int32_t> graphics;
    for (const EffectKey& key : Effects[0].Sequence[1]) graphics.push_back(key.GraphicIndex);
    // With two graphics left, indexes 0 and 1 are still good and stay; 2, 3 and 4 point past the
    // end and become 0. The layers themselves are kept.
    EXPECT_EQ(graphics, (std::vector<int32_t>{0, 1, 0, 0, 0}));
    EXPECT_TRUE(panel_->Dirty());
    EXPECT_TRUE(Effects[0].Changed);
    for (size_t i = 2; i < 5; ++i) EXPECT_TRUE(panel_->picImage[i]->isHidden()) << i;

    answer_ = 4;
    panel_->buttonTextureMax->click();
    ASSERT_EQ(Effects[0].Graphics.size(), 4u);
    // Added graphics are copied from the default effect's graphic rather than left blank.
    EXPECT_EQ(Effects[0].Graphics[3].FrameDuration, 777);
    // This element was hidden when the count fell to 2 and is used again, with its timer set to
    // the new graphic.
    EXPECT_FALSE(panel_->picImage[3]->isHidden());
    EXPECT_EQ(panel_->timerAnimate[3]->interval(), 777);
}

TEST_F(FrmMiniEffectsTest, ChangeAmountOfFramesKeepsTheSliderWhereItWas) {
    Effects[0] = NewEffect(QStringLiteral("Burst"), 1, 3);
    Effects[0].Sequence[2] = {Key(4, 1, 9)};
    MakePanel();
    panel_->sliderSequence->setValue(2);
    answer_ = 5;
    panel_->buttonSequenceMax->click();
    // Zero is allowed here, whereas an effect must keep at least one graphic.
    EXPECT_EQ(asked_, QStringLiteral("sequence frames 0..9999"));
    ASSERT_EQ(Effects[0].Sequence.size(), 5u);
    EXPECT_EQ(Effects[0].Sequence[2][0].X, 9);
    EXPECT_TRUE(Effects[0].Sequence[4].empty());
    // The slider counts from 0, so five key frames end at 4. Its value must not jump back to 0
    // when the range is set anew.
    EXPECT_EQ(panel_->sliderSequence->maximum(), 4);
    EXPECT_EQ(panel_->sliderSequence->value(), 2);
    // Found from the entries themselves: the only one, kept through the change, is on layer 4.
    EXPECT_EQ(panel_->Design().HighestLayerId, 4);

    answer_ = 0;
    panel_->buttonSequenceMax->click();
    EXPECT_TRUE(Effects[0].Sequence.empty());
    EXPECT_FALSE(panel_->sliderSequence->isEnabled());
    EXPECT_TRUE(panel_->txtboxSpeed->isHidden());
    // -1 means that no layer exists.
    EXPECT_EQ(panel_->Design().HighestLayerId, -1);
}

TEST_F(FrmMiniEffectsTest, TheSpeedBoxWritesOnlyOutsideFilling) {
    MakePanel();
    // Changing the row there and back fills the controls twice, and neither filling may count as
    // an edit.
    Select(1);
    Select(0);
    EXPECT_FALSE(panel_->Dirty());
    EXPECT_FALSE(Effects[0].Changed);
    panel_->txtboxSpeed->setValue(250);
    EXPECT_EQ(Effects[0].SequenceFrameDuration, 250);
    EXPECT_TRUE(Effects[0].Changed);
    EXPECT_FALSE(Effects[1].Changed);
}

// Layer 1 is keyed at frames 0 and 2, layer 2 only at frame 0, and frame 1 is empty. The slider
// stands on frame 2 with layer 1 hovered, the state in which the menu's commands are called.
class FrmMiniEffectsMenuTest : public FrmMiniEffectsTest {
protected:
    void SetUp() override {
        FrmMiniEffectsTest::SetUp();
        Effects[0] = NewEffect(QStringLiteral("Burst"), 1, 3);
        Effects[0].Sequence[0] = {Key(1, -1, 5, 5), Key(2, -1)};
        Effects[0].Sequence[2] = {Key(1, EffectKeyPosition | EffectKeyScale, 80, 40)};
        MakePanel();
        panel_->sliderSequence->setValue(2);
        Hover(1);
    }
    // HoveredLayer is an index into the display list, not a layer number, and is -1 when the layer
    // is not shown. The list is built for the slider's frame, so Hover has to be called again
    // after the slider moves.
    void Hover(int32_t layer) {
        EffectDesignState& design = panel_->Design();
        design.DisplayList = BuildDisplayList(Effects[0], panel_->sliderSequence->value());
        design.HoveredLayer = -1;
        for (size_t i = 0; i < design.DisplayList.size(); ++i)
            if (design.DisplayList[i].Key.Layer == layer) design.HoveredLayer = int32_t(i);
    }
};

TEST_F(FrmMiniEffectsMenuTest, ResetPositionOnALaterKeyFrameRemovesTheKeyThenTheEntry) {
    // Only the position bit goes, and X falls from 80 to 0; the scale key keeps the entry alive.
    panel_->MDIParent_mnuEffect(2);
    ASSERT_EQ(Effects[0].Sequence[2].size(), 1u);
    EXPECT_EQ(Effects[0].Sequence[2][0].KeyedProperties, EffectKeyScale);
    EXPECT_EQ(Effects[0].Sequence[2][0].X, 0);
    EXPECT_TRUE(panel_->Dirty());
    // Scale was the last property keyed, and an entry that keys nothing is dropped.
    panel_->MDIParent_mnuEffect(3);
    EXPECT_TRUE(Effects[0].Sequence[2].empty());
    // Key frame 0 keeps its keys.
    panel_->sliderSequence->setValue(0);
    Hover(1);
    // Here X goes from 5 to 0 but the mask stays at -1, since the first key frame has to give each
    // property a starting value.
    panel_->MDIParent_mnuEffect(2);
    ASSERT_EQ(Effects[0].Sequence[0].size(), 2u);
    EXPECT_EQ(Effects[0].Sequence[0][0].KeyedProperties, -1);
    EXPECT_EQ(Effects[0].Sequence[0][0].X, 0);
}

TEST_F(FrmMiniEffectsMenuTest, ColourKeysTheLayerAtTheShownFrameAndDeleteRemovesIt) {
    // Frame 1 has no entry of its own; layer 2 is shown there from its key at frame 0.
    panel_->sliderSequence->setValue(1);
    Hover(2);
    panel_->MDIParent_mnuEffect(0);  // cancelled
    // The dialog is offered the colour the layer currently shows, even when it is then cancelled.
    EXPECT_EQ(offeredColor_, -1);
    EXPECT_TRUE(Effects[0].Sequence[1].empty());
    EXPECT_FALSE(panel_->Dirty());
    chosenColor_ = 0x40FF8000;
    panel_->MDIParent_mnuEffect(0);
    ASSERT_EQ(Effects[0].Sequence[1].size(), 1u);
    EXPECT_EQ(Effects[0].Sequence[1][0].Layer, 2);
    // The new entry keys colour alone, so the layer's other properties still come from the
    // neighbouring key frames.
    EXPECT_EQ(Effects[0].Sequence[1][0].KeyedProperties, EffectKeyColor);
    EXPECT_EQ(Effects[0].Sequence[1][0].Color, 0x40FF8000);
    EXPECT_TRUE(panel_->Dirty());

    Hover(1);
    // Deleting works on the whole sequence, not just the shown frame: layer 1 leaves frames 0 and
    // 2, and only layer 2 remains in frame 0.
    panel_->MDIParent_mnuEffect(7);
    EXPECT_EQ(Effects[0].Sequence[0].size(), 1u);
    EXPECT_TRUE(Effects[0].Sequence[2].empty());
    EXPECT_EQ(panel_->Design().HoveredLayer, -1);
    // Without a hovered layer the menu does nothing.
    panel_->MDIParent_mnuEffect(7);
    EXPECT_EQ(Effects[0].Sequence[0].size(), 1u);
}

TEST_F(FrmMiniEffectsTest, AnAcceptedGraphicDialogCopiesTheGraphicBack) {
    MakePanel();
    // The dialog edits a global copy, which EditGraphic fills beforehand. Returning false throws
    // the changed copy away, so the graphic keeps its 101.
    editGraphic_ = [] {
        EXPECT_EQ(EditedEffectFrame.FrameDuration, 101);
        EditedEffectFrame.FrameDuration = 333;
        return false;
    };
    panel_->EditGraphic(1);
    EXPECT_EQ(Effects[0].Graphics[1].FrameDuration, 101);
    EXPECT_FALSE(panel_->Dirty());
    editGraphic_ = [] {
        EditedEffectFrame.FrameDuration = 333;
        return true;
    };
    panel_->EditGraphic(1);
    EXPECT_EQ(Effects[0].Graphics[1].FrameDuration, 333);
    // An accepted edit also restarts the thumbnail's timing, or the strip would go on at the old
    // speed.
    EXPECT_EQ(panel_->timerAnimate[1]->interval(), 333);
    EXPECT_TRUE(Effects[0].Changed);
}

TEST_F(FrmMiniEffectsTest, AThumbnailShowsTheNextCellOfItsSheet) {
    // Two 32 x 16 cells side by side: red, then blue.
    QImage sheet(64, 16, QImage::Format_RGB32);
    sheet.fill(0xFFFF0000u);
    // The right half is blue, so a single pixel tells which cell was drawn.
    for (int y = 0; y < 16; ++y)
        for (int x = 32; x < 64; ++x) sheet.setPixel(x, y, 0xFF0000FFu);
    EffectFrame& graphic = Effects[0].Graphics[0];
    graphic.Picture = PictureToGraphic(sheet, false);
    // One row of two cells; TilesPerColumn is still 1 from NewEffect.
    graphic.TilesPerRow = 2;
    graphic.FrameCount = 2;
    MakePanel();
    // Filling has drawn cell 1 once already.
    EXPECT_EQ(panel_->ThumbnailFrames()[0], 1);
    const QImage first = panel_->picImage[0]->pixmap().toImage();
    // A 32 x 16 cell is scaled by 1.5 to fit the 48-pixel square, which keeps its 2 : 1 shape.
    ASSERT_EQ(first.size(), QSize(48, 48));
    EXPECT_EQ(first.pixel(10, 10), 0xFF0000FFu);
    // 48 x 24: below the cell nothing is drawn.
    EXPECT_EQ(qAlpha(first.pixel(10, 30)), 0);
    // Called directly, so the test does not wait for the timer. The step after cell 1 wraps to 0,
    // as the graphic has two frames.
    panel_->timerAnimate_Timer(0);
    EXPECT_EQ(panel_->ThumbnailFrames()[0], 0);
    EXPECT_EQ(panel_->picImage[0]->pixmap().toImage().pixel(10, 10), 0xFFFF0000u);
}

TEST_F(FrmMiniEffectsTest, SaveWritesTheChangedEffectsThatReadBack) {
    Effects[0].Sequence[0] = {Key(0, 1, 3, 4)};
    MakePanel();
    // This edit marks effect 0 alone, which is why only its file is expected at the end.
    panel_->txtboxSpeed->setValue(90);
    panel_->Save();
    EXPECT_EQ(cleared_, 1);
    EXPECT_FALSE(panel_->Dirty());
    EXPECT_FALSE(Effects[0].Changed);
    // Saving also rebuilds the effect's Timeline in memory.
    ASSERT_FALSE(Effects[0].Timeline.empty());
    QFile file(GameFolder + QStringLiteral("/0.qdy"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Effect read = ReadEffectRecord(Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(read.Name, QStringLiteral("Burst"));
    EXPECT_EQ(read.SequenceFrameDuration, 90);
    EXPECT_EQ(read.Graphics.size(), 3u);
    EXPECT_EQ(read.Sequence, Effects[0].Sequence);
    // Effect 1 was never changed, so no file is written for it.
    EXPECT_FALSE(QFile::exists(GameFolder + QStringLiteral("/1.qdy")));
}

// On a recording device: the views and the preview.
class FrmMiniEffectsDeviceTest : public FrmMiniEffectsTest {
protected:
    // RenderDevice owns the recording device and device_ only looks at it. The device must be in
    // place before MakePanel, since the panel takes it over. A single layer moves from (0, 0) at
    // frame 0 to (100, 40) at frame 4; five key frames have four steps of 40 ms between them.
    void SetUp() override {
        FrmMiniEffectsTest::SetUp();
        gfx::PresentParameters p;
        p.backBufferWidth = 256, p.backBufferHeight = 256, p.windowed = 1;
        auto device = std::make_unique<gfx::RecordingDevice>(p);
        device_ = device.get();
        RenderDevice = std::move(device);
        PresentParameters = p;
        Effects[0] = NewEffect(QStringLiteral("Burst"), 1, 5);
        Effects[0].SequenceFrameDuration = 40;  // 160 ms in all
        Effects[0].Sequence[0] = {Key(0, EffectKeyPosition, 0, 0)};
        Effects[0].Sequence[4] = {Key(0, EffectKeyPosition, 100, 40)};
    }
    frmMiniEffects::Services MakeServices() override {
        frmMiniEffects::Services services = FrmMiniEffectsTest::MakeServices();
        services.media = &media_;
        services.resetDeviceWindow = [this] { ResetDeviceWindow(media_.HandleOf(&start_)); };
        // Stands in for the event loop during a preview. The hook runs before the clock moves on
        // by 40 ms, so it sees the pass as it was just drawn; the next pass is then one key frame
        // later.
        services.processEvents = [this] {
            ++passes_;
            if (onPass_) onPass_();
            tick_ += 40;
            SetTickCountOverride(tick_);
        };
        return services;
    }
    // The device records its arguments as 32-bit values, so the handle is cut to the same width
    // before comparing. Only calls since the last ClearCalls are counted.
    int PresentsInto(QWidget* view) {
        int count = 0;
        for (const gfx::RecordedCall& call : device_->CallsNamed("Present"))
            if (call.args[0] == uint32_t(media_.HandleOf(view))) ++count;
        return count;
    }
    // Pins the clock before a preview starts; otherwise its first age would mix real time with the
    // ticks set later.
    void StartClock() { SetTickCountOverride(tick_); }

    EditorMedia media_;
    QWidget start_;
    gfx::RecordingDevice* device_ = nullptr;
    int32_t tick_ = 100000;
    int passes_ = 0;
    std::function<void()> onPass_;
};

TEST_F(FrmMiniEffectsDeviceTest, AViewIsDrawnWithItsCameraAtTheSliderFrame) {
    MakePanel();
    EXPECT_EQ(PresentParameters.deviceWindow, media_.HandleOf(panel_->picDesign[0]));
    // No Direct3D object to ask for a picking surface: the views still draw.
    EXPECT_EQ(informed_.size(), 1);
    EXPECT_EQ(panel_->tabsView[1]->currentIndex(), 1);
    panel_->tabsView[0]->setCurrentIndex(2);
    panel_->sliderSequence->setValue(1);
    const std::vector<EffectDisplayEntry>& shown = panel_->Design().DisplayList;
    ASSERT_EQ(shown.size(), 1u);
    // Frame 1 is a quarter of the way between the keys at 0 and 4: 100 / 4 = 25 and 40 / 4 = 10.
    EXPECT_EQ(shown[0].Key.X, 25);
    EXPECT_EQ(shown[0].Key.Y, 10);

    device_->ClearCalls();
    std::shared_ptr<gfx::Surface> pick;
    ASSERT_EQ(device_->CreateRenderTarget(256, 256, gfx::FormatX8R8G8B8, true, pick), gfx::Ok);
    // The recording setup gives the panel no picking surface, so the test puts one in to make the
    // picking pass run.
    panel_->Design().PickSurface = pick;
    // The picking pass is drawn for the active view only; view 1 below sets no render target at
    // all.
    panel_->Design().ActiveView = 0;
    panel_->RenderEffectView(0);
    const gfx::Matrix top = SetViewLookAt(0, 0, 256, 0, 0, 0, 0, -1, 0);
    EXPECT_EQ(panel_->Design().View, top);
    EXPECT_EQ(PresentsInto(panel_->picDesign[0]), 1);
    // The picking pass draws into the pick surface and puts the target back.
    const std::vector<gfx::RecordedCall> targets = device_->CallsNamed("SetRenderTarget");
    // One call to switch to the pick surface and one to switch back. If the second were missing,
    // the next view would be drawn into the pick surface.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].object, pick.get());
    EXPECT_NE(targets[1].object, pick.get());

    device_->ClearCalls();
    panel_->RenderEffectView(1);
    EXPECT_EQ(PresentsInto(panel_->picDesign[1]), 1);
    EXPECT_TRUE(device_->CallsNamed("SetRenderTarget").empty());
    const gfx::Matrix front = SetViewLookAt(0, 256, 0, 0, 0, 0, 0, -1, 1);
    EXPECT_EQ(panel_->Design().View, front);

    // A lost device, or another window holding the device, draws nothing.
    device_->ClearCalls();
    device_->SetCooperativeLevel(gfx::ErrDeviceLost);
    panel_->RenderEffectView(0);
    // Put back to normal so that the second check depends on the window alone.
    device_->SetCooperativeLevel(gfx::Ok);
    PresentParameters.deviceWindow = media_.HandleOf(&start_);
    panel_->RenderEffectView(0);
    EXPECT_TRUE(device_->Calls().empty());
}

TEST_F(FrmMiniEffectsDeviceTest, PreviewOncePlaysBothViewsUntilTheEffectsEnd) {
    MakePanel();
    StartClock();
    bool disabledWhilePlaying = false;
    int presents = 0;
    // Assigned anew on each pass, so after the loop both values are those of the last pass that
    // ran the hook.
    onPass_ = [&] {
        disabledWhilePlaying = !panel_->buttonTextureMax->isEnabled() && !panel_->listItems->isEnabled();
        presents = PresentsInto(panel_->picDesign[0]) + PresentsInto(panel_->picDesign[1]);
    };
    device_->ClearCalls();
    // The click returns only when the preview is over; everything in between happens through the
    // hook.
    panel_->buttonPreview[1]->click();
    EXPECT_FALSE(panel_->PreviewRunning());
    EXPECT_TRUE(disabledWhilePlaying);
    EXPECT_TRUE(panel_->buttonTextureMax->isEnabled());
    EXPECT_TRUE(panel_->listItems->isEnabled());
    // Ages 0, 40, 80, 120, 160 and 200, past the 160 ms of the sequence.
    EXPECT_EQ(panel_->PreviewAge(), 200);
    // The sixth pass ends the loop before it reaches the event processing.
    EXPECT_EQ(passes_, 5);
    EXPECT_EQ(FrameElapsed, 40);
    // Each pass presents into both views; the last, sixth, pass ends the loop.
    EXPECT_EQ(presents, 10);
    // The last hook call had seen five presents into this view, so at least two more follow it.
    EXPECT_GE(PresentsInto(panel_->picDesign[0]), 7);
    const std::vector<gfx::RecordedCall> clears = device_->CallsNamed("Clear");
    ASSERT_FALSE(clears.empty());
    EXPECT_EQ(clears[0].args[1], 0xFF000000u);
}

TEST_F(FrmMiniEffectsDeviceTest, ASecondClickStopsThePreviewWithoutStartingAnother) {
    MakePanel();
    StartClock();
    onPass_ = [&] {
        // This click arrives while the first button's click is still running the loop. It must
        // only stop that preview, although it is the other preview button.
        if (passes_ == 3) panel_->buttonPreview[1]->click();
    };
    panel_->buttonPreview[0]->click();
    EXPECT_EQ(passes_, 3);
    EXPECT_FALSE(panel_->PreviewRunning());
    EXPECT_TRUE(panel_->buttonTextureMax->isEnabled());
}

TEST_F(FrmMiniEffectsDeviceTest, ThePreviewEndsWhenAnotherWindowTakesTheDevice) {
    MakePanel();
    StartClock();
    onPass_ = [&] {
        // The panel is not told; it has to notice from the device's window that it no longer holds
        // the device.
        if (passes_ == 2) ResetDeviceWindow(media_.HandleOf(&start_));
    };
    panel_->buttonPreview[0]->click();
    // The loop ends in the very pass in which the device was taken, and the controls are enabled
    // again.
    EXPECT_EQ(passes_, 2);
    EXPECT_FALSE(panel_->PreviewRunning());
    EXPECT_TRUE(panel_->listItems->isEnabled());
}

TEST_F(FrmMiniEffectsDeviceTest, ThePanelMayGoWhileItsPreviewPlays) {
    MakePanel();
    StartClock();
    onPass_ = [&] {
        // Destroys the panel in the middle of its own method. Once event processing returns, the
        // loop must find this out without touching any member.
        if (passes_ == 2) panel_.reset();
    };
    // panel_ becomes null during the call, so the call goes through a plain pointer that must not
    // be used afterwards.
    frmMiniEffects* panel = panel_.get();
    // The handler is called directly, so the button is not destroyed from within its own click().
    panel->buttonPreview_Click(0);
    EXPECT_EQ(passes_, 2);
    EXPECT_EQ(panel_, nullptr);
    EXPECT_EQ(PresentParameters.deviceWindow, media_.HandleOf(&start_));
    // The panel's own stop, not the program's.
    EXPECT_FALSE(QuitRequest);
}

TEST_F(FrmMiniEffectsDeviceTest, APanelGoingLateLeavesTheDeviceToTheNextOne) {
    MakePanel();
    // Moved out so that the second MakePanel leaves this panel alive and both exist at once.
    std::unique_ptr<frmMiniEffects> old = std::move(panel_);
    MakePanel();
    // The late panel no longer holds the device, so its destructor must not hand it to the start
    // window. Only the panel whose view has the device does that, as the reset below shows.
    old.reset();
    EXPECT_EQ(PresentParameters.deviceWindow, media_.HandleOf(panel_->picDesign[0]));
    panel_.reset();
    EXPECT_EQ(PresentParameters.deviceWindow, media_.HandleOf(&start_));
}

TEST_F(FrmMiniEffectsDeviceTest, UnloadingOrHidingStopsAPreviewAtItsNextPass) {
    for (const bool hiding : {false, true}) {
        SCOPED_TRACE(hiding);
        // The second round counts from zero again, while tick_ simply runs on.
        passes_ = 0;
        MakePanel();
        // Hiding a widget that was never shown sends no hide event, so the panel has to be visible
        // first.
        panel_->show();
        EXPECT_EQ(PresentParameters.deviceWindow, media_.HandleOf(panel_->picDesign[0]));
        StartClock();
        onPass_ = [&] {
            if (passes_ != 2) return;
            if (hiding)
                panel_->hide();
            else
                panel_->BeforeUnload();
        };
        panel_->buttonPreview[0]->click();
        EXPECT_EQ(passes_, 2);
        EXPECT_FALSE(panel_->PreviewRunning());
        EXPECT_FALSE(QuitRequest);
        // A new preview plays again.
        onPass_ = [&] { panel_->buttonPreview_Click(0); };
        // A call during the preview's first pass stops it again, so exactly one pass is added to
        // the two before. Had the earlier stop stuck, the count would have stayed at 2.
        panel_->buttonPreview_Click(0);
        EXPECT_EQ(passes_, 3);
    }
}

// On the editor's device: the picking image the panel draws is what the
// mouse over a view reads.
class FrmMiniEffectsPickingTest : public FrmMiniEffectsTest {
protected:
    // Uses the editor's device rather than a recording one, since the test needs real pixels to
    // read back.
    void SetUp() override {
        FrmMiniEffectsTest::SetUp();
        test::StartEditorDevice(media_, start_);
        // A fatal failure inside the helper returns from the helper only, so it has to be checked
        // here before going on.
        if (HasFatalFailure()) return;
        // 64 x 64, magenta (transparent) in the top-left quarter, red elsewhere.
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(0xFFFF0000u);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) picture.setPixel(x, y, 0xFFFF00FFu);
        Effects[0] = NewEffect(QStringLiteral("Burst"), 1, 1);
        EffectFrame& graphic = Effects[0].Graphics[0];
        graphic.Picture = PictureToGraphic(picture, false);
        graphic.Width = graphic.Height = 64;
        Effects[0].Sequence[0] = {Key(0, -1)};
    }
    void TearDown() override {
        // The panel's design state holds textures and the pick surface, so it is released before
        // the device stops. The base class then finds panel_ already empty.
        panel_.reset();
        test::StopEditorDevice();
        FrmMiniEffectsTest::TearDown();
    }
    frmMiniEffects::Services MakeServices() override {
        frmMiniEffects::Services services = FrmMiniEffectsTest::MakeServices();
        services.media = &media_;
        services.resetDeviceWindow = [this] { ResetDeviceWindow(media_.HandleOf(&start_)); };
        return services;
    }
    // Sends the first view's mouse signal directly, with no button, in the view's own pixels.
    void MoveOver(float x, float y) { emit panel_->picDesign[0]->mouse(0, false, 0, 0, QPointF(x, y)); }

    EditorMedia media_;
    QWidget start_;
};

TEST_F(FrmMiniEffectsPickingTest, TheMouseOverAViewFindsTheLayerUnderIt) {
    MakePanel();
    // Unlike with the recording device, a picking surface can be made here, so the panel has
    // nothing to report.
    EXPECT_TRUE(informed_.isEmpty());
    ASSERT_TRUE(panel_->Design().PickSurface);
    ASSERT_TRUE(panel_->Design().GraphicTextures[0]);
    panel_->tabsView[0]->setCurrentIndex(2);  // Top
    // The middle of the 256-pixel view, where the layer at position (0, 0) shows its red part.
    MoveOver(128, 128);
    EXPECT_EQ(panel_->Design().HoveredLayer, 0);
    EXPECT_EQ(panel_->picDesign[0]->cursor().shape(), Qt::SizeAllCursor);
    // The transparent quarter and the background hold no layer.
    MoveOver(104, 104);
    EXPECT_EQ(panel_->Design().HoveredLayer, -1);
    MoveOver(10, 200);
    EXPECT_EQ(panel_->Design().HoveredLayer, -1);
    // The visible pass was presented into the view.
    EXPECT_EQ(media_.Presented(panel_->picDesign[0]).size(), QSize(256, 256));
}

}  // namespace
}  // namespace tk
