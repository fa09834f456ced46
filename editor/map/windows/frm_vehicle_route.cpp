/*
 * A small tool window of three read-only boxes that shows what its opener passes in; the vehicle
 * box is filled by the opener, the node and status boxes by UpdateNode.
 */
#include "editor/map/windows/frm_vehicle_route.h"

#include "editor/map/route_panel.h"
#include "editor/map/windows/route_panel_bar.h"
#include "editor/shell/translate_form.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace tk {

namespace {

QLineEdit* FaceBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    // Changing a copy of the palette and setting it back colours this box alone, giving it the
    // button colour instead of an input field's background.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

}  // namespace

FrmVehicleRoute::FrmVehicleRoute(QWidget* parent)
    : QWidget(parent, Qt::Tool),
      txtboxVehicle(FaceBox(this, "txtboxVehicle")),
      txtboxNode(FaceBox(this, "txtboxNode")),
      txtboxStatus(FaceBox(this, "txtboxStatus")) {
    setObjectName(QStringLiteral("frmVehicleRoute"));
    setWindowTitle(QStringLiteral("Vehicle Route"));
    auto* form = new QFormLayout(this);
    form->addRow(new QLabel(QStringLiteral("Vehicle:"), this), txtboxVehicle);
    form->addRow(new QLabel(QStringLiteral("Node:"), this), txtboxNode);
    form->addRow(new QLabel(QStringLiteral("Status:"), this), txtboxStatus);
    TranslateForm(this);
}

void FrmVehicleRoute::UpdateNode(int32_t routeNode, int32_t routeLastNode) {
    txtboxNode->setText(RouteNodeText(routeNode, routeLastNode));
    // Only the last node decides: -1 shows NoRoute, 0 or more shows Broken, whatever routeNode is.
    ShowRouteStatus(txtboxStatus, routeLastNode < 0 ? RouteStatus::NoRoute : RouteStatus::Broken);
}

}  // namespace tk
