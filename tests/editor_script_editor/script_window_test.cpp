/*
 * Checks the decisions behind the script window without opening one: which view a stored script
 * opens in, how text is converted for that view, where keys and edit requests go, where controls
 * are placed and how many exits an edited node has. Most tests run a table of named cases through
 * one function and compare plain results. Scripts are built from node lists by the helpers at the
 * top, and the fixture gives each test freshly reset globals. PrepareScriptForOpening changes the
 * script it is given, so its tests look at the script after the call as well as at the returned
 * view.
 */
#include "editor/script_editor/script_window.h"

#include "editor/map/map_panel_state.h"
#include "editor/project/default_records.h"
#include "editor_script/graph_test_support.h"

#include <gtest/gtest.h>

#include <utility>

namespace tk::test {
namespace {

using Nodes = std::vector<ScriptNode>;

// The default output list holds a single -1, a free exit. Tests that need linked nodes pass their
// own targets, which are cluster node indices such as {1}.
ScriptNode Node(const char* path, std::vector<const char*> arguments, std::vector<int32_t> outputs = {-1}) {
    ScriptNode node;
    node.Path = QLatin1String(path);
    for (const char* argument : arguments) node.Arguments.emplace_back(QString::fromUtf8(argument));
    node.Outputs = std::move(outputs);
    return node;
}

// Takes the clusters by value and moves their nodes into the script. The list flag is set even
// when no cluster is given, so a case for a script without a list has to clear it afterwards.
EventScript ScriptOf(std::vector<Nodes> clusters) {
    EventScript script;
    script.HasClusterList = true;
    for (Nodes& nodes : clusters) script.NodeClusters.emplace_back().Nodes = std::move(nodes);
    return script;
}

// Told apart by their symbols.
ScriptVariable Variable(int32_t symbol) {
    ScriptVariable variable;
    variable.Symbol = symbol;
    return variable;
}

// The globals are reset on both sides of a test, so nothing carries over in either direction. The
// default records are built after the reset, since a later reset would discard what was set up.
class ScriptWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        DefaultRecordGlobals::Reset();
        MapPanelGlobals::Reset();
        BuildDefaultRecords();
    }
    void TearDown() override {
        DefaultRecordGlobals::Reset();
        MapPanelGlobals::Reset();
    }
};

