// The editor's image operations on FreeImage: decoding, filling, copying
// rectangles (clipped to both images) and encoding as PNG, looked at
// pixel by pixel through FreeImage itself.

#include "editor/imaging/freeimage_image_operations.h"

#include "engine/base/error.h"
#include "support/recording_host.h"

#include <FreeImage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tk {
namespace {

// ARGB of the pixel at (x, y), y counted from the top.
uint32_t PixelOf(FIBITMAP* bitmap, int x, int y) {
    // FreeImage numbers scanlines from the bottom, so the row is turned over: in a picture 4 high,
    // y = 0 reads scanline 3.
    RGBQUAD q{};
    EXPECT_TRUE(FreeImage_GetPixelColor(bitmap, unsigned(x), FreeImage_GetHeight(bitmap) - 1 - unsigned(y), &q));
    // Below 32 bits a pixel there is no alpha to read, so it counts as opaque and compares equal
    // to colours written with 0xFF on top.
    const uint32_t alpha = FreeImage_GetBPP(bitmap) == 32 ? q.rgbReserved : 0xFF;
    return alpha << 24 | uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
}

// The picture decoded by FreeImage, for looking at its pixels.
struct Decoded {
    explicit Decoded(const Graphic& graphic) {
        // FreeImage wraps the caller's bytes without copying them and takes a non-const pointer,
        // hence the cast; the stream is just read. The graphic is needed during construction
        // alone, so a temporary may be passed.
        FIMEMORY* memory =
            FreeImage_OpenMemory(const_cast<BYTE*>(graphic.tgPicture.data()), DWORD(graphic.tgPicture.size()));
        bitmap = FreeImage_LoadFromMemory(FIF_PNG, memory, 0);
        // The loaded bitmap holds its own pixels, so the stream can be closed at once. A failed
        // load leaves the pointer null, which callers check before looking at pixels.
        FreeImage_CloseMemory(memory);
    }
    ~Decoded() {
        if (bitmap != nullptr) FreeImage_Unload(bitmap);
    }
    FIBITMAP* bitmap = nullptr;
};

// Colour of pixel (x, y) of the test sheet.
uint32_t SheetColor(int x, int y) { return 0xFF000000u | uint32_t(40 * x) << 16 | uint32_t(40 * y) << 8 | 0x11; }

// A PNG (4 x 4 unless given) whose every pixel of the first 4 x 4 has its
// own colour, at the depth given.
Graphic Sheet(int bitsPerPixel, int width = 4, int height = 4) {
    // FreeImage clears a new bitmap, so pixels outside the first 4 x 4 stay black, and at 32 bits
    // also fully transparent.
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, bitsPerPixel);
    for (int y = 0; y < std::min(height, 4); ++y)
        for (int x = 0; x < std::min(width, 4); ++x) {
            // Pixel (2, 1) gets red 80 and green 40, which makes 0xFF502811. The largest channel
            // value here is 3 * 40 = 120, so nothing spills into the next channel.
            const uint32_t c = SheetColor(x, y);
            // RGBQUAD lists blue, green, red and then the reserved byte used as alpha, so the ARGB
            // value is taken apart from its lowest byte up.
            RGBQUAD q{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), BYTE(c >> 24)};
            FreeImage_SetPixelColor(bitmap, unsigned(x), unsigned(height - 1 - y), &q);
        }
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_PNG, bitmap, memory, 0);
    BYTE* data = nullptr;
    DWORD size = 0;
    // The acquired pointer belongs to the memory stream, so the bytes must be copied into the
    // graphic before the stream is closed.
    FreeImage_AcquireMemory(memory, &data, &size);
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture.assign(data, data + size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return graphic;
}

// Sheet colours have 0x11 as their blue, so this fill cannot be mistaken for a copied pixel.
constexpr uint32_t Magenta = 0xFFFF00FFu;

TEST(FreeImageImageOperationsTest, DecodesPicturesOnly) {
    FreeImageImageOperations images;
    const ImagePtr sheet = images.GraphicToBitmap(Sheet(24));
    ASSERT_TRUE(sheet);
    int32_t width = 0, height = 0;
    images.GetBitmapSize(*sheet, width, height);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);

    Graphic garbage;
    garbage.tgKind = calvix::GraphicPicture;
    garbage.tgPicture = {1, 2, 3, 4, 5, 6, 7, 8};
    Graphic model;
    model.tgKind = calvix::GraphicModel;
    model.tgModel = {1, 2, 3};
    // Undecodable bytes, a graphic of another kind and an empty graphic give a null image. An
    // oversized picture below throws instead, so callers have two outcomes to handle.
    EXPECT_FALSE(images.GraphicToBitmap(garbage));
    EXPECT_FALSE(images.GraphicToBitmap(model));
    EXPECT_FALSE(images.GraphicToBitmap(Graphic{}));

    // A small file of a picture too large to rebuild is refused before its pixels are unpacked.
    EXPECT_THROW(images.GraphicToBitmap(Sheet(24, FreeImageImageOperations::MaxSide + 1, 1)), Error);
    // The limit itself is still accepted: one pixel more on the same side is what made the call
    // above throw.
    EXPECT_TRUE(images.GraphicToBitmap(Sheet(24, FreeImageImageOperations::MaxSide, 1)));
}

