/*
 * Checks a bare file name, finds it in one folder whatever its case, and saves bytes to a path.
 * The name check runs before a path is built from folder and name; SaveFileAtomic takes its path
 * as given.
 */
#include "engine/io/project_files.h"

#include "engine/base/error.h"

#include <QDir>
#include <QFileInfo>

namespace tk {

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    // Both separators are refused on every platform.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0) {
            return false;
        }
    }
    return true;
}

QString FindProjectFile(const QString& folder, const QString& name) {
    if (!IsPlainFileName(name)) {
        return {};
    }
    const QDir dir(folder);
    const QFileInfo exact(dir.filePath(name));
    if (exact.exists() && !exact.isDir()) {
        return exact.filePath();
    }
    // Sorted by name, so among several names that differ only in case the first in that order
    // wins.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return {};
}

QString ProjectFilePath(const QString& folder, const QString& name) {
    if (!IsPlainFileName(name)) {
        Fail(QStringLiteral("\"%1\" is not a file name.").arg(name));
    }
    const QString found = FindProjectFile(folder, name);
    return found.isEmpty() ? QDir(folder).filePath(name) : found;
}

void SaveFileAtomic(const QString& path, std::span<const uint8_t> bytes, AtomicLinks links) {
    const QString text = QStringLiteral("Could not save \"%1\": %2.");
    AtomicFile file(path, links, {text, text});
    // If Write raises, Commit is not reached.
    file.Write(bytes);
    file.Commit();
}

}  // namespace tk
