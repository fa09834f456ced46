#pragma once

// Map references and on-demand map loading: a reference turned into an index
// of Maps, a map that is referred to but not loaded yet read at once or
// entered as a placeholder that is read on first use.

#include "engine/base/types.h"
#include "engine/model/map_records.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// The editor's lists of the project's map and interface files, one entry per
// file read from its head only (the editor's project loader fills them). In
// the editor a reference is resolved against them rather than Maps, and an
// index is a position in them (a file of the project).
struct MapEntry {
    UniqueId Id;
    // As read: kind -1 none, -2 by name, -4 by identifier; after the lists
    // are resolved the parent entry's index, -1, -2 (not found) or -3 ("*").
    MapReference Parent;
    // The file name without its extension.
    QString FileName;
    QString DisplayName;
    int32_t Flags = 0;
};
extern std::vector<MapEntry> MapEntries;
extern std::vector<MapEntry> InterfaceEntries;

// kind and name in/out: see MapReference. Map names are matched literally,
// without regard to case. A map may be appended to Maps, so kind and name
// must not be held inside Maps when a map is looked for (LinkMapReferences
// resolves copies of what its maps hold). interface: look among the
// interfaces (never loaded here); loadNow: read a map file that is found at
// once rather than entering a placeholder.
void ResolveMapReference(int32_t& kind, QString& name, const UniqueId& id, bool interface, bool loadNow);
void ResolveMapReference(MapReference& reference, bool interface, bool loadNow);
// The door, zone and field-action references of one map or interface, and
// the resources its records name (tile sets, door sets, items, effects,
// fonts, sounds) that were read unresolved; a field whose font is found so
// is laid out again in it.
void LinkMapReferences(int32_t mapIndex);
// Every actor of every map, every map's references, every actor template.
void LinkAllMaps();

// The map files of the game and their identifiers are listed once and kept
// for the session; the list is made anew when the file source in force, the
// data package or GameFolder changes. Files that appear or change otherwise
// are seen only after this is called: the loader calls it at the start of a
// load.
void ForgetMapHeads();

}  // namespace tk
