/*
 * Checks what the openers of the variables dialog put into the shared EditedVariables list and
 * what they store back from it. A test fills the game's lists, a script or an actor, then calls an
 * opener with the runner made by Dialog(). The opener fills EditedVariables first; the runner
 * notes the options and row names, lets the test's edit change the rows and returns the edit's
 * answer. The lists are global state, so the fixture resets them before and after each test.
 */
#include "editor/script_editor/variable_pickers.h"

#include "editor/project/default_records.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/script_editor_globals.h"
#include "editor/script_editor/variables_dialog.h"
#include "engine/language/symbol_table.h"
#include "engine/model/actor.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

int32_t Sym(const char* name) { return InternSymbol(QString::fromLatin1(name)); }
QString Name(int32_t symbol) { return KnownSymbolName(symbol); }

EditedVariable Named(const char* name) {
    EditedVariable row;
    row.Symbol = Sym(name);
    return row;
}

std::vector<QString> RowNames() {
    std::vector<QString> names;
    for (const EditedVariable& row : EditedVariables) names.push_back(Name(row.Symbol));
    return names;
}

ScriptVariable Local(const char* name, bool isStatic = false) {
    ScriptVariable v;
    v.Symbol = Sym(name);
    v.IsStatic = isStatic;
    return v;
}

// The value is held as text. inherited is 1 for a variable that a template declares and the actor
// holds its own value for.
ObjectVariable ObjectVar(const char* name, const char* value, uint8_t inherited = 0) {
    ObjectVariable v;
    v.Symbol = Sym(name);
    v.Value = Variant(value);
    v.Inherited = inherited;
    return v;
}

// The members are public because the case table below calls Dialog() through a VariablesTest
// reference, which protected access from a derived test class does not allow. ObjectModel is moved
// aside for the length of a test, so it starts out null, and is put back afterwards.
class VariablesTest : public ::testing::Test {
public:
    void SetUp() override {
        Reset();
        saved_ = std::move(ObjectModel);
    }
    void TearDown() override {
        ObjectModel = std::move(saved_);
        Reset();
    }
    static void Reset() {
        ScriptEditorGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
        GameDataGlobals::Reset();
    }

    // A dialog that records what it was opened with, runs the edit on the
    // list and answers Changed.
    VariablesDialogRunner Dialog(std::function<bool()> edit = [] { return false; }) {
        return [this, edit](const VariablesDialogOptions& options) {
            shown.push_back(options);
            // Taken before the edit runs, so opened holds the rows as the opener built them and
            // not as the test left them.
            opened = RowNames();
            return edit();
        };
    }

    std::vector<VariablesDialogOptions> shown;
    std::vector<QString> opened;

private:
    std::unique_ptr<colObjectModel> saved_;
};

TEST_F(VariablesTest, EveryOpenerSetsItsTitleAndColumns) {
    struct Case {
        const char* title;
        // These match ShowValue, ShowDefault and ShowStatic, in that order.
        bool value, onOff, persistent;
        std::function<void(VariablesTest&)> open;
    };
    const std::vector<Case> cases{
        {"Global Variables", true, false, false, [](VariablesTest& t) { EditGlobalVariables(0, t.Dialog()); }},
        {"Switches", false, true, false, [](VariablesTest& t) { EditGlobalVariables(1, t.Dialog()); }},
        {"Collections", false, false, false, [](VariablesTest& t) { EditGlobalVariables(2, t.Dialog()); }},
        {"Tables", false, false, false, [](VariablesTest& t) { EditGlobalVariables(3, t.Dialog()); }},
        {"Local Variables", false, false, true,
         [](VariablesTest& t) { EditLocalVariables(CurrentScript, t.Dialog()); }},
        {"Map Variables", true, false, false,
         [](VariablesTest& t) {
             std::vector<ObjectVariable> list;
             EditObjectVariables(list, QStringLiteral("Map Variables"), t.Dialog());
         }},
        {"Actor Variables", true, false, false,
         [](VariablesTest& t) {
             Actor actor;
             EditActorVariables(actor, t.Dialog());
         }},
    };
    for (const Case& c : cases) {
        shown.clear();
        c.open(*this);
        ASSERT_EQ(shown.size(), 1u) << c.title;
        EXPECT_EQ(shown[0].Title, QString::fromLatin1(c.title));
        EXPECT_EQ(shown[0].ShowValue, c.value) << c.title;
        EXPECT_EQ(shown[0].ShowDefault, c.onOff) << c.title;
        EXPECT_EQ(shown[0].ShowStatic, c.persistent) << c.title;
    }
}

