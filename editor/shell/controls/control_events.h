#pragma once

// The arguments that the editor's user controls hand to their hosts with
// their mouse and key events: buttons 1 left, 2 right, 4 middle; shift
// state 1 Shift, 2 Ctrl, 4 Alt; key codes the Windows virtual-key codes
// that the editor's handlers compare with.

#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdint>

namespace tk {

int16_t ButtonCode(Qt::MouseButtons buttons);
int16_t ShiftCode(Qt::KeyboardModifiers modifiers);
// The virtual-key code of a key (letters and digits their upper-case ASCII,
// F1 112, Left 37, the numeric pad's 0 96 ...), 0 for a key that has none.
int16_t KeyCodeOf(const QKeyEvent* event);
// The character a key press types, as KeyPress hands it on, 0 for none.
int16_t KeyAsciiOf(const QKeyEvent* event);

}  // namespace tk
