/*
 * Checks the saved-game writer and reader against each other and against hand-built bytes. The
 * fixture puts a small game into the globals, the writer turns it into bytes, and ReadSavedGame
 * hands maps, scripts and timed changes to a SavedGameSteps object while it sets the game state in
 * the globals. Because of that split, a test that reads back has to clear the globals first if it
 * wants to show that a value came from the bytes. Saves of older versions are assembled field by
 * field and may draw on a map file that BaseFiles serves from memory. The last tests feed in
 * damaged input and print a save as JSON.
 */
#include "support/read_context_support.h"
#include "engine/formats/saved_game_file.h"

#include "engine/formats/globals.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/saved_game_records.h"
#include "engine/io/compressed_file.h"
#include "engine/io/game_files.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "support/byte_builder.h"
#include "support/legacy_map_builder.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <map>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::Filled;
using testing::SameBytes;

// Base files held in memory.
class BaseFiles : public GameFileSource {
public:
    int32_t LastNumberedFile(const QString&) override { return -1; }
    QStringList FilesLike(const QString&) override { return {}; }
    // Looks the name up in lower case, so a key put into files has to be lower case itself or it
    // is not found. The second argument plays no part.
    std::optional<Bytes> ReadFile(const QString& name, int32_t) override {
        const auto found = files.find(name.toLower());
        if (found == files.end()) return std::nullopt;
        return found->second;
    }
    std::map<QString, Bytes> files;
};

// A save read into scratch records.
struct ContentSteps : SavedGameSteps {
    SavedGameContents contents;
    // Map indices start at -1, the global map, so an upper bound of 1 means three maps (-1, 0 and
    // 1) and the vector needs upper + 2 places. MapAt shifts by one to match: map 0 is at place 1.
    void SizeMaps(int32_t upper) override { contents.Maps.assign(size_t(upper + 2), GameMap{}); }
    GameMap& MapAt(int32_t i) override { return contents.Maps[size_t(i + 1)]; }
    // Takes over just the flag and the identifier; every other field keeps the value of a new
    // GameMap, which is why the name of such a map reads back empty.
    void Placeholder(int32_t i, const UniqueId& id) override {
        MapAt(i).NotLoaded = true;
        MapAt(i).Id = id;
    }
    // Offers no base file, so these steps suit saves that hold their maps in full.
    std::optional<Bytes> BaseFile(const QString&) override { return std::nullopt; }
    std::vector<CallBack>& CallBackList() override { return contents.CallBacks; }
    std::vector<Lerp>& LerpList() override { return contents.Lerps; }
};

class SavedGameFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        // Counted after the built-in symbols are set up and before a test adds its own, so that
        // TearDown can cut the table back to this size. MakeGame adds one by interning "Alpha".
        builtIns = Symbols.Count();
        FormatGlobals::ResetAll();
        // Only a play session writes the saved-game form.
        PlayingFlag = true;
        InstallPort(&EnginePorts::gameFiles, &baseFiles);
    }
    void TearDown() override {
        // The port points at a member of this fixture, so it is cleared before the fixture is
        // destroyed.
        InstallPort(&EnginePorts::gameFiles, nullptr);
        FormatGlobals::ResetAll();
        Symbols.ShrinkForTests(builtIns);
    }
    // Clears the running game between writing and reading, so that what a test finds afterwards
    // was put there by the read.
    static void Reset() {
        Maps = MapList();
        Players.clear();
        GlobalVariables.clear();
        ResetSessionValues();
        ResetScriptState();
    }

    // The global map, a loaded map and a map known only by reference; one
    // waiting script and one timed change.
    static void MakeGame() {
        GameMap town;
        town.Name = QStringLiteral("Town");
        town.DisplayName = QStringLiteral("The town");
        town.Id = Filled(0x21);
        town.Preloaded = true;
        town.MapTime = 4321;
        town.Alarm = 2;
        town.Lights.resize(2);
        Maps.Append(town);
        GameMap cave;
        cave.NotLoaded = true;
        // The name is given although a save does not store it for a map known by reference; the
        // round trip expects it to come back empty.
        cave.Name = QStringLiteral("Cave");
        cave.Id = Filled(0x22);
        Maps.Append(cave);
        // One light here against the town's two tells the two maps apart when they are read back.
        Maps[-1].Lights.resize(1);
        CallBack callBack;
        callBack.WaitTime = 77;
        callBack.SavedFrames.resize(1);
        // Index 0 is the town. It stays valid when a test removes the cave, which comes after it
        // at index 1.
        callBack.SavedFrames[0].MapIndex = 0;
        CallBacks = {callBack};
        Lerp lerp;
        lerp.LerpSymbol = InternSymbol(QStringLiteral("Alpha"));
        lerp.Duration = 500;
        Lerps = {lerp};
        SaveCount = 4;
    }

    BaseFiles baseFiles;
    int32_t builtIns = 0;
};

