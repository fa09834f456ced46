#pragma once

// What the sprite panel decides without its widgets: the items it first
// shows held at the four holding points, the connections of an accessory
// to the bodies and of a body to the actor templates, and the developer's
// brightening of a sprite's colour-affected pictures.

#include "engine/model/resource_records.h"

#include <array>
#include <cstdint>

namespace tk {

// Per holding point the first item that qualifies, -1 none: an item whose
// equipment area holds the point; at point 0 only a slashing "sword" (any
// case) with a picture, at point 1 only a "shield".
std::array<int32_t, HoldingPointCount> DefaultPreviewItems();

// Byte position of the list becomes 1 or 0, the list grown with 0 when it
// is shorter (one Byte per body or per actor template).
void SetListByte(std::vector<uint8_t>& list, int32_t position, bool on);

// Brightens the picture by the percentage and stores it back; a graphic
// that is no picture is left as it is.
void BrightenGraphic(Graphic& graphic, double percentage);
// Every pose's pictures of drawing layer 0 in all eight directions of
// SpriteSets(category)(index), brightened by 20 percent.
void DebugBrighten(int32_t category, int32_t index);

}  // namespace tk
