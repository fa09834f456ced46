/*
 * Stores the edited script from either view and switches it between the graph and the text view.
 * Both ways out of a graph go through CompileShownCluster, which turns a compiler failure into a
 * refusal and shows its box. A save from the graph first asks about doubtful nodes, then compiles,
 * and assigns the script's text and flags last, so a cancelled warning or a refusal leaves the
 * stored text as it was.
 */
#include "editor/script_editor/script_saving.h"

#include "editor/map/map_panel_state.h"
#include "editor/project/default_records.h"
#include "editor/script/node_graph_compiler.h"
#include "engine/base/error.h"
#include "engine/hooks/host_port.h"

#include <cmath>

namespace tk {

namespace {

const QString compileErrorTitle = QStringLiteral("Compile Error");

bool Overlap(const ScriptNode& a, const ScriptNode& b) {
    // The two axes add up: nodes at (100, 100) and (106, 104) overlap with 6 + 4 = 10, while (106,
    // 105) gives 11 and does not.
    return std::fabs(a.X - b.X) + std::fabs(a.Y - b.Y) <= NodeOverlapDistance;
}

bool LeadsTo(const ScriptNode& node, int32_t target) {
    for (const int32_t next : node.Outputs)
        if (next == target) return true;
    return false;
}

// Cluster 0 has no loop around it, so its exit label is never written: a
// compiled exit node there would jump nowhere.
std::optional<ScriptRefusal> LoopExitOutsideLoop(const EventScript& script, int32_t cluster) {
    if (cluster != 0) return std::nullopt;
    // Indexing cluster 0 relies on the caller having compiled it first, because the compiler
    // refuses a cluster the script does not hold.
    const std::vector<ScriptNode>& nodes = script.NodeClusters[0].Nodes;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].Path != u"_ExitLoop" || nodes[i].WorkIndex < 0) continue;
        return ScriptRefusal{compileErrorTitle,
                             QStringLiteral("Could not compile node %1 (_ExitLoop) of cluster 0: it leaves a loop, "
                                            "and no loop surrounds it.")
                                 .arg(i)};
    }
    return std::nullopt;
}

}  // namespace

QString GraphicalSwitchWarning() {
    return QStringLiteral(
        "This will turn your script back into a graphical script.  HOWEVER: You will lose the entire script, as "
        "this does not convert your text scripting back into graphical scripting.\r\n\r\nYou will LOSE the script!");
}

bool CheckClusterForSave(const NodeCluster& cluster, const ScriptSaveHost& host) {
    const std::vector<ScriptNode>& nodes = cluster.Nodes;
    const auto count = static_cast<int32_t>(nodes.size());
    bool overlapAccepted = false;
    bool unconnectedAccepted = false;
    for (int32_t i = 0; i < count; ++i) {
        // Node 0 needs no link into it. For the others one direct link from another node is
        // enough; whether that node can itself be reached is not asked, so two nodes that lead to
        // each other both pass.
        bool connected = i == 0;
        for (int32_t j = 0; j < count; ++j) {
            if (j == i) continue;
            if (!overlapAccepted && Overlap(nodes[static_cast<size_t>(i)], nodes[static_cast<size_t>(j)])) {
                // The selection comes before the question, so the canvas already marks the node
                // while confirm runs. An accepted overlap does not end the loop, as the links into
                // node i are still being looked for.
                host.selectNode(j);
                if (!host.confirm(QString::fromUtf8(OverlapWarning))) return false;
                overlapAccepted = true;
            }
            if (!connected && LeadsTo(nodes[static_cast<size_t>(j)], i)) connected = true;
        }
        if (!unconnectedAccepted && !connected) {
            host.selectNode(i);
            if (!host.confirm(QString::fromUtf8(UnconnectedWarning))) return false;
            unconnectedAccepted = true;
        }
    }
    return true;
}

ClusterCompile CompileShownCluster(EventScript& script, int32_t cluster, const ScriptCompileContext& context) {
    ClusterCompile result;
    try {
        NodeGraphCompiler compiler(script, context.model, context.customEvents);
        result.text = compiler.CompileCluster(cluster);
        result.refusal = LoopExitOutsideLoop(script, cluster);
    } catch (const Error& failure) {
        result.refusal = ScriptRefusal{compileErrorTitle, failure.text};
    }
    if (result.refusal) {
        // The loop check can refuse after the text was filled in, so it is cleared here: a result
        // carries a text or a refusal, not both.
        result.text.clear();
        Host().ShowMessage(result.refusal->text, result.refusal->title, MessageIcon::Error);
    }
    return result;
}

ScriptSaveResult SaveEditedScript(EventScript& script, int32_t cluster, ScriptView view, const QString& typedText,
                                  const ScriptCompileContext& context, const ScriptSaveHost& host) {
    ScriptSaveResult result;
    QString text;
    if (view == ScriptView::Text) {
        // typedText is not trimmed first, so a line end already there stays and another follows
        // it.
        text = typedText + QStringLiteral("\r\n");
    } else {
        // The compiler refuses a cluster the script does not hold.
        if (cluster >= 0 && static_cast<size_t>(cluster) < script.NodeClusters.size() &&
            !CheckClusterForSave(script.NodeClusters[static_cast<size_t>(cluster)], host)) return result;
        // A cluster index out of range skips the node checks and is stopped here by the compiler's
        // refusal.
        ClusterCompile compiled = CompileShownCluster(script, cluster, context);
        if (compiled.refusal) {
            result.refusal = std::move(compiled.refusal);
            return result;
        }
        text = std::move(compiled.text);
    }
    script.Text = std::move(text);
    script.NeedsCompile = true;
    DialogAccepted = true;
    result.saved = true;
    return result;
}

bool ModeSwitchOffered(int32_t cluster) { return cluster == 0; }

ModeSwitchResult SwitchScriptView(EventScript& script, int32_t cluster, ScriptView shown, ScriptView chosen,
                                  bool updating, const ScriptCompileContext& context,
                                  const std::function<bool(const QString& text)>& confirm) {
    ModeSwitchResult result;
    if (updating || chosen == shown || !ModeSwitchOffered(cluster)) return result;
    const QString question =
        chosen == ScriptView::Graph ? GraphicalSwitchWarning() : QString::fromUtf8(TextualSwitchWarning);
    if (!confirm(question)) return result;
    if (chosen == ScriptView::Graph) {
        script = DefaultScript;
        result.switched = true;
        return result;
    }
    // The question has been answered by now, so an accepted switch can still end in the refusal
    // box.
    ClusterCompile compiled = CompileShownCluster(script, cluster, context);
    if (compiled.refusal) {
        result.refusal = std::move(compiled.refusal);
        return result;
    }
    // Only cluster 0 passes ModeSwitchOffered and it has just compiled, so the index is valid.
    // script.Text stays untouched; SaveEditedScript is what stores a text.
    script.NodeClusters[static_cast<size_t>(cluster)].ShownAsText = true;
    result.text = std::move(compiled.text);
    result.switched = true;
    return result;
}

}  // namespace tk
