// tessark-node-art CATALOGUE FOLDER FONT: draws the node icon set into the
// folder FOLDER, one bitmap per "icon" key of the script catalogue
// CATALOGUE (objects.xml) and the blank "." and "Collection", its letters in
// the TrueType font FONT. The folder is the program's: bitmaps of keys the
// catalogue no longer names are removed.

#include "icon_files.h"
#include "node_art.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

// Returns false so that a caller can report and give up in one return statement.
bool Complain(const QString& message) {
    std::fprintf(stderr, "tessark-node-art: %s\n", qPrintable(message));
    return false;
}

bool WriteIcon(const QString& path, const QImage& icon) {
    QByteArray bytes;
    // The icon is encoded in memory first, so it can be compared with the file on disk before
    // anything is written.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!icon.save(&buffer, "BMP")) return Complain(QStringLiteral("%1 could not be encoded.").arg(path));
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) return true;  // kept, its time too
    // QSaveFile writes beside the target and replaces it in commit(), so a failed write leaves the
    // old icon whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Complain(QStringLiteral("%1 could not be written: %2").arg(path, file.errorString()));
    return true;
}

// Catalogue and font are both checked before the folder is touched, so bad input changes nothing
// on disk.
bool Run(const QString& cataloguePath, const QString& folderPath, const QString& fontPath) {
    QFile catalogue(cataloguePath);
    if (!catalogue.open(QIODevice::ReadOnly))
        return Complain(QStringLiteral("%1 could not be read: %2").arg(cataloguePath, catalogue.errorString()));
    QString error;
    const QStringList keys = tk::nodeicons::CatalogueIconKeys(catalogue.readAll(), &error);
    // The error text decides, not the list: a well-formed catalogue without icons also gives no
    // keys.
    if (!error.isEmpty()) return Complain(QStringLiteral("%1 is not well-formed: %2").arg(cataloguePath, error));
    const int font = QFontDatabase::addApplicationFont(fontPath);
    // addApplicationFont returns -1 on failure, and such an id must not be asked for its families.
    const QStringList families = font < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(font);
    if (families.isEmpty()) return Complain(QStringLiteral("%1 holds no font that can be read.").arg(fontPath));
    const QDir folder(folderPath);
    if (!QDir().mkpath(folder.path())) return Complain(QStringLiteral("The folder %1 could not be made.").arg(folderPath));

    const std::map<QString, QImage> icons = tk::nodeicons::DrawNodeIcons(keys, families.front());
    QStringList written;
    for (const auto& [key, icon] : icons) {
        const QString name = tk::nodeicons::IconFileName(key);
        if (!WriteIcon(folder.filePath(name), icon)) return false;
        written.append(name);
    }
    // Runs only once every icon is written. It removes each other bitmap directly in the folder,
    // also one put there by hand; subfolders and other file types stay.
    for (const QString& name : folder.entryList({QStringLiteral("*.bmp")}, QDir::Files))
        if (!written.contains(name) && !QFile::remove(folder.filePath(name)))
            return Complain(QStringLiteral("%1 could not be removed.").arg(folder.filePath(name)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object exists, since that loads the platform plugin.
    // Offscreen, the tool needs no display, yet fonts still work.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program's own name counts as the first argument.
    if (arguments.size() != 4) {
        std::fputs("usage: tessark-node-art CATALOGUE FOLDER FONT\n", stderr);
        return 2;
    }
    return Run(arguments[1], arguments[2], arguments[3]) ? 0 : 1;
}
