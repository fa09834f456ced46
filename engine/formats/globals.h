#pragma once

// The globals of reading and writing the stored formats: the map being read
// and the editor's inspect-only reading (map_reader.h), the state upgrade
// mark and the editor's program folder (game_state_upgrades.h), the music a
// saved game held (game_state_file.h). Reset puts them, and the groups of
// the layers below, back as the program starts.

namespace tk {

struct FormatGlobals {
    static void Reset();
};

}  // namespace tk
