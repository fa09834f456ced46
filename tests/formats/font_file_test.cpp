// Font files: golden bytes of the current layout (the style copies, the
// sorted 18-byte glyph entries), the round trip, the old glyph columns, the
// line height and what a bad file does.

#include "engine/formats/font_file.h"

#include "engine/formats/resource_set_file.h"
#include "resource_fixtures.h"
#include "resource_set_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::DistinctFont;
using testing::ErrorOf;
using testing::Filled;
using testing::PictureOf;
using testing::SameBytes;
using testing::SameLayout;

// Size, styles and picture are literals rather than output of the writer, so a changed layout
// shows up as a difference; they must match what DistinctFont holds. Bold, underline and
// strikethrough are stored twice. The glyph list opens with its highest index, so 2 stands for
// three glyphs.
ByteBuilder ExpectedFile(const Font& font) {
    ByteBuilder b;
    b.Long(100711, "version").Id(font.Id, "Id");  // fonts have no owner
    b.Long(3, "Picture count").Raw({7, 8, 9}, "Picture");
    b.Text(font.Name, "Name").Text(font.FaceName, "FaceName").Long(14, "Size");
    b.Byte(1, "Bold").Byte(2, "Italic").Byte(3, "Underline").Byte(4, "Strikethrough");
    b.Byte(5, "Outlining").Byte(3, "Underline copy").Byte(4, "Strikethrough copy").Byte(1, "Bold copy");
    b.Long(2, "glyph upper bound");
    for (const FontGlyph& g : font.Glyphs) {
        b.Integer(g.Code, "Code").Single(g.U, "U").Single(g.V, "V");
        b.Single(g.Width, "Width").Single(g.Height, "Height");
    }
    return b;
}

class FontFileTest : public testing::ResourceSetTest {
protected:
    // Element 0 first takes the contents of before and is then read over, so a test can show what
    // survives a read. The result is a reference into Fonts, not a copy, so use it before the next
    // Read.
    const Font& Read(const Bytes& bytes, Font before = {}) {
        Fonts.Reset(1);
        Fonts[0] = std::move(before);
        ReadFont(bytes, 0, QStringLiteral("0.qfo"));
        return Fonts[0];
    }
};

TEST_F(FontFileTest, WritesTheCurrentLayout) {
    const Font font = DistinctFont();
    const Bytes bytes = BuildFontFile(font);
    EXPECT_TRUE(SameLayout(bytes, ExpectedFile(font)));
    // Each glyph entry takes 18 bytes.
    EXPECT_EQ(bytes.size(), 4 + 16 + 7 + 4 + 10 + 4 + 10 + 4 + 8 + 4 + 3 * 18u);
}

TEST_F(FontFileTest, ReadsBackWhatItWritesWithItsLineHeight) {
    const Font font = DistinctFont();
    const Bytes bytes = BuildFontFile(font);
    const Font& read = Read(bytes);
    EXPECT_EQ(read.Id, font.Id);
    EXPECT_EQ(read.Picture.tgPicture, font.Picture.tgPicture);
    EXPECT_EQ(read.FaceName, font.FaceName);
    EXPECT_EQ(read.Size, 14);
    EXPECT_EQ(read.Bold, 1);
    EXPECT_EQ(read.Italic, 2);
    EXPECT_EQ(read.Underline, 3);
    EXPECT_EQ(read.Strikethrough, 4);
    EXPECT_EQ(read.Outlining, 5);
    EXPECT_EQ(read.Glyphs, font.Glyphs);
    EXPECT_EQ(read.LineHeight, 20);  // 0.078125 x 256
    // Writing the font just read must give the same bytes, which also covers what is not compared
    // above, such as the name.
    EXPECT_TRUE(SameBytes(BuildFontFile(read), bytes));

    // The program's own fonts below 0 read too.
    ReadFont(bytes, -10, QStringLiteral("font"));
    EXPECT_EQ(Fonts[-10].Name, font.Name);
}

TEST_F(FontFileTest, TheCopiesOfTheStylesWin) {
    Font font = DistinctFont();
    ByteBuilder b = ExpectedFile(font);
    Bytes bytes = b.bytes();
    // Outlining, then underline, strikethrough and bold again.
    const size_t copies = 4 + 16 + 7 + 4 + 10 + 4 + 10 + 4 + 4;
    // The offset copies is 63, the outlining byte, so 64 to 66 hold the second underline,
    // strikethrough and bold. The first ones keep 3, 4 and 1, which shows where each value read
    // came from. Italic is stored once and stays 2.
    bytes[copies + 1] = 30;
    bytes[copies + 2] = 40;
    bytes[copies + 3] = 10;
    const Font& read = Read(bytes);
    EXPECT_EQ(read.Underline, 30);
    EXPECT_EQ(read.Strikethrough, 40);
    EXPECT_EQ(read.Bold, 10);
    EXPECT_EQ(read.Italic, 2);
}

