#pragma once

// The editor program put together: the engine started as the editor, the
// main window with the start page, and the main window's load composed of
// the modules that each start-up step belongs to. The program's main only
// makes the application and runs this; tests run it offscreen.

#include "editor/project/editor_instance.h"
#include "editor/project/editor_session.h"
#include "editor/map/editor_hooks.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/editor_startup.h"
#include "editor/shell/icon_lists.h"
#include "engine/session/game_loop_provider.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tk {

class frmMiniNone;
class frmToolTip;
class mdiMain;

// Every editor global back at the program's start: the groups of the
// editor's core and of its windows.
struct TessarkGlobals {
    static void Reset();
};

class TessarkProgram {
public:
    TessarkProgram();
    ~TessarkProgram();
    TessarkProgram(const TessarkProgram&) = delete;
    TessarkProgram& operator=(const TessarkProgram&) = delete;

    // Changes what the start-up asks of the system before it runs; tests
    // answer the boxes and open their own audio device.
    std::function<void(StartupServices&)> adjustServices;
    // "New / Open Game" over the main window, at the end of start-up and
    // from File > Open (default: the project list, modal); tests that need
    // no list replace it.
    std::function<void()> showProjectList;

    // Starts the engine as the editor and runs the main window's load.
    // False when the editor must end: the engine refused to start (its
    // message in Refusal), or a start-up step failed after its box.
    bool Start();
    const QString& Refusal() const { return refusal_; }

    mdiMain* Window() const { return window_; }
    frmMiniNone* StartPage() const { return startPage_; }
    IconLists& Icons() { return icons_; }
    EditorMedia& Media() { return media_; }
    const EditorInstance& Instance() const { return instance_; }

    // The main window's options loader: the settings applied, then what
    // they ask of the windows (the restart notice of a changed language,
    // the translation on the first load).
    void LoadOptions();

private:
    class Windows;

    StartupSteps Steps();
    void ShowProjectList();
    // "New Game", modal over the main window; from the project list its
    // Cancel shows the list again.
    void ShowNewGame(bool fromFileMenu);
    void InstallHooks();
    void InstallOpeners();
    void InstallReleases();

    EditorInstance instance_;
    EditorMedia media_;
    EditorHooks views_;
    EditorSession session_;
    // The session's host with the map editor's answers.
    // The engine's loop, timed outside play as the preview scene says.
    GameLoopProvider engineLoop_;
    EditorLoopHooks loop_{engineLoop_};
    std::unique_ptr<Windows> hostWindows_;
    IconLists icons_;
    mdiMain* window_ = nullptr;
    frmMiniNone* startPage_ = nullptr;
    frmToolTip* toolTip_ = nullptr;
    QString refusal_;
};

}  // namespace tk
