/*
 * Edits the collision shape, holding points and extension point that live in the Logistics
 * globals, and turns them into coloured lines for each frame's box. A mouse drag runs from Press
 * through Move to Release: Press records the button and the start, and Move converts box pixels to
 * shape units and writes them by EditMode. The change then reaches the screen through paintFrame,
 * and the sprite through the updatePoints callback. The shape is shared by the frames, while
 * points belong to one frame. The platformer projection edits x and z where the other edits x and
 * y.
 */
#include "editor/resources/module/logistics_model.h"

#include "engine/base/conversions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tk {

std::vector<std::array<FramePoint, HoldingPointCount>> LogisticsPointsClipboard;

void LogisticsClipboardGlobals::Reset() { LogisticsPointsClipboard.clear(); }

namespace {

// In box pixels, so the marks keep their size whatever the zoom.
constexpr int32_t PointLineLength = 60;
constexpr int32_t CrossHalf = 8;

// X and Y both 0 mean the point is not placed: the overlay leaves it out and MirrorPoints passes
// over it, whatever its angle or layer.
bool IsSet(const FramePoint& point) { return point.X != 0 || point.Y != 0; }

void AddLine(std::vector<OverlayLine>& lines, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    lines.push_back({x1, y1, x2, y2, color});
}

// An outline, the same outline raised by h and the lines joining them.
void AddBlock(std::vector<OverlayLine>& lines, int32_t l, int32_t t, int32_t r, int32_t b, int32_t h) {
    // Corners in order round the outline, so that each joins the next and the last joins the
    // first. With h = 0 the raised outline falls on the lower one, which gives a flat rectangle.
    const std::array<std::pair<int32_t, int32_t>, 4> corners{{{l, t}, {r, t}, {r, b}, {l, b}}};
    for (size_t k = 0; k < corners.size(); ++k) {
        const auto [ax, ay] = corners[k];
        const auto [bx, by] = corners[(k + 1) % corners.size()];
        AddLine(lines, ax, ay, bx, by, ShapeColor);
        AddLine(lines, ax, ay - h, bx, by - h, ShapeColor);
    }
    for (const auto& [x, y] : corners) AddLine(lines, x, y, x, y - h, ShapeColor);
}

}  // namespace

// A box is 4 * width + 2 pixels wide and a gap of 4 follows it. Frames 32 wide give boxes of 130
// that start at 0, 134 and 268.
int32_t LogisticsBoxLeft(int32_t frame, int32_t frameWidth) { return frame * (LogisticsZoom * frameWidth + 6); }

int32_t LogisticsBoxWidth(int32_t frameWidth) { return LogisticsZoom * frameWidth + 2; }

int32_t LogisticsBoxHeight(int32_t frameHeight) { return LogisticsZoom * frameHeight + 2; }

int32_t LogisticsStripWidth(int32_t lastFrame, int32_t frameWidth) {
    // The gap after the last box is taken off: three frames 32 wide need 3 * 134 - 4 = 398.
    return (lastFrame + 1) * (LogisticsZoom * frameWidth + 6) - 4;
}

LogisticsScroll LogisticsScrollRange(const LogisticsScroll& bar, int32_t stripSize, int32_t viewportSize,
                                     int32_t boxSize) {
    LogisticsScroll range = bar;
    // A strip of 398 in a viewport of 300 scrolls up to 100. The bar is off only while the strip
    // is at least 2 pixels smaller than the viewport.
    const int32_t overflow = stripSize - viewportSize + 2;
    if (overflow < 1) {
        range.enabled = false;
        range.value = 0;
        range.maximum = 0;
        return range;
    }
    range.enabled = true;
    range.maximum = overflow;
    range.largeChange = std::max(viewportSize, 1);
    range.smallChange = std::max(boxSize, 1);
    // The overflow is at least 1 here, so the clamp's bounds are in order. A bar at 80 whose range
    // shrinks to 50 moves to 50.
    range.value = std::clamp(bar.value, 0, overflow);
    return range;
}

