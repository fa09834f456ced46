#pragma once

// What a control needs of the main window's Edit menu while it is shown:
// finding the main window, and holding connections from the menu's events
// to its handlers that it gives back when hidden.

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace tk {

class mdiMain;

// The main window chosen for the control (the program's or a test's), else
// the first top-level main window; null when there is none.
mdiMain* FindMainWindow(mdiMain* chosen);

// The Edit menu's events of one main window, each to its handler; an empty
// handler takes no event.
struct EditMenuHandlers {
    std::function<void()> menu{};
    std::function<void()> copy{};
    std::function<void()> del{};
    std::function<void()> edit{};
    std::function<void()> paste{};
    std::function<void()> redo{};
    std::function<void()> undo{};
};

class EditMenuSubscription {
public:
    EditMenuSubscription() = default;
    EditMenuSubscription(const EditMenuSubscription&) = delete;
    EditMenuSubscription& operator=(const EditMenuSubscription&) = delete;
    ~EditMenuSubscription() { Release(); }

    // Connects the handlers, called in receiver's lifetime only; nothing when
    // main is null or the events are already held.
    void Take(mdiMain* main, QObject* receiver, const EditMenuHandlers& handlers);
    void Release();

private:
    QPointer<mdiMain> main_;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace tk
