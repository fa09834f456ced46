// The Edit commands on the fixture map: the dialog of the selected object,
// paste with its unique Scripting IDs and its undo, delete and undo of
// actors, lights and fields, the drawing order of fields, and which items
// the menu enables for each tool.

#include "editor/map/edit_commands.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/undo_ring.h"
#include "editor/project/editor_options.h"
#include "editor_map/fixture_map.h"
#include "engine/model/game_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tk {
namespace {

namespace kinds = object_kind;

using EditCommandsTest = FixtureMapTest;

// The door IDs in list order, so that one comparison checks both the names and their places.
std::vector<QString> DoorNames() {
    std::vector<QString> names;
    for (const Door& d : Maps[0].Doors) names.push_back(d.Name);
    return names;
}

// The door copied with the given ID and display text, pasted into a map
// whose doors have the IDs present.
Door PasteDoor(const QString& id, const QString& title, const std::vector<QString>& present) {
    // The clipboard is filled by hand and not by a copy, so the ID can be any text. Nothing is
    // selected, because with a door selected Paste is disabled.
    Maps[0].Doors.clear();
    for (const QString& name : present) {
        Door d;
        d.Name = name;
        Maps[0].Doors.push_back(d);
    }
    MapTool = kinds::Door;
    ObjectClipboard.door = Door{};
    ObjectClipboard.door.Name = id;
    ObjectClipboard.door.Title = title;
    ObjectClipboardFilled[kinds::Door] = true;
    ObjectListIndex = -1;
    PasteObject();
    return Maps[0].Doors.back();
}

// A free ID is kept. A taken one that ends in a number after a space, or is a number, counts up
// until it is free: Door 09 tries 10, finds it taken and becomes Door 11. Otherwise a space and 2
// are added, and a space already at the end is not doubled. An empty ID stays empty even when
// another door has one.
TEST_F(EditCommandsTest, PastedScriptingIdsAreMadeUnique) {
    struct Case {
        const char* id;
        std::vector<QString> present;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"Guard", {"Guard"}, "Guard 2"},
        {"Door 09", {"Door 09", "Door 10"}, "Door 11"},
        {"Door09", {"Door09"}, "Door09 2"},
        {"Room 99", {"Room 99"}, "Room 100"},
        {"Hall ", {"Hall "}, "Hall 2"},
        {"7", {"7", "8"}, "9"},
        {"Free", {"Other"}, "Free"},
        {"", {""}, ""},
    };
    for (const Case& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        const Door pasted = PasteDoor(id, id, c.present);
        EXPECT_EQ(pasted.Name, QString::fromLatin1(c.expected)) << c.id;
        EXPECT_EQ(pasted.Title, pasted.Name) << "the display text equalled the ID and follows it: " << c.id;
    }
    // A display text that differs from the ID was written on its own, so it stays while the ID
    // changes.
    const Door titled = PasteDoor(QStringLiteral("Guard"), QStringLiteral("Side door"), {QStringLiteral("Guard")});
    EXPECT_EQ(titled.Name, QStringLiteral("Guard 2"));
    EXPECT_EQ(titled.Title, QStringLiteral("Side door"));
}

TEST_F(EditCommandsTest, APasteGoesToTheCursorAndUndoTakesItAway) {
    MapTool = kinds::Actor;
    ObjectListIndex = 0;
    CopySelectedObject();
    ObjectListIndex = -1;
    CursorPoint = {320, 288, 32};
    const size_t actors = Maps[0].Actors.size();
    PasteObject();
    ASSERT_EQ(Maps[0].Actors.size(), actors + 1);
    // A copy and not a reference, because Undo below removes the element from the vector.
    const Actor pasted = Maps[0].Actors.back();
    EXPECT_EQ(pasted.Name, QStringLiteral("Guard 3")) << "Guard and Guard 2 are taken";
    EXPECT_EQ(pasted.Title, QStringLiteral("Guard 3"));
    EXPECT_EQ(pasted.X, 320.0f);
    EXPECT_EQ(pasted.Y, 288.0f);
    EXPECT_EQ(pasted.Z, 32.0f);
    EXPECT_TRUE(MapDirty);
    Undo();
    EXPECT_EQ(Maps[0].Actors.size(), actors);
    Redo();
    ASSERT_EQ(Maps[0].Actors.size(), actors + 1);
    // Redo has to bring back the same ID at the same index, not work out a new one.
    EXPECT_EQ(Maps[0].Actors[actors].Name, QStringLiteral("Guard 3"));
}

