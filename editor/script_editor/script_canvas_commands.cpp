/*
 * Carries out the edit commands of a script canvas on plain data: undo and redo by whole-script
 * snapshots, copying, pasting and deleting nodes with their nested bodies, and the rules for which
 * command a key or menu may start. Nodes link to each other, and to the clusters that are their
 * bodies, by index, so adding or removing either means renumbering. Copying fills a global
 * clipboard with the chosen nodes in cluster 0 and their bodies behind it, and pasting relies on
 * that layout. The edits record no history themselves; AddHistory is a separate call, made with
 * the script as it stands after the edit.
 */
#include "editor/script_editor/script_canvas_commands.h"

#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "engine/base/globals_group.h"

#include <algorithm>
#include <limits>

namespace tk {

// One list serves both to define the clipboard globals and to reset them, so a global added here
// takes part in both.
#define TK_SCRIPT_CLIPBOARD(X) X(ScriptClipboard) X(ScriptClipboardFilled, false)
TK_SCRIPT_CLIPBOARD(TK_DEFINE_GLOBAL)
void ScriptClipboardGlobals::Reset() { TK_SCRIPT_CLIPBOARD(TK_RESET_GLOBAL) }

namespace {

// The letter codes are those of the capitals, so X is 88 whether or not Shift is held.
constexpr int32_t KeyX = 88, KeyC = 67, KeyV = 86, KeyDelete = 46, KeyZ = 90, KeyY = 89;
constexpr int32_t CtrlOnly = 2;

// An index of -1, which stands for no link or no body, is never held, so callers need no separate
// test for it.
bool Holds(const std::vector<ScriptNode>& nodes, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < nodes.size();
}

bool Holds(const std::vector<NodeCluster>& clusters, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < clusters.size();
}

// History positions keep counting up and only the slot wraps: with a size of 50, position 52 lies
// in slot 2. A snapshot is found again only under the size it was written with.
size_t Slot(int32_t position) { return static_cast<size_t>(position % CanvasHistorySize()); }

}  // namespace

// At least one, so that Slot never divides by zero. With a single slot only the current script is
// held and undo has nowhere to go.
int32_t CanvasHistorySize() { return std::max(UndoRedoCount, 1); }

// Stores the script as the newest snapshot and makes it the current one. Call it after an edit:
// undo loads the snapshot before Position, so the one at Position has to match the script on
// screen.
void AddHistory(ScriptCanvasHistory& history, const EventScript& script, ScriptCanvasState& state) {
    const int32_t size = CanvasHistorySize();
    history.Position += 1;
    // A new edit after an undo ends the redo range here, as Redo does not go past Last.
    history.Last = history.Position;
    if (history.Last >= size) history.First = history.Last - size + 1;
    const size_t held = static_cast<size_t>(std::min(history.Last + 1, size));
    if (history.Ring.size() < held) history.Ring.resize(held);
    history.Ring[Slot(history.Position)] = script;
    state.Changed = true;
}

namespace {

// Moves Position and copies that snapshot into the script. A step out of range, or into a slot not
// yet filled, returns false and changes neither.
bool StepHistory(ScriptCanvasHistory& history, EventScript& script, int32_t step) {
    const int32_t target = history.Position + step;
    if (target < history.First || target > history.Last || Slot(target) >= history.Ring.size()) return false;
    history.Position = target;
    script = history.Ring[Slot(target)];
    return true;
}

}  // namespace

// Neither call touches the canvas state. If the restored script lacks the cluster being shown,
// ShownCluster returns null until another is chosen.
bool Undo(ScriptCanvasHistory& history, EventScript& script) { return StepHistory(history, script, -1); }
bool Redo(ScriptCanvasHistory& history, EventScript& script) { return StepHistory(history, script, +1); }

// The pointer leads into NodeClusters, so it is good only until a cluster is added or removed;
// fetch it again after that.
NodeCluster* ShownCluster(EventScript& script, const ScriptCanvasState& state) {
    if (!Holds(script.NodeClusters, state.ClusterIndex)) return nullptr;
    return &script.NodeClusters[static_cast<size_t>(state.ClusterIndex)];
}

// Returns the first breach of the cluster tree's rules as a sentence, or an empty string when
// there is none. Since a body must have a higher index than its holder, cluster 0 can never be a
// body. Clusters that no node names are not reported.
QString ClusterTreeFault(const EventScript& script) {
    const auto& clusters = script.NodeClusters;
    std::vector<bool> owned(clusters.size(), false);
    for (size_t c = 0; c < clusters.size(); ++c) {
        const auto& nodes = clusters[c].Nodes;
        for (size_t k = 0; k < nodes.size(); ++k) {
            const int32_t sub = nodes[k].SubCluster;
            if (sub < 0) continue;
            const QString node = QStringLiteral("Node %1 of cluster %2").arg(k).arg(c);
            if (!Holds(clusters, sub))
                return node + QStringLiteral(" names cluster %1, which the script does not hold.").arg(sub);
            // Bodies always lie after their holder, so that no cluster can hold itself.
            if (static_cast<size_t>(sub) <= c)
                return node + QStringLiteral(" names cluster %1, which does not lie below it.").arg(sub);
            if (owned[static_cast<size_t>(sub)])
                return node + QStringLiteral(" names cluster %1, the body of another node.").arg(sub);
            owned[static_cast<size_t>(sub)] = true;
        }
    }
    return {};
}

// Appends a cluster and all bodies below it to the clipboard and returns its index there, or -1 if
// the script does not hold it. With one cluster already on the clipboard, copying cluster 4 whose
// node holds cluster 7 puts them at 1 and 2, and returns 1. An explicit stack replaces recursion,
// so deep nesting cannot exhaust the call stack.
int32_t CopyClusterToClipboard(const EventScript& script, int32_t cluster) {
    auto& copies = ScriptClipboard.NodeClusters;
    // Marks only the clusters between the start and the current one. A loop is thus cut, while a
    // body named by two nodes is copied once for each.
    std::vector<bool> onPath(script.NodeClusters.size(), false);
    // One open cluster: its index among the copies, its index in the script and the next node to
    // look at. Indices are used because growing the vector would invalidate references.
    struct Level {
        size_t copy;
        int32_t source;
        size_t next;
    };
    std::vector<Level> path;
    const auto open = [&](int32_t source) {
        copies.push_back(script.NodeClusters[static_cast<size_t>(source)]);
        onPath[static_cast<size_t>(source)] = true;
        path.push_back({copies.size() - 1, source, 0});
        return static_cast<int32_t>(copies.size() - 1);
    };
    if (!Holds(script.NodeClusters, cluster)) return -1;
    const int32_t first = open(cluster);
    while (!path.empty()) {
        const size_t copy = path.back().copy;
        // The counter advances before any descent, so the walk resumes at the following node when
        // the body is done.
        const size_t k = path.back().next++;
        if (k >= copies[copy].Nodes.size()) {
            onPath[static_cast<size_t>(path.back().source)] = false;
            path.pop_back();
            continue;
        }
        const int32_t sub = copies[copy].Nodes[k].SubCluster;
        if (sub < 0) continue;
        // A body the script does not hold, or one holding itself, is not followed.
        if (!Holds(script.NodeClusters, sub) || onPath[static_cast<size_t>(sub)]) {
            copies[copy].Nodes[k].SubCluster = -1;
            continue;
        }
        // The new index is taken first and the node looked up afterwards, since open may move the
        // copies in memory.
        const int32_t index = open(sub);
        copies[copy].Nodes[k].SubCluster = index;
    }
    return first;
}

// Replaces the clipboard with the selected nodes of the shown cluster. WorkIndex of the script's
// own nodes serves as scratch space for the new numbers, which is why the script is not const.
void CopySelection(EventScript& script, const ScriptCanvasState& state) {
    NodeCluster* shown = ShownCluster(script, state);
    if (shown == nullptr) return;
    ScriptClipboard = DefaultScript;
    ScriptClipboard.NodeClusters.assign(1, NodeCluster{});
    auto& nodes = shown->Nodes;
    int32_t skipped = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Node 0 is never copied. With nodes 1 and 3 selected, they get numbers 0 and 1, and the
        // rest get -1.
        if (i != 0 && nodes[i].Selected) {
            nodes[i].WorkIndex = static_cast<int32_t>(i) - skipped;
        } else {
            nodes[i].WorkIndex = -1;
            ++skipped;
        }
    }
    // Nodes are gathered apart from the clipboard because copying a body adds clusters to it,
    // which may move cluster 0 while it is being filled.
    std::vector<ScriptNode> copied;
    for (const ScriptNode& node : nodes) {
        if (node.WorkIndex < 0) continue;
        ScriptNode copy = node;
        // Links between copied nodes take the new numbers; a link to a node left behind becomes
        // -1.
        for (int32_t& link : copy.Outputs)
            if (link >= 0) link = Holds(nodes, link) ? nodes[static_cast<size_t>(link)].WorkIndex : -1;
        if (copy.SubCluster >= 0) copy.SubCluster = CopyClusterToClipboard(script, copy.SubCluster);
        copied.push_back(std::move(copy));
    }
    ScriptClipboard.NodeClusters[0].Nodes = std::move(copied);
    ScriptClipboardFilled = true;
}

