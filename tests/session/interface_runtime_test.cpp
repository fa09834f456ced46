// The interface run time: navigation by direction with its wrap and its
// stacked fields, the focus with its input sets, activation's order, the
// reload on turning on, and the scrolling of a field into view.

#include "engine/session/interface_runtime.h"

#include "support/recording_host.h"
#include "world/world_test.h"

#include "engine/base/error.h"
#include "engine/formats/map_file.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/io/game_files.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/model/script_state.h"
#include "engine/objects/start_engine.h"
#include "engine/render/direct3d.h"
#include "engine/session/globals.h"
#include "engine/world/input_system.h"
#include "engine/world/shell_port.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <tuple>
#include <vector>

namespace tk {
namespace {

using testing::Script;

// The input sets switched, as (player, set, enabled).
class RecordingWorld : public NullWorldPort {
public:
    // The call is only written down, in the order it arrives, so a test can check that the old set
    // is switched off before the new one is switched on.
    void EnableInputSet(int32_t player, int32_t inputSet, bool enabled) override {
        switched.emplace_back(player, inputSet, enabled);
    }
    std::vector<std::tuple<int32_t, int32_t, bool>> switched;
};

// Tests build interfaces directly in Maps, call the navigation, focus or activation functions, and
// compare the lines that the interfaces' scripts logged. Take hands over the lines gathered since
// it was last called, so each check sees just the events of its own step.
class InterfaceRuntimeTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        EnginePorts ports;
        ports.library = &library;
        ports.world = &world;
        InstallPorts(ports);
        // An empty list keeps the maps of an earlier test out of this one.
        Maps = MapList();
    }

    // An interface with selectable fields at the positions, each logging
    // its highlight events; answers its index.
    int32_t AddInterface(std::vector<std::pair<float, float>> positions, const char* name = "Menu") {
        GameMap menu;
        menu.Name = QString::fromLatin1(name);
        menu.IsInterface = true;
        // Script 0 runs when the interface is entered. The interface's name in the line tells two
        // interfaces apart in one log.
        menu.Scripts[0] = Script(("Log(\"enter " + std::string(name) + "\")").c_str());
        for (size_t i = 0; i < positions.size(); ++i) {
            InterfaceField field;
            field.X = positions[i].first;
            field.Y = positions[i].second;
            // Both flags are needed. Clearing Selectable takes a field out of the navigation,
            // while CurrentSelectable decides whether the field moves along when the interface
            // scrolls.
            field.Selectable = 1;
            field.CurrentSelectable = 1;
            field.State = uint8_t(FieldState::Unselected);
            // The log lines carry the field's index, so "lost 1" followed by "got 2" reads as a
            // move from field 1 to field 2.
            const std::string n = std::to_string(i);
            field.Scripts[FieldActivated] = Script(("Log(\"activated " + n + "\")").c_str());
            field.Scripts[FieldGotHighlight] = Script(("Log(\"got " + n + "\")").c_str());
            field.Scripts[FieldLostHighlight] = Script(("Log(\"lost " + n + "\")").c_str());
            menu.Fields.push_back(field);
        }
        return Maps.Append(std::move(menu));
    }

    RecordingWorld world;
};

TEST_F(InterfaceRuntimeTest, NavigationMovesAlongTheRowAndWraps) {
    const int32_t m = AddInterface({{10, 0}, {50, 0}, {90, 0}});
    // The selection is set by hand, so the field's state must be set with it; no highlight event
    // is logged for it.
    Maps[m].SelectedField = 1;
    Maps[m].Fields[1].State = uint8_t(FieldState::Selected);
    // The steps build on one another, each starting from the field the last one selected. From 1,
    // right gives 2, and right again runs past the end of the row and wraps to 0; left from 0
    // wraps back to 2.
    const struct {
        int32_t direction;
        int32_t selected;
        std::vector<QString> log;
    } steps[] = {
        {NavigateRight, 2, {"lost 1", "got 2"}},
        {NavigateRight, 0, {"lost 2", "got 0"}},
        {NavigateLeft, 2, {"lost 0", "got 2"}},
        {NavigateLeft, 1, {"lost 2", "got 1"}},
        // One row: up and down order by column and reach the same fields.
        {NavigateDown, 2, {"lost 1", "got 2"}},
        {NavigateUp, 1, {"lost 2", "got 1"}},
    };
    for (const auto& step : steps) {
        NavigateFields(m, step.direction, true);
        EXPECT_EQ(Maps[m].SelectedField, step.selected) << step.direction;
        EXPECT_EQ(library.Take(), step.log) << step.direction;
    }
    EXPECT_EQ(Maps[m].Fields[1].State, uint8_t(FieldState::Selected));
    EXPECT_EQ(Maps[m].Fields[2].State, uint8_t(FieldState::Unselected));
}

