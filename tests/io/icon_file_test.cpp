/*
 * Builds icon files byte by byte and checks how the reader takes them apart or refuses them.
 * Bitmap turns a BitmapLayout into image bytes, Png makes the other kind of image, and IconBuilder
 * puts a header and directory in front; the tests pass the result to ReadIconDirectory, DecodeIcon
 * or IconHoldsItsFirstImage. The layouts are filled by position, so reordering their fields breaks
 * the tests. Damaged files are a good layout with a field changed, or a byte patched at a fixed
 * place: with one entry, the image starts at byte 22.
 */
#include "engine/io/icon_file.h"

#include "support/byte_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

using testing::ByteBuilder;

// A BMP as an icon stores it: the 40-byte header (height doubled), the
// palette, the colour rows and the mask rows, each as given.
struct BitmapLayout {
    int32_t width = 2;
    int32_t doubledHeight = 4;
    int16_t bitCount = 8;
    int32_t compression = 0;
    int32_t colorsUsed = 0;
    // Above 40, Bitmap adds filler bytes for the excess; below 40, only the stored number changes
    // and the 40 bytes are still written.
    int32_t headerSize = 40;
    Bytes palette;
    Bytes colorRows;
    Bytes maskRows;
};

// Writes the fields without checking them, so a test can state a width, depth or palette count
// that the bytes don't bear out. The image size, 0x1234 or 4660, fits no layout used here, so
// images that decode show that the reader doesn't depend on it.
Bytes Bitmap(const BitmapLayout& layout) {
    ByteBuilder b;
    b.Long(layout.headerSize, "header size")
        .Long(layout.width, "width")
        .Long(layout.doubledHeight, "height")
        .Integer(1, "planes")
        .Integer(layout.bitCount, "bit count")
        .Long(layout.compression, "compression")
        .Long(0x1234, "image size")
        .Long(2835, "x pixels per metre")
        .Long(2836, "y pixels per metre")
        .Long(layout.colorsUsed, "colours used")
        .Long(7, "colours important");
    if (layout.headerSize > 40) b.Fill(0xEE, size_t(layout.headerSize - 40), "header extension");
    return b.Raw(layout.palette, "palette").Raw(layout.colorRows, "colour rows").Raw(layout.maskRows, "mask").bytes();
}

struct EntryLayout {
    uint8_t width = 2;
    uint8_t height = 2;
    uint8_t colorCount = 0;
    int16_t planes = 1;
    int16_t bitCount = 8;
    Bytes image;
};

// The header, the directory with each image's size and offset, the images
// in order.
ByteBuilder IconBuilder(const std::vector<EntryLayout>& entries, int16_t type = 1) {
    ByteBuilder b;
    b.Integer(0, "reserved").Integer(type, "type").Integer(int16_t(entries.size()), "count");
    // The images start after the 6-byte header and 16 bytes for each entry: at 38 with two
    // entries. Each further image starts where the one before it ends, without padding.
    int32_t offset = int32_t(6 + 16 * entries.size());
    for (const EntryLayout& e : entries) {
        b.Byte(e.width, "width").Byte(e.height, "height").Byte(e.colorCount, "colours").Byte(0, "reserved");
        b.Integer(e.planes, "planes").Integer(e.bitCount, "bit count");
        b.Long(int32_t(e.image.size()), "size").Long(offset, "offset");
        offset += int32_t(e.image.size());
    }
    for (const EntryLayout& e : entries) b.Raw(e.image, "image");
    return b;
}

Bytes Icon(const std::vector<EntryLayout>& entries) { return IconBuilder(entries).bytes(); }

// The casts keep just the low byte of each side: 256 is stored as 0, which the directory reads as
// 256, while 257 becomes 1 and -2 becomes 254. A bad side is therefore stated as given in the
// bitmap header alone.
Bytes Icon(const BitmapLayout& layout) {
    return Icon({{uint8_t(layout.width), uint8_t(layout.doubledHeight / 2), 0, 1, layout.bitCount, Bitmap(layout)}});
}

// The smallest PNG start the decoder reads: signature, IHDR length and type,
// width, height (big-endian), then the rest of IHDR.
Bytes Png(uint32_t width, uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0}) png.push_back(uint8_t(v >> shift));
    // The last four bytes stand where the checksum goes and are not computed, so accepting this
    // PNG means not verifying the checksum.
    png.insert(png.end(), {8, 6, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD});
    return png;
}

