// The input system: control tests with their edges, binding sequences
// against a settable frame time, the menu keys, and what a message box or
// an enabled byte other than 1 holds back.

#include "engine/base/settings.h"
#include "engine/input/input_devices.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/hooks/ports.h"
#include "engine/world/frame_update.h"
#include "engine/world/input_system.h"
#include "engine/world/loop_port.h"
#include "engine/world/shell_port.h"
#include "support/recording_host.h"
#include "world/world_test.h"

#include <initializer_list>

namespace tk::testing {
namespace {

constexpr int32_t KeyA = 30;
constexpr int32_t KeyB = 48;
// Kind holds the kind of device and the binding flags in one value, so a binding's edge is chosen
// by or-ing a flag into its kind.
constexpr int32_t Press = KindKey | BindingOnPress;
constexpr int32_t Release = KindKey | BindingOnRelease;

// Fields other than Kind and Code keep their defaults. For a KindWait step the code is not a key
// but the time to wait, as in Bind(KindWait, 200).
InputBinding Bind(int32_t kind, int32_t code) {
    InputBinding binding;
    binding.Kind = kind;
    binding.Code = code;
    return binding;
}

// Tests set the global device states themselves and call the input system directly, so each
// frame's keys and length are exact. Scripts that ran are read back from the library's log.
class InputSystemTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Players.resize(1);
    }

    // One set, enabled for player 0 with the given byte, one trigger per
    // binding list; trigger t logs "t<t>".
    void MakeSet(std::vector<std::vector<InputBinding>> triggers, uint8_t enabled = 1) {
        InputSet set;
        set.Enabled[0] = enabled;
        for (size_t t = 0; t < triggers.size(); ++t) {
            InputTrigger trigger;
            trigger.Bindings = triggers[t];
            // The index in the logged text tells which trigger ran when a set has several.
            const std::string text = "Log(\"t" + std::to_string(t) + "\")";
            trigger.Script = Script(text.c_str());
            set.Triggers.push_back(trigger);
        }
        // The whole list is replaced, so a second call in one test drops the earlier set and its
        // triggers.
        InputSets = {set};
    }

    // One frame of the given length with only these keys down.
    void Frame(int32_t elapsed, std::initializer_list<int32_t> down = {}) {
        // Last frame's keys must be saved before they are cleared, because edges come from
        // comparing the two states. A key named in two frames running is therefore held, and it
        // needs a frame without it before it can count as pressed again.
        PreviousKeyStates = KeyStates;
        KeyStates = {};
        for (int32_t key : down) KeyStates[size_t(key)] = 0x80;
        FrameElapsed = elapsed;
        RunInputSystem();
    }
};

TEST_F(InputSystemTest, TestControlAnswersEachKindWithItsEdges) {
    InputControls.resize(1);
    // KeyB comes first and was just released, KeyA second and just pressed. One matching binding
    // is enough, so the named control answers true for both edge 1 and edge -1.
    InputControls[0].Bindings[0] = {ControlBinding{KindKey, KeyB}, ControlBinding{KindKey, KeyA}};
    KeyStates[KeyA] = 0x80;           // pressed now
    PreviousKeyStates[KeyB] = 0x80;   // released now
    KeyStates[57] = PreviousKeyStates[57] = 0x80;  // held
    MouseState.buttons[2] = 0x80;
    // Button 31 is down only in the previous state, which makes it a release in this frame.
    PreviousJoystickState.buttons[31] = 0x80;
    // Edge 1 asks for a press in this frame, 0 for down now and -1 for a release in this frame. A
    // fresh press answers to both 1 and 0, while a key held since the last frame answers to 0
    // only. Mouse button 2 is down and key 2 is not, so the row with both kinds would be true if
    // the mouse were asked.
    const struct {
        int32_t player, kind, code, edge;
        bool expected;
    } cases[] = {
        {0, KindKey, KeyA, 1, true},     {0, KindKey, KeyA, 0, true},     {0, KindKey, KeyA, -1, false},
        {0, KindKey, KeyB, -1, true},    {0, KindKey, KeyB, 0, false},    {0, KindKey, 57, 0, true},
        {0, KindKey, 57, 1, false},      {0, KindMouse, 2, 1, true},      {0, KindMouse, 3, 0, false},
        {0, KindJoystick, 31, -1, true}, {0, KindJoystick, 31, 1, false}, {0, KindNamedControl, 0, 1, true},
        {0, KindNamedControl, 0, -1, true}, {1, KindNamedControl, 0, 1, false},
        // The first kind set decides: a key, not the mouse.
        {0, KindKey | KindMouse, 2, 0, false}, {0, 0, KeyA, 0, false}, {0, KindKey, -1, 0, false},
        {0, KindMouse, 11, 0, false},
        // Codes and players no device or control has test as not pressed.
        {0, KindKey, 256, 0, false}, {0, KindJoystick, 32, -1, false}, {4, KindNamedControl, 0, 1, false},
        {0, KindNamedControl, 1, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestControl(c.player, c.kind, c.code, c.edge), c.expected)
            << c.player << " " << c.kind << " " << c.code << " " << c.edge;
    }
}

