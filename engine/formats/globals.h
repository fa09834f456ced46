#pragma once

// The globals of reading and writing the stored formats: the map being read and
// the editor's inspect-only reading (map_reader.h), the state upgrade mark and
// the editor's program folder (game_state_upgrades.h), the music a saved game
// held (game_state_file.h). Reset puts them back as the program starts.

namespace tk {

struct FormatGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
