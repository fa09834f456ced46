/*
 * Runs a pixel-scrolled list with two child widgets: a surface as tall as all the rows and a
 * scroll bar whose value is the surface's offset. Layout sizes both from the row count and height,
 * and later changes of the bar's value reach PlaceSurface through its signal. The surface hands
 * painting and mouse input back to the list, and the frame converts its own mouse events to
 * surface coordinates, so both end in the same Surface methods. DrawRows paints the backgrounds
 * and has the host fill in each row through DrawItem.
 */
#include "editor/shell/controls/uc_graphic_list.h"

#include "editor/shell/controls/control_events.h"
#include "editor/shell/rounding.h"

#include "engine/base/error.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace tk {

namespace {

// The tallest surface a widget can be; rows beyond it cannot be shown.
constexpr int64_t SurfaceLimit = QWIDGETSIZE_MAX;

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

GraphicListSurface::GraphicListSurface(ucGraphicList* list) : QWidget(list), list_(list) {
    setObjectName(QStringLiteral("picControls"));
    setFocusPolicy(Qt::ClickFocus);
    // A click on the rows gives the focus to the list, whose key handlers raise the key signals.
    setFocusProxy(list);
}

void GraphicListSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    list_->DrawRows(painter, event->rect());
}

void GraphicListSurface::mousePressEvent(QMouseEvent* event) {
    doubleClicked_ = false;
    list_->SurfacePress(ButtonCode(event->button()), ShiftCode(event->modifiers()),
                        static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
}

void GraphicListSurface::mouseMoveEvent(QMouseEvent* event) {
    list_->SurfaceMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()),
                       static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
}

