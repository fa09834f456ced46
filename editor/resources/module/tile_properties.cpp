/*
 * Carries panel edits into a TileSet: the setters write to each tile that TileSelection::Tiles
 * names, while the number and submersion readers hand a caller's callback a reference into the
 * tile. ControlsForType and SelectionAction only compute answers. StoreSelectionGraphic changes
 * both the shared sheet picture and the tiles' own graphics, pasting first and updating the tile
 * records afterwards. Tile numbers index set.Tiles directly, so a selection must lie within the
 * set.
 */
#include "editor/resources/module/tile_properties.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/resources/module/tile_palette.h"

namespace tk {

TileNumberRange RangeOf(TileNumberField field) {
    return field == TileNumberField::ShadowDistance ? TileNumberRange{-255, 255} : TileNumberRange{0, 256};
}

void SetTileName(TileSet& set, const TileSelection& selection, const QString& name) {
    for (int32_t n : selection.Tiles()) set.Tiles[size_t(n)].Name = name;
}

void ReadTileNumbers(TileSet& set, const TileSelection& selection, TileNumberField field,
                     const std::function<void(int32_t& value, const TileNumberRange& range)>& read) {
    // One range serves the whole selection; whatever the callback leaves in the referenced field
    // is the stored value.
    const TileNumberRange range = RangeOf(field);
    for (int32_t n : selection.Tiles()) {
        Tile& tile = set.Tiles[size_t(n)];
        read(field == TileNumberField::ShadowDistance ? tile.ShadowDistance : tile.Distance, range);
    }
}

void ReadTileSubmersion(TileSet& set, const TileSelection& selection, const std::function<void(float& value)>& read) {
    for (int32_t n : selection.Tiles()) read(set.Tiles[size_t(n)].Submersion);
}

void SetFrameDuration(TileSet& set, const TileSelection& selection, int32_t milliseconds) {
    for (int32_t n : selection.Tiles()) set.Tiles[size_t(n)].AnimationDuration = milliseconds;
}

// Floor and wall options exclude each other and both need type 0. Type 1 shows shape, distance and
// lower options; type 2 shows shape and distance.
TileTypeControls ControlsForType(int32_t type, bool wallChecked) {
    TileTypeControls shown;
    const bool floor = type == FloorWallType;
    shown.wallSet = floor;
    shown.shape = !floor;
    shown.distance = !floor;
    shown.floorOptions = floor && !wallChecked;
    shown.wallOptions = floor && wallChecked;
    shown.lowerOptions = type == LowerObjectType;
    shown.terraformation = floor;
    return shown;
}

SelectionActionRequest SelectionAction(const TileSelection& selection, int32_t page) {
    SelectionActionRequest request;
    const bool single = selection.Single();
    // A lone tile on the extractor page keeps 0 x 0, which stands for any size; three columns by
    // two rows ask for 96 x 64.
    if (!(single && page == ExtractorPage)) {
        const QRect square = selection.Square();
        request.requiredWidth = square.width();
        request.requiredHeight = square.height();
    }
    request.flags = single && page != GeneralPage ? GraphicModelsAllowed : 0;
    return request;
}

Bitmap StoreSelectionGraphic(TileSet& set, const TileSelection& selection, const Graphic& graphic) {
    Bitmap bitmap = GraphicToBitmap(graphic);
    const QRect square = selection.Square();
    const int32_t w = bitmap.Width();
    const int32_t h = bitmap.Height();
    const bool oversized = graphic.tgKind == calvix::GraphicPicture && (w != square.width() || h != square.height());
    if (!oversized) {
        PasteIntoTileSet(set, bitmap.get(), square.x(), square.y(), square.width(), square.height());
    } else {
        // FitBitmap gets a clone, because the unfitted bitmap is still returned at the end.
        Bitmap fitted = FitBitmap(Bitmap(FreeImage_Clone(bitmap.get())), square.width(), square.height(), true, 0);
        PasteIntoTileSet(set, fitted.get(), square.x(), square.y(), square.width(), square.height());
    }
    const int32_t anchor = selection.Anchor;
    // An anchor outside the set takes the clearing branch, even for a model or an oversized
    // picture.
    if ((oversized || graphic.tgKind == calvix::GraphicModel) && anchor >= 0 && anchor < TilesPerSet) {
        Tile& tile = set.Tiles[size_t(anchor)];
        tile.Graphic = graphic;
        const bool picture = graphic.tgKind == calvix::GraphicPicture;
        // The unfitted size is kept: a 100 x 40 picture stays 100 x 40 here although its pasted
        // thumbnail fits 32 x 32. A model stores 0 x 0.
        tile.GraphicWidth = picture ? w : 0;
        tile.GraphicHeight = picture ? h : 0;
    } else {
        for (int32_t n : selection.Tiles()) {
            Tile& tile = set.Tiles[size_t(n)];
            ClearGraphic(tile.Graphic);
            tile.GraphicWidth = 0;
            tile.GraphicHeight = 0;
        }
    }
    return bitmap;
}

}  // namespace tk
