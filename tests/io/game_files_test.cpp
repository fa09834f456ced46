// The source of a game's files, over a data package and over a folder: the
// same files must give the same answers in both forms.

#include "engine/io/game_files.h"

#include "engine/base/settings.h"
#include "engine/io/data_package.h"
#include "support/recording_host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Leaves out the closing zero, so "menu" gives 4 bytes, the same as a file written from that text.
Bytes Text(const char* text) { return Bytes(text, text + qstrlen(text)); }

// The files of a small game, held either as package entries or as files.
class GameFilesTest : public testing::TestWithParam<bool> {
protected:
    // The suite's parameter: true runs a test on package entries, false on files in a folder.
    bool Packed() const { return GetParam(); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The order differs from name order: the package keeps its own.
        Add("Menu.qui", "menu bytes");
        Add("0.qit", "item 0");
        Add("1.QIT", "item 1");
        Add("3.qit", "item 3");
        // Neither this nor x.qit may count as a number. Read as 1, "01" would clash with 1.QIT.
        Add("01.qit", "not item 1");
        Add("x.qit", "not a number");
        Add("test~Menu.qui", "test copy");
        Add("Other.QUI", "other");
        Add("note.txt", "text");
        if (Packed()) {
            // Takes no argument because it reads the global PackageEntries, which is what Add
            // fills in this mode.
            source = std::make_unique<PackageFileSource>();
        } else {
            source = std::make_unique<FolderFileSource>(dir.path());
        }
    }
    // The entries are global and outlive the fixture, so without this the next test would start
    // with the files of this one.
    void TearDown() override { PackageEntries.clear(); }

    // Puts one file into whichever form is under test, so the tests themselves need not know the
    // difference. It may also be called after the source is made, and the source has to see the
    // new file.
    void Add(const QString& name, const char* text) {
        if (Packed()) {
            PackageEntries.push_back({name, Text(text)});
            return;
        }
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Declared before source and therefore destroyed after it, so the folder still exists for as
    // long as the source does. In package mode it stays empty.
    QTemporaryDir dir;
    std::unique_ptr<GameFileSource> source;
};

TEST_P(GameFilesTest, NumberedFilesEndAtTheFirstGap) {
    // 3.qit lies after the gap; "01" and "x" are not numbers of the run.
    EXPECT_EQ(source->LastNumberedFile(QStringLiteral("*.qit")), 1);
    EXPECT_EQ(source->LastNumberedFile(QStringLiteral("*.QIT")), 1);
    EXPECT_EQ(source->LastNumberedFile(QStringLiteral("*.qt0")), -1);
    Add("2.qit", "item 2");
    EXPECT_EQ(source->LastNumberedFile(QStringLiteral("*.qit")), 3);
}

TEST_P(GameFilesTest, FilesLikeAPatternInAnyCase) {
    QStringList names = source->FilesLike(QStringLiteral("*.qui"));
    // A package lists its entries in stored order, which is part of the result. The folder's order
    // is not fixed by this test, so those names are sorted before comparing.
    if (Packed()) {
        EXPECT_EQ(names, (QStringList{"Menu.qui", "test~Menu.qui", "Other.QUI"})) << "the package's own order";
    } else {
        names.sort(Qt::CaseInsensitive);
        EXPECT_EQ(names, (QStringList{"Menu.qui", "Other.QUI", "test~Menu.qui"}));
    }
    EXPECT_TRUE(source->FilesLike(QStringLiteral("*.qmp")).isEmpty());
}

TEST_P(GameFilesTest, ReadsWholeOrTheFirstBytesInAnyCase) {
    EXPECT_EQ(source->ReadFile(QStringLiteral("MENU.qui")), Text("menu bytes"));
    EXPECT_EQ(source->ReadFile(QStringLiteral("1.qit")), Text("item 1"));
    // The second argument limits how much is read. 4 gives "menu", 0 gives an existing but empty
    // result, 1000 stops at the 10 bytes there are, and -1 reads everything. Only a missing file
    // gives nullopt.
    EXPECT_EQ(source->ReadFile(QStringLiteral("Menu.qui"), 4), Text("menu"));
    EXPECT_EQ(source->ReadFile(QStringLiteral("Menu.qui"), 0), Bytes{});
    EXPECT_EQ(source->ReadFile(QStringLiteral("Menu.qui"), 1000), Text("menu bytes"));
    EXPECT_EQ(source->ReadFile(QStringLiteral("Menu.qui"), -1), Text("menu bytes"));
    EXPECT_EQ(source->ReadFile(QStringLiteral("Missing.qui")), std::nullopt);
}

TEST(PackageFiles, EntriesReplacedBetweenReadsAreFound) {
    PackageFileSource source;
    PackageEntries = {{"a.qit", Text("a")}, {"b.qit", Text("b")}};
    EXPECT_EQ(source.ReadFile(QStringLiteral("B.QIT")), Text("b"));
    // Renamed and reordered in place, then a new package of the same size.
    PackageEntries[0].name = QStringLiteral("b.qit");
    PackageEntries[1].name = QStringLiteral("c.qit");
    EXPECT_EQ(source.ReadFile(QStringLiteral("b.qit")), Text("a"));
    EXPECT_EQ(source.ReadFile(QStringLiteral("c.qit")), Text("b"));
    EXPECT_EQ(source.ReadFile(QStringLiteral("a.qit")), std::nullopt);
    // Again two entries, with b.qit back at position 1, so the size alone does not reveal that the
    // package has changed.
    PackageEntries = {{"d.qit", Text("d")}, {"b.qit", Text("new b")}};
    EXPECT_EQ(source.ReadFile(QStringLiteral("b.qit")), Text("new b"));
    PackageEntries.clear();
}

// Runs each test twice and names the runs Package and Folder, so a failure shows which form broke.
INSTANTIATE_TEST_SUITE_P(Sources, GameFilesTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Package" : "Folder"; });

TEST(FolderFiles, HiddenAndReadOnlyFilesCount) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"0.qdo", "1.qdo", ".hidden.qui"}) {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // Set only after writing and closing, leaving the owner nothing but read access. The
        // source must find and read such files without asking for more.
        file.setPermissions(QFileDevice::ReadOwner);
    }
    FolderFileSource source(dir.path());
    EXPECT_EQ(source.LastNumberedFile(QStringLiteral("*.qdo")), 1);
    EXPECT_EQ(source.FilesLike(QStringLiteral("*.qui")), QStringList{".hidden.qui"});
    EXPECT_EQ(source.ReadFile(QStringLiteral("1.qdo")), Text("x"));
    // A name from outside never leaves the folder.
    EXPECT_EQ(source.ReadFile(QStringLiteral("../1.qdo")), std::nullopt);
}

