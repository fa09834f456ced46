/*
 * Checks the path from a command in the object model to a linked node in an event script. The
 * first tests build a default node and look at its path, arguments and exits; the next place nodes
 * among their parents and copy a template's start into a new body cluster. The last fixture runs
 * the whole insertion, with hooks that answer for the warning box and the node editor. The model
 * is rebuilt and the global game data reset around each test, because custom events are read from
 * that global data.
 */
#include "editor/script_editor/node_insertion.h"

#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

class NodeInsertion : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::ResetAll();
        model_ = std::make_unique<colObjectModel>();
    }
    void TearDown() override { GameDataGlobals::ResetAll(); }

    // Returns a reference into the model, so a test can set Branch, Custom or Container before the
    // command is inserted. Some tests use it after further calls of Add, so it has to stay valid
    // while the model grows. The name is the path's last dotted part: "SYSTEM.Actor(*).Health" is
    // named "Health".
    clsObjectModelNode& Add(const QString& path, const QString& arguments = {}, int32_t count = 0) {
        return model_->Add(path, path.section(u'.', -1), ObjectModelStyle::Method, arguments, count);
    }
    ScriptNode Insert(const clsObjectModelNode& command) { return NewInsertedNode(*model_, command, 0); }

    std::unique_ptr<colObjectModel> model_;
};

// A possible parent: it is linked only if it is selected and has an exit of -1. An exit of 0 or
// more is already taken.
ScriptNode Parent(float x, float y, int32_t height, std::vector<int32_t> outputs, bool selected = true) {
    ScriptNode node;
    node.X = x;
    node.Y = y;
    node.Height = height;
    node.Outputs = std::move(outputs);
    node.Selected = selected;
    return node;
}

// The object's own argument comes first: Who gives "main", then the property's three give 1, + and
// 1000. The node's path drops the leading "SYSTEM.".
TEST_F(NodeInsertion, PropertyUnderAnIndexedObjectGetsTheObjectsSlotFirst) {
    model_->Add(QStringLiteral("SYSTEM.Actor(*)"), QStringLiteral("Actor(*)"), ObjectModelStyle::Object,
                QStringLiteral("Who ENUM:CHAR"), 1);
    const auto& health = Add(QStringLiteral("SYSTEM.Actor(*).Health"),
                             QStringLiteral("Value NUMBER:ALTERATION Change OPERATOR Time TIME"), 3);
    const ScriptNode node = Insert(health);
    EXPECT_EQ(node.Path, QStringLiteral("Actor(*).Health"));
    EXPECT_EQ(node.Arguments, (std::vector<QString>{QStringLiteral("\"main\""), QStringLiteral("1"),
                                                    QStringLiteral("+"), QStringLiteral("1000")}));
    EXPECT_EQ(node.Outputs, std::vector<int32_t>{-1});
    EXPECT_EQ(node.SubCluster, -1);

    // An operator after any other type starts at "0"; a path ending in the
    // index mark counts no slot of its own.
    const auto& speed = Add(QStringLiteral("SYSTEM.Actor(*).Speed"), QStringLiteral("Value TIME Change OPERATOR"), 2);
    EXPECT_EQ(Insert(speed).Arguments, (std::vector<QString>{QStringLiteral("\"main\""), QStringLiteral("1000"),
                                                             QStringLiteral("0")}));
    // Inserted by itself, the object must not count Who twice, once as indexed parent and once as
    // its own argument.
    EXPECT_TRUE(Insert(*model_->Item(QStringLiteral("SYSTEM.Actor(*)"))).Arguments.size() == 1);
}

TEST_F(NodeInsertion, ExitCountsByKind) {
    struct Case {
        const char* path;
        // Exit names divided by semicolons: "Yes;No" gives two exits, while Wait, which has no
        // names, gets one.
        const char* branch;
        size_t exits;
    };
    const Case cases[] = {
        {"SYSTEM.Quit", "", 0},        {"SYSTEM.Return", "", 0},      {"SYSTEM.Main.Restart", "", 0},
        {"SYSTEM._ExitLoop", "", 0},   {"SYSTEM.Error", "", 0},       {"SYSTEM._If", "", 2},
        {"SYSTEM._GateRandom", "", 2}, {"SYSTEM._IfDifference", "", 2}, {"SYSTEM._IfRange", "", 3},
        {"SYSTEM._IfCase", "", 2},     {"SYSTEM.Wait", "", 1},        {"SYSTEM.Ask", "Yes;No", 2},
    };
    for (const Case& c : cases) {
        clsObjectModelNode& command = Add(QString::fromLatin1(c.path));
        command.Branch = QString::fromLatin1(c.branch);
        const ScriptNode node = Insert(command);
        // Comparing with a vector of -1 checks both the count and that the exits start unlinked.
        EXPECT_EQ(node.Outputs, std::vector<int32_t>(c.exits, -1)) << c.path;
    }
}

