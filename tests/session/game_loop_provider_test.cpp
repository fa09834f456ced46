// The game loop's port as StartEngine installs it: the renderer's display
// settings and device, and the music's end for the waiting scripts.

#include "engine/hooks/host_port.h"
#include "engine/load/world_port.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/music.h"
#include "engine/objects/start_engine.h"
#include "engine/world/loop_port.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

TEST(GameLoopProvider, TheLoopSeesTheDisplayAndTheMusicOfTheSession) {
    SessionGlobals::ResetAll();
    HostPort host;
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
    HostPort host;
    EnginePorts ports;
    ports.host = &host;
    ports.world = &world;
    StartEngine(ports);
    Loop().RefreshActiveMaps(3);
    EXPECT_EQ(world.scopes, std::vector<int32_t>{3});
    InstallPorts({});
    SessionGlobals::ResetAll();
}

}  // namespace
}  // namespace tk
