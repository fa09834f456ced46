#pragma once

// What the system triggers page edits: the system scripts it offers, and
// its own copy of every system script, put back only when the page saves.

#include "engine/model/game_state.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// One row of the page's list: its text and the system script it edits.
struct SystemScriptRow {
    const char* text;
    int32_t index;
};

// The rows in list order; the Weapon Damage script only with the legacy
// flag on.
std::vector<SystemScriptRow> SystemScriptRows(bool weaponDamageScript);

// The page's copy of all the system scripts, the ones it does not offer
// among them, so that a save puts those back unchanged.
struct SystemScriptsCopy {
    std::array<EventScript, GlobalScriptCount> PageScripts;

    // Takes a fresh copy of GlobalScripts.
    void Take();
    // Puts every entry back into GlobalScripts.
    void PutBack() const;
};

}  // namespace tk
