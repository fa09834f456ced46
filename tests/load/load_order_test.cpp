// The load order on files held in memory: the steps and their progress, the
// yields and the quit request, what each kind keeps and drops, and the
// interfaces read, skipped and dropped.

#include "engine/load/load_order.h"

#include "engine/base/error.h"
#include "engine/formats/font_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/effect_file.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "load/load_fixture.h"
#include "support/recording_host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

// Runs the loading steps on small projects and compares what the recording ports saw: progress
// texts, yields, log lines and started scripts, along with the lists the load filled. PlayerSteps
// gives the twenty texts a player's load reports in order, and the editor's lists are built around
// them. What is loaded depends on global state, chiefly CurrentHost and PlayingFlag, so each case
// sets these before it calls a load function. Tests that load more than once clear the recorder in
// between, because it keeps adding to what it has.
QStringList PlayerSteps() {
    QStringList steps{"Loading actor templates...", "Loading tile-sets 0...", "Loading tile-sets 1...",
                      "Loading tile-sets 2..."};
    for (int c = 0; c < 12; ++c) steps.push_back(QStringLiteral("Loading sprite set %1...").arg(c));
    steps << "Loading door sets..." << "Loading item sets..." << "Loading input sets..." << "Loading custom events...";
    return steps;
}

using LoadOrderTest = LoadOrderFixture;