TEST_F(InterfaceRuntimeTest, FieldsOnOneSpotAreCycledBeforeAnyOther) {
    // Fields 0, 2 and 3 lie on one spot and field 1 to the right of it. Moving right from 0 must
    // therefore visit 2 and 3 before it leaves for 1, although 1 has the lower index.
    const int32_t m = AddInterface({{10, 10}, {90, 10}, {10, 10}, {10, 10}});
    Maps[m].SelectedField = 0;
    for (int32_t expected : {2, 3, 1}) {
        NavigateFields(m, NavigateRight, true);
        EXPECT_EQ(Maps[m].SelectedField, expected);
    }
    // Backward, the stacked fields below the selected index come first.
    Maps[m].SelectedField = 3;
    NavigateFields(m, NavigateLeft, true);
    EXPECT_EQ(Maps[m].SelectedField, 2);
}

TEST_F(InterfaceRuntimeTest, NavigationSkipsWhatCannotBeSelected) {
    const int32_t m = AddInterface({{10, 0}, {50, 0}, {90, 0}});
    // Each of the two other fields is ruled out by a different flag, so the search comes back to
    // the field it started from and the selection stays.
    Maps[m].Fields[1].Selectable = 0;
    Maps[m].Fields[2].NonExistent = 1;
    Maps[m].SelectedField = 0;
    NavigateFields(m, NavigateRight, true);
    EXPECT_EQ(Maps[m].SelectedField, 0);
    // A number that is no direction is an error, not a move that does nothing.
    EXPECT_THROW(NavigateFields(m, 5, true), Error);
    // Direction 8 selects the field given.
    NavigateFields(m, NavigateToField, true, 2);
    // Field 2 still has NonExistent set, so naming a field directly passes over the checks that
    // the search makes.
    EXPECT_EQ(Maps[m].SelectedField, 2);
}

TEST_F(InterfaceRuntimeTest, FocusingWithoutASelectionSkipsAFieldAtTheOrigin) {
    // Only a field with both coordinates at 0 is passed over. Field 1 also has X = 0, but its Y of
    // 20 makes it a candidate.
    const int32_t m = AddInterface({{0, 0}, {0, 20}});
    FocusInterface(m);
    EXPECT_EQ(FocusedInterface, m);
    EXPECT_EQ(FocusedInterfaceName, QStringLiteral("Menu"));
    EXPECT_EQ(Maps[m].Shown, 1);
    EXPECT_EQ(Maps[m].SelectedField, 1);
    // The interface's own script runs before the highlight event of the field chosen.
    EXPECT_EQ(library.Take(), (std::vector<QString>{"enter Menu", "got 1"}));
    // Focused again with a selection: the highlight again, no entering.
    FocusInterface(m);
    EXPECT_EQ(library.Take(), (std::vector<QString>{"got 1"}));
    // With the legacy refresh the interface is entered again.
    GameSettings.LegacyRefreshActiveInterfaces = -1;
    FocusInterface(m);
    EXPECT_EQ(library.Take(), (std::vector<QString>{"enter Menu", "got 1"}));
}

