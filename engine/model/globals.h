#pragma once

// The model's two groups of globals. Reset puts a group back as the program
// starts; ResetAll does so with every group below it too: what tests,
// benchmarks and fuzz targets call between cases.

namespace tk {

// The game's data: the resource lists and defaults (resources.h), the game
// state and session values (game_state.h) and the maps (game_map.h).
struct GameDataGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

// The running scripts' state (script_state.h).
struct ScriptStateGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
