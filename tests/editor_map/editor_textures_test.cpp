/*
 * Writes small encoded pictures into a temporary folder, loads them through the texture loaders
 * and reads the texels back to compare them with known colours. The recorded-drawing base supplies
 * the render device, so its set-up has to run before a test loads anything. Size, colour key,
 * format and level count are varied from call to call, and zeros let the picture decide. Failures
 * are expected as an empty texture, not as an exception.
 */
#include "editor/map/editor_textures.h"

#include "editor/imaging/picture_decoding.h"
#include "editor_resources/bitmap_pixels.h"
#include "render/render_fixture.h"
#include "texture_pixels.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tk {
namespace {

constexpr uint32_t Magenta = test::MagentaKey;
constexpr int32_t Argb = test::ArgbFormat, Point = test::PointFilter;

class EditorTexturesTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs without a folder to
        // write to.
        ASSERT_TRUE(folder.isValid());
    }

    QString WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
        const QString path = folder.filePath(QLatin1String(name));
        QFile file(path);
        // ASSERT_TRUE can't be used in a function that returns a value, hence EXPECT_TRUE.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // An empty vector writes nothing but still leaves a file of zero bytes. The QFile
        // destructor closes the file on return, so the bytes are on hand when the caller loads the
        // path.
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }

    // A 4 x 3 picture of distinct colours with magenta at (1, 0) and (3, 2).
    static Bitmap KeyedPicture(int32_t bitsPerPixel) {
        Bitmap bitmap = test::DistinctBitmap(4, 3, bitsPerPixel);
        // The keyed pixels sit in the first and last rows at different columns, so a flipped or
        // mirrored picture would fail the comparison.
        test::SetPixelAt(bitmap.get(), 1, 0, Magenta);
        test::SetPixelAt(bitmap.get(), 3, 2, Magenta);
        return bitmap;
    }

    QTemporaryDir folder;
};

TEST_F(EditorTexturesTest, FilePictureHasItsColourKeyMadeTransparent) {
    for (auto [bits, format, flags] : {std::tuple{24, FIF_BMP, BMP_DEFAULT}, std::tuple{32, FIF_PNG, PNG_DEFAULT}}) {
        SCOPED_TRACE(bits);
        const Bitmap picture = KeyedPicture(bits);
        // The extension names neither format, so both loads pass only if the picture type is found
        // without it.
        const QString path = WriteFile("keyed.pic", EncodePicture(picture.get(), format, flags));
        const TextureRef texture = LoadTextureFile(path, 0, 0, Magenta, Argb, Point, 1, Point);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), 4u);
        EXPECT_EQ(texture->Height(), 3u);
        EXPECT_EQ(texture->LevelCount(), 1u);
        EXPECT_EQ(texture->GetFormat(), uint32_t(Argb));
        const std::vector<uint32_t> pixels = test::TexturePixels(*texture);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                const bool keyed = (x == 1 && y == 0) || (x == 3 && y == 2);
                // Texels are row by row: (3, 2) is index 2 * 4 + 3 = 11. A keyed texel must be
                // zero in its colour channels too, not just in alpha.
                EXPECT_EQ(pixels[size_t(y * 4 + x)], keyed ? 0u : test::DistinctColor(x, y)) << x << "," << y;
            }
    }
}

TEST_F(EditorTexturesTest, FilePictureTakesTheSizeFormatAndLevelsAsked) {
    const Bitmap picture = KeyedPicture(24);
    const QString path = WriteFile("keyed.bmp", EncodePicture(picture.get(), FIF_BMP, BMP_DEFAULT));

    const TextureRef scaled = LoadTextureFile(path, 8, 6, Magenta, Argb, Point, 1, Point);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->Width(), 8u);
    EXPECT_EQ(scaled->Height(), 6u);
    const std::vector<uint32_t> pixels = test::TexturePixels(*scaled);
    EXPECT_EQ(pixels[2], 0u);  // (1, 0) doubled
    // Texel (0, 1) of the doubled picture still falls on source pixel (0, 0); point filtering
    // keeps the colours unblended, so exact comparison works.
    EXPECT_EQ(pixels[8 * 1 + 0], test::DistinctColor(0, 0));

    // No key and no alpha: the picture's own format is without alpha, and
    // magenta stays.
    const TextureRef own = LoadTextureFile(path, 0, 0, 0, 0, Point, 0, Point);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetFormat(), uint32_t(gfx::FormatX8R8G8B8));
    // Zero levels asks for the full chain: 4 x 3, 2 x 1, 1 x 1.
    EXPECT_EQ(own->LevelCount(), 3u);
    EXPECT_EQ(test::TexturePixels(*own)[1], Magenta);
    // A key with the picture's own format keeps the alpha it needs.
    const TextureRef keyed = LoadTextureFile(path, 0, 0, Magenta, 0, Point, 1, Point);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->GetFormat(), uint32_t(gfx::FormatA8R8G8B8));
}

TEST_F(EditorTexturesTest, FailuresGiveNoTexture) {
    EXPECT_FALSE(LoadTextureFile(folder.filePath(QStringLiteral("missing.bmp")), 0, 0, Magenta, Argb, Point, 1, Point));
    // Starts with the BMP signature but ends after 7 bytes, before the 14-byte file header is
    // complete.
    const QString bad = WriteFile("bad.bmp", {'B', 'M', 1, 2, 3, 4, 5});
    EXPECT_FALSE(LoadTextureFile(bad, 0, 0, Magenta, Argb, Point, 1, Point));
    EXPECT_FALSE(LoadTextureFile(WriteFile("empty.png", {}), 0, 0, Magenta, Argb, Point, 1, Point));
    EXPECT_FALSE(TextureFromBitmap(nullptr, 0, 0, Magenta, Argb, Point, 1));

    const Bitmap picture = KeyedPicture(24);
    const QString good = WriteFile("good.bmp", EncodePicture(picture.get(), FIF_BMP, BMP_DEFAULT));
    EXPECT_FALSE(LoadTextureFile(good, -1, 0, Magenta, Argb, Point, 1, Point));
    // Has to stay the last step, as the loads above need the device; the same good file now fails
    // for want of one.
    RenderDevice.reset();
    device = nullptr;
    EXPECT_FALSE(LoadTextureFile(good, 0, 0, Magenta, Argb, Point, 1, Point));
}

TEST_F(EditorTexturesTest, ProgramPicturesOutsideTheProgramGiveNoTexture) {
    // This test program holds none of the editor's pictures.
    EXPECT_FALSE(LoadResourceTexture(QStringLiteral("TICK"), 0, 0, Magenta, Argb, Point, 1, Point));
    EXPECT_FALSE(LoadResourceTextureOfType(QStringLiteral("FOLDER"), QStringLiteral("CUSTOM"), 0, 0, Magenta, Argb,
                                           Point, 1, Point));
}

}  // namespace
}  // namespace tk