void GraphicListSurface::mouseReleaseEvent(QMouseEvent* event) {
    list_->SurfaceRelease(ButtonCode(event->button()), ShiftCode(event->modifiers()),
                          static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
    // Click follows MouseUp, and only when the button is let go over the surface.
    if (!doubleClicked_ && rect().contains(event->position().toPoint())) emit list_->Click();
    doubleClicked_ = false;
}

void GraphicListSurface::mouseDoubleClickEvent(QMouseEvent*) {
    // Qt sends this instead of a second press, so SurfacePress does not run again and
    // pressedOnRow_ still describes the first press.
    doubleClicked_ = true;
    list_->SurfaceDoubleClick();
}

ucGraphicList::ucGraphicList(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ucGraphicList"));
    setFocusPolicy(Qt::StrongFocus);
    // Both children must exist before setBorderStyle, which calls Layout, and Layout uses them.
    picControls = new GraphicListSurface(this);
    scrollWindow = new QScrollBar(Qt::Vertical, this);
    scrollWindow->setObjectName(QStringLiteral("scrollWindow"));
    scrollWindow->setFocusPolicy(Qt::NoFocus);
    scrollWindow->setSingleStep(itemHeight_);
    connect(scrollWindow, &QScrollBar::valueChanged, this, &ucGraphicList::PlaceSurface);
    setBorderStyle(borderStyle_);
    Layout();
}

// The hook may have been given this object as its receiver, so it is removed before the object
// goes.
ucGraphicList::~ucGraphicList() { RemoveWheelHook(this); }

void ucGraphicList::setBackColor(uint32_t color) {
    backColor_ = color;
    Refresh();
}

void ucGraphicList::setBackStyle(int16_t style) {
    backStyle_ = style;
    Refresh();
}

void ucGraphicList::setBorderStyle(int16_t style) {
    borderStyle_ = style;
    setFrameStyle(style == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(style == 1 ? 1 : 0);
    Layout();
}

void ucGraphicList::setForeColor(uint32_t color) {
    foreColor_ = color;
    Refresh();
}

void ucGraphicList::setItemHeight(int32_t height) {
    itemHeight_ = height;
    // Heights of 0 or less are stored as given, and the drawing and hit tests check for them, but
    // the bar's step stays at least 1. The surface keeps its old size until Layout runs, for
    // example through setListCount.
    scrollWindow->setSingleStep(std::max(height, 1));
}

void ucGraphicList::setListCount(int32_t count) {
    listCount_ = std::max(count, 0);
    // Comes after the new count is stored, and also takes the scroll position back to the top.
    setListIndex(-1);
    Layout();
}

void ucGraphicList::setListIndex(int32_t index) {
    if (index < -1 || index >= listCount_) throw Error(5, QStringLiteral("Invalid procedure call or argument"));
    const int32_t old = listIndex_;
    listIndex_ = index;
    if (index < 0) {
        scrollWindow->setValue(0);
    } else if (scrollEnabled_) {
        // Scrolls no further than needed, counting h - 2 pixels as visible. With h = 102, rows of
        // 32 and the bar at 0, row 5 ends at 192, so the bar moves to 92 and the row sits at the
        // lower edge. A row above the view is brought to the upper edge instead.
        const int64_t h = contentsRect().height();
        const int64_t top = int64_t{index} * itemHeight_;
        const int64_t bottom = (int64_t{index} + 1) * itemHeight_;
        if (top < scrollWindow->value())
            scrollWindow->setValue(ClampToInt(top));
        else if (scrollWindow->value() + h - 2 < bottom)
            scrollWindow->setValue(ClampToInt(bottom - (h - 2)));
    }
    if (old != index) {
        // The old row may lie beyond a count that has just shrunk: with row 8 selected and the
        // count set to 3, there is no such row to redraw.
        if (old >= 0 && old < listCount_) RefreshItem(old);
        if (index >= 0) RefreshItem(index);
    }
}

void ucGraphicList::Layout() {
    const QRect inner = contentsRect();
    const int w = inner.width();
    const int h = inner.height();
    // Multiplied in 64 bits, since height times count can exceed an int, and then cut to the
    // tallest widget Qt allows.
    const int64_t surfaceHeight = std::min<int64_t>(int64_t{itemHeight_} * listCount_ + 1, SurfaceLimit);
    // The part that does not fit: 10 rows of 32 make a surface of 321, and with h = 100 the range
    // is 223. Two rows give 65 + 2 - 100 = -33, so the bar is switched off.
    const int64_t range = surfaceHeight + 2 - h;
    const int barWidth = w <= 300 ? 17 : 25;
    scrollWindow->setGeometry(inner.left() + w - barWidth, inner.top(), barWidth, h);
    if (range < 1) {
        scrollEnabled_ = false;
        scrollWindow->setEnabled(false);
        scrollWindow->setValue(0);
        scrollWindow->setMaximum(0);
    } else {
        scrollEnabled_ = true;
        scrollWindow->setEnabled(true);
        scrollWindow->setMaximum(ClampToInt(range));  // lowers a value above it, which moves the surface
        scrollWindow->setPageStep(static_cast<int16_t>(h - 2));
    }
    picControls->resize(std::max(w, 0), static_cast<int>(std::max<int64_t>(surfaceHeight, 1)));
    // Called directly because valueChanged is silent when the value stays the same, although the
    // border may have shifted the contents.
    PlaceSurface();
    // The surface spans the full inner width, so the bar covers its right edge and has to stay on
    // top.
    scrollWindow->raise();
    Refresh();
}

void ucGraphicList::PlaceSurface() {
    const QRect inner = contentsRect();
    // With the bar at 92 the surface starts 91 pixels above the inner top, and the frame clips
    // what sticks out.
    picControls->move(inner.left() + 1, inner.top() + 1 - scrollWindow->value());
}

void ucGraphicList::Refresh() { picControls->update(); }

void ucGraphicList::RefreshItem(int32_t item) {
    if (itemHeight_ <= 0) return;
    const int64_t top = int64_t{item} * itemHeight_;
    // A row that starts beyond the surface limit has nothing to repaint; this also keeps the cast
    // below within int.
    if (top < 0 || top >= SurfaceLimit) return;
    picControls->update(QRect(0, static_cast<int>(top), picControls->width(), itemHeight_));
}

void ucGraphicList::DrawRows(QPainter& painter, const QRect& exposed) {
    if (backStyle_ == 1) painter.fillRect(exposed, DisplayColor(backColor_, palette()));
    if (itemHeight_ <= 0 || listCount_ <= 0) return;
    // Only rows that touch the exposed area are drawn: with a height of 32, pixels 70 to 130 need
    // rows 2 to 4.
    const int32_t first = std::max(exposed.top(), 0) / itemHeight_;
    const int32_t last = std::min(exposed.bottom() / itemHeight_, listCount_ - 1);
    const int width = picControls->width();
    for (int32_t i = first; i <= last; ++i) {
        const bool selected = listIndex_ == i;
        const QRect row(0, i * itemHeight_, width, itemHeight_);
        painter.fillRect(row, DisplayColor(selected ? SystemHighlight : SystemWindowBackground, palette()));
        // Saved and clipped per row, so whatever pen, font or transform the host sets in DrawItem
        // is gone before the next row.
        painter.save();
        painter.setClipRect(row);
        painter.translate(row.topLeft());
        painter.setPen(DisplayColor(selected ? SystemHighlightText : SystemWindowText, palette()));
        painter.setFont(font());
        emit DrawItem(painter, i, selected);
        painter.restore();
    }
}

void ucGraphicList::SurfacePress(int16_t button, int16_t shift, float x, float y) {
    // Stays false for a press below the last row, which keeps the selection as it is and lets
    // SurfaceDoubleClick raise nothing.
    pressedOnRow_ = false;
    if ((button == 1 || button == 2) && y > 0 && itemHeight_ > 0) {
        const int64_t row = static_cast<int64_t>(RoundHalfEven(y)) / itemHeight_;
        if (row <= int64_t{listCount_} - 1) {
            setListIndex(static_cast<int32_t>(row));
            pressedOnRow_ = true;
        }
    }
    // Sent after the selection has changed, so a MouseDown handler already reads the new
    // ListIndex.
    emit MouseDown(button, shift, x, y);
}

void ucGraphicList::SurfaceMove(int16_t buttons, int16_t shift, float x, float y) {
    emit MouseMove(buttons, shift, x, y);
    // The selection follows the pointer while the left button alone is held.
    if (buttons == 1) SurfacePress(1, shift, x, y);
}

void ucGraphicList::SurfaceRelease(int16_t button, int16_t shift, float x, float y) { emit MouseUp(button, shift, x, y); }

void ucGraphicList::SurfaceDoubleClick() {
    if (pressedOnRow_) emit DblClick();
}

QPointF ucGraphicList::ToSurface(const QMouseEvent* event) const {
    // The surface's y already contains the scroll offset. With the surface at y = -90, a press at
    // 10 on the frame is surface pixel 100.
    return QPointF(event->position().x() - contentsRect().left(), event->position().y() - picControls->y());
}

void ucGraphicList::mousePressEvent(QMouseEvent* event) {
    const QPointF at = ToSurface(event);
    SurfacePress(ButtonCode(event->button()), ShiftCode(event->modifiers()), static_cast<float>(at.x()),
                 static_cast<float>(at.y()));
}

void ucGraphicList::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = ToSurface(event);
    SurfaceMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), static_cast<float>(at.x()),
                static_cast<float>(at.y()));
}

