/*
 * Checks how script names are resolved and run, first by calling commands directly by name and
 * later by running short scripts compiled from text. The direct tests fill the fixture's
 * variables, switches, collections, tables, maps or custom events, call a name and compare the
 * returned value, object type or error text. A few commands registered here expose file-level
 * variables, so reading, converting and limiting can be seen in plain memory. The script tests
 * install a CommandLibrary as the engine's library port, so a compiled line travels through the
 * same dispatcher. Ports hold plain addresses, so an installed library must outlive its use.
 */
#include "script/command_test_support.h"

#include "engine/base/conversions.h"
#include "engine/model/interface_field.h"
#include "engine/base/random.h"
#include "engine/script/math_library.h"
#include "engine/script/script_library.h"
#include "script/script_world.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

using GlobalCommands = CommandTest;

Variant L(int32_t v) { return Variant(v); }
Variant T(const char* v) { return Variant(v); }
Variant List(std::vector<Variant> items) { return Variant(std::move(items)); }

// Variables are found by interned symbol, so the name is interned here just as the other named
// items in these tests are.
ScriptVariable Named(const char* name, Variant value) { return {InternSymbol(QString::fromUtf8(name)), value}; }

CommandOutcome Read(const char* name) { return CallCommand(QString::fromUtf8(name), std::vector<ScriptValue>{}); }
// The third argument marks the call as an assignment and the fourth carries the new value; the
// argument list stays empty, which matters because variables are skipped when arguments are
// present.
CommandOutcome Assign(const char* name, Variant value) {
    return CallCommand(QString::fromUtf8(name), std::vector<ScriptValue>{}, true, value);
}

TEST_F(GlobalCommands, UnknownNamesRaiseTheIdentifierError) {
    RunCases({
        {"Main.Nothing", {}, Expected::Raises(
             "Identifier \"Main.Nothing\" is not a variable, switch, custom event or internal command.")},
        {"nothingHere", {L(1)}, Expected::Raises(
             "Identifier \"nothingHere\" is not a variable, switch, custom event or internal command.")},
        // Old names are mapped to their current names, which no command handles here.
        {"Main.CursorX", {}, Expected::Raises(
             "Identifier \"Cursor.X\" is not a variable, switch, custom event or internal command.")},
    });
}

TEST_F(GlobalCommands, VariablesAreFoundLocalFirstThenStaticParameterGlobal) {
    // The frame has to exist before Frame() can be filled. Each scope below lacks one more name
    // than the scope searched after it: score is in all four, level in three, lives in two and
    // gold only among the globals, so each of the first four rows proves one step of the search
    // order.
    PushFrame(-1);
    GlobalVariables = {Named("score", L(1)), Named("level", L(2)), Named("lives", L(3)), Named("gold", L(4))};
    Frame().Parameters = {Named("score", L(10)), Named("level", L(20)), Named("lives", L(30))};
    Frame().StaticVariables = {Named("score", L(100)), Named("level", L(200))};
    Frame().LocalVariables = {Named("score", L(1000))};
    RunCases({
        {"score", {}, Expected::Is(L(1000))},
        {"level", {}, Expected::Is(L(200))},
        {"lives", {}, Expected::Is(L(30))},
        {"gold", {}, Expected::Is(L(4))},
        // With arguments the variables are skipped.
        {"score", {L(1)}, Expected::Raises(
             "Identifier \"score\" is not a variable, switch, custom event or internal command.")},
    });

    // Assignment follows the same search and stops at the first hit: the local score changes while
    // the global one stays 1. The old number is replaced by text without conversion, so a variable
    // takes on the type of what it is given.
    EXPECT_FALSE(Assign("score", T("new")).Raised);
    EXPECT_EQ(Frame().LocalVariables[0].Value, T("new"));
    EXPECT_EQ(GlobalVariables[0].Value, L(1));
    EXPECT_FALSE(Assign("gold", L(5)).Raised);
    EXPECT_EQ(GlobalVariables[3].Value, L(5));
}

