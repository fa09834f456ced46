/*
 * Draws a script canvas on the Direct3D device and maps its pixels back to world units.
 * PaintScriptCanvas runs a CanvasPainter for one frame: the background in screen pixels, then the
 * visible node boxes with their texts under the canvas camera, then connectors and links, and the
 * rubber band last. The hover, press and link-target fields of ScriptCanvasState decide what is
 * highlighted. CanvasScreenToWorld builds the same camera, so a pointer position resolves to the
 * spot painted beneath it.
 */
#include "editor/script_editor/script_canvas_paint.h"

#include "editor/map/editor_drawing.h"
#include "editor/map/editor_matrices.h"
#include "editor/project/editor_options.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/script_node_captions.h"
#include "editor/script_editor/world_text.h"

#include "engine/base/globals_group.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/shared.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/map_drawing.h"

#include "platform/gfx/math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tk {

// One list feeds both the definitions and Reset, so a global added here is reset as well.
#define TK_SCRIPT_CANVAS_PAINT_GLOBALS(X) X(CanvasArt)
TK_SCRIPT_CANVAS_PAINT_GLOBALS(TK_DEFINE_GLOBAL)
void ScriptCanvasPaintGlobals::Reset() { TK_SCRIPT_CANVAS_PAINT_GLOBALS(TK_RESET_GLOBAL) }

namespace {

constexpr uint32_t OpaqueBlack = 0xFF000000u;
constexpr int32_t White = int32_t(0xFFFFFFFFu);
// A bit mask, not a factor: an alpha of 0xFF becomes 0xA0 and the colour bytes pass unchanged.
// BandAlpha works the same way.
constexpr int32_t DimmedAlpha = int32_t(0xA0FFFFFFu);
constexpr int32_t BandAlpha = int32_t(0x33FFFFFFu);
constexpr float BackTextureSize = 128;
constexpr float BorderCorner = 45;
constexpr float BoxCornerWidth = 32, BoxCornerHeight = 16;
constexpr float IconSize = 32;
constexpr float TextLeft = 38, TextTop = 4;
constexpr int32_t CurveSegments = 15;
// Text shrunk to under two thirds of its pixels is filtered smoothly.
constexpr float SmoothTextScale = 1.5f;
const QString StartNode = QStringLiteral("_Start");

int32_t Colour(ScriptCanvasColor which) { return ScriptCanvasColors[size_t(which)]; }
int32_t Half(int32_t n) { return n / 2; }

gfx::Device& Device() { return DrawingDevice(); }
void SetState(uint32_t state, uint32_t value) { CheckDevice(Device().SetRenderState(state, value), "SetRenderState"); }
void SetStage0(uint32_t type, uint32_t value) {
    CheckDevice(Device().SetTextureStageState(0, type, value), "SetTextureStageState");
}
void SetFilters(uint32_t filter) {
    SetStage0(gfx::TssMagFilter, filter);
    SetStage0(gfx::TssMinFilter, filter);
}
void Bind(const TextureRef& texture) { CheckDevice(Device().SetTexture(0, texture), "SetTexture"); }
void SetVertexFormat(int32_t format) { CheckDevice(Device().SetVertexShader(uint32_t(format)), "SetVertexShader"); }

// The zoom is a divisor throughout the paint. NaN fails the first test, infinity the second.
bool ZoomUsable(float zoom) { return zoom > 0 && std::isfinite(zoom); }

// The projection spans an odd number of pixels, so that the view's centre
// falls on a pixel's middle.
float ProjectedExtent(int32_t pixels, float zoom) { return float(Half(pixels) * 2 + 1) / zoom; }

struct CanvasCamera {
    gfx::Matrix view;
    gfx::Matrix projection;
};

// The eye looks straight along the z axis with -y as up, so world y grows downwards as pixels do.
// At width 800 and zoom 2 the projection spans (400 * 2 + 1) / 2 = 400.5 units.
CanvasCamera MakeCanvasCamera(const ScriptCanvasState& s, int32_t width, int32_t height) {
    const float x = float(s.ViewX), y = float(s.ViewY);
    return {MakeLookAtMatrix(x, y, 100, x, y, 0, 0, -1, 0),
            gfx::MatrixOrthoLH(ProjectedExtent(width, s.Zoom), ProjectedExtent(height, s.Zoom), 1, 1000)};
}

struct WorldRect {
    float x1, y1, x2, y2;
    // Rectangles that only touch count as meeting. Both must have their corners in ascending
    // order.
    bool Meets(const WorldRect& o) const { return o.x1 <= x2 && o.x2 >= x1 && o.y1 <= y2 && o.y2 >= y1; }
};

// The node's box corner (whole units) and its bottom edge.
struct NodeBox {
    float left, top, bottom;
};

// Left and top are rounded, bottom is not: with Y 10.4 and Height 21 the half is 10, top becomes 0
// and bottom stays 20.4.
NodeBox BoxOf(const ScriptNode& node) {
    return {float(ClampedRoundedLong(double(node.X) - Half(node.Width))),
            float(ClampedRoundedLong(double(node.Y) - Half(node.Height))), node.Y + float(Half(node.Height))};
}

// Here exits count from 1, while HoverOutput and LinkTargetSlot count from 0. Passing 0 would give
// the box's left edge.
float ExitX(const ScriptNode& node, const NodeBox& box, size_t exit) {
    return box.left + float(node.Width) / float(node.Outputs.size() + 1) * float(exit);
}

class CanvasPainter {
public:
    CanvasPainter(const ScriptCanvasState& state, NodeCluster& cluster, int32_t width, int32_t height)
        : s_(state), nodes_(cluster.Nodes), width_(width), height_(height), zoom_(state.Zoom),
          metrics_(NodeTextMetricsForZoom(state.Zoom)) {
        const float halfWidth = ProjectedExtent(width, zoom_) / 2, halfHeight = ProjectedExtent(height, zoom_) / 2;
        // A little beyond the edges, for lines and filtering that reach over.
        const float margin = 2 + 2 / zoom_;
        // The visible part of the world, against which nodes and links are culled; at zoom 0.5 the
        // margin is 6 units.
        view_ = {float(s_.ViewX) - halfWidth - margin, float(s_.ViewY) - halfHeight - margin,
                 float(s_.ViewX) + halfWidth + margin, float(s_.ViewY) + halfHeight + margin};
    }

