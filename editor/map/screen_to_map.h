#pragma once

// The mouse in the editor's map view turned into a position on the map or
// interface shown there, snapped to a grid or to where the tool places.

#include "platform/gfx/types.h"

#include <cstdint>

namespace tk {

// The mouse at pixel (x, y) of the view: on an interface the pixel plus the
// camera; on a map the point where the mouse's ray through the last drawn
// view's matrices meets the editor layer's plane. Step 0 snaps it for the
// current tool; another step snaps x and y down to the grid through offset
// and z down to the grid alone.
gfx::Vector3 ScreenToMap(int32_t x, int32_t y, int32_t step, int32_t offset);

// The position held inside the edited map and snapped for an object kind
// or tool number (-1 the current MapTool); error -1 "No position for this
// mode." for one outside 0 to 14.
gfx::Vector3 SnapToolPosition(gfx::Vector3 position, int32_t kind = -1);

}  // namespace tk
