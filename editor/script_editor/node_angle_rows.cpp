// The direction, rotation and yes/no rows of the node editor.

#include "editor/script_editor/node_editor_model.h"

namespace tk {

void NodeEditorModel::BuildAngleRow() {}
void NodeEditorModel::BuildBoolRow() {}
void NodeEditorModel::RefreshAngleFromWidget(int32_t) {}
void NodeEditorModel::RefreshBoolFromWidget(int32_t) {}

}  // namespace tk
