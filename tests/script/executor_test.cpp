/*
 * Runs small scripts through the executor and checks what they return, log, report and leave
 * waiting. Script text is written with | between its lines, compiled into the small world of
 * ScriptWorldTest and started as a system script, a zone trigger or directly through
 * RunEventScript. Outcomes are read from the returned Variant, from library.log and from
 * hooks.errors. A script that waits moves its frames from CallStack into CallBacks, and Resume
 * carries it on from there. All of this is shared state, so tests that loop over cases clear the
 * logs or rebuild the world between them.
 */
#include "engine/script/executor.h"

#include "engine/base/clock.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/language/expression_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "script/script_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace tk::testing {
namespace {

using ExecutorTest = ScriptWorldTest;

// ---------------------------------------------------------------- operators

struct OperatorCase {
    const char* expression;
    Variant::Type type;  // of the result; Empty when an error is expected
    const char* text;    // the result's text, or the error's description
};

// For + and the comparisons, two operands that both read as numbers are treated as numbers, even
// when they are texts: "10" < "9" is false. One operand that does not makes it a text operation,
// so "10" < "9x" is true and "a" + 1 gives a1. A number taken from a text yields a Double. Long
// results stay Long until they leave the 32-bit range, as 2147483647 + 1 does, and then become
// Double instead of failing.
const OperatorCase operatorCases[] = {
    {"\"1\" + \"2\"", Variant::Double, "3"},
    {"\"a\" + 1", Variant::String, "a1"},
    {"1 + \" 2 \"", Variant::Double, "3"},
    {"\"a\" * 2", Variant::Empty, "Mathematical operator does not work with these parameters: \"a\" and/or \"2\"."},
    {"\"x\" - \"y\"", Variant::Empty, "Mathematical operator does not work with these parameters: \"x\" and/or \"y\"."},
    {"\"x\" And 1", Variant::Empty, "Mathematical operator does not work with these parameters: \"x\" and/or \"1\"."},
    {"1 = \"1\"", Variant::Long, "1"},
    {"\"ABC\" = \"abc\"", Variant::Long, "1"},
    {"\"b\" > \"A\"", Variant::Long, "1"},
    {"\"10\" < \"9\"", Variant::Long, "0"},
    {"\"10\" < \"9x\"", Variant::Long, "1"},
    {"2 <> 2", Variant::Long, "0"},
    {"2 <= 2", Variant::Long, "1"},
    {"3 >= 4", Variant::Long, "0"},
    {"Not \"0\"", Variant::Long, "1"},
    {"Not 5", Variant::Long, "0"},
    {"Not \"x\"", Variant::Empty, "Negation operator does not work with this parameter: \"x\"."},
    {"\"a\" & 1", Variant::String, "a1"},
    {"1 & 2", Variant::String, "12"},
    {"7 \\ 2", Variant::Long, "3"},
    {"-7 Mod 3", Variant::Long, "-1"},
    {"5 / 2", Variant::Double, "2.5"},
    {"2 ^ 3", Variant::Double, "8"},
    {"1 / 0", Variant::Empty, "Division by zero"},
    {"2147483647 + 1", Variant::Double, "2147483648"},
    {"-2147483647 - 2", Variant::Double, "-2147483649"},
    {"65536 * 65536", Variant::Double, "4294967296"},
    {"3 And 0", Variant::Long, "0"},
    {"3 Or 0", Variant::Long, "1"},
    {"1 Xor 1", Variant::Long, "0"},
    {"1 Eqv 0", Variant::Long, "0"},
    {"0 Imp 0", Variant::Long, "1"},
    {"-\"5\"", Variant::Double, "-5"},
    {"-2 * 3", Variant::Long, "-6"},
    {"1.5 + 1", Variant::Double, "2.5"},
    {"7 \\ -2", Variant::Long, "-3"},
    {"7 Mod -3", Variant::Long, "1"},
    {"7 Mod 0", Variant::Empty, "Division by zero"},
    {"-2147483647 - 1", Variant::Long, "-2147483648"},
    {"(-2147483647 - 1) \\ -1", Variant::Double, "2147483648"},
    {"0 - (-2147483647 - 1)", Variant::Double, "2147483648"},
    {"2 > 1 And 3 > 4", Variant::Long, "0"},
    {"Not 0 Or 0", Variant::Long, "1"},
    {"Lamp Xor 1", Variant::Long, "1"},
    {"Gold + 1", Variant::Long, "1"},
    {"Score + 1", Variant::Long, "1"},
};

// Each case both as an argument and assigned to a variable, which takes the
// short way for whole numbers.
TEST_F(ExecutorTest, OperatorsPickNumberOrTextMode) {
    for (const OperatorCase& c : operatorCases)
    for (const char* form : {"Return(%1)", "LOCAL n|SET n = %1|Return(n)"}) {
        SCOPED_TRACE(c.expression);
        SCOPED_TRACE(form);
        hooks.errors.clear();
        // The case's expression is put in place of %1, once inside Return and once in an
        // assignment to a local that is then returned.
        const QString text = QString::fromUtf8(form).arg(QString::fromUtf8(c.expression));
        const Variant result = RunSystemText(text.toUtf8().constData());
        if (c.type == Variant::Empty) {
            // An error ends the script with an ErrorCode value, and its description stands in the
            // first line of the first report. The lines after it depend on the form, so they are
            // not compared.
            EXPECT_EQ(result.type(), Variant::ErrorCode);
            EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: ") + QString::fromUtf8(c.text));
            continue;
        }
        EXPECT_TRUE(hooks.errors.empty()) << hooks.errors.front().toStdString();
        EXPECT_EQ(result.type(), c.type);
        EXPECT_EQ(ValueText(result), QString::fromUtf8(c.text));
    }
}

// Statements made by hand for what the compiler never makes.
ScriptToken Token(TokenKind kind, Variant value = Variant()) { return {kind, std::move(value)}; }
ScriptToken Long(int32_t value) { return Token(TokenKind::Literal, Variant(value)); }

struct HandMadeCase {
    const char* name;
    std::vector<ScriptToken> tokens;
    const char* error;  // nullptr: runs without one
};

TEST_F(ExecutorTest, MalformedTokenSequencesRaiseTheStackErrors) {
    // One value left over is tolerated and two are not: {1, 2} ends quietly, {1, 2, 3} raises the
    // GET error. The same limit shows up as the SET error when a second value lies below the one
    // to assign. The other rows take operands, a variable or call arguments that are not there, or
    // name an operator that does not exist.
    const HandMadeCase cases[] = {
        {"TwoValuesLeft", {Long(1), Long(2)}, nullptr},
        {"ThreeValuesLeft",
         {Long(1), Long(2), Long(3)},
         "Short GET stack error. Please report this problem, including the script itself."},
        {"SetAfterTwoValues",
         {Long(1), Long(2), Token(TokenKind::SetMarker), Token(TokenKind::GlobalVariable, Variant(int32_t(0)))},
         "Short SET stack error. Please report this problem, including the script itself."},
        {"UnknownOperator",
         {Long(1), Token(TokenKind::Operator, Variant(uint8_t('?'))), Long(2), Token(TokenKind::ApplyOperator)},
         "Operator error. Please report this problem, including the script itself."},
        {"OperatorWithoutOperands",
         {Token(TokenKind::ApplyOperator)},
         "Short GET stack error. Please report this problem, including the script itself."},
        {"VariableOutsideItsList", {Token(TokenKind::GlobalVariable, Variant(int32_t(4)))}, "Subscript out of range"},
        {"CallWithoutArguments",
         {Long(1), Token(TokenKind::CallWithArguments, Variant(InternSymbol(u"Log")))},
         "Short GET stack error. Please report this problem, including the script itself."},
    };
    for (const HandMadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.errors.clear();
        EventScript& script = GlobalScripts[5];
        script = EventScript{};
        // Set by hand, since these statements do not come from CompileScript.
        script.IsCompiled = true;
        script.Statements.Edit().push_back({StatementKind::Expression, c.tokens, 0, 0});
        // For a system script the owner number picks the entry in GlobalScripts, so the 5 here is
        // the script filled above; the script number stays 0 and there is no map.
        RunEventScript(ScriptOwnerKind::System, 5, 0, -1, -1, NoRelated, true, true);
        if (c.error == nullptr) {
            EXPECT_TRUE(hooks.errors.empty());
        } else {
            EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: ") + QString::fromUtf8(c.error));
        }
    }
}

// ---------------------------------------------------------------- statements

TEST_F(ExecutorTest, BranchesFollowTheirConditions) {
    struct Case {
        const char* text;
        std::vector<QString> log;
    };
    // A number other than 0 is true, 2.5 included, and so is the text "yes". Once a branch has
    // run, the later ones are passed over even if their conditions hold, as in the third row. Gold
    // and Score count as false until something is assigned, so the row that leaves Gold at 3 has
    // to stay behind the one that expects it to be false.
    const Case cases[] = {
        {"IF 0|Log(1)|ELSEIF 0|Log(2)|ELSE|Log(3)|ENDIF|Log(4)", {"3", "4"}},
        {"IF 0|Log(1)|ELSEIF \"yes\"|Log(2)|ELSE|Log(3)|ENDIF|Log(4)", {"2", "4"}},
        {"IF 1|Log(1)|ELSEIF 1|Log(2)|ELSE|Log(3)|ENDIF|Log(4)", {"1", "4"}},
        {"IF Gold|Log(1)|ENDIF|Log(2)", {"2"}},
        {"IF Score|Log(1)|ELSE|Log(2)|ENDIF", {"2"}},
        {"IF 1|IF 0|Log(1)|ELSE|Log(2)|ENDIF|ELSE|Log(3)|ENDIF", {"2"}},
        {"IF 2.5|Log(1)|ENDIF", {"1"}},
        {"SET Gold = 0|:top|SET Gold = Gold + 1|IF Gold < 3|GOTO top|ENDIF|Log(Gold)", {"3"}},
        {"Log(1)|Exit|Log(2)", {"1"}},
        {"Log(1)|Return(5)|Log(2)", {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        library.log.clear();
        RunSystemText(c.text);
        EXPECT_TRUE(hooks.errors.empty());
        EXPECT_EQ(library.log, c.log);
    }
}

// A loop's statements keep their short forms; a value that leaves the whole
// numbers (an overflow, a text) takes the general way from then on.
TEST_F(ExecutorTest, LoopsKeepTheRulesWhenAValueLeavesTheWholeNumbers) {
    struct Case {
        const char* text;
        Variant::Type type;
        const char* result;
    };
    // In the first row n passes 2147483645, becomes a Double at 2147483650 and stops at
    // 2147483660. In the second, n is 2 when k reaches 3, turns into "x" and then grows to x1, x11
    // and x111. Dividing the smallest Long by -2 fits, but by -1 it gives 2147483648 and must turn
    // into a Double, while Mod by -1 gives 0. The ELSEIF row adds 1, 10, twice 100 and twice 1000,
    // which makes 2211.
    const Case cases[] = {
        {"LOCAL n|SET n = 2147483640|:top|SET n = n + 5|IF n < 2147483660|GOTO top|ENDIF|Return(n)", Variant::Double,
         "2147483660"},
        {"LOCAL n|LOCAL k|:top|SET k = k + 1|IF k = 3|SET n = \"x\"|ENDIF|SET n = n + 1|IF k < 5|GOTO top|ENDIF|"
         "Return(n)",
         Variant::String, "x111"},
        {"LOCAL n|:top|SET n = n + 1|IF Not n >= 4|GOTO top|ENDIF|Return(n * -1 Mod 3)", Variant::Long, "-1"},
        {"LOCAL d|LOCAL k|SET d = -3|:top|SET d = d + 1|SET k = (-2147483647 - 1) \\ d|IF d < -1|GOTO top|ENDIF|"
         "Return(k)",
         Variant::Double, "2147483648"},
        {"LOCAL d|LOCAL k|SET d = -3|SET k = 5|:top|SET d = d + 1|SET k = (-2147483647 - 1) Mod d|IF d < -1|"
         "GOTO top|ENDIF|Return(k)",
         Variant::Long, "0"},
        {"LOCAL n|SET n = 3|:top|SET n = n * n|IF n < 100000000|GOTO top|ENDIF|Return(n > 2147483647)", Variant::Long,
         "1"},
        {"LOCAL n|LOCAL a|:top|SET n = n + 1|IF n = 1|SET a = a + 1|ELSEIF n = 2|SET a = a + 10|ELSEIF n < 5|"
         "SET a = a + 100|ELSE|SET a = a + 1000|ENDIF|IF n < 6|GOTO top|ENDIF|Return(a)",
         Variant::Long, "2211"},
        {":top|SET Score = Score + 1|IF Score < 4|GOTO top|ENDIF|Return(Score)", Variant::Long, "4"},
        {"LOCAL n|LOCAL a|:top|SET n = n + 1|SET a = ((a * 7 - n) \\ 3) Mod 1000 - 500|IF n < 600|GOTO top|ENDIF|"
         "Return(a)",
         Variant::Long, "-1219"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Variant result = RunSystemText(c.text);
        EXPECT_TRUE(hooks.errors.empty());
        // Checked besides the text, because a whole number prints alike as Long and as Double; the
        // type shows whether the value left the Long range.
        EXPECT_EQ(result.type(), c.type);
        EXPECT_EQ(ValueText(result), QString::fromUtf8(c.result));
    }
}

TEST_F(ExecutorTest, ConditionMustBeAPlainValue) {
    // Actor(0) yields a reference to an object. A condition does not fall back on the number
    // inside it, although an assignment to a variable does.
    RunSystemText("IF Actor(0)|Log(1)|ENDIF");
    EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: Invalid use of IF keyword."));
    hooks.errors.clear();
    RunSystemText("IF \"maybe\"|Log(1)|ENDIF");
    EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: Boolean \"maybe\" is invalid."));
    EXPECT_TRUE(library.log.empty());
}

TEST_F(ExecutorTest, ErrorInAnElseIfConditionNamesItsLine) {
    RunSystemText("IF 0|Log(1)|ELSEIF Fail(\"bad\")|Log(2)|ENDIF");
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_EQ(hooks.errors[0],
              QStringLiteral("Error: bad\r\n  in System Script Trigger: 5\r\n  [3]: ELSEIF Fail(\"bad\")"));
}

TEST_F(ExecutorTest, FalseIfWithoutSuccessorContinuesAfterStatementZero) {
    EventScript& script = GlobalScripts[5];
    script = CompileScript("Log(1)");
    // The -1 says that a false condition has no statement to jump to. The run then goes on with
    // the statement behind index 0, which is Log(1) after the insertion.
    ScriptStatement condition{StatementKind::If, {Long(0)}, -1, 0};
    std::vector<ScriptStatement>& statements = script.Statements.Edit();
    statements.insert(statements.begin(), condition);
    RunEventScript(ScriptOwnerKind::System, 5, 0, -1, -1, NoRelated, true, true);
    EXPECT_EQ(library.log, std::vector<QString>{"1"});
}

TEST_F(ExecutorTest, VariablesSwitchesCollectionsAndTables) {
    RunSystemText(
        "LOCAL n|SET n = Actor(1)|Log(n)|SET Lamp = \"on\"|Log(Lamp)|SET Lamp = 0|Log(Lamp)|SET Box = Bag|"
        "SET Bag = Box|Log(Collection.Count)");
    // The last line names nothing the library knows: everything before it ran.
    EXPECT_EQ(library.log, (std::vector<QString>{"1", "1", "0"}));
    EXPECT_EQ(FirstErrorLine(),
              QStringLiteral("Error: Identifier \"Collection.Count\" is not a variable, switch, custom event or "
                             "internal command."));
    // A switch holds 0 or 1: the text "on" was logged as 1 above, and the last assignment turned
    // it off again.
    EXPECT_EQ(Switches[0].Value, 0);
    // Copying Bag to Box and back must leave both with the same three elements.
    EXPECT_EQ(Collections[1].Elements, Collections[0].Elements);
    EXPECT_EQ(Collections[1].Elements.size(), 3u);

    hooks.errors.clear();
    RunSystemText("SET Box = 5");
    EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: Cannot use this command with something that is not a collection."));
    hooks.errors.clear();
    RunSystemText("SET Grid = 5");
    EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: Cannot assign a value to a whole table."));
}

TEST_F(ExecutorTest, AssignmentsReachPropertiesAndGlobalsWithTheValueAsEntryZero) {
    RunSystemText("SET Actor(1).Health = 40|SET Score = Actor(1)|Log(Actor(1).Health + 2)");
    EXPECT_TRUE(hooks.errors.empty());
    ASSERT_EQ(library.assignments.size(), 2u);
    EXPECT_EQ(library.assignments[0].objectType, ObjectType::Actor);
    EXPECT_EQ(library.assignments[0].value, Variant(int32_t(40)));
    // An object reference as the value is the value, not the object.
    EXPECT_EQ(library.assignments[1].objectType, ObjectType::Value);
    EXPECT_EQ(library.assignments[1].value, Variant(int32_t(1)));
    // 42 is 40 + 2: the read of Health gives back what the first statement assigned.
    EXPECT_EQ(library.log, std::vector<QString>{"42"});
}

TEST_F(ExecutorTest, LerpMakesTheNextVariableAssignmentATimedChange) {
    RunSystemText("LERP 500|SET Gold = 10|Log(Gold)");
    EXPECT_TRUE(hooks.errors.empty());
    // The variable keeps its old value, because the assignment after LERP only enters a change and
    // no step has run yet.
    EXPECT_EQ(library.log, std::vector<QString>{"0"});
    ASSERT_EQ(Lerps.size(), 1u);
    EXPECT_EQ(Lerps[0].Duration, 500);
    EXPECT_EQ(Lerps[0].ToValue, Variant(int32_t(10)));
    EXPECT_EQ(PendingLerpDuration, 0);
    // The duration was used up by the first assignment, so this one works at once and removes the
    // change that is still under way.
    RunSystemText("SET Gold = 3");
    EXPECT_TRUE(Lerps.empty());
    EXPECT_EQ(GlobalVariables[0].Value, Variant(int32_t(3)));
}

// ---------------------------------------------------------------- reports

TEST_F(ExecutorTest, NestedFailureReportsEachLevel) {
    AddCustomEvent({"Inner", "Inner Event", "Log(1)|Fail(\"boom\")"});
    // The spaces around the second line are there on purpose: the report must quote the line
    // without them.
    AddCustomEvent({"Middle", "Middle Event", "LOCAL x|  SET x = Custom.Inner + 1  "});
    AddZoneTrigger(TownMap, "Log(0)|Custom.Middle");
    const Variant result = RunZone(0);
    EXPECT_EQ(result.type(), Variant::ErrorCode);
    EXPECT_EQ(result.asErrorCode(), -2);
    // The failing level reports first, with "Error:" and "in". Each caller then adds its own
    // report with "from" and the line of its call, out to the zone trigger.
    ASSERT_EQ(hooks.errors.size(), 3u);
    EXPECT_EQ(hooks.errors[0], QStringLiteral("Error: boom\r\n  in Custom Event: \"Inner Event\"\r\n  [2]: Fail(\"boom\")"));
    EXPECT_EQ(hooks.errors[1],
              QStringLiteral("  from Custom Event: \"Middle Event\"\r\n  [2]: SET x = Custom.Inner + 1"));
    EXPECT_EQ(hooks.errors[2], QStringLiteral("  from Map: \"Town\" Zone: \"Town Gate\" Trigger: Trigger.Zone.Enter"
                                              "\r\n  [2]: Custom.Middle"));
    EXPECT_TRUE(CallStack.empty());
}

TEST_F(ExecutorTest, ReportsNameWhereEachKindOfScriptBelongs) {
    struct Case {
        const char* name;
        ScriptOwnerKind kind;
        // Where RunEventScript finds the script. For a system script the owner is the slot, and
        // for a map script the owner is the slot within that map, with script left at 0; for the
        // other kinds the owner is the object and script the slot on it.
        int32_t owner, script, map;
        const char* location;
    };
    AddZoneTrigger(ForestMap, "Fail(\"x\")");
    AddActorTrigger(ForestMap, "Fail(\"x\")", {QString(), QStringLiteral("north"), QStringLiteral("3")});
    AddCustomEvent({"Broken", "Broken Event", "Fail(\"x\")"});
    // A map index that belongs to an interface changes the first word of the location. The actor's
    // trigger has three parameters, the first one empty, and the brackets list only the filled
    // ones: (north, 3).
    const Case cases[] = {
        {"System", ScriptOwnerKind::System, 3, 0, -1, "System Script Trigger: 3"},
        {"Map", ScriptOwnerKind::Map, 2, 0, ForestMap, "Map: \"Forest\" Trigger: 2"},
        {"Interface", ScriptOwnerKind::Map, 1, 0, HudInterface, "Interface: \"Hud\" Trigger: 1"},
        {"Zone", ScriptOwnerKind::Zone, 0, 0, ForestMap, "Map: \"Forest\" Zone: \"Forest Gate\" Trigger: Trigger.Zone.Enter"},
        {"Actor", ScriptOwnerKind::Actor, 0, 0, ForestMap,
         "Map: \"Forest\" Actor: \"Forest Guard\" Trigger: Trigger.Zone.Enter (north, 3)"},
        {"Door", ScriptOwnerKind::Door, 0, 4, ForestMap, "Map: \"Forest\" Door: \"Forest Door\" Trigger: 4"},
        {"Spawn", ScriptOwnerKind::Spawn, 0, 2, TownMap, "Map: \"Town\" Spawn: \"Town Spawn\" Trigger: 2"},
        {"Field", ScriptOwnerKind::Field, 1, 2, HudInterface, "Interface: \"Hud\" Field: \"Gate Label\" Trigger: 2"},
        {"Item", ScriptOwnerKind::Item, 0, 1, -1, "Item: \"Red Potion\" Trigger: 1"},
        {"Input", ScriptOwnerKind::Input, 0, 1, -1, "Input: \"Keyboard\" Trigger: 1"},
        {"CustomEvent", ScriptOwnerKind::CustomEvent, 0, 0, -1, "Custom Event: \"Broken Event\""},
    };
    // Each slot the table names gets the same failing script, so the reports can differ only in
    // their location. Zone, actor and custom event were given theirs above.
    GlobalScripts[3] = CompileScript("Fail(\"x\")");
    Maps[ForestMap].Scripts[2] = CompileScript("Fail(\"x\")");
    Maps[HudInterface].Scripts[1] = CompileScript("Fail(\"x\")");
    Maps[ForestMap].Doors[0].Scripts[4] = CompileScript("Fail(\"x\")");
    Maps[TownMap].SpawnPoints[0].Scripts[2] = CompileScript("Fail(\"x\")");
    Maps[HudInterface].Fields[1].Scripts[2] = CompileScript("Fail(\"x\")");
    Items[0].EventScripts[1] = CompileScript("Fail(\"x\")");
    InputSets[0].Triggers[1].Script = CompileScript("Fail(\"x\")");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.errors.clear();
        RunEventScript(c.kind, c.owner, c.script, -1, c.map, NoRelated, true, true);
        ASSERT_EQ(hooks.errors.size(), 1u);
        EXPECT_EQ(hooks.errors[0], QStringLiteral("Error: x\r\n  in ") + QString::fromUtf8(c.location) +
                                       QStringLiteral("\r\n  [1]: Fail(\"x\")"));
    }
}

TEST_F(ExecutorTest, ConditionPrefixErrorIsLineZeroWithoutSource) {
    AddZoneTrigger(TownMap, "Log(1)", "IF Fail(\"cond\")", "ENDIF");
    RunZone(0);
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_EQ(hooks.errors[0],
              QStringLiteral("Error: cond\r\n  in Map: \"Town\" Zone: \"Town Gate\" Trigger: Trigger.Zone.Enter\r\n  [0]: "));
    EXPECT_TRUE(library.log.empty());
}

TEST_F(ExecutorTest, RetrieveScriptsOfFieldsCanBeSilenced) {
    for (int32_t slot : {2, 3}) Maps[HudInterface].Fields[0].Scripts[static_cast<size_t>(slot)] = CompileScript("Fail(\"x\")");
    GameSettings.LegacySuppressRetrieveErrors = -1;
    for (int32_t slot : {2, 3}) {
        // Both slots fail and both return an error code. The setting suppresses only the report
        // for slot 3; slot 2 still writes one.
        const Variant result = RunEventScript(ScriptOwnerKind::Field, 0, slot, -1, HudInterface, NoRelated, true, true);
        EXPECT_EQ(result.type(), Variant::ErrorCode);
    }
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_TRUE(hooks.errors[0].endsWith(QStringLiteral("Trigger: 2\r\n  [1]: Fail(\"x\")")));
}

TEST_F(ExecutorTest, StatementSourceLineQuotesTheTrimmedLine) {
    // The prefix becomes statement 0 and the suffix statement 4, around the three lines of the
    // text. Both give an empty source line, and so does index 9, which lies beyond the list.
    EventScript script = CompileScript("Log(1)|\t  Log(2)  \t|Log(3)", "IF 1", "ENDIF");
    ASSERT_EQ(script.Statements.size(), 5u);
    EXPECT_EQ(StatementSourceLine(script, 0), QString());
    EXPECT_EQ(StatementSourceLine(script, 2), QStringLiteral("Log(2)"));
    EXPECT_EQ(StatementSourceLine(script, 3), QStringLiteral("Log(3)"));
    EXPECT_EQ(StatementSourceLine(script, 4), QString());
    EXPECT_EQ(StatementSourceLine(script, 9), QString());
}

// ---------------------------------------------------------------- custom events

TEST_F(ExecutorTest, CustomEventResultsAreCheckedWhenTheCallerUsesThem) {
    AddCustomEvent({"Nothing", "Nothing Back", "Log(\"ran\")"});
    AddCustomEvent({"Three", "Three Ways", "Return(Gold)", {}, 3});
    // The second argument decides whether the result is checked. With 2, or the text "2", it must
    // lie between 1 and 2; with 1, a result of 3 passes.
    AddCustomEvent({"Gated", "Gated Event", "Return(Gold)", {{"Way", "ENUM:X"}, {"Ways", "gates:2;2;25"}}});
    struct Case {
        const char* text;
        int32_t gold;
        const char* error;
    };
    // A result is checked where the caller uses it. As a statement of its own Custom.Three may
    // return 4, but inside Log the same 4 is an error. 0 lies outside the range as well, and a
    // call with too few arguments is refused.
    const Case cases[] = {
        {"Custom.Nothing", 0, nullptr},
        {"Log(Custom.Nothing)", 0, "Custom event expected to return something, and it didn't."},
        {"Log(Custom.Three)", 2, nullptr},
        {"Log(Custom.Three)", 4, "Custom event expected to return a value between 1 and 3, and it didn't."},
        {"Log(Custom.Three)", 0, "Custom event expected to return a value between 1 and 3, and it didn't."},
        {"Custom.Three", 4, nullptr},
        {"Log(Custom.Gated(1, 2))", 2, nullptr},
        {"Log(Custom.Gated(1, \"2\"))", 3, "Custom event expected to return a value between 1 and 2, and it didn't."},
        {"Log(Custom.Gated(1, 1))", 3, nullptr},
        {"Log(Custom.Gated(1))", 1, "Not enough parameters for custom event \"Gated Event\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        hooks.errors.clear();
        // The events return Gold, so this number is the result the caller has to judge.
        GlobalVariables[0].Value = Variant(c.gold);
        RunSystemText(c.text);
        if (c.error == nullptr) {
            EXPECT_TRUE(hooks.errors.empty()) << hooks.errors.front().toStdString();
        } else {
            EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: ") + QString::fromUtf8(c.error));
        }
    }
}

// ---------------------------------------------------------------- waiting

TEST_F(ExecutorTest, WaitLeavesACallBackFilledFromTheSignal) {
    // The arguments fill the call back in order: mode, time, actor, flags, map, display field, pan
    // field and control state. Whatever follows, here 7 and 8, becomes the list of controls.
    AddZoneTrigger(TownMap, "Log(1)|WaitSignal(1, 250, 3, 16, 1, 4, 5, 2, 7, 8)|Log(2)");
    const Variant result = RunEventScript(ScriptOwnerKind::Zone, 0, 0, -1, TownMap, {1, -1, 2, -1, -1}, true, true);
    EXPECT_TRUE(IsWaitMarker(result));
    EXPECT_EQ(library.log, std::vector<QString>{"1"});
    ASSERT_EQ(CallBacks.size(), 1u);
    const CallBack& waiting = CallBacks[0];
    EXPECT_EQ(waiting.CallBackMode, 1);
    EXPECT_EQ(waiting.WaitTime, 250);
    EXPECT_EQ(waiting.WaitActor, 3);
    EXPECT_EQ(waiting.WaitFlags, 16);
    EXPECT_EQ(waiting.WaitMap, 1);
    EXPECT_EQ(waiting.WaitDisplayField, 4);
    EXPECT_EQ(waiting.WaitPanField, 5);
    EXPECT_EQ(waiting.ControlState, 2);
    EXPECT_EQ(waiting.WaitControls, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(waiting.IsPausedCopy, 0);
    EXPECT_EQ(waiting.ResumeNow, 0);
    ASSERT_EQ(waiting.SavedFrames.size(), 1u);
    const CallFrame& saved = waiting.SavedFrames[0];
    EXPECT_EQ(saved.OwnerKind, static_cast<int32_t>(ScriptOwnerKind::Zone));
    EXPECT_EQ(saved.MapIndex, TownMap);
    EXPECT_EQ(saved.Related, (RelatedValues{1, -1, 2, -1, -1}));
    // The saved position is the waiting statement itself, WaitSignal at index 1, with nothing left
    // on the evaluation stack.
    EXPECT_EQ(saved.StatementIndex, 1);
    EXPECT_EQ(saved.TokenIndex, 0);
    EXPECT_EQ(saved.StackTop, -1);
    // The frames now live in the call back. The stack is already unwound, so other scripts can run
    // while this one waits.
    EXPECT_TRUE(CallStack.empty());

    AddZoneTrigger(TownMap, "Pause(30)");
    RunZone(1);
    ASSERT_EQ(CallBacks.size(), 2u);
    // Pause fills in the time and leaves the controls empty and the control state at 0.
    EXPECT_EQ(CallBacks[1].WaitTime, 30);
    EXPECT_TRUE(CallBacks[1].WaitControls.empty());
    EXPECT_EQ(CallBacks[1].ControlState, 0);
}

TEST_F(ExecutorTest, WaitInsideACustomEventResumesThroughBothLevels) {
    AddCustomEvent({"Ask", "Ask Twice", "STATIC asked|SET asked = asked + 1|Log(\"ask\")|Pause(100)|Log(\"answer\")|"
                                        "Return(asked * 10)"});
    // The wait happens in the middle of an expression. The 5 already taken from n has to survive
    // until the event answers 10, so that Log shows 5 + 10 + 1 = 16.
    AddZoneTrigger(TownMap, "LOCAL n|SET n = 5|SET n = n + Custom.Ask + 1|Log(n)");
    EXPECT_TRUE(IsWaitMarker(RunZone(0)));
    ASSERT_EQ(CallBacks.size(), 1u);
    const std::vector<CallFrame>& saved = CallBacks[0].SavedFrames;
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].OwnerKind, static_cast<int32_t>(ScriptOwnerKind::Zone));
    // A LOCAL or STATIC line produces no statement. The second SET therefore has index 1 here, and
    // Pause has index 2 in the event.
    EXPECT_EQ(saved[0].StatementIndex, 1);
    EXPECT_EQ(saved[0].TokenIndex, 2);  // local op:+ [id:Custom.Ask] ...
    EXPECT_EQ(saved[0].StackTop, 2);
    EXPECT_TRUE(saved[0].IsRoot);
    EXPECT_EQ(saved[1].OwnerKind, static_cast<int32_t>(ScriptOwnerKind::CustomEvent));
    EXPECT_EQ(saved[1].StatementIndex, 2);
    EXPECT_FALSE(saved[1].IsRoot);
    // The trigger still counts as running while it waits; the mark goes when the resumed run has
    // ended.
    EXPECT_EQ(Maps[TownMap].Zones[0].Triggers[0].Script.IsRunning, 1);

    library.log.clear();
    const Variant result = Resume(0);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(hooks.errors.empty()) << hooks.errors.front().toStdString();
    EXPECT_EQ(library.log, (std::vector<QString>{"answer", "16"}));
    // Still 1, because the resume continues behind Pause and does not repeat the statements before
    // it. A second pass over them would have made it 2 and the answer 20.
    EXPECT_EQ(CustomEvents[0].Script.StaticVariables[0].Value, Variant(int32_t(1)));
    EXPECT_EQ(Maps[TownMap].Zones[0].Triggers[0].Script.IsRunning, 0);
    EXPECT_TRUE(CallStack.empty());
    EXPECT_EQ(ResumeDepth, -1);
    EXPECT_TRUE(CallBacks.empty());
}

// The saved levels are counted from the frame the resume begins on, so a
// resume started with frames already on the stack rebuilds the same levels.
TEST_F(ExecutorTest, ResumeStartedAboveOtherFramesRebuildsItsLevels) {
    AddCustomEvent({"Ask", "Ask", "Pause(100)|Return(7)"});
    AddZoneTrigger(TownMap, "Log(1 + Custom.Ask)");
    RunZone(0);
    ASSERT_EQ(CallBacks.size(), 1u);
    CallStack.emplace_back();  // a running script that resumes the waiting one
    CallStack.back().IsRoot = true;
    Resume(0);
    EXPECT_TRUE(hooks.errors.empty()) << hooks.errors.front().toStdString();
    EXPECT_EQ(library.log, std::vector<QString>{"8"});
    // The frame put there by hand is left alone, and the two rebuilt levels above it are gone.
    EXPECT_EQ(CallStack.size(), 1u);
    EXPECT_EQ(ResumeDepth, -1);
}

TEST_F(ExecutorTest, WaitSavesFramesFromTheNearestRootFrameUp) {
    AddZoneTrigger(TownMap, "Log(\"inner\")|Pause(10)|Log(\"inner done\")");
    // RunZone starts the first trigger as a root of its own. Its wait holds up that trigger only,
    // so the event and the outer trigger carry on and finish.
    AddCustomEvent({"Start", "Start Zone", "RunZone(0, 0)|Log(\"event done\")|Return(1)"});
    AddZoneTrigger(TownMap, "Log(Custom.Start)");
    RunZone(1);
    EXPECT_EQ(library.log, (std::vector<QString>{"inner", "event done", "1"}));
    ASSERT_EQ(CallBacks.size(), 1u);
    // Saving the frames below the root as well would run the event and the outer trigger a second
    // time on resume.
    ASSERT_EQ(CallBacks[0].SavedFrames.size(), 1u);
    EXPECT_EQ(CallBacks[0].SavedFrames[0].ScriptIndex, 0);
    library.log.clear();
    Resume(0);
    EXPECT_EQ(library.log, std::vector<QString>{"inner done"});
}

// ---------------------------------------------------------------- the loop guard

// Hooks with a windowed display that answer the slow-script question from a list.
class GuardHooks : public RecordingReports {
public:
    // Keeps each question as caption|text and hands out the prepared answers from the front. Once
    // they run out it answers Ignore, which aborts the script, so a test with too few answers
    // still ends.
    SlowScriptAnswer AskSlowScript(const QString& text, const QString& caption) override {
        questions.push_back(caption + u'|' + text);
        SlowScriptAnswer answer = answers.empty() ? SlowScriptAnswer::Ignore : answers.front();
        if (!answers.empty()) answers.pop_front();
        return answer;
    }
    bool IsDisplayWindowed() override { return windowed; }

