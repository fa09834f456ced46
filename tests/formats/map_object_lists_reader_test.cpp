// The object lists of every file version: which lists each version holds,
// the legacy records converted into actors, fields and tiles, and the steps
// of a map read for play.

#include "engine/formats/event_script_block.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_legacy_objects.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "formats/map_test_support.h"
#include "support/legacy_objects_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace tk::testing {
namespace {

// Equal values give equal identifiers, so a record whose SpriteId is Filled(8) is matched to the
// list entry SetListIds gave Filled(8), and a value put in no list, such as 77 or 99, stands for
// an unknown identifier.
UniqueId Filled(uint8_t value) {
    UniqueId id;
    FillUniqueId(id, value);
    return id;
}

// A test fills lists and, where it matters, context, then calls Read and looks at the map it
// returns. gtest builds a new fixture object for each test, so these two members start fresh; only
// global state needs the resets in SetUp and TearDown.
class MapObjectListsReaderTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Reset before and after each test, so that defaults left by other code cannot reach
        // expectations that compare a converted actor with a plain Actor{}.
        ActorDefaults = Actor{};
        // Tests that replace lists as a whole must hand this block on, as in
        // LegacyObjectLists{c.version, false, lists.EmptyScript}, because the assignment would
        // otherwise drop it.
        lists.EmptyScript = EmptyScriptBlock();
    }
    void TearDown() override {
        ActorDefaults = Actor{};
        MapTest::TearDown();
    }

    // A map of 4 x 4 cells and one level with its grids.
    static GameMap SmallMap() { return SquareMap(4); }

    // Reads the section as the map reader does for the version, and checks
    // that it was read to its end.
    GameMap Read(const Bytes& bytes, GameMap map) {
        ByteStream stream(bytes);
        // Version and stored form come from the lists member, not from the bytes, so lists must
        // still describe the bytes when this runs.
        FieldReader reader(stream, {lists.Version, lists.Full ? StoredForm::Saved : StoredForm::Project, context},
                           QStringLiteral("old.qmp"));
        DescribeMapObjects(reader, map);
        // Leftover bytes mean that a field was skipped or read too short. This check gives even
        // tests that look at few values a test of the whole layout.
        EXPECT_EQ(stream.remaining(), 0);
        return map;
    }
    // Builds the bytes from lists as it stands at the call, so a test can change one record and
    // read again. The map is taken by value; the result is only in the returned map.
    GameMap Read(GameMap map = SmallMap()) { return Read(BuildLegacyObjectLists(lists).bytes(), std::move(map)); }

    LegacyObjectLists lists;
    ReadContext context;
};

// Keeps the order of the actors, so one comparison of the vectors checks count, names and
// conversion order together.
std::vector<QString> NamesOf(const std::vector<Actor>& actors) {
    std::vector<QString> names;
    for (const Actor& actor : actors) names.push_back(actor.Name);
    return names;
}

// A distinct script text for each of count slots.
template <size_t N>
std::array<QString, N> ScriptTexts() {
    std::array<QString, N> texts;
    // The slot number is part of the text: slot 3 gives MsgBox.Show("3", -1). ExpectTriggers
    // builds the same string, which shows which stored slot a trigger came from.
    for (size_t i = 0; i < N; ++i) texts[i] = QStringLiteral("MsgBox.Show(\"%1\", -1)").arg(i);
    return texts;
}

// An expected trigger: the event it must answer and the number of the legacy script slot whose
// text it must carry.
struct TriggerSeen {
    const char16_t* event;
    size_t script;
};

// Compares in order, so a test also fixes the sequence of triggers. The sizes are asserted first
// because the loop indexes the actor's triggers by the expected count.
void ExpectTriggers(const Actor& actor, const std::vector<TriggerSeen>& expected) {
    ASSERT_EQ(actor.Triggers.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actor.Triggers[i].Event, InternSymbol(expected[i].event));
        EXPECT_EQ(actor.Triggers[i].Script.Text, QStringLiteral("MsgBox.Show(\"%1\", -1)").arg(expected[i].script));
        EXPECT_TRUE(actor.Triggers[i].Script.IsCompiled);
    }
}

// ---------------------------------------------------------------- the lists of each version

struct VersionCase {
    int32_t version;
    // Which of the three legacy lists the version holds. Walls go first, absent in the 100600
    // case, and the 100635 case has none of the three.
    bool vehicles, turrets, walls;
};

TEST_F(MapObjectListsReaderTest, EachVersionReadsItsListsAndConvertsLegacyObjectsInOrder) {
    const VersionCase cases[] = {
        {100300, true, true, true},  {100339, true, true, true},  {100400, true, true, true},
        {100440, true, true, true},  {100500, true, true, true},  {100600, true, true, false},
        {100635, false, false, false},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.version);
        // Starts each case from empty lists, so that records of the case before, perhaps of a list
        // this version lacks, do not carry over.
        lists = LegacyObjectLists{c.version, false, lists.EmptyScript};
        lists.DynamicObjects = {{.Name = QStringLiteral("Lamp")}, {.Name = QStringLiteral("Fire")}};
        lists.BlockingBoxes = {{1, 2, 3, 4, 5, 6}};
        if (c.vehicles)
            lists.Vehicles = {{.Name = QStringLiteral("Cart")}, {.Name = QStringLiteral("Boat")}};
        if (c.turrets) lists.Turrets = {{.Name = QStringLiteral("Gun")}};
        if (c.walls) lists.Walls = {{.X = 32, .Y = 32, .Kind = 1, .Height = 1}};
        const GameMap map = Read();

        // Actors come out as dynamic objects, then vehicles, then turrets, each list in its stored
        // order.
        std::vector<QString> expected = {QStringLiteral("Dynamic Object Lamp"), QStringLiteral("Dynamic Object Fire")};
        if (c.vehicles) {
            expected.push_back(QStringLiteral("Vehicle Cart"));
            expected.push_back(QStringLiteral("Vehicle Boat"));
        }
        if (c.turrets) expected.push_back(QStringLiteral("Turret Gun"));
        EXPECT_EQ(NamesOf(map.Actors), expected);
        ASSERT_EQ(map.BlockingBoxes.size(), 1u);
        // From 100567 a box keeps all six values. In the older cases the last two come back as 0,
        // so {1, 2, 3, 4, 5, 6} reads as {1, 2, 3, 4, 0, 0}.
        const BlockingBox box = c.version >= 100567 ? BlockingBox{1, 2, 3, 4, 5, 6} : BlockingBox{1, 2, 3, 4, 0, 0};
        EXPECT_EQ(map.BlockingBoxes[0], box);
        // Files with legacy walls get at least five levels, walls or not.
        EXPECT_EQ(map.UpperZ, c.version < 100565 ? 4 : 0);
        // The grids must follow the level count: 16 cells a level gives 80 cells for UpperZ 4 and
        // 16 for UpperZ 0.
        EXPECT_EQ(map.TileLayers[FloorsAndWalls].SlotGrid.size(), size_t(16 * (map.UpperZ + 1)));
    }
}

