#pragma once

// What the world asks of the player shell (the session's message boxes,
// interface run time, system cursor and game start), a port in the table
// (engine/hooks/ports.h) that StartEngine fills. The null form
// (NullShellPort): no built-in message box open, nothing scrolled, no window,
// no game started. The built-in menus' state is the world's MenuState
// (frame_update.h).

#include <cstdint>

namespace tk {

class ShellPort {
public:
    virtual ~ShellPort() = default;

    // One of the built-in message boxes 0 to 6 is open.
    virtual bool BuiltInMessageBoxOpen() = 0;
    // Scrolls the field's parent so that the field lies inside it.
    virtual void ScrollFieldIntoView(int32_t mapIndex, int32_t fieldIndex) = 0;
    // The system cursor in the game window's client coordinates; false when
    // there is no window.
    virtual bool SystemCursorInWindow(int32_t& x, int32_t& y) = 0;
    virtual void ShowSystemCursor(bool shown) = 0;
    // Begins a new game from the game information loaded.
    virtual void StartNewGame() = 0;
};

class NullShellPort : public ShellPort {
public:
    bool BuiltInMessageBoxOpen() override { return false; }
    void ScrollFieldIntoView(int32_t, int32_t) override {}
    bool SystemCursorInWindow(int32_t&, int32_t&) override { return false; }
    void ShowSystemCursor(bool) override {}
    void StartNewGame() override {}
};

// The port in force; never null.
ShellPort& Shell();

}  // namespace tk
