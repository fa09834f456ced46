#pragma once

// ucAngle: a small square on which the designer chooses a direction by
// dragging. A dial with ticks and an arrow from its centre, or in rotation
// mode a picture turned by the angle. `value` is in radians: 0 points right
// and angles grow clockwise on the screen (pi/2 points down). Dragging gives
// whole degrees 0 to 360, rounded to 15 while Shift, Ctrl or Alt is held and
// then to the `Snap` step; a value the host sets stays as set.

#include "editor/shell/system_colors.h"

#include <QFrame>
#include <QImage>

#include <cstdint>
#include <vector>

namespace tk {

class ucAngle : public QFrame {
    Q_OBJECT

public:
    explicit ucAngle(QWidget* parent = nullptr);

    uint32_t BackColor() const { return backColor_; }
    void setBackColor(uint32_t color);
    // The dial's outline and ticks, seen after the next face drawing.
    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t color) { foreColor_ = color; }
    // 0 no border, 1 a single line.
    int16_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int16_t style);
    // The dial's fill, seen after the next face drawing.
    uint32_t FillColor() const { return fillColor_; }
    void setFillColor(uint32_t color) { fillColor_ = color; }

    float value() const { return value_; }
    // Snapped to `Snap` when it is set; raises Change even when nothing changed.
    void setValue(float value);
    bool Rotation() const { return rotation_; }
    void setRotation(bool rotation);
    // Whole degrees; 0 none. Setting a step snaps the value and raises Change.
    int32_t Snap() const { return snap_; }
    void setSnap(int32_t snap);

    void Refresh() { repaint(); }

    // The angle in whole degrees that a pointer at (x, y) on a surface of
    // w x h gives, with the 15-degree rule for the shift state and the snap step.
    static int32_t PointerAngle(float x, float y, float w, float h, int16_t shift, int32_t snap);
    // The angles of the dial's ticks for the current size and snap step.
    std::vector<float> TickAngles() const;

signals:
    void Click();
    void DblClick();
    void KeyDown(int16_t KeyCode, int16_t Shift);
    void KeyPress(int16_t KeyAscii);
    void KeyUp(int16_t KeyCode, int16_t Shift);
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QPointF SurfacePoint(const QMouseEvent* event) const;
    void HandleMove(int16_t button, int16_t shift, float x, float y);
    void SnapValue();
    void DrawFace();
    void LoadRotationPicture();

    uint32_t backColor_ = SystemButtonFace;
    uint32_t foreColor_ = SystemButtonShadow;
    int16_t borderStyle_ = 0;
    uint32_t fillColor_ = SystemWindowBackground;
    float value_ = 0.0f;
    bool rotation_ = false;
    int32_t snap_ = 0;
    bool dragging_ = false;
    bool doubleClicked_ = false;
    QImage face_;             // the dial drawn once, over which the arrow is painted
    QImage rotationPicture_;  // loaded the first time rotation mode needs it
};

// The 45 x 45 picture that rotation mode turns: an arrow that shows which way is up.
QImage RotationPicture();

}  // namespace tk
