// What the tile-set panel shows for a selection: the common value or the
// mixed state of each property over pairs of tiles, the caption, the
// strips' scrolling, and the pictures cut from the sheet.

#include "editor/resources/module/tile_selection_display.h"

#include "editor_resources/bitmap_pixels.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace tk {
namespace {

// Handed to DescribeTileSelection as its formatter for the submersion. QString::number ignores the
// locale, so 0.5 is written "0.5" on any machine.
QString Text(float value) { return QString::number(double(value)); }

TEST(TileSelectionDisplayTest, EachPropertyShowsTheCommonValueOrItsMixedStateOverAPair) {
    // Tiles 0 and 8 (one column, two rows) start equal; each case changes tile 8.
    struct Case {
        // Also picks which checks to skip below, where it is wrapped in a std::string because ==
        // on two const char* would compare addresses.
        const char* what;
        std::function<void(Tile&)> change;
        // Must answer false while the tiles agree and true after the change; a predicate that is
        // true from the start fails on the untouched pair.
        std::function<bool(const TileSelectionView&)> mixed;
    };
    // The mixed state depends on the control: an empty text for the boxes, -1 for the shape, 2 for
    // the map edge, where 0 and 1 are the real answers. A differing roof set or roof tile hides
    // the whole roof, and the collision is disabled by a differing rectangle as well as by one
    // tile's own graphic.
    const std::vector<Case> cases{
        {"name", [](Tile& t) { t.Name = QStringLiteral("b"); }, [](auto& v) { return v.name.isEmpty(); }},
        {"shape", [](Tile& t) { t.Layer = 3; }, [](auto& v) { return v.shape == -1; }},
        {"shadow", [](Tile& t) { t.ShadowDistance = 9; }, [](auto& v) { return v.shadowDistance.isEmpty(); }},
        {"distance", [](Tile& t) { t.Distance = 64; }, [](auto& v) { return v.distance.isEmpty(); }},
        {"submersion", [](Tile& t) { t.Submersion = 1.25f; }, [](auto& v) { return v.submersion.isEmpty(); }},
        {"roof set", [](Tile& t) { t.RoofSet = 2; }, [](auto& v) { return !v.roofShown; }},
        {"roof tile", [](Tile& t) { t.RoofTile = 13; }, [](auto& v) { return !v.roofShown; }},
        {"collision", [](Tile& t) { t.Collision.x2 = 20; }, [](auto& v) { return !v.collisionEnabled; }},
        {"own graphic", [](Tile& t) { t.Graphic.tgKind = calvix::GraphicPicture; },
         [](auto& v) { return !v.collisionEnabled; }},
        {"map edge", [](Tile& t) { t.EdgeCountsAsOther = 1; }, [](auto& v) { return v.mapEdge == 2; }},
    };
    const TileSelection pair{0, 0, 0, 1, 0};
    for (const Case& c : cases) {
        TileSet set;
        for (int32_t n : {0, 8}) {
            Tile& tile = set.Tiles[size_t(n)];
            tile.Name = QStringLiteral("a");
            tile.Layer = 2;
            tile.ShadowDistance = 32;
            tile.Distance = 16;
            tile.Submersion = 0.5f;
            tile.RoofSet = 1;
            tile.RoofTile = 12;
        }
        const TileSelectionView same = DescribeTileSelection(set, pair, Text);
        EXPECT_FALSE(c.mixed(same)) << c.what;
        c.change(set.Tiles[8]);
        const TileSelectionView view = DescribeTileSelection(set, pair, Text);
        EXPECT_TRUE(c.mixed(view)) << c.what;
        // The other controls still show their common values.
        if (std::string(c.what) != "name") {
            EXPECT_EQ(view.name, QStringLiteral("a")) << c.what;
        }
        if (std::string(c.what) != "shadow") {
            EXPECT_EQ(view.shadowDistance, QStringLiteral("32")) << c.what;
        }
        if (std::string(c.what) != "submersion") {
            EXPECT_EQ(view.submersion, QStringLiteral("0.5")) << c.what;
        }
    }
}

TEST(TileSelectionDisplayTest, ALoneTileShowsEveryValueAndNoLaterTileUndoesAMismatch) {
    TileSet set;
    Tile& tile = set.Tiles[5];
    tile.Name = QStringLiteral("Rock");
    tile.Layer = 4;
    tile.ShadowDistance = -3;
    tile.EdgeCountsAsOther = 1;
    // Set 0 is a real roof set: a roof is shown for it, so zero must not be taken for none.
    tile.RoofSet = 0;
    tile.RoofTile = 7;
    tile.Graphic.tgKind = calvix::GraphicPicture;
    const TileSelectionView one = DescribeTileSelection(set, TileSelection{5, 0, 5, 0, 5}, Text);
    EXPECT_EQ(one.name, QStringLiteral("Rock"));
    EXPECT_EQ(one.shape, 4);
    EXPECT_EQ(one.shadowDistance, QStringLiteral("-3"));
    EXPECT_EQ(one.mapEdge, 1);
    EXPECT_TRUE(one.roofShown);
    EXPECT_EQ(one.roofSet, 0);
    EXPECT_EQ(one.roofTile, 7);
    // Its own graphic limits the collision button only in a larger selection.
    EXPECT_TRUE(one.collisionEnabled);

    // Names "a", "b", "": the box stays empty; a first tile without a roof shows none.
    TileSet three;
    // The third tile's empty name is the trap: once "a" and "b" have differed the box is empty,
    // and comparing tile 16 with the shown text instead of the first name would look like a match.
    three.Tiles[0].Name = QStringLiteral("a");
    three.Tiles[8].Name = QStringLiteral("b");
    three.Tiles[8].RoofSet = 3;
    // Bits other than bit 0 of the map-edge flag are not shown.
    three.Tiles[16].EdgeCountsAsOther = 2;
    const TileSelectionView view = DescribeTileSelection(three, TileSelection{0, 0, 0, 2, 0}, Text);
    // 2 & 1 is 0, the same as for the other two tiles, so the state is a plain 0 and not the mixed
    // 2.
    EXPECT_EQ(view.mapEdge, 0);
    EXPECT_TRUE(view.name.isEmpty());
    EXPECT_FALSE(view.roofShown);
    EXPECT_TRUE(view.collisionEnabled);
}

TEST(TileSelectionDisplayTest, TheCaptionGivesTheSquaresSizeExceptForALoneLowerObjectTile) {
    const QString base = QStringLiteral("Editable Selection:");
    EXPECT_EQ(SelectionCaption(base, QRect(0, 0, 64, 32), false, 0), QStringLiteral("Editable Selection (64x32):"));
    // The bare caption needs both a lone tile and type 1. The rows after it change one of the two
    // at a time: types 0 and 2 with a lone tile, then type 1 with a square of two tiles.
    EXPECT_EQ(SelectionCaption(base, QRect(32, 0, 32, 32), true, 1), base);
    EXPECT_EQ(SelectionCaption(base, QRect(32, 0, 32, 32), true, 0), QStringLiteral("Editable Selection (32x32):"));
    EXPECT_EQ(SelectionCaption(base, QRect(32, 0, 32, 32), true, 2), QStringLiteral("Editable Selection (32x32):"));
    EXPECT_EQ(SelectionCaption(base, QRect(0, 0, 64, 32), false, 1), QStringLiteral("Editable Selection (64x32):"));
}

TEST(TileSelectionDisplayTest, AStripLongerThanItsHolderScrollsByItsOverflow) {
    const StripScroll none = AnimationScroll(96, 96);
    EXPECT_FALSE(none.enabled);
    const StripScroll tall = AnimationScroll(320, 100);
    EXPECT_TRUE(tall.enabled);
    EXPECT_EQ(tall.smallStep, 32);
    EXPECT_EQ(tall.largeStep, 100);
    // 320 - 100 = 220, the offset at which the strip's end meets the holder's end. A small step is
    // one tile and a large one the holder's length.
    EXPECT_EQ(tall.maximum, 220);
    EXPECT_FALSE(TerraformationScroll(140, 140).enabled);
    const StripScroll wide = TerraformationScroll(350, 200);
    EXPECT_TRUE(wide.enabled);
    EXPECT_EQ(wide.maximum, 150);
    EXPECT_EQ(wide.largeStep, 200);
}

TEST(TileSelectionDisplayTest, TheStripAndTheSelectionAreCutFromTheSheet) {
    Bitmap sheet = test::DistinctBitmap(256, 256, 24);
    Tile tile;
    // Frame 9 is cut at (32, 32), since 9 = 1 + 8 * 1, and frame 63 at (224, 224). They are
    // stacked downwards, so strip pixel (31, 63) is (31, 31) of the second frame: 224 + 31 = 255
    // both ways.
    tile.AnimationFrames = {9, 63};
    const QImage strip = AnimationStrip(sheet.get(), tile);
    ASSERT_EQ(strip.size(), QSize(32, 64));
    EXPECT_EQ(strip.pixel(0, 0), test::DistinctColor(32, 32));
    EXPECT_EQ(strip.pixel(31, 63), test::DistinctColor(255, 255));
    // Without a sheet the strip is sized but not drawn; without frames it is empty.
    EXPECT_EQ(AnimationStrip(nullptr, tile).size(), QSize(32, 64));
    // A QImage made with just a size has undefined pixels, so the strip has to be filled with
    // transparency even when nothing is drawn.
    EXPECT_EQ(qAlpha(AnimationStrip(nullptr, tile).pixel(3, 3)), 0);
    EXPECT_TRUE(AnimationStrip(sheet.get(), Tile{}).isNull());

    const Bitmap cut = CutSelection(sheet.get(), QRect(64, 32, 64, 32));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut.Width(), 64);
    EXPECT_EQ(cut.Height(), 32);
    EXPECT_EQ(test::PixelAt(cut.get(), 0, 0), test::DistinctColor(64, 32));
    EXPECT_EQ(test::PixelAt(cut.get(), 63, 31), test::DistinctColor(127, 63));
    EXPECT_FALSE(CutSelection(nullptr, QRect(0, 0, 32, 32)));

