// "Effect Graphic": filled from EditedEffectFrame, every edit stored into it
// at once in the field's own units, the particle controls enabled by the
// mode, the colour buttons, the source image's graphic actions, OK, Cancel
// and the close box, and the live preview drawn on the editor's device until
// the dialog ends.

#include "editor/dialogs/windows/frm_effect_graphic.h"

#include "editor_device_support.h"
#include "editor_resources/bitmap_pixels.h"
#include "editor_resources/scripted_action_windows.h"
#include "editor_test_support.h"

#include "editor/dialogs/effect_graphic_rules.h"
#include "editor/project/colors.h"
#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/editor_media.h"
#include "engine/render/texture_table.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tk {
namespace {

// Kept as a float so that expected values are computed with the same precision as the frame's
// fields.
constexpr float Pi = std::numbers::pi_v<float>;

// Every field its own value.
EffectFrame DistinctFrame() {
    // Differing values within each group make a control wired to the wrong field show a wrong
    // number. The function is called again in the tests to get the untouched values for
    // comparison.
    EffectFrame f;
    f.Width = 48, f.Height = 40;
    f.TilesPerRow = 4, f.TilesPerColumn = 2, f.FrameCount = 7;
    f.FrameDuration = 250;
    f.DrawingMode = 1;
    f.Mode = 2;
    f.ParticleLimitMin = 5, f.ParticleLimitMax = 9;
    f.ParticleLifetime = {1500, 2500};
    f.EmissionInterval = {20, 30};
    // Sizes are factors here and percentages in the boxes: 1.5 appears as 150 and 0.25 as 25.
    f.StartSize = {1.5f, 0.25f};
    f.SizeChange = {-0.5f, 0.02f};
    // Speeds are shown times 1000, so 0.25 reads 250 and -0.125 reads -125.
    f.StartSpeed = {0.25f, 0.5f, -0.125f, 1, 2, 3};
    f.SpeedChange = {0.001f, 0.002f, 0.003f, 0.004f, 0.005f, 0.006f};
    // Rotations are stored in radians and shown in degrees: Pi / 2 is 90.
    f.StartRotation = {Pi / 2, Pi};
    f.RotationChange = {Pi, -Pi / 4};
    f.StartDistance = {1, 2, 3, 4, 5, 7.5f};
    // The top byte is the opacity, followed by red, green and blue.
    f.StartColors = {int32_t(0x80112233u), int32_t(0x40445566u)};
    f.EndColors = {int32_t(0x20778899u), int32_t(0xFFAABBCCu)};
    f.RelativeToSource = 0;
    return f;
}

class FrmEffectGraphicTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ResetGroups();
        // Assigned after the resets so that they cannot wipe the prepared frame.
        EditedEffectFrame = DistinctFrame();
    }
    void TearDown() override {
        // The form goes first, while the globals it edits still hold the test's state.
        form_.reset();
        ResetGroups();
        TemporaryHome::TearDown();
    }
    static void ResetGroups() {
        EffectGraphicGlobals::Reset();
        GraphicActionGlobals::Reset();
        EditorOptionGlobals::Reset();
    }
    // Shown and activated: filled, with no preview to run.
    frmEffectGraphic& Open() {
        // Assigning here destroys the form of an earlier call, so a reference returned before is
        // dead after the next Open. The null media is what leaves the dialog without a preview.
        form_ = std::make_unique<frmEffectGraphic>(nullptr, nullptr, &windows_);
        form_->show();
        // The controls are filled on activation, which arrives as an event. Without this call a
        // test would read empty controls.
        QCoreApplication::processEvents();
        return *form_;
    }

    // Declared before form_ so that it is destroyed after it: the form holds a pointer to this
    // object.
    test::ScriptedActionWindows windows_;
    std::unique_ptr<frmEffectGraphic> form_;
};

