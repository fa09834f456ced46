#pragma once

// The tile-set panel's palette without widgets: the 8 x 8 grid of tiles on
// which a left drag selects a rectangle and a right drag over a lone tile
// appends the tiles entered to its animation; the animation strip's frame
// removal and the preview's frame at a time; and the set-wide edits of the
// flags and the map-edge flags.

#include "editor/resources/module/tile_sheet.h"

#include <cstdint>

namespace tk {

inline constexpr int32_t PaletteLeftButton = 1;
inline constexpr int32_t PaletteRightButton = 2;

// The page tabs: 1 "General", 2 "Extractor".
inline constexpr int32_t GeneralPage = 1;
inline constexpr int32_t ExtractorPage = 2;

// The duration a new animation starts with, in milliseconds.
inline constexpr int32_t NewAnimationDuration = 100;

// The tile under a palette position, the position first clamped into the
// scaleWidth x scaleHeight drawing area.
int32_t PaletteTileAt(double x, double y, int32_t scaleWidth = TileSheetSide, int32_t scaleHeight = TileSheetSide);

// What a palette move did.
enum class PaletteChange {
    None,
    Selection,  // the selection changed
    Animation,  // a tile was appended to the anchor tile's animation
};

// One palette gesture at a time: the button that began it, the tile last
// entered and the selection.
class TileSetPalette {
public:
    // A press while no gesture is under way begins one, then moves.
    PaletteChange Press(int32_t button, double x, double y, int32_t page, TileSet* set);
    // buttons: those held now; acts only while they equal the gesture's.
    PaletteChange Move(int32_t buttons, double x, double y, int32_t page, TileSet* set);
    void Release() { heldButton_ = 0; }
    // A left press and release at (0, 0): tile 0 alone.
    PaletteChange SelectFirstTile(int32_t page, TileSet* set);

    const TileSelection& Selection() const { return selection_; }
    int32_t HeldButton() const { return heldButton_; }
    int32_t HoveredTile() const { return hovered_; }
    // -1 after a left press until its first move.
    int32_t AnchorTile() const { return anchor_; }

private:
    // The rectangle between the anchor and the hovered tile, corners sorted.
    void UpdateTileSelection();

    int32_t heldButton_ = 0;
    int32_t hovered_ = -1;
    int32_t anchor_ = 0;
    TileSelection selection_;
};

// The tile's animation with the tile entered appended; an animation begins
// with the tile's own number and NewAnimationDuration.
void AppendAnimationFrame(Tile& tile, int32_t ownNumber, int32_t enteredTile);

// A right press at (x, y) of the animation strip of the given inner size:
// frame (y div 32) is removed, never frame 0; an animation left with one
// frame ends. True when the tile changed.
bool RemoveAnimationFrame(Tile& tile, int32_t button, double x, double y, int32_t stripWidth, int32_t stripHeight);

// The frame the preview shows at the clock, -1 for none (no animation or
// a duration that is not positive).
int32_t AnimationFrameAt(const Tile& tile, int64_t clock);

// The flags byte from "Wall Set" (bit 0) and "Display as a Square in Map
// Editor" (bit 1).
void StoreTileSetFlags(TileSet& set, bool wall, bool square);
// A wall set terraforms without the map's edges, a floor set with them:
// bit 0 of every tile's map-edge flag, its other bits kept.
void ApplyWallSet(TileSet& set, bool wall);
// The whole map-edge flag of every selected tile.
void SetMapEdgeFlag(TileSet& set, const TileSelection& selection, uint8_t value);
// The shape of every selected tile.
void SetTileShape(TileSet& set, const TileSelection& selection, uint8_t shape);

}  // namespace tk
