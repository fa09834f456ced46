/*
 * Checks the round trip between a stored graphic, its decoded bitmap and the picture shown for it,
 * then painting into a preview box and clearing. The helpers at the top build the input: graphics
 * around raw bytes, and BMP and PNG headers written byte by byte without pixels. The pixel tests
 * start from a bitmap with known colours, encode it, decode or paint the result and compare it
 * pixel by pixel. The clearing test runs on a fixture that installs a recording releaser and a
 * recording device, so that it can see what was released and whether a mesh still draws.
 */
#include "editor/resources/module/graphic_previews.h"

#include "bitmap_pixels.h"
#include "editor/imaging/picture_decoding.h"
#include "editor/resources/module/picture_helpers.h"
#include "engine/base/error.h"
#include "engine/hooks/ports.h"
#include "engine/load/resource_release.h"
#include "platform/gfx/recording.h"
#include "support/cube_model.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <array>

namespace tk {
namespace {

// The pictures of bitmap_pixels.h.
using namespace test;

// Sets the kind without looking at the bytes, so a test can pass nothing, noise or a bare header
// and leave the judgement to the code under test.
Graphic PictureGraphic(std::vector<uint8_t> bytes) {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture = std::move(bytes);
    return graphic;
}

// The checkerboard's colour at a pixel of the box.
uint32_t SquareColor(int32_t x, int32_t y) {
    // Integer division numbers the squares, and the colour depends on whether column and row
    // differ in parity. Pixel (20, 5) is in column 1, row 0, which gives CheckerboardColor1; (16,
    // 16) is in column 1, row 1, which gives CheckerboardColor2.
    return (x / 16) % 2 != (y / 16) % 2 ? CheckerboardColor1 : CheckerboardColor2;
}

// ---------------------------------------------------------------- headers claiming huge pictures

void PutLe(std::vector<uint8_t>& bytes, uint32_t value, int size) {
    // Lowest byte first, as BMP stores its numbers: 70000 (0x00011170) with size 4 becomes 70 11
    // 01 00. A smaller size drops the high bytes.
    for (int i = 0; i < size; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}
void PutBe(std::vector<uint8_t>& bytes, uint32_t value) {
    // Highest byte first, as PNG stores its numbers: 70000 becomes 00 01 11 70.
    for (int i = 3; i >= 0; --i) bytes.push_back(uint8_t(value >> (8 * i)));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. The register starts
// with all bits set and is inverted at the end, so empty data gives 0.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// A BMP file header and information header of a 24-bit picture, no pixels.
std::vector<uint8_t> BmpHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {'B', 'M'};
    PutLe(bytes, 54, 4);  // file size: the headers alone
    PutLe(bytes, 0, 4);
    PutLe(bytes, 54, 4);  // pixel offset
    // The size of the information header. With the 14 bytes of the file header it makes the 54
    // used above.
    PutLe(bytes, 40, 4);
    PutLe(bytes, width, 4);
    PutLe(bytes, height, 4);
    PutLe(bytes, 1, 2);   // planes
    PutLe(bytes, 24, 2);  // bits per pixel
    // The remaining 24 bytes of the information header, where zero stands for no compression and
    // for defaults. They bring the total to 2 + 12 + 16 + 24 = 54 bytes.
    for (int i = 0; i < 6; ++i) PutLe(bytes, 0, 4);
    return bytes;
}

// Writes length, type, data and checksum. The length counts the data alone while the checksum
// covers type and data, so the start is noted after the length has been written. The type must
// have four characters.
void PutChunk(std::vector<uint8_t>& bytes, const char* type, const std::vector<uint8_t>& data) {
    PutBe(bytes, uint32_t(data.size()));
    const size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    PutBe(bytes, Crc32(bytes.data() + start, bytes.size() - start));
}

// The PNG signature, a true-colour header chunk and an empty data chunk.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    PutBe(header, width);
    PutBe(header, height);
    // Bit depth 8, colour type 2 (true colour), then the standard compression and filter methods
    // and no interlacing. Together with width and height this is the 13 byte IHDR.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(bytes, "IHDR", header);
    PutChunk(bytes, "IDAT", {});
    PutChunk(bytes, "IEND", {});
    return bytes;
}

// ---------------------------------------------------------------- bitmaps of graphics

TEST(GraphicPreviews, AGraphicWithoutAPictureGivesNothingToShow) {
    // These bytes are a readable picture, so in this case the kind alone must keep it from being
    // shown.
    Graphic other = PictureGraphic(EncodeGraphicPicture(DistinctBitmap(4, 4, 24)).tgPicture);
    other.tgKind = 3;
    const Graphic cases[] = {Graphic(), PictureGraphic({}), PictureGraphic({'n', 'o', 't', ' ', 'a', 'n', 'y'}),
                             other};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FALSE(GraphicToBitmap(cases[i])) << i;
        EXPECT_TRUE(PaintGraphic(cases[i], 32, 32, true).isNull()) << i;
        EXPECT_TRUE(GraphicToPicture(cases[i]).isNull()) << i;
    }
}

// Covers a picture too large both ways and pictures too long on one side. The latter have just
// 65537 pixels, so a limit on the area alone would let them through, whereas 70000 x 70000 is
// 4,900,000,000 pixels, more than 32 bits can count.
TEST(GraphicPreviews, PictureHeadersBeyondTheLimitsAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> cases[] = {BmpHeader(70000, 70000), PngHeader(70000, 70000),
                                          BmpHeader(65537, 1), PngHeader(1, 65537)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The format has to be recognised first. Unrecognised bytes give an empty bitmap, as the
        // test above shows, while a recognised picture beyond the limits must throw.
        ASSERT_NE(PictureFormatOf(cases[i].data(), cases[i].size()), FIF_UNKNOWN) << i;
        EXPECT_THROW(GraphicToBitmap(PictureGraphic(cases[i])), Error) << i;
    }
}

TEST(GraphicPreviews, EncodedPicturesDecodePixelForPixel) {
    Bitmap source = DistinctBitmap(7, 5, 32, 0x90);
    // White under zero alpha in the last corner: the colour has to survive although it can't be
    // seen. A step through premultiplied alpha would turn it into 0.
    SetPixelAt(source.get(), 6, 4, 0x00FFFFFFu);
    // The overload for a raw pointer borrows the bitmap and the one below takes it over, so the
    // borrowing call has to come first. Both must produce the same bytes.
    const Graphic kept = EncodeGraphicPicture(source.get());
    ASSERT_TRUE(source) << "the caller keeps it";
    const Graphic consumed = EncodeGraphicPicture(std::move(source));
    EXPECT_EQ(consumed.tgPicture, kept.tgPicture);
    ASSERT_EQ(kept.tgKind, calvix::GraphicPicture);
    ASSERT_EQ(PictureFormatOf(kept.tgPicture.data(), kept.tgPicture.size()), FIF_PNG);

    const Bitmap decoded = GraphicToBitmap(kept);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded.BitsPerPixel(), 32);
    const QImage picture = GraphicToPicture(kept);
    ASSERT_EQ(picture.size(), QSize(7, 5));
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            const uint32_t expected = x == 6 && y == 4 ? 0x00FFFFFFu : DistinctColor(x, y, 0x90);
            EXPECT_EQ(PixelAt(decoded.get(), x, y), expected) << x << "," << y;
            EXPECT_EQ(picture.pixel(x, y), expected) << x << "," << y;
        }
    // Starting at -1 makes an output that is never written show up as a failure.
    int32_t width = -1, height = -1;
    GetGraphicSize(picture, width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 5);
}

