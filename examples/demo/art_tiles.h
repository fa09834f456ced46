#pragma once

// The demo's two tile sets: the ground (grass, path, flowers, water with its
// auto-tile pieces) and the walls.

#include "engine/model/resource_records.h"

namespace tk::demo {

TileSet DrawGroundTiles();
TileSet DrawWallTiles();

}  // namespace tk::demo
