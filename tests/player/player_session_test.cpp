// Whole play sessions on the player's test game, with the player's own
// start-up: the run log of a session from its start to its teardown, a
// saved game that cannot be read, a broken game state, the close box,
// every port the start-up installs answering through its caller, and the
// title interface's text laid out in its font in a new game and in a game
// loaded from a save.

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
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/session/user_settings.h"
#include "engine/model/script_state.h"
#include "engine/script/executor.h"
#include "engine/script/value_ops.h"
#include "engine/world/editor_views.h"
#include "engine/world/loop_port.h"
#include "platform/input/sdl_input.h"
#include "support/player_package.h"
#include "support/script_nesting_probe.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <SDL.h>

#include <gtest/gtest.h>

#include <typeinfo>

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

    // When a probe runs: the first time the window's events are pumped once
    // the devices exist (while the game loads), or once the game loop runs.
    enum class ProbeAt { Loading, Loop };

    // Runs one session; probe (when given) runs once, as at says.
    void Play(QString& saveFile, const std::function<void()>& probe = {}, ProbeAt at = ProbeAt::Loop) {
        QTimer timer;
        bool probed = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (probed || !probe || RenderDevice == nullptr) return;
            if (at == ProbeAt::Loop && LoopPhase != QStringLiteral("Intro")) return;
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
    // The views of a program without editing aids, installed as such.
    EXPECT_EQ(typeid(Views()), typeid(NullEditorViews));
}

// The lines of the teardown after a game, in order, at the end of the log.
const QStringList TeardownLines = {
    "Terminating all resources.", "Terminating data.", "Terminating DirectX.", "Fixing window.",
    "Unloading.",                 "Unloading window finally.", "Closing log.",
};

// The game window's close box, as the window system reports it.
void PressCloseBox() {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(ThePlayerHost().GameWindow()->Window());
    SDL_PushEvent(&close);
}

// A log as one text, one line each, for readable failures.
std::string Lines(const QStringList& log) { return log.join(QStringLiteral("\n")).toStdString(); }

QStringList Tail(const QStringList& log, qsizetype count) { return log.mid(std::max<qsizetype>(0, log.size() - count)); }

// "Loading sprite set 0..." to "... 11...": each pass over the sprite sets.
QStringList SpriteSetLines() {
    QStringList lines;
    for (int set = 0; set < 12; ++set) lines << QStringLiteral("Loading sprite set %1...").arg(set);
    return lines;
}

// The run log of a new game on the test game, from the devices opened to
// the log closed.
QStringList NewGameLog() {
    return QStringList{
               // The devices.
               "Preparing keyboard input.", "Preparing mouse input.", "Preparing joystick input.", "Prepare device.",
               "Finding best windowed format.", "Found format 75.", "Loading D3DX.", "Loading generic logo.",
               "Initializing GraphicsQel.", "Setting up shaders.", "AssembleShader succeeded on pixel and vertex.",
               "Creating shaders.", "Vertex shader created.", "Pixel shader created.",
               // The game information.
               "Initializing symbols.", "Initializing data.", "Loading font sets.", "Loading font resources.",
               "Initializing resources: 1.", "Starting game...", "Initializing screen.", "Loading effect sets.",
               "Loading sound sets...", "Loading effect sets...", "Loading effect resources.",
               "Initializing resources: 4.", "Starting game...", "Loading data packages...", "Loading state.",
               "Initializing message boxes for first time.", "Finished initializing message boxes.",
               "Initializing Calvix.", "Finished starting game.",
               // The resource sets and the interfaces.
               "Loading actor templates...", "Loading tile-sets 0...", "Loading tile-sets 1...",
               "Loading tile-sets 2..."} +
           SpriteSetLines() +
           QStringList{"Loading door sets...", "Loading item sets...", "Loading input sets...",
                       "Loading custom events...", "Loading all interfaces.",
                       // The rest of the resources.
                       "Loading remaining resources.", "Initializing resources: 131007.",
                       "Loading icon statistics...", "Loading icon equipment..."} +
           SpriteSetLines() +
           QStringList{"Loading system textures...", "Starting game...", "Updating DirectX.",
                       // The new game on its start map.
                       "Loading map: Start.", "Generating terraformation, please wait...",
                       "Generating lighting, please wait...",
                       // The game, then the teardown.
                       "Starting game.", "Starting game loop.", "Ending game loop.", "Terminating all resources.",
                       "Terminating data.", "Terminating DirectX.", "Fixing window.", "Unloading.",
                       "Unloading window finally.", "Closing log."};
}

