/*
 * Runs a play test as one blocking sequence: the start-up script is loaded, offered for editing
 * and saved, a temporary copy of the edited record is written, and an external engine process
 * plays it. RunMapTest drives the steps and RunEngine brackets the process, releasing resources
 * before it and loading them again after it. Control waits in a nested event loop inside
 * PlayInTestEngine, so other editor code can run meanwhile; RunningTestEngine is the shared state
 * that tells it a test is under way and lets StopMapTest end it. Window actions go through
 * MapTestPort, whose entries are tested before they are called.
 */
#include "editor/map/map_test_run.h"

#include "editor/map/map_view_state.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/object_references.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/file_copies.h"
#include "editor/project/panel_kinds.h"
#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/base/settings.h"
#include "engine/base/shared.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/map_file.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/load/resource_release.h"
#include "engine/load/session_port.h"
#include "engine/model/globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>

#include <cmath>

namespace tk {

// One list feeds both the definitions and Reset(), so a global added here gets both; its extern
// declaration in the header is written by hand.
#define TK_MAP_TEST_GLOBALS(X) \
    X(MapTestPort)             \
    X(TestEngineProgram)       \
    X(RunningTestEngine, nullptr)

TK_MAP_TEST_GLOBALS(TK_DEFINE_GLOBAL)

void MapTestGlobals::Reset() { TK_MAP_TEST_GLOBALS(TK_RESET_GLOBAL) }

namespace {

const QString TestErrorTitle = QStringLiteral("Test Error");

// The port takes the title first, the host the text first.
void ShowBox(const QString& title, const QString& text, MessageIcon icon) {
    if (MapTestPort.showMessage)
        MapTestPort.showMessage(title, text, icon);
    else
        Host().ShowMessage(text, title, icon);
}

// The host's question gets the text alone, so the title is shown only through the port.
bool AskCritical(const QString& title, const QString& text) {
    if (MapTestPort.askCritical) return MapTestPort.askCritical(title, text);
    return Host().AskYesNo(text);
}

void SetMainWindowEnabled(bool enabled) {
    if (MapTestPort.setMainWindowEnabled) MapTestPort.setMainWindowEnabled(enabled);
}

// Going through an integer keeps decimals and exponents out of the argument. Halves go to the even
// neighbour: 2.5 gives "2" and 3.5 gives "4".
QString Rounded(float value) { return QString::number(static_cast<int64_t>(std::nearbyint(value))); }

// The start-up script into CurrentScript; an empty one when there is none
// or it cannot be read (which the designer is told).
void LoadTestScript(const QString& fileName) {
    CurrentScript = EventScript{};
    const QString path = FindProjectFile(GameFolder, fileName);
    if (path.isEmpty()) return;
    try {
        ByteStream stream(ReadFileBytes(path));
        // Read into a local first: if reading throws halfway, CurrentScript is still the empty
        // script set above.
        EventScript script;
        ReadEventScript(stream, script, false, ReadContext{});
        script.ConditionPrefix.clear();
        script.ConditionSuffix.clear();
        CurrentScript = std::move(script);
    } catch (const Error& error) {
        ShowBox(QStringLiteral("Test"),
                QStringLiteral("The test's start-up script \"%1\" cannot be read: %2\nThe test starts from an empty "
                               "script.")
                    .arg(fileName, error.text),
                MessageIcon::Warning);
    }
}

// An Error from the write is left to RunMapTest, which shows it and gives up before the engine
// starts.
void SaveTestScript(const QString& fileName) {
    PrepareEventScriptForSave(CurrentScript);
    ByteStream stream;
    WriteEventScript(stream, CurrentScript, false, false);
    stream.Trim();
    SaveFileAtomic(ProjectFilePath(GameFolder, fileName), stream.buffer);
}

// A copy is prepared and written, so that the edited record keeps the
// names and the state it was last saved with.
QString WriteTestCopy(const QString& fileName) {
    GameMap copy = Maps[EditedMapSlot];
    PrepareMapForSave(copy);
    const QString path = ProjectFilePath(GameFolder, QStringLiteral("test~") + fileName);
    SaveFileAtomic(path, BuildMapFile(copy));
    return path;
}

// The temporary copy goes whatever way the run ends.
struct TestCopy {
    // Set only once the copy has been written; while it is empty the destructor deletes nothing.
    QString path;
    TestCopy() = default;
    // A second holder of the same path would delete the file when it went, perhaps while the
    // engine still needed it.
    TestCopy(const TestCopy&) = delete;
    TestCopy& operator=(const TestCopy&) = delete;
    ~TestCopy() {
        if (!path.isEmpty()) DeleteFileIfExists(path);
    }
};

}  // namespace

void ClearTestCrashFlag() {
    const QString settings = FindProjectFile(GameFolder, QStringLiteral("SETTINGS.INI"));
    // A project without SETTINGS.INI is left without one, and the file is written only when the
    // flag is set.
    if (settings.isEmpty()) return;
    if (ReadIniInteger(settings, QStringLiteral("Debug"), QStringLiteral("Crash"), 0) != 0)
        WriteIniString(settings, QStringLiteral("Debug"), QStringLiteral("Crash"), QStringLiteral("0"));
}

bool TestCrashFlagSet() {
    const QString settings = FindProjectFile(GameFolder, QStringLiteral("SETTINGS.INI"));
    return !settings.isEmpty() && ReadIniInteger(settings, QStringLiteral("Debug"), QStringLiteral("Crash"), 0) != 0;
}

void AskAboutTestCrash() {
    if (!MapTestPort.openBugReport) return;
    if (!AskCritical(TestErrorTitle, QStringLiteral("As the game has crashed, would you like to submit your project "
                                                    "for diagnosis so it can eventually be fixed?")))
        return;
    MapTestPort.openBugReport();
}

namespace {

void RunEngine(const QStringList& arguments) {
    TerminateResources(AllResourceKinds);
    SetMainWindowEnabled(false);
    QStringList command = arguments;
    // The last argument, the project folder, is left out of the stored command, so the list must
    // not be empty.
    command.removeLast();
    WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Test"),
                   command.join(QLatin1Char(' ')));
    ClearTestCrashFlag();
    const QString program = TestEngineProgramPath();
    const bool started = PlayInTestEngine(program, arguments);
    // Enabled again before any of the boxes below, whether or not the engine started.
    SetMainWindowEnabled(true);
    if (MapTestPort.raisePanel) MapTestPort.raisePanel();
    if (!started)
        ShowBox(TestErrorTitle, QStringLiteral("Could not start the test-play engine ") + program + QLatin1Char('.'),
                MessageIcon::Error);
    else if (TestCrashFlagSet())
        AskAboutTestCrash();
    // Reached after a failed start too, since the resources were released before the attempt.
    Session().InitResources(AllResourceKinds);
    RefreshSpeakers();
}

}  // namespace

