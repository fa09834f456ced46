#include "editor/shell/input_capture.h"

#include "engine/input/input_devices.h"

#include <QWidget>

#include <algorithm>

namespace tk {

namespace {

constexpr uint32_t KeyboardFlags = input::CoopNonExclusive | input::CoopForeground | 16;  // 16: no Windows key
constexpr uint32_t ControllerFlags = input::CoopNonExclusive | input::CoopForeground;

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

std::optional<CapturedButton> PollCapture() {
    PollKeyboard();
    const bool keyDown = std::any_of(KeyStates.begin(), KeyStates.end(), [](uint8_t k) { return k & 0x80; });
    if (keyDown) return FirstButtonDown(KeyStates, {});
    PollJoystick();
    return FirstButtonDown(KeyStates, JoystickState.buttons);
}

}  // namespace tk
