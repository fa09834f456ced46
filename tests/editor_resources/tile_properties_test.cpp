// The tile property edits over a selection, what each tile-set type
// offers, and the selection's picture given through the graphic actions:
// pasted into the set's picture, kept as a tile's own graphic, or cleared.

#include "editor/resources/module/tile_properties.h"

#include "editor_resources/bitmap_pixels.h"
#include "editor_resources/tile_sheet_pictures.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/resources/module/tile_palette.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tk {
namespace {

using test::TileColor;

TEST(TilePropertiesTest, EachBoxWritesIntoEverySelectedTileThroughItsValidator) {
    TileSet set;
    // Tile 9 starts with a number of its own, which shows that the validator is handed each tile's
    // old value and, by coming last in visited, the order of the walk.
    set.Tiles[9].ShadowDistance = 7;
    // Columns 0 to 1 and rows 0 to 1, with tile 0 as the anchor. A tile's number is column + 8 *
    // row, so the square holds 0, 1, 8 and 9.
    const TileSelection selection{0, 0, 1, 1, 0};
    SetTileName(set, selection, QStringLiteral("Grass"));
    std::vector<int32_t> visited;
    // A validator that clamps "300" to the range it is given.
    ReadTileNumbers(set, selection, TileNumberField::ShadowDistance,
                    [&](int32_t& value, const TileNumberRange& range) {
                        visited.push_back(value);
                        // With the range -255 to 255, 300 comes back as 255, the number the loop
                        // below looks for.
                        value = std::clamp(300, range.minimum, range.maximum);
                    });
    ReadTileNumbers(set, selection, TileNumberField::Distance,
                    [](int32_t& value, const TileNumberRange& range) { value = range.maximum; });
    ReadTileSubmersion(set, selection, [](float& value) { value = 2.5f; });
    SetFrameDuration(set, selection, 640);
    EXPECT_EQ(visited, (std::vector<int32_t>{0, 0, 0, 7}));  // 0, 8, 1, 9
    // The walk over the whole set also proves that the 60 other tiles keep a new tile's values: no
    // name, zeros and an animation duration of 100.
    for (int32_t n = 0; n < TilesPerSet; ++n) {
        const Tile& tile = set.Tiles[size_t(n)];
        const bool selected = n == 0 || n == 1 || n == 8 || n == 9;
        EXPECT_EQ(tile.Name, selected ? QStringLiteral("Grass") : QString()) << n;
        EXPECT_EQ(tile.ShadowDistance, selected ? 255 : 0) << n;
        EXPECT_EQ(tile.Distance, selected ? 256 : 0) << n;
        EXPECT_EQ(tile.Submersion, selected ? 2.5f : 0.0f) << n;
        EXPECT_EQ(tile.AnimationDuration, selected ? 640 : 100) << n;
    }
    EXPECT_EQ(RangeOf(TileNumberField::ShadowDistance).minimum, -255);
    EXPECT_EQ(RangeOf(TileNumberField::Distance).minimum, 0);
}

TEST(TilePropertiesTest, TheTypeDecidesWhatTheGeneralPageOffers) {
    struct Case {
        int32_t type;
        bool wall;
        TileTypeControls shown;
    };
    // The controls are filled in by position with bare bools, so a reordered TileTypeControls
    // would still compile but change what the rows mean. The first two rows differ in the wall
    // flag alone: it turns the fourth value off and the fifth on. For type 2 the flag is set and
    // neither is on.
    const std::vector<Case> cases{
        {0, false, {true, false, false, true, false, false, true}},
        {0, true, {true, false, false, false, true, false, true}},
        {1, false, {false, true, true, false, false, true, false}},
        {2, true, {false, true, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const TileTypeControls got = ControlsForType(c.type, c.wall);
        EXPECT_EQ(got.wallSet, c.shown.wallSet) << c.type;
        EXPECT_EQ(got.shape, c.shown.shape) << c.type;
        EXPECT_EQ(got.distance, c.shown.distance) << c.type;
        EXPECT_EQ(got.floorOptions, c.shown.floorOptions) << c.type << c.wall;
        EXPECT_EQ(got.wallOptions, c.shown.wallOptions) << c.type << c.wall;
        EXPECT_EQ(got.lowerOptions, c.shown.lowerOptions) << c.type;
        EXPECT_EQ(got.terraformation, c.shown.terraformation) << c.type;
    }
}

TEST(TilePropertiesTest, TheActionOnTheSelectionAsksForItsSizeExceptALoneTileOnTheExtractorPage) {
    struct Case {
        TileSelection selection;
        int32_t page;
        SelectionActionRequest request;
    };
    // A tile is 32 pixels a side, so two columns by one row ask for 64 x 32. The lone tile 27 (3 +
    // 8 * 3) is tried on both pages: the extractor page drops its size to zero and sends
    // GraphicModelsAllowed instead. Four tiles on that page still ask for 64 x 64.
    const std::vector<Case> cases{
        {{0, 0, 1, 0, 0}, GeneralPage, {64, 32, 0}},
        {{3, 3, 3, 3, 27}, GeneralPage, {32, 32, 0}},
        {{3, 3, 3, 3, 27}, ExtractorPage, {0, 0, GraphicModelsAllowed}},
        {{0, 0, 1, 1, 0}, ExtractorPage, {64, 64, 0}},
    };
    for (const Case& c : cases) {
        const SelectionActionRequest got = SelectionAction(c.selection, c.page);
        EXPECT_EQ(got.requiredWidth, c.request.requiredWidth);
        EXPECT_EQ(got.requiredHeight, c.request.requiredHeight);
        EXPECT_EQ(got.flags, c.request.flags);
    }
}

TEST(TilePropertiesTest, APictureOfTheSelectionsSizeGoesIntoTheSetsPictureAndClearsTheOwnGraphics) {
    TileSet set;
    set.Picture = test::TileSheetPicture();
    set.Tiles[2].Graphic = set.Picture;
    set.Tiles[2].GraphicWidth = 256;
    // Tiles 2 and 3 side by side: pixels 64 to 127 across and 0 to 31 down, the same 64 x 32 as
    // the given picture.
    const TileSelection selection{2, 0, 3, 0, 2};
    const Graphic given = EncodeGraphicPicture(test::DistinctBitmap(64, 32, 24));
    const Bitmap shown = StoreSelectionGraphic(set, selection, given);
    EXPECT_EQ(shown.Width(), 64);
    const Bitmap sheet = GraphicToBitmap(set.Picture);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet.BitsPerPixel(), 24);
    // The corners, and x = 40, which lands on sheet column 104 in tile 3, so the paste has to
    // cross the border between the tiles.
    for (int32_t y : {0, 31})
        for (int32_t x : {0, 40, 63}) EXPECT_EQ(test::PixelAt(sheet.get(), 64 + x, y), test::DistinctColor(x, y));
    // The pixels that touch the square on the left, on the right and below still have the colours
    // of tiles 1, 4 and 2 + 8 = 10.
    EXPECT_EQ(test::PixelAt(sheet.get(), 63, 0), TileColor(1));
    EXPECT_EQ(test::PixelAt(sheet.get(), 128, 0), TileColor(4));
    EXPECT_EQ(test::PixelAt(sheet.get(), 64, 32), TileColor(10));
    EXPECT_EQ(set.Tiles[2].Graphic.tgKind, calvix::GraphicNone);
    EXPECT_EQ(set.Tiles[2].GraphicWidth, 0);
}

TEST(TilePropertiesTest, ALargerPictureBecomesTheTilesOwnGraphicWithAThumbnailInA32BitSheet) {
    TileSet set;
    set.Picture = test::TileSheetPicture();
    const TileSelection selection{1, 1, 1, 1, 9};
    // 100 x 150 does not match the lone tile's 32 x 32. To fit, it shrinks by 32 / 150: 100 * 32 /
    // 150 = 21.3, hence 21 columns with about five blank ones on each side.
    const Graphic given = EncodeGraphicPicture(test::DistinctBitmap(100, 150, 24));
    StoreSelectionGraphic(set, selection, given);
    const Tile& tile = set.Tiles[9];
    EXPECT_EQ(tile.Graphic.tgKind, calvix::GraphicPicture);
    EXPECT_EQ(tile.Graphic.tgPicture, given.tgPicture);
    EXPECT_EQ(tile.GraphicWidth, 100);
    EXPECT_EQ(tile.GraphicHeight, 150);
    const Bitmap sheet = GraphicToBitmap(set.Picture);
    ASSERT_TRUE(sheet);
    // The blank columns need an alpha channel, so the 24-bit sheet is widened to 32 bits.
    EXPECT_EQ(sheet.BitsPerPixel(), 32);
    // The thumbnail keeps the aspect: 21 x 32 centred, transparent beside it.
    EXPECT_EQ(test::PixelAt(sheet.get(), 32, 32) >> 24, 0u);
    EXPECT_EQ(test::PixelAt(sheet.get(), 48, 48) >> 24, 0xFFu);
    // The old tiles must come through the widening opaque: TileColor has 0xFF in its alpha byte.
    EXPECT_EQ(test::PixelAt(sheet.get(), 0, 0), TileColor(0));
    EXPECT_EQ(test::PixelAt(sheet.get(), 64, 32), TileColor(10));
}

TEST(TilePropertiesTest, ClearingTheSelectionPaintsItsAreaMagentaOnA24BitSheet) {
    TileSet set;
    set.Picture = test::TileSheetPicture();
    set.Tiles[27].Graphic = set.Picture;
    set.Tiles[27].GraphicHeight = 40;
    const TileSelection selection{3, 3, 3, 3, 27};
    Graphic cleared;
    StoreSelectionGraphic(set, selection, cleared);
    const Bitmap sheet = GraphicToBitmap(set.Picture);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet.BitsPerPixel(), 24);
    // First and last pixel of tile 27's square, 96 to 127 both ways; x = 128 already belongs to
    // tile 28.
    EXPECT_EQ(test::PixelAt(sheet.get(), 96, 96), ColorKey);
    EXPECT_EQ(test::PixelAt(sheet.get(), 127, 127), ColorKey);
    EXPECT_EQ(test::PixelAt(sheet.get(), 128, 96), TileColor(28));
    EXPECT_EQ(set.Tiles[27].Graphic.tgKind, calvix::GraphicNone);
    EXPECT_EQ(set.Tiles[27].GraphicHeight, 0);
}

}  // namespace
}  // namespace tk
