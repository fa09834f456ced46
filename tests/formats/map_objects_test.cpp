// The record-level rules of the map serialisers: how references are stored,
// the default actor's stored form, the fixed bullet size, zones without actor
// templates, and the Maps list with its global map at -1.

#include "engine/language/symbol_table.h"
#include "engine/base/settings.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_file.h"
#include "engine/model/game_map.h"
#include "map_test_support.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::Filled;
using testing::SameLayout;

// Checks the bytes that the map writers produce, how missing or unresolved references are stored,
// and how the map list behaves. The expected records are laid out field by field and compared with
// the writer's trimmed stream, while the round trip writes an actor, reads it back and writes it
// again. The tests work on global state, namely the resource lists, Maps and PlayingFlag, which
// has to match the form being written. The tests of the map list use lists of their own and need
// none of it.
class MapObjectsTest : public testing::MapTest {};

TEST_F(MapObjectsTest, ReferencesStoreTheTargetsIdentifierOrWhatTheyKept) {
    // Two entries, so 0 and 1 are valid and 2 is the first index beyond the list. The 3 given here
    // is the same one that the calls below pass.
    testing::SetListIds(ResourceList::SpriteSets, 3, {Filled(0x21), Filled(0x22)});
    const UniqueId kept = Filled(0xC1);
    struct Case {
        int32_t index;
        InheritRule inherit;
        UniqueId stored;
        // Printed when a row fails, since all rows share the same two checks.
        const char* why;
    };
    const Case cases[] = {
        {1, InheritRule::NoInherit, Filled(0x22), "resolved"},
        {2, InheritRule::NoInherit, UniqueIdNone, "index beyond the list"},
        {-1, InheritRule::NoInherit, UniqueIdNone, "none"},
        {-2, InheritRule::NoInherit, kept, "not found: written back unchanged"},
        {-3, InheritRule::InheritAsAny, Filled(0xFF), "the template's"},
        {-3, InheritRule::NoInherit, UniqueIdNone, "cannot inherit"},
        {-4, InheritRule::InheritAsAny, UniqueIdNone, "stray value"},
    };
    // The identifier itself is checked through StoredReferenceId; for WriteReference the test
    // looks at the length, which must stay 16 even when there is nothing to refer to.
    for (const Case& c : cases) {
        EXPECT_EQ(StoredReferenceId(ResourceList::SpriteSets, 3, c.index, kept, c.inherit), c.stored) << c.why;
        ByteStream stream;
        WriteReference(stream, ResourceList::SpriteSets, 3, c.index, kept, c.inherit);
        EXPECT_EQ(stream.cursor, 16) << c.why << ": a reference is always 16 bytes";
    }
}

// What the references of an actor store; the defaults are the default
// actor's in a game without statistics, areas, sprites or teams.
struct StoredActorReferences {
    UniqueId spritePart0{};
    std::vector<UniqueId> inventory;  // the item of each entry; the entries hold the default values
    std::vector<std::pair<UniqueId, UniqueId>> equipment;  // per area: its id, the item's
    UniqueId team{};
    UniqueId keyItem{};
    UniqueId actorTemplate{};
    // The default text "*" reads back as any interface, unlike an empty text.
    QString interfaceName = QStringLiteral("*");
    UniqueId actionIcon = Filled(0xFF), deadActionIcon = Filled(0xFF);  // the template's
};

