// Whole test runs on a project folder, in-process: the start window's
// automatic run of a map test with its crash flag, run log and control
// list, a loop that fails, a game state that cannot be read, and the start
// menu of TestMode 0 running a session per Start.

#include "testplay_fixture.h"

#include "engine/base/error.h"
#include "engine/model/game_state.h"
#include "engine/model/message_log.h"
#include "engine/world/game_loop.h"
#include "engine/world/update_systems.h"

#include <QDirIterator>
#include <QTextBrowser>

#include <set>

namespace tk {
namespace {

using testing::TestPlayProjectOptions;
using testing::TestPlayTest;

const QString MapTestLine = QStringLiteral("/maptest 128 128 0 test~Start /test %1");

// The names of the folder's files.
std::set<QString> FileNames(const QString& folder) {
    std::set<QString> names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) names.insert(QFileInfo(it.next()).fileName());
    return names;
}

// The lines of the wanted list appear in the log in this order.
bool InOrder(const QStringList& log, const QStringList& wanted) {
    qsizetype at = 0;
    for (const QString& line : wanted) {
        at = log.indexOf(line, at);
        if (at < 0) return false;
        ++at;
    }
    return true;
}

std::string Lines(const QStringList& log) { return log.join(QStringLiteral("\n")).toStdString(); }

// The teardown of a test session, from the end of the data on.
const QStringList TestTeardownLines = {
    "Terminating data.", "Terminating DirectX.", "Fixing window.", "Unloading.", "Destroying debug window.",
    "Unloading window finally.", "Closing log.",
};

TEST_F(TestPlayTest, AMapTestPlaysOneSessionUnseenAndClearsTheCrashFlag) {
    ASSERT_NO_FATAL_FAILURE(Open(MapTestLine));
    const std::set<QString> before = FileNames(project->folder);
    struct Seen {
        int menusShown = -1;
        bool webPanel = true;
    } seen;
    duringSession = [&seen] {
        seen.menusShown = 0;
        seen.webPanel = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<frmStart*>(window);
            if (menu == nullptr) continue;
            if (menu->isVisible()) ++seen.menusShown;
            if (menu->web != nullptr || menu->findChild<QTextBrowser*>() != nullptr) seen.webPanel = true;
        }
    };
    int activations = 0;
    run.activating = [&activations, activating = run.activating] {
        ++activations;
        return activating();
    };
    EXPECT_EQ(frmStart::ShowMenu(run), nullptr);

    EXPECT_EQ(activations, 1);
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(flagsWhilePlaying, std::vector<QString>{QStringLiteral("-1")});
    EXPECT_EQ(CrashFlag(), QStringLiteral("0"));
    EXPECT_EQ(watch.shown, 0);
    EXPECT_FALSE(menuDuringSession);
    EXPECT_EQ(seen.menusShown, 0);
    EXPECT_FALSE(seen.webPanel);
    // Quit released the media devices and ended the program.
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(Direct3D);
    EXPECT_FALSE(run.menu);
    EXPECT_TRUE(boxes.empty());
    // The project gained its settings file with the flag, and lost nothing.
    std::set<QString> after = before;
    after.insert(QStringLiteral("SETTINGS.INI"));
    EXPECT_EQ(FileNames(project->folder), after);

    const QStringList log = RunLog();
    EXPECT_TRUE(InOrder(log, {"Using default 640x480 (windowed) testing resolution.", "Loading remaining resources.",
                              "Updating DirectX.", "Loading map: test~Start.", "Starting game.",
                              "Terminating all resources."}))
        << Lines(log);
    EXPECT_EQ(log.mid(log.size() - TestTeardownLines.size()), TestTeardownLines) << Lines(log);
    EXPECT_FALSE(log.contains(QStringLiteral("Restarting starting window.")));
}

