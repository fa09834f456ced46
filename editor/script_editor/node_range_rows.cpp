// The range and gate rows of the node editor: sliders on a fixed grid.

#include "editor/script_editor/node_editor_model.h"

namespace tk {

void NodeEditorModel::BuildRangeRow() {}
void NodeEditorModel::BuildGatesRow() {}
void NodeEditorModel::RefreshRangeFromWidget(int32_t) {}

}  // namespace tk
