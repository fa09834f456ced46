#include "engine/io/game_files.h"

#include "engine/base/settings.h"
#include "engine/io/data_package.h"
#include "engine/io/project_files.h"
#include "engine/hooks/ports.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

namespace tk {

int32_t PackageFileSource::LastNumberedFile(const QString& pattern) { return LastPackageNumber(pattern); }

QStringList PackageFileSource::FilesLike(const QString& pattern) {
    QStringList names;
    for (const PackageEntry& entry : PackageEntries) {
        if (MatchesPackagePattern(entry.name, pattern)) names.push_back(entry.name);
    }
    return names;
}

void PackageFileSource::Index() {
    index_.clear();
    index_.reserve(qsizetype(PackageEntries.size()));
    // The first entry of a name wins, as in the package's own look-up.
    for (size_t i = PackageEntries.size(); i-- > 0;) index_.insert(PackageEntries[i].name.toCaseFolded(), int32_t(i));
    indexedEntries_ = PackageEntries.data();
    indexedCount_ = PackageEntries.size();
}

int32_t PackageFileSource::Find(const QString& name) {
    if (PackageEntries.data() != indexedEntries_ || PackageEntries.size() != indexedCount_) Index();
    const auto at = index_.constFind(name.toCaseFolded());
    if (at != index_.cend()) {
        const size_t i = size_t(*at);
        if (i < PackageEntries.size() && PackageEntries[i].name.compare(name, Qt::CaseInsensitive) == 0) return *at;
    }
    // Entries changed in place since the table was made: the package's own
    // look-up decides, and the table is made again.
    const int32_t found = FindPackageEntry(name);
    if (found >= 0) Index();
    return found;
}

std::optional<Bytes> PackageFileSource::ReadFile(const QString& name, int32_t count) {
    const int32_t index = Find(name);
    if (index < 0) return std::nullopt;
    const Bytes& bytes = PackageEntries[size_t(index)].bytes;
    if (count >= 0 && size_t(count) < bytes.size()) return Bytes(bytes.begin(), bytes.begin() + count);
    return bytes;
}

int32_t FolderFileSource::LastNumberedFile(const QString& pattern) {
    // One listing of the folder, not one look-up per number.
    const QString extension = pattern.mid(1).toLower();
    const QStringList names = FilesLike(pattern);
    // A run 0..k needs k + 1 files, so only numbers up to the file count
    // can extend it.
    std::vector<bool> present(size_t(names.size()) + 1, false);
    for (const QString& name : names) {
        const QString lower = name.toLower();
        if (!lower.endsWith(extension)) continue;
        bool ok = false;
        const QString digits = lower.left(lower.size() - extension.size());
        const uint32_t n = digits.toUInt(&ok);
        if (!ok || QString::number(n) != digits || n >= present.size()) continue;
        present[n] = true;
    }
    int32_t n = 0;
    while (size_t(n) < present.size() && present[size_t(n)]) ++n;
    return n - 1;
}

QStringList FolderFileSource::FilesLike(const QString& pattern) {
    QStringList names;
    if (folder_.isEmpty()) return names;
    const QDir folder(folder_);
    const QDir::Filters filter = QDir::Files | QDir::Hidden | QDir::System;
    for (const QString& name : folder.entryList(filter, QDir::Name)) {
        if (MatchesPackagePattern(name, pattern)) names.push_back(name);
    }
    return names;
}

std::optional<Bytes> FolderFileSource::ReadFile(const QString& name, int32_t count) {
    if (folder_.isEmpty()) return std::nullopt;
    const QString path = FindProjectFile(folder_, name);
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 wanted = count < 0 ? file.size() : std::min<qint64>(file.size(), count);
    Bytes bytes(static_cast<size_t>(wanted));
    qint64 done = 0;
    while (done < wanted) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()) + done, wanted - done);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += got;
    }
    bytes.resize(static_cast<size_t>(done));
    return bytes;
}

namespace {

// The package's entries once one is loaded, the loose files of GameFolder
// before: the player loads its package before anything is read, the editor
// and the test-play engine never load one.
class DefaultGameFiles : public GameFileSource {
public:
    int32_t LastNumberedFile(const QString& pattern) override { return Current().LastNumberedFile(pattern); }
    QStringList FilesLike(const QString& pattern) override { return Current().FilesLike(pattern); }
    std::optional<Bytes> ReadFile(const QString& name, int32_t count) override {
        return Current().ReadFile(name, count);
    }

private:
    GameFileSource& Current() {
        if (!PackageEntries.empty()) return package_;
        folder_ = FolderFileSource(GameFolder);
        return folder_;
    }

    PackageFileSource package_;
    FolderFileSource folder_{QString()};
};

DefaultGameFiles defaultFiles;

}  // namespace

GameFileSource& GameFiles() {
    GameFileSource* installed = InstalledPorts().gameFiles;
    return installed != nullptr ? *installed : defaultFiles;
}

}  // namespace tk
