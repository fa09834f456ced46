#pragma once

// The keyboard, the mouse and one joystick as whole-device snapshots, in
// DirectInput's shape: key bytes indexed by the DirectInput key codes (the
// PC scan-code set that project files store) with the high bit for down,
// relative mouse movement with eight buttons, the basic joystick record. A
// device that is not acquired fails its read; the caller then treats it as
// idle. The layer keeps no global state.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tk::input {

using Result = int32_t;
constexpr Result Ok = 0;
constexpr Result ErrNotAcquired = int32_t(0x8007000Cu);
constexpr Result ErrInputLost = int32_t(0x8007001Eu);
constexpr Result ErrOtherAppHasPriority = int32_t(0x80070005u);
constexpr Result ErrInvalidParam = int32_t(0x80070057u);
constexpr Result ErrDeviceNotRegistered = int32_t(0x80040154u);

// Cooperative levels.
constexpr uint32_t CoopExclusive = 1;
constexpr uint32_t CoopNonExclusive = 2;
constexpr uint32_t CoopForeground = 4;
constexpr uint32_t CoopBackground = 8;

// The common data formats.
enum DataFormat : uint32_t {
    FormatKeyboard = 1,
    FormatMouse = 2,
    FormatJoystick = 3,
    FormatJoystick2 = 4,
    FormatMouse2 = 5,
};

// Device classes and enumeration flags.
constexpr uint32_t ClassGameController = 4;
constexpr uint32_t EnumAttachedOnly = 1;

inline constexpr char SysKeyboard[] = "GUID_SysKeyboard";
inline constexpr char SysMouse[] = "GUID_SysMouse";

using KeyStates = std::array<uint8_t, 256>;

struct MouseState {
    int32_t x = 0, y = 0, z = 0;
    std::array<uint8_t, 8> buttons{};
};
static_assert(sizeof(MouseState) == 20);

struct JoystickState {
    int32_t x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
    std::array<int32_t, 2> sliders{};
    std::array<uint32_t, 4> pov{};
    std::array<uint8_t, 32> buttons{};
};
static_assert(sizeof(JoystickState) == 80);

// Bytes of the state that each data format reads.
uint32_t StateSizeOf(uint32_t format);

class InputDevice {
public:
    virtual ~InputDevice() = default;
    virtual Result SetDataFormat(uint32_t format) = 0;
    virtual Result SetCooperativeLevel(uintptr_t window, uint32_t flags) = 0;
    virtual Result Acquire() = 0;
    virtual Result Unacquire() = 0;
    virtual Result Poll() = 0;
    // size must be the data format's state size.
    virtual Result GetDeviceState(uint32_t size, void* data) = 0;
};

struct DeviceInstance {
    std::string instanceGuid;  // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
    std::string name;
};

// The DirectInput object.
class InputSystem {
public:
    virtual ~InputSystem() = default;
    // SysKeyboard, SysMouse, or the instance GUID of an attached game controller.
    virtual Result CreateDevice(const std::string& guid, std::unique_ptr<InputDevice>& device) = 0;
    virtual std::vector<DeviceInstance> EnumDevices(uint32_t deviceClass, uint32_t flags) = 0;
};

}  // namespace tk::input
