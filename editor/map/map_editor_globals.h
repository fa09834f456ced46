#pragma once

// Every globals group of the map editor's core, put back at once: the
// editor's start state and the tests' fixtures reset through this.

namespace tk {

struct MapEditorGlobals {
    static void ResetAll();
};

}  // namespace tk
