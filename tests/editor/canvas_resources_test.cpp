/*
 * Checks how the canvas fonts and textures are loaded, colour-keyed and released, with a recording
 * device in place of a real one. The fixture puts that device in RenderDevice and points the share
 * folder at a temporary directory, so a test that needs fixture fonts writes them there before it
 * loads. Loading fills shared state: the Fonts array, the texture table and the named canvas
 * textures, which the tests read back through texture locks. TearDown clears that state. The
 * ProgramPictures tests need no device and look at the picture bytes themselves.
 */
#include "editor/shell/canvas_resources.h"

#include "editor/project/editor_paths.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/program_pictures.h"

#include "engine/base/error.h"
#include "engine/formats/font_file.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "engine/render/texture_table.h"
#include "platform/gfx/recording.h"
#include "platform/gfx/texture_loader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace tk {
namespace {

// Packed as alpha, red, green, blue. It serves both as the key given to the loaders and as the
// value decoded pixels are compared with, alpha byte included.
constexpr QRgb Magenta = 0xFFFF00FFu;

// PNG is lossless, so each marked pixel comes back exactly, a half-transparent one included. A
// failed save is recorded as a test failure, but the bytes written so far are still returned.
Bytes Png(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return Bytes(png.begin(), png.end());
}

// The picture as the device's texture loader decodes it (no colour key).
QImage Decoded(const Bytes& file) {
    const gfx::DecodedPicture decoded = gfx::DecodePicture(file, 0);
    EXPECT_TRUE(decoded.decoded);
    QImage image(int(decoded.width), int(decoded.height), QImage::Format_ARGB32);
    // The decoded pixels are packed width to a row, so row y starts at y * width; the QImage gives
    // its own row start. Both sides hold 32-bit ARGB, so the bytes need no conversion.
    for (uint32_t y = 0; y < decoded.height; ++y)
        std::memcpy(image.scanLine(int(y)), decoded.pixels.data() + size_t(y) * decoded.width,
                    size_t(decoded.width) * 4);
    return image;
}

// Stops at the first pixel whose alpha is below 255. An image without pixels gives false.
bool Translucent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) < 255) return true;
    return false;
}

// A picture of the size, magenta in one corner and a colour of its own in
// the other.
QImage Marked(int width, int height, QPoint magentaAt, QRgb mark) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(0xFF808080u);
    image.setPixel(magentaAt, Magenta);
    // The mark lies opposite the magenta through the centre: in a 32 x 16 picture with magenta at
    // (0, 0) it is at (31, 15), and in a 16 x 8 one with magenta at (15, 7) it is at (0, 0). A
    // flipped or shifted texture therefore fails.
    image.setPixel(width - 1 - magentaAt.x(), height - 1 - magentaAt.y(), mark);
    return image;
}

// Builds a font in memory with just enough in it to be written by BuildFontFile and loaded again.
// The picture is stored as PNG bytes, so loading has to decode it.
Font FixtureFont(const QString& name, const QImage& picture, float glyphHeight) {
    Font font;
    font.Name = name;
    font.FaceName = name + QStringLiteral(" Face");
    // The cast drops the fraction: 0.0625 gives 6 and 0.03125 gives 3.
    font.Size = int32_t(glyphHeight * 100);
    font.Picture.tgKind = calvix::GraphicPicture;
    font.Picture.tgPicture = Png(picture);
    // Two glyphs of the same height; the load test expects this count back.
    font.Glyphs = {{32, 0.0f, 0.0f, 0.02f, glyphHeight}, {65, 0.03f, 0.0f, 0.04f, glyphHeight}};
    return font;
}

