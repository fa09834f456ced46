/*
 * Checks how a trigger's event and arguments become the IF and ENDIF lines around its script, and
 * how trigger lists are written, read, changed and captioned. The helpers build triggers in memory
 * or as bytes, and the tests pass them through building, saving, reading or storing and compare
 * text, arguments, compiled statements or raw bytes. Several tests share global state: PlayingFlag
 * is handed to the writer and also set before storing, so it has to be set before the call it
 * should affect. In the save tests, preparation of the list comes before writing, because the
 * writer takes the list as const and cannot add condition lines to it.
 */
#include "engine/formats/event_script_block.h"
#include "engine/language/statement_compiler.h"
#include "engine/formats/trigger_list.h"
#include "engine/base/error.h"
#include "support/read_context_support.h"
#include "support/read_script_test.h"

namespace tk::testing {
namespace {

// The script fixture of the readers: errors come through the read context.
using ScriptTest = ReadScriptTest;

// Sets the text but no condition lines or statements, so whatever a test finds there was put there
// by the code under test. The default text "x" keeps the script from being blank, which matters
// for captions.
EventTrigger Trigger(const char* event, std::vector<QString> arguments, const char* text = "x") {
    EventTrigger trigger;
    trigger.Event = InternSymbol(QString::fromUtf8(event));
    trigger.Arguments = std::move(arguments);
    trigger.Script.Text = ScriptText(text);
    return trigger;
}

struct ConditionCase {
    const char* event;
    std::vector<QString> arguments;
    const char* prefix;  // without "IF "; empty for no condition
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing row, for
// example "Trigger.Actor.Attacked/3", instead of dumping the struct's bytes.
void PrintTo(const ConditionCase& row, std::ostream* os) { *os << row.event << "/" << row.arguments.size(); }

QString Q(const char* text) { return QString::fromUtf8(text); }

// An empty argument adds no term but keeps its position: {"", "1"} gives just IsPlayer = (1). A
// comma outside quotes separates alternatives, which are joined by Or in parentheses so that a
// following And applies to the whole group; the comma in "Thief, Bob" is inside quotes and does
// not split. Arguments beyond those the event uses are ignored, as in the SawEnemy row, and an
// interval without arguments falls back to 1 and 0.
const ConditionCase ConditionCases[] = {
    {"Trigger.Actor.Attacked", {Q("Guard"), Q("1"), Q("Sword")},
     "Actor(\"relate\").IsA(Guard) And Actor(\"relate\").IsPlayer = (1) And Item(\"relate\").Name = (Sword)"},
    {"Trigger.Actor.Attacked", {Q("Guard, \"Thief, Bob\"")},
     "(Actor(\"relate\").IsA(Guard) Or Actor(\"relate\").IsA(\"Thief, Bob\"))"},
    {"Trigger.Actor.Attacked", {}, ""},
    {"Trigger.Actor.TouchedActor", {Q("Dog"), Q("0"), Q("ignored")}, "Actor(\"relate\").IsA(Dog) And Actor(\"relate\").IsPlayer = (0)"},
    {"Trigger.Actor.DamagedActor", {Q(""), Q("1")}, "Actor(\"relate\").IsPlayer = (1)"},
    {"Trigger.Actor.Exited", {Q("Car")}, "Actor(\"relate\").IsA(Car)"},
    {"Trigger.Zone.TouchedActor", {Q(""), Q("1")}, "Actor(\"relate\").IsPlayer = (1)"},
    {"Trigger.Zone.LeftActor", {Q("Orc, Elf")}, "(Actor(\"relate\").IsA(Orc) Or Actor(\"relate\").IsA(Elf))"},
    {"Trigger.Zone.DamagedActor", {Q("Orc")}, "Actor(\"relate\").IsA(Orc)"},
    {"Trigger.Actor.SawEnemy", {Q("Orc"), Q("1")}, "Actor(\"relate\").IsA(Orc)"},
    {"Trigger.Actor.LostEnemy", {Q("Orc")}, "Actor(\"relate\").IsA(Orc)"},
    {"Trigger.Actor.ExistenceChanged", {Q("0")}, "Actor(\"this\").NonExistent = (0)"},
    {"Trigger.Actor.Condition", {Q("Actor(\"this\").HP < 5")}, "Trigger.Toggle(Actor(\"this\").HP < 5)"},
    {"Trigger.Actor.Changed", {Q("Main.Money")}, "Trigger.Change(Main.Money)"},
    {"Trigger.Actor.MouseDown", {Q("Fire"), Q("3")}, "Main.ControlDown(Fire) And Cursor.Effect = (3)"},
    {"Trigger.Zone.MouseDown", {Q("Fire")}, "Main.ControlDown(Fire)"},
    {"Trigger.Actor.MouseEnter", {Q("Fire")}, "Main.Control(Fire)"},
    {"Trigger.Actor.MouseLeave", {Q(""), Q("2")}, "Cursor.Effect = (2)"},
    {"Trigger.Zone.MouseEnter", {Q("Fire")}, "Main.Control(Fire)"},
    {"Trigger.Zone.MouseLeave", {Q("Fire")}, "Main.Control(Fire)"},
    {"Trigger.Actor.MouseUp", {Q("Fire")}, "Main.ControlUp(Fire)"},
    {"Trigger.Zone.MouseUp", {Q("Fire"), Q("1, 2")}, "Main.ControlUp(Fire) And (Cursor.Effect = (1) Or Cursor.Effect = (2))"},
    {"Trigger.Actor.CrossedMapEdge", {Q("1")}, "Actor(\"this\").InMap = (1)"},
    {"Trigger.Actor.LeftEnteredMap", {Q("0")}, "Actor(\"this\").InMap = (0)"},
    {"Trigger.Actor.CrossedCameraEdge", {Q("1")}, "Actor(\"this\").InCamera = (1)"},
    {"Trigger.Actor.LeftEnteredCamera", {Q("0")}, "Actor(\"this\").InCamera = (0)"},
    {"Trigger.Actor.Interval", {}, "Trigger.TimePassed(1, 0)"},
    {"Trigger.Actor.Interval", {Q("500"), Q("100")}, "Trigger.TimePassed(500, 100)"},
    {"Trigger.Actor.Killed", {Q("Orc")}, ""},
    {"Trigger.Zone.ActionAbove", {Q("Orc")}, ""},
};

class ConditionTable : public ScriptTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTable, ArgumentsBecomeConditionLinesThatCompile) {
    const ConditionCase& row = GetParam();
    EventTrigger trigger = Trigger(row.event, row.arguments);
    // A leftover condition must be replaced, also in the rows that expect none. Without this
    // value, a builder that returned early for Killed would pass unnoticed.
    trigger.Script.ConditionPrefix = QStringLiteral("stale");
    BuildTriggerCondition(trigger);
    const QString prefix = QString::fromUtf8(row.prefix);
    // A row with an empty prefix expects both lines to be empty, since an ENDIF without its IF
    // would not be a balanced block.
    EXPECT_EQ(trigger.Script.ConditionPrefix, prefix.isEmpty() ? QString() : QStringLiteral("IF ") + prefix);
    EXPECT_EQ(trigger.Script.ConditionSuffix, prefix.isEmpty() ? QString() : QStringLiteral("ENDIF"));
    // The text comparison alone would accept a condition that the script language rejects, so the
    // finished script is compiled as well.
    EXPECT_NO_THROW(CompileEventScript(trigger.Script));
}

INSTANTIATE_TEST_SUITE_P(Events, ConditionTable, ::testing::ValuesIn(ConditionCases));

// Passes on PlayingFlag as it stands at the moment of the call, so a test that wants the
// saved-game form sets the flag as well as saveGameForm.
Bytes WrittenList(const std::vector<EventTrigger>& list, bool saveGameForm) {
    ByteStream stream;
    WriteTriggerList(stream, list, saveGameForm, PlayingFlag);
    stream.Trim();
    return stream.buffer;
}

std::vector<EventTrigger> ReadList(const Bytes& bytes, int32_t fileVersion, bool saveGameForm) {
    ByteStream stream(bytes);
    // The list starts with two default triggers, so a reader that appended to it instead of
    // replacing its contents would return too many.
    std::vector<EventTrigger> list(2);
    ReadTriggerList(stream, fileVersion, list, saveGameForm, TestReadContext());
    // Catches a reader that stops early or runs past the block even if the triggers look right. As
    // an EXPECT it does not end the helper, so the list is still returned.
    EXPECT_EQ(stream.cursor, static_cast<int64_t>(bytes.size()));
    return list;
}

TEST_F(ScriptTest, EmptyListReadsBackEmpty) {
    // Counts are stored as the last index: -1 means no triggers, 0 means one and 1 means two.
    EXPECT_TRUE(ReadList(ByteBuilder().Long(-1).bytes(), 100711, false).empty());
}

TEST_F(ScriptTest, ProjectListRoundTripsWithRebuiltConditions) {
    // The bar in "a|b" stands for a line break in ScriptText, so this script has two lines.
    std::vector<EventTrigger> list = {Trigger("Trigger.Zone.TouchedActor", {Q(""), Q("1")}, "a|b"),
                                      Trigger("Trigger.Actor.Killed", {})};
    // Edited as text in the editor; the second trigger's script is blank.
    list[0].Script.NeedsCompile = true;
    list[0].Script.NodeClusters = {NodeCluster{{}, true}};
    PrepareTriggerListForSave(list, TestReadContext());
    const Bytes bytes = WrittenList(list, false);
    // WrittenList takes the list as const, so this line can only have come from
    // PrepareTriggerListForSave, which changes the list in place.
    EXPECT_EQ(list[0].Script.ConditionPrefix, "IF Actor(\"relate\").IsPlayer = (1)");

    std::vector<EventTrigger> back = ReadList(bytes, 100711, false);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(SymbolName(back[0].Event), "Trigger.Zone.TouchedActor");
    // The empty first argument must survive the trip. If it were dropped, "1" would move into
    // first place and be read as a description of the actor.
    EXPECT_EQ(back[0].Arguments, (std::vector<QString>{QString(), Q("1")}));
    EXPECT_EQ(back[0].Script.ConditionSuffix, "ENDIF");
    // Four statements: the If, one for "a", one for "b" and the EndIf.
    EXPECT_EQ(RenderStatements(back[0].Script.Statements).size(), 4u);
    EXPECT_TRUE(back[1].Arguments.empty());
    // Writing what was read gives the same bytes without preparing it again, so reading loses
    // nothing that the writer needs.
    EXPECT_TRUE(SameBytes(WrittenList(back, false), bytes));
}

TEST_F(ScriptTest, EditorWritesGoldenProjectList) {
    std::vector<EventTrigger> list = {Trigger("Trigger.Zone.TouchedActor", {Q(""), Q("1")}, "")};
    ByteBuilder expected;
    // The leading 0 is the last trigger index, so one trigger follows. After the event name, 1 is
    // the last argument index, so two arguments follow, the first of them empty.
    expected.Long(0).Text("Trigger.Zone.TouchedActor").Long(1).Text("").Text("1");
    // The condition lines are rebuilt before the block is written; a script
    // without a graph is written as one empty cluster.
    expected.Text("").Long(100014).Text("IF Actor(\"relate\").IsPlayer = (1)").Text("ENDIF");
    expected.Long(0).Long(-1).Long(-1).Long(-1).Long(4).Long(-1);
    PrepareTriggerListForSave(list, TestReadContext());
    EXPECT_TRUE(SameLayout(WrittenList(list, false), expected));
}

// One trigger in the saved-game form: its event, optionally its arguments,
// and a block of the current version that is not compiled.
Bytes SavedTrigger(bool withArguments) {
    ByteBuilder b;
    b.Long(0).Text("Trigger.Actor.Killed");
    // Without arguments even their count is left out, and the block follows the event name
    // directly.
    if (withArguments) b.Long(0).Text("Orc");
    b.Text("").Long(100014).Text("").Text("").Long(-1).Long(-1).Byte(0).Byte(0).Integer(0).Long(-1).Long(-1);
    b.Long(4).Long(-1);
    return b.bytes();
}

// Reads both sides of the gate. At 100672 the block comes right after the event; at 100673 the
// argument list stands between them. A gate off by one would take the start of one for the other.
TEST_F(ScriptTest, SavedGamesStoreTriggerArgumentsFrom100673) {
    PlayingFlag = true;
    std::vector<EventTrigger> old = ReadList(SavedTrigger(false), 100672, true);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_TRUE(old[0].Arguments.empty());
    std::vector<EventTrigger> newer = ReadList(SavedTrigger(true), 100673, true);
    EXPECT_EQ(newer.at(0).Arguments, std::vector<QString>{Q("Orc")});
    // Runs while PlayingFlag is still true, because WrittenList passes it to the writer and the
    // expected bytes are in the saved-game form.
    EXPECT_TRUE(SameBytes(WrittenList(newer, true), SavedTrigger(true)));
    // Map files always store them.
    PlayingFlag = false;
    ByteBuilder project;
    project.Long(0).Text("Trigger.Actor.Killed").Long(0).Text("Orc");
    // Compared with SavedTrigger, the project form has no two Bytes, no Integer and one Long(-1)
    // less. Version 100300 lies far below the gate for saved games, yet the argument is read.
    project.Text("").Long(100014).Text("").Text("").Long(-1).Long(-1).Long(-1).Long(4).Long(-1);
    EXPECT_EQ(ReadList(project.bytes(), 100300, false).at(0).Arguments, std::vector<QString>{Q("Orc")});
}

TEST_F(ScriptTest, FilesBefore100662GetConditionsFromTheirArguments) {
    // The version parameter is ignored: both reads get identical bytes, so a difference in the
    // result comes from the version number given to the reader.
    auto bytes = [](int32_t) {
        ByteBuilder b;
        b.Long(0).Text("Trigger.Actor.Interval").Long(-1);
        b.Text("x").Long(100011).Long(-1).Long(-1).Long(-1).Long(0);  // a block without condition lines
        return b.bytes();
    };
    std::vector<EventTrigger> old = ReadList(bytes(100661), 100661, false);
    EXPECT_EQ(old.at(0).Script.ConditionPrefix, "IF Trigger.TimePassed(1, 0)");
    EXPECT_EQ(RenderStatements(old[0].Script.Statements),
              (std::vector<std::string>{"If@-1[args sep L1 L0 call:Trigger.TimePassed]->2", "Expression@0[id:x]",
                                        "EndIf@1[]"}));
    std::vector<EventTrigger> newer = ReadList(bytes(100662), 100662, false);
    EXPECT_TRUE(newer.at(0).Script.ConditionPrefix.isEmpty());
    // A single statement means that no If and EndIf were added around "x".
    EXPECT_EQ(newer[0].Script.Statements.size(), 1u);
}

TEST_F(ScriptTest, CorruptTriggerListsFailNamingTheirPlace) {
    // The stream keeps a pointer to this place, so it is declared outside the loop and outlives
    // each stream.
    ReadPlace place;
    place.File = QStringLiteral("Sample.qmp");
    place.Records = {{QStringLiteral("actor"), 2, QStringLiteral("Guard")}};
    place.Field = QStringLiteral("Triggers");
    // The last has a block of a newer version than this one reads.
    for (const Bytes& bytes :
         {ByteBuilder().Long(0x10000000).bytes(), ByteBuilder().Long(0).Text("e").Long(0x10000000).bytes(),
          ByteBuilder().Long(1).Text("e").Long(-1).bytes(),
          ByteBuilder().Long(0).Text("e").Long(-1).Text("").Long(100015).bytes()}) {
        // The four inputs are a huge trigger count, a huge argument count, a count of two triggers
        // (last index 1) whose data ends before the first block, and block version 100015, one
        // above the 100014 written elsewhere here.
        std::vector<EventTrigger> list;
        ByteStream stream(bytes);
        stream.place = &place;
        try {
            ReadTriggerList(stream, 100711, list, false, TestReadContext());
            ADD_FAILURE();
        } catch (const Error& error) {
            // Compares just the start of the message, which names file, record and field, and
            // leaves the wording of the cause open.
            EXPECT_TRUE(error.text.startsWith(u"Sample.qmp: actor 2 \"Guard\": Triggers: ")) << error.text.toStdString();
        }
    }
}

// IsCompiled is set here by hand from whether compiling produced statements. StoreTrigger skips
// scripts that are not compiled unless it is forced, so a test that wants a script stored needs
// this.
EventScript CompiledScript(const char* text) {
    EventScript script;
    script.Text = ScriptText(text);
    CompileEventScript(script);
    script.IsCompiled = !script.Statements.empty();
    return script;
}

TEST_F(ScriptTest, StoreTriggerSkipsUncompiledScriptsUnlessForced) {
    std::vector<EventTrigger> list;
    StoreTrigger(list, EventScript{}, BuiltInSymbols.TriggerActorKilled, false, {}, TestReadContext());
    EXPECT_TRUE(list.empty());
    StoreTrigger(list, EventScript{}, BuiltInSymbols.TriggerActorKilled, true, {}, TestReadContext());
    ASSERT_EQ(list.size(), 1u);
    // A script stored by force has no statements yet, so it must be marked for compiling.
    EXPECT_TRUE(list[0].Script.NeedsCompile);
}

TEST_F(ScriptTest, StoreTriggerReplacesTheTriggerWhoseArgumentsBeginWithTheValues) {
    std::vector<EventTrigger> list = {Trigger("Trigger.Actor.Attacked", {Q("Guard"), Q("1")})};
    const int32_t attacked = BuiltInSymbols.TriggerActorAttacked;
    // The stored arguments {Guard, 1} begin with the given {Guard}, so this trigger is replaced
    // and not joined by a second one. Its arguments are replaced too and shrink to {Guard}.
    StoreTrigger(list, CompiledScript("first"), attacked, false, {Variant(QStringLiteral("Guard"))}, TestReadContext());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Script.Text, "first");
    EXPECT_EQ(list[0].Arguments, std::vector<QString>{Q("Guard")});