// On an interface the dynamic objects become fields placed at the front of the list, so indices
// that named existing fields must rise by the number of objects converted.
TEST_F(MapObjectListsReaderTest, AnInterfaceGetsFieldsAndItsSelectorAndCancelIndicesRise) {
    lists.Version = 100600;
    lists.DynamicObjects = {{.Name = QStringLiteral("A"), .Color = 0x11223344, .X = 7, .Y = 8, .Z = 9, .Anchor = 1},
                            {.Name = QStringLiteral("B")},
                            {.Name = QStringLiteral("C")}};
    GameMap map = SmallMap();
    map.IsInterface = true;
    // With three objects, 0 must become 3 and 2 must become 5. Using 0 also shows that the first
    // field counts as a valid index.
    map.SelectorField = 0, map.CancelField = 2;
    map = Read(std::move(map));
    ASSERT_EQ(map.Fields.size(), 3u);
    EXPECT_TRUE(map.Actors.empty());
    EXPECT_EQ(map.SelectorField, 3);
    EXPECT_EQ(map.CancelField, 5);
    const InterfaceField& field = map.Fields[0];
    EXPECT_EQ(field.Name, QStringLiteral("Dynamic Object A"));
    // The lookup name is the lower-case form of the prefixed name, not of the stored name "A"
    // alone.
    EXPECT_EQ(field.LookupName, QStringLiteral("dynamic object a"));
    EXPECT_EQ(field.Kind, uint8_t(FieldKind::StaticEffect));
    // The record has one colour; it is spread over all five entries of Color1.
    EXPECT_EQ(field.Color1, (std::array<int32_t, 5>{0x11223344, 0x11223344, 0x11223344, 0x11223344, 0x11223344}));
    // Anchor 1 has bit 0 set, which gives AlignH 0. With that bit clear the result is 1, as the
    // 100420 case of the test on old anchors shows.
    EXPECT_EQ(field.AlignH, 0);
    EXPECT_EQ(map.Fields[1].AlignV, 1);
    EXPECT_EQ(field.X, 7.0f);
    EXPECT_EQ(field.Z, 9.0f);  // from 100585 an interface keeps its depth

    // Indices that name no field stay none.
    map = SmallMap();
    map.IsInterface = true;
    map = Read(std::move(map));
    // lists still holds the three objects, so adding the count without looking would turn -1 into
    // 2 and name a field by accident.
    EXPECT_EQ(map.SelectorField, -1);
    EXPECT_EQ(map.CancelField, -1);
}

// Health and team index are checked because a wrong length for the skipped state would shift what
// follows, and Read checks that the section ends where it should.
TEST_F(MapObjectListsReaderTest, ASavedGameSectionSkipsTheRunTimeStateOfLegacyRecords) {
    lists.Version = 100500;
    lists.Full = true;
    // The scripts of a saved game carry their run state.
    PlayingFlag = true;
    ByteStream script;
    // The global flag is on only around this write and is off again before the section is read, so
    // it affects the script block and nothing after it.
    WriteEventScript(script, EventScript{}, true, true);
    script.Trim();
    PlayingFlag = false;
    // Replaces the block from SetUp, whose form is that of a project file, since the records below
    // are read as a saved game.
    lists.EmptyScript = script.buffer;
    lists.Vehicles = {{.Name = QStringLiteral("V"), .Health = 4}};
    lists.Turrets = {{.Name = QStringLiteral("T"), .TeamIndex = 2}};
    // Three teams make the stored index 2 the last valid one; an index outside the list would come
    // back as -1.
    SetListIds(ResourceList::Teams, 0, {Filled(1), Filled(2), Filled(3)});
    const GameMap map = Read();
    ASSERT_EQ(map.Actors.size(), 2u);
    EXPECT_EQ(map.Actors[0].StatisticValues[0].Current, 4);
    EXPECT_EQ(map.Actors[1].TeamIndex, 2);
}

// ---------------------------------------------------------------- vehicles

struct GasCase {
    int32_t version;
    // Says whether the vehicle uses gas at all; with 0 both results are 0 whatever amounts are
    // stored.
    uint8_t flag;
    float gas, maxGas, expectedGas, expectedMax;
};

// Two adjustments apply by version. Up to the 100360 case both amounts become the larger one and
// are multiplied by 100: 2 and 6 give 600 and 600. At 100370 only the factor is left, giving 200
// and 600. At 100378 the stored 2 and 6 stand.
TEST_F(MapObjectListsReaderTest, VehicleGasFollowsTheVersionAdjustments) {
    const GasCase cases[] = {
        {100340, 0, 5, 3, 0, 0},        // no gas whatever was stored
        {100340, 1, 5, 3, 500, 500},    // equalised, then times 100
        {100360, 1, 5, 3, 500, 500},
        {100355, 1, 2, 6, 600, 600},
        {100370, 1, 2, 6, 200, 600},    // times 100 only
        {100378, 1, 2, 6, 2, 6},
    };
    for (const GasCase& c : cases) {
        SCOPED_TRACE(c.version);
        lists = LegacyObjectLists{c.version, false, lists.EmptyScript};
        lists.Vehicles = {{.Name = QStringLiteral("V"), .GasFlag = c.flag, .Gas = c.gas, .MaxGas = c.maxGas}};
        const GameMap map = Read();
        ASSERT_EQ(map.Actors.size(), 1u);
        EXPECT_EQ(map.Actors[0].Gas, c.expectedGas);
        EXPECT_EQ(map.Actors[0].MaxGas, c.expectedMax);
    }
}