// Moves by one page at most for each call, so a drag held outside the view goes on scrolling only
// as further mouse moves arrive. With value 0, maximum 100 and a page and bar length of 300,
// position 350 gives 100.
int32_t LogisticsFollowMouse(const LogisticsScroll& bar, int32_t position, int32_t barLength) {
    if (!bar.enabled) return bar.value;
    if (position > bar.value + barLength) return std::min(bar.value + bar.largeChange, bar.maximum);
    if (position < bar.value) return std::max(bar.value - bar.largeChange, 0);
    return bar.value;
}

LogisticsPlacement PlaceLogisticsCanvas(int32_t viewportLeft, int32_t viewportTop, int32_t verticalTop,
                                        int32_t horizontalLeft, int32_t clientWidth, int32_t clientHeight) {
    // The bars are 21 thick and start where the viewport ends, so they lie inside the margin of
    // 32. A client area of 800 x 600 with the viewport at (200, 40) gives a viewport of 568 x 528.
    // A window too small for it gives sizes of 0, not negative ones.
    constexpr int32_t margin = 32, bar = 21;
    const int32_t right = clientWidth - margin, bottom = clientHeight - margin;
    LogisticsPlacement placement;
    placement.viewport = {viewportLeft, viewportTop, std::max(right - viewportLeft, 0),
                          std::max(bottom - viewportTop, 0)};
    placement.vertical = {right, verticalTop, bar, std::max(bottom - verticalTop, 0)};
    placement.horizontal = {horizontalLeft, bottom, std::max(right - horizontalLeft, 0), bar};
    return placement;
}

// The request is kept by reference and must outlive the model. The global frame list is only ever
// made longer here, so that Frame can index every frame the request counts.
LogisticsModel::LogisticsModel(GraphicLogisticsRequest& request, bool platformer, std::function<void()> updatePoints)
    : request_(request), platformer_(platformer), updatePoints_(std::move(updatePoints)) {
    // Frames without points of their own (tiles) get empty ones to edit.
    if (LogisticsFrames.size() < size_t(std::max(FrameCount(), 0))) LogisticsFrames.resize(size_t(FrameCount()));
}

// The index is not checked: callers pass frames from 0 to FrameCount() - 1, which the constructor
// made room for.
SpriteFrame& LogisticsModel::Frame(int32_t frame) { return LogisticsFrames[size_t(frame)]; }

// Four box pixels make one shape unit, counted from the origin: with OriginX 16, x = 70 gives 17 -
// 16 = 1. The division cuts towards zero, so -3 to 3 all fall on picture pixel 0.
int32_t LogisticsModel::ToShapeX(int32_t x) const { return x / LogisticsZoom - request_.OriginX; }

int32_t LogisticsModel::ToShapeY(int32_t y) const {
    return platformer_ ? 0 : y / LogisticsZoom - request_.OriginY;
}

// Heights count up from the frame's bottom while y counts down: in a frame 32 tall, y = 20 gives
// 32 - 5 = 27.
int32_t LogisticsModel::ToShapeZ(int32_t y) const {
    return platformer_ ? request_.FrameHeight - y / LogisticsZoom : 0;
}

void LogisticsModel::HoldingPointCentre(const FramePoint& point, int32_t& x, int32_t& y) const {
    // 4 (X + dx) with dx = (FrameWidth - ReferenceWidth) / 2 is always whole.
    x = LogisticsZoom * point.X + 2 * (request_.FrameWidth - request_.ReferenceWidth) + 1;
    // Points are stored relative to the reference size. A frame of another size is centred on it
    // across and shares its bottom edge, hence the whole height difference here but half the width
    // difference above. The 1 added is the box's border.
    y = LogisticsZoom * (point.Y + request_.FrameHeight - request_.ReferenceHeight) + 1;
}

