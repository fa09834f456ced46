// The extractor's rules: the view at a tile scale, the scroll overflow, the
// square under the pointer, and blocks of a 512 x 512 source copied into a
// 256 x 256 sheet at several tile scales, checked pixel for pixel in the
// picture stored again.

#include "editor/resources/module/tile_extractor.h"

#include "tile_sheet_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tk {
namespace {

using namespace test;

TEST(TileExtractorTest, TheViewIsThirtyTwoOverTheScaleTimesTheSource) {
    struct Case {
        int32_t width, height, scale;
        QSize view;
    };
    for (const Case& c : {Case{512, 512, 32, {512, 512}}, Case{512, 256, 16, {1024, 512}},
                          Case{512, 512, 64, {256, 256}}, Case{100, 30, 1, {3200, 960}},
                          Case{100, 30, 128, {25, 8}}, Case{33, 1, 64, {16, 0}}, Case{0, 0, 32, {0, 0}},
                          Case{65536, 2, 1, {2097152, 64}}})
        EXPECT_EQ(SourceViewSize(c.width, c.height, c.scale), c.view) << c.width << "x" << c.height << " at " << c.scale;
}

TEST(TileExtractorTest, TheOverflowIsWhatReachesPastTheViewport) {
    EXPECT_EQ(ScrollOverflow(1024, 300), 724);
    EXPECT_EQ(ScrollOverflow(300, 300), 0);
    EXPECT_EQ(ScrollOverflow(100, 300), 0);
    EXPECT_EQ(ScrollOverflow(2097152, 200), 2096952) << "past what 16 bits hold";
}

TEST(TileExtractorTest, TheSquareStartsAtThePointersCellWhereTheSelectionFits) {
    const QSize view(256, 256);
    struct Case {
        const char* name;
        double x, y;
        QSize selection;
        std::optional<QRect> square;
    };
    const Case cases[] = {
        {"one tile", 40, 70, {32, 32}, QRect(32, 64, 32, 32)},
        {"the last cell", 255.4, 255.4, {32, 32}, QRect(224, 224, 32, 32)},
        {"2 x 2 within the width", 223.4, 10, {64, 64}, QRect(192, 0, 64, 64)},
        {"2 x 2 past the width", 224, 10, {64, 64}, std::nullopt},
        {"2 x 2 at the bottom: the height is not allowed for", 10, 255, {64, 64}, QRect(0, 224, 64, 64)},
        {"below the view", 10, 256, {32, 32}, std::nullopt},
        {"left of the view", -0.1, 10, {32, 32}, std::nullopt},
        {"above the view", 10, -0.1, {32, 32}, std::nullopt},
        {"the position rounded, halves to even", 31.5, 62.5, {32, 32}, QRect(32, 32, 32, 32)},
    };
    for (const Case& c : cases) EXPECT_EQ(SourceSquareAt(c.x, c.y, view, c.selection), c.square) << c.name;
    EXPECT_EQ(SourceSquareAt(0, 0, QSize(0, 0), QSize(32, 32)), std::nullopt) << "no source";
}

TEST(TileExtractorTest, AtScale32ABlockIsTheSourceAtTheViewsPixels) {
    const Bitmap source = SourcePicture(512, 512, 24);
    TileSet set = SheetSet();
    const TileSelection selection{1, 2, 2, 3, 17};  // tiles 17, 25, 18, 26: 64 x 64 at (32, 64)
    const auto square = SourceSquareAt(100, 200, SourceViewSize(512, 512, 32), QSize(64, 64));
    ASSERT_EQ(square, QRect(96, 192, 64, 64));
    ASSERT_TRUE(CopySourceBlock(set, source.get(), *square, 32, selection));
    ExpectCopied(set, selection, [](int32_t x, int32_t y) { return SourceColor(96 + x, 192 + y); });
    EXPECT_EQ(StoredSheet(set).BitsPerPixel(), 24);
}

TEST(TileExtractorTest, AtOtherScalesTheBlockIsTheSourceUnderTheSquareResampled) {
    const Bitmap source = SourcePicture(512, 512, 24);
    struct Case {
        int32_t scale;
        double x, y;
        QRect block;  // in source pixels
        std::function<uint32_t(int32_t x, int32_t y)> pixel;
    };
    const Case cases[] = {
        // 32 x 32 source pixels shown as 64 x 64: each one twice.
        {16, 300, 100, QRect(144, 48, 32, 32), [](int32_t x, int32_t y) { return SourceColor(144 + x / 2, 48 + y / 2); }},
        // 128 x 128 source pixels in 64 x 64: the pixel under each centre.
        {64, 70, 40, QRect(128, 64, 128, 128),
         [](int32_t x, int32_t y) { return SourceColor(128 + 2 * x + 1, 64 + 2 * y + 1); }},
        // 40 x 40 in 64 x 64, at 20 source pixels a cell.
        {20, 33, 65, QRect(20, 40, 40, 40),
         [](int32_t x, int32_t y) { return SourceColor(20 + (2 * x + 1) * 40 / 128, 40 + (2 * y + 1) * 40 / 128); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        TileSet set = SheetSet();
        const TileSelection selection{5, 6, 6, 7, 53};  // 64 x 64 at (160, 192)
        const auto square = SourceSquareAt(c.x, c.y, SourceViewSize(512, 512, c.scale), QSize(64, 64));
        ASSERT_TRUE(square);
        EXPECT_EQ(SourceBlockRect(*square, c.scale), c.block);
        ASSERT_TRUE(CopySourceBlock(set, source.get(), *square, c.scale, selection));
        ExpectCopied(set, selection, c.pixel);
    }
}

TEST(TileExtractorTest, ABlockPastTheSourceOrWithoutOneCopiesNothing) {
    const Bitmap source = SourcePicture(512, 512, 24);
    TileSet set = SheetSet();
    const Graphic before = set.Picture;
    const TileSelection selection{0, 0, 1, 1, 0};
    // At 16 the view is 1024 high; a 64-high square at its last cell reaches 32 source pixels past the bottom.
    const auto square = SourceSquareAt(10, 1020, SourceViewSize(512, 512, 16), QSize(64, 64));
    ASSERT_EQ(square, QRect(0, 992, 64, 64));
    EXPECT_FALSE(CopySourceBlock(set, source.get(), *square, 16, selection));
    EXPECT_FALSE(CopySourceBlock(set, nullptr, QRect(0, 0, 64, 64), 32, selection));
    EXPECT_EQ(set.Picture.tgPicture, before.tgPicture);
}

TEST(TileExtractorTest, SourcesOfOtherDepthsKeepTheirPixels) {
    // A 32-bit source makes the sheet 32 bits with the source's alpha.
    const Bitmap rgba = SourcePicture(512, 512, 32, 0x80);
    TileSet set = SheetSet();
    const TileSelection one{3, 0, 3, 0, 3};
    ASSERT_TRUE(CopySourceBlock(set, rgba.get(), QRect(64, 32, 32, 32), 16, one));
    EXPECT_EQ(StoredSheet(set).BitsPerPixel(), 32);
    ExpectCopied(set, one, [](int32_t x, int32_t y) { return SourceColor(32 + x / 2, 16 + y / 2, 0x80); });

    // A palette source is taken at 24 bits, at scale 32 and resampled alike.
    const Bitmap palette(FreeImage_ConvertTo8Bits(SourcePicture(512, 512, 24).get()));
    ASSERT_EQ(FreeImage_GetBPP(palette.get()), 8u);
    const Bitmap grey(FreeImage_ConvertTo24Bits(palette.get()));
    for (int32_t scale : {32, 16}) {
        SCOPED_TRACE(scale);
        TileSet target = SheetSet();
        ASSERT_TRUE(CopySourceBlock(target, palette.get(), QRect(64, 64, 32, 32), scale, one));
        EXPECT_EQ(StoredSheet(target).BitsPerPixel(), 24);
        const int32_t step = scale == 32 ? 1 : 2, origin = 64 * scale / 32;
        ExpectCopied(target, one, [&](int32_t x, int32_t y) {
            return PixelAt(grey.get(), origin + x / step, origin + y / step);
        });
    }
}

}  // namespace
}  // namespace tk