// Opening for writing empties an existing file, so a second call fully replaces one that was cut
// short. The file is closed on return, before anything loads it. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void WriteBytes(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Packed ARGB of the texture's top level.
uint32_t TexturePixel(const TextureRef& texture, int x, int y) {
    gfx::LockedRect locked;
    EXPECT_EQ(texture->LockRect(0, locked), gfx::Ok);
    uint32_t pixel = 0;
    // The pitch is the byte distance between rows and need not be width * 4, so the row offset
    // uses it. Four bytes to a pixel holds only for a 32-bit format, and memcpy avoids any demand
    // on alignment.
    std::memcpy(&pixel, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * 4, 4);
    EXPECT_EQ(texture->UnlockRect(0), gfx::Ok);
    return pixel;
}

// Gives each test a device and an empty share folder of its own. What the loaders fill is global,
// so it has to be cleared between tests.
class CanvasResources : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::PresentParameters p;
        p.backBufferWidth = 64, p.backBufferHeight = 64, p.windowed = 1;
        RenderDevice = std::make_unique<gfx::RecordingDevice>(p);
        // Checked before the path is used; a fatal failure here makes the test body be skipped.
        ASSERT_TRUE(layout.isValid());
        SetEditorShareFolder(layout.path());
    }
    // The share folder setting is cleared too, because it names a directory that is deleted with
    // the fixture right afterwards.
    void TearDown() override {
        CanvasResourceGlobals::Reset();
        RenderGlobals::ResetAll();
        SetEditorShareFolder({});
    }

    // The two fonts differ in picture size, in the corner that is magenta and in the mark, so
    // fonts loaded into each other's slots would be noticed. The comment font's mark has alpha
    // 0x80, which shows that keying leaves other transparency alone.
    void WriteFixtureFonts() {
        const Font title = FixtureFont(QStringLiteral("Title"), Marked(32, 16, {0, 0}, 0xFF102030u), 0.0625f);
        const Font comment = FixtureFont(QStringLiteral("Comment"), Marked(16, 8, {15, 7}, 0x80405060u), 0.03125f);
        WriteBytes(layout.filePath(NodeFontFile), BuildFontFile(title));
        WriteBytes(layout.filePath(NodeCommentFontFile), BuildFontFile(comment));
    }

    // Removes its folder when the fixture is destroyed, so nothing written by one test reaches the
    // next.
    QTemporaryDir layout;
};

TEST_F(CanvasResources, TheCanvasFontsAreReadIntoTheirSlotsWithTexturesOfTheirPictures) {
    WriteFixtureFonts();
    // Stands for an open project's fonts, which loading has to drop.
    Fonts.Reset(2);
    Fonts[1].Name = QStringLiteral("project font");
    LoadCanvasFonts();

    // Project fonts count from 0 and the program's own have negative indexes, so an upper bound of
    // -1 means that no project font is left.
    EXPECT_EQ(Fonts.UpperBound(), -1) << "the project's fonts are gone";
    const struct {
        int32_t index;
        const char* name;
        int32_t lineHeight;
        uint32_t width, height;
        QPoint magentaAt;
        QRgb mark;
    } cases[] = {
        {NodeFontIndex, "Title", 16, 32, 16, {0, 0}, 0xFF102030u},
        {NodeCommentFontIndex, "Comment", 8, 16, 8, {15, 7}, 0x80405060u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Font& font = Fonts[c.index];
        EXPECT_EQ(font.Name, QLatin1String(c.name));
        EXPECT_EQ(font.Glyphs.size(), 2u);
        EXPECT_EQ(font.LineHeight, c.lineHeight);
        // The font holds only a handle; the texture itself is looked up in the texture table.
        const TextureRef& texture = FindTexture(font.Texture);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), c.width);
        EXPECT_EQ(texture->Height(), c.height);
        EXPECT_EQ(texture->GetFormat(), 21u);
        EXPECT_EQ(texture->LevelCount(), 1u);
        // The shift leaves the alpha byte. The colour under a keyed pixel is not checked, as it
        // cannot be seen.
        EXPECT_EQ(TexturePixel(texture, c.magentaAt.x(), c.magentaAt.y()) >> 24, 0u) << "magenta is transparent";
        // The mirrored corner has the mark, compared as a whole: 0x80405060 must keep its alpha as
        // well as its colour.
        EXPECT_EQ(TexturePixel(texture, int(c.width) - 1 - c.magentaAt.x(), int(c.height) - 1 - c.magentaAt.y()),
                  c.mark);
    }
    // Program slots that belong to neither canvas font; loading must leave them without glyphs and
    // with handle 0.
    for (int32_t index : {-10, -9, -4, -1}) {
        EXPECT_TRUE(Fonts[index].Glyphs.empty()) << index;
        EXPECT_EQ(Fonts[index].Texture, 0) << index;
    }
}

