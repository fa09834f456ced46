// The composition root: which ports stay at their null form, a start that
// refuses without its host, and the engine's own providers reached through
// the code that calls them.

#include "engine/objects/start_engine.h"

#include "engine/base/clock.h"
#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/formats/render_port.h"
#include "engine/formats/trigger_list.h"
#include "engine/hooks/host_port.h"
#include "engine/io/data_package.h"
#include "engine/io/image_operations.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/load/data_defaults.h"
#include "engine/load/load_order.h"
#include "engine/load/map_linking.h"
#include "engine/load/map_loading.h"
#include "engine/load/resource_release.h"
#include "engine/load/script_port.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/message_boxes.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/script/saved_games.h"
#include "engine/script/script_library.h"
#include "engine/session/logs.h"
#include "engine/world/editor_views.h"
#include "engine/world/loop_port.h"
#include "engine/world/shell_port.h"
#include "session/session_audio_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tk {
namespace {

// Every port filled, each with an object of its own.
struct FullTable {
    // The table made by Ports points at these members, so a FullTable has to stay alive for as
    // long as its ports are in use.
    NullHost host;
    NullEditorViews views;
    EditorOnlyImageOperations images;
    NullMapLinker linker;
    NullScriptPort script;
    NullWorldPort world;
    NullRenderPort render;
    NullSessionPort session;
    NullResourceReleaser releaser;
    NullScriptLibrary library;
    MediaPlatform media;
    LibraryGraphics graphics;
    NullLoopPort loop;
    NullShellPort shell;

