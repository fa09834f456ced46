#include "engine/model/game_state.h"

#include "engine/base/error.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(TableTest, CellsFollowTheBounds) {
    Table table;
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

TEST(SessionValuesTest, ResetGivesTheStartOfSessionValues) {
    PlayTime = 5;
    SaveCount = 2;
    PlayingMusic = {1};
    MemorizedMusic.resize(1);
    CursorEffect = {3, UniqueIdNone};
    CursorColor = 0;
    FocusedInterface = 4;
    GamePaused = true;
    MusicLocked = 1;
    GameSpeed = 2.0f;
    ResetSessionValues();
    EXPECT_EQ(0, PlayTime);
    EXPECT_EQ(0, SaveCount);
    EXPECT_TRUE(PlayingMusic.empty());
    EXPECT_TRUE(MemorizedMusic.empty());
    EXPECT_EQ(-1, CursorEffect.Index);
    EXPECT_EQ(-1, CursorColor);
    EXPECT_EQ(-1, FocusedInterface);
    EXPECT_FALSE(GamePaused);
    EXPECT_EQ(0, MusicLocked);
    EXPECT_EQ(1.0f, GameSpeed);
}

}  // namespace
}  // namespace tk
