// The game's definition loaded for a session on the player's test game: the
// run-log lines in order, a reload that keeps the loaded resources, the
// "State Error" box, a quit while the fonts load; and a new game begun on
// the start map, or on none.

#include "engine/session/game_information.h"

#include "session/game_information_fixture.h"
#include "support/player_package.h"
#include "support/recording_host.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/io/data_package.h"
#include "engine/language/builtin_symbols.h"
#include "engine/load/map_linker.h"
#include "engine/load/resource_release.h"
#include "engine/load/script_port.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/script/game_variable_lists.h"
#include "engine/script/script_library.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/globals.h"
#include "engine/session/interface_runtime.h"
#include "engine/session/session_provider.h"
#include "engine/session/user_settings.h"
#include "engine/session/loading_progress.h"
#include "engine/session/loading_screen.h"
#include "engine/world/game_loop.h"
#include "engine/world/world_provider.h"

#include "platform/gfx/recording.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace tk {
namespace {

using testing::BuildPlayerPackage;
using testing::PinnedTick;
using testing::PlayerGameState;
using testing::PlayerPackageOptions;

// Each test opens a generated game package with OpenGame, runs LoadGameInformation or StartNewGame
// on it, and then reads the outcome from two places: the engine's globals, and what the fixture's
// ports recorded (the run log, the message boxes, the script events and the library calls).
// Globals and recordings outlive a single load. A test that loops over cases therefore resets the
// globals and clears the recordings it checks before it opens the next package.
class GameInformationTest : public testing::GameInformationPorts {
protected:
    // The game built and opened as the player opens it.
    void OpenGame(const PlayerPackageOptions& options = {}) {
        // The member keeps the package alive for the rest of the test, because GameFolder and
        // GameUserFolder point into it. A second call replaces the package of the case before.
        game = BuildPlayerPackage(options);
        // A failed ASSERT leaves only this helper, not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE, or they would go on with no game opened.
        ASSERT_EQ(LoadDataPackage(game->package), 0);
        GameFolder = game->folder;
        GameUserFolder = QDir(game->root.path()).filePath(QStringLiteral("user"));
        CurrentHost = HostProgram::Player;
        PlayingFlag = true;
    }

    // The search starts at 0, so the global map at -1 is never matched, and the first map of the
    // name wins. Not found is -2 because -1 is itself a valid map index.
    static int32_t MapNamed(const QString& name) {
        for (int32_t m = 0; m <= Maps.UpperBound(); ++m)
            if (Maps[m].Name == name) return m;
        return -2;
    }

    // Two characters on the global map, the second not in the world.
    static void AddParty() {
        // Index -1 is the global map, where the party waits until a new game moves it. The two
        // names let a test check that the order survives the move.
        Maps[-1].Actors.resize(2);
        Maps[-1].Actors[0].Name = QStringLiteral("Hero");
        Maps[-1].Actors[1].Name = QStringLiteral("Ghost");
        Maps[-1].Actors[1].NonExistent = 1;
    }

    std::unique_ptr<testing::PlayerPackage> game;
};

// The list is compared as a whole, so a step that is added, lost, doubled or swapped fails the
// test. "Starting game..." stands in it twice, once after each group of resources, so its presence
// alone does not tell how far a load came.
const QStringList FirstLoadLines = {
    "Initializing symbols.",
    "Initializing data.",
    "Loading font sets.",
    "Loading font resources.",
    "Initializing resources: 1.",
    "Starting game...",
    "Initializing screen.",
    "Loading effect sets.",
    "Loading sound sets...",
    "Loading effect sets...",
    "Loading effect resources.",
    "Initializing resources: 4.",
    "Starting game...",
    "Loading data packages...",
    "Loading state.",
    "Initializing Calvix.",
    "Finished starting game.",
};

TEST_F(GameInformationTest, AFirstLoadWritesEveryStepToTheRunLogInOrder) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    // These four values play the remains of an earlier session. Each differs from what the load
    // must leave behind, so the checks at the end show that it was really reset.
    QuitRequest = true;
    FrameInProgress = -1;
    LastFrameTick = 0;
    LoadingProgress = 0.5;

