// Drovane, the test-play engine: the editor starts it on a project folder
// to play the whole game, one map, one interface or one script from the
// project's loose files, and reads the crash flag it leaves in the project
// folder once it has ended. Its arguments are joined with single blanks
// into the command line the editor built. "-h" or "--help" prints its
// usage; an unknown option or a command line it refuses exits with 2.

#include "player/player_start.h"
#include "testplay/testplay_start.h"

#include <SDL.h>

#include <optional>

int main(int argc, char** argv) {
    if (const std::optional<int> code = tk::UsageExit(argc, argv, "drovane", tk::DrovaneUsage)) return *code;
    // Every argument is the editor's.
    tk::GameProgram program(argc, argv);
    const int code = tk::RunTestPlay(program.commandLine);
    SDL_Quit();
    return code;
}
