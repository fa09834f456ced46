#pragma once

// The arithmetic of the effect panel's design canvas, apart from the views:
// the grid step and snapping of mouse points, the layer a click inserts,
// what each tool does to a layer's key for one drag step, the pan, the
// sheet cell a layer shows at a key frame, and the turns and projections
// these need.

#include "engine/base/quaternion.h"
#include "engine/model/resource_records.h"

#include "platform/gfx/types.h"

#include <cstdint>
#include <vector>

namespace tk {

// The camera tabs of a view.
enum class EffectViewTab : int32_t { Standard45 = 1, Front = 2, Top = 3, Perspective = 4 };
// The tools of the tool bar, in order.
enum class EffectTool : int32_t { Move = 1, Scale = 2, RotateOnAxis = 3, FreeRotate = 4 };
// The pointer a design view shows; Unchanged leaves it as it is.
enum class EffectPointer : int32_t { Unchanged = 0, Arrow, Cross, SizeAll, SizeDiagonal };

inline constexpr int32_t ShiftKey = 1;
inline constexpr int32_t CtrlKey = 2;
// One step of the rotation tools: 11.25 degrees.
inline constexpr float DesignAngleStep = 3.14159265f / 16.0f;

// 1 without snapping; with it 16 while Shift is held and 4 otherwise.
int32_t DesignGridStep(bool snapToGrid, int32_t shift);
// The point rounded (halves to even), then down to a multiple of the step
// toward zero.
int32_t SnapToGrid(float v, int32_t gridStep);

// The 45 degree and Top views look at the ground; the Front and
// perspective views stand upright.
bool IsGroundView(EffectViewTab tab);

// The new layer a click at (x, y) in a view of width x height pixels puts
// in: every property keyed, measured from the view's centre without the
// pan; an upright view stands it up facing the Front view, unless the
// graphic is flat.
EffectKey NewDesignLayer(int32_t layerId, int32_t graphic, bool flatGraphic, EffectViewTab tab, float x, float y,
                         int32_t width, int32_t height);

// One drag step of the tool on the key: dx and dy the snapped motion in
// pixels, the tool working in grid steps of it. Ctrl swaps ground and
// upright for every tool but Scale. The rotation is kept normalised.
void ApplyDesignTool(EffectKey& key, EffectTool tool, EffectViewTab tab, int32_t shift, int32_t dx, int32_t dy,
                     int32_t gridStep);

// The pan after the mouse moved from the drag origin to x.
int32_t PannedBy(int32_t pan, float origin, float x, float viewScale);

// The pointer over a picked layer, or over empty space.
EffectPointer HoverPointer(bool overLayer, EffectTool tool, int32_t insertGraphic);

// The index of the key with that layer id in a key frame; -1 none.
int32_t FindLayerKey(const std::vector<EffectKey>& frame, int32_t layerId);

// The texture rectangle of a sheet cell.
struct SheetCell {
    float u1 = 0, v1 = 0, u2 = 1, v2 = 1;
    bool operator==(const SheetCell&) const = default;
};
// The cell the graphic shows at key frame k of a sequence of that frame
// duration; a sheet of no columns or rows counts as one of each, and no
// frames or no frame time shows the first cell.
SheetCell DesignCell(const EffectFrame& graphic, int32_t keyFrame, int32_t frameDuration);
// The first cell of the sheet.
SheetCell FirstCell(const EffectFrame& graphic);

// The rotation of yaw about y, pitch about x and roll about z (roll first,
// then pitch, then yaw).
Quaternion QuaternionYawPitchRoll(float yaw, float pitch, float roll);
// The rotation first followed by then.
Quaternion QuaternionProduct(const Quaternion& first, const Quaternion& then);
// Of length 1; a quaternion of no length, or not a number, is the identity.
Quaternion NormalizedQuaternion(const Quaternion& q);

// The point through world, view and projection into the viewport, in
// pixels (z the depth between the viewport's minimum and maximum).
gfx::Vector3 ProjectToScreen(const gfx::Vector3& point, const gfx::Viewport& viewport, const gfx::Matrix& projection,
                             const gfx::Matrix& view, const gfx::Matrix& world);

}  // namespace tk