TEST_F(FrmEffectGraphicTest, ActivationFillsEveryControlAndStoresNothing) {
    frmEffectGraphic& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Effect Graphic"));
    EXPECT_EQ(d.txtboxWidth->text(), QStringLiteral("48"));
    EXPECT_EQ(d.txtboxHeight->text(), QStringLiteral("40"));
    EXPECT_EQ(d.txtboxTileX->text(), QStringLiteral("4"));
    EXPECT_EQ(d.txtboxTileY->text(), QStringLiteral("2"));
    EXPECT_EQ(d.txtboxFrames->text(), QStringLiteral("7"));
    EXPECT_EQ(d.txtboxGraphicSpeed->value(), 250);
    EXPECT_EQ(d.listDrawingMode->currentIndex(), 1);
    const int32_t times[] = {1500, 2500, 20, 30};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(d.uctParticle[i]->value(), times[i]) << i;
    // The boxes follow the frame's fields: 0 and 1 the particle limits, 2 to 5 the sizes, 6 to 17
    // the two speed groups, 18 and 19 the rotation change, 20 to 25 the distances. Distances are
    // shown as stored.
    const std::pair<size_t, const char*> texts[] = {
        {0, "5"},    {1, "9"},   {2, "150"}, {3, "25"}, {4, "-50"}, {5, "2"},  {6, "250"}, {8, "-125"},
        {11, "3000"}, {12, "1"}, {17, "6"},  {18, "180"}, {19, "-45"}, {20, "1"}, {25, "7.5"},
    };
    for (const auto& [box, text] : texts) EXPECT_EQ(d.txtboxParticle[box]->text(), QString::fromLatin1(text)) << box;
    // The starting rotation has sliders instead of boxes, also in degrees.
    EXPECT_EQ(d.sliderParticle[0]->value(), 90);
    EXPECT_EQ(d.sliderParticle[1]->value(), 180);
    // Buttons 0 and 1 the starting row, 2 and 3 the ending one.
    const std::pair<int32_t, int32_t> colours[] = {{0x332211, 0x80}, {0x665544, 0x40}, {0x998877, 0x20}, {0xCCBBAA, 0xFF}};
    // ButtonColor gives blue, green, red from the top byte down, the reverse of the frame. So
    // 0x80112233 splits into 0x332211 on the button and 0x80 on the opacity slider.
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.ButtonColor(i), colours[i].first) << i;
        EXPECT_EQ(d.sliderParticleOpacity[size_t(i)]->value(), colours[i].second) << i;
    }
    EXPECT_TRUE(d.optionMode[2]->isChecked());
    EXPECT_TRUE(d.txtboxParticle[0]->isEnabled());
    // isHidden is true only for a widget that was itself hidden, so this does not depend on which
    // tab or window is showing.
    EXPECT_TRUE(d.checkRelative->isHidden());
    EXPECT_FALSE(d.checkRelative->isChecked());
    EXPECT_EQ(d.tabsView->count(), 4);
    EXPECT_EQ(d.tabsView->tabToolTip(2), QStringLiteral("Top (XY) View"));

    // Filling wrote back the same values.
    const EffectFrame& f = EditedEffectFrame;
    // Equality is exact on purpose. A value goes through its unit and back, such as Pi / 2 to 90
    // and back to Pi / 2, and merely opening the dialog must not shift it by a rounding error.
    const EffectFrame before = DistinctFrame();
    EXPECT_EQ(f.StartSize, before.StartSize);
    EXPECT_EQ(f.StartSpeed, before.StartSpeed);
    EXPECT_EQ(f.StartRotation, before.StartRotation);
    EXPECT_EQ(f.StartColors, before.StartColors);
    EXPECT_EQ(f.EndColors, before.EndColors);
    EXPECT_EQ(f.ParticleLifetime, before.ParticleLifetime);
    EXPECT_EQ(f.FrameDuration, 250);
    EXPECT_EQ(f.Mode, 2);
    EXPECT_EQ(f.RelativeToSource, 0);
}

