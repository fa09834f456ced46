/*
 * Checks the rules behind an item's statistic grids without any widget: which statistics get a
 * row, which list of the item a grid edits, when a grid can be used and how far it scrolls. A row
 * carries a statistic's index, and that index is the position read or stored in the list. The
 * tests work on local items and need no project.
 */
#include "editor/resources/module/item_statistic_grid.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(ItemStatisticGrid, StatisticsWithARelationshipGetNoRow) {
    std::vector<Statistic> statistics(4);
    statistics[1].Relationship = QStringLiteral("HP * 2");
    // A single blank is enough to count as a relationship, as the text is not trimmed, so
    // statistic 3 loses its row like statistic 1.
    statistics[3].Relationship = QStringLiteral(" ");
    EXPECT_EQ(StatisticRows(statistics), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(StatisticRows({}).empty());
}

TEST(ItemStatisticGrid, EachGridEditsItsOwnListAndShortListsCountAsZero) {
    Item item;
    // Storing at index 2 of an empty list first fills the places 0 and 1 with zeros. Reading past
    // the end gives 0 and does not grow the list.
    StoreStatisticValue(StatisticValues(item, ItemStatisticList::UseCost), 2, -20);
    StoreStatisticValue(StatisticValues(item, ItemStatisticList::Equipment), 0, 7);
    StoreStatisticValue(StatisticValues(item, ItemStatisticList::TargetImpact), 1, 9);
    EXPECT_EQ(item.UseStatistics, (std::vector<int32_t>{0, 0, -20}));
    EXPECT_EQ(item.EquipStatistics, (std::vector<int32_t>{7}));
    EXPECT_EQ(item.TargetStatistics, (std::vector<int32_t>{0, 9}));
    EXPECT_EQ(StatisticValue(item.EquipStatistics, 1), 0);
    EXPECT_EQ(StatisticValue(item.EquipStatistics, -1), 0);
    // A negative index is ignored, and the list stays as it was.
    StoreStatisticValue(item.EquipStatistics, -1, 5);
    EXPECT_EQ(item.EquipStatistics, (std::vector<int32_t>{7}));
}

TEST(ItemStatisticGrid, GridsAreUsableAsTheItemAllows) {
    Item item;
    item.EquipmentArea.Index = -1;
    item.TargetStatsMode = 0;
    EXPECT_TRUE(StatisticGridUsable(item, ItemStatisticList::UseCost));
    EXPECT_FALSE(StatisticGridUsable(item, ItemStatisticList::Equipment));
    EXPECT_FALSE(StatisticGridUsable(item, ItemStatisticList::TargetImpact));
    // Of the two negative indexes -1 blocks the equipment grid and -2 does not, so a test for
    // below zero would be wrong.
    item.EquipmentArea.Index = -2;
    EXPECT_TRUE(StatisticGridUsable(item, ItemStatisticList::Equipment));
    for (const auto& [current, base, mode] : std::vector<std::tuple<bool, bool, int32_t>>{
             {false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}}) {
        // The mode is a sum: 1 for current plus 2 for base.
        item.TargetStatsMode = TargetStatsModeOf(current, base);
        EXPECT_EQ(item.TargetStatsMode, mode);
        EXPECT_EQ(StatisticGridUsable(item, ItemStatisticList::TargetImpact), mode != 0);
    }
    // Modes outside 1 to 3 leave the grid unusable, not just mode 0.
    item.TargetStatsMode = 4;
    EXPECT_FALSE(StatisticGridUsable(item, ItemStatisticList::TargetImpact));
}

TEST(ItemStatisticGrid, AGridScrollsOnlyByWhatOverflows) {
    const StatisticGridScroll fits = StatisticScrollFor(60, 60);
    EXPECT_FALSE(fits.enabled);
    // The range is the overflow, 100 - 61 = 39, and a page is the visible height.
    const StatisticGridScroll over = StatisticScrollFor(100, 61);
    EXPECT_TRUE(over.enabled);
    EXPECT_EQ(over.maximum, 39);
    EXPECT_EQ(over.pageStep, 61);
    EXPECT_FALSE(StatisticScrollFor(0, 40).enabled);
}

}  // namespace
}  // namespace tk
