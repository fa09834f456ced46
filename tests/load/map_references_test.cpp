// Map references: the special values, the search of what is loaded, map
// files found by name (literally) or by the identifier in their heads,
// placeholders, maps read at once and corrupt ones dropped, the kept list
// of map files, the editor's lists, the map reader's linker, and a field's
// text laid out again once its font is linked.

#include "engine/base/error.h"
#include "engine/formats/map_file.h"
#include "engine/formats/render_port.h"
#include "engine/hooks/host_port.h"
#include "support/font_lines.h"
#include "support/recording_ports.h"
#include "engine/language/symbol_table.h"
#include "engine/load/map_linker.h"
#include "engine/load/map_references.h"
#include "load/load_test_support.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

// Exercises the resolving of MapReference values against the global Maps, the files behind the
// gameFiles port and, in the editor, the entry lists. Tests put built map files into an in-memory
// source, append records to Maps, resolve, and then check the resulting Kind and Name, how far
// Maps grew and what was listed or read. The later tests go through LinkAllMaps, LinkMapReferences
// or the installed linker, which apply the same resolution to whole records along with their
// sprites, items, fonts and sounds. Ports and the kept file heads outlive a single test, so the
// fixture resets them on both sides.
Bytes MapFile(const QString& name, const UniqueId& id) {
    GameMap map;
    map.Name = name;
    map.Id = id;
    return BuildMapFile(map);
}

GameMap Loaded(const QString& name, const UniqueId& id, bool interface = false) {
    GameMap map;
    map.Name = name;
    map.Id = id;
    map.IsInterface = interface;
    return map;
}

class MapReferenceTest : public LoadTest {
protected:
    void SetUp() override {
        LoadTest::SetUp();
        InitializeSymbols();
        // The list of map files is kept between calls, so one left by an earlier test would hide
        // the files added here.
        ForgetMapHeads();
        InstallPort(&EnginePorts::gameFiles, &files);
        hooks.Install();
    }
    void TearDown() override {
        InstallPort(&EnginePorts::mapLinker, nullptr);
        InstallPorts({});
        // The port points at a member of the fixture, so it is taken out before the fixture is
        // destroyed.
        InstallPort(&EnginePorts::gameFiles, nullptr);
        ForgetMapHeads();
        // The editor's lists are globals that only the editor test fills; left full, they would
        // carry over into later tests.
        MapEntries.clear();
        InterfaceEntries.clear();
        LoadTest::TearDown();
    }
    // Resolves a reference and gives it back.
    static MapReference Resolved(MapReference reference, bool interface = false, bool loadNow = false) {
        // The parameter is a copy, so a test can resolve the same reference repeatedly, under
        // different flags, from the same starting state.
        ResolveMapReference(reference, interface, loadNow);
        return reference;
    }
    // Counts listings and records reads, which lets a test prove that an answer came without
    // touching a file.
    MemoryGameFiles files;
    RecordingReports hooks;
};

// One reference and what it must become. A Kind of zero or more is an index; of the negative ones,
// -1 means no map, -2 a name not yet found, -3 any map and -4 an identifier still to be looked up.
struct SpecialCase {
    const char* what;
    MapReference reference;
    int32_t wantKind;
    QString wantName;
};

TEST_F(MapReferenceTest, SpecialValuesAreSettledWithoutASearch) {
    // A file with Id(5) is there on purpose: three of the cases carry that identifier, and a
    // search by it would find Town instead of settling on the special value.
    files.Add(QStringLiteral("Town.qmp"), MapFile(QStringLiteral("Town"), Id(5)));
    const SpecialCase cases[] = {
        {"by identifier, none", {-4, QStringLiteral("Old"), UniqueIdNone}, -1, QString()},
        {"by identifier, any", {-4, QStringLiteral("Old"), UniqueIdAny}, -3, QStringLiteral("*")},
        {"an old index without a name", {2, QString(), Id(5)}, -1, QString()},
        {"unresolved with an empty name", {-2, QString(), Id(5)}, -1, QString()},
        {"any map by name", {-2, QStringLiteral("*"), Id(5)}, -3, QStringLiteral("*")},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool interface : {false, true}) {
            // Asks for the map to be read at once, the setting most likely to touch a file, so the
            // zero counts below mean something.
            const MapReference resolved = Resolved(c.reference, interface, true);
            EXPECT_EQ(resolved.Kind, c.wantKind);
            EXPECT_EQ(resolved.Name, c.wantName);
        }
    }
    EXPECT_EQ(files.listings, 0);
    EXPECT_TRUE(files.reads.empty());
    EXPECT_EQ(Maps.UpperBound(), -1);
}

