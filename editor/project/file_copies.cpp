/*
 * Reads a whole file or raises a numbered error, and builds the optional copy on that read.
 */
#include "editor/project/file_copies.h"

#include "engine/base/error.h"
#include "engine/io/project_files.h"

#include <QFile>
#include <QFileInfo>

namespace tk {

Bytes ReadFileBytes(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) throw Error(53, QStringLiteral("File not found: %1").arg(path));
    QFile file(path);
    // A folder exists but is no file, so it ends here with 75, not 53.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw Error(75, QStringLiteral("Path/File access error: %1").arg(path));
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even after an error, so this test is what reveals a partial
    // read.
    if (file.error() != QFileDevice::NoError) throw Error(75, QStringLiteral("Path/File access error: %1").arg(path));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    return Bytes(data, data + bytes.size());
}

void CopyFileIfMissing(const QString& source, const QString& target) {
    const QFileInfo existing(target);
    // exists() follows links and is false for a dangling one; isSymLink() keeps such a link from
    // being replaced.
    if (existing.exists() || existing.isSymLink()) return;
    try {
        SaveFileAtomic(target, ReadFileBytes(source));
    } catch (const Error&) {
        // Copying is a convenience; the caller goes on without the copy.
    }
}

}  // namespace tk
