#pragma once

// The pointer in the map view without a drawn view: its map position is set
// as MouseMapPos, which the view's unprojection then leaves as it is.

#include "editor/map/map_mouse_tools.h"
#include "editor/map/map_view_state.h"
#include "platform/gfx/types.h"

#include <cstdint>

namespace tk {

// The pointer moves over the map position with the button held (0 none).
inline void PointerTo(float x, float y, float z, int32_t button = 0) {
    MouseMapPos = {x, y, z};
    MapMouseMove(button, 0, 0, 0);
}

// The pointer comes to the first position, presses, drags to the second
// and lets go.
inline void PointerDrag(gfx::Vector3 from, gfx::Vector3 to, int32_t button = LeftMouseButton) {
    PointerTo(from.x, from.y, from.z);
    MapMouseDown(button, 0, 0, 0);
    PointerTo(to.x, to.y, to.z, button);
    MapMouseUp(button, 0, 0, 0);
}

}  // namespace tk