// Besides comparing single fields, the test puts the read records back into the globals and writes
// again: equal bytes also cover the fields that no expectation names.
TEST_F(SavedGameFileTest, WritesTheVersionFirstAndRoundTrips) {
    MakeGame();
    const Bytes first = BuildSavedGameBytes();
    int32_t version = 0;
    std::memcpy(&version, first.data(), 4);
    // The number is spelled out on purpose of the check, so a new format version means changing it
    // here, in the read below, in the printer test and in the 100712 of the damaged files.
    EXPECT_EQ(version, 100711);

    // MakeGame left SaveCount at 4, so the 5 expected below can come only from the bytes.
    Reset();
    ContentSteps steps;
    EXPECT_EQ(ReadSavedGame(first, QStringLiteral("a.qSV"), steps), 100711);
    // The state stored the count that includes the save.
    EXPECT_EQ(SaveCount, 5);
    // The global map, the town and the cave, at places 0, 1 and 2.
    ASSERT_EQ(steps.contents.Maps.size(), 3u);
    EXPECT_EQ(steps.contents.Maps[0].Lights.size(), 1u);
    const GameMap& town = steps.contents.Maps[1];
    EXPECT_EQ(town.Name, QStringLiteral("Town"));
    EXPECT_EQ(town.Id, Filled(0x21));
    EXPECT_TRUE(town.Preloaded);
    EXPECT_EQ(town.MapTime, 4321);
    EXPECT_EQ(town.Lights.size(), 2u);
    EXPECT_TRUE(steps.contents.Maps[2].NotLoaded);
    EXPECT_EQ(steps.contents.Maps[2].Id, Filled(0x22));
    EXPECT_TRUE(steps.contents.Maps[2].Name.isEmpty());
    ASSERT_EQ(steps.contents.CallBacks.size(), 1u);
    EXPECT_EQ(steps.contents.CallBacks[0].WaitTime, 77);
    ASSERT_EQ(steps.contents.Lerps.size(), 1u);
    EXPECT_EQ(steps.contents.Lerps[0].Duration, 500);

    Maps = MapList(std::move(steps.contents.Maps));
    CallBacks = std::move(steps.contents.CallBacks);
    Lerps = std::move(steps.contents.Lerps);
    // The writer stores SaveCount plus one. The read left 5, so it goes back to 4 for the second
    // write to store 5 again.
    --SaveCount;
    EXPECT_TRUE(SameBytes(BuildSavedGameBytes(), first));
}

