/*
 * These tests run file reading, copying, searching and wildcard matching against real files, each
 * in a temporary folder that is deleted when the test ends. PutFile lays out the input, and
 * ErrorNumberOf turns a raised Error into a number that can be compared. Copies are verified by
 * reading the target back through ReadFileBytes, so the copy test relies on reading being right.
 */
#include "editor/shell/file_utilities.h"

#include "engine/base/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// ASSERT macros need a void function and leave only this helper, so the calling test carries on
// after a failed write. The file is closed when the helper returns, which puts the bytes on disk
// before the test reads them.
void PutFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives 0 when the read raises nothing. Exceptions of other types pass through and fail the test.
int ErrorNumberOf(const QString& path) {
    try {
        ReadFileBytes(path);
    } catch (const Error& error) {
        return error.number;
    }
    return 0;
}

TEST(FileUtilities, ReadFileBytesGivesTheWholeFileOrRaises) {
    QTemporaryDir folder;
    // The explicit length of 4 is needed because the data starts with a zero byte, which would
    // otherwise end the string at once.
    PutFile(folder.filePath(QStringLiteral("data.bin")), QByteArray("\x00\x01\xFFz", 4));
    PutFile(folder.filePath(QStringLiteral("empty.bin")), QByteArray());
    EXPECT_EQ(ReadFileBytes(folder.filePath(QStringLiteral("data.bin"))), (Bytes{0x00, 0x01, 0xFF, 'z'}));
    EXPECT_TRUE(ReadFileBytes(folder.filePath(QStringLiteral("empty.bin"))).empty());
    EXPECT_EQ(ErrorNumberOf(folder.filePath(QStringLiteral("missing.bin"))), 53);
    EXPECT_EQ(ErrorNumberOf(folder.path()), 75) << "a folder is no file";
}

TEST(FileUtilities, CopyFileIfMissingNeverReplacesAndNeverLeavesAPart) {
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.txt"));
    const QString target = folder.filePath(QStringLiteral("target.txt"));
    PutFile(source, "new");
    CopyFileIfMissing(source, target);
    EXPECT_EQ(ReadFileBytes(target), (Bytes{'n', 'e', 'w'}));

    // Opening for writing truncates, so the target now holds just "old" while the source still
    // holds "new"; a copy that replaced would show.
    PutFile(target, "old");
    CopyFileIfMissing(source, target);
    EXPECT_EQ(ReadFileBytes(target), (Bytes{'o', 'l', 'd'}));

    const QString other = folder.filePath(QStringLiteral("other.txt"));
    // A missing source raises nothing and must not leave an empty target behind.
    CopyFileIfMissing(folder.filePath(QStringLiteral("missing.txt")), other);
    EXPECT_FALSE(QFile::exists(other));
    // A target whose parent is a file cannot be written; nothing is raised.
    CopyFileIfMissing(source, source + QStringLiteral("/inside.txt"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

TEST(FileUtilities, FindFilesRecursiveListsContentsBeforeTheirFolder) {
    QTemporaryDir root;
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("a/Sub")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("B")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".hidden")));
    PutFile(dir.filePath(QStringLiteral("a/x.txt")), "x");
    PutFile(dir.filePath(QStringLiteral("a/Sub/deep.TXT")), "d");
    PutFile(dir.filePath(QStringLiteral("B/y.bmp")), "y");
    PutFile(dir.filePath(QStringLiteral("top.txt")), "t");
    // A link back up must not make the search go round forever.
    ASSERT_TRUE(QFile::link(root.path(), dir.filePath(QStringLiteral("B/loop"))));

    // Siblings sort without regard to case: "a" precedes "B", which plain character order would
    // reverse. "B/loop" is listed as a folder but not entered.
    EXPECT_EQ(FindFilesRecursive(root.path(), QStringLiteral("*"), true, QString()),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("a/Sub"), QStringLiteral("a"),
                           QStringLiteral("B/loop"), QStringLiteral("B")}));
    // Folders are entered even when their own name fails the pattern: "a/Sub" does not match
    // "*.txt", yet its "deep.TXT" is found, also showing that case is ignored.
    EXPECT_EQ(FindFilesRecursive(root.path(), QStringLiteral("*.txt"), false, QString()),
              (QStringList{QStringLiteral("a/Sub/deep.TXT"), QStringLiteral("a/x.txt"), QStringLiteral("top.txt")}));
    // The last argument is put before each result with a slash, so "Sub" found inside "a" comes
    // back as "a/Sub".
    EXPECT_EQ(FindFilesRecursive(dir.filePath(QStringLiteral("a")), QStringLiteral("s?b"), true, QStringLiteral("a")),
              (QStringList{QStringLiteral("a/Sub")}));
    EXPECT_TRUE(FindFilesRecursive(dir.filePath(QStringLiteral("none")), QStringLiteral("*"), false, {}).isEmpty());
}

TEST(FileUtilities, WildcardsMatchRunsAndSingleCharacters) {
    // "abcabd" against "*abd" needs a retry: the first "ab" is followed by "c", so the star must
    // stretch to the second. Brackets are literal characters, which is why "x[1]" does not match
    // "x1".
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"map.qmp", "*.qmp", true},  {"MAP.QMP", "*.qmp", true}, {"map.qmpx", "*.qmp", false},
        {"a", "?", true},            {"", "?", false},           {"", "*", true},
        {"abcabd", "*abd", true},    {"abcab", "*abd", false},   {"file.tar.gz", "*.*.gz", true},
        {"x[1]", "x[1]", true},      {"x1", "x[1]", false},      {"save3.qsv", "save?.qsv", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches)
            << c.name << " " << c.pattern;
}

}  // namespace
}  // namespace tk
