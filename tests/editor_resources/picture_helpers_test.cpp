/*
 * Checks the helpers that cut, recolour, create, paste, resize and fit bitmaps, pixel by pixel.
 * The source pictures give a pixel a colour computed from its position, so a result that is
 * shifted, flipped or mixed up shows at once. Expected values are computed from the same function
 * with the offset taken off. New area is filled by depth, with magenta in 24-bit pictures and
 * usually with transparent black in 32-bit ones. Wrong sizes raise an Error, while a missing
 * picture gives an empty Bitmap.
 */
#include "editor/resources/module/picture_helpers.h"

#include "bitmap_pixels.h"
#include "editor/resources/module/graphic_previews.h"
#include "engine/base/error.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tk {
namespace {

// The pictures of bitmap_pixels.h.
using namespace test;

constexpr uint32_t Magenta24 = 0xFFFF00FFu;  // how a 24-bit magenta pixel reads

// ExtractTile reads the shared TileSets, which are therefore emptied before and after a test.
class PictureHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { GameDataGlobals::ResetAll(); }
    void TearDown() override { GameDataGlobals::ResetAll(); }
};

// ---------------------------------------------------------------- tiles

TEST_F(PictureHelpersTest, ExtractTileCopiesTheTilesSquareOfTheSheet) {
    // The first index is the type and the second the set. Set 0 is left without a picture for the
    // last check.
    TileSets[1].resize(2);
    TileSets[1][1].Picture = EncodeGraphicPicture(DistinctBitmap(256, 256, 24));
    struct Case {
        uint8_t tile;
        int32_t left, top;
    };
    // A sheet of 256 pixels has 8 tiles of 32 in a row. Tile 9 is in column 1 of row 1, at (32,
    // 32), and 63 is the last one, at (224, 224).
    for (const Case& c : {Case{0, 0, 0}, Case{7, 224, 0}, Case{9, 32, 32}, Case{63, 224, 224}}) {
        const Bitmap tile = ExtractTile(1, 1, c.tile);
        ASSERT_TRUE(tile) << int(c.tile);
        ASSERT_EQ(tile.Width(), 32);
        ASSERT_EQ(tile.Height(), 32);
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                ASSERT_EQ(PixelAt(tile.get(), x, y), DistinctColor(c.left + x, c.top + y)) << int(c.tile);
    }
    // Tile 64 would start at row 256, just below the sheet. That gives an empty bitmap, unlike a
    // wrong type or set, which raises an error.
    EXPECT_FALSE(ExtractTile(1, 1, 64)) << "beyond the sheet";
    EXPECT_FALSE(ExtractTile(1, 0, 9)) << "a set without a picture";
}

