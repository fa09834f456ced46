/*
 * Turns Qt input values into 16-bit codes with stateless functions, for controls to pass on in
 * their signals. Button and shift codes are sums of bits, so several can be reported at once,
 * while a key event yields one key code and, separately, the character it types.
 */
#include "editor/shell/controls/control_events.h"

namespace tk {

// Left and right together give 3; buttons other than these three add nothing.
int16_t ButtonCode(Qt::MouseButtons buttons) {
    int16_t code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

int16_t ShiftCode(Qt::KeyboardModifiers modifiers) {
    int16_t code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

int16_t KeyCodeOf(const QKeyEvent* event) {
    const int key = event->key();
    // The numeric pad's digits have codes of their own (96 to 105).
    if ((event->modifiers() & Qt::KeypadModifier) && key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<int16_t>(96 + (key - Qt::Key_0));
    // Keypad digits have returned by now, so 5 gives 53 here, where the keypad's 5 gives 101.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<int16_t>(key);  // Qt's codes of these keys are their ASCII
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<int16_t>(112 + (key - Qt::Key_F1));
    // Qt reports Shift+Tab as Key_Backtab and the keypad's Enter as Key_Enter; they fold into
    // Tab's 9 and Return's 13.
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int16_t KeyAsciiOf(const QKeyEvent* event) {
    const QString text = event->text();
    // Empty text and text of several UTF-16 units both give 0.
    if (text.size() != 1) return 0;
    return static_cast<int16_t>(text[0].unicode());
}

}  // namespace tk
