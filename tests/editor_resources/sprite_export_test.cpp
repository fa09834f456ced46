// The sprite export as a resource package: the accessories offered for a
// body, the path's extension, the package's bytes against the marker and
// entries built from the sprite-set writer's own files, and a failed save
// that leaves the old file as it was.

#include "editor/resources/module/sprite_export.h"

#include "engine/base/error.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "support/byte_builder.h"
#include "support/full_disk.h"
#include "support/sprite_export_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::SameBytes;
using testing::SameLayout;

using test::FileBytes;

// Returns void because the fatal ASSERT macros can only be used in such functions. A failed open
// or a short write fails the test but leaves only this helper, not the calling test.
void PutFile(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
}

// An empty result means that nothing was thrown, so an Error without text would look like success.
// Exceptions of other types pass through to the test framework.
QString ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.text;
    }
    return {};
}

// The export sets with the hat fitting both bodies and the shirt body 1,
// and three accessories.
class SpriteExport : public ::testing::Test {
protected:
    void SetUp() override {
        test::BuildSpriteExportSets({1, 1}, {0, 1});
        // The three accessories get indexes 0, 1 and 2 in category 11 in this order. Ring connects
        // to neither body, so it leaves a gap that the candidate list has to skip.
        test::AddSpriteSet(11, "Cape", {1, 0});
        test::AddSpriteSet(11, "Ring", {0, 0});
        test::AddSpriteSet(11, "Belt buckle", {1, 0});
        // An unsaved edit goes into the package as it is.
        SpriteSets[4][0].Options = 8;
        SpriteSets[4][0].Changed = true;
        // The arms' file holds only their poses: these tell them apart.
        ASSERT_FALSE(SpriteSets[9][1].Poses.empty());
        // Record 1 of category 9 is the partner of body 1, so this width comes back out of the
        // file written for that body.
        SpriteSets[9][1].Poses[0].FrameWidth = 48;
    }
    // The records are globals shared by the whole test program, so they are reset here to keep one
    // test's sets out of the next.
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
    }
    // The file the sprite-set writer writes for the record, read back.
    Bytes WriterFile(int32_t category, int32_t index) {
        // There is one path per category, so a second call for the same category overwrites the
        // first file, which is harmless because the bytes have been returned. The file stays in
        // the folder, so a test that lists the folder must not call this first.
        const QString path = folder_.filePath(QStringLiteral("writer.qc%1").arg(category));
        WriteSpriteSetFile(path, category, index);
        return FileBytes(path);
    }
    QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    // Each test gets a new fixture object and with it an empty folder, which is removed with its
    // files when the fixture is destroyed.
    QTemporaryDir folder_;
};