    // Builds a new table on each call, so a caller can clear one entry without changing what the
    // next call gives. The music channels and the variable lists are not members here; they come
    // from the engine's own accessors.
    EnginePorts Ports() {
        EnginePorts ports;
        ports.host = &host;
        ports.views = &views;
        ports.imageOperations = &images;
        ports.musicChannels = &DeviceMusicChannels();
        ports.variableLists = &CurrentGameVariableLists();
        ports.mapLinker = &linker;
        ports.script = &script;
        ports.world = &world;
        ports.render = &render;
        ports.session = &session;
        ports.releaser = &releaser;
        ports.library = &library;
        ports.media = &media;
        ports.libraryGraphics = &graphics;
        ports.loop = &loop;
        ports.shell = &shell;
        return ports;
    }
};

class EngineStartTest : public ::testing::Test {
protected:
    // An empty table replaces whatever the test installed, so that no port pointing at a test's
    // local object is carried into the next test.
    void TearDown() override { InstallPorts({}); }
};

TEST_F(EngineStartTest, MissingPortsNamesEachPortLeftOut) {
    FullTable full;
    InstallPorts(full.Ports());
    // The full table has to report nothing first; otherwise a name found below could be one that
    // is missing in each case.
    EXPECT_TRUE(MissingPorts().empty());
    // Pairs the name MissingPorts has to give with the one pointer to clear. A port added to
    // EnginePorts needs a row here and an entry in FullTable::Ports.
    const struct {
        const char* name;
        std::function<void(EnginePorts&)> leaveOut;
    } cases[] = {
        {"host", [](EnginePorts& p) { p.host = nullptr; }},
        {"editor views", [](EnginePorts& p) { p.views = nullptr; }},
        {"image operations", [](EnginePorts& p) { p.imageOperations = nullptr; }},
        {"music channels", [](EnginePorts& p) { p.musicChannels = nullptr; }},
        {"game variable lists", [](EnginePorts& p) { p.variableLists = nullptr; }},
        {"map linker", [](EnginePorts& p) { p.mapLinker = nullptr; }},
        {"script", [](EnginePorts& p) { p.script = nullptr; }},
        {"world", [](EnginePorts& p) { p.world = nullptr; }},
        {"render", [](EnginePorts& p) { p.render = nullptr; }},
        {"session", [](EnginePorts& p) { p.session = nullptr; }},
        {"resource releaser", [](EnginePorts& p) { p.releaser = nullptr; }},
        {"script library", [](EnginePorts& p) { p.library = nullptr; }},
        {"media platform", [](EnginePorts& p) { p.media = nullptr; }},
        {"library graphics", [](EnginePorts& p) { p.libraryGraphics = nullptr; }},
        {"game loop", [](EnginePorts& p) { p.loop = nullptr; }},
        {"shell", [](EnginePorts& p) { p.shell = nullptr; }},
    };
    for (const auto& c : cases) {
        // Starts from a full table again, so the port cleared in the previous round is back and
        // exactly one is missing.
        EnginePorts ports = full.Ports();
        c.leaveOut(ports);
        InstallPorts(ports);
        // Comparing with a list of one checks both that the port is named and that no other is.
        EXPECT_EQ(MissingPorts(), std::vector<QString>{QString::fromLatin1(c.name)}) << c.name;
    }
}

// What a program's main does: start the engine, or refuse naming what is
// missing.
int StartLikeAProgram(HostPort* host, EditorViews* views, QString& said) {
    // Only the host and the views are handed in; the other entries stay null, for StartEngine to
    // fill where it has a provider.
    EnginePorts ports;
    ports.host = host;
    ports.views = views;
    // An empty list means that the engine has started. Otherwise it holds the names of the missing
    // ports, which StartRefusal puts into one sentence.
    const std::vector<QString> missing = StartEngine(ports);
    if (!missing.empty()) {
        // Written only on a refusal; after a successful start the caller's string is as it was.
        said = StartRefusal(missing);
        return 1;
    }
    return 0;
}

TEST_F(EngineStartTest, AProgramWithoutItsHostRefusesToStartNamingIt) {
    NullHost host;
    NullEditorViews views;
    QString said;
    // Each of the two ports is left out in turn with the other one given, so the refusal has to
    // name just the one that is absent.
    EXPECT_EQ(StartLikeAProgram(nullptr, &views, said), 1);
    EXPECT_EQ(said, QStringLiteral("The engine cannot start: no provider for host."));
    said.clear();
    EXPECT_EQ(StartLikeAProgram(&host, nullptr, said), 1);
    EXPECT_EQ(said, QStringLiteral("The engine cannot start: no provider for editor views."));

    // The helper does not touch the string when the start succeeds, so the last refusal has to be
    // cleared for the check below to mean anything.
    said.clear();
    EXPECT_EQ(StartLikeAProgram(&host, &views, said), 0);
    EXPECT_TRUE(said.isEmpty());
    // The ports whose providers are not built yet keep their null form.
    EXPECT_EQ(MissingPorts(),
              (std::vector<QString>{"image operations", "media platform", "library graphics"}));
    // A program that needs one of those refuses while it is missing.
    EXPECT_EQ(StartEngine(InstalledPorts(), {QStringLiteral("host"), QStringLiteral("media platform")}),
              std::vector<QString>{QStringLiteral("media platform")});
}

// Only the session is given besides the two ports a program has to bring. The checks compare
// addresses, because an engine provider put in its place could answer just like the null form.
TEST_F(EngineStartTest, AGivenPortTakesThePlaceOfTheEnginesOwn) {
    NullHost host;
    NullEditorViews views;
    NullSessionPort session;
    EnginePorts ports;
    ports.host = &host;
    ports.views = &views;
    ports.session = &session;
    EXPECT_TRUE(StartEngine(ports).empty());
    EXPECT_EQ(&Session(), &session);
    EXPECT_EQ(&Host(), &host);
    EXPECT_EQ(&Views(), &views);
}

// The world's player shell is a port of the table: named while it is
// absent, filled by StartEngine with the interface run time's, and a given
// one kept.
class ShellStartTest : public EngineStartTest {
protected:
    void TearDown() override {
        GameDataGlobals::Reset();
        EngineStartTest::TearDown();
    }
};

// Goes through three states of the same port: absent, filled by StartEngine, and given by the
// caller.
TEST_F(ShellStartTest, TheShellIsNamedWhileAbsentAndStartEngineFillsIt) {
    FullTable full;
    EnginePorts ports = full.Ports();
    ports.shell = nullptr;
    InstallPorts(ports);
    EXPECT_EQ(MissingPorts(), std::vector<QString>{QStringLiteral("shell")});
    // The box stays visible through both questions below, so the differing answers come from the
    // shell that is asked and not from the data.
    MessageBoxes[3].Visible = true;
    EXPECT_FALSE(Shell().BuiltInMessageBoxOpen()) << "the null form opens no box";

    // The same table is passed with its shell still null; the installed table, not this local one,
    // receives the engine's shell.
    EXPECT_TRUE(StartEngine(ports).empty());
    EXPECT_TRUE(MissingPorts().empty());
    ASSERT_NE(InstalledPorts().shell, nullptr);
    // The cast turns the member's address into a ShellPort pointer, so that both sides compare as
    // the same type.
    EXPECT_NE(InstalledPorts().shell, static_cast<ShellPort*>(&full.shell));
    EXPECT_TRUE(Shell().BuiltInMessageBoxOpen()) << "the interface run time's answer";

    // A given shell wins even though the engine's own was installed by the start before it.
    EXPECT_TRUE(StartEngine(full.Ports()).empty());
    EXPECT_EQ(&Shell(), static_cast<ShellPort*>(&full.shell));
}

// A compiled script that counts its runs in a static variable.
EventScript CountingScript() {
    EventScript script;
    // A static variable keeps its value between runs, so after two runs n is 2.
    script.Text = QStringLiteral("STATIC n\r\nSET n = n + 1");
    CompileEventScript(script);
    // The flag follows from the result: a text that gave no statements is not marked as compiled.
    script.IsCompiled = !script.Statements.empty();
    return script;
}

// A map file as the editor writes it.
Bytes EditorMapFile(const GameMap& map) {
    // Both globals are switched for the one call and then put back, so a test that has set up a
    // player's game can build a file without changing how the following read behaves.
    const HostProgram host = CurrentHost;
    const bool playing = PlayingFlag;
    CurrentHost = HostProgram::Editor;
    PlayingFlag = false;
    Bytes file = BuildMapFile(map);
    CurrentHost = host;
    PlayingFlag = playing;
    return file;
}

// Answers -1 for a script without static variables, which keeps that apart from 0, the count of a
// script that has not run. The first variable is the right one because CountingScript declares
// only n.
int32_t RunsOf(const EventScript& script) {
    return script.StaticVariables.empty() ? -1 : script.StaticVariables[0].Value.asLong();
}

// A player's game in progress, the engine started with its own providers.
class StartedGameTest : public testing::SessionAudioTest {
protected:
    void SetUp() override {
        SessionAudioTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // its folder. TearDown still runs.
        ASSERT_TRUE(folder.isValid());
        // The tests compile scripts and read BuiltInSymbols, so the symbols have to be there
        // before any test body starts.
        InitializeSymbols();
        CurrentHost = HostProgram::Player;
        EnginePorts ports;
        ports.host = &host;
        ports.views = &views;
        ASSERT_TRUE(StartEngine(ports).empty());
        // The error log is written below this folder, so each test has a log of its own, which
        // goes when the fixture's temporary folder is removed.
        GameUserFolder = folder.path();
        InitializeData(true);
        // The frame the game loop is in has just begun.
        GuardStartTick = TickCount();
    }
    void TearDown() override {
        // Closed while the folder still exists: the temporary folder is removed only when the
        // fixture is destroyed, after TearDown.
        CloseLog();
        PlayingFlag = false;
        PackageEntries.clear();
        GameSettings = GameSettingsRecord();
        InitializeData(true);
        Maps = MapList();
        GameUserFolder.clear();
        CurrentHost = HostProgram::Editor;
        SessionAudioTest::TearDown();
    }

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // A file that cannot be opened gives an empty array, so a log that was not written fails the
    // caller's search for its text.
    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members and not locals of SetUp, because the installed ports go on pointing at them through
    // the test body and TearDown.
    NullHost host;
    NullEditorViews views;
    QTemporaryDir folder;
};

TEST_F(StartedGameTest, TheActorsOfAMapJustReadHaveTheirStartEventsRunByTheTriggerRunner) {
    GameMap map;
    // The first actor exists and the second does not; that is the only difference between them.
    for (uint8_t nonExistent : {0, 1}) {
        Actor actor;
        actor.NonExistent = nonExistent;
        // The order matters to the checks below: index 0 is the loaded trigger, index 1 the one
        // for a change of existence.
        actor.Triggers = {{BuiltInSymbols.TriggerActorLoaded, {}, CountingScript()},
                          {BuiltInSymbols.TriggerActorExistenceChanged, {}, CountingScript()}};
        map.Actors.push_back(actor);
    }
    const Bytes file = EditorMapFile(map);
    // Turned on only now, because EditorMapFile restores the flag it finds and the start events
    // belong to a game being played.
    PlayingFlag = true;
    ReadMap(file, QStringLiteral("Field"), -1, false);
    // The map just read is the last one in the list.
    const GameMap& read = Maps[Maps.UpperBound()];
    ASSERT_EQ(read.Actors.size(), 2u);
    // Both actors run their loaded trigger once. Only the one that exists also runs the other, so
    // the four counts are 1, 1, 1 and 0.
    EXPECT_EQ(RunsOf(read.Actors[0].Triggers[0].Script), 1);
    EXPECT_EQ(RunsOf(read.Actors[0].Triggers[1].Script), 1);
    EXPECT_EQ(RunsOf(read.Actors[1].Triggers[0].Script), 1);
    EXPECT_EQ(RunsOf(read.Actors[1].Triggers[1].Script), 0) << "an actor that does not exist has not changed";
}

TEST_F(StartedGameTest, AnInterfaceTurnedOnRunsItsEnteringScript) {
    GameMap menu;
    menu.Name = menu.FileName = QStringLiteral("Menu");
    menu.IsInterface = true;
    // Two counting scripts, so that the test shows which of them is run: index 0 once, index 1 not
    // at all.
    menu.Scripts[0] = CountingScript();
    menu.Scripts[1] = CountingScript();
    PackageEntries = {{QStringLiteral("Menu.qui"), EditorMapFile(menu)}};
    // The reference starts with -2 and a name instead of an index. LoadInterfaces has to find the
    // interface by that name and put its index into Kind, which is why Kind is read only after the
    // load.
    GameSettings.DefaultInterface = MapReference{-2, QStringLiteral("Menu"), {}};
    PlayingFlag = true;
    LoadInterfaces();
    const int32_t index = GameSettings.DefaultInterface.Kind;
    ASSERT_TRUE(Maps.Contains(index));
    EXPECT_EQ(Maps[index].Shown, 1);
    EXPECT_EQ(RunsOf(Maps[index].Scripts[0]), 1);
    EXPECT_EQ(RunsOf(Maps[index].Scripts[1]), 0);
}

TEST_F(StartedGameTest, AMapReadInTheEditorFindsItsParentThroughTheMapLinker) {
    // The parent has to be in the list before the cave is read, since the link is made by looking
    // for its name.
    Maps[Maps.Append()].Name = QStringLiteral("Overworld");
    const int32_t overworld = Maps.UpperBound();
    GameMap cave;
    // Written to the file as a name with -2; after the read, Kind holds the parent's index.
    cave.ParentMap = {-2, QStringLiteral("Overworld"), {}};
    PlayingFlag = false;
    ReadMap(EditorMapFile(cave), QStringLiteral("Cave"), -1, false);
    EXPECT_EQ(Maps[Maps.UpperBound()].ParentMap.Kind, overworld);
}

TEST_F(StartedGameTest, SavingAndLoadingStopTheSoundsAndRestoreTheMusicThroughTheAudioBackEnd) {
    const int32_t song = LoadedSound(SoundStream, testing::SineWav(44100, 22050, {0.5}), QStringLiteral("song"));
    const int32_t other = LoadedSound(SoundStream, testing::SineWav(44100, 22050, {0.5}), QStringLiteral("other"));
    // A saved game names its music by identifier.
    FillUniqueId(Sounds[size_t(song)].Id, 0x51);
    // The two identifiers differ, so a load that goes by them can only come to the song.
    FillUniqueId(Sounds[size_t(other)].Id, 0x52);
    PlayingFlag = true;
    // The volume of 0.5 and the looping are what the checks after the load expect to find again.
    PlayMusic({song}, 0, 0.5f, 1.0f, true, true, true);
    Render(100);
    const QString path = Path("SAVE0.qSV");
    SaveGame(path);

    // Makes the present differ from the saved game: the song is silent and another sound plays.
    // The load then has to stop the one and start the other, and neither check can pass by itself.
    StopMusic(PlayingMusic, 0);
    PlayChannel2D(Sounds[size_t(other)].Handle, true);
    // If these did not hold, the checks after the load would say nothing, so the test ends here.
    ASSERT_FALSE(Device().IsPlaying(HandleOf(song)));
    ASSERT_TRUE(Device().IsPlaying(HandleOf(other)));

    // As in a running session: the game's state file is in the package and
    // the resources are loaded, so the load keeps the sounds.
    ByteStream state;
    WriteGameState(state, false);
    state.Trim();
    PackageEntries = {{QStringLiteral("INTRO.qst"), state.buffer}};
    LoadedResourceKinds = AllResourceKinds;
    // LoadGame answers 0 when the load succeeds.
    ASSERT_EQ(LoadGame(path), 0);
    EXPECT_FALSE(Device().IsPlaying(HandleOf(other))) << "every sound stops before the load";
    // The list holds the song's index again, found through its identifier.
    EXPECT_EQ(PlayingMusic, std::vector<int32_t>{song});
    EXPECT_TRUE(Device().IsPlaying(HandleOf(song)));
    EXPECT_EQ(Device().GetAttribute(HandleOf(song), audio::Attribute::Volume), 0.5f);
    EXPECT_TRUE(Device().IsLooping(HandleOf(song)));
    EXPECT_FALSE(QFile::exists(QDir(GameUserFolder).filePath(ErrorLogName))) << "nothing was reported";
}

TEST_F(StartedGameTest, EveryLayerWritesTheOneRunLogAndReportsToTheOneErrorLog) {
    // Opened before anything is read, so that the map reader's line is caught too.
    ASSERT_TRUE(OpenLog(Path("log.txt")));
    GameMap map;
    Actor actor;
    EventScript failing;
    // The word still compiles to a statement and fails only when it is run, so the error comes
    // from the script runner.
    failing.Text = QStringLiteral("Nonsense");
    CompileEventScript(failing);
    failing.IsCompiled = !failing.Statements.empty();
    // Reading the map runs this trigger, which is how the failing script gets started.
    actor.Triggers = {{BuiltInSymbols.TriggerActorLoaded, {}, failing}};
    map.Actors = {actor};
    PlayingFlag = true;
    // The map reader (formats), the script runner's error report and a
    // load of a saved game (script) reach the session's files.
    ReadMap(EditorMapFile(map), QStringLiteral("Field"), -1, false);
    // There is no such file, so the load answers with an error number, yet its line is in the run
    // log all the same.
    EXPECT_EQ(LoadGame(Path("NONE.qSV")), 53);
    // Closed before the file is read back, so that what was written is in it.
    CloseLog();

    const QByteArray log = Contents(Path("log.txt"));
    EXPECT_TRUE(log.contains("Loading map: Field.\r\n")) << log.constData();
    EXPECT_TRUE(log.contains("Loading game from \"")) << log.constData();
    // The error log is a file of its own in the user folder, apart from the run log opened above.
    const QByteArray errors = Contents(QDir(GameUserFolder).filePath(ErrorLogName));
    EXPECT_TRUE(errors.contains("Identifier \"Nonsense\" is not a variable")) << errors.constData();
}

}  // namespace
}  // namespace tk