TEST_F(SavedGameFileTest, PreparingASaveDropsTheSpentBulletsOfEveryMap) {
    MakeGame();
    // Builds one bullet per marker and marks the one at position spent as used up; the markers
    // then show which bullets are left and in what order.
    auto bullets = [](std::vector<int32_t> markers, size_t spent) {
        std::vector<Bullet> list(markers.size());
        for (size_t k = 0; k < list.size(); ++k) list[k].Marker = markers[k];
        list[spent].Mode = SpentBulletMode;
        return list;
    };
    auto markers = [](const std::vector<Bullet>& list) {
        std::vector<int32_t> found;
        for (const Bullet& b : list) found.push_back(b.Marker);
        return found;
    };
    // The spent bullet is first in one list and in the middle of the other, so both the removal at
    // the front and the closing of a gap are covered.
    Maps[-1].Bullets = bullets({10, 11}, 0);
    Maps[0].Bullets = bullets({20, 21, 22}, 1);
    PrepareSavedGame();
    // The running game's own lists have shrunk, not just the bytes written from them.
    EXPECT_EQ(markers(Maps[-1].Bullets), (std::vector<int32_t>{11}));
    EXPECT_EQ(markers(Maps[0].Bullets), (std::vector<int32_t>{20, 22}));

    ContentSteps steps;
    ReadSavedGame(BuildSavedGameBytes(), QStringLiteral("a.qSV"), steps);
    ASSERT_EQ(steps.contents.Maps.size(), 3u);
    EXPECT_EQ(markers(steps.contents.Maps[0].Bullets), (std::vector<int32_t>{11}));
    EXPECT_EQ(markers(steps.contents.Maps[1].Bullets), (std::vector<int32_t>{20, 22}));
}

TEST_F(SavedGameFileTest, MapKnownByReferenceIsItsFlagAndIdentifierAlone) {
    MakeGame();
    const Bytes withPlaceholder = BuildSavedGameBytes();
    // Removes the last map, so the bytes before its entry keep their length; the map upper bound
    // changes its value but not its size.
    Maps.Remove(1);
    const Bytes without = BuildSavedGameBytes();
    // The same bytes with one map more: -1 (Integer) and the identifier,
    // just before the waiting scripts.
    ByteStream callBacks;
    // Uses the saved form at the current version, as the save does, because the length of these
    // bytes is used to find where the lists begin.
    FieldWriter lists(callBacks, FieldForm{FormatVersion, StoredForm::Saved});
    DescribeCallBacks(lists, "CallBacks", CallBacks);
    DescribeLerps(lists, "Lerps", Lerps);
    // The buffer can hold room past the cursor, which would otherwise count towards the size taken
    // below.
    callBacks.Trim();
    // Two bytes for the Integer and sixteen for the identifier.
    ASSERT_EQ(withPlaceholder.size(), without.size() + 18);
    // Where the lists start in the save without the cave is where the cave's entry starts in the
    // save with it.
    const size_t listsAt = without.size() - callBacks.buffer.size();
    ByteBuilder entry;
    entry.Integer(-1, "NotLoaded").Id(Filled(0x22), "Id");
    const Bytes inserted(withPlaceholder.begin() + std::ptrdiff_t(listsAt),
                         withPlaceholder.begin() + std::ptrdiff_t(listsAt + 18));
    EXPECT_TRUE(SameBytes(inserted, entry.bytes()));
    EXPECT_TRUE(SameBytes(Bytes(withPlaceholder.begin() + std::ptrdiff_t(listsAt + 18), withPlaceholder.end()),
                          callBacks.buffer));
}

TEST_F(SavedGameFileTest, CompressedFileInflatesToItsStatedSize) {
    MakeGame();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("SAVE1.qSV"));
    CompressedFileWriter writer;
    writer.Begin(path);
    int32_t handOvers = 0;
    WriteSavedGame([&](const Bytes& bytes) {
        ++handOvers;
        writer.Write(bytes);
    });
    // The file is read only after End, when the writer has finished it.
    writer.End();
    // After the first loaded map (the global one), the town and the end.
    EXPECT_EQ(handOvers, 3);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const Bytes bytes(data.begin(), data.end());
    // The file starts with the inflated size as four bytes, ahead of the compressed stream.
    int32_t size = 0;
    std::memcpy(&size, bytes.data(), 4);
    const Bytes inflated = InflateSavedGame(bytes, QStringLiteral("SAVE1.qSV"));
    EXPECT_EQ(int64_t(inflated.size()), int64_t(size));
    // SaveCount needs no correction here: writing leaves the running game's count as it was, so a
    // second write gives the same bytes.
    EXPECT_TRUE(SameBytes(inflated, BuildSavedGameBytes()));
    const SavedGameContents contents = ReadSavedGameFile(bytes, QStringLiteral("SAVE1.qSV"));
    EXPECT_EQ(contents.Maps.size(), 3u);
}

