#pragma once

// ucGraphicList: the editor's owner-drawn list, rows of one height whose
// contents the host draws in DrawItem. The control keeps the number of
// rows, their height and the selected row; it paints each row's background
// (highlighted when selected), selects rows with the mouse (also while
// dragging with the left button), scrolls by pixels with its scroll bar and
// by the wheel through the editor's wheel hook, and forwards keys and mouse
// events to the host. It raises no event when the selection changes; hosts
// read ListIndex in their Click, MouseUp and KeyDown handlers.

#include "editor/shell/controls/wheel_hook.h"
#include "editor/shell/system_colors.h"

#include <QFrame>

#include <cstdint>

class QPainter;
class QScrollBar;

namespace tk {

class ucGraphicList;

// picControls, the row surface: ItemHeight x ListCount + 1 pixels high, its
// top at 1 - the scroll position. Row i occupies rows i x ItemHeight to
// (i + 1) x ItemHeight - 1 of it.
class GraphicListSurface : public QWidget {
    Q_OBJECT

public:
    explicit GraphicListSurface(ucGraphicList* list);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ucGraphicList* list_;
    bool doubleClicked_ = false;
};

class ucGraphicList : public QFrame, public WheelReceiver {
    Q_OBJECT

public:
    explicit ucGraphicList(QWidget* parent = nullptr);
    ~ucGraphicList() override;

    uint32_t BackColor() const { return backColor_; }
    void setBackColor(uint32_t color);
    // 0 transparent (the surface is not filled with BackColor), 1 opaque.
    int16_t BackStyle() const { return backStyle_; }
    void setBackStyle(int16_t style);
    // 0 no border, 1 a single line.
    int16_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int16_t style);
    // The row surface's text colour before a row is drawn.
    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t color);

    int32_t ListCount() const { return listCount_; }
    // Clears the selection and lays the rows out again.
    void setListCount(int32_t count);
    int32_t ItemHeight() const { return itemHeight_; }
    // Takes effect at the next layout; it is also the scroll bar's small step.
    void setItemHeight(int32_t height);
    int32_t ListIndex() const { return listIndex_; }
    // -1 clears the selection and scrolls to the top; a row is scrolled into
    // view. Outside -1 .. ListCount - 1: error 5, nothing changes.
    void setListIndex(int32_t index);

    // Draws every row again.
    void Refresh();
    // Draws one row again.
    void RefreshItem(int32_t item);
    // True installs the editor's wheel hook on this control, false removes it.
    void MouseWheel(bool enable);
    // Scrolls by the wheel: 32 pixels per 60 of rotation (whole steps only).
    void Form_MouseWheel(int32_t keys, int32_t rotation, int32_t x, int32_t y) override;

    GraphicListSurface* picControls;
    QScrollBar* scrollWindow;

signals:
    void KeyDown(int16_t KeyCode, int16_t Shift);
    void KeyPress(int16_t KeyAscii);
    void KeyUp(int16_t KeyCode, int16_t Shift);
    void Click();
    void DblClick();
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    // The host draws row Item: the painter's origin is the row's top-left
    // corner, its pen the row's text colour and its font the control's; the
    // row is ItemHeight pixels high and as wide as the surface.
    void DrawItem(QPainter& Surface, int32_t Item, bool Selected);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend class GraphicListSurface;

    void Layout();
    void PlaceSurface();
    void DrawRows(QPainter& painter, const QRect& exposed);
    // Mouse handling in row-surface coordinates.
    void SurfacePress(int16_t button, int16_t shift, float x, float y);
    void SurfaceMove(int16_t buttons, int16_t shift, float x, float y);
    void SurfaceRelease(int16_t button, int16_t shift, float x, float y);
    void SurfaceDoubleClick();
    QPointF ToSurface(const QMouseEvent* event) const;

    uint32_t backColor_ = SystemWindowBackground;
    int16_t backStyle_ = 1;
    int16_t borderStyle_ = 1;
    uint32_t foreColor_ = SystemButtonText;
    int32_t listCount_ = 0;
    int32_t itemHeight_ = 32;
    int32_t listIndex_ = -1;
    bool pressedOnRow_ = false;
    bool scrollEnabled_ = false;
    bool doubleClicked_ = false;
};

}  // namespace tk