// The third argument is the caption shown so far, and it comes back when the kind has no entry.
// The cluster is decisive before the kind: kind 14 has no caption on cluster 0 but still gives
// "Sub Script" on cluster 1.
TEST_F(ScriptWindowTest, TheCaptionFollowsTheKindOnTheScriptsOwnCluster) {
    const struct {
        int32_t kind;
        int32_t cluster;
        const char* caption;
    } cases[] = {
        {0, 0, "Zone Script"},   {1, 0, "Actor Script"},        {4, 0, "Door Script"}, {6, 0, "Test Script"},
        {7, 0, "System Script"}, {12, 0, "Custom Event Script"}, {13, 0, "Field Script"},
        // Past the table the caption stays as it was.
        {14, 0, "Command"},      {-1, 0, "Command"},
        // A sub window is one for every kind.
        {4, 2, "Sub Script"},    {14, 1, "Sub Script"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptEditorCaption(c.kind, c.cluster, QString::fromLatin1(InitialScriptCaption)),
                  QLatin1String(c.caption))
            << c.kind << " on " << c.cluster;
}

// The template's graph: one "_Start" at (0, 0) with one free exit.
void ExpectTemplateGraph(const EventScript& script) {
    // The size checks are assertions because the lines below index into both lists. A failed
    // assertion leaves only this helper; the calling test carries on with its next statement.
    ASSERT_EQ(script.NodeClusters.size(), 1u);
    ASSERT_EQ(script.NodeClusters[0].Nodes.size(), 1u);
    const ScriptNode& start = script.NodeClusters[0].Nodes[0];
    EXPECT_EQ(start.Path, "_Start");
    EXPECT_EQ(start.X, 0.0f);
    EXPECT_EQ(start.Y, 0.0f);
    EXPECT_EQ(start.Outputs, std::vector<int32_t>{-1});
    // The cluster must not be marked as text, or the same script would open in the text view the
    // next time.
    EXPECT_FALSE(script.NodeClusters[0].ShownAsText);
}

TEST_F(ScriptWindowTest, AScriptWithoutAGraphOpensAsTheTemplateKeepingItsParameters) {
    // Each case is a script with nothing worth keeping in its graph or text. A lone start node
    // counts as no graph, and text made only of spaces and line breaks counts as no text.
    struct Case {
        const char* name;
        std::vector<Nodes> clusters;
        bool hasList;
        const char* text;
    };
    Case cases[] = {
        {"an empty cluster 0", {Nodes{}}, true, ""},
        {"only its start node", {Nodes{Node("_Start", {}, {-1})}}, true, ""},
        {"no cluster list", {}, false, ""},
        {"an empty list", {}, true, ""},
        {"blank text only", {}, true, " \r\n "},
    };
    for (Case& c : cases) {
        // The case's nodes are moved out here, which is why the table is not const and each case
        // can be used only once.
        EventScript script = ScriptOf(std::move(c.clusters));
        script.HasClusterList = c.hasList;
        script.Text = QString::fromLatin1(c.text);
        // Moves the stored start node away from the template's position. If the old node were kept
        // instead of replaced, the check for X being 0 would fail.
        if (!script.NodeClusters.empty() && !script.NodeClusters[0].Nodes.empty())
            script.NodeClusters[0].Nodes[0].X = 50;
        // Parameters and local variables are both filled so that the two outcomes can be told
        // apart: symbols 11 and 12 must survive the template, while 13 must go.
        script.Parameters = {Variable(11), Variable(12)};
        script.LocalVariables = {Variable(13)};
        EXPECT_EQ(PrepareScriptForOpening(script, 0, DefaultScript), ScriptView::Graph) << c.name;
        ExpectTemplateGraph(script);
        ASSERT_EQ(script.Parameters.size(), 2u) << c.name;
        EXPECT_EQ(script.Parameters[1].Symbol, 12);
        EXPECT_TRUE(script.LocalVariables.empty()) << "the rest is the template's";
        EXPECT_TRUE(script.Text.isEmpty());
    }
}

// Two different reasons lead to the text view: text that is not blank next to a cluster 0 with at
// most its start node, or a cluster already marked as text. The second holds for a sub window's
// cluster too, and however many nodes the cluster has.
TEST_F(ScriptWindowTest, TextWithoutAGraphAndClustersMarkedAsTextOpenInTheTextView) {
    struct Case {
        const char* name;
        std::vector<Nodes> clusters;
        int32_t cluster;
    };
    Case cases[] = {
        {"text stored without a graph", {}, 0},
        {"text beside the one node a graph keeps", {Nodes{Node("_Start", {}, {-1})}}, 0},
        {"a cluster switched to text", {Nodes{Node("_Start", {}, {1}), Node("Say", {"1"})}}, 0},
        {"a body switched to text", {Nodes{Node("_Start", {}, {-1})}, Nodes{}}, 1},
    };
    const QString text = QStringLiteral("PRINT 1\r\n");
    for (Case& c : cases) {
        EventScript script = ScriptOf(std::move(c.clusters));
        script.Text = text;
        // True for the last two cases: the body on cluster 1 and the single cluster with two
        // nodes. The first two stay unmarked, so there the mark checked below has to be set by
        // PrepareScriptForOpening itself.
        const bool marked = c.cluster == 1 || (script.NodeClusters.size() == 1 && script.NodeClusters[0].Nodes.size() == 2);
        if (marked) script.NodeClusters[size_t(c.cluster)].ShownAsText = true;
        // The copy keeps the node counts from before the call. It may have no clusters at all, as
        // in the first case, where the call has to add cluster 0 and the expected node count is 0.
        const EventScript before = script;
        EXPECT_EQ(PrepareScriptForOpening(script, c.cluster, DefaultScript), ScriptView::Text) << c.name;
        EXPECT_EQ(script.Text, text) << c.name;
        ASSERT_GT(script.NodeClusters.size(), size_t(c.cluster));
        EXPECT_TRUE(script.NodeClusters[size_t(c.cluster)].ShownAsText) << c.name;
        EXPECT_EQ(script.NodeClusters[size_t(c.cluster)].Nodes.size(),
                  before.NodeClusters.empty() ? 0u : before.NodeClusters[size_t(c.cluster)].Nodes.size())
            << "the nodes stay";
    }
}

// The template's start node compiles to no text, so a script saved from it
// opens as a graph again rather than as text.
TEST_F(ScriptWindowTest, AScriptSavedFromTheTemplateReopensAsAGraph) {
    const std::unique_ptr<colObjectModel> model = MakeTestModel();
    const std::vector<CustomEvent> events;
    // Works on a copy, because saving writes to the script while DefaultScript is needed unchanged
    // as the template in the last check.
    EventScript script = DefaultScript;
    // The host's callbacks do nothing but let the save go on: the first answers true to whatever
    // it is asked and the second ignores its number.
    ScriptSaveHost host{[](const QString&) { return true; }, [](int32_t) {}};
    ASSERT_TRUE(SaveEditedScript(script, 0, ScriptView::Graph, QString(), {*model, events}, host).saved);
    EXPECT_TRUE(script.Text.trimmed().isEmpty()) << script.Text.toStdString();
    EXPECT_EQ(PrepareScriptForOpening(script, 0, DefaultScript), ScriptView::Graph);
}

// The counterpart of the template test: here nothing may be replaced. The text is not blank in any
// case, yet it does not win over a cluster 0 with two nodes, nor over an empty body that is not
// marked as text.
TEST_F(ScriptWindowTest, AGraphAndASubWindowsClusterOpenAsTheyAre) {
    const Nodes graph{Node("_Start", {}, {1}), Node("Say", {"1"})};
    struct Case {
        const char* name;
        std::vector<Nodes> clusters;
        int32_t cluster;
    };
    Case cases[] = {
        {"two nodes", {graph}, 0},
        {"an empty body", {graph, Nodes{}}, 1},
        // The parent's clusters are never replaced from a sub window.
        {"a body the script lacks", {graph}, 3},
    };
    for (Case& c : cases) {
        EventScript script = ScriptOf(std::move(c.clusters));
        script.Text = QStringLiteral("kept");
        // The template test shows that local variables are lost when the template is taken over,
        // so one that survives proves the script was left alone.
        script.LocalVariables = {Variable(13)};
        EXPECT_EQ(PrepareScriptForOpening(script, c.cluster, DefaultScript), ScriptView::Graph) << c.name;
        EXPECT_EQ(script.Text, "kept") << c.name;
        EXPECT_EQ(script.LocalVariables.size(), 1u) << c.name;
        EXPECT_EQ(script.NodeClusters[0].Nodes.size(), 2u) << c.name;
    }
}

// One line break at the end is dropped and the others become "\n". "A\r\n\r\n" is therefore shown
// as "A\n", with the second break still visible as an empty last line.
TEST_F(ScriptWindowTest, TheTextViewLeavesOutTheLineBreakSaveAddsBack) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"A\r\nB\r\n", "A\nB"}, {"A", "A"}, {"", ""}, {"A\r\n\r\n", "A\n"}, {"\r\n", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextViewText(QLatin1String(c.stored)), QLatin1String(c.shown)) << c.stored;
        // Only text that ends in a line break can come back exactly. "A" and "A\r\n" are both
        // shown as "A", so with the break added on saving, both are stored as "A\r\n".
        if (QByteArray(c.stored).endsWith("\r\n")) {
            EXPECT_EQ(StoredText(QLatin1String(c.shown)) + QStringLiteral("\r\n"), QLatin1String(c.stored))
                << "saved unchanged, the text stays as it was";
        }
    }
    // Qt marks line ends in text taken from a text cursor's selection with the paragraph separator
    // character, so StoredText has to turn it into "\r\n" as it does with "\n".
    EXPECT_EQ(StoredText(QStringLiteral("A") + QChar(QChar::ParagraphSeparator) + QStringLiteral("B")),
              "A\r\nB");
}

