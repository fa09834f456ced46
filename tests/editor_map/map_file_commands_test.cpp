// The map panel's file commands in a temporary project folder: new maps and
// interfaces, copies, opening a good, a corrupt and an other-version file,
// saving under a new name and the properties dialog, with the main window
// and the dialogs answered by the test.

#include "editor/map/map_file_commands.h"

#include "editor/map/map_panel.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_state.h"
#include "editor/project/genres.h"
#include "editor/project/project_saving.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/render/drawing_state.h"
#include "fixture_map.h"
#include "support/recording_host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

namespace tk {
namespace {

// Takes the place of the message boxes: shown texts and asked questions are kept for the test to
// check, and a yes/no question gets the value of `yes`. That is false by default, so a test that
// sets nothing declines.
class AnsweringHost : public NullHost {
public:
    void ShowMessage(const QString& text, const QString&, MessageIcon) override { messages.push_back(text); }
    bool AskYesNo(const QString& question) override {
        questions.push_back(question);
        return yes;
    }
    // Clears the global itself, so a test can tell from PanelKind being 0 that a failed open gave
    // the panel up.
    void ResetPanelKind() override { PanelKind = 0; }
    bool yes = false;
    std::vector<QString> messages, questions;
};

// A file that cannot be opened gives the same empty result as an empty file. Comparing with
// caveBytes therefore also fails when the file is absent.
Bytes ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

// The ASSERT macros return from this helper only, which is why it is void: the test is marked as
// failed, but the caller runs on. The second check catches a short write.
void WriteAll(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
}

// Gives each test its own folder with one good map in it, plus callbacks that log what the
// commands ask of the window. The editor's state is global, so it is reset on both sides of a
// test. The callbacks capture the fixture and must not be called once it is gone.
class MapFileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets have to come first: Reset empties MapEntries, which WriteCave fills further
        // down.
        ResetMapEditorGlobals();
        Reset();
        ASSERT_TRUE(folder.isValid());
        GameFolder = folder.path();
        CurrentHost = HostProgram::Editor;
        InstallPort(&EnginePorts::host, static_cast<HostPort*>(&host));
        Maps.Resize(3);
        // The width and height are read back in the interface test, which expects a new interface
        // to be 1024 x 768.
        WriteAll(Path("DATA.INI"), Text("[Main Menu]\r\nVideo Width=1024\r\nVideo Height=768\r\n"));
        WriteCave();
        InstallWindow();
    }
    void TearDown() override {
        Reset();
        ResetMapEditorGlobals();
    }
    // Empties both entry lists, because the tests count entries: after WriteCave one map entry
    // means that nothing was added.
    static void Reset() {
        ProjectSavingGlobals::Reset();
        GenreGlobals::Reset();
        MapEntries.clear();
        InterfaceEntries.clear();
    }
    // Copies up to the terminating zero and leaves the zero out, so it suits plain text but not
    // data with zero bytes inside.
    static Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }
    QString Path(const QString& name) const { return folder.filePath(name); }
    QString Path(const char* name) const { return Path(QString::fromLatin1(name)); }

    // Cave.qmp: 4 x 3 x 2 cells, a tile on cell (1, 2, 1), one door.
    void WriteCave() {
        const EditorFormScope editor(false);
        GameMap map;
        map.Name = map.FileName = QStringLiteral("Cave");
        map.DisplayName = QStringLiteral("Dark Cave");
        // The upper bounds are inclusive: 3, 2 and 1 stand for 4 x 3 x 2 = 24 cells, the length
        // given to the grids below.
        map.UpperX = 3, map.UpperY = 2, map.UpperZ = 1;
        for (TileLayer& layer : map.TileLayers) {
            layer.SlotGrid.assign(24, 0);
            layer.TileGrid.assign(24, 0);
        }
        // Cells run by x, then y, then z: 1 + 4 * (2 + 3 * 1) = 21, within 0 to 23. The tests look
        // for the 9 at this place after loading, copying and resizing.
        map.TileLayers[0].TileGrid[1 + 4 * (2 + 3 * 1)] = 9;
        map.Doors.resize(1);
        map.Doors[0].Name = QStringLiteral("Door");
        // A cell is 32 units wide, so x 40 lies in column 1. The door is still inside when the
        // properties test narrows the map to two columns.
        map.Doors[0].X = 40, map.Doors[0].Y = 40;
        PrepareMapForSave(map);
        // The bytes are kept so that tests can compare files exactly: the source of a duplicate
        // must still equal them, and so must the backup after a rename.
        caveBytes = BuildMapFile(map);
        WriteAll(Path("Cave.qmp"), caveBytes);
        MapEntry entry;
        entry.FileName = QStringLiteral("Cave");
        entry.DisplayName = map.DisplayName;
        MapEntries = {entry};
    }

    // Wires the window and panel callbacks to the fixture's fields. Most log a line in `calls`, so
    // a test can check both that something happened and in which order; the answers come from
    // fields which the test may change between two commands.
    void InstallWindow() {
        MapFileWindow.closeSafeLoaded = [this](const QString& action) {
            calls.push_back("close safe: " + action);
            return closeSafe;
        };
        MapFileWindow.shownNodeKey = [this] { return shownKey; };
        MapFileWindow.shownNodeTag = [this] { return shownTag; };
        // Writes the same field that shownNodeKey reads, so after a rename a later command in the
        // same test sees the new key.
        MapFileWindow.setShownNodeKey = [this](const QString& key) { shownKey = key; };
        MapFileWindow.selectedNodeKey = [this] { return selectedKey; };
        MapFileWindow.addNode = [this](const QString& key, const QString& caption, const QString& tag) {
            calls.push_back("add " + key + " " + caption + " " + tag);
            // Removing and opening the added node take no key, so the last added one is remembered
            // for their log lines.
            addedKey = key;
        };
        MapFileWindow.removeAddedNode = [this] { calls.push_back("remove " + addedKey); };
        MapFileWindow.openAddedNode = [this] { calls.push_back("open " + addedKey); };
        // The text and the flag are stored at the same index, so errors[0] and offered[0] belong
        // to one call.
        MapFileWindow.showMapError = [this](const QString& text, bool offer) {
            errors.push_back(text);
            offered.push_back(offer);
            return false;
        };
        MapFileWindow.closeAfterFailedOpen = [this] { calls.push_back("closed"); };
        MapFileWindow.showToolsForKind = [this] { calls.push_back("tools"); };
        // The display name is enough to tell which state was recorded: "Dark Cave" is the map
        // before the edit, "Lit Cave" the one after it.
        MapFileWindow.recordMapUndo = [this](const GameMap& before) { undone.push_back(before.DisplayName); };
        MapFileWindow.detachPanel = [this] { calls.push_back("detach"); };
        MapFileWindow.attachPanel = [this] { calls.push_back("attach"); };
        MapPanel.showMapDialog = [this](bool nameEditAllowed) {
            calls.push_back(nameEditAllowed ? "dialog named" : "dialog");
            // The edit is made on `current`, the map the tests pass to the commands, and it is
            // made even when `accept` is false. A cancel test thus proves that the command drops
            // real changes. An empty std::function would throw when called, hence the check.
            if (dialog) dialog(current);
            return accept;
        };
        MapPanel.refreshObjectList = [this] { ++refills; };
        MapPanel.setShownNodeText = [this](const QString& caption) { nodeText = caption; };
    }

    // Tells nothing about order or repeats; tests that care about those compare the whole of
    // `calls`.
    bool Called(const QString& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    QTemporaryDir folder;
    AnsweringHost host;
    Bytes caveBytes;
    GameMap current;
    // The default answer names the map "Fresh", which is where Fresh.qmp and Fresh.qui in the
    // tests come from.
    std::function<void(GameMap&)> dialog = [](GameMap& map) { map.Name = QStringLiteral("Fresh"); };
    bool accept = true;
    bool closeSafe = true;
    // At the start the tree shows the Maps group and not a single map; the duplicate test switches
    // to a map's node.
    QString shownKey = QStringLiteral("Maps"), shownTag = QStringLiteral("maps");
    QString selectedKey, addedKey, nodeText;
    std::vector<QString> calls, errors, undone;
    std::vector<bool> offered;
    int refills = 0;
};

