#pragma once

// The bucket grid of a map: per cube of 128 x 128 x 128 units (four cells a
// side) the indices of the objects that lie in it, so that collision tests,
// lighting and drawing look only at the objects near a point.

#include "engine/model/game_map.h"

#include <cstdint>

namespace tk {

inline constexpr int32_t BucketUnits = 128;

// Makes the grid for the map's size when it is not made (BucketGridMade
// clear), every list empty. A grid already made is kept as it is, even when
// the map's size changed since. The lists grow as entries are made.
void PrepareMapBuckets(GameMap& map);
void PrepareMapBuckets(int32_t mapIndex);

// Appends the value, or removes its last occurrence (the order of the others
// is kept; an absent value changes nothing).
void UpdateIndexList(BucketIndexList& list, int32_t value, bool remove);

// The bucket at (x, y, z); nullptr outside the grid.
MapBucket* BucketAt(GameMap& map, int64_t x, int64_t y, int64_t z);

// Enters the light in (or removes it from) every bucket its reach touches;
// buckets outside the grid are skipped.
void BucketLight(int32_t mapIndex, int32_t lightIndex, bool remove);
// Enters the door in (or removes it from) the bucket of its position, taken
// one cell further down. Fails when that bucket lies outside the grid.
void BucketDoor(int32_t mapIndex, int32_t doorIndex, bool remove);
void BucketLight(GameMap& map, int32_t lightIndex, bool remove);
// The bucket of a door's position as BucketDoor takes it; nullptr outside the grid.
MapBucket* DoorBucket(GameMap& map, const Door& door);
void BucketDoor(GameMap& map, int32_t doorIndex, bool remove);

}  // namespace tk
