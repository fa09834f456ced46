// A new game in the test-play engine: the map test places the party on the
// test map, the interface test focuses the test interface, the script test
// places nothing, each with the editor's script file from the project folder
// as system script 0 (none to run without it, a clear error when it is
// corrupt); the whole game and no test play as the player does.

#include "engine/session/game_information.h"

#include "session/game_information_fixture.h"
#include "support/player_package.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/map_file.h"
#include "engine/io/byte_stream.h"
#include "engine/io/game_files.h"
#include "engine/io/project_files.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/script_state.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tk {
namespace {

using testing::PlayerPackageOptions;

const QString TestMap = QStringLiteral("test~Cave");
const QString TestInterface = QStringLiteral("test~Menu");
constexpr int32_t WholeGame = 1, MapTest = 2, InterfaceTest = 3, ScriptTest = 4;

Bytes MapFile(const QString& name, uint8_t mark, bool isInterface) {
    const EditorFormScope editor;
    GameMap map;
    map.Name = map.FileName = name;
    map.Id = UniqueId{{mark, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}};
    map.IsInterface = isInterface;
    map.UpperX = map.UpperY = 3;
    return BuildMapFile(map);
}

// A test script as the editor saves it: one block, compiled from its text.
Bytes TestScriptFile(const QString& text) {
    const EditorFormScope editor;
    InitializeSymbols();
    EventScript script;
    script.Text = text;
    script.NodeClusters = {NodeCluster{{}, true}};
    script.HasClusterList = true;
    script.NeedsCompile = true;
    PrepareEventScriptForSave(script);
    EXPECT_FALSE(script.Statements.empty()) << "the test script did not compile";
    ByteStream stream;
    WriteEventScript(stream, script, false, false);
    stream.Trim();
    return stream.buffer;
}

// The block with the version after ours. The block begins with its text
// (a Long byte count and the UTF-16 characters), then the version.
Bytes Newer(Bytes block) {
    int32_t textBytes = 0, version = 0;
    EXPECT_GE(block.size(), 2 * sizeof version);
    std::memcpy(&textBytes, block.data(), sizeof textBytes);
    const size_t at = sizeof textBytes + size_t(textBytes);
    EXPECT_GE(block.size(), at + sizeof version);
    std::memcpy(&version, block.data() + at, sizeof version);
    EXPECT_EQ(version, ScriptBlockVersion);
    ++version;
    std::memcpy(block.data() + at, &version, sizeof version);
    return block;
}

class TestNewGameTest : public testing::GameInformationPorts {
protected:
    void TearDown() override {
        testing::GameInformationPorts::TearDown();
        game.reset();
    }

    // The test game's files, with the test copies of a map and an interface
    // and the named test script files (each of them "Quit"), loose in the
    // project folder, which the engine reads as the test-play engine does.
    void OpenProject(const std::vector<QString>& scriptFiles) {
        PlayerPackageOptions options;
        options.extraEntries = {{TestMap + QStringLiteral(".qmp"), MapFile(TestMap, 0x71, false)},
                                {TestInterface + QStringLiteral(".qui"), MapFile(TestInterface, 0x61, true)}};
        for (const QString& name : scriptFiles)
            options.extraEntries.emplace_back(name, TestScriptFile(QStringLiteral("Quit")));
        game = testing::BuildPlayerPackage(options);
        for (const auto& [name, bytes] : game->entries) SaveFileAtomic(QDir(game->folder).filePath(name), bytes);
        GameFolder = game->folder;
        files.emplace(game->folder);
        InstallPort(&EnginePorts::gameFiles, static_cast<GameFileSource*>(&*files));
        CurrentHost = HostProgram::TestPlay;
        PlayingFlag = true;
        ASSERT_TRUE(LoadGameInformation(true));
        AddParty();
        library.calls.clear();
    }

    // Three characters on the global map: the player's hero, a ghost not in
    // the world and a guard that no player controls.
    static void AddParty() {
        Maps[-1].Actors.resize(3);
        const char* names[] = {"Hero", "Ghost", "Guard"};
        for (size_t a = 0; a < 3; ++a) {
            Maps[-1].Actors[a].Name = QString::fromLatin1(names[a]);
            Maps[-1].Actors[a].X = float(a + 1);
        }
        Maps[-1].Actors[0].PlayerIndex = 0;
        Maps[-1].Actors[1].NonExistent = 1;
        Players.resize(1);
        Players[0].MapIndex = -1;
        Players[0].Party.resize(1);
        Players[0].Party[0].ActorIndex = 0;
    }

    static int32_t MapNamed(const QString& name) {
        for (int32_t m = 0; m <= Maps.UpperBound(); ++m)
            if (Maps[m].Name.compare(name, Qt::CaseInsensitive) == 0) return m;
        return -2;
    }