TEST(GraphicPreviews, SixteenBitGreyPicturesAreShown) {
    const Bitmap grey(FreeImage_AllocateT(FIT_UINT16, 3, 2, 16));
    for (int32_t y = 0; y < 2; ++y) {
        auto* line = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(grey.get(), y));
        for (int32_t x = 0; x < 3; ++x) line[x] = uint16_t(x == 1 && y == 1 ? 0xFFFF : 0x8080);
    }
    const Graphic graphic = PictureGraphic(EncodePicture(grey.get(), FIF_PNG, PNG_DEFAULT));
    // The decoded bitmap keeps its 16 bits per sample; the reduction to 8 bits belongs to making
    // the picture.
    ASSERT_EQ(FreeImage_GetImageType(GraphicToBitmap(graphic).get()), FIT_UINT16);
    const QImage picture = GraphicToPicture(graphic);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixel(1, 0), 0xFFFFFFFFu) << "bottom line first in FreeImage";
    EXPECT_EQ(picture.pixel(0, 0), 0xFF808080u);
    // The box has the picture's own size, so nothing is scaled and the pixels can be compared one
    // to one.
    const QImage box = PaintGraphic(graphic, 3, 2, true);
    EXPECT_EQ(box.pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(box.pixel(2, 1), 0xFF808080u);
}