void LogisticsModel::HoldingPointAt(int32_t x, int32_t y, FramePoint& point) const {
    // Undoes HoldingPointCentre: with a frame 35 wide and a reference of 32, X = 10 is drawn at 40
    // + 6 + 1 = 47, and a click there gives 11 - 1.5 = 9.5, stored as 10.
    const double dx = (double(request_.FrameWidth) - request_.ReferenceWidth) / 2;
    // Halves go to the even neighbour.
    point.X = int32_t(std::nearbyint(double((x - 1) / LogisticsZoom) - dx));
    point.Y = (y - 1) / LogisticsZoom - (request_.FrameHeight - request_.ReferenceHeight);
}

// Works only from the current state and changes nothing, so it can be called at any time. The
// order of the lines matters, since later ones are drawn over earlier ones: points, extension
// cross, polygon, then rectangle.
std::vector<OverlayLine> LogisticsModel::FrameOverlay(int32_t frame) const {
    std::vector<OverlayLine> lines;
    const GraphicLogisticsRequest& r = request_;
    // The shape is drawn even for a frame that has no entry in the list.
    const bool hasPoints = frame >= 0 && size_t(frame) < LogisticsFrames.size();
    if (r.ShowPoints && hasPoints) {
        const SpriteFrame& points = LogisticsFrames[size_t(frame)];
        // Point 1 last, so that it ends on top.
        for (int32_t k = HoldingPointCount - 1; k >= 0; --k) {
            const FramePoint& point = points.HoldingPoints[size_t(k)];
            if (!IsSet(point)) continue;
            int32_t cx = 0, cy = 0;
            HoldingPointCentre(point, cx, cy);
            // y grows downwards, so taking off a quarter turn makes Angle 0 point up. The three
            // lines form a T turned over: one 60 pixels along the angle and one to each side of
            // it.
            const double a = double(point.Angle) - HalfPi;
            for (const double angle : {a - HalfPi, a, a + HalfPi})
                AddLine(lines, cx, cy, cx + int32_t(std::lround(PointLineLength * std::cos(angle))),
                        cy + int32_t(std::lround(PointLineLength * std::sin(angle))), HoldingPointColors[size_t(k)]);
        }
        // Kind 0 means there is no extension graphic, so its point has no mark.
        if (LogisticsExtensionGraphic.Kind != 0) {
            // The extension point's vertical value is its second field.
            const int32_t cx = LogisticsZoom * (points.ExtensionPoint.X + r.OriginX) + 2;
            const int32_t cy = LogisticsZoom * (points.ExtensionPoint.Side + r.OriginY) + 2;
            AddLine(lines, cx - CrossHalf, cy, cx + CrossHalf, cy, ExtensionColor);
            AddLine(lines, cx, cy - CrossHalf, cx, cy + CrossHalf, ExtensionColor);
        }
    }
    const CollisionShape& shape = LogisticsShape;
    if (!platformer_ && !shape.points.empty()) {
        const int32_t h = LogisticsZoom * shape.polygonHeight;
        const size_t n = shape.points.size();
        for (size_t k = 0; k < n; ++k) {
            const ShapePoint& a = shape.points[k];
            // The remainder joins the last vertex to the first, which closes the polygon. Each
            // vertex adds a ground edge, the same edge raised by the height, and an upright.
            const ShapePoint& b = shape.points[(k + 1) % n];
            const int32_t ax = LogisticsZoom * (a.x + r.OriginX) + 2, ay = LogisticsZoom * (a.y + r.OriginY) + 2;
            const int32_t bx = LogisticsZoom * (b.x + r.OriginX) + 2, by = LogisticsZoom * (b.y + r.OriginY) + 2;
            AddLine(lines, ax, ay, bx, by, ShapeColor);
            AddLine(lines, ax, ay - h, bx, by - h, ShapeColor);
            AddLine(lines, ax, ay, ax, ay - h, ShapeColor);
        }
    }
    if (shape.x1 != 0 || shape.y1 != 0 || shape.x2 != 0 || shape.y2 != 0) {
        // x2 is the first column outside the rectangle, so its line goes one pixel before it. With
        // OriginX 16, x1 = 0 and x2 = 1 give 64 to 67, the four box pixels of one shape unit.
        const int32_t l = LogisticsZoom * (shape.x1 + r.OriginX), rr = LogisticsZoom * (shape.x2 + r.OriginX) - 1;
        // Seen from the side, z2 is the upper edge and so gives the smaller y; the block has no
        // depth to draw. From above, the outline lies at y1 to y2 and is raised by z2.
        if (platformer_)
            AddBlock(lines, l, LogisticsZoom * (r.FrameHeight - shape.z2), rr,
                     LogisticsZoom * (r.FrameHeight - shape.z1) - 1, 0);
        else
            AddBlock(lines, l, LogisticsZoom * (shape.y1 + r.OriginY), rr,
                     LogisticsZoom * (shape.y2 + r.OriginY) - 1, LogisticsZoom * shape.z2);
    }
    return lines;
}

