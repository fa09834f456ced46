#pragma once

// The editor layer and the side view: the layer of 32-unit cells the editor
// works on (heights along z, or rows along y counted from the bottom in side
// view), moved by the map panel, the menu and the location picker, and the
// fading of the neighbouring layers the renderer asks per cell.

#include <cstdint>

namespace tk {

// EditorLayer.
int32_t GetEditorLayer();
// SideView.
bool IsSideView();
// A view's camera took a view mode: only mode 2 is the side view.
void SetSideView(int32_t viewMode);
// Adds a signed step and keeps the layer between 0 and the highest layer of
// the current axis (the upper bound last, so a flat axis leaves -1).
void MoveEditorLayer(int32_t step);

// The colour bits to clear from the cell (colour And Not mask): 0 keeps the
// colour, -1 hides the cell. Neighbour layers within 4 keep one channel and
// fade with distance, farther ones vanish; only while layers are visualised.
int32_t GetLayerTint(int32_t x, int32_t y, int32_t z);
// Whether layers are visualised now: in the location picker over any panel
// but the map panel, or in the map panel's own view with "layers" pressed.
bool LayersVisualised();

}  // namespace tk