void PasteClipboard(EventScript& script, const ScriptCanvasState& state, float targetX, float targetY) {
    NodeCluster* shown = ShownCluster(script, state);
    if (shown == nullptr || ScriptClipboard.NodeClusters.empty()) return;
    // Clipboard cluster 0 is merged into the shown cluster, so cluster 1 is the first one
    // appended. In a script of 5 clusters the base is 4, and clipboard cluster 1 becomes 5.
    const int32_t base = static_cast<int32_t>(script.NodeClusters.size()) - 1;
    auto& nodes = shown->Nodes;
    for (ScriptNode& node : nodes) node.Selected = false;
    const auto first = static_cast<int32_t>(nodes.size());
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    for (const ScriptNode& source : ScriptClipboard.NodeClusters[0].Nodes) {
        // Works on a copy, so the clipboard keeps its own numbering and can be pasted again.
        ScriptNode copy = source;
        minX = std::min(minX, copy.X);
        minY = std::min(minY, copy.Y);
        if (copy.SubCluster >= 0) copy.SubCluster += base;
        for (int32_t& link : copy.Outputs)
            if (link >= 0) link += first;
        nodes.push_back(std::move(copy));
    }
    // Shifts the group so that its smallest X and Y land on the target: nodes at X 100 and 140
    // pasted at 250 end at 250 and 290. The pasted nodes become the new selection.
    for (size_t i = static_cast<size_t>(first); i < nodes.size(); ++i) {
        nodes[i].X += targetX - minX;
        nodes[i].Y += targetY - minY;
        nodes[i].Selected = true;
    }
    // The bodies are appended last, because growing NodeClusters may invalidate the shown cluster
    // and its node list used above.
    for (size_t k = 1; k < ScriptClipboard.NodeClusters.size(); ++k) {
        NodeCluster cluster = ScriptClipboard.NodeClusters[k];
        for (ScriptNode& node : cluster.Nodes)
            if (node.SubCluster >= 0) node.SubCluster += base;
        script.NodeClusters.push_back(std::move(cluster));
    }
}

