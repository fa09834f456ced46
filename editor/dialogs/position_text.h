#pragma once

// The position boxes of the object dialogs: "X, Y, Z" read part by part as
// the designer types, and written back from the stored numbers when the box
// is left.

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// The numbers of the box's text split at every ",", blanks around each
// allowed, up to the first part that is missing or not a number.
std::vector<double> PositionTextParts(const QString& text);

// X, ", ", Y, ", ", Z, each in its shortest plain decimal form (48, 12.5).
QString PositionText(float x, float y, float z);
QString PlainNumber(float value);

// A typed coordinate read to the nearest whole number (halves to even),
// snapped towards zero to a multiple of step and limited to minimum ..
// maximum (a maximum below the minimum gives the minimum).
float SnappedCoordinate(double typed, int32_t step, int32_t minimum, int32_t maximum);

}  // namespace tk
