#pragma once

// The editor's start-up: the main window's load as a fixed sequence of named
// steps. Each step stores its name in LoopPhase before it runs, so that a
// failure names the step it happened in: any error ends start-up with the
// "Critical Error : " box, and the editor ends. Steps other modules build
// are handed in; the devices, audio, spelling, the geometry library, the
// crash question and the count of starts are run here.

#include "editor/project/editor_audio.h"
#include "platform/gfx/types.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QMainWindow;
class QWidget;

namespace tk {

class EditorInstance;
class EditorMedia;

// The steps other modules build, in the order they run; a step left empty
// does nothing.
struct StartupSteps {
    std::function<void()> loadOptions;      // "Loading Options": the editor settings applied
    std::function<void()> translateWindow;  // "XMLing Form": the main window translated
    std::function<void()> specials;         // "Specials": the caption, the panels' menus hidden
    std::function<void()> defaultRecords;   // "Scripting": the default records
    std::function<void()> fonts;            // "Fonts": the script canvas's fonts
    std::function<void()> resources;        // "Resources": the script canvas's textures
    std::function<void()> juke;             // "Juke": no song in the music player
    std::function<void()> genres;           // "Genres": the genres of new projects
    std::function<void()> toolTip;          // "ToolTip": the tool-tip window made
    // "Bug": the bug report on the project that was open when an editor last
    // crashed, owned by the window. Empty: the crash question is not asked
    // ("Runs" still counts).
    std::function<void(QWidget* owner)> openBugReport;
    // After "Runs": the project list, shown modally.
    std::function<void()> openProjectList;
};

// What start-up asks of the system; tests answer with their own.
struct StartupServices {
    // A message box with one OK button.
    std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)> showMessage;
    // Yes and No with the exclamation icon; true for Yes.
    std::function<bool(const QString& title, const QString& text)> askYesNo;
    AudioOpener openAudio;
    // The device and input on a window: InitDevices.
    std::function<bool(gfx::WindowHandle window, bool withInput)> initDevices;
    // The window's handle for the device.
    std::function<gfx::WindowHandle(QWidget* window)> windowHandle;
    // Another editor was running when this one started.
    bool anotherInstanceRunning = false;
    // Told each step's name as it starts; may be empty.
    std::function<void(const QString& name)> stepStarted;
};

// Qt's boxes owned by the window, the system's audio, InitDevices, the
// media's handles and the instance's answer.
StartupServices SystemStartupServices(QWidget* owner, EditorMedia& media, const EditorInstance& instance);

// The names start-up stores in LoopPhase, in order; the five of the audio
// device only when it opened.
QStringList StartupStepNames(bool soundEnabled);

// The "Critical Error : " box of a failed step.
QString StartupFailureTitle(int32_t number);
// Names the step, then where to report it: the forum address setting, or
// no address when it is empty.
QString StartupFailureText(const QString& phase, const QString& forumAddress);

// The start-up log: "mapstartup.txt" in the user folder.
QString StartupLogPath();

// Runs every step on the window, the project list last. False when the
// editor must end: a step failed (after the "Critical Error : " box), the
// graphics or input objects could not be made (after their boxes), or no
// device could be made on either device kind.
bool RunEditorStartup(QMainWindow* window, const StartupSteps& steps, const StartupServices& services);

}  // namespace tk
