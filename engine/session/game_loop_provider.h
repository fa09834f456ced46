#pragma once

// The session's side of the game loop's port: the device and the display
// settings of the renderer, its frame-rate count, drawing the frame, the
// audio back-end's pump and the music's end; the play window's mode, the
// device's reset, the window's client area and foreground.

#include "engine/world/loop_port.h"

namespace tk {

class GameLoopProvider final : public LoopPort {
public:
    bool DeviceExists() override;
    int32_t TestCooperativeLevel() override;
    bool Windowed() override;
    int32_t DisplayWidth() override;
    int32_t DisplayHeight() override;
    void SetDisplaySize(int32_t width, int32_t height) override;
    int32_t DesktopWidth() override;
    int32_t DesktopHeight() override;
    // The display mode's refresh rate, the desktop's while windowed, 60
    // when neither is known.
    int32_t PacingRate() override;
    void UpdateFrameRate() override;
    void DrawFrame() override;
    // The world lists the maps the cameras show.
    void RefreshActiveMaps(int32_t scope) override;
    // The open audio device's output resumed and paused (a frozen game
    // pauses it; the next measured pass resumes it); nothing without one.
    void StartAudio() override;
    void UpdateAudio(int32_t milliseconds) override;
    void PauseAudio() override;
    bool MusicOver() override;
    // The thread sleeps for real.
    void Sleep(int32_t milliseconds) override { SleepMilliseconds(milliseconds); }
    // The engine's own programs animate no preview while not playing.
    bool MeasureWhileNotPlaying() override { return false; }

    // The play window's mode and the device's reset (session/window_mode.h);
    // the client area and the foreground through the media platform.
    bool ResetDevice() override;
    void ApplyWindowMode() override;
    void PrepareDisplayMode(bool fullScreen) override;
    bool ClientArea(int32_t& width, int32_t& height, bool& minimised) override;
    bool OtherWindowInForeground() override;
    bool FullscreenChangeAllowed() override;
};

}  // namespace tk
