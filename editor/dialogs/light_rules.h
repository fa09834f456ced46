#pragma once

// The rules the light and speaker dialogs share: the position box's cell
// snapping, the area's angles and the sharpness slider.

#include <QString>

#include <cstdint>

namespace tk {

// The full circle of an area: 0 to this.
inline constexpr float FullCircleAngle = 6.2831855f;
// Two angles closer than this make the area a full circle.
inline constexpr float SmallestAreaAngle = 0.19634955f;

// x moved to the centre of its cell (32 x n + 16), rounding halves to even
// and cutting toward zero.
float CellCentre(float x);

// The box's "X, Y, Z": X and Y snapped to cell centres and limited to 0 ..
// the extent, Z rounded. Reading stops at the first part missing or not a
// number; what came before it is kept.
void ApplyPositionText(const QString& text, float& x, float& y, float& z, int32_t extentX, int32_t extentY);

// An area whose angles are closer than SmallestAreaAngle becomes the full circle.
void NormalizeAreaAngles(float& start, float& end);

// The slider position (0 to 100) of a sharpness, and the sharpness of one.
int32_t SharpnessPosition(float sharpness);
float SharpnessOfPosition(int32_t position);
// The label before the slider once it has a position: "Sharpness: 35".
QString SharpnessLabel(int32_t position);

}  // namespace tk
