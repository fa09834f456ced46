// The node dialog's widgets of the tile rows' picture buttons.

#include "editor/script_editor/windows/node_row_widgets.h"

namespace tk {

void BuildTileWidgets(const RowWidgetPlace&, const NodeRow&, TileWidgets&) {}
void ShowTileWidgets(NodeRow&, TileWidgets&) {}

}  // namespace tk
