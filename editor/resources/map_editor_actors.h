#pragma once

// The actors the map editor holds outside the maps, which follow the
// game's per-statistic and per-area lists as the maps' actors do.

#include <vector>

namespace tk {

struct Actor;

// The object the dialogs edit, the clipboard's, the undo ring's and the
// edited map's.
std::vector<Actor*> MapEditorActors();

}  // namespace tk