    // The party still on the global map, each where it was put.
    static void ExpectPartyInPlace(const char* what) {
        ASSERT_EQ(Maps[-1].Actors.size(), 3u) << what;
        for (size_t a = 0; a < 3; ++a) {
            EXPECT_EQ(Maps[-1].Actors[a].RemovalRequest, -1) << what;
            EXPECT_EQ(Maps[-1].Actors[a].X, float(a + 1)) << what;
        }
        EXPECT_EQ(Players[0].MapIndex, -1) << what;
    }

    using Call = std::pair<int32_t, int32_t>;
    std::unique_ptr<testing::PlayerPackage> game;
    std::optional<FolderFileSource> files;
};

TEST_F(TestNewGameTest, AMapTestPlacesThePartyAndMovesThePlayersCharactersOntoTheTestMap) {
    ASSERT_NO_FATAL_FAILURE(OpenProject({QStringLiteral("TEST.qsc")}));
    TestMode = MapTest;
    TestName = TestMap;
    TestPositionX = 64, TestPositionY = 96, TestPositionZ = 7;

    StartNewGame();

    const int32_t cave = MapNamed(TestMap);
    ASSERT_GE(cave, 0);
    EXPECT_EQ(MapNamed(testing::PlayerStartMapName), -2) << "the start map is not loaded";
    ASSERT_EQ(Maps[cave].Actors.size(), 1u);
    EXPECT_EQ(Maps[cave].Actors[0].Name, QStringLiteral("Hero"));
    EXPECT_EQ(Players[0].MapIndex, cave);
    // Every member is placed; those no player controls stay on the global map.
    for (const Actor* actor : {&Maps[cave].Actors[0], &Maps[-1].Actors[1], &Maps[-1].Actors[2]}) {
        EXPECT_EQ(actor->X, 64.0f) << actor->Name.toStdString();
        EXPECT_EQ(actor->Y, 96.0f) << actor->Name.toStdString();
        EXPECT_EQ(actor->Z, 7.0f) << actor->Name.toStdString();
    }
    EXPECT_EQ(Maps[-1].Actors[1].RemovalRequest, -1);
    EXPECT_EQ(Maps[-1].Actors[2].RemovalRequest, -1);
    // The start events as the player fires them, then TEST.qsc on the test map.
    const auto& b = BuiltInSymbols;
    using Event = std::tuple<ScriptOwnerKind, int32_t, int32_t, int32_t>;
    EXPECT_EQ(scripts.events, (std::vector<Event>{{ScriptOwnerKind::Actor, 0, b.TriggerActorLoaded, -1},
                                                  {ScriptOwnerKind::Actor, 0, b.TriggerActorExistenceChanged, -1},
                                                  {ScriptOwnerKind::Actor, 1, b.TriggerActorLoaded, -1},
                                                  {ScriptOwnerKind::Actor, 2, b.TriggerActorLoaded, -1},
                                                  {ScriptOwnerKind::Actor, 2, b.TriggerActorExistenceChanged, -1}}));
    EXPECT_EQ(library.calls, (std::vector<Call>{{b.Quit, cave}}));
}

// A test map name that names no map leaves the party on the global map.
TEST_F(TestNewGameTest, AMapTestWithoutItsMapPlacesThePartyButMovesNobody) {
    ASSERT_NO_FATAL_FAILURE(OpenProject({QStringLiteral("TEST.qsc")}));
    TestMode = MapTest;
    TestName.clear();
    TestPositionX = 64, TestPositionY = 96, TestPositionZ = 7;
    const int32_t mapsBefore = Maps.UpperBound();

    StartNewGame();

    EXPECT_EQ(Maps.UpperBound(), mapsBefore);
    ASSERT_EQ(Maps[-1].Actors.size(), 3u);
    for (const Actor& actor : Maps[-1].Actors) {
        EXPECT_EQ(actor.RemovalRequest, -1) << actor.Name.toStdString();
        EXPECT_EQ(actor.X, 64.0f) << actor.Name.toStdString();
    }
    EXPECT_EQ(Players[0].MapIndex, -1);
    EXPECT_EQ(library.calls, (std::vector<Call>{{BuiltInSymbols.Quit, -1}}));
}

TEST_F(TestNewGameTest, AnInterfaceTestFocusesTheTestInterfaceAndLeavesThePartyInPlace) {
    ASSERT_NO_FATAL_FAILURE(OpenProject({QStringLiteral("INTTEST.qsc")}));
    TestMode = InterfaceTest;
    TestName = TestInterface;
    TestPositionX = 64;

    StartNewGame();

    const int32_t menu = MapNamed(TestInterface);
    ASSERT_GE(menu, 0);
    EXPECT_TRUE(Maps[menu].IsInterface);
    EXPECT_EQ(FocusedInterface, menu);
    EXPECT_EQ(MapNamed(testing::PlayerStartMapName), -2);
    ExpectPartyInPlace("an interface test");
    EXPECT_EQ(library.calls, (std::vector<Call>{{BuiltInSymbols.Quit, menu}}));
}

TEST_F(TestNewGameTest, AScriptTestRunsItsScriptOnNoMapAndPlacesNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenProject({QStringLiteral("SCRIPTTEST.qsc")}));
    TestMode = ScriptTest;
    TestName = TestMap;
    const int32_t mapsBefore = Maps.UpperBound();

