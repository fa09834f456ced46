/*
 * Catches wheel events with one event filter on the application and hands them to WheelTarget. The
 * filter object is made on first use and stays; installing and removing change the window it
 * watches, and that window decides which events it takes.
 */
#include "editor/shell/controls/wheel_hook.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace tk {

QPointer<QObject> WheelTarget;

namespace {

// Packs buttons and modifiers into one mask: the left button with Ctrl gives 1 | 8 = 9.
int32_t WheelKeys(const QWheelEvent* event) {
    int32_t keys = 0;
    if (event->buttons() & Qt::LeftButton) keys |= 0x1;
    if (event->buttons() & Qt::RightButton) keys |= 0x2;
    if (event->modifiers() & Qt::ShiftModifier) keys |= 0x4;
    if (event->modifiers() & Qt::ControlModifier) keys |= 0x8;
    if (event->buttons() & Qt::MiddleButton) keys |= 0x10;
    return keys;
}

class WheelWindowProc : public QObject {
public:
    QPointer<QWidget> window;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !window) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // isAncestorOf stops at window borders, so a dialog opened over the hooked window keeps
        // its own wheel.
        if (!widget || (widget != window && !window->isAncestorOf(widget))) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int32_t rotation = wheel->angleDelta().y();
        if (rotation == 0) return false;  // a sideways turn is not this hook's
        // A destroyed target, or one that is no WheelReceiver, gives null here; the event is
        // consumed all the same.
        if (auto* receiver = dynamic_cast<WheelReceiver*>(WheelTarget.data())) {
            const QPoint screen = wheel->globalPosition().toPoint();
            receiver->Form_MouseWheel(WheelKeys(wheel), rotation, screen.x(), screen.y());
        }
        wheel->accept();
        return true;
    }
};

WheelWindowProc* Hook() {
    // Owned by the application, so it goes with it.
    static QPointer<WheelWindowProc> hook;
    // The guarded pointer turns null when the application deletes the hook, so a later application
    // gets a new one.
    if (!hook) {
        hook = new WheelWindowProc;
        hook->setParent(qApp);
    }
    return hook;
}

}  // namespace

bool InstallWheelHook(QWidget* window, QObject* target) {
    WheelWindowProc* hook = Hook();
    if (hook->window == window) return false;
    // When the hook moves from a living window the filter is already in place. After the hooked
    // window was destroyed it is installed again, which Qt does not double.
    if (!hook->window) qApp->installEventFilter(hook);
    WheelTarget = target;
    hook->window = window;
    return true;
}

void RemoveWheelHook(QWidget* window) {
    WheelWindowProc* hook = Hook();
    // A window that has already lost the hook to another cannot take it away from that one.
    if (!window || hook->window != window) return;
    hook->window = nullptr;
    qApp->removeEventFilter(hook);
}

QWidget* WheelHookedWindow() { return Hook()->window; }

}  // namespace tk
