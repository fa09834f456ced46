/*
 * Drives the canvas model with mouse input and checks hover, selection, dragging, linking,
 * comments, panning, zooming and loading. A press works out what lies under the pointer, and that
 * decides what the following moves and the release do: drag nodes, draw a link or stretch a rubber
 * band. Results are read from the shared state, the node list and the returned CanvasReaction,
 * which carries requests to the host such as repainting or opening the menu. Tests that count
 * history entries or undo call Load first, so that entry 0 holds the starting graph.
 */
#include "editor_script_editor/script_canvas_fixture.h"

namespace tk {
namespace {

// Left matches the default button of PressAt and ReleaseAt.
constexpr int32_t Left = 1, Right = 2, Middle = 4;
constexpr int32_t ShiftKey = 1, CtrlKey = 2, AltKey = 4;

// A start node, a two-exit node below it and a three-exit node to the right:
// boxes n0 x -50..50 y -20..20, n1 x -50..50 y 80..120, n2 x 250..350 y 80..120.
class CanvasModelTest : public ScriptCanvasFixture {
protected:
    // Only the start node is linked, to n1. The other exits are open, so a link made by a test
    // stands out.
    void SetUp() override {
        ScriptCanvasFixture::SetUp();
        nodes() = {CanvasNode("_Start", 0, 0, 100, 40, {1}), CanvasNode("Move", 0, 100, 100, 40, {-1, -1}),
                   CanvasNode("Say", 300, 100, 100, 40, {-1, -1, -1})};
    }
    std::vector<bool> Selection() {
        std::vector<bool> selected;
        for (const ScriptNode& node : nodes()) selected.push_back(node.Selected);
        return selected;
    }
    // Loading records entry 0 and also selects a node, so tests that depend on the selection set
    // it afterwards. A failed ASSERT here returns from this helper only, not from the test that
    // called it.
    void Load() {
        QString fault;
        ASSERT_TRUE(model.LoadGraph(fault)) << fault.toStdString();
    }
};

// Connectors lie just outside the box: the input above the top edge, the exits below the bottom
// one. Exits are spread evenly, so two on a box 100 wide sit at 33.3 and 66.7 from its left edge,
// that is at -16.7 and 16.7. Over a connector the node counts as hovered too.
TEST_F(CanvasModelTest, HoverFindsBodiesConnectorsAndNothingBesideThem) {
    struct Case {
        float x, y;
        int32_t node, input, output;
        CanvasPointer pointer;
    };
    const Case cases[] = {
        {0, 50, -1, -1, -1, CanvasPointer::Default},   // between the boxes
        {0, 75, 1, 0, -1, CanvasPointer::UpArrow},     // n1's input square
        {20, 75, -1, -1, -1, CanvasPointer::Default},  // above n1, away from its input
        {0, -23, -1, -1, -1, CanvasPointer::Default},  // above the start node: it has no input
        {10, 100, 1, -1, -1, CanvasPointer::SizeAll},  // n1's body
        {-16, 122, 1, -1, 0, CanvasPointer::UpArrow},  // n1's first exit (centre -16.7)
        {17, 122, 1, -1, 1, CanvasPointer::UpArrow},   // n1's second exit (centre 16.7)
        {0, 122, -1, -1, -1, CanvasPointer::Default},  // below n1 between its exits
        {50, 100, -1, -1, -1, CanvasPointer::Default}, // the right edge is outside
    };
    for (const Case& c : cases) {
        const CanvasReaction reaction = MoveTo(c.x, c.y);
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(state.HoverNode, c.node);
        EXPECT_EQ(state.HoverInput, c.input);
        EXPECT_EQ(state.HoverOutput, c.output);
        EXPECT_EQ(reaction.pointer, c.pointer);
        // Every move asks for a repaint, even one over empty canvas.
        EXPECT_TRUE(reaction.repaint);
        ASSERT_EQ(reaction.mouseMoves.size(), 1u);
        // The host is told the position in pixels, not in world units.
        EXPECT_EQ(reaction.mouseMoves[0].x, PixelX(c.x));
    }
}

// Boxes that only share an edge with the band stay unselected. A band from x 50 to 250 touches n0,
// n1 and n2 without taking any; one unit more on either side takes all three. Corners may come in
// any order.
TEST_F(CanvasModelTest, RubberBandSelectsBoxesOverlappingStrictlyInEitherDirection) {
    struct Case {
        float x0, y0, x1, y1;
        std::vector<bool> selected;
    };
    const Case cases[] = {
        {50, -60, 250, 200, {false, false, false}},  // touches n0, n1 right and n2 left edges only
        {250, 200, 50, -60, {false, false, false}},  // the same, dragged the other way
        {49, -60, 251, 200, {true, true, true}},
        {251, 200, 49, -60, {true, true, true}},
        {-200, 20, 400, 80, {false, false, false}},  // between the rows, touching both
        {-200, 19, 400, 81, {true, true, true}},
        {-200, 81, 260, 300, {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1);
        // Selected beforehand to show that a new band drops the old selection, as the touching
        // cases expect n0 to end up unselected.
        nodes()[0].Selected = true;
        PressAt(c.x0, c.y0);
        // The band only starts on empty canvas, so each start point must miss all nodes.
        ASSERT_EQ(state.HoverNode, -1);
        EXPECT_TRUE(state.RubberBand);
        MoveTo(c.x1, c.y1, Left);
        // Checked before the release, because the selection follows the band while it is being
        // dragged.
        EXPECT_EQ(Selection(), c.selected);
        EXPECT_TRUE(ReleaseAt(c.x1, c.y1).repaint);
        EXPECT_FALSE(state.RubberBand);
    }
}

TEST_F(CanvasModelTest, RightPressOnEmptyCanvasUnselectsAllAndItsReleasePopsUpTheMenu) {
    nodes()[1].Selected = nodes()[2].Selected = true;
    const CanvasReaction press = PressAt(150, 300, Right);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
    // A press first reports a move with no button, then one with the button down. The hover is
    // thus current at the press point even when no move came before.
    ASSERT_EQ(press.mouseMoves.size(), 2u);
    EXPECT_EQ(press.mouseMoves[0].button, 0);
    EXPECT_EQ(press.mouseMoves[1].button, Right);
    EXPECT_TRUE(ReleaseAt(150, 300, Right).popUpEditMenu);
    EXPECT_EQ(state.PressButton, 0);
}

// The same button does two things depending on what is hit: a body gets selected alone and opens
// the menu on release, while a connector loses its links and opens none.
TEST_F(CanvasModelTest, RightClickOnABodySelectsItAndPopsUpOnAConnectorRemovesLinks) {
    nodes()[2].Selected = true;
    PressAt(0, 100, Right);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(ReleaseAt(0, 100, Right).popUpEditMenu);
    EXPECT_FALSE(state.Changed);

    // Two of n2's exits lead to n1 and one leads elsewhere, so the check shows that only links
    // into n1 are cut, whichever node they start from.
    nodes()[2].Outputs = {1, 0, 1};
    PressAt(0, 75, Right);  // n1's input: every link into n1 goes
    EXPECT_EQ(nodes()[0].Outputs, std::vector<int32_t>{-1});
    EXPECT_EQ(nodes()[2].Outputs, (std::vector<int32_t>{-1, 0, -1}));
    EXPECT_TRUE(state.Changed);
    EXPECT_FALSE(ReleaseAt(0, 75, Right).popUpEditMenu);

    // Three exits on a box from 250 to 350 sit at 275, 300 and 325, so x 300 is the middle one.
    // Only that exit's link goes.
    PressAt(300, 122, Right);  // n2's middle exit
    EXPECT_EQ(nodes()[2].Outputs, (std::vector<int32_t>{-1, -1, -1}));
    // Cutting links this way marks the script as changed but adds no history entry.
    EXPECT_EQ(model.History().Last, -1);
}

TEST_F(CanvasModelTest, ClicksSelectAloneAddWithModifiersAndNarrowOnRelease) {
    PressAt(0, 100);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
    ReleaseAt(0, 100);
    for (int32_t shift : {ShiftKey, CtrlKey}) {
        // n2 is unselected again so that both modifiers start from n1 alone.
        nodes()[2].Selected = false;
        PressAt(300, 100, Left, shift);
        ReleaseAt(300, 100, Left, shift);
        EXPECT_EQ(Selection(), (std::vector<bool>{false, true, true})) << shift;
    }
    PressAt(300, 100, Left, ShiftKey);  // a selected node with a modifier leaves the selection
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
    ReleaseAt(300, 100, Left, ShiftKey);

    nodes()[2].Selected = true;
    // A plain press on a node that is already selected keeps the whole group, since a drag may
    // follow. Only a release without movement narrows the selection to that node.
    PressAt(300, 100);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, true}));
    ReleaseAt(300, 100);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(model.History().Last, -1);
}