TEST_F(MapObjectListsReaderTest, AVehicleBecomesAnActorWithItsSpriteValuesAndTriggers) {
    // The sprite wanted is the second of two, so a converter that took the first entry, or left
    // the index at 0, would fail on both the index and the speeds.
    SetListIds(ResourceList::SpriteSets, PartBody, {Filled(7), Filled(8)});
    // The driving values live on the sprite set, not in the vehicle record. They differ from one
    // another so that two swapped fields would show.
    SpriteSets[PartBody][1].Vehicle = {.ReverseSpeed = -0.5f, .Speed = 2, .Acceleration = 0.25f, .TurnSpeed = 0.5f,
                                       .Exits = 3, .VehicleType = 9};
    SetListIds(ResourceList::Items, 0, {Filled(9)});
    lists.Version = 100500;
    lists.Vehicles = {{.Name = QStringLiteral("Cart"), .LightingOff = 1, .Color = 0x01020304, .Glow = 0x05060708,
                       .Direction = 1.5f, .FlipHorizontal = 1, .Health = 30, .MaxHealth = 40, .X = 10, .Y = 20,
                       .Z = 30, .Shadow = 0, .ShadowColor = 0x0A0B0C0D, .ShadowGlow = 0x0E0F1011,
                       .SpriteId = Filled(8), .Invisible = 1, .Invincible = 1, .NonExistent = 1,
                       .KeyItemId = Filled(9), .ScriptTexts = ScriptTexts<9>()}};
    const GameMap map = Read();
    ASSERT_EQ(map.Actors.size(), 1u);
    const Actor& a = map.Actors[0];
    EXPECT_EQ(a.Name, QStringLiteral("Vehicle Cart"));
    EXPECT_EQ(a.Title, a.Name);
    EXPECT_EQ(a.DisableLighting, 1);
    EXPECT_EQ(a.SpritePartColor[PartBody], 0x01020304);
    // One stored colour and one stored sprite serve both the body and the arms part, so both parts
    // are checked here and at SpritePartIndex.
    EXPECT_EQ(a.SpritePartColor[PartArms], 0x01020304);
    EXPECT_EQ(a.Specular, 0x05060708);
    EXPECT_EQ(a.Direction, 1.5f);
    EXPECT_EQ(a.FlipHorizontal, 1);
    EXPECT_EQ(a.StatisticValues[0].Current, 30);
    EXPECT_EQ(a.StatisticValues[0].Maximum, 40);
    EXPECT_EQ(a.X, 10.0f);
    EXPECT_EQ(a.Z, 30.0f);
    EXPECT_EQ(a.Shadow, 0);
    EXPECT_EQ(a.ShadowColor, 0x0A0B0C0D);
    EXPECT_EQ(a.ShadowSpecular, 0x0E0F1011);
    EXPECT_EQ(a.SpritePartIndex[PartBody], 1);
    EXPECT_EQ(a.SpritePartIndex[PartArms], 1);
    EXPECT_EQ(a.NoDraw, 1);
    EXPECT_EQ(a.NoRect, 1);
    EXPECT_EQ(a.NonExistent, 1);
    EXPECT_EQ(a.KeyItemIndex, 0);
    // The test record names no team; the actor must then have none (-1), not the first team (0).
    EXPECT_EQ(a.TeamIndex, -1);
    EXPECT_EQ(a.ManualControl, 1);
    EXPECT_EQ(a.Speed, 2.0f);
    EXPECT_EQ(a.ReverseSpeed, -0.5f);
    EXPECT_EQ(a.Acceleration, 0.25f);
    EXPECT_EQ(a.TurnSpeed, 0.5f);
    // Neither the record nor the sprite's Vehicle values set these two, so they check what an
    // actor gets without a stored value.
    EXPECT_EQ(a.RiseSpeed, 10.0f);
    EXPECT_EQ(a.FallSpeed, 50.0f);
    EXPECT_EQ(a.Exits, 3);
    EXPECT_EQ(a.VehicleType, 9);
    // The template is given by identifier with the index left at -2, the value also seen for
    // identifiers not found in a list. Vehicles get Filled(2), turrets Filled(3) and dynamic
    // objects Filled(4).
    EXPECT_EQ(a.TemplateIndex, -2);
    EXPECT_EQ(a.TemplateId, Filled(2));
    // Action, four touches, two damages, killed, exited.
    ExpectTriggers(a, {{u"Trigger.Actor.Action", 0},
                       {u"Trigger.Actor.TouchedActor", 3},
                       {u"Trigger.Actor.TouchedActor", 4},
                       {u"Trigger.Actor.TouchedActor", 5},
                       {u"Trigger.Actor.TouchedActor", 6},
                       {u"Trigger.Actor.DamagedActor", 7},
                       {u"Trigger.Actor.DamagedActor", 8},
                       {u"Trigger.Actor.Killed", 2},
                       {u"Trigger.Actor.Exited", 1}});
    // Triggers that share an event are told apart by their arguments. This is the third touch,
    // from slot 5: touched by a "Vehicle", with 1 as second argument. Slot 4 carries "Character"
    // and 0.
    EXPECT_EQ(a.Triggers[3].Arguments, (std::vector<QString>{QStringLiteral("\"Vehicle\""), QStringLiteral("1")}));

    // An identifier no sprite set holds stays unresolved, without the sprite's values.
    lists.Vehicles[0].SpriteId = Filled(77);
    const GameMap unresolved = Read();
    // -2 marks an identifier that was stored but not found, unlike the -1 that an out-of-range raw
    // index gives. Speed then keeps the actor's default because there is no sprite to take it
    // from.
    EXPECT_EQ(unresolved.Actors[0].SpritePartIndex[PartBody], -2);
    EXPECT_EQ(unresolved.Actors[0].Speed, Actor{}.Speed);
}

TEST_F(MapObjectListsReaderTest, RawIndicesOfOldFilesOutsideTheGameListsNameNothing) {
    SetListIds(ResourceList::SpriteSets, PartBody, {Filled(7)});
    SetListIds(ResourceList::Effects, 0, {Filled(6)});
    // Files this old store plain list positions instead of identifiers, so each must be checked
    // against the length of the list it indexes.
    lists.Version = 100340;
    // There is one sprite set, so 0 is valid and 7 is not. The turret's sprite index 1 and the
    // effect index 1 below lie exactly one past the end.
    lists.Vehicles = {{.Name = QStringLiteral("In"), .SpriteIndex = 0},
                      {.Name = QStringLiteral("Out"), .SpriteIndex = 7}};
    lists.Turrets = {{.Name = QStringLiteral("T"), .SpriteIndex = 1, .WeaponIndex = 3, .TeamIndex = 5}};
    lists.DynamicObjects = {{.Name = QStringLiteral("D"), .EffectIndex = 1},
                            {.Name = QStringLiteral("E"), .EffectIndex = 0}};
    const GameMap map = Read();
    ASSERT_EQ(map.Actors.size(), 5u);
    // Actors 0 and 1 are the dynamic objects D and E, 2 and 3 the vehicles, and 4 the turret; the
    // numbers follow conversion order, not the order of assignment above.
    EXPECT_EQ(map.Actors[0].Effects[0].EffectIndex, -1);
    EXPECT_EQ(map.Actors[1].Effects[0].EffectIndex, 0);
    EXPECT_EQ(map.Actors[2].SpritePartIndex[PartBody], 0);
    EXPECT_EQ(map.Actors[3].SpritePartIndex[PartBody], -1);
    EXPECT_EQ(map.Actors[4].SpritePartIndex[PartBody], -1);
    EXPECT_EQ(map.Actors[4].TeamIndex, -1);
}

// ---------------------------------------------------------------- turrets