TEST_F(FrmEffectGraphicTest, BoxesStoreInTheFieldsUnitsAndLeavingShowsTheStoredValue) {
    frmEffectGraphic& d = Open();
    EffectFrame& f = EditedEffectFrame;
    struct Case {
        QLineEdit* box;
        const char* typed;
        // A function rather than a value, because the field has to be read after the edit, and the
        // fields differ in type.
        std::function<double()> stored;
        double expected;
        const char* shown;
    };
    // The rows run in order on one form and one frame, so a row sees what earlier rows stored. A
    // start size of 0 becomes a tiny positive one, and a negative distance becomes 0. For
    // TilesPerColumn, 300 and -5 are ignored and leave the 2 in place, while 12.5 stores 12.
    const Case cases[] = {
        {d.txtboxParticle[2], "150", [&] { return f.StartSize[0]; }, 1.5, "150"},
        {d.txtboxParticle[2], "0", [&] { return f.StartSize[0]; }, 1e-07f * 0.01f, "1E-07"},
        {d.txtboxParticle[3], "abc", [&] { return f.StartSize[1]; }, 0.25f, "25"},
        {d.txtboxParticle[4], "", [&] { return f.SizeChange[0]; }, 0, "0"},
        {d.txtboxParticle[0], "12345678", [&] { return f.ParticleLimitMin; }, 9999999, "9999999"},
        {d.txtboxParticle[1], "", [&] { return f.ParticleLimitMax; }, 0, "0"},
        {d.txtboxParticle[7], "500", [&] { return f.StartSpeed[1]; }, 500 * 0.001f, "500"},
        {d.txtboxParticle[13], "-20", [&] { return f.SpeedChange[1]; }, -20 * 0.001f, "-20"},
        {d.txtboxParticle[18], "90", [&] { return f.RotationChange[0]; }, 90 * (Pi / 180), "90"},
        {d.txtboxParticle[21], "-5", [&] { return f.StartDistance[1]; }, 0, "0"},
        {d.txtboxWidth, "", [&] { return f.Width; }, 1, "1"},
        {d.txtboxHeight, "", [&] { return f.Height; }, 0, "0"},
        {d.txtboxWidth, "3000000000", [&] { return f.Width; }, 1, "1"},
        {d.txtboxFrames, "", [&] { return f.FrameCount; }, 1, "1"},
        {d.txtboxTileX, "0", [&] { return f.TilesPerRow; }, 1, "1"},
        {d.txtboxTileY, "300", [&] { return f.TilesPerColumn; }, 2, "2"},
        {d.txtboxTileY, "-5", [&] { return f.TilesPerColumn; }, 2, "2"},
        {d.txtboxTileY, "12.5", [&] { return f.TilesPerColumn; }, 12, "12"},
    };
    for (const Case& c : cases) {
        c.box->setText(QString::fromLatin1(c.typed));
        // EXPECT_FLOAT_EQ allows a few units in the last place, which the multiplication by 0.01
        // or 0.001 can cost.
        EXPECT_FLOAT_EQ(float(c.stored()), float(c.expected)) << c.typed << " on change";
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.typed)) << "the change leaves the box as typed";
        // Stands for leaving the box. Only now may the text be rewritten; doing it on each change
        // would disturb someone still typing.
        Q_EMIT c.box->editingFinished();
        EXPECT_FLOAT_EQ(float(c.stored()), float(c.expected)) << c.typed;
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(FrmEffectGraphicTest, SlidersListTimeBoxesAndTheCheckBoxStoreAtOnce) {
    frmEffectGraphic& d = Open();
    EffectFrame& f = EditedEffectFrame;
    d.sliderParticle[1]->setValue(45);
    // Compared exactly, so the expected value is built in the same order, 45 * Pi / 180; another
    // order could differ in the last bit.
    EXPECT_EQ(f.StartRotation[1], 45.0f * Pi / 180.0f);
    d.sliderParticleOpacity[2]->setValue(0x7F);
    // Slider 2 belongs to the first ending colour. The button's 0x998877 and the new opacity
    // together make 0x7F778899, and the starting colours must not move.
    EXPECT_EQ(f.EndColors[0], ColorToArgb(0x998877, 0x7F));
    EXPECT_EQ(f.StartColors, DistinctFrame().StartColors);
    d.listDrawingMode->setCurrentIndex(2);
    EXPECT_EQ(f.DrawingMode, 2);
    // Time boxes 0 and 1 hold the lifetime and 2 and 3 the emission interval, so box 3 writes the
    // interval's second value.
    d.uctParticle[3]->setValue(700);
    EXPECT_EQ(f.EmissionInterval[1], 700);
    d.uctParticle[0]->setValue(1200);
    EXPECT_EQ(f.ParticleLifetime[0], 1200);
    d.txtboxGraphicSpeed->setValue(40);
    EXPECT_EQ(f.FrameDuration, 40);
    // click() also works on a hidden check box, so the storing can be tested although the control
    // is not shown.
    d.checkRelative->click();
    EXPECT_EQ(f.RelativeToSource, 1);
}

