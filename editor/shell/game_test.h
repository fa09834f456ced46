#pragma once

// The Game menu's two commands: Test Game plays the whole project in the
// test-play engine, the editor waiting with its window disabled, and then
// reads the project's crash flag; Build Game opens the build window. Both
// first deal with unsaved work and make sure the game can start at all.

#include <QString>

namespace tk {

class mdiMain;

// The save question of the shown panel (action "testing" or "building"),
// then a start script or a start map. With neither, the general settings
// page is shown with its start-map list focused, and the "Error" box says
// so. True when the command may go on.
bool ConfirmTestable(mdiMain& main, const QString& action);

// Test Game: the engine started on GameFolder and waited for. The panel's
// resources are released before and loaded again after only for a map or
// an interface panel. A failed start is reported; a set crash flag asks
// about the bug report (the test-run windows of MapTestPort).
void RunGameTest(mdiMain& main);

}  // namespace tk
