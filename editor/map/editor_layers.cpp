/*
 * Turns a cell's distance from the working layer into a mask of colour bits to clear, and keeps
 * that layer within the map's extent. SideView picks the axis that both the bound and the tint
 * count along. SetSideView leaves EditorLayer as it is; the next move brings it into the new
 * axis's range.
 */
#include "editor/map/editor_layers.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"

#include <algorithm>

namespace tk {

namespace {

constexpr int32_t CellSize = 32;
constexpr int32_t FadedLayers = 4;
constexpr uint32_t RedChannel = 0x00FF0000u;
constexpr uint32_t GreenChannel = 0x0000FF00u;
constexpr uint32_t AlphaStep = 0x20000000u;

int32_t HighestLayer() { return (SideView ? MapExtent.height : MapExtent.depth) / CellSize - 1; }

// Not (alpha Or channel): the channel kept, the alpha lowered by distance.
int32_t FadeMask(int32_t distance, uint32_t keptChannel) {
    // Distance 1 gives 3 * 0x20000000, so the cell may keep alpha bits 0x60; distance 4 gives 0
    // and keeps none.
    const uint32_t alpha = uint32_t(FadedLayers - distance) * AlphaStep;
    return int32_t(~(alpha | keptChannel));
}

}  // namespace

int32_t GetEditorLayer() { return EditorLayer; }

bool IsSideView() { return SideView; }

void SetSideView(int32_t viewMode) { SideView = viewMode == 2; }

void MoveEditorLayer(int32_t step) {
    EditorLayer = std::max(EditorLayer + step, 0);
    EditorLayer = std::min(EditorLayer, HighestLayer());
}

bool LayersVisualised() {
    if (ActiveWindow == EditorWindowKind::LocationPicker && PanelKind != MapPanelKind) return true;
    return ShownMap == EditedMapSlot && PanelKind == MapPanelKind && IsToggleOn(DisplayToggle::Layers);
}

int32_t GetLayerTint(int32_t, int32_t y, int32_t z) {
    if (!LayersVisualised()) return 0;
    // Rows count down from the top but layers up from the bottom: with a height of 320, row 9 is
    // layer 0.
    const int32_t layer = SideView ? MapExtent.height / CellSize - 1 - y : z;
    const int32_t d = layer - EditorLayer;
    if (d == 0) return 0;
    if (d > FadedLayers || d < -FadedLayers) return -1;
    // Above keeps green and below red; side view swaps them.
    const bool above = d > 0;
    const uint32_t kept = above != SideView ? GreenChannel : RedChannel;
    return FadeMask(above ? d : -d, kept);
}

}  // namespace tk