    EXPECT_TRUE(LoadGameInformation(true));

    EXPECT_EQ(session.log, FirstLoadLines);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(LoadedResourceKinds, 5);
    EXPECT_EQ(Fonts.UpperBound(), 0);
    EXPECT_EQ(GameSettings.StartMap.Name, testing::PlayerStartMapName);
    EXPECT_EQ(MessageBoxes[SaveSlotListBox].OptionsUpper, 3);
    // The progress started again; the frame that held the screen back and
    // the quit of the last session are forgotten.
    EXPECT_EQ(LoadingProgress, 0.0);
    // The status keeps the text of the last step that showed progress. The later log lines, from
    // "Loading state." on, go to the run log without changing it.
    EXPECT_EQ(LoadingStatus, QStringLiteral("Loading data packages..."));
    EXPECT_FALSE(QuitRequest);
    EXPECT_EQ(FrameInProgress, 0);
    // The fixture pins the clock, so both ticks can be compared exactly instead of within a
    // tolerance.
    EXPECT_EQ(GuardStartTick, PinnedTick);
    EXPECT_EQ(LastFrameTick, PinnedTick);
}

TEST_F(GameInformationTest, AReloadKeepsTheResourcesButReadsTheStateAndRebuildsTheBoxes) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    ASSERT_TRUE(LoadGameInformation(true));
    // Without this the comparison below would also see the lines of the first load.
    session.log.clear();
    // The boxes and the start position are spoilt on purpose: if the reload skipped the boxes or
    // the game state, the emptied boxes and the -7 would still be there afterwards.
    ClearMessageBoxes();
    GameSettings.StartX = -7;
    // A first load ends with its own status text. On a reload the text set by the caller must
    // stay, since the steps that would replace it are skipped.
    LoadingStatus = QStringLiteral("Loading game, please wait...");

    EXPECT_TRUE(LoadGameInformation(true));

    EXPECT_EQ(session.log, (QStringList{"Initializing symbols.", "Initializing data.", "Loading state.",
                                        "Initializing Calvix.", "Finished starting game."}));
    // The state file holds 4 * 32 = 128, the same position at which the party arrives in the new
    // game test below.
    EXPECT_EQ(GameSettings.StartX, 4 * 32);
    EXPECT_EQ(MessageBoxes[SaveSlotListBox].OptionsUpper, 3);
    EXPECT_EQ(LoadingStatus, QStringLiteral("Loading game, please wait..."));
    EXPECT_TRUE(host.messages.empty());
}

// The box names the file that failed: the game state by its name alone, a
// font or effect file with what its reader found wrong.
TEST_F(GameInformationTest, AGameFileThatCannotBeLoadedGivesStateErrorNamingIt) {
    const QString head = QStringLiteral("Cannot load game information from file:\r\n");
    // The flag resourcesLoaded stands in for an earlier load, so that case goes straight to the
    // game state. An empty extra means that no file is added to the package. In the font case the
    // reader wants 4 bytes for the version and finds the 3 given, which is where the numbers in
    // its text come from. The effect case gives only the start of its text.
    const struct {
        const char* name;
        PlayerGameState state;
        bool resourcesLoaded;
        QString extraName;
        Bytes extra;
        QString text;
    } cases[] = {
        {"a broken INTRO.qst", PlayerGameState::Broken, false, {}, {}, head + "INTRO.qst"},
        {"no INTRO.qst", PlayerGameState::Missing, false, {}, {}, head + "INTRO.qst"},
        {"a broken INTRO.qst on a reload", PlayerGameState::Broken, true, {}, {}, head + "INTRO.qst"},
        {"a broken font set", PlayerGameState::Valid, false, QStringLiteral("1.qfo"), Bytes{1, 2, 3},
         head + "1.qfo: Version: Unexpected end of data at offset 0 (4 bytes wanted, 3 left)."},
        {"a broken effect set", PlayerGameState::Valid, false, QStringLiteral("0.qdy"), Bytes{9, 8},
         head + "0.qdy: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset matters for the order of the cases: the reload case sets LoadedResourceKinds
        // to 5, and if that value survived, the font case after it would skip the fonts and never
        // read its broken file.
        SessionGlobals::ResetAll();
        host.messages.clear();
        session.log.clear();
        PlayerPackageOptions options;
        options.gameState = c.state;
        if (!c.extra.empty()) options.extraEntries = {{c.extraName, c.extra}};
        ASSERT_NO_FATAL_FAILURE(OpenGame(options));
        // This has to follow the reset above, which would otherwise undo it.
        if (c.resourcesLoaded) LoadedResourceKinds = 5;

        EXPECT_FALSE(LoadGameInformation(true));

        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].caption, QStringLiteral("State Error"));
        EXPECT_TRUE(host.messages[0].text.startsWith(c.text)) << host.messages[0].text.toStdString();
        // A case without an extra file is about the game state, whose box must end after the file
        // name. The prefix check above would let a trailing reader message pass.
        if (c.extraName.isEmpty()) {
            EXPECT_EQ(host.messages[0].text, c.text);
        }
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
        EXPECT_FALSE(session.log.contains(QStringLiteral("Initializing Calvix.")));
        EXPECT_FALSE(session.log.contains(QStringLiteral("Finished starting game.")));
    }
}

