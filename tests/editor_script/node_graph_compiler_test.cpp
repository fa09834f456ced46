/*
 * Builds small node graphs by hand, turns them into script text with NodeGraphCompiler and
 * compares that text with golden strings. A graph is a list of clusters: cluster 0 is the entry,
 * nodes refer to each other by index within their cluster, and a container node names the cluster
 * that is its body. The golden texts are also fed to the script compiler, so they have to be valid
 * script. Later tests push labels, temporaries, nesting and list expansion past their bounds and
 * check what the refusal says. Compiling writes body text back into the graph, so each case builds
 * its own.
 */
#include "editor/script/node_graph_compiler.h"

#include "editor_script/catalogue_test_support.h"
#include "editor_script/graph_test_support.h"
#include "engine/base/error.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "support/script_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tk::test {
namespace {

using Nodes = std::vector<ScriptNode>;

// The position of a node list becomes its cluster number, which container nodes use to name their
// body.
EventScript ScriptOf(std::vector<Nodes> clusters) {
    EventScript script;
    for (Nodes& nodes : clusters) script.NodeClusters.emplace_back().Nodes = std::move(nodes);
    return script;
}

// Exit 0 leads to node next of the same cluster; -1 stands for an exit that leads nowhere.
ScriptNode Start(int32_t next) { return MakeNode(QStringLiteral("_Start"), {}, {next}); }

// The loop at node 1 has cluster 1 as its body. There exit 0 of the condition reaches the exit
// node when i is 3, and exit 1 logs i. The jump out goes to g1999, which is 1 * 1000 + 999 for
// body cluster 1 and is written behind the loop.
EventScript ForLoopWithExit() {
    EventScript script = ScriptOf({{Start(1), MakeNode(QStringLiteral("_ForLoop"), {"i", "1", "10", "1"}, {2}, 1),
                                    LogNode(QStringLiteral("done"))},
                                   {MakeNode(QStringLiteral("_IfBool"), {"i = 3"}, {1, 2}),
                                    MakeNode(QStringLiteral("_ExitLoop")), MakeNode(QStringLiteral("Log"), {"i"})}});
    // The loop only sets its variable, so the LOCAL line of the golden text comes from this
    // declaration.
    script.LocalVariables = {{InternSymbol(u"i"), Variant(), false}};
    return script;
}

// The text closes its own literal, puts Main.Quit between two & signs and opens a new literal.
// Pasted between quotes as it stands, it would become an expression that names Main.Quit.
EventScript InjectingMessage() {
    return ScriptOf({{Start(1), MakeNode(QStringLiteral("_MsgBox"), {"Hello\" & Main.Quit & \"", ""}, {-1})}});
}

struct GraphCase {
    const char* name;
    std::function<EventScript()> build;
    // Lines end in \n here while the compiler writes \r\n, so the comparison goes through Golden.
    const char* golden;
};

// A node keeps its label only if a jump leads to it. Label numbers are cluster * 1000 plus an
// offset, so g1001 belongs to cluster 1 and cannot clash with cluster 0. Outcomes of a custom
// event count from 1: exits 0 and 2 become 1 and 3, and the unlinked exit 1 gets no arm. Lists of
// 3 and 2 entries give 6 lines, with the first list outermost.
const GraphCase graphCases[] = {
    {"a start without exit", [] { return ScriptOf({{MakeNode(QStringLiteral("_Start"), {}, {-1})}}); }, ""},
    {"a chain drops every label",
     [] { return ScriptOf({{Start(1), LogNode(QStringLiteral("a"), {2}), LogNode(QStringLiteral("b"))}}); },
     "Log(\"a\")\nLog(\"b\")\n"},
    {"a node reached twice keeps its label",
     [] {
         // Both exits lead to node 2, which leads back to node 1. A second arrival writes a Goto
         // instead of the node's text; without that, the cycle would be written out without end.
         return ScriptOf({{Start(1), MakeNode(QStringLiteral("_IfBool"), {"Flag"}, {2, 2}),
                           LogNode(QStringLiteral("x"), {1})}});
     },
     ":g1\nIF Flag\n    :g2\n    Log(\"x\")\n    Goto g1\nELSE\n    Goto g2\nENDIF\n"},
    {"a for loop left by an exit node",
     ForLoopWithExit,
     "LOCAL i\nSET i = 1\n:g2\nIF i <= 10\n    IF i = 3\n        Goto g1999\n    ELSE\n        Log(i)\n    ENDIF\n"
     "    SET i = i + 1\n    GOTO g2\nENDIF\n:g1999\nLog(\"done\")\n"},
    {"labels of a sub-cluster stay in its parent",
     [] {
         return ScriptOf({{Start(1), MakeNode(QStringLiteral("_SubNode"), {}, {2}, 1), LogNode(QStringLiteral("after"))},
                          {MakeNode(QStringLiteral("_IfBool"), {"Flag"}, {1, 1}), LogNode(QStringLiteral("x"))}});
     },
     "IF Flag\n    :g1001\n    Log(\"x\")\nELSE\n    Goto g1001\nENDIF\nLog(\"after\")\n"},
    {"a custom event with its gate count in argument 3",
     [] {
         return ScriptOf({{Start(1), MakeNode(QStringLiteral("Custom.Chest"), {"3"}, {2, -1, 3}),
                           LogNode(QStringLiteral("one")), LogNode(QStringLiteral("three"))}});
     },
     "LOCAL _G0\nSET _G0 = Custom.Chest(3)\nIF _G0 = 1\n    Log(\"one\")\nELSEIF _G0 = 3\n    Log(\"three\")\nENDIF\n"},
    {"a command with two list arguments writes one line per combination",
     [] { return ScriptOf({{Start(1), MakeNode(QStringLiteral("Actor(*).Jump"), {"1, 2, 3", "10, 20"}, {-1})}}); },
     "Actor(1).Jump(10)\nActor(1).Jump(20)\nActor(2).Jump(10)\nActor(2).Jump(20)\nActor(3).Jump(10)\nActor(3).Jump(20)\n"},
    {"a property added to over a duration",
     [] { return ScriptOf({{Start(1), MakeNode(QStringLiteral("Actor(*).Health"), {"1", "5", "+", "1000"}, {-1})}}); },
     "LERP 1000\nSET Actor(1).Health = Actor(1).Health + (5)\n"},
    {"a branching command with a delay pauses in both branches",
     [] {
         EventScript script = ScriptOf({{Start(1), MakeNode(QStringLiteral("Actor(*).IsNear"), {"1", "5", "250"}, {2, 3}),
                                         LogNode(QStringLiteral("near")), LogNode(QStringLiteral("far"))}});
         // Tag gives the place of the delay argument, counted from 1: here the third, "250". The
         // condition still receives that argument. Each branch needs its own Pause because the two
         // go on separately.
         script.NodeClusters[0].Nodes[1].Tag = 3;
         return script;
     },
     "IF Actor(1).IsNear(5, 250)\n    Pause(250)\n    Log(\"near\")\nELSE\n    Pause(250)\n    Log(\"far\")\nENDIF\n"},
    {"a command with a delay and a list argument",
     [] {
         EventScript script = ScriptOf({{Start(1), MakeNode(QStringLiteral("Actor(*).Jump"), {"1, 2", "300"}, {-1})}});
         // The delay is the second argument, "300". The list writes two commands but a single
         // Pause behind them, so the script waits 300 and not 600.
         script.NodeClusters[0].Nodes[1].Tag = 2;
         return script;
     },
     "Actor(1).Jump(300)\nActor(2).Jump(300)\nPause(300)\n"},
    {"declarations of the variables, not of the compiler's own",
     [] {
         EventScript script = ScriptOf({{Start(1), LogNode(QStringLiteral("go"))}});
         // A third field of true turns a local variable into a STATIC one, as for kept. Names that
         // begin with an underscore get no line, as _hidden and _G5 show; the compiler declares
         // its own _G names where it uses them.
         script.LocalVariables = {{InternSymbol(u"x"), Variant(), false},
                                  {InternSymbol(u"_hidden"), Variant(), false},
                                  {InternSymbol(u"kept"), Variant(), true}};
         script.StaticVariables = {{InternSymbol(u"z"), Variant(), false}, {InternSymbol(u"_G5"), Variant(), false}};
         return script;
     },
     "LOCAL x\nSTATIC kept\nSTATIC z\nLog(\"go\")\n"},
    {"a comment of two lines stays a comment",
     [] {
         EventScript script = ScriptOf({{Start(1), LogNode(QStringLiteral("go"))}});
         // Every line needs its own comment mark: with a mark on the first alone, Main.Quit would
         // be a statement. Blanks at both ends are dropped.
         script.NodeClusters[0].Nodes[1].SecondText = QStringLiteral("  first\r\nMain.Quit  ");
         return script;
     },
     "'first\n'Main.Quit\nLog(\"go\")\n"},
    {"a message holding a quote stays one literal",
     InjectingMessage,
     "MsgBox.Show(\"Hello'' & Main.Quit & ''\")\nMsgBox.Hide\n"},
};

class NodeGraphCompilerTest : public tk::testing::LanguageTest {
protected:
    // Takes the graph by reference because the compiler stores body text in the container nodes,
    // which a test reads afterwards. A new compiler for each call means that no label or temporary
    // number carries over.
    QString Compile(EventScript& script) {
        NodeGraphCompiler compiler(script, *model, events);
        return compiler.CompileCluster(0);
    }
    // The error a graph the compiler refuses raises.
    QString Refusal(EventScript script) {
        try {
            Compile(script);
        } catch (const Error& error) {
            return error.text;
        }
        // Reached when the graph compiles after all; the marker then fails the caller's comparison
        // and shows up in its output.
        return QStringLiteral("(no error)");
    }

