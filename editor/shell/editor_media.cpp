/*
 * Ties the editor's widgets to the media platform the engine draws and reads input through. A
 * widget's address serves as its window handle: HandleOf records it in a map shared by the
 * graphics device and the window callbacks, and a callback whose lookup finds no widget does
 * nothing or reports failure. A present goes to the headless platform first, then asks the widget
 * to repaint, and Presented hands that picture out as a QImage. The callbacks capture this object,
 * so it must outlive their use.
 */
#include "editor/shell/editor_media.h"

#include "editor/shell/editor_input.h"

#include "platform/gfx/opengl.h"
#include "platform/input/sdl_input.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <map>

namespace tk {

// The headless platform with the editor's widgets as its windows.
class EditorMedia::Windows final : public gfx::HeadlessPlatform {
public:
    gfx::WindowHandle Name(QWidget* widget) {
        if (widget == nullptr) return 0;
        const auto handle = reinterpret_cast<gfx::WindowHandle>(widget);
        // Naming a widget again overwrites its entry, so a new widget at a reused address gets a
        // live pointer in place of the cleared one.
        widgets_[handle] = widget;
        return handle;
    }

    QWidget* Widget(gfx::WindowHandle handle) const {
        auto it = widgets_.find(handle);
        // The QPointer turns null when Qt destroys the widget, so a stale handle answers like one
        // never named.
        return it == widgets_.end() ? nullptr : it->second.data();
    }

    bool Software() const { return software_; }

    bool CreateContext(gfx::WindowHandle focusWindow, std::string& error) override {
        // DeviceKind is read at each creation, and the variable has to be in the environment
        // before the base class makes the context.
        if (DeviceKind == gfx::DeviceReference) {
            // Mesa's software rasteriser, for a machine whose driver gave no
            // device.
            qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
            software_ = true;
        }
        return HeadlessPlatform::CreateContext(focusWindow, error);
    }

    bool ClientSize(gfx::WindowHandle window, uint32_t& width, uint32_t& height) const override {
        const QWidget* widget = Widget(window);
        if (widget == nullptr) return false;
        // Clamped before the cast, as a negative int would become a huge unsigned size.
        width = uint32_t(std::max(0, widget->width()));
        height = uint32_t(std::max(0, widget->height()));
        return true;
    }

    bool Minimised(gfx::WindowHandle window) const override {
        const QWidget* widget = Widget(window);
        return widget != nullptr && widget->window()->isMinimized();
    }

    void PresentFramebuffer(gfx::WindowHandle window, unsigned framebuffer, uint32_t width, uint32_t height,
                            bool opaque) override {
        HeadlessPlatform::PresentFramebuffer(window, framebuffer, width, height, opaque);
        // The base call has stored the picture by now; update() only queues a repaint, which runs
        // later from the event loop.
        if (QWidget* widget = Widget(window)) widget->update();
    }

private:
    std::map<gfx::WindowHandle, QPointer<QWidget>> widgets_;
    bool software_ = false;
};

EditorMedia::EditorMedia() : gl_(std::make_shared<Windows>()) {
    // The factory holds a weak pointer, so a kept copy of it does not keep the platform alive;
    // once that is gone it returns null.
    std::weak_ptr<Windows> gl = gl_;
    platform_.createGraphics = [gl]() -> std::unique_ptr<gfx::Graphics> {
        if (auto platform = gl.lock()) return gfx::MakeOpenGlGraphics(platform);
        return nullptr;
    };
    platform_.createInput = []() -> std::unique_ptr<input::InputSystem> {
        return std::make_unique<EditorInput>(std::make_unique<input::SdlInput>());
    };
    platform_.placeWindow = [this](gfx::WindowHandle window, bool fullScreen, bool resize, int32_t width,
                                   int32_t height) {
        QWidget* widget = WidgetOf(window);
        // Only a full-screen request moves or resizes the top-level window; a windowed one leaves
        // it where it is.
        if (widget == nullptr || !fullScreen) return;
        QWidget* top = widget->window();
        top->move(0, 0);
        if (resize && width > 0 && height > 0) top->resize(width, height);
    };
    platform_.fitClientArea = [this](gfx::WindowHandle window, int32_t width, int32_t height) {
        QWidget* widget = WidgetOf(window);
        if (widget == nullptr) return std::pair(width, height);
        if (width > 0 && height > 0) widget->resize(width, height);
        // The size is read back, since the widget's own minimum and maximum can keep resize() from
        // giving what was asked.
        return std::pair(int32_t(widget->width()), int32_t(widget->height()));
    };
    platform_.clientArea = [this](gfx::WindowHandle window, int32_t& width, int32_t& height, bool& minimised) {
        const QWidget* widget = WidgetOf(window);
        if (widget == nullptr) return false;
        width = widget->width();
        height = widget->height();
        minimised = widget->window()->isMinimized();
        return true;
    };
    platform_.showCursor = [this](bool show) {
        // Only crossing zero touches Qt's stack of override cursors. Hiding twice goes 0, -1, -2
        // and pushes one blank cursor; showing twice goes -1, 0 and pops it at 0.
        const bool wasShown = cursorCount_ >= 0;
        cursorCount_ += show ? 1 : -1;
        const bool shown = cursorCount_ >= 0;
        if (wasShown && !shown) QApplication::setOverrideCursor(Qt::BlankCursor);
        if (!wasShown && shown) QApplication::restoreOverrideCursor();
        return cursorCount_;
    };
    platform_.cursorInWindow = [this](gfx::WindowHandle window, int32_t& x, int32_t& y) {
        const QWidget* widget = WidgetOf(window);
        if (widget == nullptr) return false;
        const QPoint at = widget->mapFromGlobal(QCursor::pos());
        x = at.x();
        y = at.y();
        return true;
    };
}

EditorMedia::~EditorMedia() {
    // However far below 0 the count is, one override was pushed, so one restore is enough.
    if (cursorCount_ < 0) QApplication::restoreOverrideCursor();
}

gfx::WindowHandle EditorMedia::HandleOf(QWidget* widget) { return gl_->Name(widget); }

QWidget* EditorMedia::WidgetOf(gfx::WindowHandle handle) const { return gl_->Widget(handle); }

QImage EditorMedia::Presented(QWidget* widget) const {
    const gfx::Image& image = gl_->Presented(reinterpret_cast<gfx::WindowHandle>(widget));
    if (widget == nullptr || image.width == 0 || image.height == 0) return {};
    QImage picture(int(image.width), int(image.height), QImage::Format_ARGB32);
    // Rows are copied one by one into the QImage's own scan lines; with a width of 4, row 2 starts
    // at pixel 8 of the source.
    for (uint32_t y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + ptrdiff_t(y) * image.width, image.width,
                    reinterpret_cast<uint32_t*>(picture.scanLine(int(y))));
    return picture;
}

bool EditorMedia::SoftwareRendering() const { return gl_->Software(); }

}  // namespace tk
