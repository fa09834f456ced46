/*
 * Checks the cell count computed from a map's three upper bounds, including empty and huge maps.
 */
#include "engine/model/game_map.h"

#include <gtest/gtest.h>

#include <limits>

namespace tk {
namespace {

TEST(MapCellCountTest, CountsCellsAndSaturatesPastWhatAFileCanHold) {
    struct Case {
        int32_t x, y, z;
        int64_t cells;
    };
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    // Bounds are inclusive, so -1 means no cells and 0 means one. Two axes at most give 2^62,
    // which fits; a third axis of two cells makes 2^63, one past the int64_t maximum, so the count
    // stops there.
    for (const Case& c : {Case{1, 2, 3, 2 * 3 * 4}, Case{-1, 5, 5, 0}, Case{5, 5, -1, 0}, Case{0, 0, 0, 1},
                          Case{most, most, 0, (int64_t(most) + 1) * (int64_t(most) + 1)},
                          Case{most, most, 1, std::numeric_limits<int64_t>::max()},
                          Case{most, most, most, std::numeric_limits<int64_t>::max()}}) {
        GameMap map;
        map.UpperX = c.x, map.UpperY = c.y, map.UpperZ = c.z;
        EXPECT_EQ(MapCellCount(map), c.cells) << c.x << " " << c.y << " " << c.z;
    }
}

}  // namespace
}  // namespace tk
