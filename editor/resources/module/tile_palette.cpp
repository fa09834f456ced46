/*
 * Follows one mouse gesture over the palette and applies edits to tiles. Press notes the button,
 * forgets the hovered tile and hands over to Move, which acts only when the pointer enters a
 * different tile. Release ends the gesture but keeps the anchor and the selection, because a later
 * right drag appends its frames to the tile anchored by the left one.
 */
#include "editor/resources/module/tile_palette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tk {
namespace {

int32_t CellOf(double position, int32_t scale) {
    if (position < 0) position = 0;
    if (position >= scale) position = scale - 1;
    // A position just below the edge rounds onto it: still the last cell.
    return std::clamp(int32_t(std::nearbyint(position)) / TileSide, 0, TileSheetColumns - 1);
}

}  // namespace

int32_t PaletteTileAt(double x, double y, int32_t scaleWidth, int32_t scaleHeight) {
    // Tiles are numbered row by row: (70, 40) is column 2 of row 1, tile 10.
    return CellOf(x, scaleWidth) + TileSheetColumns * CellOf(y, scaleHeight);
}

PaletteChange TileSetPalette::Press(int32_t button, double x, double y, int32_t page, TileSet* set) {
    if (heldButton_ != 0) return PaletteChange::None;
    heldButton_ = button;
    // Without this, a press on the tile where the last gesture ended would not count as entering
    // it.
    hovered_ = -1;
    if (button == PaletteLeftButton) anchor_ = -1;
    return Move(button, x, y, page, set);
}

PaletteChange TileSetPalette::Move(int32_t buttons, double x, double y, int32_t page, TileSet* set) {
    // The whole button state is compared, so the gesture pauses while a different set of buttons
    // is held.
    if (buttons != heldButton_) return PaletteChange::None;
    const int32_t tile = PaletteTileAt(x, y);
    if (tile == hovered_) return PaletteChange::None;
    hovered_ = tile;
    if (heldButton_ == PaletteLeftButton && (page == GeneralPage || page == ExtractorPage)) {
        if (anchor_ == -1) anchor_ = hovered_;
        UpdateTileSelection();
        return PaletteChange::Selection;
    }
    // The press itself enters a tile, so it appends one at once. The anchor is tested because a
    // left press on another page leaves it at -1.
    if (heldButton_ == PaletteRightButton && page == GeneralPage && selection_.Single() && set != nullptr &&
        anchor_ >= 0 && anchor_ < TilesPerSet) {
        AppendAnimationFrame(set->Tiles[size_t(anchor_)], anchor_, hovered_);
        return PaletteChange::Animation;
    }
    return PaletteChange::None;
}

PaletteChange TileSetPalette::SelectFirstTile(int32_t page, TileSet* set) {
    const PaletteChange change = Press(PaletteLeftButton, 0, 0, page, set);
    Release();
    return change;
}

void TileSetPalette::UpdateTileSelection() {
    TileSelection s;
    s.FirstColumn = anchor_ % TileSheetColumns;
    s.FirstRow = anchor_ / TileSheetColumns;
    s.LastColumn = hovered_ % TileSheetColumns;
    s.LastRow = hovered_ / TileSheetColumns;
    // Columns and rows are sorted separately: anchor 10 and hovered tile 17 give columns 1 to 2
    // and rows 1 to 2. The anchor itself stays 10.
    if (s.FirstColumn > s.LastColumn) std::swap(s.FirstColumn, s.LastColumn);
    if (s.FirstRow > s.LastRow) std::swap(s.FirstRow, s.LastRow);
    s.Anchor = anchor_;
    selection_ = s;
}

void AppendAnimationFrame(Tile& tile, int32_t ownNumber, int32_t enteredTile) {
    // Tile 5 without an animation, entered tile 9: the frames become 5, 9.
    if (tile.AnimationFrames.empty()) {
        tile.AnimationFrames.push_back(uint8_t(ownNumber));
        tile.AnimationDuration = NewAnimationDuration;
    }
    tile.AnimationFrames.push_back(uint8_t(enteredTile));
}

bool RemoveAnimationFrame(Tile& tile, int32_t button, double x, double y, int32_t stripWidth, int32_t stripHeight) {
    if (button != PaletteRightButton || x < 0 || x >= stripWidth || y < TileSide || y >= stripHeight) return false;
    // A press at y = 70 gives frame 2. Rounding can carry a position near the lower edge to the
    // next frame, so k is checked against the list again.
    const int32_t k = int32_t(std::nearbyint(y)) / TileSide;
    std::vector<uint8_t>& frames = tile.AnimationFrames;
    if (k < 1 || size_t(k) >= frames.size()) return false;
    frames.erase(frames.begin() + k);
    // One frame left is the tile itself: no animation.
    if (frames.size() < 2) frames.clear();
    return true;
}

int32_t AnimationFrameAt(const Tile& tile, int64_t clock) {
    const auto count = int64_t(tile.AnimationFrames.size());
    if (count == 0 || tile.AnimationDuration <= 0 || clock < 0) return -1;
    // This is a position in the frame list, not a tile number: clock 350 with 100 ms and 3 frames
    // gives 3 % 3 = 0.
    return int32_t((clock / tile.AnimationDuration) % count);
}

void StoreTileSetFlags(TileSet& set, bool wall, bool square) {
    // Replaces the whole byte, so bits 2 to 7 become 0.
    set.Flags = uint8_t((wall ? 1 : 0) | (square ? 2 : 0));
}

void ApplyWallSet(TileSet& set, bool wall) {
    for (Tile& tile : set.Tiles)
        tile.EdgeCountsAsOther = wall ? uint8_t(tile.EdgeCountsAsOther & ~1) : uint8_t(tile.EdgeCountsAsOther | 1);
}

void SetMapEdgeFlag(TileSet& set, const TileSelection& selection, uint8_t value) {
    for (int32_t n : selection.Tiles()) set.Tiles[size_t(n)].EdgeCountsAsOther = value;
}

void SetTileShape(TileSet& set, const TileSelection& selection, uint8_t shape) {
    // The shape is stored in the tile's Layer field.
    for (int32_t n : selection.Tiles()) set.Tiles[size_t(n)].Layer = shape;
}

}  // namespace tk
