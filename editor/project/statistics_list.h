#pragma once

// The game's statistics as the statistics page edits them. Many records
// keep one entry per statistic in a list parallel to Statistics (entry k
// belongs to statistic k); adding or removing a statistic adds or removes
// that entry in every such list in memory, through one walk, so that no
// list falls out of step with Statistics.

#include <cstdint>
#include <span>

namespace tk {

struct Actor;

// Appends a statistic with a new identifier, empty texts and IdEditable
// set, and a zero entry at its index in every per-statistic list; answers
// its index. extraActors are actors held outside the game's lists (the map
// editor's object records) that are kept in step too.
int32_t AddStatistic(std::span<Actor* const> extraActors = {});

// Removes the statistic and its entry from every per-statistic list: the
// entries behind it move down by one. False, and nothing changed, when the
// index is no statistic's.
bool RemoveStatistic(int32_t index, std::span<Actor* const> extraActors = {});

}  // namespace tk
