#pragma once

// The mouse in the map panel's view: the hover (the snapped position, the
// tool cursor, the object under the pointer, the position text), presses
// by tool and button (an object's dialog, a new object, the Edit pop-up,
// the actor route, the map test, panning) and the release that ends a drag.
// The drag work of the tile, dimension and box tools plugs in through
// MapDragTools.

#include "platform/gfx/types.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace tk {

// Mouse buttons as the view's events give them.
inline constexpr int32_t LeftMouseButton = 1;
inline constexpr int32_t RightMouseButton = 2;
inline constexpr int32_t MiddleMouseButton = 4;

// The drag work of the tools that drag: tiles (2), the map's dimensions and
// its border (2 and 3), zones and blocking boxes (12, 13). An empty entry
// does nothing.
struct MapDragTools {
    // A drag with a border handle grabbed (DimensionDragEdge not none).
    std::function<void()> borderPreview;
    // The tile tool's drag with the button: true when the stroke goes on to
    // the hover, false when its box preview ends the move.
    std::function<bool(int32_t button)> tileDrag;
    // The box tools' preview; true when it set the position text itself.
    std::function<bool()> boxPreview;
    // The tool hover of the tile, dimension and box tools.
    std::function<void()> tileHover;
    std::function<void()> dimensionHover;
    std::function<void()> boxHover;
    // Presses of the tile and dimension tools with the button.
    std::function<void(int32_t button)> tilePress;
    std::function<void(int32_t button)> dimensionPress;
    // Releases of a drag with the button (the tile tool's also when a
    // border handle is held): false when the tool ended it early
    // (the hover is then not replayed and DragActive stays until the next
    // press).
    std::function<bool(int32_t button)> tileRelease;
    std::function<bool(int32_t button)> dimensionRelease;
    std::function<bool(int32_t button)> boxRelease;
};
extern MapDragTools DragTools;

// The map test from a map position (the player starts there); the test run
// fills it.
extern std::function<void(gfx::Vector3 position)> MapTestAt;

// Where the route node last picked with the Actor Route tool lies.
extern int32_t RouteCursorX;
extern int32_t RouteCursorY;

struct MapMouseToolGlobals {
    static void Reset();
};

// The view's mouse events: the button (0 none), the shift state (unused)
// and the pointer in view pixels.
void MapMouseMove(int32_t button, int32_t shift, float x, float y);
void MapMouseDown(int32_t button, int32_t shift, float x, float y);
void MapMouseUp(int32_t button, int32_t shift, float x, float y);

// The position text of a map position: "x,y,z (x/32, y/32, z/32)", every
// number to two decimals (halves to even) in its shortest form.
QString MapPositionText(const gfx::Vector3& position);

}  // namespace tk
