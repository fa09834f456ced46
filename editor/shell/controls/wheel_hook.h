#pragma once

// The editor's one mouse-wheel hook. A window that wants the wheel (the map
// view, the location picker, the script canvas, the graphic lists) installs
// it with itself, or the object that scrolls for it, as the target; every
// wheel turn over the window or anything inside it then calls the target's
// Form_MouseWheel, and nothing else inside scrolls by it. One hook is in
// force at a time: installing it on another window moves it there.

#include <QObject>
#include <QPointer>

#include <cstdint>

class QWidget;

namespace tk {

// What the hook calls: the key state (1 left button, 2 right, 4 Shift,
// 8 Ctrl, 16 middle), the rotation (120 per notch, positive away from the
// user) and the pointer's screen position.
class WheelReceiver {
public:
    virtual void Form_MouseWheel(int32_t keys, int32_t rotation, int32_t x, int32_t y) = 0;

protected:
    ~WheelReceiver() = default;
};

// The object the hook calls; held guarded, so a destroyed target is never called.
extern QPointer<QObject> WheelTarget;

// Installs the hook on the window with the target, which must be a
// WheelReceiver. A second install on the window that already has the hook
// is refused (false) and changes nothing.
bool InstallWheelHook(QWidget* window, QObject* target);
// Removes the hook from the window when it has it; WheelTarget stays.
void RemoveWheelHook(QWidget* window);
// The window that has the hook, or none.
QWidget* WheelHookedWindow();

}  // namespace tk
