#pragma once

// The template resources of the open project's genre compared with the
// project's own files by identifier: those it lacks and those the template
// has newer, and copying them into the project.

#include <QString>

#include <functional>
#include <vector>

namespace tk {

struct ResourceUpdateEntry {
    QString kindKey;  // the tree node it is listed under ("items", "objects" ...)
    QString text;     // "NEW: " or "Updated: " and the template file's base name
    QString tag;      // the source path, or source "|" target for an update
};

// The scan, folder by folder in the genre's tag order.
std::vector<ResourceUpdateEntry> ScanResourceUpdates(bool includeAllKinds);

// Copies every entry; each failed copy is reported with its source and
// target and the others go on.
void DoResourceUpdate(const std::vector<ResourceUpdateEntry>& entries,
                      const std::function<void(const QString& source, const QString& target)>& copyFailed);

}  // namespace tk
