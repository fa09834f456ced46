#pragma once

// What the map drawer sets for the drawers of one view, and the device they
// draw with.

#include "platform/gfx/device.h"

#include <cstdint>

namespace tk {

// RenderDevice; raises when there is none to draw with.
gfx::Device& DrawingDevice();

// The two colours modulated; white (-1) modulates nothing, so the other
// colour comes through exactly.
int32_t TintColor(int32_t a, int32_t b);

// The drawing zoom of map views: 1 in the player and the test-play engine,
// the editor's zoom in its map view. Projected effect quads and the shader
// light positions are scaled by it.
extern float ViewZoom;
// Set only while the editor draws pickable objects in flat picking colours:
// additive effect frames then leave the blend state alone.
extern bool PickingMode;

}  // namespace tk
