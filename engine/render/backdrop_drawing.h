#pragma once

// What a map shows behind itself and in front of itself in one view: the
// background gradient, and its image layers, each an effect tiled over the
// view that scrolls with its own clock and with the camera.

#include "engine/render/view_transform.h"

#include <array>
#include <cstdint>

namespace tk {

enum BackdropLayers : int32_t { BackdropBackground = 0, BackdropForeground = 1 };

// Draws the map's background (with its gradient, unless the map is an
// interface or both colours are opaque black) or its foreground into the
// view's screen rectangle, with the depth test off. Each layer's clock grows
// by the frame's time unless the game is paused or the frame has already
// drawn the map (DrawingAdvances). camera is the view's
// camera target rounded to whole units. The caller has set the screen
// vertex format.
void DrawMapBackdrop(int32_t mapIndex, int32_t which, int32_t x, int32_t y, int32_t width, int32_t height,
                     const ViewTransform& view, const std::array<int32_t, 3>& camera);

}  // namespace tk