TEST_F(InputSystemTest, AControlThatNamesItselfTestsAsNotPressed) {
    InputControls.resize(1);
    // The control's only binding leads back to the control, so the test has to end with an answer
    // instead of following the binding forever.
    InputControls[0].Bindings[0] = {ControlBinding{KindNamedControl, 0}};
    EXPECT_FALSE(TestControl(0, KindNamedControl, 0, 0));
}

TEST_F(InputSystemTest, TheWheelCountsInItsFirstFrameOfMovementOnly) {
    MouseState.z = 120;
    EXPECT_TRUE(TestControl(0, KindMouse, 10, 1));
    // Copying the state makes the movement from 120 to 240 the second frame in a row with wheel
    // movement. Edge 1 then fails, although edge 0 still sees the wheel moving.
    PreviousMouseState = MouseState;
    MouseState.z = 240;
    EXPECT_FALSE(TestControl(0, KindMouse, 10, 1));
    EXPECT_TRUE(TestControl(0, KindMouse, 10, 0));
}

TEST_F(InputSystemTest, ATwoKeySequenceRunsWithinItsStepTime) {
    MakeSet({{Bind(Press, KeyA), Bind(Press, KeyB)}});
    Frame(10, {KeyA});
    // B comes 400 ms after A, inside the 500 ms a step may wait.
    Frame(400, {KeyB});
    EXPECT_EQ(library.Take(), std::vector<QString>{"t0"});

    // Past 500 ms the first step is dropped and B alone does nothing.
    Frame(10, {KeyA});
    // Each frame is shorter than 500 ms, but the step's waiting time adds up over frames: 300 +
    // 300 = 600 drops it before B arrives.
    Frame(300);
    Frame(300);
    Frame(10, {KeyB});
    EXPECT_TRUE(library.Take().empty());
}

TEST_F(InputSystemTest, PressAndReleaseFlagsRunOnTheRelease) {
    // With both flags the first trigger needs the press and then the release of the same key. The
    // second has no press step and answers to the release alone.
    MakeSet({{Bind(Press | BindingOnRelease, KeyA)}, {Bind(Release, KeyB)}});
    Frame(10, {KeyA, KeyB});
    EXPECT_TRUE(library.Take().empty());
    Frame(100, {KeyA, KeyB});
    Frame(100);
    EXPECT_EQ(library.Take(), (std::vector<QString>{"t0", "t1"}));

    // A hold longer than 500 ms drops the pressed step.
    Frame(10, {KeyA});
    // Held for 600 ms, the key loses its press step, so the release in the next frame has nothing
    // to complete.
    Frame(600, {KeyA});
    Frame(10);
    EXPECT_TRUE(library.Take().empty());
}