TEST_F(CanvasResources, AMissingOrBrokenFontFileRaisesAnErrorNamingIt) {
    const struct {
        const char* what;
        QString file;
        bool missing;
    } cases[] = {
        {"no node font", NodeFontFile, true},
        {"no comment font", NodeCommentFontFile, true},
        {"a comment font cut short", NodeCommentFontFile, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written afresh in each round, because the round before removed or
        // shortened one. Otherwise the error could name the earlier round's file.
        WriteFixtureFonts();
        const QString path = layout.filePath(c.file);
        if (c.missing) {
            ASSERT_TRUE(QFile::remove(path));
        } else {
            QFile file(path);
            // ReadWrite keeps the contents, where WriteOnly would empty the file. The resize then
            // leaves the first 40 bytes: a file that opens but ends too early. It is closed at the
            // end of this block, before the load.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.resize(40));
        }
        try {
            LoadCanvasFonts();
            // Reached only if loading returned normally. An exception of another type is not
            // caught here and fails the test through the framework.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.text.contains(path)) << error.text.toStdString();
        }
    }
}

TEST_F(CanvasResources, TheInstalledFontsGetTexturesOfTheWholeSheet) {
    // Replaces the fixture's temporary folder with the real share folder, so the fonts that come
    // with the program are tested.
    SetEditorShareFolder(QStringLiteral(TK_SHARE_FOLDER));
    LoadCanvasFonts();
    for (int32_t index : {NodeFontIndex, NodeCommentFontIndex}) {
        const TextureRef& texture = FindTexture(Fonts[index].Texture);
        ASSERT_TRUE(texture) << index;
        EXPECT_EQ(texture->Width(), 256u);
        EXPECT_EQ(texture->Height(), 256u);
        // The last pixel of the 256 x 256 sheet. Reading it also shows that the texture reaches
        // the far corner.
        EXPECT_EQ(TexturePixel(texture, 255, 255) >> 24, 0u) << "the sheet's background is keyed out";
    }
    // Only the order of the two heights is required, so the installed fonts may change size
    // without breaking the test.
    EXPECT_GT(Fonts[NodeFontIndex].LineHeight, Fonts[NodeCommentFontIndex].LineHeight);
}

// The expected pixels come from decoding the same picture without a key, so the artwork may change
// as long as its size stays and magenta appears just where the table says.
TEST_F(CanvasResources, TheCanvasTexturesAreThePicturesWithMagentaKeyedOut) {
    LoadCanvasTextures();
    const struct {
        const char* name;
        const TextureRef& texture;
        uint32_t width, height;
        bool hasMagenta;
    } cases[] = {
        {"NODE", NodeBoxTexture, 256, 128, true},
        {"TICK", ConnectorTickTexture, 8, 8, true},
        {"SCRIPTBG", CanvasBackTexture, 128, 128, false},
        {"SCRIPTBORDER", CanvasBorderTexture, 128, 128, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.texture);
        EXPECT_EQ(c.texture->Width(), c.width);
        EXPECT_EQ(c.texture->Height(), c.height);
        EXPECT_EQ(c.texture->GetFormat(), 21u);
        const QImage picture = Decoded(ProgramPicture(QLatin1String(c.name)));
        ASSERT_EQ(picture.size(), QSize(int(c.width), int(c.height)));
        // Differences are counted instead of reported one by one: NODE alone has 256 * 128 = 32768
        // pixels.
        int magenta = 0, differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb expected = picture.pixel(x, y);
                const uint32_t got = TexturePixel(c.texture, x, y);
                if (expected == Magenta) {
                    ++magenta;
                    // A keyed pixel needs only alpha 0, while any other must match in all four
                    // bytes.
                    differing += (got >> 24) != 0;
                } else {
                    differing += got != expected;
                }
            }
        EXPECT_EQ(differing, 0);
        // Makes sure that keying was really exercised: without magenta in NODE and TICK the
        // comparison above would pass without testing it.
        EXPECT_EQ(magenta > 0, c.hasMagenta);
    }
}

