// The node dialog's widgets of the range and gate rows' sliders.

#include "editor/script_editor/windows/node_row_widgets.h"

namespace tk {

void BuildRangeWidgets(const RowWidgetPlace&, const NodeRow&, RangeWidgets&) {}
void ShowRangeWidgets(NodeRow&, RangeWidgets&) {}

}  // namespace tk
