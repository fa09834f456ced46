#pragma once

// The input system fed by SDL2: the host hands it every SDL event it pumps
// (keys, mouse motion, wheel and buttons, window focus); the joystick is
// read from SDL's joystick subsystem when polled. Losing the focus
// unacquires every foreground device and lets go of every key and button,
// so that nothing stays held. A key or mouse button pressed since a device's
// last read reads as down in that read, even when it was let go before it,
// so that a tap between two frames is seen once.

#include "platform/input/input.h"

// The events come from what pumps SDL's queue inside platform/; the users of
// this header need no SDL header of their own.
union SDL_Event;

namespace tk::input {

class SdlInput : public InputSystem {
public:
    SdlInput();
    ~SdlInput() override;

    void HandleEvent(const SDL_Event& event);
    // The focus as the host knows it; the system starts focused.
    void SetFocus(bool focused);

    Result CreateDevice(const std::string& guid, std::unique_ptr<InputDevice>& device) override;
    std::vector<DeviceInstance> EnumDevices(uint32_t deviceClass, uint32_t flags) override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace tk::input