TEST_F(GlobalCommands, NamesWithAPointAreNeverVariables) {
    // The variable exists under exactly this symbol, yet the lookup fails, so the point in the
    // name alone rules variables out.
    GlobalVariables = {Named("my.value", L(1))};
    EXPECT_TRUE(Matches(Read("my.value"), Expected::Raises(
        "Identifier \"my.value\" is not a variable, switch, custom event or internal command.")));
}

TEST_F(GlobalCommands, SwitchesReadOneOrZeroAndTakeBooleans) {
    // A true switch is stored as -1 but reads as 1, so stored and script values must not be mixed
    // up.
    Switches = {{InternSymbol(u"doorOpen"), -1}};
    EXPECT_TRUE(Matches(Read("doorOpen"), Expected::Is(L(1))));
    const struct {
        Variant value;
        int16_t stored;
    } assignments[] = {{T("no"), 0}, {T("yes"), -1}, {T("off"), 0}, {T("on"), -1}, {L(0), 0}, {L(7), -1},
                       {T("0"), 0},  {T("1"), -1}};
    // Whatever form the value has, the store ends up as 0 or -1: the number 7 becomes -1, and so
    // does the text "yes".
    for (const auto& row : assignments) {
        EXPECT_FALSE(Assign("doorOpen", row.value).Raised);
        EXPECT_EQ(Switches[0].Value, row.stored) << Describe(row.value);
    }
    EXPECT_TRUE(Matches(Read("doorOpen"), Expected::Is(L(1))));
    Switches[0].Value = 0;
    EXPECT_TRUE(Matches(Read("doorOpen"), Expected::Is(L(0))));
    EXPECT_TRUE(Matches(Assign("doorOpen", T("maybe")), Expected::Raises("Boolean \"maybe\" is invalid.")));
}

// Reading a collection or table gives a handle, not the contents: the object type says which list
// is meant and the value is the index in it, 0 for the first entry.
TEST_F(GlobalCommands, CollectionsAndTablesByName) {
    Collections.push_back({InternSymbol(u"bag"), {L(1)}});
    Tables.emplace_back().Symbol = InternSymbol(u"grid");
    const CommandOutcome bag = Read("bag");
    EXPECT_EQ(bag.Result.ObjectType, ObjectType::CollectionHandle);
    EXPECT_EQ(bag.Result.Value, L(0));
    const CommandOutcome grid = Read("grid");
    EXPECT_EQ(grid.Result.ObjectType, ObjectType::TableHandle);
    EXPECT_EQ(grid.Result.Value, L(0));

    // Assigning replaces the whole content. A typed integer array is unpacked into one Variant per
    // element, and an empty list still counts as a collection, so it clears the bag, while a
    // single number is refused.
    EXPECT_FALSE(Assign("bag", List({T("a"), L(2)})).Raised);
    EXPECT_EQ(Collections[0].Elements, (std::vector<Variant>{T("a"), L(2)}));
    EXPECT_FALSE(Assign("bag", Variant(std::vector<int32_t>{4, 5})).Raised);
    EXPECT_EQ(Collections[0].Elements, (std::vector<Variant>{L(4), L(5)}));
    EXPECT_FALSE(Assign("bag", List({})).Raised);
    EXPECT_TRUE(Collections[0].Elements.empty());
    EXPECT_TRUE(Matches(Assign("bag", L(3)),
                        Expected::Raises("Cannot set a collection to something that is not a collection.")));
    EXPECT_TRUE(Assign("grid", L(3)).Raised);
}

