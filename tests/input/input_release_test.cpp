// Giving up the keyboard and the joystick a capture dialog made: the device
// is unacquired and dropped whatever it answers, and a device never made or
// already released is no fault.

#include "engine/input/globals.h"
#include "engine/input/input_devices.h"
#include "platform/input/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

// A device that answers every unacquire with an error and records its end.
class FailingDevice : public input::InputDevice {
public:
    explicit FailingDevice(std::vector<std::string>& calls) : calls_(calls) {}
    ~FailingDevice() override { calls_.push_back("destroyed"); }

    input::Result SetDataFormat(uint32_t) override { return input::Ok; }
    input::Result SetCooperativeLevel(uintptr_t, uint32_t) override { return input::Ok; }
    input::Result Acquire() override { return input::Ok; }
    input::Result Unacquire() override {
        calls_.push_back("Unacquire");
        return input::ErrInputLost;
    }
    input::Result Poll() override { return input::ErrInputLost; }
    input::Result GetDeviceState(uint32_t, void*) override { return input::ErrInputLost; }

private:
    std::vector<std::string>& calls_;
};

class InputReleaseTest : public ::testing::Test {
protected:
    void SetUp() override { InputGlobals::Reset(); }
    void TearDown() override { InputGlobals::Reset(); }

    // The devices' records: members, since the reset in TearDown ends a
    // device still held.
    std::vector<std::string> keyboard, joystick, mouse;
};

constexpr uint32_t Foreground = input::CoopNonExclusive | input::CoopForeground;

TEST_F(InputReleaseTest, DevicesNeverMadeAreReleasedTwiceWithoutFault) {
    for (int i = 0; i < 2; ++i) {
        ReleaseKeyboardDevice();
        ReleaseGameControllerDevice();
    }
    EXPECT_EQ(KeyboardDevice, nullptr);
    EXPECT_EQ(JoystickDevice, nullptr);
}

TEST_F(InputReleaseTest, EachReleaseUnacquiresAndDropsItsOwnDeviceDespiteErrors) {
    KeyboardDevice = std::make_unique<FailingDevice>(keyboard);
    JoystickDevice = std::make_unique<FailingDevice>(joystick);
    MouseDevice = std::make_unique<FailingDevice>(mouse);

    ReleaseKeyboardDevice();
    EXPECT_EQ(KeyboardDevice, nullptr);
    EXPECT_EQ(keyboard, (std::vector<std::string>{"Unacquire", "destroyed"}));
    EXPECT_NE(JoystickDevice, nullptr) << "the keyboard's release leaves the joystick";
    EXPECT_TRUE(joystick.empty());

    ReleaseGameControllerDevice();
    ReleaseGameControllerDevice();
    EXPECT_EQ(JoystickDevice, nullptr);
    EXPECT_EQ(joystick, (std::vector<std::string>{"Unacquire", "destroyed"}));
    EXPECT_NE(MouseDevice, nullptr) << "the mouse is no capture dialog's";
    EXPECT_TRUE(mouse.empty());
}

TEST_F(InputReleaseTest, AnAcquiredSdlKeyboardIsReleasedAndCanBeMadeAgain) {
    auto sdl = std::make_unique<input::SdlInput>();
    input::SdlInput& system = *sdl;
    DirectInput = std::move(sdl);
    ASSERT_EQ(CreateKeyboard(1, Foreground), 0);
    ASSERT_EQ(KeyboardDevice->Acquire(), input::Ok);

    ReleaseKeyboardDevice();
    ReleaseKeyboardDevice();
    EXPECT_EQ(KeyboardDevice, nullptr);
    ASSERT_NE(DirectInput, nullptr) << "the DirectInput object stays";
    // The system no longer reaches the dropped device when the focus goes.
    system.SetFocus(false);
    system.SetFocus(true);

    ASSERT_EQ(CreateKeyboard(1, Foreground), 0);
    ASSERT_EQ(KeyboardDevice->Acquire(), input::Ok);
    input::KeyStates keys;
    EXPECT_EQ(KeyboardDevice->GetDeviceState(sizeof keys, keys.data()), input::Ok) << "a keyboard made again reads";
}

}  // namespace
}  // namespace tk
