#pragma once

// The keyboard, the mouse and one joystick, read as whole snapshots once per
// update. A device that is missing, lost or not acquired reads as idle, so
// the rest of the engine never asks whether a device exists. Below the
// world and the renderer: the world's input system reads the snapshots, the
// device set-up creates the devices, and the renderer's CreateDirectInput
// makes the DirectInput object from its root object.

#include "platform/input/input.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tk {

extern std::unique_ptr<input::InputSystem> DirectInput;
extern std::unique_ptr<input::InputDevice> KeyboardDevice;
extern std::unique_ptr<input::InputDevice> MouseDevice;
extern std::unique_ptr<input::InputDevice> JoystickDevice;

extern input::KeyStates KeyStates;
extern input::MouseState MouseState;
extern input::JoystickState JoystickState;

// Releases the devices with the object.
void ReleaseDirectInput();
// window: the handle of the window the devices belong to (the device
// set-up's window handle). ObjectNotSet while there is no DirectInput object.
int32_t CreateKeyboard(uintptr_t window, uint32_t cooperativeFlags);
int32_t CreateMouse(uintptr_t window, bool eightButtons, uint32_t cooperativeFlags);
int32_t CreateJoystick(uintptr_t window, const std::string& instanceGuid, bool extended, uint32_t cooperativeFlags);
void PollKeyboard();
void PollMouse();
void PollJoystick();

// Give up the keyboard or the joystick that a capture dialog made to listen
// for one key or button: unacquired and dropped, every error ignored, so a
// device never made or already released is no fault.
void ReleaseKeyboardDevice();
void ReleaseGameControllerDevice();

}  // namespace tk
