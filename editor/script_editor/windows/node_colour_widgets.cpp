// The node dialog's widgets of the colour rows' buttons and opacity sliders, and the complex-flag buttons.

#include "editor/script_editor/windows/node_row_widgets.h"

namespace tk {

void BuildColourWidgets(const RowWidgetPlace&, const NodeRow&, ColourWidgets&) {}
void ShowColourWidgets(NodeRow&, ColourWidgets&) {}

}  // namespace tk