void DeleteCluster(EventScript& script, int32_t cluster) {
    auto& clusters = script.NodeClusters;
    if (!Holds(clusters, cluster)) return;
    // The cluster and everything below it, found without recursion.
    std::vector<bool> removed(clusters.size(), false);
    // Clusters are marked when queued, so each is visited once and the search ends even if bodies
    // name each other in a loop.
    std::vector<int32_t> pending{cluster};
    removed[static_cast<size_t>(cluster)] = true;
    while (!pending.empty()) {
        const int32_t c = pending.back();
        pending.pop_back();
        for (const ScriptNode& node : clusters[static_cast<size_t>(c)].Nodes) {
            if (!Holds(clusters, node.SubCluster) || removed[static_cast<size_t>(node.SubCluster)]) continue;
            removed[static_cast<size_t>(node.SubCluster)] = true;
            pending.push_back(node.SubCluster);
        }
    }
    // Maps old indices to new ones. Removing 1 and 3 of five clusters gives 0, -1, 1, -1, 2; the
    // order is kept, so bodies still lie after their holders.
    std::vector<int32_t> moved(clusters.size(), -1);
    int32_t kept = 0;
    for (size_t c = 0; c < clusters.size(); ++c)
        if (!removed[c]) moved[c] = kept++;
    std::vector<NodeCluster> remaining;
    remaining.reserve(static_cast<size_t>(kept));
    for (size_t c = 0; c < clusters.size(); ++c)
        if (!removed[c]) remaining.push_back(std::move(clusters[c]));
    // The old vector's elements have been moved out, but its size still tells which old indices
    // were valid. It may be replaced only after this loop.
    for (NodeCluster& rest : remaining)
        for (ScriptNode& node : rest.Nodes)
            if (Holds(clusters, node.SubCluster)) node.SubCluster = moved[static_cast<size_t>(node.SubCluster)];
    clusters = std::move(remaining);
}