// The old layout has neither a glyph count nor codes: after the style bytes come 224 U values,
// then the V values, widths and heights. The position gives the code, from 32 for entry 0 to 255
// for entry 223.
TEST_F(FontFileTest, AFileBefore100530HoldsFourColumnsOf224Glyphs) {
    ByteBuilder b;
    b.Long(100529).Id(Filled(3)).Long(0).Text(QStringLiteral("Old")).Text(QStringLiteral("Sans")).Long(9);
    b.Raw({0, 1, 0, 0}, "styles").Raw({2, 0, 0, 0}, "outlining and copies");
    // Each value tells its place: the height of entry 5 is 3005 / 4096. Dividing by a power of two
    // is exact in a float here, so the checks below can use plain equality.
    for (int column = 0; column < 4; ++column)
        for (int i = 0; i < 224; ++i) b.Single(float(column * 1000 + i) / 4096.0f);
    const Font& read = Read(b.bytes());
    ASSERT_EQ(read.Glyphs.size(), 224u);
    for (size_t i = 0; i < 224; ++i) {
        EXPECT_EQ(read.Glyphs[i].Code, int16_t(32 + i));
        EXPECT_EQ(read.Glyphs[i].U, float(i) / 4096.0f);
        EXPECT_EQ(read.Glyphs[i].V, float(1000 + i) / 4096.0f);
        EXPECT_EQ(read.Glyphs[i].Width, float(2000 + i) / 4096.0f);
        EXPECT_EQ(read.Glyphs[i].Height, float(3000 + i) / 4096.0f);
    }
    EXPECT_EQ(read.Italic, 1);
    EXPECT_EQ(read.Outlining, 2);
    // The first glyph sets the line height, as 3000 / 4096 x 256. The tallest one, 3223 / 4096,
    // would give 201.
    EXPECT_EQ(read.LineHeight, 188);  // 3000 / 16 = 187.5, halves to even
    // Written again, it takes the present layout.
    const Bytes again = BuildFontFile(read);
    // The header takes 62 bytes, with just the 4-byte count for the empty picture, and the glyphs
    // take 4032.
    EXPECT_EQ(again.size(), 4 + 16 + 4 + (4 + 6) + (4 + 8) + 4 + 8 + 4 + 224 * 18u);
}

TEST_F(FontFileTest, TheLineHeightRoundsHalvesToEven) {
    // The height times 256 gives the pixels. 2.5 goes down to 2 but 3.5 up to 4, and -1.5 goes to
    // -2. A height of zero is accepted and gives 0.
    const std::pair<float, int32_t> cases[] = {
        {0.0625f, 16}, {2.5f / 256, 2}, {3.5f / 256, 4}, {-1.5f / 256, -2}, {0.0f, 0}};
    for (const auto& [height, pixels] : cases) {
        Font font = DistinctFont();
        font.Glyphs[0].Height = height;
        EXPECT_EQ(FontLineHeight(font), pixels) << height;
        EXPECT_EQ(Read(BuildFontFile(font)).LineHeight, pixels) << height;
    }
    // SetFontLineHeight works on the loaded element in place, without a file: 0.5 x 256 = 128.
    Fonts[0].Glyphs[0].Height = 0.5f;
    SetFontLineHeight(0);
    EXPECT_EQ(Fonts[0].LineHeight, 128);
}

