#pragma once

// What the game-state and saved-game fuzz targets share: the reset of every
// list a state or a save fills, so that one input leaves nothing for the
// next, and the test of records that name no identifier twice.

#include "engine/formats/game_state_upgrades.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace fuzz {

inline void ResetGameState() {
    tk::GameSettings = tk::GameSettingsRecord{};
    tk::Statistics.clear();
    tk::EquipmentAreas.clear();
    tk::InputControls.clear();
    tk::GlobalScripts = {};
    tk::Players.clear();
    tk::GlobalVariables.clear();
    tk::Switches.clear();
    tk::Collections.clear();
    tk::Tables.clear();
    tk::Teams.clear();
    tk::ResetSessionValues();
    tk::StepCount = 0;
    tk::SaveDisabled = 0;
    tk::FocusedInterfaceName.clear();
    tk::CursorEffect = tk::Reference{};
    tk::SavedPlayingMusic.clear();
    tk::StateUpgraded = false;
    tk::Maps = tk::MapList();
    tk::ResetScriptState();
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