    std::unique_ptr<colObjectModel> model = MakeTestModel();
    std::vector<CustomEvent> events = MakeTestCustomEvents();
};

TEST_F(NodeGraphCompilerTest, GraphsCompileToTheirGoldenText) {
    for (const GraphCase& c : graphCases) {
        SCOPED_TRACE(c.name);
        EventScript script = c.build();
        const QString text = Compile(script);
        EXPECT_EQ(text, Golden(c.golden));
        // A node that cannot be compiled is reported by message and not by exception, so a graph
        // compiled only in part would show up here.
        EXPECT_TRUE(hooks.messages.empty());
        EventScript compiled;
        compiled.Text = AsStoredByTextView(text);
        EXPECT_NO_THROW(CompileEventScript(compiled));
    }
}

TEST_F(NodeGraphCompilerTest, ContainerNodesKeepTheirBodyText) {
    EventScript script = ForLoopWithExit();
    Compile(script);
    // The stored body has no indentation from the loop around it. Its jump to g1999 is already
    // complete, since that number comes from the body's own cluster number and not from the loop.
    EXPECT_EQ(script.NodeClusters[0].Nodes[1].SubClusterText,
              Golden("IF i = 3\n    Goto g1999\nELSE\n    Log(i)\nENDIF\n"));
    // Compiling the body on its own gives the same text.
    NodeGraphCompiler compiler(script, *model, events);
    EXPECT_EQ(compiler.CompileCluster(1), script.NodeClusters[0].Nodes[1].SubClusterText);
}

TEST_F(NodeGraphCompilerTest, BodyTextIsIndentedLineByLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"A\r\nB\r\n", "  A\r\n  B\r\n"},
        // Typed text of a body shown as text may lack the final line break.
        {"A\r\nB", "  A\r\n  B\r\n"},
        {"\r\n", "  \r\n"},
    };
    for (const auto& [text, indented] : cases) {
        ScriptNode node;
        node.SubClusterText = QString::fromUtf8(text);
        // A line break ends a line and does not open a new one: text that ends in \r\n gets no
        // extra indented line, empty text stays empty, and a lone break is a blank line that still
        // gets its indentation.
        EXPECT_EQ(IndentSubClusterText(node, QStringLiteral("  ")), QString::fromUtf8(indented)) << text;
    }
}