// Creates one map per genre and checks the size, the view mode, the grids, the saved file, the
// entry and the order of the window calls.
TEST_F(MapFileCommandsTest, NewMapSizeByGenre) {
    struct Case {
        const char* genre;
        std::array<int32_t, 3> upper;
        int32_t viewMode;
    };
    AddStandardGenres();
    // Both rows start from view mode 1, so the 2 expected for the platformer must come from the
    // genre and not from the default map.
    DefaultMap.ViewMode = 1;
    for (const Case& c : std::vector<Case>{{"RPG Indie", {19, 19, 7}, 1}, {"Platformer", {19, 2, 9}, 2}}) {
        GameSettings.GenreKey = QString::fromLatin1(c.genre);
        PanelKind = 1;
        // Drops Cave's entry, or the previous row's, so that exactly one entry is expected after
        // the command.
        MapEntries.clear();
        calls.clear();
        ASSERT_TRUE(MapNew(true, current)) << c.genre;
        const GameMap& map = Maps[0];
        EXPECT_EQ((std::array<int32_t, 3>{map.UpperX, map.UpperY, map.UpperZ}), c.upper) << c.genre;
        EXPECT_EQ(map.ViewMode, c.viewMode);
        // The bounds are inclusive, hence the + 1: the RPG row has 20 * 20 * 8 = 3200 cells and
        // the platformer 20 * 3 * 10 = 600.
        const size_t cells = size_t(c.upper[0] + 1) * size_t(c.upper[1] + 1) * size_t(c.upper[2] + 1);
        for (const TileLayer& layer : map.TileLayers) {
            EXPECT_EQ(layer.TileGrid, Bytes(cells, 0));
            EXPECT_EQ(layer.SlotGrid.size(), cells);
        }
        // Collision is finer than the tiles, with four entries for each cell: 12800 and 2400 for
        // the two rows.
        EXPECT_EQ(map.CollisionGrid.size(), cells * 4);
        // A default UniqueId means that no identity was given.
        EXPECT_NE(map.Id, UniqueId());
        EXPECT_TRUE(QFile::exists(Path("Fresh.qmp")));
        ASSERT_EQ(MapEntries.size(), 1u);
        EXPECT_EQ(MapEntries[0].FileName, QStringLiteral("Fresh"));
        EXPECT_EQ(MapEntries[0].Id, map.Id);
        // Comparing the whole list fixes the order: the old map is closed before the dialog, and
        // the node is opened last. It also shows that the node was not removed again.
        EXPECT_EQ(calls, (std::vector<QString>{"close safe: creating new map", "dialog named",
                                               "add Fresh.qmp Fresh map", "open Fresh.qmp"}));
        // Both rows use the name Fresh, so the file and any backup must go, or the next row would
        // find them.
        QFile::remove(Path("Fresh.qmp"));
        QFile::remove(Path("Fresh.qmp.BAK"));
    }
}

