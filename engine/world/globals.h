#pragma once

// The running world's process-wide state: the game loop's clocks and phase,
// the map grids' scratch, the input sets' working state. Reset puts each back
// as the program starts.

namespace tk {

struct WorldGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
