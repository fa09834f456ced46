#pragma once

// What the world asks of the player shell (the session's message boxes,
// interface run time, system cursor and game start). The null form: no
// built-in message box open, nothing scrolled, no window, no game started. The built-in menus' state
// is the world's MenuState (frame_update.h).

#include <cstdint>

namespace tk {

class ShellPort {
public:
    virtual ~ShellPort() = default;

    // One of the built-in message boxes 0 to 6 is open.
    virtual bool BuiltInMessageBoxOpen() { return false; }
    // Scrolls the field's parent so that the field lies inside it.
    virtual void ScrollFieldIntoView(int32_t /*mapIndex*/, int32_t /*fieldIndex*/) {}
    // The system cursor in the game window's client coordinates; false when
    // there is no window.
    virtual bool SystemCursorInWindow(int32_t& /*x*/, int32_t& /*y*/) { return false; }
    virtual void ShowSystemCursor(bool /*shown*/) {}
    // Begins a new game from the game information loaded.
    virtual void StartNewGame() {}
};

// The port in force; never null.
ShellPort& Shell();
// Puts the port in force (null: the null form). The caller keeps it alive
// while it is installed.
void InstallShellPort(ShellPort* port);

}  // namespace tk
