// Maps and interfaces read by name: from a folder or the package, appended or
// into their own index, marked as the caller's kind; missing files and names
// that are not plain file names give the not-found error without a read.

#include "engine/load/map_file_loading.h"

#include "engine/base/error.h"
#include "engine/formats/map_file.h"
#include "engine/load/map_linking.h"
#include "engine/io/data_package.h"
#include "engine/language/symbol_table.h"
#include "engine/load/map_linker.h"
#include "engine/load/map_references.h"
#include "load/load_test_support.h"
#include "support/recording_host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

// Builds a map in memory and serialises it with BuildMapFile, so no test depends on a stored file.
// The one zone is what a test later recognises the content by.
Bytes MapBytes(const QString& name, const UniqueId& id, const QString& zone, bool interface = false) {
    GameMap map;
    map.Name = name;
    map.Id = id;
    map.IsInterface = interface;
    if (interface) map.DesignWidth = 800, map.DesignHeight = 600;
    Zone z;
    z.Name = zone;
    map.Zones = {z};
    return BuildMapFile(map);
}

// Returns void because the fatal gtest assertions need that. A failure here leaves only this
// helper, and the calling test runs on with the failure recorded. The file is closed when the
// QFile goes out of scope, so the bytes are on disk before a load looks for them.
void WriteFile(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
}

// The error LoadMapFile raises, or an empty text.
QString ErrorOf(const QString& name, bool interface, int32_t index = -1) {
    try {
        LoadMapFile(name, interface, index, false);
    } catch (const Error& error) {
        // The number is checked here for every failing load, so the tests compare the text alone.
        EXPECT_EQ(error.number, -1);
        return error.text;
    }
    // Reached when the load succeeds. The empty text then differs from any expected message, so an
    // unexpected success fails the comparison in the test.
    return QString();
}

// The game folder is a subfolder of the temporary one, so a test can put a file beside it, out of
// the source's reach, and still have it removed at the end.
class MapFileLoadingTest : public LoadTest {
protected:
    void SetUp() override {
        LoadTest::SetUp();
        InitializeSymbols();
        ForgetMapHeads();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("game")));
        gameFolder = folder.filePath(QStringLiteral("game"));
    }
    void TearDown() override {
        // The tests install file sources that are their own local variables. These are gone when
        // TearDown runs, so the port must not keep pointing at them.
        InstallPort(&EnginePorts::gameFiles, nullptr);
        InstallPort(&EnginePorts::mapLinker, nullptr);
        PackageEntries.clear();
        ForgetMapHeads();
        LoadTest::TearDown();
    }
    QTemporaryDir folder;
    QString gameFolder;
};

TEST_F(MapFileLoadingTest, AMapFileOfTheFolderIsFoundInAnyCaseAndAppended) {
    WriteFile(gameFolder + QStringLiteral("/Town.qmp"),
              MapBytes(QStringLiteral("Town"), Id(1), QStringLiteral("Gate")));
    FolderFileSource source(gameFolder);
    InstallPort(&EnginePorts::gameFiles, &source);

    LoadMapFile(QStringLiteral("TOWN"), false, -1, false);
    // UpperBound is the last index and -1 means an empty list. The index -1 given above asks for a
    // new record, which becomes record 0.
    ASSERT_EQ(Maps.UpperBound(), 0);
    EXPECT_EQ(Maps[0].Name, QStringLiteral("TOWN"));  // the name as the caller gave it
    EXPECT_EQ(Maps[0].Id, Id(1));
    EXPECT_FALSE(Maps[0].IsInterface);
    ASSERT_EQ(Maps[0].Zones.size(), 1u);
    EXPECT_EQ(Maps[0].Zones[0].Name, QStringLiteral("Gate"));
}

TEST_F(MapFileLoadingTest, APlaceholderIsReadIntoItsOwnIndex) {
    WriteFile(gameFolder + QStringLiteral("/cave.qmp"), MapBytes(QStringLiteral("Cave"), Id(2), QStringLiteral("Pit")));
    FolderFileSource source(gameFolder);
    InstallPort(&EnginePorts::gameFiles, &source);
    GameMap placeholder;
    placeholder.Name = QStringLiteral("Cave");
    placeholder.NotLoaded = true;
    // The placeholder takes index 0 and the other map index 1, so a read that appended or hit the
    // wrong record would show in the checks below.
    Maps.Append(placeholder);
    GameMap other;
    other.Name = QStringLiteral("Other");
    Maps.Append(other);

    LoadMapFile(QStringLiteral("Cave"), false, 0, false);
    ASSERT_EQ(Maps.UpperBound(), 1);
    EXPECT_FALSE(Maps[0].NotLoaded);
    EXPECT_EQ(Maps[0].Id, Id(2));
    ASSERT_EQ(Maps[0].Zones.size(), 1u);
    EXPECT_EQ(Maps[0].Zones[0].Name, QStringLiteral("Pit"));
    EXPECT_EQ(Maps[1].Name, QStringLiteral("Other"));
}

