// The colour and complex-flag rows of the node editor.

#include "editor/script_editor/node_editor_model.h"

namespace tk {

void NodeEditorModel::BuildColourRow() {}
void NodeEditorModel::BuildComplexFlagRow() {}
void NodeEditorModel::RefreshColourFromWidget(int32_t) {}

}  // namespace tk
