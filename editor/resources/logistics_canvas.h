#pragma once

// The strip of enlarged frames of the collision-and-points dialog: one box
// per frame showing the frame four times enlarged with its overlay, inside
// a scrolled viewport; the boxes hand their mouse to the logistics rules.

#include "editor/resources/module/logistics_model.h"

#include <QImage>
#include <QWidget>

#include <vector>

class QFrame;
class QScrollBar;

namespace tk {

// picPoint: one frame's picture with its overlay, inside a 1-pixel border.
class LogisticsFrameBox : public QWidget {
public:
    LogisticsFrameBox(int32_t frame, QWidget* parent);

    int32_t Frame() const { return frame_; }
    void SetPicture(const QImage& picture);
    void SetOverlay(const std::vector<OverlayLine>& lines);
    const std::vector<OverlayLine>& Overlay() const { return lines_; }

    // Mouse positions inside the picture (the border left out) and the
    // buttons held, as the rules take them.
    std::function<void(int32_t frame, int32_t button, int32_t x, int32_t y)> pressed;
    std::function<void(int32_t frame, int32_t buttons, int32_t x, int32_t y)> moved;
    std::function<void()> released;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int32_t frame_;
    QImage picture_;
    std::vector<OverlayLine> lines_;
};

class LogisticsCanvas {
public:
    // The viewport and the bars are children of the dialog.
    LogisticsCanvas(QWidget* dialog, LogisticsModel& model);

    // Makes the boxes from the frame pictures (each consumed), draws their
    // overlays and sizes the strip; boxes of an earlier strip beyond the
    // frames go.
    void Build(std::vector<Bitmap>& pictures);
    // Places the viewport and the bars in the dialog's client area.
    void Place(int32_t clientWidth, int32_t clientHeight);
    void UpdateScrollRanges();

    QFrame* picHoldPoints;
    QWidget* picPoints;
    std::vector<LogisticsFrameBox*> picPoint;
    QScrollBar* scrollHPoints;
    QScrollBar* scrollVPoints;

    // Called when a press made the extension kind change.
    std::function<void()> kindChanged;

private:
    void Follow(int32_t frame, int32_t x, int32_t y);
    static LogisticsScroll StateOf(const QScrollBar* bar);
    static void Apply(QScrollBar* bar, const LogisticsScroll& state);

    LogisticsModel& model_;
};

}  // namespace tk
