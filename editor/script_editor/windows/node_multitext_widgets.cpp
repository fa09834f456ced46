// The node dialog's widgets of the multi-line text rows.

#include "editor/script_editor/windows/node_row_widgets.h"

namespace tk {

void BuildMultiTextWidgets(const RowWidgetPlace&, const NodeRow&, MultiTextWidgets&) {}
void ShowMultiTextWidgets(NodeRow&, MultiTextWidgets&) {}

}  // namespace tk
