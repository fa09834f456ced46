/*
 * Gives the map test its way to the editor's windows: MapTestPort's callbacks disable, raise or
 * show boxes over them, and a filter turns closing the main window during a test into stopping the
 * test. Each install replaces the callbacks, while the filter is added once per main window.
 */
#include "editor/map/windows/map_test_windows.h"

#include "editor/map/map_test_run.h"
#include "editor/shell/window_utilities.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QWidget>

namespace tk {

namespace {

// Closing the main window while a test plays ends the engine instead; the
// run then restores the editor, which stays open.
class StopTestOnClose final : public QObject {
public:
    // InstallMapTestWindows looks the filter up by this name, so both must match.
    explicit StopTestOnClose(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("StopTestOnClose")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || !RunningTestEngine) return QObject::eventFilter(watched, event);
        StopMapTest();
        // Ignoring keeps the window open, and returning true keeps the event from reaching it.
        event->ignore();
        return true;
    }
};

}  // namespace

void InstallMapTestWindows(QWidget* mainWindow, QWidget* panel) {
    const bool filtered = mainWindow && mainWindow->findChild<StopTestOnClose*>(QStringLiteral("StopTestOnClose"),
                                                                               Qt::FindDirectChildrenOnly);
    // Parented to the main window, so it is deleted with it.
    if (mainWindow && !filtered) mainWindow->installEventFilter(new StopTestOnClose(mainWindow));
    const QPointer<QWidget> main = mainWindow;
    const QPointer<QWidget> shown = panel;
    MapTestPort.editTestScript = {};
    MapTestPort.setMainWindowEnabled = [main](bool enabled) {
        if (main) main->setEnabled(enabled);
    };
    MapTestPort.raisePanel = [shown] {
        if (!shown) return;
        shown->window()->raise();
        shown->window()->activateWindow();
    };
    MapTestPort.showMessage = [main](const QString& title, const QString& text, MessageIcon icon) {
        ShowMessageBox(main, MessageBoxIcon(icon), title, text);
    };
    MapTestPort.askCritical = [main](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Yes | QMessageBox::No, main);
        // Keeps text that holds markup characters from being shown as rich text.
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Yes;
    };
}

}  // namespace tk
