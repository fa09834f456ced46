#pragma once

// The names the editor and the test-play engine show for input buttons: a
// keyboard key by its key code, a mouse button or axis, a game-controller
// button. Pure functions.

#include <QString>

#include <cstdint>

namespace tk {

// The short name of a keyboard key code ("Esc", "#Enter", "Web Home"); empty
// for a code without a name.
QString GetKeyName(int32_t code);

// The name of one button of an input binding: code and device kind as the
// binding stores them (kind 2 keyboard, 4 mouse, 8 game controller);
// "None" for every other kind.
QString InputButtonName(int32_t code, int32_t kind);

}  // namespace tk
