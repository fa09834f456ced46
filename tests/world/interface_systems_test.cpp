// The spawn, field and navigation systems, driven frame by frame with a
// settable frame time.

#include "engine/base/settings.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/world/game_loop.h"
#include "engine/input/input_devices.h"
#include "engine/model/resources.h"
#include "engine/world/input_system.h"
#include "engine/world/interface_systems.h"
#include "engine/world/shell_port.h"
#include "engine/world/update_systems.h"
#include "support/recording_host.h"
#include "world/world_test.h"

namespace tk::testing {
namespace {

// One map holds a source actor at index 0 and a spawn point that copies it. Frames run the spawn
// system directly, and the log shows which scripts ran and in what order.
class SpawnSystemTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Maps.Append();
        Actor source;
        source.Name = QStringLiteral("Character Bat");
        // The source itself does not exist in the world; its copies are made with NonExistent 0.
        source.NonExistent = 1;
        EventTrigger loaded;
        loaded.Event = BuiltInSymbols.TriggerActorLoaded;
        loaded.Script = Script("Log(\"loaded\")");
        source.Triggers = {loaded};
        Maps[0].Actors = {source};
        SpawnPoint point;
        // The first tick is due at 1000 ms and the next ones every 500 ms, at 1500 and 2000, where
        // the limit of 3 ends them.
        point.InitialDelay = 1000;
        point.Interval = 500;
        point.TickLimit = 3;
        point.SpawnActor = 0;
        // Script 0 runs before the first tick only, script 1 at each tick before the copy is
        // loaded, and script 2 after the last copy.
        point.Scripts[0] = Script("Log(\"first\")");
        point.Scripts[1] = Script("Log(\"tick\")");
        point.Scripts[2] = Script("Log(\"last\")");
        Maps[0].SpawnPoints = {point};
    }

    SpawnPoint& Point() { return Maps[0].SpawnPoints[0]; }
    // The source is not counted. Copies that were killed are, since raising KilledCount takes
    // nothing out of the list.
    size_t Copies() { return Maps[0].Actors.size() - 1; }

    void Frame(int32_t elapsed) {
        FrameElapsed = elapsed;
        RunSpawnSystem(0);
    }
};

TEST_F(SpawnSystemTest, TicksAtTheDelayAndEveryIntervalUpToTheCount) {
    const struct {
        size_t copies;
        std::vector<QString> log;
    } frames[] = {
        {0, {}}, {0, {}}, {0, {}}, {1, {"first", "tick", "loaded"}},  // 1000 ms
        {1, {}}, {2, {"tick", "loaded"}},                              // 1500 ms
        {2, {}}, {3, {"tick", "loaded", "last"}},                      // 2000 ms
        {3, {}}, {3, {}},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        // Four frames of 250 ms reach the initial delay, and two more make each later interval.
        // The frames at 2250 and 2500 ms show that nothing follows the last tick.
        Frame(250);
        EXPECT_EQ(Copies(), frames[i].copies) << "frame " << i;
        EXPECT_EQ(library.Take(), frames[i].log) << "frame " << i;
    }
    EXPECT_EQ(Point().TickCount, 3);
    EXPECT_EQ(Maps[0].Actors[1].Name, "Character Bat");
    EXPECT_EQ(Maps[0].Actors[1].NonExistent, 0);
}

TEST_F(SpawnSystemTest, ALongFrameMakesEveryTickThatWasDue) {
    // Ticks were due at 1000 and 1500 ms, so one frame makes two copies, each with its own tick
    // and loaded scripts, but "first" runs once.
    Frame(1600);
    EXPECT_EQ(Copies(), 2u);
    EXPECT_EQ(library.Take(), (std::vector<QString>{"first", "tick", "loaded", "tick", "loaded"}));
}

TEST_F(SpawnSystemTest, TheClockStandsStillWhileTheMostCopiesLive) {
    Point().MaxSimultaneous = 2;
    Frame(1500);
    EXPECT_EQ(Copies(), 2u);
    // Two copies live, which is the most allowed, so these 700 ms are not added to Elapsed and are
    // not made up later.
    Frame(700);
    EXPECT_EQ(Point().Elapsed, 1500);
    EXPECT_EQ(Copies(), 2u);
    // Two copies less one killed leaves one alive, so the clock runs again from 1500.
    Point().KilledCount = 1;
    Frame(400);
    EXPECT_EQ(Point().Elapsed, 1900);
    EXPECT_EQ(Copies(), 2u);
    // 1900 + 100 = 2000 is the third tick's time.
    Frame(100);
    EXPECT_EQ(Copies(), 3u);
}

