#pragma once

// File procedures of the editor's windows.

#include "editor/project/file_copies.h"

#include <QString>
#include <QStringList>

namespace tk {

// ReadFileBytes and CopyFileIfMissing are the core's (file_copies.h).

// The paths, relative to the folder and joined with "/" after the prefix, of
// every entry below the folder whose name matches the wildcard pattern ("*"
// any run, "?" one character; letter case ignored) and which is a folder
// when folders are wanted, else a file. A folder's contents come before its
// own entry; entries are taken in name order (letter case ignored); hidden
// entries count. Linked folders are not searched, so a link cannot make the
// search loop, and a folder that cannot be listed contributes nothing.
QStringList FindFilesRecursive(const QString& folder, const QString& pattern, bool foldersWanted,
                               const QString& prefix);

// The wildcard test of FindFilesRecursive.
bool MatchesWildcard(const QString& name, const QString& pattern);

}  // namespace tk
