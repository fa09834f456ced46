#pragma once

// The door dialog's rules over its record: the position box, the opening
// styles and the range each gives the open-amount slider, the code box, the
// cell picked in the door set's picture and the destination's caption.

#include "editor/map/map_view_state.h"
#include "engine/model/map_objects.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tk {

// The texts of the opening styles; a style's position is its stored value.
const QStringList& DoorOpenStyleTexts();

// The open-amount slider's range for a style, in 32nds; a disabled slider
// stands at 0 with the range 0 to 1.
struct DoorSliderRange {
    int32_t minimum = 0;
    int32_t maximum = 32;
    bool enabled = true;
};
DoorSliderRange DoorOpenRange(int32_t style);

// The typed position, part by part: each read to the nearest whole number,
// snapped down towards zero to a multiple of 32 and limited to the extent
// (X 0 to width, Y -32 to height - 32, Z 0 to depth). A missing part or one
// that is no number leaves it and the ones after it as they were.
void ApplyDoorPositionText(Door& door, const QString& text, const MapExtentRecord& extent);

// The largest code a door takes.
inline constexpr int32_t MaximumDoorCode = 999999999;
// The code box's text read against the stored code: empty gives no code,
// a text that is no number keeps the stored one, others are limited to 1 to
// MaximumDoorCode (0 is no code). The result is the new stored code.
QString DoorCodeFromText(const QString& text, const QString& stored);

// The door set picture's cells: 32 x 64 pixels, 8 columns and 4 rows.
struct DoorCell {
    int32_t column = 0;
    int32_t row = 0;
    bool valid = false;
};
// The cell under a point of the picture, the point first kept inside the
// picture's width and height; not valid beyond column 7 or row 3.
DoorCell DoorCellAt(double x, double y, int32_t pictureWidth, int32_t pictureHeight);

// "(X, Y, Z)" of a destination in cells (towards zero: 16 shows 0).
QString DoorLocationCaption(int32_t x, int32_t y, int32_t z);

}  // namespace tk