TEST_F(PictureHelpersTest, ExtractTileOutsideTheListsRaisesTheSubscriptError) {
    TileSets[0].resize(1);
    // Type 3 and index 1 are the first values past the end, and -1 is tried for both.
    for (const auto& [type, index] : {std::pair{3, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        try {
            ExtractTile(type, index, 0);
            // Needed because a call that does not throw would otherwise pass without any check.
            ADD_FAILURE() << type << " " << index;
        } catch (const Error& error) {
            EXPECT_EQ(error.number, 9) << type << " " << index;
        }
    }
}

// ---------------------------------------------------------------- colours

TEST_F(PictureHelpersTest, ReplaceBitmapColorMatchesAllFourChannels) {
    struct Case {
        const char* name;
        int32_t bitsPerPixel;
        uint32_t pixel, expected;
    };
    const Case cases[] = {
        {"24-bit key, opaque after the conversion", 24, ColorKey, 0x00123456u},
        {"32-bit key", 32, ColorKey, 0x00123456u},
        {"magenta of another alpha", 32, 0x80FF00FFu, 0x80FF00FFu},
        {"another colour", 32, 0xFFFF01FFu, 0xFFFF01FFu},
    };
    for (const Case& c : cases) {
        Bitmap bitmap = DistinctBitmap(4, 3, c.bitsPerPixel);
        SetPixelAt(bitmap.get(), 2, 1, c.pixel);
        // Works on the bitmap it is given and turns it into 32 bits, so a 24-bit key pixel has its
        // alpha filled in before it is compared. The replacement colour is stored with its alpha
        // of 0.
        ReplaceBitmapColor(bitmap, ColorKey, 0x00123456u);
        ASSERT_EQ(bitmap.BitsPerPixel(), 32) << c.name;
        EXPECT_EQ(PixelAt(bitmap.get(), 2, 1), c.expected) << c.name;
        // A neighbour that is not the key must come through the conversion unchanged.
        EXPECT_EQ(PixelAt(bitmap.get(), 1, 2), DistinctColor(1, 2)) << c.name;
    }
}

// ---------------------------------------------------------------- making and pasting

TEST_F(PictureHelpersTest, NewBitmapFillsEveryPixel) {
    const Bitmap clear = NewBitmap(3, 2, 32, 0);
    const Bitmap keyed = NewBitmap(3, 2, 24, ColorKey);
    ASSERT_EQ(clear.BitsPerPixel(), 32);
    ASSERT_EQ(keyed.BitsPerPixel(), 24);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(PixelAt(clear.get(), x, y), 0u);
            EXPECT_EQ(PixelAt(keyed.get(), x, y), Magenta24);
        }
    // A depth of 8 bits and a width of 70000 are refused with an Error and give no empty bitmap.
    EXPECT_THROW(NewBitmap(3, 2, 8, 0), Error);
    EXPECT_THROW(NewBitmap(70000, 1, 32, 0), Error);
}

TEST_F(PictureHelpersTest, PasteBitmapRectCopiesWithoutBlending) {
    const Bitmap destination = NewBitmap(8, 8, 32, 0x80102030u);
    const Bitmap source = DistinctBitmap(6, 6, 32, 0x40);
    // Copies 2 x 4 pixels from (3, 1) in the source to (1, 2). Columns 1 and 2 and rows 2 to 5 of
    // the destination change.
    PasteBitmapRect(destination.get(), source.get(), 1, 2, 3, 1, 2, 4);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 2 && y < 6;
            // The source's alpha of 0x40 arrives as it is; blending would have mixed in the colour
            // underneath.
            const uint32_t expected = inside ? DistinctColor(x - 1 + 3, y - 2 + 1, 0x40) : 0x80102030u;
            ASSERT_EQ(PixelAt(destination.get(), x, y), expected) << x << "," << y;
        }
    // 4 + 4 reaches column 8 of a source that is 6 wide.
    EXPECT_THROW(PasteBitmapRect(destination.get(), source.get(), 0, 0, 4, 4, 4, 4), Error) << "beyond the source";
}

// ---------------------------------------------------------------- canvases

// Every pixel of the result: the source's within both sizes, the fill elsewhere.
void ExpectCanvas(FIBITMAP* result, int32_t sourceWidth, int32_t sourceHeight, uint32_t fill, uint32_t alpha,
                  const char* name) {
    // A failed ASSERT leaves this function but not the test that called it, so the remaining cases
    // still run.
    for (int32_t y = 0; y < int32_t(FreeImage_GetHeight(result)); ++y)
        for (int32_t x = 0; x < int32_t(FreeImage_GetWidth(result)); ++x) {
            const bool inside = x < sourceWidth && y < sourceHeight;
            ASSERT_EQ(PixelAt(result, x, y), inside ? DistinctColor(x, y, alpha) : fill) << name << " " << x << "," << y;
        }
}

