#pragma once

// The user's settings file of a game ("SETTINGS.INI" in GameUserFolder,
// UserSettingsPath() of session/builtin_boxes.h) and the start-menu settings
// of the project that the player's windows, the renderer and the session
// read.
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

// The keys the start menu reads on its first load: [Render] Adapter and
// Device, [Sound2] Enable and Volume, [Voice] Enable (default voiceDefault),
// Index, Rate and Volume, [Detail] Translucent, Shade, Specular and
// TextInterval.
void ReadFirstLoadSettings(bool voiceDefault);

// The keys it reads on every activation: [Render] Windowed (default the
// opposite of fullscreen), Format, Refresh, Width and Height (defaults
// DesignWidth and DesignHeight).
void ReadVideoSettings(bool fullscreen);

// What each option dialog's OK writes, from the globals: the seven [Render]
// keys in the order Adapter, Device, Width, Height, Format, Refresh,
// Windowed; the four [Detail] keys; [Sound2] Enable and Volume; the four
// [Voice] keys.
void WriteVideoSettings();
void WriteDetailSettings();
void WriteSoundSettings();
void WriteVoiceSettings();

}  // namespace tk
