#pragma once

// The Zone and Blocking tools in the map view: a box dragged with the mouse
// and let go opens the zone with exactly that box (a click: the topmost
// zone under the pointer) or makes a new zone with a fresh Scripting ID and
// default triggers; for blocking boxes it adds the box unless an identical
// one is there. The right button selects the box under the pointer and
// opens the Edit menu. Boxes are stored flat across the view.

#include <cstdint>

namespace tk {

// The index of the last zone (zones true) or blocking box of the edited
// map whose box DragBoxEquals the DragBox, else the last that overlaps it;
// -1 none. Where boxes overlap, the one added last wins.
int32_t BoxEqualToDrag(bool zones);
int32_t BoxOverlappingDrag(bool zones);

// Fills the box entries of DragTools (boxPreview, boxHover, boxRelease).
void InstallBoxTools();

}  // namespace tk
