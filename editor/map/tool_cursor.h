#pragma once

// Placing the tool cursor, the translucent box that shows where the tool
// would act: sized and coloured after a tool, or snapped to a caller's grid
// with the caller's size and colours.

#include "platform/gfx/types.h"

#include <cstdint>

namespace tk {

// The box at the position (shifted for the tool) with the tool's size and
// colours: tool -1 is MapTool; width and height (only both together) and
// depth other than -1 replace the tool's. A box never stands both along y
// and along z: the extent across the view goes. With setLayer the editor
// layer moves to the position's layer, held inside the map. For the
// dimension tool, invert (the right button held) swaps its colours.
void SetToolCursor(const gfx::Vector3& position, int32_t width = -1, int32_t height = -1, int32_t depth = -1,
                   int32_t tool = -1, bool setLayer = false, bool invert = false);

// The box's x and y snapped down onto the grid of step that passes through
// offset (step 0 leaves them), z kept; the size from the arguments, the
// depth and the colours too unless -1.
void SetGridCursor(float x, float y, int32_t step, int32_t offset, int32_t width, int32_t height, int32_t depth = -1,
                   int32_t fill = -1, int32_t border = -1);

}  // namespace tk
