#pragma once

// The capture dialogs' world: the editor's input system with the keyboard
// fed by the Qt key events that the tests send (with a native scan code:
// the offscreen platform gives none of its own) and a game controller
// whose buttons the tests hold down.

#include "settings_page_test_support.h"

#include "editor/script/object_model.h"
#include "editor/shell/editor_input.h"
#include "engine/input/globals.h"
#include "engine/input/input_devices.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstring>
#include <memory>

namespace tk::test {

inline constexpr char ControllerGuid[] = "{00000000-0000-0000-0000-00000000cafe}";

// One attached controller whose state is the test's.
class FakeControllers final : public input::InputSystem {
public:
    explicit FakeControllers(std::shared_ptr<input::JoystickState> state) : state_(std::move(state)) {}

    input::Result CreateDevice(const std::string& guid, std::unique_ptr<input::InputDevice>& device) override {
        if (guid != ControllerGuid) return input::ErrDeviceNotRegistered;
        device = std::make_unique<Pad>(state_);
        return input::Ok;
    }
    std::vector<input::DeviceInstance> EnumDevices(uint32_t deviceClass, uint32_t) override {
        if (deviceClass != input::ClassGameController) return {};
        return {{ControllerGuid, "Pad"}};
    }

private:
    class Pad final : public input::InputDevice {
    public:
        explicit Pad(std::shared_ptr<input::JoystickState> state) : state_(std::move(state)) {}
        input::Result SetDataFormat(uint32_t) override { return input::Ok; }
        input::Result SetCooperativeLevel(uintptr_t, uint32_t) override { return input::Ok; }
        input::Result Acquire() override { return input::Ok; }
        input::Result Unacquire() override { return input::Ok; }
        input::Result Poll() override { return input::Ok; }
        input::Result GetDeviceState(uint32_t size, void* data) override {
            if (size != sizeof(input::JoystickState)) return input::ErrInvalidParam;
            std::memcpy(data, state_.get(), size);
            return input::Ok;
        }

    private:
        std::shared_ptr<input::JoystickState> state_;
    };

    std::shared_ptr<input::JoystickState> state_;
};

class InputCaptureFixture : public SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        Reset();
        DirectInput = std::make_unique<EditorInput>(std::make_unique<FakeControllers>(pad_));
    }
    void TearDown() override {
        Reset();
        SettingsPageTest::TearDown();
    }
    static void Reset() {
        InputGlobals::Reset();
        ObjectModel.reset();
    }

    // A press or release of the key of the X keycode (evdev + 8) sent to the widget.
    static void Key(QWidget* to, uint32_t nativeScanCode, bool down) {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier,
                        nativeScanCode, 0, 0);
        QApplication::sendEvent(to, &event);
    }
    void Button(size_t button, bool down) { pad_->buttons[button] = down ? 0x80 : 0; }

    std::shared_ptr<input::JoystickState> pad_ = std::make_shared<input::JoystickState>();
};

// X keycodes of a few keys.
inline constexpr uint32_t NativeEsc = 9, NativeA = 38, NativeS = 39, NativeReturn = 36, NativeUp = 111;

}  // namespace tk::test
