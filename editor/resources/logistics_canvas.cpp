/*
 * Shows a row of bordered frame pictures with line overlays in a scrolled strip and passes mouse
 * input on them to a LogisticsModel. Build makes or reuses one box per frame, sets its picture and
 * asks the model for the overlay, which comes back through paintFrame into SetOverlay. Presses and
 * drags go from a box to the model, whose outcome may scroll the strip through Follow. The strip's
 * position follows the scroll bars, by their valueChanged signals and by UpdateScrollRanges. The
 * callbacks capture the canvas's address, so it must not move or go while they can still run.
 */
#include "editor/resources/logistics_canvas.h"

#include "editor/resources/module/graphic_previews.h"
#include "engine/base/error.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace tk {

namespace {

// Halves round away from zero: 10.5 gives 11 and -0.5 gives -1.
int32_t Rounded(double value) { return int32_t(std::lround(value)); }

}  // namespace

LogisticsFrameBox::LogisticsFrameBox(int32_t frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setObjectName(QStringLiteral("picPoint%1").arg(frame));
    // Without tracking, Qt sends moves only while a button is held, so moved reports drags and not
    // hovering.
    setMouseTracking(false);
}

void LogisticsFrameBox::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void LogisticsFrameBox::SetOverlay(const std::vector<OverlayLine>& lines) {
    lines_ = lines;
    update();
}

void LogisticsFrameBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    // From here on (0, 0) is the first pixel inside the border, the same origin the mouse handlers
    // get by subtracting 1.
    painter.translate(1, 1);
    // The clip is set after the translation and so counts from the inner origin: in a box 102
    // wide, inner pixels 0 to 99 can be painted and the border columns 0 and 101 stay intact.
    painter.setClipRect(0, 0, width() - 2, height() - 2);
    if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
    for (const OverlayLine& line : lines_) {
        painter.setPen(QColor::fromRgb(QRgb(0xFF000000u | line.color)));
        painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
}

void LogisticsFrameBox::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // A press on the left or top border gives -1, and a drag that leaves the box gives positions
    // outside the picture, so the receiver must accept such values.
    if (pressed) pressed(frame_, int32_t(event->button()), Rounded(at.x()) - 1, Rounded(at.y()) - 1);
}

void LogisticsFrameBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (moved) moved(frame_, int32_t(event->buttons()), Rounded(at.x()) - 1, Rounded(at.y()) - 1);
}

void LogisticsFrameBox::mouseReleaseEvent(QMouseEvent*) {
    if (released) released();
}

LogisticsCanvas::LogisticsCanvas(QWidget* dialog, LogisticsModel& model) : model_(model) {
    picHoldPoints = new QFrame(dialog);
    picHoldPoints->setObjectName(QStringLiteral("picHoldPoints"));
    picHoldPoints->setFrameStyle(QFrame::Box | QFrame::Plain);
    picHoldPoints->setLineWidth(1);
    picPoints = new QWidget(picHoldPoints);
    picPoints->setObjectName(QStringLiteral("picPoints"));
    scrollHPoints = new QScrollBar(Qt::Horizontal, dialog);
    scrollHPoints->setObjectName(QStringLiteral("scrollHPoints"));
    scrollVPoints = new QScrollBar(Qt::Vertical, dialog);
    scrollVPoints->setObjectName(QStringLiteral("scrollVPoints"));
    // The thumb's drag moves the strip as well as the release.
    QObject::connect(scrollHPoints, &QScrollBar::valueChanged, picPoints,
                     [this](int value) { picPoints->move(picHoldPoints->contentsRect().left() - value, picPoints->y()); });
    QObject::connect(scrollVPoints, &QScrollBar::valueChanged, picPoints,
                     [this](int value) { picPoints->move(picPoints->x(), picHoldPoints->contentsRect().top() - value); });
    // Overlays for a frame that has no box are dropped, so a box must be in picPoint before its
    // overlay is drawn.
    model_.paintFrame = [this](int32_t frame, const std::vector<OverlayLine>& lines) {
        if (frame >= 0 && size_t(frame) < picPoint.size()) picPoint[size_t(frame)]->SetOverlay(lines);
    };
}

