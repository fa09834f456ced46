#include "engine/session/frame_drawing.h"

#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/formats/effect_timeline.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/field_drawing.h"
#include "engine/render/frame_advance.h"
#include "engine/render/font_text.h"
#include "engine/render/map_drawing.h"
#include "engine/render/message_box_drawing.h"
#include "engine/render/overlay_passes.h"
#include "engine/render/screen_drawing.h"
#include "engine/render/texture_table.h"
#include "engine/session/message_log.h"
#include "engine/world/editor_views.h"
#include "engine/world/input_system.h"
#include "engine/world/text_layout.h"
#include "engine/world/view_camera.h"

#include <cmath>

namespace tk {

namespace {

// Interfaces of this priority or more are never drawn.
constexpr int32_t NeverDrawnPriority = 2147483135;
// The logo fades out over this many milliseconds of loading frames.
constexpr double LogoFadeDuration = 3000;
constexpr int32_t LogFont = 0;

// The depth-stencil formats with a stencil, and those of depth alone.
bool HasStencil(int32_t format) { return format == 75 || format == 79 || format == 73; }
bool HasDepthOnly(int32_t format) { return format == 80 || format == 77 || format == 71; }

void Phase(const char* text) { LoopPhase = QString::fromLatin1(text); }

void SetState(uint32_t state, uint32_t value) {
    CheckDevice(DrawingDevice().SetRenderState(state, value), "SetRenderState");
}

void SetStage0(uint32_t type, uint32_t value) {
    CheckDevice(DrawingDevice().SetTextureStageState(0, type, value), "SetTextureStageState");
}

// Whatever way the frame ends, the loading screen may draw again and a
// begun scene is ended; an error goes on to the game loop's report.
class FrameScope {
public:
    FrameScope() { FrameInProgress = -1; }
    ~FrameScope() {
        if (sceneBegun_ && RenderDevice) RenderDevice->EndScene();
        FrameInProgress = 0;
    }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

