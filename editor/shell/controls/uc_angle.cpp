/*
 * Shows one angle as a dial with an arrow or as a turned picture, and sets it from the mouse. The
 * angle is held in radians, while snapping and the pointer arithmetic work in degrees. DrawFace
 * prepares the dial as an image when size, border, mode or snap step changes, and paintEvent lays
 * the arrow over it. Presses and moves both go through HandleMove, which changes the angle only
 * during a drag and then reports the move to the host.
 */
#include "editor/shell/controls/uc_angle.h"

#include "editor/shell/controls/control_events.h"
#include "editor/shell/rounding.h"

#include "engine/base/conversions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace tk {

namespace {

// Single constants of the dial; pi/12 as the Single nearest it.
constexpr float TwelfthPi = 0.2617994f;

double Degrees(double radians) { return radians * 180.0 / double{Pi}; }
float Radians(double degrees) { return static_cast<float>(double{Pi} / 180.0 * degrees); }

}  // namespace

QImage RotationPicture() {
    QImage picture(45, 45, QImage::Format_RGB32);
    picture.fill(QColor(192, 192, 192));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QRectF(2.5, 2.5, 40, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    // The arrow is symmetric about x = 22.5, the middle of the picture, and points up at angle 0,
    // where the dial's arrow points right.
    const QPointF head[] = {{22.5, 5}, {33, 19}, {26, 19}, {26, 38}, {19, 38}, {19, 19}, {12, 19}};
    painter.drawPolygon(head, 7);
    return picture;
}

ucAngle::ucAngle(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ucAngle"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // moves without a button reach the host too
    setBorderStyle(0);
}

void ucAngle::setBackColor(uint32_t color) {
    backColor_ = color;
    update();
}

void ucAngle::setBorderStyle(int16_t style) {
    borderStyle_ = style;
    setFrameStyle(style == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(style == 1 ? 1 : 0);
    // The border takes its room from contentsRect, so the face has to be drawn again at the new
    // size.
    DrawFace();
}

// The value is not wrapped into one turn. Since Change goes out on each call, a host that sets the
// value from its Change handler needs a guard against endless recursion.
void ucAngle::setValue(float value) {
    value_ = value;
    if (snap_ != 0) SnapValue();
    update();
    emit Change();
}

void ucAngle::setRotation(bool rotation) {
    rotation_ = rotation;
    // paintEvent does not load the picture itself and shows only the background while it is null.
    LoadRotationPicture();
    DrawFace();
}

void ucAngle::setSnap(int32_t snap) {
    snap_ = snap;
    if (snap_ != 0) {
        SnapValue();
        update();
        emit Change();
    }
    // Needed for a step of 0 too, because the ticks follow the step.
    DrawFace();
}

// Rounds to the nearest multiple of the step: 0.8 radians is about 45.8 degrees, which a step of
// 10 turns into 50, or about 0.873 radians. Callers must rule out a step of 0, which is the
// divisor.
void ucAngle::SnapValue() {
    value_ = Radians(RoundHalfEven(Degrees(value_) / snap_) * snap_);
}

int32_t ucAngle::PointerAngle(float x, float y, float w, float h, int16_t shift, int32_t snap) {
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    double angle = 0;
    // Straight above or below the centre the slope would divide by zero. The centre itself counts
    // as below and gives 90.
    if (x == cx) {
        angle = y < cy ? 270 : 90;
    } else {
        // Both differences are reversed, which leaves their ratio unchanged, and y grows
        // downwards, so angles run clockwise. atan covers the right half only; the left half adds
        // half a turn. On a 64 x 64 surface, (48, 16) gives 16 / -16 = -1, so -45 degrees, which
        // becomes 315.
        const double slope = std::atan(static_cast<double>((cy - y) / (cx - x)));
        if (x > cx) {
            angle = RoundHalfEven(Degrees(slope));
            if (angle < 0) angle += 360;
        } else {
            angle = RoundHalfEven(Degrees(slope + double{Pi}));
        }
    }
    // Rounding can reach a full turn, which stays 360 and is not folded to 0: 353 with Shift held
    // is 23.5 steps of 15, rounded to 24. The snap step then works on this result, so it has the
    // last word.
    if (shift & 7) angle = RoundHalfEven(angle / 15) * 15;
    if (snap != 0) angle = RoundHalfEven(angle / snap) * snap;
    return static_cast<int32_t>(angle);
}

std::vector<float> ucAngle::TickAngles() const {
    const int w = contentsRect().width();
    const int h = contentsRect().height();
    // A snap step outranks the size. Without one, a dial of at least 64 x 64 gets 24 ticks, one
    // with a side under 24 gets 8, and the rest get 16.
    float step = 0;
    if (snap_ != 0)
        step = Radians(snap_);
    else if (w >= 64 && h >= 64)
        step = TwelfthPi;
    else if (w < 24 || h < 24)
        step = QuarterPi;
    else
        step = EighthPi;
    std::vector<float> angles;
    // A negative snap step ends here; the loop below would never finish with it.
    if (step <= 0) return angles;
    // The margin of 0.01 keeps a sum that falls just short of a full turn from adding a second
    // tick at angle 0. It is smaller than a one-degree step (about 0.0175), so the tick at 359
    // degrees remains.
    for (float a = 0; a <= TwoPi - 0.01f; a += step) angles.push_back(a);
    return angles;
}

void ucAngle::LoadRotationPicture() {
    if (rotation_ && rotationPicture_.isNull()) rotationPicture_ = RotationPicture();
}

void ucAngle::DrawFace() {
    // Dropped first, so that no old dial is left when rotation mode or an empty size returns
    // early.
    face_ = QImage();
    if (rotation_) {
        update();
        return;
    }
    const QSize size = contentsRect().size();
    if (size.isEmpty()) return;
    face_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // Transparent, so the background that paintEvent fills shows around the circle and a new
    // BackColor needs only a repaint.
    face_.fill(Qt::transparent);
    const float w = static_cast<float>(size.width());
    const float h = static_cast<float>(size.height());
    QPainter painter(&face_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(DisplayColor(foreColor_, palette()));
    painter.setBrush(DisplayColor(fillColor_, palette()));
    const float radius = w / 2 - 1;
    painter.drawEllipse(QPointF(w / 2, h / 2), radius, radius);
    for (const float a : TickAngles()) {
        painter.drawLine(QPointF(w / 2 + (w / 2 - 5) * std::cos(a), h / 2 + (h / 2 - 5) * std::sin(a)),
                         QPointF(w / 2 + (w / 2 - 2) * std::cos(a), h / 2 + (h / 2 - 2) * std::sin(a)));
    }
    update();
}

void ucAngle::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    DrawFace();
}

void ucAngle::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QRect inner = contentsRect();
    QPainter painter(this);
    painter.fillRect(inner, DisplayColor(backColor_, palette()));
    // From here on, coordinates count from inside the border, as in SurfacePoint.
    painter.translate(inner.topLeft());
    const float v = value_;
    if (rotation_) {
        if (rotationPicture_.isNull()) return;
        const QImage source = rotationPicture_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage turned = source.transformed(QTransform().rotate(Degrees(v)), Qt::SmoothTransformation);
        QImage shown(turned.size(), QImage::Format_ARGB32_Premultiplied);
        // The turned image is as large as its bounding box, about 64 pixels square at 45 degrees,
        // and its corners are transparent; this colour fills them.
        shown.fill(DisplayColor(SystemButtonFace, palette()));
        QPainter(&shown).drawImage(0, 0, turned);
        // Centring in a 64 x 64 area keeps the pivot still while the bounding box changes:
        // unturned, the 45-pixel picture starts at 9.5.
        painter.drawImage(QPointF((64.0 - shown.width()) / 2, (64.0 - shown.height()) / 2), shown);
        return;
    }
    if (!face_.isNull()) painter.drawImage(0, 0, face_);
    const float w = static_cast<float>(inner.width());
    const float h = static_cast<float>(inner.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(DisplayColor(SystemWindowText, palette()));
    const QPointF tip(w / 2 + (w / 2 - 4) * std::cos(v), h / 2 + (h / 2 - 4) * std::sin(v));
    painter.drawLine(QPointF(w / 2, h / 2), tip);
    // The barbs run 6 pixels back from the tip, 135 degrees to either side of the arrow's
    // direction. At v = 0 they end about 4.2 pixels to the left of the tip, above and below it.
    for (const float barb : {v - HalfPi - QuarterPi, v + HalfPi + QuarterPi})
        painter.drawLine(tip, tip + QPointF(6 * std::cos(barb), 6 * std::sin(barb)));
}

QPointF ucAngle::SurfacePoint(const QMouseEvent* event) const {
    return event->position() - QPointF(contentsRect().topLeft());
}

void ucAngle::HandleMove(int16_t button, int16_t shift, float x, float y) {
    if (button != 0 && dragging_) {
        const QSize size = contentsRect().size();
        const int32_t angle = PointerAngle(x, y, static_cast<float>(size.width()), static_cast<float>(size.height()),
                                           shift, snap_);
        value_ = Radians(angle);
        // Painted at once, so the arrow is already in its new place when the host handles Change.
        repaint();
        emit Change();
    }
    emit MouseMove(button, shift, x, y);
}

void ucAngle::mousePressEvent(QMouseEvent* event) {
    const QPointF at = SurfacePoint(event);
    const int16_t button = ButtonCode(event->button());
    doubleClicked_ = false;
    // Set before HandleMove, which would otherwise leave the angle alone. One left, right or
    // middle press therefore raises Change, MouseMove and MouseDown, in that order.
    dragging_ = true;
    // The press itself ignores the modifier keys; only the snap step applies.
    HandleMove(button, 0, static_cast<float>(at.x()), static_cast<float>(at.y()));
    emit MouseDown(button, ShiftCode(event->modifiers()), static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void ucAngle::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = SurfacePoint(event);
    // A move reports all held buttons; press and release report just the one that changed.
    HandleMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), static_cast<float>(at.x()),
               static_cast<float>(at.y()));
}

void ucAngle::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = SurfacePoint(event);
    // Releasing one button ends the drag even if another is still down.
    dragging_ = false;
    emit MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), static_cast<float>(at.x()),
                 static_cast<float>(at.y()));
    if (!doubleClicked_ && rect().contains(event->position().toPoint())) emit Click();
    doubleClicked_ = false;
}

void ucAngle::mouseDoubleClickEvent(QMouseEvent*) {
    // Qt sends this in place of the second press, so no drag starts, and the flag keeps the
    // release that follows from raising another Click.
    doubleClicked_ = true;
    emit DblClick();
}

void ucAngle::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(KeyCodeOf(event), ShiftCode(event->modifiers()));
    if (const int16_t ascii = KeyAsciiOf(event)) emit KeyPress(ascii);
    QFrame::keyPressEvent(event);  // on to the window (its default and cancel buttons)
}

void ucAngle::keyReleaseEvent(QKeyEvent* event) {
    emit KeyUp(KeyCodeOf(event), ShiftCode(event->modifiers()));
    QFrame::keyReleaseEvent(event);
}

}  // namespace tk
