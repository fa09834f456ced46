#pragma once

// Everything the engine core asks of its host (the player, the test-play
// engine, the editor). Set once at start-up; tests install a recording one.
// Every hook but the first two has the player's behaviour as its default:
// nothing done, False or 0 answered. Booleans asked only when not playing are
// never asked by the player.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

enum class MessageIcon { None, Information, Warning, Error, Question };

// A 4 x 4 matrix of a map view, row by row.
using ViewMatrix = std::array<float, 16>;

class HostHooks {
public:
    virtual ~HostHooks() = default;

    // A message box raised inside the core (caption empty: the program's title).
    virtual void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) = 0;

    // The error-log service: one entry of the error log (and, while playing,
    // of the on-screen message log). Raises nothing.
    virtual void ReportError(const QString& text) = 0;

    // A question box with the question icon and Yes and No, under the
    // program's title; true for Yes. A host that cannot ask answers No.
    virtual bool AskYesNo(const QString&) { return false; }

    // The infinite-loop guard's question, asked by the editor and the
    // test-play engine while the display is windowed: "Slow Script", with
    // Abort, Retry and Ignore. A host that cannot ask answers Ignore.
    enum class SlowScriptAnswer { Abort, Retry, Ignore };
    virtual SlowScriptAnswer AskSlowScript(const QString& /*text*/, const QString& /*caption*/) {
        return SlowScriptAnswer::Ignore;
    }
    // The game display is a window (not full screen).
    virtual bool IsDisplayWindowed() { return false; }

    // Lets the window system handle what is pending once (a closed window or
    // a key may set QuitRequest).
    virtual void PumpEvents() {}

    // Before the active maps are worked out: the host may set the screen
    // size to its view.
    virtual void UpdateViewSize() {}
    // Asked only when not playing: false draws the map without its lights,
    // and gives it no weather.
    virtual bool IsLightingShown(int32_t /*mapIndex*/) { return false; }
    virtual bool IsWeatherShown(int32_t /*mapIndex*/) { return false; }
    // The view mode (0 to 2) just given to a map-view field's camera.
    virtual void SetSideView(int32_t /*viewMode*/) {}
    // True: the host placed the camera itself and the core does not keep it
    // inside the map.
    virtual bool UpdateEditorCamera() { return false; }
    // The editor's marker textures, made and released with the resources
    // (resource kind 0x10000).
    virtual void LoadEditorMarkers() {}
    virtual void ReleaseEditorMarkers() {}
    // A map or interface file starts being read (the editor shows a busy
    // pointer), the user declined to open one of another version, and the
    // read (or the resource loading) is over. The restore hook runs after
    // every start, whatever the outcome, so that the host can undo what the
    // start changed.
    virtual void ShowBusyMousePointer() {}
    virtual void ResetPanelKind() {}
    virtual void RestoreMousePointer() {}
    // True: the loading screen draws nothing and its progress stays.
    virtual bool IsProgressHidden() { return false; }
    // True (or playing): the frame time is measured.
    virtual bool UpdatePreviewScene() { return false; }
    // True: a frame is cleared to white rather than opaque black.
    virtual bool IsBackgroundShown() { return false; }
    // Once per drawn map view, after its three matrices are set.
    virtual void StoreViewMatrices(const ViewMatrix& /*world*/, const ViewMatrix& /*view*/,
                                   const ViewMatrix& /*projection*/) {}
    // The editing aids of the map drawer, asked only when not playing.
    virtual bool IsEditing() { return false; }
    virtual bool IsSideView() { return false; }
    virtual bool IsGridShown() { return false; }
    virtual int32_t GetEditorLayer() { return 0; }
    // The colour bits removed from every corner colour of the tile drawn at
    // this cell (in cells of 32 units); asked while playing too.
    virtual int32_t GetLayerTint(int32_t /*x*/, int32_t /*y*/, int32_t /*z*/) { return 0; }
    // After each map view is drawn, with the drawn area in map units.
    virtual void DrawEditorOverlays(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/) {}
    // After a game-state file (not a saved game's state) was read, with its
    // stored version; the host may add files to the project.
    virtual void UpgradeProjectFromTemplate(int32_t /*version*/) {}
    // The editor's copy of speech.
    virtual void EditorSpeak(const QString& /*text*/, int32_t /*flags*/) {}
};

// The hooks every host implements as empty (the player's behaviour).
class NullHostHooks : public HostHooks {
public:
    void ShowMessage(const QString&, const QString&, MessageIcon) override {}
    void ReportError(const QString&) override {}
};

// The hooks in force; never null (a NullHostHooks until a host sets its own).
HostHooks& Hooks();
// Installs the host's hooks; nullptr restores the null hooks. The caller keeps
// ownership and keeps the object alive while it is installed.
void SetHostHooks(HostHooks* hooks);

}  // namespace tk
