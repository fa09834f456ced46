/*
 * Fills the program's global data with values unlike the defaults, calls InitializeData and
 * compares the result field by field, so that a value the reset leaves out is reported by name.
 * What is reset depends on three things: the argument, which chooses a full or a partial reset,
 * CurrentHost and PlayingFlag. Calls that leave the data layer are caught by
 * RecordingLoadServices, which the fixture installs as both world and session port. The data is
 * shared by the whole process, so the fixture resets it before and after each test.
 */
#include "engine/load/data_defaults.h"

#include "engine/base/settings.h"
#include "engine/formats/fields.h"
#include "engine/hooks/ports.h"
#include "engine/io/byte_stream.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/operator_precedence.h"
#include "engine/language/symbol_table.h"
#include "engine/load/globals.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tk {
namespace {

// Stands in for both ports at once. The null ports it derives from take the remaining calls, and
// only those the tests look at are recorded.
class RecordingLoadServices : public NullWorldPort, public NullSessionPort {
public:
    struct Enable {
        int32_t player;
        int32_t inputSet;
        bool enabled;
    };
    void EnableInputSet(int32_t player, int32_t inputSet, bool enabled) override {
        enables.push_back({player, inputSet, enabled});
    }
    void ResetSessionState() override { ++runStateResets; }
    void ResetRunState() override { ++worldRunStateResets; }
    void ClearMessageBoxes() override { ++messageBoxClears; }