TEST_F(FrmEffectGraphicTest, OnlyParticleGenerationEnablesTheParticleControls) {
    frmEffectGraphic& d = Open();
    // Mode 1 comes twice so that the controls are also seen to switch off again after mode 2 has
    // enabled them.
    for (int32_t mode : {0, 1, 2, 1}) {
        d.optionMode[size_t(mode)]->click();
        EXPECT_EQ(EditedEffectFrame.Mode, mode);
        // One sample of each kind of control. The casts give the list a single element type, which
        // a braced list in a range-for needs.
        for (QWidget* control : {static_cast<QWidget*>(d.txtboxParticle[0]), static_cast<QWidget*>(d.txtboxParticle[25]),
                                 static_cast<QWidget*>(d.uctParticle[2]), static_cast<QWidget*>(d.sliderParticle[1]),
                                 static_cast<QWidget*>(d.buttonParticleColor[3])})
            EXPECT_EQ(control->isEnabled(), mode == 2) << mode << " " << control->objectName().toStdString();
        // The mode buttons and the graphic's own fields must stay usable in every mode, or there
        // would be no way back from a flat graphic.
        EXPECT_TRUE(d.optionMode[2]->isEnabled());
        EXPECT_TRUE(d.txtboxWidth->isEnabled());
    }
    // A flat graphic opens with the particle controls off.
    EditedEffectFrame.Mode = 0;
    // This destroys the first form, so d must not be used from here on.
    frmEffectGraphic& flat = Open();
    EXPECT_TRUE(flat.optionMode[0]->isChecked());
    EXPECT_FALSE(flat.txtboxParticle[3]->isEnabled());
}

TEST_F(FrmEffectGraphicTest, AColourChoiceOrItsCancelRecomputesTheColourFromButtonAndSlider) {
    frmEffectGraphic& d = Open();
    test::OnModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
        dialog->accept();
    });
    d.buttonParticleColor[1]->click();
    EXPECT_EQ(d.ButtonColor(1), 0x302010);
    // The new colour is joined with the opacity already on slider 1, 0x40.
    EXPECT_EQ(EditedEffectFrame.StartColors[1], int32_t(0x40102030u));

    // Cleared without the dialog knowing, so that a write on cancel becomes visible. The colour is
    // rebuilt from the button's 0xCCBBAA and the slider's 0xFF.
    EditedEffectFrame.EndColors[1] = 0;
    test::OnModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    d.buttonParticleColor[3]->click();
    EXPECT_EQ(d.ButtonColor(3), 0xCCBBAA);
    EXPECT_EQ(EditedEffectFrame.EndColors[1], int32_t(0xFFAABBCCu));
}