// Custom is an index into CustomEvents. Possibilities of 0 still leave one exit, 4 gives four
// although Branch names only two, and index 7 lies outside the two events and falls back to one
// exit.
TEST_F(NodeInsertion, CustomEventExitsFollowItsPossibilities) {
    CustomEvents.resize(2);
    CustomEvents[0].Possibilities = 0;
    CustomEvents[1].Possibilities = 4;
    clsObjectModelNode& none = Add(QStringLiteral("SYSTEM.Custom.None"));
    none.Custom = 0;
    clsObjectModelNode& four = Add(QStringLiteral("SYSTEM.Custom.Four"));
    four.Custom = 1;
    four.Branch = QStringLiteral("a;b");
    clsObjectModelNode& gone = Add(QStringLiteral("SYSTEM.Custom.Gone"));
    gone.Custom = 7;
    EXPECT_EQ(Insert(none).Outputs.size(), 1u);
    EXPECT_EQ(Insert(four).Outputs.size(), 4u);
    EXPECT_EQ(Insert(gone).Outputs.size(), 1u);
}

TEST_F(NodeInsertion, BuiltInArgumentsGrowToTheIndicesWritten) {
    // The model gives neither enough slots: the arrays grow all the same.
    const ScriptNode branch = Insert(Add(QStringLiteral("SYSTEM._If"), QStringLiteral("A NUMBER"), 1));
    EXPECT_EQ(branch.Arguments,
              (std::vector<QString>{QStringLiteral("1"), QStringLiteral("="), QStringLiteral("1")}));

    const ScriptNode cases = Insert(Add(QStringLiteral("SYSTEM._IfCase"), QStringLiteral("Value TIME"), 1));
    ASSERT_EQ(cases.Arguments.size(), 11u);
    EXPECT_EQ(cases.Arguments[0], QStringLiteral("1000"));
    for (size_t i = 1; i <= 10; ++i) EXPECT_EQ(cases.Arguments[i], QStringLiteral("\"\"")) << i;

    // A longer list keeps its further slots.
    const ScriptNode longer = Insert(Add(QStringLiteral("SYSTEM._IfCase2"), QString(), 12));
    EXPECT_EQ(longer.Arguments.size(), 12u);
}

TEST_F(NodeInsertion, WarningTextQuotesTheMenuAlias) {
    clsObjectModelNode& command = Add(QStringLiteral("SYSTEM.Map.Flood"));
    command.SetMAlias(QStringLiteral("Flood Map"));
    EXPECT_EQ(InsertWarningText(command),
              QStringLiteral("\"Flood Map\" is a useful command, but much care should be taken when using it on "
                             "large maps."));
}

// Nodes 0 and 1 are the parents. Their mean X is (100 + 201) / 2 = 150.5, rounded to the even 150.
// Their lower edges are 300 and 260, and the new node stands 32 below the larger, at 332. The
// other two reach down to 940 but are no parents, so they must not push it lower.
TEST(NodeInsertionPlace, TwoParentsLinkAtTheirRoundedMeanBelowTheLowest) {
    NodeCluster cluster;
    cluster.Nodes = {Parent(100, 250, 50, {-1}), Parent(201, 200, 60, {-1, -1}), Parent(0, 900, 40, {-1}, false),
                     Parent(50, 900, 40, {0})};
    const int32_t k = AppendBelowParents(cluster, ScriptNode{}, std::nullopt);
    // The new index is the old node count. The checks below read Nodes[4], so a wrong index has to
    // stop the test here.
    ASSERT_EQ(k, 4);
    EXPECT_EQ(cluster.Nodes[0].Outputs, std::vector<int32_t>{4});
    EXPECT_EQ(cluster.Nodes[1].Outputs, (std::vector<int32_t>{4, -1}));
    EXPECT_EQ(cluster.Nodes[2].Outputs, std::vector<int32_t>{-1});  // not selected
    EXPECT_EQ(cluster.Nodes[3].Outputs, std::vector<int32_t>{0});   // no free exit
    EXPECT_EQ(cluster.Nodes[4].X, 150.0f);  // 150.5 to even
    EXPECT_EQ(cluster.Nodes[4].Y, 332.0f);
    EXPECT_EQ(cluster.Nodes[4].SubCluster, -1);
}

