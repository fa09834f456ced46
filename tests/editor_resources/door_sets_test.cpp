// The doors panel's tile grid: the cell under a point, the point brought
// inside the drawing area first, and each cell's corner.

#include "editor/resources/module/door_sets.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(DoorSetsTest, ThePointSelectsTheCellUnderItInsideTheArea) {
    struct Case {
        int32_t x, y, cell;
    };
    const Case cases[] = {
        {10, 10, 0},    {31, 63, 0},    {32, 0, 1},     {0, 64, 8},    {255, 255, 31}, {224, 192, 31},
        {223, 191, 22}, {300, 200, 31}, {256, 0, 7},    {-5, -5, 0},   {-1, 300, 24},  {100, 130, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(DoorTileCell(c.x, c.y), c.cell);
    }
    // A smaller area: its last pixel is the limit, not the sheet's.
    EXPECT_EQ(DoorTileCell(500, 500, 100, 100), 3 + 8);
}

TEST(DoorSetsTest, EachCellHasItsCornerAndItsCornerSelectsIt) {
    EXPECT_EQ(DoorTileCellCorner(0).x, 0);
    EXPECT_EQ(DoorTileCellCorner(9).x, 32);
    EXPECT_EQ(DoorTileCellCorner(9).y, 64);
    EXPECT_EQ(DoorTileCellCorner(31).x, 224);
    EXPECT_EQ(DoorTileCellCorner(31).y, 192);
    for (int32_t cell = 0; cell < 32; ++cell) {
        const DoorCellCorner corner = DoorTileCellCorner(cell);
        EXPECT_EQ(DoorTileCell(corner.x, corner.y), cell);
        EXPECT_EQ(DoorTileCell(corner.x + 31, corner.y + 63), cell);
    }
}

}  // namespace
}  // namespace tk