TEST(GameFilesDefault, PackageWhenLoadedElseTheGameFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(QDir(dir.path()).filePath(QStringLiteral("0.qso")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("loose");
    file.close();
    // With no entries loaded, GameFiles() falls back to this folder. Both GameFolder and
    // PackageEntries are globals, and as no fixture cleans up here, the test clears them itself at
    // the end.
    GameFolder = dir.path();
    EXPECT_EQ(GameFiles().ReadFile(QStringLiteral("0.qso")), Text("loose"));
    PackageEntries.push_back({QStringLiteral("0.qso"), Text("packed")});
    PackageEntries.push_back({QStringLiteral("1.qso"), Text("packed 1")});
    EXPECT_EQ(GameFiles().ReadFile(QStringLiteral("0.qso")), Text("packed"));
    // 1.qso exists only in the package, so the last number tells which source answers: 1 for the
    // package, 0 for the folder.
    EXPECT_EQ(GameFiles().LastNumberedFile(QStringLiteral("*.qso")), 1);

    // An installed source replaces both until it is removed.
    FolderFileSource folder(dir.path());
    // Hands over the address of a local object, so it has to be removed again before the test
    // returns.
    InstallPort(&EnginePorts::gameFiles, &folder);
    EXPECT_EQ(GameFiles().LastNumberedFile(QStringLiteral("*.qso")), 0);
    InstallPort(&EnginePorts::gameFiles, nullptr);
    EXPECT_EQ(GameFiles().LastNumberedFile(QStringLiteral("*.qso")), 1);
    PackageEntries.clear();
    GameFolder.clear();
    // With the package emptied and no game folder set, there is nowhere left to look, and the
    // answer is "no file".
    EXPECT_EQ(GameFiles().ReadFile(QStringLiteral("0.qso")), std::nullopt);
}

}  // namespace
}  // namespace tk
