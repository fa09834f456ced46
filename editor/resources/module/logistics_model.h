#pragma once

// The rules of the collision-and-points dialog, without widgets: the tools
// over the shape, the holding points and the extension point of the handed
// frames, the mouse editing on a frame's box, the overlays each box draws
// and the geometry of the strip of boxes and its scroll bars.

#include "editor/resources/module/graphic_logistics.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

// The tool in use.
namespace logistics_mode {
inline constexpr int32_t None = -1;  // 0 to 3: holding points 1 to 4
inline constexpr int32_t Rectangle = -2;
inline constexpr int32_t Polygon = -3;
inline constexpr int32_t Extension = -4;
}  // namespace logistics_mode

// Mouse buttons as the boxes report them: a set of these bits.
inline constexpr int32_t LogisticsLeftButton = 1;
inline constexpr int32_t LogisticsRightButton = 2;

// Each frame picture is shown this many times enlarged.
inline constexpr int32_t LogisticsZoom = 4;
// Base and depth are kept within 0 and this.
inline constexpr int32_t LogisticsMaxHeight = 2048;
// The holding points' marks, points 1 to 4 (RGB).
inline constexpr std::array<uint32_t, HoldingPointCount> HoldingPointColors{0x00FF00u, 0x00FFFFu, 0xFF0000u,
                                                                            0xFF00FFu};
inline constexpr uint32_t ShapeColor = 0xFFFF00u;
inline constexpr uint32_t ExtensionColor = 0xFF0000u;

// The holding-point clipboard: the four points of each frame copied, kept
// from one opening of the dialog to the next.
extern std::vector<std::array<FramePoint, HoldingPointCount>> LogisticsPointsClipboard;

struct LogisticsClipboardGlobals {
    static void Reset();
};

// One line of a box's overlay, in the box's picture pixels.
struct OverlayLine {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t color = 0;  // RGB
    bool operator==(const OverlayLine&) const = default;
};

// The boxes of the strip: box i's left, each box's size with its 1-pixel
// border, and the strip's size.
int32_t LogisticsBoxLeft(int32_t frame, int32_t frameWidth);
int32_t LogisticsBoxWidth(int32_t frameWidth);
int32_t LogisticsBoxHeight(int32_t frameHeight);
int32_t LogisticsStripWidth(int32_t lastFrame, int32_t frameWidth);

// A scroll bar's state as the canvas keeps it.
struct LogisticsScroll {
    bool enabled = false;
    int32_t value = 0;
    int32_t maximum = 0;
    int32_t largeChange = 1;
    int32_t smallChange = 1;
};
// The bar over a strip of the inner size in a viewport of the inner size,
// its value kept where the range still holds it; boxSize is box 0's width
// (height).
LogisticsScroll LogisticsScrollRange(const LogisticsScroll& bar, int32_t stripSize, int32_t viewportSize,
                                     int32_t boxSize);
// The bar's value after a drag reached position (strip coordinates) on a
// bar of the length: a page on when beyond the bar's view, a page back when
// before it.
int32_t LogisticsFollowMouse(const LogisticsScroll& bar, int32_t position, int32_t barLength);

// Where the canvas goes in a client area of the size: the viewport keeps its
// top-left corner and ends 32 pixels inside the right and bottom edges; the
// vertical bar keeps its top, the horizontal bar its left.
struct LogisticsRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const LogisticsRect&) const = default;
};
struct LogisticsPlacement {
    LogisticsRect viewport, vertical, horizontal;
};
LogisticsPlacement PlaceLogisticsCanvas(int32_t viewportLeft, int32_t viewportTop, int32_t verticalTop,
                                        int32_t horizontalLeft, int32_t clientWidth, int32_t clientHeight);

// What a mouse event asks of the canvas beyond the boxes' redrawing.
struct LogisticsMouseOutcome {
    bool followMouse = false;   // scroll the strip after the mouse
    bool kindChanged = false;   // the extension kind list shows the new kind
};

class LogisticsModel {
public:
    // The request and the Logistics globals are edited in place; the
    // platformer projection edits x and z on the boxes. updatePoints copies
    // the frames' points into the sprite.
    LogisticsModel(GraphicLogisticsRequest& request, bool platformer, std::function<void()> updatePoints);

    // Called with each frame's overlay when it is drawn.
    std::function<void(int32_t frame, const std::vector<OverlayLine>& lines)> paintFrame;

    int32_t EditMode = logistics_mode::None;
    bool Platformer() const { return platformer_; }
    const GraphicLogisticsRequest& Request() const { return request_; }
    int32_t FrameCount() const { return request_.LastFrame + 1; }

    // Conversions of a box's mouse position.
    int32_t ToShapeX(int32_t x) const;
    int32_t ToShapeY(int32_t y) const;
    int32_t ToShapeZ(int32_t y) const;
    // A holding point's drawn centre, and the point a mouse position gives.
    void HoldingPointCentre(const FramePoint& point, int32_t& x, int32_t& y) const;
    void HoldingPointAt(int32_t x, int32_t y, FramePoint& point) const;

    std::vector<OverlayLine> FrameOverlay(int32_t frame) const;
    // Paints the frame's overlay and, with points shown, hands the points over.
    void DrawFrameOverlay(int32_t frame);
    // Draws every frame and marks the edit changed.
    void RedrawAllFrames();

    // The layer the chosen holding point has in frame 0.
    int32_t PointLayer() const;
    // The chosen holding point's layer in every frame.
    void SetPointLayer(int32_t layer);
    void SetRotate(bool rotate);
    // Empties the shape's rectangle and polygon.
    void ClearShape();
    void SetExtensionKind(int32_t kind);

    // What the "Rectangle Base" and "Depth" boxes show and store.
    int32_t BaseValue() const;
    int32_t DepthValue() const;
    void SetBase(int32_t value);
    void SetDepth(int32_t value);

    // The holding-point tools, over all four points of every frame.
    void MirrorPoints();
    void SwapTwo();
    void CopyPoints();
    // The clipboard holds as many frames as the dialog shows.
    bool CanPaste() const;
    // Nothing unless CanPaste.
    void PastePoints();

    LogisticsMouseOutcome Press(int32_t frame, int32_t button, int32_t x, int32_t y);
    LogisticsMouseOutcome Move(int32_t frame, int32_t buttons, int32_t x, int32_t y);
    void Release() { dragButton_ = 0; }

private:
    void NormaliseHeights();
    SpriteFrame& Frame(int32_t frame);
    void MoveHoldingPoint(int32_t frame, int32_t buttons, int32_t x, int32_t y);
    void MoveShape(int32_t frame, int32_t x, int32_t y);

    GraphicLogisticsRequest& request_;
    bool platformer_;
    std::function<void()> updatePoints_;
    int32_t dragButton_ = 0;
    int32_t dragStartX_ = 0;
    int32_t dragStartY_ = 0;
};

}  // namespace tk
