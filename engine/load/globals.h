#pragma once

// The globals of loading a game: the editor's lists of map and interface files
// (map_references.h), the kinds of resources loaded (resource_release.h) and
// the list of map files read from the game's folder. Reset puts them back as
// the program starts.

namespace tk {

struct LoadGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
