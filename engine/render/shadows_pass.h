#pragma once

// The shadows of a map's doors, pick-ups, wall tiles and lower object
// tiles: dark copies of their pictures laid on the ground, drawn through
// the stencil so that a pixel is darkened by one shadow at most.

#include "engine/render/map_drawing.h"

namespace tk {

// The colour of the shadows of walls and object tiles.
inline constexpr int32_t TileShadowColour = 0x20000000;

}  // namespace tk
