#pragma once

// What the editor's live map views share: the picture box that shows what
// the device last presented into it, and the scroll bars taking back the
// scroll position the camera clamped.

#include "editor/map/map_panel.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_loop.h"
#include "editor/shell/editor_media.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

namespace tk {

class PresentedView : public QWidget {
public:
    // Without media it shows nothing.
    PresentedView(EditorMedia* media, QWidget* parent) : QWidget(parent), media_(media) {
        setObjectName(QStringLiteral("picMap"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (media_) painter.drawImage(QPoint(0, 0), media_->Presented(this));
    }

private:
    EditorMedia* media_;
};

// A view as the preview loop presents into it (without media: no window).
class PresentedPreviewBox : public PreviewBox {
public:
    PresentedPreviewBox(EditorMedia* media, QWidget* view) : media_(media), view_(view) {}
    gfx::WindowHandle Window() override { return media_ ? media_->HandleOf(view_) : 0; }
    double InnerWidth() override { return view_->width(); }
    double InnerHeight() override { return view_->height(); }

private:
    EditorMedia* media_;
    QWidget* view_;
};

// MapScrollX and MapScrollY into the bars, without their change signals.
inline void ShowScrollPosition(QScrollBar& horizontal, QScrollBar& vertical) {
    const QSignalBlocker blockH(&horizontal), blockV(&vertical);
    horizontal.setValue(MapScrollX);
    vertical.setValue(MapScrollY);
}

// The bars' ranges and steps, without their change signals, and the state
// the camera is clamped to.
inline void SetScrollBars(QScrollBar& horizontal, QScrollBar& vertical, const ScrollRanges& r, ScrollBarPair& state) {
    const QSignalBlocker blockH(&horizontal), blockV(&vertical);
    vertical.setRange(r.verticalMinimum, r.verticalMaximum);
    horizontal.setRange(0, r.horizontalMaximum);
    vertical.setSingleStep(r.singleStep);
    horizontal.setSingleStep(r.singleStep);
    vertical.setPageStep(r.verticalPage);
    horizontal.setPageStep(r.horizontalPage);
    state.vertical = {vertical.minimum(), vertical.maximum(), vertical.value()};
    state.horizontal = {horizontal.minimum(), horizontal.maximum(), horizontal.value()};
}

}  // namespace tk