// The caller's kind wins over what the file says, and only the record read
// gets it, not the placeholders its doors entered after it.
TEST_F(MapFileLoadingTest, TheRecordReadTakesTheCallersKind) {
    GameMap start;
    start.Name = QStringLiteral("Start");
    start.Id = Id(3);
    Door door;
    // The door names its destination by text, with Kind -2. Linking enters a record for Town and
    // puts its index in Kind. Start holds index 0, so the expected value is 1.
    door.Destination = {-2, QStringLiteral("Town"), {}};
    start.Doors = {door};
    // The extension looked for follows the caller's kind, and the content disagrees with it on
    // purpose: Start is not marked as an interface but lies under .qui, while Menu is marked as
    // one but lies under .qmp.
    PackageEntries = {{QStringLiteral("Start.qui"), BuildMapFile(start)},
                      {QStringLiteral("Town.qmp"), MapBytes(QStringLiteral("Town"), Id(1), QStringLiteral("Gate"))},
                      {QStringLiteral("Menu.qmp"), MapBytes(QStringLiteral("Menu"), Id(4), QString(), true)}};
    // Static, so the linker outlives the test body while the port still points to it.
    static LoadMapLinker mapLinker;
    InstallPort(&EnginePorts::mapLinker, &mapLinker);

    LoadMapFile(QStringLiteral("start"), true, -1, false);
    ASSERT_EQ(Maps.UpperBound(), 1);
    EXPECT_EQ(Maps[0].Name, QStringLiteral("start"));
    EXPECT_TRUE(Maps[0].IsInterface);
    EXPECT_EQ(Maps[0].Doors[0].Destination.Kind, 1);
    // Town.qmp is in the package, yet a door does not make its destination load: Town stays a
    // placeholder until it is asked for.
    EXPECT_TRUE(Maps[1].NotLoaded);
    EXPECT_FALSE(Maps[1].IsInterface);

    LoadMapFile(QStringLiteral("Menu"), false, -1, false);
    // Start is 0 and the placeholder for Town is 1, so Menu is appended as 2.
    ASSERT_EQ(Maps.UpperBound(), 2);
    EXPECT_FALSE(Maps[2].IsInterface);
}

TEST_F(MapFileLoadingTest, AMissingFileNamesItsKindAndExtension) {
    FolderFileSource source(gameFolder);
    InstallPort(&EnginePorts::gameFiles, &source);
    EXPECT_EQ(ErrorOf(QStringLiteral("Nowhere"), false), QStringLiteral("Map file \"Nowhere.qmp\" cannot be found."));
    EXPECT_EQ(ErrorOf(QStringLiteral("Nowhere"), true),
              QStringLiteral("Interface file \"Nowhere.qui\" cannot be found."));
    EXPECT_EQ(Maps.UpperBound(), -1);
}

TEST_F(MapFileLoadingTest, AFileThatIsNotAMapFailsAndLeavesNoRecord) {
    // Three bytes cannot hold even the four-byte version at the start of a map file.
    PackageEntries = {{QStringLiteral("Bad.qmp"), Bytes{1, 2, 3}}};
    EXPECT_THROW(LoadMapFile(QStringLiteral("Bad"), false, -1, false), Error);
    EXPECT_EQ(Maps.UpperBound(), -1);
}

// A source that holds files of these very names would give them out: the
// names must be refused before the source is asked.
TEST_F(MapFileLoadingTest, NamesThatAreNotPlainFileNamesAreNotLookedFor) {
    // Covers both separators, an absolute path, a drive prefix, a null character and the empty
    // name. Two dots in a row are refused even inside a name without a separator, as in x..y.
    const QString refused[] = {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                               QStringLiteral("/abs"), QStringLiteral("C:x"), QStringLiteral(".."),
                               QStringLiteral("x..y"), QString(QChar(0)) + QStringLiteral("x"), QString()};
    MemoryGameFiles files;
    for (const QString& name : refused) {
        files.Add(name + QStringLiteral(".qmp"), MapBytes(QStringLiteral("X"), Id(5), QString()));
        files.Add(name + QStringLiteral(".qui"), MapBytes(QStringLiteral("X"), Id(5), QString(), true));
    }
    InstallPort(&EnginePorts::gameFiles, &files);
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ErrorOf(name, false),
                  QStringLiteral("Map file \"") + name + QStringLiteral(".qmp\" cannot be found."));
        EXPECT_EQ(ErrorOf(name, true),
                  QStringLiteral("Interface file \"") + name + QStringLiteral(".qui\" cannot be found."));
    }
    // The error text alone would not tell a refused name from one that was looked up and missed;
    // the empty list of reads does.
    EXPECT_TRUE(files.reads.empty());
    EXPECT_EQ(Maps.UpperBound(), -1);

    // A real file beside the game folder stays out of reach.
    WriteFile(folder.filePath(QStringLiteral("outside.qmp")), MapBytes(QStringLiteral("Out"), Id(6), QString()));
    FolderFileSource source(gameFolder);
    InstallPort(&EnginePorts::gameFiles, &source);
    // Seen from the game folder this path leads to the file just written, so the error cannot come
    // from the file being absent.
    EXPECT_EQ(ErrorOf(QStringLiteral("../outside"), false),
              QStringLiteral("Map file \"../outside.qmp\" cannot be found."));
    EXPECT_EQ(Maps.UpperBound(), -1);
}

}  // namespace
}  // namespace tk::testing
