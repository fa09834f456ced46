#include "editor/script_editor/windows/frm_script_node.h"

namespace tk {

bool ShowNodeEditor(NodeEditorOpening, QWidget*) { return false; }

}  // namespace tk
