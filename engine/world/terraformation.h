#pragma once

// The auto-tiling of a map's floor layer and its ground heights: for each
// cell of tile layer 0 the four corner pieces laid where it meets other
// tiles (TileLayer.AutoTilePieces), and for the whole map the liquid levels
// and the height of the ground at every cell corner (GameMap.HeightGrid).
// Nothing here draws; the floor pass and the collision grid read the
// results.

#include "engine/model/game_map.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tk {

// The floor of a place with no ground under it (bits FF7FFFFD): lower than
// any height a map can hold. Compare with HasFloor, never compute with it.
inline constexpr float NoFloorHeight = std::bit_cast<float>(0xFF7FFFFDu);
inline constexpr bool HasFloor(float height) { return height > NoFloorHeight; }

// Corners of a cell, in the order of its four piece bytes.
enum CellCorner : int { CornerNorthWest = 0, CornerNorthEast = 1, CornerSouthWest = 2, CornerSouthEast = 3 };

// The four piece bytes of a cell lie together: cell (x, y, z) of the tile
// grids, then the corner.
inline size_t AutoTilePieceIndex(const GameMap& map, int32_t x, int32_t y, int32_t z, int corner) {
    const size_t columns = size_t(map.UpperX) + 1, rows = size_t(map.UpperY) + 1;
    return ((size_t(z) * rows + size_t(y)) * columns + size_t(x)) * 4 + size_t(corner);
}

// The ground height at grid point (x, y), the north-west corner of cell
// (x, y): x 0..UpperX + 1, y 0..UpperY + 1; NoFloorHeight outside those
// points. A map not terraformed (its grid of another size) is flat: 0.
float TerrainHeightAt(const GameMap& map, int32_t x, int32_t y);

// The liquid level of each column of cells of layer 0, x fastest: 0 dry, -1
// the outer ring of a liquid area, -2 ... further in.
std::vector<int32_t> LiquidLevels(const GameMap& map);

// Recomputes the four piece bytes of one cell of tile layer 0 from its eight
// neighbours; an empty cell keeps the bytes it held.
void TerraformCell(int32_t mapIndex, int32_t x, int32_t y, int32_t z);
// TerraformCell for the cells of the map from (x - 1, y - 1, z - 1) to
// (x + 1, y + 1, z + 1), z varying fastest; the heights stay.
void TerraformAround(int32_t mapIndex, int32_t x, int32_t y, int32_t z);
// Every cell of the map (-1: of every map) anew, or only those of layer 0,
// then its liquid levels and ground heights.
void TerraformMap(int32_t mapIndex, bool groundLayerOnly);

}  // namespace tk
