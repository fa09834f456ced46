// The node dialog's widgets of the enumerated rows' lists and tree of maps.

#include "editor/script_editor/windows/node_row_widgets.h"

namespace tk {

void BuildEnumWidgets(const RowWidgetPlace&, const NodeRow&, EnumWidgets&) {}
void ShowEnumWidgets(NodeRow&, EnumWidgets&) {}

}  // namespace tk
