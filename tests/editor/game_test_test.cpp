// The Game menu's Test Game and Build Game over a project folder, with the
// fake engine standing in for the test-play engine: the start check, the
// engine's arguments, the crash flag read afterwards and the bug report it
// leads to, and the resources released only around a map panel.

#include "editor/map/map_test_run.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/shell/frm_mini_settings.h"
#include "editor/shell/game_test.h"
#include "editor/shell/mdi_main.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/load/resource_release.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/session/logs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

const QString CrashQuestion = QStringLiteral(
    "As the game has crashed, would you like to submit your project for diagnosis so it can eventually be fixed?");

// Holds the main window and the logs its callbacks write to. The callbacks capture the fixture, so
// the window and the global ports must not outlive it.
class GameTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ResetAll();
        ASSERT_TRUE(project_.isValid() && record_.isValid());
        // A game that cannot start leads to panel kind 26, the general settings page, so its
        // factory has to be registered for that page to open.
        PanelFactories::Register(26, [](mdiMain&, QWidget* parent) {
            return new frmMiniSettings(nullptr, nullptr, parent);
        });
        main_ = std::make_unique<mdiMain>();
        // Both hooks write to one list, so the order of release and reload can be checked as well
        // as their number.
        main_->Hooks().initResources = [this](int32_t kinds) { resources_ << QStringLiteral("init %1").arg(kinds); };
        main_->Hooks().terminateResources = [this](int32_t kinds) {
            resources_ << QStringLiteral("terminate %1").arg(kinds);
        };
        QTreeWidgetItem* root = main_->AddNode(nullptr, QStringLiteral("project"), QStringLiteral("Quest"), "project");
        QTreeWidgetItem* settings = main_->AddNode(root, QStringLiteral("settings"), QStringLiteral("Settings"), "settings");
        main_->AddNode(settings, QStringLiteral("general"), QStringLiteral("General"), "general");

        TestEngineProgram = QStringLiteral(TK_TEST_FAKE_ENGINE);
        // The engine is a child process and inherits the environment, so these must be set before
        // it starts. The crash and hang tests replace the mode before calling Test().
        qputenv("TK_FAKE_ENGINE_RECORD", QFile::encodeName(RecordPath()));
        qputenv("TK_FAKE_ENGINE_MODE", "normal");
        MapTestPort.showMessage = [this](const QString& title, const QString& text, MessageIcon) {
            // Messages are logged with ": " and questions with "? ", so a test can tell from the
            // text which of the two ports was used.
            boxes_ << title + QStringLiteral(": ") + text;
        };
        MapTestPort.askCritical = [this](const QString& title, const QString& text) {
            boxes_ << title + QStringLiteral("? ") + text;
            return answerYes_;
        };
        MapTestPort.openBugReport = [this] { ++bugReports_; };
        MainWindowOpeners openers;
        // Only the test command does its real work here. Build Game is just counted, since these
        // tests ask whether it is reached.
        openers.testGame = [this](QWidget*) { RunGameTest(*main_); };
        openers.buildGame = [this](QWidget*) { ++builds_; };
        main_->SetOpeners(openers);
    }
    void TearDown() override {
        // The window goes first, while the fixture and the globals it uses still exist. Objects
        // waiting for deleteLater() are then flushed, because otherwise they would be destroyed
        // after the reset or not at all.
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qunsetenv("TK_FAKE_ENGINE_RECORD");
        qunsetenv("TK_FAKE_ENGINE_MODE");
        CloseLog();
        ResetAll();
        TemporaryHome::TearDown();
    }
    static void ResetAll() {
        EditorStateGlobals::Reset();
        MapTestGlobals::Reset();
        PanelFactories::Reset();
        SettingsGlobals::Reset();
        GameDataGlobals::Reset();
    }

    // A project that can start, by its start map.
    void OpenStartable() {
        GameFolder = project_.path();
        // Any valid map index will do. Without this the project counts as unable to start.
        GameSettings.StartMap.Kind = 0;
    }
    QString RecordPath() const { return record_.filePath(QStringLiteral("run.txt")); }
    // The engine's arguments as it recorded them; empty when it never ran.
    QStringList EngineArguments() const {
        QFile file(RecordPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The record lists one argument per line and ends them with "--", so the lines before that
        // mark are the arguments. If the mark were missing, indexOf would give -1 and mid would
        // return every line.
        return lines.mid(0, lines.indexOf(QStringLiteral("--")));
    }
    QString ProjectSettings() const { return project_.filePath(QStringLiteral("SETTINGS.INI")); }
    void Test() {
        // Opening the menu is what refreshes its enabled items, and a disabled action ignores
        // trigger(). Without this signal the command could be dropped silently.
        emit main_->mnuGame->aboutToShow();
        main_->mnuGameTest->trigger();
    }

    QTemporaryDir project_;
    // Kept apart from the project folder, so the engine's record never appears among the project's
    // files.
    QTemporaryDir record_;
    std::unique_ptr<mdiMain> main_;
    QStringList boxes_;
    QStringList resources_;
    bool answerYes_ = false;
    int bugReports_ = 0;
    int builds_ = 0;
};

