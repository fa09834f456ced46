#pragma once

// What only the program can do for the engine core (the player, the test-play
// engine, the editor): its message boxes, pumping its events, its mouse
// pointer, the editor's marker textures and the template upgrade. What it
// says about the map views it shows is a port of its own (EditorViews).

#include <QString>

#include <cstdint>

namespace tk {

enum class MessageIcon { None, Information, Warning, Error, Question };

enum class SlowScriptAnswer { Abort, Retry, Ignore };

class HostPort {
public:
    virtual ~HostPort() = default;

    // A message box raised inside the core (caption empty: the program's title).
    virtual void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) = 0;
    // A question box with the question icon and Yes and No, under the
    // program's title; true for Yes. A host that cannot ask answers No.
    virtual bool AskYesNo(const QString& question) = 0;
    // The infinite-loop guard's question, asked by the editor and the
    // test-play engine while the display is windowed: "Slow Script", with
    // Abort, Retry and Ignore. A host that cannot ask answers Ignore.
    virtual SlowScriptAnswer AskSlowScript(const QString& text, const QString& caption) = 0;
    // The game display is a window (not full screen).
    virtual bool IsDisplayWindowed() = 0;
    // Lets the window system handle what is pending once (a closed window or
    // a key may set QuitRequest).
    virtual void PumpEvents() = 0;
    // A map or interface file starts being read (the editor shows a busy
    // pointer), the user declined to open one of another version, and the
    // read is over. The restore runs after every start, whatever the
    // outcome, so that the host can undo what the start changed.
    virtual void ShowBusyMousePointer() = 0;
    virtual void ResetPanelKind() = 0;
    virtual void RestoreMousePointer() = 0;
    // The editor's marker textures, released with the resources (resource
    // kind 0x10000).
    virtual void ReleaseEditorMarkers() = 0;
    // The editor's marker textures, made with that kind's resources.
    virtual void LoadEditorMarkers() = 0;
    // After a game-state file (not a saved game's state) was read, with its
    // stored version; the host may add files to the project.
    virtual void UpgradeProjectFromTemplate(int32_t version) = 0;
};

// The answers of a host that shows nothing and asks nothing, which are the
// player's: no box shown, No and Ignore answered, full screen, nothing done.
class NullHost : public HostPort {
public:
    void ShowMessage(const QString&, const QString&, MessageIcon) override {}
    bool AskYesNo(const QString&) override { return false; }
    SlowScriptAnswer AskSlowScript(const QString&, const QString&) override { return SlowScriptAnswer::Ignore; }
    bool IsDisplayWindowed() override { return false; }
    void PumpEvents() override {}
    void ShowBusyMousePointer() override {}
    void ResetPanelKind() override {}
    void RestoreMousePointer() override {}
    void ReleaseEditorMarkers() override {}
    void LoadEditorMarkers() override {}
    void UpgradeProjectFromTemplate(int32_t) override {}
};

// The host port in force; never null (the null form until StartEngine
// installs the program's).
HostPort& Host();

}  // namespace tk
