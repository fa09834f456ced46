// The project's maps and interfaces as the editor lists them from their
// heads: every field at the version it appears in, the parents resolved
// against the lists, names with "~" left out, a stable order, a long head
// read whole and a file whose head cannot be read left out with a log line.

#include "editor/project/map_entries.h"

#include "editor_core/user_home.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "support/project_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

using test::MapHead;
using test::MapHeadBytes;

// Checks how the head of a map or interface file becomes a MapEntry, and how the files of a folder
// become the two global lists MapEntries and InterfaceEntries. Heads are built with MapHeadBytes
// and either go straight to PeekMapHeader as bytes or are written to a temporary folder that
// GameFolder names. PeekMapHeader fills one entry and leaves its parent as the head stores it;
// ListMapEntries reads the whole folder, sorts it and then ties parents to list positions. Because
// these functions work on session globals, the fixture resets that state before and after each
// test.
class MapEntriesTest : public test::UserHome {
protected:
    void SetUp() override {
        UserHome::SetUp();
        // Both resets come before the assignments below, so nothing they clear can undo the host
        // or the folder chosen for the test.
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        CurrentHost = HostProgram::Editor;
        ASSERT_TRUE(folder.isValid());
        GameFolder = folder.path();
    }
    void TearDown() override {
        // A test that stops at a failed assertion may leave its log open. The log file lies in the
        // temporary folder, which is deleted with the fixture after TearDown, so it is closed here
        // first.
        CloseLog();
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        UserHome::TearDown();
    }
    // The name is relative to the temporary folder and may hold a subfolder, which the test has to
    // create first.
    void Write(const QString& name, const Bytes& bytes) { test::WriteFixtureFile(folder.filePath(name), bytes); }
    // Keeps the list's own order, so one comparison checks the count, the names and the sorting
    // together.
    static QStringList FileNames(const std::vector<MapEntry>& entries) {
        QStringList names;
        for (const MapEntry& entry : entries) names << entry.FileName;
        return names;
    }

    QTemporaryDir folder;
};

// Gives consecutive byte values, so Counting(0x50) is 50, 51 and so on up to 5F. Unlike an
// identifier filled with one value, it shows up a read that starts a byte too early or too late.
UniqueId Counting(uint8_t first) {
    UniqueId id;
    for (size_t i = 0; i < id.bytes.size(); ++i) id.bytes[i] = uint8_t(first + i);
    return id;
}