TEST_F(PlayerSessionTest, OneSessionWritesTheRunLogFromStartToTeardown) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    QString save;
    Play(save);
    EXPECT_EQ(Lines(RunLog()), Lines(NewGameLog()));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(PlayingFlag);
    EXPECT_FALSE(IsLogOpen());
}

// A new game, then (as after the start menu) a second session on a saved
// game that is not there: the same log without the new game's start, and
// the box once the log is closed.
TEST_F(PlayerSessionTest, ASavedGameThatCannotBeReadTearsDownThenSaysSo) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    QString newGame;
    Play(newGame);
    ASSERT_TRUE(boxes.empty());
    const QString path = QDir(GameUserFolder).filePath(QStringLiteral("SAVE0.qSV"));
    QString save = path;
    Play(save);
    EXPECT_TRUE(save.isEmpty());
    // The saved game's load in place of the new game's start.
    QStringList expected = NewGameLog();
    const qsizetype start = expected.indexOf(QStringLiteral("Updating DirectX.")) + 1;
    expected.erase(expected.begin() + start, expected.begin() + expected.indexOf(QStringLiteral("Starting game.")));
    expected.insert(start, QStringLiteral("Loading game, please wait..."));
    expected.insert(start, QStringLiteral("Loading game from \"%1\".").arg(path));
    EXPECT_EQ(Lines(RunLog()), Lines(expected));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Game file does not exist or couldn't be read properly."));
    EXPECT_EQ(boxes[0].caption, PlayerTitle);
    EXPECT_EQ(boxes[0].icon, MessageIcon::None);
    // After the log is closed and the window unloaded: over the start menu.
    EXPECT_EQ(boxes[0].parent, nullptr);
    EXPECT_FALSE(logOpenAtBox[0]);
    EXPECT_EQ(unloads, 2);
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
    EXPECT_EQ(Lines(Tail(log, TeardownLines.size())), Lines(TeardownLines));
    EXPECT_EQ(unloads, 1);
}

TEST_F(PlayerSessionTest, TheCloseBoxEndsTheSessionThroughTheLoop) {
    constexpr int32_t Pause = 20000;
    PlayerPackageOptions options;
    options.quitAfterMilliseconds = Pause;
    ASSERT_NO_FATAL_FAILURE(OpenGame(options));
    const int32_t started = TickCount();
    QString save;
    Play(save, PressCloseBox);
    // Ended by the close box, long before the game's own quit.
    EXPECT_LT(TickCount() - started, Pause);
    const QStringList log = RunLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Ending game loop.")));
    EXPECT_EQ(Lines(Tail(log, TeardownLines.size())), Lines(TeardownLines));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(unloads, 1);
}

// Closed while the game loads: the loader that runs stops, and the session
// tears down without a word.
TEST_F(PlayerSessionTest, TheCloseBoxDuringLoadingTearsDownQuietly) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    QString save;
    Play(save, PressCloseBox, ProbeAt::Loading);
    const QStringList log = RunLog();
    EXPECT_FALSE(log.contains(QStringLiteral("Starting game.")));
    EXPECT_EQ(Lines(Tail(log, TeardownLines.size())), Lines(TeardownLines));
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

// What the probe saw of the title interface and its one field.
struct TitleSeen {
    bool found = false;
    uint8_t shown = 0;
    InterfaceField caption;
    int32_t lineHeight = 0;
};

// The title interface as the game shows it now.
TitleSeen SeeTitle() {
    TitleSeen seen;
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m) {
        if (!Maps[m].IsInterface || Maps[m].Name != testing::PlayerTitleName || Maps[m].Fields.size() != 1) continue;
        seen.found = true;
        seen.shown = Maps[m].Shown;
        seen.caption = Maps[m].Fields[0];
    }
    if (Fonts.UpperBound() >= 0) seen.lineHeight = Fonts[0].LineHeight;
    return seen;
}

