// The map table's methods that change the world, through AccessObjectProperty
// on the property layer's test world: effects, pick-ups, spawned and created
// actors, and the tiles of the Keep's layers.

#include "objects/object_world.h"

#include "engine/base/conversions.h"
#include "engine/language/symbol_table.h"
#include "engine/model/actor.h"
#include "engine/model/bullet.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/objects/object_properties.h"
#include "engine/script/value_ops.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

// Effect and tile-set numbers are positions in the lists AddResources fills, so they hold only if
// the effect list is empty beforehand and the order there stays the same. Spark is pushed first
// and gets 0, Smoke second and gets 1.
constexpr int32_t SparkEffect = 0, SmokeEffect = 1;
constexpr int32_t SmokeFrameMs = 80;
constexpr int32_t SoldierTemplate = 0;
// Each layer has its own list of tile sets, which is why GrassSet and RoofSet can both be 0. An
// index means nothing without its layer.
constexpr int32_t GrassSet = 0, StoneSet = 1, RoofSet = 0;  // Roof is in the upper layer
// The Keep is 16 cells wide and high, and a cell spans 32 map units, so coordinates 0 to 511 lie
// on the map and 512 is the first one past it.
constexpr int32_t Cells = 16;

ScriptValue MapOf(int32_t map) { return {ObjectType::Map, Variant(map), 0}; }
GameMap& Keep() { return Maps[KeepMap]; }
// The actor is looked up again on each call. Spawning appends to the same list and may move its
// elements, so a reference taken before a spawn must not be used after it; call Guard() again
// instead.
Actor& Guard() { return Keep().Actors.at(GuardActor); }

// An empty value stands both for "the method returned nothing" in the Get checks and for the
// unused assigned value when a method is called through Set.
const Variant None;
Variant V(int32_t value) { return Variant(value); }
Variant F(double value) { return Variant(value); }
Variant Text(const char* text) { return Variant(QString::fromUtf8(text)); }

// The grids are stored row by row: cell (1, 2) is at 1 + 16 * 2 = 33, and the last cell (15, 15)
// at 255.
size_t CellAt(int32_t x, int32_t y) { return size_t(x) + size_t(Cells) * size_t(y); }
TileLayer& Floor() { return Keep().TileLayers[FloorsAndWalls]; }

void AddResources() {
    for (const char* name : {"Spark", "Smoke"}) {
        Effect effect;
        effect.Name = QString::fromUtf8(name);
        // The number of layers here comes back as "layers 2" in the bullet descriptions, because a
        // played effect gets one playback entry per timeline layer.
        effect.Timeline = {{EffectKey{}, EffectKey{}}};  // two layers
        tk::Effects.push_back(effect);
    }
    // The frame duration is set for Smoke so that PlayEffect's second counter has a value to show:
    // 80 in its expected text is this number.
    tk::Effects[SmokeEffect].SequenceFrameDuration = SmokeFrameMs;
    ActorTemplate soldier;
    soldier.Name = QStringLiteral("Soldier");
    soldier.Id = FilledUniqueId(0x51);
    soldier.DefaultActor.Title = QStringLiteral("Trooper");
    // A starting value of 7 lets the CreateActor test tell the template's points from the digits
    // its triggers add.
    soldier.DefaultActor.Points = 7;
    ActorTemplates = {soldier};
    const auto set = [](const char* name) {
        TileSet tiles;
        tiles.Name = QString::fromUtf8(name);
        return tiles;
    };
    // Stone is loaded for the floor layer but no floor slot names it yet, so the first method that
    // puts Stone into a cell has to add a slot for it.
    TileSets[FloorsAndWalls] = {set("Grass"), set("Stone")};
    TileSets[UpperObjects] = {set("Roof")};
    // The floor shows Grass (slot 1) in row 2; cell (1, 2) holds tile 5 with
    // both mirror bits; slot 2 names no tile set.
    Floor().Slots = {GrassSet, -1};
    // The count must agree with the length of Slots. A cell's slot number is one higher than its
    // position in Slots, and 0 means no tile set: slot 1 is Slots[0], Grass.
    Floor().SlotCount = 2;
    for (int32_t x = 0; x < Cells; ++x) Floor().SlotGrid[CellAt(x, 2)] = 1;
    // 0xC5 is 0xC0, the two mirror bits, plus tile 5 in the lower bits. Tests that write to this
    // cell can thus see whether the mirror bits survive.
    Floor().TileGrid[CellAt(1, 2)] = 0xC5;
    // Slot 2 leads to Slots[1], which is -1. The cell has a slot but no tile set, unlike a cell
    // with slot 0.
    Floor().SlotGrid[CellAt(4, 4)] = 2;
}

class MapMethodsTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since AddResources writes into the Keep's floor grids
        // and needs them in place.
        ObjectWorldTest::SetUp();
        AddResources();
    }
};

// ---------------------------------------------------------------- effects

QString Describe(const Bullet& b) {
    // One text holds all the fields, so a failure shows the whole bullet at once. Each arg() call
    // fills the lowest-numbered marker still left, so the calls must stay in the order of the
    // markers; a new field needs both a marker and a call at the same position.
    return QStringLiteral("effect %1 layers %2 at %3 %4 %5 scale %6 %7 %8 speed %9 angle %10 | "
                          "mode %11 wall %12 range %13 counters %14 %15 colour %16 keep %17 | "
                          "refs %18 %19 %20 %21 %22 %23")
        .arg(b.EffectIndex)
        .arg(b.EffectPlayback.size())
        .arg(b.X)
        .arg(b.Y)
        .arg(b.Z)
        .arg(b.ScaleX)
        .arg(b.ScaleY)
        .arg(b.ScaleZ)
        .arg(b.Speed)
        .arg(b.Direction)
        .arg(b.Mode)
        .arg(b.WallBehavior)
        .arg(b.Range)
        .arg(b.Damage)
        .arg(b.ItemValue3)
        .arg(b.Marker)
        .arg(b.HoldEffect)
        .arg(b.ItemIndex)
        .arg(b.ItemValue1)
        .arg(b.ItemValue2)
        .arg(b.Owner)
        .arg(b.LastHitActor)
        .arg(b.FireValue);
}

// An existing bullet comes first so that appending can be told from replacing. The argument values
// differ from one another, so two swapped fields would show in the text. The lower-case "smoke"
// must find "Smoke", as names match without regard to case. In "counters 9 80" the 9 is the tenth
// argument and the 80 is Smoke's frame duration.
TEST_F(MapMethodsTest, PlayEffectAppendsAScriptEffectWithEveryFieldInPlace) {
    Keep().Bullets.emplace_back();
    EXPECT_EQ(Get(MapOf(KeepMap), "PlayEffect",
                  {Text("smoke"), F(11), F(12), F(13), F(1.5), F(2.5), F(3.5), F(0.25), F(0.75), V(9), Text("yes")}),
              None);
    // This has to be an ASSERT: the next check reads element 1, which would be out of bounds if
    // nothing had been appended.
    ASSERT_EQ(Keep().Bullets.size(), 2u) << "appended after the bullet already there";
    EXPECT_EQ(Describe(Keep().Bullets[1]),
              QStringLiteral("effect 1 layers 2 at 11 12 13 scale 1.5 2.5 3.5 speed 0.25 angle 0.75 | "
                             "mode 99 wall 3 range 1 counters 9 80 colour -1 keep 1 | refs -1 -1 -1 -1 -1 -1"));
}

// The single scale 4.5 must be copied to all three axes. The tint 0x40FF8020 is kept bit for bit
// and prints as 1090486304 in decimal. Where PlayEffect stores a count and a frame duration, both
// counters stay 0 here.
TEST_F(MapMethodsTest, PlayEffect2HasOneScaleATintAndNoCounters) {
    Set(MapOf(KeepMap), "PlayEffect2", None,
        {Text("Spark"), F(21), F(22), F(23), F(4.5), V(0x40FF8020), F(0.5), F(1.25), Text("no")});
    ASSERT_EQ(Keep().Bullets.size(), 1u) << "a method works in set mode too";
    EXPECT_EQ(Describe(Keep().Bullets[0]),
              QStringLiteral("effect 0 layers 2 at 21 22 23 scale 4.5 4.5 4.5 speed 0.5 angle 1.25 | "
                             "mode 99 wall 3 range 1 counters 0 0 colour 1090486304 keep 0 | "
                             "refs -1 -1 -1 -1 -1 -1"));
}

// ---------------------------------------------------------------- pick-ups