TEST(IconFile, DirectoryFieldsAsStored) {
    const Bytes icon = Icon({{0, 48, 16, 1, 4, Bytes(5, 0xA1)}, {32, 0, 0, 3, 32, Bytes(9, 0xB2)}});
    const std::vector<IconDirectoryEntry> entries = ReadIconDirectory(icon);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].width, 256);  // a stored 0 is 256
    EXPECT_EQ(entries[0].height, 48);
    EXPECT_EQ(entries[0].colorCount, 16);
    EXPECT_EQ(entries[0].planes, 1);
    EXPECT_EQ(entries[0].bitCount, 4);
    EXPECT_EQ(entries[0].size, 5);
    EXPECT_EQ(entries[0].offset, 38);
    EXPECT_EQ(entries[1].width, 32);
    EXPECT_EQ(entries[1].height, 256);
    EXPECT_EQ(entries[1].planes, 3);
    EXPECT_EQ(entries[1].bitCount, 32);
    EXPECT_EQ(entries[1].size, 9);
    EXPECT_EQ(entries[1].offset, 43);
}

// Every depth on a 2 x 2 image, rows stored bottom-up and padded to 4 bytes:
// the top row first in the result, the mask's set bits clear.
TEST(IconFile, DecodesEveryDepthWithItsMask) {
    // Each entry is blue, green, red and an unused byte, so the first comes out as 0xFF030201.
    const Bytes palette = {0x01, 0x02, 0x03, 0, 0x04, 0x05, 0x06, 0, 0x07, 0x08, 0x09, 0};
    // A mask row takes 4 bytes and its highest bit is the left pixel, so 0x80 in the second row
    // clears the top left pixel.
    const Bytes topLeftMasked = {0x00, 0, 0, 0, 0x80, 0, 0, 0};  // bottom row first
    struct Case {
        const char* name;
        int16_t bitCount;
        int32_t colorsUsed;
        Bytes palette;
        Bytes colorRows;
        Bytes mask;
        std::vector<uint32_t> want;
    };
    // In the 1-bit case the bottom row 0x40 has bits 0 and 1, which give palette entries 0 and 1
    // as the last two pixels; the top row 0x80 has bits 1 and 0, but the mask clears the first. At
    // 32 bits, alpha bytes that hold something are used as they stand, and a pixel of alpha 0
    // keeps its colour, 0x00605040; if they are all zero, the mask decides between 0 and opaque.
    const Case cases[] = {
        {"1 bit", 1, 0, Bytes(palette.begin(), palette.begin() + 8), {0x40, 0, 0, 0, 0x80, 0, 0, 0}, topLeftMasked,
         {0x00000000, 0xFF030201, 0xFF030201, 0xFF060504}},
        {"4 bits, short palette", 4, 3, palette, {0x12, 0, 0, 0, 0x20, 0, 0, 0}, topLeftMasked,
         {0x00000000, 0xFF030201, 0xFF060504, 0xFF090807}},
        {"8 bits", 8, 3, palette, {0x00, 0x02, 0, 0, 0x01, 0x02, 0, 0}, {0, 0, 0, 0, 0x40, 0, 0, 0},
         {0xFF060504, 0x00000000, 0xFF030201, 0xFF090807}},
        {"24 bits", 24, 0, {}, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0, 0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0, 0},
         topLeftMasked, {0x00000000, 0xFF615141, 0xFF302010, 0xFF605040}},
        {"32 bits with alpha ignores the mask", 32, 0, {},
         {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0x00, 0x11, 0x21, 0x31, 0xFF, 0x41, 0x51, 0x61, 0x7F},
         topLeftMasked, {0xFF312111, 0x7F615141, 0x80302010, 0x00605040}},
        {"32 bits without alpha takes the mask", 32, 0, {},
         {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0, 0x11, 0x21, 0x31, 0, 0x41, 0x51, 0x61, 0}, topLeftMasked,
         {0x00000000, 0xFF615141, 0xFF302010, 0xFF605040}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IconImage image =
            DecodeIcon(Icon({2, 4, c.bitCount, 0, c.colorsUsed, 40, c.palette, c.colorRows, c.mask}));
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.pixels, c.want);
        EXPECT_TRUE(image.png.empty());
    }
}

TEST(IconFile, LongerBitmapHeaderIsSkipped) {
    const IconImage image = DecodeIcon(
        Icon({2, 2, 24, 0, 0, 108, {}, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0}, {0x40, 0, 0, 0}}));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF302010, 0x00000000}));
}

TEST(IconFile, PicksTheLargestImageThenTheDeepest) {
    // Each of these bitmaps is a single 24-bit pixel whatever its entry claims, so the blue value
    // tells which image the directory's numbers selected.
    const auto solid = [](uint8_t blue) {
        return Bitmap({1, 2, 24, 0, 0, 40, {}, {blue, 0, 0, 0}, {0, 0, 0, 0}});
    };
    // The first entry loses with 1 pixel against 2. Of the other four, those of 24 bits beat those
    // of 8, and the earlier of two equals wins, hence blue 4.
    const Bytes icon = Icon({{1, 1, 0, 1, 24, solid(1)},
                             {2, 1, 0, 1, 8, solid(2)},
                             {1, 2, 0, 1, 8, solid(3)},
                             {2, 1, 0, 1, 24, solid(4)},
                             {2, 1, 0, 1, 24, solid(5)}});
    EXPECT_EQ(DecodeIcon(icon).pixels, std::vector<uint32_t>{0xFF000004});
}