TEST(GraphicPreviews, NothingEncodesAsAnEmptyGraphic) {
    const Graphic graphic = EncodeGraphicPicture(Bitmap());
    EXPECT_EQ(graphic.tgKind, calvix::GraphicNone);
    EXPECT_TRUE(graphic.tgPicture.empty());
    // The cast selects the overload for a raw pointer, so both ways of passing no bitmap are
    // covered.
    EXPECT_EQ(EncodeGraphicPicture(static_cast<FIBITMAP*>(nullptr)).tgKind, calvix::GraphicNone);
    int32_t width = -1, height = -1;
    GetGraphicSize(QImage(), width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// ---------------------------------------------------------------- painting

TEST(GraphicPreviews, DrawCheckerboardAlternatesSixteenPixelSquares) {
    // Neither side is a multiple of 16, so the squares at the right and bottom edges are cut off:
    // 40 is two and a half squares, 20 is one and a quarter.
    QImage box(40, 20, QImage::Format_ARGB32);
    box.fill(Qt::white);
    DrawCheckerboard(box);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(box.pixel(x, y), SquareColor(x, y)) << x << "," << y;
    // Two fixed points checked against the constants directly, because a mistake in SquareColor
    // would otherwise go unnoticed.
    EXPECT_EQ(box.pixel(16, 0), CheckerboardColor1);
    EXPECT_EQ(box.pixel(16, 16), CheckerboardColor2);
}

TEST(GraphicPreviews, PaintGraphicShowsTheCheckerboardThroughTheKey) {
    // Left half the colour key, right half distinct colours.
    Bitmap source = DistinctBitmap(32, 32, 24);
    // The picture has 24 bits and so no alpha of its own; the checkerboard can appear here only
    // because the pixels match the key.
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 16; ++x) SetPixelAt(source.get(), x, y, ColorKey);
    const QImage box = PaintGraphic(EncodeGraphicPicture(std::move(source)), 32, 32, true);
    ASSERT_EQ(box.size(), QSize(32, 32));
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            ASSERT_EQ(box.pixel(x, y), x < 16 ? SquareColor(x, y) : DistinctColor(x, y)) << x << "," << y;
}

TEST(GraphicPreviews, PaintGraphicCentresTheFittedPictureOverTheCheckerboard) {
    // A 10 x 5 picture fits a 40 x 40 box at four times its size, 40 x 20, which leaves (40 - 20)
    // / 2 = 10 rows of checkerboard above and below.
    Bitmap source = DistinctBitmap(10, 5, 32);
    SetPixelAt(source.get(), 0, 0, 0x00FFFFFFu);  // fully transparent
    SetPixelAt(source.get(), 1, 0, 0x80FFFFFFu);  // half transparent
    const QImage box = PaintGraphic(EncodeGraphicPicture(std::move(source)), 40, 40, true);
    ASSERT_EQ(box.size(), QSize(40, 40));
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            // Maps a box pixel back to its source pixel: (6, 12) comes from (1, 0), the half
            // transparent one. Division rounds toward zero, so rows 7 to 9 also give sy 0, and the
            // margins have to be tested before the source position is used.
            const int32_t sx = x / 4, sy = (y - 10) / 4;
            const uint32_t pixel = box.pixel(x, y);
            if (y < 10 || y >= 30 || (sx == 0 && sy == 0))
                ASSERT_EQ(pixel, SquareColor(x, y)) << x << "," << y;
            else if (sx == 1 && sy == 0)
                ASSERT_TRUE(pixel != 0xFFFFFFFFu && pixel != SquareColor(x, y)) << x << "," << y << ": blended";
            else
                ASSERT_EQ(pixel, DistinctColor(sx, sy)) << x << "," << y;
        }
    EXPECT_TRUE(PaintGraphic(EncodeGraphicPicture(DistinctBitmap(2, 2, 24)), 0, 8, true).isNull());
}

// ---------------------------------------------------------------- pictures back to graphics

TEST(GraphicPreviews, PictureToGraphicStoresTwentyFourBitsOrTheKeyMadeTransparent) {
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixel(0, 0, ColorKey);
    // Colour 0x102030 with alpha 0x40. It isn't the key, so both cases must store it opaque.
    picture.setPixel(1, 0, 0x40102030u);
    struct Case {
        bool keyTransparent;
        int32_t bitsPerPixel;
        uint32_t key;
    };
    // Without the option the key is stored as an ordinary opaque colour in 24 bits. With it the
    // picture has 32 bits and the key pixel is zero in all four channels, not just in alpha.
    for (const Case& c : {Case{false, 24, 0xFFFF00FFu}, Case{true, 32, 0u}}) {
        const Graphic graphic = PictureToGraphic(picture, c.keyTransparent);
        ASSERT_EQ(graphic.tgKind, calvix::GraphicPicture);
        ASSERT_EQ(PictureFormatOf(graphic.tgPicture.data(), graphic.tgPicture.size()), FIF_PNG);
        const Bitmap decoded = GraphicToBitmap(graphic);
        ASSERT_EQ(decoded.BitsPerPixel(), c.bitsPerPixel) << c.keyTransparent;
        EXPECT_EQ(PixelAt(decoded.get(), 0, 0), c.key) << c.keyTransparent;
        EXPECT_EQ(PixelAt(decoded.get(), 1, 0), 0xFF102030u) << c.keyTransparent << ": the alpha dropped";
        // 0x0A141E is the fill colour 10, 20, 30 in hexadecimal.
        EXPECT_EQ(PixelAt(decoded.get(), 2, 1), 0xFF0A141Eu) << c.keyTransparent;
    }
    EXPECT_EQ(PictureToGraphic(QImage(), true).tgKind, calvix::GraphicNone);
    EXPECT_TRUE(PictureToGraphic(QImage(), true).tgPicture.empty());
}

