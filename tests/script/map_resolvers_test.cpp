// Zones, doors, lights, speakers, spawn points, fields, maps and interfaces
// named by scripts: the special IDs and their messages, "|map:object", the
// search order, files read on first use (placeholders into their own
// index), the test-play copies, refused path-like names and the loading
// screen.

#include "engine/script/map_resolvers.h"

#include "engine/base/error.h"
#include "engine/formats/map_file.h"
#include "engine/load/map_linking.h"
#include "engine/io/game_files.h"
#include "engine/load/map_linker.h"
#include "engine/load/map_references.h"
#include "load/load_test_support.h"
#include "script/resolver_world.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tk::testing {
namespace {

// Flat copy of a resolver's answer that can be compared and printed. An error leaves the first
// three fields at their defaults, so an expected error and an expected object never compare equal:
// one has a text, the other an empty one.
struct Result {
    ObjectType type = ObjectType::Value;
    int32_t value = 0;
    int32_t container = 0;
    QString error;  // empty: none raised

    // Compares all four members, so a right index in the wrong map or with the wrong object type
    // fails too.
    bool operator==(const Result&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Result. Without it a failed comparison would not show readable fields. The type is printed as
// its enum number.
void PrintTo(const Result& r, std::ostream* out) {
    *out << "{type " << int(r.type) << ", value " << r.value << ", container " << r.container << ", error \""
         << r.error.toStdString() << "\"}";
}

// Runs one resolver call and folds both ways it can end, a return or a thrown Error, into one
// Result. Other exception types are not caught here and reach the test framework.
Result Outcome(const std::function<ScriptValue()>& call) {
    try {
        const ScriptValue v = call();
        return {v.ObjectType, v.Value.asLong(), v.Container, QString()};
    } catch (const Error& error) {
        // Errors in these tables are expected to carry the number -1 and to differ by text. The
        // check does not stop the call, so the text is still returned and compared.
        EXPECT_EQ(error.number, -1);
        return {ObjectType::Value, 0, 0, error.text};
    }
}

// The index counts within the list of one map and the container is that map's index, with -1 for
// the global map. Object(Zone, 1, 0) is the second zone of map 0.
Result Object(ObjectType type, int32_t index, int32_t map) { return {type, index, map, QString()}; }
// The container is -1 here as well, the same number the global map has, so it is the index of -1
// that tells "nothing found" from an object of the global map.
Result None(ObjectType type) { return {type, -1, -1, QString()}; }
// A map's own index goes into the value and the container stays 0. An index of -1 is expected both
// for an empty name and for a map not found. The type defaults to Map because ResolveInterfaceId
// answers with that type too; of the resolvers tested here, the map-or-interface one answers with
// Interface.
Result MapResult(int32_t index, ObjectType type = ObjectType::Map) { return {type, index, 0, QString()}; }
Result Raised(const char* text) { return {ObjectType::Value, 0, 0, QString::fromUtf8(text)}; }

// Appends to the list and does not clear it, so the position in the braces is the index only when
// the list starts empty. Names are stored as written, with spaces and case kept, which the
// matching tests depend on.
template <typename Record>
void Name(std::vector<Record>& list, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        Record record;
        record.Name = QString::fromUtf8(name);
        list.push_back(record);
    }
}

// Builds the content of a map or interface file in memory, so that a test can put it into the file
// port under whatever name it likes. The name inside the file and the file's own name are
// independent.
Bytes MapFileBytes(const QString& name, std::initializer_list<const char*> zones, bool interface = false) {
    GameMap map;
    map.Name = name;
    map.IsInterface = interface;
    // The comma joins both assignments into one statement, so both depend on the condition.
    if (interface) map.DesignWidth = 800, map.DesignHeight = 600;
    Name(map.Zones, zones);
    return BuildMapFile(map);
}

// One row of a table. The call is kept as a function because it has to run later, inside Outcome,
// where an error can be caught and where the world of the test is already built.
struct Case {
    const char* what;
    std::function<ScriptValue()> call;
    Result want;
};

// The resolvers work on global state: the map list, the script frame, the host kind, the test mode
// and the installed ports. This fixture brings those it touches to a known start and puts them
// back, so a new test should change such state only after SetUp has run.
class MapResolverTest : public ResolverWorld {
protected:
    // The base is set up first and the settings here come on top of it. Player with test mode 0 is
    // the plain case, in which names with a "test~" prefix are not matched by the bare name.
    void SetUp() override {
        ResolverWorld::SetUp();
        CurrentHost = HostProgram::Player;
        TestMode = 0;
        // The port holds a pointer to a member of this fixture, so it has to be cleared again
        // before the fixture is destroyed; TearDown does that.
        InstallPort(&EnginePorts::gameFiles, &files);
        ForgetMapHeads();
    }
    // Undoes SetUp and then calls the base last. The map linker port is cleared here although a
    // single test installs it, so that it is removed even when an ASSERT ends that test early.
    void TearDown() override {
        InstallPort(&EnginePorts::mapLinker, nullptr);
        InstallPort(&EnginePorts::gameFiles, nullptr);
        ForgetMapHeads();
        CurrentHost = HostProgram::Editor;
        TestMode = 0;
        ResolverWorld::TearDown();
    }

