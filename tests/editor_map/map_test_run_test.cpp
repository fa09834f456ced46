/*
 * Drives the editor's test play from start to cleanup against a fake engine program that writes
 * down its arguments and the project's files. The fixture saves a map, changes it in its slot
 * without saving, and points the MapTestPort callbacks at its own fields, so that a test calls
 * RunMapTest and afterwards compares the record, the project folder and those fields. The
 * environment variables and port callbacks steer a run, so a test changes them before that call.
 * The argument builder is also checked alone, by feeding its result to the engine's own command
 * line parser.
 */
#include "editor/map/map_test_run.h"

#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/project/file_copies.h"
#include "editor_map/fixture_map.h"
#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/map_file.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/model/globals.h"
#include "engine/session/test_command_line.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

// A file that cannot be opened reads as no bytes, so an engine that never ran gives an empty
// record and not an error.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper: the calling test is marked as failed but runs on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A project folder with the saved map "Cave.qmp", the fixture map edited
// in slot 0 with an unsaved change, and the fake engine recording its run.
class MapTestRun : public FixtureMapTest {
protected:
    static void SetUpTestSuite() {
        // Processes and timers need an application object, and Qt allows one at a time, so an
        // existing one is used as it is. The arguments are static because QCoreApplication keeps
        // references to them for its whole life.
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char name[] = "tests_editor_map";
        static char* argv[] = {name, nullptr};
        application_ = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        // Null when the suite found an application already there; the delete then does nothing and
        // leaves that one alive.
        delete application_;
        application_ = nullptr;
    }

