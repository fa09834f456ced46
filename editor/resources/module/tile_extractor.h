#pragma once

// The rules of the tile-set panel's extractor: a source picture shown at a
// tile scale (s x s source pixels to the 32 x 32 view pixels of one tile),
// the block under the pointer on that view, and that block copied into the
// tiles selected on the palette.

#include "editor/imaging/bitmap.h"
#include "editor/resources/module/tile_sheet.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

namespace tk {

inline constexpr int32_t DefaultTileScale = 32;
inline constexpr int32_t MinimumTileScale = 1;
inline constexpr int32_t MaximumTileScale = 128;

// The view of a source of that size at the tile scale (1 to 128): 32 / s
// times as large, in whole pixels.
QSize SourceViewSize(int32_t sourceWidth, int32_t sourceHeight, int32_t tileScale);

// How far a picture of the extent reaches past a viewport of the visible
// extent; 0 when it fits.
int32_t ScrollOverflow(int32_t extent, int32_t visible);

// The square, in view pixels, of the block a press at (x, y) of the view
// takes for a selection square of that size: cell-aligned at the pointer's
// cell. None where no block starts: left of the view, above it, below it,
// or so far right that the selection's width no longer fits.
std::optional<QRect> SourceSquareAt(double x, double y, QSize view, QSize selection);

// The source pixels a view square shows at the tile scale.
QRect SourceBlockRect(const QRect& square, int32_t tileScale);

// The block of the source under the view square, as 24 or 32 bits, resampled
// to the square's size (nearest pixel, as the view shows it); null when it
// reaches past the source.
Bitmap CutSourceBlock(FIBITMAP* source, const QRect& square, int32_t tileScale);

// Copies the block under the view square into the set's picture at the
// selection; false when no block lies there and nothing changed.
bool CopySourceBlock(TileSet& set, FIBITMAP* source, const QRect& square, int32_t tileScale,
                     const TileSelection& selection);

}  // namespace tk
