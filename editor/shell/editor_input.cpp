/*
 * Provides a keyboard device built from Qt key events and passes requests for other devices to the
 * wrapped input system. The keyboard filters the application's events, records them in two tables,
 * and merges these when its state is read.
 */
#include "editor/shell/editor_input.h"

#include "platform/input/key_codes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <cstring>

namespace tk {

namespace {

constexpr uint8_t Down = 0x80;

// The keyboard as the application's key events leave it, listening from
// its making to its end. A key pressed since the last read reads as down in
// that read, even when it was let go before, so that a tap between two
// reads is seen once. Losing the application's activation lets go of every key.
class QtKeyboard final : public QObject, public input::InputDevice {
public:
    QtKeyboard() {
        // Without an application object the device hears no keys, so the application must exist
        // first.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application_ = application;
            application->installEventFilter(this);
        }
    }
    ~QtKeyboard() override {
        if (application_) application_->removeEventFilter(this);
    }

    input::Result SetDataFormat(uint32_t format) override {
        return format == input::FormatKeyboard ? input::Ok : input::ErrInvalidParam;
    }
    input::Result SetCooperativeLevel(uintptr_t, uint32_t) override { return input::Ok; }
    input::Result Acquire() override {
        // Keys are recorded whether acquired or not, so a tap made before Acquire still shows in
        // the first read.
        acquired_ = true;
        return input::Ok;
    }
    input::Result Unacquire() override {
        acquired_ = false;
        return input::Ok;
    }
    input::Result Poll() override { return acquired_ ? input::Ok : input::ErrNotAcquired; }
    // A key pressed and released between two reads has held_ false and tapped_ true: this read
    // reports it down, the next one up. The checks come before tapped_ is cleared, so a refused
    // read loses no tap.
    input::Result GetDeviceState(uint32_t size, void* data) override {
        if (!acquired_) return input::ErrNotAcquired;
        if (size != sizeof(input::KeyStates) || data == nullptr) return input::ErrInvalidParam;
        input::KeyStates read;
        for (size_t k = 0; k < read.size(); ++k) read[k] = (held_[k] || tapped_[k]) ? Down : 0;
        tapped_ = {};
        std::memcpy(data, read.data(), read.size());
        return input::Ok;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: Note(*static_cast<QKeyEvent*>(event)); break;
        // The release of a key may go to another program, which would leave it held here for good.
        // tapped_ stays, so a press not yet read is still reported once.
        case QEvent::ApplicationDeactivate: held_ = {}; break;
        default: break;
        }
        // The filter just listens; the event goes on to its receiver.
        return QObject::eventFilter(watched, event);
    }

private:
    void Note(const QKeyEvent& key) {
        // Repeats would mark a held key as tapped again, and their releases would make it flicker.
        if (key.isAutoRepeat()) return;
        const uint8_t code = input::KeyCodeFromNativeScanCode(key.nativeScanCode());
        // Code 0 marks a key without a mapping. Other codes fit the 256 entries, being 8 bits
        // wide.
        if (code == 0) return;
        const bool down = key.type() == QEvent::KeyPress;
        held_[code] = down;
        if (down) tapped_[code] = true;
    }

    QPointer<QCoreApplication> application_;
    std::array<bool, 256> held_{};
    std::array<bool, 256> tapped_{};
    bool acquired_ = false;
};

}  // namespace

EditorInput::EditorInput(std::unique_ptr<input::InputSystem> others) : others_(std::move(others)) {}

EditorInput::~EditorInput() = default;

// The keyboard is available even without a wrapped system; other devices are then refused and
// device is left as it was.
input::Result EditorInput::CreateDevice(const std::string& guid, std::unique_ptr<input::InputDevice>& device) {
    if (guid == input::SysKeyboard) {
        device = std::make_unique<QtKeyboard>();
        return input::Ok;
    }
    if (!others_) return input::ErrDeviceNotRegistered;
    return others_->CreateDevice(guid, device);
}

std::vector<input::DeviceInstance> EditorInput::EnumDevices(uint32_t deviceClass, uint32_t flags) {
    // Lists what the wrapped system reports; the Qt keyboard is not added to it.
    return others_ ? others_->EnumDevices(deviceClass, flags) : std::vector<input::DeviceInstance>{};
}

}  // namespace tk
