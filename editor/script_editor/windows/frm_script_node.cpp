#include "editor/script_editor/windows/frm_script_node.h"

namespace tk {

namespace {

const ImageList* nodeImages = nullptr;

}  // namespace

void UseNodeImages(const ImageList* images) { nodeImages = images; }
const ImageList* NodeImages() { return nodeImages; }

bool ShowNodeEditor(NodeEditorOpening, QWidget*) { return false; }

}  // namespace tk
