/*
 * Defines the map editor's shared view state from a single list of names and starting values. The
 * list is expanded twice, once to define the variables and once inside Reset, so both work from
 * the same values. A variable declared in the header needs its row here, and one new row serves
 * both expansions.
 */
#include "editor/map/map_view_state.h"

#include "engine/base/globals_group.h"

namespace tk {

// An empty second argument leaves the start to the type, as for MapExtent, whose members begin at
// 0. RouteActor starts at -1 and DimensionDragEdge at 8 because 0 would mean a real actor or edge.
#define TK_MAP_VIEW_GLOBALS(X)                           \
    X(ShownMap, 0)                                       \
    X(MapTool, 0)                                        \
    X(MapScrollX, 0)                                     \
    X(MapScrollY, 0)                                     \
    X(MapExtent, )                                       \
    X(EditorLayer, 0)                                    \
    X(SideView, false)                                   \
    X(ToolCursor, )                                      \
    X(DisplayToggles, )                                  \
    X(Picking, )                                         \
    X(MapDimensionOption, DimensionOption::RemoveLayers) \
    X(DimensionDragEdge, NoDragEdge)                     \
    X(RouteActor, -1)                                    \
    X(RouteCursor, 0)                                    \
    X(TileStamp, )                                       \
    X(TileStampType, 0)                                  \
    X(TilesFlip, )                                       \
    X(TilesErase, false)                                 \
    X(WallsHeight, 0)                                    \
    X(MouseMapPos, )                                     \
    X(MapPanelScrollBars, )                              \
    X(PickerScrollBars, )                                \
    X(MapBoxSize, )

TK_MAP_VIEW_GLOBALS(TK_DEFINE_GLOBAL)

void MapViewGlobals::Reset() { TK_MAP_VIEW_GLOBALS(TK_RESET_GLOBAL) }

}  // namespace tk