TEST_F(MapObjectListsReaderTest, ATurretBecomesAnActorWithItsArcWeaponAndTriggers) {
    SetListIds(ResourceList::SpriteSets, PartBody, {Filled(7)});
    // The conversion moves the turret by its sprite's box and height. The middle is (10 + 50) / 2
    // = 30, and 30 / 16 counts as 1 whole step, so X grows by 16 + 16 = 32. Height 40 is 2.5
    // steps, rounded up to 3, so Y grows by 48.
    SpriteSets[PartBody][0].TurretBox = {10, 0, 50, 0, 0, 0};
    SpriteSets[PartBody][0].TurretHeight = 40;
    SetListIds(ResourceList::Items, 0, {Filled(1), Filled(9)});
    SetListIds(ResourceList::EquipmentAreas, 0, {Filled(3)});
    SetListIds(ResourceList::Teams, 0, {Filled(1), Filled(2), Filled(3), Filled(4)});
    lists.Version = 100600;
    // The arc runs from 5.5 through zero to 0.5 and the direction 0.2 lies past zero, so the
    // angles must be unwrapped before they can be compared.
    lists.Turrets = {{.Name = QStringLiteral("Gun"), .Color = 0x01020304, .Direction = 0.2f, .X = 100, .Y = 200,
                      .Z = 5, .SpriteId = Filled(7), .TurnSpeed = 0.75f, .WeaponId = Filled(9), .ArcStart = 5.5f,
                      .ArcEnd = 0.5f, .HalfFieldOfView = 0.4f, .Turning = -1, .AutomaticControl = 1,
                      .ManualControl = 0, .TeamIndex = 3, .VisualDistance = 900,
                      .ScriptTexts = ScriptTexts<10>()}};
    const GameMap map = Read();
    ASSERT_EQ(map.Actors.size(), 1u);
    const Actor& a = map.Actors[0];
    EXPECT_EQ(a.Name, QStringLiteral("Turret Gun"));
    // Direction and arc end are both below the start 5.5, so each gains a full turn: 0.2 becomes
    // about 6.48 and 0.5 about 6.78. The range is twice the 0.3 between them, about 0.6.
    EXPECT_FLOAT_EQ(a.Direction, 0.2f + TwoPi);
    EXPECT_FLOAT_EQ(a.TurningRangeMax, 0.5f + TwoPi);
    EXPECT_EQ(a.TurningRangeMin, 5.5f);
    EXPECT_FLOAT_EQ(a.TurningRange, (0.5f + TwoPi - (0.2f + TwoPi)) * 2);
    // 16 x ((10 + 50) / 2 / 16) + 16 and 16 x RoundUp(40 / 16).
    EXPECT_EQ(a.X, 100.0f + 16 + 16);
    EXPECT_EQ(a.Y, 200.0f + 48);
    EXPECT_EQ(a.Z, 5.0f);
    EXPECT_EQ(a.TurnSpeed, 0.75f);
    ASSERT_FALSE(a.Equipment.empty());
    // Filled(9) is the second item, so the weapon resolves to index 1 and goes into the first
    // equipment slot, which the assertion above shows to exist.
    EXPECT_EQ(a.Equipment[0].ItemIndex, 1);
    // The record stores half the field of view, the actor the whole: 0.4 x 2 = 0.8.
    EXPECT_EQ(a.FieldOfView, 0.8f);
    EXPECT_EQ(a.Turning, -1);
    EXPECT_EQ(a.AutomaticControl, 1);
    EXPECT_EQ(a.ManualControl, 0);
    EXPECT_EQ(a.TeamIndex, 3);
    EXPECT_EQ(a.VisualDistance, 900);
    EXPECT_EQ(a.StatisticValues[0].Maximum, 0);
    EXPECT_EQ(a.TemplateId, Filled(3));
    // The stored interval no version fills would stop the attacks being spaced.
    EXPECT_EQ(a.WeaponInterval, 1.0f);
    // Action, four touches, two damages, saw, lost, killed.
    ExpectTriggers(a, {{u"Trigger.Actor.Action", 0},
                       {u"Trigger.Actor.TouchedActor", 4},
                       {u"Trigger.Actor.TouchedActor", 5},
                       {u"Trigger.Actor.TouchedActor", 6},
                       {u"Trigger.Actor.TouchedActor", 7},
                       {u"Trigger.Actor.DamagedActor", 8},
                       {u"Trigger.Actor.DamagedActor", 9},
                       {u"Trigger.Actor.SawEnemy", 1},
                       {u"Trigger.Actor.LostEnemy", 2},
                       {u"Trigger.Actor.Killed", 3}});
    // Entry 7 is the SawEnemy trigger, filled from slot 1. The quotes are part of the argument,
    // which is script text for a string.
    EXPECT_EQ(a.Triggers[7].Arguments, std::vector<QString>{QStringLiteral("\"Character\"")});
}

// An empty script slot leaves no trigger behind, and the rest keep the fixed event order, not the
// slot order: slot 4 (touched) comes before slot 1 (exited).
TEST_F(MapObjectListsReaderTest, OnlyLegacyScriptsThatHoldSomethingBecomeTriggers) {
    lists.Version = 100500;
    LegacyVehicleRecord vehicle{.Name = QStringLiteral("V")};
    vehicle.ScriptTexts[4] = QStringLiteral("MsgBox.Show(\"4\", -1)");
    vehicle.ScriptTexts[1] = QStringLiteral("MsgBox.Show(\"1\", -1)");
    LegacyTurretRecord turret{.Name = QStringLiteral("T")};
    turret.ScriptTexts[2] = QStringLiteral("MsgBox.Show(\"2\", -1)");
    // The second vehicle has no scripts at all and must still become an actor, only with an empty
    // trigger list.
    lists.Vehicles = {vehicle, {.Name = QStringLiteral("Empty")}};
    lists.Turrets = {turret};
    const GameMap map = Read();
    ASSERT_EQ(map.Actors.size(), 3u);
    ExpectTriggers(map.Actors[0], {{u"Trigger.Actor.TouchedActor", 4}, {u"Trigger.Actor.Exited", 1}});
    EXPECT_EQ(map.Actors[0].Triggers[0].Arguments,
              (std::vector<QString>{QStringLiteral("\"Character\""), QStringLiteral("0")}));
    EXPECT_TRUE(map.Actors[1].Triggers.empty());
    ExpectTriggers(map.Actors[2], {{u"Trigger.Actor.LostEnemy", 2}});
}

// The two values expected after reading. The test stores the same record for each version, so
// differences come from the version rules alone.
struct TurretVersionCase {
    int32_t version;
    int32_t visualDistance;
    int16_t turning;
};

TEST_F(MapObjectListsReaderTest, OldTurretsGetTheirDefaultsByVersion) {
    // Before 100342 and at exactly 100342 the distance is 500; the turn code 1 is -1 before 100495.
    const TurretVersionCase cases[] = {{100341, 500, -1}, {100342, 500, -1}, {100343, 900, -1}, {100500, 900, 1}};
    for (const TurretVersionCase& c : cases) {
        SCOPED_TRACE(c.version);
        lists = LegacyObjectLists{c.version, false, lists.EmptyScript};
        // The stored distance is 900 in each case, so a result of 500 can only be the version's
        // default. Both forms of the turn value are 1, so the case need not say which one its
        // version uses.
        lists.Turrets = {{.Name = QStringLiteral("T"), .X = 12, .Turning = 1, .TurningCode = 1,
                          .VisualDistance = 900}};
        const GameMap map = Read();
        ASSERT_EQ(map.Actors.size(), 1u);
        EXPECT_EQ(map.Actors[0].VisualDistance, c.visualDistance);
        EXPECT_EQ(map.Actors[0].Turning, c.turning);
        // No sprite is given, so there is no box or height to shift the turret by and the stored
        // position stands.
        EXPECT_EQ(map.Actors[0].X, 12.0f);
        // No arc: the full circle.
        EXPECT_FLOAT_EQ(map.Actors[0].TurningRange, TwoPi);
    }
}