TEST_F(SpawnSystemTest, AnIntervalOfZeroCountsAsOne) {
    Point().InitialDelay = 0;
    Point().Interval = 0;
    Point().TickLimit = 0;
    // Ticks fall at 0, 1, 2, 3 and 4 ms, which makes five copies. A step of zero would never move
    // on to a later tick, and a TickLimit of 0 means no limit.
    Frame(4);
    EXPECT_EQ(Copies(), 5u);
}

TEST_F(SpawnSystemTest, APausedOrFarSpawnPointWaits) {
    Point().Paused = 1;
    Frame(2000);
    EXPECT_EQ(Point().Elapsed, 0);
    Point().Paused = 0;
    Point().PlayerDistance = 100;
    Players.resize(1);
    Player& player = Players[0];
    player.MapIndex = 0;
    player.Party.resize(1);
    player.Party[0].ActorIndex = 0;
    // The distance is measured from the actor the player controls, here actor 0, so moving that
    // actor moves the player.
    player.ControlledMember = 0;
    Point().X = 100;
    Point().Y = 100;
    Maps[0].Actors[0].X = 100;
    // 201 - 100 = 101 is just out of reach and the clock does not start. At 200 the distance is
    // exactly 100, which is near enough.
    Maps[0].Actors[0].Y = 201;
    Frame(2000);
    EXPECT_EQ(Point().Elapsed, 0);
    Maps[0].Actors[0].Y = 200;
    Frame(1000);
    EXPECT_EQ(Copies(), 1u);
    // Once started it no longer asks.
    Maps[0].Actors[0].Y = 900;
    Frame(500);
    EXPECT_EQ(Copies(), 2u);
}

// The map is an interface with one field and its refresh flag set, so the first frame asks the
// field's retrieve scripts for their values.
class FieldSystemTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Maps.Append();
        Maps[0].IsInterface = true;
        Maps[0].FieldsRefresh = 1;
        InterfaceField field;
        field.Name = QStringLiteral("Gold");
        Maps[0].Fields = {field};
    }

    InterfaceField& F(size_t f = 0) { return Maps[0].Fields[f]; }

    void Frame(int32_t elapsed = 10) {
        // Both clocks get the same length, so a field's timers advance by the full frame.
        FrameElapsed = StepElapsed = elapsed;
        RunFieldSystem(0);
    }
};

TEST_F(FieldSystemTest, RetrieveScriptsRunOnceAfterALoadUnlessRealTime) {
    F().Scripts[FieldRetrieveValue] = Script("Log(\"value\")|Give(5)");
    // Width is a whole number, so 40.5 arrives as 40.
    F().Scripts[FieldRetrieveWidth] = Script("Give(40.5)");
    F().Scripts[FieldRetrieveColor1] = Script("Give(255)");
    Frame();
    EXPECT_EQ(library.Take(), std::vector<QString>{"value"});
    EXPECT_EQ(F().Value, Variant(int32_t(5)));
    EXPECT_EQ(F().Width, 40);
    EXPECT_EQ(F().Color1[0], 255);
    EXPECT_EQ(Maps[0].FieldsRefresh, 0);
    Frame();
    EXPECT_TRUE(library.Take().empty());
    // The first frame fitted the field and started its display at 0; the second added 10.
    EXPECT_EQ(F().DisplayTime, 10);

    // Real time: asked every frame, but the field is fitted again (its
    // display restarted) only when the value changed.
    F().RealTime = 1;
    Frame();
    EXPECT_EQ(library.Take(), std::vector<QString>{"value"});
    EXPECT_EQ(F().DisplayTime, 20);
    // Changing the stored value by hand makes the script's unchanged answer of 5 look new, so the
    // field is fitted again and its display time restarts.
    F().Value = Variant(int32_t(4));
    Frame();
    EXPECT_EQ(F().DisplayTime, 0);
}