TEST_F(MapReferenceTest, WhatIsLoadedIsFoundByNameOrIdentifierAmongItsOwnKind) {
    Maps.Append(Loaded(QStringLiteral("Field"), Id(1)));
    Maps.Append(Loaded(QStringLiteral("Town"), Id(2), true));
    Maps.Append(Loaded(QStringLiteral("Town"), Id(3)));
    GameMap placeholder = Loaded(QStringLiteral("Cave"), Id(4));
    // A record marked NotLoaded still counts as present; the lookup by Id(4) below has to find it
    // at index 3.
    placeholder.NotLoaded = true;
    Maps.Append(placeholder);

    // The old index 5 lies beyond the list and is not used; the name decides. Record 1 is called
    // Town as well but is an interface, so the answer is 2.
    MapReference byName = Resolved({5, QStringLiteral("town"), {}});
    EXPECT_EQ(byName.Kind, 2);
    EXPECT_EQ(byName.Name, QStringLiteral("town"));  // a name stays as given
    // The same name with the interface flag set picks record 1 instead.
    EXPECT_EQ(Resolved({-2, QStringLiteral("TOWN"), {}}, true).Kind, 1);
    // Found by identifier, the reference takes over the record's name and "Stale" is lost. This is
    // what lets the resolved reference be looked up by name afterwards.
    MapReference byId = Resolved({-4, QStringLiteral("Stale"), Id(4)});
    EXPECT_EQ(byId.Kind, 3);
    EXPECT_EQ(byId.Name, QStringLiteral("Cave"));
    // A later resolution by that name finds the same map.
    EXPECT_EQ(Resolved(byId).Kind, 3);

    // An interface that is not loaded keeps its kind; none is ever read.
    EXPECT_EQ(Resolved({-4, QString(), Id(9)}, true, true).Kind, -4);
    // An unfound interface keeps even its old index 7, whereas an unfound map in the game drops to
    // -2.
    EXPECT_EQ(Resolved({7, QStringLiteral("Menu"), {}}, true, true).Kind, 7);
    EXPECT_EQ(files.listings, 0);
    EXPECT_EQ(Maps.UpperBound(), 3);
}

TEST_F(MapReferenceTest, AMapNotLoadedBecomesOnePlaceholderWithTheIdentifierOfItsHead) {
    // Carries the same identifier as Town.qmp, yet the reference must end at Town: a file with
    // this prefix does not answer for the identifier.
    files.Add(QStringLiteral("test~Town.qmp"), MapFile(QStringLiteral("test~Town"), Id(5)));
    files.Add(QStringLiteral("Town.qmp"), MapFile(QStringLiteral("Town"), Id(5)));
    files.Add(QStringLiteral("Cave.qmp"), MapFile(QStringLiteral("Cave"), Id(6)));

    const MapReference first = Resolved({-4, QString(), Id(5)});
    EXPECT_EQ(first.Kind, 0);
    EXPECT_EQ(first.Name, QStringLiteral("Town"));
    // This reference into the list is last used before the lookup of cave appends another record,
    // which may move the existing ones.
    const GameMap& town = Maps[0];
    EXPECT_TRUE(town.NotLoaded);
    EXPECT_EQ(town.Name, QStringLiteral("Town"));
    EXPECT_EQ(town.Id, Id(5));
    EXPECT_TRUE(town.Actors.empty() && town.Doors.empty() && town.Fields.empty());
    // A second reference finds the placeholder, by identifier or by name.
    EXPECT_EQ(Resolved({-4, QString(), Id(5)}).Kind, 0);
    EXPECT_EQ(Resolved({-2, QStringLiteral("town"), {}}).Kind, 0);

    // By name the placeholder has no identifier.
    const MapReference cave = Resolved({-2, QStringLiteral("cave"), Id(6)});
    EXPECT_EQ(cave.Kind, 1);
    // Making a placeholder gives the reference the file's spelling, "Cave" for "cave". A match
    // with a loaded record leaves the given spelling alone.
    EXPECT_EQ(cave.Name, QStringLiteral("Cave"));
    // The reference itself carried Id(6) and the file's head holds it too, but neither is copied
    // into a placeholder made by name.
    EXPECT_EQ(Maps[1].Id, UniqueIdNone);
    EXPECT_EQ(Maps.UpperBound(), 1);

    // No file holds the identifier, or none has the name.
    EXPECT_EQ(Resolved({-4, QStringLiteral("Gone"), Id(7)}).Kind, -2);
    EXPECT_EQ(Resolved({4, QStringLiteral("Gone"), {}}).Kind, -2);
    // A failed search must not leave a record behind; the list still ends at 1.
    EXPECT_EQ(Maps.UpperBound(), 1);
}