    void SetUp() override {
        FixtureMapTest::SetUp();
        ASSERT_TRUE(project_.isValid());
        GameFolder = project_.path();
        PanelKind = MapPanelKind;
        GameMap& map = Maps[EditedMapSlot];
        map.Name = QStringLiteral("Cave");
        map.FileName = QStringLiteral("Cave");
        map.DisplayName = QStringLiteral("The Cave");
        // The upper bounds are the last valid indexes, so each axis has one cell more than its
        // bound.
        const size_t cells = size_t(map.UpperX + 1) * size_t(map.UpperY + 1) * size_t(map.UpperZ + 1);
        for (TileLayer& layer : map.TileLayers) layer.SlotGrid = layer.TileGrid = Bytes(cells, 0);
        // The preparation works on a copy, so whatever it changes stays out of the edited slot.
        GameMap saved = map;
        PrepareMapForSave(saved);
        const Bytes bytes = BuildMapFile(saved);
        WriteBytes(Path(QStringLiteral("Cave.qmp")),
                   QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        // Kept to prove later, byte for byte, that a test run leaves the saved map alone.
        savedMap_ = FileBytes(Path(QStringLiteral("Cave.qmp")));
        // From here the disk and the slot differ: the file says "The Cave", the slot "The Unsaved
        // Cave". The name found in the engine's copy therefore tells which of the two it was built
        // from.
        map.SavedDisplayName = map.DisplayName;
        map.DisplayName = QStringLiteral("The Unsaved Cave");
        MapDirty = true;
        // The test starts the player here. Both halves round to the even neighbour, so the engine
        // is given 80 and 112.
        HoverPosition = {80.5f, 112.5f, 0.0f};

        TestEngineProgram = QStringLiteral(TK_TEST_FAKE_ENGINE);
        // The fake engine inherits these variables from this process. Its record lies in a second
        // folder, because the cancel test expects the project folder to hold nothing but the saved
        // map.
        qputenv("TK_FAKE_ENGINE_RECORD", QFile::encodeName(record_.path() + QStringLiteral("/run.txt")));
        qputenv("TK_FAKE_ENGINE_MODE", "normal");
        MapTestPort.editTestScript = [this] {
            ++edits_;
            // Has to be looked up inside the callback: an accepted script is written after it
            // returns, so a later look would find the file in any case.
            testFileAtEdit_ = QFile::exists(Path(QStringLiteral("TEST.qsc")));
            return acceptScript_;
        };
        MapTestPort.setMainWindowEnabled = [this](bool enabled) { enabled_.push_back(enabled); };
        MapTestPort.raisePanel = [this] { ++raised_; };
        MapTestPort.showMessage = [this](const QString& title, const QString& text, MessageIcon icon) {
            boxes_.push_back({title, text, icon});
        };
        // Questions and plain messages share one list, so its size counts whatever the user would
        // have seen.
        MapTestPort.askCritical = [this](const QString& title, const QString& text) {
            boxes_.push_back({title, text, MessageIcon::Question});
            return answerYes_;
        };
    }
    void TearDown() override {
        GameFolder.clear();
        PanelKind = 0;
        // The environment belongs to the whole process and would otherwise reach the tests that
        // follow.
        qunsetenv("TK_FAKE_ENGINE_RECORD");
        qunsetenv("TK_FAKE_ENGINE_MODE");
        FixtureMapTest::TearDown();
    }

    QString Path(const QString& name) const { return project_.filePath(name); }
    // What the engine recorded: its arguments, "--", the project's files.
    QStringList Recorded() const {
        const QString text = QString::fromUtf8(FileBytes(record_.path() + QStringLiteral("/run.txt")));
        QStringList lines = text.split(QLatin1Char('\n'));
        // The record ends in a line break, which leaves an empty last piece. An empty record
        // splits into one empty piece too, so this also turns "no run" into an empty list.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    // The engine receives the folder with a closing slash, which QTemporaryDir's path lacks.
    QString Folder() const { return project_.path() + QLatin1Char('/'); }

    struct Box {
        QString title, text;
        MessageIcon icon;
    };
    static QCoreApplication* application_;
    QTemporaryDir project_;
    QTemporaryDir record_;
    QByteArray savedMap_;
    bool acceptScript_ = true;
    bool answerYes_ = false;
    int edits_ = 0;
    bool testFileAtEdit_ = false;
    std::vector<bool> enabled_;
    int raised_ = 0;
    std::vector<Box> boxes_;
};
QCoreApplication* MapTestRun::application_ = nullptr;

const QString CrashQuestion = QStringLiteral(
    "As the game has crashed, would you like to submit your project for diagnosis so it can eventually be fixed?");

TEST(MapTestArguments, EachTokenIsItsOwnArgumentAndThePositionRoundsHalvesToEven) {
    struct Case {
        bool interfaceTest;
        gfx::Vector3 position;
        QString name, folder;
        QStringList expected;
    };
    // Halves go to the even neighbour: 80.5 gives 80, 81.5 gives 82, and -0.5 gives "0" without a
    // minus sign. The folder ends in exactly one slash whether or not it came with one.
    const std::vector<Case> cases = {
        {false, {80.5f, 112.5f, 0.0f}, "Cave", "/games/Quest",
         {"/maptest", "80", "112", "0", "test~Cave", "/test", "/games/Quest/"}},
        {false, {81.5f, -0.5f, 33.4f}, "Deep Cave", "/games/My Quest/",
         {"/maptest", "82", "0", "33", "test~Deep Cave", "/test", "/games/My Quest/"}},
        {true, {80.5f, 112.5f, 0.0f}, "Hud", "/games/Quest", {"/interfacetest", "test~Hud", "/test", "/games/Quest/"}},
    };
    for (const Case& c : cases) {
        const QStringList arguments = TestEngineArguments(c.interfaceTest, c.position, c.name, c.folder);
        EXPECT_EQ(arguments, c.expected) << c.name.toStdString();
        // The engine joins its arguments with blanks and reads them back.
        TestCommandLine parsed;
        QString error;
        // Names and folders with blanks, such as "Deep Cave", must survive being joined and parsed
        // again, although the blank is also the separator.
        ASSERT_TRUE(ParseTestCommandLine(arguments.join(QLatin1Char(' ')), parsed, error)) << error.toStdString();
        EXPECT_EQ(parsed.mode, c.interfaceTest ? 3 : 2);
        EXPECT_EQ(parsed.name, QStringLiteral("test~") + c.name);
        EXPECT_EQ(parsed.folder, c.expected.last());
        // An interface test has no position; items 1 to 3 of its arguments are the name, "/test"
        // and the folder.
        if (c.interfaceTest) continue;
        const QStringList position = {QString::number(parsed.x), QString::number(parsed.y), QString::number(parsed.z)};
        EXPECT_EQ(position, c.expected.mid(1, 3));
    }
}

TEST_F(MapTestRun, TheEnginePlaysAnUnsavedCopyThatIsGoneAfterwards) {
    RunMapTest();

    EXPECT_EQ(edits_, 1);
    EXPECT_FALSE(testFileAtEdit_) << "the first test of a project has no script yet";
    const QStringList recorded = Recorded();
    const QStringList arguments = {"/maptest", "80", "112", "0", "test~Cave", "/test", Folder(), "--"};
    ASSERT_GE(recorded.size(), arguments.size());
    EXPECT_EQ(recorded.mid(0, arguments.size()), arguments);
    // What follows "--" is the folder's listing taken during the run, so it shows files that are
    // removed again by the time RunMapTest returns.
    EXPECT_TRUE(recorded.mid(arguments.size()).contains(QStringLiteral("test~Cave.qmp")))
        << "the copy exists while the engine runs";
    EXPECT_TRUE(recorded.mid(arguments.size()).contains(QStringLiteral("TEST.qsc")));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("test~Cave.qmp"))));

    // The start-up script is a script block the engine can read.
    ByteStream stream(ReadFileBytes(Path(QStringLiteral("TEST.qsc"))));
    EventScript script;
    EXPECT_NO_THROW(ReadEventScript(stream, script, false, ReadContext{}));

    EXPECT_EQ(FileBytes(Path(QStringLiteral("Cave.qmp"))), savedMap_);
    // Writing the copy does not count as saving: the map stays dirty and still remembers the
    // display name on disk.
    EXPECT_TRUE(MapDirty);
    EXPECT_EQ(Maps[EditedMapSlot].SavedDisplayName, QStringLiteral("The Cave"));
    // The settings keep the arguments as one string, without the project folder.
    EXPECT_EQ(ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Test"), {}),
              QStringLiteral("/maptest 80 112 0 test~Cave /test"));
    EXPECT_EQ(enabled_, (std::vector<bool>{false, true}));
    EXPECT_EQ(raised_, 1);
    EXPECT_TRUE(boxes_.empty());

    // The next test offers the stored script again.
    RunMapTest();
    EXPECT_EQ(edits_, 2);
    EXPECT_TRUE(testFileAtEdit_);
}

