// The start-menu texts of DATA.INI: the page's defaults only for absent
// keys, the twelve keys written in their order in one section, every other
// line of the file kept, and each text read back as it was written.

#include "editor/project/menu_settings_page.h"

#include "engine/io/ini.h"
#include "support/resource_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Checks the twelve start-menu texts as they pass between a MenuTexts array and the [Main Menu]
// section of an INI file in a temporary folder. A text's place in the array decides its key, from
// Caption Title at 0 to Website URL at 11. Put and Bytes reach the file directly, so what
// ReadMenuTexts and WriteMenuTexts do is compared with the raw bytes and not only with each other.
class MenuSettingsPageFile : public ::testing::Test {
protected:
    QString File() const { return QDir(folder_.path()).filePath(QStringLiteral("DATA.INI")); }
    void Put(const QByteArray& bytes) const { test::WriteTestFile(File(), bytes); }
    QByteArray Bytes() const { return test::ReadTestFile(File()); }

    QTemporaryDir folder_;
};

TEST_F(MenuSettingsPageFile, AMissingFileOrSectionGivesThePagesDefaults) {
    const MenuTexts expected{QStringLiteral("Welcome to [Game]!"),    QStringLiteral("Start New Game"),
                             QStringLiteral("Load Saved Game"),       QStringLiteral("Video Options"),
                             QStringLiteral("Detail Options"),        QStringLiteral("Input Options"),
                             QStringLiteral("Sound Options"),         QStringLiteral("Voice Options"),
                             QStringLiteral("Go to [Game] Website!"), QStringLiteral("Quit [Game]"),
                             QString::fromUtf8("Copyright \u00A9 [Name], [Year Range]"), QString()};
    EXPECT_EQ(ReadMenuTexts(File()), expected);
    // The key exists here, but in another section, so its value must not be picked up.
    Put("[Other]\r\nCaption Title=elsewhere\r\n");
    EXPECT_EQ(ReadMenuTexts(File()), expected);
    EXPECT_TRUE(ReadMenuTexts(File())[11].isEmpty());
}

TEST_F(MenuSettingsPageFile, AStoredEmptyTextIsEmptyAndOnlyAnAbsentKeyTakesTheDefault) {
    // Section and key names are matched without regard to letter case. Website is text 8 and Quit
    // is text 9; text 0 has no key here and so falls back to its default.
    Put("[main menu]\r\nWEBSITE=\r\nquit=#\r\n");
    const MenuTexts texts = ReadMenuTexts(File());
    EXPECT_EQ(texts[8], QString());
    EXPECT_EQ(texts[9], QStringLiteral("#"));
    EXPECT_EQ(texts[0], QStringLiteral("Welcome to [Game]!"));
}

TEST_F(MenuSettingsPageFile, SavingWritesTheTwelveKeysInOrderIntoANewFile) {
    MenuTexts texts;
    // Each text carries its own number, so two swapped keys would show in the bytes.
    for (size_t k = 0; k < MenuTextCount; ++k) texts[k] = QStringLiteral("t%1").arg(k);
    // An empty text must still be written as "Website=". If the key were dropped, the next read
    // would bring back the default.
    texts[8].clear();
    texts[11] = QStringLiteral("http://example.org/game");
    ASSERT_TRUE(WriteMenuTexts(File(), texts));
    const QByteArray expected =
        "[Main Menu]\r\nCaption Title=t0\r\nStart New Game=t1\r\nLoad Saved Game=t2\r\nVideo Options=t3\r\n"
        "Detail Options=t4\r\nInput Options=t5\r\nSound Options=t6\r\nVoice Options=t7\r\nWebsite=\r\n"
        "Quit=t9\r\nFooter=t10\r\nWebsite URL=http://example.org/game\r\n";
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(ReadMenuTexts(File()), texts);
}

TEST_F(MenuSettingsPageFile, SavingKeepsTheGeneralSettingsKeysAndOtherSections) {
    // Video Width and Voice begin like the menu keys Video Options and Voice Options but are
    // separate settings that must survive.
    Put("[Main Menu]\r\nVideo Width=1024\r\nFooter=old\r\nVoice=0\r\n[Debug]\r\nCrash=1\r\n");
    MenuTexts texts = ReadMenuTexts(File());
    texts[10] = QStringLiteral("new");
    ASSERT_TRUE(WriteMenuTexts(File(), texts));
    const QByteArray bytes = Bytes();
    // Footer is replaced where it stands, and the keys that were absent are added after the
    // section's last line, ahead of [Debug].
    EXPECT_TRUE(bytes.startsWith("[Main Menu]\r\nVideo Width=1024\r\nFooter=new\r\nVoice=0\r\nCaption Title="));
    EXPECT_TRUE(bytes.endsWith("[Debug]\r\nCrash=1\r\n"));
    const IniDocument document = IniDocument::FromBytes(bytes);
    EXPECT_EQ(document.ReadInteger(QStringLiteral("Main Menu"), QStringLiteral("Video Width"), 0), 1024);
    // The fallback 7 differs from the stored 0, so a lost key could not pass for a kept one.
    EXPECT_EQ(document.ReadInteger(QStringLiteral("Main Menu"), QStringLiteral("Voice"), 7), 0);
}

TEST_F(MenuSettingsPageFile, EveryTextReadsBackAsTyped) {
    // Outer spaces, quotes, semicolons and equals signs are what INI reading could strip or take
    // for syntax.
    const QString cases[] = {QStringLiteral("#"), QString::fromUtf8("Copyright \u00A9 Me, 2001-2026"),
                             QStringLiteral("  padded  "), QStringLiteral("\"quoted\""), QStringLiteral("a;b=c"),
                             QString()};
    for (const QString& text : cases) {
        MenuTexts texts;
        // All twelve keys get the same text, and the file stays between rounds, so each round
        // after the first replaces existing values.
        texts.fill(text);
        ASSERT_TRUE(WriteMenuTexts(File(), texts)) << text.toStdString();
        EXPECT_EQ(ReadMenuTexts(File()), texts) << text.toStdString();
    }
}

TEST_F(MenuSettingsPageFile, AFileThatCannotBeWrittenIsReportedAndLeftAlone) {
    // A folder that bears the file's name makes the write fail without relying on access rights.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("DATA.INI")));
    EXPECT_FALSE(WriteMenuTexts(File(), ReadMenuTexts(File())));
    EXPECT_TRUE(QFileInfo(File()).isDir());
}

}  // namespace
}  // namespace tk
