#include "editor/script_editor/windows/node_editing.h"

#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/node_editor_model.h"
#include "editor/script_editor/script_window.h"
#include "editor/project/default_records.h"
#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/script_editor/windows/frm_variables.h"
#include "editor/shell/icon_lists.h"
#include "engine/language/script_records.h"
#include "engine/model/resources.h"

namespace tk {

namespace {

bool EditTriggerArguments(const QString& command, std::vector<QString>& arguments, int32_t kind, QWidget* owner) {
    CurrentNode = ScriptNode{};
    CurrentNode.Path = command;
    CurrentNode.Arguments = arguments;
    if (!ShowNodeEditor(NodeEditorOpening::TriggerArguments, owner, kind)) return false;
    arguments = CurrentNode.Arguments;
    return true;
}

}  // namespace

bool EditCanvasNode(EventScript& script, int32_t cluster, int32_t node, QWidget* owner, int32_t editorKind,
                    int32_t eventIndex) {
    if (cluster < 0 || size_t(cluster) >= script.NodeClusters.size()) return false;
    std::vector<ScriptNode>& nodes = script.NodeClusters[size_t(cluster)].Nodes;
    if (node < 0 || size_t(node) >= nodes.size()) return false;
    CurrentNode = nodes[size_t(node)];
    if (!ShowNodeEditor(NodeEditorOpening::Node, owner, editorKind, eventIndex)) return false;
    ScriptNode edited = CurrentNode;
    const clsObjectModelNode* command = ObjectModel ? ObjectModel->Item(QStringLiteral("SYSTEM.") + edited.Path) : nullptr;
    SetSuccessorCount(edited, EditedSuccessorCount(edited, command, CustomEvents));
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
