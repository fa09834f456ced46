#include "editor/shell/file_utilities.h"

#include "engine/base/error.h"
#include "engine/io/project_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tk {

namespace {

// Iterative matching with one back-track point for the last "*".
bool WildcardMatch(const QString& name, const QString& pattern) {
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

Bytes ReadFileBytes(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) throw Error(53, QStringLiteral("File not found: %1").arg(path));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw Error(75, QStringLiteral("Path/File access error: %1").arg(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw Error(75, QStringLiteral("Path/File access error: %1").arg(path));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    return Bytes(data, data + bytes.size());
}

void CopyFileIfMissing(const QString& source, const QString& target) {
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink()) return;
    try {
        SaveFileAtomic(target, ReadFileBytes(source));
    } catch (const Error&) {
        // Copying is a convenience; the caller goes on without the copy.
    }
}

bool MatchesWildcard(const QString& name, const QString& pattern) { return WildcardMatch(name.toLower(), pattern.toLower()); }

QStringList FindFilesRecursive(const QString& folder, const QString& pattern, bool foldersWanted,
                               const QString& prefix) {
    QStringList found;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const QString relative = prefix.isEmpty() ? name : prefix + QLatin1Char('/') + name;
        const bool isFolder = entry.isDir();
        if (isFolder && !entry.isSymLink())
            found += FindFilesRecursive(entry.filePath(), pattern, foldersWanted, relative);
        if (isFolder == foldersWanted && MatchesWildcard(name, pattern)) found += relative;
    }
    return found;
}

}  // namespace tk