TEST_F(MapTestRun, TheCopyHoldsTheUnsavedChanges) {
    // The engine keeps what it was given, so the copy can be read after.
    qputenv("TK_FAKE_ENGINE_MODE", "hang");
    MapTestPort.setMainWindowEnabled = [this](bool enabled) {
        if (enabled) return;
        // A zero timer fires once RunMapTest waits in an event loop, which is after the copy was
        // written and before it is removed. StopMapTest then ends the hanging engine so that the
        // wait can return.
        QTimer::singleShot(0, [this] {
            const Bytes bytes = ReadFileBytes(Path(QStringLiteral("test~Cave.qmp")));
            const GameMap copy = ReadMapFile(bytes, QStringLiteral("test~Cave.qmp"));
            EXPECT_EQ(copy.DisplayName, QStringLiteral("The Unsaved Cave"));
            EXPECT_EQ(copy.Doors.size(), Maps[EditedMapSlot].Doors.size());
            StopMapTest();
        });
    };
    RunMapTest();
    EXPECT_EQ(RunningTestEngine, nullptr);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("test~Cave.qmp")))) << "a stopped engine is cleaned up after";
}

TEST_F(MapTestRun, CancellingTheScriptEditorWritesNothingAndRunsNothing) {
    acceptScript_ = false;
    RunMapTest();
    EXPECT_EQ(edits_, 1);
    EXPECT_TRUE(Recorded().isEmpty());
    EXPECT_EQ(QDir(project_.path()).entryList(QDir::Files), QStringList{"Cave.qmp"});
    // The script is edited before the main window is disabled, so a cancelled test has nothing to
    // enable again.
    EXPECT_TRUE(enabled_.empty());
}

TEST_F(MapTestRun, ACrashAsksOnceAndYesOpensTheBugReport) {
    qputenv("TK_FAKE_ENGINE_MODE", "crash");
    int reports = 0;
    MapTestPort.openBugReport = [&reports] { ++reports; };
    for (const bool yes : {false, true}) {
        // The list grows over the runs; without clearing, the second round would count the
        // question of the first.
        boxes_.clear();
        reports = 0;
        answerYes_ = yes;
        RunMapTest();
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].title, QStringLiteral("Test Error"));
        EXPECT_EQ(boxes_[0].text, CrashQuestion);
        EXPECT_EQ(reports, yes ? 1 : 0);
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("test~Cave.qmp"))));
    }
}