TEST_F(GameTest, WithoutAProjectBothItemsAreDisabledAndDoNothing) {
    emit main_->mnuGame->aboutToShow();
    EXPECT_FALSE(main_->mnuGameTest->isEnabled());
    EXPECT_FALSE(main_->mnuGameBuild->isEnabled());
    main_->mnuGameTest->trigger();
    main_->mnuGameBuild->trigger();
    // The record file is written by the engine itself, so its absence means that no process was
    // started.
    EXPECT_FALSE(QFile::exists(RecordPath()));
    EXPECT_EQ(builds_, 0);
}

TEST_F(GameTest, AGameThatCannotStartShowsTheStartMapListAndRunsNothing) {
    GameFolder = project_.path();
    main_->show();
    Test();
    EXPECT_FALSE(QFile::exists(RecordPath())) << "no engine started";
    EXPECT_EQ(boxes_, QStringList{QStringLiteral(
                          "Error: You must set-up a starting map and location before using this feature.")});
    EXPECT_EQ(PanelKind, 26);
    auto* settings = dynamic_cast<frmMiniSettings*>(main_->ActivePanel());
    ASSERT_NE(settings, nullptr);
    // focusWidget() gives the child of the page that last took focus, so this holds even if the
    // window is not the active one.
    EXPECT_EQ(settings->focusWidget(), settings->lstMaps);

    // The general page asks about its changes first, in the build's words;
    // Cancel ends the command.
    boxes_.clear();
    QString question;
    // This question is a real message box and does not go through the port, which is why it needs
    // a handler and why boxes_ stays empty.
    test::OnModal<QMessageBox>([&question](QMessageBox* box) {
        question = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    main_->mnuGameBuild->trigger();
    EXPECT_TRUE(question.endsWith(QStringLiteral(" before building?"))) << question.toStdString();
    EXPECT_EQ(builds_, 0);
    EXPECT_TRUE(boxes_.isEmpty());
}

TEST_F(GameTest, EitherAStartScriptOrAStartMapIsEnough) {
    GameFolder = project_.path();
    // One statement in the first global script is enough to start, with no start map set. Further
    // down the two are swapped, so each condition is tested alone.
    GlobalScripts[0].Statements.resize(1);
    Test();
    // The project folder with a trailing slash is the only argument.
    EXPECT_EQ(EngineArguments(), QStringList{project_.path() + QLatin1Char('/')});
    main_->mnuGameBuild->trigger();
    EXPECT_EQ(builds_, 1);

    GlobalScripts[0].Statements.resize(0);
    GameSettings.StartMap.Kind = 0;
    main_->mnuGameBuild->trigger();
    EXPECT_EQ(builds_, 2);
    EXPECT_TRUE(boxes_.isEmpty());
}

TEST_F(GameTest, TheEngineRunsOnTheFolderAloneAndTheLastTestSwitchesAreCleared) {
    OpenStartable();
    // Switches left by an earlier map test. If they stayed in the editor's settings they would
    // still be there for the next engine run, so the whole-game test has to empty them.
    WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Test"),
                   QStringLiteral("/maptest 1 2 3 test~Cave /test"));
    Test();
    EXPECT_EQ(EngineArguments(), QStringList{project_.path() + QLatin1Char('/')});
    EXPECT_EQ(ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Test"), QString()),
              QString());
    EXPECT_TRUE(main_->isEnabled());
    EXPECT_TRUE(boxes_.isEmpty()) << "a normal end asks nothing";
}

TEST_F(GameTest, TheMainWindowTakesNoInputWhileTheEngineRuns) {
    OpenStartable();
    qputenv("TK_FAKE_ENGINE_MODE", "hang");
    // Starts as true, so the test fails if the timer never sees a running engine.
    bool enabledWhileRunning = true;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The pointer is null until the engine has started. The timer can fire at all because
        // waiting for the engine keeps the event loop running.
        if (!RunningTestEngine) return;
        enabledWhileRunning = main_->isEnabled();
        // In this mode the engine does not end by itself, so without this call Test() would not
        // return. The window's state is read first, because stopping the engine enables the window
        // again.
        StopMapTest();
    });
    poll.start();
    Test();
    EXPECT_FALSE(enabledWhileRunning);
    EXPECT_TRUE(main_->isEnabled());
    EXPECT_EQ(RunningTestEngine, nullptr);
}

