/*
 * Runs compiled node graphs instead of comparing their text. Load compiles cluster 0 to script
 * text, passes it through the script compiler and links it as global script 5; Run executes that
 * script and returns what its Log commands recorded. Load therefore has to come before Run. Tests
 * steer a script through the global variable Gold, and gate counts last from one Run to the next
 * until another Load.
 */
#include "editor/script/node_graph_compiler.h"

#include "editor_script/graph_test_support.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/trigger_runner.h"
#include "script/script_world.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

using test::LogNode;
using test::MakeNode;
using Nodes = std::vector<ScriptNode>;

ScriptNode Start(int32_t next) { return MakeNode(QStringLiteral("_Start"), {}, {next}); }

// The control-flow types run: each graph is compiled, stored as the text
// view stores it, compiled by the script compiler and run as a system
// script, whose Log commands the fake library records.
class NodeGraphRunTest : public ScriptWorldTest {
protected:
    void Load(std::vector<Nodes> clusters) {
        EventScript graph;
        for (Nodes& nodes : clusters) graph.NodeClusters.emplace_back().Nodes = std::move(nodes);
        NodeGraphCompiler compiler(graph, *model, CustomEvents);
        EventScript& script = GlobalScripts[5];
        // A fresh object drops the statements and static values of the script loaded before it.
        script = EventScript{};
        script.Text = test::AsStoredByTextView(compiler.CompileCluster(0));
        CompileEventScript(script);
        // A graph that yields no statements is not marked as compiled.
        script.IsCompiled = !script.Statements.empty();
        // Linking works on the compiled statements, so it comes last.
        LinkEventScript(script, true);
    }
    // Runs the loaded script once; returns what it logged.
    std::vector<QString> Run() {
        // The log would otherwise still hold the lines of the run before.
        library.log.clear();
        RunEventScript(ScriptOwnerKind::System, 5, 0, -1, -1, NoRelated, true, false);
        // Without this check a script stopped by an error would show only as a log that is too
        // short.
        EXPECT_EQ(FirstErrorLine(), QString());
        return library.log;
    }
    // Global variable 0 is the one the scripts call Gold.
    void SetGold(int32_t value) { GlobalVariables[0].Value = Variant(value); }

    std::unique_ptr<colObjectModel> model = test::MakeTestModel();
};

using Log = std::vector<QString>;

TEST_F(NodeGraphRunTest, ForLoopEndsAtItsBoundOrAtAnExitNode) {
    const auto forLoop = [&](const char* last) {
        Load({{Start(1), MakeNode(QStringLiteral("_ForLoop"), {"Gold", "1", last, "2"}, {2}, 1), LogNode(QStringLiteral("done"))},
              {MakeNode(QStringLiteral("_IfBool"), {"Gold = 5"}, {1, 2}), MakeNode(QStringLiteral("_ExitLoop")),
               MakeNode(QStringLiteral("Log"), {"Gold"})}});
    };
    // The step is 2: Gold is 1 in the first pass and then 3, which is above 2, so the body runs
    // once.
    forLoop("2");
    EXPECT_EQ(Run(), (Log{"1", "done"}));
    // The passes see 1, 3 and 5. At 5 the condition takes the exit node before the Log node, so 5
    // is not logged, while "done" behind the loop still is.
    forLoop("20");
    EXPECT_EQ(Run(), (Log{"1", "3", "done"}));
}

TEST_F(NodeGraphRunTest, RepeatWhileAndUntilLoopsCount) {
    Load({{Start(1), MakeNode(QStringLiteral("_RepeatLoop"), {"3"}, {2}, 1), LogNode(QStringLiteral("after"))},
          {LogNode(QStringLiteral("r"))}});
    EXPECT_EQ(Run(), (Log{"r", "r", "r", "after"}));

    const auto counting = [&](const char* type, const char* condition) {
        // The body adds 1 and then logs, so each line shows the value after the step. The last
        // argument, "0", means no duration.
        Load({{Start(1), MakeNode(QString::fromUtf8(type), {condition}, {-1}, 1)},
              {MakeNode(QStringLiteral("_SetVariable"), {"Gold", "1", "+", "0"}, {1}), MakeNode(QStringLiteral("Log"), {"Gold"})}});
        // Gold outlives a run. The while loop leaves it at 3, from where the until loop would
        // count upwards and never meet Gold = 2.
        SetGold(0);
        return Run();
    };
    // Both loops test before each pass. The while loop enters with 0, 1 and 2, the until loop with
    // 0 and 1, and each logs one more than it entered with.
    EXPECT_EQ(counting("_WhileLoop", "Gold < 3"), (Log{"1", "2", "3"}));
    EXPECT_EQ(counting("_UntilLoop", "Gold = 2"), (Log{"1", "2"}));
}