TEST_F(MapReferenceTest, AFileOfAMapLoadedUnderAnotherIdentifierIsSkipped) {
    Maps.Append(Loaded(QStringLiteral("Town"), Id(9)));
    Maps.Append(Loaded(QStringLiteral("Cave"), Id(8), true));  // an interface does not count
    files.Add(QStringLiteral("town.qmp"), MapFile(QStringLiteral("Town"), Id(5)));
    files.Add(QStringLiteral("Cave.qmp"), MapFile(QStringLiteral("Cave"), Id(6)));
    // The file has the right identifier, but a map named Town is already loaded as Id(9). Using
    // the file would put two maps of one name in the list, so the reference stays unresolved.
    EXPECT_EQ(Resolved({-4, QString(), Id(5)}).Kind, -2);
    // Cave is taken only by an interface, so the file is used and its placeholder follows the two
    // loaded records at index 2.
    EXPECT_EQ(Resolved({-4, QString(), Id(6)}).Kind, 2);
    EXPECT_EQ(Maps.UpperBound(), 2);
}

TEST_F(MapReferenceTest, NamesAreMatchedLiterally) {
    files.Add(QStringLiteral("Town.qmp"), MapFile(QStringLiteral("Town"), Id(5)));
    files.Add(QStringLiteral("T[o]wn.qmp"), MapFile(QStringLiteral("T[o]wn"), Id(6)));
    // The first five would match Town under some form of wildcard matching. The last shows that a
    // reference names a map without the file's extension.
    for (const char* pattern : {"T*", "T?wn", "*own", "[T]own", "#own", "Town.qmp"}) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(Resolved({-2, QString::fromLatin1(pattern), {}}).Kind, -2);
    }
    EXPECT_EQ(Maps.UpperBound(), -1);
    // Brackets are ordinary characters here, and only case is ignored: "t[O]WN" finds T[o]wn.qmp
    // and not Town.qmp.
    const MapReference brackets = Resolved({-2, QStringLiteral("t[O]WN"), {}});
    EXPECT_EQ(brackets.Kind, 0);
    EXPECT_EQ(Maps[0].Name, QStringLiteral("T[o]wn"));
}

TEST_F(MapReferenceTest, AMapReadAtOnceGetsTheNewIndexACorruptOneIsReportedAndDropped) {
    files.Add(QStringLiteral("Town.qmp"), MapFile(QStringLiteral("Town"), Id(5)));
    Bytes truncated = MapFile(QStringLiteral("Broken"), Id(6));
    // Thirty bytes still hold the 20 that are read as a head, so Id(6) can be found and the
    // failure comes only when the whole map is read.
    truncated.resize(30);
    files.Add(QStringLiteral("Broken.qmp"), truncated);
    Bytes unknownVersion = MapFile(QStringLiteral("Odd"), Id(7));
    // Changes the first byte to a value the reader refuses. The file is asked for by name below,
    // so the search does not depend on its identifier.
    unknownVersion[0] = 7;
    files.Add(QStringLiteral("Odd.qmp"), unknownVersion);
    Maps.Append(Loaded(QStringLiteral("Start"), Id(1)));

    const MapReference town = Resolved({-2, QStringLiteral("town"), {}}, false, true);
    EXPECT_EQ(town.Kind, 1);
    // Read at once, the reference keeps its own spelling while the record has the file's; a
    // placeholder would have changed the reference too.
    EXPECT_EQ(town.Name, QStringLiteral("town"));
    EXPECT_FALSE(Maps[1].NotLoaded);
    EXPECT_EQ(Maps[1].Name, QStringLiteral("Town"));
    EXPECT_EQ(Maps[1].Id, Id(5));

    const MapReference broken = Resolved({-4, QString(), Id(6)}, false, true);
    const MapReference odd = Resolved({-2, QStringLiteral("Odd"), {}}, false, true);
    // Asked for by identifier, yet the failed read leaves -2 and not -4.
    EXPECT_EQ(broken.Kind, -2);
    EXPECT_EQ(odd.Kind, -2);
    // Only Start and Town remain, so neither failed read kept a place in the list.
    EXPECT_EQ(Maps.UpperBound(), 1);
    EXPECT_EQ(hooks.errors, (std::vector<QString>{
                                QStringLiteral("Map \"Broken.qmp\" file could not be loaded as it is corrupt."),
                                QStringLiteral("Map \"Odd.qmp\" file could not be loaded as it is corrupt."),
                            }));
}