    void Paint() {
        pointer_ = CanvasScreenToWorld(s_, width_, height_, s_.MouseX, s_.MouseY);
        SetUpFrame();
        DrawBackground();
        SetVertexFormat(WorldVertexFormat);
        // Only now, because the background's texture coordinates run past 1 and have to repeat;
        // clamped, it would smear its last texels across the view.
        SetStage0(gfx::TssAddressU, gfx::AddressClamp);
        SetStage0(gfx::TssAddressV, gfx::AddressClamp);
        for (size_t k = 0; k < nodes_.size(); ++k) DrawNode(k);
        // A second pass, so that links run over all boxes and read the target's size after
        // LayOutScriptNode has seen every node.
        for (size_t k = 0; k < nodes_.size(); ++k) DrawConnectors(k);
        // Last, because it switches to screen vertices and turns culling off without switching
        // back.
        if (s_.RubberBand) DrawRubberBand();
        CheckDevice(Device().EndScene(), "EndScene");
    }

private:
    void SetUpFrame() {
        ApplyDefaultRenderStates();
        // Without depth testing, the order of drawing alone decides what lies on top.
        SetState(gfx::RsZEnable, 0);
        MakeIdentityMatrix();
        const CanvasCamera camera = MakeCanvasCamera(s_, width_, height_);
        CheckDevice(Device().SetTransform(gfx::TransformProjection, camera.projection), "SetTransform");
        CheckDevice(Device().SetTransform(gfx::TransformView, camera.view), "SetTransform");
        SetFilters(gfx::FilterLinear);
        CheckDevice(Device().BeginScene(), "BeginScene");
        CheckDevice(Device().Clear(gfx::ClearTarget, OpaqueBlack, 1, 0), "Clear");
        SetVertexFormat(ScreenVertexFormat);
    }