TEST_F(MapMethodsTest, SpawnItemAddsAPickUpWithTheGivenRewards) {
    // The money argument 2.5 is expected as 25000, so pick-ups hold money in ten-thousandths. The
    // position comes last in the argument list, after the effect name.
    Get(MapOf(KeepMap), "SpawnItem",
        {Text("Potion"), V(3), V(4), V(5), F(2.5), V(6), Text("Spark"), F(40), F(50), F(60)});
    // The second pick-up covers the smallest case: one Sword, item 0, with every other reward
    // zero. Its effect must be -1 and not 0, since 0 would mean Spark.
    Get(MapOf(KeepMap), "SpawnItem", {Text("Sword"), V(1), V(0), V(0), V(0), V(0), Text(""), F(1), F(2), F(3)});
    ASSERT_EQ(Keep().PickUps.size(), 2u);
    const auto describe = [](const PickUp& p) {
        return QStringLiteral("%1 %2 %3 | item %4 x%5 exp %6 cash %7 points %8 effect %9")
            .arg(p.X)
            .arg(p.Y)
            .arg(p.Z)
            .arg(p.Rewards[0].ItemIndex)
            .arg(p.Rewards[0].Count)
            .arg(p.Experience)
            .arg(p.Money)
            .arg(p.Points)
            .arg(p.EffectIndex);
    };
    EXPECT_EQ(describe(Keep().PickUps[0]), QStringLiteral("40 50 60 | item 1 x3 exp 5 cash 25000 points 6 effect 0"));
    EXPECT_EQ(describe(Keep().PickUps[1]), QStringLiteral("1 2 3 | item 0 x1 exp 0 cash 0 points 0 effect -1"))
        << "the empty text is no effect";
}

// ---------------------------------------------------------------- refusals leave nothing behind

// A call that raises, with the exact text.
struct Refusal {
    // Describes the case in words. RefusalName turns it into the test's name, so it must be unique
    // within its suite.
    const char* what;
    const char* name;
    // Passed to the method as they stand. A case may hold too few on purpose, to check what
    // happens when a missing argument is read.
    std::vector<Variant> arguments;
    const char* error;
};

// GoogleTest accepts only letters, digits and underscores in these names, so every other character
// becomes an underscore: "effect unknown" gives "effect_unknown". Two descriptions that differ
// only in such characters would end up with the same name, which GoogleTest rejects.
std::string RefusalName(const ::testing::TestParamInfo<Refusal>& info) {
    std::string name;
    // The cast to uchar is needed because isalnum is undefined for negative values, which a plain
    // char can hold.
    for (const char* c = info.param.what; *c != 0; ++c) name += std::isalnum(uchar(*c)) ? *c : '_';
    return name;
}

// Adding the parameter interface to the ordinary fixture gives each case a fresh world with the
// same resources, so no case sees what another one left.
class MapMethodRefusals : public MapMethodsTest, public ::testing::WithParamInterface<Refusal> {};

// Every list the methods grow, by size.
QString ListSizes() {
    return QStringLiteral("bullets %1 pick-ups %2 actors %3")
        .arg(Keep().Bullets.size())
        .arg(Keep().PickUps.size())
        .arg(Keep().Actors.size());
}

// The expected sizes are those of the untouched Keep, which starts with three actors. A method
// that appended its entry before reading all its arguments would raise the right error and still
// fail on the sizes.
TEST_P(MapMethodRefusals, RaiseAndGrowNoList) {
    const Refusal& r = GetParam();
    EXPECT_EQ(GetError(MapOf(KeepMap), r.name, r.arguments), QString::fromUtf8(r.error));
    EXPECT_EQ(ListSizes(), QStringLiteral("bullets 0 pick-ups 0 actors 3"));
}

// The bad argument sits at the start, in the middle or at the end of the list. The last positions
// matter most: with "maybe" as the eleventh argument of PlayEffect, everything before it is valid,
// so an entry added too early would be left behind. An argument list that is one short raises
// "Subscript out of range". An empty effect name is an error for PlayEffect and PlayEffect2, while
// SpawnItem takes it as no effect.
INSTANTIATE_TEST_SUITE_P(
    Arguments, MapMethodRefusals,
    ::testing::Values(
        Refusal{"effect unknown",
                "PlayEffect",
                {Text("Fog"), F(1), F(2), F(3), F(1), F(1), F(1), F(0), F(0), V(0), Text("no")},
                "Effect \"Fog\" does not exist."},
        Refusal{"effect empty",
                "PlayEffect",
                {Text(""), F(1), F(2), F(3), F(1), F(1), F(1), F(0), F(0), V(0), Text("no")},
                "Effect \"\" does not exist."},
        Refusal{"effect keep flag read last",
                "PlayEffect",
                {Text("Spark"), F(1), F(2), F(3), F(1), F(1), F(1), F(0), F(0), V(0), Text("maybe")},
                "Boolean \"maybe\" is invalid."},
        Refusal{"effect without its keep flag",
                "PlayEffect",
                {Text("Spark"), F(1), F(2), F(3), F(1), F(1), F(1), F(0), F(0), V(0)},
                "Subscript out of range"},
        Refusal{"effect2 unknown",
                "PlayEffect2",
                {Text("Fog"), F(1), F(2), F(3), F(1), V(0), F(0), F(0), Text("no")},
                "Effect \"Fog\" does not exist."},
        Refusal{"effect2 empty",
                "PlayEffect2",
                {Text(""), F(1), F(2), F(3), F(1), V(0), F(0), F(0), Text("no")},
                "Effect \"\" does not exist."},
        Refusal{"item unknown",
                "SpawnItem",
                {Text("Shield"), V(1), V(0), V(0), V(0), V(0), Text(""), F(1), F(2), F(3)},
                "Item/Magic \"Shield\" does not exist."},
        Refusal{"item effect unknown",
                "SpawnItem",
                {Text("Sword"), V(1), V(0), V(0), V(0), V(0), Text("Fog"), F(1), F(2), F(3)},
                "Effect \"Fog\" does not exist."},
        Refusal{"spawned actor unknown",
                "SpawnActor",
                {Text("Ghost"), Text("Twin"), F(1), F(2), F(3), F(0)},
                "Actor \"Ghost\" is not valid."},
        Refusal{"spawned actor angle not a number",
                "SpawnActor",
                {Text("Character Guard"), Text("Twin"), F(1), F(2), F(3), Text("north")},
                "Type mismatch"},
        Refusal{"created actor template unknown",
                "CreateActor",
                {Text("Beast"), Text("Twin"), F(1), F(2), F(3), F(0)},
                "Actor template \"Beast\" does not exist."},
        Refusal{"created actor without its angle",
                "CreateActor",
                {Text("Soldier"), Text("Twin"), F(1), F(2), F(3)},
                "Subscript out of range"}),
    RefusalName);

