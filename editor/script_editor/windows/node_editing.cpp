#include "editor/script_editor/windows/node_editing.h"

#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/script/node_types.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/node_editor_model.h"
#include "editor/project/default_records.h"
#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/script_editor/windows/frm_variables.h"
#include "editor/shell/icon_lists.h"
#include "engine/base/conversions.h"
#include "engine/language/script_records.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

// The exits a custom event's node has after the edit: the number in its
// "GATES:" argument, at least 1; a "_GateRandom" node's from its argument
// 0; -1 when its exits are fixed.
constexpr int32_t CustomEventMostExits = 25;

int32_t GateExits(const ScriptNode& node) {
    if (node.Path == QLatin1String("_GateRandom"))
        return GateRandomExitCount(node.Arguments.empty() ? QString() : node.Arguments[0]);
    const clsObjectModelNode* entry = ObjectModel ? ObjectModel->Item(node.Path) : nullptr;
    if (entry == nullptr || entry->Custom < 0) return -1;
    const QStringList words = entry->Arguments.split(QLatin1Char(' '));
    for (qsizetype k = 0; 2 * k + 1 < words.size(); ++k) {
        if (!words[2 * k + 1].startsWith(QLatin1String("GATES:"))) continue;
        const QString text = size_t(k) < node.Arguments.size() ? node.Arguments[size_t(k)] : QString();
        // At least one exit, and no more than a gate row offers.
        const double value = IsStrictNumber(Variant(text)) ? std::nearbyint(ToNumber(Variant(text))) : 1;
        return static_cast<int32_t>(std::clamp(value, 1.0, double(CustomEventMostExits)));
    }
    return -1;
}

bool EditTriggerArguments(const QString& command, std::vector<QString>& arguments, int32_t kind, QWidget* owner) {
    CurrentNode = ScriptNode{};
    CurrentNode.Path = command;
    CurrentNode.Arguments = arguments;
    if (!ShowNodeEditor(NodeEditorOpening::TriggerArguments, owner, kind)) return false;
    arguments = CurrentNode.Arguments;
    return true;
}

}  // namespace

bool EditCanvasNode(EventScript& script, int32_t cluster, int32_t node, QWidget* owner, int32_t editorKind) {
    if (cluster < 0 || size_t(cluster) >= script.NodeClusters.size()) return false;
    std::vector<ScriptNode>& nodes = script.NodeClusters[size_t(cluster)].Nodes;
    if (node < 0 || size_t(node) >= nodes.size()) return false;
    CurrentNode = nodes[size_t(node)];
    if (!ShowNodeEditor(NodeEditorOpening::Node, owner, editorKind)) return false;
    ScriptNode edited = CurrentNode;
    // New exits lead nowhere.
    if (const int32_t exits = GateExits(edited); exits >= 1) edited.Outputs.resize(size_t(exits), -1);
    nodes[size_t(node)] = edited;
    return true;
}

void InstallNodeEditor(const IconLists* icons, EditorMedia* media) {
    UseNodeImages(icons ? &icons->imagesNodes : nullptr);
    UseMemberImages(icons ? &icons->imagesMembers : nullptr);
    UseNodeEditorMedia(media);
    InstalledTriggerEditors.editArguments = EditTriggerArguments;
    // Over the node dialog, which is the active modal window then.
    InstalledVariableEditors.editLocal = [] { return EditLocalVariables(CurrentScript, nullptr); };
    InstalledVariableEditors.editGlobal = [](int32_t kind) { return EditGlobalVariables(kind, nullptr); };
}

}  // namespace tk