TEST_F(MapFileCommandsTest, NewInterfaceHasNoGridsAndTheVideoSize) {
    PanelKind = 3;
    ASSERT_TRUE(MapNew(true, current));
    const GameMap& map = Maps[0];
    EXPECT_TRUE(map.IsInterface);
    // An inclusive upper bound of -1 stands for no cells, which matches the empty grids.
    EXPECT_EQ(map.UpperX, -1);
    EXPECT_TRUE(map.CollisionGrid.empty());
    for (const TileLayer& layer : map.TileLayers) EXPECT_TRUE(layer.TileGrid.empty());
    EXPECT_EQ(MapExtent.width, 1024);
    EXPECT_EQ(MapExtent.height, 768);
    EXPECT_TRUE(QFile::exists(Path("Fresh.qui")));
    EXPECT_EQ(InterfaceEntries.size(), 1u);
    EXPECT_TRUE(Called("add Fresh.qui Fresh interface"));
    // Each save from an interface panel stamps the design size.
    PanelKind = 4;
    ASSERT_TRUE(MapSave());
    EXPECT_EQ(Maps[0].DesignWidth, 1024);
    EXPECT_EQ(Maps[0].DesignHeight, 768);
}

// Tries two ways to cancel: first the dialog is refused, then closing the old map is.
TEST_F(MapFileCommandsTest, CancelledNewChangesNothing) {
    PanelKind = 1;
    Maps[0].Name = QStringLiteral("Before");
    accept = false;
    EXPECT_FALSE(MapNew(true, current));
    closeSafe = false;
    // The dialog would accept now, so the refused close is the only thing left to stop the second
    // attempt.
    accept = true;
    EXPECT_FALSE(MapNew(true, current));
    EXPECT_EQ(Maps[0].Name, QStringLiteral("Before"));
    EXPECT_EQ(MapEntries.size(), 1u);
    // Two attempts but one dialog: the second one ended at the close question, which comes first.
    EXPECT_EQ(calls, (std::vector<QString>{"close safe: creating new map", "dialog named",
                                           "close safe: creating new map"}));
}

