/*
 * Changes tiles in a map's layer grids and then remakes what is derived from them. Each public
 * function turns tile-set numbers into the layer's one-byte slots, writes the cells and hands the
 * changed ones to Refresh. The new slot is settled before the first cell is written, so a refused
 * set leaves the grids as they were. Refreshing starts only after all cells are written, because
 * auto-tiling reads a cell's neighbours.
 */
#include "engine/world/tile_changes.h"

#include "engine/model/game_map.h"
#include "engine/world/collision_grid.h"
#include "engine/world/terraformation.h"

#include <vector>

namespace tk {
namespace {

// The low six bits of a tile byte are the tile number, 0 to 63; the two bits above are kept by
// each write. Byte 0xC5 given tile 7 becomes 0xC7.
constexpr uint8_t TileNumberBits = 0x3F;

struct Cell {
    int32_t x, y, z;
};

bool ValidType(int32_t type) { return type >= 0 && type < TileSetTypeCount; }

// The slot of a tile set, added when missing; false when the layer has no
// room for it (a negative set is no tile, slot 0).
bool SlotFor(GameMap& map, int32_t type, int32_t tileSet, uint8_t& slot) {
    slot = GetMapTileSetSlot(map, type, tileSet, true);
    // Slot 0 means failure only for a real set; for a negative one it is the wanted result.
    return tileSet < 0 || slot != 0;
}

void Refresh(int32_t mapIndex, int32_t type, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        // The pieces come first, since the collision grid reads the auto-tiling results.
        if (type == FloorsAndWalls) TerraformAround(mapIndex, c.x, c.y, c.z);
        RefreshTileCollision(mapIndex, c.x, c.y, c.z, type);
    }
}

// Every cell of the layer whose slot (and, with tile >= 0, tile number)
// matches takes the new slot (and tile number).
std::vector<Cell> Replace(GameMap& map, TileLayer& layer, uint8_t from, int32_t tile, uint8_t to, int32_t newTile) {
    std::vector<Cell> cells;
    const int32_t w = map.UpperX + 1, h = map.UpperY + 1, d = map.UpperZ + 1;
    for (int32_t z = 0; z < d; ++z)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // x runs fastest, then y, then z: on a map of 10 by 8 cells, (3, 2, 1) is 3 + 10 *
                // (2 + 8 * 1) = 103.
                const size_t at = size_t(x) + size_t(w) * (size_t(y) + size_t(h) * size_t(z));
                if (at >= layer.SlotGrid.size() || layer.SlotGrid[at] != from) continue;
                uint8_t& bits = layer.TileGrid[at];
                if (tile >= 0 && (bits & TileNumberBits) != tile) continue;
                layer.SlotGrid[at] = to;
                if (tile >= 0) bits = uint8_t((bits & ~TileNumberBits) | (newTile & TileNumberBits));
                cells.push_back({x, y, z});
            }
    return cells;
}

}  // namespace

void ReplaceTileSet(int32_t mapIndex, int32_t type, int32_t oldSet, int32_t newSet) {
    if (oldSet == newSet || !ValidType(type)) return;
    GameMap& map = Maps[mapIndex];
    const uint8_t from = GetMapTileSetSlot(map, type, oldSet, false);
    uint8_t to = 0;
    // Slot 0 marks empty cells, so going on with it would fill them. It is tested first so that no
    // slot is added for the new set when there is nothing to replace.
    if (from == 0 || !SlotFor(map, type, newSet, to)) return;
    // Tile -1 matches every tile number and leaves the tile bytes alone, so the last argument is
    // not used.
    Refresh(mapIndex, type, Replace(map, map.TileLayers[size_t(type)], from, -1, to, 0));
}

void ReplaceTile(int32_t mapIndex, int32_t type, int32_t oldSet, int32_t oldTile, int32_t newSet, int32_t newTile) {
    // A negative oldTile has to stop here, as Replace would take it for "any tile".
    if ((oldSet == newSet && oldTile == newTile) || !ValidType(type) || oldTile < 0) return;
    GameMap& map = Maps[mapIndex];
    const uint8_t from = GetMapTileSetSlot(map, type, oldSet, false);
    uint8_t to = 0;
    if (from == 0 || !SlotFor(map, type, newSet, to)) return;
    Refresh(mapIndex, type, Replace(map, map.TileLayers[size_t(type)], from, oldTile, to, newTile));
}

void SetTile(int32_t mapIndex, int32_t type, int32_t tileSet, int32_t tile, int32_t x, int32_t y, int32_t layer) {
    if (!ValidType(type)) return;
    GameMap& map = Maps[mapIndex];
    if (x < 0 || y < 0 || layer < 0 || x > map.UpperX || y > map.UpperY || layer > map.UpperZ) return;
    TileLayer& tiles = map.TileLayers[size_t(type)];
    const size_t at = size_t(x) + size_t(map.UpperX + 1) * (size_t(y) + size_t(map.UpperY + 1) * size_t(layer));
    // Checked before SlotFor, which may add the set to the layer: a rejected cell must not use up
    // a slot.
    if (at >= tiles.SlotGrid.size() || at >= tiles.TileGrid.size()) return;
    uint8_t slot = 0;
    if (!SlotFor(map, type, tileSet, slot)) return;
    tiles.SlotGrid[at] = slot;
    tiles.TileGrid[at] = uint8_t((tiles.TileGrid[at] & ~TileNumberBits) | (tile & TileNumberBits));
    Refresh(mapIndex, type, {{x, y, layer}});
}

}  // namespace tk
