#include "engine/input/input_devices.h"

#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/input/globals.h"
#include "engine/script/globals.h"

#include <cstring>

namespace tk {

namespace {

// Creates the device, sets its format, then its cooperative level; the
// device variable keeps whatever was made before an error.
int32_t CreateInputDevice(std::unique_ptr<input::InputDevice>& device, const std::string& guid, uint32_t format,
                          uintptr_t window, uint32_t flags) {
    device.reset();
    if (!DirectInput) return ObjectNotSet;
    if (input::Result r = DirectInput->CreateDevice(guid, device); r != input::Ok) return r;
    if (input::Result r = device->SetDataFormat(format); r != input::Ok) return r;
    if (input::Result r = device->SetCooperativeLevel(window, flags); r != input::Ok) return r;
    return 0;
}

// Acquire and poll (their errors ignored), then read; a failed read clears the record.
void PollDevice(input::InputDevice* device, uint32_t size, void* record) {
    if (device) {
        device->Acquire();
        device->Poll();
        if (device->GetDeviceState(size, record) == input::Ok) return;
    }
    std::memset(record, 0, size);
}

void ReleaseDevice(std::unique_ptr<input::InputDevice>& device) {
    if (device) device->Unacquire();
    device.reset();
}

}  // namespace

// Every global of the input devices, defined and reset from this one list.
#define TK_INPUT_GLOBALS(X) \
    X(DirectInput, )        \
    X(KeyboardDevice, )     \
    X(MouseDevice, )        \
    X(JoystickDevice, )     \
    X(KeyStates, )          \
    X(MouseState, )         \
    X(JoystickState, )

TK_INPUT_GLOBALS(TK_DEFINE_GLOBAL)

void InputGlobals::Reset() {
    ReleaseDirectInput();
    TK_INPUT_GLOBALS(TK_RESET_GLOBAL)
}

void InputGlobals::ResetAll() {
    Reset();
    ScriptRunGlobals::ResetAll();
}

void ReleaseDirectInput() {
    KeyboardDevice.reset();
    MouseDevice.reset();
    JoystickDevice.reset();
    DirectInput.reset();
}

int32_t CreateKeyboard(uintptr_t window, uint32_t cooperativeFlags) {
    return CreateInputDevice(KeyboardDevice, input::SysKeyboard, input::FormatKeyboard, window, cooperativeFlags);
}

int32_t CreateMouse(uintptr_t window, bool eightButtons, uint32_t cooperativeFlags) {
    return CreateInputDevice(MouseDevice, input::SysMouse, eightButtons ? input::FormatMouse2 : input::FormatMouse,
                             window, cooperativeFlags);
}

int32_t CreateJoystick(uintptr_t window, const std::string& instanceGuid, bool extended,
                       uint32_t cooperativeFlags) {
    return CreateInputDevice(JoystickDevice, instanceGuid, extended ? input::FormatJoystick2 : input::FormatJoystick,
                             window, cooperativeFlags);
}

void PollKeyboard() { PollDevice(KeyboardDevice.get(), sizeof KeyStates, KeyStates.data()); }

// Always the eight-button state, whatever form the mouse was made in.
void PollMouse() { PollDevice(MouseDevice.get(), sizeof MouseState, &MouseState); }

// Always the basic state.
void PollJoystick() { PollDevice(JoystickDevice.get(), sizeof JoystickState, &JoystickState); }

void ReleaseKeyboardDevice() { ReleaseDevice(KeyboardDevice); }

void ReleaseGameControllerDevice() { ReleaseDevice(JoystickDevice); }

}  // namespace tk
