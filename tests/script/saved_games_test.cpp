/*
 * Saves a small game to a temporary folder, loads it back and checks both what is restored and
 * what is left alone when either step fails. The fixture installs recording ports for the session,
 * the world and the script library and keeps the map files in memory, while the saves themselves
 * are real files. Tests usually call MakeGame first, then save, change the running state or the
 * file, and load. Results are read from the engine's globals, from the ordered list of recorded
 * calls and from a count of how often the system script ran. Since the globals are shared between
 * tests, set-up and tear-down both reset them.
 */
#include "engine/script/globals.h"
#include "engine/script/saved_games.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/formats/saved_game_file.h"
#include "engine/io/game_files.h"
#include "engine/language/statement_compiler.h"
#include "engine/load/data_defaults.h"
#include "engine/load/map_loading.h"
#include "engine/load/map_references.h"
#include "engine/load/resource_release.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/script_library.h"
#include "load/load_test_support.h"
#include "support/full_disk.h"
#include "support/recording_host.h"
#include "support/script_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace tk {
namespace {

using testing::Filled;

// The identifier, not the name, ties a map to its file: MakeGame refers to the cave by CaveId
// alone, and the name is expected to be found from it.
const UniqueId TownId = Filled(0x70);
const UniqueId CaveId = Filled(0x71);

// What loading and saving ask of the session, the audio layer and the
// renderer, in the order asked.
class SessionRecorder : public NullSessionPort, public NullWorldPort {
public:
    void ResetLoadingProgress() override { calls.push_back(QStringLiteral("reset progress")); }
    // Updates without text are left out, so the recorded order does not depend on how often
    // progress is shown.
    void ShowLoadingProgress(const QString& text, double) override {
        if (!text.isEmpty()) calls.push_back(text);
    }
    void StopAllSounds() override { calls.push_back(QStringLiteral("stop sounds")); }
    void SetAudioUpdateThreads(int32_t count) override { calls.push_back(QStringLiteral("threads %1").arg(count)); }
    // With failInformation set, the load breaks off here, when the old state is already being
    // replaced. That is the point from which LoadGame has to put everything back.
    void LoadGameInformation(bool reload) override {
        calls.push_back(QStringLiteral("game information %1").arg(reload));
        if (failInformation) Fail(QStringLiteral("Could not read the fonts."));
        InitializeData(true);
    }
    void InitResources(int32_t kinds) override { calls.push_back(QStringLiteral("resources %1").arg(kinds)); }
    void PrepareMap(int32_t mapIndex, bool progress) override {
        calls.push_back(QStringLiteral("prepare %1 %2").arg(mapIndex).arg(progress));
    }
    void RefreshActiveMaps(int32_t) override { calls.push_back(QStringLiteral("refresh")); }
    void WriteLog(const QString& text) override { calls.push_back(text); }
    // Errors go to the fixture's recording host.
    void ReportError(const QString& text) override { errors->push_back(text); }

    // Matches whole entries, arguments included: "prepare 0 0" does not count as "prepare 0 1".
    int32_t Count(const QString& call) const { return int32_t(calls.count(call)); }

    QStringList calls;
    bool failInformation = false;
    // Borrowed from the fixture. It must be set before the ports are used, since ReportError
    // follows it without a check.
    std::vector<QString>* errors = nullptr;
};

// The command library of the system script that a loaded game runs.
class PingLibrary : public NullScriptLibrary {
public:
    void AccessGlobalCommand(int32_t symbol, ScriptValue&, std::vector<ScriptValue>&, int32_t, ScriptValue& result,
                             bool, const Variant&, bool) override {
        // A name other than Ping raises an error, so a system script that came back altered cannot
        // pass as a successful run.
        if (SymbolName(symbol) != QStringLiteral("Ping")) RaiseUnknownIdentifier(symbol);
        ++pings;
        result = ScriptValue{};
    }
    int32_t pings = 0;
};

// Gives an empty list when the file cannot be opened, so a save that has vanished shows up as a
// difference from the old bytes.
Bytes ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// A failed ASSERT_TRUE leaves just this helper and the calling test goes on; the macro also
// requires the void return type.
void WriteBytes(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

class SavedGamesTest : public testing::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ScriptRunGlobals::ResetAll();
        CurrentHost = HostProgram::Player;
        session.errors = &hooks.errors;
        InstallPort(&EnginePorts::session, &session);
        InstallPort(&EnginePorts::world, &session);
        InstallPort(&EnginePorts::library, &library);
        InstallPort(&EnginePorts::gameFiles, &files);
        ForgetMapHeads();
        // The map files, as the editor writes them.
        GameMap town;
        town.Name = QStringLiteral("Town");
        town.Id = TownId;
        // The two lights are content that a map gets by reading its file, so a test can tell a map
        // that was read from one known by name alone.
        town.Lights.resize(2);
        files.Add(QStringLiteral("Town.qmp"), BuildMapFile(town));
        GameMap cave;
        cave.Name = QStringLiteral("Cave");
        cave.Id = CaveId;
        files.Add(QStringLiteral("Cave.qmp"), BuildMapFile(cave));
        PlayingFlag = true;
        InitializeData(true);
        // Each test has its own fixture object and therefore its own folder, which lets tests
        // demand that exactly one file is in it.
        path = folder.filePath(QStringLiteral("SAVE0.qSV"));
    }
    // The ports point at members of this fixture, so they are taken out here, before those members
    // are destroyed. InitializeData runs while they are still installed.
    void TearDown() override {
        SetTickCountOverride(std::nullopt);
        InitializeData(true);
        InstallPorts({});
        ScriptRunGlobals::ResetAll();
        ScriptTest::TearDown();
    }