// With no openBugReport callback there is nothing a yes could lead to, so the question is left out
// even though answerYes_ is set.
TEST_F(MapTestRun, WithoutABugReportACrashAsksNothing) {
    qputenv("TK_FAKE_ENGINE_MODE", "crash");
    answerYes_ = true;
    RunMapTest();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(TestCrashFlagSet()) << "the engine's flag is left as it wrote it";
}

TEST_F(MapTestRun, AFlagLeftByAnEarlierRunIsNotTakenForThisOne) {
    WriteBytes(Path(QStringLiteral("SETTINGS.INI")), "[Debug]\r\nCrash=-1\r\n");
    for (const bool engineThere : {true, false}) {
        boxes_.clear();
        enabled_.clear();
        // The first round has reset the flag, so it is planted again for the round in which the
        // engine cannot start.
        if (!engineThere) {
            WriteBytes(Path(QStringLiteral("SETTINGS.INI")), "[Debug]\r\nCrash=-1\r\n");
            TestEngineProgram = project_.path() + QStringLiteral("/missing");
        }
        RunMapTest();
        // The default of 7 tells a flag written as 0 from a key that is missing.
        EXPECT_EQ(ReadIniInteger(Path(QStringLiteral("SETTINGS.INI")), QStringLiteral("Debug"),
                                 QStringLiteral("Crash"), 7),
                  0);
        // The window comes back even when the engine fails to start.
        EXPECT_EQ(enabled_, (std::vector<bool>{false, true}));
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("test~Cave.qmp"))));
        if (engineThere) {
            EXPECT_TRUE(boxes_.empty()) << "no crash question";
        } else {
            ASSERT_EQ(boxes_.size(), 1u) << "a failure box and no crash question";
            EXPECT_EQ(boxes_[0].icon, MessageIcon::Error);
            EXPECT_EQ(boxes_[0].text,
                      QStringLiteral("Could not start the test-play engine ") + TestEngineProgram + QLatin1Char('.'));
        }
    }
}

TEST_F(MapTestRun, AnUnreadableScriptStartsEmptyWithAWarning) {
    // The name differs from "TEST.qsc" in letter case only. The run must find this file, warn
    // under the usual name, and write the new script to it.
    WriteBytes(Path(QStringLiteral("test.QSC")), "not a script");
    bool emptyAtEdit = false;
    MapTestPort.editTestScript = [&emptyAtEdit] {
        // Read inside the callback, since this is the script the user would see when the editor
        // opens.
        emptyAtEdit = CurrentScript.Text.isEmpty() && CurrentScript.NodeClusters.empty();
        return true;
    };
    RunMapTest();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(boxes_[0].text.contains(QStringLiteral("\"TEST.qsc\""))) << boxes_[0].text.toStdString();
    EXPECT_TRUE(emptyAtEdit);
    EXPECT_EQ(Recorded().value(0), QStringLiteral("/maptest")) << "the test goes on";
    // The file found in another letter case is the one rewritten.
    ByteStream stream(ReadFileBytes(Path(QStringLiteral("test.QSC"))));
    EventScript script;
    EXPECT_NO_THROW(ReadEventScript(stream, script, false, ReadContext{}));
}

TEST_F(MapTestRun, AnInterfaceTestPassesNoPositionAndUsesItsOwnScript) {
    PanelKind = InterfacePanelKind;
    // Only Name changes and FileName stays "Cave", so the expected "test~Hud" also shows that the
    // copy is named after Name.
    Maps[EditedMapSlot].Name = QStringLiteral("Hud");
    RunMapTest();
    const QStringList recorded = Recorded();
    const QStringList arguments = {"/interfacetest", "test~Hud", "/test", Folder(), "--"};
    ASSERT_GE(recorded.size(), arguments.size());
    EXPECT_EQ(recorded.mid(0, arguments.size()), arguments);
    EXPECT_TRUE(recorded.contains(QStringLiteral("test~Hud.qui")));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("INTTEST.qsc"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("TEST.qsc"))));
    // The copy goes after the run, while the script file stays for the next test.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("test~Hud.qui"))));
}

}  // namespace
}  // namespace tk