TEST_F(InterfaceRuntimeTest, TheFocusSwitchesBetweenTheCharactersAndTheMenusInputSets) {
    // The three sets get different numbers, so the recorded switches show which setting each one
    // came from: 0 for the character, 1 for the menu and 3 for the turret.
    GameSettings.GameInput.Index = 0;
    GameSettings.InterfaceInput.Index = 1;
    GameSettings.TurretInput.Index = 3;
    GameMap town;
    town.Actors.resize(2);
    const int32_t townIndex = Maps.Append(std::move(town));
    const int32_t m = AddInterface({{0, 0}});
    Players.resize(1);
    LocalPlayer = 0;
    Players[0].MapIndex = townIndex;
    Players[0].ControlledMember = 0;
    // Party member 0 stands for actor 1 of the town, so the turret check below must go through the
    // party to the actor and not use the member's number as an index.
    Players[0].Party.emplace_back().ActorIndex = 1;
    using Switch = std::tuple<int32_t, int32_t, bool>;
    FocusInterface(m);
    EXPECT_EQ(world.switched, (std::vector<Switch>{{0, 0, false}, {0, 1, true}}));
    world.switched.clear();
    // A value of 0 already counts as being in a turret: when the focus goes, set 3 is switched on
    // and not the character's set 0.
    Maps[townIndex].Actors[1].InTurret = 0;
    FocusInterface(-1);
    EXPECT_EQ(world.switched, (std::vector<Switch>{{0, 1, false}, {0, 3, true}}));
    EXPECT_EQ(FocusedInterface, -1);
    EXPECT_TRUE(FocusedInterfaceName.isEmpty());
    // Turning the focused interface off takes the focus away.
    FocusInterface(m);
    world.switched.clear();
    // Turning the menu off must make the same two switches as giving up the focus directly.
    SetInterfaceOn(m, false);
    EXPECT_EQ(FocusedInterface, -1);
    EXPECT_EQ(world.switched, (std::vector<Switch>{{0, 1, false}, {0, 3, true}}));
}

TEST_F(InterfaceRuntimeTest, AfterTriggersDecidesWhetherTheEventSeesTheActions) {
    const int32_t m = AddInterface({{0, 0}});
    // This interface has no fields, so its one possible log line is the one for entering it.
    const int32_t other = AddInterface({}, "Other");
    Maps[m].Fields[0].Actions = {FieldAction{2, other, {}, {}}, FieldAction{1, -1, {}, {}}};
    for (uint8_t after : {uint8_t(1), uint8_t(0)}) {
        // An interface that is already on is not entered again, so without this the second pass
        // would log no "enter Other".
        Maps[other].Shown = 0;
        Maps[m].Fields[0].InterfacesAfterTriggers = after;
        ActivateField(m, 0);
        EXPECT_EQ(Maps[other].Shown, 1);
        // With the flag at 1 the field's event runs first and the interface opens after it; with 0
        // the order is reversed.
        const std::vector<QString> order = after == 1 ? std::vector<QString>{"activated 0", "enter Other"}
                                                      : std::vector<QString>{"enter Other", "activated 0"};
        EXPECT_EQ(library.Take(), order) << int(after);
    }
    // Already on: turning on again does nothing.
    SetInterfaceOn(other, true);
    EXPECT_TRUE(library.Take().empty());
}

