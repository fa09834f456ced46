#pragma once

// The play window's mode, shared by the session's start and teardown, the
// window's activation and the game loop: the mouse's cooperative level, the
// system cursor and the window's placement; the presentation parameters of
// a display mode; and resetting a lost device.

namespace tk {

// A quit request or a windowed session without the exclusive mouse: the
// mouse is shared and the cursor shown; otherwise the mouse is exclusive and
// the cursor hidden. The device window is placed full screen (top-most at
// 0, 0 with the back-buffer size) unless the session is windowed or ending.
void ApplyWindowMode();

// The presentation parameters of the mode, full screen at the display size
// in the mode ChooseDisplayMode finds, or windowed over the client area, and
// the Windowed flag; the device is not reset.
void PrepareDisplayMode(bool fullScreen);

// Resets RenderDevice with the presentation parameters in force; false when
// there is no device or the reset failed.
bool ResetDevice();

}  // namespace tk
