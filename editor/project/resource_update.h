#pragma once

// The template resources of the open project's genre compared with the
// project's own files by identifier: those it lacks and those the template
// has newer, and copying them into the project.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

struct ResourceUpdateEntry {
    QString kindKey;  // the tree node it is listed under ("items", "objects" ...)
    QString text;     // "NEW: " or "Updated: " and the template file's base name
    QString tag;      // the source path, or source "|" target for an update
};

// A project file older than this is never offered an update.
inline constexpr int32_t FirstUpdatableVersion = 100300;

// The node a template file is listed under, by its extension (the text from
// the last "."); empty when files of that kind are not listed. Interfaces,
// input sets, ".qdt" files and actor templates count only with all kinds.
QString ResourceUpdateKind(const QString& fileName, bool includeAllKinds);

// The template sub-folders scanned for a genre's blank-separated tags, in
// order, each once: every tag, then for every tag (itself included) the
// folders named by the two tags joined by a blank, in both orders. Tags that
// are not plain file names are left out.
QStringList ResourceUpdateFolders(const QString& tags);

// The scan, folder by folder in the genre's tag order. A template or project
// file whose head cannot be read is skipped with a log line.
std::vector<ResourceUpdateEntry> ScanResourceUpdates(bool includeAllKinds);

// Copies every entry; each failed copy is reported with its source and
// target and the others go on. An update replaces its target only once the
// copy is complete; a new file takes the first free number of its kind, and
// the file numbered one past it is deleted (logged).
void DoResourceUpdate(const std::vector<ResourceUpdateEntry>& entries,
                      const std::function<void(const QString& source, const QString& target)>& copyFailed);

// Copies the source over the target through a temporary file renamed into
// place, so the target holds either its old bytes or all the new ones.
// Raises tk::Error naming the file that failed.
void CopyFileReplacing(const QString& source, const QString& target);

}  // namespace tk