    void BeginScene() {
        CheckDevice(DrawingDevice().BeginScene(), "BeginScene");
        sceneBegun_ = true;
    }
    void EndScene() {
        sceneBegun_ = false;
        CheckDevice(DrawingDevice().EndScene(), "EndScene");
    }

private:
    bool sceneBegun_ = false;
};

void ClearScreen() {
    const uint32_t colour = Views().IsBackgroundShown(TargetView()) ? 0xFFFFFFFFu : 0xFF000000u;
    uint32_t flags = gfx::ClearTarget;
    if (HasStencil(DepthBufferFormat))
        flags |= gfx::ClearZBuffer | gfx::ClearStencil;
    else if (HasDepthOnly(DepthBufferFormat))
        flags |= gfx::ClearZBuffer;
    CheckDevice(DrawingDevice().Clear(flags, colour, 1.0f, 0), "Clear");
}

void PrepareStates() {
    ApplyDefaultRenderStates();
    // A pixel is stencilled once; the shadow passes switch the test on.
    SetState(gfx::RsStencilRef, 1);
    SetState(gfx::RsStencilFunc, gfx::CmpNotEqual);
    SetState(gfx::RsStencilPass, gfx::StencilReplace);
    if (!PickingMode) return;
    // Every pixel takes the texture factor, the object's picking colour.
    SetStage0(gfx::TssColorOp, gfx::TopSelectArg1);
    SetStage0(gfx::TssColorArg1, gfx::TaTFactor);
    SetState(gfx::RsSrcBlend, gfx::BlendOne);
    SetState(gfx::RsDestBlend, gfx::BlendZero);
    SetState(gfx::RsSpecularEnable, 0);
}

// The interface after `last` in the drawing order (priority, then index);
// the first one for -1; -1 when none is left.
int32_t NextInterface(int32_t last) {
    const bool any = last < 0;
    const int32_t lastPriority = any ? 0 : Maps[last].Priority;
    int32_t next = -1;
    for (int32_t i = 0; i <= Maps.UpperBound(); ++i) {
        const GameMap& map = Maps[i];
        if (!map.IsInterface || map.Shown != 1 || map.Priority >= NeverDrawnPriority) continue;
        if (!any && !(map.Priority > lastPriority || (map.Priority == lastPriority && i > last))) continue;
        if (next < 0 || map.Priority < Maps[next].Priority) next = i;
    }
    return next;
}

void DrawInterface(int32_t index) {
    if (!Maps.Contains(index) || index < 0) return;
    const GameMap& map = Maps[index];
    DrawMap(index, ClampedRoundedLong(map.ScreenX), ClampedRoundedLong(map.ScreenY), -1, -1, -1, -1);
}

// The editor's preview: the map that the root field of the global map shows.
void DrawPreviewMap() {
    const std::vector<InterfaceField>& fields = Maps[-1].Fields;
    if (fields.empty()) return;
    DrawMap(GetViewFieldMap(fields.front()), 0, 0, -1, 0, -1, -1);
}

void DrawLoadingLogo() {
    if (DrawingAdvances) LogoFadeTime = ClampedLong(int64_t(LogoFadeTime) + FrameElapsed);
    DrawLogo(float(1.0 - LogoFadeTime / LogoFadeDuration));
}

void DrawInterfaces() {
    Phase("Finding Map");
    if (!PlayingFlag && !IsLoadingFrame) {
        DrawPreviewMap();
        return;
    }
    if (IsLoadingFrame) {
        // The loading interface first, then the logo over it.
        DrawInterface(GameSettings.LoadingInterface.Kind);
        DrawLoadingLogo();
        return;
    }
    for (int32_t last = NextInterface(-1); last >= 0; last = NextInterface(last)) DrawInterface(last);
}

void DrawFrameRate() {
    if (!CheatShowFps || !FontLoaded()) return;
    Phase("Drawing FPS");
    const auto colour = [](int32_t index) { return GameSettings.StyleColors[size_t(index)]; };
    DrawText(LogFont, QString::number(double(FrameRate), 'f', 2), 0, 0, colour(MessageBoxTextColor1),
             colour(MessageBoxTextColor2), colour(MessageBoxTextShadowColor));
}

void DrawLog() {
    Phase("Drawing Messages");
    const Font* font = FindFont(LogFont);
    if (!FontLoaded() || font == nullptr) return;
    CheckDevice(DrawingDevice().SetTexture(0, FindTexture(font->Texture)), "SetTexture");
    DrawMessageLog(ScreenHeight);
}

void DrawCursor() {
    Phase("Drawing Cursor");
    const int32_t effect = CursorEffect.Index;
    if (effect < 0 || size_t(effect) >= Effects.size()) return;
    if (CursorPlaybackEffect != effect) {
        CursorPlayback.clear();
        ResetEffectPlayback(CursorPlayback, effect);
        CursorPlaybackEffect = effect;
    }
    ViewTransform screen;
    screen.Viewport = DrawingDevice().GetViewport();
    const gfx::Matrix none{{}};
    screen.World = screen.View = screen.Projection = none;
    EffectPlacement placement;
    placement.X = float(GameCursor.X);
    placement.Y = float(GameCursor.Y);
    placement.Color = CursorColor;
    placement.Specular = 0;
    placement.Space = EffectOnScreen;
    DrawEffect(Effects[size_t(effect)], PlayTime, CursorPlayback, screen, placement);
}

// The message log, the boxes and the cursor over the interfaces.
void DrawScreenLayers() {
    gfx::Viewport viewport = DrawingDevice().GetViewport();
    viewport.x = viewport.y = 0;
    viewport.width = uint32_t(std::max(ScreenWidth, 0));
    viewport.height = uint32_t(std::max(ScreenHeight, 0));
    CheckDevice(DrawingDevice().SetViewport(viewport), "SetViewport");
    Phase("Drawing LEDs");
    if (!PlayingFlag) return;
    CheckDevice(DrawingDevice().SetVertexShader(ScreenVertexFormat), "SetVertexShader");
    CheckDevice(DrawingDevice().SetPixelShader(0), "SetPixelShader");
    DrawFrameRate();
    if (IsLoadingFrame) return;
    DrawLog();
    DrawMessageBoxes(SystemTextures[0]);
    DrawCursor();
}

}  // namespace

void DrawFrame() {
    FrameScope frame;
    // The screen's own layers move on once a frame, as each map does.
    const ScreenDrawingTime time;
    Phase("Starting Drawing");
    Phase("Clearing Screen");
    ClearScreen();
    Phase("Beginning Scene");
    frame.BeginScene();
    Phase("Preparing DirectX");
    PrepareStates();
    DrawInterfaces();
    if (!PickingMode) DrawScreenLayers();
    Phase("Presenting");
    frame.EndScene();
    // The test-play engine shows its picking image while "Hit Test View" is on.
    if (!SkipPresent && (!PickingMode || CheatHitTestView)) PresentFrame(0);
    Phase("Done Drawing");
}

void InstallFrameDrawing() {
    InstallMapPass(MapPassSlot::Fields, DrawFieldsPass);
    InstallMapPass(MapPassSlot::PickingZones, DrawPickingZonesPass);
    InstallMapPass(MapPassSlot::Overlays, DrawOverlayPasses);
}

}  // namespace tk