TEST_F(ScriptWindowTest, TheWindowTakesTheKeysOfTheInsertListAndTheZoom) {
    using A = ScriptKeyAction;
    // The key carries its code, the text it types and then the Ctrl and Alt states. Typed text
    // alone does not start a search: Space, Esc, Enter, Delete and Ctrl+letter all come with text
    // and still pass while the list is collapsed.
    const struct {
        const char* name;
        ScriptWindowKey key;
        // Whether the text view is shown. It then needs letters and Page Up for itself, so the
        // window passes them on.
        bool text;
        // Whether the insert list is expanded. It then receives typed keys, Esc, Enter and Space,
        // while Page Up passes instead of zooming the canvas.
        bool expanded;
        A action;
    } cases[] = {
        {"a letter", {Qt::Key_I, "i"}, false, false, A::ExpandAndSearch},
        {"a digit", {Qt::Key_5, "5"}, false, false, A::ExpandAndSearch},
        {"Ctrl+letter", {Qt::Key_C, "c", true, false}, false, false, A::Pass},
        {"Alt+letter", {Qt::Key_C, "c", false, true}, false, false, A::Pass},
        {"Space", {Qt::Key_Space, " "}, false, false, A::Pass},
        {"Esc", {Qt::Key_Escape, "\x1b"}, false, false, A::Pass},
        {"Enter", {Qt::Key_Return, "\r"}, false, false, A::Pass},
        {"Delete", {Qt::Key_Delete, "\x7f"}, false, false, A::Pass},
        {"Page Up", {Qt::Key_PageUp, ""}, false, false, A::ZoomIn},
        {"Page Down", {Qt::Key_PageDown, ""}, false, false, A::ZoomOut},
        {"an arrow", {Qt::Key_Down, ""}, false, false, A::Pass},
        {"a letter in the text view", {Qt::Key_I, "i"}, true, false, A::Pass},
        {"Page Up in the text view", {Qt::Key_PageUp, ""}, true, false, A::Pass},
        {"Esc, expanded", {Qt::Key_Escape, "\x1b"}, false, true, A::ToExpandedList},
        {"Enter, expanded", {Qt::Key_Enter, "\r"}, false, true, A::ToExpandedList},
        {"Space, expanded", {Qt::Key_Space, " "}, false, true, A::ToExpandedList},
        {"a letter, expanded", {Qt::Key_F, "f"}, false, true, A::ToExpandedList},
        {"Backspace, expanded", {Qt::Key_Backspace, "\b"}, false, true, A::ToExpandedList},
        {"Page Up, expanded", {Qt::Key_PageUp, ""}, false, true, A::Pass},
        {"Ctrl+letter, expanded", {Qt::Key_F, "f", true, false}, false, true, A::Pass},
    };
    for (const auto& c : cases) EXPECT_EQ(DecideScriptWindowKey(c.key, c.text, c.expanded), c.action) << c.name;
}