    void DrawBackground() {
        const float w = float(width_), h = float(height_);
        const int32_t top = Colour(ScriptCanvasColor::Background1), bottom = Colour(ScriptCanvasColor::Background2);
        // The texture repeats every 128 pixels, so a view 640 wide shows it five times, tinted
        // from the top colour to the bottom one.
        DrawScreenQuadCorners(CanvasArt.background, 0, 0, w, h, 0, 0, w / BackTextureSize, h / BackTextureSize, top,
                              top, bottom, bottom, 0);
        if (CanvasArt.border) DrawNineSliceBox(CanvasArt.border, 0, 0, w, h, BorderCorner, BorderCorner, White, 0);
    }

    // Everything the node draws lies within its box, its wedges and stubs.
    bool Shows(const ScriptNode& node, const NodeBox& box) const {
        // Stubs and wedges keep their pixel size, so their reach in world units grows as the zoom
        // falls: 9 at zoom 1, 17 at zoom 0.5.
        const float reach = 8 / zoom_ + 1;
        return view_.Meets({box.left - 2, box.top - reach, box.left + float(node.Width) + 2, box.bottom + reach});
    }

    void DrawNode(size_t k) {
        ScriptNode& node = nodes_[k];
        // Before the visibility test, so that nodes outside the view are laid out as well.
        const ScriptNodeCaption caption = LayOutScriptNode(node, metrics_);
        const NodeBox box = BoxOf(node);
        if (!Shows(node, box)) return;
        const bool hovered = int64_t(k) == s_.HoverNode;
        const int32_t selected = Colour(ScriptCanvasColor::SelectedNode), plain = Colour(ScriptCanvasColor::Node);
        // Selection wins over hovering; only a node that is neither gets the dimmed alpha.
        const int32_t tint = node.Selected ? selected : hovered ? plain : plain & DimmedAlpha;
        DrawNineSliceBoxInWorld(CanvasArt.nodeBox, box.left - 2, box.top - 2, float(node.Width + 4),
                                float(node.Height + 4), BoxCornerWidth, BoxCornerHeight, tint, 0);
        if (caption.command && CanvasArt.icon) {
            // The icon source may be unset and may also answer with no texture; either way the
            // node is drawn without an icon.
            if (const TextureRef icon = CanvasArt.icon(caption.command->Icon())) {
                const int32_t iconTint = node.Selected ? selected : hovered ? White : DimmedAlpha;
                DrawWorldQuad(icon, box.left + 4, box.top + 4, 0, IconSize, IconSize, 0, 0, 0, 1, 1, iconTint, 0);
            }
        }
        DrawTexts(caption, box);
    }

    void DrawTexts(const ScriptNodeCaption& caption, const NodeBox& box) {
        const float scale = metrics_.textScale;
        // Up to the threshold, point sampling keeps the glyphs sharp.
        SetFilters(scale > SmoothTextScale ? gfx::FilterAnisotropic : gfx::FilterPoint);
        const int32_t colour = Colour(ScriptCanvasColor::Text);
        const int32_t x = int32_t(box.left + TextLeft), top = int32_t(box.top);
        DrawTextInWorld(NodeTitleFont, caption.title, x, top + int32_t(TextTop), 0, colour, colour, 0, false, scale);
        for (size_t i = 0; i < caption.lines.size(); ++i) {
            // Each line is computed from the top and rounded by itself, so rounding errors do not
            // add up. With top 100, a title line of 16.4 and text lines of 13.3, the second text
            // line falls at 133.7 and is drawn at 134.
            const double y = double(top) + TextTop + metrics_.titleLineHeight + double(i) * metrics_.textLineHeight;
            DrawTextInWorld(NodeTextFont, caption.lines[i], x, ClampedRoundedLong(y), 0, colour, colour, 0, false,
                            scale);
        }
        // The next node's box and icon expect linear filtering again.
        SetFilters(gfx::FilterLinear);
    }

    int32_t WedgeColour() const {
        return s_.PressButton != 0 ? Colour(ScriptCanvasColor::HotConnection) : Colour(ScriptCanvasColor::Connection);
    }