// Lays out the record that WriteActor must produce for an actor with default values, with refs
// replacing the references under test. The project form is a prefix of the saved one except for
// the three navigation values in the middle, so a new field has to be placed here exactly where
// the writer puts it.
ByteBuilder ExpectedDefaultActor(bool full, const StoredActorReferences& refs = {}) {
    const UniqueId none{};
    ByteBuilder b;
    b.Text({}, "Name");
    b.Text({}, "Title");
    b.Byte(0, "DisableLighting");
    // The colours are given unsigned for legibility and stored as signed Longs with the same bits;
    // there is one for each of the twelve coloured parts.
    for (uint32_t c : {0xFFFFD060u, 0xFFFFD060u, 0xFF8C4800u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF2222FFu,
                       0xFFFFFFFFu, 0xFFFF2222u, 0xFFFFD060u, 0xFFFF2222u, 0xFFFFFFFFu})
        b.Long(int32_t(c), "SpritePartColor");
    b.Long(0, "Specular");
    b.Long(0, "AutoMoveStyle");
    b.Single(0, "Direction");
    b.Byte(0, "FlipHorizontal");
    b.Byte(0, "FlipVertical");
    // An empty list is an upper bound of -1 with no entries after it.
    b.Long(-1, "Statistics upper bound");
    for (int i = 0; i < 3; ++i) b.Single(0, "position");
    // The one block of the saved form that does not stand at the end of the record.
    if (full) {
        b.Long(0, "NavCellX");
        b.Long(0, "NavCellY");
        b.Single(0, "NavDirection");
    }
    b.Byte(1, "Shadow");
    b.Long(0x22000000, "ShadowColor");
    b.Long(0, "ShadowSpecular");
    b.Single(0.2f, "Speed");
    // Part 0 is PartBody, the part that the test of the template marker changes.
    b.Id(refs.spritePart0, "sprite part 0");
    for (int part = 1; part < 10; ++part) b.Id(none, "sprite part");
    b.Long(0, "AIFlags");
    b.Single(1, "WeaponInterval");
    // The bound is the count less one: one entry gives 0, none gives -1.
    b.Long(int32_t(refs.inventory.size()) - 1, "Inventory upper bound");
    for (const UniqueId& item : refs.inventory) {
        b.Id(item, "Inventory item");
        b.Long(1, "Inventory Count");
        b.Byte(100, "Inventory DropChance");
        b.Long(0, "Inventory LoadedAmmo");
    }
    b.Long(int32_t(refs.equipment.size()) - 1, "EquipmentAreas upper bound");
    // The area's identifier goes in front of its item, so the entry does not depend on the order
    // of the areas in the list.
    for (const auto& [area, item] : refs.equipment) {
        b.Id(area, "area id");
        b.Id(item, "area item");
        b.Long(0, "area LoadedAmmo");
    }
    b.Long(-1, "Route upper bound");
    for (uint8_t v : {0, 0, 0, 1}) b.Byte(v, "NonExistent, NoDraw, NoRect, Block");
    b.Id(refs.team, "team (team 1: no such team in this game)");
    b.Long(0, "Experience");
    b.Currency(0, "Money");
    b.Long(0, "Points");
    b.Id(refs.keyItem, "key item");
    for (float v : {0.0f, 0.0f, -0.15f, 0.0f, 0.0f, 0.0f, 0.0f}) b.Single(v, "vehicle Singles");
    b.Long(15, "Exits");
    b.Long(65, "VehicleType");
    b.Byte(0, "ManualControl");
    for (int i = 0; i < 4; ++i) b.Integer(0, "Turning, Accelerating, Rising, Strafing");
    b.Byte(0, "AutomaticControl");
    b.Long(640, "VisualDistance");
    b.Single(0.7853982f, "FieldOfView");
    b.Single(6.2831855f, "TurningRange");
    for (int i = 0; i < 3; ++i) b.Single(1, "scales");
    // A default actor already owns one effect entry, so the bound is 0 and its fields follow even
    // though the effect itself is none.
    b.Long(0, "Effects upper bound");
    b.Id(none, "Effects[0] effect");
    b.Long(0, "Effects[0] Elapsed");
    b.Long(-1, "Effects[0] Color");
    b.Long(0, "Effects[0] Specular");
    b.Byte(1, "Effects[0] Looping");
    b.Byte(1, "Effects[0] IsActorGraphic");
    b.Byte(0, "Effects[0] Shadow");
    b.Long(0, "Effects[0] ShadowColor");
    b.Long(0, "Effects[0] ShadowSpecular");
    b.Id(refs.actorTemplate, "template");
    b.Text(refs.interfaceName, "Interface name");
    b.Id(refs.actionIcon, "action icon");
    b.Id(refs.deadActionIcon, "dead action icon");
    b.Long(-1, "Triggers upper bound");
    b.Long(-1, "Variables upper bound");
    b.Byte(0, "CursorIgnoreObstructions");
    // The project form ends here; what follows is the state of a running game.
    if (!full) return b;
    for (int32_t v : {-1, -1, -1}) b.Long(v, "RemovalRequest, InVehicle, InTurret");
    b.Byte(1, "CanMove");
    for (int i = 0; i < 6; ++i) b.Long(0, "LifeState..StepParameter");
    b.Single(0, "MoveTimer");
    b.Long(-1, "Path upper bound");
    b.Long(0, "RoutePosition");
    for (int i = 0; i < 4; ++i) b.Long(0, "RegionBox");
    b.Long(-1, "AIFocusActor");
    b.Long(-1, "Zones upper bound");
    for (int32_t v : {-1, -1, -1, -1, -1})
        b.Long(v, "LastTouchedActor, FollowActor, PlayerIndex, PartySlot, SpawnPointIndex");
    b.Long(0, "DyingTime");
    b.Byte(0, "FlashRepeat");
    for (int i = 0; i < 4; ++i) b.Long(0, "flash");
    // The pose is stored as text, not as the number of its symbol, and is empty when there is
    // none.
    b.Text({}, "pose name (none)");
    b.Long(0, "PoseDuration");
    b.Long(0, "PoseTime");
    b.Long(-1, "TimeSinceHurt");
    b.Long(0, "AliveTime");
    b.Long(-1, "Child");
    b.Byte(0, "ActivityFlag");
    for (int i = 0; i < 7; ++i) b.Single(0, "velocities and turning range");
    b.Long(-1, "AttachedEffects upper bound");
    for (int i = 0; i < 4; ++i) b.Byte(0, "map and camera flags");
    b.Long(-1, "Supports upper bound");
    return b;
}

