#pragma once

// The maps and interfaces of the open project as the editor lists them: one
// entry per file, read from the file's head only, in the lists whose index
// the editor's map and interface references use while the project is open.

#include "engine/base/types.h"
#include "engine/load/map_references.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace tk {

// MapEntry, MapEntries and InterfaceEntries: engine/load/map_references.h
// (the editor's copy of the map reference resolver reads them).

// Fills the entry from the head of a map or interface file held in memory;
// the file name is the file's name with its extension. A head that does not
// fit the bytes raises tk::Error naming the file.
void PeekMapHeader(MapEntry& entry, const QString& fileName, std::span<const uint8_t> bytes);
// The same from the file folder + "/" + fileName; an empty folder is
// replaced by GameFolder (the caller's variable too).
void PeekMapHeader(MapEntry& entry, const QString& fileName, QString& folder);

// Both lists rebuilt from the files of GameFolder, each resolved against
// itself.
void ListMapEntries();

// The MapReference form of an index of MapEntries or InterfaceEntries.
void GetMapEntryName(int32_t& kind, QString& name, int32_t index, bool interface);

}  // namespace tk
