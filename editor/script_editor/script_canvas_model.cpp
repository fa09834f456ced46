/*
 * Turns pointer, wheel and double-click input into edits of the shown cluster and of the shared
 * ScriptCanvasState, and answers each with a CanvasReaction for the widget. A press settles what
 * lies under the pointer; while that button is held, Track leaves the hover fields alone and reads
 * them to choose between panning, banding, linking and dragging, and the release commits the
 * result to the history. The script and the state are the caller's objects, held by reference, so
 * both must outlive the model. The edit commands forward to the free command functions with the
 * model's own ring.
 */
#include "editor/script_editor/script_canvas_model.h"

#include "engine/base/long_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tk {

namespace {

constexpr int32_t LeftButton = 1, RightButton = 2, MiddleButton = 4;
// Compared with the whole shift value, so Alt together with Shift or Ctrl does not count.
constexpr int32_t AltOnly = 4;
// The pointer catches a connector or a box edge this many pixels away.
constexpr float HitPixels = 7.0f;

struct NodeBox {
    float left, right, top, bottom;
};

// Half sizes are whole numbers: Width 101 at X 10 gives 50 to each side, from -40 to 60.
NodeBox BoxOf(const ScriptNode& node) {
    const int32_t halfWidth = node.Width / 2, halfHeight = node.Height / 2;
    return {node.X - float(halfWidth), node.X + float(halfWidth), node.Y - float(halfHeight),
            node.Y + float(halfHeight)};
}

bool IsStart(const ScriptNode& node) { return node.Path == QLatin1String("_Start"); }

// Grown by the margin above and below only, where the connectors sit. Right and bottom bounds are
// excluded, so of two boxes touching side by side only one holds a point on the shared edge.
bool InTestBox(const NodeBox& box, float m, const WorldPoint& p) {
    return box.left <= p.x && p.x < box.right && box.top - m <= p.y && p.y < box.bottom + m;
}

bool OnInput(const ScriptNode& node, const NodeBox& box, float m, const WorldPoint& p) {
    return !IsStart(node) && box.top - m <= p.y && p.y < box.top && node.X - m / 2 <= p.x && p.x < node.X + m / 2;
}

// The 0-based exit whose connector holds the point, -1 none.
int32_t ExitAt(const ScriptNode& node, const NodeBox& box, float m, const WorldPoint& p) {
    if (!(box.bottom <= p.y && p.y < box.bottom + m)) return -1;
    const auto count = static_cast<int32_t>(node.Outputs.size());
    for (int32_t k = 1; k <= count; ++k) {
        // The exits split the width into count + 1 parts: three exits on a width of 100 lie 25, 50
        // and 75 from the left. ExitX in the paint uses the same spacing, and both must agree for
        // clicks to hit what is drawn.
        const float centre = box.left + float(k) * float(node.Width) / float(count + 1);
        if (centre - m / 2 <= p.x && p.x < centre + m / 2) return k - 1;
    }
    return -1;
}

float ClampedZoom(double zoom) {
    // Negated so that NaN, which fails the comparison, also ends at the minimum.
    if (!(zoom >= MinimumCanvasZoom)) return MinimumCanvasZoom;
    return float(std::min(zoom, double(MaximumCanvasZoom)));
}

}  // namespace

ScriptCanvasModel::ScriptCanvasModel(EventScript& script, ScriptCanvasState& state, ScreenToWorldFunction screenToWorld,
                                     CanvasInputBox inputBox)
    : script_(script), state_(state), screenToWorld_(std::move(screenToWorld)), inputBox_(std::move(inputBox)) {
    ClearConnectorState();
}

void ScriptCanvasModel::SetViewSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
}

WorldPoint ScriptCanvasModel::ToWorld(float x, float y) const {
    return screenToWorld_ ? screenToWorld_(x, y) : WorldPoint{x, y};
}

// Dividing by the zoom keeps the catch distance constant on screen: 7 units at zoom 1, 14 at zoom
// 0.5.
float ScriptCanvasModel::Margin() const { return HitPixels / state_.Zoom; }

void ScriptCanvasModel::ClearConnectorState() {
    state_.HoverInput = state_.HoverOutput = -1;
    state_.LinkTargetNode = state_.LinkTargetSlot = -1;
}