// An empty object-list section as a saved game of that version stores it.
Bytes EmptySavedObjects(int32_t v) {
    // An empty list is stored as its upper bound, -1. A "<" gate is a list that ends with that
    // version, a ">=" gate one that begins with it, and the order is the file's. Version 100450,
    // for example, has 14 of these numbers, 56 bytes: no speakers yet, but still the walls and
    // turrets.
    ByteBuilder b;
    if (v < 100636) b.Long(-1, "LegacyDynamicObjects");
    b.Long(-1, "Doors").Long(-1, "Zones").Long(-1, "BlockingBoxes").Long(-1, "Actors");
    if (v < 100601) b.Long(-1, "LegacyVehicles");
    if (v < 100590) b.Long(-1, "LegacyTileObjects");
    b.Long(-1, "PickUps").Long(-1, "Lights");
    if (v >= 100546) b.Long(-1, "Speakers");
    b.Long(-1, "Bullets");
    if (v < 100565) b.Long(-1, "LegacyWalls");
    if (v < 100307) b.Long(0, "ignored");
    if (v < 100605) b.Long(-1, "LegacyTurrets");
    if (v >= 100352) b.Long(-1, "SpawnPoints");
    if (v >= 100433) b.Long(-1, "Fields");
    return b.bytes();
}

// Writes the state block in its current form, which the tests also place in saves of older
// versions. Those saves therefore exercise the older layout of maps and lists, not of the state.
Bytes CurrentSavedState() {
    ByteStream state;
    WriteGameState(state, true, testing::TestReadContext());
    state.Trim();
    return state.buffer;
}

