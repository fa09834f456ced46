/*
 * Turns SDL events into one shared picture of the keyboard and mouse and hands out devices that
 * copy it into a caller's buffer. HandleEvent writes the shared state, and the devices list
 * themselves there so that presses and a loss of focus reach them. Joysticks bypass that state and
 * are read straight from SDL. A device needs SetDataFormat and then Acquire before GetDeviceState
 * yields data; the format and cooperative level can only change while it is not acquired. Nothing
 * here locks, so events and reads must not run at the same time.
 */
#include "platform/input/sdl_input.h"

#include "platform/input/key_codes.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace tk::input {

// GetDeviceState demands exactly this many bytes, so the size guards its copies into the caller's
// buffer. An unknown format gives 0.
uint32_t StateSizeOf(uint32_t format) {
    switch (format) {
        case FormatKeyboard: return 256;
        case FormatMouse: return 16;
        case FormatMouse2: return 20;
        case FormatJoystick: return 80;
        case FormatJoystick2: return 272;
        default: return 0;
    }
}

namespace {

enum class Kind { Keyboard, Mouse, Joystick };

// Declared ahead because Shared holds pointers to devices, while Device in turn needs Shared to be
// complete.
class Device;

}  // namespace

// The state common to an SdlInput and its devices. The device pointers do not own anything: a
// device adds itself when made and removes itself when destroyed.
struct SdlInput::Shared {
    bool focused = true;
    KeyStates keys{};
    MouseState mouse{};
    std::vector<Device*> devices;
};

namespace {

class Device : public InputDevice {
public:
    // Takes over the open joystick, which the destructor closes. The shared pointer keeps the
    // state alive even when a device outlives the SdlInput that made it.
    Device(std::shared_ptr<SdlInput::Shared> shared, Kind kind, SDL_Joystick* joystick = nullptr)
        : shared_(std::move(shared)), kind_(kind), joystick_(joystick) {
        shared_->devices.push_back(this);
    }
    ~Device() override {
        auto& devices = shared_->devices;
        // Without this, the next key press or loss of focus would call into a destroyed device.
        devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
        if (joystick_) SDL_JoystickClose(joystick_);
    }

    Result SetDataFormat(uint32_t format) override {
        const bool fits = kind_ == Kind::Keyboard ? format == FormatKeyboard
                          : kind_ == Kind::Mouse  ? format == FormatMouse || format == FormatMouse2
                                                  : format == FormatJoystick || format == FormatJoystick2;
        if (!fits || acquired_) return ErrInvalidParam;
        format_ = format;
        return Ok;
    }

    Result SetCooperativeLevel(uintptr_t, uint32_t flags) override {
        const bool exclusive = flags & CoopExclusive, shared = flags & CoopNonExclusive;
        const bool foreground = flags & CoopForeground, background = flags & CoopBackground;
        // Exactly one flag of each pair must be given; the comparison is true both when neither is
        // set and when both are.
        if (exclusive == shared || foreground == background || acquired_) return ErrInvalidParam;
        flags_ = flags;
        return Ok;
    }

    Result Acquire() override {
        if (format_ == 0) return ErrInvalidParam;
        if ((flags_ & CoopForeground) && !shared_->focused) return ErrOtherAppHasPriority;
        // Acquiring again while already acquired skips this, so movement and taps not yet read are
        // kept.
        if (!acquired_) {
            // Movement and taps from before the acquisition are not reported.
            if (kind_ == Kind::Mouse) shared_->mouse.x = shared_->mouse.y = shared_->mouse.z = 0;
            tapped_.fill(0);
        }
        acquired_ = true;
        return Ok;
    }

    Result Unacquire() override {
        acquired_ = false;
        return Ok;
    }

    Result Poll() override {
        if (!acquired_) return ErrNotAcquired;
        // Refreshes SDL's joystick readings. The keyboard and mouse need nothing here, since their
        // state arrives through HandleEvent.
        if (joystick_) SDL_JoystickUpdate();
        return Ok;
    }

