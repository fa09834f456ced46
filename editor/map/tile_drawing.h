#pragma once

// The draw-tiles tool on the map view: pencil strokes and rectangles of the
// stamp (erasing with the right button or the right-click-delete option),
// the boxes shown while hovering and dragging, and the right button's pick
// of map tiles back into the stamp. A paint press records one undo record
// of the layer, the collision grid and the light grid for its whole stroke.

#include <cstdint>
#include <functional>

namespace tk {

// What the tool asks of the tile palette; with no palette the stamp is set
// directly.
struct TileDrawingPort {
    // ChangeTilePoint: sizes the stamp and writes one cell (set -1 the
    // palette's choice, tile -1 the cell's tile kept).
    std::function<void(int32_t set, int32_t tile, int32_t width, int32_t height, int32_t depth, int32_t x, int32_t y,
                       int32_t z)>
        changeStamp;
    // The palette's selection square is hidden.
    std::function<void()> hideSelectionSquare;
    // The palette shows TilesErase and WallsHeight again after a pick.
    std::function<void()> showStampChoice;
};
extern TileDrawingPort TileDrawing;

struct TileDrawingGlobals {
    static void Reset();
};

inline constexpr char WallsLightingWarning[] =
    "You may experience slowdowns if you're placing walls while lighting is turned on. You can make things much "
    "smoother if you click the lightbulb icon on the above Display toolbar.";

// Fills the tile entries of DragTools (press, drag, hover, release).
void InstallTileDrawingTools();

}  // namespace tk