    std::vector<Enable> enables;
    // The counter names do not follow the method names: this one counts ResetSessionState, while
    // worldRunStateResets counts ResetRunState.
    int runStateResets = 0;
    int worldRunStateResets = 0;
    int messageBoxClears = 0;
};

// One value of a record under its field name, as a double (every value
// compared here converts exactly).
struct Row {
    std::string field;
    double actual;
    double expected;
};

void ExpectRows(const std::string& record, const std::vector<Row>& rows) {
    // EXPECT and not ASSERT, so one run lists each field that differs, and the message names it.
    for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << record << "." << row.field;
}

// A map that has been played on: cells, objects and settings unlike the
// defaults, each a distinct value.
GameMap LivedInMap(int32_t n) {
    GameMap map;
    map.Name = QStringLiteral("Map %1").arg(n);
    // The sizes and the colour depend on n, so a test can tell which map it is looking at: map 4
    // has UpperX 13. The global map is made with n = -1 and has 8.
    map.UpperX = 9 + n;
    map.UpperY = 7 + n;
    map.UpperZ = 2;
    map.CollisionGrid.assign(8, 1);
    map.PathGrid.assign(8, 1);
    map.TileLayers[0].TileGrid.assign(8, 3);
    map.BlockingBoxes.resize(2);
    map.Doors.resize(2);
    map.Actors.resize(3);
    map.Lights.resize(2);
    map.Speakers.resize(2);
    map.Zones.resize(2);
    map.PickUps.resize(2);
    map.SpawnPoints.resize(2);
    map.Fields.resize(2);
    map.Bullets.resize(2);
    map.Variables.resize(2);
    map.Backgrounds.resize(2);
    map.Foregrounds.resize(2);
    // Marked as made, so a reset that empties the map but leaves this flag would leave a bucket
    // grid that belongs to the old size.
    map.BucketGridMade = true;
    map.BucketGrid.UpperX = 3;
    map.Music = 3 + n;
    map.MusicId.bytes.fill(0x31);
    map.SunColor = 0x12345678 + n;
    map.CancelField = 4;
    map.BackgroundColor1 = 0x01020304;
    map.BackgroundColor2 = 0x05060708;
    map.CloudEffects = {1, 2, 3};
    map.RainEffect = 4;
    map.RainEffectId.bytes.fill(0x44);
    map.SelectorSpeed = 7.5f;
    map.ViewMode = 2;
    // Zero because the default is 1; the reset has to set this value, not merely clear it.
    map.ChangeMusic = 0;
    map.SelectorField = 5;
    map.SelectedField = 6;
    return map;
}

// The values every reset map or interface holds; the lists the editor's
// scratch map keeps one element in (actors, doors, pick-ups, fields) are
// looked at by the tests.
void ExpectResetMap(const GameMap& map, const std::string& which) {
    // An upper bound is the last index, so -1 means an empty map. Colours are held as signed
    // numbers: 0xFFFFFFFF has to pass through int32_t to become -1, since converting it straight
    // to double would give 4294967295.
    ExpectRows(which, {
        {"UpperX", double(map.UpperX), -1},
        {"UpperY", double(map.UpperY), -1},
        {"CollisionGrid", double(map.CollisionGrid.size()), 0},
        {"PathGrid", double(map.PathGrid.size()), 0},
        {"TileGrid", double(map.TileLayers[0].TileGrid.size()), 0},
        {"BlockingBoxes", double(map.BlockingBoxes.size()), 0},
        {"Lights", double(map.Lights.size()), 0},
        {"Speakers", double(map.Speakers.size()), 0},
        {"Zones", double(map.Zones.size()), 0},
        {"SpawnPoints", double(map.SpawnPoints.size()), 0},
        {"Bullets", double(map.Bullets.size()), 0},
        {"Variables", double(map.Variables.size()), 0},
        {"Backgrounds", double(map.Backgrounds.size()), 0},
        {"Foregrounds", double(map.Foregrounds.size()), 0},
        {"BucketGridMade", double(map.BucketGridMade), 0},
        {"BucketGrid.UpperX", double(map.BucketGrid.UpperX), -1},
        {"Music", double(map.Music), -1},
        {"MusicId is none", double(map.MusicId == UniqueIdNone), 1},
        {"SunColor", double(map.SunColor), double(int32_t(0xFFFFFFFFu))},
        {"CancelField", double(map.CancelField), -1},
        {"BackgroundColor1", double(map.BackgroundColor1), double(int32_t(0xFF000000u))},
        {"BackgroundColor2", double(map.BackgroundColor2), double(int32_t(0xFF000000u))},
        {"CloudEffects[0]", double(map.CloudEffects[0]), -1},
        {"CloudEffects[1]", double(map.CloudEffects[1]), -1},
        {"CloudEffects[2]", double(map.CloudEffects[2]), -1},
        {"RainEffect", double(map.RainEffect), -1},
        {"RainEffectId is none", double(map.RainEffectId == UniqueIdNone), 1},
        {"SelectorSpeed", double(map.SelectorSpeed), double(0.01f)},
        {"ViewMode", double(map.ViewMode), 0},
        {"ChangeMusic", double(map.ChangeMusic), 1},
        {"SelectorField", double(map.SelectorField), -1},
        {"SelectedField", double(map.SelectedField), -1},
    });
}

class DataDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what other tests of the process left behind before this one fills its own values.
        LoadGlobals::ResetAll();
        InstallPorts({.world = &services, .session = &services});
    }

    void TearDown() override {
        // The ports point at the services member, so they are taken out while the fixture object
        // still exists.
        InstallPorts({});
        LoadGlobals::ResetAll();
    }

    // A game in the middle of being played: maps -1 to lastMap, two players,
    // three input sets, session values and default records changed.
    static void FillWorld(int32_t lastMap) {
        // Starts from a new list, then replaces its global map at -1 and appends the others, so
        // that afterwards the upper bound equals lastMap.
        Maps = MapList();
        Maps[-1] = LivedInMap(-1);
        for (int32_t i = 0; i <= lastMap; ++i) Maps.Append(LivedInMap(i));
        Players.assign(2, Player{});
        Players[0].MapIndex = 2;
        Players[1].MapIndex = 3;
        InputSets.resize(3);
        // Names the input set that has to be the enabled one after a partial reset while playing.
        GameSettings.GameInput.Index = 1;
        GameSettings.LoadingInterface.Kind = 2;
        GameSettings.LoadingInterface.Name = QStringLiteral("Loading");

        PlayTime = 5000;
        SaveCount = 3;
        PlayingMusic = {1, 2};
        MemorizedMusic.resize(2);
        MusicLocked = 1;
        CursorEffect.Index = 2;
        CursorColor = 0x11223344;
        FocusedInterface = 1;
        GamePaused = true;
        GameSpeed = 2.5f;

        ActorDefaults.Speed = 9.0f;
        ActorDefaults.Triggers.resize(1);
        DefaultCollisionShape.x1 = 5;
        ZoneDefaults.DestinationX = 99;
        FieldDefaults.Shadow = 0;
        PlayerDefaults.MapIndex = 7;
        // Both values differ from what the reset gives, 3 for the star and 0 for the backslash.
        OperatorPrecedence['*'] = 9;
        OperatorPrecedence['\\'] = 4;
    }

    // These values are reset in the same way by full and partial resets, in the player and in the
    // editor.
    static void ExpectSessionValuesReset() {
        ExpectRows("session", {
            {"PlayTime", double(PlayTime), 0},
            {"SaveCount", double(SaveCount), 0},
            {"PlayingMusic", double(PlayingMusic.size()), 0},
            {"MemorizedMusic", double(MemorizedMusic.size()), 0},
            {"MusicLocked", double(MusicLocked), 0},
            {"CursorEffect.Index", double(CursorEffect.Index), -1},
            {"CursorColor", double(CursorColor), -1},
            {"FocusedInterface", double(FocusedInterface), -1},
            {"GamePaused", double(GamePaused), 0},
            {"GameSpeed", double(GameSpeed), 1},
        });
    }

    RecordingLoadServices services;
};