TEST(IconFile, PngImagesComeBackAsTheirBytes) {
    const Bytes png = Png(256, 200);
    const IconImage image = DecodeIcon(Icon({{0, 200, 0, 1, 32, png}}));
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 200);
    EXPECT_EQ(image.png, png);
    EXPECT_TRUE(image.pixels.empty());
}

// A side of 256 is the largest accepted, in the bitmap header and in a PNG.
TEST(IconFile, SidesUpTo256) {
    // At 1 bit a pixel, colour and mask rows are equally long: 32 bytes for a width of 256, 36 for
    // 257. Both buffers are full size, so the refusals below come from the side itself and not
    // from missing data.
    const auto bitmap = [](int32_t width, int32_t height) {
        const size_t rows = size_t(height);
        return Icon({width, height * 2, 1, 0, 0, 40, Bytes(8, 0), Bytes((size_t(width) + 31) / 32 * 4 * rows, 0),
                     Bytes((size_t(width) + 31) / 32 * 4 * rows, 0)});
    };
    const IconImage largest = DecodeIcon(bitmap(256, 256));
    EXPECT_EQ(largest.pixels.size(), 256u * 256u);
    EXPECT_THROW(DecodeIcon(bitmap(257, 1)), Error);
    EXPECT_THROW(DecodeIcon(bitmap(1, 257)), Error);
    EXPECT_EQ(DecodeIcon(Icon({{0, 0, 0, 1, 32, Png(256, 256)}})).width, 256);
    EXPECT_THROW(DecodeIcon(Icon({{0, 0, 0, 1, 32, Png(257, 16)}})), Error);
    EXPECT_THROW(DecodeIcon(Icon({{0, 0, 0, 1, 32, Png(16, 257)}})), Error);
    EXPECT_THROW(DecodeIcon(Icon({{0, 0, 0, 1, 32, Png(0, 16)}})), Error);
}

TEST(IconFile, DamagedFilesFail) {
    const BitmapLayout good{2, 4, 4, 0, 2, 40, Bytes(8, 0x11), Bytes(8, 0), Bytes(8, 0)};
    ASSERT_NO_THROW(DecodeIcon(Icon(good)));
    const auto with = [&](auto change) {
        BitmapLayout layout = good;
        change(layout);
        return Icon(layout);
    };
    Bytes pastEnd = Icon(good);
    // Byte 14 is the low byte of the size. It goes from 64 to 255, and 22 + 255 lies beyond the
    // file's 86 bytes.
    pastEnd[14] = 0xFF;  // image size
    Bytes insideDirectory = Icon(good);
    insideDirectory[18] = 21;  // offset
    Bytes wrapping = Icon(good);
    // As signed 32-bit numbers both are -1, and their sum of -2 would look well within the file,
    // so checking the sum alone would let this through.
    for (size_t i = 14; i < 22; ++i) wrapping[i] = 0xFF;  // size and offset whose sum wraps
    Bytes emptyImage = IconBuilder({{2, 2, 0, 1, 4, {}}}).bytes();
    Bytes badPng = Icon({{0, 0, 0, 1, 32, Png(16, 16)}});
    badPng[22 + 12] = 'X';  // chunk type
    struct Case {
        const char* name;
        Bytes icon;
    };
    // A colour count of 17 exceeds the 16 that 4 bits can index. A doubled height of 3 can't be
    // split evenly between colour and mask rows. Setting the second byte of the header size turns
    // 40 into 296, more than the image's 64 bytes.
    const Case cases[] = {
        {"empty", {}},
        {"reserved word set", [&] { Bytes b = Icon(good); b[0] = 1; return b; }()},
        {"a cursor", IconBuilder({{2, 2, 0, 1, 4, Bitmap(good)}}, 2).bytes()},
        {"no image", IconBuilder({}).bytes()},
        {"image past the end", pastEnd},
        {"image inside the directory", insideDirectory},
        {"size and offset wrapping", wrapping},
        {"empty image", emptyImage},
        {"16 bits", with([](BitmapLayout& l) { l.bitCount = 16; })},
        {"compressed", with([](BitmapLayout& l) { l.compression = 1; })},
        {"palette too large", with([](BitmapLayout& l) { l.colorsUsed = 17; })},
        {"odd height", with([](BitmapLayout& l) { l.doubledHeight = 3; })},
        {"negative height", with([](BitmapLayout& l) { l.doubledHeight = -4; })},
        {"zero width", with([](BitmapLayout& l) { l.width = 0; })},
        {"header too short", with([](BitmapLayout& l) { l.headerSize = 39; })},
        {"header past the image", [&] { Bytes b = Icon(good); b[22 + 1] = 1; return b; }()},
        {"PNG without IHDR", badPng},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(DecodeIcon(c.icon), Error);
    }
}

