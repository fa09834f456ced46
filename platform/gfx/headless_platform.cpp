/*
 * Creates an OpenGL context without a window system and stands in for windows with entries in a
 * map. CreateContext must succeed before PresentFramebuffer runs, since that reads pixels from the
 * current context into the window's entry, where Presented finds them. SetWindow feeds the sizes
 * and minimised flags that ClientSize and Minimised report.
 */
#include "platform/gfx/opengl.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace tk::gfx {

AdapterInfo DefaultHeadlessAdapter() {
    AdapterInfo adapter;
    adapter.identifier.driver = "mesa";
    adapter.identifier.description = "Headless OpenGL (EGL surfaceless)";
    adapter.desktop = {800, 600, 60, FormatX8R8G8B8};
    adapter.modes = {{640, 480, 60, FormatX8R8G8B8},
                     {800, 600, 60, FormatX8R8G8B8},
                     {800, 600, 60, FormatR5G6B5},
                     {1024, 768, 60, FormatX8R8G8B8}};
    return adapter;
}

HeadlessPlatform::HeadlessPlatform(std::vector<AdapterInfo> adapters) : adapters_(std::move(adapters)) {
    // An empty list would leave no adapter to choose, so adapter 0 exists in every case.
    if (adapters_.empty()) adapters_.push_back(DefaultHeadlessAdapter());
}

HeadlessPlatform::~HeadlessPlatform() { DestroyContext(); }

// The first call for a handle makes its entry; later calls change size and state but keep the
// picture already presented.
void HeadlessPlatform::SetWindow(WindowHandle window, uint32_t width, uint32_t height, bool minimised) {
    Window& w = windows_[window];
    w.width = width;
    w.height = height;
    w.minimised = minimised;
}

const Image& HeadlessPlatform::Presented(WindowHandle window) const {
    // The result is a reference, so an unknown window needs an image that outlives the call.
    static const Image none;
    auto it = windows_.find(window);
    return it == windows_.end() ? none : it->second.presented;
}

// The members are set only after the last step succeeds. After a failure context_ is still null,
// so a retry is allowed and DestroyContext has nothing to do.
bool HeadlessPlatform::CreateContext(WindowHandle, std::string& error) {
    if (context_) {
        error = "a context is already made";
        return false;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no platform displays";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "EGL's surfaceless platform is not available";
        return false;
    }
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config and no surface are needed, because drawing goes to framebuffer objects only.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
        error = "no OpenGL 3.3 core context";
        return false;
    }
    display_ = display;
    context_ = context;
    return true;
}

void HeadlessPlatform::DestroyContext() {
    if (!context_) return;
    // EGL puts off destroying a context that is still current, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // The display stays initialised: EGL keeps one per process, and ending it
    // would unload the driver under any other context of the process.
    context_ = nullptr;
    display_ = nullptr;
}

// A handle never set up counts as an 800 x 600 window, the same size a new Window entry has, so
// this never returns false.
bool HeadlessPlatform::ClientSize(WindowHandle window, uint32_t& width, uint32_t& height) const {
    auto it = windows_.find(window);
    if (it == windows_.end()) {
        width = 800;
        height = 600;
        return true;
    }
    width = it->second.width;
    height = it->second.height;
    return true;
}

bool HeadlessPlatform::Minimised(WindowHandle window) const {
    auto it = windows_.find(window);
    return it != windows_.end() && it->second.minimised;
}

void HeadlessPlatform::PresentFramebuffer(WindowHandle window, unsigned framebuffer, uint32_t width,
                                          uint32_t height, bool opaque) {
    // Presenting into an unknown handle makes its entry, with the default size.
    Image& image = windows_[window].presented;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA in this packed type gives each uint32_t as 0xAARRGGBB. Row 0 is read first and is the
    // top row, as the device draws with y down.
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, image.pixels.data());
    if (opaque)
        for (uint32_t& pixel : image.pixels) pixel |= 0xFF000000u;
}

}  // namespace tk::gfx