// ---------------------------------------------------------------- dynamic objects

TEST_F(MapObjectListsReaderTest, DynamicObjectsOnAMapBecomeEffectActors) {
    SetListIds(ResourceList::Effects, 0, {Filled(6)});
    lists.Version = 100600;
    // Lamp and Ghost share depth 7 and anchor 2, and differ in whether their effect is in the
    // list. That isolates the rule that the floor bit needs a known effect.
    lists.DynamicObjects = {{.Name = QStringLiteral("Lamp"), .EffectId = Filled(6), .Color = 0x0A0B0C0D,
                             .Specular = 0x01010101, .X = 5, .Y = 6, .Z = 7, .ScaleX = 2, .ScaleY = 3, .ScaleZ = 4,
                             .Direction = 0.5f, .Shadow = 1, .ShadowColor = 0x22, .ShadowSpecular = 0x33,
                             .NoDraw = 1, .Anchor = 2},
                            {.Name = QStringLiteral("Ghost"), .EffectId = Filled(99), .Z = 7, .Anchor = 2}};
    const GameMap map = Read();
    ASSERT_EQ(map.Actors.size(), 2u);
    const Actor& a = map.Actors[0];
    EXPECT_EQ(a.Name, QStringLiteral("Dynamic Object Lamp"));
    ASSERT_EQ(a.Effects.size(), 1u);
    EXPECT_EQ(a.Effects[0].EffectIndex, 0);
    EXPECT_EQ(a.Effects[0].Color, 0x0A0B0C0D);
    EXPECT_EQ(a.Effects[0].Specular, 0x01010101);
    EXPECT_EQ(a.Effects[0].ShadowColor, 0x22);
    EXPECT_EQ(a.Effects[0].Looping, 1);
    // The colour goes both to the effect and to the sprite parts.
    EXPECT_EQ(a.SpritePartColor[PartArms], 0x0A0B0C0D);
    EXPECT_EQ(a.ScaleY, 3.0f);
    EXPECT_EQ(a.ScaleZ, 4.0f);
    EXPECT_EQ(a.Direction, 0.5f);
    EXPECT_EQ(a.NoDraw, 1);
    EXPECT_EQ(a.NoRect, 1);
    EXPECT_EQ(a.VehicleType, 127);
    EXPECT_EQ(a.TeamIndex, -1);
    EXPECT_EQ(a.TemplateIndex, -2);
    EXPECT_EQ(a.TemplateId, Filled(4));
    // Bit 1 stands it on the floor when its effect exists.
    EXPECT_EQ(a.Z, 0.0f);
    // Filled(99) is in no effect list, so the index is -2 and the depth stays 7 although the floor
    // bit is set.
    EXPECT_EQ(map.Actors[1].Z, 7.0f);
    EXPECT_EQ(map.Actors[1].Effects[0].EffectIndex, -2);
}

TEST_F(MapObjectListsReaderTest, OldDynamicObjectsGetTheirAnchorAndDepthByVersion) {
    SetListIds(ResourceList::Effects, 0, {Filled(6)});
    // 100400 has no anchor (3); 100420 sets bit 1 (the floor) on what it stores.
    for (int32_t version : {100400, 100420}) {
        SCOPED_TRACE(version);
        // Anchor 0 is stored on purpose: neither alignment nor floor could come from it unless the
        // version rule supplies the bits.
        lists = LegacyObjectLists{version, false, lists.EmptyScript};
        lists.DynamicObjects = {{.Name = QStringLiteral("O"), .EffectId = Filled(6), .Z = 9, .Anchor = 0}};
        GameMap map = SmallMap();
        map.IsInterface = true;
        map = Read(std::move(map));
        ASSERT_EQ(map.Fields.size(), 1u);
        // 100400 takes anchor 3, whose bit 0 is set, giving 0. 100420 takes 0 with bit 1 added,
        // which is 2; bit 0 is clear and the result is 1.
        EXPECT_EQ(map.Fields[0].AlignH, version == 100400 ? 0 : 1);
        EXPECT_EQ(map.Fields[0].Z, 0.0f);  // an interface before 100585
        // The same records read onto an ordinary map, where the depth becomes 0 because of the
        // anchor instead of the interface rule.
        map = Read();
        EXPECT_EQ(map.Actors[0].Z, 0.0f);  // the floor bit
    }
}

// Stored Longs and Singles no editor writes: a turret's box and height from
// its sprite set, a dynamic object's scale. The converted positions and
// sizes are only drawn, so they stay as near as a float or a Long holds.
TEST_F(MapObjectListsReaderTest, LegacyConversionsKeepExtremeStoredValuesInRange) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    SetListIds(ResourceList::SpriteSets, PartBody, {Filled(7)});
    // The sum of the two box values is 2^32 - 2, more than a Long holds, and the final offset of
    // 2^31 is one more than Max. The arithmetic therefore has to be done in a wider type.
    SpriteSets[PartBody][0].TurretBox = {Max, 0, Max, 0, 0, 0};
    SpriteSets[PartBody][0].TurretHeight = Max;
    SetListIds(ResourceList::Effects, 0, {Filled(6)});
    Effects[0].Width = 10;
    Effects[0].Height = 20;
    lists.Version = 100600;
    lists.Turrets = {{.Name = QStringLiteral("Gun"), .X = 100, .Y = 200, .SpriteId = Filled(7)}};
    const GameMap map = Read();
    ASSERT_EQ(map.Actors.size(), 1u);
    // 16 x (Max / 16) + 16 and 16 x RoundUp(Max / 16), both 2^31.
    EXPECT_EQ(map.Actors[0].X, 100.0f + 2147483648.0f);
    // Floats just above 2^31 are 256 apart, so the small start positions are rounded. Writing the
    // expectation as the same float sum gives it the same rounding.
    EXPECT_EQ(map.Actors[0].Y, 200.0f + 2147483648.0f);

    lists = LegacyObjectLists{100600, false, lists.EmptyScript};
    lists.DynamicObjects = {{.Name = QStringLiteral("O"), .EffectId = Filled(6), .ScaleX = 1e30f, .ScaleY = -INFINITY}};
    GameMap screen = SmallMap();
    screen.IsInterface = true;
    screen = Read(std::move(screen));
    ASSERT_EQ(screen.Fields.size(), 1u);
    // 10 x 1e30 is far above a Long and ends at the largest value; 20 x -infinity ends at the
    // smallest. Converting such floats to an integer without a limit is undefined in C++.
    EXPECT_EQ(screen.Fields[0].Width, Max);
    EXPECT_EQ(screen.Fields[0].Height, std::numeric_limits<int32_t>::min());
}

