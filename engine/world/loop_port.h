#pragma once

// What the game loop asks of the layers above the world: the device and the
// display (the renderer over platform/gfx), drawing a frame, the audio
// library's output, and the session's own questions. The host port gives
// the error box and the event pump. The null form (NullLoopPort) has no
// device, so a loop run with it ends at its first pass.

#include <cstdint>

namespace tk {

// What the device's cooperative-level test answers.
inline constexpr int32_t DeviceOk = 0;
inline constexpr int32_t DeviceLost = int32_t(0x88760868);
inline constexpr int32_t DeviceNotReset = int32_t(0x88760869);

class LoopPort {
public:
    virtual ~LoopPort() = default;

    virtual void Sleep(int32_t milliseconds) = 0;

    // The device.
    virtual bool DeviceExists() = 0;
    virtual int32_t TestCooperativeLevel() = 0;
    // True when the device works again.
    virtual bool ResetDevice() = 0;

    // The display.
    virtual bool Windowed() = 0;
    virtual int32_t DisplayWidth() = 0;
    virtual int32_t DisplayHeight() = 0;
    virtual void SetDisplaySize(int32_t width, int32_t height) = 0;
    // The desktop's size, beyond which no full-screen mode is chosen.
    virtual int32_t DesktopWidth() = 0;
    virtual int32_t DesktopHeight() = 0;
    // The game window's client size and whether it is minimised; false when
    // there is no window.
    virtual bool ClientArea(int32_t& width, int32_t& height, bool& minimised) = 0;
    // Another program's window is in the foreground.
    virtual bool OtherWindowInForeground() = 0;
    // The start-menu setting "Fullscreen Change".
    virtual bool FullscreenChangeAllowed() = 0;
    // Sets the presentation parameters of the mode (full screen at the
    // display size, with the mode ChooseDisplayMode gives, or windowed over
    // the client area) and the windowed flag; no reset.
    virtual void PrepareDisplayMode(bool fullScreen) = 0;
    // Places the game window for the mode now in force.
    virtual void ApplyWindowMode() = 0;

    // The frame.
    // The display's refresh rate, to which a playing loop paces its passes
    // (a present that does not wait for the display would otherwise run the
    // passes as fast as the 1 ms sleep allows); 0 paces nothing.
    virtual int32_t PacingRate() = 0;
    virtual void UpdateFrameRate() = 0;
    virtual void DrawFrame() = 0;
    // The maps drawn each frame, listed again (0: all).
    virtual void RefreshActiveMaps(int32_t scope) = 0;
    // While not playing: the host wants the frame time measured (a preview
    // that animates).
    virtual bool MeasureWhileNotPlaying() = 0;

    // The audio library: output resumed, mixed ahead, paused.
    virtual void StartAudio() = 0;
    virtual void UpdateAudio(int32_t milliseconds) = 0;
    virtual void PauseAudio() = 0;
    // A waiting script's "music over": sound disabled, nothing playing as
    // music, or the music ended.
    virtual bool MusicOver() = 0;
};

// The thread sleeps that long (0 or less: gives up its turn).
void SleepMilliseconds(int32_t milliseconds);

// The null form: sleeps for real; no device, no display, no window, nothing
// drawn; the music is over.
class NullLoopPort : public LoopPort {
public:
    void Sleep(int32_t milliseconds) override { SleepMilliseconds(milliseconds); }
    bool DeviceExists() override { return false; }
    int32_t TestCooperativeLevel() override { return DeviceOk; }
    bool ResetDevice() override { return true; }
    bool Windowed() override { return false; }
    int32_t DisplayWidth() override { return 0; }
    int32_t DisplayHeight() override { return 0; }
    void SetDisplaySize(int32_t, int32_t) override {}
    int32_t DesktopWidth() override { return 0; }
    int32_t DesktopHeight() override { return 0; }
    bool ClientArea(int32_t&, int32_t&, bool&) override { return false; }
    bool OtherWindowInForeground() override { return false; }
    bool FullscreenChangeAllowed() override { return false; }
    void PrepareDisplayMode(bool) override {}
    void ApplyWindowMode() override {}
    int32_t PacingRate() override { return 0; }
    void UpdateFrameRate() override {}
    void DrawFrame() override {}
    void RefreshActiveMaps(int32_t) override {}
    bool MeasureWhileNotPlaying() override { return false; }
    void StartAudio() override {}
    void UpdateAudio(int32_t) override {}
    void PauseAudio() override {}
    bool MusicOver() override { return true; }
};

// The loop port in force; never null.
LoopPort& Loop();

}  // namespace tk
