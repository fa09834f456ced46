/*
 * Answers the game loop's port, mostly by forwarding to the renderer, the audio back-end, the
 * world port and the media platform. The class holds no state of its own: the device, the sizes
 * and the window mode are globals that these methods read or write. Where a method shares its name
 * with a global or a free function, the tk:: is needed, since the bare name would find the method
 * itself.
 */
#include "engine/session/game_loop_provider.h"

#include "engine/load/world_port.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/frame_drawing.h"
#include "engine/session/music.h"
#include "engine/session/user_settings.h"
#include "engine/session/window_mode.h"

namespace tk {

bool GameLoopProvider::DeviceExists() { return RenderDevice != nullptr; }

int32_t GameLoopProvider::TestCooperativeLevel() {
    // Without a device the answer is DeviceOk, so only DeviceExists tells a missing device from a
    // working one.
    return RenderDevice != nullptr ? RenderDevice->TestCooperativeLevel() : DeviceOk;
}

bool GameLoopProvider::Windowed() { return tk::Windowed; }
int32_t GameLoopProvider::DisplayWidth() { return ScreenWidth; }
int32_t GameLoopProvider::DisplayHeight() { return ScreenHeight; }

void GameLoopProvider::SetDisplaySize(int32_t width, int32_t height) {
    ScreenWidth = width;
    ScreenHeight = height;
}

int32_t GameLoopProvider::DesktopWidth() { return static_cast<int32_t>(DesktopMode.width); }
int32_t GameLoopProvider::DesktopHeight() { return static_cast<int32_t>(DesktopMode.height); }

int32_t GameLoopProvider::PacingRate() {
    constexpr int32_t Unknown = 60;
    // A rate of zero or less counts as unknown: windowed on a desktop that reports 0 gives 60,
    // full screen with a ScreenRefresh of 75 gives 75.
    const int32_t rate = tk::Windowed ? static_cast<int32_t>(DesktopMode.refreshRate) : ScreenRefresh;
    return rate > 0 ? rate : Unknown;
}

void GameLoopProvider::UpdateFrameRate() { tk::UpdateFrameRate(); }

void GameLoopProvider::DrawFrame() { tk::DrawFrame(); }

void GameLoopProvider::StartAudio() {
    if (audio::Device* device = AudioDevice()) device->Start();
}

void GameLoopProvider::PauseAudio() {
    if (audio::Device* device = AudioDevice()) device->Pause();
}

// The back-end mixes on its own threads; what the loop hands it each pass is
// the chance to deliver its notices on the main thread.
void GameLoopProvider::UpdateAudio(int32_t /*milliseconds*/) { PumpAudio(); }

// With sound off the music counts as over at once, whatever MusicEnded holds.
bool GameLoopProvider::MusicOver() { return !SoundEnabled || MusicEnded; }

void GameLoopProvider::RefreshActiveMaps(int32_t scope) { World().RefreshActiveMaps(scope); }

bool GameLoopProvider::ResetDevice() { return tk::ResetDevice(); }
void GameLoopProvider::ApplyWindowMode() { tk::ApplyWindowMode(); }
void GameLoopProvider::PrepareDisplayMode(bool fullScreen) { tk::PrepareDisplayMode(fullScreen); }

bool GameLoopProvider::ClientArea(int32_t& width, int32_t& height, bool& minimised) {
    const MediaPlatform& platform = CurrentMediaPlatform();
    // With no callback installed this is false, and width, height and minimised keep the caller's
    // values.
    return platform.clientArea && platform.clientArea(PresentParameters.deviceWindow, width, height, minimised);
}

bool GameLoopProvider::OtherWindowInForeground() {
    const MediaPlatform& platform = CurrentMediaPlatform();
    return platform.otherWindowInForeground && platform.otherWindowInForeground();
}

bool GameLoopProvider::FullscreenChangeAllowed() { return AllowFullscreenChange; }

}  // namespace tk