TEST_F(TestPlayTest, TheControlListFollowsTheEditorsOption) {
    InputControl jump;
    jump.Name = QStringLiteral("Jump");
    // A combination's press bit does not change the key's name.
    jump.Bindings[0] = {{2, 1}, {2 | 512, 28}, {4, 0}};
    jump.Bindings[1] = {{2, 57}};
    InputControl other;
    other.Name = QStringLiteral("Other player's");
    other.Bindings[1] = {{8, 0}};
    InputControl fire;
    fire.Name = QStringLiteral("Fire");
    fire.Bindings[0] = {{8, 3}};
    TestPlayProjectOptions options;
    options.controls = {jump, other, fire};
    // Long enough for the loop to run.
    options.testScript = QStringLiteral("Pause(50)|Quit");
    const QStringList list = {"Keys (will not normally display):", "Jump: Esc, Enter, Left Click", "Fire: Button 4"};
    const struct {
        const char* option;
        QStringList lines;
    } cases[] = {{nullptr, list}, {"1", list}, {"0", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "no option");
        TearDown();
        SetUp();
        if (c.option) {
            ASSERT_NO_FATAL_FAILURE(SetEditorOption("Test Game Show Controls", c.option));
        }
        ASSERT_NO_FATAL_FAILURE(Open(MapTestLine, options));
        QStringList messages{"not seen"};
        probeAt = ProbeAt::Loop;
        duringSession = [&messages] {
            messages.clear();
            for (const MessageLogEntry& entry : MessageLog) messages << entry.Text;
        };
        EXPECT_EQ(frmStart::ShowMenu(run), nullptr);
        EXPECT_EQ(messages, c.lines);
        EXPECT_EQ(CrashFlag(), QStringLiteral("0"));
    }
}

