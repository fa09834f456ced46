#include "engine/session/loading_screen.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/render/font_text.h"
#include "engine/render/map_drawing.h"
#include "engine/render/primitives.h"
#include "engine/render/screen_drawing.h"
#include "engine/session/loading_progress.h"
#include "engine/world/editor_views.h"
#include "engine/world/game_loop.h"
#include "engine/world/text_layout.h"

namespace tk {

namespace {

constexpr int32_t HardwareDevice = 1;
constexpr int32_t StatusFont = 0;
constexpr int32_t StatusColor = int32_t(0xFF909090u);
constexpr int32_t StatusShadow = int32_t(0x80000000u);
// The screen is shown at most this often: presenting every step would pace
// a load of many small steps by the presents themselves.
constexpr uint32_t FramesPerSecond = 30;

// When the screen was last shown, and whether a step since then was not.
struct Pacing {
    bool shown = false;
    uint32_t shownAt = 0;
    bool owed = false;
};
Pacing pacing;

// Whether a frame's time has passed since the screen was last shown.
bool FrameDue(uint32_t now) {
    if (!pacing.shown) return true;
    // Unsigned: the difference holds across the counter's wrap.
    return uint64_t(now - pacing.shownAt) * FramesPerSecond >= 1000;
}

void AdvanceProgress(double step) {
    if (step <= 0) return;
    LoadingProgress += step;
    // The bar is full at 1, however the steps add up.
    if (float(LoadingProgress) > 1.0f) LoadingProgress = 1;
}

// Black, the logo in the middle and the status text at the bottom left.
// Before the device exists (or after it is gone) there is nothing to draw on.
void DrawPlainScreen() {
    if (!RenderDevice) return;
    gfx::Device& device = *RenderDevice;
    ApplyDefaultRenderStates();
    CheckDevice(device.SetVertexShader(ScreenVertexFormat), "SetVertexShader");
    CheckDevice(device.Clear(gfx::ClearTarget, 0xFF000000u, 1.0f, 0), "Clear");
    CheckDevice(device.BeginScene(), "BeginScene");
    // A failed draw still ends the scene it began.
    struct Scene {
        gfx::Device& device;
        bool open = true;
        ~Scene() {
            if (open) device.EndScene();
        }
    } scene{device};
    DrawLogo(1);
    if (!LoadingStatus.isEmpty() && FindFont(StatusFont) != nullptr) {
        const float y = float(ScreenHeight - FontLineHeight(StatusFont));
        DrawText(StatusFont, LoadingStatus, 0, y, StatusColor, StatusColor, StatusShadow);
    }
    scene.open = false;
    CheckDevice(device.EndScene(), "EndScene");
    PresentFrame(0);
}

// One frame of the loading interface while playing, else the plain screen.
void ShowScreen() {
    pacing = {true, uint32_t(TickCount()), false};
    if (PlayingFlag && GameSettings.LoadingInterface.Kind >= 0) {
        RunLoadingFrame();
        return;
    }
    DrawPlainScreen();
}

bool ScreenHidden() { return FrameInProgress != 0 || Views().IsProgressHidden(TargetView()); }

}  // namespace

void ShowLoadingProgress(const QString& text, double step) {
    if (!text.isEmpty()) {
        LoadingStatus = text;
        Session().WriteLog(text);
    }
    if (ScreenHidden()) return;
    if (PlayingFlag) AdvanceProgress(step);
    if (DeviceKind != HardwareDevice) return;
    // The user may close the window; the loaders look at QuitRequest after this.
    if (PlayingFlag) Host().PumpEvents();
    if (FrameDue(uint32_t(TickCount())))
        ShowScreen();
    else
        pacing.owed = true;
}

void FinishLoadingProgress() {
    if (!pacing.owed || ScreenHidden() || DeviceKind != HardwareDevice) return;
    ShowScreen();
}

void ResetLoadingProgress() {
    LoadingStatus.clear();
    LoadingProgress = 0;
    pacing = {};
}

}  // namespace tk