    Result GetDeviceState(uint32_t size, void* data) override {
        if (!data || size != StateSizeOf(format_)) return ErrInvalidParam;
        if (!acquired_) return ErrNotAcquired;
        switch (kind_) {
            case Kind::Keyboard: {
                KeyStates keys = shared_->keys;
                // A key pressed and released between two reads has 0 in the shared state but 0x80
                // in tapped_, so this read gives 0x80 and the next gives 0.
                for (size_t i = 0; i < keys.size(); ++i) keys[i] |= tapped_[i];
                std::memcpy(data, keys.data(), 256);
                tapped_.fill(0);
                break;
            }
            case Kind::Mouse: {
                MouseState& mouse = shared_->mouse;
                MouseState read = mouse;
                for (size_t i = 0; i < read.buttons.size(); ++i) read.buttons[i] |= tapped_[i];
                // Both mouse formats are filled from the same struct; the smaller one takes just
                // its first 16 bytes.
                std::memcpy(data, &read, size);
                // Movement is relative, so a read uses it up. The buttons stay, as they are held
                // state. The reference makes this reset reach the shared state and not the copy.
                mouse.x = mouse.y = mouse.z = 0;
                tapped_.fill(0);
                break;
            }
            case Kind::Joystick: {
                if (!SDL_JoystickGetAttached(joystick_)) return ErrInputLost;
                // The larger joystick format is longer than what is copied below, so its remaining
                // bytes read as zero.
                std::memset(data, 0, size);
                const JoystickState state = ReadJoystick();
                std::memcpy(data, &state, sizeof state);
                break;
            }
        }
        return Ok;
    }

    // A foreground device must be acquired again after this, as regaining the focus does not do
    // it. A background device stays acquired but loses its pending taps.
    void FocusLost() {
        if (flags_ & CoopForeground) acquired_ = false;
        tapped_.fill(0);
    }

    // A key or button pressed since the last read reads as down once, even
    // when it was let go again before the read.
    void Pressed(Kind kind, size_t index) {
        // The index means a key code for a keyboard and a button number for a mouse. Without the
        // check, a right click (index 1) would read as Escape (code 0x01).
        if (kind == kind_) tapped_[index] = 0x80;
    }

private:
    JoystickState ReadJoystick() const {
        JoystickState state;
        // SDL's axes are assigned by number in this order, so axis 2 becomes z and axes 6 and 7
        // the sliders. Adding 32768 maps -32768 to 0, the centre to 32768 and 32767 to 65535.
        int32_t* axes[] = {&state.x, &state.y, &state.z, &state.rx, &state.ry, &state.rz,
                           &state.sliders[0], &state.sliders[1]};
        const int axisCount = std::min(SDL_JoystickNumAxes(joystick_), 8);
        // The platform's default axis range is 0 to 65535.
        for (int i = 0; i < axisCount; ++i) *axes[i] = SDL_JoystickGetAxis(joystick_, i) + 32768;
        const int hats = SDL_JoystickNumHats(joystick_);
        for (int i = 0; i < 4; ++i) {
            // Hat angles are hundredths of a degree clockwise from up, so right is 9000. All bits
            // set stands for a centred hat and for one the joystick lacks.
            uint32_t pov = 0xFFFFFFFFu;
            if (i < hats) {
                switch (SDL_JoystickGetHat(joystick_, i)) {
                    case SDL_HAT_UP: pov = 0; break;
                    case SDL_HAT_RIGHTUP: pov = 4500; break;
                    case SDL_HAT_RIGHT: pov = 9000; break;
                    case SDL_HAT_RIGHTDOWN: pov = 13500; break;
                    case SDL_HAT_DOWN: pov = 18000; break;
                    case SDL_HAT_LEFTDOWN: pov = 22500; break;
                    case SDL_HAT_LEFT: pov = 27000; break;
                    case SDL_HAT_LEFTUP: pov = 31500; break;
                    default: break;
                }
            }
            state.pov[static_cast<size_t>(i)] = pov;
        }
        const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 32);
        for (int i = 0; i < buttons; ++i)
            state.buttons[static_cast<size_t>(i)] = SDL_JoystickGetButton(joystick_, i) ? 0x80 : 0;
        return state;
    }

    std::shared_ptr<SdlInput::Shared> shared_;
    Kind kind_;
    SDL_Joystick* joystick_;
    // Format 0 means none has been chosen, and Acquire refuses it.
    uint32_t format_ = 0, flags_ = CoopNonExclusive | CoopForeground;
    bool acquired_ = false;
    std::array<uint8_t, 256> tapped_{};  // keys, or the mouse's buttons
};

