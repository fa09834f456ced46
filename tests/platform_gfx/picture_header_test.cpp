#include "platform/gfx/texture_loader.h"

#include "platform/gfx/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tk::gfx {
namespace {

void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A 2 x 1 GIF (two colours, a comment extension before the image), with its
// screen and image sizes at 6 and 31.
std::vector<uint8_t> SmallGif() {
    return {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,
            0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,           // red, blue
            0x21, 0xFE, 3, 'a', 'b', 'c', 0,              // a comment
            0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,              // the image
            2, 2, 0x44, 0x0A, 0,                          // codes: clear, 0, 1, end
            0x3B};
}

TEST(PictureHeaders, AGifIsDecodedWhenItsScreenAndImageAreWithinTheLimits) {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(DecodePicture(SmallGif(), 0, width, height, pixels));
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 1u);
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(pixels[1] & 0xFFFFFFu, 0x0000FFu);
}

TEST(PictureHeaders, AGifClaimingAHugeImageIsRefusedUnread) {
    const struct {
        size_t at;
        uint32_t value;
    } cases[] = {{31, 60000}, {33, MaxTextureSide + 1}};
    for (const auto& c : cases) {
        std::vector<uint8_t> gif = SmallGif();
        Put16(gif, c.at, c.value);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        EXPECT_FALSE(DecodePicture(gif, 0, width, height, pixels)) << c.at;
    }
}

// Only the image is unpacked; its screen, whatever it claims, is not.
TEST(PictureHeaders, AGifIsSizedByItsImageWhateverItsScreenClaims) {
    for (uint32_t screen : {0u, 60000u}) {
        std::vector<uint8_t> gif = SmallGif();
        Put16(gif, 6, screen);
        Put16(gif, 8, screen);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(DecodePicture(gif, 0, width, height, pixels)) << screen;
        EXPECT_EQ(width, 2u);
        EXPECT_EQ(height, 1u);
        uint64_t declared = 0;
        ASSERT_TRUE(PicturePixels(gif, declared)) << screen;
        EXPECT_EQ(declared, 2u) << screen;
    }
}

TEST(PictureHeaders, AGifCutBeforeItsImageIsRefused) {
    std::vector<uint8_t> gif = SmallGif();
    for (size_t size : {size_t(13), size_t(20), size_t(27), size_t(30)}) {
        std::vector<uint8_t> cut(gif.begin(), gif.begin() + static_cast<long>(size));
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        EXPECT_FALSE(DecodePicture(cut, 0, width, height, pixels)) << size;
    }
}

// A TGA: its 18-byte header (identification length, colour-map type, image
// type, map length and entry bits, width, height, depth, top row first),
// then the identification field and the colour map as zeros, then data.
struct TgaParts {
    uint8_t type;
    uint32_t width, height;
    uint8_t depth;
    std::vector<uint8_t> data;
    uint8_t idLength = 0;
    uint32_t mapLength = 0;
    uint8_t mapBits = 0;
    // The map's bytes when they are left out of the file.
    bool mapLeftOut = false;
};

std::vector<uint8_t> Tga(const TgaParts& t) {
    std::vector<uint8_t> b(18);
    b[0] = t.idLength, b[1] = t.mapLength > 0 ? 1 : 0, b[2] = t.type;
    Put16(b, 5, t.mapLength), b[7] = t.mapBits;
    Put16(b, 12, t.width), Put16(b, 14, t.height), b[16] = t.depth, b[17] = 0x20;
    const size_t map = t.mapLeftOut ? 0 : size_t(t.mapLength) * ((t.mapBits + 7u) / 8);
    b.resize(b.size() + t.idLength + map, 0);
    b.insert(b.end(), t.data.begin(), t.data.end());
    return b;
}

const std::vector<uint8_t> SixBytes = {0x81, 0x82, 0x83, 0x84, 0x85, 0x86};