TEST_F(MapReferenceTest, TheMapFilesAndTheirHeadsAreReadOncePerSource) {
    files.Add(QStringLiteral("A.qmp"), MapFile(QStringLiteral("A"), Id(1)));
    files.Add(QStringLiteral("B.qmp"), MapFile(QStringLiteral("B"), Id(2)));
    // An identifier that no file holds is the costliest search: it needs the head of both files,
    // hence one listing and two reads.
    EXPECT_EQ(Resolved({-4, QString(), Id(9)}).Kind, -2);
    EXPECT_EQ(files.listings, 1);
    EXPECT_EQ(files.reads.size(), 2u);
    // Only the first 20 bytes of a file are fetched to learn its identifier, not the whole map.
    for (const auto& read : files.reads) EXPECT_EQ(read.count, 20);

    // Again, and by name: no file is listed or read.
    EXPECT_EQ(Resolved({-4, QString(), Id(9)}).Kind, -2);
    // Answered from the kept heads. B becomes placeholder 0 and A, asked for next, placeholder 1.
    EXPECT_EQ(Resolved({-4, QString(), Id(2)}).Kind, 0);
    EXPECT_EQ(Resolved({-2, QStringLiteral("A"), {}}).Kind, 1);
    EXPECT_EQ(files.listings, 1);
    EXPECT_EQ(files.reads.size(), 2u);

    // A file added later is seen once the list is forgotten.
    files.Add(QStringLiteral("C.qmp"), MapFile(QStringLiteral("C"), Id(3)));
    // The file is already in the source, but the kept list predates it.
    EXPECT_EQ(Resolved({-4, QString(), Id(3)}).Kind, -2);
    ForgetMapHeads();
    EXPECT_EQ(Resolved({-4, QString(), Id(3)}).Kind, 2);
    EXPECT_EQ(files.listings, 2);

    // Another source is listed anew without being told.
    MemoryGameFiles other;
    other.Add(QStringLiteral("D.qmp"), MapFile(QStringLiteral("D"), Id(4)));
    InstallPort(&EnginePorts::gameFiles, &other);
    // The kept list belongs to the source it was read from, so a changed port is enough to have it
    // replaced. Three placeholders exist by now, so D gets index 3.
    EXPECT_EQ(Resolved({-4, QString(), Id(4)}).Kind, 3);
    EXPECT_EQ(other.listings, 1);
    // The other source is a local of this test, so the port must not go on pointing at it.
    InstallPort(&EnginePorts::gameFiles, &files);
}

