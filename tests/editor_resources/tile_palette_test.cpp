// The tile palette's gestures (selecting a rectangle, building an
// animation with the right button), the animation strip's frame removal,
// the preview's frame at a time, and the set-wide flag edits.

#include "editor/resources/module/tile_palette.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// The centre of tile n on the palette.
double X(int32_t n) { return (n % 8) * 32 + 16; }
// The integer division drops the column before scaling: tile 10 is in row 1, so its centre is at y
// = 48, with x = 80.
double Y(int32_t n) { return (n / 8) * 32 + 16; }

// Animation frames are tile numbers stored as bytes; the grid's 0 to 63 fit.
std::vector<uint8_t> Frames(std::initializer_list<int> frames) {
    std::vector<uint8_t> bytes;
    for (int f : frames) bytes.push_back(uint8_t(f));
    return bytes;
}

TEST(TileSetPaletteTest, TheTileUnderAPositionIsClampedIntoTheGrid) {
    struct Case {
        double x, y;
        int32_t tile;
    };
    // Positions are rounded before the division by 32, so 31.4 is still column 0 and 31.6 is
    // column 1. Clamping comes after and works per axis: 255.7 rounds to 256, which would be
    // column 8, and ends at 7, while (10, 900) keeps column 0 and gets row 7, tile 56.
    for (const Case& c : {Case{0, 0, 0}, Case{31.4, 0, 0}, Case{31.6, 0, 1}, Case{40, 70, 17}, Case{-50, -1, 0},
                          Case{300, 10, 7}, Case{255.7, 255.7, 63}, Case{10, 900, 56}})
        EXPECT_EQ(PaletteTileAt(c.x, c.y), c.tile) << c.x << ", " << c.y;
}

TEST(TileSetPaletteTest, ALeftDragSelectsTheRectangleWithItsCornersSorted) {
    TileSetPalette palette;
    // Selecting needs no tile set, so null is passed throughout this test.
    EXPECT_EQ(palette.Press(PaletteLeftButton, X(10), Y(10), GeneralPage, nullptr), PaletteChange::Selection);
    EXPECT_EQ(palette.AnchorTile(), 10);
    EXPECT_TRUE(palette.Selection().Single());
    // The same tile again changes nothing; another one widens the selection.
    EXPECT_EQ(palette.Move(PaletteLeftButton, X(10) + 3, Y(10), GeneralPage, nullptr), PaletteChange::None);
    // Tile 10 is column 2, row 1 and tile 3 is column 3, row 0, so the drag runs right and up. The
    // bounds get sorted while the anchor stays on the pressed tile.
    EXPECT_EQ(palette.Move(PaletteLeftButton, X(3), Y(3), GeneralPage, nullptr), PaletteChange::Selection);
    const TileSelection& s = palette.Selection();
    EXPECT_EQ(s.FirstColumn, 2);
    EXPECT_EQ(s.LastColumn, 3);
    EXPECT_EQ(s.FirstRow, 0);
    EXPECT_EQ(s.LastRow, 1);
    EXPECT_EQ(s.Anchor, 10);
    // Tiles are listed column by column, not row by row; code that pairs them with pixels has to
    // follow the same order.
    EXPECT_EQ(s.Tiles(), (std::vector<int32_t>{2, 10, 3, 11}));
    EXPECT_EQ(s.Square(), QRect(64, 0, 64, 64));
    // Moves with other buttons held, and a second press, are ignored.
    EXPECT_EQ(palette.Move(PaletteRightButton, X(63), Y(63), GeneralPage, nullptr), PaletteChange::None);
    // The left button is still held, and the palette follows one button until Release, so this
    // press must not take over the drag.
    EXPECT_EQ(palette.Press(PaletteRightButton, X(63), Y(63), GeneralPage, nullptr), PaletteChange::None);
    palette.Release();
    EXPECT_EQ(palette.HeldButton(), 0);
    // A new left press begins a new selection of the pressed tile, on either page.
    palette.Press(PaletteLeftButton, X(45), Y(45), ExtractorPage, nullptr);
    EXPECT_EQ(palette.Selection().Tiles(), std::vector<int32_t>{45});
    palette.Release();
    EXPECT_EQ(palette.SelectFirstTile(GeneralPage, nullptr), PaletteChange::Selection);
    EXPECT_EQ(palette.Selection().Tiles(), std::vector<int32_t>{0});
    // Selecting the first tile this way isn't a press: no button is left held, so no Release has
    // to follow.
    EXPECT_EQ(palette.HeldButton(), 0);
}

