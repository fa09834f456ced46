// Whole play sessions on the player's test game, with the player's own
// start-up: the run log of a session from its start to its teardown, a
// saved game that cannot be read, a broken game state, the close box, and
// every port the start-up installs answering through its caller.

#include "player/frm_main.h"
#include "player/player_host.h"
#include "player/player_start.h"
#include "player/sdl_media.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/input/input_devices.h"
#include "engine/io/data_package.h"
#include "engine/base/clock.h"
#include "engine/io/game_files.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/session/user_settings.h"
#include "engine/world/loop_port.h"
#include "platform/input/sdl_input.h"
#include "support/player_package.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <SDL.h>

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::BuildPlayerPackage;
using testing::PlayerGameState;
using testing::PlayerPackage;
using testing::PlayerPackageOptions;

class PlayerSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(StartSdl(error)) << error.toStdString();
        SessionGlobals::ResetAll();
        missing = StartPlayerEngine();
        ThePlayerHost().display = [this](const PlayerMessageBox& box) {
            boxes.push_back(box);
            logOpenAtBox.push_back(IsLogOpen());
        };
    }
    void TearDown() override {
        ThePlayerHost().display = ShowPlayerMessageBox;
        ReleaseAudio();
        SessionGlobals::ResetAll();
        InstallPorts({});
    }

    // What the start menu does before it starts a session: the game's
    // folders, its package, the display settings and the media devices.
    void OpenGame(const PlayerPackageOptions& options = {}) {
        game = BuildPlayerPackage(options);
        GameFolder = game->folder;
        GameName = options.gameName;
        GameUserFolder = QDir(game->root.path()).filePath(QStringLiteral("user"));
        ASSERT_EQ(LoadDataPackage(game->package), 0);
        Windowed = true;
        ScreenWidth = DesignWidth = 640;
        ScreenHeight = DesignHeight = 480;
        ASSERT_EQ(CreateDirectX(), 0);
        ASSERT_EQ(CreateDirectInput(), 0);
        ASSERT_EQ(CreateDirect3D(), 0);
        StartAudio();
    }

    QStringList RunLog() const {
        QFile file(QDir(GameUserFolder).filePath(RunLogName));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        return lines;
    }

    // Runs one session; probe (when given) runs once while the game loop
    // pumps the window's events.
    void Play(QString& saveFile, const std::function<void()>& probe = {}) {
        QTimer timer;
        bool probed = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (probed || !probe || RenderDevice == nullptr || LoopPhase != QStringLiteral("Intro")) return;
            probed = true;
            probe();
        });
        timer.start(0);
        frmMain window;
        window.unloaded = [this] { ++unloads; };
        window.start(saveFile);
        timer.stop();
        if (probe) {
            EXPECT_TRUE(probed) << "the game loop never pumped the window's events";
        }
    }

    std::vector<QString> missing;
    std::unique_ptr<PlayerPackage> game;
    std::vector<PlayerMessageBox> boxes;
    std::vector<bool> logOpenAtBox;
    int unloads = 0;
};

TEST_F(PlayerSessionTest, TheStartUpLeavesNoPortAtItsNullForm) {
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(MissingPorts().empty());
    EXPECT_EQ(CurrentHost, HostProgram::Player);
    EXPECT_EQ(&Host(), static_cast<HostPort*>(&ThePlayerHost()));
}

TEST_F(PlayerSessionTest, OneSessionWritesTheRunLogFromStartToTeardown) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    QString save;
    Play(save);
    const QStringList log = RunLog();
    for (const QString& line : log) std::printf("LOG: %s\n", line.toUtf8().constData());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(PlayingFlag);
    EXPECT_FALSE(IsLogOpen());
}

// The lines of the teardown after a game, in order, at the end of the log.
const QStringList TeardownLines = {
    "Terminating all resources.", "Terminating data.", "Terminating DirectX.", "Fixing window.",
    "Unloading.",                 "Unloading window finally.", "Closing log.",
};

QStringList Tail(const QStringList& log, qsizetype count) { return log.mid(std::max<qsizetype>(0, log.size() - count)); }

