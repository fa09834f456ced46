#pragma once

// "Unused Resources - Not Guaranteed": the project's resources that no map,
// interface, item, template, script graph or system script refers to, and
// the disk space their files take. The scan runs while the window loads,
// so it is shown with the finished list.

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;

namespace tk {

class frmResourcesUnused : public QDialog {
    Q_OBJECT

public:
    explicit frmResourcesUnused(QWidget* owner = nullptr);

    // The whole scan: fills lstResources and txtWasted anew.
    void CheckResources();

    QListWidget* lstResources;
    QLabel* txtWasted;

private:
    QString wastedCaption_;  // the label's caption as loaded
};

}  // namespace tk
