#pragma once

// The globals of loading a game: the editor's lists of map and interface
// files (map_references.h), the kinds of resources loaded
// (resource_release.h) and the list of map files read from the game's
// folder. Reset puts them, and the groups of the layers below, back as the
// program starts.

namespace tk {

struct LoadGlobals {
    static void Reset();
};

}  // namespace tk
