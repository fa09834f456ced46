#pragma once

// "What's New?": the fixed notice shown before a project saved by an older
// version is upgraded. It is accepted by "I Understand" only; "Cancel" and
// the close box reject it.

#include <QDialog>

class QPushButton;

namespace tk {

class frmHelpNew : public QDialog {
    Q_OBJECT

public:
    explicit frmHelpNew(QWidget* owner = nullptr);

    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

}  // namespace tk