TEST_F(EditCommandsTest, APastedZoneLiesFlatOverTheDragBoxAndAPickUpKeepsItself) {
    MapTool = kinds::Zone;
    ObjectListIndex = 0;
    CopySelectedObject();
    ObjectListIndex = -1;
    // All six edges are set, so the result shows which pair the view drops: Floor and Ceiling from
    // above, Top and Bottom from the side.
    DragBox = CollisionBox{32, 64, 96, 128, 16, 48};
    PasteObject();
    // This reference is read before the next paste only, since that paste can grow the vector and
    // move its elements.
    const Zone& zone = Maps[0].Zones.back();
    EXPECT_EQ(zone.Name, QStringLiteral("Entrance 2"));
    EXPECT_EQ((std::array{zone.Left, zone.Top, zone.Right, zone.Bottom, zone.Floor, zone.Ceiling}),
              (std::array{32, 64, 96, 128, 0, 0}));
    SideView = true;
    PasteObject();
    const Zone& side = Maps[0].Zones.back();
    EXPECT_EQ((std::array{side.Left, side.Top, side.Right, side.Bottom, side.Floor, side.Ceiling}),
              (std::array{32, 0, 96, 0, 16, 48}));
    EXPECT_EQ(side.Name, QStringLiteral("Entrance 3"));

    // A pick-up takes its place from CursorPoint, not from DragBox, and the rest of its data, such
    // as Money, comes from the copied one.
    MapTool = kinds::PickUp;
    ObjectListIndex = 0;
    CopySelectedObject();
    ObjectListIndex = -1;
    CursorPoint = {48, 48, 0};
    PasteObject();
    ASSERT_EQ(Maps[0].PickUps.size(), 2u);
    EXPECT_EQ(Maps[0].PickUps[1].Money, Maps[0].PickUps[0].Money);
    EXPECT_EQ(Maps[0].PickUps[1].X, 48.0f);
}

// The actor returns to index 1 and is not appended; Lamp 009, which had moved down to 1, goes back
// to 2. Anything that refers to actors by index depends on this.
TEST_F(EditCommandsTest, UndoingADeletedActorPutsItBackAtItsIndex) {
    MapTool = kinds::Actor;
    ObjectListIndex = 1;
    DeleteSelectedObject();
    ASSERT_EQ(Maps[0].Actors.size(), 2u);
    EXPECT_EQ(Maps[0].Actors[1].Name, QStringLiteral("Lamp 009"));
    Undo();
    ASSERT_EQ(Maps[0].Actors.size(), 3u);
    EXPECT_EQ(Maps[0].Actors[1].Name, QStringLiteral("Guard 2"));
    EXPECT_EQ(Maps[0].Actors[2].Name, QStringLiteral("Lamp 009"));
    Redo();
    EXPECT_EQ(Maps[0].Actors.size(), 2u);
}

// Cells refer to lights by number, so deleting index 1 lowers each later number by one, and Undo
// has to raise them again.
TEST_F(EditCommandsTest, UndoingADeletedLightRenumbersTheLaterLightsBack) {
    MapTool = kinds::Light;
    const std::array<int32_t, 4> before = Maps[0].CellLights[FixtureLightCell];
    ObjectListIndex = 1;
    DeleteSelectedObject();
    const std::array<int32_t, 4> deleted = Maps[0].CellLights[FixtureLightCell];
    EXPECT_EQ(std::count(deleted.begin(), deleted.end(), 3), 1) << "light 4 is light 3 now";
    Undo();
    const std::array<int32_t, 4> after = Maps[0].CellLights[FixtureLightCell];
    // Compares how often each later number occurs and not the slots, so the order within the cell
    // is left open.
    for (int32_t later : {2, 4})
        EXPECT_EQ(std::count(after.begin(), after.end(), later), std::count(before.begin(), before.end(), later))
            << later;
    EXPECT_EQ(Maps[0].Lights[1].Name, QStringLiteral("Light 1"));
}