// ---------------------------------------------------------------- spawned and created actors

// Every link a copy must not keep, with the path and the zones.
QString Links(const Actor& a) {
    // A link that points nowhere is -1, so an unlinked actor gives eleven times -1 and two empty
    // lists. When an actor gains another link that a copy must drop, add it here and to the values
    // the spawn test sets.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 path %12 zones %13")
        .arg(a.InVehicle)
        .arg(a.InTurret)
        .arg(a.Child)
        .arg(a.FollowActor)
        .arg(a.AIFocusActor)
        .arg(a.LastTouchedActor)
        .arg(a.StepPartner)
        .arg(a.SpawnPointIndex)
        .arg(a.PlayerIndex)
        .arg(a.PartySlot)
        .arg(a.RemovalRequest)
        .arg(a.Path.size())
        .arg(a.Zones.size());
}

// Each run of the actor's triggers leaves its digit in its Points, in order.
std::vector<EventTrigger> CountingTriggers() {
    // Multiplying by 10 before adding keeps the order and number of runs readable. From 0 points,
    // loaded then existence changed gives 1, then 12; the reverse order would give 21, and running
    // both twice 1212.
    return {{BuiltInSymbols.TriggerActorLoaded, {},
             CompiledScript("SET Char(\"this\").Points = Char(\"this\").Points * 10 + 1")},
            {BuiltInSymbols.TriggerActorExistenceChanged, {},
             CompiledScript("SET Char(\"this\").Points = Char(\"this\").Points * 10 + 2")}};
}

// Each link of the source is first set to something other than -1, so any link the copy fails to
// reset shows up in the comparison.
TEST_F(MapMethodsTest, SpawnActorCopiesAnActorUnlinkedAndFiresItsTriggersOnceEach) {
    // This reference is for the preparation only. The spawn below grows the actor list, after
    // which the checks go through Guard() and Keep() again.
    Actor& guard = Guard();
    guard.InVehicle = 2, guard.InTurret = 2, guard.Child = 1, guard.FollowActor = 1, guard.AIFocusActor = 1;
    guard.LastTouchedActor = 1, guard.StepPartner = 1, guard.SpawnPointIndex = 0, guard.PlayerIndex = 0;
    guard.PartySlot = 0, guard.RemovalRequest = 5;
    guard.Path = {7, 11};
    guard.Zones = {0};
    // The source is made non-existent so that the twin's 0 further down proves the value is reset
    // and not copied.
    guard.NonExistent = 1;
    // A leftover step in the source must not carry over, or the twin would go on with a movement
    // begun elsewhere.
    guard.StepRemaining = 9;
    guard.Triggers = CountingTriggers();
    // Spawned from inside its own script, the source's triggers are running.
    for (EventTrigger& trigger : guard.Triggers) trigger.Script.IsRunning = 1;
    // The snapshot is taken as text before the call, so it stays valid when the actor list moves.
    const QString before = Links(guard);

    EXPECT_EQ(Get(MapOf(KeepMap), "SpawnActor", {Text("Character Guard"), Text("Character Twin"), F(100), F(200),
                                                  F(0), F(1.5)}),
              None);
    EXPECT_EQ(FirstErrorLine(), QString());
    ASSERT_EQ(Keep().Actors.size(), 4u);
    const Actor& twin = Keep().Actors[3];
    EXPECT_EQ(twin.Name, QStringLiteral("Character Twin"));
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4").arg(twin.X).arg(twin.Y).arg(twin.Z).arg(twin.Direction),
              QStringLiteral("100 200 0 1.5"));
    EXPECT_EQ(Links(twin), QStringLiteral("-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 path 0 zones 0"));
    EXPECT_EQ(twin.NonExistent, 0);
    EXPECT_EQ(twin.Title, QStringLiteral("Guard")) << "the rest is the source's";
    EXPECT_EQ(twin.TeamIndex, WatchTeam);
    EXPECT_EQ(twin.StepRemaining, 0) << "placed on the map";
    // The twin starts from the guard's 0 points and goes 0, 1, 12. The source's triggers were
    // marked as running, so this also shows that the mark does not keep the copy's triggers from
    // running.
    EXPECT_EQ(twin.Points, 12) << "loaded, then existence changed, once each";
    EXPECT_EQ(Links(Guard()), before) << "the source keeps its links";
    // The guard carries the same counting triggers, so 0 points here mean that none of them ran on
    // the source.
    EXPECT_EQ(Guard().Points, 0);
}