TEST(FreeImageImageOperationsTest, NewImagesAreFilledAndEncodedAsPng) {
    FreeImageImageOperations images;
    // The colour travels as a signed 32-bit ARGB value, so an opaque one is negative; the cast
    // keeps its bits.
    const ImagePtr image = images.NewBitmap(3, 2, 24, int32_t(Magenta));
    const Graphic encoded = images.EncodeGraphicPicture(*image);
    EXPECT_EQ(encoded.tgKind, calvix::GraphicPicture);
    // Stops here if the data is shorter than a PNG signature, so that reading byte 1 stays in
    // range.
    ASSERT_GE(encoded.tgPicture.size(), 8u);
    EXPECT_EQ(encoded.tgPicture[1], 'P');
    Decoded decoded(encoded);
    ASSERT_NE(decoded.bitmap, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(decoded.bitmap), 3u);
    EXPECT_EQ(FreeImage_GetHeight(decoded.bitmap), 2u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelOf(decoded.bitmap, x, y), Magenta) << x << "," << y;

    // Covers an empty side, a negative side, an overlong side, a picture of 8192 * 8193 = 67117056
    // pixels, and a depth of 8 bits.
    for (const auto& [width, height, bits] : {std::tuple{0, 4, 24}, std::tuple{4, -1, 24}, std::tuple{70000, 1, 24},
                                              std::tuple{8192, 8193, 24}, std::tuple{4, 4, 8}})
        EXPECT_THROW(images.NewBitmap(width, height, bits, 0), Error) << width << " x " << height << " at " << bits;
}

TEST(FreeImageImageOperationsTest, CopiesARectangleClippedToBothImages) {
    struct Case {
        const char* what;
        int x, y, sourceX, sourceY, width, height;
        int sourceBits;
    };
    // In the third case the sheet has 2 columns and rows left from (2, 2) and the target has 2
    // left from (4, 4), so 2 x 2 pixels arrive of the 5 x 5 asked for. In the fourth, sheet pixel
    // (0, 0) lands on target (1, 2), because clipping the source's start must move the destination
    // by the same amount.
    const Case cases[] = {
        {"inside", 1, 2, 2, 1, 2, 2, 24},
        {"from a 32-bit picture", 1, 2, 2, 1, 2, 2, 32},
        {"past the source's right and bottom", 4, 4, 2, 2, 5, 5, 24},
        {"before the source's left and top", 0, 0, -1, -2, 3, 4, 24},
        {"before the destination's left", -2, 1, 0, 0, 4, 2, 24},
        {"past the destination", 5, 5, 0, 0, 4, 4, 24},
        {"nothing", 1, 1, 0, 0, 0, 3, 24},
    };
    FreeImageImageOperations images;
    for (const Case& c : cases) {
        const ImagePtr sheet = images.GraphicToBitmap(Sheet(c.sourceBits));
        ASSERT_TRUE(sheet) << c.what;
        // A fresh target for each case keeps an earlier paste from passing for this one's pixels.
        const ImagePtr target = images.NewBitmap(6, 6, 24, int32_t(Magenta));
        images.PasteBitmapRect(*target, *sheet, c.x, c.y, c.sourceX, c.sourceY, c.width, c.height);
        Decoded result(images.EncodeGraphicPicture(*target));
        for (int ty = 0; ty < 6; ++ty) {
            for (int tx = 0; tx < 6; ++tx) {
                // The sheet pixel that belongs here if nothing is clipped. With x = -2 and sourceX
                // = 0, target column 0 must show sheet column 2.
                const int sx = c.sourceX + (tx - c.x);
                const int sy = c.sourceY + (ty - c.y);
                // A pixel is expected to change when it lies in the requested rectangle and its
                // sheet pixel exists. The destination's own clipping needs no term, since the
                // loops stay within 0 to 5.
                const bool copied = tx >= c.x && tx < c.x + c.width && ty >= c.y && ty < c.y + c.height && sx >= 0 &&
                                    sx < 4 && sy >= 0 && sy < 4;
                EXPECT_EQ(PixelOf(result.bitmap, tx, ty), copied ? SheetColor(sx, sy) : Magenta)
                    << c.what << " at " << tx << "," << ty;
            }
        }
    }
}

