#pragma once

// Painting the tile stamp into the edited map: how a new tile replaces what
// a cell held, wall columns with their roofs, the warnings about tiles the
// camera view will not show, and afterwards the auto-tiling, collision and
// lighting of the touched box only. The layer painted is the one of
// TileStampType; the undo record is the caller's.

#include "engine/model/game_map.h"
#include "platform/gfx/types.h"

#include <cstdint>
#include <functional>

namespace tk {

// The tile-set type painted: TileStampType held within 0 to 2.
int32_t PaintedTileType();

// The walls-height slider's range: a value v raises a wall of 11 - v cells.
inline constexpr int32_t MinWallsHeight = 0;
inline constexpr int32_t MaxWallsHeight = 10;
// WallsHeight held within the slider's range.
int32_t WallsHeightValue();

// The palette's tab strip shows the Walls tab (painting then writes walls
// and erasing removes them, not floors).
extern bool WallsTabShown;

// What painting asks of the main window.
struct TilePaintingPort {
    // The checked entry of View > Camera Mode: 0 "Standard 45", 1 "Top",
    // 2 "Front", 3 "3D Perspective"; empty: no view warnings.
    std::function<int32_t()> cameraMode;
};
extern TilePaintingPort TilePainting;

struct TilePaintingGlobals {
    static void Reset();
};

// The status text shown when a cell was left alone because its tile set
// could get no slot in the layer.
inline constexpr char SlotLimitText[] =
    "Some tiles were not painted: this map already uses 255 tile-sets of this type.";

// The smallest box of cells touched; empty while it holds none.
struct CellBox {
    int32_t x1 = 2147483135, y1 = 2147483135, x2 = -2147483135, y2 = -2147483135, z1 = 2147483135, z2 = -2147483135;
    bool Empty() const { return x1 > x2; }
    void Extend(int32_t x, int32_t y, int32_t z);
};

// Cell tests on the edited map's layer of TileStampType; cells outside the
// map hold nothing.
bool IsSlotInUse(const TileLayer& layer, int32_t slot);
bool CellHasWall(int32_t x, int32_t y, int32_t z);
bool CellHasFloor(int32_t x, int32_t y, int32_t z);
// slot * 256 + tile byte of a floor cell inside the map's X and Y range,
// else 0.
int32_t FloorKeyAt(int32_t x, int32_t y, int32_t z);
// The cell takes the floor most common among its four side neighbours;
// on a tie between two floors it copies the cell south of it (or empties
// on the last row).
void FillFromNeighbours(int32_t x, int32_t y, int32_t z);

// Writes the stamp at a map position (units): the block starts at stamp
// cell offset (wrapping), is trim cells smaller than the stamp on each axis,
// and erase paints empty cells. False when a view warning was cancelled
// (nothing changed then).
bool PlaceTiles(const gfx::Vector3& position, int32_t offsetX, int32_t offsetY, int32_t offsetZ, int32_t trimX,
                int32_t trimY, int32_t trimZ, bool erase);

}  // namespace tk