// The point replaces only the computed position. Exit 0 is taken and keeps its 3, so the new node
// is linked to exit 1.
TEST(NodeInsertionPlace, APointPlacesTheNodeStillLinkedToItsParents) {
    NodeCluster cluster;
    cluster.Nodes = {Parent(10, 20, 30, {3, -1})};
    const int32_t k = AppendBelowParents(cluster, ScriptNode{}, QPointF(77, 88));
    EXPECT_EQ(cluster.Nodes[0].Outputs, (std::vector<int32_t>{3, k}));
    EXPECT_EQ(cluster.Nodes[1].X, 77.0f);
    EXPECT_EQ(cluster.Nodes[1].Y, 88.0f);
}

// The body is appended, so its index is the old cluster count, 2, and node 1 of cluster 1 stores
// it as SubCluster.
TEST(NodeInsertionPlace, ABodyClusterCopiesTheTemplatesStart) {
    EventScript templ;
    ScriptNode start;
    start.Path = QStringLiteral("_Start");
    start.Outputs = {-1};
    templ.NodeClusters.push_back(NodeCluster{{start}, false});
    EventScript script;
    script.NodeClusters.resize(2);
    script.NodeClusters[1].Nodes.resize(2);
    EXPECT_EQ(AddBodyCluster(script, 1, 1, templ), 2);
    EXPECT_EQ(script.NodeClusters[1].Nodes[1].SubCluster, 2);
    ASSERT_EQ(script.NodeClusters.size(), 3u);
    ASSERT_EQ(script.NodeClusters[2].Nodes.size(), 1u);
    EXPECT_EQ(script.NodeClusters[2].Nodes[0].Path, QStringLiteral("_Start"));
    EXPECT_EQ(script.NodeClusters[2].Nodes[0].Outputs, std::vector<int32_t>{-1});
}

class NodeInsertRun : public NodeInsertion {
protected:
    void SetUp() override {
        // Has to come first: it resets the globals and creates the model that Add and Run use.
        NodeInsertion::SetUp();
        ScriptNode start;
        start.Path = QStringLiteral("_Start");
        start.Outputs = {-1};
        templ_.NodeClusters.push_back(NodeCluster{{start}, false});
        script_.NodeClusters.resize(2);
        // Only node 0 can be a parent at the start: node 1 has a free exit but is not selected.
        script_.NodeClusters[1].Nodes = {Parent(0, 0, 40, {-1}), Parent(0, 100, 40, {1, -1}, false)};
        state_.ClusterIndex = 1;
    }
    // The answers are used in order, one for each opening of the node editor in this call. at()
    // throws when it opens more often than that, so an empty list also checks that it stays shut.
    NodeInsertResult Run(const clsObjectModelNode& command, std::vector<bool> answers) {
        NodeInsertHooks hooks;
        hooks.confirmWarning = [this](const QString& text) {
            warnings_.push_back(text);
            return warningAnswer_;
        };
        // edits_ keeps growing over several runs, so answers are counted from its size at the
        // start. After one earlier edit, the next makes the size 2 and reads answer 2 - 1 - 1 = 0.
        const size_t first = edits_.size();
        hooks.editNode = [this, answers, first](int32_t node, bool asDoubleClick) {
            edits_.emplace_back(node, asDoubleClick);
            return answers.at(edits_.size() - 1 - first);
        };
        return InsertCommand(script_, state_, *model_, command, 0, std::nullopt, templ_, hooks);
    }
    // Looked up anew on each call, because adding a body cluster can move the vector's elements.
    const NodeCluster& Shown() const { return script_.NodeClusters[1]; }

