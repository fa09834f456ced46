// Drovane, the test-play engine: the editor starts it on a project folder
// to play the whole game, one map, one interface or one script from the
// project's loose files, and reads the crash flag it leaves in the project
// folder once it has ended. Its arguments are joined with single blanks
// into the command line the editor built.

#include "testplay/testplay_start.h"

#include <QApplication>
#include <QStringList>

#include <SDL.h>

int main(int argc, char** argv) {
    // Every argument is the editor's: Qt sees none of them, so that a token
    // such as "-reverse" or "-style" stays part of a name or folder.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    // The menu is hidden while a session runs; the program ends when the
    // menu is quit, not when no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);
    // A termination signal turned into SDL's quit event would go unseen
    // between sessions.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const int code = tk::RunTestPlay(arguments.join(QLatin1Char(' ')));
    SDL_Quit();
    return code;
}
