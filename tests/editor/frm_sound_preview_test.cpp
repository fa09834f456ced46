// The sound preview window on a loopback device: the sound loops from its
// start, the waveform fills the window, the marker follows the play
// position at 20 ms a pixel for short sounds, the left button seeks, bytes
// no decoder takes open a silent window, and closing stops a drawing.

#include "editor/resources/frm_sound_preview.h"

#include "editor_test_support.h"
#include "engine/session/audio_backend.h"

#include "platform_audio/loopback.h"
#include "platform_audio/sound_fixtures.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace tk {
namespace {

constexpr int Frequency = 8000;

Bytes LoudWav(int seconds) { return testing::SineWav(seconds * Frequency, Frequency, {0.9}); }

class SoundPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseAudio();
        InstallAudioDevice(testing::OpenLoopback(false));
        ASSERT_NE(AudioDevice(), nullptr);
    }
    void TearDown() override { ReleaseAudio(); }

    static void Show(frmViewAudio& view) {
        view.show();
        QCoreApplication::processEvents();
    }
    static void Mouse(frmViewAudio& view, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(x, 10), view.mapToGlobal(QPointF(x, 10)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
};

TEST_F(SoundPreviewTest, TheMarkerFollowsTheLoopingSound) {
    audio::Device& device = *AudioDevice();
    uint32_t channel = 0;
    {
        frmViewAudio view;
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Preview Sound/Music"));
        view.SetSound(LoudWav(3));
        Show(view);
        channel = view.PreviewChannel();
        ASSERT_NE(channel, 0u);
        EXPECT_TRUE(device.IsPlaying(channel));
        EXPECT_TRUE(device.IsLooping(channel));
        // 3 s in 576 pixels: 20 ms a pixel, 150 pixels in all.
        EXPECT_EQ(view.BytesPerPixel(), device.SecondsToBytes(channel, 0.02));
        ASSERT_EQ(view.Waveform().size(), QSize(576, 192));
        EXPECT_EQ(view.DrawingState(), 0);
        EXPECT_NE(view.Waveform().pixelIndex(100, 96), 0);
        EXPECT_EQ(view.Waveform().pixelIndex(200, 96), 0);

        testing::RenderMs(device, 1000);
        view.MoveMarker();
        EXPECT_NEAR(view.MarkerX(), 50.0, 1.0);
        // Past the end the loop starts again from the left.
        testing::RenderMs(device, 2500);
        view.MoveMarker();
        EXPECT_NEAR(view.MarkerX(), 25.0, 1.0);

        Mouse(view, QEvent::MouseButtonPress, 100, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(device.Position(channel), 100 * view.BytesPerPixel());
        Mouse(view, QEvent::MouseMove, 120, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(device.Position(channel), 120 * view.BytesPerPixel());
        Mouse(view, QEvent::MouseMove, 40, Qt::NoButton, Qt::RightButton);
        Mouse(view, QEvent::MouseButtonPress, 40, Qt::RightButton, Qt::RightButton);
        EXPECT_EQ(device.Position(channel), 120 * view.BytesPerPixel());
    }
    // Closed: the channel is freed.
    EXPECT_FALSE(device.IsPlaying(channel));
    EXPECT_EQ(device.Length(channel), -1);
}

TEST_F(SoundPreviewTest, UndecodableBytesOpenASilentWindow) {
    frmViewAudio view;
    view.SetSound(Bytes{'n', 'o', 'p', 'e', '!', '!', '!', '!'});
    Show(view);
    EXPECT_EQ(view.PreviewChannel(), 0u);
    EXPECT_EQ(view.BytesPerPixel(), 0);
    view.MoveMarker();
    Mouse(view, QEvent::MouseButtonPress, 100, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view.MarkerX(), 0.0);
    EXPECT_TRUE(view.Waveform().isNull());
}

TEST_F(SoundPreviewTest, ClosingStopsADrawingInProgress) {
    frmViewAudio view;
    view.SetSound(LoudWav(30));
    view.show();
    // Runs inside the drawing's first handling of events.
    QTimer::singleShot(2, &view, [&view] { view.close(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(view.DrawingState(), 0);
    ASSERT_FALSE(view.Waveform().isNull());
    int drawn = 0;
    while (drawn < 575 && view.Waveform().pixelIndex(drawn + 1, 96) != 0) ++drawn;
    EXPECT_GE(drawn, 1);
    EXPECT_LT(drawn, 400) << "the drawing ran on after the window closed";
    EXPECT_FALSE(view.isVisible());
}

}  // namespace
}  // namespace tk
