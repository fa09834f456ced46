// The input devices without the renderer: a fake DirectInput object whose
// devices record what is asked of them and answer as told.

#include "engine/input/input_devices.h"

#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tk {
namespace {

// What a fake device answers, and what it was asked.
struct FakeDeviceScript {
    // The answers start as Ok, so a test sets just the step that should fail.
    input::Result formatResult = input::Ok;
    input::Result levelResult = input::Ok;
    input::Result acquireResult = input::Ok;
    input::Result readResult = input::Ok;
    uint8_t fill = 0;  // every byte of a state that reads
    // One text for each recorded call with its arguments, in order. Tests compare the whole list,
    // so an extra, absent or reordered call shows.
    std::vector<std::string> calls;
};

// Keeps no state of its own: answers and records live in the script, where the test can still
// reach them after the device has been handed over.
class FakeDevice : public input::InputDevice {
public:
    explicit FakeDevice(FakeDeviceScript& script) : script_(script) {}

    input::Result SetDataFormat(uint32_t format) override {
        script_.calls.push_back("SetDataFormat " + std::to_string(format));
        return script_.formatResult;
    }
    input::Result SetCooperativeLevel(uintptr_t window, uint32_t flags) override {
        script_.calls.push_back("SetCooperativeLevel " + std::to_string(window) + " " + std::to_string(flags));
        return script_.levelResult;
    }
    input::Result Acquire() override {
        script_.calls.push_back("Acquire");
        return script_.acquireResult;
    }
    // Left out of the record, so the call lists say nothing about unacquiring.
    input::Result Unacquire() override { return input::Ok; }
    input::Result Poll() override {
        script_.calls.push_back("Poll");
        // Shares the answer of Acquire, so a single setting makes both steps fail.
        return script_.acquireResult;
    }
    input::Result GetDeviceState(uint32_t size, void* data) override {
        script_.calls.push_back("GetDeviceState " + std::to_string(size));
        // A failed read leaves the caller's buffer untouched, so zeros found after one were put
        // there by the polling code.
        if (script_.readResult != input::Ok) return script_.readResult;
        std::memset(data, script_.fill, size);
        return input::Ok;
    }

private:
    // Refers to an element of FakeInput::scripts. A std::map does not move its elements when
    // others are added, so the reference holds as long as the FakeInput does.
    FakeDeviceScript& script_;
};

class FakeInput : public input::InputSystem {
public:
    input::Result CreateDevice(const std::string& guid, std::unique_ptr<input::InputDevice>& device) override {
        // Noted before the identifier is checked, so refused requests are listed as well.
        created.push_back(guid);
        if (guid != input::SysKeyboard && guid != input::SysMouse && guid != joystickGuid)
            return input::ErrDeviceNotRegistered;
        // Indexing adds a script of Ok answers when the test prepared none. Devices made with the
        // same identifier share one script.
        device = std::make_unique<FakeDevice>(scripts[guid]);
        return input::Ok;
    }
    std::vector<input::DeviceInstance> EnumDevices(uint32_t, uint32_t) override { return {}; }

    std::string joystickGuid = "{00000001-0000-0000-0000-000000000000}";
    std::map<std::string, FakeDeviceScript> scripts;
    std::vector<std::string> created;
};

// Puts a FakeInput behind the global DirectInput before each test and clears the global devices
// and states afterwards, since they would otherwise carry over into the next test.
class InputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<FakeInput>();
        // The plain pointer is taken before ownership passes to the global DirectInput.
        fake = made.get();
        DirectInput = std::move(made);
    }
    void TearDown() override {
        ReleaseDirectInput();
        KeyStates = {};
        MouseState = {};
        JoystickState = {};
    }

    // Creates the script on first use, so answers can be set before the device exists.
    FakeDeviceScript& Script(const std::string& guid) { return fake->scripts[guid]; }

    // Not owned. It must not be used, nor Script called, once ReleaseDirectInput has run.
    FakeInput* fake = nullptr;
};

