#include "player/sdl_media.h"

#include "platform/gfx/opengl.h"
#include "platform/input/sdl_input.h"

#include <SDL.h>

namespace tk {

namespace {

SDL_Window* WindowOf(gfx::WindowHandle handle) { return reinterpret_cast<SDL_Window*>(handle); }

void PlaceWindow(gfx::WindowHandle handle, bool fullScreen, bool resize, int32_t width, int32_t height) {
    SDL_Window* window = WindowOf(handle);
    if (window == nullptr) return;
    SDL_SetWindowAlwaysOnTop(window, fullScreen ? SDL_TRUE : SDL_FALSE);
    if (!fullScreen) return;
    SDL_SetWindowPosition(window, 0, 0);
    if (resize && width > 0 && height > 0) SDL_SetWindowSize(window, width, height);
}

std::pair<int32_t, int32_t> FitClientArea(gfx::WindowHandle handle, int32_t width, int32_t height) {
    SDL_Window* window = WindowOf(handle);
    if (window == nullptr) return {width, height};
    if (width > 0 && height > 0) SDL_SetWindowSize(window, width, height);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

bool ClientArea(gfx::WindowHandle handle, int32_t& width, int32_t& height, bool& minimised) {
    SDL_Window* window = WindowOf(handle);
    if (window == nullptr) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    width = w;
    height = h;
    minimised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
    return true;
}

}  // namespace

SdlMedia::SdlMedia() {
    platform_.createGraphics = [] { return gfx::MakeOpenGlGraphics(gfx::MakeSdlPlatform()); };
    platform_.createInput = []() -> std::unique_ptr<input::InputSystem> { return std::make_unique<input::SdlInput>(); };
    platform_.placeWindow = [this](gfx::WindowHandle window, bool fullScreen, bool resize, int32_t width,
                                   int32_t height) {
        if (window != 0) topMost_ = fullScreen;
        PlaceWindow(window, fullScreen, resize, width, height);
    };
    platform_.fitClientArea = FitClientArea;
    platform_.clientArea = ClientArea;
    platform_.showCursor = [this](bool show) {
        cursorCount_ += show ? 1 : -1;
        SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
        return cursorCount_;
    };
    platform_.otherWindowInForeground = [this] { return !focused_; };
}

void SdlMedia::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
}

}  // namespace tk
