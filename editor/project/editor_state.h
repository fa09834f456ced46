#pragma once

// The editor's state that every window reads: which panel the main window
// shows, and the music player's mode and song.

#include <cstdint>

namespace tk {

// The panel shown (see panel_kinds.h): 0 the start page, -1 while the
// editor is closing.
extern int32_t PanelKind;
// The music player: 0 off, else playing.
extern int32_t JukeMode;
// The music player's current song, -1 for none.
extern int32_t JukeSong;

struct EditorStateGlobals {
    static void Reset();
};

}  // namespace tk
