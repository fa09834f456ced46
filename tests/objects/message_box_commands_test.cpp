// The MsgBox commands through the dispatcher, over the real message-box
// system: a script shows box 0 and waits through the frame update for the
// text's time and an Action press, the keys come in through the keyboard's
// snapshots, and the box's speech is heard in a loopback device's buffers.

#include "objects/object_world.h"
#include "platform_audio/loopback.h"
#include "session/message_box_fixture.h"
#include "world/text_layout_fonts.h"

#include "engine/input/input_devices.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/script/value_ops.h"
#include "engine/session/audio_backend.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/menu_state.h"
#include "engine/session/speech.h"
#include "engine/world/frame_update.h"
#include "platform/input/key_codes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <utility>

namespace tk::testing {
namespace {

using input::KeyDown;
using input::KeyReturn;
using input::KeySpace;

// One spoken text with its flags. The defaulted comparison lets a test check the whole list of
// speech calls at once, including their order and number.
struct Spoken {
    QString Text;
    int32_t Flags;
    bool operator==(const Spoken&) const = default;
};

// The session as the player's: the user's speech option and the voice; what
// is spoken is kept as well, errors go to the fixture's reports.
class SpeakingSession : public NullSessionPort {
public:
    // Keeps a reference to the fixture's reports, so the reports must be constructed first and
    // outlive this object. Both hold in the fixture below, where the reports come from the base
    // class.
    explicit SpeakingSession(RecordingReports& reports) : reports_(reports) {}
    void ReportError(const QString& text) override { reports_.ReportError(text); }
    bool SpeechEnabled() override { return tk::SpeechEnabled; }
    // Records the call before passing it on to the real speech code, so a test can compare the
    // exact texts and flags as well as listen to the resulting sound.
    void Speak(const QString& text, int32_t flags) override {
        spoken.push_back({text, flags});
        tk::Speak(text, flags);
    }
    std::vector<Spoken> spoken;

private:
    RecordingReports& reports_;
};

// Positions in InputControls, which SetUp sizes to two. The wait signal names its control by this
// position, so the order of the two controls is part of what the tests expect.
constexpr int32_t JumpControl = 0;
constexpr int32_t ActionControl = 1;
// Two different non-zero colours: a swapped pair would show up, and so would a hidden border or
// background, for which the box holds 0.
constexpr int32_t BackgroundColour = 0x11223344;
constexpr int32_t BorderColour = 0x55667788;

// The Keep with font 0, a 640 x 480 screen, the boxes as a session builds
// them, the local player and two controls: "Jump" on SPACE before "Action"
// on ENTER.
class MessageBoxCommandTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        // Copies the installed ports and replaces the session alone, so the other ports set up by
        // the base fixture stay in force.
        EnginePorts ports = InstalledPorts();
        ports.session = &session;
        InstallPorts(ports);
        LoadTestFont();
        // The width expected of a plain show rests on this screen: 640 pixels are 20 cells of 32,
        // and less 3 that gives 17.
        ScreenWidth = 640;
        ScreenHeight = 480;
        GameSettings.StyleColors[MessageBoxBackgroundColor] = BackgroundColour;
        GameSettings.StyleColors[MessageBoxBorderColor] = BorderColour;
        InitializeMessageBoxes(true);
        Players.resize(1);
        LocalPlayer = 0;
        InputControls.assign(2, InputControl{});
        // Jump sits on SPACE, a key the show commands also accept when they look for a control
        // without the name. Placing it first shows that the name "Action" wins over an earlier
        // control that merely has a fitting key.
        InputControls[JumpControl].Name = QStringLiteral("Jump");
        InputControls[JumpControl].Bindings[0] = {ControlBinding{2, KeySpace}};
        InputControls[ActionControl].Name = QStringLiteral("Action");
        InputControls[ActionControl].Bindings[0] = {ControlBinding{2, KeyReturn}};
        // Frame changes the set after the device is made, so the device has to read this same set
        // and not a copy taken here.
        KeyboardDevice = std::make_unique<KeyFrames>(down);
    }
    void TearDown() override {
        // The keyboard device goes while the key set it was built on still exists. The speech
        // voice is released before the audio it plays through, and the base fixture is torn down
        // last.
        KeyboardDevice.reset();
        ReleaseSpeech();
        ReleaseAudio();
        ObjectWorldTest::TearDown();
    }

