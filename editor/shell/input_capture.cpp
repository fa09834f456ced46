/*
 * Opens the keyboard and the first attached game controller for a window and, tick by tick, turns
 * a held key or button into a kind and code. OpenCaptureDevices comes before the ticks and
 * CloseCaptureDevices after them. The devices and their states are shared globals of the input
 * engine, not owned here.
 */
#include "editor/shell/input_capture.h"

#include "engine/input/input_devices.h"
#include "engine/input/key_names.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace tk {

namespace {

constexpr uint32_t KeyboardFlags = input::CoopNonExclusive | input::CoopForeground | 16;  // 16: no Windows key
constexpr uint32_t ControllerFlags = input::CoopNonExclusive | input::CoopForeground;

// The lowest key down; only when none is, the lowest controller button down.
std::optional<CapturedButton> PollCapture() {
    PollKeyboard();
    // The high bit of a key's state byte marks it as down.
    const bool keyDown = std::any_of(KeyStates.begin(), KeyStates.end(), [](uint8_t k) { return k & 0x80; });
    // The empty button list keeps the controller out of the answer; its state isn't even polled
    // while a key is held.
    if (keyDown) return FirstButtonDown(KeyStates, {});
    PollJoystick();
    return FirstButtonDown(KeyStates, JoystickState.buttons);
}

}  // namespace

void OpenCaptureDevices(QWidget* window) {
    const auto handle = reinterpret_cast<uintptr_t>(window);
    CreateKeyboard(handle, KeyboardFlags);
    if (!DirectInput) return;
    const auto controllers = DirectInput->EnumDevices(input::ClassGameController, input::EnumAttachedOnly);
    if (!controllers.empty()) CreateJoystick(handle, controllers.front().instanceGuid, false, ControllerFlags);
}

void CloseCaptureDevices() {
    ReleaseKeyboardDevice();
    ReleaseGameControllerDevice();
}


bool CaptureTick(QLineEdit* box, int32_t& kind, int32_t& code) {
    // Tested before polling, so a disabled box leaves the device states untouched too.
    if (!box->isEnabled()) return false;
    const std::optional<CapturedButton> captured = PollCapture();
    if (!captured) return false;
    kind = captured->kind;
    code = captured->code;
    box->setText(InputButtonName(code, kind));
    return true;
}

}  // namespace tk