    // Runs the rows in order on one world. Whatever a row loads, prepares or reads stays there for
    // the rows after it, so moving rows can change results. A failing row is named by its trace
    // and does not stop the rest.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(Outcome(c.call), c.want);
        }
    }
    // Looks through the calls recorded so far. Nothing is removed between steps of a test, so a
    // check for false has to come before the first step that prepares that map.
    bool PreparedMap(int32_t map) const {
        for (const PrepareRecorder::Call& call : prepared.calls) {
            if (call.map == map) return true;
        }
        return false;
    }

    // Files held in memory. Its list of reads also gets the names of files that are not there, so
    // an empty list shows that the port was not asked at all.
    MemoryGameFiles files;
};

// The world of the table: a global map, two maps and an interface, with
// repeated scripting IDs; the script runs on Town.
class MapObjectTableTest : public MapResolverTest {
protected:
    // The order of the AddMap calls fixes the indices that the expected results spell out as
    // numbers: Town is 0, Cave is 1 and Menu is 2. A map inserted before one of these would shift
    // them.
    void SetUp() override {
        MapResolverTest::SetUp();
        Name(Maps[-1].Zones, {"Gate"});
        Name(Maps[-1].Lights, {"Lamp"});
        const int32_t town = AddMap(QStringLiteral("Town"));
        // Both zones match "gate", the second one only after trimming and lower-casing its stored
        // name. As the last match in a map wins, "|town:gate" gives index 1.
        Name(Maps[town].Zones, {"Gate", " GATE "});
        Name(Maps[town].Doors, {"Gate", "Back"});
        Name(Maps[town].Lights, {"Lamp"});
        Name(Maps[town].Speakers, {"Bell"});
        Name(Maps[town].SpawnPoints, {"Start"});
        const int32_t cave = AddMap(QStringLiteral("Cave"));
        Name(Maps[cave].Zones, {"Gate"});
        Name(Maps[cave].Doors, {"Hole"});
        const int32_t menu = AddMap(QStringLiteral("Menu"), true);
        AddField(menu, QStringLiteral("OK"));
        const int32_t cancel = AddField(menu, QStringLiteral("Cancel"));
        Maps[menu].Fields[size_t(cancel)].Associated = 0;
        // Town has a spawn point of the same name. The search for "start" therefore shows that
        // interfaces take part and that the higher index, 2, wins over 0.
        Name(Maps[menu].SpawnPoints, {"Start"});
        PushFrame(town);
        // The frame's own zone is the second one, and its own door and related door differ. An
        // answer of index 0 for zone "this", or the same door for "this" and "relate", would show
        // a mix-up.
        Frame().ThisZone = 1;
        Frame().ThisDoor = 0;
        Frame().Related[RelatedDoor] = 1;
        Frame().ThisSpawn = 0;
    }
};

