#pragma once

// A map or interface read by name from the game's files on first use.

#include <QString>

#include <cstdint>

namespace tk {

// Reads the file named by the name and ".qmp" (".qui" for an interface)
// through the source in force and hands it to ReadMap with the index (-1
// appends) and the progress flag; the record read is marked an interface or
// a map. The name must be a plain file name (no separator, no "..", not
// absolute), looked up without regard to case; a missing file, or a name
// that is not a plain file name, raises "Map file "<name>.qmp" cannot be
// found." ("Interface file ..." for an interface).
void LoadMapFile(const QString& name, bool interface, int32_t index, bool showProgress);

}  // namespace tk