TEST_F(ScriptWindowTest, TheLayoutPlacesEveryControlFromTheWindowsSize) {
    // The three button sizes differ in both width and height, so a layout that mixed up two of
    // them would fail.
    const QSize ok(71, 23), cancel(72, 24), local(120, 25);
    const ScriptWindowLayout side = LayOutScriptWindow(QSize(600, 400), ok, cancel, local, 17, false);
    // The insert list is 160 wide inside margins of 4, which leaves 600 - 160 - 8 = 432 for the
    // canvas. The text view takes both areas, 592 wide, and so does the insert list when it is
    // expanded.
    EXPECT_EQ(side.canvas, QRect(4, 4, 432, 368));
    EXPECT_EQ(side.insertList, QRect(436, 4, 160, 368));
    EXPECT_EQ(side.text, QRect(4, 4, 592, 368));
    // The buttons are placed from the right edge: Cancel at 600 - 72 - 1 = 527, then OK at 527 -
    // 71 - 2 = 454. The check box starts 4 past the local button, at 4 + 120 + 4 = 128, and its
    // width of 317 ends it at 445, before OK.
    EXPECT_EQ(side.cancel, QRect(527, 375, 72, 24));
    EXPECT_EQ(side.ok, QRect(454, 375, 71, 23));
    EXPECT_EQ(side.local, QRect(4, 371, 120, 25));
    EXPECT_EQ(side.checkInsert, QRect(128, 375, 600 - 128 - 71 - 72 - 12, 17));
    EXPECT_EQ(LayOutScriptWindow(QSize(600, 400), ok, cancel, local, 17, true).insertList, QRect(4, 4, 592, 368));
    // A tiny window gets empty controls, never negative sizes.
    const ScriptWindowLayout tiny = LayOutScriptWindow(QSize(20, 10), ok, cancel, local, 17, false);
    for (const QRect& r : {tiny.canvas, tiny.insertList, tiny.text, tiny.checkInsert}) {
        EXPECT_GE(r.width(), 0);
        EXPECT_GE(r.height(), 0);
    }
}