TEST(TileSetPaletteTest, ARightDragOverALoneTileAppendsEveryTileEntered) {
    TileSet set;
    set.Tiles[2].AnimationDuration = 250;
    TileSetPalette palette;
    palette.Press(PaletteLeftButton, X(2), Y(2), GeneralPage, &set);
    palette.Release();
    // The selected tile had no animation, so its own number is put in first and the pressed tile
    // second. Starting an animation also replaces the old duration of 250 with 100.
    EXPECT_EQ(palette.Press(PaletteRightButton, X(5), Y(5), GeneralPage, &set), PaletteChange::Animation);
    EXPECT_EQ(set.Tiles[2].AnimationFrames, Frames({2, 5}));
    EXPECT_EQ(set.Tiles[2].AnimationDuration, 100);
    palette.Move(PaletteRightButton, X(6), Y(6), GeneralPage, &set);
    // Still inside tile 6, so nothing is added. Frames are appended on entering a different tile,
    // which is also why going back to 5 adds it a second time.
    palette.Move(PaletteRightButton, X(6) + 1, Y(6), GeneralPage, &set);
    palette.Move(PaletteRightButton, X(5), Y(5), GeneralPage, &set);
    EXPECT_EQ(set.Tiles[2].AnimationFrames, Frames({2, 5, 6, 5}));
    palette.Release();
    // An animated tile keeps its duration; its own cell appends itself.
    set.Tiles[2].AnimationDuration = 40;
    palette.Press(PaletteRightButton, X(2), Y(2), GeneralPage, &set);
    palette.Release();
    EXPECT_EQ(set.Tiles[2].AnimationFrames, Frames({2, 5, 6, 5, 2}));
    EXPECT_EQ(set.Tiles[2].AnimationDuration, 40);
    // Right presses edit the selected tile's animation and leave the selection where it was, so
    // the whole drag writes to tile 2.
    EXPECT_EQ(palette.Selection().Tiles(), std::vector<int32_t>{2});
}

TEST(TileSetPaletteTest, ARightDragChangesNoAnimationOnTheExtractorPageOrOverSeveralTiles) {
    TileSet set;
    TileSetPalette palette;
    palette.Press(PaletteLeftButton, X(2), Y(2), GeneralPage, &set);
    palette.Release();
    // The selection is a single tile here, so the page alone is what stops the animation.
    EXPECT_EQ(palette.Press(PaletteRightButton, X(5), Y(5), ExtractorPage, &set), PaletteChange::None);
    palette.Release();
    palette.Press(PaletteLeftButton, X(0), Y(0), GeneralPage, &set);
    // Dragging from 0 to 9 selects 0, 1, 8 and 9; with more than one tile selected there is no
    // single animation to append to.
    palette.Move(PaletteLeftButton, X(9), Y(9), GeneralPage, &set);
    palette.Release();
    EXPECT_EQ(palette.Press(PaletteRightButton, X(5), Y(5), GeneralPage, &set), PaletteChange::None);
    // The hovered tile is still updated by a press that changes nothing.
    EXPECT_EQ(palette.HoveredTile(), 5);
    for (const Tile& tile : set.Tiles) EXPECT_TRUE(tile.AnimationFrames.empty());
}

TEST(TileSetPaletteTest, ARightPressOnTheStripRemovesThatFrameButNeverTheFirst) {
    struct Case {
        std::vector<uint8_t> frames;
        int32_t button;
        double y;
        std::vector<uint8_t> left;
        bool changed;
    };
    // The strip is vertical with 32 pixels a frame, so y / 32 is the index: 40 gives 1 and 64
    // gives 2. Index 0 is refused. When a removal would leave the first frame alone, as with {5,
    // 6}, the list is emptied and the tile is no longer animated.
    const std::vector<Case> cases{
        {Frames({5, 6, 7}), PaletteRightButton, 40, Frames({5, 7}), true},
        {Frames({5, 6, 7}), PaletteRightButton, 64, Frames({5, 6}), true},
        {Frames({5, 6, 7}), PaletteRightButton, 10, Frames({5, 6, 7}), false},
        {Frames({5, 6, 7}), PaletteLeftButton, 40, Frames({5, 6, 7}), false},
        {Frames({5, 6, 7}), PaletteRightButton, 96, Frames({5, 6, 7}), false},  // below the strip
        {Frames({5, 6}), PaletteRightButton, 33, {}, true},
    };
    for (const Case& c : cases) {
        Tile tile;
        tile.AnimationFrames = c.frames;
        const auto height = int32_t(c.frames.size()) * 32;
        EXPECT_EQ(RemoveAnimationFrame(tile, c.button, 4, c.y, 32, height), c.changed) << c.y;
        EXPECT_EQ(tile.AnimationFrames, c.left) << c.y;
    }
    Tile tile;
    tile.AnimationFrames = Frames({5, 6, 7});
    // The strip's right edge is exclusive: x = 32 on a strip 32 wide is already outside, just as y
    // = 96 is for three frames.
    EXPECT_FALSE(RemoveAnimationFrame(tile, PaletteRightButton, 32, 40, 32, 96));
}

