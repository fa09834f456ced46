// The map table's appearance, size and query names, row by row through
// AccessObjectProperty on the property layer's test world (the Keep, 16 x 16
// cells of one level), and on its interface Menu, which shares the record.

#include "objects/object_world.h"
#include "objects/property_table.h"

#include "engine/base/conversions.h"
#include "engine/formats/map_buckets.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/world/collision_grid.h"
#include "engine/world/lighting.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <array>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

// Checks the properties of a map against its record, the Keep's for the most part, and then checks
// that an interface answers only to its colour. The table rows share one target, handed to
// CheckRow by the test body, and the tests after them cover what needs several accesses: path
// grid, lines of sight, light and weather. The base setup makes the map and its actors,
// AddWorldData adds sounds and templates, and two derived fixtures add buckets or a lit grid on
// top. The record is reached through the global Maps, so each test starts from what SetUp leaves
// there.
constexpr int32_t ThemeSound = 0, StormSound = 1;
constexpr int32_t PersonTemplate = 0, SoldierTemplate = 1, BeastTemplate = 2;

// Looked up on each call, as are the actors below, because some tests add maps or actors while
// they run.
GameMap& Keep() { return Maps[KeepMap]; }
Actor& Guard() { return Keep().Actors.at(GuardActor); }
Actor& Scout() { return Keep().Actors.at(ScoutActor); }
Actor& Cart() { return Keep().Actors.at(CartActor); }

// A map is its own target: its index goes into the value, and the last field stays 0.
ScriptValue MapOf(int32_t map) { return {ObjectType::Map, Variant(map), 0}; }
const ScriptValue KeepTarget = MapOf(KeepMap);

// Makes a value that holds an array of texts. List({}) is an array without entries, which is not
// the same as an empty value: a query that finds nobody answers the first, a failed one the
// second.
Variant List(std::vector<const char*> texts) {
    std::vector<Variant> values;
    for (const char* text : texts) values.push_back(Text(text));
    return Variant(std::move(values));
}

void AddWorldData() {
    for (const char* name : {"Theme", "Storm"}) {
        Sound sound;
        sound.Name = QString::fromUtf8(name);
        // Theme gets 0x60 and Storm 0x61 if Sounds starts empty, so the rows that compare MusicId
        // can tell the two apart.
        sound.Id = FilledUniqueId(uint8_t(0x60 + Sounds.size()));
        Sounds.push_back(sound);
    }
    for (const char* name : {"Person", "Soldier", "Beast"}) {
        ActorTemplate t;
        t.Name = QString::fromUtf8(name);
        ActorTemplates.push_back(t);
    }
    // Gives the template queries a chain to follow: the Guard is a Soldier, which is based on
    // Person, and the Cart is a Person directly. Asking for "person" must find both, asking for
    // "Soldier" only the Guard, and nobody is a Beast.
    ActorTemplates[SoldierTemplate].BaseActor.TemplateIndex = PersonTemplate;
    Guard().TemplateIndex = SoldierTemplate;
    Cart().TemplateIndex = PersonTemplate;
}

class MapPropertiesTest : public ObjectWorldTest {
protected:
    MapPropertiesTest() : ObjectWorldTest(RegisterMapProperties) {}
    void SetUp() override {
        // The Keep and its actors must exist first, since AddWorldData gives two of them a
        // template.
        ObjectWorldTest::SetUp();
        AddWorldData();
    }
};

// Every row accesses the one target of the test.
using Case = OneTargetCase;

using MapPropertiesTable = PropertyTable<MapPropertiesTest, Case>;

// The rows leave out the target, so it is passed in here.
TEST_P(MapPropertiesTable, AnswersChangesOrRefuses) { CheckRow(KeepTarget); }

// Turns a member of the record into a probe for a row. The field is read when the probe is called,
// after the access, and not when the table is built. Byte flags are promoted to int, so a set flag
// prints as "1" and not as a character.
template <typename T>
std::function<QString()> Field(T GameMap::*field) {
    return [field] { return QString::number(Keep().*field); };
}

// ---------------------------------------------------------------- fields, size and music