TEST_F(FieldSystemTest, AValueSetByAScriptIsNotAskedFor) {
    F().RealTime = 1;
    F().Kind = uint8_t(FieldKind::Units);
    F().Scripts[FieldRetrieveValue] = Script("Log(\"value\")|Give(5)");
    // The maximum comes as text and is stored as the number 12.0. The fit it causes also turns the
    // value from the integer 3 into 3.0.
    F().Scripts[FieldRetrieveMaximum] = Script("Give(\"12\")");
    F().Value = Variant(int32_t(3));
    F().ValueSetByScript = 1;
    Frame();
    EXPECT_TRUE(library.Take().empty());
    // The maximum changed; any representation but text keeps numbers.
    EXPECT_EQ(F().Value, Variant(3.0));
    EXPECT_EQ(F().MaxValue, Variant(12.0));
}

TEST_F(FieldSystemTest, AnInvisibleFieldTakesNoValueButItsFlags) {
    F().Scripts[FieldRetrieveVisibility] = Script("Give(\"False\")");
    F().Scripts[FieldRetrieveValue] = Script("Log(\"value\")");
    // Visibility holds back the value script only. Selectable is still asked for, and its answer
    // puts the field in state 1.
    F().Scripts[FieldRetrieveSelectable] = Script("Give(1)");
    Frame();
    EXPECT_EQ(F().NoDraw, 1);
    EXPECT_TRUE(library.Take().empty());
    EXPECT_EQ(F().Selectable, 1);
    EXPECT_EQ(F().State, 1);
}

TEST_F(FieldSystemTest, ACollectionSpawnsOneFieldPerElementInColumns) {
    F().X = 10;
    F().Y = 20;
    F().CollectionOffsetX = 5;
    F().CollectionOffsetY = 7;
    F().CollectionColumns = 2;
    F().RealTime = 1;
    // With two columns, "a" stands at the field's own place, "b" one column on at x 10 + 5, and
    // "c" in the second row at y 20 + 7. They follow the field in the list in reverse order, so
    // "c" comes first.
    F().Scripts[FieldSpawnCollection] = Script("Give(\"a\", \"b\", \"c\")");
    Frame();
    ASSERT_EQ(Maps[0].Fields.size(), 4u);
    const struct {
        const char* name;
        float x, y;
    } expected[] = {{"Gold", 10, 20}, {"c", 10, 27}, {"b", 15, 20}, {"a", 10, 20}};
    for (size_t f = 0; f < 4; ++f) {
        EXPECT_EQ(F(f).Name, expected[f].name) << f;
        EXPECT_EQ(F(f).X, expected[f].x) << f;
        EXPECT_EQ(F(f).Y, expected[f].y) << f;
    }
    EXPECT_EQ(F().SpawnedCount, 3);
    // In real time the script is asked again, and the earlier three fields must not be joined by
    // three more.
    Frame();
    EXPECT_EQ(Maps[0].Fields.size(), 4u);
}

TEST_F(FieldSystemTest, NoColumnsCountAsOne) {
    F().CollectionOffsetX = 5;
    F().CollectionOffsetY = 7;
    F().CollectionColumns = 0;
    F().Scripts[FieldSpawnCollection] = Script("Give(\"a\", \"b\")");
    // Counted as one column, each element gets a row of its own: "b", the second, moves down by 7
    // and not sideways.
    Frame();
    ASSERT_EQ(Maps[0].Fields.size(), 3u);
    EXPECT_EQ(F(1).Name, "b");
    EXPECT_EQ(F(1).X, 0);
    EXPECT_EQ(F(1).Y, 7);
}

TEST_F(FieldSystemTest, CameraViewTimersAdvanceWithTheField) {
    InterfaceField& view = F();
    view.Kind = uint8_t(FieldKind::CameraView);
    view.RealTime = 1;
    view.Panning = 1;
    view.PanDuration = 25;
    view.ShakePeriod = 15;
    view.ShakeRepeat = 1;
    view.FlashPeriod = 15;
    view.FadeState = 2;
    view.FadeDuration = 20;
    Frame();
    // After 20 ms the shake has passed its period of 15 and starts over because it repeats, the
    // flash has none to repeat and ends, and the fade has reached its 20 ms and is switched off.
    Frame();
    EXPECT_EQ(view.PanTime, 20);
    EXPECT_EQ(view.ShakeTime, 0);
    EXPECT_EQ(view.ShakePeriod, 15);
    EXPECT_EQ(view.FlashPeriod, 0);
    EXPECT_EQ(view.FadeState, 0);
    Frame();
    // 30 ms would pass the pan's duration, so its time stops at 25. The shake started over from 0,
    // not from the 5 ms left over, so it now stands at 10.
    EXPECT_EQ(view.PanTime, 25);
    EXPECT_EQ(view.ShakeTime, 10);
}

