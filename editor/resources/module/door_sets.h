#pragma once

// The rules of the doors panel without widgets: a door set's three
// pictures are 256 x 256 sheets of 8 x 4 door cells of 32 x 64 pixels,
// and a point of the tile grid selects the cell under it.

#include <cstdint>

namespace tk {

inline constexpr int32_t DoorPictureSize = 256;
inline constexpr int32_t DoorCellWidth = 32;
inline constexpr int32_t DoorCellHeight = 64;
inline constexpr int32_t DoorCellColumns = DoorPictureSize / DoorCellWidth;

// The boxes of a door set's pictures, in the order they are stored.
enum class DoorPicture : int32_t { Full = 0, Affected = 1, Unaffected = 2 };

struct DoorCellCorner {
    int32_t x = 0;
    int32_t y = 0;
};

// The cell under (x, y) of a drawing area of width x height pixels; the
// point is brought inside the area first.
int32_t DoorTileCell(int32_t x, int32_t y, int32_t width = DoorPictureSize, int32_t height = DoorPictureSize);

// The top-left corner of a cell in the grid.
DoorCellCorner DoorTileCellCorner(int32_t cell);

}  // namespace tk