TEST_F(SavedGameFileTest, OlderSavesTakeTheirMapsFromTheSaveOrTheBaseFile) {
    // The builders write project-form scripts, as the editor does.
    PlayingFlag = true;
    // Written while PlayingFlag is set, to get the running form; the flag is then cleared for the
    // map builders.
    ByteStream runningScript;
    WriteEventScript(runningScript, EventScript{}, true, true);
    runningScript.Trim();
    PlayingFlag = false;
    const Bytes baseFile = testing::BuildLegacyMap(100440, testing::DistinctLegacyMapValues(100440),
                                                   testing::EmptyLegacyObjectLists(100440));
    // The save names its map "Town", and that name has to lead to this lower-case key.
    baseFiles.files[QStringLiteral("town.qmp")] = baseFile;
    const GameMap base = ReadMapFile(baseFile, QStringLiteral("Town.qmp"));
    std::map<int32_t, std::pair<Bytes, Bytes>> ownSections;
    std::map<int32_t, testing::LegacyMapValues> ownValues;
    // Has to list every version used in the cases below: the lookups there use operator[], which
    // would quietly supply an empty entry for one left out.
    for (int32_t v : {100426, 100427, 100447, 100450, 100457, 100459, 100460, 100469, 100500}) {
        ownValues[v] = testing::DistinctLegacyMapValues(v);
        // A saved game holds its scripts in their running form.
        for (Bytes& script : ownValues[v].Scripts) script = runningScript.buffer;
        ownSections[v] = {testing::BuildLegacyMapHeader(v, ownValues[v]), testing::BuildLegacyMapBody(v, ownValues[v])};
    }
    PlayingFlag = true;
    const Bytes state = CurrentSavedState();
    Lerps.resize(3);  // the running game's; an old save holds none
    // baseFile says that the map's header comes from the base file. settingsBytes counts the
    // single bytes stored in place of the settings: 1 is Alarm, 2 is Alarm and Shown, and 0 means
    // that the whole settings section is stored.
    struct Case {
        int32_t version;
        bool baseFile;
        int settingsBytes;
    };
    // Each gate at its own version too: the timed changes (100427), the second
    // settings byte (100447), the settings (100457, with the selected field
    // from 100459) and the header (100469).
    for (const Case c : {Case{100426, true, 1}, Case{100427, true, 1}, Case{100447, true, 2}, Case{100450, true, 2},
                         Case{100457, true, 0}, Case{100459, true, 0}, Case{100460, true, 0}, Case{100469, false, 0},
                         Case{100500, false, 0}}) {
        SCOPED_TRACE(c.version);
        ByteBuilder b;
        // An upper bound of 0 means one map after the global one. The global map contributes only
        // its objects; the town has its name, then header and settings as its version stores them,
        // then its objects.
        b.Long(c.version, "Version").Raw(state, "state").Long(0, "map upper bound");
        b.Raw(EmptySavedObjects(c.version), "global objects");
        b.Text(QStringLiteral("Town"), "Name");
        const testing::LegacyMapValues& own = ownValues[c.version];
        if (!c.baseFile) b.Raw(ownSections[c.version].first, "header");
        if (c.settingsBytes == 0) {
            b.Raw(ownSections[c.version].second, "settings");
            b.Byte(9, "Alarm");
            if (c.version >= 100459) b.Long(-1, "SelectedField");
            b.Long(555, "MapTime");
        } else {
            b.Byte(9, "Alarm");
            if (c.settingsBytes == 2) b.Byte(7, "Shown");
        }
        b.Raw(EmptySavedObjects(c.version), "town objects");
        b.Long(-1, "CallBacks");
        if (c.version >= SavedLerpsVersion) b.Long(-1, "Lerps");

        SavedGameContents contents;
        struct Steps : SavedGameSteps {
            SavedGameContents& c;
            explicit Steps(SavedGameContents& c) : c(c) {}
            void SizeMaps(int32_t upper) override { c.Maps.assign(size_t(upper + 2), GameMap{}); }
            GameMap& MapAt(int32_t i) override { return c.Maps[size_t(i + 1)]; }
            void Placeholder(int32_t, const UniqueId&) override {}
            std::optional<Bytes> BaseFile(const QString& name) override { return SavedGameBaseFile(name); }
            std::vector<CallBack>& CallBackList() override { return c.CallBacks; }
            // Hands out the running game's list, which holds three entries, so the check below
            // shows that the read empties it even for version 100426, which stores no such list.
            std::vector<Lerp>& LerpList() override { return Lerps; }
        } steps(contents);
        EXPECT_EQ(ReadSavedGame(b.bytes(), QStringLiteral("old.qSV"), steps), c.version);
        EXPECT_TRUE(Lerps.empty());
        const GameMap& town = contents.Maps[1];
        EXPECT_EQ(town.Name, QStringLiteral("Town"));
        // The size belongs to the header: up to 100460 it is the base file's, from 100469 the
        // save's own.
        EXPECT_EQ(town.UpperX, c.baseFile ? base.UpperX : own.UpperX);
        EXPECT_EQ(town.Alarm, 9);
        if (c.settingsBytes == 2) {
            EXPECT_EQ(town.Shown, 7);
        } else if (c.settingsBytes == 1) {
            // With only Alarm stored, Shown keeps what the base file gave it.
            EXPECT_EQ(town.Shown, base.Shown);
        } else {
            EXPECT_EQ(town.MapTime, 555);
        }
        if (c.baseFile && c.settingsBytes > 0) {
            EXPECT_EQ(town.FogColor, base.FogColor);
        }
        if (!c.baseFile) {
            EXPECT_EQ(town.FogColor, own.FogColor);
        }
        // Fills the list again so that the next case also starts with something to clear.
        Lerps.resize(3);
    }
}

