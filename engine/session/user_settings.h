#pragma once

// The user's settings file of a game ("SETTINGS.INI" in GameUserFolder) and
// the start-menu settings of the project ("DATA.INI" in the data package)
// that the player's windows, the renderer and the session read.
//
// The user-setting globals themselves live with their users: the display
// settings in render/direct3d.h, the render details in render/map_drawing.h,
// SoundEnabled in session/audio_backend.h, the voice in session/speech.h,
// TextInterval in world/frame_update.h.

#include <cstdint>

namespace tk {

// The master volume, 0 to 100 ([Sound2] Volume).
extern int32_t SoundVolume;

// The project's start-menu settings ("Video Width", "Video Height",
// "Resolution Change", "Fullscreen Change").
extern int32_t DesignWidth;
extern int32_t DesignHeight;
extern bool AllowResolutionChange;
extern bool AllowFullscreenChange;

}  // namespace tk
