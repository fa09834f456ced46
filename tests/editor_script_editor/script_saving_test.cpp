/*
 * Checks what saving an edited event script, and switching its view between graph and text, does
 * to the script, the global DialogAccepted and the messages shown. The tests build small clusters
 * of nodes by hand, run them through Save or Switch and compare the questions asked, the stored
 * text and the flags. Both helpers pass callbacks that stand where the editor would ask its user,
 * so a test can cancel a warning by queueing a false answer. Compile errors take another path:
 * they reach the RecordingHost as messages and come back in the result as a refusal. Engine ports
 * and record groups are shared by the whole process, so the fixture resets and restores them
 * around the tests.
 */
#include "editor/script_editor/script_saving.h"

#include "editor/map/map_panel_state.h"
#include "editor/project/default_records.h"
#include "editor_script/graph_test_support.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <utility>

namespace tk::test {
namespace {

using Nodes = std::vector<ScriptNode>;

// Such a node compiles to the line SET Gold = Gold + (5), which the tests look for in the stored
// text. The position matters to the overlap check. Outputs hold node indexes within the cluster,
// and -1 is an exit that leads nowhere.
ScriptNode At(float x, float y, std::vector<int32_t> outputs = {}) {
    ScriptNode node = MakeNode(QStringLiteral("_SetVariable"), {"Gold", "5", "+", "0"}, std::move(outputs));
    node.X = x;
    node.Y = y;
    return node;
}

// Takes position and outputs from At, then becomes the start node. The arguments are cleared
// because they belong to the _SetVariable command.
ScriptNode StartAt(float x, float y, std::vector<int32_t> outputs) {
    ScriptNode node = At(x, y, std::move(outputs));
    node.Path = QStringLiteral("_Start");
    node.Arguments.clear();
    return node;
}

// The place of a node list in clusters becomes its cluster index: 0 is the script's own cluster,
// higher ones are sub windows or loop bodies. The lists are moved out of the by-value parameter,
// so callers keep their own copies.
EventScript ScriptOf(std::vector<Nodes> clusters) {
    EventScript script;
    for (Nodes& nodes : clusters) script.NodeClusters.emplace_back().Nodes = std::move(nodes);
    return script;
}

class ScriptSavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGroups();
        // The ports have to be read before the recording host is installed, or TearDown would put
        // back the host's ports instead of the earlier ones.
        saved = InstalledPorts();
        host.Install();
    }
    void TearDown() override {
        InstallPorts(saved);
        ResetGroups();
    }
    static void ResetGroups() {
        DefaultRecordGlobals::Reset();
        MapPanelGlobals::Reset();
    }

    // A host that records each question and the selection before it, and
    // answers from answers (OK once they run out).
    ScriptSaveHost Host() {
        return {[this](const QString& text) {
                    // Storing the selection together with the text proves the order: the node in
                    // question has to be selected before the question is asked.
                    asked.push_back({text, selected});
                    if (answers.empty()) return true;
                    const bool answer = answers.front();
                    // An answer is used up by one question, so a list of answers maps onto the
                    // questions in order.
                    answers.erase(answers.begin());
                    return answer;
                },
                [this](int32_t node) { selected = node; }};
    }
    // The typed text matters in the text view; in the graph view the stored text comes from
    // compiling the given cluster.
    ScriptSaveResult Save(EventScript& script, int32_t cluster = 0, ScriptView view = ScriptView::Graph,
                          const QString& typed = {}) {
        return SaveEditedScript(script, cluster, view, typed, context, Host());
    }

    struct Question {
        QString text;
        int32_t selected;
        bool operator==(const Question&) const = default;
    };
    std::vector<Question> asked;
    std::vector<bool> answers;
    int32_t selected = -1;
    EnginePorts saved;
    RecordingHost host;
    colObjectModel model;
    std::vector<CustomEvent> events;
    // Has to stay below model and events, because members are initialised in the order of their
    // declaration and the context is built from those two.
    ScriptCompileContext context{model, events};
};

