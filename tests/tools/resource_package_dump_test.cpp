// tk-dump on a resource package: the version, then each entry's name and
// length with the entry printed as a file of its kind; a damaged entry or
// package fails naming it.

#include "engine/formats/item_file.h"
#include "engine/formats/resource_package.h"
#include "engine/formats/sound_file.h"
#include "engine/language/symbol_table.h"
#include "tools/dump_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Packs files built by the engine's writers into a resource package, dumps it and checks both the
// package's own values and those of the files inside. The first test compares names, lengths and
// nested values with the models it started from; the second expects an exit code of 1 for a cut
// entry and for a package within a package. The fixture prepares the symbol table and the folder
// before each test, ahead of any building.
class ResourcePackageDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        ASSERT_TRUE(folder.isValid());
    }
    QTemporaryDir folder;
};

TEST_F(ResourcePackageDumpTest, PrintsEachEntryAsItsKind) {
    Item item;
    item.Name = QStringLiteral("Sword");
    // 125000 is beyond 16 bits, so a price cut to two bytes would print as 59464 and fail the
    // check.
    item.Price = 125000;
    Sound sound;
    sound.Name = QStringLiteral("Clang");
    sound.Data = Bytes(40, 3);
    const Bytes itemFile = BuildItemFile(item), soundFile = BuildSoundFile(sound);
    // The second name is in capitals: its entry must still print as a sound, and the name must
    // come out as it was stored.
    const Bytes package = BuildResourcePackage({{QStringLiteral(".qit"), itemFile}, {QStringLiteral(".QSO"), soundFile}});
    const DumpResult run = Dump(folder.filePath(QStringLiteral("Sword.QRS")), package);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QJsonParseError error;
    // A failed parse gives an empty object, so the error is checked before any value is looked up.
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
    // The package has a version number of its own, apart from the 100711 of the item inside it.
    EXPECT_EQ(json.value(QStringLiteral("Version")).toInt(), 100000);
    const QJsonArray entries = json.value(QStringLiteral("Entries")).toArray();
    ASSERT_EQ(entries.size(), 2) << run.out.constData();
    const QJsonObject first = entries[0].toObject(), second = entries[1].toObject();
    EXPECT_EQ(first.value(QStringLiteral("Name")).toString(), QStringLiteral(".qit"));
    EXPECT_EQ(first.value(QStringLiteral("DataLength")).toInt(), int(itemFile.size()));
    const QJsonObject printedItem = first.value(QStringLiteral("Resource")).toObject();
    EXPECT_EQ(printedItem.value(QStringLiteral("Name")).toString(), QStringLiteral("Sword"));
    EXPECT_EQ(printedItem.value(QStringLiteral("Price")).toInteger(), 125000);
    EXPECT_EQ(second.value(QStringLiteral("Name")).toString(), QStringLiteral(".QSO"));
    EXPECT_EQ(second.value(QStringLiteral("DataLength")).toInt(), int(soundFile.size()));
    const QJsonObject printedSound = second.value(QStringLiteral("Resource")).toObject();
    EXPECT_EQ(printedSound.value(QStringLiteral("Name")).toString(), QStringLiteral("Clang"));
    // This length counts the sound's 40 data bytes alone, while the entry's DataLength above
    // counts the whole sound file around them.
    EXPECT_EQ(printedSound.value(QStringLiteral("DataLength")).toInt(), 40);
    // The nested file keeps the indentation of its depth.
    EXPECT_NE(run.out.indexOf("\n      \"Resource\": {\n        \"Version\": 100711,"), -1) << run.out.constData();
}

TEST_F(ResourcePackageDumpTest, DamagedEntryOrPackageFails) {
    Bytes cutItem = BuildItemFile(Item{});
    // Only the item is cut; the package is built around the shortened bytes and is whole itself,
    // so the error must point to entry 0.
    cutItem.resize(cutItem.size() / 2);
    const DumpResult cut =
        Dump(folder.filePath(QStringLiteral("cut.qrs")), BuildResourcePackage({{QStringLiteral(".qit"), cutItem}}));
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(cut.out.isEmpty());
    EXPECT_TRUE(cut.err.startsWith("tk-dump: " + folder.filePath(QStringLiteral("cut.qrs")).toUtf8() +
                                   ": entry 0 (.qit): "))
        << cut.err.constData();

    // The inner package is empty but undamaged, and the builder accepts it. It is refused for its
    // kind alone, when the outer package is dumped.
    const DumpResult nested = Dump(folder.filePath(QStringLiteral("nested.qrs")),
                                   BuildResourcePackage({{QStringLiteral(".qrs"), BuildResourcePackage({})}}));
    EXPECT_EQ(nested.exitCode, 1);
    EXPECT_NE(nested.err.indexOf("A resource package cannot hold another resource package."), -1)
        << nested.err.constData();
}

}  // namespace
}  // namespace tk