    void DrawWedge(float x, float y, bool flipped) {
        Bind(CanvasArt.connectorTick);
        const float side = 8 / zoom_;
        // Flipping swaps the upper and lower texture coordinates, so one texture serves inputs and
        // exits.
        DrawBoundWorldQuad(x, y, 0, side, side, 0, 0, flipped ? 1.0f : 0.0f, 1, flipped ? 0.0f : 1.0f, WedgeColour(),
                           0);
    }

    void DrawPlainLine(float x1, float y1, float x2, float y2, int32_t colour) {
        Bind(nullptr);
        DrawLine(x1, y1, 0, x2, y2, 0, 0, 0, 0, 0, colour, 0, colour, 0);
    }

    // A highlighted connector: its wedge and, while a button is down, the
    // line from its tip to the pointer.
    void DrawHighlight(bool shown, float wedgeX, float wedgeY, bool flipped, float tipX, float tipY) {
        // Only the wedge depends on the node being visible; the line to the pointer can cross the
        // view although its node lies outside.
        if (shown) DrawWedge(wedgeX, wedgeY, flipped);
        if (s_.PressButton != 0)
            DrawPlainLine(tipX, tipY, pointer_.x, pointer_.y, Colour(ScriptCanvasColor::HotConnection));
    }

    void DrawConnectors(size_t k) {
        const ScriptNode& node = nodes_[k];
        const NodeBox box = BoxOf(node);
        const bool shown = Shows(node, box);
        const int64_t at = int64_t(k);
        const float reach = 7 / zoom_;
        const int32_t connection = Colour(ScriptCanvasColor::Connection);
        if (node.Path != StartNode) {
            // Slot 0 can mean the input or the first exit, so the kind of drag is tested too: only
            // a link pulled from an exit lights a target's input. The exits below test HoverInput
            // for the same reason.
            const bool lit = (s_.HoverNode == at && s_.HoverInput == 0) ||
                             (s_.LinkTargetNode == at && s_.HoverOutput >= 0 && s_.LinkTargetSlot == 0);
            if (lit) DrawHighlight(shown, node.X - 4 / zoom_, box.top - 8 / zoom_, true, node.X, box.top - reach);
            else if (shown) DrawPlainLine(node.X, box.top + 1, node.X, box.top - reach, connection);
        }
        for (size_t b = 1; b <= node.Outputs.size(); ++b) {
            const int64_t slot = int64_t(b) - 1;
            const float ox = ExitX(node, box, b);
            const bool lit = (s_.HoverNode == at && s_.HoverOutput == slot) ||
                             (s_.LinkTargetNode == at && s_.HoverInput >= 0 && s_.LinkTargetSlot == slot);
            if (lit) DrawHighlight(shown, ox - 4 / zoom_, box.bottom - 1, false, ox, box.bottom + reach);
            else if (shown) DrawPlainLine(ox, box.bottom - 1, ox, box.bottom + reach, connection);
            // Called even for a node outside the view, since its link may cross it; DrawLink does
            // its own culling.
            DrawLink(k, b, ox, box);
        }
    }

