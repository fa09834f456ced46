/*
 * Works out the documents, user and per-game folders and creates those that are missing. When the
 * system offers no base folder, each function returns a fallback instead of throwing.
 */
#include "engine/base/user_folders.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/shared.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace tk {

namespace {

QString LastComponent(QString folder) {
    // Separators are unified and trailing ones cut first, or the last component of
    // "C:\Games\Demo\" would be empty instead of "Demo". Without a separator lastIndexOf gives -1
    // and the whole text is kept.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

QString DocumentsFolder() {
    try {
        return GetSpecialFolder(5, false);
    } catch (const Error&) {
        return {};
    }
}

QString GetUserFolder() {
    const QString documents = DocumentsFolder();
    if (documents.isEmpty()) return QCoreApplication::applicationDirPath();
    const QString folder = documents + QStringLiteral("/Qel");
    QDir().mkpath(folder);
    return folder;
}

QString PlainFolderName(const QString& name) {
    QString plain;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c == QLatin1Char(':')) continue;
        plain.append(c);
    }
    plain = plain.trimmed();
    // Tested after filtering and trimming, because these can produce such a name: "./." is reduced
    // to "..".
    if (plain.isEmpty() || plain == QStringLiteral(".") || plain == QStringLiteral("..")) return QStringLiteral("Game");
    return plain;
}

QString GetGameUserFolder(const QString& folder) {
    const QString game = folder.isEmpty() ? GameFolder : folder;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return game;
    QDir root(data);
    const QString qel = root.filePath(QStringLiteral("Qel"));
    const QString games = qel + QStringLiteral("/Games");
    const QString user = games + QLatin1Char('/') + PlainFolderName(LastComponent(game));
    // Parents come first, since each mkdir makes one level only.
    QDir().mkpath(data);
    QDir().mkdir(qel);
    QDir().mkdir(games);
    QDir().mkdir(user);
    return user;
}

}  // namespace tk
