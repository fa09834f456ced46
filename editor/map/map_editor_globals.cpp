/*
 * Puts the map editor's shared state back to its start values by calling the Reset of one globals
 * group after another. The defaults live with the groups; none are kept here, so a new group joins
 * the reset only when its call is added to the list.
 */
#include "editor/map/map_editor_globals.h"

#include "editor/map/editor_drawing.h"
#include "editor/map/editor_hooks.h"
#include "editor/map/editor_overlays.h"
#include "editor/map/map_file_commands.h"
#include "editor/map/map_mouse_tools.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_properties.h"
#include "editor/map/map_resizing.h"
#include "editor/map/map_test_run.h"
#include "editor/map/map_view_state.h"
#include "editor/map/marker_textures.h"
#include "editor/map/object_references.h"
#include "editor/map/preview_loop.h"
#include "editor/map/preview_scene.h"
#include "editor/map/route_panel.h"
#include "editor/map/screen_to_map.h"
#include "editor/map/tile_drawing.h"
#include "editor/map/tile_painting.h"
#include "editor/map/tile_palette.h"
#include "editor/map/tool_cursor.h"
#include "editor/map/undo_ring.h"

namespace tk {

void MapEditorGlobals::ResetAll() {
    MapViewGlobals::Reset();
    EditorDrawingGlobals::Reset();
    MarkerTextureGlobals::Reset();
    EditorHookGlobals::Reset();
    EditorOverlayGlobals::Reset();
    PreviewSceneGlobals::Reset();
    PreviewLoopGlobals::Reset();
    MapObjectGlobals::Reset();
    MapPanelGlobals::Reset();
    MapWindowGlobals::Reset();
    // This empties the MapFileWindow port as well, so the main window's hooks have to be installed
    // again after a reset before the file commands can reach it.
    MapFileCommandGlobals::Reset();
    MapPropertiesGlobals::Reset();
    MapMouseToolGlobals::Reset();
    UndoRingGlobals::Reset();
    MapTestGlobals::Reset();
    ObjectReferenceGlobals::Reset();
    RoutePanelGlobals::Reset();
    TilePaintingGlobals::Reset();
    TileDrawingGlobals::Reset();
    TilePaletteGlobals::Reset();
    TilePickerGlobals::Reset();
    MapResizingGlobals::Reset();
}

}  // namespace tk
