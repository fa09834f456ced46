#pragma once

// The model's two groups of globals. Reset puts a group back as the program
// starts; ResetAll does so with every group below it too: what tests,
// benchmarks and fuzz targets call between cases.

namespace tk {

// The game's data: the resource lists and defaults (resources.h), the game
// state and session values (game_state.h) and the maps (game_map.h).
struct GameDataGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

// The writers write the editor's form: while a scope lives the playing flag
// is off, and it is put back as it was. A fresh game (for a game made in
// memory and written out) also resets the game data when the scope begins
// and when it ends.
class EditorFormScope {
public:
    explicit EditorFormScope(bool freshGame = false);
    ~EditorFormScope();
    EditorFormScope(const EditorFormScope&) = delete;
    EditorFormScope& operator=(const EditorFormScope&) = delete;

private:
    bool playing_;
    bool freshGame_;
};

// The running scripts' state (script_state.h).
struct ScriptStateGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