// Moves count from where the press began, so two moves ending at (30, 90) shift the nodes by 30
// and -10 in all. n0 is not selected and stays put.
TEST_F(CanvasModelTest, DraggingSelectedNodesMovesThemAndRecordsOneEntryWithoutShift) {
    Load();
    nodes()[1].Selected = nodes()[2].Selected = true;
    PressAt(0, 100);
    MoveTo(10, 105, Left);
    MoveTo(30, 90, Left);
    // Movement turns the click into a drag, which is why the release below leaves both nodes
    // selected.
    EXPECT_FALSE(state.ClickPending);
    EXPECT_FLOAT_EQ(nodes()[1].X, 30);
    EXPECT_FLOAT_EQ(nodes()[1].Y, 90);
    EXPECT_FLOAT_EQ(nodes()[2].X, 330);
    EXPECT_FLOAT_EQ(nodes()[0].X, 0);
    ReleaseAt(30, 90);
    // Entry 0 comes from Load. The two moves together add just one more, made at the release.
    EXPECT_EQ(model.History().Last, 1);
    EXPECT_TRUE(state.Changed);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, true}));

    PressAt(30, 90);
    MoveTo(40, 90, Left);
    // Shift held at the release moves the node as usual but records nothing, so the count stays at
    // 1.
    ReleaseAt(40, 90, Left, ShiftKey);
    EXPECT_EQ(model.History().Last, 1);
}

