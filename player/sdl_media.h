#pragma once

// The player's media platform: OpenGL over SDL2 for the graphics, the SDL
// input layer, and the game window's services (its placement for full
// screen or a window, its client area, the system cursor, the focus).

#include "engine/render/direct3d.h"

#include <cstdint>

union SDL_Event;

namespace tk {

class SdlMedia {
public:
    SdlMedia();
    SdlMedia(const SdlMedia&) = delete;
    SdlMedia& operator=(const SdlMedia&) = delete;

    const MediaPlatform& Platform() const { return platform_; }
    // Follows the game window's focus (another window in the foreground).
    void HandleEvent(const SDL_Event& event);
    // The window was last placed top-most (full screen); kept here since not
    // every video driver reports it.
    bool TopMost() const { return topMost_; }

private:
    MediaPlatform platform_;
    // The system cursor's display count: shown while it is 0 or more.
    int32_t cursorCount_ = 0;
    bool focused_ = true;
    bool topMost_ = false;
};

}  // namespace tk