TEST_F(SpriteExport, OffersTheConnectedAccessoriesByCategoryThenIndex) {
    struct Case {
        int32_t body;
        std::vector<std::string> texts;
        std::vector<int32_t> itemData;
    };
    // The item data is the category times 65536 plus the record's index. Belt buckle gives 11 *
    // 65536 + 2 = 720898 although it is only the second accessory listed, since the skipped Ring
    // still holds index 1.
    const std::vector<Case> cases = {
        {0, {"Hats: Cap", "Accessories: Cape", "Accessories: Belt buckle"}, {4 * 65536, 11 * 65536, 11 * 65536 + 2}},
        {1, {"Hats: Cap", "Shirts: Tunic"}, {4 * 65536, 8 * 65536}},
        // Past every connection list.
        {2, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        std::vector<int32_t> itemData;
        for (const SpriteIncludeCandidate& candidate : SpriteIncludeCandidates(c.body)) {
            texts.push_back(candidate.Text.toStdString());
            itemData.push_back(candidate.ItemData);
            // The packed number has to lead back to the same record.
            EXPECT_EQ(SpriteRecordOfItemData(candidate.ItemData), candidate.Record);
        }
        EXPECT_EQ(texts, c.texts) << c.body;
        EXPECT_EQ(itemData, c.itemData) << c.body;
    }
    EXPECT_EQ(SpriteRecordOfItemData(11 * 65536 + 2), (SpriteRecordRef{11, 2}));
}

TEST_F(SpriteExport, PathGetsThePackageExtensionUnlessItEndsInIt) {
    // The comparison ignores case and needs the dot, and another extension is kept with the new
    // one added after it.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("/x/knight"), QStringLiteral("/x/knight.qrs")},
        {QStringLiteral("/x/knight.qrs"), QStringLiteral("/x/knight.qrs")},
        {QStringLiteral("/x/KNIGHT.QRS"), QStringLiteral("/x/KNIGHT.QRS")},
        {QStringLiteral("/x/knight.qc0"), QStringLiteral("/x/knight.qc0.qrs")},
        {QStringLiteral("/x/knightqrs"), QStringLiteral("/x/knightqrs.qrs")},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(ResourcePackagePath(path), expected) << path.toStdString();
}

TEST_F(SpriteExport, BodyWithTheHatIsTheMarkerAndTheWritersFiles) {
    // The writer and the export read the same global records, so these files must be made from the
    // same state the export sees, with no edit in between.
    const Bytes body = WriterFile(0, 1);
    const Bytes hat = WriterFile(4, 0);
    const Bytes cape = WriterFile(11, 0);
    ByteBuilder expected;
    expected.Long(100000, "marker");
    // An entry is a name length, the name, a data length and the data. The name is just the
    // extension with the category number, so it has 4 characters for category 4 and 5 for category
    // 11. Entries follow the order of the records passed in.
    expected.Long(4, "body name length").Raw({'.', 'q', 'c', '0'}, "body name");
    expected.Long(int32_t(body.size()), "body data length").Raw(body, "body data");
    expected.Long(4, "hat name length").Raw({'.', 'q', 'c', '4'}, "hat name");
    expected.Long(int32_t(hat.size()), "hat data length").Raw(hat, "hat data");
    expected.Long(5, "cape name length").Raw({'.', 'q', 'c', '1', '1'}, "cape name");
    expected.Long(int32_t(cape.size()), "cape data length").Raw(cape, "cape data");

    // Over an older, longer package: nothing of it is left at the end.
    PutFile(Path("ogre.qrs"), Bytes(expected.bytes().size() + 100, 0x5A));
    const QString written = ExportSpritePackage(Path("ogre"), {{0, 1}, {4, 0}, {11, 0}});
    EXPECT_EQ(written, Path("ogre.qrs"));
    const Bytes package = FileBytes(written);
    EXPECT_TRUE(SameLayout(package, expected));

    // Read back: the body's file carries its arms, the hat its unsaved edit;
    // the export leaves the record's flag alone.
    const ResourcePackage read = ReadResourcePackage(package);
    // This has to be fatal, because the lines below index the entries.
    ASSERT_EQ(read.Entries.size(), 3u);
    const SpriteSetRead ogre = ReadSpriteSetRecord(read.Entries[0].Data, 0);
    EXPECT_EQ(ogre.set.DisplayName, QStringLiteral("Ogre"));
    // Also fatal, since the partner is dereferenced next.
    ASSERT_TRUE(ogre.partner);
    EXPECT_EQ(ogre.partner->Poses.at(0).FrameWidth, 48);
    EXPECT_EQ(ReadSpriteSetRecord(read.Entries[1].Data, 4).set.Options, 8);
    EXPECT_TRUE(SpriteSets[4][0].Changed);
    // Building a package again from the entries just read must give the same bytes, which ties the
    // reader and the builder to one layout.
    EXPECT_TRUE(SameBytes(BuildResourcePackage(read.Entries), package));
}

TEST_F(SpriteExport, SpriteAloneIsOneEntry) {
    // The upper-case extension already counts as the package's own, so the path comes back
    // unchanged.
    const QString written = ExportSpritePackage(Path("cap.QRS"), {{4, 0}});
    EXPECT_EQ(written, Path("cap.QRS"));
    const ResourcePackage read = ReadResourcePackage(FileBytes(written));
    ASSERT_EQ(read.Entries.size(), 1u);
    EXPECT_EQ(read.Entries[0].Name, QStringLiteral(".qc4"));
    EXPECT_TRUE(SameBytes(read.Entries[0].Data, WriterFile(4, 0)));
}

TEST_F(SpriteExport, FailedSaveLeavesTheOldFileAndNoOther) {
    const Bytes old = {1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        size_t room;
        bool syncFails;
    };
    // No room fails at once, 40 bytes fail after part of the package has been accepted, and 16 MiB
    // is ample, so that only the sync can fail.
    for (const Case& c : {Case{"full disk", 0, false}, Case{"disk full midway", 40, false},
                          Case{"failed sync", 1 << 24, true}}) {
        PutFile(Path("old.qrs"), old);
        {
            // The inner block destroys the simulated disk before the files are read back and
            // before the next round writes the old file again.
            testing::FullDisk disk(c.room, c.syncFails);
            EXPECT_FALSE(ErrorOf([&] { ExportSpritePackage(Path("old.qrs"), {{0, 0}, {4, 0}}); }).isEmpty())
                << c.what;
        }
        EXPECT_TRUE(SameBytes(FileBytes(Path("old.qrs")), old)) << c.what;
        // The exact listing also catches a temporary file left behind by the failed save.
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.qrs")}) << c.what;
    }
}

TEST_F(SpriteExport, RecordThatCannotBeWrittenSavesNothing) {
    // The bad record comes second, after body 0, so the error arises when the package already has
    // a first entry. Even then no file may appear.
    for (const SpriteRecordRef record : {SpriteRecordRef{9, 0}, SpriteRecordRef{4, 5}, SpriteRecordRef{12, 0}}) {
        EXPECT_FALSE(ErrorOf([&] { ExportSpritePackage(Path("bad"), {{0, 0}, record}); }).isEmpty())
            << record.Category << " " << record.Index;
        EXPECT_FALSE(QFile::exists(Path("bad.qrs")));
    }
}

}  // namespace
}  // namespace tk
