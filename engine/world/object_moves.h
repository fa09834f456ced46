#pragma once

// Moving lights, speakers and fields to another place or to another map or
// interface. A record moved to another map is copied to the end of the
// target's list and its old record stays behind as a husk (an empty name),
// so that no other index of the source shifts.

#include <cstdint>

namespace tk {

// Stores the new position. A light that moves by less than half a unit on
// its own map changes nothing else. Otherwise it leaves its buckets and,
// when on, its light is taken out of the map; it enters the buckets of its
// new place (on the target map, as a copy) and, when on, is lit there.
// Returns the copy's index on another map, else 0.
int32_t MoveLight(int32_t lightIndex, int32_t sourceMap, int32_t targetMap, float x, float y, float z);
// Stores the new position; on its own map a playing speaker's sound moves
// with it. On another map a playing speaker stops and its copy starts there.
// Returns the copy's index on another map, else 0.
int32_t MoveSpeaker(int32_t speakerIndex, int32_t sourceMap, int32_t targetMap, float x, float y, float z);
// Stores the new position. To another map or interface: the fields of the
// source whose parent it was lose their parent and take their own state
// again; the copy has no parent or spawner there (those name fields of the
// source) and the husk is hidden, disabled and not selectable. Returns the
// copy's index on another map, else 0.
int32_t MoveField(int32_t fieldIndex, int32_t sourceMap, int32_t targetMap, float x, float y, float z);

}  // namespace tk