// Dragging from an input works backwards: the exit that gets the link belongs to the node under
// the pointer, and the pointer's distance from that box's left edge picks which one.
TEST_F(CanvasModelTest, LinkDraggedFromAnInputJoinsTheTargetsLastExitNearItsRightEdge) {
    Load();
    PressAt(0, 75);
    EXPECT_EQ(state.HoverInput, 0);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
    // 99 units in with a slot of nearest(100 / 3) = 33 gives slot 3: held at the last exit.
    MoveTo(349, 100, Left);
    EXPECT_EQ(state.LinkTargetNode, 2);
    EXPECT_EQ(state.LinkTargetSlot, 2);
    // Two units in gives slot 0, so the target exit follows the pointer until the release.
    MoveTo(252, 100, Left);
    EXPECT_EQ(state.LinkTargetSlot, 0);
    MoveTo(349, 100, Left);
    ReleaseAt(349, 100);
    // The exit stores 1, the index of the node whose input began the drag.
    EXPECT_EQ(nodes()[2].Outputs, (std::vector<int32_t>{-1, -1, 1}));
    EXPECT_EQ(state.LinkTargetNode, -1);
    // The link is a history entry and marks the script changed.
    EXPECT_TRUE(state.Changed);
    EXPECT_TRUE(model.MenuState().undo);
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(nodes()[2].Outputs, (std::vector<int32_t>{-1, -1, -1}));
    ASSERT_TRUE(model.Redo());
    EXPECT_EQ(nodes()[2].Outputs, (std::vector<int32_t>{-1, -1, 1}));
}