TEST_F(MapObjectTableTest, NamesSpecialIdsAndMapQualifiedIds) {
    using T = ObjectType;
    // "Gate" is a zone of the global map, of Town and of Cave, so a bare name has three candidates
    // and the highest map index, 1, wins. The qualified forms pick one of the others. Rows with
    // the raise flag off that still expect an error pin down the cases where the flag has no say.
    Check({
        {"the highest map first", [] { return ResolveZoneId("gate", true); }, Object(T::Zone, 0, 1)},
        {"in one map the last object", [] { return ResolveZoneId("|town:gate", true); }, Object(T::Zone, 1, 0)},
        {"an empty map part: the global map", [] { return ResolveZoneId("|:gate", true); }, Object(T::Zone, 0, -1)},
        {"zone this", [] { return ResolveZoneId(" THIS", true); }, Object(T::Zone, 1, 0)},
        {"zone not found, the text as passed", [] { return ResolveZoneId("Nothing ", true); },
         Raised("Zone \"Nothing \" is not loaded.")},
        {"not found without raise", [] { return ResolveZoneId("Nothing", false); }, None(T::Zone)},
        {"a missing map raises whatever the flag", [] { return ResolveZoneId("|Nowhere:gate", false); },
         Raised("Map file \"nowhere.qmp\" cannot be found.")},
        {"a map part without an object", [] { return ResolveZoneId("|town", false); },
         Raised("Scripting ID \"|town\" names a map but no object; write it as |map:object.")},
        {"door this", [] { return ResolveDoorId("this", true); }, Object(T::Door, 0, 0)},
        {"door relate", [] { return ResolveDoorId("Relate", true); }, Object(T::Door, 1, 0)},
        {"door by name", [] { return ResolveDoorId("hole", true); }, Object(T::Door, 0, 1)},
        {"door not found", [] { return ResolveDoorId("Way", true); }, Raised("Door \"Way\" is not loaded.")},
        {"light of a map above the global one", [] { return ResolveLightId("LAMP", true); },
         Object(T::Light, 0, 0)},
        {"light of the global map", [] { return ResolveLightId("|:lamp", true); }, Object(T::Light, 0, -1)},
        {"light this is a name", [] { return ResolveLightId("this", true); }, Raised("Light \"this\" is not loaded.")},
        {"speaker", [] { return ResolveSpeakerId("bell", true); }, Object(T::Speaker, 0, 0)},
        {"speaker not found", [] { return ResolveSpeakerId("x", true); }, Raised("Speaker \"x\" is not loaded.")},
        {"spawn: interfaces are searched too", [] { return ResolveSpawnId("start", true); }, Object(T::Spawn, 0, 2)},
        {"spawn in a named interface", [] { return ResolveSpawnId("|menu:start", true); }, Object(T::Spawn, 0, 2)},
        {"spawn in a named map", [] { return ResolveSpawnId("|town:start", true); }, Object(T::Spawn, 0, 0)},
        {"spawn this", [] { return ResolveSpawnId("this", true); }, Object(T::Spawn, 0, 0)},
        {"spawn not found", [] { return ResolveSpawnId("y", true); }, Raised("Turret/Spawn \"y\" is not loaded.")},
        {"field of any interface", [] { return ResolveFieldId("ok", -1, true); }, Object(T::Field, 0, 2)},
        {"field of a named interface", [] { return ResolveFieldId("|MENU:cancel", -1, true); },
         Object(T::Field, 1, 2)},
        {"field of the interface given", [] { return ResolveFieldId("cancel", 2, true); }, Object(T::Field, 1, 2)},
        {"field named in the interface given", [] { return ResolveFieldId("|menu:ok", 2, true); },
         Object(T::Field, 0, 2)},
        {"field in another interface than given", [] { return ResolveFieldId("|menu:ok", 1, true); },
         Raised("Expecting field in interface \"Cave\" and not \"menu\".")},
        {"field given in an interface without it", [] { return ResolveFieldId("ok", 0, true); },
         Raised("Field \"ok\" is not loaded.")},
        {"map by name", [] { return ResolveMapId("CAVE", false, true); }, MapResult(1)},
        {"map empty", [] { return ResolveMapId("  ", true, true); }, MapResult(-1)},
        {"map this on a map", [] { return ResolveMapId("this", true, true); }, MapResult(0)},
        {"map relate on a map", [] { return ResolveMapId("relate", true, true); }, MapResult(0)},
        {"map skips interfaces", [] { return ResolveMapId("menu", false, true); }, MapResult(-1)},
        {"interface by name", [] { return ResolveInterfaceId("Menu", true); }, MapResult(2)},
        {"interface empty", [] { return ResolveInterfaceId("", true); }, MapResult(-1)},
        {"interface skips maps and reads the file", [] { return ResolveInterfaceId("Town", true); },
         Raised("Interface file \"Town.qui\" cannot be found.")},
        {"interface this in a map, whatever the flag", [] { return ResolveInterfaceId("this", false); },
         Raised("Cannot use interface \"this\" in a map. Use the actualy interface name to get the interface "
                "desired.")},
        {"map or interface: an interface", [] { return ResolveMapOrInterfaceId("menu", false); },
         MapResult(2, T::Interface)},
        {"map or interface: a map", [] { return ResolveMapOrInterfaceId("cave", false); }, MapResult(1)},
        {"map or interface: this", [] { return ResolveMapOrInterfaceId("this", false); }, MapResult(0)},
        {"map or interface: none, not loading", [] { return ResolveMapOrInterfaceId("nowhere", false); },
         MapResult(-1)},
    });
    // Just two rows of the table get as far as a file: the zone with an unknown map part and the
    // interface named "Town". The name from the map part arrives in lower case, while the
    // interface name keeps the case the script wrote. The last row asks for "nowhere" too, but
    // with loading off.
    ASSERT_EQ(files.reads.size(), 2u);
    EXPECT_EQ(files.reads[0].name, QStringLiteral("nowhere.qmp"));
    EXPECT_EQ(files.reads[1].name, QStringLiteral("Town.qui"));
}