TEST_F(FrmEffectGraphicTest, TheSourceImageTakesTheDefaultActionOrThePopUp) {
    frmEffectGraphic& d = Open();
    // Any button but the left one: the pop-up, here dismissed.
    test::SendMouse(d.picImage, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    // ScriptedActionWindows records each pop-up, so the count tells whether a press opened one. It
    // must still be 1 after the left press below.
    EXPECT_EQ(windows_.menus.size(), 1u);
    EXPECT_EQ(EditedEffectFrame.Width, 48);

    // The left button: the configured action, a paste of a 64 x 32 picture.
    GraphicAction = resource_action::Paste;
    GraphicClipboard = EncodeGraphicPicture(test::DistinctBitmap(64, 32, 32).get());
    test::SendMouse(d.picImage, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(windows_.menus.size(), 1u);
    EXPECT_EQ(EditedEffectFrame.Picture.tgKind, calvix::GraphicPicture);
    // The paste brings its own size, which replaces the fixture's 48 x 40 in the frame and in both
    // boxes.
    EXPECT_EQ(EditedEffectFrame.Width, 64);
    EXPECT_EQ(EditedEffectFrame.Height, 32);
    EXPECT_EQ(d.txtboxWidth->text(), QStringLiteral("64"));
    EXPECT_EQ(d.txtboxHeight->text(), QStringLiteral("32"));
    EXPECT_FALSE(d.picImage->pixmap().isNull());
}

TEST_F(FrmEffectGraphicTest, OkCompletesThePendingBoxCancelAndTheCloseBoxRefuse) {
    frmEffectGraphic& d = Open();
    d.txtboxWidth->setFocus();
    // The box is left unfinished: the change alone does not rewrite the text, and click() does not
    // move the focus. OK has to finish the edit itself, turning 0 into the minimum of 1.
    d.txtboxWidth->setText(QStringLiteral("0"));
    d.buttonOK->click();
    EXPECT_TRUE(d.DialogAccepted);
    // The form is owned by the fixture, so its result and its boxes can still be read after it has
    // closed.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.txtboxWidth->text(), QStringLiteral("1"));
    EXPECT_EQ(EditedEffectFrame.Width, 1);

    frmEffectGraphic& c = Open();
    c.buttonCancel->click();
    EXPECT_FALSE(c.DialogAccepted);
    EXPECT_FALSE(c.isVisible());

    frmEffectGraphic& x = Open();
    // Set to true beforehand so that the check proves the close box clears it; starting from false
    // would pass without any work done.
    x.DialogAccepted = true;
    x.close();
    EXPECT_FALSE(x.DialogAccepted);
    EXPECT_FALSE(x.isVisible());
}

// The preview on the editor's device: a 64 x 64 red graphic drawn flat at
// the origin into the 256 x 256 box.
class FrmEffectGraphicPreviewTest : public FrmEffectGraphicTest {
protected:
    void SetUp() override {
        FrmEffectGraphicTest::SetUp();
        test::StartEditorDevice(media_, start_);
        // A fatal assertion in a helper only leaves the helper. Without this check the setup would
        // go on with no device.
        if (HasFatalFailure()) return;
        QImage red(64, 64, QImage::Format_RGB32);
        red.fill(0xFFFF0000u);
        EffectFrame frame;
        frame.Picture = PictureToGraphic(red, false);
        frame.Width = frame.Height = 64;
        // One tile and one frame keep the picture still, so a pixel read at any pass gives the
        // same answer.
        frame.TilesPerRow = frame.TilesPerColumn = frame.FrameCount = 1;
        frame.FrameDuration = 100;
        frame.Mode = EffectWorldQuad;
        EditedEffectFrame = frame;
    }
    void TearDown() override {
        // The textures belong to the device, so they are released before it is stopped.
        DropAllTextures();
        test::StopEditorDevice();
        FrmEffectGraphicTest::TearDown();
    }

    // Runs the dialog in the Top view; each step acts on it some passes
    // after the one before, and the last must end it.
    using Step = std::function<void(frmEffectGraphic&)>;
    // EditEffectGraphic blocks in the dialog's own loop, so the steps are driven by a timer that
    // fires inside it. The locals are captured by reference, which holds because they outlive that
    // call.
    bool Run(std::vector<Step> steps, QWidget* owner = nullptr) {
        size_t next = 0;
        int32_t polls = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<frmEffectGraphic*>(QApplication::activeModalWidget());
            if (!d || next == steps.size()) return;
            d->tabsView->setCurrentIndex(PreviewViewTop);
            // The counter is last in the condition, so it advances only on ticks where the preview
            // runs and a picture has been presented. A step runs on the tenth such tick, which
            // gives earlier edits time to be drawn.
            if (!d->Previewing() || media_.Presented(d->picRender).isNull() || ++polls < 10) return;
            polls = 0;
            // The index moves on before the step's body runs, so a step that ends the dialog or
            // handles events cannot be started twice.
            steps[next++](*d);
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] {
            ADD_FAILURE() << "the preview did not end";
            // Pressing Cancel makes the blocked call return, so a preview that gets stuck becomes
            // a failed test instead of one that hangs.
            if (auto* d = qobject_cast<frmEffectGraphic*>(QApplication::activeModalWidget())) d->buttonCancel->click();
        });
        poll.start();
        deadline.start(10000);
        const bool accepted = EditEffectGraphic(owner, &media_, &windows_);
        // Catches a dialog that ended before all its steps had their turn.
        EXPECT_EQ(next, steps.size());
        return accepted;
    }

    EditorMedia media_;
    QWidget start_;
};

