#pragma once

// Keeping actor indices right when an actor leaves its place: every stored
// reference to an actor of a map, inside the map and from outside it, walked
// in one place. A removal marks references to the removed actor -1 and, when
// the list is compacted, moves those above it down.

#include "engine/language/script_records.h"

#include <cstdint>
#include <vector>

namespace tk {

struct GameMap;

// The script message box's object: the map, the kind (3 an actor) and the
// index; map -1 and kind 0 when none.
struct MessageBoxObject {
    int32_t MapIndex = -1;
    int32_t Kind = 0;
    int32_t Index = -1;
};
inline constexpr int32_t MessageBoxActorKind = 3;
extern MessageBoxObject MessageBoxReference;

// RemovalRequest of an actor that a script removed.
inline constexpr int32_t RemovedByScript = 0x7FFFFDFF;

// With shift: an index above removed moves down by one and removed becomes
// -1; without it only removed becomes -1.
void ShiftActorIndex(int32_t& index, int32_t removed, bool shift);

// True for the object types that hold one actor index: Actor, Character,
// Vehicle, Turret and DynamicObject.
bool IsActorObject(ObjectType type);

// A value that refers to an actor of the map (or a team of them) fixed.
void ShiftActorIndexInValue(ScriptValue& value, int32_t mapIndex, int32_t removed, bool shift);

// Every reference to actor index of the map fixed: the timed changes, the
// party lists and the interface fields showing actors (with shift only),
// the waiting scripts and their saved frames, the actors' focus, step
// partner, child, last toucher, leader, vehicle and turret, the doors'
// openers, the bullets' owners and the message box's object.
void FixActorIndices(int32_t mapIndex, int32_t removed, bool shift);

// Compacts the actors whose entry in leaving (one per actor) is set out of
// the map's list, fixing every reference with one pass over them; the
// result is that of FixActorIndices with shift for each removed index from
// the last down. The actor lists of the map's buckets are renumbered too.
void CompactActors(int32_t mapIndex, const std::vector<bool>& leaving);

}  // namespace tk