// Flow commands do not stop anything themselves. They return a Signal whose value is a list with
// the signal code first, and Return adds its argument as the second item for the caller to pick
// up.
TEST_F(GlobalCommands, FlowCommandsAnswerWithSignals) {
    const CommandOutcome exit = Read("Exit");
    EXPECT_EQ(exit.Result.ObjectType, ObjectType::Signal);
    EXPECT_EQ(exit.Result.Value, List({L(SignalExit)}));

    // Quit gives the same exit signal as Exit and also sets QuitRequest, so the two differ in that
    // flag and not in the result.
    const CommandOutcome quit = Read("Quit");
    EXPECT_TRUE(QuitRequest);
    EXPECT_EQ(quit.Result.Value, List({L(SignalExit)}));

    const CommandOutcome returned = CallCommand("Return", {T("done")});
    EXPECT_EQ(returned.Result.ObjectType, ObjectType::Signal);
    EXPECT_EQ(returned.Result.Value, List({L(SignalReturn), T("done")}));

    // A local variable named like a flow command does not hide it.
    PushFrame(-1);
    Frame().LocalVariables = {Named("Exit", L(5))};
    EXPECT_EQ(Read("Exit").Result.ObjectType, ObjectType::Signal);

    // Return reads its first argument without a default, so calling it with none raises the
    // subscript error.
    EXPECT_TRUE(Matches(Read("Return"), Expected::Raises(ErrorSubscriptOutOfRange)));
}

TEST_F(GlobalCommands, ReturnCopiesACollectionAndRefusesATable) {
    Collections.push_back({InternSymbol(u"bag"), {L(1), L(2)}});
    Tables.emplace_back().Symbol = InternSymbol(u"grid");
    const CommandOutcome returned =
        CallCommand("Return", std::vector<ScriptValue>{{ObjectType::CollectionHandle, L(0), 0}});
    // The collection grows after the call, yet the signal still holds 1 and 2: the handle was
    // resolved to a copy of the elements when Return ran.
    Collections[0].Elements.push_back(L(3));
    EXPECT_EQ(returned.Result.Value, List({L(SignalReturn), List({L(1), L(2)})}));

    EXPECT_TRUE(Matches(CallCommand("Return", std::vector<ScriptValue>{{ObjectType::TableHandle, L(0), 0}}),
                        Expected::Raises("You cannot return a table.")));
}

// Commands of a test library, registered by the test itself.
int32_t boundLong = 0;
float boundSingle = 0;
// Currency is kept as a whole number of ten-thousandths, so an amount of 1e6 is stored as 1e10.
int64_t boundMoney = 0;
// True is stored as 1 here, unlike a switch, which stores -1.
uint8_t boundFlag = 0;
int32_t timesRun = 0;

// The command neither reads nor writes the variable itself. It leaves a binding with a range, and
// the common code that runs afterwards does the read or the converted, limited write.
void BoundLongCommand(CommandCall& call) {
    ++timesRun;
    call.Binding = FieldBinding::Of(boundLong).Between(L(0), L(10));
}
void BoundSingleCommand(CommandCall& call) { call.Binding = FieldBinding::Of(boundSingle).Between(L(-1), L(1)); }
void BoundMoneyCommand(CommandCall& call) { call.Binding = FieldBinding::OfCurrency(boundMoney); }
void BoundFlagCommand(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(boundFlag); }
void ShadowingAbsCommand(CommandCall& call) { call.Value = T("shadowed"); }
void LateCommand(CommandCall& call) { call.Value = T("late"); }

