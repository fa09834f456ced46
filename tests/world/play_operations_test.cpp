// Pause, restart, the input sets as the loader links them, the Action
// control, the movement facing and the body colour.

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/hooks/ports.h"
#include "engine/input/input_devices.h"
#include "engine/load/linking.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/world/frame_update.h"
#include "engine/world/input_system.h"
#include "engine/world/play_operations.h"
#include "engine/world/shell_port.h"
#include "engine/world/world_provider.h"
#include "world/world_test.h"

namespace tk::testing {
namespace {

// Runs operations on the global game state against ports that record instead of act. The session
// and the shell append to one shared list, so a test can compare the order of calls across both,
// while what scripts do is read from the library's log. The world port is the real WorldProvider,
// through which linking and reloading reach the input sets. Tests fill the global state by hand,
// call an operation and inspect what changed.
constexpr int32_t KeyA = 30;

// Only the calls overridden here are recorded; others go to NullSessionPort and leave no trace in
// the list.
class RecordingSession : public NullSessionPort {
public:
    void ReportError(const QString& text) override { calls.push_back("error: " + text); }
    void StopAllSounds() override { calls.push_back("stop sounds"); }
    void LoadGameInformation(bool full) override { calls.push_back(full ? "load game, full reset" : "load game, partial reset"); }
    void InitResources(int32_t kinds) override { calls.push_back(QStringLiteral("resources %1").arg(kinds)); }
    std::vector<QString> calls;
};

class RecordingShell : public NullShellPort {
public:
    // Keeps a reference to the caller's list, which must therefore outlive the shell.
    explicit RecordingShell(std::vector<QString>& calls) : calls(calls) {}
    void StartNewGame() override { calls.push_back("new game"); }
    std::vector<QString>& calls;
};

class PlayOperationsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Starting from the installed ports keeps those the base fixture has set; only three are
        // replaced.
        EnginePorts ports = InstalledPorts();
        ports.world = &world;
        ports.session = &session;
        ports.shell = &shell;
        InstallPorts(ports);
    }

    // One set whose one trigger logs "fired", with the given bindings.
    void MakeSet(std::vector<InputBinding> bindings) {
        InputSet set;
        set.Id = FilledUniqueId(7);
        set.Name = QStringLiteral("Walk");
        InputTrigger trigger;
        trigger.Bindings = std::move(bindings);
        trigger.Script = Script("Log(\"fired\")");
        set.Triggers = {trigger};
        // Replaces all sets, so the new one has index 0 in every test.
        InputSets = {set};
    }

    WorldProvider world;
    RecordingSession session;
    // Must be declared after session: members are built in order of declaration, and this one
    // binds to session.calls.
    RecordingShell shell{session.calls};
};

// The kind may carry a device and press or release bits together, as in KindKey | BindingOnPress.
InputBinding Bind(int32_t kind, int32_t code) {
    InputBinding binding;
    binding.Kind = kind;
    binding.Code = code;
    return binding;
}

TEST_F(PlayOperationsTest, LinkingEnablesTheGameInputForEveryPlayerAndReportsUnusableCodesOnce) {
    // Key code 300 is reported below but joystick button 31 is not, while button 40 is.
    MakeSet({Bind(KindKey | BindingOnPress, 300), Bind(KindJoystick | BindingOnPress, 31)});
    InputControls.resize(1);
    InputControls[0].Bindings[2] = {ControlBinding{KindJoystick, 40}};
    // push_back may be given an element of the same vector, even if it has to grow.
    InputSets[0].Triggers.push_back(InputSets[0].Triggers[0]);
    // Code 0 refers to InputControls[0], so the unusable button 40 is found through the control
    // and reported under trigger 2.
    InputSets[0].Triggers[1].Bindings = {Bind(KindNamedControl, 0)};
    Players.resize(2);
    GameSettings.GameInput.Id = InputSets[0].Id;
    LinkDefaultInputSets();
    EXPECT_EQ(InputSets[0].Enabled[0], 1);
    EXPECT_EQ(InputSets[0].Enabled[1], 1);
    // Two players are present, yet each message appears once. Triggers are numbered from 1 in the
    // text.
    EXPECT_EQ(session.calls, (std::vector<QString>{
                                 "error: Input set \"Walk\", trigger 1: no device has key code 300; the binding "
                                 "never fires.",
                                 "error: Input set \"Walk\", trigger 2: no device has joystick button 40; the "
                                 "binding never fires.",
                             }));
}

TEST_F(PlayOperationsTest, DisablingASetFiresItsPendingReleaseOnce) {
    MakeSet({Bind(KindKey | BindingOnPress | BindingOnRelease, KeyA)});
    Players.resize(1);
    InputSets[0].Enabled[0] = 1;
    // Marks the press as already seen for player 0, which leaves the release pending.
    InputSets[0].Triggers[0].Bindings[0].States[0] = 1;
    // Held in both the previous and the current state, so there is no change of the key that could
    // fire the trigger; only the disabling can.
    KeyStates[KeyA] = PreviousKeyStates[KeyA] = 0x80;
    World().EnableInputSet(0, 0, false);
    EXPECT_EQ(InputSets[0].Enabled[0], 0);
    World().EnableInputSet(0, 0, false);
    World().EnableInputSet(0, 0, true);
    // One entry for three calls: disabling again and enabling fire nothing. Take also empties the
    // log for the check below.
    EXPECT_EQ(library.Take(), std::vector<QString>{"fired"});

    // A key that is not held completes nothing.
    KeyStates[KeyA] = 0;
    InputSets[0].Triggers[0].Bindings[0].States[0] = 1;
    World().EnableInputSet(0, 0, false);
    EXPECT_TRUE(library.Take().empty());
}

