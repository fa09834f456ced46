#pragma once

// "Control Combination": one combination of an input set, its ordered steps
// (keys, mouse and controller buttons or named controls, on press, release
// or both, and delays) and the script run when it is completed. It edits
// CurrentInputTrigger in place; the opener copies the trigger in before and
// back when DialogAccepted is true afterwards.

#include "engine/model/resource_records.h"

#include <QDialog>

class QPushButton;

namespace tk {

// The combination the dialog edits.
extern InputTrigger CurrentInputTrigger;

struct InputControlDialogGlobals {
    static void Reset();
};

class frmInputControl final : public QDialog {
    Q_OBJECT

public:
    explicit frmInputControl(QWidget* owner = nullptr);
    ~frmInputControl() override;

    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;

    void reject() override;

private:
    void buttonOK_Click();
};

}  // namespace tk