TEST_F(FontFileTest, AFontThatGivesNoLineHeightFails) {
    // A negative upper bound keeps the glyphs the element held.
    Font font = DistinctFont();
    Bytes bytes = BuildFontFile(font);
    const int32_t none = -1;
    const size_t bound = 4 + 16 + 7 + 4 + 10 + 4 + 10 + 4 + 8;
    // The bound sits at offset 67, and the file is then cut right behind it. The line height comes
    // from the kept glyph: 0.25 x 256 = 64.
    std::memcpy(bytes.data() + bound, &none, 4);
    bytes.resize(bound + 4);
    Font before;
    before.Glyphs = {{65, 0, 0, 0.1f, 0.25f}};
    EXPECT_EQ(Read(bytes, before).Glyphs, before.Glyphs);
    EXPECT_EQ(Fonts[0].LineHeight, 64);
    // An element without glyphs has no line height.
    Fonts[0] = Font{};
    Fonts[0].Name = QStringLiteral("Before");
    // The message already quotes the title from the file, yet the element still shows its old
    // name: nothing of a failed read reaches it.
    const QString error = ErrorOf([&] { ReadFont(bytes, 0, QStringLiteral("0.qfo")); });
    EXPECT_EQ(error, QStringLiteral("0.qfo: font \"Title\": Glyphs: Font has no glyphs.")) << error.toStdString();
    EXPECT_EQ(Fonts[0].Name, QStringLiteral("Before"));
    EXPECT_EQ(ErrorOf([&] { BuildFontFile(Font{}); }), QStringLiteral("Font has no glyphs."));
    EXPECT_EQ(ErrorOf([&] { FontLineHeight(Font{}); }), QStringLiteral("Font has no glyphs."));

    // Heights whose line height is no Long.
    for (float height : {1e10f, -1e10f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()}) {
        font.Glyphs[0].Height = height;
        EXPECT_TRUE(ErrorOf([&] { Read(BuildFontFile(font)); }).contains(QStringLiteral("out of range"))) << height;
        EXPECT_FALSE(ErrorOf([&] { FontLineHeight(font); }).isEmpty()) << height;
    }
}

TEST_F(FontFileTest, ABadFileFailsNamingTheFileAndLeavesTheElement) {
    const Bytes good = BuildFontFile(DistinctFont());
    Fonts.Reset(0);
    Fonts[0].Name = QStringLiteral("Before");

    // The cut leaves 46 bytes: the name ends at 41, then come the length of the face name and one
    // byte of its text. So the error can quote the title but must name FaceName as the failing
    // field.
    const Bytes cut(good.begin(), good.begin() + 4 + 16 + 7 + 14 + 5);
    const QString error = ErrorOf([&] { ReadFont(cut, 0, QStringLiteral("0.qfo")); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("0.qfo: font \"Title\": FaceName: "))) << error.toStdString();
    EXPECT_EQ(Fonts[0].Name, QStringLiteral("Before"));

    // A glyph count the file cannot hold fails before the table is made.
    const Bytes short1(good.begin(), good.end() - 1);
    // Three glyphs need 54 bytes and 53 are left.
    EXPECT_TRUE(ErrorOf([&] { ReadFont(short1, 0, QStringLiteral("0.qfo")); })
                    .startsWith(QStringLiteral("0.qfo: font \"Title\": GlyphUpperBound: Not enough data for 3 glyphs")));
    Bytes huge(good.begin(), good.begin() + 4 + 16 + 7 + 4 + 10 + 4 + 10 + 4 + 8);
    // These bytes are 2147483647 in little-endian order. As a highest index that means 2147483648
    // glyphs, one more than a signed 32-bit count can hold.
    for (uint8_t byte : {0xFF, 0xFF, 0xFF, 0x7F}) huge.push_back(byte);
    EXPECT_TRUE(ErrorOf([&] { ReadFont(huge, 0, QStringLiteral("0.qfo")); }).contains(QStringLiteral("glyphs")));

    Bytes newer = good;
    const int32_t next = FormatVersion + 1;
    // The version is the first Long of the file, so replacing four bytes puts it one format ahead.
    std::memcpy(newer.data(), &next, 4);
    EXPECT_TRUE(ErrorOf([&] { ReadFont(newer, 0, QStringLiteral("0.qfo")); })
                    .endsWith(QStringLiteral("Resource is too new for this version of Tessark.")));
    EXPECT_EQ(Fonts[0].Name, QStringLiteral("Before"));

    // Reset(0) made 0 the highest index, so 1 is out of range; -11 lies just below -10, which can
    // be read.
    EXPECT_FALSE(ErrorOf([&] { ReadFont(good, 1, QStringLiteral("1.qfo")); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { ReadFont(good, -11, QStringLiteral("font")); }).isEmpty());
}

TEST_F(FontFileTest, WritesThroughATemporaryFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Fonts.Reset(0);
    Fonts[0] = DistinctFont();
    const QString path = folder.filePath(QStringLiteral("0.qfo"));
    WriteFontSetFile(path, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file must hold exactly the bytes built in memory. Index 1 lies past the single font, so
    // that write throws.
    EXPECT_EQ(Bytes(written.begin(), written.end()), BuildFontFile(Fonts[0]));
    EXPECT_THROW(WriteFontSetFile(path, 1), Error);
}

}  // namespace
}  // namespace tk