TEST_F(MapReferenceTest, TheEditorResolvesAgainstItsFileListsAndReadsNothing) {
    CurrentHost = HostProgram::Editor;
    const auto entry = [](const char* name, const UniqueId& id) {
        MapEntry made;
        made.FileName = QString::fromLatin1(name);
        made.Id = id;
        return made;
    };
    // Town and Town2 share Id(2); the first entry wins, which gives index 1 below. In the editor
    // an index counts within these lists and not within Maps.
    MapEntries = {entry("Field", Id(1)), entry("Town", Id(2)), entry("Town2", Id(2))};
    InterfaceEntries = {entry("Menu", Id(3))};
    // Present as a file but in neither list, so any answer other than unresolved would show that
    // the editor had looked at the files.
    files.Add(QStringLiteral("Cave.qmp"), MapFile(QStringLiteral("Cave"), Id(4)));

    const MapReference byId = Resolved({-4, QStringLiteral("Old"), Id(2)}, false, true);
    EXPECT_EQ(byId.Kind, 1);
    EXPECT_EQ(byId.Name, QStringLiteral("Town"));
    // An identifier missing from the list turns into -2, to be found by name later.
    EXPECT_EQ(Resolved({-4, QStringLiteral("Old"), Id(4)}).Kind, -2);
    const MapReference byName = Resolved({-2, QStringLiteral("menu"), {}}, true);
    // Interfaces are counted in their own list, so the menu is 0 although three maps are listed.
    EXPECT_EQ(byName.Kind, 0);
    EXPECT_EQ(byName.Name, QStringLiteral("Menu"));
    // An unlisted name leaves the old index 6 in place, unlike in the game, where {4, "Gone"}
    // became -2.
    EXPECT_EQ(Resolved({6, QStringLiteral("Cave"), {}}, false, true).Kind, 6);
    EXPECT_EQ(Resolved({-4, QString(), UniqueIdNone}).Kind, -1);
    EXPECT_EQ(Resolved({3, QStringLiteral("*"), {}}).Kind, -3);
    EXPECT_EQ(files.listings, 0);
    EXPECT_EQ(Maps.UpperBound(), -1);
}

TEST_F(MapReferenceTest, LinkingAllMapsGivesTwoDoorsOnePlaceholderAndLinksEveryActor) {
    FillIds(SpriteSets[PartBody], {Id(1)});
    FillIds(ActorTemplates, {Id(2)});
    // In a sprite slot -2 marks an index still to be found from the identifier beside it; linking
    // must turn it into 0, the place of Id(1).
    ActorTemplates[0].BaseActor.SpritePartIndex[PartBody] = -2;
    ActorTemplates[0].BaseActor.SpritePartId[PartBody] = Id(1);
    files.Add(QStringLiteral("Town.qmp"), MapFile(QStringLiteral("Town"), Id(5)));

    Actor member;
    member.SpritePartIndex[PartBody] = -2;
    member.SpritePartId[PartBody] = Id(1);
    // Index -1 is a record of its own that a walk from 0 to UpperBound misses, so its actors have
    // to be linked as well.
    Maps[-1].Actors = {member};
    GameMap start = Loaded(QStringLiteral("Start"), Id(3));
    Door door;
    door.Destination = {-2, QStringLiteral("Town"), {}};
    // Two doors to the same unloaded map: the first makes the placeholder and the second has to
    // find it.
    start.Doors = {door, door};
    Zone zone;
    // Leads back to the map that holds it, in another case, so it must resolve to index 0 without
    // a placeholder.
    zone.Destination = {0, QStringLiteral("start"), {}};
    start.Zones = {zone};
    start.Actors = {member};
    Maps.Append(start);
    GameMap menu = Loaded(QStringLiteral("Menu"), Id(4), true);
    InterfaceField field;
    // The first action names the interface it sits in; the second has an identifier that nothing
    // holds.
    field.Actions = {FieldAction{3, -2, QStringLiteral("menu"), {}}, FieldAction{3, -4, QString(), Id(9)}};
    menu.Fields = {field};
    Maps.Append(menu);

    LinkAllMaps();
    // Start, Menu and a single Town.
    ASSERT_EQ(Maps.UpperBound(), 2);
    EXPECT_TRUE(Maps[2].NotLoaded);
    EXPECT_EQ(Maps[2].Name, QStringLiteral("Town"));
    EXPECT_EQ(Maps[0].Doors[0].Destination.Kind, 2);
    EXPECT_EQ(Maps[0].Doors[1].Destination.Kind, 2);
    EXPECT_EQ(Maps[0].Zones[0].Destination.Kind, 0);
    EXPECT_EQ(Maps[1].Fields[0].Actions[0].InterfaceIndex, 1);
    // An interface that is not found keeps its -4 and adds no placeholder.
    EXPECT_EQ(Maps[1].Fields[0].Actions[1].InterfaceIndex, -4);
    EXPECT_EQ(Maps[-1].Actors[0].SpritePartIndex[PartBody], 0);
    EXPECT_EQ(Maps[0].Actors[0].SpritePartIndex[PartBody], 0);
    EXPECT_EQ(ActorTemplates[0].BaseActor.SpritePartIndex[PartBody], 0);
}

