#pragma once

// The map panel's undo ring: every change of the edited map (an object, a
// field list, a tile layer, the blocking boxes, the whole map) is recorded
// before it is made, and Undo and Redo swap, insert or remove the recorded
// state. The record with running number n lives in slot n mod the capacity
// ("Undo Redo Count"), so the oldest fall out as new ones come.

#include "editor/map/map_object_engine.h"

#include <cstdint>

namespace tk {

inline constexpr int32_t UndoChanged = 0;
inline constexpr int32_t UndoAdded = 1;
inline constexpr int32_t UndoDeleted = 2;

// Running numbers: the record the next Undo reverts, the newest record and
// the oldest still held. Empty ring: 0, -1, -1 with no slots.
extern int32_t UndoPosition;
extern int32_t UndoNewest;
extern int32_t UndoOldest;
// The capacity the records were numbered under; 0 while the ring is empty.
extern int32_t UndoRingCapacity;

struct UndoRingGlobals {
    static void Reset();
};

// Slots of the ring: the editor's "Undo Redo Count" (the setting's default
// of 20 before the options are read), at least one. A ring filled under
// another capacity is emptied before the new one applies.
int32_t UndoCapacity();

// Starts the next record for MapTool, changed, with nothing saved yet, and
// returns it for the caller to fill (index, action and the saved state);
// the records beyond the current one can no longer be redone.
UndoRecord& PushUndoRecord();
// The record the next Undo reverts, and its slot (the undo-ring place of
// the map-object engine); the ring must not be empty.
UndoRecord& CurrentUndoRecord();
int32_t CurrentUndoSlot();
// No records; the slots released.
void EmptyUndoRing();

bool CanUndo();
bool CanRedo();
// Reverts the current record and steps back, or steps forward and applies
// the next one again; the map then counts as changed.
void Undo();
void Redo();

}  // namespace tk
