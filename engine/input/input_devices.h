#pragma once

// The keyboard, the mouse and one joystick, read as whole snapshots once per
// update. A device that is missing, lost or not acquired reads as idle, so
// the rest of the engine never asks whether a device exists.

#include "gfx/types.h"
#include "input/input.h"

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

int32_t CreateDirectInput();
// Releases the devices with the object.
void ReleaseDirectInput();
int32_t CreateKeyboard(gfx::WindowHandle window, uint32_t cooperativeFlags);
int32_t CreateMouse(gfx::WindowHandle window, bool eightButtons, uint32_t cooperativeFlags);
int32_t CreateJoystick(gfx::WindowHandle window, const std::string& instanceGuid, bool extended,
                       uint32_t cooperativeFlags);
void PollKeyboard();
void PollMouse();
void PollJoystick();

}  // namespace tk
