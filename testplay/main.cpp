// Drovane, the test-play engine: the editor starts it on a project folder
// to play the whole game, one map, one interface or one script from the
// project's loose files, and reads the crash flag it leaves in the project
// folder once it has ended. Its arguments are joined with single blanks
// into the command line the editor built.

#include "player/player_start.h"
#include "testplay/testplay_start.h"

#include <SDL.h>

int main(int argc, char** argv) {
    // Every argument is the editor's.
    tk::GameProgram program(argc, argv);
    const int code = tk::RunTestPlay(program.commandLine);
    SDL_Quit();
    return code;
}
