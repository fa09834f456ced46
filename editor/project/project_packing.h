#pragma once

// Packing a project folder into the game's data package: the files a built
// game needs, chosen by their names, and for a bug report the user's own
// files that help to find a fault.

#include "engine/io/data_package_writer.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tk {

struct PackRequest {
    // The folder packed; empty packs GameFolder (and is then set to it).
    QString Folder;
    // The bug report's additions: the .txt files, icon.ico and (with
    // IncludeSavedGames) the saved games of the project and user folders.
    bool IncludeUserFiles = false;
    bool IncludeSavedGames = false;
    // Test copies of maps and interfaces ("test~" names): a bug report
    // keeps them, a game build leaves them out (every name with a "~").
    bool KeepTestCopies = false;
    // Told the number of files before the first is packed: the maximum of
    // the progress control that the report's progress moves.
    std::function<void(float maximum)> SetProgressMaximum = nullptr;
};

// The files packed for the request, in the order they are packed: the
// folder's own files in name order, then (with IncludeUserFiles) those of
// its game user folder and of the user folder. Of names equal but for case
// the first is kept; the others are written to the run log. Raises
// tk::Error when there is none.
QStringList PackProjectFiles(PackRequest& request);

// Writes the data package (PackageFilePath of the folder) through a
// temporary file renamed at the end, with the report's progress. Raises
// tk::Error (shown by the caller as a "Compression Error") when nothing is
// to be packed or the package cannot be written; no package is then left
// behind. A report that raises (a cancel from pumpEvents) stops the pack the
// same way.
void PackProject(const PackageReport& report, PackRequest& request);

}  // namespace tk
