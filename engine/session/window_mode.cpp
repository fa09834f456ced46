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
        p.backBufferFormat = static_cast<uint32_t>(format);
        p.swapEffect = gfx::SwapFlip;
        p.backBufferCount = 1;
        p.backBufferWidth = static_cast<uint32_t>(ScreenWidth);
        p.backBufferHeight = static_cast<uint32_t>(ScreenHeight);
        p.fullScreenRefreshRate = static_cast<uint32_t>(ScreenRefresh);
        p.windowed = 0;
    } else {
        ChooseDisplayMode(0, 0, 0, 0, format, depthFormat, true, true);
        p.backBufferFormat = DesktopMode.format;
        p.swapEffect = gfx::SwapDiscard;
        p.backBufferCount = 0;
        // 0: the window's client size, followed by every reset.
        p.backBufferWidth = 0;
        p.backBufferHeight = 0;
        p.fullScreenRefreshRate = 0;
        p.windowed = 1;
    }
    p.enableAutoDepthStencil = depthFormat != 0 ? 1 : 0;
    p.autoDepthStencilFormat = static_cast<uint32_t>(depthFormat);
    DepthBufferFormat = depthFormat;
}

bool ResetDevice() {
    if (!RenderDevice) return false;
    gfx::PresentParameters given = PresentParameters;
    return RenderDevice->Reset(given) == gfx::Ok;
}

}  // namespace tk
