#pragma once

// The test-play engine's tests: a project folder made by our writers, the
// engine started on a command line naming it, the start menu's run as the
// engine has it, and the boxes, sessions and menus seen on the way. HOME and
// the data and configuration folders are a temporary folder of the test's
// own, so that the editor's settings file written here is never the user's.

#include "player/frm_start.h"
#include "player/player_host.h"
#include "player/player_start.h"
#include "support/testplay_project.h"
#include "testplay/test_start.h"
#include "testplay/testplay_host.h"
#include "testplay/testplay_start.h"

#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/hooks/ports.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tk::testing {

// Counts the start menus shown, however briefly.
class MenuShowWatch : public QObject {
public:
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<frmStart*>(watched) != nullptr) ++shown;
        return false;
    }
};

class TestPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        kept.clear();
        run = StartMenuRun();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) kept.emplace_back(name, qgetenv(name));
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        SessionGlobals::ResetAll();
        TheTestPlayHost().display = [this](const PlayerMessageBox& box) {
            boxes.push_back(box);
            flagsAtBoxes.push_back(project ? CrashFlag() : QString());
        };
        QCoreApplication::instance()->installEventFilter(&watch);
    }
    void TearDown() override {
        QCoreApplication::instance()->removeEventFilter(&watch);
        // Unloaded menus wait for their deletion; none outlives the run.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<frmStart*>(window)) delete window;
        TheTestPlayHost().display = ShowPlayerMessageBox;
        ReleaseAudio();
        SessionGlobals::ResetAll();
        InstallPorts({});
        for (const auto& [name, value] : kept) qputenv(name, value);
    }

    // The editor's settings file, which holds the test options.
    static QString EditorSettingsFile() { return QDir(GetUserFolder()).filePath(QStringLiteral("SETTINGS.INI")); }
    static void SetEditorOption(const char* key, const char* value) {
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QLatin1String(key),
                                   QLatin1String(value)));
    }

    // Builds the project, applies the command line (its "%1" the project
    // folder with a trailing "/"), starts the engine and makes the menu's
    // run.
    void Open(const QString& commandLine, const TestPlayProjectOptions& options = {}) {
        project = BuildTestPlayProject(options);
        const QString line = commandLine.arg(project->folder + QLatin1Char('/'));
        QString error;
        ASSERT_TRUE(ApplyTestCommandLine(line, error)) << error.toStdString();
        QString sdl;
        ASSERT_TRUE(StartSdl(sdl)) << sdl.toStdString();
        ASSERT_TRUE(StartTestPlayEngine().empty());
        MakeTestStartMenu(run);
        run.quit = [this] { ++quits; };
        const auto session = run.startSession;
        run.startSession = [this, session](QString& saveFile, const std::function<void()>& unloaded) {
            QTimer timer;
            bool probed = false;
            // Once the device is up: the first pump of the window's events,
            // while the game loads, or the first in its loop.
            QObject::connect(&timer, &QTimer::timeout, [&] {
                if (probed || RenderDevice == nullptr) return;
                if (probeAt == ProbeAt::Loop && LoopPhase != QStringLiteral("Intro")) return;
                probed = true;
                flagsWhilePlaying.push_back(CrashFlag());
                if (duringSession) duringSession();
            });
            timer.start(0);
            ++sessions;
            menuDuringSession = menuDuringSession || run.menu != nullptr;
            session(saveFile, unloaded);
        };
    }

    // The project's [Debug] "Crash"; "none" when it is not there.
    QString CrashFlag() const {
        return ReadIniString(ProjectFilePath(project->folder, QStringLiteral("SETTINGS.INI")), QStringLiteral("Debug"),
                             QStringLiteral("Crash"), QStringLiteral("none"));
    }

    static QStringList RunLog() {
        QFile file(QDir(GameUserFolder).filePath(RunLogName));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        return lines;
    }

    QTemporaryDir home;
    std::vector<std::pair<const char*, QByteArray>> kept;
    MenuShowWatch watch;
    StartMenuRun run;
    std::unique_ptr<PlayerPackage> project;
    std::vector<PlayerMessageBox> boxes;
    // The crash flag as each box was shown.
    std::vector<QString> flagsAtBoxes;
    // The crash flag read inside each session once its device was up.
    std::vector<QString> flagsWhilePlaying;
    // Run at that moment too, when set.
    std::function<void()> duringSession;
    enum class ProbeAt { Loading, Loop };
    ProbeAt probeAt = ProbeAt::Loading;
    int quits = 0;
    int sessions = 0;
    bool menuDuringSession = false;
};

}  // namespace tk::testing