INSTANTIATE_TEST_SUITE_P(
    FieldsSizeAndMusic, MapPropertiesTable,
    ::testing::Values(
        Case{"alarm set as a flag", {}, "Alarm", {}, SetMode, Text("yes"), "", Field(&GameMap::Alarm), "1"},
        Case{"alarm set to no boolean", {}, "Alarm", {}, SetMode, Text("loud"), "Boolean \"loud\" is invalid.",
             Field(&GameMap::Alarm), "0"},
        Case{"alarm read as a byte", [] { Keep().Alarm = 1; }, "Alarm", {}, GetMode, V(uint8_t(1)), "", {}, ""},
        Case{"free camera", {}, "Free", {}, SetMode, Text("on"), "", Field(&GameMap::FreeCamera), "1"},
        Case{"free camera read", [] { Keep().FreeCamera = 1; }, "Free", {}, GetMode, V(uint8_t(1)), "", {}, ""},
        Case{"fog", {}, "Fog", {}, SetMode, V(int32_t(1)), "", Field(&GameMap::FogOn), "1"},
        Case{"fog colour rounds halves to even", {}, "FogColor", {}, SetMode, V(2.5), "", Field(&GameMap::FogColor),
             "2"},
        Case{"fog colour read", [] { Keep().FogColor = 0x123456; }, "FogColor", {}, GetMode, V(int32_t(0x123456)),
             "", {}, ""},
        Case{"fog start", {}, "FogStart", {}, SetMode, V(12.25), "", Field(&GameMap::FogStart), "12.25"},
        Case{"fog end read as a single", [] { Keep().FogEnd = 0.5f; }, "FogEnd", {}, GetMode, V(0.5f), "", {}, ""},
        Case{"background colour 1", {}, "BackgroundColor1", {}, SetMode, V(int32_t(0x0000FF)), "",
             Field(&GameMap::BackgroundColor1), "255"},
        Case{"background colour 2 read", [] { Keep().BackgroundColor2 = 77; }, "BackgroundColor2", {}, GetMode,
             V(int32_t(77)), "", {}, ""},
        Case{"background colour past a Long", {}, "BackgroundColor2", {}, SetMode, V(4294967296.0), "Overflow",
             Field(&GameMap::BackgroundColor2), "0"},
        Case{"size x in units", {}, "SizeX", {}, GetMode, V(int32_t(512)), "", {}, ""},
        Case{"size y in units", [] { Keep().UpperY = 9; }, "SizeY", {}, GetMode, V(int32_t(320)), "", {}, ""},
        Case{"size z in units", {}, "SizeZ", {}, GetMode, V(int32_t(32)), "", {}, ""},
        Case{"size x cannot be set", {}, "SizeX", {}, SetMode, V(int32_t(64)),
             "You cannot change the dimensions of a map.", Field(&GameMap::UpperX), "15"},
        Case{"size z cannot be set", {}, "SizeZ", {}, SetMode, V(int32_t(64)),
             "You cannot change the dimensions of a map.", Field(&GameMap::UpperZ), "0"},
        Case{"music set by name", {}, "Music", {}, SetMode, Text("storm"), "",
             [] { return QString::number(Keep().Music) + u' ' + QString::number(Keep().MusicId == Sounds[1].Id); },
             "1 1"},
        Case{"music set empty clears it",
             [] {
                 // Index and id both start out set, so the row can show that an empty name clears
                 // the two together, to -1 and to UniqueIdNone.
                 Keep().Music = ThemeSound;
                 Keep().MusicId = Sounds[ThemeSound].Id;
             },
             "Music", {}, SetMode, Text(""), "",
             [] { return QString::number(Keep().Music) + u' ' + QString::number(Keep().MusicId == UniqueIdNone); },
             "-1 1"},
        Case{"music set to an unknown sound", [] { Keep().Music = StormSound; }, "Music", {}, SetMode, Text("Lull"),
             "Sound/Music \"Lull\" does not exist.", Field(&GameMap::Music), "1"},
        Case{"music", [] { Keep().Music = ThemeSound; }, "Music", {}, GetMode, Text("Theme"), "", {}, ""},
        Case{"no music", {}, "Music", {}, GetMode, Text(""), "", {}, ""},
        Case{"music past the sounds", [] { Keep().Music = 2; }, "Music", {}, GetMode, None,
             "The index given to Music is out of range.", {}, ""},
        Case{"clouds read as a single", [] { Keep().Clouds = 0.75f; }, "Clouds", {}, GetMode, V(0.75f), "", {}, ""},
        Case{"rain read as a single", [] { Keep().Rain = 0.25f; }, "Rain", {}, GetMode, V(0.25f), "", {}, ""},
        Case{"colour read", [] { Keep().SunColor = int32_t(0xFF102030); }, "Color", {}, GetMode,
             V(int32_t(0xFF102030)), "", {}, ""},
        Case{"a name the table does not have", {}, "Wind", {}, SetMode, V(int32_t(1)), "", Field(&GameMap::Wind),
             "0"}),
    CaseName);

