// The node dialog's widgets of the multiple-choice rows' grid.

#include "editor/script_editor/windows/node_row_widgets.h"

namespace tk {

void BuildChoicesWidgets(const RowWidgetPlace&, const NodeRow&, ChoicesWidgets&) {}
void ShowChoicesWidgets(NodeRow&, ChoicesWidgets&) {}

}  // namespace tk