TEST_F(MapObjectTableTest, FoundMapsAreMadeReadyToShow) {
    // Cave, at index 1, is where the search ends. Town has a matching zone as well but must stay
    // unprepared, which the check further down relies on.
    ResolveZoneId("gate", true);
    EXPECT_TRUE(PreparedMap(1));
    // Without the load flag a map is only named.
    ResolveMapId("town", false, true);
    // In this resolver the one flag is the load flag; there is no raise flag as in ResolveMapId,
    // whose second argument is load and third is raise.
    ResolveMapOrInterfaceId("town", false);
    EXPECT_FALSE(PreparedMap(0));
    ResolveMapId("town", true, true);
    EXPECT_TRUE(PreparedMap(0));
}

// A frame that names nothing, or indices outside the lists, gives none.
TEST_F(MapResolverTest, SpecialIdsWithoutTheirObjectGiveNoneAndTheirMessage) {
    using T = ObjectType;
    // The indices here are 0 for Cave and 1 for Menu, and each list is kept short so that the
    // numbers set below fall outside it.
    const int32_t cave = AddMap(QStringLiteral("Cave"));
    Name(Maps[cave].Zones, {"Gate"});
    Name(Maps[cave].Doors, {"Hole"});
    const int32_t menu = AddMap(QStringLiteral("Menu"), true);
    AddField(menu, QStringLiteral("OK"));
    const int32_t cancel = AddField(menu, QStringLiteral("Cancel"));
    // Menu has two fields, so an association with 5 points past the end. It is used further down,
    // once the frame belongs to a field.
    Maps[menu].Fields[size_t(cancel)].Associated = 5;
    PushFrame(cave);
    // Cave has a single zone and a single door. The 7 is past the end of the zones and the -2 lies
    // below zero, so both sides of the range check are covered.
    Frame().ThisZone = 7;
    Frame().Related[RelatedDoor] = -2;
    Check({
        {"zone", [] { return ResolveZoneId("this", true); },
         Raised("Zone \"this\" cannot be used as this script does not belong to a zone.")},
        {"zone without raise", [] { return ResolveZoneId("this", false); }, None(T::Zone)},
        {"door this", [] { return ResolveDoorId("this", true); },
         Raised("Door \"this\" cannot be used as this script does not belong to a door.")},
        {"door relate", [] { return ResolveDoorId("relate", true); },
         Raised("Door \"relate\" cannot be used as this script does not relate to a door.")},
        {"spawn", [] { return ResolveSpawnId("this", true); },
         Raised("Turret/Spawn \"this\" cannot be used as this script does not belong to a turret/spawn.")},
        {"field this", [] { return ResolveFieldId("this", -1, true); },
         Raised("Field \"this\" cannot be used as this script does not belong to a field.")},
        {"field relate without a field", [] { return ResolveFieldId("relate", -1, true); },
         Raised("Field \"relate\" cannot be used as this script does not belong to a field.")},
        {"field relate without a field, no raise", [] { return ResolveFieldId("relate", -1, false); },
         None(T::Field)},
        {"map main without a player", [] { return ResolveMapId("main", true, true); },
         Raised("Cannot use map \"main\" as the player is currently not in a map.")},
        {"map main without raise", [] { return ResolveMapId("main", true, false); }, MapResult(-1)},
        {"interface main without focus", [] { return ResolveInterfaceId("MAIN", true); },
         Raised("Cannot use interface \"main\" as the player is currently not interacting with an interface.")},
    });

    // A field script: this, relate through an association outside the list.
    Frame().MapIndex = menu;
    // The script now runs in the menu as its second field, so "this" gives index 1 with the menu
    // as container. "relate" finds the field but not its partner 5, which has a message different
    // from that of a script without any field.
    Frame().ThisField = 1;
    Check({
        {"field this", [] { return ResolveFieldId("this", -1, true); }, Object(T::Field, 1, menu)},
        {"field relate outside the list", [] { return ResolveFieldId("relate", -1, true); },
         Raised("Field \"relate\" cannot be used as this field is not associated with any other field.")},
    });
    // With the association inside the list, "relate" gives the partner's index, 0, in the same
    // interface.
    Maps[menu].Fields[1].Associated = 0;
    Check({{"field relate", [] { return ResolveFieldId("relate", -1, true); }, Object(T::Field, 0, menu)}});
    // Valid indices are 0 and 1, so 2 is the first one past the end, where an off-by-one check
    // would let it through.
    Frame().ThisField = 2;
    Check({{"field this outside the list", [] { return ResolveFieldId("this", -1, false); }, None(T::Field)}});

    // "main" does not depend on the frame, which still names the menu: for maps it follows the
    // party's map, for interfaces the focused interface. Before these two were set, the table
    // above got errors for the same names.
    SetParty(0, cave, {}, -1);
    FocusedInterface = menu;
    Check({{"map main", [] { return ResolveMapId("main", false, true); }, MapResult(cave)},
           {"interface main", [] { return ResolveInterfaceId("main", true); }, MapResult(menu)}});
}