TEST_F(PlayOperationsTest, RestartGameReloadsThroughTheLoadOrder) {
    MakeSet({Bind(KindKey | BindingOnPress, KeyA)});
    Players.resize(1);
    GameSettings.GameInput.Id = InputSets[0].Id;
    RestartGame();
    // The shared list fixes the order: sounds stop before the reload, and the new game starts only
    // after the resources are initialised.
    EXPECT_EQ(session.calls,
              (std::vector<QString>{"stop sounds", "load game, partial reset", "resources 24576", "new game"}));
    EXPECT_EQ(GameSettings.GameInput.Index, 0);
    // Only the Id was given, so the reload itself has linked the set and enabled it.
    EXPECT_EQ(InputSets[0].Enabled[0], 1);
}

TEST_F(PlayOperationsTest, SetPausedTouchesEverythingOnlyOnAChange) {
    Maps.Append();
    Maps.Append();
    Maps[1].IsInterface = true;
    Lerps.resize(1);
    CallBacks.resize(1);
    SetPaused(true);
    EXPECT_TRUE(GamePaused);
    EXPECT_EQ(Lerps[0].IsPausedCopy, 1);
    EXPECT_EQ(CallBacks[0].IsPausedCopy, 1);
    EXPECT_EQ(Maps[1].Paused, 1);
    EXPECT_EQ(Maps[0].Paused, 0);
    // Cleared by hand as a marker: a second SetPaused(true) that did its work again would set it
    // back to 1.
    Lerps[0].IsPausedCopy = 0;
    SetPaused(true);
    EXPECT_EQ(Lerps[0].IsPausedCopy, 0);
    SetPaused(false);
    // Still 1 from the first pause until this call, so 0 shows that resuming reached it.
    EXPECT_EQ(CallBacks[0].IsPausedCopy, 0);
}

TEST_F(PlayOperationsTest, FindActionControlPrefersTheNameThenEnterThenSpace) {
    // The bindings go into slot 1, the one asked for by FindActionControl(1). The mouse binding
    // with the same code comes first, so the key has to be found behind it.
    auto control = [](const char* name, int32_t key) {
        InputControl c;
        c.Name = QString::fromLatin1(name);
        c.Bindings[1] = {ControlBinding{KindMouse, key}, ControlBinding{KindKey, key}};
        return c;
    };
    // The name wins: "Action" on key 5 is chosen although "Jump" answers Enter, key 28.
    InputControls = {control("Jump", 28), control("Action", 5)};
    EXPECT_EQ(FindActionControl(1), 1);
    // Enter wins over Space, key 57, even though the Space control comes first.
    InputControls = {control("Jump", 57), control("Use", 28)};
    EXPECT_EQ(FindActionControl(1), 1);
    InputControls = {control("action", 28)};
    EXPECT_EQ(FindActionControl(1), 0);
    try {
        // Slot 0 has no bindings, so the control just found for 1 is not found here and the call
        // throws.
        FindActionControl(0);
        ADD_FAILURE() << "no control found";
    } catch (const Error& error) {
        EXPECT_EQ(error.text, "Could not find \"Action\" control or a control which responds to the ENTER or SPACE "
                              "key.");
    }
}

TEST_F(PlayOperationsTest, GetMovementAngleFollowsTheMovementInputs) {
    Maps.Append();
    Maps[0].Actors.resize(1);
    Actor& actor = Maps[0].Actors[0];
    // With no movement input the result falls back to this facing; 0.5 equals none of the other
    // expected angles.
    actor.Direction = 0.5f;
    // Angles grow from +x toward +y, so (0, 1) gives HalfPi. Straight left must be -Pi, not Pi,
    // because the values are compared exactly.
    const struct {
        int16_t x, y;
        float angle;
    } cases[] = {{0, 0, 0.5f},   {1, 0, 0},     {-1, 0, -Pi},           {0, -1, -HalfPi},         {0, 1, HalfPi},
                 {-1, -1, -ThreeQuarterPi}, {-1, 1, ThreeQuarterPi}, {1, -1, -QuarterPi}, {1, 1, QuarterPi}};
    for (const auto& c : cases) {
        actor.MovementX = c.x;
        actor.MovementY = c.y;
        EXPECT_EQ(GetMovementAngle(0, 0), c.angle) << c.x << " " << c.y;
    }
}

TEST_F(PlayOperationsTest, ApplyBodyColorReachesThePartsThatFollowTheBody) {
    Maps.Append();
    Maps[0].Actors.resize(1);
    Actor& actor = Maps[0].Actors[0];
    for (int part = 0; part < SpritePartCount; ++part) {
        SpriteSets[size_t(part)].resize(2);
        SpriteSets[size_t(part)][1].Options = 8;
        actor.SpritePartIndex[size_t(part)] = 1;
        // Each part starts with its own number as colour, so a part left alone is recognised by
        // its index; 99 lies outside that range.
        actor.SpritePartColor[size_t(part)] = part;
    }
    actor.SpritePartColor[PartBody] = 99;
    actor.SpritePartIndex[PartHat] = 0;     // a set without the flag
    actor.SpritePartIndex[PartHair] = 5;    // no such set
    ApplyBodyColor(0, 0);
    // Parts 2, 4 and 9 keep their colours. The hat and the hair account for two of them; the third
    // has the option set and still does not follow the body.
    const int32_t expected[] = {99, 99, 2, 99, 4, 99, 99, 99, 99, 9, 99, 99};
    for (int part = 0; part < SpritePartCount; ++part) EXPECT_EQ(actor.SpritePartColor[size_t(part)], expected[part]) << part;
}

}  // namespace
}  // namespace tk::testing