    EventScript script_;
    EventScript templ_;
    ScriptCanvasState state_;
    bool warningAnswer_ = true;
    std::vector<QString> warnings_;
    std::vector<std::pair<int32_t, bool>> edits_;
};

TEST_F(NodeInsertRun, AcceptedNodeStaysLinkedAndCancelledOneGoesAgain) {
    const auto& wait = Add(QStringLiteral("SYSTEM.Wait"), QStringLiteral("Time TIME"), 1);
    const NodeInsertResult kept = Run(wait, {true});
    EXPECT_TRUE(kept.Inserted);
    EXPECT_EQ(kept.Node, 2);
    EXPECT_EQ(Shown().Nodes.size(), 3u);
    EXPECT_EQ(Shown().Nodes[0].Outputs, std::vector<int32_t>{2});
    // The parent's Y of 0, its height of 40 and the gap of 32.
    EXPECT_EQ(Shown().Nodes[2].Y, 72.0f);
    EXPECT_EQ(edits_, (std::vector<std::pair<int32_t, bool>>{{2, false}}));

    // Node 0's only exit is now taken, so node 2 becomes the parent. The cancelled run links to it
    // and has to free that exit again.
    script_.NodeClusters[1].Nodes[0].Selected = false;
    script_.NodeClusters[1].Nodes[2].Selected = true;
    const NodeInsertResult dropped = Run(wait, {false});
    EXPECT_FALSE(dropped.Inserted);
    EXPECT_FALSE(dropped.NoParent);
    EXPECT_EQ(Shown().Nodes.size(), 3u);
    EXPECT_EQ(Shown().Nodes[2].Outputs, std::vector<int32_t>{-1});
    EXPECT_EQ(script_.NodeClusters.size(), 2u);
}

TEST_F(NodeInsertRun, AcceptedContainerGetsItsBodyAndOpensIt) {
    clsObjectModelNode& loop = Add(QStringLiteral("SYSTEM._Loop"), QStringLiteral("Times NUMBER:COUNT"), 1);
    loop.Container = true;
    // The editor opens twice for node 2, first as a plain edit and then as a double click. The
    // second answer is false, yet node and body stay: only the first one decides about the
    // insertion.
    const NodeInsertResult result = Run(loop, {true, false});
    EXPECT_TRUE(result.Inserted);
    ASSERT_EQ(script_.NodeClusters.size(), 3u);
    EXPECT_EQ(Shown().Nodes[2].SubCluster, 2);
    EXPECT_EQ(script_.NodeClusters[2].Nodes.size(), 1u);
    EXPECT_EQ(script_.NodeClusters[2].Nodes[0].Path, QStringLiteral("_Start"));
    EXPECT_EQ(edits_, (std::vector<std::pair<int32_t, bool>>{{2, false}, {2, true}}));

    // Cancelled in the node editor: neither node nor body stays.
    const NodeInsertResult cancelled = Run(loop, {false});
    EXPECT_FALSE(cancelled.Inserted);
    EXPECT_EQ(script_.NodeClusters.size(), 3u);
    EXPECT_EQ(Shown().Nodes.size(), 3u);
}

TEST_F(NodeInsertRun, DeclinedCautionOrNoParentChangesNothing) {
    clsObjectModelNode& flood = Add(QStringLiteral("SYSTEM.Map.Flood"));
    flood.Warning = true;
    flood.SetMAlias(QStringLiteral("Flood"));
    warningAnswer_ = false;
    EXPECT_FALSE(Run(flood, {}).Inserted);
    EXPECT_EQ(warnings_, std::vector<QString>{InsertWarningText(flood)});
    EXPECT_EQ(Shown().Nodes.size(), 2u);
    EXPECT_EQ(Shown().Nodes[0].Outputs, std::vector<int32_t>{-1});

    // Both nodes have a free exit and none is selected: no parent.
    script_.NodeClusters[1].Nodes[0].Selected = false;
    const NodeInsertResult refused = Run(Add(QStringLiteral("SYSTEM.Wait")), {});
    // NoParent tells this refusal from a cancelled node editor, which leaves it false.
    EXPECT_TRUE(refused.NoParent);
    EXPECT_EQ(Shown().Nodes.size(), 2u);
    EXPECT_TRUE(edits_.empty());
}

}  // namespace
}  // namespace tk