// The window closed from the line named on: the load stops at the next
// look at the quit.
TEST_F(GameInformationTest, AQuitWhileTheFontsOrTheEffectsLoadAnswersFalseWithoutABox) {
    // A quit does not stop the load at once. Asked for from "Loading font resources." on, it still
    // lets "Loading effect sets." be written, and the load ends before "Loading effect
    // resources.". The fields reached and notReached enclose that point from both sides.
    const struct {
        const char* name;
        const char* quitFrom;
        const char* reached;
        const char* notReached;
    } cases[] = {
        {"while the fonts load", "Loading font resources.", "Loading effect sets.", "Loading effect resources."},
        {"while the effects load", "Loading effect resources.", "Initializing resources: 4.",
         "Loading data packages..."},
    };
    for (const auto& c : cases) {
        SessionGlobals::ResetAll();
        host.messages.clear();
        session.log.clear();
        ASSERT_NO_FATAL_FAILURE(OpenGame());
        DeviceKind = 1;
        // The answer depends on the log alone, and nothing clears the log during a load. Once the
        // named line is written, the host therefore keeps reporting the quit at each later look.
        host.quitWhen = [&] { return session.log.contains(QString::fromLatin1(c.quitFrom)); };

        EXPECT_FALSE(LoadGameInformation(true)) << c.name;

        EXPECT_TRUE(host.messages.empty()) << c.name;
        // False is also the answer for a failed load. What tells a quit apart is that QuitRequest
        // stays set and no box appears.
        EXPECT_TRUE(QuitRequest) << c.name;
        EXPECT_TRUE(session.log.contains(QString::fromLatin1(c.reached))) << c.name;
        EXPECT_FALSE(session.log.contains(QString::fromLatin1(c.notReached))) << c.name;
        EXPECT_FALSE(session.log.contains(QStringLiteral("Loading state."))) << c.name;
    }
}

// A device that cannot clear the screen: the loading screen's first frame
// stops the font loading with its own box.
class UnclearableDevice : public gfx::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    // Only clearing fails; the other calls behave as on the recording device, so the failure can
    // be traced to the drawing of the frame.
    gfx::HResult Clear(uint32_t, uint32_t, float, uint32_t) override { return gfx::ErrOutOfVideoMemory; }
};

TEST_F(GameInformationTest, ResourcesThatFailToLoadEndTheLoadWithTheirOwnBoxOnly) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    gfx::PresentParameters p;
    p.backBufferWidth = 640, p.backBufferHeight = 480, p.windowed = 1;
    // The device has to be in place before the load, because the loading screen draws its first
    // frame while the fonts load.
    RenderDevice = std::make_unique<UnclearableDevice>(p);
    DeviceKind = 1;

    EXPECT_FALSE(LoadGameInformation(true));

    // Exactly one box: the resource step has already reported its failure, so LoadGameInformation
    // must answer false without adding "State Error" on top.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, QStringLiteral("InitResources Error"));
    // This line follows the font steps in the log of a full load, so its absence shows that the
    // load ended within them.
    EXPECT_FALSE(session.log.contains(QStringLiteral("Initializing screen.")));
    EXPECT_FALSE(session.log.contains(QStringLiteral("Finished starting game.")));
}