    StartNewGame();

    EXPECT_EQ(Maps.UpperBound(), mapsBefore) << "no map is loaded";
    EXPECT_EQ(FocusedInterface, -1);
    ExpectPartyInPlace("a script test");
    EXPECT_EQ(library.calls, (std::vector<Call>{{BuiltInSymbols.Quit, -1}}));
}

// Each test reads its own file only: with the others' files present and its
// own missing, system script 0 does not run.
TEST_F(TestNewGameTest, WithoutItsScriptFileATestRunsNoScript) {
    const struct {
        int32_t mode;
        QString name;
        std::vector<QString> otherFiles;
    } cases[] = {
        {MapTest, TestMap, {QStringLiteral("INTTEST.qsc"), QStringLiteral("SCRIPTTEST.qsc")}},
        {InterfaceTest, TestInterface, {QStringLiteral("TEST.qsc"), QStringLiteral("SCRIPTTEST.qsc")}},
        {ScriptTest, QString(), {QStringLiteral("TEST.qsc"), QStringLiteral("INTTEST.qsc")}},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenProject(c.otherFiles));
        ASSERT_TRUE(GlobalScripts[0].IsCompiled) << "INTRO.qst's script 0 is loaded";
        TestMode = c.mode;
        TestName = c.name;

        StartNewGame();

        EXPECT_FALSE(GlobalScripts[0].IsCompiled) << c.mode;
        EXPECT_TRUE(library.calls.empty()) << c.mode;
    }
}

TEST_F(TestNewGameTest, ACorruptTestScriptFailsNamingItsFile) {
    ASSERT_NO_FATAL_FAILURE(OpenProject({}));
    const Bytes whole = TestScriptFile(QStringLiteral("Quit"));
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"cut short", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2))},
        {"a version from the future", Newer(whole)},
    };
    TestMode = MapTest;
    TestName = TestMap;
    const QString systemText = GlobalScripts[0].Text;
    const size_t systemStatements = GlobalScripts[0].Statements.size();
    for (const auto& c : cases) {
        SaveFileAtomic(QDir(game->folder).filePath(QStringLiteral("test.QSC")), c.bytes);
        library.calls.clear();

        try {
            StartNewGame();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.text.startsWith(QStringLiteral("The test script \"TEST.qsc\" cannot be read: ")))
                << c.name << ": " << error.text.toStdString();
        }

        EXPECT_TRUE(library.calls.empty()) << c.name;
        EXPECT_TRUE(GlobalScripts[0].IsCompiled) << c.name << ": system script 0 is left as it was";
        EXPECT_EQ(GlobalScripts[0].Text, systemText) << c.name;
        EXPECT_EQ(GlobalScripts[0].Statements.size(), systemStatements) << c.name;
    }
}

// The whole game, and a game that is not a test, begin on the start map
// with INTRO.qst's script, whatever test files the project holds.
TEST_F(TestNewGameTest, TheWholeGameAndNoTestBeginOnTheStartMap) {
    const struct {
        HostProgram host;
        int32_t mode;
    } cases[] = {
        {HostProgram::TestPlay, 0},
        {HostProgram::TestPlay, WholeGame},
        {HostProgram::Player, MapTest},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenProject({QStringLiteral("TEST.qsc"), QStringLiteral("INTTEST.qsc")}));
        CurrentHost = c.host;
        TestMode = c.mode;
        TestName = TestMap;

        StartNewGame();

        const int32_t start = MapNamed(testing::PlayerStartMapName);
        ASSERT_GE(start, 0) << c.mode;
        EXPECT_EQ(MapNamed(TestMap), -2) << c.mode;
        EXPECT_EQ(Maps[start].Actors.size(), 3u) << c.mode;
        EXPECT_EQ(Players[0].MapIndex, start) << c.mode;
        const auto& b = BuiltInSymbols;
        EXPECT_EQ(library.calls, (std::vector<Call>{{b.Pause, start}, {b.Quit, start}})) << c.mode;
    }
}

}  // namespace
}  // namespace tk