    // The curve leaves the exit downwards and comes down into the target's
    // input, whichever lies higher.
    void DrawLink(size_t k, size_t b, float ox, const NodeBox& box) {
        const int32_t target = nodes_[k].Outputs[b - 1];
        // An unlinked exit holds -1 and draws no curve.
        if (target < 0 || size_t(target) >= nodes_.size()) return;
        const ScriptNode& to = nodes_[size_t(target)];
        // Both ends are whole units at the tips of the 7-pixel stubs, rounded down here and up at
        // the target.
        const float y1 = std::floor(box.bottom + 7 / zoom_);
        const float y2 = float(RoundUp(double(to.Y) - Half(to.Height) - 7 / zoom_));
        // The absolute value keeps the shape when the target lies higher: from y1 100 to y2 40 a
        // third is 20, so the control points sit at 120, below the exit, and at 20, above the
        // input.
        const float third = std::abs(y2 - y1) / 3;
        const std::array<CurvePoint, 4> p{{{ox, y1, 0}, {ox, y1 + third, 0}, {to.X, y2 - third, 0}, {to.X, y2, 0}}};
        // The curve lies within its control points.
        WorldRect hull{ox, y1, ox, y1};
        for (const CurvePoint& c : p)
            hull = {std::min(hull.x1, c.x), std::min(hull.y1, c.y), std::max(hull.x2, c.x), std::max(hull.y2, c.y)};
        if (!view_.Meets(hull)) return;
        const int64_t at = int64_t(k), slot = int64_t(b) - 1;
        // Marks the link that a release would overwrite: the target exit's present link when
        // pulling from an input, or the pulled exit's own link once a target is found.
        const bool replaced = (s_.LinkTargetNode == at && s_.HoverInput == 0 && s_.LinkTargetSlot == slot) ||
                              (s_.HoverNode == at && s_.LinkTargetNode >= 0 && s_.HoverOutput == slot);
        Bind(nullptr);
        DrawBezierCurve(p[0], p[1], p[2], p[3], CurveSegments, 0, 0, 0, 0,
                        Colour(replaced ? ScriptCanvasColor::ColdConnection : ScriptCanvasColor::Connection), 0);
    }

    // In pixels, dragged any way.
    void DrawRubberBand() {
        Bind(nullptr);
        SetVertexFormat(ScreenVertexFormat);
        // Dragging left or up makes w or h negative, which reverses the quad's winding; with
        // culling on it could vanish.
        SetState(gfx::RsCullMode, gfx::CullNone);
        const float w = s_.MouseX - s_.PressX, h = s_.MouseY - s_.PressY;
        const int32_t colour = Colour(ScriptCanvasColor::Selector);
        DrawRectOutline(s_.PressX, s_.PressY, w, h, colour);
        DrawBoundScreenQuad(s_.PressX, s_.PressY, w, h, 0, 0, 1, 1, colour & BandAlpha, 0);
    }

    const ScriptCanvasState& s_;
    // A mutable reference, because laying out a node takes it as non-const.
    std::vector<ScriptNode>& nodes_;
    int32_t width_, height_;
    float zoom_;
    NodeTextMetrics metrics_;
    WorldRect view_{};
    WorldPoint pointer_{};
};

// A lost device answers something other than Ok, and the frame is then skipped.
bool DeviceCanDraw() { return RenderDevice && RenderDevice->TestCooperativeLevel() == gfx::Ok; }

}  // namespace

void PaintScriptCanvas(const ScriptCanvasState& state, NodeCluster& cluster, int32_t width, int32_t height) {
    if (!ZoomUsable(state.Zoom) || width <= 0 || height <= 0 || !DeviceCanDraw()) {
        const NodeTextMetrics metrics = NodeTextMetricsForZoom(state.Zoom);
        // Keeps the nodes laid out even when no frame can be drawn.
        for (ScriptNode& node : cluster.Nodes) LayOutScriptNode(node, metrics);
        return;
    }
    CanvasPainter(state, cluster, width, height).Paint();
}

WorldPoint CanvasScreenToWorld(const ScriptCanvasState& state, int32_t width, int32_t height, float x, float y) {
    const WorldPoint centre{float(state.ViewX), float(state.ViewY)};
    // The view's centre stands in wherever no mapping exists, here and when the unprojection
    // fails, so callers always get a point.
    if (!ZoomUsable(state.Zoom) || width <= 0 || height <= 0) return centre;
    const CanvasCamera camera = MakeCanvasCamera(state, width, height);
    const gfx::Viewport viewport{0, 0, uint32_t(width), uint32_t(height), 0, 1};
    const auto world = gfx::Vec3Unproject({x, y, 0}, viewport, camera.projection, camera.view, gfx::MatrixIdentity());
    if (!world) return centre;
    // The projection is orthographic and looks straight down, so the depth passed in does not
    // affect x and y. At width 800 and zoom 2, pixel 600 lies 100.125 units right of ViewX.
    return {world->x, world->y};
}

}  // namespace tk
