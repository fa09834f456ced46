#pragma once

// Where a game's files come from: the entries of the data package (the
// player) or the loose files of the project folder (the editor and the
// test-play engine). The loaders never open files themselves; they ask the
// source in force, so one loader serves every host and tests can hand it
// files held in memory.

#include "engine/base/types.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>

namespace tk {

class GameFileSource {
public:
    // A count that takes every byte of a file.
    static constexpr int32_t WholeFile = 2147483135;

    virtual ~GameFileSource() = default;

    // The last n for which the files "0" + extension to "n" + extension all
    // exist, given a pattern such as "*.qit"; -1 when file 0 is missing.
    virtual int32_t LastNumberedFile(const QString& pattern) = 0;
    // The names (with their extension) of the files that match a pattern such
    // as "*.qui", in the source's own order.
    virtual QStringList FilesLike(const QString& pattern) = 0;
    // The first count bytes of the named file (fewer when it is shorter, all
    // of it for a negative count); the name is compared without regard to
    // case. Empty when there is no such file.
    virtual std::optional<Bytes> ReadFile(const QString& name, int32_t count = WholeFile) = 0;
};

// The entries of the loaded data package (PackageEntries): the player's
// source. Names are looked up in any letter case.
class PackageFileSource : public GameFileSource {
public:
    int32_t LastNumberedFile(const QString& pattern) override;
    QStringList FilesLike(const QString& pattern) override;
    std::optional<Bytes> ReadFile(const QString& name, int32_t count = WholeFile) override;

private:
    // The entry of that name, found through a table of the entries' names
    // (a load reads thousands of files from one package); -1 when none.
    int32_t Find(const QString& name);
    void Index();

    const void* indexedEntries_ = nullptr;
    size_t indexedCount_ = 0;
    QHash<QString, int32_t> index_;
};

// The loose files of one folder, hidden and read-only ones included: the
// source of the editor and the test-play engine. Names are found in any
// letter case; a name that is not a plain file name finds nothing.
class FolderFileSource : public GameFileSource {
public:
    explicit FolderFileSource(QString folder) : folder_(std::move(folder)) {}
    const QString& Folder() const { return folder_; }

    int32_t LastNumberedFile(const QString& pattern) override;
    QStringList FilesLike(const QString& pattern) override;
    std::optional<Bytes> ReadFile(const QString& name, int32_t count = WholeFile) override;

private:
    QString folder_;
};

// The source in force; never null. Until the program installs one (a port,
// see engine/hooks/ports.h) it is the data package when one is loaded and the
// files of GameFolder otherwise.
GameFileSource& GameFiles();

}  // namespace tk
