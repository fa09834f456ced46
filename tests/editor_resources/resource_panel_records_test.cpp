// The records behind the resource panels, on sprite sets: Add with the
// companion records, Remove with the per-body lists moved down, and Save
// with its numbered files and a failing write.

#include "editor/resources/module/resource_panel_records.h"

#include "editor/project/default_records.h"
#include "engine/base/error.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// Runs AddRecord, RemoveRecord and SaveRecords on the global sprite set lists and checks the
// result twice, in memory and in the files of a temporary folder. The tests follow one path: the
// fixture resets the globals and prepares a recognisable default set, AddBodies grows the lists, a
// removal shifts them, and Save writes what is flagged Changed. Bodies and their arms are paired
// by index, so most checks look at both lists. A file that cannot be opened reads as empty bytes
// here.
Bytes ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

class ResourcePanelRecords : public ::testing::Test {
protected:
    // The name and the id filled with 7 let a test tell a value copied from the default from a
    // fresh one. IdEditable starts true so that a save clearing it can be seen.
    void SetUp() override {
        ResetAll();
        DefaultSpriteSet.Name = DefaultSpriteSet.DisplayName = QStringLiteral("Sprite");
        DefaultSpriteSet.Id.bytes.fill(7);
        DefaultSpriteSet.IdEditable = true;
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
    }

    // Bodies named by their letters; the arms of the k-th letter ('A' is 0)
    // have k + 1 custom poses (their file stores no names).
    void AddBodies(const QString& letters) {
        for (QChar letter : letters) {
            const int32_t n = AddRecord(sprites_, PartBody);
            SpriteSets[PartBody][size_t(n)].DisplayName = letter;
            // Relies on AddRecord having added the arms at the same index n as the body. The pose
            // count then marks whose arms they are: 'C' gives 2 + 1 = 3 poses past the standard
            // ones.
            SpriteSets[PartArms][size_t(n)].Poses.resize(size_t(StandardPoseCount + letter.unicode() - u'A' + 1));
        }
    }
    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files, QDir::Name); }
    // Goes through the file rather than the lists, so it shows what a save really stored. The
    // index is the number in the file name, and the body's file also yields its arms as the
    // partner.
    SpriteSetRead ReadBack(int32_t index) const {
        return ReadSpriteSetRecord(ReadFileBytes(RecordFilePath(sprites_, folder_.path(), PartBody, index)), PartBody);
    }
    // An empty string means success; a failing write returns a text.
    QString Save() { return SaveRecords(sprites_, folder_.path()); }

    SpriteSetRecords sprites_;
    QTemporaryDir folder_;
};

TEST_F(ResourcePanelRecords, AddResetsOnlyTheCompanionOfBodiesAndShirts) {
    struct Case {
        int32_t category;
        int32_t companion;
    };
    // A companion of -1 matches neither list in the inner loop, so for the hat both arms and
    // sleeves must stay empty.
    for (const Case& c : {Case{PartBody, PartArms}, Case{PartShirt, PartSleeves}, Case{PartHat, -1}}) {
        SCOPED_TRACE(c.category);
        ResetAll();
        // The reset also wipes the prepared default set, so it has to be set up again before each
        // case.
        SetUp();
        const int32_t n = AddRecord(sprites_, c.category);
        EXPECT_EQ(n, 0);
        const SpriteSet& set = SpriteSets[size_t(c.category)][0];
        EXPECT_TRUE(set.Changed);
        EXPECT_TRUE(set.IdEditable);
        EXPECT_EQ(set.DisplayName, QStringLiteral("Sprite"));
        EXPECT_NE(set.Id, DefaultSpriteSet.Id);
        for (int32_t other : {int32_t(PartArms), int32_t(PartSleeves)}) {
            if (other == c.companion) {
                ASSERT_EQ(SpriteSets[size_t(other)].size(), 1u);
                // The companion keeps the default's identifier.
                EXPECT_EQ(SpriteSets[size_t(other)][0].Id, DefaultSpriteSet.Id);
            } else {
                EXPECT_TRUE(SpriteSets[size_t(other)].empty());
            }
        }
        // A copy: adding again may move the records.
        const UniqueId first = set.Id;
        EXPECT_EQ(AddRecord(sprites_, c.category), 1);
        EXPECT_NE(SpriteSets[size_t(c.category)][1].Id, first);
    }
}

TEST_F(ResourcePanelRecords, RemovingABodyMovesItsArmsFittingsAndItemRecordsDown) {
    AddBodies(QStringLiteral("ABC"));
    AddRecord(sprites_, PartHat);
    // One flag per body: A and C fit, B does not. Only dropping the middle entry turns {1, 0, 1}
    // into {1, 1}; dropping the first would leave {0, 1} and the last {1, 0}.
    SpriteSets[PartHat][0].FittingBodies = {1, 0, 1};
    Items.resize(1);
    Items[0].ClothingSprites.resize(3);
    // The bodies get 10, 11 and 12, so after B is removed slot 1 must hold C's 12.
    for (int32_t b = 0; b < 3; ++b) Items[0].ClothingSprites[size_t(b)].Sprites[PartHat] = 10 + b;
    // Adding set the flags; with them cleared, those seen below come from the removal alone.
    ClearChangedFlags(sprites_);

    RemoveRecord(sprites_, PartBody, 1);

    ASSERT_EQ(SpriteSets[PartBody].size(), 2u);
    ASSERT_EQ(SpriteSets[PartArms].size(), 2u);
    EXPECT_EQ(SpriteSets[PartBody][1].DisplayName, QStringLiteral("C"));
    EXPECT_EQ(SpriteSets[PartArms][1].Poses.size(), size_t(StandardPoseCount + 3));
    EXPECT_EQ(SpriteSets[PartHat][0].FittingBodies, (std::vector<uint8_t>{1, 1}));
    ASSERT_EQ(Items[0].ClothingSprites.size(), 2u);
    EXPECT_EQ(Items[0].ClothingSprites[1].Sprites[PartHat], 12);
    // The record before and every moved one are written again.
    EXPECT_TRUE(SpriteSets[PartBody][0].Changed);
    EXPECT_TRUE(SpriteSets[PartBody][1].Changed);
    EXPECT_TRUE(SpriteSets[PartArms][1].Changed);
    // The hat stays unflagged although its fitting list lost an entry.
    EXPECT_FALSE(SpriteSets[PartHat][0].Changed);
}

