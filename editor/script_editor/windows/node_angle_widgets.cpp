// The node dialog's widgets of the direction and rotation rows' dials and the yes/no options.

#include "editor/script_editor/windows/node_row_widgets.h"

namespace tk {

void BuildAngleWidgets(const RowWidgetPlace&, const NodeRow&, AngleWidgets&) {}
void ShowAngleWidgets(NodeRow&, AngleWidgets&) {}

}  // namespace tk