void LogisticsCanvas::Build(std::vector<Bitmap>& pictures) {
    const GraphicLogisticsRequest& r = model_.Request();
    const int32_t frames = model_.FrameCount();
    const int32_t boxWidth = LogisticsBoxWidth(r.FrameWidth), boxHeight = LogisticsBoxHeight(r.FrameHeight);
    for (int32_t frame = 0; frame < frames; ++frame) {
        // Boxes of an earlier Build are reused. A box's index in picPoint equals its frame number,
        // so the callbacks set here once stay right.
        if (size_t(frame) >= picPoint.size()) {
            auto* box = new LogisticsFrameBox(frame, picPoints);
            box->pressed = [this](int32_t f, int32_t button, int32_t x, int32_t y) {
                const LogisticsMouseOutcome outcome = model_.Press(f, button, x, y);
                if (outcome.kindChanged && kindChanged) kindChanged();
                if (outcome.followMouse) Follow(f, x, y);
            };
            box->moved = [this](int32_t f, int32_t buttons, int32_t x, int32_t y) {
                if (model_.Move(f, buttons, x, y).followMouse) Follow(f, x, y);
            };
            box->released = [this] { model_.Release(); };
            picPoint.push_back(box);
        }
        LogisticsFrameBox* box = picPoint[size_t(frame)];
        box->setGeometry(LogisticsBoxLeft(frame, r.FrameWidth), 0, boxWidth, boxHeight);
        // Stays null when the frame has no picture or decoding fails; setting it then also removes
        // the picture a reused box showed before.
        QImage picture;
        if (size_t(frame) < pictures.size()) {
            try {
                picture = PaintGraphic(EncodeGraphicPicture(std::move(pictures[size_t(frame)])),
                                       LogisticsZoom * r.FrameWidth, LogisticsZoom * r.FrameHeight, false);
            } catch (const Error&) {
                // A frame the editor cannot decode shows only its overlay.
            }
        }
        box->SetPicture(picture);
        // A child added to a parent that is already visible stays hidden until it is shown.
        box->show();
        model_.DrawFrameOverlay(frame);
    }
    // Boxes go from the end, so those left keep index and frame number equal. The max keeps a
    // negative count from becoming a huge size_t; zero or less removes all boxes.
    while (picPoint.size() > size_t(std::max(frames, 0))) {
        delete picPoint.back();
        picPoint.pop_back();
    }
    picPoints->resize(std::max(LogisticsStripWidth(r.LastFrame, r.FrameWidth), 1), boxHeight);
    // UpdateScrollRanges starts from the bars' current values, so they are reset before it runs.
    scrollHPoints->setValue(0);
    scrollVPoints->setValue(0);
    UpdateScrollRanges();
}

void LogisticsCanvas::Place(int32_t clientWidth, int32_t clientHeight) {
    const LogisticsPlacement placed = PlaceLogisticsCanvas(picHoldPoints->x(), picHoldPoints->y(), scrollVPoints->y(),
                                                           scrollHPoints->x(), clientWidth, clientHeight);
    const auto set = [](QWidget* widget, const LogisticsRect& rect) {
        widget->setGeometry(rect.left, rect.top, rect.width, rect.height);
    };
    set(picHoldPoints, placed.viewport);
    set(scrollVPoints, placed.vertical);
    set(scrollHPoints, placed.horizontal);
    // The viewport's size decides how far the strip can scroll, so the ranges are worked out again
    // after it is placed.
    UpdateScrollRanges();
}

void LogisticsCanvas::UpdateScrollRanges() {
    const QRect inner = picHoldPoints->contentsRect();
    const int32_t boxWidth = picPoint.empty() ? 1 : picPoint[0]->width();
    const int32_t boxHeight = picPoint.empty() ? 1 : picPoint[0]->height();
    const LogisticsScroll h =
        LogisticsScrollRange(StateOf(scrollHPoints), picPoints->width(), inner.width(), boxWidth);
    const LogisticsScroll v =
        LogisticsScrollRange(StateOf(scrollVPoints), picPoints->height(), inner.height(), boxHeight);
    // Setting a bar moves the strip only if the bar's value changes, so the strip is also moved
    // directly afterwards.
    Apply(scrollHPoints, h);
    Apply(scrollVPoints, v);
    // The strip sits inside the viewport's border.
    picPoints->move(inner.left() - h.value, inner.top() - v.value);
}

// Turns a position in the box into one in the strip: a box at 200 with the mouse at 30 gives 230.
// Setting the bar then moves the strip through valueChanged. The frame is used as an index
// unchecked; it comes from the box that reported the mouse.
void LogisticsCanvas::Follow(int32_t frame, int32_t x, int32_t y) {
    const QWidget* box = picPoint[size_t(frame)];
    const auto follow = [](QScrollBar* bar, int32_t position, int32_t length) {
        const LogisticsScroll state = StateOf(bar);
        const int32_t value = LogisticsFollowMouse(state, position, length);
        if (value != state.value) bar->setValue(value);
    };
    follow(scrollHPoints, box->x() + x, scrollHPoints->width());
    follow(scrollVPoints, box->y() + y, scrollVPoints->height());
}

LogisticsScroll LogisticsCanvas::StateOf(const QScrollBar* bar) {
    return {bar->isEnabled(), bar->value(), bar->maximum(), bar->pageStep(), bar->singleStep()};
}

void LogisticsCanvas::Apply(QScrollBar* bar, const LogisticsScroll& state) {
    bar->setEnabled(state.enabled);
    // The range has to be set before the value, since QScrollBar clamps a value to its current
    // range.
    bar->setRange(0, state.maximum);
    bar->setPageStep(state.largeChange);
    bar->setSingleStep(state.smallChange);
    bar->setValue(state.value);
}

}  // namespace tk