// ---------------------------------------------------------------- legacy tiles and walls

TEST_F(MapObjectListsReaderTest, LegacyWallsGrowTheLevelsFirstAndPlaceTheirTiles) {
    SetListIds(ResourceList::TileSets, FloorsAndWalls, {Filled(1), Filled(2)});
    lists.Version = 100500;
    // The height decides the levels: 5 needs levels 0 to 5 and one empty level above, so UpperZ
    // becomes 6. The grids must grow before placing, or the upper cells would lie outside them.
    lists.Walls = {{.X = 40, .Y = 70, .Kind = 1, .Variant = 2, .Height = 5},
                   {.X = 0, .Y = 0, .Kind = 5, .Variant = 0, .Height = 0},
                   {.X = 4000, .Y = 40, .Kind = 1, .Height = 2}};  // outside the map: not placed
    GameMap before = SmallMap();
    // Grid cells hold slot numbers counted from 1, with 0 for an empty cell; slot 1 is Slots[0].
    // This map already uses one slot, so new ones must be added behind it.
    before.TileLayers[FloorsAndWalls].SlotCount = 1;
    before.TileLayers[FloorsAndWalls].Slots = {0};
    before.TileLayers[FloorsAndWalls].SlotIds = {Filled(1)};
    before.TileLayers[LowerObjects].SlotGrid[5] = 9;
    const GameMap map = Read(std::move(before));
    EXPECT_EQ(map.UpperZ, 6);
    const TileLayer& layer = map.TileLayers[FloorsAndWalls];
    ASSERT_EQ(layer.SlotGrid.size(), 16u * 7);
    ASSERT_EQ(layer.TileGrid.size(), 16u * 7);
    EXPECT_EQ(map.TileLayers[LowerObjects].SlotGrid.size(), 16u * 7);
    EXPECT_EQ(map.TileLayers[LowerObjects].SlotGrid[5], 9);  // the levels kept
    EXPECT_EQ(layer.SlotCount, 3);
    // The walls add two slots, one for the second tile set and one for the first, even though slot
    // 1 already names the first. Cells that used the old slot keep their meaning.
    EXPECT_EQ(layer.Slots, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(layer.SlotIds, (std::vector<UniqueId>{Filled(1), Filled(2), Filled(1)}));
    const size_t cell = 1 + 4 * 2;  // (40 / 32, 70 / 32)
    for (size_t level = 0; level <= 5; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(layer.TileGrid[cell + 16 * level], 1 + 8 * 2);
        // Levels 0 to 4 are drawn from slot 2, the second tile set; level 5, the top of this wall,
        // uses slot 3, the first tile set, with the same tile 1 + 8 x 2 = 17.
        EXPECT_EQ(layer.SlotGrid[cell + 16 * level], level < 5 ? 2 : 3);
    }
    EXPECT_EQ(layer.SlotGrid[cell + 16 * 6], 0);
    // Kind 5, variant 0 and height 0 give 5 + 0 x 8 + 28 = 33. A wall of height 0 has only its
    // top, so slot 3 stands on level 0.
    EXPECT_EQ(layer.TileGrid[0], 5 + 28);
    EXPECT_EQ(layer.SlotGrid[0], 3);
}

// Before 100565 the header's level count is dropped in favour of the larger of 4 and the highest
// wall plus 1: height 2 gives 4, height 6 gives 7, height 13 gives 14. The result may be lower or
// higher than the header's value.
TEST_F(MapObjectListsReaderTest, FilesWithLegacyWallsTakeTheirLevelsFromTheWallsAlone) {
    struct LevelCase {
        int32_t version;
        int32_t headerUpperZ;  // as the header left it (11 before 100563)
        std::vector<LegacyWallRecord> walls;
        int32_t upperZ;
    };
    const LevelCase cases[] = {
        {100400, 11, {}, 4},
        {100500, 11, {{.X = 32, .Y = 32, .Kind = 1, .Height = 2}}, 4},
        {100500, 11, {{.X = 32, .Y = 32, .Kind = 1, .Height = 6}}, 7},
        {100564, 9, {}, 4},
        {100564, 0, {{.X = 0, .Y = 0, .Kind = 1, .Height = 13}}, 14},
        {100565, 9, {}, 9},  // no legacy walls: the header's levels stand
    };
    SetListIds(ResourceList::TileSets, FloorsAndWalls, {Filled(1), Filled(2)});
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(c.upperZ);
        lists = LegacyObjectLists{c.version, false, lists.EmptyScript};
        lists.Walls = c.walls;
        GameMap before = SmallMap();
        before.UpperZ = c.headerUpperZ;
        // All layers start with grids that match the header, 16 x 12 = 192 cells for UpperZ 11, so
        // the test sees them really cut or extended.
        for (TileLayer& layer : before.TileLayers) {
            layer.SlotGrid.assign(16 * size_t(c.headerUpperZ + 1), 0);
            layer.TileGrid.assign(16 * size_t(c.headerUpperZ + 1), 0);
        }
        // A marked cell on level 0 shows that resizing keeps the lower levels instead of clearing
        // the grid.
        before.TileLayers[LowerObjects].SlotGrid[5] = 9;
        const GameMap map = Read(std::move(before));
        EXPECT_EQ(map.UpperZ, c.upperZ);
        for (const TileLayer& layer : map.TileLayers) {
            EXPECT_EQ(layer.SlotGrid.size(), 16 * size_t(c.upperZ + 1));
            EXPECT_EQ(layer.TileGrid.size(), 16 * size_t(c.upperZ + 1));
        }
        EXPECT_EQ(map.TileLayers[LowerObjects].SlotGrid[5], 9);  // level 0 kept
    }
}

TEST_F(MapObjectListsReaderTest, LegacyWallsThatCannotBeStoredAreRefused) {
    lists.Version = 100500;
    // 200 + 4 x 8 + 28 = 260, above the largest tile number 255; cutting it to a byte would
    // silently place another tile.
    lists.Walls = {{.Kind = 200, .Variant = 4}};  // tile 260
    EXPECT_THROW(Read(), Error);
    // More than a million levels; the read must stop before grids of that size are made.
    lists.Walls = {{.Kind = 1, .Height = 1 << 20}};
    EXPECT_THROW(Read(), Error);
    lists.Walls = {{.Kind = 1}};
    GameMap full = SmallMap();
    // Walls need two more slots, and 254 + 2 = 256 passes the limit of 255.
    full.TileLayers[FloorsAndWalls].SlotCount = 254;
    EXPECT_THROW(Read(BuildLegacyObjectLists(lists).bytes(), full), Error);
}