void LogisticsModel::DrawFrameOverlay(int32_t frame) {
    if (paintFrame) paintFrame(frame, FrameOverlay(frame));
    // The callback runs for each frame drawn, so RedrawAllFrames calls it once per frame, and only
    // while the request shows points.
    if (request_.ShowPoints && updatePoints_) updatePoints_();
}

void LogisticsModel::RedrawAllFrames() {
    for (int32_t frame = 0; frame < FrameCount(); ++frame) DrawFrameOverlay(frame);
    request_.Changed = true;
}

int32_t LogisticsModel::PointLayer() const {
    // The tools other than holding points have negative modes, which must not reach the array
    // index.
    if (EditMode < 0 || EditMode >= HoldingPointCount || LogisticsFrames.empty()) return 0;
    return LogisticsFrames[0].HoldingPoints[size_t(EditMode)].Layer;
}

void LogisticsModel::SetPointLayer(int32_t layer) {
    if (EditMode < 0 || EditMode >= HoldingPointCount) return;
    // The layer is set in every frame alike, which lets PointLayer read frame 0 for them all. It
    // does not show in the overlay, so the points are handed over without a redraw.
    for (SpriteFrame& frame : LogisticsFrames) frame.HoldingPoints[size_t(EditMode)].Layer = layer;
    if (updatePoints_) updatePoints_();
    request_.Changed = true;
}

void LogisticsModel::SetRotate(bool rotate) {
    LogisticsShape.rotates = rotate ? 1 : 0;
    request_.Changed = true;
}

// Clears just the two axes that the rectangle tool edits in this projection. The third axis, which
// holds the base and depth, keeps its values for the next shape.
void LogisticsModel::ClearShape() {
    LogisticsShape.x1 = LogisticsShape.x2 = 0;
    if (platformer_)
        LogisticsShape.z1 = LogisticsShape.z2 = 0;
    else
        LogisticsShape.y1 = LogisticsShape.y2 = 0;
    LogisticsShape.points.clear();
    RedrawAllFrames();
}

void LogisticsModel::SetExtensionKind(int32_t kind) {
    LogisticsExtensionGraphic.Kind = kind;
    RedrawAllFrames();
}

int32_t LogisticsModel::BaseValue() const { return platformer_ ? LogisticsShape.y2 : LogisticsShape.z1; }

int32_t LogisticsModel::DepthValue() const {
    return platformer_ ? LogisticsShape.y2 - LogisticsShape.y1 : LogisticsShape.polygonHeight;
}

// Moving the base keeps the depth. In the platformer, y1 = 0 and y2 = 10 with a base of 25 become
// 15 and 25; otherwise z1 moves and NormaliseHeights brings z2 along.
void LogisticsModel::SetBase(int32_t value) {
    CollisionShape& shape = LogisticsShape;
    if (platformer_) {
        const int32_t depth = shape.y2 - shape.y1;
        shape.y2 = value;
        shape.y1 = shape.y2 - depth;
    } else {
        shape.z1 = value;
    }
    NormaliseHeights();
}

