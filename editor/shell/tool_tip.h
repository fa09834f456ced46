#pragma once

// The borderless text window that the map editor shows beside the mouse
// pointer with a short text about the place under it.

#include <QWidget>

class QLabel;

namespace tk {

class frmToolTip : public QWidget {
    Q_OBJECT

public:
    explicit frmToolTip(QWidget* parent = nullptr);

    // Shows the text 28 pixels below the pointer, sized to it; an empty text
    // moves the window out of sight above the screen, where it stays shown.
    // The keyboard focus stays where it is.
    void DisplaySimpleAuto(const QString& text);

    QLabel* txtInfo;
};

}  // namespace tk