TEST_F(SavedGameFileTest, DamagedFilesFail) {
    MakeGame();
    const Bytes good = BuildSavedGameBytes();
    struct Steps : SavedGameSteps {
        std::vector<GameMap> maps;
        std::vector<CallBack> callBacks;
        std::vector<Lerp> lerps;
        void SizeMaps(int32_t upper) override { maps.assign(size_t(upper + 2), GameMap{}); }
        GameMap& MapAt(int32_t i) override { return maps[size_t(i + 1)]; }
        void Placeholder(int32_t, const UniqueId&) override {}
        std::optional<Bytes> BaseFile(const QString&) override { return std::nullopt; }
        std::vector<CallBack>& CallBackList() override { return callBacks; }
        std::vector<Lerp>& LerpList() override { return lerps; }
    };
    // The cuts fall before and inside the version number, shortly after it, halfway, and one byte
    // before the end.
    for (size_t cut : {size_t(0), size_t(3), size_t(10), good.size() / 2, good.size() - 1}) {
        Steps steps;
        EXPECT_THROW(ReadSavedGame(Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut)), QStringLiteral("cut"),
                                   steps),
                     Error)
            << cut;
    }
    // One byte too many fails as well: the reader has to finish exactly at the end of the data.
    Bytes longer = good;
    longer.push_back(0);
    Steps steps;
    EXPECT_THROW(ReadSavedGame(longer, QStringLiteral("long"), steps), Error);
    for (int32_t version : {100299, 100712}) {
        Bytes other = good;
        std::memcpy(other.data(), &version, 4);
        EXPECT_THROW(ReadSavedGame(other, QStringLiteral("version"), steps), Error);
    }
    // A base file that is not there.
    ByteBuilder old;
    // Complete for version 100450, with its two settings bytes and both empty lists, so what stops
    // the read is that BaseFile returns nothing for "Gone".
    old.Long(100450).Raw(CurrentSavedState()).Long(0).Raw(EmptySavedObjects(100450)).Text(QStringLiteral("Gone"));
    old.Byte(0).Byte(0).Raw(EmptySavedObjects(100450)).Long(-1).Long(-1);
    EXPECT_THROW(ReadSavedGame(old.bytes(), QStringLiteral("old"), steps), Error);
    // The compressed form: too short, a size that does not match the stream.
    EXPECT_THROW(InflateSavedGame(Bytes{1, 0}, QStringLiteral("short")), Error);
    Bytes compressed;
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("x.qSV"));
        CompressedFileWriter writer;
        writer.Begin(path);
        writer.Write(good);
        writer.End();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        compressed.assign(data.begin(), data.end());
    }
    Bytes wrongSize = compressed;
    // Changes the stated size by one and leaves the stream as it was.
    wrongSize[0] ^= 1;
    EXPECT_THROW(InflateSavedGame(wrongSize, QStringLiteral("size")), Error);
    Bytes damaged = compressed;
    // Here the stated size stays right and a byte in the middle of the file is changed; the call
    // both inflates and reads, and either step may raise the error.
    damaged[damaged.size() / 2] ^= 0x55;
    EXPECT_THROW(ReadSavedGameFile(damaged, QStringLiteral("damaged")), Error);
}

TEST_F(SavedGameFileTest, PrinterShowsEveryPart) {
    MakeGame();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.qSV"));
    CompressedFileWriter writer;
    writer.Begin(path);
    WriteSavedGame([&](const Bytes& bytes) { writer.Write(bytes); });
    writer.End();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // tk-dump reads it outside a play session.
    PlayingFlag = false;
    const QString json = PrintSavedGameFile(Bytes(data.begin(), data.end()), QStringLiteral("p.qSV"));
    // Each text is a key and its value exactly as printed, with one space after the colon. The
    // count is MakeGame's 4 plus the save itself, and the symbol appears by name.
    for (const char* part : {"\"Version\": 100711", "\"GameState\"", "\"SaveCount\": 5", "\"NotLoaded\": true",
                             "\"Name\": \"Town\"", "\"MapTime\": 4321", "\"WaitTime\": 77", "\"LerpSymbol\": \"Alpha\"",
                             "\"Duration\": 500"})
        EXPECT_TRUE(json.contains(QString::fromLatin1(part))) << part;
}

}  // namespace
}  // namespace tk