// The node is added before the save, so a failing save has to take it out again and must not open
// it.
TEST_F(MapFileCommandsTest, NewMapWhoseSaveFailsLeavesNoNodeOrEntry) {
    PanelKind = 1;
    // Each write raises an error. MapNew has to turn it into a message and a false result; if it
    // escaped, the test would end here.
    SetProjectFileWriter([](const QString&, std::span<const uint8_t>) { Fail(QStringLiteral("Disk full.")); });
    EXPECT_FALSE(MapNew(true, current));
    EXPECT_TRUE(Called("add Fresh.qmp Fresh map"));
    EXPECT_TRUE(Called("remove Fresh.qmp"));
    EXPECT_FALSE(Called("open Fresh.qmp"));
    EXPECT_EQ(MapEntries.size(), 1u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("Disk full.")));
}

TEST_F(MapFileCommandsTest, DuplicateGetsANewIdentityAndItsParent) {
    PanelKind = 2;
    selectedKey = QStringLiteral("Cave.qmp");
    ASSERT_TRUE(MapOpen());
    // Makes sure the source's Id is not all zero; a copy that kept this Id would compare equal to
    // `original` below.
    Maps[0].Id.bytes[0] = 7;
    const UniqueId original = Maps[0].Id;
    current = Maps[0];
    // The tree now shows Cave's own node, and the copy is expected to name Cave as its parent.
    shownKey = QStringLiteral("Cave.qmp");
    shownTag = QStringLiteral("map");
    dialog = [](GameMap& map) { map.Name = QStringLiteral("Cave Copy"); };
    ASSERT_TRUE(MapNew(false, current));
    const GameMap& copy = Maps[0];
    EXPECT_NE(copy.Id, original);
    EXPECT_EQ(copy.ParentMap.Name, QStringLiteral("Cave"));
    EXPECT_EQ(copy.DisplayName, QStringLiteral("Dark Cave"));
    EXPECT_EQ(copy.TileLayers[0].TileGrid[1 + 4 * (2 + 3 * 1)], 9);
    EXPECT_EQ(copy.Doors.size(), 1u);
    EXPECT_TRUE(QFile::exists(Path("Cave Copy.qmp")));
    // Duplicating must write the new file and leave the source byte for byte as it was.
    EXPECT_EQ(ReadAll(Path("Cave.qmp")), caveBytes);
    ASSERT_EQ(MapEntries.size(), 2u);
    EXPECT_EQ(MapEntries[1].Parent.Name, QStringLiteral("Cave"));
    EXPECT_EQ(MapEntries[1].Parent.Kind, -2);
}

