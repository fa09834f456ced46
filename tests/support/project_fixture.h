#pragma once

// A projects folder as the editor finds one, made by our writers and a small
// builder of map heads:
//   A/  INTRO.QST (upper case), Town.qmp (100700), "Town Inn.qmp" (100700,
//       parent "TOWN"), HUD.qmp (100460), Old.qmp (100500, its parent an
//       identifier no file has), "Full Screen.qui", "test~Town.qmp",
//       "Town~old.qmp", sounds 0.qso and 1.qso
//   B/  INTRO.qst, sounds 0.qso to 6.qso and a corrupt 7.qso
//   X/, Y/  plain folders

#include "engine/base/types.h"

#include <QString>

#include <cstdint>

namespace tk::test {

// The parts of a map file's head, as the heads of each version store them.
struct MapHead {
    int32_t version = 100711;
    UniqueId id;
    QString parentName;
    UniqueId parentId;
    QString displayName;
    int32_t flags = 0;
};
// The head alone, with only the fields its version holds, then the filler
// bytes (the rest of a file is not read by the listing).
Bytes MapHeadBytes(const MapHead& head, int32_t filler = 16);

// A project's game-state file in the current version, of the genre.
Bytes StateFileBytes(const QString& genre = QStringLiteral("RPG Indie"));
// A current map or interface file of that name, parent and display name.
Bytes MapFileBytes(const QString& name, const QString& parentName = {}, const QString& displayName = {});
// A sound file whose record holds the name and a few data bytes.
Bytes SoundFileBytes(const QString& name);
// A sound file that ends inside its record.
Bytes CorruptSoundFileBytes();

// Writes the bytes as the file (folders made as needed); raises tk::Error.
void WriteFixtureFile(const QString& path, const Bytes& bytes);

struct ProjectsFolder {
    QString folder;
    QString a, b, x, y;  // the projects' folders
};
// Makes the projects in the folder (which may exist).
ProjectsFolder WriteProjectsFolder(const QString& folder);

// The identifiers the fixture's heads hold.
UniqueId TownId();
UniqueId TownInnId();
UniqueId OldMapId();
UniqueId UnmatchedParentId();

}  // namespace tk::test
