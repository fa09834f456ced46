#pragma once

// The map editor's view state that its procedures, the host hooks and the
// overlays read: which map the view draws, the tool, the scroll position
// and the scroll bars, the edited map's extent, the editor layer and side
// view, the tool cursor, the dimension tool, the route under edit, the tile
// stamp, the mouse on the map, the view's box and the display toggles. The
// map panel sets it; tests set it directly.

#include "platform/gfx/types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// The fixed-map index the root field draws: 0 the map panel's map or
// interface, 1 the object dialogs' preview, 2 the script-node editor's
// preview; a location picker uses its own.
extern int32_t ShownMap;
inline constexpr int32_t EditedMapSlot = 0;
inline constexpr int32_t PreviewMapSlot = 1;
inline constexpr int32_t NodePreviewMapSlot = 2;
inline constexpr int32_t PickerMapSlot = 4;

// The map panel's tool, which is also the current object kind: 1 interface
// field, 4 actor (5 actor route and 8 vehicle route act as 4), 6 timer or
// spawn point, 7 door, 9 pick-up, 10 light, 11 speaker, 12 zone, 13
// blocking box; tile tools and the others as the tool bar numbers them.
extern int32_t MapTool;

// The centre of the active map view in view units (map units times
// ViewZoom), as its scroll bars hold it.
extern int32_t MapScrollX;
extern int32_t MapScrollY;

// The edited map's size in map units per axis ((highest cell + 1) x 32),
// or an interface's video width and height and 0.
struct MapExtentRecord {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
};
extern MapExtentRecord MapExtent;

// The layer of cells the editor works on (heights along z; rows along y
// from the bottom in side view), and whether the view shows side on.
extern int32_t EditorLayer;
extern bool SideView;

// The translucent hover box where the tool would act: a corner in map
// units, extents along x, y (0 flat) and z (0 flat), ARGB colours.
struct ToolCursorRecord {
    float x = 0, y = 0, z = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t fill = 0;
    int32_t border = 0;
};
extern ToolCursorRecord ToolCursor;

// The map panel's display tool bar, by button: pressed is on.
enum class DisplayToggle : int32_t { Animate, Light, Weather, Speaker, Grid, Layers, Background, Count };
extern std::array<bool, size_t(DisplayToggle::Count)> DisplayToggles;
inline bool IsToggleOn(DisplayToggle toggle) { return DisplayToggles[size_t(toggle)]; }

// The matrices the last drawn view was made with, for unprojecting the mouse.
struct PickingMatrices {
    gfx::Matrix world{};
    gfx::Matrix view{};
    gfx::Matrix projection{};
    bool valid = false;
};
extern PickingMatrices Picking;

// The map-dimension tool's chosen operation: what the dimension cursor's
// colour tells.
enum class DimensionOption : int32_t {
    RemoveLayers,
    RemoveRows,
    RemoveColumns,
    InsertLayers,
    InsertRows,
    InsertColumns,
};
extern DimensionOption MapDimensionOption;

// The map edge the map-dimension tool drags, 0-7, or NoDragEdge.
inline constexpr int32_t NoDragEdge = 8;
extern int32_t DimensionDragEdge;

// The actor whose route the route panel edits (-1 none) and the node its
// cursor is on.
extern int32_t RouteActor;
extern int32_t RouteCursor;

// The block of tiles the draw-tiles tool places, cells along x fastest,
// then y, then z; a cell of a negative tile set is empty.
struct TileStampCell {
    int32_t tileSet = -1;
    int32_t tile = 0;  // 0-63
};
struct TileStampRecord {
    int32_t sizeX = 0, sizeY = 0, sizeZ = 0;
    std::vector<TileStampCell> cells;
};
extern TileStampRecord TileStamp;
// The tile-set type (0-2) of the palette the stamp comes from.
extern int32_t TileStampType;
// The map panel's "Flip Horizontally" and "Flip Vertically", 0 or 1.
extern std::array<int32_t, 2> TilesFlip;
// The palette's "Erase" box, and its walls-height slider (0 to 10): how many
// layers a painted wall rises.
extern bool TilesErase;
extern int32_t WallsHeight;

// The last position the mouse was worked out at, in map units, before
// snapping; kept when no position could be worked out.
extern gfx::Vector3 MouseMapPos;

// A scroll bar's range and value, in view units.
struct ScrollBarState {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t value = 0;
};
struct ScrollBarPair {
    ScrollBarState horizontal;
    ScrollBarState vertical;
};
// The map panel's scrollMapH and scrollMapV, and the location picker's.
extern ScrollBarPair MapPanelScrollBars;
extern ScrollBarPair PickerScrollBars;

// A drawing area's size in pixels.
struct BoxSize {
    double width = 0;
    double height = 0;
};
// The map panel's picture box picMap.
extern BoxSize MapBoxSize;

struct MapViewGlobals {
    static void Reset();
};

}  // namespace tk
