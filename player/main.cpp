// Pellmor, the game player: the start menu in front of one play session at
// a time. The command line is the path of the game's data package (the
// whole text after the program's name); without one, DATA.qRC beside the
// program.

#include "engine/hooks/host_port.h"
#include "engine/objects/start_engine.h"
#include "player/frm_start.h"
#include "player/player_host.h"
#include "player/player_start.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
    // The arguments are the package path split at its blanks: Qt sees none
    // of them, so that a token such as "-reverse" or "-style" stays part of
    // the path.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    // The menu is hidden while a session or a dialog runs; the program ends
    // when the menu is closed or quit, not when no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);

    // The menu pumps no SDL events between sessions, so a termination
    // signal turned into SDL's quit event would never be seen.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QString error;
    if (!tk::StartSdl(error)) {
        std::fprintf(stderr, "pellmor: SDL could not start: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const std::vector<QString> missing = tk::StartPlayerEngine();
    if (!missing.empty()) {
        const QString refusal = tk::StartRefusal(missing);
        std::fprintf(stderr, "pellmor: %s\n", refusal.toLocal8Bit().constData());
        tk::Host().ShowMessage(refusal, tk::PlayerTitle, tk::MessageIcon::Error);
        SDL_Quit();
        return 1;
    }

    tk::StartMenuRun run;
    run.programFolder = QCoreApplication::applicationDirPath();
    run.programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString commandLine = arguments.join(QLatin1Char(' '));
    int code = 1;
    if (tk::frmStart::Initialize(run, commandLine) && tk::frmStart::ShowMenu(run) != nullptr) code = application.exec();
    SDL_Quit();
    return code;
}