// An interface of six fields: 1 and 3 children of 2, 5 a child of 4; the
// selector on 2 and cancel on 5.
void BuildFields() {
    // The children stand on both sides of field 2 in the list, so that a delete or a move has to
    // renumber parents both before and after it. A field without a parent has -1.
    GameMap& map = Maps[0];
    map.IsInterface = true;
    map.Fields.assign(6, InterfaceField{});
    for (size_t i = 0; i < map.Fields.size(); ++i) map.Fields[i].Name = QStringLiteral("F%1").arg(i);
    map.Fields[1].Associated = 2;
    map.Fields[3].Associated = 2;
    map.Fields[5].Associated = 4;
    map.SelectorField = 2;
    map.CancelField = 5;
    MapTool = kinds::Field;
}

// The parent index of each field in list order, with -1 for a top-level field.
std::vector<int32_t> Parents() {
    std::vector<int32_t> parents;
    for (const InterfaceField& f : Maps[0].Fields) parents.push_back(f.Associated);
    return parents;
}

TEST_F(EditCommandsTest, DeletingABlockingBoxRecordsTheWholeList) {
    MapTool = kinds::Blocking;
    // Copied before the delete, which changes the list itself; the copy is what Undo must give
    // back in full.
    const std::vector<BlockingBox> boxes = Maps[0].BlockingBoxes;
    ObjectListIndex = 0;
    DeleteSelectedObject();
    ASSERT_EQ(Maps[0].BlockingBoxes.size(), 1u);
    EXPECT_EQ(Maps[0].BlockingBoxes[0], boxes[1]);
    EXPECT_EQ(CurrentUndoRecord().action, UndoChanged);
    Undo();
    EXPECT_EQ(Maps[0].BlockingBoxes, boxes);
}

// Removing 2 closes the gap: 3, 4 and 5 become 2, 3 and 4. References to the removed field turn
// into -1, the selector among them, and references past it drop by one, so cancel goes from 5 to
// 4.
TEST_F(EditCommandsTest, DeletingAFieldFreesItsChildrenAndUndoRestoresTheList) {
    BuildFields();
    ObjectListIndex = 2;
    DeleteSelectedObject();
    EXPECT_EQ(Parents(), (std::vector<int32_t>{-1, -1, -1, -1, 3})) << "the children of 2 are top-level; 4 is 3 now";
    EXPECT_EQ(Maps[0].SelectorField, -1);
    EXPECT_EQ(Maps[0].CancelField, 4);
    Undo();
    EXPECT_EQ(Parents(), (std::vector<int32_t>{-1, 2, -1, 2, -1, 4}));
    ASSERT_EQ(Maps[0].Fields.size(), 6u);
    EXPECT_EQ(Maps[0].Fields[2].Name, QStringLiteral("F2"));
}

// The front is the end of the list. F2 goes to 5 and the fields after it move down one, so F1 and
// F3 now have parent 5, and F5 has parent 3, where F4 is.
TEST_F(EditCommandsTest, MovingAFieldChangesTheDrawingOrder) {
    BuildFields();
    ObjectListIndex = 2;
    MoveSelectedField(FieldMove::ToFront);
    EXPECT_EQ(Maps[0].Fields[5].Name, QStringLiteral("F2"));
    EXPECT_EQ(Maps[0].Fields[2].Name, QStringLiteral("F3"));
    EXPECT_EQ(Parents(), (std::vector<int32_t>{-1, 5, 5, -1, 3, -1}));
    EXPECT_EQ(Maps[0].SelectorField, 5);
    EXPECT_EQ(Maps[0].CancelField, 4);
    Undo();
    EXPECT_EQ(Parents(), (std::vector<int32_t>{-1, 2, -1, 2, -1, 4}));
    ObjectListIndex = 3;
    // F3 goes to 0 and F0 to F2 move up one, so both children of F2 now have parent 3. F4 and F5
    // lie past the move and keep their indices.
    MoveSelectedField(FieldMove::ToBack);
    EXPECT_EQ(Maps[0].Fields[0].Name, QStringLiteral("F3"));
    EXPECT_EQ(Parents(), (std::vector<int32_t>{3, -1, 3, -1, -1, 4}));
}

