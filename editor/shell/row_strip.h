#pragma once

// What the settings pages with one row per record share: the scrolling
// strip that holds the rows, and the scripting-ID box of a row.

#include <Qt>

#include <cstdint>

class QEvent;
class QLineEdit;
class QObject;
class QScrollBar;
class QWidget;

namespace tk {

// picHold, the visible area, holds picStats, which holds the rows and
// moves up by the value of the vertical scroll bar scrollWindow beside it.
class RowStrip {
public:
    // Made in the page: picHold at left, top and width wide, scrollWindow
    // at scrollLeft and scrollWidth wide; rows are rowHeight high.
    RowStrip(QWidget* page, int32_t left, int32_t top, int32_t width, int32_t scrollLeft, int32_t scrollWidth,
             int32_t rowHeight);

    // The layout rule: the strip reaches the page's bottom; while the rows
    // overflow it the scroll bar scrolls them, else they are at the top
    // and the bar is disabled.
    void Fit(int32_t pageHeight, int32_t rows);
    // picStats sized for the rows.
    void SizeFor(int32_t rows);

    QWidget* picHold = nullptr;
    QWidget* picStats = nullptr;
    QScrollBar* scrollWindow = nullptr;

private:
    int32_t top_ = 0;
    int32_t rowHeight_ = 0;
};

// The box's background tells whether its scripting ID changes without asking.
void ShowIdEditable(QLineEdit* box, bool editable);

// The row index of a mouse press on a row's picIcon box, with its button;
// -1 for any other event.
int32_t PressedIconRow(const QObject* watched, const QEvent* event, Qt::MouseButton& button);

}  // namespace tk
