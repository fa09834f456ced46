#pragma once

// Packing a project folder into the game's data package: the files a built
// game needs, chosen by their names, and for a bug report the user's own
// files that help to find a fault.

#include "engine/io/data_package_writer.h"

#include <QString>
#include <QStringList>

namespace tk {

struct PackRequest {
    // The folder packed; empty packs GameFolder (and is then set to it).
    QString Folder;
    // The bug report's additions: the .txt files, icon.ico and (with
    // IncludeSavedGames) the saved games of the project and user folders.
    bool IncludeUserFiles = false;
    bool IncludeSavedGames = false;
    // Test copies of maps and interfaces ("test~" names): a bug report
    // keeps them, a game build leaves them out.
    bool KeepTestCopies = false;
};

// The files packed for the request, in the order they are packed. Raises
// tk::Error when there is none.
QStringList PackProjectFiles(PackRequest& request);

// Writes "data.qrc" into the folder (through a temporary file renamed at
// the end) with the report's progress. Raises tk::Error (shown by the
// caller as a "Compression Error") when nothing is to be packed or the
// package cannot be written; no package is then left behind.
void PackProject(const PackageReport& report, PackRequest& request);

}  // namespace tk