int32_t ScriptCanvasModel::NodeAt(const WorldPoint& point, int32_t skip, bool skipStart) const {
    const NodeCluster* shown = Shown();
    if (shown == nullptr) return -1;
    const float m = Margin();
    // Last to first, because the paint draws in list order and a later node covers an earlier one.
    for (auto i = static_cast<int32_t>(shown->Nodes.size()) - 1; i >= 0; --i) {
        const ScriptNode& node = shown->Nodes[size_t(i)];
        if (i == skip || (skipStart && IsStart(node))) continue;
        if (InTestBox(BoxOf(node), m, point)) return i;
    }
    return -1;
}

void ScriptCanvasModel::Hover(const WorldPoint& cur, CanvasReaction& reaction) {
    const int32_t i = NodeAt(cur, -1, false);
    // Cleared before the bands are tested: a point in the margin beside a connector leaves
    // HoverNode at -1, so a press there counts as empty ground.
    state_.HoverNode = state_.HoverInput = state_.HoverOutput = -1;
    reaction.pointer = CanvasPointer::Default;
    if (i < 0) return;
    const ScriptNode& node = Shown()->Nodes[size_t(i)];
    const NodeBox box = BoxOf(node);
    const float m = Margin();
    if (cur.y < box.top) {
        if (!OnInput(node, box, m, cur)) return;
        reaction.pointer = CanvasPointer::UpArrow;
        state_.HoverNode = i;
        state_.HoverInput = 0;
    } else if (cur.y < box.bottom) {
        reaction.pointer = CanvasPointer::SizeAll;
        state_.HoverNode = i;
    } else {
        const int32_t exit = ExitAt(node, box, m, cur);
        if (exit < 0) return;
        reaction.pointer = CanvasPointer::UpArrow;
        state_.HoverNode = i;
        state_.HoverOutput = exit;
    }
}

// Overwrites every node's selection on each move, so a node the band has left is deselected again.
// Overlap is enough, but merely touching an edge is not.
void ScriptCanvasModel::DragRubberBand(const WorldPoint& press, const WorldPoint& cur) {
    NodeCluster* shown = Shown();
    if (shown == nullptr) return;
    const float x0 = std::min(press.x, cur.x), x1 = std::max(press.x, cur.x);
    const float y0 = std::min(press.y, cur.y), y1 = std::max(press.y, cur.y);
    for (ScriptNode& node : shown->Nodes) {
        const NodeBox box = BoxOf(node);
        node.Selected = box.right > x0 && box.left < x1 && box.bottom > y0 && box.top < y1;
    }
}

// A link pulled backwards out of an input: HoverNode is its destination and the node under the
// pointer lends the exit. Skipping the hovered node keeps this drag from linking a node to itself.
void ScriptCanvasModel::DragLinkFromInput(const WorldPoint& cur) {
    state_.LinkTargetNode = state_.LinkTargetSlot = -1;
    const int32_t i = NodeAt(cur, state_.HoverNode, false);
    if (i < 0) return;
    const ScriptNode& target = Shown()->Nodes[size_t(i)];
    const auto exits = static_cast<int32_t>(target.Outputs.size());
    if (exits == 0) return;
    // With more exits than box units the slot width rounds to 0: it is held at 1.
    const int32_t unit = std::max(ClampedRoundedLong(double(target.Width) / exits), 1);
    // With Width 96 and 3 exits a slot is 32 units, so an offset of 70 picks exit 2, counted from
    // 0. A rounded offset of 96 would give 3, which the clamp holds at 2.
    const int32_t offset = ClampedRoundedLong(double(cur.x - BoxOf(target).left));
    state_.LinkTargetNode = i;
    state_.LinkTargetSlot = std::clamp(offset / unit, 0, exits - 1);
}

void ScriptCanvasModel::DragLinkFromExit(const WorldPoint& cur) {
    // Start nodes are skipped because they have no input; for other nodes slot 0 stands for the
    // single input.
    const int32_t i = NodeAt(cur, state_.HoverNode, true);
    state_.LinkTargetNode = i;
    state_.LinkTargetSlot = i < 0 ? -1 : 0;
}

