/*
 * Runs the test-play program from its command line to its exit code. The command line is applied
 * first, since it sets the state the later steps read, then SDL starts, then the engine with its
 * ports, then the start menu, whose callback plays the sessions. A failure on the way shows a box,
 * writes to standard error and ends the run with a nonzero code.
 */
#include "testplay/testplay_start.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/io/game_files.h"
#include "engine/objects/start_engine.h"
#include "engine/render/device_setup.h"
#include "engine/session/test_command_line.h"
#include "player/frm_start.h"
#include "player/player_logo.h"
#include "player/player_start.h"
#include "player/sdl_media.h"
#include "testplay/test_start.h"
#include "testplay/testplay_host.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <memory>

namespace tk {

namespace {

const QString ErrorCaption = CommandLineErrorTitle.toString();

int Refuse(const QString& text) {
    std::fprintf(stderr, "drovane: %s\n", text.toLocal8Bit().constData());
    TheTestPlayHost().ShowMessage(text, ErrorCaption, MessageIcon::Error);
    return 1;
}

// A command line the program cannot take: the usage follows the reason.
int RefuseCommandLine(const QString& text) {
    std::fprintf(stderr, "drovane: %s\n%s", text.toLocal8Bit().constData(), DrovaneUsage);
    TheTestPlayHost().ShowMessage(text, ErrorCaption, MessageIcon::Error);
    return 2;
}

}  // namespace

std::vector<QString> StartTestPlayEngine() {
    // Made afresh for the folder of the run; the one before goes once the
    // new one is installed.
    static std::unique_ptr<FolderFileSource> files;
    auto projectFiles = std::make_unique<FolderFileSource>(GameFolder);
    CurrentHost = HostProgram::TestPlay;
    TestModeSet = TestMode != 0;
    LogoPicture = PlayerLogoPicture();
    TheTestPlayHost().SetMedia(&ThePlayerMedia());
    // The player's ports serve as the base; the host, views and game files are then replaced.
    EnginePorts ports = PlayerEnginePorts();
    ports.host = &TheTestPlayHost();
    ports.views = &TheTestPlayViews();
    // The ports hold a bare pointer, so the source must outlive this call; the static takes it
    // over once StartEngine returns.
    ports.gameFiles = projectFiles.get();
    std::vector<QString> missing = StartEngine(ports);
    files = std::move(projectFiles);
    return missing;
}

int RunTestPlay(const QString& commandLine) {
    QString error;
    if (!ApplyTestCommandLine(commandLine, error)) return RefuseCommandLine(error);
    if (!StartSdl(error)) return Refuse(QStringLiteral("SDL could not start: %1").arg(error));
    if (const std::vector<QString> missing = StartTestPlayEngine(); !missing.empty())
        return Refuse(StartRefusal(missing));

    StartMenuRun run;
    MakeTestStartMenu(run);
    int sessions = 0;
    bool played = true;
    // The captured locals stay alive because both the menu and the event loop run inside this
    // function.
    run.startSession = [&sessions, &played](QString& saveFile, const std::function<void()>& unloaded) {
        ++sessions;
        // The session stands left of the && so that it still runs after an earlier one failed; one
        // failure keeps played false.
        played = RunTestSession(saveFile, unloaded) && played;
    };
    const bool shown = frmStart::ShowMenu(run) != nullptr;
    if (TestMode == 0) return shown ? QCoreApplication::exec() : 1;
    // The start window unloaded itself; no event loop will delete it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Zero sessions counts as failure, because played starts out true.
    return sessions > 0 && played ? 0 : 1;
}

}  // namespace tk
