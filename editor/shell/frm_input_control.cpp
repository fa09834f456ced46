#include "editor/shell/frm_input_control.h"

#include "editor/map/map_panel_state.h"

#include <QPushButton>

namespace tk {

InputTrigger CurrentInputTrigger;

void InputControlDialogGlobals::Reset() { CurrentInputTrigger = {}; }

frmInputControl::frmInputControl(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Control Combination"));
    buttonOK = new QPushButton(QStringLiteral("OK"), this);
    buttonOK->setObjectName(QStringLiteral("buttonOK"));
    buttonOK->setDefault(true);
    buttonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    connect(buttonOK, &QPushButton::clicked, this, &frmInputControl::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, &frmInputControl::reject);
}

frmInputControl::~frmInputControl() = default;

void frmInputControl::buttonOK_Click() {
    DialogAccepted = true;
    accept();
}

// Cancel, Esc and the close box.
void frmInputControl::reject() {
    DialogAccepted = false;
    QDialog::reject();
}

}  // namespace tk
