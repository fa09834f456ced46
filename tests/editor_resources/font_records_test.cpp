// The fonts behind the fonts panel: a new font's character table, and
// Remove and Save keeping the numbered ".qfo" files in step.

#include "editor/project/default_records.h"
#include "editor/resources/module/font_glyph_sheet.h"
#include "editor/resources/module/resource_panel_records.h"
#include "engine/formats/font_file.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

class FontRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
    }
    // Sorting by name makes the list comparable whatever order the file system returns.
    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files, QDir::Name); }
    // Reads the file itself and leaves the global list alone, so a test can compare disk and
    // memory. EXPECT is used because the ASSERT macros need a function that returns void.
    Font ReadBack(int32_t index) const {
        QFile file(RecordFilePath(fonts_, folder_.path(), 0, index));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        return ReadFontRecord(Bytes(bytes.begin(), bytes.end()));
    }
    QString Save() { return SaveRecords(fonts_, folder_.path()); }

    FontRecords fonts_;
    QTemporaryDir folder_;
};

TEST_F(FontRecordsTest, NewFontHasTheDefaultCharactersWithEmptyCells) {
    DefaultFont.Name = QStringLiteral("ignored");
    ASSERT_EQ(AddRecord(fonts_, 0), 0);
    const Font& font = Fonts[0];
    EXPECT_EQ(Fonts.UpperBound(), 0);
    EXPECT_TRUE(font.Changed);
    EXPECT_NE(font.Id, DefaultFont.Id);
    ASSERT_EQ(font.Glyphs.size(), 170u);
    const std::vector<int16_t> codes = DefaultFontCodes();
    // Each glyph has to equal one with nothing but its character code set, in the same order as
    // the default codes. Any cell position or size left over would fail the comparison.
    for (size_t g = 0; g < codes.size(); ++g) {
        EXPECT_EQ(font.Glyphs[g], FontGlyph{codes[g]}) << g;
    }
    ASSERT_EQ(AddRecord(fonts_, 0), 1);
    EXPECT_NE(Fonts[1].Id, font.Id);
    // The program's own fonts below 0 stay.
    EXPECT_EQ(FontList::LowerBound, -10);
    EXPECT_NO_THROW(Fonts[-10]);
}

TEST_F(FontRecordsTest, RemovingFontOneOfFourRewritesTheMovedFilesAndDeletesTheLast) {
    for (const char* name : {"A", "B", "C", "D"}) Fonts[AddRecord(fonts_, 0)].Name = QString::fromLatin1(name);
    ASSERT_EQ(Save(), QString());
    EXPECT_EQ(Files(), (QStringList{"0.qfo", "1.qfo", "2.qfo", "3.qfo"}));
    // From here on, a mark can only come from the removal.
    ClearChangedFlags(fonts_);

    RemoveRecord(fonts_, 0, 1);
    EXPECT_EQ(Fonts.UpperBound(), 2);
    // Font 0 does not move, yet it is marked too, so the plan writes all three remaining fonts.
    EXPECT_TRUE(Fonts[0].Changed);
    EXPECT_TRUE(Fonts[1].Changed);
    EXPECT_TRUE(Fonts[2].Changed);
    // The plan is taken before saving because a save clears the marks it is built from.
    const RecordSavePlan plan = PlanRecordSave(fonts_, folder_.path());
    ASSERT_EQ(plan.writes.size(), 3u);
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(plan.writes[size_t(k)].index, k);

    ASSERT_EQ(Save(), QString());
    // C moves from 2 to 1 and D from 3 to 2, so files 1 and 2 are rewritten. File 3 no longer has
    // a font and is deleted.
    EXPECT_EQ(Files(), (QStringList{"0.qfo", "1.qfo", "2.qfo"}));
    const QStringList names{"A", "C", "D"};
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(ReadBack(k).Name, names[k]);
        EXPECT_FALSE(Fonts[k].Changed);
        // The line height is glyph 0's height in pixels.
        EXPECT_EQ(Fonts[k].LineHeight, 0);
    }
}

TEST_F(FontRecordsTest, SavingUnmarkedFontsWritesNothing) {
    AddRecord(fonts_, 0);
    ASSERT_EQ(Save(), QString());
    const QString path = RecordFilePath(fonts_, folder_.path(), 0, 0);
    // With the file gone, its existence after the next save shows whether that save wrote it.
    QFile::remove(path);
    // A regenerated sheet alone does not mark the font.
    Fonts[0].Glyphs[0].Height = 16.0f / 256.0f;
    ASSERT_EQ(Save(), QString());
    EXPECT_FALSE(QFile::exists(path));
    Fonts[0].Changed = true;
    ASSERT_EQ(Save(), QString());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(Fonts[0].LineHeight, 16);
}

}  // namespace
}  // namespace tk