TEST_F(VariablesTest, AKindOutsideTheFourListsShowsNothingAndStoresNothing) {
    GlobalVariables = {Local("score")};
    // Rows left from an earlier opening. If the opener wrote back without checking the kind,
    // "left" could take the place of "score".
    EditedVariables = {EditedVariable{Sym("left"), Variant("over"), 0, false, 0}};
    // The kinds run from 0 to 3; these are the values just outside. The runner would answer true,
    // so the false result shows that it was not asked.
    for (int32_t kind : {-1, 4}) {
        EXPECT_FALSE(EditGlobalVariables(kind, Dialog([] { return true; })));
        EXPECT_TRUE(shown.empty()) << kind;
    }
    ASSERT_EQ(GlobalVariables.size(), 1u);
    EXPECT_EQ(Name(GlobalVariables[0].Symbol), QStringLiteral("score"));
}

TEST_F(VariablesTest, GlobalVariablesAndSwitchesComeBackAsTheDialogLeftThem) {
    ScriptVariable gold = Local("gold");
    gold.Value = Variant(int32_t(50));
    GlobalVariables = {gold};
    EXPECT_TRUE(EditGlobalVariables(0, Dialog([] {
        EditedVariables[0].Value = Variant("75");
        EditedVariables.push_back(EditedVariable{Sym("name"), Variant("Ann"), 0, false, 0});
        return true;
    })));
    ASSERT_EQ(GlobalVariables.size(), 2u);
    EXPECT_EQ(GlobalVariables[0].Value, Variant("75"));
    EXPECT_EQ(Name(GlobalVariables[1].Symbol), QStringLiteral("name"));

    // A switch is stored as -1 for on and 0 for off, while its row carries true or false, so
    // values are converted on the way in and again on the way out.
    Switches = {Switch{Sym("door"), -1}, Switch{Sym("lamp"), 0}};
    EXPECT_FALSE(EditGlobalVariables(1, Dialog([] {
        EXPECT_EQ(EditedVariables[0].Value, Variant(true));
        EXPECT_EQ(EditedVariables[1].Value, Variant(false));
        // A row the count button added: the number 0.
        EditedVariables.push_back(EditedVariable{Sym("gate"), Variant(int16_t(0)), 0, false, 0});
        return false;
    })));
    // The new row is stored although the dialog answered false: the answer goes to the caller and
    // does not decide whether these rows are written back.
    ASSERT_EQ(Switches.size(), 3u);
    EXPECT_EQ(Switches[0].Value, -1);
    EXPECT_EQ(Switches[1].Value, 0);
    EXPECT_EQ(Switches[2].Value, 0);
    EXPECT_EQ(Name(Switches[2].Symbol), QStringLiteral("gate"));
}

