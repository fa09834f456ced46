// Pellmor, the game player: the start menu in front of one play session at
// a time. The command line is the path of the game's data package (the
// whole text after the program's name); without one, DATA.qRC beside the
// program. Every box it shows is also written to standard error.

#include "engine/hooks/host_port.h"
#include "engine/objects/start_engine.h"
#include "player/frm_start.h"
#include "player/player_host.h"
#include "player/player_start.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <SDL.h>

#include <cstdio>
#include <optional>

namespace {

constexpr char Usage[] =
    "usage: pellmor [PACKAGE]\n"
    "Plays the game in the data package PACKAGE (by default DATA.qRC beside the program).\n";

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> code = tk::UsageExit(argc, argv, "pellmor", Usage)) return *code;
    tk::GameProgram program(argc, argv);
    QString error;
    if (!tk::StartSdl(error)) {
        std::fprintf(stderr, "pellmor: SDL could not start: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    tk::ThePlayerHost().display = [](const tk::PlayerMessageBox& box) {
        tk::PrintPlayerMessageBox("pellmor", box);
        tk::ShowPlayerMessageBox(box);
    };
    const std::vector<QString> missing = tk::StartPlayerEngine();
    if (!missing.empty()) {
        const QString refusal = tk::StartRefusal(missing);
        tk::ThePlayerHost().ShowMessage(refusal, tk::PlayerTitle, tk::MessageIcon::Error);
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
