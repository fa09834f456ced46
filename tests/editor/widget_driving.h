#pragma once

// Driving widgets as a user does: typing key by key, focus coming and
// going, the popup menus that widgets open with exec() (the action runs on
// the next menu once it is open), and a window made the active one, as the
// keyboard focus needs.

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tk::test {

// Typing as the keyboard does: each character a key press on the box, so
// that every keystroke is seen as the text changes.
inline void TypeKeys(QLineEdit* box, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
    }
}
inline void Retype(QLineEdit* box, const QString& text) {
    box->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &erase);
    TypeKeys(box, text);
}
inline void Focus(QWidget* widget, QEvent::Type type) {
    QFocusEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

// Runs the action on the next popup menu once it is open; deleting the
// answer stops waiting.
inline QTimer* OnPopup(std::function<void(QMenu*)> action) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(menu);
    });
    timer->start();
    QTimer::singleShot(3000, timer, [timer] {
        ADD_FAILURE() << "no popup menu appeared";
        timer->deleteLater();
    });
    return timer;
}

// Picks the menu's item of that text with the keyboard, or closes the menu
// without a choice for none.
inline void PickFromMenu(QMenu* menu, const QString& text) {
    for (QAction* item : menu->actions())
        if (!text.isEmpty() && item->text() == text) menu->setActiveAction(item);
    QKeyEvent key(QEvent::KeyPress, text.isEmpty() ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &key);
}

// The window made the active one; false when it did not become so.
inline bool ActivateWindow(QWidget* window) {
    window->activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != window && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == window;
}

}  // namespace tk::test
