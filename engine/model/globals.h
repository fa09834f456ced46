#pragma once

// The model's two groups of globals. Each Reset puts its group, and the
// groups of the layers below, back as the program starts: what tests,
// benchmarks and fuzz targets call between cases.

namespace tk {

// The game's data: the resource lists and defaults (resources.h), the game
// state and session values (game_state.h) and the maps (game_map.h).
struct GameDataGlobals {
    static void Reset();
};

// The running scripts' state (script_state.h).
struct ScriptStateGlobals {
    static void Reset();
};

}  // namespace tk
