#pragma once

// Playing the edited map or interface in the test-play engine without
// saving it. The designer edits the test's start-up script ("TEST.qsc" or
// "INTTEST.qsc" in the project folder, kept between tests), the edited
// record is written, unsaved changes included, to "test~" & name & ".qmp"
// or ".qui", the editor's graphics and sounds are released, and the engine
// plays the project while the editor waits with its main window disabled
// (its events still handled). Afterwards the editor learns from the
// project's crash flag whether the run ended normally, loads its resources
// again and deletes the temporary file. Nothing else passes between the two
// programs.

#include "engine/hooks/host_port.h"
#include "platform/gfx/types.h"

#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

namespace tk {

// What the test run asks of the windows around the panel. Every entry may
// be empty, with the answer given.
struct MapTestWindows {
    // The script editor on CurrentScript for a test (ScriptKind 6, "Test"),
    // modal over the main window with the panel detached meanwhile; true
    // when accepted (DialogAccepted). Empty: there is no script editor, and
    // the test goes on with the script as it was read.
    std::function<bool()> editTestScript;
    // The main window enabled or disabled while the engine runs.
    std::function<void(bool enabled)> setMainWindowEnabled;
    // The panel's window brought to the foreground after the run.
    std::function<void()> raisePanel;
    // A box with OK over the main window (default: the host's message box).
    std::function<void(const QString& title, const QString& text, MessageIcon icon)> showMessage;
    // A Yes/No question with the critical icon; true for Yes (default: the
    // host's question).
    std::function<bool(const QString& title, const QString& text)> askCritical;
    // The bug report on the open project, modal over the main window.
    // Empty: reports cannot be sent, and a crash is not asked about.
    std::function<void()> openBugReport;
};
extern MapTestWindows MapTestPort;

// The test-play engine's program. Empty: "drovane" in the folder above the
// editor's program (as the build and the installation lay them out).
extern QString TestEngineProgram;

// The engine started by a test run while it runs, else null.
extern QProcess* RunningTestEngine;

// TestEngineProgram, or its default.
QString TestEngineProgramPath();

// Starts the engine with the arguments and waits for its end, the editor's
// events handled meanwhile, RunningTestEngine set while it runs; false when
// it could not be started.
bool PlayInTestEngine(const QString& program, const QStringList& arguments);

struct MapTestGlobals {
    static void Reset();
};

// The engine's arguments for a test of the record named name, each token
// its own argument: "/maptest", x, y and z of the position rounded (halves
// to even), "test~" & name, "/test", the folder with one trailing "/"; for
// an interface "/interfacetest" and no coordinates.
QStringList TestEngineArguments(bool interfaceTest, const gfx::Vector3& position, const QString& name,
                                const QString& folder);

// The project's crash flag ([Debug] "Crash" of its SETTINGS.INI), which the
// engine sets once it runs and clears when it ends normally. Cleared before
// each start so that a start that fails never reads an earlier run's flag.
void ClearTestCrashFlag();
bool TestCrashFlagSet();
// After a run whose flag is set: the "Test Error" question, and on Yes the
// bug report (nothing when none can be sent).
void AskAboutTestCrash();

// The test run of the panel (PanelKind 2 a map, 4 an interface) from
// HoverPosition, as described above. A second run while one is under way
// does nothing.
void RunMapTest();

// Ends the engine of the running test at once; the run then restores the
// editor as after a normal end. Nothing when no test runs.
void StopMapTest();

}  // namespace tk
