#pragma once

// The editor's media platform: the one OpenGL device of the editor draws
// into its own framebuffer on EGL without a window system, and a present
// into a window keeps the picture, which the editor's view widget of that
// window shows. Window handles are the editor's widgets, known to the
// platform once HandleOf has named them. Input is a system the editor feeds
// from its own events.

#include "engine/render/direct3d.h"

#include <QImage>

#include <memory>

class QWidget;

namespace tk {

class EditorMedia {
public:
    EditorMedia();
    ~EditorMedia();
    EditorMedia(const EditorMedia&) = delete;
    EditorMedia& operator=(const EditorMedia&) = delete;

    // What the renderer is given; it lives as long as this object.
    const MediaPlatform& Platform() const { return platform_; }

    // The widget's window handle, by which the device and the window
    // services know it from now on; 0 for no widget.
    gfx::WindowHandle HandleOf(QWidget* widget);
    // The widget of a handle; null for one never named or a widget gone.
    QWidget* WidgetOf(gfx::WindowHandle handle) const;

    // The last picture presented into the widget's window; null before any.
    QImage Presented(QWidget* widget) const;

    // The device's context was asked of the software rasteriser: made while
    // DeviceKind is 2, the retry after the first device failed.
    bool SoftwareRendering() const;

    // The cursor's display count (shown while 0 or above).
    int32_t CursorCount() const { return cursorCount_; }

    class Windows;

private:
    std::shared_ptr<Windows> gl_;
    MediaPlatform platform_;
    int32_t cursorCount_ = 0;
};

}  // namespace tk