// A name of the form "|Yard:Character Ghost" picks the actor from the named map. The copy goes to
// the map the method was called on, the Keep, and the Yard keeps its one actor unchanged.
TEST_F(MapMethodsTest, SpawnActorTakesItsSourceFromAnotherMap) {
    const int32_t yard = AddYardWith("Character Ghost");
    Get(MapOf(KeepMap), "SpawnActor", {Text("|Yard:Character Ghost"), Text("Character Echo"), F(1), F(2), F(3), F(0)});
    ASSERT_EQ(Keep().Actors.size(), 4u);
    EXPECT_EQ(Keep().Actors[3].Name, QStringLiteral("Character Echo"));
    EXPECT_EQ(Maps[yard].Actors.size(), 1u);
    EXPECT_EQ(Maps[yard].Actors[0].Name, QStringLiteral("Character Ghost"));
}

// The name, position and angle come from the arguments and the rest from the template's default
// actor. The lower-case "soldier" also checks that template names match without regard to case.
TEST_F(MapMethodsTest, CreateActorMakesAnActorFromATemplate) {
    Actor& pattern = ActorTemplates[SoldierTemplate].DefaultActor;
    pattern.Triggers = CountingTriggers();
    // Left for linking to resolve by its identifier.
    Teams[WatchTeam].Id = FilledUniqueId(0x77);
    // -2 is no usable team index, so the WatchTeam expected at the end can only come from matching
    // the team's identifier set on the two lines around this one.
    pattern.TeamIndex = -2;
    pattern.TeamId = Teams[WatchTeam].Id;
    Get(MapOf(KeepMap), "CreateActor", {Text("soldier"), Text("Character Recruit"), F(64), F(96), F(0), F(0.5)});
    EXPECT_EQ(FirstErrorLine(), QString());
    ASSERT_EQ(Keep().Actors.size(), 4u);
    const Actor& recruit = Keep().Actors[3];
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5 %6")
                  .arg(recruit.Name)
                  .arg(recruit.Title)
                  .arg(recruit.TemplateIndex)
                  .arg(recruit.X)
                  .arg(recruit.Y)
                  .arg(recruit.Direction),
              QStringLiteral("Character Recruit Trooper 0 64 96 0.5"));
    EXPECT_TRUE(recruit.TemplateId == ActorTemplates[SoldierTemplate].Id);
    EXPECT_EQ(recruit.TeamIndex, WatchTeam) << "linked";
    // The points begin at the template's 7 and each trigger appends its digit: 7, 71, 712.
    EXPECT_EQ(recruit.Points, 712) << "the template's 7, then loaded and existence changed";
}

// ---------------------------------------------------------------- tiles

TEST_F(MapMethodsTest, GetTileAndGetTileSetReadTheCell) {
    // Coordinates are map units and are divided by 32 to find the cell: (40, 70) gives (1, 2), and
    // (63, 95) is that cell's last corner. At x = 64 the next cell begins, which has Grass but
    // tile 0. (140, 130) gives (4, 4). The layer may be given by name in any case or by number, as
    // "0" for the floor.
    const struct {
        const char* layer;
        int32_t x, y;
        Variant tile, set;
    } cells[] = {
        {"floor", 40, 70, V(5), Text("Grass")},  // 0xC5: the mirror bits are not the tile
        {"Floor", 63, 95, V(5), Text("Grass")},  // cell (1, 2) too
        {"0", 64, 70, V(0), Text("Grass")},
        {"floor", 0, 0, V(0), Text("")},      // slot 0
        {"floor", 140, 130, V(0), Text("")},  // slot 2 names no tile set
        {"upper", 40, 70, V(0), Text("")},
    };
    for (const auto& c : cells) {
        // The layer and x are added to the message because all rows share this line, and a bare
        // mismatch would not say which row failed.
        EXPECT_EQ(Get(MapOf(KeepMap), "GetTile", {Text(c.layer), V(c.x), V(c.y), V(0)}), c.tile) << c.layer << c.x;
        EXPECT_EQ(Get(MapOf(KeepMap), "GetTileSet", {Text(c.layer), V(c.x), V(c.y), V(0)}), c.set) << c.layer << c.x;
    }
}