// The base stays and the far side moves: y1 in the platformer, z2 through the polygon height
// otherwise.
void LogisticsModel::SetDepth(int32_t value) {
    if (platformer_)
        LogisticsShape.y1 = LogisticsShape.y2 - value;
    else
        LogisticsShape.polygonHeight = value;
    NormaliseHeights();
}

// Must follow every change of base or depth. Outside the platformer z2 is derived, so base 8 and
// depth 24 give 32; the platformer has no polygon, and its z2 belongs to the rectangle tool.
void LogisticsModel::NormaliseHeights() {
    if (platformer_)
        LogisticsShape.polygonHeight = 0;
    else
        LogisticsShape.z2 = LogisticsShape.z1 + LogisticsShape.polygonHeight;
}

void LogisticsModel::MirrorPoints() {
    for (SpriteFrame& frame : LogisticsFrames)
        for (FramePoint& point : frame.HoldingPoints) {
            if (!IsSet(point)) continue;
            // Mirrored within the reference width, not the frame's: with 32, X = 10 becomes 22,
            // and mirroring again brings back 10. The angle turns the other way, so a quarter turn
            // becomes three quarters.
            point.X = request_.ReferenceWidth - point.X;
            point.Side = -point.Side;
            point.Angle = TwoPi - point.Angle;
        }
    RedrawAllFrames();
}

void LogisticsModel::SwapTwo() {
    // Exchanges point 1 with 2 and point 3 with 4 in each frame; this needs an even
    // HoldingPointCount. The layers are left out, so each stays with its place in the list.
    for (SpriteFrame& frame : LogisticsFrames)
        for (size_t k = 0; k < HoldingPointCount; k += 2) {
            FramePoint& a = frame.HoldingPoints[k];
            FramePoint& b = frame.HoldingPoints[k + 1];
            std::swap(a.X, b.X);
            std::swap(a.Side, b.Side);
            std::swap(a.Y, b.Y);
            std::swap(a.Angle, b.Angle);
        }
    RedrawAllFrames();
}

void LogisticsModel::CopyPoints() {
    LogisticsPointsClipboard.clear();
    for (int32_t frame = 0; frame < FrameCount(); ++frame)
        LogisticsPointsClipboard.push_back(Frame(frame).HoldingPoints);
}

// Only the number of frames is compared, so points can go from one graphic to another whose frames
// differ in size.
bool LogisticsModel::CanPaste() const { return LogisticsPointsClipboard.size() == size_t(std::max(FrameCount(), 0)); }

void LogisticsModel::PastePoints() {
    if (!CanPaste()) return;
    for (int32_t frame = 0; frame < FrameCount(); ++frame)
        Frame(frame).HoldingPoints = LogisticsPointsClipboard[size_t(frame)];
    RedrawAllFrames();
    // Picks the first holding point as the tool, so that the next drag edits what was pasted.
    EditMode = 0;
}

LogisticsMouseOutcome LogisticsModel::Press(int32_t frame, int32_t button, int32_t x, int32_t y) {
    // While one button is held, a second press is ignored, so the drag keeps its start until
    // Release.
    if (dragButton_ != 0 || frame < 0 || frame >= FrameCount()) return {};
    dragButton_ = button;
    dragStartX_ = x;
    dragStartY_ = y;
    std::vector<ShapePoint>& polygon = LogisticsShape.points;
    const ShapePoint at{ToShapeX(x), ToShapeY(y)};
    if (EditMode == logistics_mode::Polygon) {
        // A click at A stores A, A, A, and Move drags the middle one, say to B. A click at C then
        // makes A, B, C, A. The test against the vertex before the last keeps a repeated click on
        // one spot from adding a vertex twice.
        if (polygon.empty()) {
            polygon.assign(3, at);
        } else if (polygon.size() < 2 || polygon[polygon.size() - 2] != at) {
            // The last vertex stays where the polygon began; each click adds one before it.
            polygon.push_back(polygon.back());
            polygon[polygon.size() - 2] = at;
        }
    }
    bool kindChanged = false;
    // Switched on before Move, since its redraw leaves out an extension point of kind 0.
    if (EditMode == logistics_mode::Extension && LogisticsExtensionGraphic.Kind == 0) {
        LogisticsExtensionGraphic.Kind = 2;
        kindChanged = true;
    }
    // The press counts as the first move, so a click without a drag already places something.
    LogisticsMouseOutcome outcome = Move(frame, button, x, y);
    outcome.kindChanged = kindChanged;
    return outcome;
}

