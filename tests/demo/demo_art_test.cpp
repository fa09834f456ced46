// The demo's art: the same bytes on every run, every record read back by
// its reader as it was written, every picture decoded by the engine's
// texture loader at the size its drawer cuts it by, the font's glyphs on
// its sheet and the window icon at both sizes.

#include "examples/demo/demo_art.h"

#include "examples/demo/art_sprites.h"

#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/font_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/io/icon_file.h"
#include "engine/model/resources.h"
#include "engine/session/globals.h"
#include "engine/world/terraformation.h"
#include "platform/gfx/texture_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

namespace tk::demo {
namespace {

// Drawn once: the art takes a moment, and every test only reads it.
const DemoArt& Art() {
    // A function-local static is built on the first call and lives to the end of the program, so
    // references and pointers into it stay valid in every test.
    static const DemoArt art = DrawDemoArt();
    return art;
}

// The bytes are pointed to, not owned: the DemoArt a picture was listed from must outlive the
// list.
struct Picture {
    QString what;
    const Bytes* bytes;
    uint32_t width, height;
};

// Every picture of the art with the size its drawer needs.
std::vector<Picture> PicturesOf(const DemoArt& art) {
    // The order depends on the art's structure alone, which lets two lists from two drawings be
    // compared index by index.
    std::vector<Picture> out;
    out.push_back({QStringLiteral("ground"), &art.ground.Picture.tgPicture, 256, 256});
    for (const Tile& tile : art.ground.Tiles)
        for (const TerraformationGraphic& piece : tile.TerraformationGraphics)
            out.push_back({QStringLiteral("auto-tile pieces of ") + tile.Name, &piece.Graphic.tgPicture, 128, 128});
    out.push_back({QStringLiteral("walls"), &art.walls.Picture.tgPicture, 256, 256});
    // A pose's picture is a strip with its frames side by side, hence a width of FrameWidth times
    // FrameCount and the height of one frame. Layers that hold no picture are passed over.
    for (const SpriteSet* set : {&art.hero, &art.villager}) {
        for (size_t p = 0; p < set->Poses.size(); ++p) {
            const SpritePose& pose = set->Poses[p];
            for (size_t d = 0; d < size_t(DirectionCount); ++d)
                for (const Graphic& layer : pose.Directions[d].Graphics)
                    if (layer.tgKind == calvix::GraphicPicture)
                        out.push_back({QStringLiteral("%1 pose %2 direction %3").arg(set->Name).arg(p).arg(d),
                                       &layer.tgPicture, uint32_t(pose.FrameWidth * pose.FrameCount),
                                       uint32_t(pose.FrameHeight)});
        }
    }
    for (const Graphic& picture : art.door.Pictures) out.push_back({QStringLiteral("door"), &picture.tgPicture, 256, 256});
    out.push_back({QStringLiteral("pick-up icon"), &art.pickupIcon.tgPicture, PickupIconSize, PickupIconSize});
    // An effect frame's picture is a grid of tiles, so its size is the tile size times the tiles
    // in each direction.
    for (const EffectFrame& frame : art.sparkle.Graphics)
        out.push_back({QStringLiteral("sparkle"), &frame.Picture.tgPicture, uint32_t(frame.Width * frame.TilesPerRow),
                       uint32_t(frame.Height * frame.TilesPerColumn)});
    out.push_back({QStringLiteral("font"), &art.font.Picture.tgPicture, 256, 256});
    out.push_back({QStringLiteral("s0.bmp"), &art.windowSkin, 256, 256});
    out.push_back({QStringLiteral("s1.bmp"), &art.windowIcons, 256, 256});
    out.push_back({QStringLiteral("logo"), &art.logo.tgPicture, 512, 256});
    return out;
}

// The defaults describe a failed decode; width, height and pixels mean something only when ok is
// true.
struct Decoded {
    bool ok = false;
    uint32_t width = 0, height = 0;
    bool alpha = false;
    std::vector<uint32_t> pixels;
};

Decoded Decode(const Bytes& bytes) {
    Decoded d;
    d.ok = gfx::DecodePicture(bytes, 0, d.width, d.height, d.pixels, &d.alpha);
    return d;
}

TEST(DemoArtTest, TwoDrawingsGiveTheSameBytes) {
    // Drawn anew on purpose: a second call of Art() would give back the same object and compare it
    // with itself.
    const DemoArt again = DrawDemoArt();
    const std::vector<Picture> first = PicturesOf(Art()), second = PicturesOf(again);
    // The loop indexes both lists by the first one's size, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(*first[i].bytes, *second[i].bytes) << first[i].what.toStdString();
    EXPECT_EQ(Art().gameIcon, again.gameIcon);
    // The picture list holds the font's sheet but not its glyph table; the built font file brings
    // the table into the comparison.
    EXPECT_EQ(BuildFontFile(Art().font), BuildFontFile(again.font));
}

TEST(DemoArtTest, EveryPictureDecodesAtTheSizeItsDrawerCuts) {
    const std::vector<Picture> pictures = PicturesOf(Art());
    for (const Picture& picture : pictures) {
        const Decoded d = Decode(*picture.bytes);
        // Stops at a picture that fails to decode, since its size and alpha flag would say
        // nothing.
        ASSERT_TRUE(d.ok) << picture.what.toStdString();
        EXPECT_EQ(d.width, picture.width) << picture.what.toStdString();
        EXPECT_EQ(d.height, picture.height) << picture.what.toStdString();
        EXPECT_TRUE(d.alpha) << picture.what.toStdString();
    }
}

// Both figures show every standard pose in all eight directions, a frame
// record per frame; walking and idling move from frame to frame.
TEST(DemoArtTest, FiguresShowEveryPoseInEveryDirection) {
    for (const SpriteSet* set : {&Art().hero, &Art().villager}) {
        SCOPED_TRACE(set->Name.toStdString());
        // An assertion, not an expectation: the lines below index the poses by WalkPose and
        // IdlePose.
        ASSERT_EQ(set->Poses.size(), size_t(StandardPoseCount));
        EXPECT_EQ(set->Poses[size_t(WalkPose)].FrameCount, WalkFrames);
        EXPECT_EQ(set->Poses[size_t(IdlePose)].FrameCount, IdleFrames);
        for (const SpritePose& pose : set->Poses) {
            EXPECT_GT(pose.FrameDuration, 0);
            EXPECT_EQ(pose.MirrorMask, 0);
            for (const SpriteDirection& direction : pose.Directions) {
                // The figure is drawn in layer 1, the layer that the strip comparison below
                // decodes.
                EXPECT_EQ(direction.Graphics[1].tgKind, calvix::GraphicPicture);
                EXPECT_EQ(direction.Frames.size(), size_t(pose.FrameCount));
            }
        }
        for (const int32_t p : {WalkPose, IdlePose}) {
            const SpritePose& pose = set->Poses[size_t(p)];
            for (const SpriteDirection& direction : pose.Directions) {
                const Decoded strip = Decode(direction.Graphics[1].tgPicture);
                ASSERT_TRUE(strip.ok);
                // Cuts frame f out of the strip row by row. With a FrameWidth of 32, frame 2 takes
                // columns 64 to 95 of each row.
                const auto frame = [&](int32_t f) {
                    std::vector<uint32_t> pixels;
                    for (uint32_t y = 0; y < strip.height; ++y)
                        for (int32_t x = 0; x < pose.FrameWidth; ++x)
                            pixels.push_back(strip.pixels[size_t(y) * strip.width + size_t(f * pose.FrameWidth + x)]);
                    return pixels;
                };
                // Starts at 1 because each frame is compared with the one before it. Two equal
                // neighbours would make the figure stand still for a step.
                for (int32_t f = 1; f < pose.FrameCount; ++f) EXPECT_NE(frame(f), frame(f - 1)) << "pose " << p;
            }
        }
    }
    EXPECT_NE(Art().hero.Poses[0].Directions[0].Graphics[1].tgPicture,
              Art().villager.Poses[0].Directions[0].Graphics[1].tgPicture);
}

// The skin's alpha survives the BMP: the background is see-through, its
// corners clear, its middle (which the box's colour tints) near white.
TEST(DemoArtTest, WindowSkinKeepsItsAlphaThroughTheTextureLoader) {
    const Decoded skin = Decode(Art().windowSkin);
    ASSERT_TRUE(skin.ok);
    // Pixels are one 32-bit number each, row after row, with alpha in the top byte, then red,
    // green and blue.
    const auto at = [&](uint32_t x, uint32_t y) { return skin.pixels[size_t(y) * skin.width + x]; };
    EXPECT_EQ(at(0, 0) >> 24, 0u);
    // Alpha 0xE0 is 224 of 255, so the background lets a little of the scene through; the colour
    // 248, 248, 252 is close to white.
    EXPECT_EQ(at(48, 48), 0xE0F8F8FCu);
    EXPECT_EQ(at(96 + 48, 48) >> 24, 0u);  // inside the border's frame
    EXPECT_EQ(at(96 + 48, 1) >> 24, 255u);  // on it
}

// The readers and the terraforming work on global tables. Clearing them before a test gives known
// indexes, and clearing them afterwards keeps the records out of other tests.
class DemoArtFileTest : public ::testing::Test {
protected:
    void SetUp() override { SessionGlobals::ResetAll(); }
    void TearDown() override { SessionGlobals::ResetAll(); }
};

// Each record written, read into an empty element and written again gives
// the first file's bytes; what the readers compute from a record equals
// what the art set.
TEST_F(DemoArtFileTest, EveryRecordReadsBackAsWritten) {
    const DemoArt& art = Art();
    // One round trip: write builds the file from the art, read puts it into a global table, and
    // writeRead builds a file again from that table element.
    struct Case {
        const char* what;
        std::function<Bytes()> write;
        std::function<void(const Bytes&)> read;
        std::function<Bytes()> writeRead;
    };
    // The readers fill an element that exists already, so each table gets its size before any of
    // them runs.
    TileSets[FloorsAndWalls].resize(2);
    SpriteSets[PartBody].resize(2);
    DoorSets.resize(1);
    Effects.resize(1);
    Fonts.Reset(1);
    // The set is captured by reference and belongs to the art, which outlives the cases. The index
    // is captured by value because the parameter is gone once this lambda returns.
    const auto tileSet = [](const TileSet& set, int32_t at) {
        return Case{"tile set", [&set] { return BuildTileSetFile(set, FloorsAndWalls); },
                    [at](const Bytes& b) { ReadTileSet(b, FloorsAndWalls, at); },
                    [at] { return BuildTileSetFile(TileSets[FloorsAndWalls][size_t(at)], FloorsAndWalls); }};
    };
    const auto figure = [](const SpriteSet& set, int32_t at) {
        return Case{"sprite set", [&set] { return BuildSpriteSetFile(set, nullptr, PartBody); },
                    [at](const Bytes& b) { ReadSpriteSet(b, PartBody, at); },
                    [at] { return BuildSpriteSetFile(SpriteSets[PartBody][size_t(at)], nullptr, PartBody); }};
    };
    const std::vector<Case> cases = {
        tileSet(art.ground, 0),
        tileSet(art.walls, 1),
        figure(art.hero, 0),
        figure(art.villager, 1),
        {"door set", [&] { return BuildDoorSetFile(art.door); }, [](const Bytes& b) { ReadDoorSet(b, 0); },
         [] { return BuildDoorSetFile(DoorSets[0]); }},
        {"effect", [&] { return BuildEffectFile(art.sparkle); }, [](const Bytes& b) { ReadEffect(b, 0); },
         [] { return BuildEffectFile(Effects[0]); }},
        {"font", [&] { return BuildFontFile(art.font); }, [](const Bytes& b) { ReadFont(b, 0); },
         [] { return BuildFontFile(Fonts[0]); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = c.write();
        c.read(file);
        // Equal bytes show that the reader lost nothing the writer stores. A field that the writer
        // leaves out would be missing from both files, which is why single fields are compared
        // with the art after the loop.
        EXPECT_EQ(c.writeRead(), file);
    }
    EXPECT_TRUE(TileSets[FloorsAndWalls][1].WallSet());
    EXPECT_FALSE(TileSets[FloorsAndWalls][0].WallSet());
    EXPECT_EQ(TileSets[FloorsAndWalls][0].Id, GroundTileSetId);
    EXPECT_EQ(SpriteSets[PartBody][0].Collision, art.hero.Collision);
    EXPECT_EQ(SpriteSets[PartBody][1].Name, QStringLiteral("Villager"));
    EXPECT_EQ(Fonts[0].LineHeight, art.font.LineHeight);
    EXPECT_EQ(Effects[0].Timeline, art.sparkle.Timeline);
    EXPECT_EQ(Effects[0].Width, art.sparkle.Width);
    EXPECT_EQ(Effects[0].Graphics[0].Radius, art.sparkle.Graphics[0].Radius);
}

// On a lake with a bend, every corner piece the auto-tiling chooses shows
// the bank on the sides where the water meets grass, and water elsewhere.
TEST_F(DemoArtFileTest, WaterPiecesShowTheBankWhereTheAutoTilingPutsThem) {
    constexpr int32_t Size = 7;
    // W marks water; the rest is grass.
    static constexpr const char* Lake[Size] = {".......", ".WWWW..", ".WWWW..", ".WW....", ".WW.W..", ".......", "......."};
    // A cell outside the map counts as grass. The bounds are tested first, so the array is not
    // read outside its seven rows and columns.
    const auto water = [](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < Size && y < Size && Lake[y][x] == 'W';
    };
    // The table was cleared in SetUp, so the ground set lands at index 0, the index that the
    // layer's single slot names.
    TileSets[FloorsAndWalls].push_back(Art().ground);
    GameMap map;
    map.UpperX = map.UpperY = Size - 1;
    map.UpperZ = 0;
    TileLayer& layer = map.TileLayers[FloorsAndWalls];
    layer.Slots = {0};
    layer.SlotCount = 1;
    layer.SlotGrid.assign(size_t(Size * Size), 1);
    // The grid is filled with x running fastest, row after row.
    for (int32_t y = 0; y < Size; ++y)
        for (int32_t x = 0; x < Size; ++x) layer.TileGrid.push_back(water(x, y) ? WaterTile : GrassTile);
    const int32_t mapIndex = Maps.Append(map);
    // Works out the piece bytes for the map in the Maps table, so it has to follow Append. The
    // local map is a separate object, and the results below are read from the table.
    TerraformMap(mapIndex, true);
    const Decoded pieces = Decode(Art().ground.Tiles[WaterTile].TerraformationGraphics[0].Graphic.tgPicture);
    ASSERT_TRUE(pieces.ok);
    // The pixel (px, py) of the cell's quarter that the byte names.
    const auto isBank = [&](uint8_t b, int32_t quarter, int32_t px, int32_t py) {
        // The sheet is 4 by 4 blocks of 32 pixels, each made of four 16-pixel quarters. Bits 4 and
        // 5 of the byte pick the block's column, bits 6 and 7 its row. For b = 144 and quarter 3
        // the column is 1 + 1 * 2 = 3 and the row 1 + 2 * 2 = 5, so the quarter starts at pixel
        // (48, 80).
        const int32_t column = quarter % 2 + ((b / 16) % 4) * 2, row = quarter / 2 + (b / 64) * 2;
        const uint32_t p = pieces.pixels[size_t(row * 16 + py) * pieces.width + size_t(column * 16 + px)];
        return ((p >> 16) & 255) > (p & 255);  // sand is redder than it is blue
    };
    int checked = 0;
    for (int32_t y = 0; y < Size; ++y) {
        for (int32_t x = 0; x < Size; ++x) {
            if (!water(x, y)) continue;
            for (int32_t quarter = 0; quarter < 4; ++quarter) {
                SCOPED_TRACE(testing::Message() << "cell " << x << "," << y << " quarter " << quarter);
                // Quarters run 0 top left, 1 top right, 2 bottom left, 3 bottom right; sx and sy
                // point from the cell's middle toward the quarter's outer corner.
                const int32_t sx = quarter % 2 == 0 ? -1 : 1, sy = quarter < 2 ? -1 : 1;
                const uint8_t b = Maps[mapIndex].TileLayers[FloorsAndWalls].AutoTilePieces[AutoTilePieceIndex(
                    Maps[mapIndex], x, y, 0, quarter)];
                // A quarter depends on three neighbours: the one beside it, the one above or below
                // it, and the one across its corner.
                const bool sideX = !water(x + sx, y), sideY = !water(x, y + sy), diagonal = !water(x + sx, y + sy);
                if (!sideX && !sideY && !diagonal && b == 0) continue;  // the plain tile shows
                // Byte 0 means no piece was chosen, which is wrong for a quarter that touches
                // grass. A quarter amid water may have a piece, but then has to show water at all
                // four probes.
                ASSERT_NE(b, 0);
                // Quarter pixels: the outer edge across x, the outer edge across
                // y, the outer corner, and the corner toward the cell's middle.
                const int32_t edgeX = sx < 0 ? 0 : 15, edgeY = sy < 0 ? 0 : 15;
                // In quarter 1 the outer edges are x = 15 and y = 0, so the inner ones are x = 0
                // and y = 15.
                const int32_t innerX = 15 - edgeX, innerY = 15 - edgeY;
                // The probe sits on the outer x edge but far from the outer y edge, so only the
                // neighbour beside it decides.
                EXPECT_EQ(isBank(b, quarter, edgeX, innerY), sideX);
                EXPECT_EQ(isBank(b, quarter, innerX, edgeY), sideY);
                // Grass across the corner alone is enough. For cell (2, 2), quarter 3, the
                // neighbours (3, 2) and (2, 3) are water and (3, 3) is grass: both edges stay
                // water, and the corner shows the bank.
                EXPECT_EQ(isBank(b, quarter, edgeX, edgeY), sideX || sideY || diagonal);
                EXPECT_FALSE(isBank(b, quarter, innerX, innerY));
                ++checked;
            }
        }
    }
    // The lake has 13 water cells with 52 quarters, and 32 of them touch grass. The bound catches
    // a loop that skips nearly everything and so proves nothing.
    EXPECT_GT(checked, 30);
}

TEST(DemoArtTest, FontCoversTheGameTextsAndNothingItLacks) {
    const Font& font = Art().font;
    EXPECT_TRUE(FontCovers(font, QStringLiteral("Will you help me? Yes / No.\u00B6Saved: 100% (slot 1) - \"ok\", 'fine'!")));
    EXPECT_TRUE(FontCovers(font, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789")));
    // One missing character makes the whole text uncovered: the letters of "caf" are in the font,
    // the accented one is not.
    EXPECT_FALSE(FontCovers(font, QStringLiteral("caf\u00E9")));
    EXPECT_FALSE(FontCovers(font, QStringLiteral("tab\there")));
}

// Glyphs sorted by code with the blank first, each box inside the sheet
// and, but for the blank, holding ink; the line height is glyph 0's.
TEST(DemoArtTest, GlyphBoxesLieOnTheSheet) {
    const Font& font = Art().font;
    ASSERT_FALSE(font.Glyphs.empty());
    EXPECT_EQ(font.Glyphs[0].Code, ' ');
    EXPECT_EQ(font.LineHeight, FontLineHeight(font));
    EXPECT_LT(font.Glyphs.size(), size_t(234));  // glyph 234 marks a line break
    const Decoded sheet = Decode(font.Picture.tgPicture);
    ASSERT_TRUE(sheet.ok);
    for (size_t i = 0; i < font.Glyphs.size(); ++i) {
        const FontGlyph& g = font.Glyphs[i];
        SCOPED_TRACE(g.Code);
        if (i > 0) {
            // Strictly rising codes also rule out two glyphs for one character.
            EXPECT_LT(font.Glyphs[i - 1].Code, g.Code);
        }
        EXPECT_GE(g.U, 0.0f);
        EXPECT_GE(g.V, 0.0f);
        EXPECT_GT(g.Width, 0.0f);
        EXPECT_LE(g.U + g.Width, 1.0f);
        EXPECT_LE(g.V + g.Height, 1.0f);
        // Glyph boxes are fractions of the 256-pixel sheet: a U of 0.125 is column 32.
        const uint32_t x0 = uint32_t(g.U * 256), y0 = uint32_t(g.V * 256);
        const uint32_t x1 = uint32_t((g.U + g.Width) * 256), y1 = uint32_t((g.V + g.Height) * 256);
        // Ink means a fully opaque white pixel. One is enough for a visible glyph, and the blank
        // must have none.
        bool ink = false;
        for (uint32_t y = y0; y < y1 && y < sheet.height; ++y)
            for (uint32_t x = x0; x < x1 && x < sheet.width; ++x) ink = ink || sheet.pixels[size_t(y) * 256 + x] == 0xFFFFFFFFu;
        EXPECT_EQ(ink, g.Code != ' ');
    }
}

// One entry's image as an icon file of its own.
Bytes SingleImageIcon(const Bytes& icon, const IconDirectoryEntry& entry) {
    // The six header bytes say: reserved 0, type 1 for an icon, one image.
    Bytes out = {0, 0, 1, 0, 1, 0};
    out.insert(out.end(), icon.begin() + 6, icon.begin() + 6 + 12);  // the first entry's fields but its offset
    // The copied entry describes the first image, so width, height and size are replaced by those
    // of the wanted one. Planes and bit count stay, which suits entries that share them.
    out[6] = uint8_t(entry.width);
    out[7] = uint8_t(entry.height);
    // The image data follows the 6-byte header and one 16-byte entry, so it starts at 22.
    const uint32_t size = uint32_t(entry.size), offset = 22;
    // Sizes are stored low byte first: 4264, or 0x10A8, becomes A8 10 00 00.
    for (int i = 0; i < 4; ++i) out[14 + size_t(i)] = uint8_t(size >> (8 * i));
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(offset >> (8 * i)));
    out.insert(out.end(), icon.begin() + entry.offset, icon.begin() + entry.offset + entry.size);
    return out;
}

TEST(DemoArtTest, WindowIconDecodesAtBothSizes) {
    const Bytes& icon = Art().gameIcon;
    const std::vector<IconDirectoryEntry> entries = ReadIconDirectory(icon);
    ASSERT_EQ(entries.size(), size_t(2));
    for (const IconDirectoryEntry& entry : entries) {
        SCOPED_TRACE(entry.width);
        EXPECT_EQ(entry.bitCount, 32);
        // Decoding the whole file gives the 32-pixel image, as the last check shows, so each image
        // is put in a file of its own to reach the small one too.
        const IconImage image = DecodeIcon(SingleImageIcon(icon, entry));
        ASSERT_EQ(image.width, entry.width);
        ASSERT_EQ(image.height, entry.height);
        EXPECT_EQ(image.pixels, DrawCrystal(entry.width).Pixels());
    }
    EXPECT_EQ(entries[0].width, 32);
    EXPECT_EQ(entries[1].width, 16);
    EXPECT_EQ(DecodeIcon(icon).width, 32);
}

}  // namespace
}  // namespace tk::demo