TEST_F(MapPropertiesTest, MusicSetLooksAtTheShownMapsAgain) {
    AddMenuInterface();  // its camera view shows the Keep
    // A change of music also works out again which maps are on show, and the InView mark is the
    // trace of that.
    Set(KeepTarget, "Music", Text("Theme"));
    EXPECT_EQ(Keep().Music, ThemeSound);
    EXPECT_EQ(Keep().InView, 1) << "the Keep is marked as shown";
}

// ---------------------------------------------------------------- actor queries

void AddGhost() {
    // A full copy of the Guard with its template and place, so it would turn up in the answers if
    // NonExistent were not respected.
    Actor ghost = Guard();
    ghost.Name = QStringLiteral("Character Ghost");
    ghost.NonExistent = 1;
    Keep().Actors.push_back(ghost);
}

int32_t AddVoid() {
    // Without actors, so the query has to answer from a map whose actor list is empty.
    GameMap empty;
    empty.Name = QStringLiteral("Void");
    return Maps.Append(std::move(empty));
}

// Closeness is measured in all three directions. From (128, 128, 0) the Scout at (80, 48) is at
// 48² + 80² = 8704 and the Guard at (32, 48) at 96² + 80² = 15616, so the Scout wins until a
// height of 200 adds 40000. At (56, 48) both are 24 units away and the earlier actor is kept. Only
// names that begin with "Character " count, in any case and after leading spaces, but not after a
// tab.
INSTANTIATE_TEST_SUITE_P(
    ActorQueries, MapPropertiesTable,
    ::testing::Values(
        Case{"actors of any template leave out the gone and the unresolved",
             [] {
                 // Two ways of being left out in one row: the Ghost no longer exists, and the
                 // Scout's template index of -2 is not a resolved one.
                 AddGhost();
                 Scout().TemplateIndex = -2;
             },
             "Actors", {Text("")}, GetMode, List({"|Keep:Character Guard", "|Keep:Vehicle Cart"}), "", {}, ""},
        Case{"actors of any template", AddGhost, "Actors", {Text("")}, GetMode,
             List({"|Keep:Character Guard", "|Keep:Character Scout", "|Keep:Vehicle Cart"}), "", {}, ""},
        Case{"actors inheriting a template", {}, "Actors", {Text("person")}, GetMode,
             List({"|Keep:Character Guard", "|Keep:Vehicle Cart"}), "", {}, ""},
        Case{"actors of a template nobody inherits", {}, "Actors", {Text("Beast")}, GetMode, List({}), "", {}, ""},
        Case{"actors of an unknown template", {}, "Actors", {Text("Ghost")}, GetMode, None,
             "Actor template \"Ghost\" does not exist.", {}, ""},
        Case{"closest character skips the vehicle nearer", {}, "ClosestChar", {V(128), V(128), V(0)}, GetMode,
             Text("Scout"), "", {}, ""},
        Case{"closest character of a name in any case",
             [] { Scout().Name = QStringLiteral(" cHaracter Scout "); }, "ClosestChar", {V(128), V(128), V(0)},
             GetMode, Text("Scout"), "", {}, ""},
        Case{"closest character: a name led by a tab is none",
             [] { Scout().Name = QStringLiteral("\tCharacter Scout"); }, "ClosestChar", {V(128), V(128), V(0)},
             GetMode, Text("Guard"), "", {}, ""},
        Case{"closest character: of two as near the earlier", {}, "ClosestChar", {V(56), V(48), V(0)}, GetMode,
             Text("Guard"), "", {}, ""},
        Case{"closest character: height counts", [] { Scout().Z = 200; }, "ClosestChar", {V(128), V(128), V(0)},
             GetMode, Text("Guard"), "", {}, ""},
        Case{"closest character: a gone one does not count", [] { Scout().NonExistent = 1; }, "ClosestChar",
             {V(80), V(48), V(0)}, GetMode, Text("Guard"), "", {}, ""},
        Case{"closest character: none",
             [] {
                 // Rules out both characters for different reasons, one gone and one without the
                 // prefix. The Cart remains but is a vehicle, so the answer is an empty text.
                 Guard().NonExistent = 1;
                 Scout().Name = QStringLiteral("Turret Scout");
             },
             "ClosestChar", {V(80), V(48), V(0)}, GetMode, Text(""), "", {}, ""},
        Case{"closest actor of any template", {}, "ClosestActor", {V(120), V(120), V(0), Text("")}, GetMode,
             Text("|Keep:Vehicle Cart"), "", {}, ""},
        Case{"closest actor inheriting a template", {}, "ClosestActor", {V(120), V(120), V(0), Text("Soldier")},
             GetMode, Text("|Keep:Character Guard"), "", {}, ""},
        Case{"closest actor of a template nobody inherits", {}, "ClosestActor", {V(0), V(0), V(0), Text("Beast")},
             GetMode, Text(""), "", {}, ""},
        Case{"closest actor of an unknown template", {}, "ClosestActor", {V(0), V(0), V(0), Text("Ghost")}, GetMode,
             None, "Actor template \"Ghost\" does not exist.", {}, ""}),
    CaseName);

