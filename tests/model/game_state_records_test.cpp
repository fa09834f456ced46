/*
 * Checks that a table's three bounds are inclusive upper indices counted from zero, which together
 * fix the number of cells and the place of a cell in the flat list. A refused resize has to leave
 * bounds and contents as they were, so one filled table is carried through the whole list of bad
 * bounds.
 */
#include "engine/model/game_state.h"

#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace tk {
namespace {

TEST(TableTest, CellsFollowTheBounds) {
    Table table;
    // Bounds 1, 0 and 2 give (1 + 1) * (0 + 1) * (2 + 1) = 6 cells, and cell (1, 0, 0) lies 1 * 1
    // * 3 = 3 places in.
    table.Resize(1, 0, 2);
    EXPECT_EQ(6, table.CellCount());
    table.Cell(1, 0, 0) = Variant(int32_t(7));
    // The first index outermost, the third innermost.
    EXPECT_EQ(Variant(int32_t(7)), table.Cells[3]);
    EXPECT_THROW(table.Cell(0, 1, 0), Error);
    EXPECT_THROW(table.Cell(-1, 0, 0), Error);

    // A negative bound leaves the table without cells.
    table.Resize(2, -1, 3);
    EXPECT_EQ(0, table.CellCount());
    EXPECT_TRUE(table.Cells.empty());
}

TEST(TableTest, BoundsBeyondTheCeilingFailAndLeaveTheTable) {
    Table table;
    table.Resize(1, 1, 0);
    table.Cell(1, 1, 0) = Variant(int32_t(9));
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    const struct {
        const char* what;
        int32_t x, y, z;
    } cases[] = {
        {"one cell past the ceiling", int32_t(Table::MaxCells), 0, 0},
        {"huge bounds", 99999, 99999, 0},
        {"each bound allowed alone", 4095, 4095, 1},
        {"a product past int64", most, most, most},
    };
    for (const auto& c : cases) {
        try {
            table.Resize(c.x, c.y, c.z);
            ADD_FAILURE() << c.what;
        } catch (const Error& error) {
            EXPECT_EQ(error.number, -1) << c.what;
            EXPECT_TRUE(error.text.contains(u"more than 16777216 cells")) << c.what;
        }
        EXPECT_EQ(table.Bounds, (std::array<int32_t, 3>{1, 1, 0})) << c.what;
        ASSERT_EQ(table.Cells.size(), 4u) << c.what;
        EXPECT_EQ(table.Cell(1, 1, 0), Variant(int32_t(9))) << c.what;

        // Bounds set directly are counted without overflow too.
        Table direct;
        direct.Bounds = {c.x, c.y, c.z};
        EXPECT_THROW(direct.CellCount(), Error) << c.what;
    }
    Table largest;
    // The ceiling itself is allowed: (4194303 + 1) * 2 * 2 is exactly 16777216.
    largest.Bounds = {int32_t(Table::MaxCells / 4 - 1), 1, 1};
    EXPECT_EQ(largest.CellCount(), Table::MaxCells);
}

}  // namespace
}  // namespace tk