// What an image library that reads the first image trusts: a depth it
// allocates as stated, a positive size, a whole directory and image header.
TEST(IconFile, AFirstImageItsReaderWouldOverrunIsRefused) {
    const Bytes rows(64, 0x9F);
    const auto bitmap = [&](int32_t width, int32_t doubledHeight, int16_t bitCount) {
        return Icon({width, doubledHeight, bitCount, 0, 0, 40, {}, rows, {}});
    };
    Bytes headerCut = Bitmap({2, 2, 32, 0, 0, 40, {}, {}, {}});
    headerCut.resize(39);
    Bytes longDirectory = Icon({2, 2, 32, 0, 0, 40, {}, rows, {}});
    // The count's low byte: 50 entries would need 6 + 800 bytes, and the file has 126.
    longDirectory[4] = 50;
    const struct {
        const char* name;
        Bytes icon;
    } cases[] = {
        {"a depth of 128 bits, as a fuzzing find had", bitmap(1, 2, 128)},
        {"a depth of 0 bits", bitmap(1, 2, 0)},
        {"a depth of 2 bits", bitmap(1, 2, 2)},
        {"a depth of 33 bits", bitmap(1, 2, 33)},
        {"a width of 0", bitmap(0, 2, 32)},
        {"a negative width", bitmap(-2, 2, 32)},
        {"a height of 0 (twice: 1)", bitmap(2, 1, 32)},
        {"a negative height", bitmap(2, -2, 32)},
        {"the image header cut short", Icon({{2, 1, 0, 1, 32, headerCut}})},
        {"a directory of 50 entries in a shorter file", longDirectory},
        {"no image at all", IconBuilder({}).bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IconHoldsItsFirstImage(c.icon));
    }
}

TEST(IconFile, AFirstImageOfAWholeBitmapOrOfAPngPasses) {
    const Bytes rows = {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80, 0, 0, 0, 0};
    // One row of two pixels: at 32 bits, 8 bytes of colour and 4 of mask, exactly the 12 given.
    // The shallow depths pass without a palette, and 16 bits passes although DecodeIcon refuses
    // it, so passing here doesn't promise that DecodeIcon succeeds.
    for (int16_t bits : {1, 4, 8, 16, 24, 32}) {
        EXPECT_TRUE(IconHoldsItsFirstImage(Icon({2, 2, bits, 0, 0, 40, {}, rows, {}}))) << bits;
    }
    // The image 16 bytes past the directory's end.
    Bytes gap = Icon({2, 2, 32, 0, 0, 40, {}, rows, {}});
    gap.insert(gap.begin() + 22, 16, 0);
    gap[18] = 38;
    EXPECT_TRUE(IconHoldsItsFirstImage(gap)) << "an image past the directory";
    EXPECT_TRUE(IconHoldsItsFirstImage(Icon({{2, 1, 0, 1, 32, Png(2, 1)}})));
}

// Cut anywhere, the file fails: at each length the directory and the
// image's own size agree (the image cut short) or the directory points past
// the end (the file cut short).
TEST(IconFile, TruncationFailsAtEveryLength) {
    // The bitmap is 40 + 12 + 8 + 8 = 68 bytes with no slack, so losing just the last mask byte
    // must already fail.
    const BitmapLayout layout{2, 4, 8, 0, 3, 40, Bytes(12, 0x22), Bytes(8, 1), Bytes(8, 0)};
    const Bytes bitmap = Bitmap(layout);
    const Bytes whole = Icon(layout);
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("file cut to " + std::to_string(length));
        EXPECT_THROW(DecodeIcon(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length))), Error);
    }
    // Icon takes the size from the cut bytes, so directory and file agree and only the bitmap's
    // own header can show the loss.
    for (size_t length = 1; length < bitmap.size(); ++length) {
        SCOPED_TRACE("image cut to " + std::to_string(length));
        EXPECT_THROW(DecodeIcon(Icon({{2, 2, 0, 1, 8, Bytes(bitmap.begin(), bitmap.begin() + std::ptrdiff_t(length))}})),
                     Error);
    }
    const Bytes png = Png(16, 16);
    for (size_t length = 1; length < 24; ++length) {
        SCOPED_TRACE("PNG cut to " + std::to_string(length));
        EXPECT_THROW(DecodeIcon(Icon({{16, 16, 0, 1, 32, Bytes(png.begin(), png.begin() + std::ptrdiff_t(length))}})),
                     Error);
    }
}

}  // namespace
}  // namespace tk