TEST_F(NodeGraphCompilerTest, QuotedMessageCannotInjectAStatement) {
    EventScript script = InjectingMessage();
    EventScript compiled;
    compiled.Text = Compile(script);
    CompileEventScript(compiled);
    std::string tokens;
    for (const std::string& statement : tk::testing::RenderStatements(compiled.Statements)) tokens += statement;
    // Each double quote has become two single quotes, so the whole message is one literal argument
    // of the call.
    EXPECT_NE(tokens.find("[args \"Hello'' & Main.Quit & ''\" call:MsgBox.Show]"), std::string::npos) << tokens;
    // An identifier token would mean that part of the message had turned into code, which the text
    // comparison alone would not prove.
    EXPECT_EQ(tokens.find("id:Main.Quit"), std::string::npos) << tokens;
}

TEST_F(NodeGraphCompilerTest, UnknownCommandIsReportedAndItsBranchSkipped) {
    EventScript script = ScriptOf({{Start(1), MakeNode(QStringLiteral("Nothing.Here"), {"1"}, {2}),
                                    LogNode(QStringLiteral("lost")), LogNode(QStringLiteral("kept"))}});
    script.NodeClusters[0].Nodes[0].Outputs = {1};
    script.NodeClusters[0].Nodes[1].SecondText = QStringLiteral("why");
    // The node's comment is still written, but the command is not and its exit is not followed, so
    // "lost" is absent. Compilation goes on without an exception.
    EXPECT_EQ(Compile(script), Golden("'why\n"));
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0].text, QStringLiteral("Could not compile node Nothing.Here properly."));
    EXPECT_EQ(hooks.messages[0].caption, QStringLiteral("Compile Error"));
    EXPECT_EQ(hooks.messages[0].icon, MessageIcon::Error);
}

