/*
 * Expands one list of variables twice, first to define them and then to reset them, so both take
 * names and start values from the same entry. In positions and ObjectListIndex, -1 means none.
 */
#include "editor/map/map_panel_state.h"

#include "engine/base/globals_group.h"

namespace tk {

// DragBox passes no start values after its comma.
#define TK_MAP_PANEL_GLOBALS(X)  \
    X(HoverPosition, -1, -1, -1) \
    X(PressPosition, -1, -1, -1) \
    X(CursorPoint, -1, -1, -1)   \
    X(DragActive, 0)             \
    X(DragBox, )                 \
    X(LastMouseX, 0.0f)          \
    X(LastMouseY, 0.0f)          \
    X(ObjectListIndex, -1)       \
    X(SuppressListClick, false)  \
    X(ContextMenuOpen, false)    \
    X(EditedObjectIndex, -1)     \
    X(PlacingNewObject, false)   \
    X(DialogAccepted, false)     \
    X(DrawTool, 0)               \
    X(ViewReady, false)          \
    X(LightWarningShown, false)  \
    X(MapDirty, false)

TK_MAP_PANEL_GLOBALS(TK_DEFINE_GLOBAL)

void MapPanelGlobals::Reset() { TK_MAP_PANEL_GLOBALS(TK_RESET_GLOBAL) }

}  // namespace tk