// Linking all maps looks names and identifiers up in tables; each door must
// end as the same reference resolved on its own would, placeholders
// included, whatever the case, duplicates and skipped files.
TEST_F(MapReferenceTest, LinkingAllMapsResolvesEveryDoorAsOneResolutionWould) {
    files.Add(QStringLiteral("test~Town.qmp"), MapFile(QStringLiteral("test~Town"), Id(5)));
    files.Add(QStringLiteral("Town.qmp"), MapFile(QStringLiteral("Town"), Id(5)));
    // The file name and the map name inside differ, and the identifier repeats that of Town.qmp,
    // so tables keyed by the wrong one of these would give another answer.
    files.Add(QStringLiteral("Town2.qmp"), MapFile(QStringLiteral("Town"), Id(5)));
    files.Add(QStringLiteral("field.qmp"), MapFile(QStringLiteral("Field"), Id(6)));
    files.Add(QStringLiteral("Hall.qmp"), MapFile(QStringLiteral("Hall"), Id(8)));
    files.Add(QStringLiteral("Cave.qmp"), MapFile(QStringLiteral("Cave"), Id(7)));
    Maps.Append(Loaded(QStringLiteral("Field"), Id(9)));         // the file field.qmp holds another identifier
    Maps.Append(Loaded(QStringLiteral("Cave"), Id(7), true));    // an interface of a map's name
    Maps.Append(Loaded(QStringLiteral("Start"), Id(3)));
    Maps.Append(Loaded(QStringLiteral("start"), Id(4)));         // the first of two names wins
    const std::vector<MapReference> references = {
        {-4, QString(), Id(5)},           {-2, QStringLiteral("town"), {}}, {-4, QString(), Id(6)},
        {-2, QStringLiteral("FIELD"), {}}, {-4, QString(), Id(9)},         {-2, QStringLiteral("cave"), {}},
        {-4, QString(), Id(7)},           {-4, QString(), Id(8)},          {-2, QStringLiteral("hall"), {}},
        {-2, QStringLiteral("START"), {}}, {-4, QString(), Id(4)},         {-2, QStringLiteral("Gone"), {}},
        {-4, QString(), Id(1)},           {5, QStringLiteral("Town2"), {}}, {-2, QStringLiteral("*"), {}},
    };

    // Resolving appends placeholders, so the list is copied to let both runs start from the same
    // four records.
    const MapList before = Maps;
    std::vector<MapReference> alone;
    // Order matters: a placeholder made for one reference is found by those after it. The doors
    // below are added in the same order for that reason.
    for (const MapReference& reference : references) alone.push_back(Resolved(reference));
    const MapList resolvedAlone = Maps;

    Maps = before;
    GameMap doors = Loaded(QStringLiteral("Doors"), Id(2));
    for (const MapReference& reference : references) {
        Door door;
        door.Destination = reference;
        doors.Doors.push_back(door);
    }
    const int32_t at = Maps.Append(doors);
    LinkAllMaps();

    // The door map itself sits where the placeholders began alone: shift.
    ASSERT_EQ(Maps.UpperBound(), resolvedAlone.UpperBound() + 1);
    for (size_t i = 0; i < references.size(); ++i) {
        SCOPED_TRACE(i);
        const MapReference& linked = Maps[at].Doors[i].Destination;
        // Here at is 4. Alone, the first placeholder had index 4; with the door map there it moves
        // to 5. Loaded maps 0 to 3 and the negative kinds stay as they were.
        const int32_t want = alone[i].Kind > at - 1 ? alone[i].Kind + 1 : alone[i].Kind;
        EXPECT_EQ(linked.Kind, want);
        EXPECT_EQ(linked.Name, alone[i].Name);
    }
    // Compares the placeholders themselves, 4 alone with 5 linked and so on, so that equal indices
    // cannot hide records made in another order.
    for (int32_t m = at; m <= resolvedAlone.UpperBound(); ++m) {
        EXPECT_EQ(Maps[m + 1].Name, resolvedAlone[m].Name);
        EXPECT_EQ(Maps[m + 1].Id, resolvedAlone[m].Id);
        EXPECT_TRUE(Maps[m + 1].NotLoaded);
    }
}

