/*
 * Reads and writes an item's per-statistic numbers for three grids. A grid row maps through
 * StatisticRows to a statistic's index, and that index addresses the list StatisticValues picks.
 * The lists may be shorter than the statistics: reading takes a missing entry as 0, and only
 * storing makes a list longer.
 */
#include "editor/resources/module/item_statistic_grid.h"

namespace tk {

std::vector<int32_t> StatisticRows(const std::vector<Statistic>& statistics) {
    std::vector<int32_t> rows;
    for (size_t i = 0; i < statistics.size(); ++i)
        if (statistics[i].Relationship.isEmpty()) rows.push_back(static_cast<int32_t>(i));
    return rows;
}

std::vector<int32_t>& StatisticValues(Item& item, ItemStatisticList list) {
    switch (list) {
        case ItemStatisticList::UseCost: return item.UseStatistics;
        case ItemStatisticList::Equipment: return item.EquipStatistics;
        case ItemStatisticList::TargetImpact: break;
    }
    return item.TargetStatistics;
}

int32_t StatisticValue(const std::vector<int32_t>& values, int32_t statistic) {
    return statistic >= 0 && size_t(statistic) < values.size() ? values[size_t(statistic)] : 0;
}

void StoreStatisticValue(std::vector<int32_t>& values, int32_t statistic, int32_t value) {
    if (statistic < 0) return;
    // Storing entry 5 in a list of 3 makes it 6 long, with zeros at 3 and 4.
    if (size_t(statistic) >= values.size()) values.resize(size_t(statistic) + 1, 0);
    values[size_t(statistic)] = value;
}

int32_t TargetStatsModeOf(bool current, bool base) { return (current ? 1 : 0) + (base ? 2 : 0); }

bool StatisticGridUsable(const Item& item, ItemStatisticList list) {
    switch (list) {
        case ItemStatisticList::UseCost: return true;
        case ItemStatisticList::Equipment: return item.EquipmentArea.Index != -1;
        case ItemStatisticList::TargetImpact: break;
    }
    // Either of the two low bits is enough; higher bits of the mode do not count.
    return (item.TargetStatsMode & 3) != 0;
}

// Rows 300 pixels tall in a viewport of 200 scroll up to 100, by pages of 200.
StatisticGridScroll StatisticScrollFor(int32_t innerHeight, int32_t viewportHeight) {
    const int32_t overflow = innerHeight - viewportHeight;
    if (overflow <= 0) return {};
    return {true, overflow, viewportHeight};
}

}  // namespace tk
