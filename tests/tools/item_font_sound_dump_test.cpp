// tk-dump on item, font and sound files: each prints as JSON under its
// extension in the present layout, and a bad one fails with the reader's
// error.

#include "engine/formats/font_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/sound_file.h"
#include "engine/language/symbol_table.h"
#include "tools/dump_run.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Builds files in memory with the engine's writers, passes them with a path to Dump, and checks
// the exit code, the output and the error text that come back. Json parses the output of a run
// that should succeed, and the tests compare its values with those set on the model before
// writing. The fixture sets up the symbol table and a temporary folder before each test builds its
// files. The extension in the path tells the dump how to read the bytes, so the font goes in under
// capital letters to show that letter case does not matter.
QJsonObject Json(const DumpResult& run) {
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
    return json.object();
}

class ItemFontSoundDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        ASSERT_TRUE(folder.isValid());
    }
    QTemporaryDir folder;
};

TEST_F(ItemFontSoundDumpTest, PrintsAnItemWithEachScriptAtItsIndex) {
    Item item;
    item.Name = QStringLiteral("Sword");
    // The braces set the first byte of the identifier and leave the other fifteen zero, so it
    // prints as ab followed by thirty zeros. The index -2 does not show in the printed value.
    item.ProjectileEffect = Reference{-2, UniqueId{{0xAB}}};
    for (int i = 0; i < 4; ++i) {
        // The text carries the index so that a script out of place shows: printed in file order,
        // index 0 would read Script1.
        item.EventScripts[size_t(i)].Text = QStringLiteral("Script%1").arg(i);
        item.EventScripts[size_t(i)].NodeClusters.resize(1);
    }
    const DumpResult run = Dump(folder.filePath(QStringLiteral("3.qit")), BuildItemFile(item));
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject json = Json(run);
    EXPECT_EQ(json.value(QStringLiteral("Version")).toInt(), 100711);
    EXPECT_EQ(json.value(QStringLiteral("Name")).toString(), QStringLiteral("Sword"));
    EXPECT_EQ(json.value(QStringLiteral("ProjectileEffect")).toString(), QStringLiteral("ab000000000000000000000000000000"));
    // The file holds the scripts in the order 1, 0, 3, 2: each prints at its own index.
    const QJsonArray scripts = json.value(QStringLiteral("EventScripts")).toArray();
    ASSERT_EQ(scripts.size(), 4) << run.out.constData();
    for (qsizetype i = 0; i < scripts.size(); ++i)
        EXPECT_EQ(scripts[i].toObject().value(QStringLiteral("Text")).toString(), QStringLiteral("Script%1").arg(i));
}

TEST_F(ItemFontSoundDumpTest, PrintsAFontAndASound) {
    Font font;
    font.FaceName = QStringLiteral("Serif");
    // The sizes are powers of two, exact both as float and as double, so the parsed 0.0625 can be
    // compared without a tolerance.
    font.Glyphs = {{65, 0.25f, 0.5f, 0.125f, 0.0625f}};
    const DumpResult fontRun = Dump(folder.filePath(QStringLiteral("0.QFO")), BuildFontFile(font));
    ASSERT_EQ(fontRun.exitCode, 0) << fontRun.err.constData();
    const QJsonObject fontJson = Json(fontRun);
    EXPECT_EQ(fontJson.value(QStringLiteral("FaceName")).toString(), QStringLiteral("Serif"));
    const QJsonArray glyphs = fontJson.value(QStringLiteral("Glyphs")).toArray();
    ASSERT_EQ(glyphs.size(), 1);
    EXPECT_EQ(glyphs[0].toObject().value(QStringLiteral("Code")).toInt(), 65);
    EXPECT_EQ(glyphs[0].toObject().value(QStringLiteral("Height")).toDouble(), 0.0625);

    Sound sound;
    sound.Name = QStringLiteral("Bell");
    // 300 does not fit in one byte: a length cut to its low byte would print as 44.
    sound.Data = Bytes(300, 7);
    const DumpResult soundRun = Dump(folder.filePath(QStringLiteral("2.qso")), BuildSoundFile(sound));
    ASSERT_EQ(soundRun.exitCode, 0) << soundRun.err.constData();
    const QJsonObject soundJson = Json(soundRun);
    EXPECT_EQ(soundJson.value(QStringLiteral("DataLength")).toInt(), 300);
    EXPECT_EQ(soundJson.value(QStringLiteral("Name")).toString(), QStringLiteral("Bell"));
    EXPECT_EQ(soundJson.value(QStringLiteral("DisplayName")).toString(), QString());
}

TEST_F(ItemFontSoundDumpTest, ABadFileFailsWithTheReadersError) {
    Font font;
    font.Name = QStringLiteral("Title");
    font.Glyphs = {{65, 0, 0, 0, 0}};
    Bytes cut = BuildFontFile(font);
    // One byte short at the end, the name Title still reads, so the error can quote the font as
    // well as the field where reading stopped.
    cut.resize(cut.size() - 1);
    const DumpResult run = Dump(folder.filePath(QStringLiteral("1.qfo")), cut);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    // The path starts with a temporary folder that differs from run to run, so the text is
    // searched for instead of compared whole.
    EXPECT_NE(run.err.indexOf("1.qfo: font \"Title\": GlyphUpperBound: "), -1) << run.err.constData();
}

}  // namespace
}  // namespace tk
