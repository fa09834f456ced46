#pragma once

// The rules of the items panel's three grids of one whole number per
// statistic: which statistics get a row and where it stands, what the
// target impact changes, and how far a grid scrolls.

#include "engine/model/game_state.h"
#include "engine/model/resource_records.h"

#include <cstdint>
#include <vector>

namespace tk {

enum class ItemStatisticList { UseCost, Equipment, TargetImpact };

inline constexpr int32_t StatisticRowSpacing = 20;
// A row's label stands this much lower than its box.
inline constexpr int32_t StatisticLabelDrop = 4;
inline constexpr int32_t StatisticValueLimit = 9999999;

// The statistics shown, in index order: those without relationship text.
// Row n of the grid shows entry n of the answer.
std::vector<int32_t> StatisticRows(const std::vector<Statistic>& statistics);

// The item's list that a grid edits.
std::vector<int32_t>& StatisticValues(Item& item, ItemStatisticList list);
// Entry i of the list; a shorter list counts as 0.
int32_t StatisticValue(const std::vector<int32_t>& values, int32_t statistic);
// Stores entry i, growing a shorter list with zeros.
void StoreStatisticValue(std::vector<int32_t>& values, int32_t statistic, int32_t value);

// Target impact: "Current Value" is bit 0, "Base (Maximum) Value" bit 1.
int32_t TargetStatsModeOf(bool current, bool base);
// The grid is usable when the item can be equipped, or changes some value
// of the target; the use cost always.
bool StatisticGridUsable(const Item& item, ItemStatisticList list);

// How a grid whose rows are innerHeight pixels tall scrolls in a viewport of
// viewportHeight pixels.
struct StatisticGridScroll {
    bool enabled = false;
    int32_t maximum = 0;
    int32_t pageStep = 0;
};
StatisticGridScroll StatisticScrollFor(int32_t innerHeight, int32_t viewportHeight);

}  // namespace tk
