#pragma once

// What the game loop asks of the layers above the world: the device and the
// display (the renderer over platform/gfx), drawing a frame, the audio
// library's output, and the session's own questions. The host port gives
// the error box and the event pump. The null form has no device, so a loop
// run with it ends at its first pass.

#include <cstdint>

namespace tk {

// What the device's cooperative-level test answers.
inline constexpr int32_t DeviceOk = 0;
inline constexpr int32_t DeviceLost = int32_t(0x88760868);
inline constexpr int32_t DeviceNotReset = int32_t(0x88760869);

class LoopPort {
public:
    virtual ~LoopPort() = default;

    virtual void Sleep(int32_t milliseconds);

    // The device.
    virtual bool DeviceExists() { return false; }
    virtual int32_t TestCooperativeLevel() { return DeviceOk; }
    // True when the device works again.
    virtual bool ResetDevice() { return true; }

    // The display.
    virtual bool Windowed() { return false; }
    virtual int32_t DisplayWidth() { return 0; }
    virtual int32_t DisplayHeight() { return 0; }
    virtual void SetDisplaySize(int32_t /*width*/, int32_t /*height*/) {}
    // The desktop's size, beyond which no full-screen mode is chosen.
    virtual int32_t DesktopWidth() { return 0; }
    virtual int32_t DesktopHeight() { return 0; }
    // The game window's client size and whether it is minimised; false when
    // there is no window.
    virtual bool ClientArea(int32_t& /*width*/, int32_t& /*height*/, bool& /*minimised*/) { return false; }
    // Another program's window is in the foreground.
    virtual bool OtherWindowInForeground() { return false; }
    // The start-menu setting "Fullscreen Change".
    virtual bool FullscreenChangeAllowed() { return false; }
    // Sets the presentation parameters of the mode (full screen at the
    // display size, with the mode ChooseDisplayMode gives, or windowed over
    // the client area) and the windowed flag; no reset.
    virtual void PrepareDisplayMode(bool /*fullScreen*/) {}
    // Places the game window for the mode now in force.
    virtual void ApplyWindowMode() {}

    // The frame.
    // The display's refresh rate, to which a playing loop paces its passes
    // (a present that does not wait for the display would otherwise run the
    // passes as fast as the 1 ms sleep allows); 0 paces nothing.
    virtual int32_t PacingRate() { return 0; }
    virtual void UpdateFrameRate() {}
    virtual void DrawFrame() {}
    // The maps drawn each frame, listed again (0: all).
    virtual void RefreshActiveMaps(int32_t /*scope*/) {}
    // While not playing: the host wants the frame time measured (a preview
    // that animates).
    virtual bool MeasureWhileNotPlaying() { return false; }

    // The audio library: output resumed, mixed ahead, paused.
    virtual void StartAudio() {}
    virtual void UpdateAudio(int32_t /*milliseconds*/) {}
    virtual void PauseAudio() {}
    // A waiting script's "music over": sound disabled, nothing playing as
    // music, or the music ended.
    virtual bool MusicOver() { return true; }
};

// The loop port in force; never null.
LoopPort& Loop();

}  // namespace tk