TEST_F(PictureHelpersTest, SetBitmapCanvasCutsAndGrowsAtTheRightAndBottom) {
    struct Case {
        const char* name;
        int32_t bitsPerPixel, width, height;
        uint32_t fill;
    };
    // The fill of a 32-bit picture depends on the change: 0 if neither side shrinks, but the key
    // colour if one side shrinks while the other grows. A 24-bit picture gets magenta in both.
    const Case cases[] = {
        {"cut", 24, 30, 20, 0},
        {"own size", 32, 100, 50, 0},
        {"grown, 24-bit", 24, 120, 60, Magenta24},
        {"grown, 32-bit", 32, 120, 60, 0},
        {"grown at the right only", 32, 101, 50, 0},
        {"narrower and taller", 24, 80, 70, Magenta24},
        {"narrower and taller, 32-bit", 32, 80, 70, ColorKey},
        {"wider and lower", 24, 110, 40, Magenta24},
        {"wider and lower, 32-bit", 32, 110, 40, ColorKey},
    };
    for (const Case& c : cases) {
        // 24-bit pixels have no alpha and read as opaque. The 0x7F shows that a 32-bit picture
        // keeps its own.
        const uint32_t alpha = c.bitsPerPixel == 32 ? 0x7F : 0xFF;
        const Bitmap source = DistinctBitmap(100, 50, c.bitsPerPixel, alpha);
        const Bitmap result = SetBitmapCanvas(source.get(), c.width, c.height);
        ASSERT_TRUE(result) << c.name;
        // Even at the same size the result is a new bitmap, so source and result can be freed
        // independently.
        EXPECT_NE(result.get(), source.get()) << c.name;
        EXPECT_EQ(result.Width(), c.width) << c.name;
        EXPECT_EQ(result.Height(), c.height) << c.name;
        EXPECT_EQ(result.BitsPerPixel(), c.bitsPerPixel) << c.name;
        ExpectCanvas(result.get(), 100, 50, c.fill, alpha, c.name);
        EXPECT_EQ(PixelAt(source.get(), 99, 49), DistinctColor(99, 49, alpha)) << c.name << ": source kept";
    }
    const Bitmap source = DistinctBitmap(4, 4, 24);
    EXPECT_THROW(SetBitmapCanvas(source.get(), 0, 4), Error);
    EXPECT_THROW(SetBitmapCanvas(source.get(), 70000, 4), Error);
}

TEST_F(PictureHelpersTest, PadBitmapFillsTheMarginsByDepth) {
    for (const auto& [bitsPerPixel, fill] : {std::pair{24, Magenta24}, std::pair{32, 0u}}) {
        const Bitmap source = DistinctBitmap(5, 4, bitsPerPixel);
        // The margins are left, top, right and bottom: 1 + 5 + 3 = 9 wide and 2 + 4 + 4 = 10 high.
        const Bitmap padded = PadBitmap(source.get(), 1, 2, 3, 4);
        ASSERT_EQ(padded.Width(), 9);
        ASSERT_EQ(padded.Height(), 10);
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 9; ++x) {
                const bool inside = x >= 1 && x < 6 && y >= 2 && y < 6;
                ASSERT_EQ(PixelAt(padded.get(), x, y), inside ? DistinctColor(x - 1, y - 2) : fill)
                    << bitsPerPixel << " " << x << "," << y;
            }
    }
}

// ---------------------------------------------------------------- fitting