TEST_F(DataDefaultsTest, FullResetWhilePlayingLeavesOnlyAnEmptyGlobalMap) {
    CurrentHost = HostProgram::Player;
    PlayingFlag = true;
    FillWorld(3);

    InitializeData(true);

    // The global map lies at -1, outside the counted maps, so this upper bound means that it is
    // the only one left.
    EXPECT_EQ(Maps.UpperBound(), -1);
    ExpectResetMap(Maps[-1], "global map");
    EXPECT_TRUE(Maps[-1].Actors.empty());
    EXPECT_TRUE(Maps[-1].Doors.empty());
    EXPECT_TRUE(Maps[-1].PickUps.empty());
    EXPECT_TRUE(Maps[-1].Fields.empty());
    // Made afresh: nothing of the old global map is left.
    EXPECT_TRUE(Maps[-1].Name.isEmpty());
    EXPECT_TRUE(Players.empty());
    EXPECT_EQ(GameSettings.LoadingInterface.Kind, -1);
    // The loading interface is the one setting put back, and only while playing; the editor test
    // below finds it unchanged.
    EXPECT_EQ(GameSettings.GameInput.Index, 1) << "no other setting is reset";
    ExpectSessionValuesReset();
    EXPECT_EQ(services.messageBoxClears, 1);
    EXPECT_EQ(services.runStateResets, 1);
    EXPECT_EQ(services.worldRunStateResets, 1);
    // A full reset removes the players, and input sets are enabled for each player, so there is
    // nothing to call.
    EXPECT_TRUE(services.enables.empty());
}

TEST_F(DataDefaultsTest, PartialResetWhilePlayingKeepsDefaultsAndPlayersAndEnablesTheGameInput) {
    CurrentHost = HostProgram::Player;
    PlayingFlag = true;
    FillWorld(3);

    InitializeData(false);

    // The values FillWorld wrote are still there: a partial reset does not touch the default
    // records, and the players keep their maps.
    EXPECT_EQ(ActorDefaults.Speed, 9.0f);
    EXPECT_EQ(ActorDefaults.Triggers.size(), 1u);
    EXPECT_EQ(DefaultCollisionShape.x1, 5);
    EXPECT_EQ(ZoneDefaults.DestinationX, 99);
    EXPECT_EQ(FieldDefaults.Shadow, 0);
    EXPECT_EQ(PlayerDefaults.MapIndex, 7);
    ASSERT_EQ(Players.size(), 2u);
    EXPECT_EQ(Players[1].MapIndex, 3);
    EXPECT_EQ(Maps.UpperBound(), -1);
    ExpectResetMap(Maps[-1], "global map");
    EXPECT_EQ(GameSettings.LoadingInterface.Kind, -1);
    ExpectSessionValuesReset();
    // Message boxes are cleared by the full reset only, whereas both run state calls are made
    // either way.
    EXPECT_EQ(services.messageBoxClears, 0);
    EXPECT_EQ(services.runStateResets, 1);
    EXPECT_EQ(services.worldRunStateResets, 1);

    // Every input set once for every player, on only for the game input set.
    std::set<std::tuple<int32_t, int32_t, bool>> calls;
    for (const auto& call : services.enables) calls.insert({call.player, call.inputSet, call.enabled});
    // Two players times three input sets. The count and the set are needed together: the set
    // ignores the order but would hide a repeated call, which the count of 6 brings out.
    EXPECT_EQ(services.enables.size(), 6u);
    const std::set<std::tuple<int32_t, int32_t, bool>> expected = {
        {0, 0, false}, {0, 1, true}, {0, 2, false}, {1, 0, false}, {1, 1, true}, {1, 2, false}};
    EXPECT_EQ(calls, expected);
}

