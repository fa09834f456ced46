#pragma once

// "Vehicle Route": which vehicle the vehicle-route tool chose, the node it
// stands at and whether it has a route. It edits nothing. Maps keep no
// vehicles of their own any more (old files' vehicles are read as actors),
// so the window shows what its opener hands it.

#include <QWidget>

#include <cstdint>

class QLineEdit;

namespace tk {

class FrmVehicleRoute final : public QWidget {
    Q_OBJECT

public:
    explicit FrmVehicleRoute(QWidget* parent = nullptr);

    // The vehicle's name, as the map panel writes it.
    QLineEdit* VehicleBox() const { return txtboxVehicle; }
    // The node (-1 the start) and the route's last node (-1 none): nodes
    // count from 1, and a route is never looked into, so one that exists
    // shows "Broken.".
    void UpdateNode(int32_t routeNode, int32_t routeLastNode);

private:
    QLineEdit* txtboxVehicle;
    QLineEdit* txtboxNode;
    QLineEdit* txtboxStatus;
};

}  // namespace tk