TEST_F(PictureHelpersTest, FitBitmapScalesWithTheFilterOfItsDirectionAndCentres) {
    struct Case {
        const char* name;
        int32_t width, height, boxWidth, boxHeight;
        bool keepAspect;
        int32_t left, top, scaledWidth, scaledHeight;
        FREE_IMAGE_FILTER filter;
    };
    // The smaller of the two ratios is used: 64 x 64 in 32 x 16 becomes 16 x 16 with (32 - 16) / 2
    // = 8 on the left, and a margin of 8.5 is cut to 8. Halves in the scaled size go to the even
    // number, so 2.5 becomes 2 and 7.5 becomes 8. The box filter is used as soon as one side
    // grows, even if the other shrinks.
    const Case cases[] = {
        {"shrunk, wider box", 64, 64, 32, 16, true, 8, 0, 16, 16, FILTER_BSPLINE},
        {"odd margin", 64, 64, 33, 16, true, 8, 0, 16, 16, FILTER_BSPLINE},
        {"stretched", 64, 64, 32, 16, false, 0, 0, 32, 16, FILTER_BSPLINE},
        {"enlarged, taller box", 10, 5, 40, 40, true, 0, 10, 40, 20, FILTER_BOX},
        {"enlarged one way only", 64, 64, 128, 16, false, 0, 0, 128, 16, FILTER_BOX},
        {"2.5 rounds to 2", 1, 4, 10, 10, true, 4, 0, 2, 10, FILTER_BOX},
        {"7.5 rounds to 8", 3, 4, 10, 10, true, 1, 0, 8, 10, FILTER_BOX},
        {"own size", 12, 7, 12, 7, true, 0, 0, 12, 7, FILTER_BOX},
    };
    for (const Case& c : cases) {
        const Bitmap source = DistinctBitmap(c.width, c.height, 32);
        // A picture that already fits must come back with its exact pixels, so the expected one is
        // a copy and not a rescaled picture.
        const bool sameSize = c.scaledWidth == c.width && c.scaledHeight == c.height;
        const Bitmap expected(sameSize ? FreeImage_Clone(source.get())
                                       : FreeImage_Rescale(source.get(), c.scaledWidth, c.scaledHeight, c.filter));
        // FitBitmap takes over the bitmap it is given, so it gets a copy and the source stays
        // usable.
        const Bitmap fitted = FitBitmap(Bitmap(FreeImage_Clone(source.get())), c.boxWidth, c.boxHeight,
                                        c.keepAspect, 0);
        ASSERT_TRUE(fitted) << c.name;
        ASSERT_EQ(fitted.BitsPerPixel(), 32) << c.name;
        ASSERT_EQ(fitted.Width(), c.boxWidth) << c.name;
        ASSERT_EQ(fitted.Height(), c.boxHeight) << c.name;
        for (int32_t y = 0; y < c.boxHeight; ++y)
            for (int32_t x = 0; x < c.boxWidth; ++x) {
                const int32_t sx = x - c.left, sy = y - c.top;
                const bool inside = sx >= 0 && sx < c.scaledWidth && sy >= 0 && sy < c.scaledHeight;
                ASSERT_EQ(PixelAt(fitted.get(), x, y), inside ? PixelAt(expected.get(), sx, sy) : 0u)
                    << c.name << " " << x << "," << y;
            }
    }
}

TEST_F(PictureHelpersTest, FitBitmapEnlargesPixelsSharplyAndReplacesTheKey) {
    Bitmap source = DistinctBitmap(10, 5, 24);
    SetPixelAt(source.get(), 3, 2, ColorKey);
    // The factor is min(40 / 10, 40 / 5) = 4, so the picture is 40 x 20 and starts at row 10.
    const Bitmap fitted = FitBitmap(std::move(source), 40, 40, true, 0x80ABCDEFu);
    ASSERT_EQ(fitted.Width(), 40);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            // The key pixel (3, 2) becomes a block of 4 x 4 in the new colour with hard edges;
            // smoothing would have left a magenta rim around it.
            const uint32_t expected = x / 4 == 3 && y / 4 == 2 ? 0x80ABCDEFu : DistinctColor(x / 4, y / 4);
            ASSERT_EQ(PixelAt(fitted.get(), x, y + 10), expected) << x << "," << y;
        }
    // Rows 9 and 30 are the nearest ones outside the picture and must be transparent.
    EXPECT_EQ(PixelAt(fitted.get(), 0, 9), 0u);
    EXPECT_EQ(PixelAt(fitted.get(), 39, 30), 0u);
}

TEST_F(PictureHelpersTest, FitBitmapKeepsAPixelOfAVeryLongPicture) {
    // The factor 10 / 200 makes the height 0.05, which would round to 0. It is held at 1, and (10
    // - 1) / 2 puts the row at 4.
    const Bitmap fitted = FitBitmap(DistinctBitmap(200, 1, 24), 10, 10, true, 0);
    ASSERT_EQ(fitted.Width(), 10);
    ASSERT_EQ(fitted.Height(), 10);
    EXPECT_EQ(PixelAt(fitted.get(), 5, 3), 0u);
    EXPECT_EQ(PixelAt(fitted.get(), 5, 4) >> 24, 0xFFu) << "the one row, centred";
    EXPECT_EQ(PixelAt(fitted.get(), 5, 5), 0u);
    // An empty bitmap comes back empty and raises no error.
    EXPECT_FALSE(FitBitmap(Bitmap(), 10, 10, true, 0));
}

}  // namespace
}  // namespace tk