TEST_F(MapResolverTest, ThisAndRelateOfMapsFollowTheScriptsMap) {
    using T = ObjectType;
    const int32_t menu = AddMap(QStringLiteral("Menu"), true);
    PushFrame(menu);
    // The same "this" is treated in three ways on an interface: the map resolver refuses it, the
    // map-or-interface resolver gives it with the type Interface, and the interface resolver gives
    // it with the type Map.
    Check({
        {"map this in an interface", [] { return ResolveMapId("this", true, true); },
         Raised("Cannot use map \"this\"/\"relate\" in an interface. Use \"main\" to get the map the player is on.")},
        {"map relate in an interface, no raise", [] { return ResolveMapId("relate", true, false); }, MapResult(-1)},
        {"map or interface this", [] { return ResolveMapOrInterfaceId("this", true); },
         MapResult(menu, T::Interface)},
        {"interface this", [] { return ResolveInterfaceId("this", true); }, MapResult(menu)},
    });
    // Without a map, "this" raises in the map resolver even with the raise flag off, whereas in an
    // interface the flag was obeyed. The interface resolver no longer sees a special word and
    // looks for a file of that name.
    Frame().MapIndex = -1;
    Check({
        {"map this without a map, whatever the flag", [] { return ResolveMapId("this", false, false); },
         Raised("Cannot use map \"this\"/\"relate\" in a trigger that doesn't deal with maps. Use \"main\" to get "
                "the map the player is on.")},
        {"map or interface this without a map", [] { return ResolveMapOrInterfaceId("relate", false); },
         Raised("Cannot use map/interface \"this\"/\"relate\" in a trigger that doesn't deal with maps or "
                "interfaces.")},
        {"interface this without a map is a name", [] { return ResolveInterfaceId("this", false); },
         Raised("Interface file \"this.qui\" cannot be found.")},
    });
}

TEST_F(MapResolverTest, AnInterfaceNameIsSkippedByTheMapResolverAndItsMapFileLookedFor) {
    // An interface holds both the name and the zone that the script asks for. It would be the
    // obvious hit if the map resolver did not look at the kind of the entry.
    const int32_t town = AddMap(QStringLiteral("Town"), true);
    Name(Maps[town].Zones, {"Gate"});
    PushFrame(-1);
    EXPECT_EQ(Outcome([] { return ResolveMapId("Town", true, true); }),
              Raised("Map file \"Town.qmp\" cannot be found."));
    EXPECT_EQ(Outcome([] { return ResolveZoneId("|town:gate", true); }),
              Raised("Map file \"town.qmp\" cannot be found."));
    // Each failed call asked for its file once. The second name is in lower case because it came
    // from the map part of an object ID.
    ASSERT_EQ(files.reads.size(), 2u);
    EXPECT_EQ(files.reads[1].name, QStringLiteral("town.qmp"));

    // With the file there the map is read, appended and searched.
    files.Add(QStringLiteral("TOWN.qmp"), MapFileBytes(QStringLiteral("Town"), {"Gate", "Well"}));
    // The file was added as "TOWN.qmp" and is found for "town", so the file port here ignores
    // case. The result is in map 1, the appended one, and not in the interface at 0 that has a
    // "Gate" of its own.
    EXPECT_EQ(Outcome([] { return ResolveZoneId("|town:gate", true); }), Object(ObjectType::Zone, 0, 1));
    ASSERT_EQ(Maps.UpperBound(), 1);
    EXPECT_FALSE(Maps[1].IsInterface);
    EXPECT_TRUE(PreparedMap(1));
    // Found from now on without a further read.
    EXPECT_EQ(Outcome([] { return ResolveMapId("TOWN", true, true); }), MapResult(1));
    // Two failed reads and the one that loaded the map make three; the lookup of "TOWN" added
    // none.
    EXPECT_EQ(files.reads.size(), 3u);
}