void ScriptCanvasModel::Track(int32_t button, float x, float y, CanvasReaction& reaction) {
    const WorldPoint cur = ToWorld(x, y);
    const WorldPoint press = ToWorld(state_.PressX, state_.PressY);
    state_.MouseX = x;
    state_.MouseY = y;
    // MouseDown relies on this branch by passing button 0. With the pressed button held, the hover
    // fields keep what the press found and so decide which drag this is.
    if (button == 0 || button != state_.PressButton) {
        Hover(cur, reaction);
        return;
    }
    if (button == MiddleButton) {
        // The pixel delta in world units of this canvas's own zoom.
        state_.ViewX = ClampedRoundedLong(state_.ViewX + (state_.PressX - x) / double(state_.Zoom));
        state_.ViewY = ClampedRoundedLong(state_.ViewY + (state_.PressY - y) / double(state_.Zoom));
        // The press point follows the pointer, otherwise each move would add the whole distance
        // again. At zoom 2, dragging 20 pixels to the right lowers ViewX by 10.
        state_.PressX = x;
        state_.PressY = y;
    } else if (state_.HoverNode < 0) {
        DragRubberBand(press, cur);
    } else if (state_.HoverInput >= 0) {
        DragLinkFromInput(cur);
    } else if (state_.HoverOutput >= 0) {
        DragLinkFromExit(cur);
    } else if (button == LeftButton) {
        if (NodeCluster* shown = Shown()) {
            for (ScriptNode& node : shown->Nodes) {
                if (!node.Selected) continue;
                node.X += cur.x - press.x;
                node.Y += cur.y - press.y;
            }
        }
        state_.PressX = x;
        state_.PressY = y;
        // Tells MouseUp that this was a drag, to be recorded, and not a click that narrows the
        // selection.
        state_.ClickPending = false;
    }
}

void ScriptCanvasModel::MoveAndNotify(int32_t button, int32_t shift, float x, float y, CanvasReaction& reaction) {
    Track(button, x, y, reaction);
    reaction.repaint = true;
    reaction.mouseMoves.push_back({button, shift, x, y});
}

CanvasReaction ScriptCanvasModel::MouseMove(int32_t button, int32_t shift, float x, float y) {
    CanvasReaction reaction;
    MoveAndNotify(button, shift, x, y, reaction);
    return reaction;
}

void ScriptCanvasModel::EditComment() {
    const int32_t index = state_.HoverNode;
    NodeCluster* shown = Shown();
    if (!inputBox_ || shown == nullptr) return;
    const QString before = shown->Nodes[size_t(index)].SecondText;
    const std::optional<QString> answer =
        inputBox_(QStringLiteral("Please specify comment below:"), QStringLiteral("Comment"), before);
    // Looked up again and range-checked, because the cluster may have changed while the box was
    // open. Cancel or an unchanged text records no history.
    shown = Shown();
    if (!answer || shown == nullptr || size_t(index) >= shown->Nodes.size() || *answer == before) return;
    shown->Nodes[size_t(index)].SecondText = *answer;
    AddHistory();
}

void ScriptCanvasModel::PressNodeBody(int32_t shift) {
    if (shift == AltOnly) {
        EditComment();
        return;
    }
    ScriptNode& node = Shown()->Nodes[size_t(state_.HoverNode)];
    if (!node.Selected) {
        SelectNode(state_.HoverNode, shift == 0);
        state_.ClickPending = true;
    } else if (shift != 0) {
        node.Selected = false;
    } else {
        // The group stays selected so that it can be dragged as a whole; MouseUp reduces it to
        // this node if no drag followed.
        state_.ClickPending = true;
    }
}

void ScriptCanvasModel::RemoveLinksAtConnector() {
    // Forgets the press, so that releasing the button neither drops a link nor pops up the Edit
    // menu.
    state_.PressButton = 0;
    auto& nodes = Shown()->Nodes;
    // An exit loses its one link; an input loses every link in the cluster that leads to its node.
    if (state_.HoverOutput >= 0) {
        auto& outputs = nodes[size_t(state_.HoverNode)].Outputs;
        if (size_t(state_.HoverOutput) < outputs.size()) outputs[size_t(state_.HoverOutput)] = -1;
    } else {
        for (ScriptNode& node : nodes)
            for (int32_t& link : node.Outputs)
                if (link == state_.HoverNode) link = -1;
    }
    state_.Changed = true;
}

CanvasReaction ScriptCanvasModel::MouseDown(int32_t button, int32_t shift, float x, float y) {
    CanvasReaction reaction;
    // The hover must be settled at the press point before the press is recorded, since the
    // branches below and the whole drag depend on it.
    MoveAndNotify(0, 0, x, y, reaction);
    state_.PressButton = button;
    state_.PressX = x;
    state_.PressY = y;
    if (state_.HoverNode < 0 || Shown() == nullptr) {
        state_.RubberBand = true;
        // The button now matches PressButton, so this runs the band at zero size: nodes whose box
        // does not hold the point are deselected before the release pops up the menu.
        if (button == RightButton) MoveAndNotify(button, shift, x, y, reaction);
    } else if (state_.HoverInput < 0 && state_.HoverOutput < 0) {
        PressNodeBody(shift);
    } else if (button != RightButton) {
        SelectNode(state_.HoverNode, true);
        // With no target yet, a release without any move leaves the links as they are.
        state_.LinkTargetNode = state_.LinkTargetSlot = -1;
    } else {
        RemoveLinksAtConnector();
    }
    return reaction;
}