    // A game with a map a script loaded, a map known only by reference, a
    // waiting script and a timed change; system script 9 pings.
    void MakeGame() {
        // The map just read is the last one in the list, so UpperBound gives its index.
        ReadMap(*files.ReadFile(QStringLiteral("Town.qmp"), GameFileSource::WholeFile), QStringLiteral("Town"), -1,
                false);
        town = Maps.UpperBound();
        Maps[town].Preloaded = true;
        Maps[town].MapTime = 4321;
        // The call takes the kind of reference in this variable and leaves the index of the map in
        // it. The cave gets an entry in the map list, but its file is not read.
        int32_t kind = -4;
        QString name;
        ResolveMapReference(kind, name, CaveId, false, false);
        cave = kind;
        ASSERT_GE(cave, 0);
        ASSERT_TRUE(Maps[cave].NotLoaded);
        CallBack waiting;
        waiting.WaitTime = 1500;
        waiting.WaitMap = town;
        // A frame stopped at statement 2 with one local variable: the save has to keep where a
        // waiting script goes on and what it knows.
        CallFrame frame;
        frame.OwnerKind = int32_t(ScriptOwnerKind::Map);
        frame.MapIndex = town;
        frame.StatementIndex = 2;
        frame.LocalVariables = {{InternSymbol(QStringLiteral("Counter")), Variant(int32_t(7)), false}};
        waiting.SavedFrames = {frame};
        CallBacks = {waiting};
        Lerp change;
        change.LerpSymbol = InternSymbol(QStringLiteral("Alpha"));
        change.Duration = 800;
        // The change is caught 300 into its 800, so a load that started it afresh would be
        // noticed.
        change.Elapsed = 300;
        change.FromValue = Variant(1.0);
        change.ToValue = Variant(2.0);
        Lerps = {change};
        // Starting from 2 makes the first save number 3 and the second number 4.
        SaveCount = 2;
        GlobalScripts[9].Text = QStringLiteral("Ping");
        // Compiling comes before linking, and the script has to be ready before the save, because
        // a load runs it as its last step.
        CompileEventScript(GlobalScripts[9]);
        GlobalScripts[9].IsCompiled = true;
        LinkEventScript(GlobalScripts[9], true);
    }

    // What a load must leave as it was when it refuses a save.
    struct Shape {
        int32_t maps, callBacks, lerps, saveCount, mapTime;
        bool operator==(const Shape&) const = default;
    };
    // Takes -1 for the map time when the town is gone, so a lost map makes the comparison fail
    // without an index outside the list. Only counts and two numbers are compared, not the
    // contents of the lists.
    Shape Now() const {
        return {Maps.UpperBound(), int32_t(CallBacks.size()), int32_t(Lerps.size()), SaveCount,
                Maps.Contains(town) ? Maps[town].MapTime : -1};
    }

    SessionRecorder session;
    PingLibrary library;
    testing::MemoryGameFiles files;
    QTemporaryDir folder;
    QString path;
    int32_t town = -1, cave = -1;
};

