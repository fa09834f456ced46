#pragma once

// The editor's answers to the engine's questions about the views it shows:
// the view's size from the panel's or the running preview's box, the camera
// from the scroll bars, the display toggles, the layers, the picking
// matrices and the overlays; and the game loop's pacing and time outside
// play around the engine's own loop.

#include "editor/map/map_view_state.h"
#include "engine/world/editor_views.h"
#include "engine/world/loop_port.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tk {

// The application's active window, as far as the hooks tell windows apart:
// the map panel (frmMiniMap) or the main window both use the map panel's
// scroll bars, the location picker its own.
enum class EditorWindowKind : int32_t { Other, MapPanel, MainWindow, LocationPicker };
extern EditorWindowKind ActiveWindow;

// The boxes of the running previews, the innermost at PreviewDepth - 1
// (depth 0: no preview runs).
inline constexpr int32_t MaxPreviewDepth = 5;
extern int32_t PreviewDepth;
extern std::array<BoxSize, MaxPreviewDepth> PreviewBoxes;

// Set while Map > Export renders the map into image files: the camera is
// the exporter's and no overlays are drawn.
extern bool MapExportInProgress;

struct EditorHookGlobals {
    static void Reset();
};

// The size of the view being drawn (ScreenWidth and ScreenHeight) from the
// top box (the panel's when no preview runs); the map panel's view then
// takes its camera.
void UpdateViewSize();
// Places the camera from MapScrollX and MapScrollY (clamped to the active
// window's scroll bars, which take the clamped values back); false leaves
// the engine to keep the view inside the map itself.
bool UpdateEditorCamera();
// The 32-unit grid: only the map or interface panel's own view, with
// "grid" pressed.
bool IsGridShown();
// The lighting and weather toggles for a map's view: the script-node
// preview never, the map panel's views by the toggle, other panels' object
// preview never and every other view always.
bool IsLightingShown(int32_t map);
bool IsWeatherShown(int32_t map);
// The white background: only the interface panel's own view, with "bg".
bool IsBackgroundShown();
// The overlay pass over the drawn area in map units.
void DrawEditorOverlays(int32_t left, int32_t top, int32_t right, int32_t bottom);

// The views port of the editor.
class EditorHooks : public EditorViews {
public:
    bool IsLightingShown(const ViewIdentity& view) override;
    bool IsWeatherShown(const ViewIdentity& view) override;
    void UpdateViewSize(const ViewIdentity& view) override;
    void SetSideView(const ViewIdentity& view, int32_t viewMode) override;
    bool UpdateEditorCamera(const ViewIdentity& view) override;
    int32_t GetLayerTint(const ViewIdentity& view, int32_t x, int32_t y, int32_t z) override;
    void StoreViewMatrices(const ViewIdentity& view, const std::array<float, 16>& world,
                           const std::array<float, 16>& viewMatrix,
                           const std::array<float, 16>& projection) override;
    // The overlays, unless the map is being exported.
    void MapViewDrawn(const ViewIdentity& view, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    bool IsBackgroundShown(const ViewIdentity& view) override;
    bool IsProgressHidden(const ViewIdentity& view) override;

protected:
    virtual void DrawOverlays(int32_t left, int32_t top, int32_t right, int32_t bottom);
};

// The game loop's port of the wrapped provider, but time is measured
// outside play as the preview scene answers, which also rebuilds the
// preview map each pass.
class EditorLoopHooks final : public LoopPort {
public:
    explicit EditorLoopHooks(LoopPort& loop) : loop_(loop) {}

    // Outside play a pass takes at least a frame of the display's refresh,
    // so an open preview does not spin.
    void Sleep(int32_t milliseconds) override;
    bool DeviceExists() override { return loop_.DeviceExists(); }
    int32_t TestCooperativeLevel() override { return loop_.TestCooperativeLevel(); }
    bool ResetDevice() override { return loop_.ResetDevice(); }
    bool Windowed() override { return loop_.Windowed(); }
    int32_t DisplayWidth() override { return loop_.DisplayWidth(); }
    int32_t DisplayHeight() override { return loop_.DisplayHeight(); }
    void SetDisplaySize(int32_t width, int32_t height) override { loop_.SetDisplaySize(width, height); }
    int32_t DesktopWidth() override { return loop_.DesktopWidth(); }
    int32_t DesktopHeight() override { return loop_.DesktopHeight(); }
    bool ClientArea(int32_t& width, int32_t& height, bool& minimised) override {
        return loop_.ClientArea(width, height, minimised);
    }
    bool OtherWindowInForeground() override { return loop_.OtherWindowInForeground(); }
    bool FullscreenChangeAllowed() override { return loop_.FullscreenChangeAllowed(); }
    void PrepareDisplayMode(bool fullScreen) override { loop_.PrepareDisplayMode(fullScreen); }
    void ApplyWindowMode() override { loop_.ApplyWindowMode(); }
    int32_t PacingRate() override { return loop_.PacingRate(); }
    void UpdateFrameRate() override { loop_.UpdateFrameRate(); }
    void DrawFrame() override { loop_.DrawFrame(); }
    void RefreshActiveMaps(int32_t scope) override { loop_.RefreshActiveMaps(scope); }
    bool MeasureWhileNotPlaying() override;
    void StartAudio() override { loop_.StartAudio(); }
    void UpdateAudio(int32_t milliseconds) override { loop_.UpdateAudio(milliseconds); }
    void PauseAudio() override { loop_.PauseAudio(); }
    bool MusicOver() override { return loop_.MusicOver(); }

private:
    LoopPort& loop_;
    int32_t lastWake_ = 0;
};

}  // namespace tk
