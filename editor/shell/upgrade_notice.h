#pragma once

// "What's New?": the fixed notice shown before a project saved by an older
// version is upgraded. DialogAccepted is true after "I Understand", false
// after "Cancel" or the close box.

#include <QDialog>

class QPushButton;

namespace tk {

class frmHelpNew : public QDialog {
    Q_OBJECT

public:
    explicit frmHelpNew(QWidget* owner = nullptr);

    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void done(int result) override;
};

}  // namespace tk
