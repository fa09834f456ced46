/*
 * Shows the actor route tool's side bar as a thin face over shared route state. Buttons call the
 * route commands and change no control here; the bar is refreshed when RouteBarHooks.show calls
 * ShowState, which copies RouteBar into the controls. The hooks hold the bar's address, so one bar
 * may live at a time: the constructor installs them and the destructor empties them.
 * ShowRouteStatus also serves the vehicle route window.
 */
#include "editor/map/windows/route_panel_bar.h"

#include "editor/shell/translate_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tk {

namespace {

// The move buttons by direction (0 west, clockwise) and where each stands
// around the compass.
struct MoveButton {
    const char* caption;
    int row, column;
};
// The index is the direction handed to AddRouteMove, so the order must stay; index 4, Right,
// stands at row 1, column 2. The middle cell stays empty.
constexpr std::array<MoveButton, 8> MoveButtons{{{"&Left", 1, 0},
                                                 {"UL", 0, 0},
                                                 {"&Up", 0, 1},
                                                 {"UR", 0, 2},
                                                 {"&Right", 1, 2},
                                                 {"DR", 2, 2},
                                                 {"&Down", 2, 1},
                                                 {"DL", 2, 0}}};

QLineEdit* ReadOnlyBox(QWidget* parent, const char* name) {
    auto* box = Named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    return box;
}

}  // namespace

void ShowRouteStatus(QLineEdit* box, RouteStatus status) {
    QPalette palette = box->palette();
    // Without a route the box takes the system's own colours; the other states use fixed ones, and
    // a status other than Connected falls to the broken background.
    const bool system = status == RouteStatus::None || status == RouteStatus::NoRoute;
    const QPalette& standard = QApplication::palette();
    const QColor text = system ? standard.color(QPalette::WindowText) : QColor::fromRgb(RouteStatusForeground);
    const QColor back = system                         ? standard.color(QPalette::Button)
                        : status == RouteStatus::Connected ? QColor::fromRgb(ConnectedBackground)
                                                           : QColor::fromRgb(BrokenBackground);
    // A line edit paints its content with Text and its background with Base, so the chosen colours
    // go into those two roles.
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, back);
    box->setPalette(palette);
    box->setText(RouteStatusText(status));
}

