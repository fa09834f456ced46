#include "editor/project/project_packing.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/io/data_package.h"
#include "engine/io/game_files.h"
#include "engine/session/logs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <array>
#include <optional>

namespace tk {

namespace {

const std::array<QLatin1StringView, 5> MapAndStateKinds = {
    QLatin1StringView(".qmp"), QLatin1StringView(".qui"), QLatin1StringView(".qst"), QLatin1StringView(".qdt"),
    QLatin1StringView(".qsc")};
const std::array<QLatin1StringView, 22> NumberedKinds = {
    QLatin1StringView(".qc0"),  QLatin1StringView(".qc1"),  QLatin1StringView(".qc2"), QLatin1StringView(".qc3"),
    QLatin1StringView(".qc4"),  QLatin1StringView(".qc5"),  QLatin1StringView(".qc6"), QLatin1StringView(".qc7"),
    QLatin1StringView(".qc8"),  QLatin1StringView(".qc11"), QLatin1StringView(".qc12"), QLatin1StringView(".qdo"),
    QLatin1StringView(".qdy"),  QLatin1StringView(".qfo"),  QLatin1StringView(".qit"), QLatin1StringView(".qso"),
    QLatin1StringView(".qt0"),  QLatin1StringView(".qt1"),  QLatin1StringView(".qt2"), QLatin1StringView(".qin"),
    QLatin1StringView(".qce"),  QLatin1StringView(".qat")};
const std::array<QLatin1StringView, 4> FixedNames = {QLatin1StringView("s0.bmp"), QLatin1StringView("s1.bmp"),
                                                     QLatin1StringView("data.ini"),
                                                     QLatin1StringView("settings.ini")};

template <size_t N>
bool OneOf(const std::array<QLatin1StringView, N>& list, const QString& text) {
    for (const QLatin1StringView item : list) {
        if (text == item) return true;
    }
    return false;
}

// A folder's own files (hidden and read-only ones too; no folders, no
// special files), in name order as a case-blind file system lists them.
QStringList FolderFiles(const QString& folder) {
    QStringList paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
        paths.push_back(dir.filePath(name));
    }
    return paths;
}

// The record number of a numbered file's base name: decimal digits, leading
// zeros allowed ("03" is 3); none for anything else.
std::optional<int64_t> RecordNumber(const QString& base) {
    if (base.isEmpty() || base.size() > 9) return std::nullopt;
    for (const QChar c : base) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    return base.toLongLong();
}

// Decides the candidates one by one; the last numbers of each numbered
// kind in the packed folder are found once.
class Selector {
public:
    Selector(const QString& folder, const PackRequest& request) : folder_(folder), request_(request) {}

    bool Takes(const QString& fileName) {
        if (!request_.KeepTestCopies && fileName.contains(QLatin1Char('~'))) return false;
        const QString name = fileName.toLower();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0) return false;
        const QString kind = name.mid(dot);
        if (OneOf(MapAndStateKinds, kind)) return true;
        if (OneOf(NumberedKinds, kind)) {
            const std::optional<int64_t> number = RecordNumber(name.left(dot));
            return number && *number <= LastNumber(kind);
        }
        if (OneOf(FixedNames, name)) return true;
        return IsUserFile(name, kind);
    }

    // The bug report's additions: notes, the icon and the saved games.
    bool IsUserFile(const QString& name, const QString& kind) const {
        if (!request_.IncludeUserFiles) return false;
        return kind == QLatin1StringView(".txt") || name == QLatin1StringView("icon.ico") ||
               (kind == QLatin1StringView(".qsv") && request_.IncludeSavedGames);
    }

private:
    int64_t LastNumber(const QString& kind) {
        const auto found = last_.constFind(kind);
        if (found != last_.cend()) return *found;
        const int64_t last = source_.LastNumberedFile(QLatin1Char('*') + kind);
        last_.insert(kind, last);
        return last;
    }

    QString folder_;
    const PackRequest& request_;
    FolderFileSource source_{folder_};
    QHash<QString, int64_t> last_;
};

// False for a user file whose name a package entry cannot hold; a game's
// own files are left for the writer to refuse, so that no build goes out
// without one.
bool StorableUserFile(const Selector& selector, const QString& name) {
    const QString lower = name.toLower();
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || !selector.IsUserFile(lower, lower.mid(dot))) return true;
    Bytes stored;
    return IsExtractableEntryName(name) && EncodePackageName(name, stored);
}

}  // namespace

QStringList PackProjectFiles(PackRequest& request) {
    if (request.Folder.isEmpty()) request.Folder = GameFolder;
    const QString folder = request.Folder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        Fail(QStringLiteral("Could not pack the project: there is no folder \"%1\".").arg(folder));
    }

    QStringList folders{folder};
    if (request.IncludeUserFiles) folders << GetGameUserFolder(folder) << GetUserFolder();
    QSet<QString> listed;
    QStringList candidates;
    for (const QString& each : folders) {
        // Without a user folder of its own a folder may stand for another.
        const QString canonical = QFileInfo(each).canonicalFilePath();
        if (canonical.isEmpty() || listed.contains(canonical)) continue;
        listed.insert(canonical);
        candidates << FolderFiles(each);
    }

    // The package finds an entry by its name in any case, so one name may
    // be stored once: the first file of it wins.
    Selector selector(folder, request);
    QHash<QString, QString> taken;
    QStringList files;
    for (const QString& path : candidates) {
        const QString name = QFileInfo(path).fileName();
        if (!selector.Takes(name)) continue;
        if (!StorableUserFile(selector, name)) {
            // A note the user named freely must not stop the whole report.
            WriteLog(QStringLiteral("Not packed ") + path + QStringLiteral(": a package cannot store its name."));
            continue;
        }
        const QString key = name.toCaseFolded();
        const auto first = taken.constFind(key);
        if (first != taken.cend()) {
            WriteLog(QStringLiteral("Not packed ") + path + QStringLiteral(": ") + *first +
                     QStringLiteral(" is packed under that name."));
            continue;
        }
        taken.insert(key, path);
        files.push_back(path);
    }
    if (files.isEmpty()) {
        Fail(QStringLiteral("Could not pack the project: \"%1\" holds no file a game needs.").arg(folder));
    }
    return files;
}

void PackProject(const PackageReport& report, PackRequest& request) {
    try {
        const QStringList files = PackProjectFiles(request);
        if (request.SetProgressMaximum) request.SetProgressMaximum(static_cast<float>(files.size()));
        WriteDataPackage(PackageFilePath(request.Folder), files, report);
    } catch (...) {
        // An older package must not pass for this one.
        if (!request.Folder.isEmpty() && QFileInfo(request.Folder).isDir()) {
            const QString old = PackageFilePath(request.Folder);
            if (QFileInfo(old).isFile()) QFile::remove(old);
        }
        throw;
    }
}

}  // namespace tk