void DeleteNode(EventScript& script, const ScriptCanvasState& state, int32_t node) {
    NodeCluster* shown = ShownCluster(script, state);
    if (shown == nullptr || !Holds(shown->Nodes, node)) return;
    // The body goes first, while the node still names it.
    const int32_t sub = shown->Nodes[static_cast<size_t>(node)].SubCluster;
    if (sub >= 0) {
        DeleteCluster(script, sub);
        // DeleteCluster has replaced the vector, so the earlier pointer is no longer valid.
        shown = ShownCluster(script, state);
        if (shown == nullptr) return;
    }
    auto& nodes = shown->Nodes;
    nodes.erase(nodes.begin() + node);
    // Closes the gap in the numbering: after node 3 is deleted, a link to 3 becomes -1, one to 5
    // becomes 4 and one to 2 stays.
    for (ScriptNode& rest : nodes) {
        for (int32_t& link : rest.Outputs) {
            if (link == node) link = -1;
            else if (link > node) link -= 1;
        }
    }
}

void DeleteSelection(EventScript& script, ScriptCanvasState& state) {
    NodeCluster* shown = ShownCluster(script, state);
    if (shown == nullptr) return;
    {
        auto& nodes = shown->Nodes;
        // Nodes that lead into the selection are marked before anything is deleted, since deletion
        // cuts the very links that show it.
        for (ScriptNode& node : nodes) node.Marked = false;
        for (ScriptNode& node : nodes) {
            if (node.Selected) continue;
            for (int32_t link : node.Outputs)
                if (Holds(nodes, link) && nodes[static_cast<size_t>(link)].Selected) node.Marked = true;
        }
    }
    // Runs from the end down so that a deletion does not shift the nodes still to be checked, and
    // stops at 1 so that node 0 stays.
    for (auto i = static_cast<int32_t>(shown->Nodes.size()) - 1; i >= 1; --i) {
        shown = ShownCluster(script, state);
        if (shown == nullptr) return;
        if (!Holds(shown->Nodes, i) || !shown->Nodes[static_cast<size_t>(i)].Selected) continue;
        DeleteNode(script, state, i);
        state.Changed = true;
    }
    // The marked nodes become the selection, leaving the user at the point where the deleted part
    // was attached.
    shown = ShownCluster(script, state);
    if (shown == nullptr) return;
    for (ScriptNode& node : shown->Nodes)
        if (node.Marked) node.Selected = true;
}

EditMenuState CanvasEditMenu(EventScript& script, const ScriptCanvasState& state, const ScriptCanvasHistory& history) {
    EditMenuState menu;
    int32_t selected = 0;
    // Without a shown cluster the count stays 0, which turns off cut, copy, delete and edit but
    // not paste, undo or redo.
    if (const NodeCluster* shown = ShownCluster(script, state))
        selected = static_cast<int32_t>(std::count_if(shown->Nodes.begin(), shown->Nodes.end(),
                                                      [](const ScriptNode& node) { return node.Selected; }));
    menu.cut = menu.copy = menu.remove = selected >= 1;
    menu.edit = selected == 1;
    menu.paste = ScriptClipboardFilled;
    // Undo and redo follow the same limits that StepHistory checks.
    menu.undo = history.Position > history.First;
    menu.redo = history.Position < history.Last;
    return menu;
}

CanvasKeyCommand KeyCommand(int32_t keyCode, int32_t shift) {
    // Delete works with any modifier; the other keys need Ctrl alone, so Ctrl+Shift+Z gives no
    // command.
    if (keyCode == KeyDelete) return CanvasKeyCommand::Delete;
    if (shift != CtrlOnly) return CanvasKeyCommand::None;
    switch (keyCode) {
        case KeyX: return CanvasKeyCommand::Cut;
        case KeyC: return CanvasKeyCommand::Copy;
        case KeyV: return CanvasKeyCommand::Paste;
        case KeyZ: return CanvasKeyCommand::Undo;
        case KeyY: return CanvasKeyCommand::Redo;
        default: return CanvasKeyCommand::None;
    }
}

// Ties each key command to the menu flag of the same action, so a shortcut can be held to the
// state the menu shows.
bool CommandEnabled(const EditMenuState& menu, CanvasKeyCommand command) {
    switch (command) {
        case CanvasKeyCommand::Cut: return menu.cut;
        case CanvasKeyCommand::Copy: return menu.copy;
        case CanvasKeyCommand::Paste: return menu.paste;
        case CanvasKeyCommand::Delete: return menu.remove;
        case CanvasKeyCommand::Undo: return menu.undo;
        case CanvasKeyCommand::Redo: return menu.redo;
        case CanvasKeyCommand::None: return false;
    }
    return false;
}

}  // namespace tk
