// The multiple-choice rows of the node editor: a grid of choice texts.

#include "editor/script_editor/node_editor_model.h"

namespace tk {

void NodeEditorModel::BuildMultiChoicesRow() {}

}  // namespace tk