// The first two actions move toward the front and the last two toward the back. The last field can
// only go back and the first can only go forward, while the submenu itself stays enabled for both.
TEST_F(EditCommandsTest, TheFirstAndLastFieldsMoveOnlyOneWay) {
    BuildFields();
    ObjectListIndex = 5;
    EditMenuState s = EditMenuStates();
    EXPECT_TRUE(s.move);
    EXPECT_EQ(s.moveActions, (std::array{false, false, true, true}));
    MoveSelectedField(FieldMove::Forward);
    EXPECT_EQ(Maps[0].Fields[5].Name, QStringLiteral("F5")) << "a disabled step does nothing";
    // The refused step must not leave an undo record either.
    EXPECT_FALSE(CanUndo());
    ObjectListIndex = 0;
    EXPECT_EQ(EditMenuStates().moveActions, (std::array{true, true, false, false}));
    MapTool = kinds::Door;
    EXPECT_FALSE(EditMenuStates().move);
}

// The parent is an index into the list, which could mean another field by the time the copy is
// pasted. The clipboard therefore holds -1.
TEST_F(EditCommandsTest, ACopiedFieldHasNoParent) {
    BuildFields();
    ObjectListIndex = 1;
    CopySelectedObject();
    EXPECT_EQ(ObjectClipboard.field.Associated, -1);
    EXPECT_EQ(Maps[0].Fields[1].Associated, 2) << "the field itself keeps its parent";
}

