#include "editor/shell/frm_input_button.h"

#include "editor/map/map_panel_state.h"

#include <QPushButton>

namespace tk {

frmInputButton::frmInputButton(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Input"));
    buttonOK = new QPushButton(QStringLiteral("OK"), this);
    buttonOK->setObjectName(QStringLiteral("buttonOK"));
    buttonOK->setDefault(true);
    connect(buttonOK, &QPushButton::clicked, this, &frmInputButton::buttonOK_Click);
}

frmInputButton::~frmInputButton() = default;

// There is no Cancel: the close box leaves DialogAccepted as the opener set it.
void frmInputButton::buttonOK_Click() {
    DialogAccepted = true;
    accept();
}

}  // namespace tk
