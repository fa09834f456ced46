#pragma once

// The OpenGL 3.3 core implementation. The device draws into a framebuffer
// of the back-buffer size; presenting copies it to the target. What a
// windowing system must give the device is a GlPlatform: the headless one
// runs on EGL's surfaceless platform (Mesa), with no window or display; the
// SDL2 one presents into SDL windows.

#include "platform/gfx/device.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tk::gfx {

class GlPlatform {
public:
    virtual ~GlPlatform() = default;
    virtual std::vector<AdapterInfo> Adapters() const = 0;
    // Makes an OpenGL 3.3 core context current; false with a reason.
    virtual bool CreateContext(WindowHandle focusWindow, std::string& error) = 0;
    virtual void DestroyContext() = 0;
    // The client size of a window; false when there is no such window.
    virtual bool ClientSize(WindowHandle window, uint32_t& width, uint32_t& height) const = 0;
    virtual bool Minimised(WindowHandle window) const = 0;
    // Shows the framebuffer's colour (rows top first) in the window.
    virtual void PresentFramebuffer(WindowHandle window, unsigned framebuffer, uint32_t width, uint32_t height,
                                    bool opaque) = 0;
};

// One adapter with the modes given, or by default one 800 x 600 X8R8G8B8
// desktop at 60 Hz; every window handle is a virtual window whose size and
// state the caller sets, and presenting keeps the picture per window.
class HeadlessPlatform : public GlPlatform {
public:
    explicit HeadlessPlatform(std::vector<AdapterInfo> adapters = {});
    ~HeadlessPlatform() override;

    void SetWindow(WindowHandle window, uint32_t width, uint32_t height, bool minimised = false);
    // The last picture presented into the window; empty before any.
    const Image& Presented(WindowHandle window) const;

    std::vector<AdapterInfo> Adapters() const override { return adapters_; }
    bool CreateContext(WindowHandle focusWindow, std::string& error) override;
    void DestroyContext() override;
    bool ClientSize(WindowHandle window, uint32_t& width, uint32_t& height) const override;
    bool Minimised(WindowHandle window) const override;
    void PresentFramebuffer(WindowHandle window, unsigned framebuffer, uint32_t width, uint32_t height,
                            bool opaque) override;

private:
    struct Window {
        uint32_t width = 800, height = 600;
        bool minimised = false;
        Image presented;
    };
    std::vector<AdapterInfo> adapters_;
    std::map<WindowHandle, Window> windows_;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

// Adapters and modes from SDL2's displays; window handles are SDL_Window
// pointers of windows made with SDL_WINDOW_OPENGL. SDL's video subsystem
// must be initialised while the platform is used.
std::shared_ptr<GlPlatform> MakeSdlPlatform();

std::unique_ptr<Graphics> MakeOpenGlGraphics(std::shared_ptr<GlPlatform> platform);

// The adapter the headless platform offers by default.
AdapterInfo DefaultHeadlessAdapter();

}  // namespace tk::gfx