TEST_F(MapFileCommandsTest, OpenReadsTheSelectedFile) {
    PanelKind = 2;
    selectedKey = QStringLiteral("CAVE.QMP");  // any letter case
    // Leftovers of an earlier map: opening has to clear the dirty mark, and the zoom of 2 must not
    // show in the extent.
    MapDirty = true;
    ViewZoom = 2;
    ASSERT_TRUE(MapOpen());
    const GameMap& map = Maps[0];
    EXPECT_EQ(map.DisplayName, QStringLiteral("Dark Cave"));
    EXPECT_EQ(map.TileLayers[0].TileGrid[1 + 4 * (2 + 3 * 1)], 9);
    // Four columns of 32 units make 128 and three rows make 96; the scroll position is expected at
    // the same numbers.
    EXPECT_EQ(MapExtent.width, 128);
    EXPECT_EQ(MapExtent.height, 96);
    EXPECT_EQ(MapScrollX, 128);
    EXPECT_EQ(MapScrollY, 96);
    EXPECT_FALSE(Dirty());
    EXPECT_TRUE(Called("tools"));
    EXPECT_TRUE(errors.empty());
}

// Opens the same unreadable file twice, without and then with a backup beside it, because the
// message depends on that.
TEST_F(MapFileCommandsTest, CorruptFileShowsMapErrorAndClosesThePanel) {
    WriteAll(Path("Bad.qmp"), Text("not a map at all"));
    PanelKind = 2;
    selectedKey = QStringLiteral("Bad.qmp");
    EXPECT_FALSE(MapOpen());
    ASSERT_EQ(errors.size(), 1u);
    // No backup: the box does not claim one.
    EXPECT_EQ(errors[0], QStringLiteral("Could not open map properly."));
    EXPECT_FALSE(offered[0]);
    EXPECT_TRUE(Called("closed"));
    EXPECT_EQ(PanelKind, 0);

    // The backup holds a good map, yet the open still fails: its presence changes the text and is
    // not used to load from.
    WriteAll(Path("Bad.qmp.BAK"), caveBytes);
    // The failed open has set the kind to 0, so it must be set again before the next try.
    PanelKind = 2;
    EXPECT_FALSE(MapOpen());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], QStringLiteral("Could not open map properly. Do not worry, there is a back-up of your map "
                                        "stored in the project folder with the same name, but with a .bak "
                                        "extension."));
}

TEST_F(MapFileCommandsTest, DeclinedVersionQuestionClosesThePanel) {
    Bytes newer = caveBytes;
    const int32_t version = 100999;
    // The version is in the first four bytes. All other bytes stay those of a good map, so the
    // version alone can stop the open.
    std::memcpy(newer.data(), &version, 4);
    WriteAll(Path("New.qmp"), newer);
    PanelKind = 2;
    selectedKey = QStringLiteral("New.qmp");
    EXPECT_FALSE(MapOpen());
    // The host answers no by default. Declining is a choice and not a fault, so one question is
    // asked and no map error is shown.
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(Called("closed"));
    EXPECT_FALSE(Called("tools"));
    EXPECT_EQ(PanelKind, 0);
    // Nothing is left that a save could write.
    EXPECT_FALSE(QFile::exists(Path(".qui")));
}

TEST_F(MapFileCommandsTest, RenameMovesTheFileAndItsBackup) {
    // Both names already have a backup with its own text, and neither text may survive: the old
    // one goes with Cave.qmp, and the stale one is replaced.
    WriteAll(Path("Cave.qmp.BAK"), Text("old backup"));
    WriteAll(Path("Grotto.qmp.BAK"), Text("stale"));
    PanelKind = 2;
    selectedKey = shownKey = QStringLiteral("Cave.qmp");
    ASSERT_TRUE(MapOpen());
    // Name now differs from FileName, which is still "Cave" from the open; once the save is done
    // both have to be "Grotto".
    Maps[0].Name = QStringLiteral("Grotto");
    Maps[0].DisplayName = QStringLiteral("Deep Grotto");
    ASSERT_TRUE(MapSave());
    EXPECT_FALSE(QFile::exists(Path("Cave.qmp")));
    EXPECT_FALSE(QFile::exists(Path("Cave.qmp.BAK")));
    EXPECT_TRUE(QFile::exists(Path("Grotto.qmp")));
    // The moved file became the backup of the save.
    EXPECT_EQ(ReadAll(Path("Grotto.qmp.BAK")), caveBytes);
    EXPECT_EQ(shownKey, QStringLiteral("Grotto.qmp"));
    ASSERT_EQ(MapEntries.size(), 1u);
    EXPECT_EQ(MapEntries[0].FileName, QStringLiteral("Grotto"));
    EXPECT_EQ(MapEntries[0].DisplayName, QStringLiteral("Deep Grotto"));
    EXPECT_EQ(Maps[0].FileName, QStringLiteral("Grotto"));
    EXPECT_FALSE(Dirty());
}

