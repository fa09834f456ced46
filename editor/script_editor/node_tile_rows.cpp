// The tile rows of the node editor: a tile's picture button or its number.

#include "editor/script_editor/node_editor_model.h"

namespace tk {

void NodeEditorModel::BuildTileRow() {}
void NodeEditorModel::RefreshTileFromWidget(int32_t) {}
void NodeEditorModel::RefreshTileRow(int32_t, int32_t, bool) {}

}  // namespace tk
