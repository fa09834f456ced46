#pragma once

// A tile set's picture for the tile-set tests: the tile sheet fixture's
// 256 x 256 sheet at 24 bits, each of the 64 tiles one colour of its own
// (TileColor), never the colour key.

#include "editor_resources/tile_sheet_fixture.h"

namespace tk::test {

inline Graphic TileSheetPicture() { return EncodeGraphicPicture(TileSheetBitmap()); }

}  // namespace tk::test