TEST_F(GlobalCommands, BindingsAreReadAndWrittenByTheCommonTail) {
    RegisterGlobalCommand("Test.Long", &BoundLongCommand);
    RegisterGlobalCommand("Test.Single", &BoundSingleCommand);
    RegisterGlobalCommand("Test.Money", &BoundMoneyCommand);
    RegisterGlobalCommand("Test.Flag", &BoundFlagCommand);

    boundLong = 4;
    const CommandOutcome read = Read("Test.Long");
    EXPECT_EQ(read.Result.Value, L(4));
    // A plain value belongs to no map, which is shown by a container of -1.
    EXPECT_EQ(read.Result.Container, -1);
    // Values outside 0 to 10 are pulled to the nearest limit without an error, so 15 gives 10 and
    // -3 gives 0. Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Numeric
    // text is converted first.
    const struct {
        Variant value;
        int32_t stored;
    } longs[] = {{L(15), 10}, {L(-3), 0}, {Variant(2.5), 2}, {Variant(3.5), 4}, {T("7"), 7}};
    for (const auto& row : longs) {
        EXPECT_FALSE(Assign("Test.Long", row.value).Raised);
        EXPECT_EQ(boundLong, row.stored) << Describe(row.value);
    }
    EXPECT_TRUE(Matches(Assign("Test.Long", T("many")), Expected::Raises(ErrorTypeMismatch)));

    // The limit of 1 applies to the single as well, so 5.0 is stored as 1.0, and reading returns
    // it as a single.
    EXPECT_FALSE(Assign("Test.Single", Variant(5.0)).Raised);
    EXPECT_EQ(boundSingle, 1.0f);
    EXPECT_EQ(Read("Test.Single").Result.Value, Variant(1.0f));

    EXPECT_FALSE(Assign("Test.Money", Variant(1e6)).Raised);
    EXPECT_EQ(boundMoney, int64_t(1e10));
    EXPECT_EQ(Read("Test.Money").Result.Value, Variant::MakeCurrency(int64_t(1e10)));

    EXPECT_FALSE(Assign("Test.Flag", T("yes")).Raised);
    EXPECT_EQ(boundFlag, 1);
    EXPECT_EQ(Read("Test.Flag").Result.Value, Variant(uint8_t(1)));
    EXPECT_FALSE(Assign("Test.Flag", T("off")).Raised);
    EXPECT_EQ(boundFlag, 0);
    EXPECT_TRUE(Matches(Assign("Test.Flag", T("maybe")), Expected::Raises("Boolean \"maybe\" is invalid.")));
}

TEST_F(GlobalCommands, AssigningToACommandWithoutAValueDoesNothing) {
    RegisterGlobalCommand("Test.Long", &BoundLongCommand);
    timesRun = 0;
    SeedRandom(1);
    // The 3 is dropped without an error and the result stays an empty plain value, so a script
    // line that assigns to such a command simply carries on.
    const CommandOutcome outcome = Assign("Math.RandomUnit", L(3));
    EXPECT_FALSE(outcome.Raised);
    EXPECT_TRUE(outcome.Result.Value.isEmpty());
    EXPECT_EQ(outcome.Result.ObjectType, ObjectType::Value);
}

TEST_F(GlobalCommands, TheFirstRegistrationOfANameWinsAndLateOnesJoin) {
    // Math.Abs is already registered by the math library, so this second registration has no
    // effect and the call still gives 2 instead of "shadowed".
    RegisterGlobalCommand("Math.Abs", &ShadowingAbsCommand);
    EXPECT_TRUE(Matches(CallCommand("Math.Abs", {L(-2)}), Expected::Is(L(2))));
    // A new name can be called at once, without rebuilding the table.
    RegisterGlobalCommand("Test.Late", &LateCommand);
    EXPECT_TRUE(Matches(Read("Test.Late"), Expected::Is(T("late"))));
    // A rebuild keeps the commands of other layers.
    InitializeGlobalCommands();
    EXPECT_TRUE(Matches(Read("Test.Late"), Expected::Is(T("late"))));
    EXPECT_TRUE(Matches(CallCommand("Math.Abs", {L(-2)}), Expected::Is(L(2))));
}

TEST_F(GlobalCommands, OldNamesReachTheirCurrentCommands) {
    SeedRandom(5);
    // Seeding with the same number before both calls makes the generator repeat its draw, so equal
    // results show that the old name runs the same command with the same arguments.
    const Variant current = CallCommand("Math.Random", {L(1), L(100)}).Result.Value;
    SeedRandom(5);
    EXPECT_TRUE(Matches(CallCommand("Random", {L(1), L(100)}), Expected::Is(current)));
    // The distance runs from (0, 0, 0) to (3, 4, 12): 9 + 16 + 144 = 169, whose root is 13. For
    // two equal points the direction is a quarter turn instead of an error.
    RunCases({
        {"Geography.Distance", {L(0), L(0), L(0), L(3), L(4), L(12)}, Expected::Is(Variant(13.0))},
        {"Geography.Direction", {L(0), L(0), L(0), L(0)}, Expected::Is(Variant(HalfPi))},
    });
    // A variable of the old name still comes first.
    GlobalVariables = {Named("Random", L(8))};
    EXPECT_TRUE(Matches(Read("Random"), Expected::Is(L(8))));
}

