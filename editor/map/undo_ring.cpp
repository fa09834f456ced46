/*
 * Keeps map edits as numbered records in a ring and applies them backwards and forwards.
 * PushUndoRecord takes the next number and hands the caller a blank record to fill; Undo applies
 * the record at UndoPosition and then steps back, while Redo steps forward first and then applies.
 * A changed record trades contents with the map, so one swap serves both directions, whereas added
 * and removed records insert or delete one object. Numbers run on past the capacity and SlotOf
 * folds them into the ring, so slots hold good only under the capacity they were written with.
 */
#include "editor/map/undo_ring.h"

#include "editor/map/map_file_commands.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_captions.h"
#include "editor/map/object_references.h"
#include "editor/project/editor_options.h"
#include "engine/base/globals_group.h"
#include "engine/model/game_map.h"

#include <algorithm>
#include <utility>

namespace tk {

// Position -1 with oldest 0 means nothing to undo; capacity 0 means no record was pushed since the
// last reset.
#define TK_UNDO_RING_GLOBALS(X) \
    X(UndoPosition, -1)         \
    X(UndoNewest, -1)           \
    X(UndoOldest, 0)            \
    X(UndoRingCapacity, 0)

TK_UNDO_RING_GLOBALS(TK_DEFINE_GLOBAL)

void UndoRingGlobals::Reset() { TK_UNDO_RING_GLOBALS(TK_RESET_GLOBAL) }

namespace {

namespace place = object_place;
namespace area = object_area;

constexpr int32_t DefaultUndoCapacity = 20;

// The number must not be negative: -1 % 20 is -1, a huge index once it becomes size_t.
size_t SlotOf(int32_t number) { return size_t(number % UndoCapacity()); }

GameMap& EditedMap() { return Maps[EditedMapSlot]; }

// The kinds whose records hold one object at its index.
int32_t ObjectKind(int32_t kind) { return ResolveObjectKind(kind); }

void SwapChanged(UndoRecord& r, int32_t slot) {
    GameMap& map = EditedMap();
    switch (r.kind) {
        case 0:
        case 3:
            std::swap(map, r.map);
            if (MapPanel.setShownNodeText) MapPanel.setShownNodeText(FormatObjectCaption(map.DisplayName, map.Name));
            RefreshMapObject(r.kind, -1);
            return;
        case 1: std::swap(map.Fields, r.map.Fields); return;
        case 2: {
            // Only this layer is exchanged, but both grids go whole; the record's map needs a
            // layer at the same index.
            const size_t layer = size_t(std::clamp(r.index, 0, int32_t(map.TileLayers.size()) - 1));
            std::swap(map.TileLayers[layer], r.map.TileLayers[layer]);
            std::swap(map.CollisionGrid, r.map.CollisionGrid);
            std::swap(map.LightGrid, r.map.LightGrid);
            return;
        }
        case 13: std::swap(map.BlockingBoxes, r.map.BlockingBoxes); return;
        default: break;
    }
    const int32_t kind = ObjectKind(r.kind);
    // A three-step exchange by way of Current, destination first in each call: map to Current,
    // ring slot to map, Current to ring slot. Whatever Current held before is lost.
    TransferMapObject(place::Current, -1, area::Whole, {}, EditedMapSlot, r.index, area::Whole, kind);
    ShiftObjectReferences(r.index, 0, kind);
    TransferMapObject(EditedMapSlot, r.index, area::Whole, {}, place::UndoRing, slot, area::Whole, kind);
    RefreshMapObject(r.kind, r.index);
    TransferMapObject(place::UndoRing, slot, area::Whole, {}, place::Current, -1, area::Whole, kind);
}

int32_t UpperBound(int32_t kind) {
    return TransferMapObject(place::Value, -1, area::None, {}, EditedMapSlot, -1, area::None, kind).asLong();
}
void SetUpperBound(int32_t kind, int32_t upper) {
    TransferMapObject(EditedMapSlot, -1, area::None, Variant(upper), place::Value, -1, area::None, kind);
}
void CopyObject(int32_t kind, int32_t to, int32_t from) {
    TransferMapObject(EditedMapSlot, to, area::Whole, {}, EditedMapSlot, from, area::Whole, kind);
}

void InsertObject(const UndoRecord& r, int32_t slot) {
    const int32_t kind = ObjectKind(r.kind);
    const int32_t n = UpperBound(kind) + 1;
    SetUpperBound(kind, n);
    ShiftObjectReferences(r.index, +1, kind);
    // From the top down, so no object is overwritten before it has moved: with upper bound 4 and
    // index 2, 4 goes to 5, 3 to 4, 2 to 3.
    for (int32_t i = n - 1; i >= r.index; --i) CopyObject(kind, i + 1, i);
    TransferMapObject(EditedMapSlot, r.index, area::Whole, {}, place::UndoRing, slot, area::Whole, kind);
    RefreshMapObject(r.kind, r.index);
}

// The object is not saved back here, so a later insert relies on the copy the record already
// holds.
void RemoveObject(const UndoRecord& r) {
    const int32_t kind = ObjectKind(r.kind);
    const int32_t n = UpperBound(kind) - 1;
    ShiftObjectReferences(r.index, -1, kind);
    // Upwards this time, and before the bound shrinks, as the last copy reads the old top element.
    for (int32_t i = r.index; i <= n; ++i) CopyObject(kind, i, i + 1);
    SetUpperBound(kind, n);
}

// The records left from another capacity would sit in the wrong slots.
bool CapacityChanged() { return UndoRingCapacity != 0 && UndoRingCapacity != UndoCapacity(); }

}  // namespace

int32_t UndoCapacity() { return UndoRedoCount == 0 ? DefaultUndoCapacity : std::max(UndoRedoCount, 1); }

UndoRecord& PushUndoRecord() {
    if (CapacityChanged()) EmptyUndoRing();
    const int32_t capacity = UndoCapacity();
    UndoRingCapacity = capacity;
    // Newest falls back to the position, which drops the records that could still be redone.
    UndoNewest = ++UndoPosition;
    if (UndoNewest >= capacity) UndoOldest = UndoNewest - capacity + 1;
    const size_t needed = size_t(std::min(UndoNewest, capacity - 1)) + 1;
    if (UndoRing.size() < needed) UndoRing.resize(needed);
    UndoRecord& r = UndoRing[SlotOf(UndoPosition)];
    // A record of an object keeps only that object; what the slot held
    // before (a whole map, perhaps) goes.
    r = UndoRecord{};
    r.kind = MapTool;
    r.action = UndoChanged;
    return r;
}

UndoRecord& CurrentUndoRecord() { return UndoRing.at(SlotOf(UndoPosition)); }
int32_t CurrentUndoSlot() { return int32_t(SlotOf(UndoPosition)); }

void EmptyUndoRing() {
    UndoRingGlobals::Reset();
    UndoRing.clear();
}

// After a capacity change both tests fail until the next push empties the ring.
bool CanUndo() { return !CapacityChanged() && UndoPosition >= UndoOldest && UndoPosition >= 0; }
bool CanRedo() { return !CapacityChanged() && UndoPosition < UndoNewest; }

void Undo() {
    if (!CanUndo()) return;
    const int32_t slot = int32_t(SlotOf(UndoPosition));
    UndoRecord& r = UndoRing.at(size_t(slot));
    if (r.action == UndoChanged) SwapChanged(r, slot);
    else if (r.action == UndoAdded) RemoveObject(r);
    else InsertObject(r, slot);
    --UndoPosition;
    SetDirty(true);
}

void Redo() {
    if (!CanRedo()) return;
    ++UndoPosition;
    const int32_t slot = int32_t(SlotOf(UndoPosition));
    UndoRecord& r = UndoRing.at(size_t(slot));
    if (r.action == UndoChanged) SwapChanged(r, slot);
    else if (r.action == UndoAdded) InsertObject(r, slot);
    else RemoveObject(r);
    SetDirty(true);
}

}  // namespace tk
