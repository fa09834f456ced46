/*
 * Connects the OpenGL device to SDL: it lists displays as adapters, owns one GL context and shows
 * finished framebuffers in a window. CreateContext must succeed before anything is presented, and
 * it remembers its window; the later methods fall back on that window when they get a null handle.
 * A WindowHandle is an SDL_Window pointer in another type.
 */
#include "platform/gfx/opengl.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace tk::gfx {

namespace {

uint32_t FormatOf(uint32_t sdlFormat) {
    switch (sdlFormat) {
        case SDL_PIXELFORMAT_RGB565: return FormatR5G6B5;
        case SDL_PIXELFORMAT_RGB555: return FormatX1R5G5B5;
        case SDL_PIXELFORMAT_ARGB8888: return FormatA8R8G8B8;
        case SDL_PIXELFORMAT_RGB24: return FormatR8G8B8;
        // Other 16-bit layouts are reported as R5G6B5, and whatever is left as X8R8G8B8, so a mode
        // always gets one of the known formats.
        default: return SDL_BITSPERPIXEL(sdlFormat) == 16 ? FormatR5G6B5 : FormatX8R8G8B8;
    }
}

DisplayMode ModeOf(const SDL_DisplayMode& mode) {
    return {static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h), static_cast<uint32_t>(mode.refresh_rate),
            FormatOf(mode.format)};
}

class SdlPlatform : public GlPlatform {
public:
    ~SdlPlatform() override { DestroyContext(); }

    std::vector<AdapterInfo> Adapters() const override {
        std::vector<AdapterInfo> adapters;
        const int displays = SDL_GetNumVideoDisplays();
        // SDL reports failure as a negative count, which skips the loop and gives an empty list.
        for (int display = 0; display < displays; ++display) {
            AdapterInfo adapter;
            const char* name = SDL_GetDisplayName(display);
            // SDL can return a null name, and a std::string must not be built from null.
            adapter.identifier.description = name ? name : "Display";
            adapter.identifier.driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(display, &mode) == 0) adapter.desktop = ModeOf(mode);
            const int modes = SDL_GetNumDisplayModes(display);
            for (int i = 0; i < modes; ++i)
                if (SDL_GetDisplayMode(display, i, &mode) == 0) adapter.modes.push_back(ModeOf(mode));
            adapters.push_back(adapter);
        }
        return adapters;
    }

    bool CreateContext(WindowHandle focusWindow, std::string& error) override {
        auto* window = reinterpret_cast<SDL_Window*>(focusWindow);
        if (!window) {
            error = "no window";
            return false;
        }
        // SDL reads these attributes when the context is created, so they have to be set before
        // that call.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        context_ = SDL_GL_CreateContext(window);
        if (!context_) {
            error = SDL_GetError();
            return false;
        }
        window_ = window;
        return true;
    }

    void DestroyContext() override {
        // The members are reset after the deletion, so the destructor can call this again without
        // deleting twice.
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        window_ = nullptr;
    }

    bool ClientSize(WindowHandle handle, uint32_t& width, uint32_t& height) const override {
        auto* window = reinterpret_cast<SDL_Window*>(handle ? handle : reinterpret_cast<WindowHandle>(window_));
        if (!window) return false;
        int w = 0, h = 0;
        // Asks for the drawable size in pixels, which on a high-density display can be larger than
        // the window size.
        SDL_GL_GetDrawableSize(window, &w, &h);
        width = static_cast<uint32_t>(w);
        height = static_cast<uint32_t>(h);
        return true;
    }

    bool Minimised(WindowHandle handle) const override {
        auto* window = reinterpret_cast<SDL_Window*>(handle ? handle : reinterpret_cast<WindowHandle>(window_));
        return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED);
    }

    void PresentFramebuffer(WindowHandle handle, unsigned framebuffer, uint32_t width, uint32_t height,
                            bool) override {
        auto* window = reinterpret_cast<SDL_Window*>(handle ? handle : reinterpret_cast<WindowHandle>(window_));
        if (!window) return;
        // Framebuffer 0 is that of the current window, so another target must be made current
        // before the blit; the last line of the method switches back.
        if (window != window_) SDL_GL_MakeCurrent(window, context_);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        // These bindings are not restored, so a caller that draws next has to bind its own
        // framebuffer.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The framebuffer keeps the top row first; the window's first row is its bottom.
        glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), 0, h, w, 0,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window);
        if (window != window_) SDL_GL_MakeCurrent(window_, context_);
    }

private:
    SDL_GLContext context_ = nullptr;
    SDL_Window* window_ = nullptr;
};

}  // namespace

std::shared_ptr<GlPlatform> MakeSdlPlatform() { return std::make_shared<SdlPlatform>(); }

}  // namespace tk::gfx