// The bounds of the old lists and of what they index, at the last value
// taken and the first refused or dropped.
TEST_F(MapObjectListsReaderTest, OldValuesAreTakenUpToTheirBoundsAndNoFurther) {
    struct BoundCase {
        const char* what;
        // Puts the value under test into the lists or into the map, which are both fresh for each
        // case.
        std::function<void(LegacyObjectLists&, GameMap&)> set;
        bool refused;
        // Called only when the read succeeds, so refused cases can leave it null. It returns
        // double so that results of different integer types share one signature.
        std::function<double(const GameMap&)> value;
        double expected;
    };
    auto wall = [](uint8_t kind, uint8_t variant, int32_t height) {
        // Captures by copy because the returned function runs later, when the parameters of the
        // outer one are gone.
        return [=](LegacyObjectLists& l, GameMap&) { l.Walls = {{.Kind = kind, .Variant = variant, .Height = height}}; };
    };
    auto slotCount = [](uint8_t count) {
        return [=](LegacyObjectLists& l, GameMap& m) {
            l.Walls = {{.Kind = 1}};
            m.TileLayers[FloorsAndWalls].SlotCount = count;
        };
    };
    auto bodySprite = [](const GameMap& m) { return double(m.Actors.at(0).SpritePartIndex[PartBody]); };
    // Cases come in pairs on both sides of a bound. 11 + 27 x 8 + 28 = 255 fits and kind 12 gives
    // 256; height 1023 gives UpperZ 1024; 253 + 2 slots is 255. Walls beyond a bound refuse the
    // file, while indices beyond a list only become -1.
    const BoundCase cases[] = {
        {"wall tile 255", wall(11, 27, 0), false,
         [](const GameMap& m) { return double(m.TileLayers[FloorsAndWalls].TileGrid.at(0)); }, 255},
        {"wall tile 256", wall(12, 27, 0), true, nullptr, 0},
        {"wall height 1023", wall(1, 0, 1023), false, [](const GameMap& m) { return double(m.UpperZ); }, 1024},
        {"wall height 1024", wall(1, 0, 1024), true, nullptr, 0},
        {"253 slots", slotCount(253), false,
         [](const GameMap& m) { return double(m.TileLayers[FloorsAndWalls].SlotCount); }, 255},
        {"254 slots", slotCount(254), true, nullptr, 0},
        {"the last sprite", [](LegacyObjectLists& l, GameMap&) { l.Vehicles = {{.Name = QStringLiteral("V"), .SpriteIndex = 1}}; }, false,
         bodySprite, 1},
        {"past the last sprite", [](LegacyObjectLists& l, GameMap&) { l.Vehicles = {{.Name = QStringLiteral("V"), .SpriteIndex = 2}}; }, false,
         bodySprite, -1},
        {"the last effect", [](LegacyObjectLists& l, GameMap&) { l.DynamicObjects = {{.Name = QStringLiteral("D"), .EffectIndex = 1}}; }, false,
         [](const GameMap& m) { return double(m.Actors.at(0).Effects.at(0).EffectIndex); }, 1},
        {"past the last effect", [](LegacyObjectLists& l, GameMap&) { l.DynamicObjects = {{.Name = QStringLiteral("D"), .EffectIndex = 2}}; },
         false, [](const GameMap& m) { return double(m.Actors.at(0).Effects.at(0).EffectIndex); }, -1},
        {"the last team", [](LegacyObjectLists& l, GameMap&) { l.Turrets = {{.Name = QStringLiteral("T"), .TeamIndex = 2}}; }, false,
         [](const GameMap& m) { return double(m.Actors.at(0).TeamIndex); }, 2},
        {"past the last team", [](LegacyObjectLists& l, GameMap&) { l.Turrets = {{.Name = QStringLiteral("T"), .TeamIndex = 3}}; }, false,
         [](const GameMap& m) { return double(m.Actors.at(0).TeamIndex); }, -1},
    };
    // The list lengths set the bounds used above: two sprite sets and two effects make 1 the last
    // index, three teams make it 2.
    SetListIds(ResourceList::SpriteSets, PartBody, {Filled(7), Filled(8)});
    SetListIds(ResourceList::Effects, 0, {Filled(5), Filled(6)});
    SetListIds(ResourceList::Teams, 0, {Filled(1), Filled(2), Filled(3)});
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Version 100340 has legacy walls and stores raw indices, so one version serves all the
        // cases.
        lists = LegacyObjectLists{100340, false, lists.EmptyScript};
        GameMap map = SmallMap();
        c.set(lists, map);
        // Built outside the expectation, so an error from the builder cannot pass for a refusal by
        // the reader.
        const Bytes bytes = BuildLegacyObjectLists(lists).bytes();
        if (c.refused) {
            EXPECT_THROW(Read(bytes, std::move(map)), Error);
        } else {
            EXPECT_EQ(c.value(Read(bytes, std::move(map))), c.expected);
        }
    }
}

TEST_F(MapObjectListsReaderTest, LegacyTileObjectsFindTheirTileSetAndCell) {
    // Tile 130 before 100355: the set whose identifier starts with 3 + 2, tile 2.
    UniqueId id = Filled(3);
    // Only the first byte differs from Filled(3), which makes the search depend on that byte and
    // not on the position in the list.
    id.bytes[0] = 5;
    SetListIds(ResourceList::TileSets, LowerObjects, {Filled(3), id});
    Tile& tile = TileSets[LowerObjects][1].Tiles[2];
    // The middle of the box is 64 / 2 = 32, one cell, which moves the tile from column 10 / 32 = 0
    // to column 1. Height 40 rounds up to 2 cells, so the row is 1 + 2 - 1 = 2.
    tile.LegacyObjectBox = {0, 0, 64, 0, 0, 0};
    tile.LegacyObjectHeight = 40;
    lists.Version = 100340;
    // Column 0 + 32 / 32, row 32 / 32 + RoundUp(40 / 32) - 1.
    lists.TileObjects = {{.Tile = 130, .X = 10, .Y = 32}, {.Tile = 130, .X = 4000, .Y = 0}, {.Tile = -1}};
    const GameMap map = Read();
    const TileLayer& layer = map.TileLayers[LowerObjects];
    const size_t cell = 1 + 4 * 2;
    // The object outside the map and the one with tile -1 are dropped without adding a slot; only
    // the first object needs one.
    EXPECT_EQ(layer.SlotCount, 1);
    EXPECT_EQ(layer.Slots, std::vector<int32_t>{1});
    EXPECT_EQ(layer.SlotGrid[cell], 1);
    EXPECT_EQ(layer.TileGrid[cell], 2);
}

// ---------------------------------------------------------------- play

