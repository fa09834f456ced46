// The scripted walk-through: its driver on the player's test game (keys
// reaching the game's input states, the walk's own clock, a step that times
// out, a session that ends early, an empty save slot), and the demo played
// through from the start menu.

#include "examples/demo/walkthrough.h"

#include "examples/demo/demo_layout.h"
#include "examples/demo/demo_project.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/input/input_devices.h"
#include "engine/model/game_state.h"
#include "engine/session/audio_backend.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/globals.h"
#include "engine/world/frame_update.h"
#include "platform/input/key_codes.h"
#include "player/frm_start.h"
#include "player/frm_start_load.h"
#include "player/player_host.h"
#include "player/player_start.h"
#include "support/player_package.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk::demo {
namespace {

using testing::BuildPlayerPackage;
using testing::PlayerPackage;
using testing::PlayerPackageOptions;

// The player's start-up and its start menu on a game, as the walk-through
// program makes them; everything is put back afterwards.
class WalkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's user folder (its saved games) is the test's own.
        ASSERT_TRUE(dataHome.isValid());
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        QString error;
        ASSERT_TRUE(StartSdl(error)) << error.toStdString();
        SessionGlobals::ResetAll();
        ASSERT_TRUE(StartPlayerEngine().empty());
        run.quit = [] {};
        run.openUrl = [](const QUrl&) { return false; };
    }
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<frmStart*>(window) || qobject_cast<frmStartLoad*>(window)) delete window;
        ReleaseAudio();
        SessionGlobals::ResetAll();
        InstallPorts({});
        qputenv("XDG_DATA_HOME", oldDataHome);
    }

    void OpenMenu(const QString& package) {
        ASSERT_TRUE(frmStart::Initialize(run, package));
        ASSERT_NE(frmStart::ShowMenu(run), nullptr);
    }

    QTemporaryDir dataHome{QDir::homePath() + QStringLiteral("/data-XXXXXX")};
    QByteArray oldDataHome;
    StartMenuRun run;
};

// The driver on the player's test game, whose start script pauses, then
// quits.
class WalkDriverTest : public WalkFixture {
protected:
    void OpenGame(int32_t quitAfterMilliseconds) {
        PlayerPackageOptions options;
        options.quitAfterMilliseconds = quitAfterMilliseconds;
        game = BuildPlayerPackage(options);
        ASSERT_NO_FATAL_FAILURE(OpenMenu(game->package));
    }

    std::unique_ptr<PlayerPackage> game;
};

constexpr int32_t LongPause = 600000;

bool KeyIsDown(uint8_t code) { return (KeyStates[code] & 0x80) != 0; }

WalkStep NewGame() {
    WalkStep step;
    step.name = QStringLiteral("new game");
    step.action = StepAction::NewGame;
    return step;
}

WalkStep CloseBox() {
    WalkStep step;
    step.name = QStringLiteral("close");
    step.action = StepAction::CloseBox;
    return step;
}

WalkStep Play(const QString& name, std::vector<KeyFrame> keys, KeyFrame hold, std::function<bool()> condition,
              int32_t frameLimit = 20) {
    WalkStep step;
    step.name = name;
    step.keys = std::move(keys);
    step.hold = std::move(hold);
    step.condition = std::move(condition);
    step.waitsFor = name;
    step.frameLimit = frameLimit;
    return step;
}

TEST_F(WalkDriverTest, KeysReachTheGameAsTheKeyboardReportsThem) {
    ASSERT_NO_FATAL_FAILURE(OpenGame(LongPause));
    int32_t elapsed = 0;
    std::vector<WalkStep> steps{
        NewGame(),
        // Held until the game's own keyboard state shows it.
        Play(QStringLiteral("right held"), {}, {input::KeyRight}, [] { return KeyIsDown(input::KeyRight); }),
        // Down for one frame, up the next, while right stays held.
        Play(QStringLiteral("space tapped"), {{input::KeySpace, input::KeyRight}, {input::KeyRight}},
             {input::KeyRight},
             [] {
                 return !KeyIsDown(input::KeySpace) && (PreviousKeyStates[input::KeySpace] & 0x80) != 0 &&
                        KeyIsDown(input::KeyRight);
             }),
        Play(QStringLiteral("right let go"), {}, {}, [&elapsed] {
            elapsed = FrameElapsed;
            return !KeyIsDown(input::KeyRight);
        }),
        CloseBox(),
    };
    WalkOptions options;
    options.frameMilliseconds = 25;
    const WalkResult result = RunWalk(run, steps, options);
    ASSERT_TRUE(result.passed) << result.lines.back().toStdString();
    ASSERT_EQ(result.lines.size(), steps.size());
    EXPECT_EQ(result.lines[0], QStringLiteral("ok    new game"));
    EXPECT_TRUE(result.lines[2].startsWith(QStringLiteral("ok    space tapped: "))) << result.lines[2].toStdString();
    EXPECT_EQ(result.lines[4], QStringLiteral("ok    close"));
    // The game's time moved by the walk's frames alone.
    EXPECT_EQ(elapsed, 25);
    // Back at the start menu, with no key left held.
    EXPECT_NE(run.menu, nullptr);
    EXPECT_FALSE(KeyIsDown(input::KeyRight));
}