// The two flags together are the 6 expected in the recorded "SetCooperativeLevel 7 6", where 7 is
// the window passed by the tests.
constexpr uint32_t Foreground = input::CoopNonExclusive | input::CoopForeground;

TEST_F(InputDevicesTest, EachDeviceIsMadeWithItsFormatThenItsLevel) {
    const struct {
        const char* what;
        std::function<int32_t()> create;
        std::string guid;
        uint32_t format;
    } cases[] = {
        {"keyboard", [] { return CreateKeyboard(7, Foreground); }, input::SysKeyboard, input::FormatKeyboard},
        {"four-button mouse", [] { return CreateMouse(7, false, Foreground); }, input::SysMouse, input::FormatMouse},
        {"eight-button mouse", [] { return CreateMouse(7, true, Foreground); }, input::SysMouse, input::FormatMouse2},
        {"basic joystick",
         [this] { return CreateJoystick(7, fake->joystickGuid, false, Foreground); },
         "{00000001-0000-0000-0000-000000000000}", input::FormatJoystick},
        {"extended joystick",
         [this] { return CreateJoystick(7, fake->joystickGuid, true, Foreground); },
         "{00000001-0000-0000-0000-000000000000}", input::FormatJoystick2},
    };
    for (const auto& c : cases) {
        // Both mouse cases share one identifier, as do both joystick cases, so the calls of the
        // earlier case must be dropped first.
        Script(c.guid).calls.clear();
        EXPECT_EQ(c.create(), 0) << c.what;
        EXPECT_EQ(fake->created.back(), c.guid) << c.what;
        EXPECT_EQ(Script(c.guid).calls, (std::vector<std::string>{"SetDataFormat " + std::to_string(c.format),
                                                                    "SetCooperativeLevel 7 6"}))
            << c.what;
    }
    EXPECT_NE(KeyboardDevice, nullptr);
    EXPECT_NE(MouseDevice, nullptr);
    EXPECT_NE(JoystickDevice, nullptr);
}

TEST_F(InputDevicesTest, AFailedStepStopsTheCreationAndKeepsWhatWasMade) {
    // The format is set first, so its error must keep SetCooperativeLevel from being called: the
    // record below ends after one entry.
    Script(input::SysKeyboard).formatResult = input::ErrInvalidParam;
    EXPECT_EQ(CreateKeyboard(7, Foreground), input::ErrInvalidParam);
    EXPECT_NE(KeyboardDevice, nullptr) << "the device made before the error stays";
    EXPECT_EQ(Script(input::SysKeyboard).calls, std::vector<std::string>{"SetDataFormat 1"});

    // Here the format succeeds and the second step fails; its error is returned in the same way
    // and the device stays.
    Script(input::SysMouse).levelResult = input::ErrOtherAppHasPriority;
    EXPECT_EQ(CreateMouse(7, true, Foreground), input::ErrOtherAppHasPriority);
    EXPECT_NE(MouseDevice, nullptr);

    // Creation itself is refused for an unknown identifier, so unlike the two cases above there is
    // no device to keep.
    EXPECT_EQ(CreateJoystick(7, "{FFFFFFFF-0000-0000-0000-000000000000}", false, Foreground),
              input::ErrDeviceNotRegistered);
    EXPECT_EQ(JoystickDevice, nullptr);

    // Releasing also drops the keyboard and mouse left over from the failed creations. After it a
    // creation reports ObjectNotSet instead of an input error.
    ReleaseDirectInput();
    EXPECT_EQ(DirectInput, nullptr);
    EXPECT_EQ(KeyboardDevice, nullptr);
    EXPECT_EQ(MouseDevice, nullptr);
    EXPECT_EQ(CreateKeyboard(7, Foreground), ObjectNotSet) << "no DirectInput object";
    EXPECT_EQ(KeyboardDevice, nullptr);
}