TEST_F(MapObjectsTest, DefaultActorIsWrittenWithItsGivenDefaults) {
    for (bool full : {false, true}) {
        // The flag goes with the form, because saved records are written by a running game.
        PlayingFlag = full;
        Actor actor;
        ByteStream stream;
        WriteActor(actor, stream, full);
        stream.Trim();
        EXPECT_TRUE(SameLayout(stream.buffer, ExpectedDefaultActor(full))) << "full " << full;
    }
}

TEST_F(MapObjectsTest, OnlySpritePartsEquipmentAndActionIconsStoreTheTemplatesMarker) {
    const UniqueId area = Filled(0xB1), any = Filled(0xFF), none{};
    // One area in the game, so the actor needs one equipment entry to match it.
    testing::SetListIds(ResourceList::EquipmentAreas, 0, {area});
    Actor actor;
    // -3 stands for the template's value. It is set on references that may inherit and on ones
    // that may not, and they must be stored differently.
    actor.SpritePartIndex[PartBody] = -3;
    actor.Equipment.resize(1);
    actor.Equipment[0].ItemIndex = -3;
    // References that cannot inherit store none for -3.
    actor.Inventory = {InventoryEntry{-3, Filled(0xC1), 100, 1, 0}};
    // The team, key item and template cannot inherit, so their expected identifiers keep the none
    // they have by default.
    actor.TeamIndex = -3;
    actor.KeyItemIndex = -3;
    actor.TemplateIndex = -3;
    actor.Effects[0].EffectIndex = -3;
    // Named by identifier and never found: no name to store, whatever the
    // record held before (here the default's "*", which would read back as any).
    actor.Interface.Kind = -4;
    actor.Interface.Id = Filled(0xC2);

    // Names just the references whose bytes differ from a plain default actor: the sprite part and
    // the area item store the marker, the inventory item stores none, and the interface text is
    // empty. The action icons are not touched and keep the marker by default.
    StoredActorReferences stored;
    stored.spritePart0 = any;
    stored.equipment = {{area, any}};
    stored.inventory = {none};
    stored.interfaceName = QString();
    ByteStream stream;
    WriteActor(actor, stream, false);
    stream.Trim();
    EXPECT_TRUE(SameLayout(stream.buffer, ExpectedDefaultActor(false, stored)));
}

TEST_F(MapObjectsTest, BulletIsNinetyThreeBytesWhateverItsMode) {
    // The size has to be fixed, because a mode that changed it would shift all that is stored
    // behind the bullet. 99 stands for a mode far from the small ones.
    for (uint8_t mode : {0, 4, 99}) {
        Bullet bullet;
        bullet.Mode = mode;
        bullet.ItemIndex = -1;  // the filler byte copies the low byte: 0xFF
        ByteStream stream;
        WriteBullet(stream, bullet);
        stream.Trim();
        // Stops the test on a wrong size, since the checks below index straight into the buffer.
        ASSERT_EQ(stream.buffer.size(), size_t(BulletStoredSize)) << int(mode);
        EXPECT_EQ(stream.buffer[48], mode);
        EXPECT_EQ(stream.buffer[52], 0xFF) << "low byte of ItemIndex in the fourth byte of the ItemByte slot";
    }
}