    // One frame (of 15 ms unless said) with these keys down.
    void Frame(std::initializer_list<int32_t> keys = {}, int32_t milliseconds = 15) {
        down = keys;
        RunFrames(1, milliseconds);
    }
    // A press and its release, so the next tap of the same key counts as new. It takes two frames
    // and so uses up 30 ms of a running wait.
    void Tap(int32_t key) {
        Frame({key});
        Frame();
    }
    // The script's progress: set once the waiting script has gone on.
    static int32_t Progress() { return ActorAt(GuardActor).AIState; }

    // A reference to the live box 0: what a test writes through it, such as SelectedOption or
    // TextSpeed, is what the next command works with.
    static BuiltInMessageBox& Box() { return MessageBoxes[0]; }
    static std::vector<QString> ChoiceTexts() {
        std::vector<QString> texts;
        for (const MessageBoxOption& option : Box().Options) texts.push_back(option.Text);
        return texts;
    }
    // A choice's number is its place in the message with blank choices counted, while its position
    // in the list counts the kept ones only. For "Yes", blank, "No" the positions are 0 and 1 but
    // the numbers 0 and 2.
    static std::vector<int32_t> ChoiceNumbers() {
        std::vector<int32_t> numbers;
        for (const MessageBoxOption& option : Box().Options) numbers.push_back(option.Number);
        return numbers;
    }

    SpeakingSession session{reports};
    std::set<int32_t> down;
};

// The elements of the wait signal a show command answered.
std::vector<Variant> WaitOf(const ScriptValue& result) {
    // EXPECT and not ASSERT, since a function that returns a value can't use ASSERT. A result that
    // is no list gives an empty one, so callers assert the size of 9 before they index it.
    EXPECT_EQ(result.ObjectType, ObjectType::Signal);
    return result.Value.isList() ? result.Value.asList() : std::vector<Variant>{};
}

std::vector<Variant> Longs(std::initializer_list<int32_t> values) {
    std::vector<Variant> list;
    for (int32_t v : values) list.emplace_back(v);
    return list;
}

Variant Text(const char* text) { return Variant(QString::fromUtf8(text)); }

std::vector<Variant> TextsOf(std::initializer_list<const char*> texts) {
    std::vector<Variant> list;
    for (const char* t : texts) list.push_back(Text(t));
    return list;
}

std::vector<Variant> Show2Arguments(const char* message, const char* portrait, std::vector<Variant> choices = {}) {
    // The order is message, portrait, portrait on the right, horizontal and vertical position,
    // width, height, hide border, hide background, allow input, input text and columns, then the
    // choices. Tests overwrite entries by index, for instance 5 for the width, so a change of
    // order here must be followed there.
    std::vector<Variant> arguments = {Text(message), Text(portrait), Text("yes"),  Variant(0.5),
                                      Variant(2.0),  Variant(10),    Variant(0),   Text("yes"),
                                      Text("no"),    Text("yes"),    Text("Ann"),  Variant(2)};
    for (Variant& choice : choices) arguments.push_back(std::move(choice));
    return arguments;
}

