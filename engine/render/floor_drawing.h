#pragma once

// The floor layer's auto-tiled pieces, drawn with the texture the map drawer
// bound (the tile's terraformation picture) and coloured at their corners
// from the map's LightGrid. A cell of 32 units has four quarters of 16:
// 0 top left, 1 top right, 2 bottom left, 3 bottom right (top: smaller y).
// A wall set's cells stand upright on their south edge, the upper row of
// quarters above the lower. The colour mask's bits are cleared from every
// corner colour (the view's layer tint; 0 clears nothing).

#include <cstdint>

namespace tk {

// Overlap kinds of DrawFloorTile.
enum FloorOverlap : int32_t {
    OverlapHorizontal = 32,
    OverlapVertical = 64,
    OverlapDiagonal = 96,
    OverlapInnerCorner = 128,
};

// One quarter of cell (x, y, z): the piece byte's bits 4-5 give the piece
// column pair and bits 6-7 the row pair of the 8 x 8 piece grid; the
// picture number (bits 0-3) chose the bound texture.
void DrawLitFloorTile(int32_t mapIndex, int32_t x, int32_t y, int32_t z, int32_t colourMask, int32_t quarter,
                      uint8_t piece, bool wall);

// The piece of a quarter that spreads toward the neighbour (dx, dy), each -1,
// 0 or 1 and not both 0: an edge strip (32, 64), a corner (96) or an inner
// corner (128).
void DrawFloorTile(int32_t mapIndex, int32_t x, int32_t y, int32_t z, int32_t colourMask, int32_t quarter,
                   int32_t overlap, int32_t dx, int32_t dy, bool wall);

}  // namespace tk
