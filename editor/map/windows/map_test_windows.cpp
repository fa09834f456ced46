#include "editor/map/windows/map_test_windows.h"

#include "editor/map/map_test_run.h"
#include "editor/shell/window_utilities.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace tk {

void InstallMapTestWindows(QWidget* mainWindow, QWidget* panel) {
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
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Yes;
    };
}

}  // namespace tk
