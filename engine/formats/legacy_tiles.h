#pragma once

// Tiles that a built-in tile set of old maps (before 100340) moved: some went
// to another built-in tile set, two moved inside the same set.

#include "engine/model/game_map.h"

#include <array>
#include <cstdint>

namespace tk {

// Files older than this use the old numbering of the moved tiles.
inline constexpr int32_t MovedTilesVersion = 100340;

// The identifier of the tile set the tiles moved out of (S) and into (T).
inline constexpr UniqueId MovedTilesSource{
    {0x7A, 0x30, 0xAF, 0xBF, 0x9D, 0xC8, 0x29, 0xCE, 0x33, 0xF4, 0x10, 0x0F, 0xCB, 0x61, 0x76, 0x1E}};
inline constexpr UniqueId MovedTilesTarget{
    {0x58, 0xA5, 0x25, 0xE0, 0xB3, 0x1B, 0x6B, 0x51, 0xCB, 0xCC, 0xAD, 0xCC, 0xDE, 0x4D, 0x3D, 0x25}};

// Every cell of the layer that shows tile oldTile of the loaded tile set
// `source` (of the layer's type) shows tile newTile of `target` instead,
// keeping its two mirror bits; the target joins the layer's slots when it
// is not there yet. Nothing changes when either set is not loaded or the
// layer does not use the source. Fails when the target must join a layer
// that already uses 255 tile sets.
void ReplaceLegacyTiles(GameMap& map, int layer, uint8_t oldTile, uint8_t newTile, const UniqueId& source,
                        const UniqueId& target);
void ReplaceLegacyTiles(int32_t mapIndex, int layer, uint8_t oldTile, uint8_t newTile,
                        const std::array<uint8_t, 32>& ids);

// The eight moves of an old map's upper-objects layer, in their order; none
// unless both sets are loaded.
void ReplaceMovedLegacyTiles(GameMap& map);

}  // namespace tk
