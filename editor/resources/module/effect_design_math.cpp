/*
 * Turns mouse input on the design canvas into changes of an effect key, and key frames into sheet
 * cells. Motion is expected to be snapped first; the same grid step then divides it into whole
 * tool steps. The view tab decides whether vertical motion means ground Y or height Z, and which
 * axis a rotation uses. Rotations pass through the quaternion functions at the end and are
 * normalised before they are stored. The functions keep no state: results are returned or written
 * to the key passed in.
 */
#include "editor/resources/module/effect_design_math.h"

#include "engine/base/long_arithmetic.h"

#include "platform/gfx/math.h"

#include <cmath>

namespace tk {

namespace {

constexpr float HalfPi = 1.57079633f;

// Added in 64 bits, because the sum of two 32-bit values could overflow before it is clamped.
int32_t Shifted(int32_t value, int32_t by) { return ClampedLong(int64_t(value) + int64_t(by)); }

// The turn of one tool step; the rotation kept as a unit quaternion, since
// every drag step multiplies it again and rounding would otherwise make it
// scale the graphic over time.
void Turn(EffectKey& key, const Quaternion& turn) {
    // The turn comes after the rotation already held, so it acts about the fixed axes and not
    // about the graphic's own turned ones.
    key.Rotation = ToArray(NormalizedQuaternion(QuaternionProduct(ToQuaternion(key.Rotation), turn)));
}

}  // namespace

int32_t DesignGridStep(bool snapToGrid, int32_t shift) {
    if (!snapToGrid) return 1;
    return (shift & ShiftKey) != 0 ? 16 : 4;
}

// With a step of 4, 10.6 rounds to 11 and gives 8, while -7 gives -4. A step of 0 counts as 1 to
// avoid dividing by zero.
int32_t SnapToGrid(float v, int32_t gridStep) {
    const int32_t step = gridStep == 0 ? 1 : gridStep;
    return (ClampedRoundedLong(v) / step) * step;
}

bool IsGroundView(EffectViewTab tab) { return tab == EffectViewTab::Standard45 || tab == EffectViewTab::Top; }

// In a 400 x 300 view, a click at (250, 100) gives X 50 and, on the ground, Y -50. In an upright
// view it gives Z 50 instead, because screen y grows downward and Z upward.
EffectKey NewDesignLayer(int32_t layerId, int32_t graphic, bool flatGraphic, EffectViewTab tab, float x, float y,
                         int32_t width, int32_t height) {
    EffectKey key;
    key.Layer = layerId;
    // All bits set, so every property flag tests as keyed.
    key.KeyedProperties = -1;
    key.GraphicIndex = graphic;
    key.X = ClampedRoundedLong(double(x) - width / 2.0);
    key.Color = -1;
    key.Scale = 1.0f;
    key.Rotation = ToArray(QuaternionIdentity);
    if (IsGroundView(tab)) {
        key.Y = ClampedRoundedLong(double(y) - height / 2.0);
        key.Z = 0;
    } else {
        key.Y = 0;
        key.Z = ClampedRoundedLong(height / 2.0 - double(y));
        if (!flatGraphic) key.Rotation = ToArray(QuaternionYawPitchRoll(0.0f, -HalfPi, 0.0f));
    }
    return key;
}

void ApplyDesignTool(EffectKey& key, EffectTool tool, EffectViewTab tab, int32_t shift, int32_t dx, int32_t dy,
                     int32_t gridStep) {
    const int32_t step = gridStep == 0 ? 1 : gridStep;
    // Division drops partial steps: a dx of 10 with step 4 gives n = 2, which is 0.2 of scale or
    // 22.5 degrees. Move uses dx and dy themselves.
    const int32_t n = dx / step, m = dy / step;
    const bool swapped = (shift & CtrlKey) != 0;
    // True when exactly one of the two holds, so Ctrl in the Top view makes Move change Z instead
    // of Y.
    const bool ground = IsGroundView(tab) != swapped;
    switch (tool) {
    case EffectTool::Move:
        key.KeyedProperties |= EffectKeyPosition;
        key.X = Shifted(key.X, dx);
        if (ground)
            key.Y = Shifted(key.Y, dy);
        else
            key.Z = ClampedLong(int64_t(key.Z) - int64_t(dy));
        break;
    case EffectTool::Scale:
        // The property becomes keyed even when n is 0 and its value stays the same.
        key.KeyedProperties |= EffectKeyScale;
        key.Scale += float(n) * 0.1f;
        break;
    case EffectTool::RotateOnAxis:
        key.KeyedProperties |= EffectKeyRotation;
        if (ground)
            Turn(key, QuaternionYawPitchRoll(0.0f, 0.0f, float(n) * DesignAngleStep));
        else
            Turn(key, QuaternionYawPitchRoll(float(n) * DesignAngleStep, 0.0f, 0.0f));
        break;
    case EffectTool::FreeRotate:
        key.KeyedProperties |= EffectKeyRotation;
        if (ground)
            Turn(key, QuaternionYawPitchRoll(float(n) * DesignAngleStep, 0.0f, 0.0f));
        else
            Turn(key, QuaternionYawPitchRoll(0.0f, 0.0f, -float(n) * DesignAngleStep));
        // Vertical motion pitches in both kinds of view. It must stay after the horizontal turn,
        // since swapping two rotations changes the result.
        Turn(key, QuaternionYawPitchRoll(0.0f, -float(m) * DesignAngleStep, 0.0f));
        break;
    }
}

// The pan moves against the mouse: from pan 100, a drag from 50 to 60 at scale 2 gives 80.
int32_t PannedBy(int32_t pan, float origin, float x, float viewScale) {
    return ClampedRoundedLong(double(pan) + (double(origin) - double(x)) * double(viewScale));
}

EffectPointer HoverPointer(bool overLayer, EffectTool tool, int32_t insertGraphic) {
    if (overLayer) return tool == EffectTool::Scale ? EffectPointer::SizeDiagonal : EffectPointer::SizeAll;
    return insertGraphic >= 0 ? EffectPointer::Cross : EffectPointer::Arrow;
}

int32_t FindLayerKey(const std::vector<EffectKey>& frame, int32_t layerId) {
    for (size_t i = 0; i < frame.size(); ++i)
        if (frame[i].Layer == layerId) return int32_t(i);
    return -1;
}

// On a sheet of 4 columns and 2 rows with 8 frames of 50, key frame 3 at duration 100 gives 300 /
// 50 = frame 6: column 2, row 1, so u runs from 0.5 to 0.75 and v from 0.5 to 1. The row wraps
// when there are more frames than cells.
SheetCell DesignCell(const EffectFrame& graphic, int32_t keyFrame, int32_t frameDuration) {
    const int64_t columns = graphic.TilesPerRow == 0 ? 1 : graphic.TilesPerRow;
    const int64_t rows = graphic.TilesPerColumn == 0 ? 1 : graphic.TilesPerColumn;
    int64_t frame = 0;
    if (graphic.FrameDuration != 0 && graphic.FrameCount != 0)
        frame = ((int64_t(keyFrame) * frameDuration) / graphic.FrameDuration) % graphic.FrameCount;
    const int64_t c = frame % columns, r = (frame / columns) % rows;
    return {float(c) / float(columns), float(r) / float(rows), float(c + 1) / float(columns),
            float(r + 1) / float(rows)};
}

SheetCell FirstCell(const EffectFrame& graphic) {
    EffectFrame still = graphic;
    // A zero duration makes DesignCell skip the time calculation and stay on frame 0.
    still.FrameDuration = 0;
    return DesignCell(still, 0, 0);
}

Quaternion QuaternionYawPitchRoll(float yaw, float pitch, float roll) {
    const float sy = std::sin(yaw / 2), cy = std::cos(yaw / 2);
    const float sp = std::sin(pitch / 2), cp = std::cos(pitch / 2);
    const float sr = std::sin(roll / 2), cr = std::cos(roll / 2);
    return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
}

Quaternion QuaternionProduct(const Quaternion& first, const Quaternion& then) {
    // The Hamilton product is taken as then * first, because the right-hand factor acts first on a
    // vector.
    const Quaternion& a = then;
    const Quaternion& b = first;
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion NormalizedQuaternion(const Quaternion& q) {
    const double length = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    // The negated comparison also catches a length that is not a number; the second test catches
    // infinity.
    if (!(length > 0.0) || !std::isfinite(length)) return QuaternionIdentity;
    return {float(q.x / length), float(q.y / length), float(q.z / length), float(q.w / length)};
}

gfx::Vector3 ProjectToScreen(const gfx::Vector3& point, const gfx::Viewport& viewport, const gfx::Matrix& projection,
                             const gfx::Matrix& view, const gfx::Matrix& world) {
    const gfx::Matrix all = gfx::MatrixMultiply(gfx::MatrixMultiply(world, view), projection);
    const gfx::Vector3 p = gfx::Vec3TransformCoord(point, all);
    // Projected x and y run from -1 to 1 with y upward, so y is flipped: in a 640 x 480 viewport
    // at the origin, (0.5, 0.5) lands on (480, 120).
    return {float(viewport.x) + (1.0f + p.x) * float(viewport.width) / 2.0f,
            float(viewport.y) + (1.0f - p.y) * float(viewport.height) / 2.0f,
            viewport.minZ + p.z * (viewport.maxZ - viewport.minZ)};
}

}  // namespace tk
