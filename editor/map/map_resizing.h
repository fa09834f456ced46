#pragma once

// Resizing the edited map with the mouse: its border dragged with the Draw
// or Map Dimensions tool, or a band of columns, rows or layers inserted or
// removed with the Map Dimensions tool. Both end in one resize that keeps
// the tiles and the objects in step: cells before the band stay, cells
// after it move, a removed band's cells and objects go, and boxes across
// the band are cut or stretched. One undo record keeps the whole map.

#include "engine/base/geometry_records.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tk {

// A resize: cells inserted (positive) or removed (negative) along x, y and
// z, and the band, in map units, where that happens along each changed axis
// (x1..x2, y1..y2, z1..z2; the other axes' bounds are not read).
struct MapResize {
    std::array<int32_t, 3> delta{};
    CollisionBox band{};
};

inline constexpr char ClearMapRefusal[] =
    "Doing this will clear the entire map - unfortunately, you are not allowed to do this.";

// The right button holds the Map Dimensions tool's band (its release does
// the opposite of the chosen option).
extern bool DimensionRightDrag;

struct MapResizingGlobals {
    static void Reset();
};

// Resizes the edited map (Maps slot 0). A resize that would leave an axis
// without cells is refused with ClearMapRefusal in an "Error" box, changes
// nothing and gives false. Otherwise one whole-map undo record is made, the
// tile grids and the objects are remapped, the collision grid is made anew
// for the new size, the engine state rebuilt and the map marked changed.
bool ResizeEditedMap(const MapResize& resize);

// The press of the Draw and Map Dimensions tools on the map's border: the
// edge or corner under the pointer is grabbed (DimensionDragEdge) and
// PressPosition becomes the opposite corner. False when the pointer is not
// on the border (the press is the tool's own).
bool GrabMapBorder();
// The hover on the border: the hover box hidden and the pointer showing the
// sizing direction of the edge under it. False when the pointer is not on
// the border.
bool ShowBorderHover();
// The drag of a grabbed edge: the hover box over the part that changes.
void PreviewMapBorder();
// The release of a grabbed edge: the map resized to the dragged outline;
// false when the resize was refused.
bool ReleaseMapBorder();

// Fills the border and dimension entries of DragTools (borderPreview,
// dimensionHover, dimensionPress, dimensionRelease).
void InstallMapResizingTools();

}  // namespace tk
