/*
 * Connects the shared map renderer and main loop to the editor: it sizes the view, places the
 * camera from the scroll bars, decides which layers show and draws the overlays after the map. The
 * EditorHooks methods mostly pass on to free functions of the same name, which work on global
 * state such as ShownMap, PanelKind and ActiveWindow. UpdateViewSize comes before the camera,
 * because the camera centres on half the screen size it sets. While MapExportInProgress is set,
 * the camera is left alone and MapViewDrawn adds no overlays.
 */
#include "editor/map/editor_hooks.h"

#include "editor/map/editor_layers.h"
#include "editor/map/editor_overlays.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_scene.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "engine/base/clock.h"
#include "engine/base/globals_group.h"
#include "engine/base/settings.h"
#include "engine/render/direct3d.h"
#include "engine/world/view_clamp.h"

#include <algorithm>
#include <cmath>

namespace tk {

#define TK_EDITOR_HOOK_GLOBALS(X)                  \
    X(ActiveWindow, EditorWindowKind::Other)       \
    X(PreviewDepth, 0)                             \
    X(PreviewBoxes, )                              \
    X(MapExportInProgress, false)

TK_EDITOR_HOOK_GLOBALS(TK_DEFINE_GLOBAL)

void EditorHookGlobals::Reset() { TK_EDITOR_HOOK_GLOBALS(TK_RESET_GLOBAL) }

namespace {

constexpr int32_t GeneralSettingsPanelKind = 26;

int32_t Rounded(double v) { return int32_t(std::nearbyint(v)); }

// The scroll bars of the active window; null when it has none.
ScrollBarPair* ActiveScrollBars() {
    switch (ActiveWindow) {
        case EditorWindowKind::MapPanel:
        case EditorWindowKind::MainWindow: return &MapPanelScrollBars;
        case EditorWindowKind::LocationPicker: return &PickerScrollBars;
        case EditorWindowKind::Other: break;
    }
    return nullptr;
}

// Lower bound first, then upper; the bar takes the value back.
void ClampToBar(int32_t& scroll, ScrollBarState& bar) {
    // If the minimum exceeds the maximum, the maximum wins: a scroll of 50 between 100 and 80 ends
    // at 80. std::clamp would be undefined for such bounds.
    scroll = std::min(std::max(scroll, bar.minimum), bar.maximum);
    bar.value = scroll;
}

// The toggles count just on the map panel. On other panels the answer is fixed: yes, except for
// the preview map.
bool ToggleShown(int32_t map, DisplayToggle toggle) {
    if (map == NodePreviewMapSlot) return false;
    if (PanelKind == MapPanelKind) return IsToggleOn(toggle);
    return map != PreviewMapSlot;
}

}  // namespace

void UpdateViewSize() {
    // Depth 1 reads the first box, and depths beyond MaxPreviewDepth share the last one.
    const BoxSize box = PreviewDepth < 1 ? MapBoxSize : PreviewBoxes[size_t(std::min(PreviewDepth, MaxPreviewDepth) - 1)];
    ScreenWidth = Rounded(box.width);
    ScreenHeight = Rounded(box.height);
    if (ShownMap == EditedMapSlot) UpdateEditorCamera();
}

bool UpdateEditorCamera() {
    const int32_t m = ShownMap;
    const bool panelView = PanelKind == MapPanelKind || PanelKind == InterfacePanelKind ||
                           PanelKind == GeneralSettingsPanelKind;
    // Outside the listed panels the camera is not computed: the preview map gets true with
    // ViewOrigin untouched, other maps false. NodePreviewMapSlot and slot 3 skip this test and are
    // computed on any panel.
    if (m != NodePreviewMapSlot && m != 3 && (m == PreviewMapSlot || !panelView)) return m == PreviewMapSlot;
    if (MapExportInProgress) return true;
    // With no scroll bars for the active window, the scroll position is used unclamped.
    if (ScrollBarPair* bars = ActiveScrollBars()) {
        ClampToBar(MapScrollX, bars->horizontal);
        ClampToBar(MapScrollY, bars->vertical);
    }
    // The scroll position is the centre of the view: 500 with a width of 800 puts the left edge at
    // 100. Dividing by 2.0 keeps the half of an odd width, so 801 gives 99.5.
    const float x = float(MapScrollX - ScreenWidth / 2.0);
    const float vertical = float(MapScrollY - ScreenHeight / 2.0);
    // Side on, the vertical bar runs down the screen while z runs up.
    ViewOrigin = SideView ? Vector3{x, 0, -vertical} : Vector3{x, vertical, 0};
    ViewOriginRounded = {Rounded(ViewOrigin.x), Rounded(ViewOrigin.y), Rounded(ViewOrigin.z)};
    return true;
}

bool IsGridShown() { return ShownMap == EditedMapSlot && IsMapPanelKind(PanelKind) && IsToggleOn(DisplayToggle::Grid); }

bool IsLightingShown(int32_t map) { return ToggleShown(map, DisplayToggle::Light); }

bool IsWeatherShown(int32_t map) { return ToggleShown(map, DisplayToggle::Weather); }

bool IsBackgroundShown() {
    return ShownMap == EditedMapSlot && PanelKind == InterfacePanelKind && IsToggleOn(DisplayToggle::Background);
}

void DrawEditorOverlays(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DrawOverlayPass(CollisionRect{left, top, right, bottom});
}

// The tk:: is needed, since inside the method the plain name would find the method itself and not
// the free function.
bool EditorHooks::IsLightingShown(const ViewIdentity& view) { return tk::IsLightingShown(view.Map); }

bool EditorHooks::IsWeatherShown(const ViewIdentity& view) { return tk::IsWeatherShown(view.Map); }

void EditorHooks::UpdateViewSize(const ViewIdentity&) { tk::UpdateViewSize(); }

void EditorHooks::SetSideView(const ViewIdentity&, int32_t viewMode) { tk::SetSideView(viewMode); }

bool EditorHooks::UpdateEditorCamera(const ViewIdentity&) { return tk::UpdateEditorCamera(); }

int32_t EditorHooks::GetLayerTint(const ViewIdentity&, int32_t x, int32_t y, int32_t z) {
    return tk::GetLayerTint(x, y, z);
}

void EditorHooks::StoreViewMatrices(const ViewIdentity&, const std::array<float, 16>& world,
                                    const std::array<float, 16>& viewMatrix,
                                    const std::array<float, 16>& projection) {
    Picking.world.m = world;
    Picking.view.m = viewMatrix;
    Picking.projection.m = projection;
    Picking.valid = true;
}

void EditorHooks::MapViewDrawn(const ViewIdentity&, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!MapExportInProgress) DrawOverlays(left, top, right, bottom);
}

bool EditorHooks::IsBackgroundShown(const ViewIdentity&) { return tk::IsBackgroundShown(); }

bool EditorHooks::IsProgressHidden(const ViewIdentity&) { return false; }

void EditorHooks::DrawOverlays(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DrawEditorOverlays(left, top, right, bottom);
}

void EditorLoopHooks::Sleep(int32_t milliseconds) {
    const int32_t rate = loop_.PacingRate();
    if (!PlayingFlag && rate > 0) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32.
        const int64_t since = int64_t(uint32_t(TickCount()) - uint32_t(lastWake_));
        // Sleeps for what is left of the frame: a rate of 60 gives 16 ms, so after 5 ms of work 11
        // remain. A late frame still sleeps the requested time, which must not exceed 1000 here
        // because it is the lower bound.
        milliseconds = int32_t(std::clamp<int64_t>(1000 / rate - since, milliseconds, 1000));
    }
    loop_.Sleep(milliseconds);
    // Taken after the sleep, and also during play, so the next call measures just the work done
    // since waking.
    lastWake_ = TickCount();
}

bool EditorLoopHooks::MeasureWhileNotPlaying() { return UpdatePreviewScene(); }

}  // namespace tk
