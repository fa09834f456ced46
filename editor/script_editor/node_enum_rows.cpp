// The enumerated rows of the node editor: lists of the project's values, the tree of maps.

#include "editor/script_editor/node_editor_model.h"

namespace tk {

void NodeEditorModel::BuildEnumRow() {}
void NodeEditorModel::RefreshEnumFromWidget(int32_t) {}
void NodeEditorModel::EnumBecameReference(int32_t) {}

}  // namespace tk
