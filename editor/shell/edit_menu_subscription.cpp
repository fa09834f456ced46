/*
 * Ties a control's handlers to the main window's Edit menu events and keeps the connections, so
 * that Release can undo exactly these.
 */
#include "editor/shell/edit_menu_subscription.h"

#include "editor/shell/mdi_main.h"

#include <QApplication>

namespace tk {

mdiMain* FindMainWindow(mdiMain* chosen) {
    if (chosen) return chosen;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<mdiMain*>(window)) return main;
    return nullptr;
}

void EditMenuSubscription::Take(mdiMain* main, QObject* receiver, const EditMenuHandlers& handlers) {
    // Release must come before a second Take, or the new handlers are ignored. main_ is guarded,
    // so a destroyed main window counts as none held.
    if (main == nullptr || main_ != nullptr) return;
    main_ = main;
    const auto hold = [&](void (mdiMain::*event)(), const std::function<void()>& handler) {
        // With receiver as context, Qt drops the connection when receiver is destroyed.
        if (handler) connections_.push_back(QObject::connect(main, event, receiver, handler));
    };
    hold(&mdiMain::mnuEditEvent, handlers.menu);
    hold(&mdiMain::mnuEditCopyEvent, handlers.copy);
    hold(&mdiMain::mnuEditDeleteEvent, handlers.del);
    hold(&mdiMain::mnuEditEditEvent, handlers.edit);
    hold(&mdiMain::mnuEditPasteEvent, handlers.paste);
    hold(&mdiMain::mnuEditRedoEvent, handlers.redo);
    hold(&mdiMain::mnuEditUndoEvent, handlers.undo);
}

void EditMenuSubscription::Release() {
    for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
    connections_.clear();
    main_ = nullptr;
}

}  // namespace tk