    TileSet set;
    // The picture is the cut encoded, so its pixel (5, 6) comes from (64 + 5, 32 + 6) of the
    // sheet.
    const Graphic picture = SelectionGraphic(set, TileSelection{2, 1, 3, 1, 10}, cut.get());
    EXPECT_EQ(picture.tgKind, calvix::GraphicPicture);
    const Bitmap back = GraphicToBitmap(picture);
    EXPECT_EQ(test::PixelAt(back.get(), 5, 6), test::DistinctColor(69, 38));
    EXPECT_EQ(SelectionGraphic(set, TileSelection{}, nullptr).tgKind, calvix::GraphicNone);
    set.Tiles[10].Graphic.tgKind = calvix::GraphicModel;
    set.Tiles[10].Graphic.tgModel = {1, 2, 3};
    // A lone tile's own graphic wins over the cut, and its model bytes come back as they are.
    EXPECT_EQ(SelectionGraphic(set, TileSelection{2, 1, 2, 1, 10}, cut.get()).tgModel, (std::vector<uint8_t>{1, 2, 3}));
    // A larger selection shows the sheet even when its anchor has its own graphic.
    EXPECT_EQ(SelectionGraphic(set, TileSelection{2, 1, 3, 1, 10}, cut.get()).tgKind, calvix::GraphicPicture);
}

}  // namespace
}  // namespace tk