CanvasReaction ScriptCanvasModel::MouseUp(int32_t button, int32_t shift, float, float) {
    CanvasReaction reaction;
    NodeCluster* shown = Shown();
    if (button != 0 && button == state_.PressButton && state_.HoverNode >= 0 && shown != nullptr &&
        size_t(state_.HoverNode) < shown->Nodes.size()) {
        auto& nodes = shown->Nodes;
        // As size_t, -1 becomes the largest value and fails the test just like an index past the
        // end.
        const int32_t target = size_t(state_.LinkTargetNode) < nodes.size() ? state_.LinkTargetNode : -1;
        if (state_.HoverInput >= 0 && target >= 0) {
            auto& outputs = nodes[size_t(target)].Outputs;
            if (state_.LinkTargetSlot >= 0 && size_t(state_.LinkTargetSlot) < outputs.size()) {
                // Linking exit 1 of node 5 to node 2 ends the same from either side: here target
                // is 5, the slot 1 and HoverNode 2; in the next branch HoverNode is 5, HoverOutput
                // 1 and target 2.
                outputs[size_t(state_.LinkTargetSlot)] = state_.HoverNode;
                AddHistory();
            }
            state_.LinkTargetNode = state_.LinkTargetSlot = -1;
        } else if (state_.HoverOutput >= 0 && target >= 0) {
            auto& outputs = nodes[size_t(state_.HoverNode)].Outputs;
            if (size_t(state_.HoverOutput) < outputs.size()) {
                outputs[size_t(state_.HoverOutput)] = target;
                AddHistory();
            }
            state_.LinkTargetNode = state_.LinkTargetSlot = -1;
            // A link dropped on nothing does nothing; only a body press selects or ends a drag.
        } else if (state_.HoverInput < 0 && state_.HoverOutput < 0 && button == LeftButton && shift == 0) {
            // A click still pending means that no drag took place, so this node is picked out of
            // the group. A drag is recorded here once, however many moves it took.
            if (state_.ClickPending) SelectNode(state_.HoverNode, true);
            else AddHistory();
        }
        reaction.repaint = true;
    }
    if (state_.RubberBand) {
        state_.RubberBand = false;
        reaction.repaint = true;
    }
    reaction.popUpEditMenu = button == RightButton && state_.PressButton == RightButton;
    state_.PressButton = 0;
    return reaction;
}

CanvasReaction ScriptCanvasModel::MouseWheel(int32_t rotation, float pointerX, float pointerY) {
    // A notch of 120 changes the zoom by 6 percent of its present value: 1.0 becomes 1.06.
    state_.Zoom = ClampedZoom(double(state_.Zoom) + double(state_.Zoom) * rotation * 0.0005);
    // The view slides toward the pointer by a tenth of its pixel distance from the centre,
    // whichever way the wheel turns: at width 800 and pointer 600, ViewX grows by 20.
    state_.ViewX = ClampedRoundedLong(state_.ViewX + (pointerX - width_ / 2.0) * 0.1);
    state_.ViewY = ClampedRoundedLong(state_.ViewY + (pointerY - height_ / 2.0) * 0.1);
    CanvasReaction reaction;
    reaction.repaint = true;
    return reaction;
}

CanvasReaction ScriptCanvasModel::DoubleClick() {
    CanvasReaction reaction;
    const NodeCluster* shown = Shown();
    if (shown != nullptr && state_.HoverNode >= 0 && size_t(state_.HoverNode) < shown->Nodes.size())
        reaction.editNode = CanvasEditRequest{state_.HoverNode, true, false};
    else
        reaction.dblClick = true;
    return reaction;
}

CanvasReaction ScriptCanvasModel::EditEditTick() {
    CanvasReaction reaction;
    const NodeCluster* shown = Shown();
    if (shown == nullptr) return reaction;
    const auto found = std::find_if(shown->Nodes.begin(), shown->Nodes.end(),
                                    [](const ScriptNode& node) { return node.Selected; });
    if (found == shown->Nodes.end()) return reaction;
    reaction.editNode = CanvasEditRequest{static_cast<int32_t>(found - shown->Nodes.begin()), false, true};
    reaction.repaint = true;
    return reaction;
}

