// The Map table's interface and map-variable names, row by row through
// AccessObjectProperty on the shared interface "Menu" over the Keep, then
// navigation, activation, updates and resets with the scripts they run.

#include "objects/object_world.h"
#include "objects/property_table.h"

#include "engine/formats/map_file.h"
#include "engine/io/game_files.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

// The table's targets are built from this index before a world exists, so it has to be a constant;
// SetUp asserts that AddMenuInterface really returns it.
constexpr int32_t MenuMap = 1;

// Looked up on each call, so no caller depends on a reference kept while Maps grows or a map is
// read again.
GameMap& Menu() { return Maps[MenuMap]; }
GameMap& Keep() { return Maps[KeepMap]; }
InterfaceField& MenuField(int32_t field) { return Menu().Fields.at(size_t(field)); }

// This table, and the field table that SelectedFieldValue continues in.
void RegisterTables() {
    RegisterInterfaceProperties();
    RegisterFieldProperties();
}

// The value of the map's variable, or "<none>".
QString VariableText(int32_t map, const char* name) {
    // Variables are matched by symbol, not by text. The marker returned at the end keeps a missing
    // variable apart from one whose value is empty text.
    const int32_t symbol = Symbols.Find(QString::fromUtf8(name));
    for (const ObjectVariable& variable : Maps[map].Variables)
        if (variable.Symbol == symbol) return ValueText(variable.Value);
    return QStringLiteral("<none>");
}

ObjectVariable VariableOf(const char* name, Variant value) {
    // The name is interned, so that the lookup by Find in VariableText comes to the same symbol.
    return ObjectVariable{InternSymbol(QString::fromUtf8(name)), std::move(value)};
}

class InterfacePropertiesTest : public ObjectWorldTest {
protected:
    InterfacePropertiesTest() : ObjectWorldTest(RegisterTables) {}
    void SetUp() override {
        ObjectWorldTest::SetUp();
        ASSERT_EQ(AddMenuInterface(), MenuMap);
        // The two maps get different variables: the rows rely on the Keep lacking Mood, and the
        // later tests use Last and After as marks that a script ran.
        Menu().Variables = {VariableOf("Mood", Text("calm")), VariableOf("Last", Variant(int32_t(0)))};
        Keep().Variables = {VariableOf("After", Variant(int32_t(0)))};
        MenuField(StartField).Value = Text("Go");
    }

    // Runs the map's event script slot as the map's own script, with the text given.
    void RunMapScript(int32_t map, int32_t slot, const char* text) {
        // The script stays in the slot after the run, replacing what was there. With a map as the
        // owner, the slot is the first number passed to RunEventScript.
        Maps[map].Scripts[size_t(slot)] = CompiledScript(text);
        RunEventScript(ScriptOwnerKind::Map, slot, 0, -1, map, NoRelated, true, false);
    }
};

using Case = PropertyCase;

// The rows' targets.
const ScriptValue TheMenu = InterfaceOf(MenuMap);
// Both targets are made during static initialisation, before any fixture runs, so they are built
// from indices and not from the maps themselves.
const ScriptValue TheKeep = InterfaceOf(KeepMap);

using InterfaceTable = PropertyTable<InterfacePropertiesTest, Case>;

// A row lists its label, preparation, target, property name, arguments, mode, value, error text, a
// probe of the state and the probe's expected text. The value is the expected result in a Get row
// and the assigned one in a Set row; an empty error text means success.
TEST_P(InterfaceTable, AnswersChangesOrRefuses) { CheckRow(); }

QString Selected() { return QString::number(Menu().SelectedField); }
// Slashes separate the values in field order, so an empty one still shows: "Welcome/12/Go//" is
// five fields, the last two of them empty.
QString FieldValues() {
    QStringList values;
    for (const InterfaceField& field : Menu().Fields) values << ValueText(field.Value);
    return values.join(u'/');
}
// A second interface "Side" with a field "Start" of its own.
void AddSideInterface() {
    // Its Start shares the name of the Menu's field but sits at index 0 instead of 2, so a mix-up
    // of the two interfaces shows as a wrong selection.
    GameMap side;
    side.Name = QStringLiteral("Side");
    side.IsInterface = true;
    side.Fields.resize(1);
    side.Fields[0].Name = QStringLiteral("Start");
    side.Fields[0].LookupName = QStringLiteral("start");
    Maps.Append(std::move(side));
}
QString FieldNames() {
    QStringList names;
    for (const InterfaceField& field : Menu().Fields) names << field.Name;
    return names.join(u'/');
}

