/*
 * Makes pictures in memory, turns them into file bytes and samples such bytes again, so a test can
 * compare what a graphic action produced with what went in. QuadrantPicture fills a bitmap,
 * SavePicture encodes it and PictureGraphic wraps the bytes as a graphic. On the way back
 * QuadrantPixels decodes the bytes and takes one pixel per quadrant, in the order
 * ExpectedQuadrants uses. GraphicActionTest resets the shared globals before it sets the action
 * and the user folder, and resets them again at the end.
 */
#pragma once

// What the graphic action tests share: a temporary folder with a user
// folder of its own, the globals put back, the scripted windows, and
// generated pictures (four quadrants of distinct colours) written with
// FreeImage in the format a test needs.

#include "bitmap_pixels.h"
#include "scripted_action_windows.h"

#include "editor/imaging/bitmap.h"
#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_actions.h"
#include "engine/base/settings.h"

#include <calvix/calvix.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace tk::test {

// The quadrants' colours (ARGB): top left, top right, bottom left, bottom right.
inline constexpr uint32_t QuadrantColors[4] = {0xFFE01020u, 0xFF20C040u, 0xFF3050D0u, 0x80F0E060u};

// The depth has to be 24 or 32, as pixels are written as 3 or 4 whole bytes. The lower half adds 2
// to the colour index and the right half adds 1. With an odd size the extra line or column falls
// to the lower or right half: width 5 splits into 2 and 3.
inline Bitmap QuadrantPicture(int32_t width, int32_t height, int32_t bitsPerPixel = 24) {
    Bitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                     FI_RGBA_BLUE_MASK));
    for (int32_t y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);  // top line first
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = QuadrantColors[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            BYTE* pixel = line + x * (bitsPerPixel / 8);
            pixel[FI_RGBA_BLUE] = BYTE(colour);
            pixel[FI_RGBA_GREEN] = BYTE(colour >> 8);
            pixel[FI_RGBA_RED] = BYTE(colour >> 16);
            // A 24 bit pixel has no alpha byte, and writing one would land in the next pixel or
            // beyond the line.
            if (bitsPerPixel == 32) pixel[FI_RGBA_ALPHA] = BYTE(colour >> 24);
        }
    }
    return bitmap;
}

// FreeImage_AcquireMemory hands out a pointer into the stream's own buffer, so the bytes are
// copied before the stream is closed. A failed save marks the test as failed and returns empty
// bytes.
inline Bytes SavePicture(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags = 0) {
    FIMEMORY* memory = FreeImage_OpenMemory();
    Bytes bytes;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (FreeImage_SaveToMemory(format, bitmap, memory, flags) && FreeImage_AcquireMemory(memory, &data, &size))
        bytes.assign(data, data + size);
    FreeImage_CloseMemory(memory);
    EXPECT_FALSE(bytes.empty()) << "FreeImage could not save format " << int(format);
    return bytes;
}

inline Bytes QuadrantFile(int32_t width, int32_t height, FREE_IMAGE_FORMAT format, int32_t bitsPerPixel = 24) {
    // The temporary bitmap lives until the end of the full expression, so its pointer stays valid
    // during the save.
    return SavePicture(QuadrantPicture(width, height, bitsPerPixel).get(), format);
}

// The stream only reads the caller's bytes; the cast is there because the FreeImage call takes a
// non-const pointer. The decoded bitmap does not depend on the stream, which can be closed at
// once. Unreadable bytes give an empty bitmap, which callers have to check.
inline Bitmap LoadPicture(const Bytes& bytes) {
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size()));
    Bitmap bitmap(FreeImage_LoadFromMemory(FreeImage_GetFileTypeFromMemory(memory, 0), memory, 0));
    FreeImage_CloseMemory(memory);
    return bitmap;
}

// Tells the format from the bytes alone, without a file name, and gives FIF_UNKNOWN when it
// recognises none.
inline FREE_IMAGE_FORMAT FormatOf(const Bytes& bytes) {
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size()));
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    FreeImage_CloseMemory(memory);
    return format;
}

// The four quadrants' centre pixels of the picture the bytes hold.
inline std::vector<uint32_t> QuadrantPixels(const Bytes& bytes) {
    const Bitmap bitmap = LoadPicture(bytes);
    if (!bitmap) return {};
    const int32_t w = bitmap.Width(), h = bitmap.Height();
    // The samples lie far from the quadrant borders, where lossy formats or scaling mix colours.
    // For 8 x 8 they are at 2 and 6 in each direction.
    return {PixelAt(bitmap.get(), w / 4, h / 4), PixelAt(bitmap.get(), 3 * w / 4, h / 4),
            PixelAt(bitmap.get(), w / 4, 3 * h / 4), PixelAt(bitmap.get(), 3 * w / 4, 3 * h / 4)};
}

// The quadrant colours as a picture of that many bits keeps them.
inline std::vector<uint32_t> ExpectedQuadrants(bool alpha) {
    std::vector<uint32_t> colours(std::begin(QuadrantColors), std::end(QuadrantColors));
    if (!alpha)
        for (uint32_t& colour : colours) colour |= 0xFF000000u;
    return colours;
}

inline Graphic PictureGraphic(const Bytes& bytes) {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture = bytes;
    return graphic;
}

class GraphicActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        SettingsGlobals::Reset();
        EditorOptionGlobals::Reset();
        GraphicActionGlobals::Reset();
        GraphicAction = 1;  // the option's default
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("user")));
        UserFolder = Path(QStringLiteral("user"));
    }
    void TearDown() override {
        GraphicActionGlobals::Reset();
        EditorOptionGlobals::Reset();
        SettingsGlobals::Reset();
    }

    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    // The file is closed when the function returns, so the content is on disk before the path is
    // used.
    QString WriteFile(const QString& name, const Bytes& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return file.fileName();
    }
    // A file that cannot be opened gives empty bytes, the same as an empty file.
    static Bytes ReadFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = file.readAll();
        return Bytes(bytes.begin(), bytes.end());
    }
    // Hidden and system files are listed too, so leftovers of that kind do not go unnoticed.
    static QStringList UserFiles() {
        return QDir(UserFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    ScriptedActionWindows windows;

private:
    QTemporaryDir folder_;
};

// The model readers, started for the tests that import models and
// stopped when the test ends.
struct ModelReaders {
    ModelReaders() { EXPECT_EQ(calvix::GraphicsInit(nullptr), 1); }
    ~ModelReaders() { calvix::GraphicsTerminate(); }
    // A copy would stop the readers a second time when it is destroyed.
    ModelReaders(const ModelReaders&) = delete;
    ModelReaders& operator=(const ModelReaders&) = delete;
};

}  // namespace tk::test