TEST(TileSetPaletteTest, ThePreviewFollowsTheClockAndAZeroDurationShowsNothing) {
    Tile tile;
    // No frames gives -1, which keeps the modulo by the frame count from being reached with zero.
    EXPECT_EQ(AnimationFrameAt(tile, 500), -1);
    tile.AnimationFrames = Frames({5, 6, 7});
    tile.AnimationDuration = 100;
    std::vector<int32_t> shown;
    // The result is an index into the frame list, not a tile number: clock / duration modulo 3, so
    // clock 300 is back at index 0, which is tile 5.
    for (int64_t clock = 100; clock <= 400; clock += 100) shown.push_back(AnimationFrameAt(tile, clock));
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 0, 1}));
    // Many hours of editing still count.
    EXPECT_EQ(AnimationFrameAt(tile, int64_t(1) << 40), int32_t(((int64_t(1) << 40) / 100) % 3));
    tile.AnimationDuration = 0;
    EXPECT_EQ(AnimationFrameAt(tile, 500), -1);
    tile.AnimationDuration = -5;
    EXPECT_EQ(AnimationFrameAt(tile, 500), -1);
}

TEST(TileSetPaletteTest, AWallSetTerraformsWithoutTheMapsEdgesAndTheFlagsFollowTheBoxes) {
    TileSet set;
    // Even tiles start with the lowest bit set and odd tiles with it clear, so both the clearing
    // and the setting are seen, along with the higher bits staying as they were.
    for (size_t n = 0; n < set.Tiles.size(); ++n) set.Tiles[n].EdgeCountsAsOther = uint8_t(n % 2 == 0 ? 0x03 : 0x06);
    ApplyWallSet(set, true);
    for (size_t n = 0; n < set.Tiles.size(); ++n)
        EXPECT_EQ(set.Tiles[n].EdgeCountsAsOther, n % 2 == 0 ? 0x02 : 0x06) << n;
    // Turning the wall set off sets the lowest bit in every tile and doesn't bring back earlier
    // values: odd tiles began at 0x06 and end at 0x07.
    ApplyWallSet(set, false);
    for (size_t n = 0; n < set.Tiles.size(); ++n)
        EXPECT_EQ(set.Tiles[n].EdgeCountsAsOther, n % 2 == 0 ? 0x03 : 0x07) << n;
    // The first box is bit 0 and the second is bit 1. Each call writes both, so the last one goes
    // from 3 to 2 and doesn't keep the first bit.
    StoreTileSetFlags(set, true, false);
    EXPECT_EQ(set.Flags, 1);
    StoreTileSetFlags(set, true, true);
    EXPECT_EQ(set.Flags, 3);
    StoreTileSetFlags(set, false, true);
    EXPECT_EQ(set.Flags, 2);
}

TEST(TileSetPaletteTest, TheMapEdgeFlagAndTheShapeGoIntoExactlyTheSelectedTiles) {
    TileSet set;
    // A tile with other bits already set shows that the flag replaces the whole value: 6 becomes
    // 1, not 7.
    set.Tiles[1].EdgeCountsAsOther = 6;
    TileSelection selection{0, 0, 1, 1, 0};
    SetMapEdgeFlag(set, selection, 1);
    // Columns 3 to 5 of row 2, which are tiles 19 to 21. The shape is stored in the tile's Layer,
    // and the loop checks that no tile outside the selections was touched.
    SetTileShape(set, TileSelection{3, 2, 5, 2, 19}, 4);
    for (int32_t n = 0; n < TilesPerSet; ++n) {
        const bool edged = n == 0 || n == 1 || n == 8 || n == 9;
        EXPECT_EQ(set.Tiles[size_t(n)].EdgeCountsAsOther, edged ? 1 : 0) << n;
        EXPECT_EQ(set.Tiles[size_t(n)].Layer, n >= 19 && n <= 21 ? 4 : 0) << n;
    }
}

}  // namespace
}  // namespace tk
