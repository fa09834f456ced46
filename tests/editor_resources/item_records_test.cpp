// The items behind the items panel: saved as numbered ".qit" files, removal
// moving the later items down, and the package an item is exported as.

#include "editor/resources/module/item_export.h"
#include "editor/resources/module/item_settings.h"
#include "editor/resources/module/resource_panel_records.h"

#include "editor_resources/item_fixture.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

using item_fixture::ReadFileBytes;

// Items is not a member but shared by the whole test program, so the project is reset before a
// test as well as after it. The tests count on FillProject having added at least two sounds, two
// effects and a shirt and a hat sprite set.
class ItemRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        item_fixture::ResetProject();
        item_fixture::FillProject();
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override { item_fixture::ResetProject(); }

    // Gives the item's index rather than a reference. The index is also the number in its file
    // name until a removal moves the item.
    int32_t Add(const QString& name) {
        const int32_t n = AddRecord(items_, 0);
        Items[size_t(n)].Name = Items[size_t(n)].DisplayName = name;
        return n;
    }
    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files, QDir::Name); }
    // Goes through the file on disk and not through Items, so an expectation on the result is
    // about what was really written.
    Item ReadBack(int32_t index) const {
        return ReadItemRecord(ReadFileBytes(RecordFilePath(items_, folder_.path(), 0, index)));
    }

    ItemRecords items_;
    QTemporaryDir folder_;
};

TEST_F(ItemRecordsTest, SavedItemsReadBackAsTheyWere) {
    const int32_t n = Add(QStringLiteral("Sword"));
    Item& item = Items[size_t(n)];
    item.Price = 50000;
    item.Weight = 9999999;
    item.ProjectileCount = 3;
    StoreSoundChoice(item.UseSound, 1);
    item.ClothingSprites[1].Sprites[PartShirt] = 0;
    item.UseStatistics = {-20, 0, 7};
    // An empty string means the save succeeded; otherwise SaveRecords returns a message.
    ASSERT_EQ(SaveRecords(items_, folder_.path()), QString());

    EXPECT_EQ(Files(), QStringList{QStringLiteral("0.qit")});
    // A successful save clears the mark that the item needs writing and ends the time in which its
    // identifier can be edited.
    EXPECT_FALSE(item.Changed);
    EXPECT_FALSE(item.IdEditable);
    const Item read = ReadBack(0);
    EXPECT_EQ(read.Name, QStringLiteral("Sword"));
    EXPECT_EQ(read.Price, 50000);
    EXPECT_EQ(read.Weight, 9999999);
    EXPECT_EQ(read.ProjectileCount, 3);
    EXPECT_EQ(read.UseSound.Id, Sounds[1].Id);
    ASSERT_EQ(read.ClothingSprites.size(), 2u);
    // The sprite set was chosen by its index 0, while the file gives back the identifier of that
    // set. The sound above is checked in the same way.
    EXPECT_EQ(read.ClothingSprites[1].SpriteIds[PartShirt], SpriteSets[PartShirt][0].Id);
    EXPECT_EQ(read.UseStatistics, (std::vector<int32_t>{-20, 0, 7}));
    // The same bytes again.
    EXPECT_EQ(BuildItemFile(read), BuildItemFile(item));
}

TEST_F(ItemRecordsTest, RemovingAnItemRewritesTheMovedOnesAndDeletesTheLastFile) {
    for (QChar letter : QStringLiteral("ABCDE")) Add(letter);
    ASSERT_EQ(SaveRecords(items_, folder_.path()), QString());
    // Takes out C. D moves from 3 to 2 and E from 4 to 3, so the files 2 and 3 no longer match
    // their items and both are marked; A keeps its place and stays unmarked.
    RemoveRecord(items_, 0, 2);
    // Nothing changes on disk until saved.
    EXPECT_EQ(Files().size(), 5);
    EXPECT_FALSE(Items[0].Changed);
    EXPECT_TRUE(Items[2].Changed && Items[3].Changed);

    // This save has to write 2.qit and 3.qit and also delete 4.qit. If that file stayed, E would
    // be on disk twice.
    ASSERT_EQ(SaveRecords(items_, folder_.path()), QString());
    EXPECT_EQ(Files(), (QStringList{"0.qit", "1.qit", "2.qit", "3.qit"}));
    EXPECT_EQ(ReadBack(2).Name, QStringLiteral("D"));
    EXPECT_EQ(ReadBack(3).Name, QStringLiteral("E"));
}

