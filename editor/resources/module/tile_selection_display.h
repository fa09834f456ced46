#pragma once

// What the tile-set panel shows for its palette selection, without
// widgets: each property's common value over the selected tiles or its
// mixed state, the selection's caption, the one-tile strips' sizes and
// scrolling, and the selection's bitmap and graphic cut from the sheet.

#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/tile_sheet.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

namespace tk {

// The terraformation strip's pictures stand this far apart.
inline constexpr int32_t TerraformationSpacing = 70;

// The controls' values over the selection, visited columns outer, rows
// inner: the first tile's value, or the mixed state once a tile differs.
struct TileSelectionView {
    QString name;             // mixed: empty
    int32_t shape = -1;       // mixed: -1
    QString shadowDistance;   // mixed: empty
    QString distance;         // mixed: empty
    QString submersion;       // mixed: empty
    // The roof shown: every tile has the same roof set and tile, a set.
    bool roofShown = false;
    int32_t roofSet = -1;
    uint8_t roofTile = 0;
    // Equal collision shapes, and no own graphic in a larger selection.
    bool collisionEnabled = false;
    int32_t mapEdge = 0;      // 0, 1; mixed: 2
};
// submersionText: the float's text, the same for showing and comparing.
TileSelectionView DescribeTileSelection(const TileSet& set, const TileSelection& selection,
                                        const std::function<QString(float)>& submersionText);

// "Editable Selection:" with the square's size before its colon, except
// for a lone tile of a lower-object set.
QString SelectionCaption(const QString& base, const QRect& square, bool single, int32_t type);

// A strip longer than its holder scrolls: a small step of one frame, a
// large step of the holder, as far as the overflow.
struct StripScroll {
    bool enabled = false;
    int32_t smallStep = 0;
    int32_t largeStep = 0;
    int32_t maximum = 0;
};
StripScroll AnimationScroll(int32_t stripHeight, int32_t holderHeight);
// The terraformation strip scrolls by its overflow; none below 1.
StripScroll TerraformationScroll(int32_t stripWidth, int32_t holderWidth);

// The animation strip of the tile: one frame wide, frame i at (0, 32 i)
// cut from the sheet; transparent (not drawn) without a sheet.
QImage AnimationStrip(FIBITMAP* sheet, const Tile& tile);

// The selection square's area of the sheet; null without a sheet.
Bitmap CutSelection(FIBITMAP* sheet, const QRect& square);
// A lone tile with its own graphic gives a copy of it, else the cut
// selection as a PNG picture (empty without one).
Graphic SelectionGraphic(const TileSet& set, const TileSelection& selection, FIBITMAP* selectionBitmap);

}  // namespace tk