TEST_F(GameInformationTest, ANewGameLoadsTheStartMapAndMovesThePartyThere) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    ASSERT_TRUE(LoadGameInformation(true));
    // If the map were already there, finding it after StartNewGame would prove nothing.
    ASSERT_EQ(MapNamed(testing::PlayerStartMapName), -2) << "the start map is loaded only by the new game";
    AddParty();
    // A height other than 0 shows that the move sets Z as well, instead of carrying over the old
    // value.
    Maps[-1].Actors[0].Z = 5;

    StartNewGame();

    const int32_t start = MapNamed(testing::PlayerStartMapName);
    ASSERT_GE(start, 0);
    // The reference that the state file gave by name now holds the index of the loaded map.
    EXPECT_EQ(GameSettings.StartMap.Kind, start);
    EXPECT_FALSE(Maps[start].NotLoaded);
    const auto& b = BuiltInSymbols;
    using Event = std::tuple<ScriptOwnerKind, int32_t, int32_t, int32_t>;
    // The existing character gets two events, loaded and then existence changed. The one with
    // NonExistent set is only loaded, so its existence trigger must not run.
    EXPECT_EQ(scripts.events, (std::vector<Event>{{ScriptOwnerKind::Actor, 0, b.TriggerActorLoaded, -1},
                                                  {ScriptOwnerKind::Actor, 0, b.TriggerActorExistenceChanged, -1},
                                                  {ScriptOwnerKind::Actor, 1, b.TriggerActorLoaded, -1}}));
    ASSERT_EQ(Maps[start].Actors.size(), 2u);
    for (const Actor& actor : Maps[start].Actors) {
        // 128 is the start position of 4 * 32 from the state file. The loop covers both
        // characters, so the one not in the world is moved too.
        EXPECT_EQ(actor.X, 128.0f);
        EXPECT_EQ(actor.Y, 128.0f);
        EXPECT_EQ(actor.Z, 0.0f);
    }
    EXPECT_EQ(Maps[start].Actors[0].Name, QStringLiteral("Hero"));
    EXPECT_EQ(Maps[start].Actors[1].Name, QStringLiteral("Ghost"));
    // System script 0 ("Pause(50)", "Quit") runs on the start map.
    EXPECT_EQ(library.calls, (std::vector<std::pair<int32_t, int32_t>>{{b.Pause, start}, {b.Quit, start}}));
}

// The first member moved takes the party along; the others, already moved,
// are not moved a second time.
TEST_F(GameInformationTest, APartyOnTheGlobalMapArrivesOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    ASSERT_TRUE(LoadGameInformation(true));
    AddParty();
    // Both characters exist here, and both belong to the party set up below, so either of them
    // could start the move of the whole party.
    Maps[-1].Actors[1].NonExistent = 0;
    Players.resize(1);
    Players[0].MapIndex = -1;
    Players[0].Party.resize(2);
    Players[0].Party[0].ActorIndex = 0;
    Players[0].Party[1].ActorIndex = 1;

    StartNewGame();

    const int32_t start = MapNamed(testing::PlayerStartMapName);
    ASSERT_GE(start, 0);
    // A second move of a member would leave more than two characters on the start map.
    EXPECT_EQ(Maps[start].Actors.size(), 2u);
    EXPECT_EQ(Players[0].MapIndex, start);
}