TEST_F(MapResolverTest, WithTheLoadFlagOffNothingIsRead) {
    files.Add(QStringLiteral("Cave.qmp"), MapFileBytes(QStringLiteral("Cave"), {}));
    // The raise flag is on, yet no error comes: a name that is not in the list and may not be
    // loaded gives -1 quietly.
    EXPECT_EQ(Outcome([] { return ResolveMapId("cave", false, true); }), MapResult(-1));
    EXPECT_EQ(Outcome([] { return ResolveMapOrInterfaceId("cave", false); }), MapResult(-1));
    EXPECT_TRUE(files.reads.empty());
    // An upper bound of -1 means the list has no appended maps; the global map at -1 is not
    // counted.
    EXPECT_EQ(Maps.UpperBound(), -1);
    EXPECT_EQ(Outcome([] { return ResolveMapOrInterfaceId("cave", true); }), MapResult(0));
    EXPECT_EQ(Maps.UpperBound(), 0);
}

TEST_F(MapResolverTest, APlaceholderIsReadIntoItsOwnIndexOnlyWhenLoading) {
    AddMap(QStringLiteral("Town"));
    // The placeholder sits at index 1 between two loaded maps. Reading it must neither append it
    // at the end nor shift Hall, since other records refer to maps by index.
    GameMap placeholder;
    placeholder.Name = QStringLiteral("Cave");
    placeholder.NotLoaded = true;
    const int32_t cave = Maps.Append(placeholder);
    AddMap(QStringLiteral("Hall"));
    // The cave's door enters a placeholder while the cave is read: the
    // records move under the read.
    GameMap caveFile;
    caveFile.Name = QStringLiteral("Cave");
    Name(caveFile.Zones, {"Pit"});
    Door door;
    // The destination is given by the name "Deep", which is not in the list yet. Linking has to
    // append an entry for it, which changes the list while the cave is still being read.
    door.Destination = {-2, QStringLiteral("Deep"), {}};
    caveFile.Doors = {door};
    files.Add(QStringLiteral("cave.qmp"), BuildMapFile(caveFile));
    files.Add(QStringLiteral("Deep.qmp"), MapFileBytes(QStringLiteral("Deep"), {}));
    // The port keeps a pointer, and a static object outlives the test body. A plain local would
    // already be gone when TearDown runs.
    static LoadMapLinker mapLinker;
    InstallPort(&EnginePorts::mapLinker, &mapLinker);

    // A placeholder can be found by name with loading off: its index is given, but its content
    // stays unread.
    EXPECT_EQ(Outcome([] { return ResolveMapId("cave", false, true); }), MapResult(cave));
    EXPECT_TRUE(Maps[cave].NotLoaded);
    EXPECT_TRUE(files.reads.empty());

    EXPECT_EQ(Outcome([] { return ResolveMapId("CAVE", true, true); }), MapResult(cave));
    // Town, Cave, Hall and the new entry for Deep take the indices 0 to 3. The cave itself has not
    // been added a second time.
    ASSERT_EQ(Maps.UpperBound(), 3);
    EXPECT_FALSE(Maps[cave].NotLoaded);
    EXPECT_EQ(Maps[cave].Name, QStringLiteral("Cave"));  // read under its stored name
    ASSERT_EQ(Maps[cave].Zones.size(), 1u);
    // The destination now holds 3, the index of the entry appended for Deep, in place of the name.
    EXPECT_EQ(Maps[cave].Doors[0].Destination.Kind, 3);
    // Following a door adds the target as a placeholder only. If targets were read as well,
    // loading one map could pull in every map reachable from it.
    EXPECT_TRUE(Maps[3].NotLoaded);
    EXPECT_TRUE(PreparedMap(cave));
    ASSERT_FALSE(files.reads.empty());
    EXPECT_EQ(files.reads[0].name, QStringLiteral("Cave.qmp"));

    // Through the map-or-interface resolver as well.
    Maps[cave] = placeholder;
    // The line above put the unread placeholder back into the same slot, so this call has to read
    // the file again and may not answer from the earlier load.
    EXPECT_EQ(Outcome([] { return ResolveMapOrInterfaceId("cave", true); }), MapResult(cave));
    EXPECT_FALSE(Maps[cave].NotLoaded);
    // The zone resolver reads it through the map part.
    Maps[cave] = placeholder;
    // The placeholder has no zones, so finding "Pit" shows that the file was read before the zones
    // were searched.
    EXPECT_EQ(Outcome([] { return ResolveZoneId("|cave:pit", true); }), Object(ObjectType::Zone, 0, cave));
}