TEST_F(InputSystemTest, AWaitStepHoldsTheNextKeyBack) {
    MakeSet({{Bind(Press, KeyA), Bind(KindWait, 200), Bind(Press, KeyB)}});
    Frame(10, {KeyA});
    // Only 100 ms of the 200 have passed, so this B is ignored, but the sequence stays alive.
    Frame(100, {KeyB});
    // B has to come up here, or the later B would be a held key and not a new press.
    Frame(10);
    EXPECT_TRUE(library.Take().empty());
    // By now 100 + 10 + 150 = 260 ms have passed since A, which is beyond the wait.
    Frame(150);
    Frame(10, {KeyB});
    EXPECT_EQ(library.Take(), std::vector<QString>{"t0"});
}

TEST_F(InputSystemTest, AnEnabledByteOtherThanOneTakesNoNewPress) {
    // An enabled byte of 2 stops the press trigger t0, while t1 still gets the release of the same
    // key.
    MakeSet({{Bind(Press, KeyA)}, {Bind(Release, KeyA)}}, 2);
    Frame(10, {KeyA});
    Frame(10);
    EXPECT_EQ(library.Take(), std::vector<QString>{"t1"});
}

TEST_F(InputSystemTest, TriggersRunWithThePlayersMapAndControlledActor) {
    MakeSet({{Bind(Press, KeyA)}});
    Players[0].MapIndex = 2;
    Players[0].Party.resize(2);
    Players[0].Party[1].ActorIndex = 5;
    // ControlledMember is an index into the party, not an actor index: member 1 leads to actor 5,
    // the one the script must run with.
    Players[0].ControlledMember = 1;
    Frame(10, {KeyA});
    ASSERT_EQ(library.log.size(), 1u);
    EXPECT_EQ(library.log[0].mapIndex, 2);
    EXPECT_EQ(library.log[0].actor, 5);
}

TEST_F(InputSystemTest, ActionHandledIsClearedEveryFrame) {
    Players.resize(2);
    // No input set is made in this test, so the flags are cleared whether or not there are
    // triggers to run.
    Players[0].ActionHandled = Players[1].ActionHandled = true;
    Frame(10);
    EXPECT_FALSE(Players[0].ActionHandled);
    EXPECT_FALSE(Players[1].ActionHandled);
}

class OpenBox : public NullShellPort {
public:
    bool BuiltInMessageBoxOpen() override { return true; }
};

TEST_F(InputSystemTest, AnOpenMessageBoxHoldsScriptsBackButNotTheMenuKeys) {
    OpenBox box;
    // The port is installed by pointer, so the box has to outlive the frames below.
    InstallPort(&EnginePorts::shell, &box);
    // Key 28 is also the one behind EnterDown, so a single press shows the script held back and
    // the menu flag still set.
    MakeSet({{Bind(Press, 28)}});
    const Player& player = Players[0];
    Frame(10, {28, 200});
    EXPECT_TRUE(library.Take().empty());
    EXPECT_TRUE(player.EnterDown);
    EXPECT_FALSE(player.EnterHeld);
    EXPECT_EQ(player.ArrowKeys, 2);
    EXPECT_FALSE(player.ArrowHeld);
    // Keys 28 and 200 stay down and become held; 208 and 1 are new. ArrowKeys is a sum of bits, 2
    // for key 200 plus 8 for key 208, hence 10.
    Frame(10, {28, 200, 208, 1});
    EXPECT_TRUE(player.EnterHeld);
    EXPECT_EQ(player.ArrowKeys, 10);
    EXPECT_TRUE(player.ArrowHeld);
    EXPECT_TRUE(player.EscapeDown);
    EXPECT_FALSE(player.EscapeHeld);
    // Key 208 was already down in the last frame, so the arrows still count as held, while both
    // Enter flags fall as soon as 28 is up.
    Frame(10, {208});
    EXPECT_FALSE(player.EnterDown);
    EXPECT_FALSE(player.EnterHeld);
    EXPECT_TRUE(player.ArrowHeld);
    Frame(10);
    EXPECT_EQ(player.ArrowKeys, 0);
    EXPECT_FALSE(player.ArrowHeld);
}

