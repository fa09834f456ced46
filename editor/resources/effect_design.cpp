/*
 * Turns mouse events on the two design views into edits of the shown effect's layers, and draws
 * those views. The picking pass writes each layer's display-list number into an image; a move
 * without a button reads it under the mouse and sets HoveredLayer, which later presses and drags
 * act on. Edits go to both the key frame and the display list, so the two agree until the list is
 * rebuilt. The design data lives in the state passed in and in Effects, and the returned outcome
 * tells the panel what to redraw, mark or show.
 */
#include "editor/resources/effect_design.h"

#include "editor/map/editor_drawing.h"
#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"

namespace tk {

namespace {

constexpr int32_t LeftButton = 1;
constexpr int32_t RightButton = 2;
constexpr int32_t MiddleButton = 4;

constexpr int32_t OpaqueWhite = -1;
constexpr int32_t OpaqueBlack = int32_t(0xFF000000u);
constexpr int32_t GridColor = int32_t(0xFF333333u);
constexpr int32_t AxisColor = int32_t(0xFF666666u);

// Also guards the two-element arrays ViewTabs and ViewWindows, which are indexed by the view.
bool IsView(int32_t view) { return view == 0 || view == 1; }

void GridLine(float x1, float y1, float z1, float x2, float y2, float z2, int32_t colour) {
    DrawLine(x1, y1, z1, x2, y2, z2, 0, 0, 1, 1, colour, 0, colour, 0);
}

void SetVertexFormat(int32_t format) {
    CheckDevice(RenderDevice->SetVertexShader(uint32_t(format)), "SetVertexShader");
}

// The requests of both outcomes; the later pointer where it sets one.
void Merge(EffectDesignOutcome& into, const EffectDesignOutcome& later) {
    into.RedrawActive = into.RedrawActive || later.RedrawActive;
    into.RedrawBoth = into.RedrawBoth || later.RedrawBoth;
    into.Dirty = into.Dirty || later.Dirty;
    into.OpenMenu = into.OpenMenu || later.OpenMenu;
    if (later.Pointer != EffectPointer::Unchanged) into.Pointer = later.Pointer;
}

}  // namespace

Effect* EffectDesignCanvas::ShownEffect() const {
    if (state_.Effect < 0 || size_t(state_.Effect) >= Effects.size()) return nullptr;
    return &Effects[size_t(state_.Effect)];
}

std::vector<EffectKey>* EffectDesignCanvas::ShownKeyFrame() const {
    Effect* effect = ShownEffect();
    if (effect == nullptr || state_.Frame < 0 || size_t(state_.Frame) >= effect->Sequence.size()) return nullptr;
    return &effect->Sequence[size_t(state_.Frame)];
}

const EffectDisplayEntry* EffectDesignCanvas::HoveredEntry() const {
    if (state_.HoveredLayer < 0 || size_t(state_.HoveredLayer) >= state_.DisplayList.size()) return nullptr;
    return &state_.DisplayList[size_t(state_.HoveredLayer)];
}

EffectDesignOutcome EffectDesignCanvas::MouseMove(int32_t view, int32_t button, int32_t shift, float x, float y,
                                                  int32_t, int32_t) {
    EffectDesignOutcome outcome;
    if (!IsView(view)) return outcome;
    if (view != state_.ActiveView) {
        state_.ActiveView = view;
        if (repaint_)
            repaint_(view);
        else
            outcome.RedrawActive = true;
    }
    // Looked up after the repaint, which runs the panel's code, so no pointer is held across it.
    const Effect* effect = ShownEffect();
    if (!state_.PickSurface || effect == nullptr) return outcome;
    if (effect->Sequence.empty()) {
        outcome.Pointer = EffectPointer::Arrow;
        return outcome;
    }
    state_.GridStep = DesignGridStep(state_.SnapToGrid, shift);
    if (button == 0)
        Hover(x, y, outcome);
    else if (button == LeftButton && HoveredEntry() != nullptr)
        Drag(view, shift, x, y, outcome);
    else if (button == MiddleButton)
        Pan(x, y, outcome);
    return outcome;
}

EffectDesignOutcome EffectDesignCanvas::MouseDown(int32_t view, int32_t button, int32_t shift, float x, float y,
                                                  int32_t width, int32_t height) {
    EffectDesignOutcome outcome;
    const Effect* effect = ShownEffect();
    if (!IsView(view) || !state_.PickSurface || effect == nullptr || effect->Sequence.empty()) return outcome;
    state_.GridStep = DesignGridStep(state_.SnapToGrid, shift);
    if (button == LeftButton) {
        if (state_.HoveredLayer < 0 && state_.InsertGraphic >= 0) Insert(view, x, y, width, height, outcome);
        // The anchor is snapped the same way as in Drag, so the MouseMove below finds a difference
        // of zero and leaves the layer where it is.
        state_.DragX = float(SnapToGrid(x, state_.GridStep));
        state_.DragY = float(SnapToGrid(y, state_.GridStep));
        // A click alone moves nothing: only an insert marks the effect.
        Merge(outcome, MouseMove(view, button, shift, x, y, width, height));
    } else if (button == RightButton) {
        // The layer is the one the last move without a button found; nothing is picked here.
        outcome.OpenMenu = HoveredEntry() != nullptr;
    } else if (button == MiddleButton) {
        state_.DragX = x;
        state_.DragY = y;
    }
    return outcome;
}

void EffectDesignCanvas::Hover(float x, float y, EffectDesignOutcome& outcome) {
    // Pick numbers are the index plus one and the cleared background is 0: a value of 3 selects
    // entry 2, and 0 selects none.
    const int32_t picked = ReadSurfacePixel(*state_.PickSurface, state_.PickFormat, ClampedRoundedLong(x),
                                            ClampedRoundedLong(y));
    // A number beyond the display list comes from an image older than it.
    state_.HoveredLayer = picked >= 1 && size_t(picked) <= state_.DisplayList.size() ? picked - 1 : -1;
    outcome.Pointer = HoverPointer(state_.HoveredLayer >= 0, state_.Tool, state_.InsertGraphic);
}

void EffectDesignCanvas::Insert(int32_t view, float x, float y, int32_t width, int32_t height,
                                EffectDesignOutcome& outcome) {
    std::vector<EffectKey>* frame = ShownKeyFrame();
    const Effect* effect = ShownEffect();
    // A key frame implies an effect, so the effect pointer needs no test of its own.
    if (frame == nullptr) return;
    const int32_t graphic = state_.InsertGraphic;
    const bool flat = size_t(graphic) < effect->Graphics.size() && effect->Graphics[size_t(graphic)].Mode == 1;
    // Added in 64 bits so that the sum cannot overflow before the clamp; from the initial -1 the
    // first layer gets 0.
    state_.HighestLayerId = ClampedLong(int64_t(state_.HighestLayerId) + 1);
    const EffectKey key =
        NewDesignLayer(state_.HighestLayerId, graphic, flat, state_.ViewTabs[size_t(view)], x, y, width, height);
    frame->push_back(key);
    // A layer new at the shown frame comes last in the display list.
    state_.DisplayList.push_back({key, {state_.Frame, state_.Frame, state_.Frame, state_.Frame}});
    // The new layer becomes the hovered one, so a drag that follows the press moves it.
    state_.HoveredLayer = int32_t(state_.DisplayList.size()) - 1;
    outcome.RedrawBoth = true;
    outcome.Dirty = true;
    outcome.Pointer = HoverPointer(true, state_.Tool, graphic);
}

// Applies the tool to the hovered layer by the snapped distance since the anchor. MouseMove has
// checked HoveredEntry, on which the untested index below relies.
void EffectDesignCanvas::Drag(int32_t view, int32_t shift, float x, float y, EffectDesignOutcome& outcome) {
    const int32_t sx = SnapToGrid(x, state_.GridStep), sy = SnapToGrid(y, state_.GridStep);
    // With the anchor at 64, a position snapped to 72 gives 8. A position that snaps back to the
    // anchor gives 0, and nothing is edited or marked.
    const int32_t dx = ClampedRoundedLong(double(sx) - state_.DragX);
    const int32_t dy = ClampedRoundedLong(double(sy) - state_.DragY);
    std::vector<EffectKey>* frame = ShownKeyFrame();
    if ((dx == 0 && dy == 0) || frame == nullptr) return;
    EffectDisplayEntry& entry = state_.DisplayList[size_t(state_.HoveredLayer)];
    int32_t at = FindLayerKey(*frame, entry.Key.Layer);
    if (at < 0) {
        // A key made here sets only what the tool edits.
        EffectKey shown = entry.Key;
        shown.KeyedProperties = 0;
        frame->push_back(shown);
        at = int32_t(frame->size()) - 1;
    }
    // Taken only after the push_back, which may move the keys in memory.
    EffectKey& key = (*frame)[size_t(at)];
    ApplyDesignTool(key, state_.Tool, state_.ViewTabs[size_t(view)], shift, dx, dy, state_.GridStep);
    entry.Key = key;
    // The anchor moves only with an applied step, so small moves add up until they reach the next
    // grid point.
    state_.DragX = float(sx);
    state_.DragY = float(sy);
    outcome.RedrawBoth = true;
    outcome.Dirty = true;
}

// Changes PanX and PanY, not the effect, so Dirty stays unset. The anchor advances on each call,
// which therefore pans by the move since the last one.
void EffectDesignCanvas::Pan(float x, float y, EffectDesignOutcome& outcome) {
    state_.PanX = PannedBy(state_.PanX, state_.DragX, x, state_.ViewScale);
    state_.PanY = PannedBy(state_.PanY, state_.DragY, y, state_.ViewScale);
    state_.DragX = x;
    state_.DragY = y;
    outcome.RedrawBoth = true;
}

void EffectDesignCanvas::DrawDesignView(bool visible, int32_t view) {
    const Effect* effect = ShownEffect();
    if (effect == nullptr || !IsView(view) || !RenderDevice) return;
    gfx::Device& device = *RenderDevice;
    // The picking image needs 0 as its background, since Hover reads 0 as no layer.
    const int32_t clear = !visible ? 0 : state_.BackgroundColor ? OpaqueWhite : OpaqueBlack;
    // Outside the try, because a scene that did not begin must not be ended.
    CheckDevice(device.BeginScene(), "BeginScene");
    try {
        uint32_t flags = gfx::ClearTarget;
        // Direct3D rejects clearing a depth buffer that does not exist.
        if (PresentParameters.autoDepthStencilFormat != 0) flags |= gfx::ClearZBuffer;
        CheckDevice(device.Clear(flags, uint32_t(clear), 1.0f, 0), "Clear");
        // The format the drawing below expects; DrawStill and DrawLayers go back to it after each
        // screen quad.
        SetVertexFormat(WorldVertexFormat);
        // The pick number reaches the target only as the specular colour.
        if (!visible) CheckDevice(device.SetRenderState(gfx::RsSpecularEnable, 1), "SetRenderState");
        if (visible && state_.ShowGrid) DrawGrid();
        if (effect->Sequence.empty()) {
            if (visible) DrawStill(*effect);
        } else {
            DrawLayers(*effect, visible);
        }
    } catch (const Error&) {
        // The result is not checked here, so the first error is the one that reaches the caller.
        device.EndScene();
        throw;
    }
    CheckDevice(device.EndScene(), "EndScene");
    if (visible) PresentFrame(state_.ViewWindows[size_t(view)]);
}

void EffectDesignCanvas::DrawGrid() {
    // A texture left from an earlier draw would otherwise be applied to the lines.
    CheckDevice(RenderDevice->SetTexture(0, nullptr), "SetTexture");
    // The ground plane z = 0 and the upright plane y = 0, a line every 32 units.
    for (int32_t i = -1024; i <= 1024; i += 32) {
        const float v = float(i);
        GridLine(v, -1000, 0, v, 1000, 0, GridColor);
        GridLine(-1000, v, 0, 1000, v, 0, GridColor);
        GridLine(-1000, 0, v, 1000, 0, v, GridColor);
        GridLine(v, 0, -1000, v, 0, 1000, GridColor);
    }
    GridLine(-10000, 0, 0, 10000, 0, 0, AxisColor);
    GridLine(0, -10000, 0, 0, 10000, 0, AxisColor);
    GridLine(0, 0, -10000, 0, 0, 10000, AxisColor);
}

// Shows the first graphic when the effect has no key frames. It is drawn in the visible pass only,
// so there is nothing to pick.
void EffectDesignCanvas::DrawStill(const Effect& effect) {
    if (effect.Graphics.empty()) return;
    const EffectFrame& g = effect.Graphics[0];
    const TextureRef texture = state_.GraphicTextures.empty() ? nullptr : state_.GraphicTextures[0];
    const SheetCell cell = FirstCell(g);
    const float w = float(g.Width), h = float(g.Height);
    // Mode 1 is centred on the screen point (128, 128), the others on the world origin. Halves are
    // whole numbers: width 33 starts at 128 - 16 = 112.
    if (g.Mode == 1) {
        SetVertexFormat(ScreenVertexFormat);
        DrawScreenQuad(texture, float(128 - g.Width / 2), float(128 - g.Height / 2), w, h, cell.u1, cell.v1,
                       cell.u2, cell.v2, OpaqueWhite, 0);
        SetVertexFormat(WorldVertexFormat);
    } else {
        DrawWorldQuad(texture, float(-g.Width / 2), float(-g.Height / 2), 0, w, h, 0, cell.u1, cell.v1, cell.u2,
                      cell.v2, OpaqueWhite, 0);
    }
}

void EffectDesignCanvas::DrawLayers(const Effect& effect, bool visible) {
    for (size_t i = 0; i < state_.DisplayList.size(); ++i) {
        const EffectKey& layer = state_.DisplayList[i].Key;
        const int32_t index = layer.GraphicIndex;
        // A skipped layer still uses up its index, so the pick numbers of the rest keep matching
        // the display list.
        if (index < 0 || size_t(index) >= effect.Graphics.size()) continue;
        const EffectFrame& g = effect.Graphics[size_t(index)];
        const TextureRef texture =
            size_t(index) < state_.GraphicTextures.size() ? state_.GraphicTextures[size_t(index)] : nullptr;
        const SheetCell cell = DesignCell(g, state_.Frame, effect.SequenceFrameDuration);
        // Black in the picking pass, so that the layer's own colour cannot alter the number
        // carried by the specular one.
        const int32_t colour = visible ? layer.Color : OpaqueBlack;
        const int32_t specular = visible ? OpaqueBlack : int32_t(i + 1);
        const float scale = layer.Scale;
        const float w = scale * float(g.Width), h = scale * float(g.Height);
        // Halved as whole numbers before scaling: width 33 at scale 2 is 66 wide and starts 32
        // left of the position.
        const float halfW = scale * float(g.Width / 2), halfH = scale * float(g.Height / 2);
        const auto& q = layer.Rotation;
        if (g.Mode == 1) {
            SetVertexFormat(ScreenVertexFormat);
            // Only the position goes through the matrices, so the quad's size does not change with
            // the camera's distance.
            const gfx::Vector3 at = ProjectToScreen({float(layer.X), float(layer.Y), float(layer.Z)}, state_.Viewport,
                                                    state_.Projection, state_.View, state_.World);
            DrawScreenQuadRotated(texture, at.x - halfW, at.y - halfH, w, h, cell.u1, cell.v1, cell.u2, cell.v2,
                                  colour, specular, q[0], q[1], q[2], q[3]);
            SetVertexFormat(WorldVertexFormat);
        } else {
            DrawWorldQuadRotated(texture, float(layer.X) - halfW, float(layer.Y) - halfH, float(layer.Z), w, h, 0,
                                 cell.u1, cell.v1, cell.u2, cell.v2, colour, specular, q[0], q[1], q[2], q[3]);
        }
    }
}

}  // namespace tk