// A box 2 wide at x 300 starts at 299. Without the lower limit of 1 the slot width would be 0 and
// the division by it undefined; with it, one unit in gives slot 1.
TEST_F(CanvasModelTest, LinkSlotStaysOnTheBoxWithMoreExitsThanBoxUnits) {
    nodes().push_back(CanvasNode("Narrow", 300, 300, 2, 40, {-1, -1, -1, -1, -1}));
    PressAt(0, 75);
    MoveTo(300, 300, Left);  // one unit in: slot width nearest(2 / 5) = 0, held at 1
    EXPECT_EQ(state.LinkTargetNode, 3);
    EXPECT_EQ(state.LinkTargetSlot, 1);
    ReleaseAt(300, 300);
    EXPECT_EQ(nodes()[3].Outputs, (std::vector<int32_t>{-1, 1, -1, -1, -1}));
}

// Dragging forwards, the body of the target is enough and its exact spot does not matter, as a
// node has a single input, slot 0. Start nodes have no input and are passed over.
TEST_F(CanvasModelTest, LinkDraggedFromAnExitSkipsStartNodesAndRecordsHistory) {
    Load();
    PressAt(-16, 122);
    EXPECT_EQ(state.HoverOutput, 0);
    MoveTo(0, 0, Left);  // the start node takes no link
    EXPECT_EQ(state.LinkTargetNode, -1);
    MoveTo(0, 110, Left);  // nor the node itself
    EXPECT_EQ(state.LinkTargetNode, -1);
    MoveTo(260, 119, Left);
    EXPECT_EQ(state.LinkTargetNode, 2);
    EXPECT_EQ(state.LinkTargetSlot, 0);
    ReleaseAt(260, 119);
    EXPECT_EQ(nodes()[1].Outputs, (std::vector<int32_t>{2, -1}));
    EXPECT_TRUE(state.Changed);
    EXPECT_EQ(model.History().Last, 1);

    // A drop on empty canvas leaves the exit open and adds no history entry.
    PressAt(17, 122);  // a drop on nothing joins nothing
    MoveTo(150, 300, Left);
    ReleaseAt(150, 300);
    EXPECT_EQ(nodes()[1].Outputs, (std::vector<int32_t>{2, -1}));
    EXPECT_EQ(model.History().Last, 1);
}

TEST_F(CanvasModelTest, AltClickEditsTheCommentAsAnUndoableChange) {
    Load();
    // Set after Load, so entry 0 has no comment and the undo below gives an empty text, not "old".
    nodes()[1].SecondText = QStringLiteral("old");
    commentAnswer = QStringLiteral("new note");
    PressAt(0, 100, Left, AltKey);
    EXPECT_EQ(commentAsked, QStringLiteral("Please specify comment below:|Comment|old"));
    EXPECT_EQ(nodes()[1].SecondText, QStringLiteral("new note"));
    EXPECT_TRUE(state.Changed);
    // With Alt the press opens the prompt and leaves the selection alone.
    EXPECT_FALSE(nodes()[1].Selected);
    ReleaseAt(0, 100, Left, AltKey);
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(nodes()[1].SecondText, QString());  // the loaded state had no comment

    state.Changed = false;
    commentAnswer.reset();  // Cancel keeps the comment and records nothing
    PressAt(0, 100, Left, AltKey);
    EXPECT_EQ(nodes()[1].SecondText, QString());
    EXPECT_FALSE(state.Changed);
    // Last was already 1 from the first edit. Undo steps the position back but keeps that entry
    // for a redo.
    EXPECT_EQ(model.History().Last, 1);

    commentAnswer = QString();  // OK with an empty answer clears it
    nodes()[1].SecondText = QStringLiteral("x");
    PressAt(0, 100, Left, AltKey);
    EXPECT_EQ(nodes()[1].SecondText, QString());
}

