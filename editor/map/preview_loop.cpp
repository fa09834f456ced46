/*
 * Runs the game loop inside a dialog's preview box and puts the editor's view back afterwards.
 * RunPreviewLoop saves the shared view state, points the device and the root field at the
 * requested map, and blocks in the loop until QuitRequest ends it. Previews can nest: the running
 * array and PreviewDepth form a stack, and each level restores the view it found. StopPreview is
 * called while a loop runs and marks the box's entry, which reaches an outer loop once the inner
 * ones have returned.
 */
#include "editor/map/preview_loop.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/model/game_map.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/world/game_loop.h"
#include "engine/world/loop_port.h"
#include "engine/world/view_clamp.h"

#include <QDir>

#include <array>

namespace tk {

namespace {

// One running preview: its box and whether it was asked to stop.
struct RunningPreview {
    // Borrowed, not owned: the box must outlive the RunPreviewLoop call that was given it.
    PreviewBox* box = nullptr;
    bool stop = false;
};
// Entries below PreviewDepth are in use, with the innermost preview last.
std::array<RunningPreview, MaxPreviewDepth> running;

}  // namespace

void PreviewLoopGlobals::Reset() { running = {}; }

namespace {

// The root field's camera, which SetViewFieldCamera changes.
struct RootCamera {
    int32_t focusMap = -1;
    int32_t cameraMode = 0;
    float tilt = 0;
    uint8_t sideView = 0;
};

// Map -1 holds the root field as its first field. Null when that map has no fields, so callers
// test before use.
InterfaceField* RootField() {
    std::vector<InterfaceField>& fields = Maps[-1].Fields;
    return fields.empty() ? nullptr : &fields[0];
}

// Everything of the editor's view a preview changes.
struct SavedView {
    gfx::WindowHandle window = 0;
    int32_t shownMap = 0;
    int32_t viewWidth = 0, viewHeight = 0;
    Vector3 origin;
    std::array<int32_t, 3> originRounded{};
    int32_t scrollX = 0, scrollY = 0;
    float zoom = 1;
    MapExtentRecord extent;
    int32_t layer = 0;
    bool sideView = false;
    RootCamera root;

    static SavedView Take() {
        // The values are given by position and must follow the order in which the members are
        // declared.
        SavedView v{PresentParameters.deviceWindow, ShownMap, ScreenWidth, ScreenHeight, ViewOrigin, ViewOriginRounded,
                    MapScrollX, MapScrollY, ViewZoom, MapExtent, EditorLayer, SideView, {}};
        if (const InterfaceField* f = RootField()) v.root = {f->FocusMap, f->CameraMode, f->Tilt, f->SideView};
        return v;
    }
    void Restore() const {
        ShownMap = shownMap;
        ScreenWidth = viewWidth;
        ScreenHeight = viewHeight;
        ViewOrigin = origin;
        ViewOriginRounded = originRounded;
        MapScrollX = scrollX;
        MapScrollY = scrollY;
        ViewZoom = zoom;
        MapExtent = extent;
        EditorLayer = layer;
        SideView = sideView;
        if (InterfaceField* f = RootField()) {
            f->FocusMap = root.focusMap;
            f->CameraMode = root.cameraMode;
            f->Tilt = root.tilt;
            f->SideView = root.sideView;
        }
        ResetDeviceWindow(window);
    }
};

void SetDesignSize(const GameMap& map) {
    if (map.IsInterface) {
        // An interface has no cells to measure, so its size is the configured video size, or 800
        // by 600 where the settings are absent, with depth 0.
        const QString ini = QDir(GameFolder).filePath(QStringLiteral("DATA.INI"));
        MapExtent = {ReadIniInteger(ini, QStringLiteral("Main Menu"), QStringLiteral("Video Width"), 800),
                     ReadIniInteger(ini, QStringLiteral("Main Menu"), QStringLiteral("Video Height"), 600), 0};
        return;
    }
    MapExtent = {(map.UpperX + 1) * 32, (map.UpperY + 1) * 32, (map.UpperZ + 1) * 32};
}

void ShowPreviewMap(PreviewBox& box, const PreviewRequest& request) {
    ResetDeviceWindow(box.Window());
    ShownMap = request.map;
    if (InterfaceField* f = RootField()) f->FocusMap = request.map;
    ViewOrigin = {float(request.x), float(request.y), 0};
    ViewOriginRounded = {request.x, request.y, 0};
    ViewZoom = request.zoom;
    EditorLayer = 0;
    // Checked before Maps is indexed. For a map that does not exist the window, focus, origin and
    // zoom are already switched, while the extent and the camera stay as they were.
    if (!Maps.Contains(request.map)) return;
    const GameMap& map = Maps[request.map];
    if (request.setDesignSize) SetDesignSize(map);
    // A ViewMode of -1 is replaced by 0 for the preview; the map itself is not changed. Interfaces
    // keep the root field's present camera.
    if (!map.IsInterface) SetViewFieldCamera(-1, 0, map.ViewMode == -1 ? 0 : map.ViewMode);
}

}  // namespace

PreviewOutcome RunPreviewLoop(PreviewBox& box, const PreviewRequest& request) {
    // Both refusals come before anything is saved or changed, so the caller's view is untouched
    // and closeDialog is not called.
    if (PreviewDepth >= 1 && running[size_t(PreviewDepth - 1)].box->Window() == box.Window())
        return PreviewOutcome::AlreadyRunning;
    if (PreviewDepth >= MaxPreviewDepth) return PreviewOutcome::TooDeep;
    // Must be taken before ShowPreviewMap overwrites the view. In a nested preview this is the
    // outer preview's view, not the editor's.
    const SavedView saved = SavedView::Take();
    const size_t slot = size_t(PreviewDepth);
    running[slot] = {&box, false};
    PreviewBoxes[slot] = {box.InnerWidth(), box.InnerHeight()};
    ++PreviewDepth;
    ShowPreviewMap(box, request);
    Loop().RefreshActiveMaps(0);
    // Clears any request left from before, which would otherwise end the new loop at once.
    QuitRequest = false;
    // The loop reports its own errors and returns, so the dialog stays usable.
    RunGameLoop();
    --PreviewDepth;
    // The preview this one ran inside goes on unless it was stopped meanwhile.
    QuitRequest = PreviewDepth >= 1 && running[size_t(PreviewDepth - 1)].stop;
    running[slot] = {};
    // The entry is gone by now, so stopping this preview while its dialog closes no longer finds
    // it. The view is still the preview's until Restore below.
    if (request.closeDialog) request.closeDialog();
    saved.Restore();
    // Runs after Restore, so that the maps or the camera are refreshed from the editor's own view.
    if (IsMapPanelKind(PanelKind)) Loop().RefreshActiveMaps(0);
    else UpdateEditorCamera();
    return PreviewOutcome::Ended;
}

bool StopPreview(PreviewBox& box) {
    // Searches from the innermost preview outwards and marks the first entry for this box. False
    // means that the box has no running preview.
    for (int32_t i = PreviewDepth - 1; i >= 0; --i) {
        RunningPreview& preview = running[size_t(i)];
        if (preview.box != &box) continue;
        preview.stop = true;
        // Only the innermost loop is running; an outer one ends when it resumes.
        if (i == PreviewDepth - 1) QuitRequest = true;
        return true;
    }
    return false;
}

}  // namespace tk
