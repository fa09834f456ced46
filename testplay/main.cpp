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
    QApplication application(argc, argv);
    // The menu is hidden while a session runs; the program ends when the
    // menu is quit, not when no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);
    // A termination signal turned into SDL's quit event would go unseen
    // between sessions.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const int code = tk::RunTestPlay(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    SDL_Quit();
    return code;
}
