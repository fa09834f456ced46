#pragma once

// What the game-state and saved-game fuzz targets share: the reset of every
// list a state or a save fills, so that one input leaves nothing for the
// next, and the test of records that name no identifier twice.

#include "engine/formats/game_state_file.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/model/globals.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace fuzz {

// The settings (the play flag, the editor's folder) stay as the target set
// them.
inline void ResetGameState() {
    tk::GameDataGlobals::Reset();
    tk::ScriptStateGlobals::Reset();
    tk::SavedPlayingMusic.clear();
    tk::StateUpgraded = false;
}

// Undoes the count of the save a write adds, for a count read from the
// input that can go lower (the lowest Long is written one higher).
inline void UncountSave() {
    if (tk::SaveCount > std::numeric_limits<int32_t>::min()) --tk::SaveCount;
}

// Entries matched by identifier go to the first entry that has it, so a
// list holding one identifier twice does not come back as it was written.
template <typename Records>
bool IdsDistinct(const Records& records) {
    std::vector<std::array<uint8_t, 16>> ids;
    ids.reserve(records.size());
    for (const auto& record : records) ids.push_back(record.Id.bytes);
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

}  // namespace fuzz
