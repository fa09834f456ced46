#pragma once

// File procedures of the editor's windows.

#include "engine/base/types.h"

#include <QString>
#include <QStringList>

namespace tk {

// The whole file; an empty file gives no bytes. A missing file raises error
// 53, any other failure to read it error 75.
Bytes ReadFileBytes(const QString& path);

// Copies the source to the target when nothing is at the target yet, through
// a temporary file renamed into place; a failure is ignored and leaves no
// partial target.
void CopyFileIfMissing(const QString& source, const QString& target);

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
