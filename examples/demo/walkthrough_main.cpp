// tk-demo-walkthrough PACKAGE: plays the demo's scripted walk-through in the
// player's own windows, headless (SDL's offscreen video, the dummy audio
// driver, Qt's offscreen platform), and prints a line for each step. Exits
// with 0 only when every step passed; "-h" or "--help" prints the usage, and
// wrong arguments exit with 2 after it.

#include "examples/demo/walkthrough.h"

#include "engine/objects/start_engine.h"
#include "engine/session/audio_backend.h"
#include "player/frm_start.h"
#include "player/player_host.h"
#include "player/player_start.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void Print(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

constexpr char Usage[] = "usage: tk-demo-walkthrough PACKAGE\n";

int Fail(const QString& text) {
    std::fprintf(stderr, "tk-demo-walkthrough: %s\n", text.toLocal8Bit().constData());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> code = tk::UsageExit(argc, argv, "tk-demo-walkthrough", Usage)) return *code;
    if (argc != 2) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Headless whatever the machine has: no window is ever seen.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The walk saves a game and writes the settings: into a home of its own,
    // never over the user's saved games of the demo.
    QTemporaryDir home;
    if (!home.isValid()) return Fail(QStringLiteral("no temporary folder: ") + home.errorString());
    const QByteArray homePath = QFile::encodeName(home.path());
    setenv("HOME", homePath.constData(), 1);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) unsetenv(variable);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QCoreApplication::arguments();

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QString error;
    if (!tk::StartSdl(error)) return Fail(QStringLiteral("SDL could not start: ") + error);
    const std::vector<QString> missing = tk::StartPlayerEngine();
    if (!missing.empty()) return Fail(tk::StartRefusal(missing));

    tk::StartMenuRun run;
    run.programName = QStringLiteral("pellmor");
    // Nothing leaves the machine, and the menu's Quit ends nothing here.
    run.openUrl = [](const QUrl&) { return false; };
    run.quit = [] {};
    // A box would wait for a user who is not there: its text is printed.
    tk::ThePlayerHost().display = [](const tk::PlayerMessageBox& box) {
        Fail(box.caption + QStringLiteral(": ") + box.text);
    };
    int code = 1;
    if (tk::frmStart::Initialize(run, arguments[1]) && tk::frmStart::ShowMenu(run) != nullptr) {
        tk::demo::WalkOptions options;
        options.print = Print;
        const tk::demo::WalkResult result = tk::demo::RunWalk(run, tk::demo::DemoWalk(), options);
        Print(result.passed ? QStringLiteral("The walk-through passed.") : QStringLiteral("The walk-through failed."));
        code = result.passed ? 0 : 1;
    } else {
        Fail(QStringLiteral("could not open the game %1").arg(arguments[1]));
    }
    tk::demo::DeleteMenuWindows();
    tk::ReleaseAudio();
    SDL_Quit();
    return code;
}
