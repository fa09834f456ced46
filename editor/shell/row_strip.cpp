/*
 * Scrolls a column of rows by moving a tall widget inside a shorter one that clips it, and adds
 * helpers for the boxes in such rows. SizeFor sets the tall widget's height and Fit the visible
 * part and the bar's range, so both need the same row count.
 */
#include "editor/shell/row_strip.h"

#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace tk {

RowStrip::RowStrip(QWidget* page, int32_t left, int32_t top, int32_t width, int32_t scrollLeft, int32_t scrollWidth,
                   int32_t rowHeight)
    : top_(top), rowHeight_(rowHeight) {
    picHold = new QWidget(page);
    picHold->setObjectName(QStringLiteral("picHold"));
    picHold->setGeometry(left, top, width, 0);
    picStats = new QWidget(picHold);
    picStats->setObjectName(QStringLiteral("picStats"));
    picStats->setGeometry(0, 0, width, 0);
    scrollWindow = new QScrollBar(Qt::Vertical, page);
    scrollWindow->setObjectName(QStringLiteral("scrollWindow"));
    scrollWindow->setGeometry(scrollLeft, top, scrollWidth, 0);
    scrollWindow->setSingleStep(rowHeight / 3);
    // valueChanged covers both a click and a drag of the thumb.
    QWidget* rows = picStats;
    // Captures the widget and not the RowStrip, so the connection does not depend on where that
    // object lives.
    QObject::connect(scrollWindow, &QScrollBar::valueChanged, rows, [rows](int value) { rows->move(0, -value); });
}

void RowStrip::SizeFor(int32_t rows) { picStats->resize(picHold->width(), rowHeight_ * rows); }

void RowStrip::Fit(int32_t pageHeight, int32_t rows) {
    const int32_t visible = std::max(pageHeight - top_, 0);
    picHold->resize(picHold->width(), visible);
    scrollWindow->resize(scrollWindow->width(), visible);
    // With top 40, page height 340 and rows 50 high, 300 is visible: 8 rows overflow by 100, the
    // bar's maximum, while 6 rows fit exactly and disable it.
    const int32_t overflow = rowHeight_ * rows - visible;
    if (overflow < 1) {
        scrollWindow->setValue(0);
        picStats->move(0, 0);
        scrollWindow->setMaximum(0);
        scrollWindow->setEnabled(false);
        return;
    }
    scrollWindow->setEnabled(true);
    scrollWindow->setMaximum(overflow);
    scrollWindow->setPageStep(std::max(visible, 1));
    // Moved explicitly, as valueChanged is not sent when the value stays the same.
    picStats->move(0, -scrollWindow->value());
}

// Changes only the colour; whether the box accepts typing is not touched.
void ShowIdEditable(QLineEdit* box, bool editable) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, DisplayColor(editable ? SystemWindowBackground : SystemButtonFace));
    box->setPalette(palette);
}

// button is written only for a press on a picIcon, so check the result for -1 before using it.
int32_t PressedIconRow(const QObject* watched, const QEvent* event, Qt::MouseButton& button) {
    if (event->type() != QEvent::MouseButtonPress || watched->objectName() != QLatin1String("picIcon")) return -1;
    button = static_cast<const QMouseEvent*>(event)->button();
    return watched->property(ControlIndexProperty).toInt();
}

}  // namespace tk