// The alpha of every pixel, row by row, as '#' (opaque) and '.' (clear).
std::vector<std::string> AlphaRows(FIBITMAP* bitmap) {
    // Any alpha above zero becomes '#', so a half-transparent edge counts as covered. A bitmap
    // below 32 bits would give '#' throughout, because PixelOf reports it as opaque.
    std::vector<std::string> rows;
    for (int y = 0; y < int(FreeImage_GetHeight(bitmap)); ++y) {
        std::string row;
        for (int x = 0; x < int(FreeImage_GetWidth(bitmap)); ++x) row += (PixelOf(bitmap, x, y) >> 24) != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(FreeImageImageOperationsTest, CanvasAndPaddingKeepThePictureWhereItWas) {
    FreeImageImageOperations images;
    const ImagePtr sheet = images.GraphicToBitmap(Sheet(24));
    ASSERT_TRUE(sheet);
    struct Case {
        const char* what;
        ImagePtr made;
        int width, height, left, top;
        uint32_t margin;
    };
    // The padding arguments run left, top, right, bottom: 2 + 4 + 3 gives the width 9 and 1 + 4 +
    // 0 the height 5. The margin 0x40302010 is partly transparent, so its alpha has to survive the
    // encoding too.
    Case cases[] = {
        {"enlarged canvas", SetBitmapCanvas(images, *sheet, 6, 5), 6, 5, 0, 0, 0},
        {"cropped canvas", SetBitmapCanvas(images, *sheet, 3, 2), 3, 2, 0, 0, 0},
        {"padded", PadBitmap(images, *sheet, 2, 1, 3, 0, 0x40302010), 9, 5, 2, 1, 0x40302010},
        {"padded left only", PadBitmap(images, *sheet, 5, 0, 0, 0, 0), 9, 4, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded result(images.EncodeGraphicPicture(*c.made));
        ASSERT_NE(result.bitmap, nullptr);
        ASSERT_EQ(int(FreeImage_GetWidth(result.bitmap)), c.width);
        ASSERT_EQ(int(FreeImage_GetHeight(result.bitmap)), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Moves back into the sheet's coordinates: with left 2 and top 1, result pixel (2,
                // 1) must be sheet pixel (0, 0).
                const int sx = x - c.left, sy = y - c.top;
                const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
                EXPECT_EQ(PixelOf(result.bitmap, x, y), inside ? SheetColor(sx, sy) : c.margin) << x << "," << y;
            }
    }
}

TEST(FreeImageImageOperationsTest, FitsAPictureScaledDownAndCentred) {
    FreeImageImageOperations images;
    struct Case {
        const char* what;
        int sourceWidth, sourceHeight, width, height;
        std::vector<std::string> alpha;
    };
    // The 8 x 2 picture is halved to 4 x 1, and of the 3 rows left over 1 goes above and 2 below.
    // The 3 x 12 picture shrinks to 1 x 4 and stands in column 1, as (4 - 1) / 2 rounds down.
    const Case cases[] = {
        {"smaller: not enlarged", 2, 2, 4, 4, {"....", ".##.", ".##.", "...."}},
        {"wide", 8, 2, 4, 4, {"....", "####", "....", "...."}},
        {"tall", 3, 12, 4, 4, {".#..", ".#..", ".#..", ".#.."}},
        {"same shape", 8, 8, 4, 4, {"####", "####", "####", "####"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 24-bit source is opaque everywhere, even outside its coloured 4 x 4, so a '.' in the
        // result can come only from the added margin.
        const ImagePtr source = images.GraphicToBitmap(Sheet(24, c.sourceWidth, c.sourceHeight));
        ASSERT_TRUE(source);
        const ImagePtr fitted = images.FitBitmap(*source, c.width, c.height);
        Decoded result(images.EncodeGraphicPicture(*fitted));
        ASSERT_NE(result.bitmap, nullptr);
        EXPECT_EQ(AlphaRows(result.bitmap), c.alpha);
    }
    // Kept at its size, every pixel stays as it was.
    const ImagePtr sheet = images.GraphicToBitmap(Sheet(32));
    // A 4 x 4 sheet in a 6 x 4 area leaves one clear column on either side, hence the x + 1 below.
    Decoded same(images.EncodeGraphicPicture(*images.FitBitmap(*sheet, 6, 4)));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelOf(same.bitmap, x + 1, y), SheetColor(x, y)) << x << "," << y;
    EXPECT_THROW(images.FitBitmap(*sheet, 0, 4), Error);
}

TEST(FreeImageImageOperationsTest, ServesTheReaders) {
    FreeImageImageOperations images;
    InstallPort(&EnginePorts::imageOperations, &images);
    // Does not stop the test on failure, so the port is still cleared below.
    EXPECT_EQ(ReaderImageOperations(), &images);
    // The port holds the address of a local object, so it must be emptied before that object goes
    // out of scope.
    InstallPort(&EnginePorts::imageOperations, nullptr);
}

}  // namespace
}  // namespace tk