TEST_F(MapObjectsTest, ZoneOfAGameWithoutActorTemplatesWritesNoTemplateEntries) {
    Zone zone;
    // The entries written follow the game's template list, not the length of this array, so these
    // two must leave no trace in the bytes.
    zone.TemplatePasses = {1, 1};  // stale entries of templates that no longer exist
    ByteStream stream;
    WriteZone(stream, zone, false);
    stream.Trim();
    ByteBuilder expected;
    expected.Text({}, "Name");
    expected.Text({}, "Title");
    // The four sides, then the floor and the ceiling.
    for (int i = 0; i < 6; ++i) expected.Long(0, "box");
    expected.Byte(0, "Block");
    expected.Text({}, "Destination name");
    for (int i = 0; i < 3; ++i) expected.Long(0, "destination position");
    expected.Byte(0, "NoRect");
    expected.Long(-1, "ActorTemplates upper bound");
    expected.Long(-1, "Triggers upper bound");
    EXPECT_TRUE(SameLayout(stream.buffer, expected));
}

TEST_F(MapObjectsTest, WritersByIndexRefuseAnIndexOutsideTheList) {
    Maps.Append(GameMap{});
    // The map has one light and no door, so light 0 is valid while light 1 and door 0 are each
    // just past the end of their lists. Map 1 is past the end of Maps.
    Maps[0].Lights.resize(1);
    ByteStream stream;
    EXPECT_NO_THROW(WriteLight(0, stream, 0));
    EXPECT_THROW(WriteLight(0, stream, 1), Error);
    EXPECT_THROW(WriteDoor(0, stream, 0, false), Error);
    EXPECT_THROW(WriteLight(1, stream, 0), Error);
}

TEST(MapListTest, IndexMinusOneIsTheGlobalMap) {
    MapList maps;
    // The bound counts ordinary maps, so it is -1 although the global map can already be used.
    EXPECT_EQ(maps.UpperBound(), -1);
    maps[-1].Name = "global";
    EXPECT_EQ(maps.Append(GameMap{}), 0);
    EXPECT_EQ(maps.Append(GameMap{}), 1);
    maps[1].Name = "second";
    EXPECT_EQ(maps[-1].Name, "global");
    EXPECT_EQ(maps[1].Name, "second");
    // The maps behind the removed one move down: "second" goes from 1 to 0, and index 1 becomes
    // invalid.
    maps.Remove(0);
    EXPECT_EQ(maps.UpperBound(), 0);
    EXPECT_EQ(maps[0].Name, "second");
    EXPECT_THROW(maps[1], Error);
    EXPECT_THROW(maps[-2], Error);
    EXPECT_THROW(maps.Remove(-1), Error);  // the global map stays
    // Resize takes the new upper bound, not a count. -1 therefore removes all ordinary maps and
    // leaves the global one with its contents.
    maps.Resize(-1);
    EXPECT_EQ(maps.UpperBound(), -1);
    EXPECT_EQ(maps[-1].Name, "global");
}