// Scroll requests are kept in order as pairs of map and field.
class RecordingScroll : public NullShellPort {
public:
    void ScrollFieldIntoView(int32_t map, int32_t field) override { scrolled.emplace_back(map, field); }
    std::vector<std::pair<int32_t, int32_t>> scrolled;
};

TEST_F(FieldSystemTest, TheSelectorGlidesOverTheWholeDistanceInOneHundredMilliseconds) {
    RecordingScroll shell;
    InstallPort(&EnginePorts::shell, &shell);
    GameMap& hud = Maps[0];
    hud.Fields.resize(2);
    hud.Fields[0].X = 210;
    hud.Fields[0].Y = 50;
    hud.Fields[0].State = 1;
    hud.Fields[0].Scripts[FieldGotHighlight] = Script("Log(\"highlight\")");
    hud.SelectedField = 0;
    hud.SelectorField = 1;
    hud.SelectorOffsetX = -10;
    hud.SelectorSpeed = 0.01f;
    // The target is x 210 - 10 = 200. Each frame covers 200 x 0.01 x 10 ms = 20, so the selector
    // needs ten frames, and the total distance has to be set here for the step to come out right.
    hud.SelectorDistanceX = 200;
    hud.Fields[1].Y = 50;
    FrameElapsed = 10;
    for (int i = 1; i <= 9; ++i) {
        RunNavigationSystem(0);
        EXPECT_EQ(hud.Fields[0].State, 1) << i;
    }
    // Nine added steps may carry a small float error; on arrival the selector is put exactly on
    // its target, so x is compared exactly there.
    EXPECT_NEAR(hud.Fields[1].X, 180, 0.01);
    EXPECT_TRUE(library.Take().empty());
    RunNavigationSystem(0);
    EXPECT_EQ(hud.Fields[1].X, 200);
    EXPECT_EQ(hud.Fields[0].State, 2);
    EXPECT_EQ(library.Take(), std::vector<QString>{"highlight"});
    EXPECT_EQ(shell.scrolled.size(), 10u);
    // The field scrolled into view is the moving selector, 1, not the selected field.
    EXPECT_EQ(shell.scrolled[0], std::make_pair(0, 1));
    // Once arrived, another frame neither scrolls nor runs the highlight script again.
    RunNavigationSystem(0);
    EXPECT_EQ(shell.scrolled.size(), 10u);
    EXPECT_TRUE(library.Take().empty());
}

TEST_F(FieldSystemTest, TheSlotsRunTheSystemsAndFieldsOnlyLeavesSpawnsOut) {
    InstallInputAndInterfaceSystems();
    F().Scripts[FieldRetrieveValue] = Script("Log(\"value\")");
    SpawnPoint point;
    // With no initial delay set the point ticks in its first frame, and the long interval keeps it
    // to one tick.
    point.Interval = 1000;
    point.Scripts[1] = Script("Log(\"tick\")");
    Maps[0].SpawnPoints = {point};
    FrameElapsed = 10;
    // The last argument leaves the spawn system out. This run also uses up the map's refresh, so
    // the next one logs only the tick.
    UpdateMapSystems(0, -1, -1, true);
    EXPECT_EQ(library.Take(), std::vector<QString>{"value"});
    UpdateMapSystems(0, -1, -1, false);
    EXPECT_EQ(library.Take(), std::vector<QString>{"tick"});

    // The waiting scripts test controls through the input system.
    InputControls.resize(1);
    InputControls[0].Bindings[0] = {ControlBinding{KindKey, 57}};
    // The same question is asked before and after the key goes down, so the change in answer must
    // come from the key state.
    EXPECT_FALSE(TestInstalledControl(0, KindNamedControl, 0, 1));
    KeyStates[57] = 0x80;
    EXPECT_TRUE(TestInstalledControl(0, KindNamedControl, 0, 1));
}

}  // namespace
}  // namespace tk::testing
