/*
 * Opens script nodes in the node editor's model without a window and checks the rows built for
 * each argument type, what the controls store and what OK writes back. Open puts a node into the
 * global CurrentNode and loads a new model from it; a test then calls the handlers a view would
 * call, and Accept writes the result to CurrentNode. Rows count from 1 but ArgumentValues from 0,
 * so row 2 edits ArgumentValues[1]. Names offered in lists, the preview cursor and the map
 * position are globals too, which is why the fixture resets them before and after each test.
 */
#include "editor/script_editor/node_editor_model.h"

#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_state.h"
#include "editor/script/object_model.h"
#include "editor/script/object_model_loader.h"
#include "editor/script_editor/script_editor_globals.h"
#include "engine/base/settings.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/render/drawing_state.h"
#include "engine/render/globals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tk {
namespace {

using Texts = std::vector<QString>;

// Commands of every row family, each argument list as the object model
// holds it: blank-separated names and types.
struct Command {
    const char* name;
    const char* arguments;
};
// The type decides the controls of a row, and for some types the argument before it matters as
// well. That is why OPERATOR and LERP appear after a number, after a text and directly after a
// value.
const std::vector<Command> Commands{
    {"RowsSay", "Words TEXT"},
    {"RowsCount", "Amount NUMBER"},
    {"RowsAny", "Value VARIANT"},
    {"RowsCompare", "Left VARIANTA Right VARIANTB"},
    {"RowsWait", "Time TIME"},
    {"RowsTimes", "First TIME Second TIME Portion TIME:PORTION Fourth TIME"},
    {"RowsIf", "Left NUMBER Compare COMPARISON Right NUMBER"},
    {"RowsStore", "Target VARIABLE Flag SWITCH Bag COLLECTION Grid TABLE"},
    {"RowsFlip", "Flag SWITCH State SWITCHVALUE"},
    {"RowsAdd", "Amount NUMBER How OPERATOR Then NUMBER"},
    {"RowsAddText", "Words TEXT How OPERATOR Then NUMBER"},
    {"RowsCountThen", "Amount NUMBER Then NUMBER"},
    {"RowsLerp", "Amount NUMBER How OPERATOR Duration LERP"},
    {"RowsLerpDirect", "Amount NUMBER Duration LERP"},
    {"RowsLerpText", "Words TEXT How OPERATOR Duration LERP"},
    {"RowsPlace", "X LOCATION:X Y LOCATION:Y Z LOCATION:Z"},
    {"RowsPlace2", "X LOCATION:X2 Y LOCATION:Y2"},
};

class NodeArgumentRows : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        ASSERT_TRUE(folder_.isValid());
        // Accepting an edit of global variables saves the project, so the game folder has to be
        // the temporary one.
        GameFolder = folder_.path();
        ObjectModelSources sources;
        sources.folder = QStringLiteral(TK_OBJECT_MODEL_FOLDER);
        // The catalogue is loaded first, since the commands below are added to the model it
        // yields.
        ObjectModelLoad load = BuildObjectModel(sources);
        ASSERT_TRUE(load.messages.empty());
        ObjectModel = std::move(load.model);
        // The expression check of a reference box parses "Return(" text ")".
        ObjectModel->Add(QStringLiteral("SYSTEM.Return"), QStringLiteral("Return"), ObjectModelStyle::Function,
                         QStringLiteral("Value VARIANT"), 1);
        // This function returns NUMBER, which gives the tests a reference whose type is known.
        ObjectModel->Add(QStringLiteral("SYSTEM.RowsScore"), QStringLiteral("RowsScore"), ObjectModelStyle::Function,
                         {}, 0).ReturnType = QStringLiteral("NUMBER");
        for (const Command& command : Commands) {
            const QString arguments = QString::fromUtf8(command.arguments);
            // Names and types alternate, so half the number of words is the argument count: "Left
            // NUMBER Compare COMPARISON Right NUMBER" has six words and three arguments. A blank
            // inside a name or type would upset this.
            ObjectModel->Add(QStringLiteral("SYSTEM.") + command.name, QString::fromUtf8(command.name),
                             ObjectModelStyle::Method, arguments, int32_t(arguments.split(u' ').size() / 2));
        }
        ObjectModel->Add(QStringLiteral("SYSTEM.RowsActor(*)"), QStringLiteral("RowsActor(*)"),
                         ObjectModelStyle::Object, QStringLiteral("Actor NUMBER"), 1);
        // The index of the object comes first among a node's arguments. Row 1 is therefore the
        // Actor, and Value, Operation and Duration are rows 2 to 4.
        ObjectModel->Add(QStringLiteral("SYSTEM.RowsActor(*).Speed"), QStringLiteral("Speed"),
                         ObjectModelStyle::Property, QStringLiteral("Value NUMBER Operation OPERATOR Duration LERP"), 3);