TEST_F(MapMethodsTest, ChangeTileSetsOneCellAndKeepsItsMirrorBits) {
    // Stone has no slot yet, so one is added at the end and the cell gets slot 3. The -1 in slot 2
    // is not reused, which leaves cell (4, 4) without a tile set; filling that slot would have
    // turned it to Stone.
    Get(MapOf(KeepMap), "ChangeTile", {Text("floor"), Text("Stone"), V(9), V(40), V(70), V(0)});
    EXPECT_EQ(Floor().Slots, (std::vector<int32_t>{GrassSet, -1, StoneSet}));
    EXPECT_EQ(Floor().SlotGrid[CellAt(1, 2)], 3);
    // The mirror bits 0xC0 of the old 0xC5 stay and only the tile changes: 0xC0 plus 9 is 0xC9.
    EXPECT_EQ(Floor().TileGrid[CellAt(1, 2)], 0xC9);
    // The neighbour in the same row still has slot 1. A change made in the slot list instead of
    // the cell would have altered the whole row.
    EXPECT_EQ(Floor().SlotGrid[CellAt(2, 2)], 1);
    Get(MapOf(KeepMap), "ChangeTile", {Text("upper"), Text("Roof"), V(3), V(0), V(0), V(0)});
    EXPECT_EQ(Get(MapOf(KeepMap), "GetTileSet", {Text("upper"), V(0), V(0), V(0)}), Text("Roof"));
    Get(MapOf(KeepMap), "ChangeTile", {Text("floor"), Text(""), V(0), V(40), V(70), V(0)});
    EXPECT_EQ(Floor().SlotGrid[CellAt(1, 2)], 0) << "the empty text clears the cell";
}

TEST_F(MapMethodsTest, SwitchTileSetAndSwitchTileReplaceAcrossTheLayer) {
    // A second cell gets tile 5 without mirror bits, so the switch has to match both 0xC5 and
    // plain 5.
    Floor().TileGrid[CellAt(7, 2)] = 5;
    // Only cells that have both the Grass set and tile 5 change. Cell (1, 2) goes from 0xC5 to
    // 0xC6, which is 198, and keeps its mirror bits; cell (7, 2) goes from 5 to 6. Cell (3, 2) is
    // Grass with tile 0 and keeps slot 1.
    Get(MapOf(KeepMap), "SwitchTile", {Text("floor"), Text("Grass"), V(5), Text("Stone"), V(6)});
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5")
                  .arg(Floor().SlotGrid[CellAt(1, 2)])
                  .arg(Floor().TileGrid[CellAt(1, 2)])
                  .arg(Floor().SlotGrid[CellAt(7, 2)])
                  .arg(Floor().TileGrid[CellAt(7, 2)])
                  .arg(Floor().SlotGrid[CellAt(3, 2)]),
              QStringLiteral("3 198 3 6 1"));
    // Without a tile number the switch takes every remaining Grass cell, so cell (3, 2), passed
    // over by SwitchTile, now moves to Stone's slot 3.
    Get(MapOf(KeepMap), "SwitchTileSet", {Text("floor"), Text("Grass"), Text("Stone")});
    EXPECT_EQ(Floor().SlotGrid[CellAt(3, 2)], 3);
    EXPECT_EQ(Floor().SlotGrid[CellAt(0, 0)], 0) << "cells of no tile set stay";
}

// The cells and layers each tile name refuses; the grids stay as they were.
class TileRefusals : public MapMethodsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TileRefusals, RaiseAndChangeNothing) {
    const Refusal& r = GetParam();
    // The layer is copied by value, so the comparison is with its state before the call. Slots is
    // compared as well as the grids because changing to a new tile set can add a slot: a refused
    // change to Stone must not leave that slot behind.
    const TileLayer before = Floor();
    EXPECT_EQ(GetError(MapOf(KeepMap), r.name, r.arguments), QString::fromUtf8(r.error));
    EXPECT_EQ(Floor().Slots, before.Slots);
    EXPECT_EQ(Floor().SlotGrid, before.SlotGrid);
    EXPECT_EQ(Floor().TileGrid, before.TileGrid);
}