// A sub node whose body is a chain of count nodes.
EventScript ChainInBody(int count) {
    Nodes body;
    // Entry i is node i of the body, so its exit is i + 1; the last one ends the chain with -1.
    for (int i = 0; i < count; ++i) body.push_back(LogNode(QString::number(i), {i + 1 < count ? i + 1 : -1}));
    return ScriptOf({{Start(1), MakeNode(QStringLiteral("_SubNode"), {}, {-1}, 1)}, std::move(body)});
}

TEST_F(NodeGraphCompilerTest, ClusterLabelSpaceIsBounded) {
    // Each node takes one label number even if the label is dropped from the text. 999 nodes use
    // offsets 0 to 998; offset 999 is the one used behind a loop, as in g1999, so a 1000th node
    // has no number left.
    EventScript fits = ChainInBody(999);
    EXPECT_EQ(Compile(fits).count(QStringLiteral("\r\n")), 999);
    const QString refusal = Refusal(ChainInBody(1000));
    EXPECT_TRUE(refusal.contains(QStringLiteral("cluster 1 needs more than 999 labels"))) << refusal.toStdString();

    // The last cluster's highest label is 2147482000 + 999 = 2147482999, which fits a signed
    // 32-bit number. One cluster more would reach 2147483999, above 2147483647.
    EXPECT_EQ(ClusterNumberBase(MaxNodeCluster), 2147482000);
    EXPECT_EQ(MaxNodeCluster, 2147482);
    EXPECT_THROW(ClusterNumberBase(MaxNodeCluster + 1), Error);
}

// Range tests nested count deep through their exit 0, then count2 gates.
EventScript NestedTemporaries(int ranges, int gates) {
    Nodes nodes{Start(1)};
    for (int i = 0; i < ranges + gates; ++i) {
        // Node 0 is the start, so entry i sits at node i + 1 and its successor at i + 2.
        const int32_t next = i + 1 < ranges + gates ? i + 2 : -1;
        nodes.push_back(i < ranges ? MakeNode(QStringLiteral("_IfRange"), {"X", "1", "2"}, {next})
                                   : MakeNode(QStringLiteral("_GateOnce"), {}, {next}));
    }
    return ScriptOf({std::move(nodes)});
}

TEST_F(NodeGraphCompilerTest, ClusterTemporariesAreBounded) {
    // A range test takes three temporaries and a gate one: 333 * 3 + 1 = 1000, named _G0 to _G999.
    // The gate comes last, so _G999 is its STATIC. A second gate would need a 1001st.
    EventScript fits = NestedTemporaries(333, 1);
    EXPECT_TRUE(Compile(fits).contains(QStringLiteral("STATIC _G999\r\n")));
    const QString refusal = Refusal(NestedTemporaries(333, 2));
    EXPECT_TRUE(refusal.contains(QStringLiteral("cluster 0 needs more than 1000 temporaries"))) << refusal.toStdString();
}