TEST_F(EditCommandsTest, MenuStatesFollowTheToolAndTheSelection) {
    // Speaker is left out on purpose, to show a tool whose paste is disabled because its clipboard
    // is empty.
    for (int32_t kind : {kinds::Actor, kinds::Door, kinds::Light, kinds::Zone, kinds::Field}) ObjectClipboardFilled[size_t(kind)] = true;
    // One column serves both cut and copy, as the two are enabled together. For doors, paste needs
    // an empty selection; a blocking box can only be removed.
    struct Case {
        int32_t tool;
        int32_t selected;
        bool edit, copy, remove, paste;
    };
    const std::vector<Case> cases{
        {kinds::Door, 0, true, true, true, false},
        {kinds::Door, -1, false, false, false, true},
        {kinds::Speaker, -1, false, false, false, false},  // nothing copied
        {kinds::Blocking, 0, false, false, true, false},
        {kinds::Blocking, -1, false, false, false, false},
        {kinds::ActorRoute, 0, false, false, false, true},  // the route tool pastes actors
        {2, 0, false, false, false, false},                 // stale entries of another tool
        {3, 0, false, false, false, false},
        {3, -1, false, false, false, false},
        {14, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        MapTool = c.tool;
        ObjectListIndex = c.selected;
        const EditMenuState s = EditMenuStates();
        EXPECT_EQ(s.edit, c.edit) << c.tool << " " << c.selected;
        EXPECT_EQ(s.cut, c.copy) << c.tool << " " << c.selected;
        EXPECT_EQ(s.copy, c.copy) << c.tool << " " << c.selected;
        EXPECT_EQ(s.remove, c.remove) << c.tool << " " << c.selected;
        EXPECT_EQ(s.paste, c.paste) << c.tool << " " << c.selected;
    }
    // Stale entries reach nothing: no change, no record, no error.
    MapTool = 3;
    ObjectListIndex = 0;
    const size_t doors = Maps[0].Doors.size();
    EXPECT_EQ(RaisedText([] {
                  EditSelectedObject();
                  CopySelectedObject();
                  DeleteSelectedObject();
                  PasteObject();
              }),
              QStringLiteral("(none)"));
    EXPECT_EQ(Maps[0].Doors.size(), doors);
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(EditMenuStates().undo);
}

TEST_F(EditCommandsTest, AnAcceptedDialogChangesTheObjectAndACancelledOneNothing) {
    MapTool = kinds::Door;
    ObjectListIndex = 1;
    bool accept = false;
    int32_t shownKind = 0;
    // The title is written before the answer is given, so a cancelled dialog leaves a changed
    // CurrentObject. The door in the map must be untouched all the same, which shows that the
    // dialog works on a copy.
    MapPanel.showObjectDialog = [&](int32_t kind) {
        shownKind = kind;
        EXPECT_EQ(EditedObjectIndex, 1);
        EXPECT_FALSE(PlacingNewObject);
        EXPECT_EQ(CurrentObject.door.Name, QStringLiteral("Door 2")) << "the dialog starts from the object";
        CurrentObject.door.Title = QStringLiteral("Back Door");
        return accept;
    };
    EditSelectedObject();
    EXPECT_EQ(shownKind, kinds::Door);
    EXPECT_FALSE(DialogAccepted);
    EXPECT_EQ(Maps[0].Doors[1].Title, QString());
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(MapDirty);

    // The callback holds accept by reference, so the same dialog now answers OK.
    accept = true;
    EditSelectedObject();
    EXPECT_TRUE(DialogAccepted);
    EXPECT_EQ(Maps[0].Doors[1].Title, QStringLiteral("Back Door"));
    EXPECT_TRUE(MapDirty);
    EXPECT_TRUE(EditMenuStates().undo);
    Undo();
    EXPECT_EQ(Maps[0].Doors[1].Title, QString());
    EXPECT_EQ(DoorNames(), (std::vector<QString>{QStringLiteral("Door"), QStringLiteral("Door 2"), QStringLiteral("Gate")}));
    EXPECT_TRUE(EditMenuStates().redo);
}

// Zero or a negative option still leaves room for one record.
TEST_F(EditCommandsTest, TheUndoCapacityIsAtLeastOneAndAChangeEmptiesTheRing) {
    EXPECT_EQ(UndoCapacity(), 20) << "before the options are read";
    UndoRedoCount = -4;
    EXPECT_EQ(UndoCapacity(), 1);
    UndoRedoCount = 1;
    MapTool = kinds::Door;
    MapPanel.showObjectDialog = [](int32_t) {
        CurrentObject.door.Title += QLatin1Char('!');
        return true;
    };
    // The index is set each time because an accepted edit clears the selection.
    const auto editDoor0 = [] {
        ObjectListIndex = 0;
        EditSelectedObject();
        EXPECT_EQ(ObjectListIndex, -1) << "the refilled list selects nothing";
    };
    editDoor0();
    editDoor0();
    EXPECT_EQ(Maps[0].Doors[0].Title, QStringLiteral("Front Door!!"));
    // The second edit took the place of the first in a ring of one. Undo therefore goes back a
    // single step, to one exclamation mark, and no further.
    ASSERT_EQ(UndoRing.size(), 1u);
    Undo();
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(Maps[0].Doors[0].Title, QStringLiteral("Front Door!"));
    Redo();
    EXPECT_EQ(Maps[0].Doors[0].Title, QStringLiteral("Front Door!!"));

    // The redone record would be undoable, but after the capacity changes its position no longer
    // counts. The next edit empties the ring and is stored at 0.
    UndoRedoCount = 5;
    EXPECT_FALSE(CanUndo()) << "records numbered for another capacity";
    editDoor0();
    EXPECT_EQ(UndoPosition, 0) << "the ring started again";
    EXPECT_EQ(UndoRing.size(), 1u);
}

}  // namespace
}  // namespace tk
