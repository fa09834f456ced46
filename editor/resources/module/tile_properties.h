#pragma once

// The tile-set panel's property edits without widgets: each box's value
// written into every selected tile (columns outer, rows inner), what the
// "General" page offers for each tile-set type, and the selection's picture
// given through the graphic actions, pasted into the set's picture or kept
// as the tile's own graphic.

#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/tile_sheet.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace tk {

// The tile-set types: the type tabs' positions less one.
inline constexpr int32_t FloorWallType = 0;
inline constexpr int32_t LowerObjectType = 1;
inline constexpr int32_t UpperObjectType = 2;

// The whole-number boxes of a tile.
enum class TileNumberField { ShadowDistance, Distance };
struct TileNumberRange {
    int32_t minimum = 0;
    int32_t maximum = 0;
};
TileNumberRange RangeOf(TileNumberField field);
inline constexpr float MaxSubmersion = 5.0f;
inline constexpr int32_t MaxFrameDuration = 65535;

void SetTileName(TileSet& set, const TileSelection& selection, const QString& name);
// Each selected tile's value goes through read, which reads the box over
// it (text that is no number keeps that tile's own value).
void ReadTileNumbers(TileSet& set, const TileSelection& selection, TileNumberField field,
                     const std::function<void(int32_t& value, const TileNumberRange& range)>& read);
void ReadTileSubmersion(TileSet& set, const TileSelection& selection, const std::function<void(float& value)>& read);
void SetFrameDuration(TileSet& set, const TileSelection& selection, int32_t milliseconds);

// The top-left selected tile.
inline int32_t TopLeftTile(const TileSelection& selection) {
    return selection.FirstColumn + TileSheetColumns * selection.FirstRow;
}

// What the "General" page shows for the type; floor and wall options
// follow the "Wall Set" box.
struct TileTypeControls {
    bool wallSet = false;
    bool shape = false;
    bool distance = false;
    bool floorOptions = false;
    bool wallOptions = false;
    bool lowerOptions = false;
    bool terraformation = false;
};
TileTypeControls ControlsForType(int32_t type, bool wallChecked);

// The graphic action's call on the selection's picture: any size and 3-D
// models for a lone tile on the "Extractor" page, else the selection
// square's size; models allowed for a lone tile off the "General" page.
struct SelectionActionRequest {
    int32_t requiredWidth = 0;
    int32_t requiredHeight = 0;
    int32_t flags = 0;
};
SelectionActionRequest SelectionAction(const TileSelection& selection, int32_t page);

// The selection's picture changed by a graphic action: pasted into the
// set's picture at the selection square (a blank for an empty graphic, a
// thumbnail fitted to the square for a picture of another size); such a
// picture, or a model, becomes the anchor tile's own graphic, anything else
// clears the selected tiles' own graphics. Answers the bitmap of the graphic.
Bitmap StoreSelectionGraphic(TileSet& set, const TileSelection& selection, const Graphic& graphic);

}  // namespace tk