    StoreTrigger(list, CompiledScript("second"), attacked, false, {Variant(QStringLiteral("Guard"))}, TestReadContext());
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Script.Text, "second");

    // The match works in one direction: the stored {Guard} is shorter than the given {Guard, 1}
    // and cannot begin with it, so a new trigger is appended. The integer 1 is stored as the text
    // "1".
    StoreTrigger(list, CompiledScript("third"), attacked, false, {Variant(QStringLiteral("Guard")), Variant(int32_t(1))}, TestReadContext());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Arguments, (std::vector<QString>{Q("Guard"), Q("1")}));
    // Now both {Guard} and {Guard, 1} are in the list, and just the second begins with both
    // values.
    StoreTrigger(list, CompiledScript("fourth"), attacked, false, {Variant(QStringLiteral("Guard")), Variant(int32_t(1))}, TestReadContext());
    EXPECT_EQ(list[1].Script.Text, "fourth");
    EXPECT_EQ(list[0].Script.Text, "second");
}

TEST_F(ScriptTest, StoreTriggerWhilePlayingCompilesTheConditions) {
    PlayingFlag = true;
    // Set before "x" is compiled, so the name resolves to global 0. The name "y" below is not in
    // the list and stays an identifier.
    gameVariables.globals = {InternSymbol(u"x")};
    std::vector<EventTrigger> list;
    StoreTrigger(list, CompiledScript("x"), BuiltInSymbols.TriggerActorSawEnemy, false, {Variant(QStringLiteral("Orc"))}, TestReadContext());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(RenderStatements(list[0].Script.Statements),
              (std::vector<std::string>{"If@-1[args \"relate\" call:Actor args id:Orc call:IsA]->2",
                                        "Expression@0[global:0]", "EndIf@1[]"}));

    // Without condition lines the copied statements stay as they were.
    EventScript plain = CompiledScript("y");
    plain.Statements.Edit()[0].SourceLine = 9;
    StoreTrigger(list, plain, BuiltInSymbols.TriggerActorKilled, false, {}, TestReadContext());
    EXPECT_EQ(RenderStatements(list[1].Script.Statements), std::vector<std::string>{"Expression@9[id:y]"});
}