TEST_F(ScriptWindowTest, AnEditRequestGoesToTheSubWindowTheNodeEditorOrNowhere) {
    // The model knows "Say" and "_Loop" but not "Gone", which gives the cases a known command with
    // a parameter, a known one without, and an unknown one.
    colObjectModel model;
    model.Add(QStringLiteral("SYSTEM.Say"), QStringLiteral("Say"), ObjectModelStyle::Method,
              QStringLiteral("Text STRING"), 1);
    model.Add(QStringLiteral("SYSTEM._Loop"), QStringLiteral("_Loop"), ObjectModelStyle::Method, QString(), 0);
    ScriptNode say = Node("Say", {"\"hi\""});
    // Has no arguments although the model lists a parameter for "Say". A double-click on it does
    // nothing, so the route depends on the node's own arguments and not on the model's entry.
    ScriptNode bare = Node("Say", {});
    ScriptNode body = Node("_Loop", {});
    body.SubCluster = 1;
    ScriptNode gone = Node("Gone", {"1"});
    ScriptNode goneBody = gone;
    goneBody.SubCluster = 2;
    using R = NodeEditRoute;
    // A double-click on a node with a body is settled before the model is consulted, so even an
    // unknown command opens its sub window. The Edit menu goes to the node editor instead, also
    // for a node without arguments.
    const struct {
        const char* name;
        const ScriptNode& node;
        bool deep;
        bool menu;
        R route;
    } cases[] = {
        {"arguments, double-click", say, true, false, R::NodeEditor},
        {"arguments, Edit menu", say, false, true, R::NodeEditor},
        {"none, double-click", bare, true, false, R::Nothing},
        {"none, Edit menu", bare, false, true, R::NodeEditor},
        {"none, inserted", bare, false, false, R::Nothing},
        {"a body, double-click", body, true, false, R::SubWindow},
        {"a body, Edit menu", body, false, true, R::NodeEditor},
        {"unknown", gone, true, false, R::Refused},
        {"an unknown body, double-click", goneBody, true, false, R::SubWindow},
    };
    for (const auto& c : cases) EXPECT_EQ(RouteNodeEdit(c.node, c.deep, c.menu, &model), c.route) << c.name;
    // Without a model even a known command with arguments is refused. The message then depends on
    // the model: one title for a command missing from a filled model, another for no model, and a
    // text of its own for an empty one.
    EXPECT_EQ(RouteNodeEdit(say, true, false, nullptr), R::Refused);
    EXPECT_EQ(NodeEditRefusal(&model).title, "Depricated Feature");
    EXPECT_EQ(NodeEditRefusal(nullptr).title, "Missing Object Model");
    colObjectModel empty;
    EXPECT_EQ(NodeEditRefusal(&empty).text, "You cannot edit nodes while not having object model.");
}