TEST_F(MapPropertiesTest, ActorsOfAMapWithoutActorsIsAnEmptyList) {
    const Variant answer = Get(MapOf(AddVoid()), "Actors", {Text("")});
    // An empty value would not do here: scripts get an array even when the map has no actors.
    EXPECT_TRUE(answer.isArray());
    EXPECT_EQ(answer, List({}));
}

// ---------------------------------------------------------------- path grid

// The Keep's path grid made by hand, one byte per sub-cell of
// 32 / GridCellSize units.
void PaintPathGrid(std::vector<std::array<int32_t, 4>> entries) {
    GameMap& map = Keep();
    const GridExtents e = CollisionExtents(map);
    // Sized from the extents and filled with 0, so every sub-cell is free until an entry says
    // otherwise. This also wipes what an earlier call painted.
    map.PathGrid.assign(e.Bytes(), 0);
    // Columns run fastest, then rows, then levels: the entry {6, 6, 0} lands at 6 * Columns + 6.
    for (const auto& [x, y, z, value] : entries)
        map.PathGrid[size_t((z * e.Rows + y) * e.Columns + x)] = uint8_t(value);
}

TEST_F(MapPropertiesTest, AICollisionTestsTheCellsSubCellsOrTheMapsEdge) {
    struct Probe {
        const char* what;
        double x, y, z;
        int32_t expected;
    };
    const auto check = [this](const std::vector<Probe>& probes) {
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.what);
            EXPECT_EQ(Get(KeepTarget, "AICollision", {V(p.x), V(p.y), V(p.z)}), V(p.expected));
        }
    };
    // Sub-cells of 16 units: cell (0, 0) holds a wall in its last sub-cell,
    // (3, 3) a floor, (4, 4) the highest wall.
    PaintPathGrid({{1, 1, 0, 7}, {6, 6, 0, 255}, {9, 9, 0, 254}});
    // A coordinate is rounded, then divided by 32 towards zero, so -1 and -16.5 give cell 0 and
    // -40 gives -1, which is outside and counts as blocked. At the far side one extra cell is let
    // through: 512 and 543 give cell 16 and answer 0, although the last cell is 15, and only 544,
    // cell 17, is blocked. With 16-unit sub-cells, cell (4, 4) covers sub-cells 8 and 9, so the
    // wall at (9, 9) is found. A value of 255 does not block, 254 does.
    check({
        {"a wall", 0, 0, 0, 1},
        {"a wall in the cell's last sub-cell", 31, 31, 0, 1},
        {"-1 unit is cell 0", -1, -1, 0, 1},
        {"-1 unit is cell 0, a free one", -1, 64, -1, 0},
        {"-40 units is outside", -40, 64, 0, 1},
        {"-16.5 units rounds to -16, cell 0", -16.5, 64, 0, 0},
        {"a floor does not block", 96, 96, 0, 0},
        {"the highest wall", 128, 128, 0, 1},
        {"a free cell", 200, 300, 0, 0},
        {"x = 32 x the width is still tested", 512, 64, 0, 0},
        {"y = 32 x the height is still tested", 64, 512, 0, 0},
        {"the last unit of the cell past the width", 543, 64, 0, 0},
        {"z = 32 x the depth is still tested", 64, 64, 32, 0},
        {"one cell past the width", 544, 64, 0, 1},
        {"one cell past the height", 64, 544, 0, 1},
        {"one cell past the depth", 64, 64, 64, 1},
    });
    // Whole cells of 32 units: one byte per cell.
    GameSettings.GridCellSize = 32;
    // Painted again because the extents follow from the cell size. The entry is not symmetric, so
    // asking for (3, 2) as the neighbour would catch x and y being swapped.
    PaintPathGrid({{2, 3, 0, 1}});
    check({{"a cell of one sub-cell", 64, 96, 0, 1}, {"its neighbour", 96, 64, 0, 0}});
    // A grid not made yet holds nothing.
    Keep().PathGrid.clear();
    // Without a grid a cell on the map is free, but the test against the map's edge still applies.
    check({{"no grid", 64, 96, 0, 0}, {"no grid, outside", -40, 96, 0, 1}});
}

