#pragma once

// What one project load shares between its steps: whether the state file
// must be written back once the project is open.

namespace tk {

// Set by every step of a load that changes the project (the upgrades, the
// template upgrade, the state reader's own conversions); the loader then
// writes the state file back.
extern bool StateNeedsSaving;

struct ProjectStateGlobals {
    static void Reset();
};

}  // namespace tk
