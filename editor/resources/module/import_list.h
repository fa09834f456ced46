#pragma once

// The resource import window's list: every file the user brings in becomes
// a row that says what the file is, whether the project already holds it
// and what "Go" is to do with it. A resource package becomes one row per
// entry, each entry unpacked into a temporary file of the list's own. Only
// reads: nothing of the project changes until the import run.

#include "engine/base/types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tk {

// What "Go" does with a row (its "Action ID").
inline constexpr int32_t ImportAsNew = 0;
inline constexpr int32_t ImportOverwrite = 1;
inline constexpr int32_t ImportSkip = 2;

// Why a row is as it is (its "Conflict ID").
inline constexpr int32_t ImportNoConflict = 0;
inline constexpr int32_t ImportConflictById = 1;
inline constexpr int32_t ImportNotImportable = -1;  // or already run

// One row: the four shown columns and the four hidden codes.
struct ImportListRow {
    QString File;      // what the user dropped or picked; a package entry shows its package
    QString Type;      // the kind's name, "Sound/Music", "Effect", "Unknown" ...
    QString Conflict;  // "OK" or why not
    QString Action;    // "Import", "Overwrite", "Don't Import"; after "Go" the row's status
    int32_t ActionId = ImportSkip;
    int32_t ConflictId = ImportNotImportable;
    QString FullFile;  // the file read: the path itself, or a package entry's temporary file
    int32_t ConflictResourceId = -1;  // index of the conflicting record in its array
    // A resource-set file's kind bit, array and identifier, so that a later
    // row of the same resource conflicts with this one.
    int32_t Kind = 0;
    int32_t SubIndex = 0;
    UniqueId Id;
};

struct ImportList {
    std::vector<ImportListRow> Rows;
    // A row meant for import was listed and "Go" has not run since.
    bool Dirty = false;
    // Numbers the unpacked packages in their temporary files' names.
    int32_t PackageCounter = 0;
    // The temporary files this list made; removed by ClearImportTemporaryFiles.
    QStringList TemporaryFiles;
    // Where unpacked entries go; empty: the user folder.
    QString TemporaryFolder;
};

// The lower-case part of the path from its last "." on; empty without one.
QString ImportExtension(const QString& path);
// The extensions (as ImportExtension gives them) that import as sounds or
// music, and those that import as one-frame effects.
bool IsImportSoundExtension(const QString& extension);
bool IsImportPictureExtension(const QString& extension);

// The kind bit and the array (tile-set type or sprite category, else 0) of
// a resource-set file's extension (lower case, dot included: ".qit",
// ".qc11", ".qro"); false for any other extension.
bool ResourceSetExtensionKind(const QString& extension, int32_t& kind, int32_t& subIndex);

// Lists one file (a package as its entries): text is what the row shows,
// file the file to read (empty: text itself). A row of the same text and
// file, letter case aside, is replaced; the new row goes to the end.
void AddFile(ImportList& list, const QString& text, const QString& file = {});

// Deletes every temporary file the list made (when the window goes).
void ClearImportTemporaryFiles(ImportList& list);

}  // namespace tk
