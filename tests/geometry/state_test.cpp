#include "test_grid.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

namespace {

// The column that a fill of x 16..31 lands in tells the cell size.
int32_t CellSizeSeen() {
    TestGrid grid(4, 1, 1);
    calvix::PaintArrayRect(grid.view(), {16, 0, 32, 1, 0, 0}, 0, 1);
    if (grid.at(0, 0) != 0) return 32;
    for (int32_t x = 1; x < 4; ++x)
        if (grid.at(x, 0) != 0) return 16 / x;
    return 0;
}

// Whether a closed ceiling stops a segment reaching 104 units over a map 64 high.
bool CeilingStopsAt104() {
    TestGrid grid(4, 4, 2);
    calvix::MapHead head;
    head.UpperX = 3;
    head.UpperY = 3;
    head.UpperZ = 1;
    head.CollisionGrid = grid.view();
    head.Boundaries[5] = 1;
    return calvix::IntersectArrayLine(head, {10, 10, 20, 10}, 64, 40) == -1;
}

class MathInitTest : public testing::Test {
protected:
    void TearDown() override { calvix::MathInit(32, 256); }
};

TEST_F(MathInitTest, SetsCellSizeAndHeightLimit) {
    calvix::MathInit(16, 100);
    EXPECT_EQ(CellSizeSeen(), 16);
    EXPECT_TRUE(CeilingStopsAt104());
    calvix::MathInit(8, 300);
    EXPECT_EQ(CellSizeSeen(), 8);
    EXPECT_FALSE(CeilingStopsAt104());
}

TEST_F(MathInitTest, RefusesCellSizesThatDoNotDivide32) {
    for (int32_t refused : {0, 12, -16, 64, 33}) {
        calvix::MathInit(16, 100);
        calvix::MathInit(refused, 300);
        EXPECT_EQ(CellSizeSeen(), 16) << refused;
        // The height limit is not part of the refusal.
        EXPECT_FALSE(CeilingStopsAt104()) << refused;
        calvix::MathInit(refused, 100);
        EXPECT_TRUE(CeilingStopsAt104()) << refused;
    }
}

}  // namespace