TEST_F(MapObjectListsReaderTest, AMapReadForPlayIsClosedByBorderWalls) {
    lists.Version = FormatVersion;
    lists.BlockingBoxes = {{1, 2, 3, 4, 5, 6}};
    // Border walls are made when the map is read for play, not stored in a project file; the flag
    // must be set before Read passes the context on.
    context.Playing = true;
    GameMap map = Read();
    ASSERT_EQ(map.BlockingBoxes.size(), 5u);
    // The largest cell index is 3, so the map ends at 32 x 3 + 32 = 128 and the border, 32 thick,
    // ends at 160. The four walls go in front of the stored box, which moves to index 4.
    EXPECT_EQ(map.BlockingBoxes[0], (BlockingBox{-32, -32, 0, 32 * 3 + 64, 0, 0}));
    EXPECT_EQ(map.BlockingBoxes[1], (BlockingBox{-32, -32, 32 * 3 + 64, 0, 0, 0}));
    EXPECT_EQ(map.BlockingBoxes[2], (BlockingBox{32 * 3 + 32, -32, 32 * 3 + 64, 32 * 3 + 64, 0, 0}));
    EXPECT_EQ(map.BlockingBoxes[3], (BlockingBox{-32, 32 * 3 + 32, 32 * 3 + 64, 32 * 3 + 64, 0, 0}));
    EXPECT_EQ(map.BlockingBoxes[4], (BlockingBox{1, 2, 3, 4, 5, 6}));
    // No boxes: no walls; a saved game stores its walls among its boxes.
    lists.BlockingBoxes.clear();
    EXPECT_TRUE(Read().BlockingBoxes.empty());
    lists.BlockingBoxes = {{1, 2, 3, 4, 5, 6}};
    lists.Full = true;
    // Adding walls here as well would double them each time a saved game is loaded.
    EXPECT_EQ(Read().BlockingBoxes.size(), 1u);
    context.Playing = false;
    lists.Full = false;
    EXPECT_EQ(Read().BlockingBoxes.size(), 1u);
}

// Works without the fixture, so it sets the global tile sets itself and clears them at the end. A
// door may only change the cells below it, and only where those hold a wall.
TEST(MapDoorFittingTest, ADoorOpensTheWallInFrontOfIt) {
    TileSets[FloorsAndWalls].assign(2, TileSet{});
    // Set 0, used through slot 1, is the wall set; set 1, used through slot 2, counts as floor.
    TileSets[FloorsAndWalls][0].Flags = 1;  // walls
    GameMap map;
    map.UpperX = 3, map.UpperY = 3, map.UpperZ = 1;
    TileLayer& layer = map.TileLayers[FloorsAndWalls];
    layer.SlotCount = 2;
    layer.Slots = {0, 1};
    layer.SlotIds = {Filled(1), Filled(2)};
    layer.SlotGrid.assign(32, 0);
    layer.TileGrid.assign(32, 0);
    // Index of a cell in a 4 x 4 x 2 map, 32 cells in all: x first, then rows, then levels, so (1,
    // 1, 1) is 1 + 4 x 5 = 21.
    auto at = [](int x, int y, int z) { return size_t(x + 4 * (y + 4 * z)); };
    // Door 0 stands on floor with a wall below: the floor goes into the wall's place.
    layer.SlotGrid[at(1, 0, 0)] = 2, layer.TileGrid[at(1, 0, 0)] = 7;
    layer.SlotGrid[at(1, 1, 0)] = 1, layer.TileGrid[at(1, 1, 0)] = 3;
    // The wall goes on one level up, so opening only level 0 would leave its upper part over the
    // doorway.
    layer.SlotGrid[at(1, 1, 1)] = 1;
    // Door 1 stands in a wall: the cell two rows down fills the wall's place.
    layer.SlotGrid[at(2, 0, 0)] = 1;
    layer.SlotGrid[at(2, 1, 0)] = 1;
    layer.SlotGrid[at(2, 2, 0)] = 2, layer.TileGrid[at(2, 2, 0)] = 9;
    // Door 2 has a floor below: left as it is. Door 3 is on the last row.
    layer.SlotGrid[at(3, 1, 0)] = 2;
    layer.SlotGrid[at(0, 3, 0)] = 1;
    map.Doors.resize(4);
    // Positions are divided by 32 to find the cell: (40, 16) is cell (1, 0), (70, 0) is (2, 0),
    // (96, 0) is (3, 0) and (0, 100) is (0, 3).
    map.Doors[0].X = 40, map.Doors[0].Y = 16;
    map.Doors[1].X = 70, map.Doors[1].Y = 0;
    map.Doors[2].X = 96, map.Doors[2].Y = 0;
    map.Doors[3].X = 0, map.Doors[3].Y = 100;
    // A copy, because layer refers to the map that the call below changes.
    const TileLayer before = layer;
    FitDoorsIntoWalls(map);
    EXPECT_EQ(layer.SlotGrid[at(1, 1, 0)], 2);
    EXPECT_EQ(layer.TileGrid[at(1, 1, 0)], 7);
    // The upper wall cell is emptied, not filled with floor.
    EXPECT_EQ(layer.SlotGrid[at(1, 1, 1)], 0);
    EXPECT_EQ(layer.SlotGrid[at(2, 1, 0)], 2);
    EXPECT_EQ(layer.TileGrid[at(2, 1, 0)], 9);
    EXPECT_EQ(layer.SlotGrid[at(3, 1, 0)], before.SlotGrid[at(3, 1, 0)]);
    // There is no row below the last one; reading it would reach into the next level or past the
    // grid.
    EXPECT_EQ(layer.SlotGrid[at(0, 3, 0)], 1);
    TileSets[FloorsAndWalls].clear();
}

// ---------------------------------------------------------------- refused sections

TEST_F(MapObjectListsReaderTest, ACutOrOversizedSectionIsRefused) {
    // This version holds all the legacy lists, so the cuts fall inside each kind of record.
    lists.Version = 100500;
    lists.DynamicObjects = {{.Name = QStringLiteral("Lamp")}};
    lists.Vehicles = {{.Name = QStringLiteral("Cart")}};
    lists.Walls = {{.Kind = 1, .Height = 1}};
    lists.Turrets = {{.Name = QStringLiteral("Gun")}};
    const Bytes whole = BuildLegacyObjectLists(lists).bytes();
    // Tries each length shorter than the whole section, from no bytes to one missing. Each must
    // throw, so that no half-read map is returned as if complete.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        GameMap map = SmallMap();
        ByteStream stream(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        FieldReader reader(stream, {lists.Version, StoredForm::Project}, QStringLiteral("old.qmp"));
        EXPECT_THROW(DescribeMapObjects(reader, map), Error);
    }
    // An upper bound the bytes left cannot hold allocates nothing.
    ByteBuilder huge;
    // The section starts with the upper bound of the dynamic objects. This one claims over two
    // billion records with no bytes behind it, so the count must be checked against the bytes left
    // before memory is taken.
    huge.Long(0x7FFFFFF0, "LegacyDynamicObjects");
    GameMap map = SmallMap();
    ByteStream stream(huge.bytes());
    FieldReader reader(stream, {lists.Version, StoredForm::Project}, QStringLiteral("old.qmp"));
    EXPECT_THROW(DescribeMapObjects(reader, map), Error);
}

}  // namespace
}  // namespace tk::testing