TEST_F(DataDefaultsTest, EditorResetKeepsMapsUpToFourAndGivesTheGlobalMapOneField) {
    CurrentHost = HostProgram::Editor;
    PlayingFlag = false;
    FillWorld(5);

    InitializeData(true);

    // FillWorld made maps 0 to 5; the editor keeps the list at 0 to 4, so map 5 is dropped.
    ASSERT_EQ(Maps.UpperBound(), 4);
    ExpectResetMap(Maps[-1], "map -1");
    ExpectResetMap(Maps[0], "map 0");
    ExpectResetMap(Maps[1], "map 1");
    ExpectResetMap(Maps[2], "map 2");
    // Maps 3 and 4 keep what they held.
    EXPECT_EQ(Maps[3].SunColor, 0x12345678 + 3);
    EXPECT_EQ(Maps[4].Actors.size(), 3u);
    EXPECT_EQ(Maps[4].UpperX, 13);
    // Map 1 keeps one element in each of the lists the editor copies through.
    EXPECT_EQ(Maps[1].Actors.size(), 1u);
    EXPECT_EQ(Maps[1].Doors.size(), 1u);
    EXPECT_EQ(Maps[1].PickUps.size(), 1u);
    EXPECT_EQ(Maps[1].Fields.size(), 1u);
    EXPECT_TRUE(Maps[0].Actors.empty());
    EXPECT_TRUE(Maps[0].Doors.empty());
    EXPECT_TRUE(Maps[2].PickUps.empty());
    EXPECT_TRUE(Maps[2].Fields.empty());
    // The global map's one field is the default field with focus map 0.
    ASSERT_EQ(Maps[-1].Fields.size(), 1u);
    const InterfaceField& field = Maps[-1].Fields[0];
    // The default field itself has focus map -1, so the copy is changed after it is taken.
    EXPECT_EQ(field.FocusMap, 0);
    EXPECT_EQ(field.Value.asText(), QStringLiteral("Field"));
    EXPECT_EQ(field.Shadow, 1);
    EXPECT_EQ(field.Color2[3], int32_t(0xFF909090u));
    EXPECT_TRUE(Maps[-1].Actors.empty());
    // Not playing: the players and the loading interface stay, no input set
    // is touched.
    EXPECT_EQ(Players.size(), 2u);
    EXPECT_EQ(GameSettings.LoadingInterface.Kind, 2);
    EXPECT_TRUE(services.enables.empty());
    ExpectSessionValuesReset();

    // The editor's triggers of the default actor and zone, empty scripts.
    const BuiltInSymbolTable& b = BuiltInSymbols;
    // FillWorld left one trigger in the list. Three afterwards means that the old one was
    // replaced, not kept in front of the new ones.
    ASSERT_EQ(ActorDefaults.Triggers.size(), 3u);
    EXPECT_EQ(ActorDefaults.Triggers[0].Event, b.TriggerActorAction);
    EXPECT_TRUE(ActorDefaults.Triggers[0].Arguments.empty());
    EXPECT_EQ(ActorDefaults.Triggers[1].Event, b.TriggerActorDamagedActor);
    EXPECT_EQ(ActorDefaults.Triggers[1].Arguments, (std::vector<QString>{QString(), QStringLiteral("1")}));
    EXPECT_EQ(ActorDefaults.Triggers[2].Event, b.TriggerActorKilled);
    for (const EventTrigger& trigger : ActorDefaults.Triggers) EXPECT_TRUE(trigger.Script.Text.isEmpty());
    ASSERT_EQ(ZoneDefaults.Triggers.size(), 2u);
    EXPECT_EQ(ZoneDefaults.Triggers[0].Event, b.TriggerZoneActionAbove);
    EXPECT_EQ(ZoneDefaults.Triggers[1].Event, b.TriggerZoneActionBeside);
    EXPECT_EQ(SymbolName(b.TriggerZoneActionBeside), QStringLiteral("Trigger.Zone.ActionBeside"));

    // A partial reset keeps the triggers as they are and makes the same maps.
    Maps[1].Actors.resize(4);
    Maps[-1].Fields.resize(3);
    InitializeData(false);
    EXPECT_EQ(ActorDefaults.Triggers.size(), 3u);
    EXPECT_EQ(ZoneDefaults.Triggers.size(), 2u);
    EXPECT_EQ(Maps.UpperBound(), 4);
    EXPECT_EQ(Maps[1].Actors.size(), 1u);
    EXPECT_EQ(Maps[-1].Fields.size(), 1u);
    EXPECT_TRUE(services.enables.empty());
}

