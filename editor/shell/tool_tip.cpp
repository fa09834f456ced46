/*
 * Keeps one borderless label window that is moved to the pointer when there is text, takes its
 * size from that text and is parked off screen otherwise.
 */
#include "editor/shell/tool_tip.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tk {

frmToolTip::frmToolTip(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("frmToolTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    txtInfo = new QLabel(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setTextFormat(Qt::PlainText);
    txtInfo->setForegroundRole(QPalette::ToolTipText);
    txtInfo->move(1, 1);
}

void frmToolTip::DisplaySimpleAuto(const QString& text) {
    if (text.isEmpty()) {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect();
        // The bottom edge ends up 100 pixels above the screen's top: with a top of 0 and a height
        // of 20, y becomes -120.
        move(area.left(), area.top() - 100 - height());
        return;
    }
    txtInfo->setText(text);
    txtInfo->adjustSize();
    const QPoint pointer = QCursor::pos();
    // adjustSize() must come first, as the label's new size is read here; the 2 extra pixels leave
    // a 1-pixel rim around the label.
    setGeometry(pointer.x(), pointer.y() + 28, txtInfo->width() + 2, txtInfo->height() + 2);
    if (!isVisible()) show();
}

}  // namespace tk