// The first sound the device gives within about a second of rendering; the
// voice synthesises on its own thread.
float FirstSound(audio::Device& device) {
    float peak = 0.0f;
    // Room for 441 frames of two channels each.
    std::vector<float> block(441 * 2);
    // 500 rounds with a pause of 2 ms make up the second. The loop ends at the first block that
    // isn't silent, and a voice that stays silent gives 0 instead of hanging the test.
    for (int i = 0; i < 500 && peak == 0.0f; ++i) {
        device.Render(block.data(), 441);
        for (float v : block) peak = std::max(peak, std::abs(v));
        // Gives the voice's thread time to work. Without the pause all 500 blocks could be
        // rendered before it had produced a sample.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return peak;
}

// "Hello\QYes\QNo": the script waits out 1 x 5 x 15 ms and then for a new
// Action press; the player moves to No with the arrow keys on the way.
TEST_F(MessageBoxCommandTest, AShownMessageWaitsForItsTimeAndAnActionPress) {
    // The part after the bar runs only when the wait of the show is over, so the guard's AIState
    // tells whether the script has gone on.
    RunScript("MsgBox.Show(\"Hello\\QYes\\QNo\")|SET Char(\"Guard\").AIState = 9");
    ASSERT_EQ(FirstErrorLine(), QString());
    // The script that waits is the one entry here. It is gone again once the script has run to its
    // end.
    ASSERT_EQ(CallBacks.size(), 1u);
    EXPECT_TRUE(Box().Visible);
    EXPECT_EQ(Box().Text, QStringLiteral("Hello"));
    EXPECT_EQ(ChoiceTexts(), (std::vector<QString>{QStringLiteral("Yes"), QStringLiteral("No")}));

    Frame({KeyReturn});  // 15 ms: an Action press before the time is out
    Frame();
    Tap(KeyDown);  // 45 and 60 ms
    // The choice can be moved while the time still runs, and the arrow key doesn't end the wait.
    EXPECT_EQ(Box().SelectedOption, 1);
    Frame({KeySpace});  // 75 ms: the time is out, but this is another control
    EXPECT_EQ(Progress(), 0);
    // SPACE is still held from the frame before, so ENTER is the only new press. The earlier ENTER
    // at 15 ms had no lasting effect, or the script would have gone on at 75 ms.
    Frame({KeySpace, KeyReturn});  // 90 ms
    EXPECT_EQ(Progress(), 9);
    EXPECT_TRUE(CallBacks.empty());
    EXPECT_TRUE(Box().Visible) << "the box stays until it is hidden";
    EXPECT_EQ(Call("MsgBox.SelectedNumber"), Variant(1));
    EXPECT_EQ(Call("MsgBox.SelectedText"), Text("No"));
}

TEST_F(MessageBoxCommandTest, TheWaitEndsOnlyOnAnActionPressOnceTheTimeIsOut) {
    RunScript("MsgBox.Show(\"Hello\")|SET Char(\"Guard\").AIState = 9");
    ASSERT_EQ(CallBacks.size(), 1u);
    // Walks up to the limit in steps: 4 x 15 = 60 ms, then 73, then 74 with the key down. "Hello"
    // needs 5 x 15 = 75 ms, so that press comes 1 ms early.
    for (int i = 0; i < 4; ++i) Frame();
    Frame({}, 13);
    Frame({KeyReturn}, 1);  // 74 ms
    EXPECT_EQ(Progress(), 0) << "went on before 75 ms";
    // The key is up in this frame, which shows that the press at 74 ms isn't kept for later and
    // also makes the ENTER of the next frame a new press.
    Frame({}, 1);  // 75 ms: the time is out, no press
    EXPECT_EQ(Progress(), 0);
    Frame({KeyReturn}, 1);
    EXPECT_EQ(Progress(), 9);

    // A held key is no new press.
    RunScript("MsgBox.Show(\"Hi\")|SET Char(\"Guard\").AIState = 4");
    // "Hi" needs 2 x 15 = 30 ms and these frames last 150, so time isn't what holds the script
    // back. ENTER was already down in the frame before the script started, so none of the ten
    // frames sees it go down.
    for (int i = 0; i < 10; ++i) Frame({KeyReturn});
    EXPECT_EQ(Progress(), 9);
    Frame();
    Frame({KeyReturn});
    EXPECT_EQ(Progress(), 4);
}

// The signal: WaitAll, time = character factor x shown length x interval,
// the Action control, every other element none.
TEST_F(MessageBoxCommandTest, TheWaitTimeFollowsTheShownTextTheFactorAndTheInterval) {
    // Only the text in front of \Q or \T counts towards the time: "Name?\TBob" is 5 characters and
    // 75 ms, and "Hello" with factor 1.5 is 1.5 x 5 x 15 = 112.5 ms. The products are exact in
    // binary, so they can be compared without a tolerance.
    const struct {
        const char* text;
        float factor;
        int32_t interval;
        double milliseconds;
    } rows[] = {
        {"Hello\\QYes\\QNo", 1.0f, 15, 75.0},
        {"Twenty characters...", 1.0f, 15, 300.0},
        {"", 1.0f, 15, 15.0},  // a single blank
        {"Name?\\TBob", 1.0f, 15, 75.0},
        {"Hello", 1.5f, 15, 112.5},
        {"Hello", 1.0f, 40, 200.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Set on the box before the show, which must leave the factor as it finds it and use it
        // for the time.
        Box().TextSpeed = row.factor;
        TextInterval = row.interval;
        std::vector<Variant> wait = WaitOf(Command("MsgBox.Show", false, Variant(), {Text(row.text)}));
        ASSERT_EQ(wait.size(), 9u);
        EXPECT_EQ(ValueToDouble(wait[2]), row.milliseconds);
        // The time has been checked, so it is blanked to let the other eight elements be compared
        // in one go.
        wait[2] = Variant(0);
        EXPECT_EQ(wait, Longs({0, 1, 0, -1, 0, -1, ActionControl, -1, -1}));
    }
}

TEST_F(MessageBoxCommandTest, ShowSplitsTheMessageTheChoicesAndTheInputLine) {
    // Leaves a portrait, another place and width, no border, two columns and an input line behind,
    // so that a default which the plain show failed to restore would be seen below.
    Call("MsgBox.Show2", Show2Arguments("Before", "Guard", TextsOf({"A"})));
    Call("MsgBox.Show", {Text("Pick\\Q\\QB")});
    EXPECT_EQ(Box().Text, QStringLiteral("Pick"));
    EXPECT_EQ(ChoiceTexts(), std::vector<QString>{QStringLiteral("B")});
    // The blank first choice is dropped from the list but keeps its number, so "B" is at position
    // 0 with number 1.
    EXPECT_EQ(ChoiceNumbers(), std::vector<int32_t>{1});
    EXPECT_EQ(Box().InputMode, 0);
    // The defaults of a plain show, whatever Show2 left.
    EXPECT_EQ(MessageBoxFaceMap, -1);
    EXPECT_EQ(MessageBoxFaceActor, -1);
    EXPECT_EQ(Box().BackgroundColor, BackgroundColour);
    EXPECT_EQ(Box().BorderColor, BorderColour);
    EXPECT_EQ(Box().HorizontalPosition, 1.0f);
    EXPECT_EQ(Box().VerticalPosition, 0.1f);
    EXPECT_EQ(Box().WidthSetting, 0);
    EXPECT_EQ(Box().Width, 17) << "the screen's 20 cells less 3";
    EXPECT_EQ(Box().HeightSetting, -4);
    EXPECT_EQ(Box().Columns, 0);

    Call("MsgBox.Show", {Text("Name?\\TBob")});
    EXPECT_EQ(Box().Text, QStringLiteral("Name?"));
    EXPECT_EQ(Box().InputMode, 1);
    EXPECT_EQ(Call("MsgBox.Input"), Text("Bob"));
    EXPECT_TRUE(Box().Options.empty());
    // Typing fills the box's input text; the test writes it as typing would.
    Box().InputText = QStringLiteral("Bobby");
    EXPECT_EQ(Call("MsgBox.Input"), Text("Bobby"));
    // A number assigned to the input becomes its text, and the glyphs are rebuilt along with it:
    // two digits, two glyphs.
    Assign("MsgBox.Input", Variant(42));
    EXPECT_EQ(Box().InputText, QStringLiteral("42"));
    EXPECT_EQ(Box().InputGlyphs, (std::vector<int16_t>{TestGlyph('4'), TestGlyph('2')})) << "drawn as set";

    Call("MsgBox.Show", {Text("")});
    // An empty message is stored as one blank, which gives the box a line to show and the wait a
    // length of 1.
    EXPECT_EQ(Box().Text, QStringLiteral(" "));
    EXPECT_EQ(Box().LineCount, 1);
    EXPECT_EQ(Box().InputMode, 0);
    EXPECT_EQ(Call("MsgBox.Input"), Text(""));
    EXPECT_TRUE(Box().Visible);
}

TEST_F(MessageBoxCommandTest, TheSelectedChoiceIsReadByNumberAndSetByPosition) {
    // Assigning takes a position in the list of kept choices, reading gives the choice's number.
    // In "Hello\QYes\Q\QNo" position 1 is "No", which reads back as 2. A fraction such as 1.2 is
    // refused and not rounded, and a refused value leaves the selection at 0.
    const struct {
        const char* text;
        Variant assigned;
        const char* error;
        int32_t selected;  // the position afterwards
        int32_t number;    // MsgBox.SelectedNumber then
    } rows[] = {
        {"Pick\\Q\\QB", Variant(0), "", 0, 1},
        {"Pick\\Q\\QB", Variant(1), "Attempted to specify a message box choice outside of the expected range.", 0, 1},
        {"Pick\\Q\\QB", Variant(-1), "Attempted to specify a message box choice outside of the expected range.", 0, 1},
        {"Hello\\QYes\\QNo", Variant(1), "", 1, 1},
        {"Hello\\QYes\\Q\\QNo", Variant(1.0), "", 1, 2},
        {"Hello\\QYes\\QNo", Variant(1.2), "Attempted to specify a message box choice outside of the expected range.",
         0, 0},
        {"Hello\\QYes\\QNo", Variant(2), "Attempted to specify a message box choice outside of the expected range.", 0,
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " = " + ValueText(row.assigned).toStdString());
        // Each row shows its box anew, which puts the selection back to 0. The refused rows rely
        // on that when they expect position 0.
        Call("MsgBox.Show", {Text(row.text)});
        EXPECT_EQ(AssignError("MsgBox.SelectedNumber", row.assigned), QString::fromUtf8(row.error));
        EXPECT_EQ(Box().SelectedOption, row.selected);
        EXPECT_EQ(Call("MsgBox.SelectedNumber"), Variant(row.number));
    }
    // Still the box of the last row: its position 2 was refused, so the first choice remains
    // selected.
    EXPECT_EQ(Call("MsgBox.SelectedText"), Text("Yes"));
}

TEST_F(MessageBoxCommandTest, TheSelectionOfABoxWithoutChoicesRaises) {
    const QString noChoice =
        QStringLiteral("Attempted to check for selected message box choice when no message box had a choice.");
    Call("MsgBox.Show", {Text("Plain")});
    EXPECT_EQ(CallError("MsgBox.SelectedText"), noChoice);
    EXPECT_EQ(CallError("MsgBox.SelectedNumber"), noChoice);
    EXPECT_EQ(AssignError("MsgBox.SelectedNumber", Variant(0)),
              QStringLiteral("Attempted to specify a message box choice outside of the expected range."));
    // A selection the choices no longer reach.
    Call("MsgBox.Show", {Text("Pick\\QA\\QB")});
    // Two choices have the positions 0 and 1, so 2 is the first one past the end. Reading has to
    // check the position against the list, not just whether there are choices.
    Box().SelectedOption = 2;
    EXPECT_EQ(CallError("MsgBox.SelectedText"), noChoice);
}

TEST_F(MessageBoxCommandTest, Show2LaysOutThePortraitThePlaceTheFrameAndTheChoices) {
    // 29 characters of 8 pixels: one line in 10 cells, two beside a portrait.
    const char* text = "abcd efgh ijkl mnop qrst uvwx";
    // The blank between "Red" and "Blue" is left out of the list as in a plain show, and "Blue"
    // keeps the number 2.
    const std::vector<Variant> wait =
        WaitOf(Command("MsgBox.Show2", false, Variant(), Show2Arguments(text, "Scout", TextsOf({"Red", "", "Blue"}))));
    EXPECT_EQ(MessageBoxFaceMap, KeepMap);
    EXPECT_EQ(MessageBoxFaceActor, ScoutActor);
    EXPECT_TRUE(MessageBoxFaceRight);
    EXPECT_EQ(Box().HorizontalPosition, 0.5f);
    EXPECT_EQ(Box().VerticalPosition, 2.0f);
    EXPECT_EQ(Box().Width, 10);
    EXPECT_EQ(Box().HeightSetting, 0);
    EXPECT_EQ(Box().BorderColor, 0);
    EXPECT_EQ(Box().BackgroundColor, BackgroundColour);
    EXPECT_EQ(Box().Columns, 2);
    EXPECT_EQ(Box().InputMode, 1);
    EXPECT_EQ(Box().InputText, QStringLiteral("Ann"));
    EXPECT_EQ(ChoiceTexts(), (std::vector<QString>{QStringLiteral("Red"), QStringLiteral("Blue")}));
    EXPECT_EQ(ChoiceNumbers(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(Box().LineCount, 2);
    // Two kept choices have the upper bound 1, so the sum is 5. The height setting is 0 here, and
    // the box takes its height from the contents.
    EXPECT_EQ(Box().Height, 2 + 1 + 1 + 1) << "lines, the choices' upper bound, the input line, one";
    EXPECT_TRUE(Box().Visible);
    ASSERT_EQ(wait.size(), 9u);
    // The time counts the 29 characters of the text, whether they are laid out on one line or two.
    EXPECT_EQ(ValueToDouble(wait[2]), 29.0 * 15.0);
    EXPECT_EQ(wait[6], Variant(ActionControl));

    // The same text without a portrait, with the hide flags swapped and input off. The input text
    // "Ann" is still passed, but the input mode has to become 0. No choices are given, so those of
    // the first show must go.
    std::vector<Variant> plain = Show2Arguments(text, "");
    plain[2] = Text("no such flag: not read without a portrait");
    plain[7] = Text("no");
    plain[8] = Text("yes");
    plain[9] = Text("no");
    Call("MsgBox.Show2", plain);
    EXPECT_EQ(MessageBoxFaceMap, -1);
    EXPECT_EQ(MessageBoxFaceActor, -1);
    EXPECT_EQ(Box().LineCount, 1);
    EXPECT_EQ(Box().BorderColor, BorderColour);
    EXPECT_EQ(Box().BackgroundColor, 0);
    EXPECT_EQ(Box().InputMode, 0);
    EXPECT_TRUE(Box().Options.empty());
}

TEST_F(MessageBoxCommandTest, Show2WithABadArgumentLeavesTheBoxAsItWas) {
    Call("MsgBox.Show", {Text("Before\\QA")});
    // A copy, not a reference: it has to keep the old values while the commands below work on the
    // live box.
    const BuiltInMessageBox before = Box();
    // The portrait is valid here and only the later width is bad. The face must still read -1
    // afterwards, so the arguments have to be converted before any of them is applied.
    std::vector<Variant> badWidth = Show2Arguments("After", "Guard");
    badWidth[5] = Text("wide");
    // The expected error is taken from Char itself, so the test asks for the same message from
    // both and doesn't repeat its wording.
    const QString unknown = CallError("Char", {Text("Nobody")});
    ASSERT_FALSE(unknown.isEmpty());
    const struct {
        const char* what;
        std::vector<Variant> arguments;
        QString error;  // "" any
    } rows[] = {
        {"unknown character", Show2Arguments("After", "Nobody"), unknown},
        {"no number", badWidth, QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString error = CallError("MsgBox.Show2", row.arguments);
        EXPECT_FALSE(error.isEmpty());
        if (!row.error.isEmpty()) {
            EXPECT_EQ(error, row.error);
        }
        EXPECT_EQ(MessageBoxFaceMap, -1);
        EXPECT_EQ(MessageBoxFaceActor, -1);
        EXPECT_EQ(Box().Text, before.Text);
        EXPECT_EQ(Box().HorizontalPosition, before.HorizontalPosition);
        EXPECT_EQ(Box().WidthSetting, before.WidthSetting);
        EXPECT_EQ(Box().BorderColor, before.BorderColor);
        EXPECT_EQ(ChoiceTexts(), std::vector<QString>{QStringLiteral("A")});
    }
}

TEST_F(MessageBoxCommandTest, WithoutAnActionControlTheBoxIsShownAndTheShowRaises) {
    // Drops Action and moves Jump off SPACE, so that neither the name nor one of the two keys can
    // find a control.
    InputControls.resize(1);
    InputControls[JumpControl].Bindings[0] = {ControlBinding{2, input::KeyA}};
    const QString error = CallError("MsgBox.Show", {Text("Shown anyway")});
    EXPECT_EQ(error,
              QStringLiteral("Could not find \"Action\" control or a control which responds to the ENTER or SPACE key."));
    // The box is set up and shown before the control is looked for. The error therefore comes with
    // the new text already on the screen, for Show2 as well.
    EXPECT_TRUE(Box().Visible);
    EXPECT_EQ(Box().Text, QStringLiteral("Shown anyway"));
    EXPECT_EQ(CallError("MsgBox.Show2", Show2Arguments("Also shown", "")), error);
    EXPECT_EQ(Box().Text, QStringLiteral("Also shown"));
}

TEST_F(MessageBoxCommandTest, Show3KeepsTheSettingsAndTheInputTextAndShowsNothing) {
    EXPECT_EQ(Call("MsgBox.Choices"), Variant(std::vector<Variant>{})) << "none before Show3";
    Call("MsgBox.Show", {Text("Shown\\QA\\QB\\QC")});
    // Position 2 is valid for three choices. Show3 replaces them with two and leaves the selection
    // alone, which the check on SelectedText further down depends on.
    Box().SelectedOption = 2;
    // The order is that of Show2 with one more argument, the auto-close time, between hide
    // background and allow input.
    Call("MsgBox.Show3", {Text("Stored"), Text("Guard"), Text("yes"), Variant(0.25), Variant(1.5), Variant(6),
                          Variant(-3), Text("on"), Text("off"), Variant(2500), Text("true"), Text("typed"), Variant(3),
                          Text("One"), Text("Two")});
    const struct {
        const char* name;
        Variant value;
    } settings[] = {
        {"MsgBox.Message", Text("Stored")},
        {"MsgBox.Face", Text("Guard")},
        {"MsgBox.RightAlignedFace", Variant(uint8_t(1))},
        {"MsgBox.HorizontalPosition", Variant(0.25f)},
        {"MsgBox.VerticalPosition", Variant(1.5f)},
        {"MsgBox.Width", Variant(6)},
        {"MsgBox.Height", Variant(-3)},
        {"MsgBox.HideBorder", Variant(uint8_t(1))},
        {"MsgBox.HideBackground", Variant(uint8_t(0))},
        {"MsgBox.AutoClose", Variant(2500)},
        {"MsgBox.AllowInput", Variant(uint8_t(1))},
        {"MsgBox.Columns", Variant(3)},
        {"MsgBox.Choices", Variant(TextsOf({"One", "Two"}))},
    };
    for (const auto& row : settings) EXPECT_EQ(Call(row.name), row.value) << row.name;
    EXPECT_EQ(Box().InputText, QStringLiteral("typed"));
    EXPECT_EQ(Box().InputGlyphs.size(), 5u);
    // The box's entries hold the new texts, numbered 0; the rest is as shown.
    EXPECT_EQ(ChoiceTexts(), (std::vector<QString>{QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(ChoiceNumbers(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Box().OptionsUpper, 1);
    EXPECT_EQ(Box().Text, QStringLiteral("Shown"));
    EXPECT_EQ(Box().Width, 17);
    EXPECT_EQ(MessageBoxFaceMap, -1);
    EXPECT_EQ(Call("MsgBox.Input"), Text("typed"));
    EXPECT_EQ(CallError("MsgBox.SelectedText"),
              QStringLiteral("Attempted to check for selected message box choice when no message box had a choice."))
        << "position 2 is past the new entries";

    // With no choices given the stored list becomes empty, but the entries in the box stay as they
    // were. The input text is replaced even by an empty one.
    Call("MsgBox.Show3", {Text("Again"), Text(""), Text("no"), Variant(1), Variant(1), Variant(0), Variant(0),
                          Text("no"), Text("no"), Variant(0), Text("no"), Text(""), Variant(0)});
    EXPECT_EQ(Call("MsgBox.Choices"), Variant(std::vector<Variant>{}));
    EXPECT_EQ(ChoiceTexts(), (std::vector<QString>{QStringLiteral("One"), QStringLiteral("Two")})) << "box untouched";
    EXPECT_EQ(Call("MsgBox.Input"), Text(""));

    // A bad argument stores nothing.
    EXPECT_FALSE(CallError("MsgBox.Show3", {Text("Bad"), Text(""), Text("maybe"), Variant(1), Variant(1), Variant(0),
                                            Variant(0), Text("no"), Text("no"), Variant(0), Text("no"), Text("x"),
                                            Variant(0)})
                     .isEmpty());
    EXPECT_EQ(Call("MsgBox.Message"), Text("Again"));
    EXPECT_EQ(Call("MsgBox.Input"), Text(""));
}

// Each setting converts what it is given to its own type: 2.5 reads back as 2, the text "3" as 3,
// any of the true values here as 1, and the number 12 as text for the message. A negative
// auto-close time is kept.
TEST_F(MessageBoxCommandTest, TheSettingsBindAndNoShowReadsThem) {
    const struct {
        const char* name;
        Variant assigned;
        Variant read;
    } rows[] = {
        {"MsgBox.Width", Variant(10), Variant(10)},
        {"MsgBox.Height", Variant(2.5), Variant(2)},
        {"MsgBox.Columns", Text("3"), Variant(3)},
        {"MsgBox.AutoClose", Variant(-7), Variant(-7)},
        {"MsgBox.HorizontalPosition", Variant(0.75), Variant(0.75f)},
        {"MsgBox.VerticalPosition", Text("1.25"), Variant(1.25f)},
        {"MsgBox.RightAlignedFace", Text("yes"), Variant(uint8_t(1))},
        {"MsgBox.HideBorder", Variant(-1), Variant(uint8_t(1))},
        {"MsgBox.HideBackground", Text("off"), Variant(uint8_t(0))},
        {"MsgBox.AllowInput", Variant(1), Variant(uint8_t(1))},
        {"MsgBox.Message", Variant(12), Text("12")},
        {"MsgBox.Face", Text("Scout"), Text("Scout")},
    };
    for (const auto& row : rows) {
        Assign(row.name, row.assigned);
        EXPECT_EQ(Call(row.name), row.read) << row.name;
    }
    // The commands work on this structure, and the width is read here directly to show that the
    // assignment reached it.
    EXPECT_EQ(ScriptMessageBoxSettings.Width, 10);
    EXPECT_FALSE(AssignError("MsgBox.HideBorder", Text("perhaps")).isEmpty());
    // The choices can be read but not set this way: the list stays empty after the assignment.
    Assign("MsgBox.Choices", Variant(TextsOf({"ignored"})));
    EXPECT_EQ(Call("MsgBox.Choices"), Variant(std::vector<Variant>{}));

    // The settings now hold a width of 10, three columns and a face, yet the plain show uses its
    // own defaults and leaves the stored width as it was.
    Call("MsgBox.Show", {Text("Hello")});
    EXPECT_EQ(Box().WidthSetting, 0);
    EXPECT_EQ(Box().Width, 17);
    EXPECT_EQ(Box().Columns, 0);
    EXPECT_EQ(MessageBoxFaceMap, -1);
    EXPECT_EQ(Call("MsgBox.Width"), Variant(10));
}

TEST_F(MessageBoxCommandTest, HideHidesTheBoxAndCutsOffItsSpeech) {
    Call("MsgBox.Show", {Text("Quiet")});
    Call("MsgBox.Hide");
    EXPECT_FALSE(Box().Visible);
    EXPECT_TRUE(session.spoken.empty()) << "speech is off";

    // The voice needs a device to play on, so the loopback is installed before the voice is
    // created. Speech is switched on last, after the silent show above has been checked.
    InstallAudioDevice(OpenLoopback());
    ASSERT_EQ(CreateSpeechVoice(), 0);
    SpeechEnabled = true;
    RunScript("MsgBox.Show(\"Welcome to the keep.\")|MsgBox.Hide");
    ASSERT_EQ(CallBacks.size(), 1u);
    // Sound has to be heard before the hide, otherwise the silence at the end would prove nothing.
    // No frames run in the meantime, so the script is still waiting.
    EXPECT_GT(FirstSound(*AudioDevice()), 0.0f) << "the message is heard";
    // The message has 20 characters, so it needs 20 x 15 = 300 ms, just what these frames supply.
    // The ENTER after them ends the wait and lets the script reach the hide.
    for (int i = 0; i < 20; ++i) Frame();  // 300 ms
    Frame({KeyReturn});
    ASSERT_TRUE(CallBacks.empty());
    EXPECT_FALSE(Box().Visible);
    // Hiding speaks an empty text with the same flag as the message, and that is what cuts the
    // running speech off.
    EXPECT_EQ(session.spoken, (std::vector<Spoken>{{QStringLiteral("Welcome to the keep."), SpeakAtOnce},
                                                   {QString(), SpeakAtOnce}}));
    const std::vector<float> after = RenderMs(*AudioDevice(), 200);
    // Samples swing to both sides of zero, so the highest and the lowest must both be 0 for the
    // stretch to be silent.
    EXPECT_EQ(*std::max_element(after.begin(), after.end()), 0.0f);
    EXPECT_EQ(*std::min_element(after.begin(), after.end()), 0.0f);
}

}  // namespace
}  // namespace tk::testing