// ---------------------------------------------------------------- clearing

class RecordingReleaser : public ResourceReleaser {
public:
    void ReleaseSystemTextures() override {}
    // Notes the handle and releases nothing, so a test can use made-up handles and check which
    // ones were passed on.
    void ReleaseTexture(calvix::TextureHandle texture) override { textures.push_back(texture); }
    // Forwards to the library, because the test checks that the mesh can no longer be drawn
    // afterwards.
    void UnloadModel(calvix::Graphic& graphic) override { calvix::ModelUnload(graphic); }
    void FreeSample(int32_t) override {}
    void FreeMusic(int32_t) override {}
    void FreeStream(int32_t) override {}

    std::vector<calvix::TextureHandle> textures;
};

class ClearGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnginePorts ports;
        ports.releaser = &releaser;
        InstallPorts(ports);
        ASSERT_EQ(calvix::GraphicsInit(&device), 1);
    }
    // Runs before the fixture's members are destroyed, so neither the library nor the installed
    // ports keep a pointer to the device or the releaser.
    void TearDown() override {
        calvix::GraphicsInit(nullptr);
        PortGlobals::Reset();
    }

    // Static, because the device member is initialised with it while the fixture is still being
    // constructed.
    static gfx::PresentParameters Parameters() {
        gfx::PresentParameters parameters;
        parameters.backBufferWidth = 32;
        parameters.backBufferHeight = 32;
        parameters.windowed = 1;
        return parameters;
    }

    // Forgets the earlier calls first, so the result counts the indexed draws of this one call.
    // Zero means that the library drew no mesh for the graphic.
    size_t DrawsOf(const Graphic& graphic) {
        device.ClearCalls();
        calvix::ModelDraw(graphic, 1, 1, 1, 1);
        return device.CallsNamed("DrawIndexedPrimitive").size();
    }

    RecordingReleaser releaser;
    gfx::RecordingDevice device{Parameters()};
};

TEST_F(ClearGraphicTest, EmptiesEveryPartAndReleasesWhatWasLoaded) {
    Graphic graphic;
    const QByteArray cube = CubeXModel();
    graphic.tgModel.assign(cube.begin(), cube.end());
    graphic.tgKind = calvix::GraphicModel;
    calvix::ModelLoad(graphic);
    ASSERT_NE(graphic.tgMesh, 0u);
    // The copy keeps the mesh handle after clearing has zeroed it in the original. Drawing the
    // copy later shows whether the library itself let go of the mesh.
    const Graphic drawnBefore = graphic;
    ASSERT_GT(DrawsOf(drawnBefore), 0u);
    // Fills in the parts that loading a model leaves aside, so that one call has to empty picture,
    // model, textures and handles together.
    graphic.tgPicture = {1, 2, 3};
    graphic.tgModelTextures.resize(2);
    graphic.tgTexture = 7;

    ClearGraphic(graphic);
    EXPECT_EQ(graphic.tgKind, calvix::GraphicNone);
    EXPECT_TRUE(graphic.tgPicture.empty());
    EXPECT_TRUE(graphic.tgModel.empty());
    EXPECT_TRUE(graphic.tgModelTextures.empty());
    EXPECT_EQ(graphic.tgModelTextureUBound(), -1);
    EXPECT_EQ(graphic.tgMesh, 0u);
    EXPECT_EQ(graphic.tgTexture, 0u);
    EXPECT_EQ(DrawsOf(drawnBefore), 0u) << "the library's mesh is gone";
    // Exactly one release: the two default model textures added no handle of their own.
    EXPECT_EQ(releaser.textures, std::vector<calvix::TextureHandle>{7});

    Graphic picture = PictureGraphic({4, 5});
    ClearGraphic(picture);
    EXPECT_EQ(picture.tgKind, calvix::GraphicNone);
    EXPECT_TRUE(picture.tgPicture.empty());
    // The count is still the one from the model above, since the recorder is not emptied in
    // between.
    EXPECT_EQ(releaser.textures.size(), 1u) << "nothing to release";
}

}  // namespace
}  // namespace tk