TEST_F(ScriptWindowTest, AnEditedNodeTakesTheExitsItsTypeAndArgumentsAsk) {
    // The choice grid of "_MsgBox2" starts at argument 11, of "_MsgBox3" at 12.
    const auto grid = [](const char* path, std::vector<size_t> used) {
        ScriptNode node = Node(path, {});
        node.Arguments.assign(32, QString());
        for (size_t k : used) node.Arguments[k] = QStringLiteral("\"Yes\"");
        return node;
    };
    // Case 3 is the last one filled, so the empty case 2 before it keeps its exit as well: three
    // cases and one exit for no match make 4. A quoted empty string counts as empty.
    ScriptNode ifCase = Node("_IfCase", {"x", "1", "", "3", "\"\""});
    // The grid counts fit four slots to a row. For "_MsgBox2", arguments 12 and 19 are slots 1 and
    // 8, the second column of the first row and the first column of the third, so the box around
    // them has 2 * 3 = 6 exits, empty slots included.
    const struct {
        const char* name;
        ScriptNode node;
        int32_t exits;
    } cases[] = {
        {"a message with an empty first choice", Node("_MsgBox", {"hi", "", "b"}), 1},
        {"a message with two choices", Node("_MsgBox", {"hi", "a", "b", ""}), 2},
        {"an empty string ends the choices", Node("_MsgBox", {"hi", "a", "\"\"", "c"}), 1},
        {"a grid of two by three", grid("_MsgBox2", {12, 19}), 6},
        {"a third grid of two by two", grid("_MsgBox3", {12, 17}), 4},
        {"an empty grid", grid("_MsgBox2", {}), 1},
        {"five random exits", Node("_GateRandom", {"5"}), 5},
        {"random exits held to 25", Node("_GateRandom", {"40"}), 25},
        {"random exits of no number", Node("_GateRandom", {"x"}), 2},
        {"weights up to the first 0", Node("_GateRandomWeights", {"3", "0", "2"}), 1},
        {"two weights", Node("_GateRandomWeights", {"3", "4", ""}), 2},
        {"cases 1 and 3", ifCase, 4},
        {"no case", Node("_IfCase", {"x", "", "\"\""}), 1},
        {"two templates", Node("_IfActorTemplate", {"a", "Orc, Elf"}), 3},
        {"one control", Node("_IfMultiControl", {"Jump"}), 2},
        {"another command keeps its count", Node("Say", {"1"}, {3, -1, 4}), 3},
    };
    const std::vector<CustomEvent> none;
    for (const auto& c : cases) EXPECT_EQ(EditedSuccessorCount(c.node, nullptr, none), c.exits) << c.name;
}

// A custom event is found by the entry's index into the event list. Its own fixed number wins over
// arguments; otherwise the argument at the position of the gates parameter counts, here the
// second, so "Orc" is not read.
TEST_F(ScriptWindowTest, ACustomEventsExitsAreFixedOrComeFromItsGatesArgument) {
    std::vector<CustomEvent> events(3);
    events[0].Possibilities = 3;
    events[1].Parameters = {{QStringLiteral("Who"), QStringLiteral("ACTOR")},
                            {QStringLiteral("Sides"), QStringLiteral("gates:2;2;25")}};
    const struct {
        const char* name;
        int32_t custom;
        const char* argument;
        int32_t exits;
    } cases[] = {
        {"a fixed number", 0, "9", 3},          {"from the gates argument", 1, "4", 4},
        {"at least one", 1, "0", 1},            {"at most 25", 1, "40", 25},
        {"no number", 1, "many", 1},            {"no gates parameter", 2, "4", 1},
        {"an event the list lacks", 7, "4", 1},
    };
    clsObjectModelNode entry;
    for (const auto& c : cases) {
        entry.Custom = c.custom;
        // The node starts with two exits. The cases that expect 1 show that a custom event without
        // a usable number falls back to one exit and does not keep its old count, unlike the plain
        // command "Say".
        const ScriptNode node = Node("Custom.Roll", {"Orc", c.argument}, {5, 6});
        EXPECT_EQ(EditedSuccessorCount(node, &entry, events), c.exits) << c.name;
    }
}

// Exits are added and removed at the end only, so a remaining link keeps its position and target.
// Added ones are free, and a count of 0 leaves no exits.
TEST_F(ScriptWindowTest, ANewExitCountKeepsTheLinksThatRemain) {
    ScriptNode node = Node("_GateRandom", {"4"}, {4, 5});
    SetSuccessorCount(node, 4);
    EXPECT_EQ(node.Outputs, (std::vector<int32_t>{4, 5, -1, -1}));
    node.Outputs = {4, 5, 6, 7};
    SetSuccessorCount(node, 2);
    EXPECT_EQ(node.Outputs, (std::vector<int32_t>{4, 5}));
    SetSuccessorCount(node, 0);
    EXPECT_TRUE(node.Outputs.empty());
}

}  // namespace
}  // namespace tk::test
