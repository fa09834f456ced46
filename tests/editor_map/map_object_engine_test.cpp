// The map-object engine on the fixture map: counts and upper bounds, kinds,
// unique Scripting IDs, captions, coordinates of point and box kinds, the
// undo ring and the refusals.

#include "editor/map/map_object_engine.h"

#include "editor/map/map_view_state.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor_map/fixture_map.h"
#include "engine/base/error.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace tk {
namespace {

namespace place = object_place;
namespace area = object_area;
namespace kinds = object_kind;

// The destination is a plain value, so the result comes back as the return value. The index -1 and
// area None fill the places that have no meaning for it.
Variant Read(int32_t kind, int32_t sourcePlace, int32_t sourceIndex, int32_t sourceArea) {
    return TransferMapObject(place::Value, -1, area::None, Variant(), sourcePlace, sourceIndex, sourceArea, kind);
}
// The reverse of Read: the variant is the source and a place in the map, the current object or
// another store is the destination.
void Write(int32_t kind, int32_t destinationPlace, int32_t destinationIndex, int32_t destinationArea,
           const Variant& value) {
    TransferMapObject(destinationPlace, destinationIndex, destinationArea, value, place::Value, -1, area::None, kind);
}
// Neither end is a plain value, so the variant handed over is empty.
void Copy(int32_t kind, int32_t destinationPlace, int32_t destinationIndex, int32_t destinationArea,
          int32_t sourcePlace, int32_t sourceIndex, int32_t sourceArea) {
    TransferMapObject(destinationPlace, destinationIndex, destinationArea, Variant(), sourcePlace, sourceIndex,
                      sourceArea, kind);
}
// Place 0 is the open map; without an index and an area the list's upper bound is read. It is the
// last index and not the count, so an empty list gives -1.
int32_t UpperBound(int32_t kind) { return Read(kind, 0, -1, area::None).asLong(); }

using MapObjectEngine = FixtureMapTest;

TEST_F(MapObjectEngine, UpperBoundsCountResizeAndEmptyLists) {
    // Writing the bound resizes the list, and -1 empties it.
    Write(kinds::Light, 0, -1, area::None, Variant(int32_t(-1)));
    EXPECT_EQ(UpperBound(kinds::Light), -1);
    EXPECT_TRUE(Maps[0].Lights.empty());
    // Growing from empty to bound 2 has to give three fresh lights, not the ones removed just
    // before.
    Write(kinds::Light, 0, -1, area::None, Variant(int32_t(2)));
    EXPECT_EQ(UpperBound(kinds::Light), 2);
    ASSERT_EQ(Maps[0].Lights.size(), 3u);
    for (const Light& light : Maps[0].Lights) {
        EXPECT_TRUE(light.Name.isEmpty());
        EXPECT_EQ(light.Radius, 0);
    }

    // The fixture has three actors. Shrinking drops them from the end and leaves the first two as
    // they were.
    Write(kinds::Actor, 0, -1, area::None, Variant(int32_t(1)));
    ASSERT_EQ(Maps[0].Actors.size(), 2u);
    EXPECT_EQ(Maps[0].Actors[0].Name, QStringLiteral("Guard"));
    EXPECT_EQ(Maps[0].Actors[1].Name, QStringLiteral("Guard 2"));
}

// Both route kinds must reach the actor list, while the numbers of mere tools name no object list
// and are refused.
TEST_F(MapObjectEngine, RouteKindsActAsActorsAndToolKindsAreRefused) {
    for (int32_t kind : {kinds::ActorRoute, kinds::VehicleRoute}) {
        EXPECT_EQ(UpperBound(kind), 2);
        EXPECT_EQ(Read(kind, 0, 1, area::Name).asText(), QStringLiteral("Guard 2"));
        EXPECT_EQ(Read(kind, 0, 1, area::X).asSingle(), 128.0f);
    }
    for (int32_t kind : {0, 2, 3, 14, 15, 16})
        EXPECT_EQ(RaisedText([&] { UpperBound(kind); }), QStringLiteral("Mode is invalid.")) << kind;
    // kinds::Current takes its kind from the chosen tool, so it fails for tool 15 and reads the
    // door list once Door is chosen.
    MapTool = 15;
    EXPECT_EQ(RaisedText([] { UpperBound(kinds::Current); }), QStringLiteral("Mode is invalid."));
    MapTool = kinds::Door;
    EXPECT_EQ(UpperBound(kinds::Current), 2);
}

TEST_F(MapObjectEngine, UniqueScriptingIds) {
    // These two names set up the clashes for the "Box 99" and "Gate " rows below.
    Maps[0].Zones[1].Name = QStringLiteral("Box 99");
    Maps[0].Doors[2].Name = QStringLiteral("Gate ");
    struct Case {
        int32_t kind;
        const char* wanted;
        const char* unique;
    };
    // A taken ID gets the next number: 009 becomes 010 with its zeros kept, 99 grows to 100, and
    // "Guard" skips the used "Guard 2". "Gate " already ends in a space and gets no second one.
    // "door" is free, since case counts.
    const Case cases[] = {
        {kinds::Door, "Door", "Door 3"},       {kinds::Actor, "Lamp 009", "Lamp 010"},
        {kinds::Zone, "Box 99", "Box 100"},    {kinds::Actor, "Guard", "Guard 3"},
        {kinds::Door, "Gate ", "Gate 2"},      {kinds::Door, "door", "door"},
        {kinds::Door, "", ""},                 {kinds::Light, "Light 4", "Light 5"},
    };
    for (const Case& c : cases) {
        Write(c.kind, place::Current, -1, area::Name, Variant(c.wanted));
        // The wanted ID is read from the destination itself, so it has to be written there first.
        Copy(c.kind, place::Current, -1, area::Name, place::UniqueName, -1, area::None);
        EXPECT_EQ(Read(c.kind, place::Current, -1, area::Name).asText(), QString::fromLatin1(c.unique))
            << c.wanted;
    }
    // An object asking for its own ID again keeps it.
    Copy(kinds::Door, 0, 1, area::Name, place::UniqueName, -1, area::None);
    EXPECT_EQ(Maps[0].Doors[1].Name, QStringLiteral("Door 2"));
    // A unique ID can go into the name alone; asking for it as an alias is refused.
    EXPECT_EQ(RaisedText([] { Copy(kinds::Door, place::Current, -1, area::Alias, place::UniqueName, -1, area::None); }),
              QStringLiteral("Destination is invalid."));
}

// Goes through the steps of placing an object: fill CurrentObject from the default, name and
// position it, make room in the list and copy it in.
TEST_F(MapObjectEngine, PlacingANewObjectFromTheDefault) {
    Copy(kinds::Door, place::Current, -1, area::Whole, place::Default, -1, area::None);
    Write(kinds::Door, place::Current, -1, area::Name, Variant("0"));
    Copy(kinds::Door, place::Current, -1, area::Name, place::UniqueName, -1, area::None);
    // Comes after the unique ID is settled; copied earlier, the alias would keep the ID first
    // asked for.
    Copy(kinds::Door, place::Current, -1, area::Alias, place::Current, -1, area::Name);
    Write(kinds::Door, place::Current, -1, area::X, Variant(224.0f));
    Write(kinds::Door, place::Current, -1, area::Y, Variant(256.0f));
    Write(kinds::Door, place::Current, -1, area::Z, Variant(32.0f));
    // Room has to be made before the copy: the bound goes from 2 to 3, and copying to index 3 of
    // the shorter list raises the subscript error.
    Write(kinds::Door, 0, -1, area::None, Variant(UpperBound(kinds::Door) + 1));
    Copy(kinds::Door, 0, 3, area::Whole, place::Current, -1, area::None);
    const Door& door = Maps[0].Doors.at(3);
    EXPECT_EQ(door.Name, QStringLiteral("0"));
    EXPECT_EQ(door.Title, QStringLiteral("0"));
    EXPECT_EQ(door.X, 224.0f);
    EXPECT_EQ(door.Y, 256.0f);
    EXPECT_EQ(door.Z, 32.0f);
    // Growing the list must leave the doors already in it alone.
    EXPECT_EQ(Maps[0].Doors[0].Name, QStringLiteral("Door"));

    // Actors, zones and fields start from their own defaults.
    ActorDefaults.Title = QStringLiteral("Template");
    DefaultZone.Ceiling = 96;
    FieldDefaults.Title = QStringLiteral("Field");
    Copy(kinds::Actor, place::Current, -1, area::Whole, place::Default, -1, area::None);
    Copy(kinds::Zone, place::Current, -1, area::Whole, place::Default, -1, area::None);
    Copy(kinds::Field, place::Current, -1, area::Whole, place::Default, -1, area::None);
    EXPECT_EQ(CurrentObject.actor.Title, QStringLiteral("Template"));
    EXPECT_EQ(CurrentObject.zone.Ceiling, 96);
    EXPECT_EQ(CurrentObject.field.Title, QStringLiteral("Field"));
}

TEST_F(MapObjectEngine, CaptionsAndDescriptions) {
    // With this on, a caption may add the ID in brackets after the title, as in "Front Door
    // (Door)"; with it off, the same door shows its title alone.
    ScriptingIdDifferentName = true;
    EXPECT_EQ(Read(kinds::PickUp, 0, 0, area::Caption).asText(),
              QStringLiteral("3x Arrow Pack, 20x Arrow, $5.00, 2 points"));
    // Blocking boxes have no name, so their corners serve both as caption and as alias.
    EXPECT_EQ(Read(kinds::Blocking, 0, 0, area::Caption).asText(), QStringLiteral("(0,32)-(64,96)"));
    EXPECT_EQ(Read(kinds::Blocking, 0, 1, area::Alias).asText(), QStringLiteral("(128,128)-(160,192)"));
    EXPECT_EQ(Read(kinds::Door, 0, 0, area::Caption).asText(), QStringLiteral("Front Door (Door)"));
    EXPECT_EQ(Read(kinds::Door, 0, 1, area::Caption).asText(), QStringLiteral("Door 2"));
    EXPECT_EQ(Read(kinds::Door, 0, 2, area::Caption).asText(), QStringLiteral("Gate"));
    EXPECT_EQ(Read(kinds::Actor, 0, 1, area::Caption).asText(), QStringLiteral("Night Guard (Guard 2)"));

    ScriptingIdDifferentName = false;
    EXPECT_EQ(Read(kinds::Door, 0, 0, area::Caption).asText(), QStringLiteral("Front Door"));

    // A pick-up that holds nothing has an empty caption, not an error.
    PickUp bare;
    Maps[0].PickUps.push_back(bare);
    EXPECT_EQ(Read(kinds::PickUp, 0, 1, area::Caption).asText(), QString());
    // The clipboard is filled first, so the refusal below is about reading an alias from there and
    // not about an empty clipboard.
    Copy(kinds::PickUp, place::Clipboard, -1, area::Whole, 0, 0, area::None);
    EXPECT_EQ(RaisedText([] { Read(kinds::PickUp, place::Clipboard, -1, area::Alias); }),
              QStringLiteral("Name/Alias is only available for maps objects."));
    EXPECT_EQ(RaisedText([] { Read(kinds::Blocking, place::Clipboard, -1, area::Alias); }),
              QStringLiteral("No clipboard for blocking."));
}

TEST_F(MapObjectEngine, CoordinatesOfPointAndBoxKinds) {
    // A zone's first corner takes its second, rounded to whole units.
    Copy(kinds::Zone, 0, 0, area::Corner1, 0, 0, area::Corner2);
    EXPECT_EQ(Maps[0].Zones[0].Left, 64);
    EXPECT_EQ(Maps[0].Zones[0].Top, 96);
    EXPECT_EQ(Maps[0].Zones[0].Floor, 32);

    // Halves go to the even neighbour: 40.5 becomes 40 and 41.5 becomes 42. Plain rounding up
    // would give 41 for the first.
    Write(kinds::Zone, 0, 1, area::Y2, Variant(40.5f));
    EXPECT_EQ(Maps[0].Zones[1].Bottom, 40);
    Write(kinds::Zone, 0, 1, area::Y2, Variant(41.5f));
    EXPECT_EQ(Maps[0].Zones[1].Bottom, 42);
    // Writing one edge leaves the opposite edge as it was.
    EXPECT_EQ(Maps[0].Zones[1].Top, 32);
    const Variant y2 = Read(kinds::Zone, 0, 1, area::Y2);
    // The edge is stored as a whole number but is read as a Single, as the coordinates of point
    // kinds are.
    EXPECT_EQ(y2.type(), Variant::Single);
    EXPECT_EQ(y2.asSingle(), 42.0f);
    Write(kinds::Blocking, 0, 1, area::X2, Variant(100.5f));
    Write(kinds::Blocking, 0, 1, area::Z, Variant(-7.4f));
    // 100.5 goes to the even 100 and -7.4 to -7. The edges are not put in order: the right one,
    // 100, may now lie left of 128.
    EXPECT_EQ(Maps[0].BlockingBoxes[1], (CollisionBox{128, 128, 100, 192, -7, 64}));
    EXPECT_EQ(Read(kinds::Blocking, 0, 1, area::Y).asSingle(), 128.0f);
    EXPECT_EQ(Read(kinds::Blocking, 0, 1, area::Z2).asSingle(), 64.0f);
    // A light has one point, so Y2 means its Y, and the half is kept because nothing is rounded
    // here.
    Write(kinds::Light, 0, 2, area::Y2, Variant(40.5f));
    EXPECT_EQ(Maps[0].Lights[2].Y, 40.5f);

    // The source position is multiplied by the zoom: (64, 96, 0) at 0.5 gives (32, 48, 0).
    ViewZoom = 0.5f;
    Copy(kinds::Actor, 0, 1, area::Corner1, 0, 0, area::ZoomedCorner1);
    EXPECT_EQ(Maps[0].Actors[1].X, 32.0f);
    EXPECT_EQ(Maps[0].Actors[1].Y, 48.0f);
    EXPECT_EQ(Maps[0].Actors[1].Z, 0.0f);
    // A corner is several numbers and does not fit into one value, so it can be copied between
    // objects but not read.
    for (int32_t a : {area::Corner1, area::Corner2, area::ZoomedCorner1})
        EXPECT_EQ(RaisedText([&] { Read(kinds::Actor, 0, 0, a); }), QStringLiteral("Destination feature is invalid."));
    // A caption is put together from other fields, so it cannot be written to.
    EXPECT_EQ(RaisedText([] { Copy(kinds::Actor, 0, 0, area::Caption, 0, 1, area::Name); }),
              QStringLiteral("Destination feature is invalid."));
}

// The index given for the undo ring is that of a slot. Within a slot each kind has a list with one
// element, whatever index the object had in the map.
TEST_F(MapObjectEngine, UndoSlotsKeepOneElementPerKind) {
    UndoRing.resize(3);
    Copy(kinds::Door, place::UndoRing, 1, area::Whole, 0, 2, area::None);
    // The second copy goes into the same slot and must not disturb the door already stored there.
    Copy(kinds::Light, place::UndoRing, 1, area::Whole, 0, 4, area::None);
    ASSERT_EQ(UndoRing[1].map.Doors.size(), 1u);
    ASSERT_EQ(UndoRing[1].map.Lights.size(), 1u);
    Copy(kinds::Door, place::Current, -1, area::Whole, place::UndoRing, 1, area::None);
    EXPECT_EQ(CurrentObject.door.Name, QStringLiteral("Gate"));
    EXPECT_EQ(CurrentObject.door.Z, 32.0f);
    EXPECT_EQ(UndoRing[1].map.Lights[0].Name, QStringLiteral("Light 4"));
    // Areas are not written into the ring.
    CurrentObject.door.Name = QStringLiteral("Other");
    // This copy is ignored without an error and the stored door keeps its name, whereas reading an
    // area from the ring raises one.
    Copy(kinds::Door, place::UndoRing, 1, area::Name, place::Current, -1, area::Name);
    EXPECT_EQ(UndoRing[1].map.Doors[0].Name, QStringLiteral("Gate"));
    EXPECT_EQ(RaisedText([] { Read(kinds::Door, place::UndoRing, 1, area::Name); }),
              QStringLiteral("Source area is invalid."));
}

TEST_F(MapObjectEngine, ClipboardFlagAndRecords) {
    Copy(kinds::Zone, place::Clipboard, -1, area::Whole, 0, 1, area::None);
    // The flag is written separately from the object and is kept per kind: it is set for zones
    // while doors still read false.
    Write(kinds::Zone, place::ClipboardFilled, -1, area::None, Variant(true));
    EXPECT_TRUE(Read(kinds::Zone, place::ClipboardFilled, -1, area::None).asBoolean());
    EXPECT_FALSE(Read(kinds::Door, place::ClipboardFilled, -1, area::None).asBoolean());
    EXPECT_EQ(ObjectClipboard.zone.Triggers.size(), 1u);
    // The clipboard holds its own copy, so renaming the zone in the map must not reach it.
    Maps[0].Zones[1].Name = QStringLiteral("Changed");
    EXPECT_EQ(Read(kinds::Zone, place::Clipboard, -1, area::Name).asText(), QStringLiteral("Exit"));
    EXPECT_EQ(RaisedText([] { Write(kinds::Zone, place::Clipboard, -1, area::Name, Variant("x")); }),
              QStringLiteral("Destination area for name is not supported yet."));
    // Asking whether a blocking box is on the clipboard gives false, although reading one from
    // there is refused.
    EXPECT_FALSE(Read(kinds::Blocking, place::ClipboardFilled, -1, area::None).asBoolean());
}

TEST_F(MapObjectEngine, Refusals) {
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    // The calls are wrapped in functions so that each runs inside RaisedText, which catches its
    // error; a refusal in one row does not keep the next from running.
    const Case cases[] = {
        {[] { Copy(kinds::Blocking, place::Current, -1, area::Whole, 0, 0, area::None); }, "No current for blocking."},
        {[] { Copy(kinds::Blocking, 0, 0, area::Whole, place::Default, -1, area::None); }, "No default for blocking."},
        {[] { Read(kinds::PickUp, 0, 0, area::Name); }, "Name is not available for pick-ups."},
        {[] { Read(kinds::Blocking, 0, 0, area::Name); }, "Name is not available for blocking."},
        {[] { Write(kinds::PickUp, 0, 0, area::Alias, Variant("x")); }, "No alias for pick-up."},
        {[] { Write(kinds::Blocking, 0, 0, area::Name, Variant("x")); }, "No name for blocking."},
        {[] { Write(kinds::Door, place::UndoRing, 0, area::Name, Variant("x")); }, "Destination is invalid."},
        {[] { Copy(kinds::Door, place::Default, -1, area::Whole, 0, 0, area::None); }, "Destination area is invalid."},
        {[] { Copy(kinds::Door, place::Value, -1, area::Whole, 0, 0, area::None); }, "Destination area is invalid."},
    };
    // The full text is compared, since several refusals differ in their wording alone.
    for (const Case& c : cases) EXPECT_EQ(RaisedText(c.call), QString::fromLatin1(c.text)) << c.text;
}

// A plain value cannot stand for a whole object. The write has to be refused, for an empty value
// too, before anything is cleared: door 1 is checked afterwards.
TEST_F(MapObjectEngine, AValueNeverWipesAWholeObject) {
    EXPECT_EQ(RaisedText([] { Write(kinds::Door, 0, 1, area::Whole, Variant("x")); }),
              QStringLiteral("Destination area is invalid."));
    EXPECT_EQ(RaisedText([] { Write(kinds::Door, place::Current, -1, area::Whole, Variant()); }),
              QStringLiteral("Destination area is invalid."));
    EXPECT_EQ(Maps[0].Doors[1].Name, QStringLiteral("Door 2"));
    EXPECT_EQ(Maps[0].Doors[1].X, 320.0f);
}

TEST_F(MapObjectEngine, IndexFaultsRaiseTheSubscriptError) {
    // One slot exists but holds no door yet, so slot 0 fails at its empty list and slot 5 at the
    // ring itself.
    UndoRing.resize(1);
    const std::function<void()> calls[] = {
        [] { Read(kinds::Door, 0, 3, area::Name); },
        [] { Copy(kinds::Door, 0, 3, area::Whole, 0, 0, area::None); },
        [] { Copy(kinds::Door, 0, -1, area::Whole, 0, 0, area::None); },
        [] { Read(kinds::Door, 7, -1, area::None); },
        [] { Write(kinds::Door, 7, 0, area::X, Variant(1.0f)); },
        [] { Copy(kinds::Door, place::Current, -1, area::Whole, place::UndoRing, 0, area::None); },
        [] { Copy(kinds::Door, place::UndoRing, 5, area::Whole, 0, 0, area::None); },
        [] { Copy(kinds::Door, 0, -1, area::Name, place::UniqueName, -1, area::None); },
    };
    for (const auto& call : calls) EXPECT_EQ(RaisedText(call), QStringLiteral("Subscript out of range"));
    // The refused copies to index 3 and -1 must not have made the list longer.
    EXPECT_EQ(Maps[0].Doors.size(), 3u);
}

}  // namespace
}  // namespace tk