TEST_F(MapResolverTest, NamesAreComparedLowerCasedAndTrimmedOnTheScriptsSideOnly) {
    AddMap(QStringLiteral("Town"));
    AddMap(QStringLiteral("TOWN"));
    // The script's text is trimmed but this stored name is not, so "hall" is compared with " hall"
    // and the two never agree. Object names differ in this: the zone stored as " GATE " is found.
    AddMap(QStringLiteral(" Hall"));
    AddMap(QStringLiteral("Menu"), true);
    AddMap(QStringLiteral("MENU"), true);
    // For maps and interfaces the lowest matching index wins, the opposite of the search for
    // objects by bare name, where the highest map comes first.
    Check({
        {"case-only duplicates: the lower index", [] { return ResolveMapId("town", false, true); }, MapResult(0)},
        {"case-only duplicates of interfaces", [] { return ResolveInterfaceId("menu", true); }, MapResult(3)},
        {"either kind: the lower index", [] { return ResolveMapOrInterfaceId("TOWN", false); }, MapResult(0)},
        {"trailing spaces of the text", [] { return ResolveMapId("Town   ", false, true); }, MapResult(0)},
        {"a stored name with spaces never matches", [] { return ResolveMapId(" Hall", false, true); },
         MapResult(-1)},
    });
}

TEST_F(MapResolverTest, MainOfTheMapOrInterfaceResolverIsAName) {
    // The party's map and the focused interface are both set, so "main" would have something to
    // give if this resolver treated it as a special word.
    SetParty(0, AddMap(QStringLiteral("Town")), {}, -1);
    FocusedInterface = AddMap(QStringLiteral("Menu"), true);
    EXPECT_EQ(Outcome([] { return ResolveMapOrInterfaceId("main", false); }), MapResult(-1));
    // Once an interface really has this name it is found like any other, without regard to case.
    const int32_t main = AddMap(QStringLiteral("Main"), true);
    EXPECT_EQ(Outcome([] { return ResolveMapOrInterfaceId("MAIN", false); }), MapResult(main, ObjectType::Interface));
    // An empty text does not stand for "no map" here, as it does in ResolveMapId. It is taken as a
    // name, and with loading on the search ends at a file with no base name.
    EXPECT_EQ(Outcome([] { return ResolveMapOrInterfaceId("", true); }), Raised("Map file \".qmp\" cannot be found."));
}

TEST_F(MapResolverTest, AFieldOfTheScriptsOwnInterfaceIsFoundFirst) {
    const int32_t own = AddMap(QStringLiteral("Shop"), true);
    AddField(own, QStringLiteral("OK"));
    AddField(own, QStringLiteral("Buy"));
    const int32_t other = AddMap(QStringLiteral("Menu"), true);
    AddField(other, QStringLiteral("ok"));
    PushFrame(own);
    // Both interfaces have a matching field. The usual order from the highest map down would give
    // index 1, so the answer 0 shows that the script's own interface is tried before the others.
    EXPECT_EQ(Outcome([] { return ResolveFieldId(" ok ", -1, true); }), Object(ObjectType::Field, 0, own));
    // With no map in the frame the general search applies again and the higher index is found.
    Frame().MapIndex = -1;
    EXPECT_EQ(Outcome([] { return ResolveFieldId("ok", -1, true); }), Object(ObjectType::Field, 0, other));
}

// Adds to a plain case the host program and test mode that must be in force during the call.
struct TestPlayCase {
    const char* what;
    HostProgram host;
    int32_t mode;
    std::function<ScriptValue()> call;
    Result want;
};

TEST_F(MapResolverTest, TestCopiesMatchOnlyInTheTestPlayEngineDuringTheirTest) {
    using T = ObjectType;
    AddMap(QStringLiteral("test~Town"));
    AddMap(QStringLiteral("test~Menu"), true);
    // Neither this call nor the map-or-interface one may load, so a miss gives -1. The interface
    // resolver has no load flag, so its miss ends in an error about the file.
    const auto map = [] { return ResolveMapId("town", false, true); };
    const auto interface = [] { return ResolveInterfaceId("Menu", true); };
    const auto either = [] { return ResolveMapOrInterfaceId("menu", false); };
    const Result noInterface = Raised("Interface file \"Menu.qui\" cannot be found.");
    // Rows with TestPlay and mode 2 let the map resolver match the copy, mode 3 does so for the
    // interface resolver, and the map-or-interface resolver matches in both. Mode 1 matches no
    // copy, and neither do the other two hosts, even in mode 2 or 3.
    const TestPlayCase cases[] = {
        {"map test: map", HostProgram::TestPlay, 2, map, MapResult(0)},
        {"map test: interface", HostProgram::TestPlay, 2, interface, noInterface},
        {"map test: either", HostProgram::TestPlay, 2, either, MapResult(1, T::Interface)},
        {"interface test: map", HostProgram::TestPlay, 3, map, MapResult(-1)},
        {"interface test: interface", HostProgram::TestPlay, 3, interface, MapResult(1)},
        {"interface test: either", HostProgram::TestPlay, 3, either, MapResult(1, T::Interface)},
        {"whole game", HostProgram::TestPlay, 1, map, MapResult(-1)},
        {"whole game: either", HostProgram::TestPlay, 1, either, MapResult(-1)},
        {"player", HostProgram::Player, 2, map, MapResult(-1)},
        {"editor", HostProgram::Editor, 2, map, MapResult(-1)},
        {"editor: either", HostProgram::Editor, 3, either, MapResult(-1)},
    };
    for (const TestPlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both globals are set anew for each row, so no row depends on the one before it; TearDown
        // restores them after the last.
        CurrentHost = c.host;
        TestMode = c.mode;
        EXPECT_EQ(Outcome(c.call), c.want);
    }
    // Both forms are tried on each entry: the first in index order wins.
    Maps = MapList();
    AddMap(QStringLiteral("Town"));
    AddMap(QStringLiteral("test~town"));
    CurrentHost = HostProgram::TestPlay;
    TestMode = 2;
    // Entry 0 matches as it stands and entry 1 through its prefix. A search that preferred test
    // copies would give 1 here.
    EXPECT_EQ(Outcome(map), MapResult(0));
    Maps[0].Name = QStringLiteral("Other");
    EXPECT_EQ(Outcome(map), MapResult(1));
}

