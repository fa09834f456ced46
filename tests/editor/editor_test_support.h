#pragma once

// Helpers of the editor's widget tests: answering modal dialogs from inside
// their event loop, and a fresh user folder for every test.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk::test {

// Runs the action on the first modal dialog of the type once it is shown,
// from inside that dialog's own event loop. Gives up after five seconds, and
// closes a dialog that the action left open for three, so a failing test
// cannot hang.
template <typename Dialog = QWidget>
void OnModal(std::function<void(Dialog*)> action) {
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action] {
        auto* modal = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            QPointer<QWidget> left = modal;
            QTimer::singleShot(3000, [left] {
                if (!left || !left->isVisible()) return;
                ADD_FAILURE() << "the dialog stayed open";
                if (auto* dialog = qobject_cast<QDialog*>(left.data()))
                    dialog->reject();
                else
                    left->close();
            });
        } else if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog of the expected type appeared";
        }
    });
    timer->start();
}

// Notes the text of the next message box into shown and closes it.
inline void NoteMessageBox(QString& shown) {
    OnModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
}

// While it lives, any modal dialog that opens is noted and closed at once:
// for calls that must not show one.
class ModalGuard {
public:
    ModalGuard() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++shown_;
                dialog->reject();
            }
        });
        timer_.start();
    }
    int Shown() const { return shown_; }

private:
    QTimer timer_;
    int shown_ = 0;
};

// The child of the widget with that object name.
template <typename Child>
Child* Find(QWidget* parent, const char* name) {
    Child* child = parent->findChild<Child*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// HOME (and with it the documents folder) points at a new empty folder for
// the test's lifetime.
class TemporaryHome : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home_.path().toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
        qputenv("XDG_CONFIG_HOME", (home_.path() + QStringLiteral("/.config")).toUtf8());
    }
    void TearDown() override {
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }

    QString Home() const { return home_.path(); }
    // A folder below a regular file of the home: nothing can be written there.
    QString UnwritableFolder() const {
        QFile blocker(Home() + QStringLiteral("/file"));
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        return blocker.fileName() + QStringLiteral("/Game");
    }

private:
    QTemporaryDir home_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

}  // namespace tk::test

#include <QMouseEvent>
#include <QWheelEvent>

namespace tk::test {

// Sends a mouse event at a point of the widget.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// Sends one wheel turn over a point of the widget; returns whether it was taken.
inline bool SendWheel(QWidget* widget, QPointF at, int rotation, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, rotation), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

}  // namespace tk::test