RoutePanelBar::RoutePanelBar(QWidget* parent)
    : QWidget(parent),
      txtboxChar(ReadOnlyBox(this, "txtboxChar")),
      buttonBack(Named(new QPushButton(QStringLiteral("&Previous"), this), "buttonBack")),
      buttonForward(Named(new QPushButton(QStringLiteral("&Next"), this), "buttonForward")),
      txtboxNode(ReadOnlyBox(this, "txtboxNode")),
      txtboxMoveDelay(Named(new QLineEdit(QStringLiteral("1000"), this), "txtboxMoveDelay")),
      buttonMoveDelay(Named(new QPushButton(QStringLiteral("Delay"), this), "buttonMoveDelay")),
      buttonOperation(Named(new QPushButton(QStringLiteral("&Delete Node"), this), "buttonOperation", 0)),
      buttonROperation(Named(new QPushButton(QStringLiteral("Actor().Move"), this), "buttonROperation", 0)),
      txtboxStatus(ReadOnlyBox(this, "txtboxStatus")) {
    setObjectName(QStringLiteral("picSideBar"));
    setProperty(ControlIndexProperty, 2);
    // The positions matter: the layout below takes the labels by index, and index 3 is the long
    // hint that wraps.
    labels_ = {new QLabel(QStringLiteral("Character:"), this), new QLabel(QStringLiteral("Node:"), this),
               new QLabel(QStringLiteral("Node Movements"), this),
               new QLabel(QStringLiteral("Also use arrow keys and numpad."), this),
               new QLabel(QStringLiteral("Route Operations"), this)};
    labels_[3]->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    auto* actor = new QGridLayout;
    actor->addWidget(labels_[0], 0, 0);
    actor->addWidget(txtboxChar, 0, 1);
    actor->addWidget(buttonBack, 1, 0);
    actor->addWidget(buttonForward, 1, 1);
    actor->addWidget(labels_[1], 2, 0);
    actor->addWidget(txtboxNode, 2, 1);
    column->addLayout(actor);

    column->addWidget(labels_[2]);
    auto* compass = new QGridLayout;
    for (size_t d = 0; d < MoveButtons.size(); ++d) {
        const MoveButton& m = MoveButtons[d];
        buttonMove[d] = Named(new QPushButton(QString::fromLatin1(m.caption), this), "buttonMove", int(d));
        compass->addWidget(buttonMove[d], m.row, m.column);
        // The direction is captured by value, as the loop variable is gone by the time of a click.
        connect(buttonMove[d], &QPushButton::clicked, this, [d] { AddRouteMove(int32_t(d)); });
    }
    column->addLayout(compass);
    auto* delay = new QGridLayout;
    delay->addWidget(txtboxMoveDelay, 0, 0);
    delay->addWidget(buttonMoveDelay, 0, 1);
    column->addLayout(delay);
    column->addWidget(labels_[3]);

    auto* modes = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optionMode[size_t(i)] =
            Named(new QRadioButton(i == 0 ? QStringLiteral("&Replace") : QStringLiteral("&Insert"), this),
                  "optionMode", i);
        modes->addButton(optionMode[size_t(i)], i);
        column->addWidget(optionMode[size_t(i)]);
    }
    column->addWidget(labels_[4]);
    column->addWidget(buttonOperation);
    column->addWidget(buttonROperation);
    column->addWidget(txtboxStatus);
    column->addStretch();

    connect(buttonBack, &QPushButton::clicked, this, [] { RoutePrevious(); });
    connect(buttonForward, &QPushButton::clicked, this, [] { RouteNext(); });
    // The text is read at the click and passed on as typed, with no check here.
    connect(buttonMoveDelay, &QPushButton::clicked, this, [this] { AddRouteWait(txtboxMoveDelay->text()); });
    connect(buttonOperation, &QPushButton::clicked, this, [] { DeleteRouteNode(); });
    connect(buttonROperation, &QPushButton::clicked, this, [] { CopyRouteStatement(); });
    // idClicked comes from the user's clicks, not from setChecked, so ShowState can select a mode
    // without calling SetRouteMode back. Id 0, Replace, sends true.
    connect(modes, &QButtonGroup::idClicked, this, [](int id) { SetRouteMode(id == 0); });

    RouteBarHooks.show = [this] { ShowState(); };
    RouteBarHooks.setClipboardText = [](const QString& text) {
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    };
    // Shows what RouteBar already holds, so the bar is right before the first show call.
    ShowState();
}

// Without this, the next show call would reach a deleted bar through the captured pointer.
RoutePanelBar::~RoutePanelBar() { RouteBarHooks = {}; }

void RoutePanelBar::ShowState() {
    const RouteBarState& s = RouteBar;
    txtboxChar->setText(s.actorText);
    txtboxNode->setText(s.nodeText);
    ShowRouteStatus(txtboxStatus, s.status);
    // The delay box is enabled or disabled but its text is not set, so what the user typed stays
    // across refreshes.
    for (QWidget* control : std::initializer_list<QWidget*>{txtboxChar, txtboxNode, txtboxMoveDelay, buttonMoveDelay,
                                                            optionMode[1], txtboxStatus})
        control->setEnabled(s.enabled);
    for (QLabel* label : labels_) label->setEnabled(s.enabled);
    for (QPushButton* button : buttonMove) button->setEnabled(s.enabled);
    buttonBack->setEnabled(s.backEnabled);
    buttonForward->setEnabled(s.forwardEnabled);
    buttonOperation->setEnabled(s.deleteEnabled);
    buttonROperation->setEnabled(s.copyEnabled);
    // Replace follows its own flag, so it can be barred while Insert, enabled above, stays usable.
    optionMode[0]->setEnabled(s.replaceEnabled);
    // The group is exclusive, so checking one mode clears the other; unchecking the checked one
    // would do nothing.
    optionMode[s.replaceSelected ? 0 : 1]->setChecked(true);
}

}  // namespace tk