TEST_F(GameTest, ACrashAsksAboutTheBugReportAndYesOpensIt) {
    OpenStartable();
    qputenv("TK_FAKE_ENGINE_MODE", "crash");
    for (const bool yes : {false, true}) {
        boxes_.clear();
        bugReports_ = 0;
        answerYes_ = yes;
        Test();
        // The question is the same in both rounds, and only the answer decides whether the report
        // opens.
        EXPECT_EQ(boxes_, QStringList{QStringLiteral("Test Error? ") + CrashQuestion});
        EXPECT_EQ(bugReports_, yes ? 1 : 0);
    }
}

TEST_F(GameTest, AStaleFlagIsClearedAndAMissingEngineIsReported) {
    OpenStartable();
    // The round with the engine comes first, because the other one replaces TestEngineProgram and
    // does not put it back.
    for (const bool engineThere : {true, false}) {
        boxes_.clear();
        QFile settings(ProjectSettings());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A crash flag from an earlier run. If it were still set after a normal end, the editor
        // would ask about a crash that did not happen.
        settings.write("[Debug]\r\nCrash=-1\r\n");
        settings.close();
        if (!engineThere) TestEngineProgram = project_.filePath(QStringLiteral("missing"));
        Test();
        // The default of 7 separates a flag written as 0 from a missing key. It is 0 even when the
        // engine could not start, so it is cleared without the engine's help.
        EXPECT_EQ(ReadIniInteger(ProjectSettings(), QStringLiteral("Debug"), QStringLiteral("Crash"), 7), 0);
        EXPECT_TRUE(main_->isEnabled());
        if (engineThere)
            EXPECT_TRUE(boxes_.isEmpty()) << "no crash question";
        else
            EXPECT_EQ(boxes_, QStringList{QStringLiteral("Test Error: Could not start the test-play engine ") +
                                          TestEngineProgram + QLatin1Char('.')});
        EXPECT_EQ(bugReports_, 0);
    }
}

TEST_F(GameTest, ResourcesAreReleasedAndReloadedOnlyAroundAMapOrInterfacePanel) {
    OpenStartable();
    // arg() replaces both %1 marks with the same number, so what is released before the run must
    // be exactly what is loaded again after it.
    const QString both = QStringLiteral("terminate %1,init %1").arg(AllResourceKinds);
    // Kind 0 and kind 18 expect no calls, while 2 and 4 expect one release followed by one reload.
    for (const auto& [kind, expected] : {std::pair{0, QString()}, std::pair{18, QString()}, std::pair{2, both},
                                         std::pair{4, both}}) {
        resources_.clear();
        PanelKind = kind;
        Test();
        EXPECT_EQ(resources_.join(QLatin1Char(',')), expected) << "panel kind " << kind;
    }
}

}  // namespace
}  // namespace tk