TEST_F(InterfaceRuntimeTest, TurningOnWithAutoReloadReadsTheInterfaceAgain) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    GameMap stored;
    stored.Name = QStringLiteral("Menu");
    stored.IsInterface = true;
    stored.AutoReload = 1;
    stored.Fields.resize(1);
    stored.Fields[0].Name = QStringLiteral("Stored");
    stored.Scripts[0] = Script("Log(\"enter stored\")");
    const Bytes bytes = BuildMapFile(stored);
    // The file is named after the interface, which is how the reload finds it in the game's files.
    QFile file(QDir(folder.path()).filePath("Menu.qui"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    // Closing writes out what QFile still buffers, so the reload reads a complete file.
    file.close();
    FolderFileSource source(folder.path());
    // Starting from the installed ports keeps the recording library and world, and only the file
    // source changes.
    EnginePorts ports = InstalledPorts();
    ports.gameFiles = &source;
    InstallPorts(ports);

    const int32_t m = AddInterface({{0, 0}});
    Maps[m].AutoReload = 1;
    // The loaded copy now differs from the file, so the field's name tells which of the two is in
    // use after turning on.
    Maps[m].Fields[0].Name = QStringLiteral("Changed");
    SetInterfaceOn(m, true);
    ASSERT_EQ(Maps[m].Fields.size(), 1u);
    EXPECT_EQ(Maps[m].Fields[0].Name, QStringLiteral("Stored"));
    EXPECT_EQ(Maps[m].Shown, 1);
    // The reload comes before entering: the script that runs is the one from the file, not the
    // "enter Menu" of the copy it replaced.
    EXPECT_EQ(library.Take(), (std::vector<QString>{"enter stored"}));
    // The file source is local to this test, so the ports must let go of it before it is
    // destroyed.
    InstallPorts({});
}

TEST_F(InterfaceRuntimeTest, ScrollingMovesTheScrollingFieldsToShowTheField) {
    const int32_t m = AddInterface({{120, 10}, {10, 10}, {5, 5}});
    Maps[m].ScrollingRectangle = {0, 0, 100, 100};
    Maps[m].Fields[0].Width = 20;
    Maps[m].Fields[0].FittedHeight = 10;
    Maps[m].Fields[2].CurrentSelectable = 0;  // stays where it is
    InterfaceShell shell;
    InstallPort(&EnginePorts::shell, &shell);
    Shell().ScrollFieldIntoView(m, 0);
    // The field's right edge is 120 + 20 = 140, which is 40 beyond the rectangle's 100. Both
    // scrolling fields move left by 40, to 80 and -30.
    EXPECT_EQ(Maps[m].Fields[0].X, 80);
    EXPECT_EQ(Maps[m].Fields[1].X, -30);
    EXPECT_EQ(Maps[m].Fields[2].X, 5);
    // Above the rectangle: down by the difference in whole pixels, halves
    // to even.
    Maps[m].Fields[1].X = 10;
    // The field lies 25.5 above the top edge at 0, which rounds to 26. It ends at -25.5 + 26 =
    // 0.5, and field 0 goes along from 10 to 36. Its X is within the rectangle, so nothing moves
    // sideways.
    Maps[m].Fields[1].Y = -25.5f;
    ScrollFieldIntoView(m, 1);
    EXPECT_EQ(Maps[m].Fields[1].Y, 0.5f);
    EXPECT_EQ(Maps[m].Fields[0].Y, 36);
    EXPECT_EQ(Maps[m].Fields[0].X, 80);
    // A field that does not scroll moves itself as well.
    Maps[m].Fields[2].X = 110;
    ScrollFieldIntoView(m, 2);
    // The field was 10 beyond the right edge, so it moves back to 100 and field 0 goes from 80 to
    // 70.
    EXPECT_EQ(Maps[m].Fields[2].X, 100);
    EXPECT_EQ(Maps[m].Fields[0].X, 70);
    // Without a rectangle nothing scrolls.
    Maps[m].ScrollingRectangle = {};
    // Far outside any earlier view, this field would certainly move if an empty rectangle were
    // treated as an area to scroll into.
    Maps[m].Fields[0].X = 500;
    ScrollFieldIntoView(m, 0);
    EXPECT_EQ(Maps[m].Fields[0].X, 500);
}

TEST_F(InterfaceRuntimeTest, AGlidingSelectorDefersTheHighlight) {
    const int32_t m = AddInterface({{0, 0}, {40, 30}, {0, 0}});
    Maps[m].Fields[2].Selectable = 0;
    // Field 2 is the graphic that marks the selection, which is why it is made unselectable
    // itself.
    Maps[m].SelectorField = 2;
    Maps[m].SelectorOffsetX = -4;
    Maps[m].SelectorSpeed = 0.01f;
    SelectField(m, 1, false);
    // The goal is the field's position plus the offset: 40 - 4 = 36 across and 30 down. The
    // selector starts at 0, 0, so these are also the distances left to glide.
    EXPECT_EQ(Maps[m].SelectorDistanceX, 36);
    EXPECT_EQ(Maps[m].SelectorDistanceY, 30);
    EXPECT_EQ(Maps[m].Fields[1].State, uint8_t(FieldState::Unselected));
    EXPECT_TRUE(library.Take().empty());
    // Instantly: the selector jumps and the highlight comes at once.
    SelectField(m, 0, true);
    EXPECT_EQ(Maps[m].Fields[2].X, -4);
    EXPECT_EQ(Maps[m].Fields[0].State, uint8_t(FieldState::Selected));
    // Field 1 logs that it lost the highlight although it never logged getting it, because it was
    // already the selected field while the selector was gliding.
    EXPECT_EQ(library.Take(), (std::vector<QString>{"lost 1", "got 0"}));
}

TEST_F(InterfaceRuntimeTest, TheShellAnswersWhetherABuiltInBoxHoldsTheKeys) {
    InterfaceShell shell;
    InstallPort(&EnginePorts::shell, &shell);
    EXPECT_FALSE(Shell().BuiltInMessageBoxOpen());
    // Box 7 being open does not count, while box 6 does. Opening 7 first shows that the answer
    // changes because of box 6.
    MessageBoxes[7].Visible = true;
    EXPECT_FALSE(Shell().BuiltInMessageBoxOpen());
    MessageBoxes[6].Visible = true;
    EXPECT_TRUE(Shell().BuiltInMessageBoxOpen());
}

// The windowed game's cursor as the input system moves it, over a media
// platform that places the system cursor in the device's window (77) and
// counts its display as the system does.
class SystemCursorTest : public InterfaceRuntimeTest {
protected:
    void SetUp() override {
        InterfaceRuntimeTest::SetUp();
        // The window asked about is noted, and the position comes from the fixture's x and y,
        // which a test sets before each pass.
        media.cursorInWindow = [this](gfx::WindowHandle window, int32_t& px, int32_t& py) {
            asked.push_back(window);
            px = x, py = y;
            return true;
        };
        media.showCursor = [this](bool raise) { return count += raise ? 1 : -1; };
        media.otherWindowInForeground = [this] { return background; };
        // StartEngine gets a full set of its own, so the recording library and world have to be
        // passed again next to the host and the media platform.
        EnginePorts ports;
        ports.host = &host;
        ports.library = &library;
        ports.world = &world;
        ports.media = &media;
        StartEngine(ports);
        Windowed = true;
        ScreenWidth = 640, ScreenHeight = 480;
        PresentParameters.deviceWindow = 77;
        CursorEffect.Index = 3;
    }
    void TearDown() override {
        InterfaceRuntimeTest::TearDown();
        SessionGlobals::ResetAll();
    }
    // Each hide lowers the count and each show raises it; the cursor is visible from 0 up. The
    // count starts at 0, so a single hide takes it to -1 and out of sight.
    bool CursorShown() const { return count >= 0; }

    NullHost host;
    MediaPlatform media;
    int32_t x = 0, y = 0, count = 0;
    bool background = false;
    std::vector<gfx::WindowHandle> asked;
};

TEST_F(SystemCursorTest, TheWindowedGamesCursorFollowsTheSystemCursor) {
    // The client area runs from 0 to 639 and 0 to 479, so 640 and 480 are the first positions
    // outside. A negative coordinate becomes 0 for the game's cursor, while one past the right or
    // bottom edge is kept as it is. The last case is inside, but with no graphic to draw the
    // system cursor must stay visible.
    const struct {
        const char* what;
        int32_t x, y, effect;
        CursorPoint cursor;
        bool shown;
    } cases[] = {
        {"inside", 30, 40, 3, {30, 40}, false},
        {"the last pixel inside", 639, 479, 3, {639, 479}, false},
        {"right of the client area", 640, 20, 3, {640, 20}, true},
        {"below it", 30, 480, 3, {30, 480}, true},
        {"left of it", -5, 479, 3, {0, 479}, true},
        {"above it", 30, -1, 3, {30, 0}, true},
        {"inside, no cursor graphic", 30, 40, -1, {30, 40}, true},
    };
    // The cases share one display count, so each also checks the change from the state the one
    // before it left.
    for (const auto& c : cases) {
        x = c.x, y = c.y;
        CursorEffect.Index = c.effect;
        RunInputSystem();
        EXPECT_EQ(GameCursor.X, c.cursor.X) << c.what;
        EXPECT_EQ(GameCursor.Y, c.cursor.Y) << c.what;
        EXPECT_EQ(CursorShown(), c.shown) << c.what;
    }
    // One question for each pass, and each about the device's window.
    EXPECT_EQ(asked, std::vector<gfx::WindowHandle>(std::size(cases), 77));
}

// Full screen the mouse's own movement moves the cursor; behind another
// window the system cursor shows and the game's stays.
TEST_F(SystemCursorTest, FullScreenOrInTheBackgroundTheSystemCursorIsNotAsked) {
    // This first pass runs in the foreground. It sets the game's cursor to 30, 40 and hides the
    // system's, so that the later passes have something to keep and something to show.
    x = 30, y = 40;
    RunInputSystem();
    ASSERT_FALSE(CursorShown());
    background = true;
    // The system cursor moves while another window is in front. If the game still followed it, X
    // would become 300.
    x = 300, y = 200;
    RunInputSystem();
    EXPECT_TRUE(CursorShown());
    EXPECT_EQ(GameCursor.X, 30);
    EXPECT_EQ(GameCursor.Y, 40);
    Windowed = false;
    RunInputSystem();
    EXPECT_EQ(GameCursor.X, 30);
    // Of the three passes only the first asked for the position.
    EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
}  // namespace tk