// Variable names match by exact case, unlike the field name "quit" further down, and a failed set
// must not add a variable: the Keep still has 1. In the last row the integer 12 becomes the name
// "12", and the resolver then finds index 1 under it, hence "12 1".
INSTANTIATE_TEST_SUITE_P(
    VariablesAndNames, InterfaceTable,
    ::testing::Values(
        Case{"variable", {}, TheMenu, "Variable", {Text("Mood")}, GetMode, Text("calm"), "", {}, ""},
        Case{"variable set takes any value", {}, TheMenu, "Variable", {Text("Mood")}, SetMode, Variant(2.5), "",
             [] { return VariableText(MenuMap, "Mood"); }, "2.5"},
        Case{"variable of a map", {}, TheKeep, "Variable", {Text("After")}, GetMode, Variant(int32_t(0)), "", {}, ""},
        Case{"variable differing in case", {}, TheMenu, "Variable", {Text("mood")}, GetMode, None,
             "Map/interface (\"Menu\") variable \"mood\" does not exist.", {}, ""},
        Case{"variable the map lacks, set", {}, TheKeep, "Variable", {Text("Mood")}, SetMode, Variant(int32_t(1)),
             "Map/interface (\"Keep\") variable \"Mood\" does not exist.",
             [] { return QString::number(Keep().Variables.size()); }, "1"},
        Case{"name", {}, TheMenu, "Name", {}, GetMode, Text("Menu"), "", {}, ""},
        Case{"name set is the text and finds the interface", {}, TheMenu, "Name", {}, SetMode, Variant(int32_t(12)),
             "", [] { return Menu().Name + u' ' + ValueText(ResolveInterfaceId(QStringLiteral("12"), true).Value); },
             "12 1"}),
    CaseName);

// ViewField + 1 is the first index past the five fields. In the row with the empty name, the
// result "2 1" means that Start stays selected while the selector field, Heading in that row, gets
// NonExistent set. Refused sets probe the state as well, since an error alone would not show that
// nothing was written.
INSTANTIATE_TEST_SUITE_P(
    Selection, InterfaceTable,
    ::testing::Values(
        Case{"selected field", {}, TheMenu, "SelectedField", {}, GetMode, Text("Start"), "", {}, ""},
        Case{"selected field full", {}, TheMenu, "SelectedFieldFull", {}, GetMode, Text("|Menu:Start"), "", {}, ""},
        Case{"no selected field", [] { Menu().SelectedField = -1; }, TheMenu, "SelectedFieldFull", {}, GetMode,
             Text(""), "", {}, ""},
        Case{"selected field past the fields", [] { Menu().SelectedField = ViewField + 1; }, TheMenu,
             "SelectedField", {}, GetMode, None, "The index given to SelectedField is out of range.", {}, ""},
        Case{"selected field set by name", {}, TheMenu, "SelectedField", {}, SetMode, Text("quit"), "",
             Selected, "3"},
        Case{"selected field set by full name", {}, TheMenu, "SelectedFieldFull", {}, SetMode, Text("|Menu:Quit"),
             "", Selected, "3"},
        Case{"selected field set empty keeps it and hides the selector",
             [] { Menu().SelectorField = HeadingField; }, TheMenu, "SelectedField", {}, SetMode, Text(""), "",
             [] { return Selected() + u' ' + QString::number(MenuField(HeadingField).NonExistent); }, "2 1"},
        Case{"selected field set to a field elsewhere", AddSideInterface, TheMenu, "SelectedField", {}, SetMode,
             Text("|Side:Start"), "Expecting field in interface \"Menu\" and not \"side\".", Selected, "2"},
        Case{"selected field set to no field", {}, TheMenu, "SelectedField", {}, SetMode, Text("Exit"),
             "Field \"Exit\" is not loaded.", Selected, "2"},
        Case{"selected field value", {}, TheMenu, "SelectedFieldValue", {}, GetMode, Text("Go"), "", {}, ""},
        Case{"selected field value set", {}, TheMenu, "SelectedFieldValue", {}, SetMode, Text("Stop"), "",
             [] { return FieldValues() + u' ' + QString::number(MenuField(StartField).ValueSetByScript); },
             "Welcome/12/Stop// 1"},
        Case{"selected field value without a selection", [] { Menu().SelectedField = -1; }, TheMenu,
             "SelectedFieldValue", {}, GetMode, None, "The index given to SelectedFieldValue is out of range.", {},
             ""},
        Case{"selected field value set without a selection writes nothing", [] { Menu().SelectedField = -1; },
             TheMenu, "SelectedFieldValue", {}, SetMode, Text("Stop"),
             "The index given to SelectedFieldValue is out of range.", FieldValues, "Welcome/12/Go//"}),
    CaseName);