const char* const GetTileOut = "The index given to GetTile is out of range.";
const char* const ChangeTileOut = "The index given to ChangeTile is out of range.";

// The coordinates are the first ones that fall outside: -32 / 32 is cell -1 and 512 / 32 is cell
// 16, while the Keep has cells 0 to 15. It has a single level, so a height of 32 or -32 is already
// out. Tile numbers must fit a byte, hence "Overflow" for 256. Roof exists, but only in the upper
// layer, so the floor does not know it. ChangeTile takes an empty set name as clearing, but the
// switch methods refuse it as the set to replace.
INSTANTIATE_TEST_SUITE_P(
    OutsideTheGrids, TileRefusals,
    ::testing::Values(
        Refusal{"get west of the map", "GetTile", {Text("floor"), V(-32), V(70), V(0)}, GetTileOut},
        Refusal{"get east of the map", "GetTile", {Text("floor"), V(512), V(70), V(0)}, GetTileOut},
        Refusal{"get south of the map", "GetTile", {Text("floor"), V(70), V(512), V(0)}, GetTileOut},
        Refusal{"get above the map", "GetTile", {Text("floor"), V(70), V(70), V(32)}, GetTileOut},
        Refusal{"get set east of the map", "GetTileSet", {Text("floor"), V(512), V(0), V(0)},
                "The index given to GetTileSet is out of range."},
        Refusal{"change east of the map", "ChangeTile", {Text("floor"), Text("Stone"), V(1), V(512), V(70), V(0)},
                ChangeTileOut},
        Refusal{"change below the map", "ChangeTile", {Text("floor"), Text("Stone"), V(1), V(70), V(70), V(-32)},
                ChangeTileOut},
        Refusal{"layer past upper", "GetTile", {Text("3"), V(0), V(0), V(0)}, "Tile-set layer \"3\" is invalid."},
        Refusal{"change on no layer", "ChangeTile", {Text("sky"), Text("Stone"), V(1), V(0), V(0), V(0)},
                "Tile-set layer \"sky\" is invalid."},
        Refusal{"change to a set of another layer", "ChangeTile",
                {Text("floor"), Text("Roof"), V(1), V(0), V(0), V(0)},
                "Tile-set \"Roof\" does not exist. Ensure you picked the correct tile-set layer."},
        Refusal{"change to tile 256", "ChangeTile", {Text("floor"), Text("Stone"), V(256), V(0), V(0), V(0)},
                "Overflow"},
        Refusal{"switch from no set", "SwitchTileSet", {Text("floor"), Text(""), Text("Stone")},
                "Tile-set \"\" does not exist. Ensure you picked the correct tile-set layer."},
        Refusal{"switch tile from no set", "SwitchTile", {Text("floor"), Text(""), V(5), Text("Stone"), V(6)},
                "Tile-set \"\" does not exist. Ensure you picked the correct tile-set layer."},
        Refusal{"switch tile to an unknown set", "SwitchTile",
                {Text("floor"), Text("Grass"), V(5), Text("Lava"), V(6)},
                "Tile-set \"Lava\" does not exist. Ensure you picked the correct tile-set layer."}),
    RefusalName);

// 511 / 32 is 15, the last cell, and height 31 is still level 0. Below zero, -31 / 32 truncates to
// 0, so the 31 units before the edge read cell 0; rounding down would give -1 and an error. These
// cells have slot 0, yet GetTile still returns their tile numbers.
TEST_F(MapMethodsTest, CellsAtTheMapsFarEdgesAndJustBelowZeroAreInside) {
    Floor().TileGrid[CellAt(Cells - 1, Cells - 1)] = 7;
    Floor().TileGrid[CellAt(0, 0)] = 3;
    EXPECT_EQ(Get(MapOf(KeepMap), "GetTile", {Text("floor"), V(511), V(511), V(31)}), V(7));
    EXPECT_EQ(Get(MapOf(KeepMap), "GetTile", {Text("floor"), V(-31), F(-31.4), V(-31)}), V(3))
        << "the division truncates toward zero";
}

