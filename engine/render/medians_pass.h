#pragma once

// The object tile layers of a map (lower objects, then upper objects), cell
// by cell from the highest height layer down: sheet tiles in their five
// shapes, tiles standing as a picture of their own, and model tiles. Also
// the small reads of a map's grids that the object and shadow passes share.

#include "engine/model/game_map.h"
#include "engine/model/resource_records.h"
#include "engine/render/map_drawing.h"

#include <cstdint>

namespace tk {

// The light at grid point (i, j, k); white (no light) where the map has no
// such point or its grid is not made.
int32_t MapGridColour(const GameMap& map, int32_t i, int32_t j, int32_t k);

// One cell of a tile layer: the 1-based slot, the tile set (null for an
// empty cell or a slot without a loaded set) and the tile byte.
struct LayerCell {
    int32_t slot = 0;
    const TileSet* set = nullptr;
    uint8_t tile = 0;
};
LayerCell ReadLayerCell(const GameMap& map, int32_t layer, int32_t x, int32_t y, int32_t z);

// The tile byte shown at the map's time: an animated tile's frame at
// `time`, keeping the mirror bits.
uint8_t AnimatedTile(const TileSet& set, uint8_t tile, int32_t time);

// The view field's side view; false without a field.
bool ViewIsSideView(const MapView& view);

}  // namespace tk