// The view moves against the drag so that the graph follows the pointer: 20 pixels right at zoom 2
// is 10 world units, taking ViewX to -10. Going back to 380, 20 pixels left of the press, gives
// 10.
TEST_F(CanvasModelTest, MiddleDragPansByThePixelDeltaOverTheCanvasZoom) {
    state.Zoom = 2.0f;
    model.MouseDown(Middle, 0, 400, 300);
    model.MouseMove(Middle, 0, 420, 310);
    EXPECT_EQ(state.ViewX, -10);
    EXPECT_EQ(state.ViewY, -5);
    model.MouseMove(Middle, 0, 380, 310);
    EXPECT_EQ(state.ViewX, 10);
    EXPECT_EQ(state.ViewY, -5);
    model.MouseUp(Middle, 0, 380, 310);
    EXPECT_EQ(state.PressButton, 0);
}

TEST_F(CanvasModelTest, WheelZoomsAroundThePointerAndStaysInBounds) {
    // With the pointer on the centre of the view, zooming leaves the view point where it is.
    model.MouseWheel(120, 400, 300);
    EXPECT_FLOAT_EQ(state.Zoom, 1.06f);
    EXPECT_EQ(state.ViewX, 0);
    EXPECT_EQ(state.ViewY, 0);
    state.Zoom = 1.0f;
    model.MouseWheel(-120, 500, 300);
    EXPECT_FLOAT_EQ(state.Zoom, 0.94f);
    EXPECT_EQ(state.ViewX, 10);
    // One very large step has to stop at the minimum, and another from there must not leave it.
    model.MouseWheel(-4000, 400, 300);
    EXPECT_FLOAT_EQ(state.Zoom, MinimumCanvasZoom);
    model.MouseWheel(-4000, 400, 300);
    EXPECT_FLOAT_EQ(state.Zoom, MinimumCanvasZoom);
    for (int i = 0; i < 200; ++i) model.MouseWheel(4000, 400, 300);
    EXPECT_FLOAT_EQ(state.Zoom, MaximumCanvasZoom);
}

// The extent is measured between node centres, with a margin added: 300 + 32 wide and 100 + 128
// high. The window gives up 8 pixels in width and 32 in height. The smaller of the two ratios
// wins, and the zoom does not go above 1.
TEST_F(CanvasModelTest, ZoomContentsFitsNodeCentres) {
    model.ZoomContents();  // x 0..300, y 0..100
    EXPECT_EQ(state.ViewX, 150);
    EXPECT_EQ(state.ViewY, 50);
    EXPECT_FLOAT_EQ(state.Zoom, 1.0f);  // (800-8)/332 and (600-32)/228 are above 1
    // Now the width decides: (174 - 8) / 332 is 0.5, while the height alone would allow more than
    // 1.
    model.SetViewSize(174, 600);
    model.ZoomContents();
    EXPECT_FLOAT_EQ(state.Zoom, 166.0f / 332.0f);

    nodes() = {CanvasNode("_Start", 7, -40, 100, 40, {1}), CanvasNode("Move", 7, 60, 100, 40, {-1})};
    model.SetViewSize(800, 260);
    model.ZoomContents();  // one X, two Ys: not degenerate
    EXPECT_EQ(state.ViewX, 7);
    EXPECT_EQ(state.ViewY, 10);
    EXPECT_FLOAT_EQ(state.Zoom, 228.0f / 228.0f);
    // Height decides here: (146 - 32) / 228 is 0.5.
    model.SetViewSize(800, 146);
    model.ZoomContents();
    EXPECT_FLOAT_EQ(state.Zoom, 114.0f / 228.0f);

    // A single node gives no extent to fit, so the view returns to the origin at zoom 1 and is not
    // centred on the node at (7, -40).
    nodes().resize(1);
    state.Zoom = 3.0f;
    model.ZoomContents();
    EXPECT_EQ(state.ViewX, 0);
    EXPECT_EQ(state.ViewY, 0);
    EXPECT_FLOAT_EQ(state.Zoom, 1.0f);
}