TEST_F(VariablesTest, CollectionsAndTablesKeepTheirItemsAndCellsWhileTheirNamesRemain) {
    Collection bag{Sym("bag"), {Variant("apple"), Variant(int32_t(2))}};
    Collection box{Sym("box"), {Variant("nail")}};
    Table grid;
    grid.Symbol = Sym("grid");
    // The arguments are the highest index in each dimension, not sizes: after Resize(1, 0, 0) the
    // cell (1, 0, 0) exists. A table without cells has -1 in all three.
    grid.Resize(1, 0, 0);
    grid.Cell(1, 0, 0) = Variant("x");

    // Closed without a change: everything as it was.
    Collections = {bag, box};
    Tables = {grid};
    EXPECT_FALSE(EditGlobalVariables(2, Dialog()));
    EXPECT_EQ(opened, (std::vector<QString>{"bag", "box"}));
    EXPECT_FALSE(EditGlobalVariables(3, Dialog()));
    ASSERT_EQ(Collections.size(), 2u);
    EXPECT_EQ(Collections[0].Elements, bag.Elements);
    EXPECT_EQ(Collections[1].Elements, box.Elements);
    ASSERT_EQ(Tables.size(), 1u);
    EXPECT_EQ(Tables[0].Bounds, (std::array<int32_t, 3>{1, 0, 0}));
    EXPECT_EQ(Tables[0].Cell(1, 0, 0), Variant("x"));

    // Rows reordered, one renamed, one added: names find their items.
    EXPECT_TRUE(EditGlobalVariables(2, Dialog([] {
        // Rows carry names but no items, so the old collections are found by symbol: "box" gets
        // its nail back in first place, "sack" matches nothing and starts empty, "bag" gets its
        // two items back in third place.
        EditedVariables = {Named("box"), Named("sack"), Named("bag")};
        return true;
    })));
    ASSERT_EQ(Collections.size(), 3u);
    EXPECT_EQ(Collections[0].Elements, box.Elements);
    EXPECT_TRUE(Collections[1].Elements.empty());
    EXPECT_EQ(Name(Collections[1].Symbol), QStringLiteral("sack"));
    EXPECT_EQ(Collections[2].Elements, bag.Elements);

    // A table renamed loses its cells.
    EditGlobalVariables(3, Dialog([] {
        EditedVariables[0].Symbol = Sym("chart");
        return true;
    }));
    ASSERT_EQ(Tables.size(), 1u);
    EXPECT_EQ(Tables[0].Bounds, (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_TRUE(Tables[0].Cells.empty());
}

TEST_F(VariablesTest, TwoEntriesOfOneNameEachKeepTheirOwnItems) {
    Collections = {Collection{Sym("bag"), {Variant("a")}}, Collection{Sym("bag"), {Variant("b")}}};
    EditGlobalVariables(2, Dialog([] {
        // Entries of one name are matched by order: the first row named "bag" takes the first old
        // entry. After the swap and the cut one row is left, and it gets "a" although it came from
        // the second entry.
        std::swap(EditedVariables[0], EditedVariables[1]);
        EditedVariables.resize(1);
        return true;
    }));
    ASSERT_EQ(Collections.size(), 1u);
    EXPECT_EQ(Collections[0].Elements, (std::vector<Variant>{Variant("a")}));
}

TEST_F(VariablesTest, LocalsShowTheirOwnRowsAndKeepTheCompilersHidden) {
    CurrentScript.LocalVariables = {Local("_G1"), Local("count")};
    CurrentScript.StaticVariables = {Local("total"), Local("_G2")};
    const EventScript before = CurrentScript;

    // Without a change nothing moves.
    EXPECT_FALSE(EditLocalVariables(CurrentScript, Dialog([] {
        EXPECT_FALSE(EditedVariables[0].IsStatic);
        // Local("total") was made without the flag; the row is static because the variable sits in
        // StaticVariables.
        EXPECT_TRUE(EditedVariables[1].IsStatic);
        return false;
    })));
    EXPECT_EQ(opened, (std::vector<QString>{"count", "total"}));
    // Had the rows been written back here, "total" would have moved to LocalVariables and the
    // sizes would be 3 and 1.
    ASSERT_EQ(CurrentScript.LocalVariables.size(), 2u);
    ASSERT_EQ(CurrentScript.StaticVariables.size(), 2u);

    // After a change the shown rows are the LOCAL list, each with its flag;
    // the hidden rows stay where they were.
    EXPECT_TRUE(EditLocalVariables(CurrentScript, Dialog([] {
        EditedVariables.push_back(Named("extra"));
        return true;
    })));
    std::vector<QString> locals, statics;
    std::vector<bool> flags;
    for (const ScriptVariable& v : CurrentScript.LocalVariables) {
        locals.push_back(Name(v.Symbol));
        flags.push_back(v.IsStatic);
    }
    for (const ScriptVariable& v : CurrentScript.StaticVariables) statics.push_back(Name(v.Symbol));
    // The shown rows come first, in the dialog's order, then the hidden local. "total" has left
    // StaticVariables, so from now on only its flag tells that it is static.
    EXPECT_EQ(locals, (std::vector<QString>{"count", "total", "extra", "_G1"}));
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(statics, (std::vector<QString>{"_G2"}));

    // A script without locals opens an empty list.
    EventScript empty;
    EditLocalVariables(empty, Dialog());
    // opened still held "count" and "total" from the last run, so an empty list shows that the
    // rows were filled afresh.
    EXPECT_TRUE(opened.empty());
}

TEST_F(VariablesTest, MapVariablesComeBackAsTheDialogLeftThem) {
    std::vector<ObjectVariable> list{ObjectVar("weather", "rain")};
    EditObjectVariables(list, QStringLiteral("Interface Variables"), Dialog([] {
        EXPECT_EQ(EditedVariables[0].Value, Variant("rain"));
        EditedVariables[0].Value = Variant("sun");
        return true;
    }));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Value, Variant("sun"));
}

TEST_F(VariablesTest, AnActorListsItsInheritedVariablesInThreePasses) {
    // Template 0 inherits from template 1; both name "hp", the nearer wins.
    ActorTemplates.resize(2);
    ActorTemplates[0].BaseActor.TemplateIndex = 1;
    ActorTemplates[0].BaseActor.Variables = {ObjectVar("hp", "10"), ObjectVar("mp", "3")};
    ActorTemplates[1].BaseActor.Variables = {ObjectVar("hp", "99"), ObjectVar("xp", "0"), ObjectVar("mp", "1")};
    Actor actor;
    actor.TemplateIndex = 0;
    actor.Variables = {ObjectVar("own", "a"), ObjectVar("mp", "7", 1)};

    const std::vector<EditedVariable> rows = ActorVariableRows(actor);
    struct Row {
        const char* name;
        const char* value;
        uint8_t inherited, overridden;
    };
    // First come the inherited variables stored on the actor (mp with its own 7), then what the
    // templates add, nearest first and without names already listed (hp 10 and xp 0, but not hp 99
    // or either template's mp), and last the actor's own.
    const std::vector<Row> expected{
        {"mp", "7", 1, 1}, {"hp", "10", 1, 0}, {"xp", "0", 1, 0}, {"own", "a", 0, 0}};
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Name(rows[i].Symbol), QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(rows[i].Value, Variant(expected[i].value)) << i;
        EXPECT_EQ(rows[i].Inherited, expected[i].inherited) << i;
        EXPECT_EQ(rows[i].Overridden, expected[i].overridden) << i;
    }

    // Typing into "xp" keeps it on the actor; untouched "hp" is dropped.
    VariablesDialogModel dialog;
    EditActorVariables(actor, Dialog([&dialog] {
        // The model works on EditedVariables, so it is activated in here, once the opener has
        // filled the rows.
        dialog.Activate();
        // Row 2 is "xp" in the order mp, hp, xp, own. The edit sets Overridden on it, which makes
        // the opener store it; "hp" stays at 0 and keeps coming from the template.
        dialog.ValueChanged(2, QStringLiteral("5"));
        return dialog.Changed;
    }));
    std::vector<QString> kept;
    for (const ObjectVariable& v : actor.Variables) kept.push_back(Name(v.Symbol));
    EXPECT_EQ(kept, (std::vector<QString>{"mp", "xp", "own"}));
    EXPECT_EQ(actor.Variables[1].Value, Variant("5"));
    EXPECT_EQ(actor.Variables[1].Inherited, 1);
}

TEST_F(VariablesTest, ACycleOfTemplatesEndsTheChain) {
    ActorTemplates.resize(2);
    ActorTemplates[0].BaseActor.TemplateIndex = 1;
    ActorTemplates[1].BaseActor.TemplateIndex = 0;
    ActorTemplates[1].BaseActor.Variables = {ObjectVar("hp", "1")};
    Actor actor;
    // The chain runs 0, 1, 0 and so on, so the walk needs its own way to end: skipping repeated
    // names would keep the list at one row but would not stop the loop.
    actor.TemplateIndex = 0;
    EXPECT_EQ(ActorVariableRows(actor).size(), 1u);
}

}  // namespace
}  // namespace tk