// Files of these very names are there to be read: the names must not reach them.
TEST_F(MapResolverTest, PathLikeNamesGiveTheNotFoundError) {
    // Parent steps, both kinds of slash, a leading slash, a drive-like colon and the bare ".." are
    // each covered by one name.
    const char* refused[] = {"../x", "a/b", "a\\b", "/abs", "C:x", ".."};
    for (const char* name : refused) {
        files.Add(QString::fromUtf8(name) + QStringLiteral(".qmp"), MapFileBytes(QStringLiteral("X"), {"Gate"}));
        files.Add(QString::fromUtf8(name) + QStringLiteral(".qui"), MapFileBytes(QStringLiteral("X"), {}, true));
    }
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        const QString text = QString::fromUtf8(name);
        // The raise and load flags differ between these three calls, but the error is expected
        // from each. If a call returned normally, its error text would be empty and the comparison
        // would fail.
        EXPECT_EQ(Outcome([&] { return ResolveMapId(text, true, false); }).error,
                  QStringLiteral("Map file \"") + text + QStringLiteral(".qmp\" cannot be found."));
        EXPECT_EQ(Outcome([&] { return ResolveMapOrInterfaceId(text, true); }).error,
                  QStringLiteral("Map file \"") + text + QStringLiteral(".qmp\" cannot be found."));
        EXPECT_EQ(Outcome([&] { return ResolveInterfaceId(text, false); }).error,
                  QStringLiteral("Interface file \"") + text + QStringLiteral(".qui\" cannot be found."));
        // A map part ends at the first ":", so it never holds one.
        if (text.contains(QLatin1Char(':'))) continue;
        const QString qualified = QStringLiteral("|") + text + QStringLiteral(":gate");
        // With the raise flag off a missing zone would give none, so an error here must come from
        // the map part. It shows that names inside object IDs go through the same refusal.
        EXPECT_EQ(Outcome([&] { return ResolveZoneId(qualified, false); }).error,
                  QStringLiteral("Map file \"") + text.toLower() + QStringLiteral(".qmp\" cannot be found."));
    }
    // Since a request for a missing file is recorded too, the empty list shows that these names
    // were turned down before the file port was asked.
    EXPECT_TRUE(files.reads.empty());
    EXPECT_EQ(Maps.UpperBound(), -1);
}

TEST_F(MapResolverTest, NoMapIsResolvedDuringALoadingScreenFrame) {
    AddMap(QStringLiteral("Town"));
    Name(Maps[0].Zones, {"Gate"});
    // Town is already in the list, so the errors below show that the loading check comes before
    // any lookup by name, not just before reading a file.
    IsLoadingFrame = true;
    // The message quotes the text as it reached the map resolver: "Town " keeps its space when
    // passed directly, while "|TOWN:gate" has been lowered and split first. A bare zone name
    // searches the maps that are in the list and still works.
    Check({
        {"whatever the flags", [] { return ResolveMapId("Town ", false, false); },
         Raised("Cannot load map \"Town \" while loading.")},
        {"an empty text", [] { return ResolveMapId("", false, false); }, Raised("Cannot load map \"\" while loading.")},
        {"the map part of an object", [] { return ResolveZoneId("|TOWN:gate", false); },
         Raised("Cannot load map \"town\" while loading.")},
        {"the search over all maps needs no map resolver", [] { return ResolveZoneId("gate", false); },
         Object(ObjectType::Zone, 0, 0)},
    });
}

}  // namespace
}  // namespace tk::testing