TEST_F(CanvasResources, AResourceTextureIsMadeOnlyFromAPictureOfItsType) {
    const struct {
        const char* what;
        // The loads are kept as functions so that each runs in the loop below, with its result
        // checked beside its description.
        std::function<TextureRef()> load;
        bool made;
    } cases[] = {
        {"a bitmap", [] { return LoadResourceTexture("TICK", 0, 0, Magenta, 21, 2); }, true},
        {"a custom picture as a bitmap", [] { return LoadResourceTexture("NODE", 0, 0, Magenta, 21, 2); }, false},
        {"a custom picture", [] { return LoadResourceTextureOfType("NODE", "CUSTOM", 0, 0, Magenta, 21, 2); }, true},
        {"the type in any case", [] { return LoadResourceTextureOfType("SCRIPTBG", "custom", 0, 0, Magenta, 21, 2); },
         true},
        {"a bitmap as a custom picture",
         [] { return LoadResourceTextureOfType("TICK", "CUSTOM", 0, 0, Magenta, 21, 2); }, false},
        {"a genre picture", [] { return LoadResourceTextureOfType("Blank", "GENRE", 0, 0, Magenta, 21, 2); }, true},
        {"no such picture", [] { return LoadResourceTextureOfType("X", "", 0, 0, Magenta, 21, 2); }, false},
    };
    // A picture loads only under its own type, and the type ignores case: "custom" finds a CUSTOM
    // picture. The short form without a type finds the bitmap TICK but not the custom NODE.
    for (const auto& c : cases) EXPECT_EQ(bool(c.load()), c.made) << c.what;

    // The picture itself is 45 x 45, so 16 x 32 shows that each side is scaled to its own
    // requested size.
    const TextureRef scaled = LoadResourceTexture("ROTATION", 16, 32, 0, 21, 2);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->Width(), 16u);
    EXPECT_EQ(scaled->Height(), 32u);
    // Comes last because every load in this test needs the device.
    RenderDevice.reset();
    EXPECT_FALSE(LoadResourceTexture("TICK", 0, 0, Magenta, 21, 2)) << "no device, no texture";
}

TEST_F(CanvasResources, ReleasingGivesBackTheCanvasTexturesAndTheProgramsFontsOnly) {
    WriteFixtureFonts();
    LoadCanvasFonts();
    LoadCanvasTextures();
    // The handles are copied first, since releasing sets the font slots to 0 and the table could
    // then no longer be asked about them.
    const calvix::TextureHandle title = Fonts[NodeFontIndex].Texture;
    const calvix::TextureHandle comment = Fonts[NodeCommentFontIndex].Texture;
    const TextureRef picture = LoadResourceTexture("TICK", 0, 0, Magenta, 21, 2);
    // The first and last program slots get textures too, so the release has to cover the whole
    // range and not just the two canvas fonts.
    Fonts[-10].Texture = AddTexture(picture);
    Fonts[-1].Texture = AddTexture(picture);
    // Loading left no project fonts, so this opens slot 0 for one. Its texture must survive the
    // release.
    Fonts.SetUpperBound(0);
    Fonts[0].Texture = AddTexture(picture);
    NodeIconTextures[QStringLiteral("Custom.Door")] = picture;

    // The second round releases what is already gone, which must neither fail nor take the project
    // font's texture.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ReleaseCanvasResources();
        EXPECT_TRUE(NodeIconTextures.empty());
        EXPECT_FALSE(NodeBoxTexture || ConnectorTickTexture || CanvasBackTexture || CanvasBorderTexture);
        for (int32_t index = -10; index <= -1; ++index) EXPECT_EQ(Fonts[index].Texture, 0) << index;
        EXPECT_FALSE(FindTexture(title));
        EXPECT_FALSE(FindTexture(comment));
        EXPECT_TRUE(FindTexture(Fonts[0].Texture)) << "a project font keeps its texture";
    }
    // Five font slots held a handle before: the two canvas fonts, -10, -1 and 0. Only the entry of
    // slot 0 remains.
    EXPECT_EQ(TextureTable.size(), 1u);
}