TEST_F(InputSystemTest, AnOpenMenuHoldsScriptsBack) {
    MakeSet({{Bind(Press, KeyA)}});
    MenuState = 3;
    Frame(10, {KeyA});
    EXPECT_TRUE(library.Take().empty());
    MenuState = 0;
    // The press made under the menu is not kept for later. This empty frame lets the key up so
    // that the next one is a new press.
    Frame(10);
    Frame(10, {KeyA});
    EXPECT_EQ(library.Take(), std::vector<QString>{"t0"});
}

class Display : public NullLoopPort {
public:
    bool Windowed() override { return windowed; }
    int32_t DisplayWidth() override { return 640; }
    int32_t DisplayHeight() override { return 480; }
    bool windowed = false;
};

class Cursor : public NullShellPort {
public:
    bool SystemCursorInWindow(int32_t& px, int32_t& py) override {
        px = x;
        py = y;
        return true;
    }
    // The parameter hides the member of the same name, hence this->. Calls are kept in order so
    // that the test can compare the whole sequence.
    void ShowSystemCursor(bool shown) override { this->shown.push_back(shown); }
    int32_t x = 0, y = 0;
    std::vector<bool> shown;
};

TEST_F(InputSystemTest, TheGameCursorFollowsTheMouseInsideTheDisplay) {
    Display display;
    Cursor cursor;
    // Starting from the installed ports keeps the others, among them the script library, while
    // loop and shell are replaced together.
    EnginePorts ports = InstalledPorts();
    ports.loop = &display;
    ports.shell = &cursor;
    InstallPorts(ports);
    // Full screen: the mouse's movement, held inside the display.
    GameCursor = {600, 10};
    MouseState.x = 100;
    MouseState.y = -30;
    Frame(10);
    // 600 + 100 = 700 is held at the width itself, 640 and not 639; 10 - 30 = -20 is held at 0.
    EXPECT_EQ(GameCursor.X, 640);
    EXPECT_EQ(GameCursor.Y, 0);
    // Windowed: the system cursor's place; shown outside or with no graphic.
    display.windowed = true;
    // MouseState still holds the movement from before, yet only the system cursor's place counts
    // now: 700 is held at 640 and 20 is taken as it is.
    cursor.x = 700;
    cursor.y = 20;
    CursorEffect.Index = 3;
    Frame(10);
    EXPECT_EQ(GameCursor.X, 640);
    EXPECT_EQ(GameCursor.Y, 20);
    cursor.x = 300;
    Frame(10);
    CursorEffect.Index = -1;
    Frame(10);
    // One call for each windowed frame and none from the full screen one: shown at 700 outside the
    // display, hidden at 300 with a graphic, shown again once the index is -1.
    EXPECT_EQ(cursor.shown, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(GameCursor.X, 300);
    // Constrained: the movement again.
    GameSettings.ConstrainMouse = 1;
    MouseState.x = -5;
    Frame(10);
    // 300 - 5 = 295, although the system cursor still reports 300.
    EXPECT_EQ(GameCursor.X, 295);
}

TEST_F(InputSystemTest, IsInListWantsTheEventWithACompiledScript) {
    std::vector<EventTrigger> triggers(2);
    triggers[0].Event = 7;
    triggers[1].Event = 8;
    // Event 7 is in the list too, but its trigger has no compiled script, so it counts as absent
    // just as event 9 does.
    triggers[1].Script.IsCompiled = true;
    EXPECT_FALSE(IsInList(triggers, 7));
    EXPECT_TRUE(IsInList(triggers, 8));
    EXPECT_FALSE(IsInList(triggers, 9));
}

}  // namespace
}  // namespace tk::testing