TEST_F(ScriptTest, StoreTriggerReportsAConditionThatDoesNotCompile) {
    PlayingFlag = true;
    std::vector<EventTrigger> list;
    // The argument "(" ends up inside IsA(...), which leaves the brackets of the condition
    // unbalanced.
    StoreTrigger(list, CompiledScript("x"), BuiltInSymbols.TriggerActorSawEnemy, false, {Variant(QStringLiteral("("))}, TestReadContext());
    ASSERT_EQ(list.size(), 1u);
    // The failure does not throw: the trigger is stored with its text but without statements, and
    // the error arrives through the hooks.
    EXPECT_TRUE(list[0].Script.Statements.empty());
    EXPECT_EQ(list[0].Script.Text, "x");
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_NE(hooks.errors[0].indexOf(u"bracket"), -1);
}

TEST_F(ScriptTest, TriggerCaptions) {
    EXPECT_EQ(FormatTriggerCaption(Trigger("Trigger.Zone.TouchedActor", {Q(""), Q("1")})), "Trigger.Zone.TouchedActor (1)");
    // Empty arguments are left out of the caption together with their comma, so {a, "", b} reads
    // "a, b".
    EXPECT_EQ(FormatTriggerCaption(Trigger("Trigger.Actor.Attacked", {Q("a"), Q(""), Q("b")})),
              "Trigger.Actor.Attacked (a, b)");
    EXPECT_EQ(FormatTriggerCaption(Trigger("Trigger.Actor.Killed", {})), "Trigger.Actor.Killed");
    // A blank script gives an empty caption, even with an event and an argument present.
    EXPECT_EQ(FormatTriggerCaption(Trigger("Trigger.Actor.Killed", {Q("a")}, "")), "");

    // Knows a single event. For other names it returns nullopt, and the caption then shows the
    // full event name.
    struct Aliases : EventAliases {
        std::optional<QString> Alias(const QString& name) const override {
            if (name == "Trigger.Actor.Killed") return QStringLiteral("Killed");
            return std::nullopt;
        }
    } aliases;
    InstallPort(&EnginePorts::eventAliases, &aliases);
    EXPECT_EQ(FormatTriggerCaption(Trigger("Trigger.Actor.Killed", {Q("a")})), "Killed (a)");
    EXPECT_EQ(FormatTriggerCaption(Trigger("Trigger.Actor.Checked", {})), "Trigger.Actor.Checked");
    // The port holds a pointer to the local aliases object, so it is cleared before that object
    // goes out of scope. The checks above are EXPECTs, which do not return early and skip this
    // line.
    InstallPort(&EnginePorts::eventAliases, nullptr);
}

}  // namespace
}  // namespace tk::testing