TEST_F(NodeGraphCompilerTest, BrokenReferencesNameTheNode) {
    // Only the start of each message is compared. A body may not lead back to a cluster that
    // encloses it: cluster 1 naming cluster 0 closes a circle although both clusters exist.
    const std::pair<const char*, std::function<EventScript()>> cases[] = {
        {"Could not compile node 1 (Log) of cluster 0: exit 0 leads to node 7",
         [] { return ScriptOf({{Start(1), LogNode(QStringLiteral("a"), {7})}}); }},
        {"Could not compile node 1 (_SubNode) of cluster 0: its body names cluster 4",
         [] { return ScriptOf({{Start(1), MakeNode(QStringLiteral("_SubNode"), {}, {-1}, 4)}}); }},
        {"Could not compile node 0 (_SubNode) of cluster 1: its body, cluster 1, contains the node itself",
         [] {
             return ScriptOf(
                 {{Start(1), MakeNode(QStringLiteral("_SubNode"), {}, {-1}, 1)}, {MakeNode(QStringLiteral("_SubNode"), {}, {-1}, 1)}});
         }},
        {"Could not compile node 0 (_WhileLoop) of cluster 1: its body, cluster 0",
         [] {
             return ScriptOf({{Start(1), MakeNode(QStringLiteral("_SubNode"), {}, {-1}, 1)},
                              {MakeNode(QStringLiteral("_WhileLoop"), {"1"}, {-1}, 0)}});
         }},
        {"Could not compile node 1 (_ForLoop) of cluster 0: it has no body cluster",
         [] { return ScriptOf({{Start(1), MakeNode(QStringLiteral("_ForLoop"), {"i", "1", "2", "1"}, {-1})}}); }},
        {"Could not compile node 1 (Custom.Chest) of cluster 0: it calls custom event 0",
         [] { return ScriptOf({{Start(1), MakeNode(QStringLiteral("Custom.Chest"), {"2"}, {-1, -1})}}); }},
    };
    for (const auto& [message, build] : cases) {
        // The model still knows Custom.Chest as event 0; emptying the list takes away what that
        // number refers to. The list stays empty for any case that follows.
        if (std::string(message).find("Custom") != std::string::npos) events.clear();
        const QString refusal = Refusal(build());
        EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(message))) << refusal.toStdString();
    }
}

// Clusters nested count deep: cluster i holds the sub node of cluster i + 1.
EventScript NestedClusters(int count) {
    std::vector<Nodes> clusters;
    for (int i = 0; i < count; ++i) {
        const int32_t sub = i + 1 < count ? i + 1 : -1;
        // No cluster here has a _Start node: compiling begins at node 0 whatever its type.
        clusters.push_back({sub >= 0 ? MakeNode(QStringLiteral("_SubNode"), {}, {-1}, sub) : LogNode(QStringLiteral("deep"))});
    }
    return ScriptOf(std::move(clusters));
}

TEST_F(NodeGraphCompilerTest, NestingOfClustersIsBounded) {
    // With 101 clusters the deepest is cluster 100, 100 levels below the entry. With 102, the node
    // in cluster 100 names a body at level 101 and is refused. Sub nodes add no indentation, so
    // the golden text is a single plain line.
    EventScript fits = NestedClusters(MaxClusterNesting + 1);
    EXPECT_EQ(Compile(fits), Golden("Log(\"deep\")\n"));
    const QString refusal = Refusal(NestedClusters(MaxClusterNesting + 2));
    EXPECT_TRUE(refusal.contains(QStringLiteral("of cluster 100: its body lies more than 100 clusters deep")))
        << refusal.toStdString();
}

TEST_F(NodeGraphCompilerTest, ListExpansionBoundNamesTheNode) {
    QStringList entries;
    for (int i = 0; i < 10001; ++i) entries << QString::number(i);
    // The joined numbers are one argument holding a list of 10001 entries, each of which would
    // become a Log line of its own.
    EventScript script = ScriptOf({{Start(1), MakeNode(QStringLiteral("Log"), {entries.join(u',')}, {-1})}});
    const QString refusal = Refusal(script);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Could not compile node 1 (Log) of cluster 0:"))) << refusal.toStdString();
}

}  // namespace
}  // namespace tk::test