        // "Gold" is both a global and a local name, so that the lists hold it twice and the tests
        // can tell which one is selected.
        GlobalVariables = {Variable(u"Gold"), Variable(u"Hero")};
        Switches = {Switch{InternSymbol(u"DoorOpen"), 0}, Switch{InternSymbol(u"Lamp"), 0}};
        CurrentScript.LocalVariables = {Variable(u"count"), Variable(u"_hidden"), Variable(u"Gold")};
        CurrentScript.Parameters = {Variable(u"_target")};
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        ScriptEditorGlobals::ResetAll();
        GameDataGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
        EditorStateGlobals::Reset();
        MapPanelGlobals::Reset();
        MapViewGlobals::Reset();
        RenderGlobals::Reset();
        SettingsGlobals::Reset();
        ObjectModel.reset();
    }
    static ScriptVariable Variable(const char16_t* name) { return ScriptVariable{InternSymbol(name), {}, false}; }

    // Opens the node in a fresh editor; rows follow from its command.
    NodeEditorModel& Open(const char* command, const Texts& arguments, int32_t delayRow = 0) {
        // The node is replaced as a whole, so no tag or text of the previous one is left when a
        // test opens several.
        CurrentNode = ScriptNode{};
        CurrentNode.Path = QString::fromUtf8(command);
        CurrentNode.Arguments = arguments;
        CurrentNode.Tag = delayRow;
        // This destroys the model of the previous call. References to it or its rows are invalid
        // from here on, so a value needed later must be copied first.
        model_ = std::make_unique<NodeEditorModel>();
        // A fixed seven units a character makes the window width independent of fonts: "Gold +"
        // measures 42.
        model_->textWidth = [](const QString& text) { return int32_t(text.size()) * 7; };
        // An ASSERT would not compile here, since it returns without a value from a function that
        // has to return a model.
        EXPECT_TRUE(model_->Load()) << command << ": " << model_->LoadError.toStdString();
        return *model_;
    }
    // OK pressed: the node as written back.
    ScriptNode Accepted() {
        const NodeAcceptance acceptance = model_->Accept();
        EXPECT_TRUE(acceptance.refusal.isEmpty()) << acceptance.refusal.toStdString();
        EXPECT_TRUE(DialogAccepted);
        return CurrentNode;
    }
    // Standard strings let GoogleTest print a failed comparison as readable text.
    static std::vector<std::string> Std(const Texts& texts) {
        std::vector<std::string> all;
        for (const QString& text : texts) all.push_back(text.toStdString());
        return all;
    }

    QTemporaryDir folder_;
    std::unique_ptr<NodeEditorModel> model_;
};

