#pragma once

// The running world's process-wide state: the game loop's clocks and phase,
// the map grids' scratch, the input sets' working state, and the install
// points of the frame update (the system slots, the control test, the door
// arrival). Reset puts each back as the program starts.

namespace tk {

// The test-play engine's "No Lighting" cheat: while it plays, the maps are
// drawn without their lighting.
extern bool CheatNoLighting;

struct WorldGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