// The text's glyphs in the test font (code - 32) with a line break at each
// of the given positions (the blanks the wrap broke at).
std::vector<int16_t> GlyphsOf(const QString& text, const std::vector<qsizetype>& breaks) {
    std::vector<int16_t> glyphs;
    for (const QChar c : text) glyphs.push_back(int16_t(c.unicode() - 32));
    for (const qsizetype at : breaks) glyphs[size_t(at)] = 234;
    return glyphs;
}

// The fixture's 16-pixel glyphs in a field 100 pixels wide: "Press " fills
// 96 pixels, so each later word starts a line of its own.
const QString TitleText = QStringLiteral("Press Space to begin");

TEST_F(PlayerSessionTest, ANewGameShowsTheTitleInterfaceTextInItsFont) {
    PlayerPackageOptions options;
    options.titleText = TitleText;
    options.quitAfterMilliseconds = 20000;
    ASSERT_NO_FATAL_FAILURE(OpenGame(options));
    TitleSeen seen;
    QString save;
    Play(save, [&seen] {
        seen = SeeTitle();
        PressCloseBox();
    });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.shown, 1);
    const InterfaceField& caption = seen.caption;
    EXPECT_EQ(caption.FontIndex, 0);
    ASSERT_EQ(seen.lineHeight, 16);
    EXPECT_EQ(caption.GlyphLines, GlyphsOf(TitleText, {5, 11, 14}));
    EXPECT_EQ(caption.LineCount, 4);
    EXPECT_EQ(caption.FittedHeight, 4 * 16);
    // The anchoring starts from the fitted height, not the stored 20.
    EXPECT_EQ(caption.LoadHeight, 4 * 16);
    EXPECT_EQ(caption.Width, 100);
    EXPECT_TRUE(boxes.empty());
}

// The start script changes the caption and saves; the saved game, loaded as
// the start menu loads it, shows the saved text though no value changes.
TEST_F(PlayerSessionTest, ALoadedGameShowsAnUnchangedTextInItsFont) {
    PlayerPackageOptions options;
    options.titleText = TitleText;
    options.startScript = QStringLiteral("SET Field(\"Caption\").Value = \"Crystals: 7\"|Main.SaveTo(0)|Pause(50)|Quit");
    ASSERT_NO_FATAL_FAILURE(OpenGame(options));
    QString newGame;
    Play(newGame);
    ASSERT_TRUE(boxes.empty());
    const QString path = QDir(GameUserFolder).filePath(QStringLiteral("SAVE0.qSV"));
    ASSERT_TRUE(QFile::exists(path));
    TitleSeen seen;
    QString save = path;
    Play(save, [&seen] {
        seen = SeeTitle();
        PressCloseBox();
    });
    ASSERT_TRUE(seen.found);
    const InterfaceField& caption = seen.caption;
    EXPECT_EQ(caption.Value, Variant(QStringLiteral("Crystals: 7")));
    EXPECT_EQ(caption.FontIndex, 0);
    ASSERT_EQ(seen.lineHeight, 16);
    // "Crystals: " alone is wider than the field and keeps its line.
    EXPECT_EQ(caption.GlyphLines, GlyphsOf(QStringLiteral("Crystals: 7"), {9}));
    EXPECT_EQ(caption.LineCount, 2);
    EXPECT_EQ(caption.FittedHeight, 2 * 16);
    // Kept from the save: the title text's height at its first load.
    EXPECT_EQ(caption.LoadHeight, 4 * 16);
    EXPECT_TRUE(boxes.empty());
}

// A start script that evaluates its own text without end: the nesting bound
// ends it with one script error, reported in ERROR.LOG from each level out,
// and the game plays on: its loop runs, a later script evaluates text again,
// and the session ends through the loop as usual.
TEST_F(PlayerSessionTest, AScriptThatEvaluatesItselfFailsAndTheGamePlaysOn) {
    PlayerPackageOptions options;
    options.startScript = testing::SelfEvaluatingScript;
    ASSERT_NO_FATAL_FAILURE(OpenGame(options));
    testing::NestingSeen seen;
    QString save;
    Play(save, [&seen] {
        seen = testing::SeeNesting();
        QuitRequest = true;
    });
    testing::ExpectOneNestingErrorAndTheGameGoingOn(seen);
    const QStringList log = RunLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Ending game loop.")));
    EXPECT_EQ(Lines(Tail(log, TeardownLines.size())), Lines(TeardownLines));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(unloads, 1);
}

}  // namespace
}  // namespace tk