TEST_F(GlobalCommands, MainNameIsTheFirstPartyMembersName) {
    const int32_t map = AddMap(QStringLiteral("town"));
    const int32_t hero = AddActor(map, QStringLiteral("Character Hero"));
    SetParty(0, map, {hero}, 0);
    EXPECT_TRUE(Matches(Read("Main.Name"), Expected::Is(T("Character Hero"))));
    // Writing goes through to the actor's own Name and turns the number 12 into text. With an
    // empty party, reading gives an empty value and no error.
    EXPECT_FALSE(Assign("Main.Name", L(12)).Raised);
    EXPECT_EQ(ActorOf(map, hero).Name, QStringLiteral("12"));
    Players[0].Party.clear();
    EXPECT_TRUE(Matches(Read("Main.Name"), Expected::Is(Variant())));
}

TEST_F(GlobalCommands, ReferenceConstructorsReplaceTheResult) {
    const int32_t map = AddMap(QStringLiteral("town"));
    const int32_t hero = AddActor(map, QStringLiteral("Character Hero"));
    const int32_t ui = AddMap(QStringLiteral("hud"), true);
    const int32_t view = AddField(ui, QStringLiteral("camera"));

    // The lookup ignores case and the leading space. The result is a reference: the value is the
    // actor's index and the container is its map, and both are needed to find the actor again.
    const CommandOutcome actor = CallCommand("Actor", {T(" character HERO")});
    EXPECT_EQ(actor.Result.ObjectType, ObjectType::Actor);
    EXPECT_EQ(actor.Result.Value, L(hero));
    EXPECT_EQ(actor.Result.Container, map);
    // Char accepts the short name and tags the result as Character instead of Actor. Field and
    // ViewField below differ in the same way for one field name.
    EXPECT_EQ(CallCommand("Char", {T("hero")}).Result.ObjectType, ObjectType::Character);

    const CommandOutcome field = CallCommand("ViewField", {T("camera")});
    EXPECT_EQ(field.Result.ObjectType, ObjectType::ViewField);
    EXPECT_EQ(field.Result.Value, L(view));
    EXPECT_EQ(field.Result.Container, ui);
    EXPECT_EQ(CallCommand("Field", {T("camera")}).Result.ObjectType, ObjectType::Field);

    EXPECT_TRUE(Matches(CallCommand("Actor", {T("nobody")}), Expected::Raises("Actor \"nobody\" is not valid.")));
    EXPECT_TRUE(Matches(Read("Actor"), Expected::Raises(ErrorSubscriptOutOfRange)));
}

TEST_F(GlobalCommands, CustomEventsWithTooFewArgumentsAreRefused) {
    CustomEvent event;
    event.Name = QStringLiteral("Heal");
    event.DisplayName = QStringLiteral("Heal the party");
    // Scripts find the event by this symbol, while the error text uses DisplayName, so the two can
    // differ freely.
    event.Symbol = InternSymbol(u"Custom.Heal");
    event.Script.Parameters = {Named("amount", {}), Named("who", {})};
    CustomEvents.push_back(event);
    EXPECT_TRUE(Matches(CallCommand("Custom.Heal", {L(5)}),
                        Expected::Raises("Not enough parameters for custom event \"Heal the party\".")));
    // The count is checked before any argument is stored. One argument for two parameters leaves
    // even the first parameter empty.
    EXPECT_TRUE(CustomEvents[0].Script.Parameters[0].Value.isEmpty());
}

