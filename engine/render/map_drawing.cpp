/*
 * Draws one map or interface through one view in a fixed sequence of passes, and keeps the shared
 * device state those passes start from. DrawMap checks the request, puts the map on
 * MapsBeingDrawn, lets SetUpView fill a MapView, then hands that view to the floor, object,
 * character, field and overlay steps in turn. The steps outside the built-in passes come from
 * InstalledMapPasses, which must be filled before the first drawing. CurrentVertexShader and
 * CurrentPixelShader are shared with the passes: whoever changes them decides what
 * ApplyCurrentShaders later puts back. A failing device call goes through CheckDevice, and
 * DrawingEntry takes the map off the list however the drawing ends.
 */
#include "engine/render/map_drawing.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/render/backdrop_drawing.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/frame_advance.h"
#include "engine/render/primitives.h"
#include "engine/world/game_loop.h"
#include "engine/world/globals.h"
#include "engine/world/editor_views.h"
#include "engine/world/lighting.h"
#include "engine/world/view_clamp.h"

#include "platform/gfx/math.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tk {

namespace {

void RunSlot(MapPassSlot slot, const MapView& view) {
    // Copied: a step may install or clear passes while it runs.
    const MapPassStep step = InstalledMapPasses[size_t(slot)];
    // DrawMap has already refused to start with an empty slot, so this test matters for a step
    // that was cleared by an earlier one during the same drawing.
    if (step) step(view);
}

// Without the frame drawer's passes a map would lose its fields and
// overlays without a word: the engine was not started through StartEngine.
void RequireMapPasses() {
    // One empty slot is enough to refuse, even PickingZones in a drawing that does not pick.
    for (const MapPassStep& step : InstalledMapPasses)
        if (!step)
            throw Error(ObjectNotSet,
                        QStringLiteral("The map cannot be drawn: its fields and overlays are not installed."));
}

void SetShaders(uint32_t vertexShader, uint32_t pixelShader) {
    CheckDevice(DrawingDevice().SetVertexShader(vertexShader), "SetVertexShader");
    CheckDevice(DrawingDevice().SetPixelShader(pixelShader), "SetPixelShader");
}

// The screen-space vertex format and no pixel shader, recorded as current.
void UseScreenVertices() {
    // Stored in the shared variables as well as set on the device, so that a later
    // ApplyCurrentShaders returns to screen vertices until a pass stores something else.
    CurrentVertexShader = ScreenVertexFormat;
    CurrentPixelShader = 0;
    ApplyCurrentShaders();
}

void SetState(uint32_t state, uint32_t value) {
    CheckDevice(DrawingDevice().SetRenderState(state, value), "SetRenderState");
}

void SetStage0(uint32_t type, uint32_t value) {
    CheckDevice(DrawingDevice().SetTextureStageState(0, type, value), "SetTextureStageState");
}

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(double x) { return int32_t(std::nearbyint(x)); }
// Floors instead of truncating, so that coordinates left of or above the map fall in negative
// cells: -10 gives cell -1, where integer division would give 0.
int32_t FloorDiv32(double x) { return int32_t(std::floor(x / 32)); }
int32_t CeilDiv32(double x) { return int32_t(std::ceil(x / 32)); }

// A map on MapsBeingDrawn for as long as its drawing runs, however it ends.
class DrawingEntry {
public:
    // Drawings nest strictly, so the entry to remove is the last one. The destructor tests for an
    // empty list because the list is a global that may have been cleared meanwhile.
    explicit DrawingEntry(int32_t map) { MapsBeingDrawn.push_back(map); }
    ~DrawingEntry() {
        if (!MapsBeingDrawn.empty()) MapsBeingDrawn.pop_back();
    }
    DrawingEntry(const DrawingEntry&) = delete;
    DrawingEntry& operator=(const DrawingEntry&) = delete;
};

bool MayDraw(int32_t map) {
    return MapsBeingDrawn.size() < MaxNestedDrawings &&
           std::find(MapsBeingDrawn.begin(), MapsBeingDrawn.end(), map) == MapsBeingDrawn.end();
}

// Steps 5 and 6 of the set-up: the visible rectangle in world units and the
// cells it covers.
void FindVisibleCells(const GameMap& map, MapView& view) {
    // A perspective view also sees ground outside its screen rectangle, so the rectangle is
    // widened before the zoom is divided out. With a width of 640, an origin of 100 and zoom 1,
    // Left is -412 and Right is 1252 instead of 100 and 740.
    const bool perspective = view.CameraMode == 1;
    const double edgeLeft = perspective ? -512 : 0, edgeTop = perspective ? -512 : 0;
    const double edgeRight = view.Width + (perspective ? 512 : 0), edgeBottom = view.Height + (perspective ? 256 : 0);
    const double zoom = ViewZoom;
    const double ox = ViewOriginRounded[0], oy = ViewOriginRounded[1], oz = ViewOriginRounded[2];
    view.Left = RoundHalfEven((edgeLeft + ox) / zoom);
    view.Right = RoundHalfEven((edgeRight + ox) / zoom);
    view.Top = RoundHalfEven((edgeTop + oy) / zoom);
    view.Bottom = RoundHalfEven((edgeBottom + oy) / zoom);
    view.FirstCol = FloorDiv32(view.Left);
    view.FirstRow = FloorDiv32(view.Top);
    // Cols is a rounded-up width, not the index of the last column. With Left -10 and Right 630,
    // FirstCol is -1 and Cols is 20; the right edge lies in column 19, which is FirstCol + Cols,
    // so a pass has to include that sum in its loop.
    view.Cols = CeilDiv32(double(view.Right) - view.Left);
    view.Rows = CeilDiv32(double(view.Bottom) - view.Top);
    view.FirstLayer = FloorDiv32(oz / zoom - oy / zoom - (double(view.Bottom) - view.Top));
    // Uses Rows before the tilted view enlarges it below, so the order matters. With the origin at
    // 0 and a height of 480 at zoom 1, FirstLayer is -15 and Layers is 15 + 15 = 30, which makes
    // layer 15 the last.
    view.Layers = view.Rows - std::min(view.FirstLayer, 0);
    if (view.CameraMode == 0) {
        // Raised cells further south show higher up in the tilted view.
        const int32_t raised = CeilDiv32(oz);
        // Rows grows by both amounts while FirstRow moves back by one of them, so the last row
        // ends UpperZ further south. With oz 64 and UpperZ 3, the first row moves 2 north and the
        // last 3 south.
        view.Rows += map.UpperZ + raised;
        view.FirstRow -= raised;
    }
}

// Uploads the sixteen floats as they lie in memory, one matrix row to a register. A caller that
// needs columns in the registers transposes first.
void SetRows(uint32_t reg, const gfx::Matrix& m) {
    CheckDevice(DrawingDevice().SetVertexShaderConstant(reg, m.m.data(), 4), "SetVertexShaderConstant");
}

void LoadShaderConstants(const GameMap& map, MapView& view) {
    view.ShaderConstants = ShadersInUse && GameSettings.LegacyStableLighting == 0;
    // Set before the early return, so the view carries a valid ambient colour even when no
    // constants are uploaded.
    view.Ambient = LightingShown ? map.SunComponents : std::array<float, 4>{1, 1, 1, 1};
    if (!view.ShaderConstants) return;
    const ViewTransform& t = view.Transform;
    SetRows(VsViewProjectionRows, gfx::MatrixTranspose(gfx::MatrixMultiply(t.View, t.Projection)));
    SetRows(VsNormalRows, t.World);
    SetRows(VsWorldRows, gfx::MatrixTranspose(t.World));
    const float zero[4] = {0, 0, 0, 0}, one[4] = {1, 1, 1, 1};
    CheckDevice(DrawingDevice().SetVertexShaderConstant(VsZero, zero, 1), "SetVertexShaderConstant");
    CheckDevice(DrawingDevice().SetVertexShaderConstant(VsOne, one, 1), "SetVertexShaderConstant");
    CheckDevice(DrawingDevice().SetPixelShaderConstant(PsAmbient, view.Ambient.data(), 1), "SetPixelShaderConstant");
    // The diffuse colour and the first light's until a cell's lights are applied.
    const float ones[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    CheckDevice(DrawingDevice().SetPixelShaderConstant(PsDiffuse, ones, 4), "SetPixelShaderConstant");
}

// The set-up ("Preparing DirectX"); false when the view is clipped to nothing.
bool SetUpView(GameMap& map, InterfaceField* field, MapView& view) {
    HighlightBlink = !PlayingFlag && AnimationClock(LastFrameTick) % 2 == 0;
    view.HighlightBlink = HighlightBlink;
    // Has to be settled before the ambient state, the shader constants and the fog, which all read
    // it.
    LightingShown = LightingShownFor(view.Identity);
    ViewTransform& t = view.Transform;
    if (map.IsInterface) {
        // The real size replaces -1 because the visible cells and the backdrops are computed from
        // it. With any other size an interface keeps the viewport that is already on the device.
        if (view.Width == -1 && view.Height == -1) {
            view.Width = ScreenWidth, view.Height = ScreenHeight;
            CheckDevice(DrawingDevice().SetViewport({0, 0, uint32_t(ScreenWidth), uint32_t(ScreenHeight), 0, 1}),
                        "SetViewport");
        }
        t.Viewport = DrawingDevice().GetViewport();
        t.World = t.View = t.Projection = gfx::MatrixScaling(ViewZoom, ViewZoom, ViewZoom);
    } else {
        // The field cannot be null here: DrawMap has already returned for a map that has none.
        SetupViewTransform(view.Identity, *field, view.X, view.Y, view.Width, view.Height, t);
        if (t.Viewport.width < 1 || t.Viewport.height < 1) return false;
        CheckDevice(DrawingDevice().SetViewport(t.Viewport), "SetViewport");
        // Comes after SetViewport because Clear is confined to the current viewport, which keeps
        // the depth of the surrounding screen. Colour is left alone, so what was drawn there
        // before stays visible until the passes cover it.
        if (DepthBufferFormat != 0) CheckDevice(DrawingDevice().Clear(gfx::ClearZBuffer, 0, 1.0f, 0), "Clear");
    }
    FindVisibleCells(map, view);
    Views().StoreViewMatrices(view.Identity, t.World.m, t.View.m, t.Projection.m);
    CheckDevice(DrawingDevice().SetTransform(gfx::TransformProjection, t.Projection), "SetTransform");
    CheckDevice(DrawingDevice().SetTransform(gfx::TransformView, t.View), "SetTransform");
    CheckDevice(DrawingDevice().SetTransform(gfx::TransformWorld, t.World), "SetTransform");
    SetState(gfx::RsAmbient, LightingShown ? uint32_t(map.SunColor) : 0xFFFFFFFFu);
    SetViewportDepth(0);
    LoadShaderConstants(map, view);
    return true;
}

// The camera point the backdrop layers scroll with: the view's centre.
std::array<int32_t, 3> BackdropCamera(const MapView& view) {
    // An interface has no camera, so its backdrops do not scroll.
    if (view.IsInterface) return {0, 0, 0};
    return {ViewOriginRounded[0] + view.Width / 2, ViewOriginRounded[1] + view.Height / 2, ViewOriginRounded[2]};
}

// Fog on for the map; true when it was switched on.
bool StartFog(const GameMap& map) {
    if (!LightingShown || map.FogOn == 0) return false;
    SetState(gfx::RsFogEnable, 1);
    SetState(gfx::RsFogColor, uint32_t(map.FogColor));
    SetState(gfx::RsFogVertexMode, gfx::FogLinear);
    // Render states take 32-bit integers, so the distances are passed as the bit patterns of their
    // floats. A map with its two distances swapped, say 800 and 200, still gets fog from 200 to
    // 800.
    SetState(gfx::RsFogStart, std::bit_cast<uint32_t>(std::min(map.FogStart, map.FogEnd)));
    SetState(gfx::RsFogEnd, std::bit_cast<uint32_t>(std::max(map.FogStart, map.FogEnd)));
    return true;
}

}  // namespace

void InstallMapPass(MapPassSlot slot, MapPassStep step) {
    // A slot outside the table, Count included, is ignored. An empty step is accepted and clears
    // its slot, after which DrawMap refuses to draw.
    if (slot < MapPassSlot::Fields || slot >= MapPassSlot::Count) return;
    InstalledMapPasses[size_t(slot)] = std::move(step);
}

void ApplyCurrentShaders() { SetShaders(CurrentVertexShader, CurrentPixelShader); }

void RestoreViewPixelConstants(const MapView& view) {
    // Without uploaded constants there is nothing to put back.
    if (!view.ShaderConstants) return;
    const float constants[12] = {view.Ambient[0], view.Ambient[1], view.Ambient[2], view.Ambient[3], 1, 1, 1, 1,
                                 1, 1, 1, 1};
    CheckDevice(DrawingDevice().SetPixelShaderConstant(PsAmbient, constants, 3), "SetPixelShaderConstant");
}

void DrawMap(int32_t map, int32_t x, int32_t y, int32_t holder, int32_t field, int32_t width, int32_t height) {
    if (!Maps.Contains(map) || map == -1) return;
    // Checked after the map number, so a request for no map returns quietly even before the passes
    // are installed.
    RequireMapPasses();
    GameMap& target = Maps[map];
    InterfaceField* viewField = nullptr;
    if (Maps.Contains(holder) && field >= 0 && size_t(field) < Maps[holder].Fields.size())
        viewField = &Maps[holder].Fields[size_t(field)];
    // A map is always drawn through a field.
    if (!target.IsInterface && viewField == nullptr) return;
    // If map 3 shows map 5 and map 5 shows map 3, the inner request for 3 ends here without an
    // error.
    if (!MayDraw(map)) return;
    const DrawingEntry entry(map);

    MapView view;
    // Keeps the size as it was asked for: a whole-screen request stays -1 here even after
    // SetUpView has replaced view.Width and view.Height.
    view.Identity = {ViewTarget, map, holder, viewField ? field : -1, x, y, width, height};
    view.Map = map;
    view.IsInterface = target.IsInterface;
    view.Holder = holder;
    view.Field = viewField ? field : -1;
    view.X = x, view.Y = y, view.Width = width, view.Height = height;
    view.CameraMode = viewField ? viewField->CameraMode : -1;

    LoopPhase = QStringLiteral("Preparing DirectX");
    if (!SetUpView(target, viewField, view)) return;
    const MapDrawingTime time(target);
    const bool isMap = !view.IsInterface;
    bool fogOn = false;
    if (!PickingMode) {
        UseScreenVertices();
        DrawMapBackdrop(map, BackdropBackground, view.X, view.Y, view.Width, view.Height, view.Transform,
                        BackdropCamera(view));
        LoopPhase = QStringLiteral("Preparing Fog and Starting 3D");
        fogOn = StartFog(target);
    }
    // The floor of an interface is drawn only while not playing.
    if (isMap || !PlayingFlag) {
        LoopPhase = QStringLiteral("Drawing Floor");
        DrawFloorPass(view);
    }
    if (isMap) {
        LoopPhase = QStringLiteral("Drawing Medians");
        DrawMediansPass(view);
        if (!PickingMode) {
            LoopPhase = QStringLiteral("Drawing Pick-Ups");
            DrawPickUpsPass(view);
        }
        LoopPhase = QStringLiteral("Drawing Characters");
        DrawCharactersPass(view);
        LoopPhase = QStringLiteral("Drawing Doors");
        DrawDoorsPass(view);
        if (!PickingMode) {
            LoopPhase = QStringLiteral("Drawing Bullets");
            DrawBulletsPass(view);
        }
    }
    LoopPhase = QStringLiteral("Drawing Fields");
    RunSlot(MapPassSlot::Fields, view);
    // Only -1 turns shadows on; another nonzero setting does not.
    if (GameSettings.DrawShadows == -1 && isMap && !PickingMode) {
        LoopPhase = QStringLiteral("Drawing Shadows");
        DrawShadowsPass(view);
    }
    LoopPhase = QStringLiteral("Stopping Fog and Going Into 2D");
    if (PickingMode) RunSlot(MapPassSlot::PickingZones, view);
    // Fog goes off before the foreground picture and the overlays, which would otherwise be fogged
    // too.
    if (fogOn) SetState(gfx::RsFogEnable, 0);
    // Needed again because passes store their own formats: the medians pass, for one, leaves
    // CurrentVertexShader at WorldVertexFormat.
    UseScreenVertices();
    if (!PickingMode)
        DrawMapBackdrop(map, BackdropForeground, view.X, view.Y, view.Width, view.Height, view.Transform,
                        BackdropCamera(view));
    if (!PickingMode) {
        // The overlays name their later phases ("Drawing Rain", "Drawing Tops") themselves.
        if (isMap) LoopPhase = QStringLiteral("Drawing Clouds");
        RunSlot(MapPassSlot::Overlays, view);
    }
    // Reached only by a completed drawing; a refused, clipped or failed one reports no rectangle.
    Views().MapViewDrawn(view.Identity, view.Left, view.Top, view.Right, view.Bottom);
}

void ApplyDefaultRenderStates() {
    SetState(gfx::RsLighting, 0);
    SetState(gfx::RsSpecularEnable, DetailSpecular ? 1 : 0);
    SetState(gfx::RsAlphaBlendEnable, DetailTranslucent ? 1 : 0);
    SetState(gfx::RsSrcBlend, gfx::BlendSrcAlpha);
    SetState(gfx::RsDestBlend, gfx::BlendInvSrcAlpha);
    SetState(gfx::RsShadeMode, gfx::ShadeGouraud);
    SetState(gfx::RsShadeMode, DetailShade ? gfx::ShadeGouraud : gfx::ShadeFlat);
    SetState(gfx::RsCullMode, gfx::CullCounterClockwise);
    SetState(gfx::RsMultisampleAntialias, 0);
    SetState(gfx::RsRangeFogEnable, 0);
    SetState(gfx::RsFogTableMode, gfx::FogNone);
    // With reference 1 and greater-or-equal, a pixel of alpha 0 is dropped entirely and so leaves
    // no depth behind, while alpha 1 and above is drawn.
    SetState(gfx::RsAlphaTestEnable, 1);
    SetState(gfx::RsAlphaRef, 1);
    SetState(gfx::RsAlphaFunc, gfx::CmpGreaterEqual);
    SetState(gfx::RsLastPixel, 1);
    SetStage0(gfx::TssAlphaOp, gfx::TopModulate);
    SetStage0(gfx::TssMinFilter, gfx::FilterPoint);
    SetStage0(gfx::TssMagFilter, gfx::FilterPoint);
    SetStage0(gfx::TssAddressU, gfx::AddressWrap);
    SetStage0(gfx::TssAddressV, gfx::AddressWrap);
    SetStage0(gfx::TssColorOp, gfx::TopModulate);
    SetStage0(gfx::TssColorArg1, gfx::TaTexture);
    SetStage0(gfx::TssAlphaOp, gfx::TopModulate);
    SetStage0(gfx::TssAlphaArg1, gfx::TaTexture);
    // Sets the device only; CurrentVertexShader and CurrentPixelShader keep their values.
    SetShaders(WorldVertexFormat, 0);
}

}  // namespace tk