// The geometry library paints in cells of the game's size while the test
// runs, and in its start size of 32 afterwards.
struct LibraryCellSize {
    LibraryCellSize() { calvix::MathInit(GameSettings.GridCellSize, 256); }
    // Runs however the test is left, also after an exception, so the library does not keep this
    // size for the tests that follow.
    ~LibraryCellSize() { calvix::MathInit(32, 256); }
};

TEST_F(MapPropertiesTest, AIScanPaintsWhatBlocksIntoThePathGrid) {
    // Declared first, so that the size is in force for the whole test, the scan included.
    const LibraryCellSize cells;
    RefreshTileCollision(KeepMap, -1, -1, -1, -1);
    Door& door = Keep().Doors.emplace_back();
    door.Box = CollisionBox{64, 64, 95, 95, 0, 32};  // cell (2, 2); it never opens
    const std::vector<Variant> atDoor{V(64), V(64), V(0)};
    EXPECT_EQ(Get(KeepTarget, "AICollision", atDoor), V(int32_t(0))) << "nothing painted yet";
    // The scan answers nothing; its result is the grid, which the accesses below read. The door's
    // cell changes from free to blocked while the cell at (400, 400) stays free, so the scan does
    // not simply fill everything.
    EXPECT_EQ(Get(KeepTarget, "AIScan"), None);
    EXPECT_EQ(Keep().PathGrid.size(), CollisionExtents(Keep()).Bytes());
    EXPECT_EQ(Get(KeepTarget, "AICollision", atDoor), V(int32_t(1)));
    EXPECT_EQ(Get(KeepTarget, "AICollision", {V(400), V(400), V(0)}), V(int32_t(0)));
}

// ---------------------------------------------------------------- lines of sight

class LineCollisionTest : public MapPropertiesTest {
protected:
    void SetUp() override {
        MapPropertiesTest::SetUp();
        // Done after the base setup, once the actors are in the map.
        PrepareMapBuckets(KeepMap);
    }
    // Along y = 48 from x 0 to 120 at height 10, through the Guard (x 32)
    // and the Scout (x 80), both of the team Watch.
    Variant Line(const char* team1, const char* team2, const char* actor1, const char* actor2, double z2 = 10) {
        // Start point, end point, two teams and two actors to leave out, where an empty text
        // leaves out no one. Only the end's height can be varied, which is enough to make the two
        // heights differ.
        return Get(KeepTarget, "LineCollision",
                   {V(0), V(48), V(10), V(120), V(48), V(z2), Text(team1), Text(team2), Text(actor1), Text(actor2)});
    }
};