// No project files are supplied, so the steps are reported even when there is nothing to read. The
// editor puts three steps before the player's; an old project adds the vehicle step after the
// doors and two more after the items.
TEST_F(LoadOrderTest, StepsAndProgressOfEachHost) {
    QStringList editor{"Loading miscellaneous sets...", "Loading sound sets...", "Loading effect sets..."};
    QStringList editorLegacy = editor;
    for (const QString& step : PlayerSteps()) {
        editor.push_back(step);
        editorLegacy.push_back(step);
        if (step == "Loading door sets...") editorLegacy.push_back("Loading vehicle sets...");
        if (step == "Loading item sets...")
            editorLegacy << "Loading environment object sets..." << "Loading turret/camera sets...";
    }
    const struct {
        const char* host;
        bool playing;
        bool legacy;
        QStringList steps;
    } cases[] = {
        {"player", true, false, PlayerSteps()},
        {"editor", false, false, editor},
        {"editor opening an old project", false, true, editorLegacy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        recorder.progress.clear();
        // Flag and host are set together for each row, as the previous row may have left the other
        // pair behind.
        PlayingFlag = c.playing;
        CurrentHost = c.playing ? HostProgram::Player : HostProgram::Editor;
        ASSERT_TRUE(LoadSets(c.legacy));
        EXPECT_EQ(ProgressTexts(), c.steps);
        double total = 0;
        for (const auto& p : recorder.progress) {
            const bool soundOrEffect = p.text.startsWith("Loading sound") || p.text.startsWith("Loading effect");
            // Sound and effect steps report their text but do not move the bar; every other step,
            // the miscellaneous one included, moves it by 1/120.
            EXPECT_EQ(p.step, soundOrEffect ? 0.0 : 1.0 / 120) << p.text.toStdString();
            total += p.step;
        }
        // The player's twenty steps move the bar by one sixth.
        if (c.playing) {
            // Compared as nearly equal: adding 1/120 twenty times gathers rounding that a single
            // division does not have.
            EXPECT_DOUBLE_EQ(total, 20.0 / 120);
        }
        // The phase left behind by a complete load, whatever the host.
        EXPECT_EQ(LoopPhase, "Linking");
    }
}

TEST_F(LoadOrderTest, TheLegacyKindsAreReadOnlyWhenAsked) {
    // Not even opened: the bytes would not read.
    UsePackage({{"0.qve", {1, 2, 3}}, {"0.qro", {1}}, {"0.qtu", {1}}});
    // Two vehicle sets from before the load: they must be gone afterwards although no vehicle file
    // is read.
    VehicleSets.resize(2);
    ASSERT_TRUE(LoadSets(false));
    EXPECT_TRUE(VehicleSets.empty());
    EXPECT_TRUE(EnvironmentObjects.empty());
    EXPECT_TRUE(TurretSets.empty());
    PlayingFlag = false;
    CurrentHost = HostProgram::Editor;
    EXPECT_THROW(LoadSets(true), Error);
    // The phase names the file being read when the error was thrown, and the vehicles are the
    // first of the three kinds to be reached.
    EXPECT_EQ(LoopPhase, "0.qve");
}

// quitAt is the number of the yield at which the quit is requested. Eight templates take yields 1
// to 8 and the tile set the 9th, so the 11th falls on the second body sprite set. The last
// progress text then tells how far the load came.
TEST_F(LoadOrderTest, AQuitRequestStopsTheLoadAtTheNextYieldOrStep) {
    std::vector<ProjectFile> files = BuildTestProject();
    UsePackage(files);
    const struct {
        const char* what;
        HostProgram host;
        bool playing;
        int32_t quitAt;
        bool finished;
        QString lastStep;
    } cases[] = {
        // The first yield comes before template 0; the step that follows stops.
        {"player, first template", HostProgram::Player, true, 1, false, "Loading tile-sets 0..."},
        // Eight templates, then the one tile set.
        {"player, tile set", HostProgram::Player, true, 9, false, "Loading tile-sets 0..."},
        {"player, body sprite set 1", HostProgram::Player, true, 11, false, "Loading sprite set 0..."},
        {"player, last custom event", HostProgram::Player, true, 17, false, "Loading custom events..."},
        // The test-play engine yields before its tile sets even when no game plays.
        {"test-play engine before a game", HostProgram::TestPlay, false, 1, false, "Loading tile-sets 0..."},
        // The editor never yields in its tile sets and has no stop test.
        {"editor", HostProgram::Editor, false, 1, true, "Loading custom events..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lists are global: without clearing them, records read by an earlier case could pass
        // for records read by this one.
        ClearGameData();
        recorder.progress.clear();
        yields.phases.clear();
        // The request also outlives a case and would stop the next load before its own yield
        // number is reached.
        QuitRequest = false;
        CurrentHost = c.host;
        PlayingFlag = c.playing;
        yields.quitAt = c.quitAt;
        // The editor gets the request before the load even starts, and must still run through to
        // its last step.
        if (c.host == HostProgram::Editor) QuitRequest = true;
        EXPECT_EQ(LoadSets(false), c.finished);
        ASSERT_FALSE(recorder.progress.empty());
        EXPECT_EQ(recorder.progress.back().text, c.lastStep);
        if (!c.finished) {
            // The list may hold an entry after a stopped load, but not the one from the project,
            // which is known by its identifier.
            EXPECT_TRUE(CustomEvents.empty() || CustomEvents[0].Id != TestId(0x5E)) << "not read";
        }
    }
    // The editor row comes last and finishes, so its custom event is still loaded here.
    EXPECT_EQ(CustomEvents.size(), 1u);
}

// The yields fall within a group rather than at its start: sounds 13 and 28 are fifteen apart,
// effects 3 and 8 are five apart. The count starts anew for the effects.
TEST_F(LoadOrderTest, SoundsYieldEveryFifteenthFileAndEffectsEveryFifth) {
    std::vector<ProjectFile> files;
    for (int32_t n = 0; n < 30; ++n) files.push_back({QStringLiteral("%1.qso").arg(n), BuildSoundFile(Sound{})});
    for (int32_t n = 0; n < 10; ++n) files.push_back({QStringLiteral("%1.qdy").arg(n), BuildEffectFile(ValidEffect())});
    UsePackage(files);
    LoadSoundAndEffectSets();
    EXPECT_EQ(Sounds.size(), 30u);
    EXPECT_EQ(Effects.size(), 10u);
    EXPECT_EQ(yields.phases, (QStringList{"13.qso", "28.qso", "3.qdy", "8.qdy"}));
    EXPECT_EQ(ProgressTexts(), (QStringList{"Loading sound sets...", "Loading effect sets..."}));

    // A quit at the second yield: the last sound is not read, no effect is.
    yields.phases.clear();
    recorder.progress.clear();
    yields.quitAt = 2;
    // Drops the effects of the first run, so that an empty list below proves none were read in the
    // second.
    Effects.clear();
    LoadSoundAndEffectSets();
    EXPECT_EQ(yields.phases.size(), 2u);
    EXPECT_EQ(LoopPhase, "28.qso");
    EXPECT_TRUE(Effects.empty());
    // The quit also keeps the effect step from being announced, not just its files from being
    // read.
    EXPECT_EQ(ProgressTexts(), QStringList{"Loading sound sets..."});
}

// Fonts are read from 0 upwards until a number is missing: with 0, 1 and 3 present the upper bound
// is 1 and 3.qfo is not reached. The font at -1 lies below the project's own and must survive the
// load.
TEST_F(LoadOrderTest, FontsKeepTheProgramsOwnAndTheEditorGivesAProjectTwo) {
    Font font = ValidFont();
    font.Name = QStringLiteral("project font");
    UsePackage({{"0.qfo", BuildFontFile(font)}, {"1.qfo", BuildFontFile(font)}, {"3.qfo", BuildFontFile(font)}});
    Fonts[-1].Name = QStringLiteral("canvas font");
    LoadFontSets();
    EXPECT_EQ(Fonts.UpperBound(), 1);
    EXPECT_EQ(Fonts[-1].Name, "canvas font");
    EXPECT_EQ(Fonts[1].Name, "project font");
    EXPECT_EQ(recorder.log, QStringList{"Loading font sets."});
    // Loading fonts writes a log line but reports no progress step.
    EXPECT_TRUE(recorder.progress.empty());

    // The editor copies the template fonts into a project without 0.qfo.
    QTemporaryDir editorDir, projectDir;
    ASSERT_TRUE(editorDir.isValid() && projectDir.isValid());
    ASSERT_TRUE(QDir(editorDir.path()).mkpath("Template/Base/Copy"));
    for (const char* name : {"0.qfo", "1.qfo"}) {
        QFile file(QDir(editorDir.path()).filePath(QStringLiteral("Template/Base/Copy/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const Bytes bytes = BuildFontFile(font);
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    EditorProgramFolder = editorDir.path();
    GameFolder = projectDir.path();
    FolderFileSource folder(GameFolder);
    // Replaces the in-memory package with a real folder, since the copied fonts have to arrive on
    // disk and be read from there.
    InstallPort(&EnginePorts::gameFiles, &folder);
    CurrentHost = HostProgram::Editor;
    PlayingFlag = false;
    // Forgets the fonts of the first half, whose upper bound was also 1 and would hide a load that
    // did nothing.
    Fonts.Reset();
    LoadFontSets();
    EXPECT_EQ(Fonts.UpperBound(), 1);
    EXPECT_TRUE(QFile::exists(QDir(projectDir.path()).filePath("1.qfo")));

    // A project with fonts of its own keeps them.
    QFile::remove(QDir(projectDir.path()).filePath("1.qfo"));
    LoadFontSets();
    // 0.qfo is still there, so nothing is copied: a second copy would have brought 1.qfo back and
    // raised the bound to 1.
    EXPECT_EQ(Fonts.UpperBound(), 0);
}

// Of five interfaces two are kept. Map 0 is already taken by an ordinary map, so Menu goes to 1
// and Other to 2, in the order of the entries; the test copy, the broken one and the old one take
// no place.
TEST_F(LoadOrderTest, InterfacesReadOnceWithTheirCopiesBrokenAndDeclinedOnesLeftOut) {
    std::vector<ProjectFile> files = {
        {"test~Menu.qui", InterfaceFile("test~Menu", TestMenuId, true, 320)},
        {"Broken.qui", {5, 0, 0, 0, 1, 2}},  // no map version at all
        {"Menu.qui", InterfaceFile("Menu", MenuId, true, 640)},
        {"Old.qui", {0x68, 0x87, 0x01, 0x00}},  // 100200: made for an older version
        {"Other.qui", InterfaceFile("Other", TestId(0x63), true)},
    };
    UsePackage(files);
    // A map of the same name does not count as the interface.
    Maps[Maps.Append()].Name = QStringLiteral("Other");
    // Written in lower case on purpose: the name must find Menu whatever its case.
    GameSettings.DefaultInterface = MapReference{-2, "menu", {}};
    GameSettings.HudInterface = MapReference{-2, "Other", {}};
    GameSettings.ShopInterface = MapReference{-2, "Missing", {}};
    FocusedInterfaceName = QStringLiteral("Other");
    // A stale index; the focus has to be found again by name, which gives 2.
    FocusedInterface = 7;

    LoadInterfaces();
    ASSERT_EQ(Maps.UpperBound(), 2);
    EXPECT_EQ(Maps[1].Name, "Menu");
    EXPECT_EQ(Maps[1].Id, MenuId);
    EXPECT_EQ(Maps[2].Name, "Other");
    EXPECT_TRUE(Maps[-1].Name.isEmpty() && !Maps[-1].IsInterface) << "the global map is untouched";
    // Kind starts at -2 and receives the index of the map found for the name.
    EXPECT_EQ(GameSettings.DefaultInterface.Kind, 1);
    EXPECT_EQ(GameSettings.HudInterface.Kind, 2);
    EXPECT_EQ(GameSettings.ShopInterface.Kind, -2) << "an interface not found keeps its kind";
    EXPECT_EQ(Maps[1].Shown, 1);
    EXPECT_EQ(Maps[2].Shown, 1);
    // One start for each interface turned on, the map index first; Menu and Other are the default
    // and the HUD interface.
    EXPECT_EQ(recorder.scripts, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 0}}));
    EXPECT_EQ(FocusedInterface, 2);
    EXPECT_EQ(recorder.log, QStringList{"Loading all interfaces."});

    // Again after a loaded game: nothing is read twice or turned on again.
    Maps[1].Shown = 0;
    recorder.scripts.clear();
    LoadInterfaces();
    EXPECT_EQ(Maps.UpperBound(), 2);
    EXPECT_EQ(Maps[1].Shown, 0);
    EXPECT_TRUE(recorder.scripts.empty());
}

// An interface that fails after its read appended maps takes them with it;
// the interfaces after it keep their places.
TEST_F(LoadOrderTest, AFailedInterfaceLeavesNothingItAppended) {
    UsePackage({{"Bad.qui", InterfaceFile("Bad", TestId(0x65), true)},
                {"Menu.qui", InterfaceFile("Menu", MenuId, true)}});
    recorder.failPreparing = QStringLiteral("Bad");
    LoadInterfaces();
    // An upper bound of 0 means a single map. Menu has the place Bad would have held, so the
    // failed one left no gap.
    ASSERT_EQ(Maps.UpperBound(), 0);
    EXPECT_EQ(Maps[0].Name, "Menu");
}

// The test name differs from the entry in case and still selects it. The original Menu and the
// copy of another interface, test~Other, are both left out, so one map remains.
TEST_F(LoadOrderTest, AnInterfaceTestReadsTheCopyInPlaceOfItsOriginal) {
    UsePackage({{"Menu.qui", InterfaceFile("Menu", MenuId, true, 640)},
                {"test~Menu.qui", InterfaceFile("test~Menu", TestMenuId, true, 320)},
                {"test~Other.qui", InterfaceFile("test~Other", TestId(0x64), true)}});
    CurrentHost = HostProgram::TestPlay;
    TestMode = 3;
    TestName = QStringLiteral("TEST~menu");
    GameSettings.DefaultInterface = MapReference{-2, "test~Menu", {}};
    LoadInterfaces();
    ASSERT_EQ(Maps.UpperBound(), 0);
    EXPECT_EQ(Maps[0].Name, "test~Menu");
    // The identifier shows that the contents came from the copy, not from the original under
    // another name.
    EXPECT_EQ(Maps[0].Id, TestMenuId);
    EXPECT_EQ(Maps[0].Shown, 0) << "an interface test turns on no default screen";
    EXPECT_TRUE(recorder.scripts.empty());
}

}  // namespace
}  // namespace tk::testing
