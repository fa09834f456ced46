#include "editor/shell/frm_party_statistic.h"

#include "editor/map/map_panel_state.h"

#include <QPushButton>

namespace tk {

frmPartyStatistic::frmPartyStatistic(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Statistic Progression"));
    buttonOK = new QPushButton(QStringLiteral("OK"), this);
    buttonOK->setObjectName(QStringLiteral("buttonOK"));
    buttonOK->setDefault(true);
    buttonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    connect(buttonOK, &QPushButton::clicked, this, &frmPartyStatistic::buttonOK_Click);
    // Cancel closes without touching DialogAccepted.
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPartyStatistic::~frmPartyStatistic() = default;

void frmPartyStatistic::buttonOK_Click() {
    DialogAccepted = true;
    accept();
}

}  // namespace tk