TEST_F(FrmEffectGraphicPreviewTest, ThePreviewDrawsTheFrameAtTheOriginUnscaledAndFollowsEdits) {
    QImage first, narrowed;
    const bool accepted = Run({
        [&](frmEffectGraphic& d) {
            first = media_.Presented(d.picRender);
            // The step only types; the next step looks at the result at least ten ticks later.
            d.txtboxWidth->setText(QStringLiteral("32"));
        },
        [&](frmEffectGraphic& d) {
            narrowed = media_.Presented(d.picRender);
            d.buttonOK->click();
        },
    });
    EXPECT_TRUE(accepted);
    ASSERT_EQ(first.size(), QSize(256, 256));
    // Drops the top byte, so only red, green and blue are compared.
    const auto rgb = [](const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
    // 64 units wide about the centre, one unit a pixel; black around it.
    EXPECT_EQ(rgb(first, 128, 128), 0xFF0000u);
    // The centre is at 128, so 64 units cover about 96 to 160: 100 and 155 fall inside, 90 and 166
    // outside.
    EXPECT_EQ(rgb(first, 100, 100), 0xFF0000u);
    EXPECT_EQ(rgb(first, 155, 155), 0xFF0000u);
    EXPECT_EQ(rgb(first, 90, 128), 0u);
    EXPECT_EQ(rgb(first, 128, 166), 0u);
    EXPECT_EQ(rgb(first, 5, 5), 0u);
    // Narrowed to 32 at the next passes.
    EXPECT_EQ(rgb(narrowed, 128, 128), 0xFF0000u);
    // At 32 wide the graphic covers about 112 to 144, so 150, inside the first picture, is now
    // black.
    EXPECT_EQ(rgb(narrowed, 150, 128), 0u);
    EXPECT_EQ(EditedEffectFrame.Width, 32);
    EXPECT_NE(FindTexture(EditedEffectFrame.Picture.tgTexture), nullptr) << "the texture stays with the graphic";
}

TEST_F(FrmEffectGraphicPreviewTest, CancelAndTheCloseBoxEndThePreviewUnaccepted) {
    EXPECT_FALSE(Run({[](frmEffectGraphic& d) { d.buttonCancel->click(); }}));
    EXPECT_FALSE(Run({[](frmEffectGraphic& d) {
        d.DialogAccepted = true;
        d.close();
        // With a preview running, close() only asks it to end; the window goes once the loop has
        // left. Without a preview it disappears at once, as the earlier close test shows.
        EXPECT_TRUE(d.isVisible()) << "the close waits for the loop";
    }}));
    // reject() is what QDialog calls for the Escape key, so this covers that way out.
    EXPECT_FALSE(Run({[](frmEffectGraphic& d) { d.reject(); }}));
}

TEST_F(FrmEffectGraphicPreviewTest, EndedBeforeItsFirstActivationItRunsNoPreview) {
    frmEffectGraphic d(&media_, nullptr, &windows_);
    d.show();
    // Comes before the events are handled, so the activation, if it still arrives, finds a dialog
    // that has already ended and must not start a preview.
    d.reject();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d.Previewing());
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.DialogAccepted);
}

TEST_F(FrmEffectGraphicPreviewTest, TheOwnerClosedDuringThePreviewEndsItUnaccepted) {
    // Allocated without an owner of its own because deleteLater frees it during the run; a local
    // widget would be destroyed a second time.
    auto* owner = new QWidget;
    QPointer<QWidget> alive = owner;
    EXPECT_FALSE(Run({[owner](frmEffectGraphic&) { owner->deleteLater(); }}, owner));
    // QPointer turns null when its object is destroyed, which shows that the owner really went
    // away and that the run survived it.
    EXPECT_TRUE(alive.isNull());
}

}  // namespace
}  // namespace tk
