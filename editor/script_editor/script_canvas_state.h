#pragma once

// The script canvas's view and pointer state, shared by its interaction (hit
// tests, drags, the rubber band, the wheel), its edit commands and its
// painting. The graph itself is the shown NodeCluster of the edited script;
// node positions are box centres in world units, x to the right, y down.

#include <cstdint>

namespace tk {

struct ScriptCanvasState {
    // Set by every history record and by removing a link; the host clears it
    // after loading and reads it before closing.
    bool Changed = false;
    // The node under the pointer (index in the shown cluster), -1 none.
    int32_t HoverNode = -1;
    // 0 while the pointer is on HoverNode's input connector, else -1.
    int32_t HoverInput = -1;
    // The 0-based exit of HoverNode under the pointer, else -1.
    int32_t HoverOutput = -1;
    // The entry of the script's clusters that is shown and edited.
    int32_t ClusterIndex = 0;
    // While false the canvas draws nothing.
    bool PaintEnabled = true;

    // The world point at the centre of the view and the pixels per world unit.
    int32_t ViewX = 0;
    int32_t ViewY = 0;
    float Zoom = 1.0f;
    // Pointer pixels at the last press (moved along while dragging nodes or
    // panning) and at the last move (the paste position).
    float PressX = 0.0f;
    float PressY = 0.0f;
    float MouseX = 0.0f;
    float MouseY = 0.0f;
    // While a link is dragged: the node it would join, -1 none; the exit of
    // that node under the pointer when dragged from an input, 0 when dragged
    // from an exit, -1 none.
    int32_t LinkTargetNode = -1;
    int32_t LinkTargetSlot = -1;
    // The button of the current press: 1 left, 2 right, 4 middle, 0 none.
    int32_t PressButton = 0;
    // A press on a node body not yet followed by a drag.
    bool ClickPending = false;
    // A press began on empty canvas: the band from the press to the pointer.
    bool RubberBand = false;
};

}  // namespace tk
