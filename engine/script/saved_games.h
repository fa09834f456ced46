#pragma once

// Saved games: the whole running game (game state, every map and interface
// with its run-time state, the waiting scripts and the timed changes)
// written to one compressed file and rebuilt from it.

#include <QString>

#include <cstdint>

namespace tk {

// Writes the running game through a temporary file renamed over the path,
// so that a failed save leaves the old file as it was; raises on failure.
// Counts the save only once the file is committed.
void SaveGame(const QString& path);

// Throws the running game away and rebuilds it from the file: 0 on
// success, else the number of the error that stopped it (53 when the file
// does not exist). A file that cannot be read leaves the running game as it
// was.
int32_t LoadGame(const QString& path);

}  // namespace tk
