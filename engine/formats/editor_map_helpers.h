#pragma once

// Small helpers of the editor's map and tile-set tools: comparing two
// collision shapes, stepping along a movement route, shifting stored
// indexes after an insertion or removal, and an identifier as text.

#include "engine/io/byte_stream.h"
#include "engine/base/types.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// Equal in the rotate flag, the polygon height, the box and every polygon
// point (x before y), compared in that order.
bool CollisionShapesEqual(const CollisionShape& a, const CollisionShape& b);

// For a route step word (non-negative, bit 0 set) with exactly one of the
// direction bits 2 to 9 (4 << direction, 0 west clockwise), moves x and y
// one step that way; any other word leaves them as they are.
void OffsetByDirectionFlag(int32_t stepWord, int32_t& x, int32_t& y, int32_t step);

// Adds delta to every entry of the list from 0 to upperBound (and no
// further than the list goes) that is at least firstIndex.
void ShiftIndexesFrom(std::vector<int32_t>& list, int32_t upperBound, int32_t firstIndex, int32_t delta);

// The 16 bytes in order as 32 upper-case hexadecimal digits.
QString FormatUniqueIdHex(const UniqueId& id);

}  // namespace tk