// Records the property calls the screen names are forwarded to.
class RecordingLibrary : public CommandLibrary {
public:
    void AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                              int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue) override {
        // The object is copied into the record, so it can be checked after the call, when the
        // caller's own object may be gone. The fixed answer shows that the result is passed back
        // to the script.
        calls.push_back({SymbolName(symbol), object, lastArgument, isSet, newValue});
        result.Value = T("answered");
        (void)arguments;
    }
    struct Call {
        QString property;
        ScriptValue object;
        int32_t lastArgument;
        bool isSet;
        Variant newValue;
    };
    std::vector<Call> calls;
};

TEST_F(GlobalCommands, ScreenNamesReachTheFirstVisibleCameraView) {
    RecordingLibrary library;
    InstallPort(&EnginePorts::library, &library);
    // With no visible camera view to forward to, the call raises an error and does not reach the
    // library.
    EXPECT_TRUE(Matches(CallCommand("Screen.Shake", {L(3)}), Expected::Raises("Ambiguous camera view.")));

    // This map has a camera view but is not marked as shown, so the search must pass over it.
    const int32_t hidden = AddMap(QStringLiteral("hidden"), true);
    Maps[hidden].Fields.push_back({});
    Maps[hidden].Fields.back().Kind = uint8_t(FieldKind::CameraView);
    const int32_t shown = AddMap(QStringLiteral("shown"), true);
    Maps[shown].Shown = 1;
    AddField(shown, QStringLiteral("text"));
    // Field 0 is the text field, so the three camera views get indexes 1 to 3. The first is marked
    // NoDraw and the second NonExistent, which leaves index 3 as the expected target.
    for (int i = 0; i < 3; ++i) {
        Maps[shown].Fields.push_back({});
        Maps[shown].Fields.back().Kind = uint8_t(FieldKind::CameraView);
    }
    Maps[shown].Fields[1].NoDraw = 1;
    Maps[shown].Fields[2].NonExistent = 1;

    const CommandOutcome outcome = CallCommand("Screen.Shake", {L(3)});
    // The port is cleared before the checks because ASSERT_EQ can leave the test early, and the
    // port would then keep the address of a destroyed local.
    InstallPort(&EnginePorts::library, nullptr);
    EXPECT_TRUE(Matches(outcome, Expected::Is(T("answered"))));
    ASSERT_EQ(library.calls.size(), 1u);
    // The forwarded property is the part of the name after "Screen.", and the last argument index
    // of 0 stands for the single argument passed.
    EXPECT_EQ(library.calls[0].property, QStringLiteral("Shake"));
    EXPECT_EQ(library.calls[0].object.ObjectType, ObjectType::ViewField);
    EXPECT_EQ(library.calls[0].object.Value, L(3));
    EXPECT_EQ(library.calls[0].object.Container, shown);
    EXPECT_EQ(library.calls[0].lastArgument, 0);
}

TEST_F(GlobalCommands, TheCommandLibraryDispatchesAndRefusesObjects) {
    CommandLibrary library;
    InstallPort(&EnginePorts::library, &library);
    ScriptValue object, result;
    std::vector<ScriptValue> arguments = Plain(std::vector<Variant>{L(-3)});
    // This calls the dispatcher directly with a symbol instead of a name; the 0 is the index of
    // the last argument. The base library handles global commands but throws for object
    // properties.
    Library().AccessGlobalCommand(BuiltInSymbols.MathAbs, object, arguments, 0, result, false, {}, false);
    EXPECT_EQ(result.Value, L(3));
    EXPECT_THROW(Library().AccessObjectProperty(BuiltInSymbols.X, object, arguments, 0, result, false, {}),
                 tk::Error);
    InstallPort(&EnginePorts::library, nullptr);
}

// Scripts compiled from text and run as a system script with the dispatcher
// installed as the library.
class ScriptEvaluation : public ScriptWorldTest {
protected:
    // The world and the command table are set up before the dispatcher is installed, so a script
    // cannot reach the library before its commands exist.
    void SetUp() override {
        ScriptWorldTest::SetUp();
        InitializeGlobalCommands();
        InstallPort(&EnginePorts::library, &commands);
    }