// FreeImage's run-length reader allocates from the bytes left after the
// colour map, negative when the map runs past the end, and hands back a
// broken picture; such a file, like any TGA too short for its pixels, is
// refused before it is unpacked.
TEST(PictureHeaders, ATgaTooShortForItsMapOrPixelsIsRefused) {
    const struct {
        const char* name;
        TgaParts tga;
    } cases[] = {
        {"24 bytes: a run-length map past the end, 4096 x 3",
         {10, 4096, 3, 16, SixBytes, 0, 256, 24, true}},
        {"24 bytes: a run-length map past the end, 8192 x 2048",
         {10, 8192, 2048, 16, SixBytes, 0, 256, 24, true}},
        {"24 bytes: stored pixels of 4096 x 4096", {2, 4096, 4096, 24, SixBytes}},
        {"24 bytes: 65535 x 65535, beyond the limits", {2, 65535, 65535, 24, SixBytes}},
        {"the identification past the end", {2, 2, 1, 24, {1, 2}, 10}},
        {"stored pixels one byte short", {2, 2, 1, 24, {1, 2, 3, 4, 5}}},
        {"run-length data without a packet", {10, 2, 1, 24, {}}},
        {"run-length data one byte short of its packet", {10, 2, 1, 24, {0x81, 1, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = Tga(c.tga);
        if (c.tga.data == SixBytes) {
            EXPECT_EQ(bytes.size(), 24u);
        }
        EXPECT_FALSE(DecodePicture(bytes, 0).decoded);
        uint64_t pixels = 0;
        EXPECT_FALSE(PicturePixels(bytes, pixels));
    }
}

TEST(PictureHeaders, ATgaHoldingJustItsMapAndPixelsIsDecoded) {
    const uint32_t a = 0xFF302010u, b = 0xFF605040u;
    const struct {
        const char* name;
        TgaParts tga;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"stored pixels", {2, 2, 1, 24, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}}, {a, b}},
        {"one run packet", {10, 2, 1, 24, {0x81, 0x10, 0x20, 0x30}}, {a, a}},
        {"a run after an identification", {10, 2, 1, 24, {0x81, 0x40, 0x50, 0x60}, 3}, {b, b}},

        {"a 16-bit run after a map", {10, 2, 1, 16, {0x81, 0xFF, 0x7F}, 0, 2, 24}, {0xFFFFFFFFu, 0xFFFFFFFFu}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture picture = DecodePicture(Tga(c.tga), 0);
        ASSERT_TRUE(picture.decoded);
        EXPECT_EQ(picture.width, 2u);
        EXPECT_EQ(picture.height, 1u);
        EXPECT_EQ(picture.pixels, c.pixels);
    }
}

// A whole 2 x 1 icon at 32 bits: the 6-byte header, a 16-byte entry, the
// BITMAPINFOHEADER (width, twice the height, depth), one colour row (B, G,
// R, A each) and one mask row.
std::vector<uint8_t> WholeIcon() {
    std::vector<uint8_t> b(62);
    auto put32 = [&](size_t at, uint32_t v) { Put16(b, at, v & 0xFFFF), Put16(b, at + 2, v >> 16); };
    Put16(b, 2, 1), Put16(b, 4, 1);
    b[6] = 2, b[7] = 1, Put16(b, 10, 1), Put16(b, 12, 32), put32(14, 52), put32(18, 22);
    put32(22, 40), put32(26, 2), put32(30, 2), Put16(b, 34, 1), Put16(b, 36, 32);
    b.insert(b.end(), {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80, 0, 0, 0, 0});
    return b;
}

// Pictures of other types than the loader's own and those a project may
// store are refused however whole they are: FreeImage's readers of some
// (icons and the PBM family among them) write past their bitmaps on damaged
// files.
TEST(PictureHeaders, OnlyTheLoadersTypesAndStoredGifAndTiffAreRead) {
    const std::string pbm = "P4\n2 1\n\x80";
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a whole 2 x 1 icon", WholeIcon()},
        {"a whole 2 x 1 PBM", std::vector<uint8_t>(pbm.begin(), pbm.end())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodePicture(c.bytes, 0).decoded);
        uint64_t pixels = 0;
        EXPECT_FALSE(PicturePixels(c.bytes, pixels));
    }
}

// A 2 x 2 BMP of that depth (8 with a four-colour palette, 24 or 32) whose
// file rows run bottom first, with the pixels given top row first as ARGB.
std::vector<uint8_t> SmallBmp(uint32_t bits, const std::vector<uint32_t>& argb) {
    const uint32_t palette = bits == 8 ? 4 : 0, rowBytes = (2 * bits / 8 + 3) / 4 * 4;
    const uint32_t offset = 54 + 4 * palette;
    std::vector<uint8_t> b(offset);
    auto put32 = [&](size_t at, uint32_t v) { Put16(b, at, v & 0xFFFF), Put16(b, at + 2, v >> 16); };
    b[0] = 'B', b[1] = 'M';
    put32(2, offset + 2 * rowBytes), put32(10, offset), put32(14, 40), put32(18, 2), put32(22, 2);
    Put16(b, 26, 1), Put16(b, 28, bits), put32(34, 2 * rowBytes), put32(46, palette);
    for (uint32_t i = 0; i < palette; ++i) put32(54 + 4 * i, argb[i] & 0xFFFFFF);
    for (int row = 1; row >= 0; --row) {
        for (uint32_t x = 0; x < 2; ++x) {
            const uint32_t index = uint32_t(row) * 2 + x, p = argb[index];
            if (bits == 8) {
                b.push_back(uint8_t(index));
                continue;
            }
            b.push_back(uint8_t(p)), b.push_back(uint8_t(p >> 8)), b.push_back(uint8_t(p >> 16));
            if (bits == 32) b.push_back(uint8_t(p >> 24));
        }
        b.resize(b.size() + (rowBytes - 2 * bits / 8));
    }
    return b;
}

// 24- and 32-bit rows are copied straight, other depths converted first: each
// comes out top row first with its own alpha (opaque where it has none).
TEST(PictureDecoding, EveryDepthGivesItsPixelsTopRowFirst) {
    const std::vector<uint32_t> argb{0x80102030u, 0x40405060u, 0xC0708090u, 0x10A0B0C0u};
    const struct {
        uint32_t bits;
        bool alphaKept;
    } cases[] = {{8, false}, {24, false}, {32, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const DecodedPicture picture = DecodePicture(SmallBmp(c.bits, argb), 0);
        ASSERT_TRUE(picture.decoded);
        EXPECT_EQ(picture.width, 2u);
        EXPECT_EQ(picture.height, 2u);
        std::vector<uint32_t> expected = argb;
        if (!c.alphaKept)
            for (uint32_t& p : expected) p |= 0xFF000000u;
        EXPECT_EQ(picture.pixels, expected);
        EXPECT_EQ(picture.alpha, c.alphaKept);
    }
}

// The size a picture's header declares, without its pixels; nothing for bytes
// that are not a picture or a picture beyond the limits.
TEST(PictureDecoding, TheHeaderTellsThePixelsBeforeTheyAreUnpacked) {
    uint64_t pixels = 0;
    std::vector<uint8_t> bmp = SmallBmp(24, {1, 2, 3, 4});
    Put16(bmp, 18, 300), Put16(bmp, 22, 7);
    EXPECT_TRUE(PicturePixels(bmp, pixels));
    EXPECT_EQ(pixels, 2100u);
    ASSERT_TRUE(PicturePixels(SmallGif(), pixels));
    EXPECT_EQ(pixels, 2u);
    EXPECT_FALSE(PicturePixels(std::vector<uint8_t>{'B', 'M', 0, 1}, pixels));
    Put16(bmp, 18, MaxTextureSide + 1);
    EXPECT_FALSE(PicturePixels(bmp, pixels));
}

}  // namespace
}  // namespace tk::gfx