// Where the file system ignores case, an exists check finds the file under both spellings. The
// folder listing gives the stored spelling, and comparing the whole list shows that no second file
// was left.
TEST_F(MapFileCommandsTest, CaseOnlyRenameRenamesTheFile) {
    PanelKind = 2;
    selectedKey = shownKey = QStringLiteral("Cave.qmp");
    ASSERT_TRUE(MapOpen());
    Maps[0].Name = QStringLiteral("cave");
    ASSERT_TRUE(MapSave());
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.qmp")}, QDir::Files);
    EXPECT_EQ(files, QStringList{QStringLiteral("cave.qmp")});
    EXPECT_EQ(shownKey, QStringLiteral("cave.qmp"));
    EXPECT_EQ(MapEntries[0].FileName, QStringLiteral("cave"));
}

TEST_F(MapFileCommandsTest, NamesThatCannotNameAFileAreRefused) {
    PanelKind = 2;
    // The rows cover a step out of the folder, a leading dash, a control character and a path
    // separator, among others. In "Ca\x01ve" the v ends the hex escape, as it is not a hex digit.
    for (const char* name : {"../Cave", "-rf", "Ca\x01ve", "a/b", ""}) {
        Maps[0].Name = QString::fromLatin1(name);
        EXPECT_TRUE(MapFileName(Maps[0], 2).isEmpty()) << name;
        EXPECT_FALSE(MapSave()) << name;
    }
    // No refused save may have left a file behind or touched Cave.qmp.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.qmp")}, QDir::Files),
              QStringList{QStringLiteral("Cave.qmp")});
    // Spaces and digits are allowed inside a name, and panel kind 4 gives it the interface
    // extension.
    Maps[0].Name = QStringLiteral("Cave 2");
    EXPECT_EQ(MapFileName(Maps[0], 4), QStringLiteral("Cave 2.qui"));
}

TEST_F(MapFileCommandsTest, PropertiesRecordTheOldMapOnlyWhenAccepted) {
    PanelKind = 2;
    selectedKey = QStringLiteral("Cave.qmp");
    ASSERT_TRUE(MapOpen());
    dialog = [](GameMap& map) {
        map.DisplayName = QStringLiteral("Lit Cave");
        map.UpperX = 1;  // narrower: the door at x 40 stays, cells fitted
    };
    accept = false;
    calls.clear();
    EXPECT_FALSE(MapProperties(current));
    // The panel is attached again after a cancel too; otherwise it would stay detached.
    EXPECT_EQ(calls, (std::vector<QString>{"detach", "dialog", "attach"}));
    EXPECT_EQ(Maps[0].DisplayName, QStringLiteral("Dark Cave"));
    EXPECT_FALSE(Dirty());
    EXPECT_TRUE(undone.empty());

    accept = true;
    // Opening the map may already have refilled the list, so the count starts anew for the
    // accepted dialog.
    refills = 0;
    EXPECT_TRUE(MapProperties(current));
    EXPECT_EQ(undone, std::vector<QString>{QStringLiteral("Dark Cave")});
    EXPECT_EQ(Maps[0].DisplayName, QStringLiteral("Lit Cave"));
    EXPECT_EQ(nodeText, QStringLiteral("Lit Cave"));
    EXPECT_TRUE(Dirty());
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(Maps[0].TileLayers[0].TileGrid.size(), 2u * 3 * 2);
    // Cell (1, 2, 1) moves from index 21 to 1 + 2 * 5 = 11, because a row is now two cells long.
    // The grid must be refitted cell by cell; cutting it to 12 entries would lose this tile.
    EXPECT_EQ(Maps[0].TileLayers[0].TileGrid[1 + 2 * (2 + 3 * 1)], 9);
    EXPECT_EQ(Maps[0].Doors.size(), 1u);
}

}  // namespace
}  // namespace tk