TEST_F(PlayerSessionTest, ASavedGameThatCannotBeReadTearsDownThenSaysSo) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    QString save = QDir(GameUserFolder).filePath(QStringLiteral("SAVE0.qSV"));
    Play(save);
    EXPECT_TRUE(save.isEmpty());
    const QStringList log = RunLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Starting game.")));
    EXPECT_EQ(Tail(log, TeardownLines.size()), TeardownLines);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Game file does not exist or couldn't be read properly."));
    EXPECT_EQ(boxes[0].caption, PlayerTitle);
    EXPECT_EQ(boxes[0].icon, MessageIcon::None);
    // After the log is closed and the window unloaded: over the start menu.
    EXPECT_EQ(boxes[0].parent, nullptr);
    EXPECT_FALSE(logOpenAtBox[0]);
    EXPECT_EQ(unloads, 1);
}

TEST_F(PlayerSessionTest, ABrokenGameStateShowsStateErrorAndGoesBack) {
    PlayerPackageOptions options;
    options.gameState = PlayerGameState::Broken;
    ASSERT_NO_FATAL_FAILURE(OpenGame(options));
    QString save;
    Play(save);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("State Error"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Cannot load game information from file:\r\nINTRO.qst"));
    EXPECT_NE(boxes[0].parent, nullptr);
    const QStringList log = RunLog();
    EXPECT_FALSE(log.contains(QStringLiteral("Loading remaining resources.")));
    EXPECT_FALSE(log.contains(QStringLiteral("Starting game.")));
    EXPECT_EQ(Tail(log, TeardownLines.size()), TeardownLines);
    EXPECT_EQ(unloads, 1);
}

TEST_F(PlayerSessionTest, TheCloseBoxEndsTheSessionThroughTheLoop) {
    constexpr int32_t Pause = 20000;
    PlayerPackageOptions options;
    options.quitAfterMilliseconds = Pause;
    ASSERT_NO_FATAL_FAILURE(OpenGame(options));
    const int32_t started = TickCount();
    QString save;
    Play(save, [] {
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(ThePlayerHost().GameWindow()->Window());
        SDL_PushEvent(&close);
    });
    // Ended by the close box, long before the game's own quit.
    EXPECT_LT(TickCount() - started, Pause);
    const QStringList log = RunLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Ending game loop.")));
    EXPECT_EQ(Tail(log, TeardownLines.size()), TeardownLines);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(unloads, 1);
}

// Each port the start-up installs, asked through the code that calls it
// while the game runs.
TEST_F(PlayerSessionTest, EveryInstalledPortAnswersThroughItsCaller) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    // The media platform made the Direct3D object and the SDL input layer.
    EXPECT_NE(Direct3D, nullptr);
    EXPECT_NE(dynamic_cast<input::SdlInput*>(DirectInput.get()), nullptr);
    EXPECT_NE(dynamic_cast<PackageFileSource*>(&GameFiles()), nullptr);
    AllowFullscreenChange = true;
    struct Seen {
        bool clientArea = false, foreground = true, fullscreenChange = false, library = false, logo = false;
        int32_t width = 0, height = 0;
        bool windowedBefore = false, fullScreenPrepared = false, windowedAgain = false;
        std::vector<QString> missing{QStringLiteral("not asked")};
    } seen;
    QString save;
    Play(save, [&seen] {
        LoopPort& loop = Loop();
        bool minimised = true;
        seen.clientArea = loop.ClientArea(seen.width, seen.height, minimised) && !minimised;
        seen.foreground = loop.OtherWindowInForeground();
        seen.fullscreenChange = loop.FullscreenChangeAllowed();
        seen.library = LibraryGraphicsStarted;
        seen.logo = LogoTexture != nullptr;
        seen.windowedBefore = Windowed;
        loop.PrepareDisplayMode(true);
        seen.fullScreenPrepared = !Windowed && PresentParameters.windowed == 0 &&
                                  PresentParameters.backBufferWidth == uint32_t(ScreenWidth);
        loop.PrepareDisplayMode(false);
        seen.windowedAgain = Windowed && PresentParameters.windowed == 1 && loop.ResetDevice();
        seen.missing = MissingPorts();
    });
    EXPECT_TRUE(seen.clientArea);
    EXPECT_EQ(seen.width, 640);
    EXPECT_EQ(seen.height, 480);
    EXPECT_FALSE(seen.foreground);
    EXPECT_TRUE(seen.fullscreenChange);
    EXPECT_TRUE(seen.library);
    EXPECT_TRUE(seen.logo);
    EXPECT_TRUE(seen.windowedBefore);
    EXPECT_TRUE(seen.fullScreenPrepared);
    EXPECT_TRUE(seen.windowedAgain);
    EXPECT_TRUE(seen.missing.empty());
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace tk
