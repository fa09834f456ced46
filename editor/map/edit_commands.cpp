/*
 * Carries out the Edit menu on the object selected in the object list, whose kind follows from
 * MapTool. EditMenuStates works out what is possible, and copy, delete, paste and move ask it
 * again before acting, so a menu item that no longer applies does nothing. Whole objects travel
 * through TransferMapObject between the edited map, the dialog's record, the clipboard and the
 * undo ring. Editing, deleting or moving a field saves the whole field list for undo, since links
 * between fields may change with it; other object kinds save one object and its index.
 */
#include "editor/map/edit_commands.h"

#include "editor/map/map_file_commands.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/panel_support.h"
#include "editor/map/object_references.h"
#include "editor/map/undo_ring.h"
#include "engine/base/variant.h"
#include "engine/script/value_ops.h"

#include <algorithm>

namespace tk {

namespace {

namespace kinds = object_kind;
namespace place = object_place;
namespace area = object_area;

GameMap& EditedMap() { return Maps[EditedMapSlot]; }

// The tools whose kind the object list holds: for the others (tiles, map
// dimensions, the test tool) the list keeps another tool's entries.
bool ListsOwnKind(int32_t tool) { return IsObjectTool(tool) || tool == kinds::Zone || tool == kinds::Blocking; }

// The tools that paste: fields and the object kinds, the routes as actors.
bool Pastes(int32_t tool) { return tool == kinds::Field || (tool >= kinds::Actor && tool <= kinds::Speaker) || tool == kinds::Zone; }

bool EntrySelected() { return ListsOwnKind(MapTool) && ObjectListIndex >= 0; }

// The bound is the last valid index, not a count: deleting the only object passes -1.
void SetUpperBound(int32_t kind, int32_t upper) {
    TransferMapObject(EditedMapSlot, -1, area::None, Variant(upper), place::Value, -1, area::None, kind);
}

// Object index of the map into the current undo record, whole.
void SaveObject(int32_t kind, int32_t index) {
    TransferMapObject(place::UndoRing, CurrentUndoSlot(), area::Whole, {}, EditedMapSlot, index, area::Whole, kind);
}

// Callers count up from area::X, by 0 to 2 for a point and 0 to 5 for the two corners of a zone,
// so those area values must stay consecutive.
void SetCoordinate(int32_t kind, int32_t index, int32_t coordinate, int32_t value) {
    TransferMapObject(EditedMapSlot, index, coordinate, Variant(float(value)), place::Value, -1, area::None, kind);
}

QString Text(int32_t kind, int32_t index, int32_t which) {
    return ValueText(TransferMapObject(place::Value, -1, area::None, {}, EditedMapSlot, index, which, kind));
}

// The drag box laid flat across the view: no depth range, in side view no
// y range.
}  // namespace

bool IsObjectTool(int32_t tool) {
    switch (tool) {
        case kinds::Field:
        case kinds::Actor:
        case kinds::SpawnPoint:
        case kinds::Door:
        case kinds::PickUp:
        case kinds::Light:
        case kinds::Speaker: return true;
        default: return false;
    }
}

EditMenuState EditMenuStates() {
    EditMenuState s;
    if (EntrySelected()) {
        // Blocking boxes have neither a dialog nor a clipboard here, so delete is their one
        // enabled item besides undo and redo.
        s.edit = s.cut = s.copy = MapTool != kinds::Blocking;
        s.remove = true;
        if (MapTool == kinds::Field) {
            const int32_t last = int32_t(EditedMap().Fields.size()) - 1;
            s.move = true;
            // The order is that of FieldMove, because MoveSelectedField indexes this array with
            // the step. With four fields last is 3: index 3 allows the two backward steps, index 0
            // the two forward ones.
            s.moveActions = {ObjectListIndex < last, ObjectListIndex < last, ObjectListIndex >= 1, ObjectListIndex >= 1};
        }
    } else if (Pastes(MapTool)) {
        // Reached just when nothing is selected, so a selected entry disables paste. The flag is
        // looked up by the resolved kind, the same index CopySelectedObject sets.
        s.paste = ObjectClipboardFilled[size_t(ResolveObjectKind(MapTool))];
    }
    s.undo = CanUndo();
    s.redo = CanRedo();
    return s;
}

void EditSelectedObject() {
    if (!EntrySelected() || MapTool == kinds::Blocking) return;
    const int32_t kind = ResolveObjectKind(MapTool);
    const int32_t i = ObjectListIndex;
    DialogAccepted = false;
    EditedObjectIndex = i;
    // The dialog works on place::Current, so a cancelled dialog leaves both the map and the undo
    // ring as they were.
    TransferMapObject(place::Current, -1, area::Whole, {}, EditedMapSlot, i, area::Whole, kind);
    PlacingNewObject = false;
    // With no showObjectDialog handler installed this yields false, which counts as cancelled.
    DialogAccepted = MapPanel.showObjectDialog && MapPanel.showObjectDialog(kind);
    if (!DialogAccepted) return;
    UndoRecord& r = PushUndoRecord();
    if (kind == kinds::Field) {
        r.map.Fields = EditedMap().Fields;
    } else {
        r.index = i;
        // Has to follow PushUndoRecord, as it writes to the current undo slot, and has to precede
        // the transfer below that overwrites the object.
        SaveObject(kind, i);
    }
    ShiftObjectReferences(i, 0, kind);
    TransferMapObject(EditedMapSlot, i, area::Whole, {}, place::Current, -1, area::Whole, kind);
    RefreshMapObject(kind, i);
    SetDirty(true);
}

void CopySelectedObject() {
    if (!EditMenuStates().copy) return;
    const int32_t kind = ResolveObjectKind(MapTool);
    TransferMapObject(place::Clipboard, -1, area::Whole, {}, EditedMapSlot, ObjectListIndex, area::Whole, kind);
    ObjectClipboardFilled[size_t(kind)] = true;
    // A pasted field has no parent.
    if (kind == kinds::Field) ObjectClipboard.field.Associated = -1;
}

void DeleteSelectedObject() {
    if (!EditMenuStates().remove) return;
    const int32_t kind = ResolveObjectKind(MapTool);
    const int32_t i = ObjectListIndex;
    GameMap& map = EditedMap();
    UndoRecord& r = PushUndoRecord();
    if (kind == kinds::Field) {
        r.map.Fields = map.Fields;
        // The list is saved first; after this call the links to field i are gone, and undo could
        // not bring them back.
        MoveFieldLinks(map, i, -1);
    } else if (kind == kinds::Blocking) {
        r.map.BlockingBoxes = map.BlockingBoxes;
    } else {
        r.action = UndoDeleted;
        r.index = i;
        SaveObject(kind, i);
    }
    ShiftObjectReferences(i, -1, kind);
    const int32_t n = ObjectUpperBound(kind);
    // Closes the gap by copying each later object down one place. With n = 4 and i = 1, objects 2,
    // 3 and 4 land in 1, 2 and 3, and the bound then drops to 3. Deleting the last object copies
    // nothing.
    for (int32_t j = i; j < n; ++j)
        TransferMapObject(EditedMapSlot, j, area::Whole, {}, EditedMapSlot, j + 1, area::Whole, kind);
    SetUpperBound(kind, n - 1);
    SetDirty(true);
}

void PasteObject() {
    if (!EditMenuStates().paste) return;
    const int32_t kind = ResolveObjectKind(MapTool);
    const int32_t n = ObjectUpperBound(kind) + 1;
    // The list grows first so that index n exists when the clipboard's object is written to it.
    SetUpperBound(kind, n);
    TransferMapObject(EditedMapSlot, n, area::Whole, {}, place::Clipboard, -1, area::Whole, kind);
    if (kind == kinds::Zone) {
        const CollisionBox box = ZoneBoxAtCursor(DragBox);
        const std::array<int32_t, 6> corners{box.x1, box.y1, box.z1, box.x2, box.y2, box.z2};
        for (int32_t c = 0; c < 6; ++c) SetCoordinate(kind, n, area::X + c, corners[size_t(c)]);
    } else {
        for (int32_t c = 0; c < 3; ++c) SetCoordinate(kind, n, area::X + c, CursorPoint[size_t(c)]);
    }
    if (kind != kinds::PickUp) {
        // Compared before the name is replaced. If Name and Alias were both "Lamp", the alias
        // follows the new unique name; an alias that differed is kept as copied.
        const bool same = Text(kind, n, area::Name) == Text(kind, n, area::Alias);
        TransferMapObject(EditedMapSlot, n, area::Name, {}, place::UniqueName, -1, area::None, kind);
        if (same)
            TransferMapObject(EditedMapSlot, n, area::Alias, Variant(Text(kind, n, area::Name)), place::Value, -1,
                              area::None, kind);
    }
    UndoRecord& r = PushUndoRecord();
    r.action = UndoAdded;
    r.index = n;
    SaveObject(kind, n);
    // The route tool pastes an actor, and its route panel starts afresh.
    RefreshMapObject(MapTool, n);
    SetDirty(true);
}

void MoveSelectedField(FieldMove step) {
    const EditMenuState s = EditMenuStates();
    if (!s.move || !s.moveActions[size_t(step)]) return;
    GameMap& map = EditedMap();
    const int32_t from = ObjectListIndex;
    int32_t to = 0;
    switch (step) {
        case FieldMove::ToFront: to = int32_t(map.Fields.size()) - 1; break;
        case FieldMove::Forward: to = from + 1; break;
        case FieldMove::Backward: to = from - 1; break;
        case FieldMove::ToBack: to = 0; break;
    }
    UndoRecord& r = PushUndoRecord();
    r.map.Fields = map.Fields;
    MoveFieldLinks(map, from, to);
    // The field's own record moves with its links already renumbered.
    const auto first = map.Fields.begin();
    // Rotating keeps the other fields in order. For A B C D, moving 0 to 2 gives B C A D, and
    // moving 3 to 1 gives A D B C.
    if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
    else std::rotate(first + to, first + from, first + from + 1);
    SetDirty(true);
}

}  // namespace tk