TEST_F(SavedGamesTest, SavedGameLoadsBackWithItsMapsWaitingScriptsAndTimedChanges) {
    MakeGame();
    session.calls.clear();
    // A fixed clock makes the tick exact: both saving and loading are expected to set
    // GuardStartTick to the current time when they finish.
    SetTickCountOverride(1000);
    SaveGame(path);
    EXPECT_EQ(SaveCount, 3);
    EXPECT_EQ(GuardStartTick, 1000);
    // The thread count goes to 1 for the save and back to 0 after it.
    EXPECT_EQ(session.calls.mid(0, 3),
              (QStringList{QStringLiteral("Saving game to \"%1\".").arg(path), QStringLiteral("threads 1"),
                           QStringLiteral("threads 0")}));

    // The size, then exactly that many bytes inflated, starting with the version.
    const Bytes file = ReadBytes(path);
    ASSERT_GE(file.size(), 8u);
    int32_t size = 0;
    // The first four bytes hold the inflated size. Copying them avoids reading an integer from an
    // address that may not be aligned.
    std::memcpy(&size, file.data(), 4);
    const Bytes inflated = InflateSavedGame(file, QStringLiteral("SAVE0.qSV"));
    EXPECT_EQ(int64_t(inflated.size()), int64_t(size));
    int32_t version = 0;
    std::memcpy(&version, inflated.data(), 4);
    EXPECT_EQ(version, 100711);

    // The running game moves on, then the save is loaded.
    Maps[town].MapTime = 1;
    // What is changed here differs from the saved values, so the checks after the load can pass
    // only with data from the file: the count is 9 now and must become 3, the map time 1 must
    // become 4321.
    CallBacks.clear();
    Lerps.clear();
    SaveCount = 9;
    session.calls.clear();
    SetTickCountOverride(2000);
    ASSERT_EQ(LoadGame(path), 0);

    EXPECT_EQ(GuardStartTick, 2000);
    // The file holds the count already raised by its own save, 3 and not the 2 from before it.
    EXPECT_EQ(SaveCount, 3);
    ASSERT_EQ(Maps.UpperBound(), cave);
    EXPECT_EQ(Maps[town].Name, QStringLiteral("Town"));
    EXPECT_EQ(Maps[town].MapTime, 4321);
    EXPECT_EQ(Maps[town].Lights.size(), 2u);
    // The map known only by reference is still unread.
    EXPECT_TRUE(Maps[cave].NotLoaded);
    EXPECT_EQ(Maps[cave].Id, CaveId);
    EXPECT_TRUE(Maps[cave].Actors.empty());
    // Found again by its identifier, so that it can be read when first used.
    EXPECT_EQ(Maps[cave].Name, QStringLiteral("Cave"));
    ASSERT_EQ(CallBacks.size(), 1u);
    EXPECT_EQ(CallBacks[0].WaitTime, 1500);
    EXPECT_EQ(CallBacks[0].WaitMap, town);
    ASSERT_EQ(CallBacks[0].SavedFrames.size(), 1u);
    EXPECT_EQ(CallBacks[0].SavedFrames[0].StatementIndex, 2);
    // Symbols are compared by name, so the test does not depend on the numbers they have after a
    // load.
    EXPECT_EQ(SymbolName(CallBacks[0].SavedFrames[0].LocalVariables[0].Symbol), QStringLiteral("Counter"));
    ASSERT_EQ(Lerps.size(), 1u);
    EXPECT_EQ(Lerps[0].Elapsed, 300);
    EXPECT_EQ(SymbolName(Lerps[0].LerpSymbol), QStringLiteral("Alpha"));
    // System script 9 ran once, after everything else.
    EXPECT_EQ(library.pings, 1);
    for (const QString& error : hooks.errors) ADD_FAILURE() << error.toStdString();
    EXPECT_EQ(session.Count(QStringLiteral("Loading game from \"%1\".").arg(path)), 1);
    EXPECT_EQ(session.Count(QStringLiteral("stop sounds")), 1);
    EXPECT_EQ(session.Count(QStringLiteral("game information 1")), 1);
    EXPECT_EQ(session.Count(QStringLiteral("resources %1").arg(IconResourceKinds)), 1);
    // The preloaded map is prepared; the global map never is.
    EXPECT_EQ(session.Count(QStringLiteral("prepare %1 0").arg(town)), 1);
    EXPECT_EQ(session.Count(QStringLiteral("prepare -1 0")), 0);
    EXPECT_EQ(session.calls.last(), QStringLiteral("refresh"));
    // Both entries are known to exist from the counts above, so a missing call, with index -1,
    // cannot satisfy this by accident.
    EXPECT_LT(session.calls.indexOf(QStringLiteral("stop sounds")),
              session.calls.indexOf(QStringLiteral("game information 1")));
}

TEST_F(SavedGamesTest, SavingTwiceStoresTheCountOfEachSave) {
    MakeGame();
    SaveGame(path);
    const QString second = folder.filePath(QStringLiteral("SAVE1.qSV"));
    SaveGame(second);
    EXPECT_EQ(SaveCount, 4);
    // Loading the older save takes the count back from 4 to 3, which shows that it comes from the
    // file and not from the running game.
    ASSERT_EQ(LoadGame(path), 0);
    EXPECT_EQ(SaveCount, 3);
    ASSERT_EQ(LoadGame(second), 0);
    EXPECT_EQ(SaveCount, 4);
}