TEST_F(DataDefaultsTest, OtherHostsOutsideAGameResetOnlyTheGlobalMap) {
    CurrentHost = HostProgram::TestPlay;
    PlayingFlag = false;
    FillWorld(1);

    InitializeData(true);

    // The list had maps 0 and 1 only and is extended to 4, so outside a game the reset fills up a
    // short list as well as cutting a long one.
    ASSERT_EQ(Maps.UpperBound(), 4);
    ExpectResetMap(Maps[-1], "global map");
    EXPECT_TRUE(Maps[-1].Fields.empty());
    // Map 0 keeps its colour, whereas the editor resets maps 0 to 2.
    EXPECT_EQ(Maps[0].SunColor, 0x12345678);
    // The trigger FillWorld added is gone, and none of the editor's are put in its place.
    EXPECT_TRUE(ActorDefaults.Triggers.empty());
    EXPECT_TRUE(ZoneDefaults.Triggers.empty());
}

TEST_F(DataDefaultsTest, FullResetGivesTheOperatorPrecedenceItsValues) {
    PlayingFlag = true;
    FillWorld(0);

    InitializeData(true);

    EXPECT_EQ(OperatorPrecedence['*'], 3);
    // Compared with the entry of the star and not with a number, because the two operators have to
    // stay on the same level.
    EXPECT_EQ(OperatorPrecedence['/'], OperatorPrecedence['*']);
    EXPECT_EQ(OperatorPrecedence['^'], 1);
    EXPECT_EQ(OperatorPrecedence['n'], 2);
    EXPECT_EQ(OperatorPrecedence[')'], 15);
    EXPECT_EQ(OperatorPrecedence[0], 16);
    // FillWorld set this entry to 4. It goes back to 0, so the reset also undoes entries that
    // belong to no operator listed here.
    EXPECT_EQ(OperatorPrecedence['\\'], 0);
}

TEST_F(DataDefaultsTest, TheAnyIdentifierIsNotTakenForNone) {
    InitializeData(true);

    for (uint8_t byte : UniqueIdAny.bytes) EXPECT_EQ(byte, 0xFF);
    // A reference that inherits is stored as the any identifier and read
    // back as "any", not as "none".
    ByteStream stream;
    // The index -3 inherits, so the rule has to yield the any identifier by itself. The lookup
    // passed in returns none for each index, so it cannot be the source of the expected value.
    stream.WriteUniqueId(StoredReferenceId(-3, UniqueIdNone, 5, [](int32_t) { return UniqueIdNone; },
                                           InheritRule::InheritAsAny));
    stream.WriteUniqueId(StoredReferenceId(-1, UniqueIdNone, 5, [](int32_t) { return UniqueIdNone; },
                                           InheritRule::InheritAsAny));
    // Back to the start, so that the two references are read in the order they were written.
    stream.cursor = 0;
    FieldReader reader(stream, {100711, StoredForm::Project});
    // Both start at 0, which is neither -3 nor -1, so the expected values must have been written
    // by the reader.
    int32_t any = 0, none = 0;
    UniqueId anyId, noneId;
    reader.Reference("Any", ResourceList::Effects, 0, any, anyId, InheritRule::InheritAsAny);
    reader.Reference("None", ResourceList::Effects, 0, none, noneId, InheritRule::InheritAsAny);
    EXPECT_EQ(any, -3);
    EXPECT_EQ(anyId, UniqueIdAny);
    EXPECT_EQ(none, -1);
}

