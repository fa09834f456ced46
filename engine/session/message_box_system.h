#pragma once

// The Message Box System of the frame update: the player's keys go to the
// topmost visible box, or to the built-in save and load menu that is open
// (MenuState names its box: 19 the save slots, 20 a slot's new name, 21 the
// saved notice, 23 the load slots, 25 the load failure).

#include <QString>

#include <cstdint>

namespace tk {

void RunMessageBoxSystem();

// One of boxes 0 to 6 is shown: the player's controls are not evaluated
// (what the world's ShellPort asks).
bool BuiltInMessageBoxOpen();

// Opens the save (box 19) or the load menu (box 23) at its default slot.
void OpenSlotMenu(int32_t box);

enum class SlotLoad {
    Loaded,        // the running game is the file's
    Missing,       // no such file; the running game untouched
    BackupFailed,  // the running game could not be kept; nothing loaded
    Failed,        // the file could not be loaded; the running game restored
};
// Loads a saved game keeping the running one: a backup of it is written
// first (the load is refused when that fails), and when the file cannot be
// loaded the backup is loaded again. The backup is deleted after the load.
SlotLoad LoadGameWithBackup(const QString& path);

inline const QString SaveFailedText = QStringLiteral("The game could not be saved.");
inline const QString BackupFailedText = QStringLiteral("The running game could not be backed up: nothing was loaded.");

}  // namespace tk