TEST_F(NodeArgumentRows, WriteBackOfEveryFamily) {
    struct Case {
        const char* name;
        const char* command;
        Texts stored;
        std::function<void(NodeEditorModel&)> edit;
        Texts expected;
        // The expected tag: the row whose delay box is ticked, or 0 for none. Here -1 marks the
        // case in which OK is refused.
        int32_t delayRow;
    };
    // Double quotes inside a text are stored as two single ones, and ".5" as "0.5". Options are
    // clicked by index: operator 1 is "+", comparison 4 is "<=" and 7 "StartsWith", switch value 2
    // is "toggle".
    const std::vector<Case> cases{
        {"text with a double quote", "RowsSay", {"\"It''s\""},
         [](NodeEditorModel& m) { m.TextChanged(1, QStringLiteral("say \"hi\"")); }, {"\"say ''hi''\""}, 0},
        {"number", "RowsCount", {"5"}, [](NodeEditorModel& m) { m.TextChanged(1, QStringLiteral(".5")); }, {"0.5"}, 0},
        {"variant pair", "RowsCompare", {"1", "2"},
         [](NodeEditorModel& m) {
             m.TextChanged(1, QStringLiteral("7"));
             m.TextChanged(2, QStringLiteral("x"));
         },
         {"7", "\"x\""}, 0},
        {"variant pair taking a number reference", "RowsCompare", {"1", "\"a\""},
         [](NodeEditorModel& m) {
             m.SetArgumentReference(1, QStringLiteral("RowsScore"));
             m.TextChanged(2, QStringLiteral("3"));
         },
         {"RowsScore", "3"}, 0},
        {"time with delay", "RowsWait", {"2500"},
         [](NodeEditorModel& m) {
             m.TimeChanged(1, 3000);
             m.DelayClicked(1, true);
         },
         {"3000"}, 1},
        {"property value, operator and duration", "RowsActor(*).Speed", {"1", "5", "0", "1000"},
         [](NodeEditorModel& m) {
             m.TextChanged(2, QStringLiteral("8"));
             m.OperatorClicked(3, 1);
             m.TimeChanged(4, 250);
         },
         {"1", "8", "+", "250"}, 0},
        {"comparison <=", "RowsIf", {"1", "0", "2"}, [](NodeEditorModel& m) { m.ComparisonClicked(2, 4); },
         {"1", "<=", "2"}, 0},
        {"comparison StartsWith", "RowsIf", {"1", "=", "2"}, [](NodeEditorModel& m) { m.ComparisonClicked(2, 7); },
         {"1", "StartsWith", "2"}, 0},
        {"variable", "RowsStore", {"0", "DoorOpen", "0", "0"},
         [](NodeEditorModel& m) { m.ListClicked(1, int32_t(m.rows[1].listItems.indexOf(QStringLiteral("Hero")))); },
         {"Hero", "DoorOpen", "0", "0"}, -1},
        {"switch value", "RowsFlip", {"Lamp", "on"}, [](NodeEditorModel& m) { m.SwitchValueClicked(2, 2); },
         {"Lamp", "toggle"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeEditorModel& model = Open(c.command, c.stored);
        c.edit(model);
        if (c.delayRow < 0) {
            // The collection and table rows have nothing listed: OK refuses.
            EXPECT_FALSE(model.Accept().refusal.isEmpty());
            // A refusal does not undo the edits: the chosen variable is still in the argument
            // values.
            EXPECT_EQ(Std(model.ArgumentValues), Std(c.expected));
            continue;
        }
        const ScriptNode node = Accepted();
        EXPECT_EQ(Std(node.Arguments), Std(c.expected));
        // The tag carries the number of the delay row back to the node, so "time with delay" ends
        // with 1.
        EXPECT_EQ(node.Tag, c.delayRow);
        EXPECT_EQ(node.SecondText, QString());
    }
}

TEST_F(NodeArgumentRows, TypingRules) {
    struct Case {
        const char* command;
        const char* stored;
        const char* typed;
        const char* value;    // stored afterwards
        const char* shown;    // the box's text afterwards
        TextBoxMode mode;
    };
    // A text box stores a quoted text even for "12", while a VARIANT box stores a number if the
    // whole input reads as one: " 1e3 " becomes 1000, but "12a" is quoted. Emptying a reference
    // returns the row to a literal, "" for a text and 0 for a number.
    const std::vector<Case> cases{
        {"RowsSay", "\"It''s\"", "It''s ok", "\"It''s ok\"", "It''s ok", TextBoxMode::Literal},
        {"RowsSay", "\"\"", "a\"b", "\"a''b\"", "a\"b", TextBoxMode::Literal},
        {"RowsSay", "\"\"", "12", "\"12\"", "12", TextBoxMode::Literal},
        {"RowsSay", "Gold", "Gold2", "Gold2", "Gold2", TextBoxMode::Reference},
        {"RowsSay", "Gold", "", "\"\"", "", TextBoxMode::Literal},
        {"RowsAny", "\"\"", "12", "12", "12", TextBoxMode::Literal},
        {"RowsAny", "\"\"", " 1e3 ", "1000", " 1e3 ", TextBoxMode::Literal},
        {"RowsAny", "\"\"", "12a", "\"12a\"", "12a", TextBoxMode::Literal},
        {"RowsCount", "5", "Gold", "Gold", "Gold", TextBoxMode::Reference},
        {"RowsCount", "5", "Gold +", "Gold +", "Gold +", TextBoxMode::ReferenceError},
        {"RowsCount", "5", "-2.50", "-2.5", "-2.50", TextBoxMode::Literal},
        {"RowsCount", "Gold", "", "0", "0", TextBoxMode::Literal},  // handed back to the number
        {"RowsCount", "5", "", "5", "", TextBoxMode::Literal},      // already a number: nothing to hand back
        {"RowsWait", "Gold", "", "1000", "", TextBoxMode::Reference},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.stored + " <- " + c.typed);
        NodeEditorModel& model = Open(c.command, {QString::fromUtf8(c.stored)});
        // An emptied reference falls back to the number held by the time control. Loading "Gold"
        // leaves that at 0, so it is set here to give a result that can be recognised.
        if (std::string(c.command) == "RowsWait") model.rows[1].timeValue = 1000;
        model.TextChanged(1, QString::fromUtf8(c.typed));
        EXPECT_EQ(model.ArgumentValues[0].toStdString(), c.value);
        // The box keeps what was typed while the stored value is normalised: "-2.50" stays on show
        // and "-2.5" is stored.
        EXPECT_EQ(model.rows[1].textValue.toStdString(), c.shown);
        if (std::string(c.command) == "RowsWait") {
            // The time control is back in place of the box.
            EXPECT_TRUE(model.rows[1].time.visible);
            EXPECT_FALSE(model.rows[1].text.visible);
            // The box is hidden now, so its mode is not compared for this row.
            continue;
        }
        EXPECT_EQ(model.rows[1].textMode, c.mode);
    }
}

TEST_F(NodeArgumentRows, ReferenceBoxesAreCheckedWhileLoadingAndTheWindowFitsItsTexts) {
    // "Gold +" is an incomplete expression and fails the check, which runs on loaded texts as well
    // as on typed ones.
    NodeEditorModel& model = Open("RowsCountThen", {"Gold +", "Gold"});
    EXPECT_EQ(model.rows[1].textMode, TextBoxMode::ReferenceError);
    EXPECT_EQ(model.rows[2].textMode, TextBoxMode::Reference);
    EXPECT_EQ(model.innerWidth, 192 + 137 + 32);
    // A hundred digits measure 700 units, far more than the short texts before, so the window has
    // to widen.
    model.TextChanged(1, QString(100, u'9'));
    EXPECT_EQ(model.innerWidth, 784);
    // While loading only the colours and the width follow the text.
    model.Loading = true;
    model.TextChanged(2, QStringLiteral("Gold +"));
    EXPECT_EQ(model.rows[2].textMode, TextBoxMode::ReferenceError);
    // The second argument still has its loaded text, although the box already shows the error.
    EXPECT_EQ(model.ArgumentValues[1], QStringLiteral("Gold"));
}

TEST_F(NodeArgumentRows, VariantARebuildsTheRowsWhenItsTypeChanges) {
    NodeEditorModel& model = Open("RowsCompare", {"1", "\"a\""});
    // The type of the second value follows the first. A plain "1" in a VARIANTA row counts as a
    // text here, so changing it to "2" keeps the type.
    EXPECT_EQ(model.VariantBType, QStringLiteral("TEXT"));
    EXPECT_EQ(model.rows[2].textTag, QStringLiteral("TEXT"));
    // The generation goes up by one with each rebuild of the rows, which makes an unwanted rebuild
    // visible.
    const int32_t before = model.generation;
    model.TextChanged(1, QStringLiteral("2"));
    EXPECT_EQ(model.generation, before) << "still a text: no rebuild";

    model.SetArgumentReference(1, QStringLiteral("RowsScore"));
    EXPECT_EQ(model.generation, before + 1);
    EXPECT_EQ(model.VariantBType, QStringLiteral("NUMBER"));
    EXPECT_EQ(model.rows[2].textTag, QStringLiteral("NUMBER"));
    // The new text must be in the node before the rebuild, because the rows are made from the
    // node's arguments.
    EXPECT_EQ(model.Node.Arguments[0], QStringLiteral("RowsScore"));

    // Typing in the box keeps the caret across the rebuild.
    model.TextChanged(1, QStringLiteral("Gold"), true, 4);
    EXPECT_EQ(model.generation, before + 2);
    EXPECT_EQ(model.rows[1].textCaret, 4);
    EXPECT_TRUE(model.rows[1].textFocus);
    // The rebuild has used up the remembered caret, so a later one does not move the focus again.
    EXPECT_EQ(model.PendingCaret, 0);
    EXPECT_EQ(model.rows[2].textTag, QStringLiteral("TEXT"));
}

TEST_F(NodeArgumentRows, TimedChangesShowOnlyTwoRowsAfterAValue) {
    // Here an operator stands between the number and the duration, and the timed change gets its
    // full set of controls.
    NodeEditorModel& shown = Open("RowsLerp", {"5", "+", "500"});
    EXPECT_TRUE(shown.rows[3].time.visible);
    EXPECT_TRUE(shown.rows[3].delay.visible);
    EXPECT_TRUE(shown.rows[3].useValue.visible);
    EXPECT_EQ(shown.rows[3].timeValue, 500);

    // The height is copied because the next Open destroys this model.
    const int32_t numberOnly = Open("RowsCount", {"5"}).innerHeight;
    for (const char* command : {"RowsLerpDirect", "RowsLerpText"}) {
        SCOPED_TRACE(command);
        NodeEditorModel& hidden = Open(command, {"5", "0", "500"});
        const NodeRow& lerp = hidden.rows.back();
        EXPECT_FALSE(lerp.label.exists);
        EXPECT_FALSE(lerp.time.exists);
        EXPECT_FALSE(lerp.useValue.exists);
        EXPECT_EQ(hidden.ArgumentValues.back(), QStringLiteral("500")) << "the stored text stays";
        if (std::string(command) == "RowsLerpDirect") {
            // The hidden duration takes up no space: the window is as high as with the number
            // alone.
            EXPECT_EQ(hidden.innerHeight, numberOnly);
        }
    }
}

TEST_F(NodeArgumentRows, TimeRowsShowNumbersInTheControlAndReferencesInTheBox) {
    struct Case {
        const char* stored;
        bool control;
        int32_t value;
    };
    // The control takes whole numbers, so 12.5 shows as 12, and a value beyond its range is held
    // at 86400000. A quoted or empty text is no reference and shows as 0 in the control. Only
    // "Gold" moves to the box.
    const std::vector<Case> cases{{"2500", true, 2500}, {"12.5", true, 12}, {"Gold", false, 0},
                                  {"\"x\"", true, 0},   {"", true, 0},      {"99999999999", true, 86400000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        NodeEditorModel& model = Open("RowsWait", {QString::fromUtf8(c.stored)});
        const NodeRow& row = model.rows[1];
        EXPECT_EQ(row.time.visible, c.control);
        EXPECT_EQ(row.text.visible, !c.control);
        EXPECT_TRUE(row.text.exists);
        EXPECT_EQ(row.timeValue, c.value);
        EXPECT_EQ(row.delay.left, 104);
        EXPECT_EQ(row.time.top, row.label.top - 2);
        if (!c.control) {
            EXPECT_EQ(row.textMode, TextBoxMode::Reference);
            EXPECT_EQ(row.textValue, QStringLiteral("Gold"));
        }
        // Loading changes only what is shown. The argument is still "12.5" while the control
        // stands at 12, so opening and closing a node does not alter it.
        EXPECT_EQ(model.ArgumentValues[0].toStdString(), c.stored);
    }
    // The control's changes count only once the window is built.
    NodeEditorModel& model = Open("RowsWait", {"2500"});
    // While a window is being built its controls may report changes as their values are set. Such
    // a report must not overwrite the stored argument.
    model.Loading = true;
    model.TimeChanged(1, 700);
    EXPECT_EQ(model.ArgumentValues[0], QStringLiteral("2500"));
}

TEST_F(NodeArgumentRows, DelayBoxesAreExclusive) {
    // The node's tag, 4 here, says which row starts with its delay box ticked.
    NodeEditorModel& model = Open("RowsTimes", {"1", "2", "3", "4"}, 4);
    EXPECT_TRUE(model.rows[4].delayTicked);
    EXPECT_FALSE(model.rows[3].delay.exists) << "a portion of time is no delay";
    EXPECT_TRUE(model.rows[3].useValue.visible);

    model.DelayClicked(2, true);
    EXPECT_EQ(model.DelayRow, 2);
    EXPECT_FALSE(model.rows[4].delayTicked);
    model.DelayClicked(4, true);
    EXPECT_EQ(model.DelayRow, 4);
    EXPECT_FALSE(model.rows[2].delayTicked);
    EXPECT_TRUE(model.rows[4].delayTicked);
    // Row 4 holds the delay by now, so unticking row 2 must not clear it. Only unticking the
    // current row brings the number back to 0.
    model.DelayClicked(2, false);  // a box that no longer shows a tick
    EXPECT_EQ(model.DelayRow, 4);
    model.DelayClicked(4, false);
    EXPECT_EQ(model.DelayRow, 0);
    for (int32_t row = 1; row <= 4; ++row) EXPECT_FALSE(model.rows[size_t(row)].delayTicked) << row;
    EXPECT_EQ(Accepted().Tag, 0);
}

TEST_F(NodeArgumentRows, NameListsSelectTheLaterEqualNameExactly) {
    struct Case {
        const char* stored;
        int32_t row;
        QStringList items;
        int32_t selected;
    };
    // Globals come first, then locals, then parameters. "Gold" stands at 0 and 3, and the later
    // one is selected. Case counts, so "gold" selects nothing. The local "_hidden" is left out,
    // and the parameter "_target" is offered for variables but not for switches.
    const std::vector<Case> cases{
        {"Gold", 1, {"Gold", "Hero", "count", "Gold", "_target"}, 3},
        {"_target", 1, {"Gold", "Hero", "count", "Gold", "_target"}, 4},
        {"gold", 1, {"Gold", "Hero", "count", "Gold", "_target"}, -1},
        {"Lamp", 2, {"DoorOpen", "Lamp", "count", "Gold"}, 1},
        {"_target", 2, {"DoorOpen", "Lamp", "count", "Gold"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " in row " + std::to_string(c.row));
        // The other rows hold "0", which leaves only the row under test with a name to find.
        Texts stored{"0", "0", "0", "0"};
        stored[size_t(c.row - 1)] = QString::fromUtf8(c.stored);
        NodeEditorModel& model = Open("RowsStore", stored);
        EXPECT_EQ(model.rows[size_t(c.row)].listItems, c.items);
        EXPECT_EQ(model.rows[size_t(c.row)].listSelected, c.selected);
        EXPECT_EQ(model.rows[size_t(c.row)].list.left, 168);
        EXPECT_EQ(model.rows[size_t(c.row)].edit.left, 104);
    }
}

TEST_F(NodeArgumentRows, EditButtonsOpenTheInstalledEditorsAndRebuild) {
    NodeEditorModel& bare = Open("RowsStore", {"0", "0", "0", "0"});
    EXPECT_TRUE(bare.rows[1].edit.exists);
    EXPECT_FALSE(bare.rows[1].edit.visible) << "no variables editor installed";

    std::vector<int32_t> globalKinds;
    int32_t localEdits = 0;
    bool accept = true;
    // Plays an editor that adds a name and then accepts or declines. As "accept" is captured by
    // reference, the test can change the answer later.
    InstalledVariableEditors.editGlobal = [&](int32_t kind) {
        globalKinds.push_back(kind);
        GlobalVariables.push_back(Variable(u"Silver"));
        return accept;
    };
    // The node is opened again after an editor is installed, because the visibility of the buttons
    // is settled when the rows are built.
    NodeEditorModel& globalOnly = Open("RowsStore", {"0", "0", "0", "0"});
    EXPECT_FALSE(globalOnly.rows[1].edit.visible) << "the variable row offers local variables too";
    EXPECT_TRUE(globalOnly.rows[2].edit.visible);
    InstalledVariableEditors.editLocal = [&] {
        ++localEdits;
        return accept;
    };
    NodeEditorModel& model = Open("RowsStore", {"0", "0", "0", "0"});
    for (int32_t row = 1; row <= 4; ++row) EXPECT_TRUE(model.rows[size_t(row)].edit.visible) << row;
    // A variable can be local or global, so its button has to ask which. The switch row goes
    // straight to the global editor.
    EXPECT_TRUE(model.EditAsksScope(1));
    EXPECT_FALSE(model.EditAsksScope(2));

    // This file appears in the game folder once the project has been saved, which tells a global
    // edit from a local one.
    const QString stateFile = QDir(folder_.path()).filePath(QStringLiteral("INTRO.qst"));
    int32_t generation = model.generation;
    model.EditVariables(1, 0);  // the menu dismissed
    model.EditVariables(1, 1);  // Local: no project save
    EXPECT_EQ(localEdits, 1);
    // Two calls were made but the generation rose by one: choice 0, the dismissed menu, rebuilt
    // nothing.
    EXPECT_EQ(model.generation, ++generation);
    EXPECT_FALSE(QFile::exists(stateFile));
    model.EditVariables(1, 2);
    EXPECT_EQ(model.generation, ++generation);
    EXPECT_TRUE(QFile::exists(stateFile));
    EXPECT_TRUE(model.rows[1].listItems.contains(QStringLiteral("Silver"))) << "rebuilt with the edited names";
    for (int32_t row = 2; row <= 4; ++row) model.EditVariables(row, 2);
    // The kind passed to the editor is the row's type in the order variable, switch, collection,
    // table. The 0 comes from row 1 above, the rest from the loop.
    EXPECT_EQ(globalKinds, (std::vector<int32_t>{0, 1, 2, 3}));
    generation = model.generation;
    accept = false;
    model.EditVariables(2, 2);
    model.EditVariables(1, 1);
    EXPECT_EQ(model.generation, generation) << "a declined edit rebuilds nothing";
}

TEST_F(NodeArgumentRows, SwitchValueRows) {
    struct Case {
        Texts stored;
        int32_t choice;
    };
    // A missing value counts as the first option, "on". Stored texts are compared with their case,
    // so "Toggle" matches none of the options.
    for (const Case& c : std::vector<Case>{{{"Lamp"}, 0}, {{"Lamp", "off"}, 1}, {{"Lamp", "Toggle"}, -1}}) {
        NodeEditorModel& model = Open("RowsFlip", c.stored);
        EXPECT_EQ(model.rows[2].switchChoice, c.choice);
        EXPECT_EQ(model.rows[2].switchValue.left, 168);
    }
    // The model left by the last pass of the loop is used here, the one with the unmatched text.
    EXPECT_EQ(model_->ArgumentValues[1], QStringLiteral("Toggle")) << "kept until an option is clicked";
    model_->SwitchValueClicked(2, 1);
    EXPECT_EQ(model_->ArgumentValues[1], QStringLiteral("off"));
}

TEST_F(NodeArgumentRows, OperatorsSitOnTheLineOfTheValueAbove) {
    const NodeEditorModel& plain = Open("RowsCountThen", {"5", "6"});
    // The label position of the row after a number, in a command without an operator. It is
    // copied, as the model goes with the next Open.
    const int32_t thenTop = plain.rows[2].label.top;

    NodeEditorModel& model = Open("RowsAdd", {"5", "*", "6"});
    const NodeRow& op = model.rows[2];
    EXPECT_FALSE(op.label.exists);
    EXPECT_TRUE(op.operators.visible);
    EXPECT_EQ(op.operators.left, 104);
    EXPECT_EQ(op.operators.top, model.rows[1].text.top);
    EXPECT_EQ(op.operatorSelected, 3);
    // The operator shares the line of the number above and adds no height, so the third row stands
    // where the second one stands without an operator.
    EXPECT_EQ(model.rows[3].label.top, thenTop);

    NodeEditorModel& fresh = Open("RowsAdd", {"5"});
    EXPECT_EQ(fresh.rows[2].operatorSelected, 0) << "a new operator is Set";

    NodeEditorModel& afterText = Open("RowsAddText", {"\"a\"", "+", "6"});
    EXPECT_FALSE(afterText.rows[2].label.exists);
    EXPECT_FALSE(afterText.rows[2].operators.exists);
    EXPECT_EQ(afterText.rows[3].label.top, thenTop);
    // Without controls the operator cannot be changed, but its stored "+" must survive OK.
    EXPECT_EQ(Std(Accepted().Arguments), Std({"\"a\"", "+", "6"}));

    // Leaving an argument out is for rows of their own: an operator has no box.
    NodeEditorModel trigger;
    trigger.TriggerArgumentMode = true;
    CurrentNode.Path = QStringLiteral("RowsAdd");
    CurrentNode.Arguments = {"5", "+", "6"};
    ASSERT_TRUE(trigger.Load());
    EXPECT_TRUE(trigger.rows[1].parameter.exists);
    EXPECT_FALSE(trigger.rows[2].parameter.exists);
    EXPECT_TRUE(trigger.rows[2].operators.visible);
}

TEST_F(NodeArgumentRows, ComparisonsSelectTheirStoredTextExactly) {
    struct Case {
        const char* stored;
        int32_t selected;
    };
    // The stored text must equal an option exactly: "Like" is option 6 and "like" is none. With
    // nothing selected, OK is refused instead of writing back a guess.
    for (const Case& c : std::vector<Case>{{"<=", 4}, {"StartsWith", 7}, {"like", -1}, {"0", -1}, {"Like", 6}}) {
        SCOPED_TRACE(c.stored);
        NodeEditorModel& model = Open("RowsIf", {"1", QString::fromUtf8(c.stored), "2"});
        EXPECT_EQ(model.rows[2].comparisonSelected, c.selected);
        EXPECT_EQ(model.rows[2].comparison.left, 168);
        if (c.selected < 0) {
            EXPECT_FALSE(model.Accept().refusal.isEmpty());
        }
    }
}

TEST_F(NodeArgumentRows, LocationRowsPlaceTheHoverBox) {
    struct Case {
        const char* command;
        Texts stored;
        float x, y, z;
    };
    // The box starts 16 before the stored point in x and y, so 100 and 200 give 84 and 184, while
    // z is taken as it is. If one component is missing or is a reference, the whole box goes to
    // the origin: "Gold" as z also sets x and y to 0.
    const std::vector<Case> cases{
        {"RowsPlace", {"16", "32", "0"}, 0, 16, 0},
        {"RowsPlace", {"100", "200", "64"}, 84, 184, 64},
        {"RowsPlace", {"16", "32", "Gold"}, 0, 0, 0},
        {"RowsPlace", {"16", "32"}, 0, 0, 0},
        {"RowsPlace", {}, 0, 0, 0},
        {"RowsPlace2", {"48", "80"}, 32, 64, 0},
        {"RowsPlace2", {"48"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.stored.size()));
        ToolCursor = ToolCursorRecord{};
        // A value that no case expects shows that the cursor was really moved, which a 0 alone
        // would not.
        ToolCursor.x = 999;
        NodeEditorModel& model = Open(c.command, c.stored);
        EXPECT_EQ(model.LocationRow, 1);
        EXPECT_EQ(model.LocationType, std::string(c.command) == "RowsPlace" ? QStringLiteral("LOCATION:X")
                                                                            : QStringLiteral("LOCATION:X2"));
        EXPECT_FLOAT_EQ(ToolCursor.x, c.x);
        EXPECT_FLOAT_EQ(ToolCursor.y, c.y);
        EXPECT_FLOAT_EQ(ToolCursor.z, c.z);
        EXPECT_EQ(ToolCursor.width, 32);
        // Without a map argument the components stay separate number rows.
        EXPECT_TRUE(model.rows[1].map.exists);
        EXPECT_FALSE(model.rows[1].map.visible);
        EXPECT_TRUE(model.rows[1].text.visible);
        EXPECT_TRUE(model.rows[2].text.visible);
        EXPECT_EQ(model.rows[1].caption, QStringLiteral("X:"));
    }
}

TEST_F(NodeArgumentRows, PickingALocationStoresItAndMovesThePreview) {
    NodeEditorModel& model = Open("RowsPlace", {"16.5", "33", "Gold"});
    ShownMap = 0;
    // The picker needs whole numbers to start from: 16.5 gives 16, and the reference "Gold" gives
    // 0.
    const NodeLocationStart start = model.LocationStart();
    EXPECT_EQ(start.x, 16);
    EXPECT_EQ(start.y, 33);
    EXPECT_EQ(start.z, 0);
    EXPECT_TRUE(start.threeDimensional);
    EXPECT_EQ(start.map, 0);

    ShownMap = -1;
    // At this zoom the scroll position is a quarter of the cursor's: 84 gives 21 and 186 gives
    // 46.5.
    ViewZoom = 0.25f;
    model.LocationPicked(100, 202, 64);
    EXPECT_EQ(Std(model.ArgumentValues), Std({"100", "202", "64"}));
    EXPECT_EQ(model.rows[3].textValue, QStringLiteral("64"));
    EXPECT_FLOAT_EQ(ToolCursor.x, 84);
    EXPECT_FLOAT_EQ(ToolCursor.y, 186);
    EXPECT_EQ(MapScrollX, 21);
    EXPECT_EQ(MapScrollY, 46);  // 46.5 to the even neighbour
    // In the side view height takes the place of y and counts upwards: z is 64, so the scroll is
    // -64 * 0.25 = -16.
    SideView = true;
    model.LocationPicked(100, 202, 64);
    EXPECT_EQ(MapScrollY, -16);

    NodeEditorModel& flat = Open("RowsPlace2", {"48", "80"});
    EXPECT_FALSE(flat.LocationStart().threeDimensional);
    // A command with two components has no room for the third, so the picked z is dropped.
    flat.LocationPicked(1, 2, 3);
    EXPECT_EQ(Std(flat.ArgumentValues), Std({"1", "2"}));
}

TEST_F(NodeArgumentRows, PreviewTimerClearsTheShownMapWithoutAMapRow) {
    NodeEditorModel& model = Open("RowsPlace", {"16", "32", "0"});
    // The command has no map argument to preview, so a map left over from elsewhere has to be
    // cleared when the timer fires.
    ShownMap = 3;
    model.PreviewTimerFired();
    EXPECT_EQ(ShownMap, -1);
    EXPECT_TRUE(model.PreviewStarted);
}

}  // namespace
}  // namespace tk
