/*
 * Checks the commands that edit a script graph: copy, paste, delete, undo and redo, plus the menu
 * flags, the key mapping and the test for a sound cluster tree. Tests set Selected flags straight
 * on the nodes, run a command on the model, then read the result from the script, the global
 * clipboard and the history ring. Links and SubCluster values are plain indices into the node and
 * cluster lists, with -1 for none, so a command that adds or drops entries has to renumber them.
 * The graph built in SetUp gives each command something to renumber.
 */
#include "editor_script_editor/script_canvas_fixture.h"

namespace tk {
namespace {

// Builds a node that owns the cluster numbered sub. By default it has one exit, left unlinked.
ScriptNode Owner(const char* path, int32_t sub, std::vector<int32_t> outputs = {-1}) {
    ScriptNode node = CanvasNode(path, 0, 0, 100, 40, std::move(outputs));
    node.SubCluster = sub;
    return node;
}

// Reduces a cluster to its node paths, so one comparison checks both which nodes it holds and
// their order.
std::vector<QString> Paths(const NodeCluster& cluster) {
    std::vector<QString> paths;
    for (const ScriptNode& node : cluster.Nodes) paths.push_back(node.Path);
    return paths;
}

// Lists each node's SubCluster in node order, with -1 for a node that owns none.
std::vector<int32_t> Subs(const NodeCluster& cluster) {
    std::vector<int32_t> subs;
    for (const ScriptNode& node : cluster.Nodes) subs.push_back(node.SubCluster);
    return subs;
}

// Cluster 0: n0 start -> 5, n1 owns cluster 3, n2 -> 3, A (n3, owns cluster 1)
// -> B, n4, B (n5) -> n2. Cluster 1 holds a node owning cluster 2.
class CanvasCommandsTest : public ScriptCanvasFixture {
protected:
    // The base SetUp has to run first, since it creates cluster 0, which nodes() indexes. Four
    // clusters are needed because the nodes name clusters up to 3.
    void SetUp() override {
        ScriptCanvasFixture::SetUp();
        script.NodeClusters.resize(4);
        nodes() = {CanvasNode("_Start", 0, 0, 100, 40, {5}), Owner("n1", 3), CanvasNode("n2", 0, 0, 100, 40, {3}),
                   Owner("A", 1, {5, -1}), CanvasNode("n4", 0, 0, 100, 40, {-1}),
                   CanvasNode("B", 30, 5, 100, 40, {2})};
        // Owner places its node at the origin. Moving A to (10, 20) while B sits at (30, 5) makes
        // the smallest x and the smallest y come from different nodes, which the paste test relies
        // on.
        nodes()[3].X = 10;
        nodes()[3].Y = 20;
        script.NodeClusters[1].Nodes = {CanvasNode("_Start", 0, 0, 10, 10, {1}), Owner("inner", 2)};
        script.NodeClusters[2].Nodes = {CanvasNode("deepest", 0, 0, 10, 10, {-1})};
        script.NodeClusters[3].Nodes = {CanvasNode("other", 0, 0, 10, 10, {-1})};
    }
};

// Indices in the clipboard are its own. A's link to script node 5 becomes 1, B's place in the
// copy, while B's link to n2 becomes -1 because n2 is not selected. Cluster 3 stays out, as its
// owner n1 is not selected, so the copy has three clusters: the nodes themselves and the two
// nested ones.
TEST_F(CanvasCommandsTest, CopyKeepsLinksInsideTheSelectionAndTheNestedClusters) {
    nodes()[0].Selected = nodes()[3].Selected = nodes()[5].Selected = true;
    model.Copy();
    ASSERT_TRUE(ScriptClipboardFilled);
    const auto& clip = ScriptClipboard.NodeClusters;
    ASSERT_EQ(clip.size(), 3u);
    EXPECT_EQ(Paths(clip[0]), (std::vector<QString>{"A", "B"}));  // never the start node
    EXPECT_EQ(clip[0].Nodes[0].Outputs, (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(clip[0].Nodes[1].Outputs, std::vector<int32_t>{-1});
    EXPECT_EQ(Subs(clip[0]), (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(Paths(clip[1]), (std::vector<QString>{"_Start", "inner"}));
    EXPECT_EQ(Subs(clip[1]), (std::vector<int32_t>{-1, 2}));
    EXPECT_EQ(Paths(clip[2]), std::vector<QString>{"deepest"});
    EXPECT_EQ(script.NodeClusters.size(), 4u);  // the script is untouched
    // Copying adds no history entry, and none was there before because LoadGraph is not called in
    // this test.
    EXPECT_EQ(model.History().Last, -1);
}

// Pasting shifts indices by what the script already holds. With six nodes present, A's clipboard
// link 1 becomes 7. Clipboard cluster 0 merges into the open cluster and the others are appended,
// so with four clusters present clipboard clusters 1 and 2 become 4 and 5.
TEST_F(CanvasCommandsTest, PasteAppendsTheGroupAtThePointerWithItsClusters) {
    nodes()[3].Selected = nodes()[5].Selected = true;
    model.Copy();
    // Paste takes no position of its own; the last mouse move supplies it.
    model.MouseMove(0, 0, PixelX(500), PixelY(600));
    model.Paste();
    ASSERT_EQ(nodes().size(), 8u);
    // The two pasted nodes replace the old selection.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(nodes()[i].Selected, i >= 6) << i;
    EXPECT_EQ(nodes()[6].Path, QStringLiteral("A"));
    EXPECT_EQ(nodes()[6].Outputs, (std::vector<int32_t>{7, -1}));
    EXPECT_EQ(nodes()[7].Outputs, std::vector<int32_t>{-1});
    // Smallest x (A's 10) and smallest y (B's 5) land on the pointer.
    EXPECT_FLOAT_EQ(nodes()[6].X, 500);
    // The group moves as one, by 600 - 5 = 595 in y, so A goes from 20 to 615 and B from 5 to 600.
    // In x the shift is 500 - 10 = 490.
    EXPECT_FLOAT_EQ(nodes()[6].Y, 615);
    EXPECT_FLOAT_EQ(nodes()[7].X, 520);
    EXPECT_FLOAT_EQ(nodes()[7].Y, 600);
    ASSERT_EQ(script.NodeClusters.size(), 6u);
    EXPECT_EQ(nodes()[6].SubCluster, 4);
    EXPECT_EQ(Subs(script.NodeClusters[4]), (std::vector<int32_t>{-1, 5}));
    EXPECT_EQ(Paths(script.NodeClusters[5]), std::vector<QString>{"deepest"});
    EXPECT_TRUE(ClusterTreeFault(script).isEmpty());
    EXPECT_TRUE(state.Changed);
    EXPECT_EQ(model.History().Last, 0);

    model.Paste();  // the clipboard stays for another paste
    EXPECT_EQ(nodes().size(), 10u);
    // The script now holds six clusters, so clipboard cluster 1 lands at 6. The second paste gets
    // clusters of its own and shares none with the first.
    EXPECT_EQ(nodes()[8].SubCluster, 6);
    EXPECT_EQ(script.NodeClusters.size(), 8u);
}

// Removing A (index 3) leaves three kinds of links: those above it drop by one (5 to 4), those to
// it become -1, and those below it stay (B's 2). Cluster numbers follow the same pattern once A's
// cluster and the one nested in it are gone.
TEST_F(CanvasCommandsTest, DeleteRemovesNestedClustersRenumbersAndSelectsSurvivors) {
    nodes()[3].Selected = true;
    model.Delete();
    EXPECT_EQ(Paths(script.NodeClusters[0]), (std::vector<QString>{"_Start", "n1", "n2", "n4", "B"}));
    EXPECT_EQ(nodes()[0].Outputs, std::vector<int32_t>{4});  // B moved down
    EXPECT_EQ(nodes()[2].Outputs, std::vector<int32_t>{-1});  // it linked to A
    EXPECT_EQ(nodes()[4].Outputs, std::vector<int32_t>{2});
    ASSERT_EQ(script.NodeClusters.size(), 2u);  // clusters 1 and 2 went, 3 became 1
    EXPECT_EQ(nodes()[1].SubCluster, 1);
    EXPECT_EQ(Paths(script.NodeClusters[1]), std::vector<QString>{"other"});
    // Only n2, which linked to A, ends up selected. n1 and n4 have an open exit as well and stay
    // unselected.
    for (size_t i = 0; i < nodes().size(); ++i) EXPECT_EQ(nodes()[i].Selected, i == 2) << i;
    EXPECT_TRUE(state.Changed);
    EXPECT_EQ(model.History().Last, 0);
}

TEST_F(CanvasCommandsTest, DeleteNeverTakesTheStartNode) {
    nodes()[0].Selected = true;
    model.Delete();
    EXPECT_EQ(nodes().size(), 6u);
    model.Copy();  // only the start node selected: an empty clipboard that still pastes
    EXPECT_TRUE(ScriptClipboardFilled);
    EXPECT_TRUE(ScriptClipboard.NodeClusters[0].Nodes.empty());
    // Taken as a baseline so that the check below counts the paste alone. A paste that adds no
    // nodes still records one entry.
    const int32_t before = model.History().Last;
    model.Paste();
    EXPECT_EQ(nodes().size(), 6u);
    EXPECT_EQ(model.History().Last, before + 1);
}

// Entry numbers keep counting while the ring holds 20 slots: records 0 to 24 leave 5 to 24, so
// First is 5. Each text equals its entry number, which shows directly which entry an undo
// restored. Twenty states allow 19 undo steps, from 24 back to 5.
TEST_F(CanvasCommandsTest, HistoryOfTwentyFiveRecordsKeepsTheLastTwenty) {
    for (int i = 0; i < 25; ++i) {
        script.Text = QString::number(i);
        model.AddHistory();
    }
    EXPECT_EQ(model.History().First, 5);
    EXPECT_EQ(model.History().Ring.size(), 20u);
    EXPECT_FALSE(model.MenuState().redo);
    for (int i = 23; i >= 5; --i) {
        ASSERT_TRUE(model.MenuState().undo) << i;
        ASSERT_TRUE(model.Undo());
        EXPECT_EQ(script.Text, QString::number(i));
    }
    EXPECT_FALSE(model.MenuState().undo);
    EXPECT_FALSE(model.Undo());
    EXPECT_EQ(script.Text, QStringLiteral("5"));
    ASSERT_TRUE(model.Redo());
    EXPECT_EQ(script.Text, QStringLiteral("6"));
    script.Text = QStringLiteral("new");
    model.AddHistory();  // drops every redo step
    // The position was 6 after the redo, so the new record takes number 7 and the old entries 7 to
    // 24 are no longer reachable.
    EXPECT_EQ(model.History().Last, 7);
    EXPECT_FALSE(model.MenuState().redo);
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(script.Text, QStringLiteral("6"));
}

// Cut, copy and remove share one condition, any selected node, which is why one field stands for
// all three. Edit holds with one node selected and fails with none or two.
TEST_F(CanvasCommandsTest, EditMenuFollowsSelectionClipboardAndRing) {
    struct Expect {
        bool cut, edit, paste, undo, redo;
    };
    const auto check = [this](const Expect& e) {
        const EditMenuState menu = model.MenuState();
        EXPECT_EQ(menu.cut, e.cut);
        EXPECT_EQ(menu.copy, e.cut);
        EXPECT_EQ(menu.remove, e.cut);
        EXPECT_EQ(menu.edit, e.edit);
        EXPECT_EQ(menu.paste, e.paste);
        EXPECT_EQ(menu.undo, e.undo);
        EXPECT_EQ(menu.redo, e.redo);
    };
    check({false, false, false, false, false});
    nodes()[0].Selected = true;  // the start node counts
    check({true, true, false, false, false});
    nodes()[4].Selected = true;
    model.Copy();
    check({true, false, true, false, false});
    // Undo needs an earlier state to return to, so two records are made: the first is the base and
    // the second the step to take back.
    model.AddHistory();
    model.AddHistory();
    check({true, false, true, true, false});
    // Going back one entry swaps the two flags: nothing older remains, and the newer entry can be
    // redone. The selection flags still read as two nodes.
    model.Undo();
    check({true, false, true, false, true});
}

// The second number is a mask of held modifiers: 1 Shift, 2 Ctrl, 4 Alt. Ctrl has to be the only
// one, so 3 and 6 give None, whereas key 46 deletes with no modifier and with all three.
TEST(CanvasKeys, KeysMapToCommandsWithCtrlAloneExceptDelete) {
    struct Case {
        int32_t key, shift;
        CanvasKeyCommand command;
    };
    const Case cases[] = {
        {88, 2, CanvasKeyCommand::Cut},    {67, 2, CanvasKeyCommand::Copy}, {86, 2, CanvasKeyCommand::Paste},
        {90, 2, CanvasKeyCommand::Undo},   {89, 2, CanvasKeyCommand::Redo}, {46, 0, CanvasKeyCommand::Delete},
        {46, 7, CanvasKeyCommand::Delete}, {90, 3, CanvasKeyCommand::None}, {67, 0, CanvasKeyCommand::None},
        {86, 6, CanvasKeyCommand::None},   {65, 2, CanvasKeyCommand::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyCommand(c.key, c.shift), c.command) << c.key << " " << c.shift;
    // Flags left at their defaults are off, so Copy is refused here. None has no flag and is never
    // enabled.
    EditMenuState menu;
    menu.paste = menu.redo = true;
    EXPECT_TRUE(CommandEnabled(menu, CanvasKeyCommand::Paste));
    EXPECT_TRUE(CommandEnabled(menu, CanvasKeyCommand::Redo));
    EXPECT_FALSE(CommandEnabled(menu, CanvasKeyCommand::Copy));
    EXPECT_FALSE(CommandEnabled(menu, CanvasKeyCommand::None));
}

// A valid tree gives an empty string. Otherwise the text names the node at fault by index: a
// number past the cluster list, a cluster naming itself or one above it, or a cluster with two
// owners.
TEST_F(CanvasCommandsTest, ClusterTreeFaultsAreNamed) {
    EXPECT_EQ(ClusterTreeFault(script), QString());
    struct Case {
        int32_t cluster, node, sub;
        const char* fault;
    };
    const Case cases[] = {
        {0, 4, 9, "Node 4 of cluster 0 names cluster 9, which the script does not hold."},
        {0, 4, 0, "Node 4 of cluster 0 names cluster 0, which does not lie below it."},
        {2, 0, 2, "Node 0 of cluster 2 names cluster 2, which does not lie below it."},
        {0, 4, 2, "Node 1 of cluster 1 names cluster 2, the body of another node."},
    };
    for (const Case& c : cases) {
        // Each case breaks a fresh copy, so one fault at a time is present.
        EventScript broken = script;
        broken.NodeClusters[size_t(c.cluster)].Nodes[size_t(c.node)].SubCluster = c.sub;
        EXPECT_EQ(ClusterTreeFault(broken), QString::fromLatin1(c.fault));
    }
}

TEST_F(CanvasCommandsTest, ClipboardAndDeleteWalksEndOnACycle) {
    // Cluster 2 holding cluster 1 again: refused when loaded, and the walks
    // still end when handed such a graph.
    script.NodeClusters[2].Nodes[0].SubCluster = 1;
    // Slot 0 is reserved for the copied nodes themselves, so the first nested cluster lands at 1,
    // the number returned.
    ScriptClipboard.NodeClusters.assign(1, NodeCluster{});
    EXPECT_EQ(CopyClusterToClipboard(script, 1), 1);
    ASSERT_EQ(ScriptClipboard.NodeClusters.size(), 3u);
    // The walk goes 1, 2 and then meets 1 again, where it cuts the link to -1 and does not descend
    // a second time.
    EXPECT_EQ(ScriptClipboard.NodeClusters[2].Nodes[0].SubCluster, -1);
    // Clusters 1 and 2 both go. A itself stays in cluster 0 with its SubCluster cleared, and n1's
    // cluster moves from 3 to 1.
    DeleteCluster(script, 1);
    ASSERT_EQ(script.NodeClusters.size(), 2u);
    EXPECT_EQ(nodes()[3].SubCluster, -1);
    EXPECT_EQ(nodes()[1].SubCluster, 1);
}

}  // namespace
}  // namespace tk