// SDL numbers the middle button 2 and the right one 3, whereas here right is 1 and middle 2.
// Buttons 6 to 8 become 5 to 7; others give -1 and are ignored.
int MouseButtonIndex(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return button >= 6 && button <= 8 ? button - 1 : -1;
    }
}

}  // namespace

SdlInput::SdlInput() : shared_(std::make_shared<Shared>()) {}
SdlInput::~SdlInput() = default;

void SdlInput::SetFocus(bool focused) {
    shared_->focused = focused;
    // Gaining the focus only sets the flag. Losing it clears keys and buttons as well, since their
    // release events may never arrive here.
    if (focused) return;
    shared_->keys.fill(0);
    shared_->mouse = {};
    for (Device* device : shared_->devices) device->FocusLost();
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Code 0 marks a key without a code and is dropped, so it never touches the state.
            if (const uint8_t code = KeyCodeFromScancode(event.key.keysym.scancode); code != 0) {
                shared_->keys[code] = event.type == SDL_KEYDOWN ? 0x80 : 0;
                if (event.type == SDL_KEYDOWN)
                    for (Device* device : shared_->devices) device->Pressed(Kind::Keyboard, code);
            }
            break;
        case SDL_MOUSEMOTION:
            shared_->mouse.x += event.motion.xrel;
            shared_->mouse.y += event.motion.yrel;
            break;
        case SDL_MOUSEWHEEL: {
            // One notch is 120 units, as the platform's wheel reports it.
            const int32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            // Notches add up until a mouse read: two up and one down leave 120.
            shared_->mouse.z += notches * 120;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const int index = MouseButtonIndex(event.button.button); index >= 0) {
                const auto button = static_cast<size_t>(index);
                shared_->mouse.buttons[button] = event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    for (Device* device : shared_->devices) device->Pressed(Kind::Mouse, button);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true);
            break;
        default: break;
    }
}

namespace {

// The instance GUID text of a joystick's SDL GUID and index.
std::string JoystickInstanceGuid(const SDL_JoystickGUID& guid, int index) {
    uint8_t b[16];
    std::memcpy(b, guid.data, 16);
    // Two controllers of one kind share SDL's GUID; the index tells them apart.
    b[14] = static_cast<uint8_t>(index & 0xFF);
    // Index 258 (0x0102) puts 02 in b[14] and 01 in b[15], so the text ends in 0201. The first
    // three groups are printed with their bytes reversed, as GUID text shows little-endian fields.
    // The result is 38 characters and a terminator, which fits the buffer.
    b[15] = static_cast<uint8_t>((index >> 8) & 0xFF);
    char text[40];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3],
                  b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

}  // namespace

std::vector<DeviceInstance> SdlInput::EnumDevices(uint32_t deviceClass, uint32_t) {
    std::vector<DeviceInstance> found;
    // Classes other than game controllers give an empty list, as does a joystick subsystem that
    // was not started.
    if (deviceClass != ClassGameController || !SDL_WasInit(SDL_INIT_JOYSTICK)) return found;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_JoystickNameForIndex(i);
        found.push_back({JoystickInstanceGuid(SDL_JoystickGetDeviceGUID(i), i), name ? name : ""});
    }
    return found;
}

Result SdlInput::CreateDevice(const std::string& guid, std::unique_ptr<InputDevice>& device) {
    if (guid == SysKeyboard) {
        device = std::make_unique<Device>(shared_, Kind::Keyboard);
        return Ok;
    }
    if (guid == SysMouse) {
        device = std::make_unique<Device>(shared_, Kind::Mouse);
        return Ok;
    }
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return ErrDeviceNotRegistered;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        // The text is rebuilt just as EnumDevices built it and must match exactly, including
        // letter case. Because it contains the index, it finds the joystick only while that keeps
        // its place in SDL's list.
        if (JoystickInstanceGuid(SDL_JoystickGetDeviceGUID(i), i) != guid) continue;
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (!joystick) return ErrDeviceNotRegistered;
        device = std::make_unique<Device>(shared_, Kind::Joystick, joystick);
        return Ok;
    }
    return ErrDeviceNotRegistered;
}

}  // namespace tk::input
