#pragma once

// "External program is running.": keeps the editor waiting, modally, while
// the designer's program works on a resource file, and lets the designer end
// that program with "Force Close". The window closes itself when the process
// ends. Without a process (a file handed to the desktop, which gives none to
// wait for) it waits until "Force Close" is pressed.

#include <QDialog>
#include <QPointer>

class QCloseEvent;
class QProcess;
class QPushButton;
class QShowEvent;

namespace tk {

class frmExternal : public QDialog {
    Q_OBJECT

public:
    // The process is the caller's and outlives the window's display.
    explicit frmExternal(QProcess* process, QWidget* owner = nullptr);

    QPushButton* cmdClose;

    // While the process runs, only its end closes the window.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool ProcessRunning() const;
    void ProcessEnded();
    void cmdClose_Click();

    QPointer<QProcess> process_;
    // Set by the process's end, which the process's state may show later.
    bool ended_ = false;
};

}  // namespace tk