void ucGraphicList::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = ToSurface(event);
    SurfaceRelease(ButtonCode(event->button()), ShiftCode(event->modifiers()), static_cast<float>(at.x()),
                   static_cast<float>(at.y()));
}

void ucGraphicList::mouseDoubleClickEvent(QMouseEvent*) { SurfaceDoubleClick(); }

void ucGraphicList::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(KeyCodeOf(event), ShiftCode(event->modifiers()));
    if (const int16_t ascii = KeyAsciiOf(event)) emit KeyPress(ascii);
    QFrame::keyPressEvent(event);  // on to the window (its default and cancel buttons)
}

void ucGraphicList::keyReleaseEvent(QKeyEvent* event) {
    emit KeyUp(KeyCodeOf(event), ShiftCode(event->modifiers()));
    QFrame::keyReleaseEvent(event);
}

void ucGraphicList::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The range, the bar's place and the surface's width all depend on the frame's size.
    Layout();
}

void ucGraphicList::MouseWheel(bool enable) {
    if (enable)
        InstallWheelHook(this, this);
    else
        RemoveWheelHook(this);
}

void ucGraphicList::Form_MouseWheel(int32_t, int32_t rotation, int32_t, int32_t) {
    if (!scrollEnabled_) return;
    // The division drops any remainder: 120 gives 2 steps and scrolls up 64 pixels, 50 gives none,
    // and negative rotation scrolls down.
    const int64_t moved = int64_t{scrollWindow->value()} - int64_t{rotation / 60} * 32;
    scrollWindow->setValue(static_cast<int>(std::clamp<int64_t>(moved, 0, scrollWindow->maximum())));
}

}  // namespace tk