TEST_F(MapEntriesTest, EachHeadFieldIsReadFromTheVersionThatStoresIt) {
    const UniqueId id = Counting(0x50), parentId = Counting(0x70);
    // The versions come in pairs on both sides of each change: the identifier arrives at 100469,
    // the parent's identifier at 100471, the display name at 100633, the parent's name instead of
    // its identifier at 100667, and the flags at 100676. Kind -1 means no parent, -4 a parent
    // known only by identifier and -2 one known by name but not yet looked up.
    const struct {
        int32_t version;
        MapEntry expected;
    } cases[] = {
        // Below identifiers the name gives one ("Loading": sixteen bytes 2).
        {100468, {FilledUniqueId(2), {-1, {}, {}}, "Loading", "Loading", 0}},
        {100469, {id, {-1, {}, {}}, "Loading", "Loading", 0}},
        {100470, {id, {-1, {}, {}}, "Loading", "Loading", 0}},
        {100471, {id, {-4, {}, parentId}, "Loading", "Loading", 0}},
        {100632, {id, {-4, {}, parentId}, "Loading", "Loading", 0}},
        {100633, {id, {-4, {}, parentId}, "Loading", "Shown name", 0}},
        {100666, {id, {-4, {}, parentId}, "Loading", "Shown name", 0}},
        {100667, {id, {-2, "Parent", {}}, "Loading", "Shown name", 0}},
        {100675, {id, {-2, "Parent", {}}, "Loading", "Shown name", 0}},
        {100676, {id, {-2, "Parent", {}}, "Loading", "Shown name", 0x01020304}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const Bytes bytes = MapHeadBytes({c.version, id, "Parent", parentId, "Shown name", 0x01020304}, 0);
        MapEntry entry;
        // A value no case expects, so versions without flags pass only if the call itself sets the
        // field to 0.
        entry.Flags = 99;
        // The extension is dropped from the file name, and below 100633 that name also serves as
        // the display name.
        PeekMapHeader(entry, QStringLiteral("Loading.qmp"), bytes);
        EXPECT_EQ(entry.Id, c.expected.Id);
        EXPECT_EQ(entry.Parent.Kind, c.expected.Parent.Kind);
        EXPECT_EQ(entry.Parent.Name, c.expected.Parent.Name);
        EXPECT_EQ(entry.Parent.Id, c.expected.Parent.Id);
        EXPECT_EQ(entry.FileName, c.expected.FileName);
        EXPECT_EQ(entry.DisplayName, c.expected.DisplayName);
        EXPECT_EQ(entry.Flags, c.expected.Flags);
    }
}

TEST_F(MapEntriesTest, OldFilesTakeTheIdentifierTheirNameStandsFor) {
    // Letter case and extension do not matter: "loading.qui" gives the same fill 2 as
    // "Loading.qmp" in the test above.
    const struct {
        const char* name;
        uint8_t fill;
    } cases[] = {{"HUD.qmp", 1}, {"loading.qui", 2}, {"Char.qmp", 3}, {"VEHICLE.qmp", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapEntry entry;
        // Version 100460 is older than stored identifiers, so the result can come only from the
        // name.
        PeekMapHeader(entry, QString::fromLatin1(c.name), MapHeadBytes({100460, {}, {}, {}, {}, 0}, 0));
        EXPECT_EQ(entry.Id, FilledUniqueId(c.fill));
    }
    // Any other name gets a new random one each time.
    MapEntry first, second;
    // Both calls get the same name and the same bytes, so a difference can come only from the
    // identifier made up for each call.
    PeekMapHeader(first, QStringLiteral("Cave.qmp"), MapHeadBytes({100460, {}, {}, {}, {}, 0}, 0));
    PeekMapHeader(second, QStringLiteral("Cave.qmp"), MapHeadBytes({100460, {}, {}, {}, {}, 0}, 0));
    EXPECT_NE(first.Id, second.Id);
}

TEST_F(MapEntriesTest, AHeadThatDoesNotFitItsBytesFailsNamingTheFile) {
    const Bytes whole = MapHeadBytes({100700, Counting(1), "Parent", {}, "Shown", 5}, 0);
    // Every cut inside the head fails; the whole head reads.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        MapEntry entry;
        // Holds the first cut bytes. The loop starts with an empty buffer and ends one byte short
        // of the whole head.
        const Bytes part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        try {
            PeekMapHeader(entry, QStringLiteral("Cut.qmp"), part);
            // Records the failure without leaving the loop, so the trace reports each cut that was
            // wrongly accepted.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.text.contains(QStringLiteral("Cut.qmp"))) << error.text.toStdString();
        }
    }
    MapEntry entry;
    // The counterpart to the loop: the same bytes read without error once none is missing, so the
    // failures above come from the cut alone.
    PeekMapHeader(entry, QStringLiteral("Cut.qmp"), whole);
    EXPECT_EQ(entry.Flags, 5);
    // A text length that is negative or odd is refused before anything is read.
    for (const int32_t length : {-2, 3}) {
        Bytes bad = MapHeadBytes({100700, Counting(1), {}, {}, {}, 0}, 0);
        // The parent name's length follows four bytes of version and sixteen of identifier, so it
        // starts at offset 20.
        const size_t at = 4 + 16;
        // Writes the length with its lowest byte first: -2 becomes FE FF FF FF and 3 becomes 03 00
        // 00 00. The cast to unsigned keeps the shift from depending on the sign.
        for (int i = 0; i < 4; ++i) bad[at + size_t(i)] = uint8_t(uint32_t(length) >> (8 * i));
        EXPECT_THROW(PeekMapHeader(entry, QStringLiteral("Bad.qmp"), bad), Error) << length;
    }
}

TEST_F(MapEntriesTest, AHeadLongerThanTheFirstKilobytesIsReadWhole) {
    const QString parent(3000, QLatin1Char('p'));
    const QString shown(5000, QLatin1Char('s'));
    // At two bytes a character the two texts alone take 16000 bytes, so a reader that stops after
    // a first block of a few kilobytes would fail or cut them.
    Write(QStringLiteral("Long.qmp"), MapHeadBytes({100700, Counting(9), parent, {}, shown, 42}, 100));
    MapEntry entry;
    // A variable rather than a temporary, because the call may change the folder it is given.
    QString where = folder.path();
    PeekMapHeader(entry, QStringLiteral("Long.qmp"), where);
    EXPECT_EQ(entry.Parent.Name, parent);
    EXPECT_EQ(entry.DisplayName, shown);
    EXPECT_EQ(entry.Flags, 42);
}

TEST_F(MapEntriesTest, AnEmptyFolderArgumentMeansTheGameFolderAndIsChangedToIt) {
    Write(QStringLiteral("Here.qmp"), MapHeadBytes({100700, Counting(3), {}, {}, "Here", 0}));
    MapEntry entry;
    QString where;
    PeekMapHeader(entry, QStringLiteral("Here.qmp"), where);
    EXPECT_EQ(where, GameFolder);
    EXPECT_EQ(entry.DisplayName, QStringLiteral("Here"));
    // The folder and the name are joined with "/".
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    Write(QStringLiteral("sub/There.qmp"), MapHeadBytes({100700, Counting(4), {}, {}, "There", 0}));
    // The path has no slash at its end, so the file is found only if the call adds one.
    QString sub = folder.filePath(QStringLiteral("sub"));
    PeekMapHeader(entry, QStringLiteral("There.qmp"), sub);
    EXPECT_EQ(entry.DisplayName, QStringLiteral("There"));
}

TEST_F(MapEntriesTest, TheFixtureProjectListsItsMapsWithTheirParentsResolved) {
    const test::ProjectsFolder projects = test::WriteProjectsFolder(folder.filePath(QStringLiteral("games")));
    // Replaces the folder set in SetUp, since ListMapEntries takes no argument and reads this
    // global.
    GameFolder = projects.a;
    ListMapEntries();
    // Sorted by name; test copies and "~" names are not listed.
    ASSERT_EQ(FileNames(MapEntries), (QStringList{"HUD", "Old", "Town", "Town Inn"}));
    // The assertion above ends the test if the list differs, so the fixed positions used from here
    // on exist.
    const MapEntry& hud = MapEntries[0];
    EXPECT_EQ(hud.Id, FilledUniqueId(1));
    EXPECT_EQ(hud.Parent.Kind, -1);
    EXPECT_EQ(hud.DisplayName, QStringLiteral("HUD"));
    EXPECT_EQ(hud.Flags, 0);
    // A parent identifier no entry has: not found, no name.
    const MapEntry& old = MapEntries[1];
    EXPECT_EQ(old.Id, test::OldMapId());
    EXPECT_EQ(old.Parent.Kind, -2);
    EXPECT_EQ(old.Parent.Name, QString());
    EXPECT_EQ(old.DisplayName, QStringLiteral("Old"));
    const MapEntry& town = MapEntries[2];
    EXPECT_EQ(town.Id, test::TownId());
    EXPECT_EQ(town.Parent.Kind, -1);
    EXPECT_EQ(town.DisplayName, QStringLiteral("Town of Ash"));
    EXPECT_EQ(town.Flags, 7);
    // "TOWN" names Town: its index and its own spelling.
    const MapEntry& inn = MapEntries[3];
    // Kind 2 is Town's place in the sorted list (HUD 0, Old 1, Town 2), so parents can be tied to
    // positions only after sorting.
    EXPECT_EQ(inn.Parent.Kind, 2);
    EXPECT_EQ(inn.Parent.Name, QStringLiteral("Town"));
    EXPECT_EQ(inn.DisplayName, QStringLiteral("The Inn"));
    ASSERT_EQ(FileNames(InterfaceEntries), QStringList{"Full Screen"});
    EXPECT_EQ(InterfaceEntries[0].Parent.Kind, -1);
}

TEST_F(MapEntriesTest, ParentsResolveWithinTheirOwnList) {
    Write(QStringLiteral("Hub.qui"), MapHeadBytes({100700, Counting(1), {}, {}, "Hub", 0}));
    Write(QStringLiteral("Side.qui"), MapHeadBytes({100700, Counting(2), "hub", {}, "Side", 0}));
    Write(QStringLiteral("Star.qui"), MapHeadBytes({100700, Counting(3), "*", {}, "Star", 0}));
    // Version 100600 stores the parent as an identifier, here that of Side, and has no display
    // name yet.
    Write(QStringLiteral("ById.qui"), MapHeadBytes({100600, Counting(4), {}, Counting(2), {}, 0}));
    // The two special identifiers have their own results: UniqueIdAny gives kind -3 with the name
    // "*", and UniqueIdNone gives -1.
    Write(QStringLiteral("Any.qui"), MapHeadBytes({100600, Counting(5), {}, UniqueIdAny, {}, 0}));
    Write(QStringLiteral("NoneId.qui"), MapHeadBytes({100600, Counting(6), {}, UniqueIdNone, {}, 0}));
    // A map of the same name is not an interface's parent.
    Write(QStringLiteral("Lost.qui"), MapHeadBytes({100700, Counting(7), "Field", {}, "Lost", 0}));
    Write(QStringLiteral("Field.qmp"), MapHeadBytes({100700, Counting(8), {}, {}, "Field", 0}));
    ListMapEntries();
    ASSERT_EQ(FileNames(InterfaceEntries), (QStringList{"Any", "ById", "Hub", "Lost", "NoneId", "Side", "Star"}));
    const auto parent = [](int index) { return InterfaceEntries[size_t(index)].Parent; };
    EXPECT_EQ(parent(0).Kind, -3);
    EXPECT_EQ(parent(0).Name, QStringLiteral("*"));
    // Side is at position 5 of the sorted names, counting from 0, and its name is filled in
    // although the head held only an identifier.
    EXPECT_EQ(parent(1).Kind, 5);
    EXPECT_EQ(parent(1).Name, QStringLiteral("Side"));
    EXPECT_EQ(parent(3).Kind, -2);
    // A parent missing by name keeps that name, while one missing by identifier ends up with an
    // empty one.
    EXPECT_EQ(parent(3).Name, QStringLiteral("Field"));
    EXPECT_EQ(parent(4).Kind, -1);
    EXPECT_EQ(parent(5).Kind, 2);
    // The head says "hub"; the entry takes over the spelling of the file it matched.
    EXPECT_EQ(parent(5).Name, QStringLiteral("Hub"));
    EXPECT_EQ(parent(6).Kind, -3);
    ASSERT_EQ(FileNames(MapEntries), QStringList{"Field"});
}

TEST_F(MapEntriesTest, TheOrderIsByNameWhateverOrderTheFilesWereMadeIn) {
    // Sorting by character code would put "B2" and "C" before "a", so the expected order needs a
    // comparison that ignores case. The capital extension is recognised too, and four files with
    // one identifier all stay listed.
    for (const char* name : {"b.qmp", "C.qmp", "a.QMP", "B2.qmp"})
        Write(QString::fromLatin1(name), MapHeadBytes({100700, Counting(1), {}, {}, "x", 0}));
    ListMapEntries();
    EXPECT_EQ(FileNames(MapEntries), (QStringList{"a", "b", "B2", "C"}));
}

TEST_F(MapEntriesTest, AFileWhoseHeadCannotBeReadIsLeftOutWithALogLine) {
    Write(QStringLiteral("Empty.qmp"), {});
    // Three bytes are one too few for even the version number.
    Write(QStringLiteral("Short.qmp"), Bytes{0x4C, 0x89, 0x01});
    Write(QStringLiteral("Good.qmp"), MapHeadBytes({100700, Counting(1), {}, {}, "Good", 0}));
    const QString log = folder.filePath(QStringLiteral("maplog.txt"));
    ASSERT_TRUE(OpenLog(log));
    ListMapEntries();
    CloseLog();
    EXPECT_EQ(FileNames(MapEntries), QStringList{"Good"});
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines end in a carriage return and line feed. Skipping empty parts drops the piece after the
    // last line end, so the count is that of the log lines.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Skipped Empty.qmp: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Skipped Short.qmp: "))) << lines[1].toStdString();
}

TEST_F(MapEntriesTest, AnEntryIndexBecomesTheNameAReferenceStores) {
    MapEntries = {MapEntry{{}, {}, "Town", "Town", 0}, MapEntry{{}, {}, "Inn", "Inn", 0}};
    InterfaceEntries = {MapEntry{{}, {}, "HUD", "HUD", 0}};
    // An index of 0 or more picks from the list the flag selects, -1 empties the name and -3 gives
    // "*". For -2, -4 and 7, which is past the end of the two maps, the name stays as it was.
    const struct {
        int32_t index;
        bool interface;
        QString name;
    } cases[] = {
        {1, false, "Inn"}, {0, true, "HUD"}, {-1, false, ""}, {-3, false, "*"},
        {-2, false, "kept"}, {-4, true, "kept"}, {7, false, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Neither start value is an index in the table, so the checks show that the kind is
        // written in each case, even when the name is left alone.
        int32_t kind = 99;
        QString name = QStringLiteral("kept");
        GetMapEntryName(kind, name, c.index, c.interface);
        EXPECT_EQ(kind, c.index);
        EXPECT_EQ(name, c.name);
    }
}

}  // namespace
}  // namespace tk