// A game without a start map begins on map -1 without a word; one whose
// start map is missing or damaged says so, then begins the same way.
TEST_F(GameInformationTest, WithoutAStartMapThePartyStaysAndScript0RunsOnMapMinusOne) {
    // A reference of kind -1 means no map, while -2 with a name is one still to be looked up. An
    // empty text marks the case that must stay silent.
    const struct {
        const char* name;
        MapReference start;
        Bytes damagedMap;
        QString text;
    } cases[] = {
        {"none", MapReference{-1, QString(), UniqueId{}}, {}, QString()},
        {"a missing one", MapReference{-2, QStringLiteral("Nowhere"), UniqueId{}}, {},
         QStringLiteral("Cannot load the start map \"Nowhere\".  No map of that name is among the game's files.  "
                        "The game starts without a map.")},
        {"a damaged one", MapReference{-2, QStringLiteral("Broken"), UniqueId{}}, Bytes{7, 7, 7},
         QStringLiteral("Cannot load the start map \"Broken\".  Its file \"Broken.qmp\" could not be loaded as it "
                        "is corrupt.  The game starts without a map.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionGlobals::ResetAll();
        host.messages.clear();
        library.calls.clear();
        PlayerPackageOptions options;
        // Only the damaged case has a file of the map's name in the package. "Nowhere" has none,
        // which is why the two boxes give different reasons.
        if (!c.damagedMap.empty()) options.extraEntries = {{QStringLiteral("Broken.qmp"), c.damagedMap}};
        ASSERT_NO_FATAL_FAILURE(OpenGame(options));
        ASSERT_TRUE(LoadGameInformation(true));
        AddParty();
        // Had the party been moved to the start position, X would be 128, so a 3 afterwards shows
        // that it stayed where it was.
        Maps[-1].Actors[0].X = 3;
        // This must come after the load, which reads the start map from the state file and would
        // overwrite the reference.
        GameSettings.StartMap = c.start;

        StartNewGame();

        // A reference that could not be loaded is turned from -2 into -1, so the game goes on
        // exactly like one without a start map.
        EXPECT_EQ(GameSettings.StartMap.Kind, -1);
        ASSERT_EQ(Maps[-1].Actors.size(), 2u);
        EXPECT_EQ(Maps[-1].Actors[0].X, 3.0f);
        EXPECT_EQ(Maps[-1].Actors[0].RemovalRequest, -1);
        const auto& b = BuiltInSymbols;
        EXPECT_EQ(library.calls, (std::vector<std::pair<int32_t, int32_t>>{{b.Pause, -1}, {b.Quit, -1}}));
        if (c.text.isEmpty()) {
            EXPECT_TRUE(host.messages.empty());
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].caption, QStringLiteral("Map Error"));
            EXPECT_EQ(host.messages[0].text, c.text);
            EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
        }
    }
}

// What the layers below reach these steps through: the session's port
// (with the design size of the start-menu settings) and the world's shell.
TEST_F(GameInformationTest, TheSessionProviderAndTheInterfaceShellRunTheseSteps) {
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    SessionProvider provider;
    InstallPort(&EnginePorts::session, static_cast<SessionPort*>(&provider));
    DesignWidth = 1024;
    DesignHeight = 768;
    EXPECT_EQ(Session().DesignScreenSize(), std::make_pair(1024, 768));

    // The load through the port is judged by the globals it leaves, the same ones the direct call
    // sets on a first load.
    Session().LoadGameInformation(true);
    EXPECT_EQ(LoadedResourceKinds, 5);
    EXPECT_EQ(LoadingStatus, QStringLiteral("Loading data packages..."));
    // One call sets both the text and the fraction, and the reset below must clear both.
    Session().ShowLoadingProgress(QStringLiteral("Loading items."), 0.25);
    EXPECT_EQ(LoadingStatus, QStringLiteral("Loading items."));
    EXPECT_DOUBLE_EQ(LoadingProgress, 0.25);
    Session().ResetLoadingProgress();
    EXPECT_TRUE(LoadingStatus.isEmpty());
    EXPECT_EQ(LoadingProgress, 0.0);

    AddParty();
    InterfaceShell shell;
    // The call goes through the ShellPort interface, as the world's layer makes it, so it also
    // proves that the shell's override leads to the real new game.
    static_cast<ShellPort&>(shell).StartNewGame();
    const int32_t start = MapNamed(testing::PlayerStartMapName);
    ASSERT_GE(start, 0);
    EXPECT_EQ(Maps[start].Actors.size(), 2u);
}

}  // namespace
}  // namespace tk
