/*
 * Checks the data folder that the editor is installed with: the two canvas fonts, the expected
 * subfolders and the tips text. A font file is read into a record, its picture is decoded by the
 * device's own loader, and the glyph boxes are then compared with the pixels. The fonts must also
 * survive being read and written again byte for byte. The tests only read from the folder named at
 * build time and share no changing state, so they can run in any order.
 */
#include "editor/shell/file_utilities.h"
#include "editor/shell/tips_window.h"

#include "engine/formats/font_file.h"
#include "platform/gfx/texture_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tk {
namespace {

const QString Share = QStringLiteral(TK_SHARE_FOLDER);

Font LayoutFont(const QString& file) {
    const QString path = QDir(Share).filePath(file);
    return ReadFontRecord(ReadFileBytes(path), {}, path);
}

// The picture as the device's texture loader decodes it.
QImage FontPicture(const Font& font) {
    // A picture that cannot be decoded becomes a null image, which the caller notices by its size.
    const gfx::DecodedPicture decoded = gfx::DecodePicture(font.Picture.tgPicture, 0);
    if (!decoded.decoded) return {};
    QImage picture(int(decoded.width), int(decoded.height), QImage::Format_ARGB32);
    // The source offset counts pixels while memcpy counts bytes: a row 256 pixels wide starts 256
    // elements after the last one and copies 1024 bytes.
    for (uint32_t y = 0; y < decoded.height; ++y)
        std::memcpy(picture.scanLine(int(y)), decoded.pixels.data() + size_t(y) * decoded.width,
                    size_t(decoded.width) * 4);
    return picture;
}

// Whether any pixel of the box is not the magenta background.
bool HasInk(const QImage& picture, const FontGlyph& glyph) {
    // Glyph boxes are stored as fractions of a picture 256 pixels wide and high, so a U of 0.25 is
    // column 64. The caller has to check that size first.
    const int left = int(glyph.U * 256), top = int(glyph.V * 256);
    const int width = int(glyph.Width * 256), height = int(glyph.Height * 256);
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (picture.pixel(x, y) != 0xFFFF00FFu) return true;
    return false;
}

TEST(InstallLayout, EachCanvasFontPlacesEveryPrintableCharacterOnItsPicture) {
    for (const char* file : {"Node.qfo", "NodeComment.qfo"}) {
        SCOPED_TRACE(file);
        const Font font = LayoutFont(QLatin1String(file));
        EXPECT_EQ(font.FaceName, QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(font.Picture.tgKind, calvix::GraphicPicture);
        const QImage picture = FontPicture(font);
        // Fatal on a mismatch, because the corner pixels below and HasInk rely on these
        // dimensions.
        ASSERT_EQ(picture.size(), QSize(256, 256));
        EXPECT_EQ(picture.pixel(255, 255), 0xFFFF00FFu) << "the background is the transparent magenta";
        EXPECT_TRUE(picture.pixel(255, 0) == 0xFFFF00FFu && picture.pixel(0, 255) == 0xFFFF00FFu);
        ASSERT_TRUE(std::is_sorted(font.Glyphs.begin(), font.Glyphs.end(),
                                   [](const FontGlyph& a, const FontGlyph& b) { return a.Code < b.Code; }));
        EXPECT_EQ(font.Glyphs.front().Code, 32) << "glyph 0, the stand-in and the line height, is the blank";
        EXPECT_EQ(font.LineHeight, int32_t(std::lround(font.Glyphs.front().Height * 256)));
        for (char16_t code = 32; code <= 126; ++code) {
            const auto glyph = std::find_if(font.Glyphs.begin(), font.Glyphs.end(),
                                            [&](const FontGlyph& g) { return g.Code == int16_t(code); });
            // Fatal when the character is missing, since the lines below dereference the iterator.
            ASSERT_NE(glyph, font.Glyphs.end()) << int(code);
            EXPECT_GT(glyph->Width, 0.0f) << int(code);
            EXPECT_EQ(glyph->Height * 256, float(font.LineHeight)) << int(code);
            EXPECT_GE(glyph->U, 0.0f) << int(code);
            EXPECT_GE(glyph->V, 0.0f) << int(code);
            EXPECT_LE(glyph->U + glyph->Width, 1.0f) << int(code);
            EXPECT_LE(glyph->V + glyph->Height, 1.0f) << int(code);
            // The blank must be pure background and each other character must have at least one
            // pixel that is not.
            EXPECT_EQ(HasInk(picture, *glyph), code != u' ') << int(code);
        }
    }
}

TEST(InstallLayout, NodeTextIsDrawnLargerThanComments) {
    const Font node = LayoutFont(QStringLiteral("Node.qfo"));
    const Font comment = LayoutFont(QStringLiteral("NodeComment.qfo"));
    EXPECT_EQ(node.Size, comment.Size + 1);
    EXPECT_GT(node.LineHeight, comment.LineHeight);
    // Both fonts have the same face name, so the record's name has to tell them apart.
    EXPECT_NE(node.Name, comment.Name);
}

TEST(InstallLayout, ACanvasFontWrittenAgainGivesTheSameBytes) {
    for (const char* file : {"Node.qfo", "NodeComment.qfo"}) {
        const Bytes bytes = ReadFileBytes(QDir(Share).filePath(QLatin1String(file)));
        // Equal bytes show that the record keeps everything the file holds and that the writer
        // lays it out in the same way.
        EXPECT_EQ(BuildFontFile(ReadFontRecord(bytes)), bytes) << file;
    }
}

TEST(InstallLayout, HoldsTheFoldersAndTipsOfOneLineEach) {
    for (const char* folder : {"Languages", "Dictionary", "Template"})
        EXPECT_TRUE(QFileInfo(QDir(Share).filePath(QLatin1String(folder))).isDir()) << folder;
    const Bytes bytes = ReadFileBytes(QDir(Share).filePath(QStringLiteral("dyk.txt")));
    const QByteArray text(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    ASSERT_TRUE(text.endsWith("\r\n"));
    // Each CR LF holds one LF, so equal counts mean that no LF stands alone.
    EXPECT_EQ(text.count("\r\n"), text.count('\n')) << "every line ends with CR LF";
    // Where char is signed, bytes from 0x80 up are negative and fail here, as does a zero byte.
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c > 0; })) << "plain ASCII";
    const QStringList tips = ReadTextLines(text);
    EXPECT_GE(tips.size(), 3);
    for (const QString& tip : tips) EXPECT_FALSE(tip.trimmed().isEmpty());
}

}  // namespace
}  // namespace tk
