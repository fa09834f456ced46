#pragma once

// The main window's Edit menu on the map panel: the property dialog of the
// object selected in the object list, copy, delete and paste through the
// object clipboard, the drawing order of interface fields, and which items
// the menu enables. Every change is recorded in the undo ring first.

#include "engine/model/game_map.h"

#include <array>
#include <cstdint>

namespace tk {

// The Edit menu's items the panel enables (the main window applies them).
struct EditMenuState {
    bool edit = false;
    bool undo = false;
    bool redo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool remove = false;  // "&Delete"
    bool move = false;
    // "to Front", "Forward", "Backward", "to Back".
    std::array<bool, 4> moveActions{};
};

// The drawing-order steps of Edit > Move.
enum class FieldMove : int32_t { ToFront = 0, Forward = 1, Backward = 2, ToBack = 3 };

// The tools that place and open single objects with the mouse: fields,
// actors, spawn points, doors, pick-ups, lights and speakers.
bool IsObjectTool(int32_t tool);

// The states for MapTool and the object list's selection (ObjectListIndex).
// Entries left in the list from another tool (the list is not refilled for
// the tile, dimension and test tools) select nothing.
EditMenuState EditMenuStates();

// The selected object's property dialog; when it is accepted the object
// takes the dialog's record, the old one recorded for undo.
void EditSelectedObject();
// The selected object into the clipboard of its kind (a field without its
// parent).
void CopySelectedObject();
// The selected object deleted; for fields the links to it cleared and the
// later ones renumbered.
void DeleteSelectedObject();
// The clipboard's object of MapTool's kind appended at CursorPoint (a zone
// over the drag box), with a Scripting ID no other object of the kind has.
void PasteObject();
// The selected field moved in the drawing order.
void MoveSelectedField(FieldMove step);

}  // namespace tk