// With no device and nothing loaded, the first call meets empty slots, and the second meets what
// the first left.
TEST_F(CanvasResources, ReleasingWhatWasNeverMadeIsHarmless) {
    RenderDevice.reset();
    EXPECT_NO_THROW(ReleaseCanvasResources());
    EXPECT_NO_THROW(ReleaseCanvasResources());
    EXPECT_TRUE(TextureTable.empty());
}

TEST(ProgramPictures, EachPictureIsAFileOfItsKindSizeAndType) {
    // The four the canvas decodes at every start are bitmap files.
    const struct {
        const char* name;
        const char* type;
        const char* magic;
        QSize size;
        bool translucent;
    } cases[] = {
        {"NODE", "CUSTOM", "BM", {256, 128}, true},
        {"TICK", "BITMAP", "BM", {8, 8}, false},
        {"SCRIPTBG", "CUSTOM", "BM", {128, 128}, false},
        {"SCRIPTBORDER", "CUSTOM", "BM", {128, 128}, true},
        {"ROTATION", "BITMAP", "\x89PNG", {45, 45}, false},
        {"RPG Pro", "GENRE", "\x89PNG", {64, 64}, false},
        {"RPG Indie", "GENRE", "\x89PNG", {64, 64}, false},
        {"Platformer", "GENRE", "\x89PNG", {64, 64}, false},
        {"Blank", "GENRE", "\x89PNG", {64, 64}, false},
    };
    QList<QImage> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = ProgramPicture(QLatin1String(c.name));
        // Guarantees that the magic compared next, two or four bytes long, lies inside the data.
        ASSERT_GE(file.size(), 8u);
        const QByteArray magic(c.magic);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(file.data()), magic.size()), magic);
        const QImage image = Decoded(file);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(Translucent(image), c.translucent);
        EXPECT_EQ(ProgramPictureType(QLatin1String(c.name)), QLatin1String(c.type));
        // Compares with every picture seen so far, so one stored under two names is caught.
        for (const QImage& other : seen) EXPECT_NE(image, other) << "each picture is its own";
        seen += image;
    }
    // Names must match exactly, unlike types: "node" and "Rpg Pro" differ from known names only in
    // case, and "RPGPRO" also lacks the space.
    for (const char* unknown : {"X", "", "node", "RPGPRO", "Rpg Pro"}) {
        EXPECT_TRUE(ProgramPicture(QLatin1String(unknown)).empty()) << unknown;
        EXPECT_TRUE(ProgramPictureType(QLatin1String(unknown)).isEmpty()) << unknown;
    }
}

TEST(ProgramPictures, TheTickIsAWhiteWedgeOnMagenta) {
    const QImage tick = Decoded(ProgramPicture(QStringLiteral("TICK")));
    const int widths[] = {8, 8, 6, 6, 4, 4, 2, 2};
    for (int y = 0; y < 8; ++y) {
        // Centres the row: row 2 is 6 wide, so its inset is 1 and x 1 to 6 are white; row 7 is 2
        // wide, so its inset is 3 and only x 3 and 4 are.
        const int inset = (8 - widths[y]) / 2;
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(tick.pixel(x, y), x >= inset && x < 8 - inset ? 0xFFFFFFFFu : Magenta) << x << "," << y;
    }
}

}  // namespace
}  // namespace tk
