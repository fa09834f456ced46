// tk-node-icons SET [NEW]: merges new node icons into the icon set folder
// SET. Every "*.bmp" of the folder NEW (by default "../Tools/Graphics/Nodes/
// New/" from the program's folder), in the order the file system lists
// them, replaces the set's icon of its key (letter case ignored) or is
// added, and is then moved to NEW's "Added" folder under the same name.
// Everything is checked before anything changes: the set folder, the Added
// folder, that each file reads as a bitmap and that Added has no file of
// its name.

#include "icon_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

namespace {

bool Complain(const QString& message) {
    std::fprintf(stderr, "tk-node-icons: %s\n", qPrintable(message));
    return false;
}

bool Check(const QDir& set, const QDir& added, const QDir& incoming, const QStringList& names) {
    if (!set.exists()) return Complain(QStringLiteral("The icon set folder %1 does not exist.").arg(set.path()));
    if (!added.exists()) return Complain(QStringLiteral("The done folder %1 does not exist.").arg(added.path()));
    for (const QString& name : names) {
        if (QImage(incoming.filePath(name)).isNull())
            return Complain(QStringLiteral("%1 could not be read as a bitmap.").arg(incoming.filePath(name)));
        if (QFileInfo::exists(added.filePath(name)))
            return Complain(QStringLiteral("%1 is in the done folder already.").arg(added.filePath(name)));
    }
    return true;
}

// The set's icon of the key, under any letter case, becomes the file's bytes.
bool Replace(const QDir& set, const QString& key, const QString& source) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return Complain(QStringLiteral("%1 could not be read: %2").arg(source, file.errorString()));
    const QByteArray bytes = file.readAll();
    const QString name = tk::nodeicons::IconFileName(key);
    bool replaced = false;
    for (const QString& old : set.entryList({QStringLiteral("*.bmp")}, QDir::Files)) {
        if (tk::nodeicons::IconKeyOfFile(old).compare(key, Qt::CaseInsensitive) != 0) continue;
        replaced = true;
        if (old != name && !QFile::remove(set.filePath(old)))
            return Complain(QStringLiteral("%1 could not be removed.").arg(set.filePath(old)));
    }
    QSaveFile icon(set.filePath(name));
    if (!icon.open(QIODevice::WriteOnly) || icon.write(bytes) != bytes.size() || !icon.commit())
        return Complain(QStringLiteral("%1 could not be written: %2").arg(set.filePath(name), icon.errorString()));
    std::printf("%s %s\n", replaced ? "replaced" : "added", qPrintable(key));
    return true;
}

bool Run(const QDir& set, const QDir& incoming) {
    const QDir added(incoming.filePath(QStringLiteral("Added")));
    const QStringList names = incoming.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Unsorted);
    if (!Check(set, added, incoming, names)) return false;
    for (const QString& name : names) {
        if (!Replace(set, tk::nodeicons::IconKeyOfFile(name), incoming.filePath(name))) return false;
        if (!QFile::rename(incoming.filePath(name), added.filePath(name)))
            return Complain(QStringLiteral("%1 could not be moved to %2.").arg(incoming.filePath(name), added.path()));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fputs("usage: tk-node-icons SET [NEW]\n", stderr);
        return 2;
    }
    const QString incoming = arguments.size() == 3
                                 ? arguments[2]
                                 : QCoreApplication::applicationDirPath() + QStringLiteral("/../Tools/Graphics/Nodes/New/");
    return Run(QDir(arguments[1]), QDir(incoming)) ? 0 : 1;
}
