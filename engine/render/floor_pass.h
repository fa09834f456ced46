#pragma once

// The floor pass of DrawMap: tile layer 0 drawn cell by cell over the
// visible cells, layer by layer from the top down so that the depth test
// rejects the hidden lower layers; each tile a quad lit at its corners, the
// auto-tile pieces laid over it or in its place, and the tiles of wall sets
// standing upright on their cell's south edge.

#include "engine/model/resource_records.h"
#include "engine/render/map_drawing.h"

#include <cstdint>

namespace tk {

// The tile shown this moment for the tile byte t (mirror bits kept) of a
// tile whose frames run at its duration per frame; t itself when it has no
// frames.
uint8_t FloorTileFrame(const Tile& tile, uint8_t t, int32_t animationTime);

}  // namespace tk