TEST_F(InputDevicesTest, APollAcquiresPollsAndReadsTheWholeState) {
    // 0x80 is the bit DirectInput sets for a pressed key or button. The joystick gets a different
    // fill, so a state filled from the wrong device would show.
    for (const char* guid : {input::SysKeyboard, input::SysMouse}) Script(guid).fill = 0x80;
    Script(fake->joystickGuid).fill = 0x01;
    // Acquire and poll errors are ignored: the read decides.
    Script(input::SysMouse).acquireResult = input::ErrInputLost;
    ASSERT_EQ(CreateKeyboard(7, Foreground), 0);
    ASSERT_EQ(CreateMouse(7, false, Foreground), 0);
    ASSERT_EQ(CreateJoystick(7, fake->joystickGuid, true, Foreground), 0);
    // Removes the calls made during creation, so the lists below hold those of a single poll.
    for (const char* guid : {input::SysKeyboard, input::SysMouse}) Script(guid).calls.clear();
    Script(fake->joystickGuid).calls.clear();

    PollKeyboard();
    PollMouse();
    PollJoystick();
    // The keyboard state has one byte for each of 256 keys.
    EXPECT_EQ(Script(input::SysKeyboard).calls, (std::vector<std::string>{"Acquire", "Poll", "GetDeviceState 256"}));
    // The eight-button mouse state and the basic joystick state, whatever form they were made in.
    EXPECT_EQ(Script(input::SysMouse).calls, (std::vector<std::string>{"Acquire", "Poll", "GetDeviceState 20"}));
    // 80 bytes are eight 4-byte axes and sliders, four 4-byte point-of-view values and 32 buttons.
    EXPECT_EQ(Script(fake->joystickGuid).calls,
              (std::vector<std::string>{"Acquire", "Poll", "GetDeviceState 80"}));
    EXPECT_TRUE(std::all_of(KeyStates.begin(), KeyStates.end(), [](uint8_t b) { return b == 0x80; }));
    // The last button of each structure is checked to show that the read filled it to its end;
    // four bytes of 0x01 make the 0x01010101 below.
    EXPECT_EQ(MouseState.buttons[7], 0x80);
    EXPECT_EQ(JoystickState.buttons[31], 0x01);
    EXPECT_EQ(JoystickState.pov[3], 0x01010101u);
}

TEST_F(InputDevicesTest, AFailedReadOrAMissingDeviceReadsAsIdle) {
    ASSERT_EQ(CreateKeyboard(7, Foreground), 0);
    ASSERT_EQ(CreateMouse(7, true, Foreground), 0);
    // The foreground is lost: the keyboard and the mouse cannot be read.
    Script(input::SysKeyboard).readResult = input::ErrNotAcquired;
    Script(input::SysMouse).readResult = input::ErrInputLost;
    // The states are made non-zero first. Otherwise a poll that left them alone would pass as
    // well.
    KeyStates.fill(0x80);
    MouseState.x = 5;
    MouseState.z = -120;
    MouseState.buttons[0] = 0x80;
    // No joystick is attached.
    JoystickState.x = 1000;
    // DirectInput reports a centred point-of-view control as -1, so this start value tells a
    // cleared field from one left as it was.
    JoystickState.pov.fill(0xFFFFFFFFu);
    JoystickState.buttons[3] = 0x80;

    PollKeyboard();
    PollMouse();
    PollJoystick();
    EXPECT_EQ(KeyStates, input::KeyStates{});
    const input::MouseState idleMouse{};
    // Comparing the bytes covers all the fields, including those the test did not set.
    EXPECT_EQ(std::memcmp(&MouseState, &idleMouse, sizeof MouseState), 0);
    const input::JoystickState idleJoystick{};
    EXPECT_EQ(std::memcmp(&JoystickState, &idleJoystick, sizeof JoystickState), 0)
        << "point-of-view values become 0, not -1";
}

}  // namespace
}  // namespace tk