LogisticsMouseOutcome LogisticsModel::Move(int32_t frame, int32_t buttons, int32_t x, int32_t y) {
    // The buttons must be exactly the one that began the drag: a left drag with the right button
    // added reports 3, not 1, and is ignored until one is let go.
    if (buttons != dragButton_ || dragButton_ == 0 || frame < 0 || frame >= FrameCount()) return {};
    if (EditMode >= 0 && EditMode < HoldingPointCount) {
        MoveHoldingPoint(frame, buttons, x, y);
        return {};
    }
    if (buttons != LogisticsLeftButton) return {};
    MoveShape(frame, x, y);
    RedrawAllFrames();
    return {true, false};
}

void LogisticsModel::MoveHoldingPoint(int32_t frame, int32_t buttons, int32_t x, int32_t y) {
    FramePoint& point = Frame(frame).HoldingPoints[size_t(EditMode)];
    if (buttons == LogisticsLeftButton) {
        // The left button moves the point and the right one turns it about its centre. The quarter
        // turn added to the angle is the one FrameOverlay takes off again.
        HoldingPointAt(x, y, point);
    } else if (buttons == LogisticsRightButton) {
        int32_t px = 0, py = 0;
        HoldingPointCentre(point, px, py);
        point.Angle = AngleToPoint(px, py, x, y) + HalfPi;
    } else {
        return;
    }
    DrawFrameOverlay(frame);
    request_.Changed = true;
}

void LogisticsModel::MoveShape(int32_t frame, int32_t x, int32_t y) {
    CollisionShape& shape = LogisticsShape;
    switch (EditMode) {
    case logistics_mode::Rectangle: {
        // Measured anew from the drag's start on each move, so the mouse may cross over to the
        // other side. The 1 added keeps x2 outside the rectangle: a click on unit 3 gives 3 to 4,
        // never an empty shape.
        const int32_t a = ToShapeX(dragStartX_), b = ToShapeX(x);
        shape.x1 = std::min(a, b);
        shape.x2 = std::max(a, b) + 1;
        if (platformer_) {
            const int32_t za = ToShapeZ(dragStartY_), zb = ToShapeZ(y);
            shape.z2 = std::max(za, zb);
            // ToShapeZ gives the upper edge of the unit under the mouse, so here it is the lower
            // bound that moves by 1. A click at y = 20 in a frame 32 tall gives z 26 to 27, drawn
            // at box rows 20 to 23.
            shape.z1 = std::min(za, zb) - 1;
        } else {
            const int32_t ya = ToShapeY(dragStartY_), yb = ToShapeY(y);
            shape.y1 = std::min(ya, yb);
            shape.y2 = std::max(ya, yb) + 1;
        }
        break;
    }
    case logistics_mode::Polygon:
        // The vertex before the last follows the mouse; the last one stays on the polygon's
        // starting point.
        if (shape.points.size() >= 2) shape.points[shape.points.size() - 2] = {ToShapeX(x), ToShapeY(y)};
        break;
    case logistics_mode::Extension:
        Frame(frame).ExtensionPoint.X = ToShapeX(x);
        // In the platformer ToShapeY is 0, so a drag there moves the extension point only across.
        Frame(frame).ExtensionPoint.Side = ToShapeY(y);
        break;
    default:
        break;
    }
}

}  // namespace tk