TEST_F(LineCollisionTest, HitsActorsThatAreNotLeftOut) {
    // Each case counts who is left standing on the line: without the Guard the Scout is still hit,
    // so the answer stays 1 until both are excluded. Either team slot works, and "watch" matches
    // the team Watch in any case.
    const struct {
        const char* what;
        const char *team1, *team2, *actor1, *actor2;
        int32_t expected;
    } cases[] = {
        {"nothing left out", "", "", "", "", 1},
        {"one actor left out", "", "", "Character Guard", "", 1},
        {"both actors left out", "", "", "Character Scout", "Character Guard", 0},
        {"their team left out", "Loners", "watch", "", "", 0},
        {"another team left out", "Loners", "", "", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Line(c.team1, c.team2, c.actor1, c.actor2), V(c.expected));
    }
    // Off the actors' line.
    EXPECT_EQ(Get(KeepTarget, "LineCollision",
                  {V(0), V(300), V(10), V(120), V(300), V(10), Text(""), Text(""), Text(""), Text("")}),
              V(int32_t(0)));
}

TEST_F(LineCollisionTest, AnActorOfAnotherMapLeavesOutNoneOfThisMaps) {
    // "main" is the Yard's actor 0; the Guard is the Keep's actor 0.
    const int32_t yard = AddYardWith("Character Hero");
    // Sets up a local player whose controlled member is the Yard's actor 0, so that "main"
    // resolves to an index the Keep uses as well.
    Players.resize(1);
    LocalPlayer = 0;
    Players[0].MapIndex = yard;
    Players[0].Party.resize(1);
    Players[0].Party[0].ActorIndex = 0;
    Players[0].ControlledMember = 0;
    // The Scout is left out by name, which leaves only the Guard. If actors were compared by index
    // alone, "main" would leave him out too and the answer would be 0.
    EXPECT_EQ(Line("", "", "main", "Character Scout"), V(int32_t(1))) << "the Guard is still on the line";
}

TEST_F(LineCollisionTest, RefusesTwoHeightsAndUnknownNames) {
    // Team and actor are unknown here as well, so the message shows that the heights are compared
    // before the names are looked up.
    EXPECT_EQ(ErrorOf([&] { Line("Nobody", "", "Nobody", "", 10.5); }),
              QStringLiteral("Line testing with different Z-values is currently not possible."));
    EXPECT_EQ(ErrorOf([&] { Line("", "", "Character Guard", "", 10.0); }), QString()) << "the same height";
    EXPECT_EQ(ErrorOf([&] { Line("Crowd", "", "", ""); }), QStringLiteral("Team \"Crowd\" does not exist."));
    EXPECT_EQ(ErrorOf([&] { Line("", "", "", "Character Nobody"); }),
              QStringLiteral("Actor \"Character Nobody\" is not valid."));
}

// ---------------------------------------------------------------- light, colour and weather

class LitMapTest : public MapPropertiesTest {
protected:
    void SetUp() override {
        MapPropertiesTest::SetUp();
        GameMap& map = Keep();
        // Set before the grid is built below, since points out of the light's reach take this
        // colour.
        map.SunColor = int32_t(0xFF202020);
        Light& l = map.Lights.emplace_back();
        l.X = 100, l.Y = 100, l.Z = 16, l.Radius = 100, l.On = 1;
        // Slightly more than two pi, so the arc covers the whole circle.
        l.StartAngle = 0, l.EndAngle = 6.3f;
        l.Red = 200, l.Green = 100, l.Blue = 50, l.Sharpness = 0.5f;
        // No distance is known to be clear, and the first blocked point, at a squared distance of
        // 10001, lies just beyond the radius of 100.
        l.LightingCache = {0, 100.0f * 100 + 1};
        PrepareMapBuckets(KeepMap);
        BucketLight(KeepMap, 0, false);
        BuildLighting(KeepMap, -1, true);
    }
    static int32_t GridAt(int32_t i, int32_t j) { return Keep().LightGrid.at(LightPointIndex(Keep(), i, j, 0)); }
};

