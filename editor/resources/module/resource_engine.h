#pragma once

// The one way the tools that treat every resource kind alike reach the
// resource arrays: TransferResource moves one thing at a time between a
// record and a value (the number of records of a kind, a whole record, or a
// field of the header every record begins with). Setting the number of body
// sprite sets or of actor templates also keeps the arrays that other records
// hold per body or per template sized. It renumbers no reference.

#include "engine/base/variant.h"

#include <cstdint>

namespace tk {

// Places: the value argument as source, the result as destination; 0 and up
// a project array (the sprite category, the tile-set type, any number for
// the other kinds).
inline constexpr int32_t ValuePlace = -5;
// The index that stands for the array's upper bound.
inline constexpr int32_t UpperBoundIndex = -1;

// What of a record is moved.
enum ResourceArea : int32_t {
    AreaNone = -1,  // with the value place and with upper bounds
    AreaRecord = 0,
    AreaChanged = 2,
    AreaName = 3,
    AreaUniqueIdFirst = 4,  // byte 0 of the UniqueId ...
    AreaUniqueIdLast = 19,  // ... to byte 15
};

inline bool IsUniqueIdArea(int32_t area) { return area >= AreaUniqueIdFirst && area <= AreaUniqueIdLast; }

// kind is one ResourceKinds bit. Read operations put the destination at the
// value place and answer the upper bound (Long), the changed flag (Boolean),
// the name (String) or a UniqueId byte (Byte); writes answer Empty. The value
// is converted to what the destination takes with the script conversions,
// which raise Overflow or Type mismatch when it does not fit.
//
// Refusals raise error -1: "Mode is invalid." (the all-kinds mask),
// "Destination is invalid.", "Destination area is invalid.", "Destination
// feature is invalid.", "Source area is invalid." and "Invalid pointer." (a
// record of a kind not handled). An index outside the array, a sprite
// category or tile-set type that does not exist and a font bound below -10
// raise "Subscript out of range". Nothing changes when a call fails.
//
// Statistics and equipment areas have no changed flag (the game-state file
// is written whole): it reads False and setting it changes nothing.
Variant TransferResource(int32_t destinationPlace, int32_t destinationIndex, int32_t destinationArea,
                         const Variant& value, int32_t sourcePlace, int32_t sourceIndex, int32_t sourceArea,
                         int32_t kind);

// The two reads the kind-wide tools make most: the upper bound of a kind's
// category (-1 when it holds none) and a record's name.
int32_t ResourceUpperBound(int32_t kind, int32_t category);
QString ResourceName(int32_t kind, int32_t category, int32_t index);

}  // namespace tk
