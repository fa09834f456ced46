/*
 * Fills a MediaPlatform with functions that carry out the engine's window requests through SDL.
 * Functions that must remember something between calls capture this and use the object's fields;
 * the other window functions work from the handle alone. HandleEvent keeps the focus field current
 * for otherWindowInForeground. Because the stored functions hold this, the object must stay where
 * it was made.
 */
#include "player/sdl_media.h"

#include "platform/gfx/opengl.h"
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <cmath>

namespace tk {

namespace {

SDL_Window* WindowOf(gfx::WindowHandle handle) { return reinterpret_cast<SDL_Window*>(handle); }

void PlaceWindow(gfx::WindowHandle handle, bool fullScreen, bool resize, int32_t width, int32_t height) {
    SDL_Window* window = WindowOf(handle);
    if (window == nullptr) return;
    // Going back to a window only clears the top-most flag; position and size stay as they are.
    SDL_SetWindowAlwaysOnTop(window, fullScreen ? SDL_TRUE : SDL_FALSE);
    if (!fullScreen) return;
    SDL_SetWindowPosition(window, 0, 0);
    if (resize && width > 0 && height > 0) SDL_SetWindowSize(window, width, height);
}

// The size asked for is in window units but the answer is in drawable pixels, so on a high-density
// display 800 x 600 may come back as 1600 x 1200. Without a window the request itself is returned.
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

// In the window's coordinates while the mouse is over it; elsewhere from
// the desktop's, so that a point outside reads as outside. Scaled to the
// drawable, the client area the game draws.
bool CursorInWindow(gfx::WindowHandle handle, int32_t& x, int32_t& y) {
    SDL_Window* window = WindowOf(handle);
    if (window == nullptr) return false;
    int px = 0, py = 0;
    if (SDL_GetMouseFocus() == window) {
        SDL_GetMouseState(&px, &py);
    } else {
        // Both positions are on the desktop, so the difference is relative to the window and
        // negative to its left or above it.
        int wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&px, &py);
        SDL_GetWindowPosition(window, &wx, &wy);
        px -= wx, py -= wy;
    }
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // Floored, so that a point left of or above the window stays outside.
    auto scaled = [](int v, int drawable, int size) {
        // With v = -1, drawable 400 and size 800 the result is -0.5, floored to -1; a plain cast
        // would give 0, a point inside. A size of 0 would divide by zero, so v is then returned
        // unscaled.
        return size > 0 && drawable > 0 ? int32_t(std::floor(double(v) * drawable / size)) : int32_t(v);
    };
    x = scaled(px, dw, w);
    y = scaled(py, dh, h);
    return true;
}

}  // namespace

SdlMedia::SdlMedia() {
    platform_.createGraphics = [] { return gfx::MakeOpenGlGraphics(gfx::MakeSdlPlatform()); };
    platform_.createInput = []() -> std::unique_ptr<input::InputSystem> { return std::make_unique<input::SdlInput>(); };
    platform_.placeWindow = [this](gfx::WindowHandle window, bool fullScreen, bool resize, int32_t width,
                                   int32_t height) {
        // A null handle places nothing, so the last real placement is kept.
        if (window != 0) topMost_ = fullScreen;
        PlaceWindow(window, fullScreen, resize, width, height);
    };
    platform_.fitClientArea = FitClientArea;
    platform_.clientArea = ClientArea;
    platform_.showCursor = [this](bool show) {
        // Calls nest: two hides take the count from 0 to -2, and the cursor returns only after two
        // shows.
        cursorCount_ += show ? 1 : -1;
        SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
        return cursorCount_;
    };
    platform_.otherWindowInForeground = [this] { return !focused_; };
    platform_.cursorInWindow = CursorInWindow;
}

void SdlMedia::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    // Events arrive through PlayerHost::PumpEvents, so the focus is only as recent as the last
    // pump.
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
}

}  // namespace tk
