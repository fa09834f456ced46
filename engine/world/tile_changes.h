#pragma once

// Changing a map's tiles while it is played: each changed cell has its
// floor auto-tiling (floors and walls only) and its collision made again.
// A tile set the layer has no room for (255 slots) is refused once with the
// box and changes nothing.

#include <cstdint>

namespace tk {

// Every cell of the tile-set type showing the old set shows the new one.
void ReplaceTileSet(int32_t mapIndex, int32_t type, int32_t oldSet, int32_t newSet);
// Every cell showing tile oldTile of oldSet shows newTile of newSet; the
// cell's two mirror bits stay.
void ReplaceTile(int32_t mapIndex, int32_t type, int32_t oldSet, int32_t oldTile, int32_t newSet, int32_t newTile);
// The cell (x, y, layer) of the type shows the tile of the set (a negative
// set clears it); its mirror bits stay.
void SetTile(int32_t mapIndex, int32_t type, int32_t tileSet, int32_t tile, int32_t x, int32_t y, int32_t layer);

}  // namespace tk