TEST_F(NodeGraphRunTest, InfiniteLoopIsLeftThroughItsExitNode) {
    // The loop has no condition of its own. The gate sends the first three passes to exit 0 and
    // the fourth to exit 1, where the exit node leaves the loop.
    Load({{Start(1), MakeNode(QStringLiteral("_InfiniteLoop"), {}, {2}, 1), LogNode(QStringLiteral("out"))},
          {MakeNode(QStringLiteral("_GateTimes"), {"3"}, {1, 2}), LogNode(QStringLiteral("spin")),
           MakeNode(QStringLiteral("_ExitLoop"))}});
    EXPECT_EQ(Run(), (Log{"spin", "spin", "spin", "out"}));
}

TEST_F(NodeGraphRunTest, GatesKeepTheirCountBetweenRuns) {
    Load({{Start(1), MakeNode(QStringLiteral("_GateOnce"), {}, {2, 3}), LogNode(QStringLiteral("first")),
           LogNode(QStringLiteral("again"))}});
    EXPECT_EQ(Run(), (Log{"first"}));
    EXPECT_EQ(Run(), (Log{"again"}));
    EXPECT_EQ(Run(), (Log{"again"}));

    // Loading again starts the count at 0. Had the 1 left by the gate above survived, "in" would
    // be logged only once.
    Load({{Start(1), MakeNode(QStringLiteral("_GateTimes"), {"2"}, {2, 3}), LogNode(QStringLiteral("in")),
           LogNode(QStringLiteral("out"))}});
    EXPECT_EQ(Run(), (Log{"in"}));
    EXPECT_EQ(Run(), (Log{"in"}));
    EXPECT_EQ(Run(), (Log{"out"}));
}

TEST_F(NodeGraphRunTest, MultiWayConditionsTakeTheirBranch) {
    Load({{Start(1), MakeNode(QStringLiteral("_IfRange"), {"Gold", "1", "5"}, {2, 3, 4}), LogNode(QStringLiteral("below")),
           LogNode(QStringLiteral("within")), LogNode(QStringLiteral("above"))}});
    // Both bounds belong to the range: 1 and 5 are within, 0 and 6 are outside.
    const std::pair<int32_t, const char*> ranges[] = {{0, "below"}, {1, "within"}, {5, "within"}, {6, "above"}};
    for (const auto& [gold, branch] : ranges) {
        SetGold(gold);
        EXPECT_EQ(Run(), (Log{branch})) << gold;
    }

    // Exits follow the order of the case values, and one exit more than there are values takes the
    // rest, here 7.
    Load({{Start(1), MakeNode(QStringLiteral("_IfCase"), {"Gold", "1", "2"}, {2, 3, 4}), LogNode(QStringLiteral("one")),
           LogNode(QStringLiteral("two")), LogNode(QStringLiteral("other"))}});
    const std::pair<int32_t, const char*> cases[] = {{1, "one"}, {2, "two"}, {7, "other"}};
    for (const auto& [gold, branch] : cases) {
        SetGold(gold);
        EXPECT_EQ(Run(), (Log{branch})) << gold;
    }
}

TEST_F(NodeGraphRunTest, CustomEventOutcomeChoosesTheExit) {
    // The event has to exist before Load, whose compiler is given CustomEvents. It returns 2, and
    // outcomes count from 1, so exit 1 is taken, which leads to node 3, "two".
    AddCustomEvent({"Chest", "Chest", "Return(2)", {{"Gates", "GATES:2;2;25"}}});
    Load({{Start(1), MakeNode(QStringLiteral("Custom.Chest"), {"3"}, {2, 3, 4}), LogNode(QStringLiteral("one")),
           LogNode(QStringLiteral("two")), LogNode(QStringLiteral("three"))}});
    EXPECT_EQ(Run(), (Log{"two"}));
}

}  // namespace
}  // namespace tk::testing
