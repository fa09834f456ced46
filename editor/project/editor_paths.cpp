/*
 * Works out the editor's folders afresh at each call from the program's location, the documents
 * folder, the settings file and two settable strings, so a change to one of them shows at the next
 * call.
 */
#include "editor/project/editor_paths.h"


#include "engine/base/error.h"
#include "engine/base/shared.h"
#include "engine/io/ini.h"

#include <QCoreApplication>
#include <QDir>

namespace tk {

QString ProjectListFolder;

namespace {
// Built at its first use, so a static initialiser in another file can already call it.
QString& ShareFolderOverride() {
    static QString folder;
    return folder;
}
}  // namespace

QString EditorShareFolder() {
    if (!ShareFolderOverride().isEmpty()) return ShareFolderOverride();
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tessark"));
}

void SetEditorShareFolder(const QString& folder) { ShareFolderOverride() = folder; }

QString EditorSettingsFile() { return GetUserFolder() + QStringLiteral("/SETTINGS.INI"); }

QString GetProjectsFolder() {
    QString defaultFolder = QCoreApplication::applicationDirPath();
    const QString documents = DocumentsFolder();
    if (!documents.isEmpty()) {
        defaultFolder = documents + QStringLiteral("/My Qel Games");
        QDir().mkpath(defaultFolder);  // a failure leaves the default as it is
    }
    const QString folder =
        ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Project Folder"), defaultFolder);
    // Joined without a separator: "/home/Games" and "/Old" give "/home/Games/Old".
    return folder + ProjectListFolder;
}

// 1, 2 and 15 give "1.002.015"; the width only pads, so 1000 keeps its four digits.
QString VersionText(int32_t major, int32_t minor, int32_t revision) {
    return QStringLiteral("%1.%2.%3")
        .arg(major)
        .arg(minor, 3, 10, QLatin1Char('0'))
        .arg(revision, 3, 10, QLatin1Char('0'));
}

QString EditorVersionText() { return VersionText(TK_VERSION_MAJOR, TK_VERSION_MINOR, TK_VERSION_REVISION); }

}  // namespace tk