TEST_F(ResourcePanelRecords, CompanionsSharingOneIdentifierStayApart) {
    AddBodies(QStringLiteral("AB"));
    // The arms both carry the default's id, so an id cannot tell them apart. Pairing has to go by
    // position, and the pose count shows whether it did.
    ASSERT_EQ(SpriteSets[PartArms][0].Id, SpriteSets[PartArms][1].Id);
    ASSERT_EQ(Save(), QString());
    RemoveRecord(sprites_, PartBody, 0);
    ASSERT_EQ(Save(), QString());

    // File 0 held A and must now hold B with B's two custom poses, while file 1 is gone.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("0.qc0")});
    const SpriteSetRead read = ReadBack(0);
    EXPECT_EQ(read.set.DisplayName, QStringLiteral("B"));
    ASSERT_TRUE(read.partner.has_value());
    EXPECT_EQ(read.partner->Poses.size(), size_t(StandardPoseCount + 2));
    EXPECT_FALSE(SpriteSets[PartArms][0].Changed);
}

TEST_F(ResourcePanelRecords, SaveWritesTheChangedRecordsAndDeletesEveryFilePastTheEnd) {
    AddBodies(QStringLiteral("ABCD"));
    AddRecord(sprites_, PartHat);
    ASSERT_EQ(Save(), QString());
    // The number is the record's index and the last digit its category. Arms appear in no file of
    // their own, as they travel in the body's.
    EXPECT_EQ(Files(), (QStringList{"0.qc0", "0.qc4", "1.qc0", "2.qc0", "3.qc0"}));
    for (int32_t b = 0; b < 4; ++b) EXPECT_FALSE(SpriteSets[PartBody][size_t(b)].IdEditable);
    EXPECT_TRUE(PlanRecordSave(sprites_, folder_.path()).writes.empty());

    // D goes first, so removing it shifts nothing and index 0 is still A. B and C then move to 0
    // and 1, which makes two writes, and files 2 and 3 become the two deletes.
    RemoveRecord(sprites_, PartBody, 3);
    RemoveRecord(sprites_, PartBody, 0);
    const RecordSavePlan plan = PlanRecordSave(sprites_, folder_.path());
    ASSERT_EQ(plan.writes.size(), 2u);
    EXPECT_EQ(plan.deletes.size(), 2u);
    ASSERT_EQ(Save(), QString());
    EXPECT_EQ(Files(), (QStringList{"0.qc0", "0.qc4", "1.qc0"}));

    // The record added next is the new one, and nothing else comes back.
    AddBodies(QStringLiteral("E"));
    ASSERT_EQ(Save(), QString());
    EXPECT_EQ(Files(), (QStringList{"0.qc0", "0.qc4", "1.qc0", "2.qc0"}));
    const QString names[] = {"B", "C", "E"};
    for (int32_t b = 0; b < 3; ++b) EXPECT_EQ(ReadBack(b).set.DisplayName, names[b]);
}

TEST_F(ResourcePanelRecords, AFailingWriteKeepsTheFlagsOfEveryRecordNotWritten) {
    AddBodies(QStringLiteral("ABCD"));
    ASSERT_EQ(Save(), QString());
    // File 2 holds C at this point. After A is removed, record 2 is D, so unchanged bytes prove
    // the save stopped before reaching it.
    const Bytes oldThird = ReadFileBytes(RecordFilePath(sprites_, folder_.path(), PartBody, 2));
    RemoveRecord(sprites_, PartBody, 0);
    // Record 1's file cannot be replaced.
    const QString blocked = RecordFilePath(sprites_, folder_.path(), PartBody, 1);
    ASSERT_TRUE(QFile::remove(blocked));
    // A folder under the file's name makes the write of record 1 fail, while records 0 and 2 could
    // still be written.
    ASSERT_TRUE(QDir().mkdir(blocked));

    EXPECT_FALSE(Save().isEmpty());

    EXPECT_FALSE(SpriteSets[PartBody][0].Changed);
    EXPECT_FALSE(SpriteSets[PartArms][0].Changed);
    // Record 1 failed and record 2 was not reached. Both keep their flags, body and arms alike, so
    // a later save still knows to write them.
    for (int32_t b = 1; b < 3; ++b) {
        EXPECT_TRUE(SpriteSets[PartBody][size_t(b)].Changed);
        EXPECT_TRUE(SpriteSets[PartArms][size_t(b)].Changed);
    }
    EXPECT_EQ(ReadBack(0).set.DisplayName, QStringLiteral("B"));
    EXPECT_EQ(ReadFileBytes(RecordFilePath(sprites_, folder_.path(), PartBody, 2)), oldThird);
    // Nothing past the end is deleted while records are unwritten.
    EXPECT_TRUE(QFile::exists(RecordFilePath(sprites_, folder_.path(), PartBody, 3)));
}

}  // namespace
}  // namespace tk