    // The script's value, or the first line of the error it reported.
    std::string Evaluate(const char* text) {
        // Errors pile up in the hooks, so they are cleared first; otherwise the result could be
        // the error of an earlier script.
        hooks.errors.clear();
        const Variant value = RunSystemText(text);
        if (!hooks.errors.empty()) return FirstErrorLine().toStdString();
        return Describe(value);
    }

    // The port keeps this object's address while scripts run, so it is a member of the fixture and
    // not a local of SetUp.
    CommandLibrary commands;
};

TEST_F(ScriptEvaluation, OneLineScriptsGiveTheCommandsValues) {
    AddCustomEvent({"Twice", "Twice the amount", "Return(amount * 2)", {{"amount", "NUMBER"}}});
    AddCustomEvent({"Quiet", "Quiet", "Exit|Return(1)"});
    SeedRandom(11);
    // A bar separates script lines. Modulus keeps the sign of -7 and gives -1, while DecModulus
    // gives 2 because -7 + 9 = 2. RGB limits 300 to 255 and -5 to 0 and adds full alpha, hence
    // FFFF0080. RandomWeights counts from 1, and only the second weight is above zero, so 2 is
    // certain.
    const struct {
        const char* text;
        Variant value;
    } rows[] = {
        {"Return(Math.Modulus(-7, 3))", L(-1)},
        {"Return(Math.DecModulus(-7, 3))", Variant(2.0)},
        {"Return(Color.RGB(300, -5, 128))", L(int32_t(0xFFFF0080))},
        {"Return(Color.Saturation(Color.RGB(1, 0, 0)))", L(255)},
        {"Return(Math.RandomWeights(0, 5, 0))", L(2)},
        {"Return(Math.Abs(\"-2.5\") + 1)", Variant(3.5)},
        {"Return(Custom.Twice(21))", L(42)},
        // A custom event whose value is thrown away need not return one.
        {"Custom.Quiet|Return(2)", L(2)},
        {"SET Math.RandomUnit = 5|Return(1)", L(1)},
        {"Exit|Return(1)", Variant()},
        {"Return(Random(4, 4))", Variant(4.0)},
    };
    // An error could still leave a matching value, such as an empty one, so the error list is
    // checked besides the value.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        hooks.errors.clear();
        const Variant value = RunSystemText(row.text);
        EXPECT_TRUE(hooks.errors.empty()) << FirstErrorLine().toStdString();
        EXPECT_EQ(value, row.value) << Describe(value);
    }
}

TEST_F(ScriptEvaluation, ErrorsReachTheReport) {
    AddCustomEvent({"Twice", "Twice the amount", "Return(amount * 2)", {{"amount", "NUMBER"}}});
    // Exit runs before Return(1), so this event ends without a value. That is an error when the
    // value is used, as in Return(Custom.Quiet()).
    AddCustomEvent({"Quiet", "Quiet", "Exit|Return(1)"});
    const struct {
        const char* text;
        const char* message;
    } rows[] = {
        {"Main.Nothing", "Identifier \"Main.Nothing\" is not a variable, switch, custom event or internal command."},
        {"Return(Custom.Twice())", "Not enough parameters for custom event \"Twice the amount\"."},
        {"Return(Grid)", "You cannot return a table."},
        {"Return(Custom.Quiet())", "Custom event expected to return something, and it didn't."},
        {"Return(Math.Add(1))", "Subscript out of range"},
        {"Return(Math.Sqr(\"12abc\"))", "Type mismatch"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The expected text may sit anywhere in the reported line. The message after << is
        // evaluated only on failure, so the script runs a second time just in that case.
        EXPECT_NE(Evaluate(row.text).find(row.message), std::string::npos) << Evaluate(row.text);
    }
}

TEST_F(ScriptEvaluation, ReturningACollectionReturnsACopy) {
    const Variant value = RunSystemText("Return(Bag)");
    // Bag is the first collection and holds 1, 2 and 3 before this test body runs. Clearing it
    // after the script has ended must not change the value already returned.
    Collections[0].Elements.clear();
    EXPECT_EQ(value, List({L(1), L(2), L(3)}));
}

}  // namespace
}  // namespace tk::testing
