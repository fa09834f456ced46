#pragma once

// What only the program can do for the engine core (the player, the test-play
// engine, the editor): its message boxes, pumping its events, its windows and
// views. The null form answers as the player does: nothing shown, No and
// Ignore answered, False asked.

#include <QString>

#include <array>
#include <cstdint>

namespace tk {

enum class MessageIcon { None, Information, Warning, Error, Question };

enum class SlowScriptAnswer { Abort, Retry, Ignore };

class HostPort {
public:
    virtual ~HostPort() = default;

    // A message box raised inside the core (caption empty: the program's title).
    virtual void ShowMessage(const QString& /*text*/, const QString& /*caption*/, MessageIcon /*icon*/) {}
    // A question box with the question icon and Yes and No, under the
    // program's title; true for Yes. A host that cannot ask answers No.
    virtual bool AskYesNo(const QString& /*question*/) { return false; }
    // The infinite-loop guard's question, asked by the editor and the
    // test-play engine while the display is windowed: "Slow Script", with
    // Abort, Retry and Ignore. A host that cannot ask answers Ignore.
    virtual SlowScriptAnswer AskSlowScript(const QString& /*text*/, const QString& /*caption*/) {
        return SlowScriptAnswer::Ignore;
    }
    // The game display is a window (not full screen).
    virtual bool IsDisplayWindowed() { return false; }
    // Lets the window system handle what is pending once (a closed window or
    // a key may set QuitRequest).
    virtual void PumpEvents() {}
    // A map or interface file starts being read (the editor shows a busy
    // pointer), the user declined to open one of another version, and the
    // read is over. The restore runs after every start, whatever the
    // outcome, so that the host can undo what the start changed.
    virtual void ShowBusyMousePointer() {}
    virtual void ResetPanelKind() {}
    virtual void RestoreMousePointer() {}
    // The editor's marker textures, released with the resources (resource
    // kind 0x10000).
    virtual void ReleaseEditorMarkers() {}
    // The editor's marker textures, made with that kind's resources.
    virtual void LoadEditorMarkers() {}
    // After a game-state file (not a saved game's state) was read, with its
    // stored version; the host may add files to the project.
    virtual void UpgradeProjectFromTemplate(int32_t /*version*/) {}
    // Outside play: the editor's lighting toggle for a map (the lights are
    // drawn).
    virtual bool IsLightingShown(int32_t /*mapIndex*/) { return true; }
    // Outside play: the editor's weather toggle for a map.
    virtual bool IsWeatherShown(int32_t /*mapIndex*/) { return true; }
    // Before the shown maps are worked out: the editor takes its view size
    // from its map panel.
    virtual void UpdateViewSize() {}
    // A view field took the camera of a view mode (0 to 2).
    virtual void SetSideView(int32_t /*viewMode*/) {}
    // The editor places the view itself (from its scroll bars); true skips
    // the core's clamp of the view to the map.
    virtual bool UpdateEditorCamera() { return false; }
    // Asked for every row of tiles the map drawer draws, also while playing:
    // the colour bits to clear from the tiles of cell row (y, z) at column x
    // (the editor fades the layers it is not editing). The player clears
    // nothing.
    virtual int32_t GetLayerTint(int32_t /*x*/, int32_t /*y*/, int32_t /*z*/) { return 0; }
    // Each map view's world, view and projection matrices (row-major), once
    // its set-up has worked them out: the editor keeps them for picking.
    virtual void StoreViewMatrices(const std::array<float, 16>& /*world*/, const std::array<float, 16>& /*view*/,
                                   const std::array<float, 16>& /*projection*/) {}
    // After the last pass of a map view: the world rectangle it showed,
    // over which the editor draws its overlays.
    virtual void MapViewDrawn(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/) {}
    // At the clear of each frame: the editor's background toggle is on, so
    // the frame is cleared to white.
    virtual bool IsBackgroundShown() { return false; }
    // The loading screen neither draws nor advances its progress.
    virtual bool IsProgressHidden() { return false; }
};

// The host port in force; never null (the null form until StartEngine
// installs the program's).
HostPort& Host();

}  // namespace tk