// What the walk reports and where it stops, for each way a step fails.
TEST_F(WalkDriverTest, AFailedStepSaysWhatItWaitedForAndEndsTheWalk) {
    struct Case {
        const char* name;
        int32_t quitAfter;
        WalkStep step;
        QString line;
    };
    WalkStep never = Play(QStringLiteral("wait"), {}, {}, [] { return false; }, 5);
    never.waitsFor = QStringLiteral("the sky to fall");
    WalkStep early = never;
    early.frameLimit = 100000;
    WalkStep load;
    load.name = QStringLiteral("load");
    load.action = StepAction::LoadGame;
    load.slot = 2;
    const Case cases[] = {
        {"timed out", LongPause, never, QStringLiteral("FAIL  wait: timed out after 5 frames waiting for the sky to fall")},
        {"the game quit", 50, early, QStringLiteral("FAIL  wait: the session ended while waiting for the sky to fall")},
        {"an empty slot", LongPause, load, QStringLiteral("FAIL  load: slot 3 holds no saved game")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenGame(c.quitAfter));
        std::vector<WalkStep> steps{c.step, CloseBox()};
        if (c.step.action == StepAction::Play) steps.insert(steps.begin(), NewGame());
        std::vector<QString> printed;
        WalkOptions options;
        options.print = [&printed](const QString& line) { printed.push_back(line); };
        const WalkResult result = RunWalk(run, steps, options);
        EXPECT_FALSE(result.passed);
        ASSERT_FALSE(result.lines.empty());
        EXPECT_EQ(result.lines.back(), c.line);
        EXPECT_EQ(printed, result.lines);
        // The close box is never reached; the menu is back.
        EXPECT_EQ(result.lines.size(), steps.size() - 1);
        EXPECT_NE(run.menu, nullptr);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<frmStart*>(window) || qobject_cast<frmStartLoad*>(window)) delete window;
    }
}

// The whole demo from the start menu: each step's condition on the world
// holds within its frames (the second map reached, the replies, the item
// and the log line, the saved game loaded where it was saved), and the lines
// say what the world showed.
TEST_F(WalkFixture, TheDemoPlaysThroughFromNewGameToTheLoadedSave) {
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    const DemoProject project = BuildDemoProject(output.path());
    ASSERT_NO_FATAL_FAILURE(OpenMenu(project.paths.package));
    const std::vector<WalkStep> steps = DemoWalk();
    const WalkResult result = RunWalk(run, steps);
    QString lines;
    for (const QString& line : result.lines) lines += line + QLatin1Char('\n');
    ASSERT_TRUE(result.passed) << lines.toStdString();
    EXPECT_EQ(result.lines.size(), steps.size());
    EXPECT_TRUE(QFileInfo(SlotFilePath(SaveSlot)).isFile());
    // Each reply came after its own choice.
    const auto reply = [&lines](const QString& choice, const QString& text) {
        return lines.contains(QStringLiteral("choose \"%1\"").arg(choice)) &&
               lines.indexOf(text) > lines.indexOf(QStringLiteral("choose \"%1\"").arg(choice));
    };
    EXPECT_TRUE(reply(ChoiceYes, ReplyYes)) << lines.toStdString();
    EXPECT_TRUE(reply(ChoiceNo, ReplyNo)) << lines.toStdString();
    EXPECT_FALSE(lines.contains(ReplyNo) && lines.indexOf(ReplyNo) < lines.indexOf(ChoiceNo)) << lines.toStdString();
}

}  // namespace
}  // namespace tk::demo
