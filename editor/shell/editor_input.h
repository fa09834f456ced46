#pragma once

// The editor's DirectInput object: the keyboard is fed by the Qt key events
// of the application (the native scan code of each press and release),
// since the editor's windows are Qt's and SDL sees none of their keys;
// every other device comes from the system underneath (SDL's joystick).

#include "platform/input/input.h"

#include <memory>

namespace tk {

class EditorInput final : public input::InputSystem {
public:
    explicit EditorInput(std::unique_ptr<input::InputSystem> others);
    ~EditorInput() override;

    input::Result CreateDevice(const std::string& guid, std::unique_ptr<input::InputDevice>& device) override;
    std::vector<input::DeviceInstance> EnumDevices(uint32_t deviceClass, uint32_t flags) override;

private:
    std::unique_ptr<input::InputSystem> others_;
};

}  // namespace tk
