#pragma once

// What the test-play engine's session adds to the player's: the crash flag
// the editor reads after the engine has ended, and the list of the controls
// and their keys in the message log.

#include <QString>

namespace tk {

// [Debug] "Crash" of the project folder's SETTINGS.INI: "-1" while a session
// runs, "0" after a normal end. False when the file could not be written.
bool WriteCrashFlag(const QString& value);

// "Keys (will not normally display):" and one line per control that the
// local player has bound: its name, ": ", the buttons' names joined by ", ".
void PostControlList();

}  // namespace tk