// Naming the Menu as the loading interface makes On refuse both reading and writing, and the set
// row checks that Shown stays 1. A bad flag or an unknown source field must leave the field list
// as it was. On the Keep, a map and not an interface, SpawnField raises no error and adds no field
// to either of the two.
INSTANTIATE_TEST_SUITE_P(
    OnAndSpawn, InterfaceTable,
    ::testing::Values(
        Case{"on", {}, TheMenu, "On", {}, GetMode, Variant(uint8_t(1)), "", {}, ""},
        Case{"on set off", {}, TheMenu, "On", {}, SetMode, Text("no"), "",
             [] { return QString::number(Menu().Shown); }, "0"},
        Case{"on set to no boolean", {}, TheMenu, "On", {}, SetMode, Text("dim"), "Boolean \"dim\" is invalid.",
             [] { return QString::number(Menu().Shown); }, "1"},
        Case{"on of the loading interface", [] { GameSettings.LoadingInterface.Kind = MenuMap; }, TheMenu, "On", {},
             GetMode, None, "You cannot alter or retrieve whether a loading interface is on or off.", {}, ""},
        Case{"on set of the loading interface", [] { GameSettings.LoadingInterface.Kind = MenuMap; }, TheMenu, "On",
             {}, SetMode, Text("no"), "You cannot alter or retrieve whether a loading interface is on or off.",
             [] { return QString::number(Menu().Shown); }, "1"},
        Case{"update of an interface that is off", [] { Menu().Shown = 0; }, TheMenu, "Update", {}, GetMode, None,
             "You cannot update an interface that isn't on.", {}, ""},
        Case{"spawn field after its source", {}, TheMenu, "SpawnField",
             {Text("|Menu:Start"), Text("no"), Text("Again"), Variant(10.5), Variant(20)}, GetMode, None, "",
             [] {
                 // The copy is inserted right behind its source, so Quit moves from index 3 to 4
                 // and the constants for Quit and View no longer fit in this row. The position
                 // 10.5 ends up as 10.
                 const InterfaceField& copy = MenuField(StartField + 1);
                 return FieldNames() + QStringLiteral(" %1,%2").arg(copy.X).arg(copy.Y);
             },
             "Heading/Score/Start/Again/Quit/View 10,20"},
        Case{"spawn field with a bad flag", {}, TheMenu, "SpawnField",
             {Text("Start"), Text("often"), Text("Again"), Variant(1), Variant(2)}, GetMode, None,
             "Boolean \"often\" is invalid.", FieldNames, "Heading/Score/Start/Quit/View"},
        Case{"spawn field of no field", {}, TheMenu, "SpawnField",
             {Text("Exit"), Text("no"), Text("Again"), Variant(1), Variant(2)}, GetMode, None,
             "Field \"Exit\" is not loaded.", FieldNames, "Heading/Score/Start/Quit/View"},
        Case{"spawn field on a map does nothing", {}, TheKeep, "SpawnField",
             {Text("|Menu:Start"), Text("no"), Text("Again"), Variant(1), Variant(2)}, GetMode, None, "",
             [] { return FieldNames() + u' ' + QString::number(Keep().Fields.size()); },
             "Heading/Score/Start/Quit/View 0"}),
    CaseName);

