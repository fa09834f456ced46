/*
 * Compares template files with the project's numbered files by the 20-byte head both begin with,
 * then copies the ones the user picks. ScanResourceUpdates turns the genre's tags into folders,
 * and ScanFolder pairs each template file with a project file through MatchProjectFile. The two
 * halves share no state except the entry's tag: a plain path means a new file, and a path, "|" and
 * a second path mean an update. DoResourceUpdate reads that form back, so a change to the tag must
 * be made on both sides. Numbers for new files are chosen only when copying.
 */
#include "editor/project/resource_update.h"

#include "editor/project/genres.h"
#include "editor/project/template_upgrade.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/io/project_files.h"
#include "engine/session/logs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <array>
#include <limits>
#include <optional>
#include <set>
#include <utility>

namespace tk {

namespace {

// The head every resource file begins with.
struct ResourceHead {
    // Stored in the first four bytes, little-endian, and compared as a plain number to tell which
    // file is newer.
    int32_t version = 0;
    std::array<uint8_t, 16> id{};
};

constexpr qint64 HeadSize = 4 + 16;
constexpr qint64 CopyChunk = qint64(1) << 20;
constexpr int32_t FileErrorNumber = 75;

// Gives nothing both when the file cannot be opened and when it is shorter than 20 bytes, so
// callers treat the two alike.
std::optional<ResourceHead> ReadResourceHead(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::array<uint8_t, HeadSize> bytes{};
    if (file.read(reinterpret_cast<char*>(bytes.data()), HeadSize) != HeadSize) return std::nullopt;
    ResourceHead head;
    head.version = qFromLittleEndian<int32_t>(bytes.data());
    // Bytes 0 to 3 were the version; bytes 4 to 19 are the identifier.
    std::copy(bytes.begin() + 4, bytes.end(), head.id.begin());
    return head;
}

// The text from the last "." of the file name; empty when it has none.
QString ExtensionOf(const QString& fileName) {
    // For "a.b.qit" this gives ".qit", and the caller's base name is then "a.b". The dot stays in
    // the result, which lets NumberedName simply append it.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

QString NumberedName(int32_t number, const QString& extension) { return QString::number(number) + extension; }

void LogUnreadable(const QString& path) {
    WriteLog(QStringLiteral("Resource update: skipped \"") + path + QStringLiteral("\", its head cannot be read."));
}

// The project file of that extension with the same identifier, skipping
// numbers claimed earlier in this folder; the walk ends at the first number
// with no file. Gives the number and the file's head.
std::optional<std::pair<int32_t, ResourceHead>> MatchProjectFile(const ResourceHead& wanted, const QString& extension,
                                                                 const std::set<std::pair<int32_t, QString>>& claimed) {
    // Claims are kept in lower case, so ".QIT" and ".qit" share one set of numbers.
    const QString claimKey = extension.toLower();
    for (int32_t number = 0; number < std::numeric_limits<int32_t>::max(); ++number) {
        // A claimed number had a file when it was matched, so passing over it does not count as
        // the gap that ends the walk.
        if (claimed.contains({number, claimKey})) continue;
        const QString path = FindProjectFile(GameFolder, NumberedName(number, extension));
        if (path.isEmpty()) break;
        const std::optional<ResourceHead> own = ReadResourceHead(path);
        if (!own) {
            LogUnreadable(path);
            // The walk goes on here, unlike at a missing number: one damaged file must not hide
            // the matches numbered after it.
            continue;
        }
        if (own->id == wanted.id) return std::pair(number, *own);
    }
    return std::nullopt;
}

// Appends to the entries and never clears them, so the folders' results follow one another. The
// claims are local, so a project file matched in one folder can be matched again in the next.
void ScanFolder(const QString& folder, bool includeAllKinds, std::vector<ResourceUpdateEntry>& entries) {
    const QDir dir(folder);
    // Folder names are built from pairs of tags, so one that does not exist is passed over without
    // a log line.
    if (!dir.exists()) return;
    // Sorted, so the numbers new files take do not depend on the file system.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    std::set<std::pair<int32_t, QString>> claimed;
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        const QString kind = ResourceUpdateKind(name, includeAllKinds);
        if (kind.isEmpty()) continue;
        const std::optional<ResourceHead> head = ReadResourceHead(file.filePath());
        if (!head) {
            LogUnreadable(file.filePath());
            continue;
        }
        const QString extension = ExtensionOf(name);
        const QString base = name.left(name.size() - extension.size());
        const auto match = MatchProjectFile(*head, extension, claimed);
        if (!match) {
            entries.push_back({kind, QStringLiteral("NEW: ") + base, file.filePath()});
            continue;
        }
        const auto& [number, own] = *match;
        // Both conditions must hold. A project file at 100300 is offered a template at 100301, but
        // not one at 100300; a project file at 100299 is offered nothing, whatever the template's
        // version.
        if (own.version >= FirstUpdatableVersion && head->version > own.version) {
            const QString target = FindProjectFile(GameFolder, NumberedName(number, extension));
            entries.push_back({kind, QStringLiteral("Updated: ") + base, file.filePath() + QLatin1Char('|') + target});
        }
        // Claimed even when no update was listed. A second template file with the same identifier
        // then pairs with the next project file that carries it, or is listed as new when there is
        // none.
        claimed.insert({number, extension.toLower()});
    }
}

// Worked out for each new file just before its copy, not during the scan. With numbers 0, 1 and 3
// in use it gives 2.
int32_t FirstFreeNumber(const QString& extension) {
    int32_t number = 0;
    while (number < std::numeric_limits<int32_t>::max() &&
           !FindProjectFile(GameFolder, NumberedName(number, extension)).isEmpty())
        ++number;
    return number;
}

// The rule keeps numbered files without a gap after the new one; every file
// it removes is logged.
void DeleteNumberedAfter(int32_t number, const QString& extension) {
    // Keeps number + 1 below from overflowing.
    if (number == std::numeric_limits<int32_t>::max()) return;
    const QString next = FindProjectFile(GameFolder, NumberedName(number + 1, extension));
    if (next.isEmpty()) return;
    // Just this one file goes: if 2 is the new number and both 3 and 4 exist, 3 is deleted and 4
    // stays.
    if (QFile::remove(next))
        WriteLog(QStringLiteral("Resource update: deleted \"") + next + QStringLiteral("\" after the new \"") +
                 NumberedName(number, extension) + QStringLiteral("\"."));
    else
        WriteLog(QStringLiteral("Resource update: could not delete \"") + next + QStringLiteral("\"."));
}

}  // namespace

// The order of the tests matters: ".qtu" has to be found in the exact table before the ".qt"
// prefix test, which would list turrets as tilesets. The comparison ignores case.
QString ResourceUpdateKind(const QString& fileName, bool includeAllKinds) {
    const QString extension = ExtensionOf(fileName).toLower();
    if (extension.isEmpty()) return {};
    static const std::array<std::pair<const char*, const char*>, 7> exact = {{{".qit", "items"},
                                                                              {".qdy", "objects"},
                                                                              {".qve", "vehicles"},
                                                                              {".qtu", "turrets"},
                                                                              {".qdo", "doors"},
                                                                              {".qso", "sounds"},
                                                                              {".qfo", "fonts"}}};
    for (const auto& [ext, kind] : exact)
        if (extension == QLatin1String(ext)) return QString::fromLatin1(kind);
    static const std::array<const char*, 4> allKinds = {".qui", ".qin", ".qdt", ".qat"};
    // These four share the "items" node with ".qit" files; without all kinds they give an empty
    // key, which makes the scan skip them.
    for (const char* ext : allKinds)
        if (extension == QLatin1String(ext)) return includeAllKinds ? QStringLiteral("items") : QString();
    if (extension.startsWith(QLatin1String(".qc"))) return QStringLiteral("characters");
    if (extension.startsWith(QLatin1String(".qt"))) return QStringLiteral("tilesets");
    return {};
}

QStringList ResourceUpdateFolders(const QString& tags) {
    QStringList list = tags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A tag names a folder inside the template folder, never a way out of it.
    list.removeIf([](const QString& tag) { return !IsPlainFileName(tag); });
    QStringList folders;
    auto add = [&folders](const QString& name) {
        if (!folders.contains(name)) folders.push_back(name);
    };
    // The tags "a b" give "a", "a a", "a b", "b a", "b", "b b". The repeats that the two loops
    // produce are dropped by add, which keeps the first position.
    for (const QString& first : list) {
        add(first);
        for (const QString& second : list) {
            add(first + QLatin1Char(' ') + second);
            add(second + QLatin1Char(' ') + first);
        }
    }
    return folders;
}

std::vector<ResourceUpdateEntry> ScanResourceUpdates(bool includeAllKinds) {
    std::vector<ResourceUpdateEntry> entries;
    const QString root = TemplateFolder();
    for (const QString& folder : ResourceUpdateFolders(GetGenreTags()))
        ScanFolder(root + QLatin1Char('/') + folder, includeAllKinds, entries);
    return entries;
}

// Copies in pieces of 1 MiB, so a large file is not held in memory whole. An error thrown in the
// loop leaves before Commit, which is the step that puts the new file in place.
void CopyFileReplacing(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(FileErrorNumber, QStringLiteral("Could not read \"%1\": %2.").arg(source, in.errorString()));
    AtomicFile out(target);
    QByteArray chunk;
    do {
        chunk = in.read(CopyChunk);
        // An empty chunk means either the end of the file or a failed read; only the error state
        // tells them apart. Without this test a failed read would be committed as a shortened
        // file.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw Error(FileErrorNumber, QStringLiteral("Could not read \"%1\": %2.").arg(source, in.errorString()));
        out.Write(std::span(reinterpret_cast<const uint8_t*>(chunk.constData()), size_t(chunk.size())));
    } while (!chunk.isEmpty());
    out.Commit();
}

void DoResourceUpdate(const std::vector<ResourceUpdateEntry>& entries,
                      const std::function<void(const QString& source, const QString& target)>& copyFailed) {
    for (const ResourceUpdateEntry& entry : entries) {
        if (entry.tag.isEmpty()) continue;
        QString source = entry.tag;
        QString target;
        // Stays -1 for an update, which is how the end of the loop knows not to delete a
        // neighbouring file.
        int32_t number = -1;
        QString extension;
        const qsizetype bar = entry.tag.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            source = entry.tag.left(bar);
            target = entry.tag.mid(bar + 1);
        } else {
            extension = ExtensionOf(QFileInfo(source).fileName());
            number = FirstFreeNumber(extension);
            target = GameFolder + QLatin1Char('/') + NumberedName(number, extension);
        }
        try {
            CopyFileReplacing(source, target);
        } catch (const std::exception& error) {
            WriteLog(QStringLiteral("Resource update: ") + QString::fromUtf8(error.what()));
            if (copyFailed) copyFailed(source, target);
            // Skips the deletion below, so a failed copy does not cost the project the next
            // numbered file.
            continue;
        }
        if (number >= 0) DeleteNumberedAfter(number, extension);
    }
}

}  // namespace tk
