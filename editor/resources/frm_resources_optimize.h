#pragma once

// The "Optimize Resources" window: once shown it rewrites every resource of
// the project through the panels of their kinds, its pictures re-encoded,
// then lists the files whose size changed and the room saved. A request to
// close it while it runs cancels the run between records.

#include <QDialog>

#include <cstdint>

class QCloseEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class QShowEvent;

namespace tk {

class mdiMain;

class frmResourcesOptimize : public QDialog {
    Q_OBJECT

public:
    // The kinds are saved through the main window's panels of their kinds.
    explicit frmResourcesOptimize(mdiMain& main, QWidget* owner = nullptr);

    // The run; the first showing of the window starts it.
    void Run();
    bool Running() const { return running_; }

    QProgressBar* prgProgress;
    QListWidget* lstResources;
    QLabel* txtWasted;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SaveKind(int32_t kindBit);

    mdiMain& main_;
    QString wastedCaption_;
    bool started_ = false;
    bool running_ = false;
    bool cancel_ = false;
};

}  // namespace tk
