// The multi-line text rows of the node editor, with spelling and variable references.

#include "editor/script_editor/node_editor_model.h"

namespace tk {

void NodeEditorModel::BuildMultiTextRow() {}
void NodeEditorModel::InsertMultiTextReference(int32_t, const QString&) {}

}  // namespace tk
