/*
 * Handles the mouse for the zone and blocking-box tools, through three handlers that
 * InstallBoxTools puts into DragTools. Hovering sets the shared DragBox and selects what lies
 * under it; the release handler expects DragBox to hold the dragged box already. A left release
 * edits or adds a zone through the dialog, or adds a blocking box directly, and a right release
 * selects an entry and opens the menu. A zone is worked on in CurrentObject and reaches the map
 * only when the dialog was accepted. Changes to the map come with an undo record and set the dirty
 * flag.
 */
#include "editor/map/box_tools.h"

#include "editor/map/map_file_commands.h"
#include "editor/map/map_mouse_tools.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_references.h"
#include "editor/map/panel_support.h"
#include "editor/map/tool_cursor.h"
#include "editor/map/undo_ring.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "engine/formats/trigger_list.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/value_ops.h"
#include "engine/world/collision_grid.h"

#include <calvix/calvix.h>

#include <QString>

#include <vector>

namespace tk {

namespace {

namespace kinds = object_kind;
namespace place = object_place;
namespace area = object_area;

constexpr int32_t ClickCell = 16;

GameMap& EditedMap() { return Maps[EditedMapSlot]; }

bool ZoneTool() { return MapTool == kinds::Zone; }

// Searches from the highest index down, so among several matching boxes the one added last wins.
// The index refers to Zones or BlockingBoxes depending on the flag, and is -1 when nothing
// matches.
template <typename Test>
int32_t LastBox(bool zones, Test test) {
    const GameMap& map = EditedMap();
    if (zones) {
        for (int32_t i = int32_t(map.Zones.size()) - 1; i >= 0; --i)
            if (test(ZoneBox(map.Zones[size_t(i)]))) return i;
    } else {
        for (int32_t i = int32_t(map.BlockingBoxes.size()) - 1; i >= 0; --i)
            if (test(map.BlockingBoxes[size_t(i)])) return i;
    }
    return -1;
}

void ShowListSelection() {
    if (MapPanel.showListSelection) MapPanel.showListSelection();
}

// The list entry of the box: the one equal to the drag, else the last that
// overlaps it (equalFirst clear: only the overlap), shown without the
// list's click.
void SelectBox(bool equalFirst) {
    SuppressListClick = true;
    // Drops the old selection first: with equalFirst clear, a leftover index would keep the
    // overlap search below from running.
    ObjectListIndex = -1;
    const bool zones = ZoneTool();
    if (equalFirst) ObjectListIndex = BoxEqualToDrag(zones);
    if (ObjectListIndex < 0) ObjectListIndex = BoxOverlappingDrag(zones);
    ShowListSelection();
    SuppressListClick = false;
}

void BoxHover() {
    // Both corners are the hover position, which gives the box of a drag that has not moved.
    DragBox = MakeDragBox({HoverPosition.x, HoverPosition.y, HoverPosition.z},
                          {HoverPosition.x, HoverPosition.y, HoverPosition.z});
    SelectBox(false);
    // Only zones have a caption to show as a tool tip.
    if (!ZoneTool()) return;
    if (ObjectListIndex >= 0) {
        if (MapPanel.showToolTip)
            MapPanel.showToolTip(ValueText(TransferMapObject(place::Value, -1, area::None, {}, EditedMapSlot,
                                                             ObjectListIndex, area::Caption, kinds::Zone)));
    } else if (MapPanel.hideToolTip) {
        MapPanel.hideToolTip();
    }
}

bool BoxPreview() {
    if (DragActive == 0) return false;
    const CollisionBox b = MakeDragBox({PressPosition.x, PressPosition.y, PressPosition.z},
                                       {HoverPosition.x, HoverPosition.y, HoverPosition.z});
    // The side view shows height in place of depth: a box from x 32 to 96 and z 0 to 48 reads
    // 64x48 there, whatever its y extent.
    const int32_t across = SideView ? b.z2 - b.z1 : b.y2 - b.y1;
    if (MapPanel.setLocationText)
        MapPanel.setLocationText(QString::number(b.x2 - b.x1) + u'x' + QString::number(across));
    SetToolCursor({float(b.x1), float(b.y1), float(b.z1)}, b.x2 - b.x1, b.y2 - b.y1, b.z2 - b.z1);
    return true;
}

Zone& CurrentZone() { return CurrentObject.zone; }

void SetCurrentBox() {
    const CollisionBox b = ZoneBoxAtCursor(DragBox);
    Zone& z = CurrentZone();
    z.Left = b.x1, z.Top = b.y1, z.Right = b.x2, z.Bottom = b.y2, z.Floor = b.z1, z.Ceiling = b.z2;
}

// Overwrites the whole current object, so the box, name and triggers of a new zone have to be set
// after this call.
void StartFromDefault() {
    TransferMapObject(place::Current, -1, area::Whole, {}, place::Default, -1, area::Whole, kinds::Zone);
}

// The dialog reads one pass flag per actor template: a zone from before a
// template was added gets blocked entries for the new ones.
void PadTemplatePasses() {
    std::vector<uint8_t>& passes = CurrentZone().TemplatePasses;
    if (passes.size() < ActorTemplates.size()) passes.resize(ActorTemplates.size(), 0);
}

bool ShowZoneDialog() {
    PadTemplatePasses();
    // Without an installed dialog the answer is false, which callers treat like a cancelled
    // dialog.
    DialogAccepted = MapPanel.showObjectDialog && MapPanel.showObjectDialog(kinds::Zone);
    return DialogAccepted;
}

// The zone the release opens: the one with the dragged box, else for a
// one-cell click the topmost one under it; -1 none.
int32_t ZoneToOpen() {
    const int32_t equal = BoxEqualToDrag(true);
    if (equal >= 0) return equal;
    // Both sides must be exactly one cell. A drag of 16 x 32 that equals no zone gives -1 even on
    // top of an existing zone, and so starts a new one.
    const bool click = DragBox.x2 - DragBox.x1 == ClickCell && DragBox.y2 - DragBox.y1 == ClickCell;
    return click ? BoxOverlappingDrag(true) : -1;
}

// The dialog works on a copy in the current object, so cancelling leaves the map and the undo ring
// as they were.
void EditZone(int32_t i) {
    EditedObjectIndex = i;
    TransferMapObject(place::Current, -1, area::Whole, {}, EditedMapSlot, i, area::Whole, kinds::Zone);
    PlacingNewObject = false;
    if (!ShowZoneDialog()) return;
    UndoRecord& r = PushUndoRecord();
    r.kind = kinds::Zone;
    r.action = UndoChanged;
    r.index = i;
    // Has to come before the write to the map below: the undo record keeps the zone as it was
    // before the edit.
    TransferMapObject(place::UndoRing, CurrentUndoSlot(), area::Whole, {}, EditedMapSlot, i, area::Whole,
                      kinds::Zone);
    TransferMapObject(EditedMapSlot, i, area::Whole, {}, place::Current, -1, area::Whole, kinds::Zone);
    SetDirty(true);
}

int32_t TemplateIndex(const char* name) {
    const ScriptValue found = ResolveActorTemplateId(QString::fromLatin1(name), false);
    return ValueToLong(found.Value);
}

// The triggers a new zone starts with: touched by a character or a vehicle
// (each entering and leaving) when the project has both templates, else by
// any actor.
void AddDefaultTriggers() {
    const bool both = TemplateIndex("Character") >= 0 && TemplateIndex("Vehicle") >= 0;
    const std::vector<QString> templates =
        both ? std::vector<QString>{QStringLiteral("\"Character\""), QStringLiteral("\"Vehicle\"")}
             : std::vector<QString>{QString()};
    std::vector<EventTrigger>& triggers = CurrentZone().Triggers;
    for (const QString& name : templates)
        for (const char* touched : {"1", "0"})
            StoreTrigger(triggers, DefaultScript, BuiltInSymbols.TriggerZoneTouchedActor, true,
                         {Variant(name), Variant(touched)});
}

void NewZone() {
    StartFromDefault();
    AddDefaultTriggers();
    TransferMapObject(place::Current, -1, area::Name, Variant(QStringLiteral("0")), place::Value, -1, area::None,
                      kinds::Zone);
    TransferMapObject(place::Current, -1, area::Name, {}, place::UniqueName, -1, area::None, kinds::Zone);
    // Taken after the unique name is in place, so that title and name start out the same.
    CurrentZone().Title = CurrentZone().Name;
    SetCurrentBox();
    PlacingNewObject = !StaticObjectNames;
    if (!ShowZoneDialog()) return;
    // The new zone goes behind the last one: with zones 0 to 4, n is 5. The next transfer makes n
    // the upper bound, before the record is written at that index.
    const int32_t n = ObjectUpperBound(kinds::Zone) + 1;
    TransferMapObject(EditedMapSlot, -1, area::None, Variant(n), place::Value, -1, area::None, kinds::Zone);
    TransferMapObject(EditedMapSlot, n, area::Whole, {}, place::Current, -1, area::Whole, kinds::Zone);
    // Unlike in EditZone, there is no earlier state to keep, so the record holds the added zone
    // itself and may be filled after the map has changed.
    UndoRecord& r = PushUndoRecord();
    r.kind = kinds::Zone;
    r.action = UndoAdded;
    r.index = n;
    TransferMapObject(place::UndoRing, CurrentUndoSlot(), area::Whole, {}, place::Current, -1, area::Whole,
                      kinds::Zone);
    SetDirty(true);
}

void ZoneRelease() {
    DialogAccepted = false;
    StartFromDefault();
    SetCurrentBox();
    // Stays -1 while a new zone is made; EditZone puts the index of the opened zone here.
    EditedObjectIndex = -1;
    const int32_t i = ZoneToOpen();
    if (i >= 0) EditZone(i);
    else NewZone();
}

void BlockingRelease() {
    EditedObjectIndex = BoxEqualToDrag(false);
    // An identical box is not added twice.
    if (EditedObjectIndex >= 0) return;
    std::vector<BlockingBox>& boxes = EditedMap().BlockingBoxes;
    UndoRecord& r = PushUndoRecord();
    r.kind = kinds::Blocking;
    r.action = UndoChanged;
    // The record takes the complete list, not one box, and must copy it before push_back changes
    // it.
    r.map.BlockingBoxes = boxes;
    boxes.push_back(ZoneBoxAtCursor(DragBox));
    SetDirty(true);
}

void ContextMenu() {
    // The flag is up just while popUpEditMenu runs, so code called from there can tell the context
    // menu from the menu bar.
    ContextMenuOpen = true;
    if (MapPanel.popUpEditMenu) MapPanel.popUpEditMenu();
    ContextMenuOpen = false;
}

bool BoxRelease(int32_t button) {
    if (button == LeftMouseButton) {
        if (ZoneTool()) ZoneRelease();
        else BlockingRelease();
    } else if (button == RightMouseButton) {
        if (ZoneTool()) StartFromDefault();
        // A box equal to the drag is preferred to one that merely overlaps it, so the menu can
        // reach a box that lies beneath another.
        SelectBox(true);
        ContextMenu();
    }
    // True for every button, including those that do nothing here.
    return true;
}

}  // namespace

int32_t BoxEqualToDrag(bool zones) {
    return LastBox(zones, [](const CollisionBox& box) { return DragBoxEquals(box, DragBox); });
}

int32_t BoxOverlappingDrag(bool zones) {
    return LastBox(zones, [](const CollisionBox& box) { return calvix::IntersectRectRect(box, 0, DragBox, 0) != 0; });
}

void InstallBoxTools() {
    DragTools.boxPreview = BoxPreview;
    DragTools.boxHover = BoxHover;
    DragTools.boxRelease = BoxRelease;
}

}  // namespace tk
