/*
 * Checks the text, structure and collection commands of scripts at two levels. Rows of TextCases
 * call one command directly with prepared arguments and compare its value or error, while rows of
 * ScriptCases run whole script texts through the command library in a prepared world. The
 * remaining tests cover what a single row cannot show: references that must survive a call, names
 * added to the symbol table, waiting, and nested evaluation. Symbols, global variables, callbacks
 * and the call stack are shared global state, so several tests check or restore them after the
 * calls.
 */
#include "library_call_support.h"

#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/command_libraries.h"
#include "engine/script/executor.h"
#include "script/script_world.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk::testing {
namespace {

using namespace library_calls;

// L and T build bare values for the expected side of a row. The arguments are ScriptValue and come
// from the separate builders Long, Number and Text.
Variant L(int32_t value) { return Variant(value); }
Variant T(const char* value) { return Variant(value); }

struct TextCase {
    const char* command;
    std::vector<ScriptValue> arguments;
    // Either a value or an error, the latter given by number or by its full text. In these rows 5
    // stands for a count or position that is not allowed, 9 for a missing argument and 13 for a
    // text that is not a number.
    Outcome expected;
};

// Positions count from 1. Left, Right and Middle shorten a count that is too large, while the
// cutting commands raise when asked to remove more than there is: Cut takes 1 and 1 off "abcd" to
// leave "bc", but 3 and 3 raise. A reverse search needs the whole match to end at or before the
// start: in "abcabc" the second "BC" fills places 5 and 6, so start 6 finds 5 and start 5 finds 2.
// Replace goes left to right without overlap, so "aaa" becomes "ba".
const TextCase TextCases[] = {
    {"Text.Length", {Text("abcd")}, Gives(L(4))},
    {"Text.Length", {Number(1.5)}, Gives(L(3))},
    {"Text.Length", {Text("")}, Gives(L(0))},
    {"Text.Left", {Text("abcd"), Long(2)}, Gives(T("ab"))},
    {"Text.Left", {Text("abcd"), Long(9)}, Gives(T("abcd"))},
    {"Text.Left", {Text("abcd"), Long(-1)}, RaisesNumber(5)},
    {"Text.Left", {Text("abcd"), Text("x")}, RaisesNumber(13)},
    {"Text.Left", {Text("abcd")}, RaisesNumber(9)},
    {"Text.Right", {Text("abcd"), Long(1)}, Gives(T("d"))},
    {"Text.Right", {Text("abcd"), Long(9)}, Gives(T("abcd"))},
    {"Text.Right", {Text("abcd"), Long(-1)}, RaisesNumber(5)},
    {"Text.Middle", {Text("abcd"), Long(2), Long(2)}, Gives(T("bc"))},
    {"Text.Middle", {Text("abcd"), Long(3), Long(9)}, Gives(T("cd"))},
    {"Text.Middle", {Text("abcd"), Long(9), Long(1)}, Gives(T(""))},
    {"Text.Middle", {Text("abcd"), Long(0), Long(1)}, RaisesNumber(5)},
    {"Text.Middle", {Text("abcd"), Long(1), Long(-1)}, RaisesNumber(5)},
    {"Text.LeftCut", {Text("abcd"), Long(2)}, Gives(T("cd"))},
    {"Text.LeftCut", {Text("abcd"), Long(4)}, Gives(T(""))},
    {"Text.LeftCut", {Text("abcd"), Long(-1)}, RaisesNumber(5)},
    {"Text.RightCut", {Text("abcd"), Long(2)}, Gives(T("ab"))},
    {"Text.RightCut", {Text("abcd"), Long(4)}, Gives(T(""))},
    {"Text.RightCut", {Text("abcd"), Long(-1)}, Gives(T("abcd"))},
    {"Text.RightCut", {Text("abcd"), Long(5)}, RaisesNumber(5)},
    {"Text.Cut", {Text("abcd"), Long(1), Long(1)}, Gives(T("bc"))},
    {"Text.Cut", {Text("abcd"), Long(2), Long(2)}, Gives(T(""))},
    {"Text.Cut", {Text("abcd"), Long(3), Long(3)}, RaisesNumber(5)},
    {"Text.Cut", {Text("abcd"), Long(-1), Long(0)}, RaisesNumber(5)},
    {"Text.StartsWith", {Text("Hello"), Text("he")}, Gives(L(1))},
    {"Text.StartsWith", {Text("Hello"), Text("lo")}, Gives(L(0))},
    {"Text.StartsWith", {Text("Hello"), Text("")}, Gives(L(1))},
    {"Text.EndsWith", {Text("Hello"), Text("LO")}, Gives(L(1))},
    {"Text.EndsWith", {Text("Hello"), Text("he")}, Gives(L(0))},
    {"Text.Contains", {Text("Hello"), Text("ELL")}, Gives(L(1))},
    {"Text.Contains", {Text("Hello"), Text("x")}, Gives(L(0))},
    {"Text.Combine", {Text("a"), Long(1)}, Gives(T("a1"))},
    {"Text.Combine", {Long(2), Number(1.5)}, Gives(T("21.5"))},
    {"Text.Split", {Text("a,,b"), Text(",")}, Gives(List({T("a"), T(""), T("b")}))},
    {"Text.Split", {Text(""), Text(",")}, Gives(List({}))},
    {"Text.Split", {Text("a,b"), Text("")}, Gives(List({T("a,b")}))},
    // Separators are matched by character code.
    {"Text.Split", {Text("aXbxc"), Text("x")}, Gives(List({T("aXb"), T("c")}))},
    {"Text.CMoney", {Number(12.5)}, Gives(T("$12.50"))},
    {"Text.CMoney", {Text("3")}, Gives(T("$3.00"))},
    {"Text.CMoney", {Text("lots")}, RaisesNumber(13)},
    // Search: forward from a start, reverse ending at or before it.
    {"Text.Search", {Text("abcabc"), Text("B"), Long(1), Text("false")}, Gives(L(2))},
    {"Text.Search", {Text("abcabc"), Text("B"), Long(3), Text("false")}, Gives(L(5))},
    {"Text.Search", {Text("abcabc"), Text("B"), Long(-1), Text("true")}, Gives(L(5))},
    {"Text.Search", {Text("abcabc"), Text("B"), Long(4), Text("true")}, Gives(L(2))},
    {"Text.Search", {Text("abcabc"), Text("x"), Long(1), Text("false")}, Gives(L(0))},
    {"Text.Search", {Text("abcabc"), Text("x"), Long(-1), Text("true")}, Gives(L(0))},
    {"Text.Search", {Text("abcabc"), Text("BC"), Long(5), Text("true")}, Gives(L(2))},
    {"Text.Search", {Text("abcabc"), Text("BC"), Long(6), Text("true")}, Gives(L(5))},
    {"Text.Search", {Text("abcabc"), Text("bc"), Long(9), Text("true")}, Gives(L(5))},
    {"Text.Search", {Text("abcabc"), Text("abc"), Long(2), Text("true")}, Gives(L(0))},
    {"Text.Search", {Text("abcabc"), Text("b"), Long(7), Text("false")}, Gives(L(0))},
    {"Text.Search", {Text("abcabc"), Text("b"), Long(0), Text("false")}, RaisesNumber(5)},
    {"Text.Search", {Text("abcabc"), Text("b"), Long(0), Text("true")}, RaisesNumber(5)},
    {"Text.Search", {Text("abcabc"), Text("b"), Long(-2), Text("true")}, RaisesNumber(5)},
    {"Text.Search", {Text("abcabc"), Text("b"), Long(1), Text("perhaps")}, Raises("Boolean \"perhaps\" is invalid.")},
    {"Text.Replace", {Text("banana"), Text("A"), Text("-")}, Gives(T("b-n-n-"))},
    {"Text.Replace", {Text("banana"), Text(""), Text("x")}, Gives(T("banana"))},
    {"Text.Replace", {Text("aaa"), Text("aa"), Text("b")}, Gives(T("ba"))},
    // Comparisons: strict numbers by value, other texts trimmed and caseless.
    {"Structure.Equal", {Text("1.0"), Text("1")}, Gives(L(1))},
    {"Structure.Equal", {Text("1.0a"), Text("1.0A")}, Gives(L(1))},
    {"Structure.Equal", {Text(" ABC"), Text("abc")}, Gives(L(1))},
    {"Structure.Equal", {Text("10"), Number(10.0)}, Gives(L(1))},
    {"Structure.Equal", {Long(2), Number(2.5)}, Gives(L(0))},
    {"Structure.NotEqual", {Text("a"), Text("b")}, Gives(L(1))},
    {"Structure.NotEqual", {Text("A "), Text("a")}, Gives(L(0))},
    {"Structure.LessThan", {Long(2), Long(10)}, Gives(L(1))},
    {"Structure.LessThan", {Text("2"), Text("10x")}, Gives(L(0))},
    {"Structure.LessThan", {Text("10"), Text("9a")}, Gives(L(1))},
    {"Structure.LessThan", {Text("2"), Text("10")}, Gives(L(1))},
    {"Structure.GreaterThan", {Long(3), Long(2)}, Gives(L(1))},
    {"Structure.GreaterThan", {Long(2), Long(2)}, Gives(L(0))},
    {"Structure.GreaterEqual", {Text("5"), Long(5)}, Gives(L(1))},
    {"Structure.LessEqual", {Text("b"), Text("A")}, Gives(L(0))},
    {"Structure.LessEqual", {Text("a"), Text("A")}, Gives(L(1))},
    {"Structure.IIf", {Text("no"), Long(1), Long(2)}, Gives(L(2))},
    {"Structure.IIf", {Text("yes"), Long(1), Long(2)}, Gives(L(1))},
    {"Structure.IfSwitch", {Long(0), Text("a"), Text("b")}, Gives(T("b"))},
    {"Structure.IIf", {Text("maybe"), Long(1), Long(2)}, Raises("Boolean \"maybe\" is invalid.")},
    {"Structure.CallByName", {Text("Text.Length"), Text("abc")}, Gives(L(3))},
    {"Structure.CallByName", {Text("Structure.CallByName"), Text("Text.Left"), Text("abc"), Long(1)}, Gives(T("a"))},
    {"Structure.CallByName", {Text("Nothing.Here")},
     Raises("Identifier \"Nothing.Here\" is not a variable, switch, custom event or internal command.")},
    {"Structure.CallByName", {}, RaisesNumber(9)},
};

class TextCommandsTest : public LibraryTest {};

// The comparison rows depend on whether both sides are strict numbers. "2" is less than "10" by
// value, but "10x" is no number, so "2" and "10x" are compared as texts and "2" is the greater. In
// the same way "1.0" equals "1", while "1.0a" equals "1.0A" only because case is ignored.
TEST_F(TextCommandsTest, CommandsGiveTheirValueOrError) {
    for (const TextCase& row : TextCases) {
        // Many rows share a command, so the row number is needed to find a failure. It is the
        // distance of the element from the start of the array, which works only while the loop
        // variable is a reference.
        SCOPED_TRACE(std::string(row.command) + " row " + std::to_string(&row - TextCases));
        ExpectOutcome(row.command, row.arguments, row.expected);
    }
}

TEST_F(TextCommandsTest, SplitPiecesFormACollection) {
    const ScriptValue pieces = CallCommand("Text.Split", {Text("a,,b"), Text(",")});
    // The result of Split is passed on as a plain value, without a handle into Collections. Item
    // counts from 1, so item 2 is the empty text between the two commas.
    ExpectOutcome("Collection.Count", {Plain(pieces.Value)}, Gives(L(3)));
    ExpectOutcome("Collection.Item", {Plain(pieces.Value), Long(2)}, Gives(T("")));
}

TEST_F(TextCommandsTest, IIfReturnsTheChosenReferenceWhole) {
    // The two references differ in value and in container, so a result mixed from both would be
    // noticed.
    const ScriptValue first{ObjectType::Actor, Variant(int32_t(3)), 2};
    const ScriptValue second{ObjectType::Actor, Variant(int32_t(4)), 5};
    const ScriptValue chosen = CallCommand("Structure.IIf", {Text("yes"), first, second});
    EXPECT_EQ(chosen.ObjectType, ObjectType::Actor);
    EXPECT_EQ(Render(chosen.Value), "L3");
    // The container has to come through with the value; a command that returned the bare number 3
    // would pass the check above and fail here.
    EXPECT_EQ(chosen.Container, 2);
}

TEST_F(TextCommandsTest, CallByNameReadsAndAssignsAGlobalVariable) {
    // A variable is stored under the symbol of its name, so the name is interned here for the text
    // "Gold" to be matched with it.
    GlobalVariables.push_back({InternSymbol(u"Gold"), Variant(int32_t(5)), false});
    ExpectOutcome("Structure.CallByName", {Text("Gold")}, Gives(L(5)));
    // With isSet the same call becomes an assignment: the argument still names the target, and the
    // last value is what gets stored in it.
    CallCommand("Structure.CallByName", {Text("Gold")}, /*isSet=*/true, Variant(int32_t(7)));
    EXPECT_EQ(Render(GlobalVariables[0].Value), "L7");
}

// A script that builds names in a loop: each new name is added to the
// symbol table until it holds MaxSymbolsForInventedNames, then the call
// fails naming itself; known names go on working.
TEST_F(TextCommandsTest, CallByNameInventsNamesOnlyUpToACeiling) {
    // Interned before the count is taken below, so the name is already known when the table is
    // full and stays in it after the table is shrunk.
    const int32_t gold = InternSymbol(u"Gold");
    // The table is global, so the names added here would stay for later tests. A destructor does
    // the shrinking because the ASSERT further down can leave the test early.
    struct ShrinkBack {
        int32_t count = Symbols.Count();
        ~ShrinkBack() { Symbols.ShrinkForTests(count); }
    } shrink;
    ExpectOutcome("Structure.CallByName", {Text("Made.Up0")},
                  Raises("Identifier \"Made.Up0\" is not a variable, switch, custom event or internal command."));
    // The call failed, but its name was entered all the same, which is how a loop over invented
    // names would fill the table.
    EXPECT_EQ(Symbols.Count(), shrink.count + 1);
    // Stops at one name below the ceiling, leaving a single free place for Made.Up1.
    for (int32_t i = Symbols.Count(); i + 1 < MaxSymbolsForInventedNames; ++i)
        InternSymbol(QStringLiteral("Filler%1").arg(i));
    // The last free place, then none.
    ExpectOutcome("Structure.CallByName", {Text("Made.Up1")},
                  Raises("Identifier \"Made.Up1\" is not a variable, switch, custom event or internal command."));
    // Fatal on purpose: the refusal tested next can appear only when the table is exactly full.
    ASSERT_EQ(Symbols.Count(), MaxSymbolsForInventedNames);
    const std::string full = std::to_string(MaxSymbolsForInventedNames);
    // The joined text is a temporary, but it lives until the end of this whole statement, so the
    // pointer from c_str() is still valid while the call is compared.
    ExpectOutcome("Structure.CallByName", {Text("Made.Up2")},
                  Raises(("Structure.CallByName: \"Made.Up2\" names nothing, and no more new names can be made (" +
                          full + " are known).")
                             .c_str()));
    EXPECT_EQ(Symbols.Count(), MaxSymbolsForInventedNames);
    // A refused name must not be entered, so looking it up gives -1.
    EXPECT_EQ(Symbols.Find(u"Made.Up2"), -1);
    // Names the table holds, made up earlier or real, behave as before.
    ExpectOutcome("Structure.CallByName", {Text("Made.Up0")},
                  Raises("Identifier \"Made.Up0\" is not a variable, switch, custom event or internal command."));
    ExpectOutcome("Structure.CallByName", {Text("Text.Length"), Text("abc")}, Gives(L(3)));
    // The variable is added only now, under the symbol obtained at the start, and shows that a
    // full table does not hinder names it already holds.
    GlobalVariables.push_back({gold, Variant(int32_t(5)), false});
    ExpectOutcome("Structure.CallByName", {Text("Gold")}, Gives(L(5)));
}

// ---------------------------------------------------------------- scripts

// A command that waits 100 ms, as the message boxes and Pause do.
void TestWait(CommandCall& call) {
    // The Signal type marks the result as a request to the executor instead of a value for the
    // script. The third item of the list is the wait of 100 ms.
    call.Result.ObjectType = ObjectType::Signal;
    call.Result.Value = List({L(0), L(1), L(100), L(-1), L(0), L(-1), L(-1), L(-1), L(-1)});
    call.ResultReplaced = true;
}

// Whole scripts run while playing, through the real command table, in the
// script world (the global variable Gold, the collection Bag (1, 2, 3)).
class TextCommandScriptTest : public ScriptWorldTest {
protected:
    void SetUp() override {
        ScriptWorldTest::SetUp();
        // SetUp runs for every test, but a local static is initialised once per process, so the
        // command is registered a single time. The comma expression supplies the value that the
        // static needs.
        static const bool registered = (RegisterGlobalCommand("Test.Wait", TestWait), true);
        (void)registered;
        InitializeGlobalCommands();
        // The port is pointed at a member of the fixture, so the library lives as long as the test
        // whose scripts call it.
        InstallPort(&EnginePorts::library, &commands);
    }

