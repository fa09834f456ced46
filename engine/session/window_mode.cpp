/*
 * Brings the window, mouse and presentation parameters in line with the Windowed flag.
 * PrepareDisplayMode sets that flag and fills PresentParameters, ApplyWindowMode reads the flag
 * for the mouse, cursor and window, and ResetDevice hands the parameters to the device, so a
 * change of mode has to be prepared first.
 */
#include "engine/session/window_mode.h"

#include "engine/base/settings.h"
#include "engine/input/input_devices.h"
#include "engine/model/game_state.h"
#include "engine/render/direct3d.h"

namespace tk {

void ApplyWindowMode() {
    const bool shared = QuitRequest || (Windowed && GameSettings.ConstrainMouse == 0);
    const gfx::WindowHandle window = PresentParameters.deviceWindow;
    if (MouseDevice) {
        // DirectInput refuses a new cooperative level while the device is acquired, so it is
        // released first. It is not acquired again here.
        MouseDevice->Unacquire();
        const uint32_t level = shared ? input::CoopNonExclusive | input::CoopForeground
                                      : input::CoopExclusive | input::CoopForeground;
        MouseDevice->SetCooperativeLevel(window, level);
    }
    ShowMouseCursor(shared);
    PlaceDeviceWindow(window, !QuitRequest && !Windowed, true);
}

void PrepareDisplayMode(bool fullScreen) {
    Windowed = !fullScreen;
    int32_t format = 0, depthFormat = 0;
    gfx::PresentParameters& p = PresentParameters;
    if (fullScreen) {
        format = ScreenFormat;
        ChooseDisplayMode(ScreenWidth, ScreenHeight, GetFormatBitDepth(ScreenFormat), ScreenRefresh, format,
                          depthFormat, true, true);
        SetFullScreenPresentation(p, format, ScreenWidth, ScreenHeight, ScreenRefresh, 1);
    } else {
        ChooseDisplayMode(0, 0, 0, 0, format, depthFormat, true, true);
        SetWindowedPresentation(p);
    }
    // A depth format of 0 turns the automatic depth buffer off.
    p.enableAutoDepthStencil = depthFormat != 0 ? 1 : 0;
    p.autoDepthStencilFormat = static_cast<uint32_t>(depthFormat);
    DepthBufferFormat = depthFormat;
}

bool ResetDevice() {
    if (!RenderDevice) return false;
    // Reset gets a copy, so nothing it writes there can change the parameters in force.
    gfx::PresentParameters given = PresentParameters;
    return RenderDevice->Reset(given) == gfx::Ok;
}

}  // namespace tk