TEST_F(LitMapTest, LightAtPosIsTheLightGridAtItsPoints) {
    // The first three points are within 100 units of the light at (100, 100), the last two
    // outside: (6, 6) is at (192, 192), some 130 units away. Lit and unlit points are thus both
    // compared.
    for (const auto& [i, j] : std::vector<std::array<int32_t, 2>>{{3, 3}, {4, 3}, {2, 5}, {6, 6}, {10, 10}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(i).arg(j).toStdString());
        EXPECT_EQ(Get(KeepTarget, "LightAtPos", {V(32 * i), V(32 * j), V(0)}), V(GridAt(i, j)));
    }
    EXPECT_NE(GridAt(3, 3), Keep().SunColor) << "the light reaches the point";
    EXPECT_EQ(GridAt(10, 10), Keep().SunColor) << "the light does not reach the point";
}

TEST_F(LitMapTest, LightAtPosInSetModeChangesNothing) {
    const std::vector<int32_t> grid = Keep().LightGrid;
    // The flag asks for set mode with a value that must be ignored. The answer is empty, and the
    // whole grid is compared with a copy, so a change at any point would show.
    const ScriptValue result = Access(KeepTarget, "LightAtPos", true, V(int32_t(0x7FFFFFFF)), {V(96), V(96), V(0)});
    EXPECT_TRUE(result.Value.isEmpty());
    EXPECT_EQ(Keep().LightGrid, grid);
    EXPECT_EQ(Keep().SunColor, int32_t(0xFF202020));
}

TEST_F(LitMapTest, ColorStoresTheChannelFractionsAndRebuildsTheLight) {
    // Only the fourth component is given a value, to show that it is kept. The colour's alpha byte
    // of 0x80 would give 128 / 255, about 0.502, and not 0.5.
    Keep().SunComponents = {0, 0, 0, 0.5f};
    const int32_t color = int32_t(0x80FF8040);  // from the lowest byte 64, 128, 255
    Set(KeepTarget, "Color", V(color));
    EXPECT_EQ(Keep().SunColor, color);
    // The components run from the lowest byte upwards, each divided by 255: 0x40 is 64, 0x80 is
    // 128 and 0xFF gives exactly 1.
    EXPECT_EQ(Keep().SunComponents, (std::array<float, 4>{64 / 255.0f, 128 / 255.0f, 1.0f, 0.5f}));
    EXPECT_EQ(GridAt(10, 10), color) << "the light grid is made with the new colour";
    EXPECT_EQ(Get(KeepTarget, "LightAtPos", {V(96), V(96), V(0)}), V(GridAt(3, 3)));
    // The text fails to convert before anything is stored, so the colour set above remains.
    EXPECT_EQ(SetError(KeepTarget, "Color", Text("blue")), QStringLiteral("Type mismatch"));
    EXPECT_EQ(Keep().SunColor, color);
}

TEST_F(MapPropertiesTest, CloudsAndRainScatterTheWeatherAnew) {
    Effect cloud;
    cloud.Name = QStringLiteral("Cloud");
    // One track with a single default key, the least content the test gives an effect that clouds
    // and rain are to be made from.
    cloud.Timeline = {{EffectKey{}}};
    tk::Effects.push_back(cloud);
    // Only the first of the three cloud slots names an effect; -1 marks the others as unused.
    // Index 0 is right as long as the effect just added is the first.
    Keep().CloudEffects = {0, -1, -1};
    Keep().RainEffect = 0;
    Set(KeepTarget, "Clouds", V(0.5));
    EXPECT_EQ(Keep().Clouds, 0.5f);
    const size_t clouds = Keep().CloudParticles.size();
    EXPECT_GT(clouds, 0u);
    // The upper index is kept next to the list and has to follow it: one less than its size, and
    // so -1 when the list is empty, as checked further down.
    EXPECT_EQ(Keep().CloudParticleUpper, int32_t(clouds) - 1);
    EXPECT_TRUE(Keep().RainDrops.empty());
    // A text that reads as a number is accepted. Rain at 1 is compared with clouds at 0.5 made
    // from the same effect, so more drops than cloud particles are expected.
    Set(KeepTarget, "Rain", Text("1"));
    EXPECT_EQ(Keep().Rain, 1.0f);
    EXPECT_GT(Keep().RainDrops.size(), clouds) << "twice the density";
    Set(KeepTarget, "Clouds", V(0));
    EXPECT_TRUE(Keep().CloudParticles.empty());
    EXPECT_EQ(Keep().CloudParticleUpper, -1);
    EXPECT_EQ(SetError(KeepTarget, "Rain", Text("heavy")), QStringLiteral("Type mismatch"));
    EXPECT_EQ(Keep().Rain, 1.0f);
}

