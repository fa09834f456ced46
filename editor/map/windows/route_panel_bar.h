#pragma once

// The map panel's side bar for the actor-route tool: the chosen actor, the
// cursor's node with Previous and Next, the eight move buttons, the delay,
// Replace or Insert, Delete Node, the statement copy and the route's status.
// Its buttons call the route panel's procedures, and it shows their state
// (RouteBar) whenever they change it. The map panel hosts it as its side bar
// 2 and translates it with itself.

#include "editor/map/route_panel.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tk {

// The status box's text and colours: the system's window text on button
// face, or white on dark green or dark red.
void ShowRouteStatus(QLineEdit* box, RouteStatus status);

class RoutePanelBar final : public QWidget {
    Q_OBJECT

public:
    explicit RoutePanelBar(QWidget* parent = nullptr);
    ~RoutePanelBar() override;

    // The controls as RouteBar holds them.
    void ShowState();

private:
    QLineEdit* txtboxChar;
    QPushButton* buttonBack;
    QPushButton* buttonForward;
    QLineEdit* txtboxNode;
    std::array<QPushButton*, 8> buttonMove{};
    QLineEdit* txtboxMoveDelay;
    QPushButton* buttonMoveDelay;
    std::array<QRadioButton*, 2> optionMode{};
    QPushButton* buttonOperation;
    QPushButton* buttonROperation;
    QLineEdit* txtboxStatus;
    std::array<QLabel*, 5> labels_{};
};

}  // namespace tk
