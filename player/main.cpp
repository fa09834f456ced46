// Pellmor, the game player: the start menu in front of one play session at
// a time. The command line is the path of the game's data package (the
// whole text after the program's name); without one, DATA.qRC beside the
// program.

#include "engine/hooks/host_port.h"
#include "engine/objects/start_engine.h"
#include "player/frm_start.h"
#include "player/player_host.h"
#include "player/player_start.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
    tk::GameProgram program(argc, argv);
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
    int code = 1;
    if (tk::frmStart::Initialize(run, program.commandLine) && tk::frmStart::ShowMenu(run) != nullptr)
        code = program.application.exec();
    SDL_Quit();
    return code;
}