TEST_F(MapMethodsTest, GetTileSetOfAStaleSlotOrTileSetIndexRaises) {
    // Slot 3 would be Slots[2], but the list has two entries, so the slot lookup itself fails.
    Floor().SlotGrid[CellAt(0, 0)] = 3;  // past the two slots
    // Cell (4, 4) reaches this entry through slot 2. The slot exists but names tile set 2, while
    // the floor has only sets 0 and 1. A -1 here would give the empty text instead of an error.
    Floor().Slots[1] = 2;                // past the two floor sets
    EXPECT_EQ(GetError(MapOf(KeepMap), "GetTileSet", {Text("floor"), V(0), V(0), V(0)}),
              QStringLiteral("The index given to GetTileSet is out of range."));
    EXPECT_EQ(GetError(MapOf(KeepMap), "GetTileSet", {Text("floor"), V(140), V(130), V(0)}),
              QStringLiteral("The index given to GetTileSet is out of range."));
}

// ---------------------------------------------------------------- interfaces

TEST_F(MapMethodsTest, OnAnInterfaceTheMethodsDoNothing) {
    const int32_t menu = AddMenuInterface();
    // An actor on the interface is not taken for a new one and told twice.
    Actor mascot = Guard();
    mascot.Name = QStringLiteral("Character Mascot");
    mascot.Triggers = CountingTriggers();
    Maps[menu].Actors = {mascot};
    // The arguments are ones that would work on the Keep, so a call that does nothing here does so
    // because of the interface and not because of a bad argument. The guard is named with its map,
    // "|Keep:Character Guard", since it is not an actor of the interface.
    const struct {
        const char* name;
        std::vector<Variant> arguments;
    } calls[] = {
        {"PlayEffect", {Text("Spark"), F(1), F(2), F(3), F(1), F(1), F(1), F(0), F(0), V(0), Text("no")}},
        {"PlayEffect2", {Text("Spark"), F(1), F(2), F(3), F(1), V(0), F(0), F(0), Text("no")}},
        {"SpawnItem", {Text("Sword"), V(1), V(0), V(0), V(0), V(0), Text(""), F(1), F(2), F(3)}},
        {"SpawnActor", {Text("|Keep:Character Guard"), Text("Twin"), F(1), F(2), F(3), F(0)}},
        {"CreateActor", {Text("Soldier"), Text("Twin"), F(1), F(2), F(3), F(0)}},
        {"ChangeTile", {Text("floor"), Text("Stone"), V(1), V(0), V(0), V(0)}},
        {"GetTile", {Text("floor"), V(0), V(0), V(0)}},
        {"GetTileSet", {Text("floor"), V(0), V(0), V(0)}},
        {"SwitchTileSet", {Text("floor"), Text("Grass"), Text("Stone")}},
        {"SwitchTile", {Text("floor"), Text("Grass"), V(5), Text("Stone"), V(6)}},
    };
    // Each method runs twice, once to check that it raises nothing and once for its result.
    // GetTile and GetTileSet must also give the empty value here, not 0 or an empty text.
    for (const auto& c : calls) {
        EXPECT_EQ(GetError(InterfaceOf(menu), c.name, c.arguments), QString()) << c.name;
        EXPECT_EQ(Get(InterfaceOf(menu), c.name, c.arguments), None) << c.name;
    }
    EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(Maps[menu].Bullets.size()).arg(Maps[menu].PickUps.size()).arg(
                  Maps[menu].Actors.size()),
              QStringLiteral("0 0 1"));
    EXPECT_EQ(Maps[menu].Actors[0].Points, 0);
    // The Keep is checked too, in case a call went to the wrong map. Its floor must still have two
    // slots, as a ChangeTile or switch to Stone would have added a third.
    EXPECT_EQ(ListSizes(), QStringLiteral("bullets 0 pick-ups 0 actors 3"));
    EXPECT_EQ(Floor().Slots.size(), 2u);
}

// ---------------------------------------------------------------- scripts

TEST_F(MapMethodsTest, AScriptSpawnsAnActorAndPlaysAnEffectOnItsMap) {
    // The same methods are called from script text, where "|" separates the statements. The last
    // one returns the tile at (40, 70), which is cell (1, 2), so 5 is expected without the mirror
    // bits. As the return comes last, that value also shows that the script ran to its end.
    const Variant tile = RunScript("Map(\"Keep\").SpawnActor(\"Character Scout\", \"Character Lookout\", 96, 96, 0, 0)|"
              "Map(\"Keep\").PlayEffect2(\"Smoke\", 96, 96, 0, 2, -1, 0, 0, \"no\")|"
              "Return(Map(\"Keep\").GetTile(\"floor\", 40, 70, 0))");
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(ValueToLong(tile), 5);
    ASSERT_EQ(Keep().Actors.size(), 4u);
    EXPECT_EQ(Keep().Actors[3].Name, QStringLiteral("Character Lookout"));
    ASSERT_EQ(Keep().Bullets.size(), 1u);
    EXPECT_EQ(Keep().Bullets[0].EffectIndex, SmokeEffect);
}

}  // namespace
}  // namespace tk::testing