    CommandLibrary commands;
};

struct ScriptCase {
    const char* text;  // "|" for a line break
    // Texts are rendered with their quotes, hence the escaped ones in the Join row. A script that
    // returns nothing gives "Empty".
    const char* result;  // rendered, or the first line of the error report
};

// Bag starts as 1, 2, 3, so after adding 4 its item 4 is 4, while inserting at 4 without that
// raises. Evaluate takes its lines as separate arguments or as one collection: setting Gold to 2
// and returning Gold * 10 gives 20. A Split result can be counted but not added to, as it is a
// system collection.
const ScriptCase ScriptCases[] = {
    {"Return(Text.Length(\"abcd\"))", "L4"},
    {"Return(Text.Search(\"abcabc\", \"B\", -1, \"true\"))", "L5"},
    {"Return(Structure.Equal(\"1.0\", \"1\"))", "L1"},
    {"Return(Structure.LessThan(\"2\", \"10x\"))", "L0"},
    {"Return(Collection.Count(Text.Split(\"a,,b\", \",\")))", "L3"},
    {"Collection.Add(Bag, 4)|Return(Collection.Item(Bag, 4))", "L4"},
    {"Return(Collection.Join(Collection.Merge(Bag, Collection.Make(7, 8)), \"-\"))", "\"1-2-3-7-8\""},
    {"Return(Collection.Item(Bag, 0))", "Error: Cannot access a collection using an index equal or lower than 0."},
    {"Return(Collection.Insert(Bag, 4, 9))", "Error: Index (4) too high for collection containing 3 value(s)."},
    {"Collection.Add(Text.Split(\"a\", \",\"), 1)",
     "Error: Cannot use this command with a system collection; use the equivalent event if there is one."},
    {"SET Structure.CallByName(\"Gold\") = 12|Return(Gold)", "L12"},
    // Evaluated lines run in order on the caller's frame and return its value.
    {"Return(Structure.Evaluate(\"SET Gold = 5\", \"Return(Gold + 1)\"))", "L6"},
    {"Collection.Clear(Bag)|Collection.Add(Bag, \"SET Gold = 2\")|Collection.Add(Bag, \"Return(Gold * 10)\")|"
     "Return(Structure.Evaluate(Bag))",
     "L20"},
    {"Return(Structure.Evaluate(\"SET Gold = 3\"))", "Empty"},
    // The evaluated text reaches only what scripts reach: no other names.
    {"Structure.Evaluate(\"Shell(1)\")",
     "Error: Identifier \"Shell\" is not a variable, switch, custom event or internal command."},
    {"Structure.Evaluate(\"Test.Wait()\")",
     "Error: A script run from text cannot wait: the text is discarded before the wait would end."},
};

TEST_F(TextCommandScriptTest, ScriptsComputeWithTheLibrary) {
    for (const ScriptCase& row : ScriptCases) {
        SCOPED_TRACE(row.text);
        // Rows assign Gold and clear or extend Bag, so the world is built anew for each one;
        // otherwise the outcome would depend on the order of the rows.
        BuildScriptWorld();
        hooks.errors.clear();
        const Variant result = RunSystemText(row.text);
        // A reported error takes precedence over the returned value.
        const std::string outcome = hooks.errors.empty() ? Render(result) : FirstErrorLine().toStdString();
        EXPECT_EQ(outcome, row.result);
        // Holds for failing rows too: the refused wait inside evaluated text must leave no
        // callback behind, and an error must not leave its frame on the stack.
        EXPECT_TRUE(CallBacks.empty());
        EXPECT_TRUE(CallStack.empty());
    }
}

TEST_F(TextCommandScriptTest, WaitRefusedInsideEvaluatedTextStillLetsTheCallerWait) {
    // The evaluated line finishes before the caller itself waits, so the wait is accepted. The run
    // then returns Null with one callback pending.
    EXPECT_EQ(Render(RunSystemText("Structure.Evaluate(\"SET Gold = 1\")|Test.Wait()|SET Gold = 2")), "Null");
    EXPECT_TRUE(hooks.errors.empty());
    EXPECT_EQ(CallBacks.size(), 1u);
    // Gold is 1 from the evaluated text; the assignment of 2 comes after the wait and has not run
    // yet.
    EXPECT_EQ(Render(GlobalVariables[0].Value), "L1");
}

// A script that evaluates its own text ends at the nesting bound with one
// report per level, and the next script runs as usual.
TEST_F(TextCommandScriptTest, TextThatEvaluatesItselfEndsAtTheNestingBound) {
    // Evaluated text runs on its caller's frame, so each level can see the local variable code and
    // evaluates the same text once more.
    const Variant result = RunSystemText("LOCAL code|SET code = \"Structure.Evaluate(code)\"|Structure.Evaluate(code)");
    EXPECT_EQ(result.type(), Variant::ErrorCode);
    // Fatal, because the checks below read the first and the last report.
    ASSERT_EQ(hooks.errors.size(), static_cast<size_t>(MaxScriptNesting));
    EXPECT_TRUE(FirstErrorLine().startsWith(QStringLiteral("Error: Scripts are nested too deeply")));
    // Reports run from the innermost level outwards, so the last belongs to the script itself,
    // whose third line is the Evaluate call after LOCAL and SET.
    EXPECT_TRUE(hooks.errors.back().endsWith(QStringLiteral("[3]: Structure.Evaluate(code)")));
    // Each level must give back its count while failing; a remainder here would make later scripts
    // reach the bound too early.
    EXPECT_EQ(ScriptNestingDepth(), 0);
    EXPECT_TRUE(CallStack.empty());

    hooks.errors.clear();
    EXPECT_EQ(Render(RunSystemText("Return(Structure.Evaluate(\"Return(7)\"))")), "L7");
    EXPECT_TRUE(hooks.errors.empty());
}

}  // namespace
}  // namespace tk::testing
