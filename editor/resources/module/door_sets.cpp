/*
 * Turns a point of the door sheet into a cell number counted along the rows, and back into a
 * corner: (70, 130) gives cell 18, whose corner is (64, 128).
 */
#include "editor/resources/module/door_sets.h"

#include <algorithm>

namespace tk {

int32_t DoorTileCell(int32_t x, int32_t y, int32_t width, int32_t height) {
    x = std::clamp(x, 0, std::max(width - 1, 0));
    y = std::clamp(y, 0, std::max(height - 1, 0));
    return x / DoorCellWidth + (y / DoorCellHeight) * DoorCellColumns;
}

DoorCellCorner DoorTileCellCorner(int32_t cell) {
    return {(cell % DoorCellColumns) * DoorCellWidth, (cell / DoorCellColumns) * DoorCellHeight};
}

}  // namespace tk