TEST_F(InterfacePropertiesTest, SelectedFieldSetToThisOfAnotherInterfaceSelectsNothingHere) {
    AddSideInterface();
    const int32_t side = Maps.UpperBound();
    // Within this script "this" means field 0 of Side. That bare index would be valid in the Menu
    // too, so the owning interface has to be compared before the index is used.
    Maps[side].Fields[0].Scripts[FieldActivated] = CompiledScript("SET Interface(\"Menu\").SelectedField = \"this\"");
    RunEventScript(ScriptOwnerKind::Field, 0, FieldActivated, -1, side, NoRelated, true, false);
    EXPECT_EQ(FirstErrorLine(), "Error: Expecting field in interface \"Menu\" and not \"Side\".");
    EXPECT_EQ(Menu().SelectedField, StartField) << "the Side's field 0 is not the Menu's Heading";
}

// ---------------------------------------------------------------- navigation and activation

TEST_F(InterfacePropertiesTest, NavigateMovesTheSelectionAndRunsTheDirectionsScript) {
    struct Row {
        const char* direction;
        int32_t script;
    };
    // The slots run left 2, up 3, right 4, down 5; the words also cover a compass name and a
    // capital letter.
    const Row rows[] = {{"left", 2}, {"north", 3}, {"Right", 4}, {"down", 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        // Each row sets out from Start again; otherwise the second move would begin at Quit, where
        // the one before ended.
        Menu().SelectedField = StartField;
        const QString text = QStringLiteral("SET Interface(\"Menu\").Variable(\"Last\") = %1").arg(row.script);
        Menu().Scripts[size_t(row.script)] = CompiledScript(text.toUtf8().constData());
        EXPECT_EQ(GetError(InterfaceOf(MenuMap), "Navigate", {Text(row.direction)}), QString());
        // Start and Quit are the only selectable fields: every way leads to Quit.
        EXPECT_EQ(Menu().SelectedField, QuitField);
        EXPECT_EQ(VariableText(MenuMap, "Last"), QString::number(row.script));
    }
    EXPECT_EQ(FirstErrorLine(), QString());
}

TEST_F(InterfacePropertiesTest, NavigateRefusesADiagonalBeforeAnythingMoves) {
    // All four direction scripts are armed, so one run by mistake would replace the 0 in Last by
    // 9.
    for (int32_t script = 2; script <= 5; ++script)
        Menu().Scripts[size_t(script)] = CompiledScript("SET Interface(\"Menu\").Variable(\"Last\") = 9");
    EXPECT_EQ(GetError(InterfaceOf(MenuMap), "Navigate", {Text("northeast")}),
              "Invalid direction for interface navigation.");
    // An empty text is no direction at all and gets another message than "northeast", which is a
    // known direction that navigation does not take.
    EXPECT_EQ(GetError(InterfaceOf(MenuMap), "Navigate", {Text("")}), "Direction \"\" is invalid.");
    EXPECT_EQ(Menu().SelectedField, StartField);
    EXPECT_EQ(VariableText(MenuMap, "Last"), "0");
}

// A field action that turns the Menu off, so that an activation shows.
FieldAction TurnsMenuOff() {
    FieldAction action;
    action.ActionKind = 1;
    action.InterfaceIndex = MenuMap;
    return action;
}

TEST_F(InterfacePropertiesTest, ActivateSelectedFieldActivatesAnEnabledSelectionAndTakesThePress) {
    // The press is marked on the local player, so one has to exist and LocalPlayer has to point at
    // it.
    Players.resize(1);
    LocalPlayer = 0;
    MenuField(StartField).Actions = {TurnsMenuOff()};
    struct Row {
        const char* what;
        int32_t selected;
        uint8_t disabled;
        bool activated;
    };
    const Row rows[] = {
        {"no selection", -1, 0, false},
        {"a disabled field", StartField, 1, false},
        {"an enabled field", StartField, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // What the row before may have changed is set again: an activation turns the Menu off and
        // marks the press as handled.
        Menu().Shown = 1;
        Menu().SelectedField = row.selected;
        MenuField(StartField).Disabled = row.disabled;
        Players[0].ActionHandled = false;
        Get(InterfaceOf(MenuMap), "ActivateSelectedField");
        EXPECT_EQ(Menu().Shown, row.activated ? 0 : 1);
        EXPECT_EQ(Players[0].ActionHandled, row.activated);
    }
}

TEST_F(InterfacePropertiesTest, CancelActivatesTheCancelFieldThenRunsTheCancelScript) {
    MenuField(QuitField).Actions = {TurnsMenuOff()};
    // The sum records the order: with the Menu already off the script stores 0 + 7 = 7, whereas
    // run before the field's actions it would store 1 + 7 = 8.
    Menu().Scripts[1] = CompiledScript("SET Interface(\"Menu\").Variable(\"Last\") = Interface(\"Menu\").On + 7");
    Get(InterfaceOf(MenuMap), "Cancel");
    EXPECT_EQ(Menu().Shown, 0);
    EXPECT_EQ(VariableText(MenuMap, "Last"), "7") << "the script runs after the field's actions";

    Menu().CancelField = -1;
    Menu().Shown = 1;
    Get(InterfaceOf(MenuMap), "Cancel");
    EXPECT_EQ(VariableText(MenuMap, "Last"), "8") << "without a cancel field the script still runs";
    EXPECT_EQ(FirstErrorLine(), QString());
}

// ---------------------------------------------------------------- update

TEST_F(InterfacePropertiesTest, UpdateRunsTheEnteringScriptOnceButNotFromWithinIt) {
    // Slot 0 holds the entering script. It counts its runs in Last before it asks for the update,
    // so a nested run would show as 2 or more.
    Menu().Scripts[0] = CompiledScript(
        "SET Interface(\"Menu\").Variable(\"Last\") = Interface(\"Menu\").Variable(\"Last\") + 1|"
        "Interface(\"Menu\").Update");
    // The outer call runs the script once; the inner Update is met with an error, which keeps the
    // script from calling itself without end.
    Get(InterfaceOf(MenuMap), "Update");
    EXPECT_EQ(VariableText(MenuMap, "Last"), "1");
    EXPECT_EQ(FirstErrorLine(), "Error: You cannot update an interface within the entering/updating script of it.");
}

// ---------------------------------------------------------------- reset

// The Keep as stored in the game folder, with an actor of another name in
// memory; the session records the preparation texts.
class InterfaceResetTest : public InterfacePropertiesTest {
protected:
    class ProgressReports : public RecordingReports {
    public:
        void ShowLoadingProgress(const QString& text, double /*step*/) override { progress << text; }
        QStringList progress;
    };

    void SetUp() override {
        InterfacePropertiesTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The Keep is written before the Guard's name is changed in memory. The file therefore
        // holds "Character Guard", and the name tells afterwards whether the map was read again.
        const Bytes bytes = BuildMapFile(Keep());
        QFile file(QDir(folder.path()).filePath("Keep.qmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
        file.close();
        source = std::make_unique<FolderFileSource>(folder.path());
        InstallPort(&EnginePorts::gameFiles, source.get());
        // With this port replaced, the reset tests look at session.errors and not at
        // FirstErrorLine. The cast hands InstallPort the interface type the port holds, not the
        // derived recorder.
        InstallPort(&EnginePorts::session, static_cast<SessionPort*>(&session));
        ActorAt(GuardActor).Name = "Character Changed";
    }

    QString GuardName() { return ActorAt(GuardActor).Name; }

    QTemporaryDir folder;
    std::unique_ptr<FolderFileSource> source;
    ProgressReports session;
};

TEST_F(InterfaceResetTest, AnotherMapIsReadAgainAtOnceWithProgressUnlessTold) {
    struct Row {
        const char* what;
        std::vector<Variant> arguments;
        bool progress;
    };
    // Progress is on by default: no argument gives the same result as "yes".
    const Row rows[] = {{"no argument", {}, true}, {"yes", {Text("yes")}, true}, {"no", {Text("no")}, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ActorAt(GuardActor).Name = "Character Changed";
        session.progress.clear();
        // From the Menu's own script: the Keep is another map.
        Menu().Scripts[1] = CompiledScript(
            row.arguments.empty() ? "Map(\"Keep\").Reset" : QStringLiteral("Map(\"Keep\").Reset(\"%1\")")
                                                               .arg(ValueText(row.arguments[0]))
                                                               .toUtf8()
                                                               .constData());
        // The owner is the Menu while the target is the Keep, so the running script does not
        // belong to the map that is replaced during the call.
        RunEventScript(ScriptOwnerKind::Map, 1, 0, -1, MenuMap, NoRelated, true, false);
        EXPECT_EQ(session.errors, std::vector<QString>());
        EXPECT_EQ(GuardName(), "Character Guard");
        EXPECT_EQ(Keep().ResetRequest, 0);
        EXPECT_EQ(!session.progress.isEmpty(), row.progress) << session.progress.join(u'|').toStdString();
    }
}

TEST_F(InterfaceResetTest, TheMapsOwnScriptAsksForTheEndOfTheFrameAndWaitsOnlyInTheLegacyMode) {
    struct Row {
        const char* what;
        bool legacy;
        int32_t slot;  // 0 the entering script
        const char* reset;
        // A set of bits: 1 asks for the reset, 2 says that the entering script asked, and 4 wants
        // progress. A reset without an argument from slot 1 thus gives 1 | 4 = 5, and one with
        // "no" from slot 0 gives 1 | 2 = 3.
        uint8_t request;
        bool waits;
    };
    const Row rows[] = {
        {"legacy", true, 1, "Map(\"Keep\").Reset", 1 | 4, true},
        {"legacy, from the entering script, without progress", true, 0, "Map(\"this\").Reset(\"no\")", 1 | 2, true},
        {"current", false, 1, "Map(\"Keep\").Reset(\"yes\")", 1 | 4, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The waiting script, the request and the After mark of one row would otherwise be counted
        // in the next.
        CallBacks.clear();
        Keep().ResetRequest = 0;
        Keep().Variables[0].Value = Variant(int32_t(0));
        GameSettings.LegacyImmediateResetMap = row.legacy ? -1 : 0;
        // The assignment behind the reset shows whether the script went on: After stays 0 if it
        // waits and becomes 1 if it runs through.
        const QString text = QString::fromUtf8(row.reset) + QStringLiteral("|SET Map(\"Keep\").Variable(\"After\") = 1");
        RunMapScript(KeepMap, row.slot, text.toUtf8().constData());
        EXPECT_EQ(session.errors, std::vector<QString>());
        EXPECT_EQ(GuardName(), "Character Changed") << "nothing is read while the script runs";
        EXPECT_EQ(Keep().ResetRequest, row.request);
        EXPECT_EQ(CallBacks.size(), row.waits ? 1u : 0u);
        EXPECT_EQ(VariableText(KeepMap, "After"), row.waits ? "0" : "1");
        if (row.waits) {
            // The wait is tied to neither an actor nor a map, so both indices are -1.
            EXPECT_EQ(CallBacks[0].CallBackMode, 1);
            EXPECT_EQ(CallBacks[0].WaitActor, -1);
            EXPECT_EQ(CallBacks[0].WaitMap, -1);
        }
    }
}

TEST_F(InterfaceResetTest, AnInterfaceResettingItselfWaitsForTheEndOfTheFrameToo) {
    // Menu has no stored file: a reset at once would fail to read it.
    RunMapScript(MenuMap, 1, "Interface(\"Menu\").Reset(\"no\")|SET Interface(\"Menu\").Variable(\"Last\") = 1");
    EXPECT_EQ(session.errors, std::vector<QString>());
    // The value 1 is the bare request: "no" leaves out the progress bit, and slot 1 is not the
    // entering script.
    EXPECT_EQ(Menu().ResetRequest, 1);
    EXPECT_EQ(VariableText(MenuMap, "Last"), "1");

    // The missing file makes the immediate read visible as an error. Its name ends in .qui because
    // the Menu is an interface; the Keep's file ends in .qmp.
    EXPECT_EQ(GetError(InterfaceOf(MenuMap), "Reset"), "Interface file \"Menu.qui\" cannot be found.")
        << "from no script of its own it is read at once";
}

}  // namespace
}  // namespace tk::testing