// The map reader leaves what a map's records draw and give as identifiers:
// linking the map finds each in its list (a tile set among those of its
// layer's type), and leaves one that no list holds unresolved.
TEST_F(MapReferenceTest, LinkingAMapFindsTheResourcesItsRecordsName) {
    FillIds(TileSets[LowerObjects], {Id(20), Id(21)});
    FillIds(DoorSets, {Id(22)});
    FillIds(Items, {Id(23), Id(24)});
    FillIds(Effects, {Id(25), Id(26)});
    FillIds(Sounds, {Id(27)});
    // Two fonts with the identifier on the second, so the expected index 1 cannot be mistaken for
    // a default of 0.
    Fonts.SetUpperBound(1);
    Fonts[1].Id = Id(28);
    GameMap map = Loaded(QStringLiteral("Start"), Id(3));
    TileLayer& layer = map.TileLayers[LowerObjects];
    layer.SlotCount = 3;
    layer.Slots = {-2, -2, -2};
    // Id(21) is second among the tile sets, giving 1. Id(99) is in no list, and Id(22) exists only
    // among the door sets, so both slots must stay at -2.
    layer.SlotIds = {Id(21), Id(99), Id(22)};  // the last is a door set's
    Door door;
    door.DoorSetIndex = door.KeyItemIndex = -2;
    door.DoorSetId = Id(22);
    door.KeyItemId = Id(24);
    map.Doors = {door};
    PickUp pickUp;
    pickUp.Rewards[0].ItemIndex = pickUp.Rewards[1].ItemIndex = pickUp.EffectIndex = -2;
    pickUp.Rewards[0].ItemId = Id(23);
    // Guards against a search that crosses lists: the identifier is known, but not as an item.
    pickUp.Rewards[1].ItemId = Id(25);  // an effect's: no item
    pickUp.EffectId = Id(26);
    map.PickUps = {pickUp};
    InterfaceField field;
    field.FontIndex = field.EffectIndex = -2;
    field.FontId = Id(28);
    field.EffectId = Id(25);
    map.Fields = {field};
    Speaker speaker;
    speaker.SoundIndex = -2;
    speaker.SoundId = Id(27);
    map.Speakers = {speaker};
    // Only the second cloud is marked for linking. The first stays at -1, meaning none, and
    // linking must not turn that into an index.
    map.Music = map.RainEffect = map.CloudEffects[1] = -2;
    map.MusicId = Id(27);
    map.RainEffectId = Id(25);
    map.CloudEffectIds[1] = Id(26);
    ImageLayer background;
    background.Effect = -2;
    background.EffectId = Id(26);
    map.Backgrounds = {background};
    const int32_t at = Maps.Append(map);

    // Links the one appended record; the local map was only its pattern and is not looked at
    // again.
    LinkMapReferences(at);
    const GameMap& linked = Maps[at];
    const struct {
        const char* what;
        int32_t index, expected;
    } cases[] = {
        {"tile slot 1", linked.TileLayers[LowerObjects].Slots[0], 1},
        {"tile slot 2", linked.TileLayers[LowerObjects].Slots[1], -2},
        {"tile slot 3", linked.TileLayers[LowerObjects].Slots[2], -2},
        {"door set", linked.Doors[0].DoorSetIndex, 0},
        {"key item", linked.Doors[0].KeyItemIndex, 1},
        {"reward", linked.PickUps[0].Rewards[0].ItemIndex, 0},
        {"second reward", linked.PickUps[0].Rewards[1].ItemIndex, -2},
        {"chest effect", linked.PickUps[0].EffectIndex, 1},
        {"field font", linked.Fields[0].FontIndex, 1},
        {"field effect", linked.Fields[0].EffectIndex, 0},
        {"speaker sound", linked.Speakers[0].SoundIndex, 0},
        {"music", linked.Music, 0},
        {"rain", linked.RainEffect, 0},
        {"cloud", linked.CloudEffects[1], 1},
        {"untouched cloud", linked.CloudEffects[0], -1},
        {"background", linked.Backgrounds[0].Effect, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.index, c.expected) << c.what;
}

// A text read while its font was unknown is laid out again in the font the
// linker finds; one whose font was known, or stays unknown, keeps its layout
// and its typed-out time.
TEST_F(MapReferenceTest, LinkingAFieldsFontLaysItsTextOutAgain) {
    Fonts.SetUpperBound(1);
    Fonts[0].Id = Id(30);
    Fonts[1].Id = Id(31);
    FontLines layout;
    InstallPort(&EnginePorts::render, static_cast<RenderPort*>(&layout));
    auto text = [](int32_t font, const UniqueId& id, int32_t shownFor) {
        InterfaceField field;
        field.FontIndex = font;
        field.FontId = id;
        field.Value = Variant(QStringLiteral("Go on"));
        // The layout values are made up: height 5, one line and a single glyph entry of 9. Any
        // field that is laid out again therefore shows it.
        field.Height = field.FittedHeight = 5;
        field.GlyphLines = {9};
        field.LineCount = 1;
        field.DisplayTime = shownFor;
        return field;
    };
    GameMap title = Loaded(QStringLiteral("Title"), Id(3), true);
    // In order: a font already known, one the linker will find at index 1, and one with an
    // identifier no font has. Only the second may change.
    title.Fields = {text(0, Id(30), 400), text(-2, Id(31), 300), text(-2, Id(99), 500)};
    const int32_t at = Maps.Append(title);

    LinkMapReferences(at);
    const std::vector<InterfaceField>& fields = Maps[at].Fields;
    // The layout was asked for once, with font 1, so the other two fields were not measured even
    // to get the same result.
    EXPECT_EQ(layout.asked, std::vector<int32_t>{1});
    EXPECT_EQ(fields[1].FontIndex, 1);
    EXPECT_EQ(fields[1].GlyphLines, (std::vector<int16_t>{41, 234, 41}));
    EXPECT_EQ(fields[1].LineCount, 2);
    // Two lines at 11 each, replacing the made-up 5.
    EXPECT_EQ(fields[1].FittedHeight, 2 * 11);
    // The typing-out starts over, because the 300 counted so far belonged to the old layout.
    EXPECT_EQ(fields[1].DisplayTime, 0);
    for (const size_t kept : {size_t(0), size_t(2)}) {
        SCOPED_TRACE(kept);
        EXPECT_EQ(fields[kept].FontIndex, kept == 0 ? 0 : -2);
        EXPECT_EQ(fields[kept].GlyphLines, std::vector<int16_t>{9});
        EXPECT_EQ(fields[kept].LineCount, 1);
        EXPECT_EQ(fields[kept].FittedHeight, 5);
        EXPECT_EQ(fields[kept].DisplayTime, kept == 0 ? 400 : 500);
    }
}

TEST_F(MapReferenceTest, TheInstalledLinkerServesTheMapReader) {
    FillIds(SpriteSets[PartBody], {Id(1)});
    files.Add(QStringLiteral("Town.qmp"), MapFile(QStringLiteral("Town"), Id(5)));
    GameMap start = Loaded(QStringLiteral("Start"), Id(3));
    Actor actor;
    actor.SpritePartIndex[PartBody] = -2;
    actor.SpritePartId[PartBody] = Id(1);
    start.Actors = {actor};
    Door door;
    door.Destination = {-2, QStringLiteral("Town"), {}};
    start.Doors = {door};
    Maps.Append(start);

    // Static, so the pointer in the port stays valid after the test body ends, until TearDown
    // removes it.
    static LoadMapLinker mapLinker;
    InstallPort(&EnginePorts::mapLinker, &mapLinker);
    // The first number is the map and the second the actor within it.
    Linker().LinkActor(0, 0, false);
    Linker().LinkActor(0, 5, false);  // no such actor or map: nothing happens
    Linker().LinkActor(4, 0, false);
    EXPECT_EQ(Maps[0].Actors[0].SpritePartIndex[PartBody], 0);
    Linker().LinkMapReferences(0);
    // The door has made a placeholder for Town behind Start, at index 1.
    EXPECT_EQ(Maps[0].Doors[0].Destination.Kind, 1);
    MapReference reference{-2, QStringLiteral("Town"), {}};
    // Asks for reading at once, but Maps is searched before the files, so the existing record
    // answers and no index 2 appears.
    Linker().ResolveMapReference(reference, false, true);
    EXPECT_EQ(reference.Kind, 1);  // the placeholder
}

}  // namespace
}  // namespace tk::testing