const QString overlap = QString::fromUtf8(OverlapWarning);
const QString unconnected = QString::fromUtf8(UnconnectedWarning);

// The distances along x and y are added and compared with 10: 6 + 4 = 10 still warns, 6 + 5 = 11
// does not. The sign does not count, as -4 and -6 also give 10, and 10.5 is not rounded down to
// the limit.
TEST_F(ScriptSavingTest, NodesOverlapUpToTheSumOfTheirDistances) {
    struct Case {
        float x, y;
        bool warns;
    };
    for (const Case c : {Case{6, 4, true}, Case{6, 5, false}, Case{-4, -6, true}, Case{10, 0, true},
                         Case{10.5f, 0, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        asked.clear();
        // The start leads to node 1, so the warning about unconnected nodes cannot mix into the
        // expected questions.
        EventScript script = ScriptOf({{StartAt(0, 0, {1}), At(c.x, c.y)}});
        ASSERT_TRUE(Save(script).saved);
        // The pair is seen from node 0 first: node 1 is selected.
        const std::vector<Question> expected = c.warns ? std::vector<Question>{{overlap, 1}} : std::vector<Question>{};
        EXPECT_EQ(asked, expected);
    }
}

TEST_F(ScriptSavingTest, EachWarningIsAskedOnceWhenAnsweredWithOk) {
    // Three nodes on one another, none led to but the start.
    EventScript script = ScriptOf({{StartAt(0, 0, {-1}), At(1, 1), At(2, 2), At(300, 0)}});
    // The pairs 0-1, 0-2 and 1-2 lie 2, 4 and 2 apart, and nodes 1 to 3 have no way in, yet one
    // question of each kind is asked. Overlap comes first, and each question selects the first
    // node found.
    const ScriptSaveResult result = Save(script);
    EXPECT_TRUE(result.saved);
    EXPECT_FALSE(result.refusal);
    EXPECT_EQ(asked, (std::vector<Question>{{overlap, 1}, {unconnected, 1}}));
}

TEST_F(ScriptSavingTest, AnExitBackToItsOwnNodeIsNoWayIn) {
    struct Case {
        const char* name;
        Nodes nodes;
        std::vector<Question> asked;
    };
    // The nodes stand 100 apart to keep the overlap question out. In the third case node 2 leads
    // back to node 1, so the question passes over node 1 and selects node 2: exits of later nodes
    // count as well. The start needs no way in.
    const Case cases[] = {
        {"every node led to", {StartAt(0, 0, {1}), At(100, 0, {2}), At(200, 0, {1})}, {}},
        {"a self-loop", {StartAt(0, 0, {-1}), At(100, 0, {1})}, {{unconnected, 1}}},
        {"led to only by a later node", {StartAt(0, 0, {-1}), At(100, 0), At(200, 0, {1})}, {{unconnected, 2}}},
        {"the start led to by nothing", {StartAt(0, 0, {1}), At(100, 0)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        EventScript script = ScriptOf({c.nodes});
        EXPECT_TRUE(Save(script).saved);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(ScriptSavingTest, ACancelledWarningStoresNothing) {
    for (const auto& [nodes, question] : {std::pair{Nodes{StartAt(0, 0, {1}), At(3, 3)}, overlap},
                                          std::pair{Nodes{StartAt(0, 0, {-1}), At(100, 0)}, unconnected}}) {
        SCOPED_TRACE(question.toStdString());
        asked.clear();
        // Set again for each pair, since the host removes an answer once it is given.
        answers = {false};
        EventScript script = ScriptOf({nodes});
        script.Text = QStringLiteral("kept");
        const ScriptSaveResult result = Save(script);
        EXPECT_FALSE(result.saved);
        // A cancelled warning is the user's choice and not an error, so there is no refusal to
        // show.
        EXPECT_FALSE(result.refusal);
        EXPECT_EQ(asked, (std::vector<Question>{{question, 1}}));
        EXPECT_EQ(script.Text, u"kept");
        EXPECT_FALSE(script.NeedsCompile);
        EXPECT_FALSE(DialogAccepted);
    }
}

TEST_F(ScriptSavingTest, TheGraphViewStoresTheCompiledTextOfTheShownCluster) {
    EventScript script = ScriptOf({{StartAt(0, 0, {1}), At(100, 0)}, {At(0, 0, {-1})}});
    // The 7 tells the two clusters apart in the compiled text; otherwise their lines would be
    // identical.
    script.NodeClusters[1].Nodes[0].Arguments = {"Gold", "7", "+", "0"};
    ASSERT_TRUE(Save(script).saved);
    EXPECT_EQ(script.Text, u"SET Gold = Gold + (5)\r\n");
    EXPECT_TRUE(script.NeedsCompile);
    EXPECT_TRUE(DialogAccepted);

    // A sub window stores its own cluster's text.
    DialogAccepted = false;
    // The flag was cleared first because the save before had set it, and the check below would
    // pass without this call. The script has a single Text, so saving cluster 1 replaces the text
    // that cluster 0 had stored.
    ASSERT_TRUE(Save(script, 1).saved);
    EXPECT_EQ(script.Text, u"SET Gold = Gold + (7)\r\n");
    EXPECT_TRUE(DialogAccepted);
}

TEST_F(ScriptSavingTest, TheTextViewStoresTheTypedTextWithOneLineBreak) {
    // The graph is not checked: its nodes overlap.
    EventScript script = ScriptOf({{StartAt(0, 0, {1}), At(0, 0)}});
    script.NodeClusters[0].ShownAsText = true;
    // The typed text ends without a line break and the stored text ends with one \r\n, added by
    // the save. No compile result replaces it, although the cluster still has its nodes.
    ASSERT_TRUE(Save(script, 0, ScriptView::Text, QStringLiteral("SET a = 1\r\nSET b = 2")).saved);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(script.Text, u"SET a = 1\r\nSET b = 2\r\n");
    EXPECT_TRUE(script.NeedsCompile);
    EXPECT_TRUE(DialogAccepted);
    EXPECT_TRUE(script.NodeClusters[0].ShownAsText);
}

TEST_F(ScriptSavingTest, ALoopExitInTheScriptsOwnClusterIsRefused) {
    EventScript script = ScriptOf({{StartAt(0, 0, {1}), MakeNode(QStringLiteral("_ExitLoop"))}});
    // Well past the overlap limit of 10, so the compile step alone decides the outcome.
    script.NodeClusters[0].Nodes[1].X = 100;
    script.Text = QStringLiteral("kept");
    const ScriptSaveResult result = Save(script);
    EXPECT_FALSE(result.saved);
    // ASSERT stops the test here, because the lines below read through the optional.
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->title, u"Compile Error");
    EXPECT_TRUE(result.refusal->text.contains(u"_ExitLoop")) << result.refusal->text.toStdString();
    EXPECT_EQ(script.Text, u"kept");
    EXPECT_FALSE(DialogAccepted);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, u"Compile Error");
    // The refusal in the result and the message shown carry the same text, and the size check
    // above proves that it is shown once.
    EXPECT_EQ(host.messages[0].text, result.refusal->text);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);

    // Not compiled, it jumps nowhere: Save goes on after the warning.
    script.NodeClusters[0].Nodes[0].Outputs = {-1};
    // With its exit at -1 the start no longer reaches _ExitLoop. The unconnected question is
    // answered with OK because answers is empty.
    EXPECT_TRUE(Save(script).saved);

    // Inside a loop's body it leaves the loop.
    EventScript loop = ScriptOf({{StartAt(0, 0, {1}), MakeNode(QStringLiteral("_InfiniteLoop"), {}, {}, 1)},
                                 {MakeNode(QStringLiteral("_ExitLoop"))}});
    // The last argument of _InfiniteLoop above names cluster 1 as the body, which is where the
    // _ExitLoop node stands.
    loop.NodeClusters[0].Nodes[1].X = 100;
    EXPECT_TRUE(Save(loop).saved);
    EXPECT_TRUE(loop.Text.contains(u"Goto g1999")) << loop.Text.toStdString();
    // Saved by itself, the body is accepted too, though nothing in that cluster is a loop: the
    // refusal concerns cluster 0.
    EXPECT_TRUE(Save(loop, 1).saved);
    // Still the one message of the first refusal, so none of the three later saves added another.
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(ScriptSavingTest, AGraphTheCompilerRefusesIsShownAndNotStored) {
    // The body names a cluster the script does not hold.
    EventScript script = ScriptOf({{StartAt(0, 0, {1}), MakeNode(QStringLiteral("_InfiniteLoop"), {}, {}, 5)}});
    script.NodeClusters[0].Nodes[1].X = 100;
    const ScriptSaveResult result = Save(script);
    EXPECT_FALSE(result.saved);
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->title, u"Compile Error");
    EXPECT_TRUE(result.refusal->text.contains(u"cluster 5")) << result.refusal->text.toStdString();
    EXPECT_FALSE(DialogAccepted);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, result.refusal->text);

    // A cluster index past the end is refused with a message of its own, which brings the count to
    // 2.
    EXPECT_TRUE(Save(script, 3).refusal);
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_FALSE(DialogAccepted);
}

TEST_F(ScriptSavingTest, ACommandTheModelDoesNotKnowIsShownAndSkipped) {
    // Nope leads on to node 2, which by itself would give a SET line. The empty text below
    // therefore shows that compiling does not go past the unknown command.
    EventScript script = ScriptOf({{StartAt(0, 0, {1}), MakeNode(QStringLiteral("Nope"), {}, {2}), At(200, 0)}});
    script.NodeClusters[0].Nodes[1].X = 100;
    script.Text = QStringLiteral("old");
    // Unlike a refusal, an unknown command does not stop the save: the old text is replaced and
    // the message is shown besides.
    EXPECT_TRUE(Save(script).saved);
    // The node and what follows it give no line.
    EXPECT_EQ(script.Text, u"");
    EXPECT_TRUE(DialogAccepted);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, u"Compile Error");
}

// Uses the ports, context and question list of the save tests, but a switch takes just a question
// callback and selects no node. Its questions are therefore recorded with -1.
class ScriptViewSwitchTest : public ScriptSavingTest {
protected:
    ModeSwitchResult Switch(EventScript& script, int32_t cluster, ScriptView shown, ScriptView chosen,
                            bool updating = false) {
        return SwitchScriptView(script, cluster, shown, chosen, updating, context, [this](const QString& text) {
            asked.push_back({text, -1});
            // The answer stays in the list, unlike in Host, so it holds for any further question
            // until a test sets another.
            return answers.empty() || answers.front();
        });
    }
};

TEST_F(ScriptViewSwitchTest, TheTextViewTakesTheCompiledTextAndMarksTheCluster) {
    EventScript script = ScriptOf({{StartAt(0, 0, {1}), At(100, 0)}});
    const ModeSwitchResult result = Switch(script, 0, ScriptView::Graph, ScriptView::Text);
    EXPECT_TRUE(result.switched);
    EXPECT_EQ(result.text, u"SET Gold = Gold + (5)\r\n");
    EXPECT_EQ(asked, (std::vector<Question>{{QString::fromUtf8(TextualSwitchWarning), -1}}));
    EXPECT_TRUE(script.NodeClusters[0].ShownAsText);
    // The nodes stay in the cluster beside the text; the switch to text returns the compiled lines
    // and sets the mark.
    EXPECT_EQ(script.NodeClusters[0].Nodes.size(), 2u);
}

TEST_F(ScriptViewSwitchTest, TheGraphViewStartsFromTheNewScript) {
    // DefaultScript has to be built before the switch, which takes the new contents from it.
    BuildDefaultRecords();
    EventScript script = ScriptOf({{StartAt(5, 5, {-1})}});
    script.NodeClusters[0].ShownAsText = true;
    script.Text = QStringLiteral("SET a = 1\r\n");
    // Two parameters, a text and a moved start node give the switch something to replace, so
    // leftovers of the old script would show.
    script.Parameters.resize(2);
    const ModeSwitchResult result = Switch(script, 0, ScriptView::Text, ScriptView::Graph);
    EXPECT_TRUE(result.switched);
    EXPECT_EQ(asked, (std::vector<Question>{{GraphicalSwitchWarning(), -1}}));
    EXPECT_TRUE(GraphicalSwitchWarning().endsWith(u"scripting.\r\n\r\nYou will LOSE the script!"));
    EXPECT_EQ(script.Text, DefaultScript.Text);
    EXPECT_TRUE(script.Parameters.empty());
    ASSERT_EQ(script.NodeClusters.size(), 1u);
    ASSERT_EQ(script.NodeClusters[0].Nodes.size(), 1u);
    EXPECT_EQ(script.NodeClusters[0].Nodes[0].Path, u"_Start");
    EXPECT_FALSE(script.NodeClusters[0].ShownAsText);
}

TEST_F(ScriptViewSwitchTest, WhatLeavesTheScriptAsItWas) {
    struct Case {
        const char* name;
        int32_t cluster;
        ScriptView shown, chosen;
        bool updating, answer, asks;
    };
    // The cases that ask nothing carry the answer true. A question asked by mistake would then let
    // the switch through and fail the checks, instead of being hidden by a cancel.
    const Case cases[] = {
        {"graphical cancelled", 0, ScriptView::Text, ScriptView::Graph, false, false, true},
        {"textual cancelled", 0, ScriptView::Graph, ScriptView::Text, false, false, true},
        {"textual while textual", 0, ScriptView::Text, ScriptView::Text, false, true, false},
        {"while updating", 0, ScriptView::Text, ScriptView::Graph, true, true, false},
        {"graphical in a sub window", 1, ScriptView::Text, ScriptView::Graph, false, true, false},
        {"textual in a sub window", 1, ScriptView::Graph, ScriptView::Text, false, true, false},
    };
    BuildDefaultRecords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        answers = {c.answer};
        // The second cluster is needed for the sub window cases, which pass index 1.
        EventScript script = ScriptOf({{StartAt(0, 0, {1}), At(100, 0)}, {At(0, 0)}});
        script.Text = QStringLiteral("SET a = 1\r\n");
        const ModeSwitchResult result = Switch(script, c.cluster, c.shown, c.chosen, c.updating);
        EXPECT_FALSE(result.switched);
        EXPECT_TRUE(result.text.isEmpty());
        EXPECT_EQ(asked.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(script.Text, u"SET a = 1\r\n");
        EXPECT_EQ(script.NodeClusters.size(), 2u);
        EXPECT_FALSE(script.NodeClusters[0].ShownAsText);
        EXPECT_FALSE(script.NodeClusters[1].ShownAsText);
    }
    EXPECT_TRUE(ModeSwitchOffered(0));
    EXPECT_FALSE(ModeSwitchOffered(1));
}

TEST_F(ScriptViewSwitchTest, AGraphThatDoesNotCompileStaysAGraph) {
    EventScript script = ScriptOf({{StartAt(0, 0, {1}), MakeNode(QStringLiteral("_ExitLoop"))}});
    // With answers empty the question gets an OK, so it is the compile that stops the switch.
    // ShownAsText must not be set before the compile has succeeded.
    const ModeSwitchResult result = Switch(script, 0, ScriptView::Graph, ScriptView::Text);
    EXPECT_FALSE(result.switched);
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->title, u"Compile Error");
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(script.NodeClusters[0].ShownAsText);
}

}  // namespace
}  // namespace tk::test
