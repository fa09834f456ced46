#pragma once

// The play window: one play session per call of start, from the run log
// opened to the teardown, on SDL2; the game loop is the only loop while it
// runs.

#include <QString>

namespace tk {

class frmMain {
public:
    frmMain();
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // Runs one session: an empty save file starts a new game, anything else
    // is the path of a saved game (emptied once tried). Returns when the
    // session is over.
    void start(QString& saveFile);
};

}  // namespace tk