QString TestEngineProgramPath() {
    if (!TestEngineProgram.isEmpty()) return TestEngineProgram;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../drovane"));
}

bool PlayInTestEngine(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    // Waits without a time limit; on false RunningTestEngine has not been set.
    if (!process.waitForStarted(-1)) return false;
    RunningTestEngine = &process;
    // The end is only noticed by the event loop, so it cannot pass between
    // this test and exec().
    if (process.state() != QProcess::NotRunning) loop.exec();
    // The pointer refers to the local process, so it must be null again before this function
    // returns.
    RunningTestEngine = nullptr;
    return true;
}

QStringList TestEngineArguments(bool interfaceTest, const gfx::Vector3& position, const QString& name,
                                const QString& folder) {
    QStringList arguments;
    if (interfaceTest)
        arguments << QStringLiteral("/interfacetest");
    else
        arguments << QStringLiteral("/maptest") << Rounded(position.x) << Rounded(position.y) << Rounded(position.z);
    // "/p/game" becomes "/p/game/", while "/p/game/" stays as it is.
    const QString trailing = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    arguments << QStringLiteral("test~") + name << QStringLiteral("/test") << folder + trailing;
    return arguments;
}

void RunMapTest() {
    if (RunningTestEngine || GameFolder.isEmpty()) return;
    const bool interfaceTest = PanelKind == InterfacePanelKind;
    const QString name = Maps[EditedMapSlot].Name;
    const QString scriptFile = interfaceTest ? QStringLiteral("INTTEST.qsc") : QStringLiteral("TEST.qsc");
    const QString mapFile = name + (interfaceTest ? QStringLiteral(".qui") : QStringLiteral(".qmp"));
    LoadTestScript(scriptFile);
    // Turning the script editor down ends the test before anything is written to the project
    // folder.
    if (MapTestPort.editTestScript && !MapTestPort.editTestScript()) return;
    // Declared outside the try block so that it lives until RunEngine has returned; the engine has
    // ended by the time the file is deleted.
    TestCopy copy;
    try {
        SaveTestScript(scriptFile);
        copy.path = WriteTestCopy(mapFile);
    } catch (const Error& error) {
        ShowBox(TestErrorTitle, error.text, MessageIcon::Error);
        return;
    }
    // The name goes without its extension: for "Cave" the file is "test~Cave.qmp" but the argument
    // "test~Cave". HoverPosition is read only now, after the script editor has closed.
    RunEngine(TestEngineArguments(interfaceTest, HoverPosition, name, GameFolder));
}

void StopMapTest() {
    // The kill makes the process report its end, which quits the loop in PlayInTestEngine; that
    // function resets the pointer, not this one.
    if (RunningTestEngine) RunningTestEngine->kill();
}

}  // namespace tk