// Scripts hold a map across runs that append and remove maps.
TEST(MapListTest, ARecordKeepsItsAddressUntilItIsRemoved) {
    MapList maps;
    maps.Append(GameMap{});
    const GameMap* global = &maps[-1];
    const GameMap* first = &maps[0];
    // Indexes 0 to 1000 exist afterwards. So many appends would make a plain growing array move
    // its records, which is what the addresses taken before would reveal.
    for (int i = 1; i <= 1000; ++i) EXPECT_EQ(maps.Append(GameMap{}), i);
    const GameMap* last = &maps[1000];
    maps[1000].Name = "last";
    // The last map changes its index from 1000 to 999 but not its address, so held pointers stay
    // good while held indexes do not.
    maps.Remove(500);
    maps.Resize(2000);
    EXPECT_EQ(&maps[-1], global);
    EXPECT_EQ(&maps[0], first);
    EXPECT_EQ(&maps[999], last);
    EXPECT_EQ(maps[999].Name, "last");
    // Cuts away index 999, the record that last points to, so that pointer must not be used from
    // here on.
    maps.Resize(998);
    EXPECT_EQ(&maps[0], first);

    // A copy holds records of its own; a move keeps the records where they are.
    MapList copy = maps;
    EXPECT_NE(&copy[0], first);
    copy[0].Name = "copied";
    EXPECT_TRUE(maps[0].Name.isEmpty());
    MapList moved = std::move(maps);
    EXPECT_EQ(&moved[0], first);
    // A list that was moved from can be assigned again and then takes over the copy's name and
    // bound.
    maps = copy;
    EXPECT_EQ(maps[0].Name, "copied");
    EXPECT_EQ(maps.UpperBound(), 998);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Every field distinct and away from its default, so a swapped pair or a
// field the reader skips cannot pass.
Actor DistinctActor() {
    Actor actor;
    actor.Name = "Character Guard";
    actor.Title = "The guard";
    actor.X = 1.5f, actor.Y = 2.5f, actor.Z = 3.5f;
    actor.NavCellX = 4, actor.NavCellY = 5, actor.NavDirection = 6.5f;
    for (int i = 0; i < SpritePartCount; ++i) actor.SpritePartColor[size_t(i)] = 0x100 + i;
    // Covers both special references: the hat was stored but not found and must give its kept
    // identifier back, and the body takes the template's value, for which no identifier is needed.
    actor.SpritePartIndex[PartHat] = -2;
    actor.SpritePartId[PartHat] = testing::Filled(0xD1);
    actor.SpritePartIndex[PartBody] = -3;
    actor.Inventory = {InventoryEntry{-2, testing::Filled(0xD2), 7, 8, 9}};
    actor.Route = {10, 11, 12};
    actor.Path = {13, 14};
    actor.Zones = {15};
    actor.Money = 160000;
    // Symbols are interned here and stored as text, so reading has to lead back to the same
    // symbol.
    actor.PoseSymbol = InternSymbol(u"Attack");
    actor.Supports = {Push{17.5f, 18.5f, 19.5f, 20}};
    actor.AttachedEffects = {EffectInstance{}};
    actor.AttachedEffects[0].Elapsed = 21;
    actor.Variables = {ObjectVariable{InternSymbol(u"mood"), Variant(int32_t(22)), 1, 0}};
    // Four of the six numbers are stored, so the last two stay 0; other values there would be lost
    // on the way.
    actor.RegionBox = {23, 24, 25, 26, 0, 0};
    // Negative, so that a reader which drops the sign of the 16-bit value is caught.
    actor.Turning = -27;
    return actor;
}

TEST_F(MapObjectsTest, ActorRoundTripsInBothForms) {
    // Path, Zones, Supports and the other run-time fields take part in the saved form only. In the
    // project form they are missing from the first write, so the actor read back lacks them and
    // the second write still matches.
    for (bool full : {false, true}) {
        PlayingFlag = full;
        ByteStream first;
        WriteActor(DistinctActor(), first, full);
        first.Trim();

        ByteStream in(first.buffer);
        // Reads with the version that the writer produces, so no conversion of old files can alter
        // a value on the way.
        FieldReader reader(in, {FormatVersion, full ? StoredForm::Saved : StoredForm::Project});
        Actor back;
        DescribeActor(reader, back);
        EXPECT_TRUE(in.atEnd()) << "full " << full;

        ByteStream second;
        WriteActor(back, second, full);
        second.Trim();
        // Comparing the bytes covers all stored fields without naming them; the checks below add a
        // few values read, including both special references.
        EXPECT_TRUE(testing::SameBytes(second.buffer, first.buffer)) << "full " << full;
        EXPECT_EQ(back.Name, "Character Guard");
        EXPECT_EQ(back.SpritePartIndex[PartBody], -3);
        EXPECT_EQ(back.SpritePartIndex[PartHat], -2);
        EXPECT_EQ(back.Turning, -27);
    }
}

TEST_F(MapObjectsTest, TruncatedActorNamesWhereItStopped) {
    ByteStream whole;
    WriteActor(DistinctActor(), whole, false);
    whole.Trim();
    // The first 40 bytes hold the complete name but not the whole record, so the reader fails at a
    // point where it can already tell which actor it was reading.
    ByteStream in(Bytes(whole.buffer.begin(), whole.buffer.begin() + 40));
    FieldReader reader(in, {}, QStringLiteral("Sample.qmp"));
    // Actors normally sit in a list, which would supply this entry. It is pushed by hand with an
    // empty name, and the message must show the name read from the bytes.
    reader.place.Records.push_back({QStringLiteral("actor"), 3, {}});
    Actor back;
    try {
        DescribeActor(reader, back);
        FAIL() << "read past the end";
    } catch (const Error& error) {
        // Compares the start alone: file, kind, index and name. The wording of the reason behind
        // it is left open.
        EXPECT_TRUE(error.text.startsWith(u"Sample.qmp: actor 3 \"Character Guard\": ")) << error.what();
    }
}

}  // namespace
}  // namespace tk
