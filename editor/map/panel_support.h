#pragma once

// The map panel's small shared procedures: which edge or corner of the map
// the pointer is on for the dimension tool, the drag box of the box tools
// seen across the view, and keeping an interface's field indexes in step
// when a field moves in the drawing order or is removed.

#include "engine/base/geometry_records.h"
#include "engine/model/game_map.h"

#include <cstdint>

namespace tk {

// The edge (0 west, then clockwise to 7 south-west; NoDragEdge none) of the
// edited map that MouseMapPos is within 4 view pixels of, in MapExtent.
int32_t GetBorderHandle();
// MouseMapPos lies within 4 view pixels of the map's border, or outside it.
bool PointerNearBorder();

// The box with the coordinates across the view cleared: y in side view,
// else z.
CollisionBox ZoneBoxAtCursor(const CollisionBox& box);
// The box matches the selection as the view sees it: x equal, and z (side
// view) or y equal with the other axis at 0 in the box.
bool DragBoxEquals(const CollisionBox& box, const CollisionBox& selection);

// A field of the interface moved from index from to index to (-1: it was
// removed): every parent-field index and the selector and cancel fields
// follow it.
void MoveFieldLinks(GameMap& map, int32_t from, int32_t to);

}  // namespace tk