TEST_F(DataDefaultsTest, FullResetGivesTheDefaultRecordsTheirValues) {
    CurrentHost = HostProgram::Player;
    PlayingFlag = true;
    FillWorld(0);
    // Every record changed beyond what FillWorld changes.
    ActorDefaults = Actor{};
    ActorDefaults.SpritePartIndex.fill(4);
    ActorDefaults.SpritePartColor.fill(0);
    // The emptied lists make the reset bring back their one element; writing into existing
    // elements would not be enough.
    ActorDefaults.Effects.clear();
    ActorDefaults.StatisticValues.clear();
    ActorDefaults.TeamIndex = 3;
    ActorDefaults.Interface.Kind = 2;
    ActorDefaults.KeyItemIndex = 6;
    ActorDefaults.Route.resize(2);
    DefaultCollisionShape.points.resize(3);
    DefaultCollisionShape.z2 = 9;
    ZoneDefaults.Destination.Kind = 4;
    ZoneDefaults.Triggers.resize(2);
    FieldDefaults.Color1.fill(0);
    FieldDefaults.Value = Variant(QStringLiteral("x"));
    FieldDefaults.CollectionOffsetY = 0;
    FieldDefaults.RealTime = 0;
    PlayerDefaults.Party.resize(2);
    PlayerDefaults.ControlledMember = 1;

    InitializeData(true);

    const Actor& a = ActorDefaults;
    // One colour for each sprite part. The rows convert them to int32_t, because the actor holds
    // them as signed numbers and all of these have the top bit set.
    const std::array<uint32_t, 12> partColors = {0xFFFFD060, 0xFFFFD060, 0xFF8C4800, 0xFFFFFFFF,
                                                 0xFFFFFFFF, 0xFFFFFFFF, 0xFF2222FF, 0xFFFFFFFF,
                                                 0xFFFF2222, 0xFFFFD060, 0xFFFF2222, 0xFFFFFFFF};
    std::vector<Row> actorRows;
    for (size_t i = 0; i < partColors.size(); ++i) {
        actorRows.push_back({"SpritePartIndex[" + std::to_string(i) + "]", double(a.SpritePartIndex[i]), -1});
        actorRows.push_back(
            {"SpritePartColor[" + std::to_string(i) + "]", double(a.SpritePartColor[i]), double(int32_t(partColors[i]))});
    }
    // The rows below read element 0 of both lists while they are being built, so the test has to
    // stop here if a list is empty.
    ASSERT_EQ(a.StatisticValues.size(), 1u);
    ASSERT_EQ(a.Effects.size(), 1u);
    // Fractions are written as floats and then widened. The actual value is a float too, and 0.2
    // as a double is not equal to 0.2f, so without the suffix the comparison would fail.
    actorRows.insert(actorRows.end(), {
        {"Shadow", double(a.Shadow), 1},
        {"ShadowColor", double(a.ShadowColor), double(0x22000000)},
        {"StatisticValues[0].Maximum", double(a.StatisticValues[0].Maximum), 10},
        {"StatisticValues[0].Current", double(a.StatisticValues[0].Current), 10},
        {"Speed", double(a.Speed), double(0.2f)},
        {"ReverseSpeed", double(a.ReverseSpeed), double(-0.15f)},
        {"Exits", double(a.Exits), 15},
        {"VehicleType", double(a.VehicleType), 65},
        {"ManualControl", double(a.ManualControl), 0},
        {"VisualDistance", double(a.VisualDistance), 640},
        {"FieldOfView", double(a.FieldOfView), double(0.7853982f)},
        {"TurningRange", double(a.TurningRange), double(6.2831855f)},
        {"ScaleX", double(a.ScaleX), 1},
        {"ScaleY", double(a.ScaleY), 1},
        {"ScaleZ", double(a.ScaleZ), 1},
        {"WeaponInterval", double(a.WeaponInterval), 1},
        {"TeamIndex", double(a.TeamIndex), 1},
        {"TemplateIndex", double(a.TemplateIndex), -1},
        {"Interface.Kind", double(a.Interface.Kind), -3},
        {"ActionIconIndex", double(a.ActionIconIndex), -3},
        {"DeadActionIconIndex", double(a.DeadActionIconIndex), -3},
        {"Block", double(a.Block), 1},
        {"CanMove", double(a.CanMove), 1},
        {"Inventory", double(a.Inventory.size()), 0},
        {"Route", double(a.Route.size()), 0},
        {"Triggers", double(a.Triggers.size()), 0},
        {"Variables", double(a.Variables.size()), 0},
        {"AttachedEffects", double(a.AttachedEffects.size()), 0},
        {"Effects[0].EffectIndex", double(a.Effects[0].EffectIndex), -1},
        {"Effects[0].Color", double(a.Effects[0].Color), double(int32_t(0xFFFFFFFFu))},
        {"Effects[0].Looping", double(a.Effects[0].Looping), 1},
        {"Effects[0].IsActorGraphic", double(a.Effects[0].IsActorGraphic), 1},
        {"KeyItemIndex", double(a.KeyItemIndex), -1},
        {"Child", double(a.Child), -1},
        {"InVehicle", double(a.InVehicle), -1},
        {"InTurret", double(a.InTurret), -1},
        {"AIFocusActor", double(a.AIFocusActor), -1},
        {"PlayerIndex", double(a.PlayerIndex), -1},
        {"PartySlot", double(a.PartySlot), -1},
        {"FollowActor", double(a.FollowActor), -1},
        {"SpawnPointIndex", double(a.SpawnPointIndex), -1},
    });
    ExpectRows("ActorDefaults", actorRows);

    const CollisionShape& s = DefaultCollisionShape;
    // The box used for actors without a body, 24 wide, 24 deep and 64 high. FillWorld moved x1 to
    // 5, and this test added points and a z2 of 9, which have to go as well.
    ExpectRows("DefaultCollisionShape", {
        {"x1", double(s.x1), -12},
        {"y1", double(s.y1), -8},
        {"x2", double(s.x2), 12},
        {"y2", double(s.y2), 16},
        {"z1", double(s.z1), 0},
        {"z2", double(s.z2), 64},
        {"points", double(s.points.size()), 0},
    });

    const Zone& z = ZoneDefaults;
    // No triggers, because the host is the player; in the editor the same reset gives the zone
    // two.
    ExpectRows("ZoneDefaults", {
        {"Triggers", double(z.Triggers.size()), 0},
        {"Destination.Kind", double(z.Destination.Kind), -1},
        {"DestinationX", double(z.DestinationX), 16},
        {"DestinationY", double(z.DestinationY), 16},
    });

    const InterfaceField& f = FieldDefaults;
    std::vector<Row> fieldRows;
    for (size_t i = 0; i < 5; ++i) {
        const std::string n = "[" + std::to_string(i) + "]";
        fieldRows.push_back({"Color1" + n, double(f.Color1[i]), double(int32_t(0xFFFFFFFFu))});
        fieldRows.push_back({"Color2" + n, double(f.Color2[i]), double(int32_t(0xFF909090u))});
        fieldRows.push_back({"ShadowColor" + n, double(f.ShadowColor[i]), double(0x22000000)});
    }
    // The text is read only after isText has been checked, so a value of another type gives a
    // failed row. FocusMap is -1 here; just the copy in the editor's global map gets 0.
    fieldRows.insert(fieldRows.end(), {
        {"Shadow", double(f.Shadow), 1},
        {"Value is \"Field\"", double(f.Value.isText() && f.Value.asText() == QStringLiteral("Field")), 1},
        {"EffectIndex", double(f.EffectIndex), -1},
        {"Associated", double(f.Associated), -1},
        {"Actions", double(f.Actions.size()), 0},
        {"FocusMap", double(f.FocusMap), -1},
        {"FocusActor", double(f.FocusActor), -1},
        {"Tilt", double(f.Tilt), double(0.7853982f)},
        {"Distance", double(f.Distance), 1000},
        {"Orbit", double(f.Orbit), double(-1.5707964f)},
        {"RealTime", double(f.RealTime), 1},
        {"PixelCursor", double(f.PixelCursor), 0},
        {"CollectionOffsetY", double(f.CollectionOffsetY), 32},
        {"CollectionColumns", double(f.CollectionColumns), 1},
    });
    ExpectRows("FieldDefaults", fieldRows);

    const Player& p = PlayerDefaults;
    // A new player is on no map and controls no member: the 7 from FillWorld and the 1 set above
    // both have to become -1, and the party of two has to be emptied.
    ExpectRows("PlayerDefaults", {
        {"MapIndex", double(p.MapIndex), -1},
        {"Party", double(p.Party.size()), 0},
        {"Inventory", double(p.Inventory.size()), 0},
        {"ResetMapIndex", double(p.ResetMapIndex), -1},
        {"ControlledMember", double(p.ControlledMember), -1},
        {"ActionTarget", double(p.ActionTarget), -1},
    });
}

}  // namespace
}  // namespace tk