TEST_F(TestPlayTest, ALoopThatFailsLeavesTheCrashFlagSet) {
    TestPlayProjectOptions options;
    options.testScript = QStringLiteral("Pause(5000)|Quit");
    options.game.quitAfterMilliseconds = 5000;
    ASSERT_NO_FATAL_FAILURE(Open(MapTestLine, options));
    duringSession = [] { InstallSystem(SystemSlot::Input, [](int32_t) { throw Error(5, QStringLiteral("Injected")); }); };
    EXPECT_EQ(frmStart::ShowMenu(run), nullptr);
    // The update's table as the engine has it.
    ASSERT_TRUE(StartTestPlayEngine().empty());

    EXPECT_TRUE(LoopFailed);
    EXPECT_EQ(CrashFlag(), QStringLiteral("-1"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Critical Error #5"));
    const QStringList log = RunLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Loop error #5 while performing: Input System (0).")));
    EXPECT_EQ(log.mid(log.size() - TestTeardownLines.size()), TestTeardownLines) << Lines(log);
    EXPECT_EQ(quits, 1);
}

// Without a play device nothing of the game runs and the flag is never
// written, so that the editor finds what it had before.
TEST_F(TestPlayTest, ADeviceThatCannotBeMadeLeavesTheCrashFlagUntouched) {
    ASSERT_NO_FATAL_FAILURE(Open(MapTestLine));
    const auto session = run.startSession;
    run.startSession = [session](QString& saveFile, const std::function<void()>& unloaded) {
        ReleaseDirect3D();
        session(saveFile, unloaded);
    };
    EXPECT_EQ(frmStart::ShowMenu(run), nullptr);
    EXPECT_EQ(sessions, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Direct3D 8 Device Error"));
    EXPECT_EQ(flagsAtBoxes[0], QStringLiteral("none"));
    EXPECT_EQ(CrashFlag(), QStringLiteral("none"));
    const QStringList log = RunLog();
    EXPECT_FALSE(log.contains(QStringLiteral("Terminating data."))) << Lines(log);
    EXPECT_EQ(log.mid(log.size() - 6), TestTeardownLines.mid(1)) << Lines(log);
    EXPECT_EQ(watch.shown, 0);
    EXPECT_EQ(quits, 1);
}

// A failed loop keeps later sessions of the same run from clearing the flag.
TEST_F(TestPlayTest, AfterAFailedLoopNoLaterSessionClearsTheCrashFlag) {
    TestPlayProjectOptions options;
    options.game.quitAfterMilliseconds = 5000;
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("/test %1"), options));
    probeAt = ProbeAt::Loop;
    duringSession = [this] {
        if (sessions == 1)
            InstallSystem(SystemSlot::Input, [](int32_t) { throw Error(5, QStringLiteral("Injected")); });
        else
            QuitRequest = true;
    };
    QPointer<frmStart> menu = frmStart::ShowMenu(run);
    ASSERT_TRUE(menu);
    menu->ClickAction(0);
    // The update's table as the engine has it.
    ASSERT_TRUE(StartTestPlayEngine().empty());
    ASSERT_TRUE(run.menu);
    run.menu->ClickAction(0);

    EXPECT_EQ(sessions, 2);
    EXPECT_EQ(flagsWhilePlaying, (std::vector<QString>{QStringLiteral("-1"), QStringLiteral("-1")}));
    EXPECT_TRUE(RunLog().contains(QStringLiteral("Ending game loop.")));
    EXPECT_EQ(CrashFlag(), QStringLiteral("-1"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Critical Error #5"));
}

TEST_F(TestPlayTest, AGameStateThatCannotBeReadStillClearsTheCrashFlag) {
    TestPlayProjectOptions options;
    options.game.gameState = testing::PlayerGameState::Broken;
    ASSERT_NO_FATAL_FAILURE(Open(MapTestLine, options));
    EXPECT_EQ(frmStart::ShowMenu(run), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("State Error"));
    EXPECT_EQ(flagsAtBoxes[0], QStringLiteral("-1"));
    EXPECT_EQ(CrashFlag(), QStringLiteral("0"));
    EXPECT_FALSE(RunLog().contains(QStringLiteral("Starting game.")));
    EXPECT_EQ(quits, 1);
}

// The flag cannot be written where a folder stands in the way: the run log
// says so, and the session goes on.
TEST_F(TestPlayTest, ACrashFlagThatCannotBeWrittenIsLogged) {
    TestPlayProjectOptions options;
    options.game.gameState = testing::PlayerGameState::Broken;
    ASSERT_NO_FATAL_FAILURE(Open(MapTestLine, options));
    ASSERT_TRUE(QDir(project->folder).mkdir(QStringLiteral("SETTINGS.INI")));
    EXPECT_EQ(frmStart::ShowMenu(run), nullptr);
    EXPECT_EQ(sessions, 1);
    EXPECT_TRUE(InOrder(RunLog(), {"Could not write the crash flag \"-1\".", "Terminating data.",
                                   "Could not write the crash flag \"0\".", "Closing log."}))
        << Lines(RunLog());
    EXPECT_EQ(quits, 1);
}

// The program's answer: 0 once the game was loaded and played, 1 when it
// could not be loaded, 2 for a line it refuses.
TEST_F(TestPlayTest, TheProgramAnswersWhetherTheGameWasLoaded) {
    const struct {
        const char* name;
        testing::PlayerGameState state;
        const char* line;
        int code;
    } cases[] = {
        {"played", testing::PlayerGameState::Valid, "/maptest 128 128 0 test~Start /test %1", 0},
        {"a state that cannot be read", testing::PlayerGameState::Broken, "/maptest 128 128 0 test~Start /test %1", 1},
        {"a refused line", testing::PlayerGameState::Valid, "/maptest 128 /test %1", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionGlobals::ResetAll();
        boxes.clear();
        TestPlayProjectOptions options;
        options.game.gameState = c.state;
        project = BuildTestPlayProject(options);
        EXPECT_EQ(RunTestPlay(QString::fromLatin1(c.line).arg(project->folder + QLatin1Char('/'))), c.code);
        EXPECT_EQ(boxes.size(), c.code == 0 ? 0u : 1u);
        ReleaseAudio();
    }
}

TEST_F(TestPlayTest, WithoutATestTheMenuStaysAndEachStartPlaysASession) {
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("/test %1")));
    QPointer<frmStart> menu = frmStart::ShowMenu(run);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_NE(menu->web, nullptr);
    menu->ClickAction(0);
    ASSERT_TRUE(run.menu);
    EXPECT_TRUE(run.menu->isVisible());
    run.menu->ClickAction(0);
    ASSERT_TRUE(run.menu);

    EXPECT_EQ(sessions, 2);
    EXPECT_FALSE(menuDuringSession);
    EXPECT_EQ(watch.shown, 3);
    EXPECT_EQ(flagsWhilePlaying, (std::vector<QString>{QStringLiteral("-1"), QStringLiteral("-1")}));
    EXPECT_EQ(CrashFlag(), QStringLiteral("0"));
    const QStringList log = RunLog();
    EXPECT_TRUE(InOrder(log, {"Unloading.", "Destroying debug window.", "Restarting starting window.",
                              "Unloading window finally.", "Closing log."}))
        << Lines(log);
    EXPECT_FALSE(log.contains(QStringLiteral("Using default 640x480 (windowed) testing resolution.")));
    EXPECT_EQ(quits, 0);
    run.menu->ClickAction(9);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace tk