void ScriptCanvasModel::SelectNode(int32_t node, bool exclusive) {
    NodeCluster* shown = Shown();
    if (shown == nullptr) return;
    auto& nodes = shown->Nodes;
    if (exclusive) {
        // An index matching no node, such as the -1 LoadGraph may pass, clears the whole
        // selection.
        for (size_t i = 0; i < nodes.size(); ++i) nodes[i].Selected = static_cast<int32_t>(i) == node;
    } else if (node >= 0 && size_t(node) < nodes.size()) {
        nodes[size_t(node)].Selected = true;
    }
}

void ScriptCanvasModel::TransformPoint(int32_t& x, int32_t& y) const {
    const WorldPoint w = ToWorld(float(x), float(y));
    x = ClampedRoundedLong(w.x);
    y = ClampedRoundedLong(w.y);
}

void ScriptCanvasModel::ZoomContents() {
    // The extremes start crossed, so an empty cluster leaves each minimum above its maximum. 64
    // bits keep the sums and differences below from overflowing.
    int64_t minX = 2147483135, minY = 2147483135, maxX = -2147483647, maxY = -2147483647;
    if (const NodeCluster* shown = Shown()) {
        for (const ScriptNode& node : shown->Nodes) {
            const int64_t x = ClampedRoundedLong(node.X), y = ClampedRoundedLong(node.Y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // An empty cluster or centres that all coincide give no extent to fit. A plain row or column
    // still goes on, as one direction has an extent.
    if (minX >= maxX && minY >= maxY) {
        state_.ViewX = state_.ViewY = 0;
        state_.Zoom = 1.0f;
        return;
    }
    state_.ViewX = static_cast<int32_t>((minX + maxX) / 2);
    state_.ViewY = static_cast<int32_t>((minY + maxY) / 2);
    // The added units leave room for the boxes around the centres: width 808 and centres 1568
    // apart give 800 / 1600 = 0.5.
    const double zx = (width_ - 8) / double(std::llabs(maxX - minX) + 32);
    const double zy = (height_ - 32) / double(std::llabs(maxY - minY) + 128);
    // The tighter direction decides, and the cap of 1 keeps a small graph from being enlarged. A
    // view size still at 0 gives a negative value, which ClampedZoom turns into the minimum.
    const double zoom = zy > zx ? zx : zy;
    state_.Zoom = ClampedZoom(std::min(zoom, 1.0));
}

bool ScriptCanvasModel::LoadGraph(QString& fault) {
    // Checked before anything is touched, so a refused graph leaves state, selection and history
    // alone.
    fault = ClusterTreeFault(script_);
    if (!fault.isEmpty()) return false;
    state_.PaintEnabled = true;
    ZoomContents();
    int32_t open = -1;
    if (const NodeCluster* shown = Shown()) {
        for (size_t i = 0; i < shown->Nodes.size(); ++i) {
            const auto& outputs = shown->Nodes[i].Outputs;
            // Later nodes overwrite earlier ones, so the last node with an unlinked exit gets
            // selected.
            if (std::find(outputs.begin(), outputs.end(), -1) != outputs.end()) open = static_cast<int32_t>(i);
        }
    }
    SelectNode(open, true);
    ZoomContents();
    history_ = ScriptCanvasHistory{};
    AddHistory();
    // Must come after AddHistory, which sets Changed.
    state_.Changed = false;
    return true;
}

// The tk:: prefix is needed because the member of the same name hides the free function inside the
// class.
void ScriptCanvasModel::AddHistory() { tk::AddHistory(history_, script_, state_); }
bool ScriptCanvasModel::Undo() { return tk::Undo(history_, script_); }
bool ScriptCanvasModel::Redo() { return tk::Redo(history_, script_); }
void ScriptCanvasModel::Copy() { CopySelection(script_, state_); }

void ScriptCanvasModel::Paste() {
    const WorldPoint target = ToWorld(state_.MouseX, state_.MouseY);
    PasteClipboard(script_, state_, target.x, target.y);
    // PasteClipboard records nothing, so the whole paste becomes one position here.
    AddHistory();
}

void ScriptCanvasModel::Delete() {
    DeleteSelection(script_, state_);
    AddHistory();
}

// Unlike Delete, this adds no history position; a caller that wants one calls AddHistory.
void ScriptCanvasModel::DeleteNode(int32_t node) { tk::DeleteNode(script_, state_, node); }

EditMenuState ScriptCanvasModel::MenuState() const { return CanvasEditMenu(script_, state_, history_); }

}  // namespace tk
