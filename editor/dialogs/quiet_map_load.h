#pragma once

// The object dialogs' read of a destination map (a door's or a zone's
// Location): a map file of the project, named only through MapEntries, read
// into a slot of Maps for the location picker to show. Unlike opening a map
// in the panel it asks nothing: a file of another version is refused, and
// the panel's state (PanelKind, QuitRequest) is left as it stands.

#include <QString>

#include <cstdint>

namespace tk {

// Reads the file of MapEntries[entry] from GameFolder into the slot (made
// when Maps does not reach it yet). Empty when read; otherwise the text the
// caller shows, with the slot as it was.
QString QuietMapLoad(int32_t entry, int32_t slot);
// The same for the file of InterfaceEntries[entry] (".qui").
QString QuietInterfaceLoad(int32_t entry, int32_t slot);

}  // namespace tk