// DoubleClick takes no position; it acts on the node found by the last move, so each call needs a
// MoveTo before it.
TEST_F(CanvasModelTest, DoubleClickEditsTheHoveredNodeOrAsksTheHost) {
    MoveTo(300, 100);
    CanvasReaction reaction = model.DoubleClick();
    ASSERT_TRUE(reaction.editNode.has_value());
    EXPECT_EQ(reaction.editNode->node, 2);
    EXPECT_TRUE(reaction.editNode->deep);
    EXPECT_FALSE(reaction.editNode->force);
    EXPECT_FALSE(reaction.dblClick);
    MoveTo(150, 300);
    reaction = model.DoubleClick();
    EXPECT_FALSE(reaction.editNode.has_value());
    EXPECT_TRUE(reaction.dblClick);
}

// With several nodes selected the lowest index wins, whatever order they were selected in. The
// request has deep off and force on, the reverse of a double click.
TEST_F(CanvasModelTest, EditTickOpensTheLowestSelectedNode) {
    EXPECT_FALSE(model.EditEditTick().editNode.has_value());
    nodes()[2].Selected = nodes()[1].Selected = true;
    const CanvasReaction reaction = model.EditEditTick();
    ASSERT_TRUE(reaction.editNode.has_value());
    EXPECT_EQ(reaction.editNode->node, 1);
    EXPECT_FALSE(reaction.editNode->deep);
    EXPECT_TRUE(reaction.editNode->force);
}

// The flag decides whether the earlier selection is dropped: false adds node 2 to node 0, true
// leaves node 1 alone.
TEST_F(CanvasModelTest, SelectNodeAndTransformPoint) {
    nodes()[0].Selected = true;
    model.SelectNode(2, false);
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, true}));
    model.SelectNode(1, true);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
    state.Zoom = 4.0f;
    state.ViewX = 10;
    // Pixel 402 is 2 right of the centre, so 2 / 4 + 10 = 10.5 goes to 10, and 6 / 4 = 1.5 goes to
    // 2. Both arguments are overwritten with the result.
    int32_t x = 402, y = 306;  // world 10.5, 1.5: halves round to even
    model.TransformPoint(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 2);
}

// An exit counts as open only at -1. n2's -2 does not qualify, so the choice falls on n1 for its
// second exit. One entry is recorded, which leaves nothing to undo.
TEST_F(CanvasModelTest, LoadSelectsTheLastOpenNodeAndRecordsPositionZero) {
    nodes()[0].Outputs = {1};
    nodes()[1].Outputs = {2, -1};
    nodes()[2].Outputs = {-2};
    state.Changed = true;
    Load();
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(state.Changed);
    EXPECT_EQ(model.History().Position, 0);
    EXPECT_FALSE(model.MenuState().undo);
}

// Cluster 1 leads to 2 and 2 back to 1. The step down is accepted and the one back up is the fault
// reported. A refused load has no side effects here: no history entry, and no node selected
// although n2 has open exits.
TEST_F(CanvasModelTest, AClusterCycleIsRefusedWhenLoaded) {
    script.NodeClusters.resize(3);
    nodes()[1].SubCluster = 1;
    script.NodeClusters[1].Nodes = {CanvasNode("_Start", 0, 0, 10, 10, {-1}), CanvasNode("Loop", 0, 0, 10, 10, {})};
    script.NodeClusters[1].Nodes[1].SubCluster = 2;
    script.NodeClusters[2].Nodes = {CanvasNode("Loop", 0, 0, 10, 10, {})};
    script.NodeClusters[2].Nodes[0].SubCluster = 1;
    QString fault;
    EXPECT_FALSE(model.LoadGraph(fault));
    EXPECT_EQ(fault, QStringLiteral("Node 0 of cluster 2 names cluster 1, which does not lie below it."));
    EXPECT_EQ(model.History().Last, -1);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace tk
