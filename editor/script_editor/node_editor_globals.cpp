/*
 * Holds the node being edited and the variable editors as globals; Reset replaces both with
 * default-constructed values.
 */
#include "editor/script_editor/node_editor_model.h"

namespace tk {

ScriptNode CurrentNode;
NodeVariableEditors InstalledVariableEditors;

void NodeEditorGlobals::Reset() {
    CurrentNode = ScriptNode{};
    InstalledVariableEditors = NodeVariableEditors{};
}

}  // namespace tk