TEST_F(SavedGamesTest, MissingFileGives53AndChangesNothing) {
    MakeGame();
    const Shape before = Now();
    session.calls.clear();
    SetTickCountOverride(3000);
    EXPECT_EQ(LoadGame(folder.filePath(QStringLiteral("SAVE3.qSV"))), 53);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(session.Count(QStringLiteral("stop sounds")), 0);
    EXPECT_EQ(session.Count(QStringLiteral("game information 1")), 0);
    EXPECT_EQ(library.pings, 0);
    // The tick is renewed even though nothing was loaded.
    EXPECT_EQ(GuardStartTick, 3000);
    // A folder is not a saved game either.
    EXPECT_EQ(LoadGame(folder.path()), 53);
}

TEST_F(SavedGamesTest, DamagedOrTruncatedSaveIsRefusedWithNothingChanged) {
    MakeGame();
    SaveGame(path);
    const Bytes good = ReadBytes(path);
    const Shape before = Now();
    Bytes flipped = good;
    // One changed byte in the middle hits the compressed data and leaves the size in front intact.
    flipped[flipped.size() / 2] ^= 0x5A;
    Bytes truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() - 9));
    Bytes wrongSize = good;
    // Changes the stored size by 16 while the data still inflates to its true length. The two-byte
    // file in the loop is too short even to hold a size.
    wrongSize[0] ^= 0x10;
    for (const Bytes& bad : {flipped, truncated, wrongSize, Bytes{1, 2}}) {
        WriteBytes(path, bad);
        session.calls.clear();
        // The kinds of damage may give different codes, so the test asks just for a failure.
        EXPECT_NE(LoadGame(path), 0);
        EXPECT_EQ(Now(), before);
        EXPECT_TRUE(Maps[cave].NotLoaded);
        EXPECT_EQ(CallBacks[0].WaitTime, 1500);
        EXPECT_EQ(session.Count(QStringLiteral("stop sounds")), 0);
        EXPECT_EQ(library.pings, 0);
    }
}

TEST_F(SavedGamesTest, LoadThatFailsPartWayPutsTheGameBack) {
    MakeGame();
    SaveGame(path);
    // The saved map time is 4321, so finding 99 after the failed load proves that the running game
    // was put back and not the saved one.
    Maps[town].MapTime = 99;
    CallStack.push_back(CallFrame{});  // the script that asked for the load
    LoadedResourceKinds = IconResourceKinds;
    const Shape before = Now();
    session.failInformation = true;
    EXPECT_EQ(LoadGame(path), -1);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(CallStack.size(), 1u);
    EXPECT_EQ(library.pings, 0);
    // The icons released for the new state are loaded again for the old one.
    EXPECT_EQ(session.calls.last(), QStringLiteral("resources %1").arg(IconResourceKinds));
    // The recorder notes the request for the icons but loads nothing, so the kinds stay at 0 here.
    EXPECT_EQ(LoadedResourceKinds, 0);  // until the session has loaded them
    CallStack.clear();
}

TEST_F(SavedGamesTest, FailedWriteLeavesTheOldFileAndTheCount) {
    MakeGame();
    SaveGame(path);
    const Bytes old = ReadBytes(path);
    // A map whose grid does not fit its size cannot be written.
    Maps[town].UpperX = 3;
    Maps[town].UpperY = 3;
    Maps[town].UpperZ = 0;
    session.calls.clear();
    SetTickCountOverride(4000);
    // The save has begun when the unfit map stops it, so the raised count and the thread setting
    // must both be undone on the way out of the exception.
    EXPECT_THROW(SaveGame(path), Error);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(SaveCount, 3);
    EXPECT_EQ(session.calls.last(), QStringLiteral("threads 0"));
    EXPECT_EQ(GuardStartTick, 4000);
    // No half-written or temporary file may remain beside the old save.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("SAVE0.qSV")});
    // A path that cannot be created.
    EXPECT_THROW(SaveGame(path + QStringLiteral("/inside")), Error);
    EXPECT_EQ(SaveCount, 3);
}

// A disk that fills up part-way through the save, or only at the sync.
TEST_F(SavedGamesTest, FullDiskLeavesTheOldFileAndTheCountWithTheSystemsReason) {
    MakeGame();
    SaveGame(path);
    const Bytes old = ReadBytes(path);
    // With room for 0 bytes the first write fails, with 100 a later one. The largest size_t stands
    // for no limit, and there the second argument makes the sync fail instead.
    for (const size_t room : {size_t(0), size_t(100), size_t(-1)}) {
        SCOPED_TRACE(room);
        try {
            // The full disk lasts until the end of the try block, so the checks after it read the
            // folder under normal conditions.
            const testing::FullDisk disk(room, room == size_t(-1));
            SaveGame(path);
            ADD_FAILURE() << "saved";
        } catch (const Error& e) {
            EXPECT_EQ(e.text, "Could not write \"" + path + "\": No space left on device.");
        }
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(SaveCount, 3);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("SAVE0.qSV")});
    }
}

}  // namespace
}  // namespace tk