TEST_F(ItemRecordsTest, AFailedWriteKeepsTheUnwrittenItemsMarked) {
    Add(QStringLiteral("A"));
    Add(QStringLiteral("B"));
    // The folder is never created, so the files cannot be opened for writing. The marks must
    // outlive the failure, or a later save would skip these items.
    const QString missing = QDir(folder_.path()).filePath(QStringLiteral("gone"));
    EXPECT_FALSE(SaveRecords(items_, missing).isEmpty());
    EXPECT_TRUE(Items[0].Changed);
    EXPECT_TRUE(Items[1].Changed);
    EXPECT_TRUE(Items[0].IdEditable);
}

TEST_F(ItemRecordsTest, ThePackageHoldsEachResourceOnceInItsOrder) {
    const int32_t ammo = Add(QStringLiteral("Arrow"));
    const int32_t bow = Add(QStringLiteral("Bow"));
    Item& item = Items[size_t(bow)];
    // Use and target share sound 1, which must give one entry, placed where it is first met. Sound
    // 0 therefore comes after sound 1.
    StoreSoundChoice(item.UseSound, 1);
    StoreSoundChoice(item.TargetSound, 1);
    StoreSoundChoice(item.ResultSound, 0);
    StoreItemChoice(item.AmmunitionItem, ammo);
    StoreEffectChoice(item.TargetEffect, 1);
    StoreEffectChoice(item.ResultEffect, 1);
    // A negative choice names no record and adds nothing to the package.
    StoreEffectChoice(item.UseEffect, -2);
    // The hat set is chosen in both clothing entries and still goes in once. The choice for the
    // sleeves adds no entry to the expected list.
    item.ClothingSprites[0].Sprites[PartHat] = 0;
    item.ClothingSprites[1].Sprites[PartHat] = 0;
    item.ClothingSprites[1].Sprites[PartShirt] = 0;
    item.ClothingSprites[1].Sprites[PartSleeves] = 0;
    // An index past the records is not exported.
    item.EmptySound.Index = 5;

    // The item itself comes first, then its sounds, ammunition, effects and sprite sets. The
    // number is the record's index in the list its extension belongs to.
    const std::vector<ItemExportResource> expected = {
        {".qit", bow}, {".qso", 1}, {".qso", 0}, {".qit", ammo}, {".qdy", 1}, {".qc4", 0}, {".qc8", 0}};
    EXPECT_EQ(ItemExportResources(bow), expected);

    const QString path = QDir(folder_.path()).filePath(QStringLiteral("bow.qrs"));
    ExportItemPackage(path, bow);
    const ResourcePackage package = ReadResourcePackage(ReadFileBytes(path), path);
    ASSERT_EQ(package.Entries.size(), expected.size());
    // An entry holds the same bytes as the single file of that record, so the package can be
    // compared with the builders directly.
    EXPECT_EQ(package.Entries[0].Data, BuildItemFile(Items[size_t(bow)]));
    EXPECT_EQ(package.Entries[1].Data, BuildSoundFile(Sounds[1]));
    EXPECT_EQ(package.Entries[2].Data, BuildSoundFile(Sounds[0]));
    EXPECT_EQ(package.Entries[3].Data, BuildItemFile(Items[size_t(ammo)]));
    EXPECT_EQ(package.Entries[4].Data, BuildEffectFile(Effects[1]));
    EXPECT_EQ(package.Entries[5].Data, BuildSpriteSetFileOf(PartHat, 0));
    EXPECT_EQ(package.Entries[6].Data, BuildSpriteSetFileOf(PartShirt, 0));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(package.Entries[i].Name, expected[i].Name) << i;

    // An item that is its own ammunition goes in once.
    StoreItemChoice(item.AmmunitionItem, bow);
    // Entry 3 was the arrow's. Now that the bow refers to itself, and is already entry 0, the
    // effect moves up into that place.
    EXPECT_EQ(ItemExportResources(bow)[3], (ItemExportResource{".qdy", 1}));
}

}  // namespace
}  // namespace tk