// ---------------------------------------------------------------- interfaces

TEST_F(MapPropertiesTest, AnInterfaceHasOnlyItsColour) {
    const int32_t menuIndex = AddMenuInterface();
    const ScriptValue menu = InterfaceOf(menuIndex);
    Maps[menuIndex].SunColor = 0x11223344;
    const std::array<float, 4> components = Maps[menuIndex].SunComponents;
    // Ten arguments, as many as LineCollision takes, so a name cannot come back empty merely
    // because arguments were missing.
    const std::vector<Variant> arguments{V(0), V(0), V(0), V(0), V(0), V(0), Text(""), Text(""), Text(""), Text("")};
    for (const char* name :
         {"Actors", "AICollision", "AIScan", "Alarm", "BackgroundColor1", "BackgroundColor2", "ClosestChar",
          "ClosestActor", "Clouds", "Free", "Fog", "FogColor", "FogEnd", "FogStart", "LightAtPos", "LineCollision",
          "Music", "Rain", "SizeX", "SizeY", "SizeZ"}) {
        SCOPED_TRACE(name);
        // Both accesses must pass without an error. "Storm" is no number, no boolean and no size,
        // so the silent write also shows that the value is not even converted for an interface.
        EXPECT_EQ(ErrorOf([&] { EXPECT_TRUE(Get(menu, name, arguments).isEmpty()); }), QString());
        EXPECT_EQ(SetError(menu, name, Text("Storm"), arguments), QString());
    }
    // The record still has its defaults: "Storm" is a known sound, yet the music stays at -1, and
    // AIScan has made no path grid.
    const GameMap& record = Maps[menuIndex];
    EXPECT_EQ(record.Music, -1);
    EXPECT_EQ(record.Alarm + record.FreeCamera + record.FogOn, 0);
    EXPECT_TRUE(record.PathGrid.empty());

    EXPECT_EQ(Get(menu, "Color"), V(int32_t(0x11223344)));
    // Rounds to the even 2, as for a map, but here only the colour is stored and the components
    // stay as saved above.
    Set(menu, "Color", V(2.5));
    EXPECT_EQ(record.SunColor, 2);
    EXPECT_EQ(record.SunComponents, components) << "an interface has no ambient light";
    EXPECT_EQ(SetError(menu, "Color", V(4294967296.0)), QStringLiteral("Overflow"));
}

// ---------------------------------------------------------------- scripts

TEST_F(MapPropertiesTest, ScriptsReadAndChangeTheMap) {
    // SizeX is worked out from the last cell's index, (15 + 1) * 32 = 512. From the origin the
    // Guard is at 32² + 48² = 3328 and the Scout at 80² + 48² = 8704, so the Guard is the closest.
    const Variant answer = RunScript(
        "SET Map(\"Keep\").FogColor = 255|SET Map(\"Keep\").Music = \"Theme\"|"
        "Return(Map(\"Keep\").SizeX & \" \" & Map(\"Keep\").Music & \" \" & Map(\"Keep\").ClosestChar(0, 0, 0))");
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(answer, Text("512 Theme Guard"));
    EXPECT_EQ(Keep().FogColor, 255);
}

}  // namespace
}  // namespace tk::testing
