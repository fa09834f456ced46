// The game loop's port as StartEngine installs it: the renderer's display
// settings and device, and the music's end for the waiting scripts.

#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/load/world_port.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/music.h"
#include "engine/objects/start_engine.h"
#include "engine/world/game_loop.h"
#include "engine/world/loop_port.h"

#include "platform/gfx/recording.h"
#include "session/session_audio_fixture.h"

#include <gtest/gtest.h>

#include <functional>

#include <vector>

namespace tk {
namespace {

TEST(GameLoopProvider, TheLoopSeesTheDisplayAndTheMusicOfTheSession) {
    SessionGlobals::ResetAll();
    NullHost host;
    EnginePorts ports;
    ports.host = &host;
    StartEngine(ports);
    LoopPort& loop = Loop();

    EXPECT_FALSE(loop.DeviceExists());
    ScreenWidth = 1024;
    EXPECT_EQ(loop.DisplayWidth(), 1024);
    loop.SetDisplaySize(640, 480);
    EXPECT_EQ((std::pair{ScreenWidth, ScreenHeight}), (std::pair{640, 480}));
    DesktopMode.width = 1920;
    EXPECT_EQ(loop.DesktopWidth(), 1920);

    Windowed = false;
    ScreenRefresh = 75;
    EXPECT_EQ(loop.PacingRate(), 75);
    Windowed = true;
    DesktopMode.refreshRate = 0;
    EXPECT_EQ(loop.PacingRate(), 60);

    SoundEnabled = true;
    MusicEnded = false;
    EXPECT_FALSE(loop.MusicOver());
    MusicEnded = true;
    EXPECT_TRUE(loop.MusicOver());
    MusicEnded = false;
    SoundEnabled = false;
    EXPECT_TRUE(loop.MusicOver());

    InstallPorts({});
    SessionGlobals::ResetAll();
}

TEST(GameLoopProvider, TheLoopListsTheShownMapsThroughTheWorld) {
    SessionGlobals::ResetAll();
    struct RecordingWorld : NullWorldPort {
        void RefreshActiveMaps(int32_t scope) override { scopes.push_back(scope); }
        std::vector<int32_t> scopes;
    } world;
    NullHost host;
    EnginePorts ports;
    ports.host = &host;
    ports.world = &world;
    StartEngine(ports);
    Loop().RefreshActiveMaps(3);
    EXPECT_EQ(world.scopes, std::vector<int32_t>{3});
    InstallPorts({});
    SessionGlobals::ResetAll();
}

// A windowed game that freezes while another window has the foreground: the
// loop pauses the audio device's output, and the first pass that runs again
// resumes it. The host hears what the device plays at each pass's pumping of
// events, and the pass tells the platform where the foreground is.
class FrozenGameAudio : public testing::SessionAudioTest {
protected:
    class ListeningHost : public NullHost {
    public:
        void PumpEvents() override { onPump(); }
        std::function<void()> onPump;
    };

    void SetUp() override {
        SessionAudioTest::SetUp();
        media.otherWindowInForeground = [this] { return background; };
        host.onPump = [this] { Pumped(); };
        EnginePorts ports;
        ports.host = &host;
        ports.media = &media;
        StartEngine(ports);
        PlayingFlag = true;
        GameSettings.FreezeWhenInactive = -1;
        Windowed = true;
        ScreenWidth = 64, ScreenHeight = 32;
        gfx::PresentParameters p;
        p.backBufferWidth = 64, p.backBufferHeight = 32, p.windowed = 1;
        RenderDevice = std::make_unique<gfx::RecordingDevice>(p);
        const int32_t tone = LoadedSound(SoundSample, testing::SineWav(88200, 44100, {0.5}), "tone", 1);
        Device().Play(Device().SampleGetChannel(HandleOf(tone)), true);
    }
    void TearDown() override {
        RenderDevice.reset();
        QuitRequest = false;
        SessionAudioTest::TearDown();
    }

    // Pass n (from 1) hears the device, then puts the foreground where
    // script[n - 1] says; past the script the loop ends.
    void Pumped() {
        heard.push_back(Loudness(30) > 0.1);
        if (heard.size() > script.size()) {
            QuitRequest = true;
            return;
        }
        background = script[heard.size() - 1];
    }

    ListeningHost host;
    MediaPlatform media;
    bool background = false;
    std::vector<bool> script;
    std::vector<bool> heard;
};

TEST_F(FrozenGameAudio, AFrozenGameIsSilentUntilItRunsAgain) {
    script = {true, true, false};
    RunGameLoop();
    EXPECT_FALSE(LoopFailed);
    // Playing, frozen for two passes, then playing again.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false, true}));
}

TEST_F(FrozenGameAudio, AGameThatDoesNotFreezeKeepsPlaying) {
    GameSettings.FreezeWhenInactive = 0;
    script = {true, true};
    RunGameLoop();
    EXPECT_EQ(heard, (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace tk