    std::deque<SlowScriptAnswer> answers;
    std::vector<QString> questions;
    bool windowed = true;
};

TEST_F(ExecutorTest, GuardAbortsTheScriptAtTheStatementAfterTheLimit) {
    RunSystemText("Tick(2000)|Log(1)|Tick(1001)|Log(2)|Log(3)");
    EXPECT_EQ(library.log, std::vector<QString>{"1"});
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_EQ(hooks.errors[0],
              QStringLiteral("Error: Script aborted due to infinite loop.\r\n  in System Script Trigger: 5\r\n  [3]: Tick(1001)"));
    // The flag must be down again once the script has ended, or it would also stop the next one.
    EXPECT_FALSE(GuardTripped);
}

TEST_F(ExecutorTest, GuardAbortsEveryLevelOfANestedScript) {
    AddCustomEvent({"Spin", "Spin", ":top|Tick(1000)|GOTO top"});
    // Log("after") shows whether the abort reaches the caller. If only the event were stopped, the
    // trigger would go on with its next statement.
    AddZoneTrigger(TownMap, "Custom.Spin|Log(\"after\")");
    RunZone(0);
    EXPECT_TRUE(library.log.empty());
    ASSERT_EQ(hooks.errors.size(), 2u);
    EXPECT_TRUE(hooks.errors[0].startsWith(QStringLiteral("Error: Script aborted due to infinite loop.\r\n  in Custom Event: \"Spin\"")));
    EXPECT_TRUE(hooks.errors[1].startsWith(QStringLiteral("  from Map: \"Town\"")));
}

TEST_F(ExecutorTest, GuardQuestionInTheWindowedEditorAndTestPlay) {
    struct Case {
        const char* name;
        HostProgram host;
        bool windowed;
        std::deque<SlowScriptAnswer> answers;
        size_t questions;
        std::vector<QString> log;
        bool quit;
    };
    using Answer = SlowScriptAnswer;
    // The question is asked only in a window and not by the player; in the other cases the script
    // is aborted at once. Abort also requests the end of the program, Ignore just ends the script.
    // Retry starts the count afresh, so the second Tick(3001) brings a second question.
    const Case cases[] = {
        {"PlayerNeverAsks", HostProgram::Player, true, {}, 0, {"1"}, false},
        {"FullScreenDoesNotAsk", HostProgram::TestPlay, false, {}, 0, {"1"}, false},
        {"AbortQuits", HostProgram::Editor, true, {Answer::Abort}, 1, {"1"}, true},
        {"IgnoreAborts", HostProgram::TestPlay, true, {Answer::Ignore}, 1, {"1"}, false},
        {"RetryGoesOnAndCountsAgain", HostProgram::TestPlay, true, {Answer::Retry, Answer::Ignore}, 2, {"1", "2"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardHooks guard;
        guard.windowed = c.windowed;
        guard.answers = c.answers;
        guard.Install();
        CurrentHost = c.host;
        QuitRequest = false;
        library.log.clear();
        // Starts the count at the present tick, so the time the previous case let pass is not
        // charged to this one.
        GuardStartTick = TickCount();
        RunSystemText("Log(1)|Tick(3001)|Log(2)|Tick(3001)|Log(3)");
        EXPECT_EQ(guard.questions.size(), c.questions);
        for (const QString& question : guard.questions)
            EXPECT_EQ(question, QStringLiteral("Slow Script|A script seems to be running in an infinite loop. Would "
                                               "you like to continue?"));
        EXPECT_EQ(library.log, c.log);
        EXPECT_EQ(QuitRequest, c.quit);
        // Each case ends with the script aborted and reported once, also after Retry, whose second
        // question is answered with Ignore.
        EXPECT_EQ(guard.errors.size(), 1u);
        // The guard object ends with this turn of the loop, so the fixture's hooks have to be back
        // in place before that.
        hooks.Install();
    }
}

TEST_F(ExecutorTest, NoGuardAfterAQuitRequest) {
    GuardHooks guard;
    guard.Install();
    CurrentHost = HostProgram::Editor;
    RunSystemText("Quit");
    // Each Tick alone is beyond what the guard allows. With the end of the program already
    // requested, the script runs through with neither a question nor an error.
    RunSystemText("Log(1)|Tick(5000)|Log(2)|Tick(5000)|Log(3)");
    EXPECT_TRUE(guard.questions.empty());
    EXPECT_TRUE(guard.errors.empty());
    EXPECT_EQ(library.log, (std::vector<QString>{"1", "2", "3"}));
    hooks.Install();
}

// ---------------------------------------------------------------- text run on the frame

TEST_F(ExecutorTest, TextRunOnTheFrameKeepsTheCallingStatement) {
    // RunText uses ~ between lines, since | already separates those of the trigger. The text logs
    // 5 and returns 2, so n becomes 1 + 2 * 10 = 21.
    AddZoneTrigger(TownMap, "LOCAL n|SET n = 1 + RunText(\"Log(5)~IF 1~Return(2)~ENDIF\") * 10|Log(n)|Probe");
    library.onProbe = [] {
        // The text ran on the trigger's own frame. Afterwards the frame must hold the trigger's
        // position again, Probe at index 2, and not one from the text.
        EXPECT_EQ(TopFrame().StatementIndex, 2);
        EXPECT_EQ(TopFrame().StackTop, 0);
    };
    RunZone(0);
    EXPECT_TRUE(hooks.errors.empty()) << hooks.errors.front().toStdString();
    EXPECT_EQ(library.log, (std::vector<QString>{"5", "21"}));
}

TEST_F(ExecutorTest, TextRunErrorsAreReportedAtTheCallersFrame) {
    AddZoneTrigger(TownMap, "Log(1 + RunText(\"Log(2)~Fail(12)\"))");
    RunZone(0);
    // One frame, two reports: the first names the trigger but counts and quotes the lines of the
    // text, the second quotes the line of the trigger that ran it.
    ASSERT_EQ(hooks.errors.size(), 2u);
    EXPECT_EQ(hooks.errors[0], QStringLiteral("Error: 12\r\n  in Map: \"Town\" Zone: \"Town Gate\" Trigger: "
                                              "Trigger.Zone.Enter\r\n  [2]: Fail(12)"));
    EXPECT_TRUE(hooks.errors[1].startsWith(QStringLiteral("  from Map: \"Town\"")));
    EXPECT_TRUE(hooks.errors[1].endsWith(QStringLiteral("[1]: Log(1 + RunText(\"Log(2)~Fail(12)\"))")));

    hooks.errors.clear();
    // This text does not compile, so nothing of it runs and there is a single report, against two
    // for a text that fails while running.
    AddZoneTrigger(TownMap, "RunText(\"IF\")|Log(9)");
    RunZone(1);
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_TRUE(hooks.errors[0].contains(QStringLiteral("IF without")));
    // The 2 comes from the first trigger's text, as the log was not cleared. Log(9) did not run.
    EXPECT_EQ(library.log, std::vector<QString>{"2"});
}

TEST_F(ExecutorTest, WaitInTextRunIsRefusedUnlessAllowed) {
    AddCustomEvent({"Hold", "Hold On", "Pause(10)|Return(1)"});
    AddZoneTrigger(TownMap, "Log(RunText(\"Pause(10)\"))|Log(RunText(\"Log(Custom.Hold)\"))|Log(\"end\")");
    RunZone(0);
    EXPECT_TRUE(CallBacks.empty());
    // The refusal is an ordinary script error, reported in the text and again from the trigger.
    // The trigger ends at that point, so "end" is not logged and no call back is left behind.
    ASSERT_EQ(hooks.errors.size(), 2u);
    EXPECT_EQ(FirstErrorLine(), QStringLiteral(
        "Error: A script run from text cannot wait: the text is discarded before the wait would end."));
    EXPECT_TRUE(library.log.empty());
}

TEST_F(ExecutorTest, AllowedWaitInTextRunResumesAfterTheCallingStatement) {
    library.allowTextWait = true;
    AddCustomEvent({"Hold", "Hold On", "Pause(10)|Log(\"held\")|Return(4)"});
    AddZoneTrigger(TownMap, "Log(1 + RunText(\"Log(Custom.Hold * 100)\"))|Log(\"end\")");
    EXPECT_TRUE(IsWaitMarker(RunZone(0)));
    ASSERT_EQ(CallBacks.size(), 1u);
    const std::vector<CallFrame>& saved = CallBacks[0].SavedFrames;
    // One frame for the trigger and one for the event. The text between them has none of its own,
    // as it ran on the trigger's frame.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].StatementIndex, 0);
    EXPECT_EQ(saved[0].TokenIndex, 5);  // args L1 op:+ args "..." [call:RunText]
    Resume(0);
    EXPECT_TRUE(hooks.errors.empty()) << hooks.errors.front().toStdString();
    // The rest of the text is gone; the call's answer is the event's.
    EXPECT_EQ(library.log, (std::vector<QString>{"held", "5", "end"}));
}

// ---------------------------------------------------------------- nesting

const QString NestingError = QStringLiteral("Error: Scripts are nested too deeply: more than %1 scripts, custom "
                                            "events or evaluated texts run inside one another (does a script run "
                                            "itself without end?).")
                                 .arg(MaxScriptNesting);

// The root (a zone trigger, one level) and the levels under it: custom
// events calling themselves, texts running themselves, or both by turns.
TEST_F(ExecutorTest, ScriptsNestUpToTheBoundAndTheNextLevelIsAScriptError) {
    struct Case {
        const char* name;
        QString root;
        int32_t depth;  // levels the root asks for, itself counted
    };
    const int32_t n = MaxScriptNesting;
    // Gold counts the texts still to run.
    const QString textRoot = QStringLiteral("SET Gold = %1|RunText(Code)");
    // The root is one level, so Dive(n - 1) reaches exactly n. A Bounce and its text make two
    // levels, except the last Bounce, which runs no text: with n / 2 of them that is 1 + n / 2 +
    // (n / 2 - 1) = n. This sum holds for an even MaxScriptNesting.
    const Case cases[] = {
        {"events at the bound", QStringLiteral("Custom.Dive(%1)").arg(n - 1), n},
        {"events one past", QStringLiteral("Custom.Dive(%1)").arg(n), n + 1},
        {"texts at the bound", textRoot.arg(n - 1), n},
        {"texts one past", textRoot.arg(n), n + 1},
        // Each Bounce below the last runs one text, which runs the next Bounce.
        {"both at the bound", QStringLiteral("Custom.Bounce(%1)").arg(n / 2), n},
        {"both one past", QStringLiteral("RunText(\"Custom.Bounce(%1)\")").arg(n / 2), n + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The variable and events added below would pile up from case to case without a fresh
        // world.
        BuildScriptWorld();
        hooks.errors.clear();
        library.log.clear();
        // The text is kept in a global variable because it has to run itself. Each run takes 1
        // from Gold and starts the next one while Gold is above 0.
        GlobalVariables.push_back({InternSymbol(u"Code"),
                                   Variant(QStringLiteral("Probe~SET Gold = Gold - 1~IF Gold > 0~RunText(Code)~ENDIF")),
                                   false});
        AddCustomEvent({"Dive", "Dive", "Probe|IF n > 1|Custom.Dive(n - 1)|ENDIF|Return(n)", {{"n", ""}}});
        AddCustomEvent({"Bounce", "Bounce",
                        "Probe|IF n > 1|RunText(\"Probe~Custom.Bounce(\" & (n - 1) & \")\")|ENDIF",
                        {{"n", ""}}});
        int32_t deepest = 0;
        library.onProbe = [&deepest] { deepest = std::max(deepest, ScriptNestingDepth()); };
        AddZoneTrigger(TownMap, (c.root + QStringLiteral("|Log(\"after\")")).toUtf8().constData());
        const Variant result = RunZone(0);
        EXPECT_EQ(ScriptNestingDepth(), 0);
        EXPECT_TRUE(CallStack.empty());
        // A level beyond the bound must be refused before its first statement, so Probe does not
        // see a depth greater than n.
        EXPECT_EQ(deepest, std::min(c.depth, n));
        if (c.depth <= n) {
            EXPECT_TRUE(hooks.errors.empty()) << hooks.errors.front().toStdString();
            EXPECT_EQ(library.log, std::vector<QString>{"after"});
            continue;
        }
        // Reported at the deepest level that ran, then once from each level
        // out to the root, which ends there.
        EXPECT_EQ(result.type(), Variant::ErrorCode);
        // One report for each of the n levels that ran; the refused level has none of its own.
        ASSERT_EQ(hooks.errors.size(), static_cast<size_t>(n));
        EXPECT_EQ(FirstErrorLine(), NestingError);
        EXPECT_TRUE(hooks.errors.back().startsWith(QStringLiteral("  from Map: \"Town\" Zone: \"Town Gate\"")));
        EXPECT_TRUE(library.log.empty());
    }

    // The game goes on: the next script runs as usual, at the first level.
    hooks.errors.clear();
    int32_t depth = -1;
    // The probe of the last case refers to a variable that ended with the loop, so it has to be
    // replaced before a script runs Probe again.
    library.onProbe = [&depth] { depth = ScriptNestingDepth(); };
    // Dive is still there from the last case. Probe runs first in the system script at level 1 and
    // then in the event at level 2, and the later value is the one kept.
    const Variant next = RunSystemText("Probe|Return(Custom.Dive(1) + 1)");
    EXPECT_EQ(next.type(), Variant::Long);
    EXPECT_EQ(ValueText(next), QStringLiteral("2"));
    EXPECT_TRUE(hooks.errors.empty()) << hooks.errors.front().toStdString();
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(ScriptNestingDepth(), 0);
}

// Every way out of a run gives its level back: a raise after counting (an
// owner outside its list, a text that does not compile) or before it (not
// playing).
TEST_F(ExecutorTest, NestingLevelIsGivenBackWhenARunRaises) {
    int32_t depth = -1;
    library.onProbe = [&depth] { depth = ScriptNestingDepth(); };
    // There is no zone 7. That is a mistake of the calling code, not of a script, so it comes out
    // as an Error exception instead of a report.
    EXPECT_THROW(RunEventScript(ScriptOwnerKind::Zone, 7, 0, -1, TownMap, NoRelated, true, true), Error);
    EXPECT_EQ(ScriptNestingDepth(), 0);
    AddZoneTrigger(TownMap, "RunText(\"IF\")|Log(9)");
    RunZone(0);
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_TRUE(hooks.errors[0].contains(QStringLiteral("IF without")));
    EXPECT_EQ(ScriptNestingDepth(), 0);
    PlayingFlag = false;
    EXPECT_THROW(RunSystemText("Probe"), Error);
    EXPECT_EQ(ScriptNestingDepth(), 0);
    PlayingFlag = true;
    RunSystemText("Probe");
    // The first level again: a level lost in one of the failed runs above would make this 2 or
    // more.
    EXPECT_EQ(depth, 1);
}

// ---------------------------------------------------------------- shared statements

TEST_F(ExecutorTest, RunKeepsItsStatementsWhenItsOwnerIsReplacedOrRecompiled) {
    AddZoneTrigger(TownMap, "Log(1)|Probe|Log(2)|Log(3)");
    library.onProbe = [] {
        // The running trigger's own list changes under it and then goes.
        std::vector<EventTrigger>& triggers = Maps[TownMap].Zones[0].Triggers;
        // The run shares this list, so Edit gives the trigger a copy to shorten, and the four
        // statements being executed stay as they are.
        triggers[0].Script.Statements.Edit().resize(1);
        triggers[0].Script = CompileScript("Log(9)");
        triggers.clear();
        // Gives the memory of the triggers back, so a run that still reached into its trigger
        // would be reading freed memory.
        triggers.shrink_to_fit();
    };
    RunZone(0);
    EXPECT_TRUE(hooks.errors.empty()) << hooks.errors.front().toStdString();
    // The run holds its own share of the statements and finishes with 2 and 3, although its
    // trigger no longer exists.
    EXPECT_EQ(library.log, (std::vector<QString>{"1", "2", "3"}));
}

TEST(StatementListTest, CopiesShareOneListUntilOneIsChanged) {
    const EventScript original = CompileScript("Log(1)|Log(2)");
    EventScript copy = original;
    EXPECT_TRUE(copy.Statements.SharesWith(original.Statements));
    // Edit is where the lists part: a list that is shared gets copied before it can be changed, so
    // the original keeps its two statements.
    copy.Statements.Edit().pop_back();
    EXPECT_FALSE(copy.Statements.SharesWith(original.Statements));
    EXPECT_EQ(original.Statements.size(), 2u);
    EXPECT_EQ(copy.Statements.size(), 1u);
    // An unshared list is changed in place.
    const ScriptStatement* first = &copy.Statements[0];
    copy.Statements.Edit()[0].SourceLine = 7;
    EXPECT_EQ(&copy.Statements[0], first);
    EXPECT_EQ(original.Statements[0].SourceLine, 0);
    copy.Statements.clear();
    EXPECT_TRUE(copy.Statements.empty());
    EXPECT_FALSE(copy.Statements.SharesWith(EventScript{}.Statements)) << "empty lists share nothing";
}

}  // namespace
}  // namespace tk::testing
