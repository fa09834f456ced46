// Item files: golden bytes of the current layout (scripts stored 1, 0, 3, 2,
// references by identifier, the clothing and statistics blocks walked by the
// game's lists), the round trip, and the conversions of older files.

#include "engine/formats/item_file.h"

#include "engine/formats/resource_set_file.h"
#include "engine/formats/event_script_block.h"
#include "resource_fixtures.h"
#include "resource_set_test_support.h"
#include "support/script_test_support.h"
#include "support/recording_host.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::DistinctItem;
using testing::ErrorOf;
using testing::Filled;
using testing::KeptId;
using testing::PictureOf;
using testing::RecordingImageOperations;
using testing::SameBytes;
using testing::SameLayout;
using testing::SetListIds;

// Checks the item writer and reader across the format's versions. ExpectedFile lays out the
// current bytes by hand for DistinctItem, while OldFile builds the bytes of a chosen older version
// from the settings in OldItem. Tests fill the game's lists first, because the clothing and
// statistics blocks follow them and indexes are checked against them. The fixture's Read then
// reads the bytes into Items[0], over an element whose earlier values a test may choose, and the
// results show which values were stored, kept, defaulted or converted.
UniqueId SoundId(int i) { return Filled(uint8_t(0x10 + i)); }
UniqueId EffectId(int i) { return Filled(uint8_t(0x20 + i)); }
UniqueId ItemId(int i) { return Filled(uint8_t(0x30 + i)); }
UniqueId AreaId(int i) { return Filled(uint8_t(0x40 + i)); }
UniqueId StatisticId(int i) { return Filled(uint8_t(0x50 + i)); }
// Each category takes two neighbouring values, so no two sprites share an identifier: category 1,
// sprite 1 is 0x63.
UniqueId SpriteId(int category, int k) { return Filled(uint8_t(0x60 + 2 * category + k)); }
const UniqueId None{};

// A script made by ScriptOf(text) in the project form, or in the saved-game
// form of old item files.
void ExpectScript(ByteBuilder& b, const QString& text, const std::string& name, bool saved = false) {
    // Puts the script's name before the labels up to Pop, so that a mismatch tells which script it
    // is in.
    b.Push(name);
    b.Text(text, "Text").Long(100014, "block version").Text({}, "ConditionPrefix").Text({}, "ConditionSuffix");
    // The two forms differ in two places: only the project form has these node bounds, and only
    // the saved-game form has the run-state fields further down.
    if (!saved) b.Long(0, "cluster upper bound").Long(-1, "node upper bound");
    b.Long(-1, "LocalVariables").Long(-1, "StaticVariables");
    if (saved) {
        b.Byte(0, "IsRunning").Byte(0, "RunStateByte").Integer(0, "IsCompiled");
        b.Long(-1, "TemplateIndex").Long(-1, "TemplateTrigger");
    }
    // The statement block is preceded by its size in bytes. With no statements it holds just its
    // bound of -1, hence 4.
    b.Long(4, "statement byte count").Long(-1, "statement upper bound");
    b.Pop();
}

// Three sounds, effects and statistics, two items, areas and bodies, and
// two sprites of every category.
void SetGameLists() {
    // The second argument is the category, which matters for the sprite sets alone. Building and
    // reading both walk these lists, so a test calls this before either.
    SetListIds(ResourceList::Sounds, 0, {SoundId(0), SoundId(1), SoundId(2)});
    SetListIds(ResourceList::Effects, 0, {EffectId(0), EffectId(1), EffectId(2)});
    SetListIds(ResourceList::Items, 0, {ItemId(0), ItemId(1)});
    SetListIds(ResourceList::EquipmentAreas, 0, {AreaId(0), AreaId(1)});
    SetListIds(ResourceList::Statistics, 0, {StatisticId(0), StatisticId(1), StatisticId(2)});
    // Category 0 holds the bodies: its two sprites are what gives an item two clothing entries.
    for (int m = 0; m < SpriteCategoryCount; ++m)
        SetListIds(ResourceList::SpriteSets, m, {SpriteId(m, 0), SpriteId(m, 1)});
}

// Ref(-1) means no record, Ref(-2, id) a record known by its identifier alone, and Ref(2) a record
// already found at index 2.
Reference Ref(int32_t index, UniqueId id = {}) { return Reference{index, id}; }

// The stored identifier of each clothing reference of DistinctItem.
UniqueId ClothingStored(const Item& item, int body, int m) {
    const ClothingEntry& entry = item.ClothingSprites[size_t(body)];
    const int32_t k = entry.Sprites[size_t(m)];
    // An unresolved sprite is stored by the identifier the entry kept.
    if (k == -2) return entry.SpriteIds[size_t(m)];
    // SetGameLists makes sprites 0 and 1 in each category; an index outside them names nothing and
    // is stored as none.
    if (k < 0 || k > 1) return None;
    return SpriteId(m, k);
}

// Holds for DistinctItem with the lists of SetGameLists. Most values are written out as numbers
// instead of being taken from the item, so a writer that mixes up two fields cannot agree with it
// by accident.
ByteBuilder ExpectedFile(const Item& item) {
    ByteBuilder b;
    // The version is a literal and not FormatVersion, so a writer with a newer version no longer
    // matches.
    b.Long(100711, "version").Id(item.Id, "Id").Long(item.Owner, "Owner");
    // A graphic is stored as its byte count followed by its bytes.
    b.Long(2, "Icon count").Raw({1, 2}, "Icon");
    b.Long(3, "HoldingFrames count").Raw({3, 4, 5}, "HoldingFrames");
    b.Text(item.Name, "Name").Text(item.DisplayName, "DisplayName").Text(item.Description, "Description");
    b.Long(1, "Type").Currency(1234567, "Price").Long(11, "Weight");
    // References are stored as identifiers whatever form they have in memory: SoundId and EffectId
    // values belong to the game's lists, KeptId values come from the item itself.
    b.Id(SoundId(0), "UseSound").Id(KeptId(1), "TargetSound").Id(EffectId(1), "UseEffect");
    b.Id(KeptId(2), "TargetEffect");
    b.Long(128, "HoldingFramesWidth").Long(96, "HoldingFramesHeight").Long(40, "PickUpSize");
    b.Byte(0, "HoldingFramesUnlit").Long(3, "ProjectileCount").Id(EffectId(0), "ProjectileEffect");
    b.Raw({0xDE, 0xAD, 0xBE, 0xEF}, "Spare").Single(0.75f, "ProjectileSpeed").Long(300, "ProjectileRange");
    b.Id(ItemId(1), "AmmunitionItem");
    b.Long(161, "AttractionDistance").Long(2, "AmmunitionPerUse").Long(12, "ClipSize").Long(1500, "ReloadTime");
    b.Id(None, "ReloadSound").Id(SoundId(2), "EmptySound");
    b.Byte(2, "ProjectileReaction").Single(-0.5f, "VerticalSpeed");
    b.Id(SoundId(1), "ResultSound").Id(EffectId(2), "ResultEffect");
    b.Byte(3, "ImpactDelay").Long(49, "SlashDistance").Long(5, "SlashBackDistance").Long(33, "SlashWidth");
    b.Single(0.25f, "Accuracy").Long(700, "UseTime").Byte(2, "DamageOn").Long(250, "DamageInterval");
    b.Id(AreaId(1), "EquipmentArea");
    // Every category has a colour, numbered by category so that a swap shows, but only ten of the
    // twelve have a sprite below: 9 and 10 are left out.
    for (int m = 0; m < 12; ++m) b.Long(int32_t(0x7F000000 + m), "ClothingColors");
    b.Long(1, "clothing upper bound");
    for (int body = 0; body < 2; ++body) {
        b.Id(SpriteId(0, body), "body");
        for (int m : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11})
            b.Id(ClothingStored(item, body, m), "body " + std::to_string(body) + " sprite " + std::to_string(m));
    }
    // Three statistics give a bound of 2. Each stores its identifier and then its three values
    // together, though the item holds them as three separate lists.
    b.Long(2, "statistics upper bound");
    const int32_t use[] = {21, 22, 0};
    for (int j = 0; j < 3; ++j) {
        b.Id(StatisticId(j), "statistic");
        b.Long(11 + j, "EquipValue").Long(use[j], "UseCost").Long(31 + j, "TargetValue");
    }
    b.Long(2 | 4 | 64, "Usage").Long(2, "TargetStatsMode");
    // The script texts carry their slot number, so the stored order can be told from the bytes.
    for (int slot : {1, 0, 3, 2}) ExpectScript(b, QStringLiteral("S%1").arg(slot), "EventScripts[" + std::to_string(slot) + "]");
    return b;
}

// The player reads, unless a test says otherwise: its reader measures no
// pictures.
class ItemFileTest : public testing::ResourceSetTest {
protected:
    void SetUp() override {
        ResourceSetTest::SetUp();
        // Set after the base's own set-up, so that this choice is the one in force during the
        // test.
        CurrentHost = HostProgram::Player;
    }
    // The result refers to Items[0], so the next Read changes what an earlier result shows. Check
    // one result, or copy it, before reading again.
    const Item& Read(const Bytes& bytes, Item before = {}) {
        Items.resize(2);
        // What the element held before matters: some fields that an old layout lacks keep this
        // value.
        Items[0] = std::move(before);
        ReadItem(bytes, 0, QStringLiteral("0.qit"));
        return Items[0];
    }
};

TEST_F(ItemFileTest, WritesTheCurrentLayoutWithTheScriptsInTheOrder1032) {
    SetGameLists();
    const Item item = DistinctItem();
    EXPECT_TRUE(SameLayout(BuildItemFile(item), ExpectedFile(item)));
}

TEST_F(ItemFileTest, ReadsBackWhatItWrites) {
    SetGameLists();
    const Item item = DistinctItem();
    const Bytes bytes = BuildItemFile(item);
    const Item read = Read(bytes);
    EXPECT_EQ(read.Owner, item.Owner);
    EXPECT_EQ(read.DisplayName, item.DisplayName);
    EXPECT_EQ(read.Price, item.Price);
    EXPECT_EQ(read.Spare, item.Spare);
    EXPECT_EQ(read.ClothingColors, item.ClothingColors);
    // A file of the current version needs no conversion, so reading it does not mark the item for
    // saving.
    EXPECT_FALSE(read.Changed);
    // References come back unresolved with their identifiers, none as -1.
    EXPECT_EQ(read.UseSound, Ref(-2, SoundId(0)));
    EXPECT_EQ(read.TargetEffect, Ref(-2, KeptId(2)));
    EXPECT_EQ(read.ReloadSound, Ref(-1));
    EXPECT_EQ(read.AmmunitionItem, Ref(-2, ItemId(1)));
    EXPECT_EQ(read.EquipmentArea, Ref(-2, AreaId(1)));
    // Each script lands in the slot it came from.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read.EventScripts[size_t(i)].Text, QStringLiteral("S%1").arg(i));
    // One clothing entry per body: arms and sleeves are not stored.
    ASSERT_EQ(read.ClothingSprites.size(), 2u);
    // -2 marks a sprite that is still to be looked up by the identifier beside it.
    EXPECT_EQ(read.ClothingSprites[0].Sprites[1], -2);
    EXPECT_EQ(read.ClothingSprites[0].SpriteIds[1], SpriteId(1, 1));
    EXPECT_EQ(read.ClothingSprites[0].Sprites[5], -1);  // the removed sprite was written as none
    EXPECT_EQ(read.ClothingSprites[0].Sprites[9], -1);
    EXPECT_EQ(read.ClothingSprites[1].SpriteIds[7], KeptId(5));
    EXPECT_EQ(read.EquipStatistics, (std::vector<int32_t>{11, 12, 13}));
    EXPECT_EQ(read.UseStatistics, (std::vector<int32_t>{21, 22, 0}));
    EXPECT_EQ(read.TargetStatistics, (std::vector<int32_t>{31, 32, 33}));
    // The unresolved references must write the same identifiers as the indexes they came from.
    EXPECT_TRUE(SameBytes(BuildItemFile(read), bytes));
}

TEST_F(ItemFileTest, TheBlocksFollowTheGamesLists) {
    // No bodies and no statistics: two upper bounds of -1 and nothing else.
    Item item = DistinctItem();
    // SetGameLists has not run yet, so the writer finds no bodies and no statistics to walk.
    const Bytes bare = BuildItemFile(item);
    // Each of the four scripts takes 44 bytes: ten four-byte numbers, and the two characters of a
    // text such as S0 in another four. That makes 176 bytes at the end of the file.
    const size_t scripts = 4 * (4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4);
    int32_t bounds[4];
    // The 16 bytes before the scripts are the two bounds, Usage and TargetStatsMode. They are
    // copied out because their offset need not be aligned for an int32_t.
    std::memcpy(bounds, bare.data() + bare.size() - scripts - 16, 16);
    EXPECT_EQ(bounds[0], -1);  // clothing
    EXPECT_EQ(bounds[1], -1);  // statistics
    // Finding Usage here confirms that the offset was counted correctly.
    EXPECT_EQ(bounds[2], item.Usage);

    // A file's entries of bodies and statistics the project no longer has
    // are passed over; the project's others get empty entries.
    SetGameLists();
    const Bytes full = BuildItemFile(item);
    // The lists change between writing and reading, so entries must be matched by identifier and
    // not by position. The file's body 1 becomes entry 0, its body 0 becomes entry 2, and 0xEE,
    // which the file does not know, gets an empty entry 1. The statistics move likewise: 11, 12,
    // 13 in the file come back as 13, 0, 11, 12.
    SetListIds(ResourceList::SpriteSets, 0, {SpriteId(0, 1), Filled(0xEE), SpriteId(0, 0)});
    SetListIds(ResourceList::Statistics, 0, {StatisticId(2), Filled(0xEF), StatisticId(0), StatisticId(1)});
    const Item& read = Read(full);
    ASSERT_EQ(read.ClothingSprites.size(), 3u);
    EXPECT_EQ(read.ClothingSprites[0].SpriteIds[2], SpriteId(2, 1));
    EXPECT_EQ(read.ClothingSprites[1].Sprites, ClothingEntry{}.Sprites);
    EXPECT_EQ(read.ClothingSprites[2].SpriteIds[0], SpriteId(0, 0));
    EXPECT_EQ(read.EquipStatistics, (std::vector<int32_t>{13, 0, 11, 12}));
    EXPECT_EQ(read.UseStatistics, (std::vector<int32_t>{0, 0, 21, 22}));
}

TEST_F(ItemFileTest, AnItemThatUsesNothingWritesTheNoneIdentifier) {
    Item item;
    const Bytes bytes = BuildItemFile(item);
    const Item& read = Read(bytes);
    // A stored none must come back as -1. Read as -2 it would look like a record still waiting to
    // be found.
    for (const Reference* r : {&read.UseSound, &read.TargetSound, &read.UseEffect, &read.TargetEffect,
                               &read.ProjectileEffect, &read.AmmunitionItem, &read.ReloadSound, &read.EmptySound,
                               &read.ResultSound, &read.ResultEffect, &read.EquipmentArea})
        EXPECT_EQ(*r, Ref(-1));
    EXPECT_TRUE(SameBytes(BuildItemFile(read), bytes));
}

// ---------------------------------------------------------------- old files

// What an old file holds; the layout follows the item format's history.
struct OldItem {
    // The default is the last version that stores the legacy class, subclass and byte.
    int32_t version = 100471;
    // Stored as a byte before 100384 and as a Long up to 100471; later files do not have it.
    int32_t k = 0;  // legacy class
    int32_t s = 0;  // legacy subclass
    uint8_t l = 0;  // legacy byte
    QString useSoundName;
    int32_t projectileEffectIndex = -1;
    int32_t ammunitionIndex = -1;
    // Not 0, so that a test can see the conversions that clear the count.
    int32_t projectileCount = 3;
    uint8_t damageOn = 0;
    int32_t damageInterval = 0;
    // Stored only before 100384, when a file held a single statistic value and no statistics
    // block.
    int32_t oldStatisticValue = 0;
    int32_t useTime = 5;
    int32_t usage = 0;
    UniqueId resultEffect{};
    // Stored from 100453. In older files the area is derived from the class and subclass instead.
    UniqueId equipmentArea{};
    Graphic holdingFrames;
    // Has an effect only from 100403, where each body has its own entry.
    int32_t bodies = 0;  // entries of the clothing block
    // An identifier with its equip, use and target values. Which of the three reach the file
    // depends on the version.
    std::vector<std::pair<UniqueId, std::array<int32_t, 3>>> statistics;
    // The block of script 1 when not the plain one.
    Bytes usedScript;
};

void ExpectUsedScript(ByteBuilder& b, const OldItem& o, bool saved) {
    // A block given by the test goes in as it is, whatever saved says, so the test must build it
    // in the form its version expects.
    if (o.usedScript.empty()) {
        ExpectScript(b, QStringLiteral("Used"), "EventScripts[1]", saved);
    } else {
        b.Raw(o.usedScript, "EventScripts[1]");
    }
}

ByteBuilder OldFile(const OldItem& o) {
    // The statements below stand in file order and each condition marks a layout change. Fields
    // have no tags in the file, so a wrong boundary shifts everything after it. The same
    // boundaries are used again by the version list and the expected values in the tests.
    const int32_t v = o.version;
    ByteBuilder b;
    b.Long(v, "version").Id(Filled(0x01), "Id");
    if (v >= 100494) b.Long(7, "Owner");
    if (v <= 100380) b.Long(3, "old block count").Raw({9, 9, 9}, "old block");
    b.Long(0, "Icon");
    if (o.holdingFrames.tgKind == calvix::GraphicPicture) {
        b.Long(int32_t(o.holdingFrames.tgPicture.size()), "HoldingFrames count").Raw(o.holdingFrames.tgPicture);
    } else {
        b.Long(0, "HoldingFrames");
    }
    b.Text(QStringLiteral("Old"), "Name");
    if (v >= 100492) b.Text(QStringLiteral("Old one"), "DisplayName");
    b.Text(QStringLiteral("Worn"), "Description");
    // Up to 100353 script 1 stands here, in the middle of the fields, and before 100305 it has the
    // saved-game form. Later versions write it near the end; the two conditions exclude each
    // other, so it appears once.
    if (v <= 100353) ExpectUsedScript(b, o, v < 100305);
    if (v >= 100476) b.Long(0, "Type");
    b.Currency(50000, "Price").Long(4, "Weight");
    // Both numbers grow from one byte to four at 100384, which moves the fields after them by six
    // bytes.
    if (v < 100472) {
        if (v >= 100384) {
            b.Long(o.k, "K").Long(o.s, "S");
        } else {
            b.Byte(uint8_t(o.k), "K").Byte(uint8_t(o.s), "S");
        }
    }
    // Three stages: nothing before 100378, the sound's name up to 100404, its identifier from
    // 100405.
    if (v >= 100405) {
        b.Id(SoundId(1), "UseSound");
    } else if (v >= 100378) {
        b.Text(o.useSoundName, "UseSound");
    }
    if (v >= 100478) b.Id(None, "TargetSound").Id(None, "UseEffect").Id(None, "TargetEffect");
    if (v >= 100460) b.Long(64, "HoldingFramesWidth").Long(48, "HoldingFramesHeight");
    if (v >= 100584) b.Long(40, "PickUpSize");
    if (v >= 100582) b.Byte(0, "HoldingFramesUnlit");
    b.Long(o.projectileCount, "ProjectileCount");
    // Before 100309 the effect is an index into the game's list, as is the ammunition item below.
    if (v >= 100309) {
        b.Id(None, "ProjectileEffect");
    } else {
        b.Long(o.projectileEffectIndex, "ProjectileEffect");
    }
    b.Raw({1, 2, 3, 4}, "Spare").Single(0.5f, "ProjectileSpeed").Long(200, "ProjectileRange");
    if (v >= 100309) {
        b.Id(ItemId(0), "AmmunitionItem");
    } else {
        b.Long(o.ammunitionIndex, "AmmunitionItem");
    }
    // The ammunition and reload fields take the place of the single legacy byte.
    if (v >= 100472) {
        b.Long(170, "AttractionDistance").Long(1, "AmmunitionPerUse").Long(6, "ClipSize").Long(900, "ReloadTime");
        b.Id(None, "ReloadSound").Id(None, "EmptySound");
    } else {
        b.Byte(o.l, "L");
    }
    if (v >= 100398) b.Byte(0, "ProjectileReaction");
    b.Single(0.125f, "VerticalSpeed");
    if (v >= 100478) b.Id(None, "ResultSound");
    if (v >= 100393) b.Id(o.resultEffect, "ResultEffect");
    if (v >= 100472) b.Byte(1, "ImpactDelay").Long(50, "SlashDistance").Long(6, "SlashBackDistance").Long(34, "SlashWidth");
    b.Single(0.5f, "Accuracy").Long(o.useTime, "UseTime");
    if (v < 100384) b.Long(o.oldStatisticValue, "old statistic value");
    b.Byte(o.damageOn, "DamageOn");
    if (v >= 100395) b.Long(o.damageInterval, "DamageInterval");
    // Files before 100373 have both runs, 34 bytes in all. Neither filler byte is zero, so reading
    // a field from them would give an odd value instead of passing for an empty one.
    if (v < 100381) b.Fill(0xAB, 9, "unused 9");
    if (v < 100373) b.Fill(0xCD, 25, "unused 25");
    if (v >= 100453) b.Id(o.equipmentArea, "EquipmentArea");
    // Three stages again: no clothing before 100383, one set of sprites shared by the bodies and
    // interleaved with the colours up to 100402, then all the colours followed by an entry for
    // each body.
    if (v >= 100403) {
        for (int m = 0; m < 12; ++m) b.Long(0x100 + m, "ClothingColors");
        b.Long(o.bodies - 1, "clothing upper bound");
        for (int body = 0; body < o.bodies; ++body) {
            b.Id(SpriteId(0, body), "body");
            // Neighbouring categories alternate between the two sprites: body 1 stores sprite 1
            // for category 2, since (1 + 2) % 2 is 1.
            for (int m : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}) b.Id(SpriteId(m, (body + m) % 2), "sprite");
        }
    } else if (v >= 100383) {
        for (int m = 0; m < 12; ++m) {
            b.Long(0x100 + m, "ClothingColors");
            if (m != 9 && m != 10) b.Id(SpriteId(m, 1), "shared sprite");
        }
    }
    if (v >= 100384) {
        // The size is made signed before 1 is taken off, so an empty list gives -1.
        b.Long(int32_t(o.statistics.size()) - 1, "statistics upper bound");
        for (const auto& [id, values] : o.statistics) {
            b.Id(id, "statistic").Long(values[0], "EquipValue");
            // The columns arrived one at a time: one value up to 100472, two up to 100487, then
            // three.
            if (v > 100472) b.Long(values[1], "UseCost");
            if (v > 100487) b.Long(values[2], "TargetValue");
        }
        b.Long(o.usage, "Usage");
    }
    if (v >= 100385) b.Long(2, "TargetStatsMode");
    if (v > 100353) ExpectUsedScript(b, o, false);
    // Script 0 is absent from 100438 to 100443, although the files on both sides of that gap have
    // it.
    if ((v >= 100430 && v <= 100437) || v >= 100444) ExpectScript(b, QStringLiteral("Equipped"), "EventScripts[0]");
    if (v >= 100430) ExpectScript(b, QStringLiteral("Unequipped"), "EventScripts[3]");
    if (v >= 100478) ExpectScript(b, QStringLiteral("Target"), "EventScripts[2]");
    // Text of its own, so that it would be noticed if it landed in one of the four slots the tests
    // check.
    if (v >= 100480 && v <= 100665) ExpectScript(b, QStringLiteral("Dropped"), "fifth script");
    return b;
}

// Every version at which the layout changes reads its fields in order (the
// scripts at the end come out whole) and gives what it lacks the stated value.
TEST_F(ItemFileTest, EveryOldLayoutReadsItsFieldsInOrder) {
    SetGameLists();
    // Most boundaries are tested from both sides, such as 100304 with 100305 and 100437 with
    // 100438.
    const int32_t versions[] = {100300, 100304, 100305, 100309, 100353, 100354, 100372, 100373, 100377, 100378,
                                100380, 100381, 100383, 100384, 100385, 100393, 100395, 100398, 100403, 100405,
                                100429, 100430, 100437, 100438, 100443, 100444, 100453, 100460, 100471, 100472,
                                100473, 100476, 100478, 100480, 100487, 100488, 100492, 100494, 100582, 100584,
                                100665, 100666, 100711};
    for (int32_t version : versions) {
        OldItem o;
        o.version = version;
        o.bodies = 2;
        o.statistics = {{StatisticId(1), {5, 6, 7}}};
        o.usage = 64;
        Item before;
        // Values no file here stores. They show that Owner and the width keep what the element had
        // when the layout lacks them, while the display name is taken from Name instead.
        before.Owner = 99;
        before.HoldingFramesWidth = 17;
        const Item& read = Read(OldFile(o).bytes(), before);
        EXPECT_EQ(read.Name, QStringLiteral("Old")) << version;
        EXPECT_EQ(read.DisplayName, version >= 100492 ? QStringLiteral("Old one") : QStringLiteral("Old")) << version;
        EXPECT_EQ(read.Owner, version >= 100494 ? 7 : 99) << version;
        EXPECT_EQ(read.HoldingFramesWidth, version >= 100460 ? 64 : 17) << version;
        EXPECT_EQ(read.PickUpSize, version >= 100584 ? 40 : 48) << version;
        EXPECT_EQ(read.HoldingFramesUnlit, version >= 100582 ? 0 : 1) << version;
        EXPECT_EQ(read.EventScripts[1].Text, QStringLiteral("Used")) << version;
        const bool hasEquipped = (version >= 100430 && version <= 100437) || version >= 100444;
        EXPECT_EQ(read.EventScripts[0].Text, hasEquipped ? QStringLiteral("Equipped") : QString()) << version;
        EXPECT_EQ(read.EventScripts[3].Text, version >= 100430 ? QStringLiteral("Unequipped") : QString()) << version;
        EXPECT_EQ(read.EventScripts[2].Text, version >= 100478 ? QStringLiteral("Target") : QString()) << version;
        EXPECT_EQ(read.ClothingColors[4], version >= 100383 ? 0x104 : -1) << version;
        // Older files of other classes than 2, and items without area before 100488, have none.
        EXPECT_EQ(read.TargetStatsMode, version >= 100488 ? 2 : 0) << version;
        // Holds for every version by different means: the file stores the bit where it has a Usage
        // field, and below 100384, where it has none, the reader supplies it.
        EXPECT_EQ(read.Usage & 64, 64) << version;
        EXPECT_EQ(read.UseSound.Id, version >= 100405 ? SoundId(1) : None) << version;
        // Below 100453 the reader works the equipment area out, which changes the item and marks
        // it for saving.
        EXPECT_EQ(read.Changed, version < 100453) << version;
        ASSERT_EQ(read.EquipStatistics.size(), 3u) << version;
        // The values of statistic 1; before 100488 an item without area gives them to the target.
        if (version >= 100384) {
            const int32_t use = version > 100472 ? 6 : 0;
            const int32_t target = version > 100487 ? 7 : 0;
            // At 100460, for example, the stored area is none, so the 5 moves from the equip value
            // to the target value. At 100488 the stored 5, 6 and 7 stay where they are.
            const bool moved = version < 100488 && read.EquipmentArea.Index == -1;
            EXPECT_EQ(read.EquipStatistics[1], moved ? 0 : 5) << version;
            EXPECT_EQ(read.UseStatistics[1], use) << version;
            EXPECT_EQ(read.TargetStatistics[1], moved ? 5 : target) << version;
        }
    }
}

// The class and subclass of files before 100472, through every step that
// reads them.
TEST_F(ItemFileTest, TheLegacyClassDecidesWhatOldFilesLack) {
    // Four areas, so the highest valid index is 3 and the table can reach both sides of that
    // limit.
    SetListIds(ResourceList::EquipmentAreas, 0, {AreaId(0), AreaId(1), AreaId(2), AreaId(3)});
    SetListIds(ResourceList::SpriteSets, 0, {SpriteId(0, 0), SpriteId(0, 1)});
    // For class 1 the subclass gives the area: 0 stays 0, 2 becomes 3, and 3 would become 4, which
    // does not exist and so gives -1. For class 0 the area is 0, and subclasses 1 and 2 use as
    // much ammunition as they have projectiles, here 3. Every class but 0 loses its projectile
    // count.
    struct Case {
        int32_t version, k, s;
        uint8_t l;
        int32_t area;  // the equipment area index
        int32_t attraction, ammunitionPerUse, projectileCount, usage;
        bool clothing;  // the clothing indexes are kept
    } cases[] = {
        // An equipment class: the subclass is the area, counted past area 1.
        {100452, 1, 2, 0, 3, 160, 1, 0, 64, true},
        {100452, 1, 0, 0, 0, 160, 1, 0, 64, true},
        {100452, 1, 3, 0, -1, 160, 1, 0, 64, true},   // area 4 is beyond the four areas
        {100452, 1, -7, 0, -1, 160, 1, 0, 64, true},  // a subclass that names no area
        // A weapon class: shooting subclasses use their projectiles as ammunition.
        {100452, 0, 1, 0, 0, 320, 3, 3, 64, false},
        {100452, 0, 2, 1, 0, 160, 3, 3, 1 | 4 | 8 | 64, false},
        {100452, 0, 0, 0, 0, 90, 0, 0, 64, false},
        {100452, 0, 3, 0, 0, 160, 1, 3, 64, false},
        // Consumables keep their usage flags but the continuous one, and have no area.
        {100452, 2, 0, 0, -1, 160, 1, 0, 4 | 8 | 64, false},
        {100452, 5, 0, 0, -1, 160, 1, 0, 64, false},
        // From 100453 the area is stored (here none) and not derived.
        {100460, 1, 2, 0, -1, 160, 1, 0, 64, true},
    };
    for (const Case& c : cases) {
        OldItem o;
        o.version = c.version;
        o.k = c.k;
        o.s = c.s;
        o.l = c.l;
        o.bodies = 2;
        // The flags add up to 13. Class 0 with subclass 2 and the legacy byte set keeps them and
        // gains 64, class 2 loses the 1 and ends with 76, and the other rows are left with 64
        // alone.
        o.usage = 1 | 4 | 8;
        Read(OldFile(o).bytes());
        const Item& read = Items[0];
        const std::string name = std::to_string(c.version) + " K=" + std::to_string(c.k) + " S=" + std::to_string(c.s);
        EXPECT_EQ(read.EquipmentArea.Index, c.area) << name;
        // A derived area is an index at once, so there is no identifier to look up later.
        EXPECT_EQ(read.EquipmentArea.Id, None) << name;
        EXPECT_EQ(read.Changed, c.version < 100453) << name;
        EXPECT_EQ(read.AttractionDistance, c.attraction) << name;
        EXPECT_EQ(read.AmmunitionPerUse, c.ammunitionPerUse) << name;
        EXPECT_EQ(read.ProjectileCount, c.projectileCount) << name;
        EXPECT_EQ(read.Usage, c.usage) << name;
        // Only class 2 keeps them, and it has no area, which clears them too.
        EXPECT_EQ(read.TargetStatsMode, 0) << name;
        EXPECT_EQ(read.ReloadSound, Ref(-1)) << name;
        ASSERT_EQ(read.ClothingSprites.size(), 2u) << name;
        // Dropping the clothing clears only the index; the identifier read from the file stays
        // beside it in both cases.
        EXPECT_EQ(read.ClothingSprites[1].Sprites[2], c.clothing ? -2 : -1) << name;
        EXPECT_EQ(read.ClothingSprites[1].SpriteIds[2], SpriteId(2, 1)) << name;
        EXPECT_EQ(read.SlashDistance, c.k == 0 && c.s == 0 ? 48 : 0) << name;
        // Class 2 shows the text of its use script in the target slot as well, although these
        // files store no script for that slot.
        EXPECT_EQ(read.EventScripts[2].Text, c.k == 2 ? QStringLiteral("Used") : QString()) << name;
    }
}

TEST_F(ItemFileTest, OldDamageSettingsChooseBuiltInEffects) {
    // The first group gives what the file holds, the names ending in After what the reader makes
    // of it. In the fourth row subclass 2 with DamageOn 3 gets the built-in projectile effect A,
    // reaction 2, an interval of 100 and a speed of 0.3 in place of the stored 0.5. In the last
    // two rows only the version differs: 100400 turns an interval of 0 into 100, 100408 leaves it.
    struct Case {
        int32_t version, s;
        uint8_t damageOn;
        int32_t interval;
        UniqueId result;
        UniqueId projectile, resultAfter;
        uint8_t damageOnAfter, reaction;
        int32_t intervalAfter;
        float speed;
    } cases[] = {
        {100394, 1, 4, 0, None, None, BuiltInEffectA, 0, 0, 100, 0.5f},
        {100394, 3, 2, 0, None, None, BuiltInEffectA, 0, 0, 100, 0.5f},
        {100394, 4, 1, 0, None, None, BuiltInEffectA, 1, 0, 100, 0.5f},
        {100394, 2, 3, 0, None, BuiltInEffectA, None, 0, 2, 100, 0.3f},
        {100394, 1, 2, 0, None, BuiltInEffectB, None, 0, 0, 0, 0.5f},
        // From 100395 the interval is stored; before 100408 it still sets the reaction.
        {100400, 1, 1, 80, None, None, None, 1, 2, 80, 0.5f},
        {100400, 3, 1, 0, EffectId(0), None, EffectId(0), 1, 0, 100, 0.5f},
        {100408, 3, 1, 0, EffectId(0), None, EffectId(0), 1, 0, 0, 0.5f},
    };
    for (const Case& c : cases) {
        OldItem o;
        o.version = c.version;
        o.s = c.s;
        o.damageOn = c.damageOn;
        o.damageInterval = c.interval;
        o.resultEffect = c.result;
        const Item& read = Read(OldFile(o).bytes());
        const std::string name = std::to_string(c.version) + " S=" + std::to_string(c.s);
        EXPECT_EQ(read.ProjectileEffect.Id, c.projectile) << name;
        // OldFile stores no projectile effect at these versions, so an identifier here was put in
        // by the conversion. It is still unresolved, hence -2.
        EXPECT_EQ(read.ProjectileEffect.Index, c.projectile == None ? -1 : -2) << name;
        EXPECT_EQ(read.ResultEffect.Id, c.resultAfter) << name;
        EXPECT_EQ(read.DamageOn, c.damageOnAfter) << name;
        // Before 100398 the file has no reaction field, and subclass 3 gets 1 in its place. From
        // then on the stored 0 is read.
        EXPECT_EQ(read.ProjectileReaction, c.reaction + (c.s == 3 && c.version < 100398 ? 1 : 0)) << name;
        EXPECT_EQ(read.DamageInterval, c.intervalAfter) << name;
        EXPECT_EQ(read.ProjectileSpeed, c.speed) << name;
    }
}

TEST_F(ItemFileTest, AnOldUseSoundIsFoundByNameAndTheLastMatchWins) {
    SetListIds(ResourceList::Sounds, 0, {SoundId(0), SoundId(1), SoundId(2), SoundId(3)});
    Sounds[0].Name = QStringLiteral("Swing");
    Sounds[1].Name = QStringLiteral("clang");
    Sounds[2].Name = QStringLiteral("Other");
    Sounds[3].Name = QStringLiteral("CLANG");
    // Letter case is ignored: Clang matches both entry 1 and entry 3, and the later one is taken.
    // A missing or empty name finds nothing.
    const std::pair<QString, int32_t> cases[] = {
        {QStringLiteral("Clang"), 3}, {QStringLiteral("swing"), 0}, {QStringLiteral("Missing"), -1}, {QString(), -1}};
    for (const auto& [name, index] : cases) {
        OldItem o;
        // Lies within the versions that store the sound by name, 100378 to 100404.
        o.version = 100400;
        o.useSoundName = name;
        const Item& read = Read(OldFile(o).bytes());
        EXPECT_EQ(read.UseSound.Index, index) << name.toStdString();
        // The name leads straight to an index, so no identifier is kept.
        EXPECT_EQ(read.UseSound.Id, None) << name.toStdString();
    }
}

// The indexes of files before 100309 name records only inside their lists.
TEST_F(ItemFileTest, OldIndexesThatNameNoRecordBecomeNone) {
    SetGameLists();
    // With three effects and two items the last valid indexes are 2 and 1; 3 and 2 are the first
    // ones beyond. The largest int32_t checks that the range test itself does not overflow. At
    // 100305 the ammunition index 1 is dropped although it names an item, while the effect index
    // is kept.
    struct Case {
        int32_t version, effect, ammunition, effectAfter, ammunitionAfter;
    } cases[] = {
        {100307, 2, 1, 2, 1},     {100307, 3, 2, -1, -1},  {100307, -5, -9, -1, -1},
        {100307, -1, -1, -1, -1}, {100305, 0, 1, 0, -1},   {100307, 2147483647, 0, -1, 0},
    };
    for (const Case& c : cases) {
        OldItem o;
        o.version = c.version;
        o.projectileEffectIndex = c.effect;
        o.ammunitionIndex = c.ammunition;
        o.k = 1;  // keeps the ammunition item
        const Item& read = Read(OldFile(o).bytes());
        EXPECT_EQ(read.ProjectileEffect, Ref(c.effectAfter)) << c.version << " " << c.effect;
        EXPECT_EQ(read.AmmunitionItem.Index, -1) << "class 1 has no ammunition";
        o.k = 0;
        o.s = 1;
        // This read overwrites the element that the first result refers to, which is why that one
        // was checked before.
        const Item& shooter = Read(OldFile(o).bytes());
        EXPECT_EQ(shooter.AmmunitionItem, Ref(c.ammunitionAfter)) << c.version << " " << c.ammunition;
    }
}

TEST_F(ItemFileTest, TheOldThirdStatisticValueIsTripled) {
    OldItem o;
    // The last version with the single old statistic value.
    o.version = 100383;
    o.oldStatisticValue = 40;
    o.k = 1;  // equippable: the value stays an equipment value
    // Class 1 with subclass 0 needs area 0 to exist. Without an area the value would move to the
    // target statistics and the lists below would not hold it.
    SetListIds(ResourceList::EquipmentAreas, 0, {AreaId(0)});
    // Two statistics: the four bytes are passed over.
    SetListIds(ResourceList::Statistics, 0, {StatisticId(0), StatisticId(1)});
    EXPECT_EQ(Read(OldFile(o).bytes()).EquipStatistics, (std::vector<int32_t>{0, 0}));
    SetListIds(ResourceList::Statistics, 0, {StatisticId(0), StatisticId(1), StatisticId(2)});
    // 40 times 3 is 120, placed in the third statistic. The other two have nothing in the file and
    // stay 0.
    EXPECT_EQ(Read(OldFile(o).bytes()).EquipStatistics, (std::vector<int32_t>{0, 0, 120}));
    // A value three times too large for a Long fails rather than wraps.
    o.oldStatisticValue = 0x40000000;
    // 0x40000000 tripled is 3221225472, beyond the largest Long of 2147483647. The message gives
    // the statistic by its index, 2.
    const QString error = ErrorOf([&] { Read(OldFile(o).bytes()); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("0.qit: item \"Old\": EquipStatistics[2]: "))) << error.toStdString();
}

TEST_F(ItemFileTest, AUseTimeBelowOneReadsAsOne) {
    // An old and the current version: the lower limit applies to every read and is not a
    // conversion of old files.
    for (int32_t version : {100300, 100711}) {
        OldItem o;
        o.version = version;
        o.useTime = 0;
        EXPECT_EQ(Read(OldFile(o).bytes()).UseTime, 1) << version;
        o.useTime = -40;
        EXPECT_EQ(Read(OldFile(o).bytes()).UseTime, 1) << version;
    }
}

TEST_F(ItemFileTest, OldScriptsOfClassesOtherThanTwoLoseTheirStatements) {
    EventScript compiled;
    compiled.Text = testing::ScriptText("LOCAL n|SET n = 4");
    compiled.NodeClusters = {NodeCluster{{}, true}};
    compiled.NeedsCompile = true;
    PrepareEventScriptForSave(compiled);
    // Without statements here the cases below could not tell keeping from losing them.
    ASSERT_FALSE(compiled.Statements.empty());
    ByteStream block;
    WriteEventScript(block, compiled, false, false);
    // The buffer is handed on whole, so it must end where the script ends; extra bytes would be
    // read as the fields that follow.
    block.Trim();

    // At 100380 only class 2 keeps its compiled statements, while at 100381 class 0 keeps them
    // too. The text survives in every case, so the script can be compiled again.
    struct Case {
        int32_t version, k;
        bool kept;
    } cases[] = {{100380, 0, false}, {100380, 1, false}, {100380, 2, true}, {100381, 0, true}};
    for (const Case& c : cases) {
        OldItem o;
        o.version = c.version;
        o.k = c.k;
        o.usedScript = block.buffer;
        const Item& read = Read(OldFile(o).bytes());
        EXPECT_EQ(read.EventScripts[1].Text, compiled.Text) << c.version << " K=" << c.k;
        EXPECT_EQ(read.EventScripts[1].IsCompiled, c.kept) << c.version << " K=" << c.k;
        EXPECT_EQ(read.EventScripts[1].Statements.size(), c.kept ? compiled.Statements.size() : 0u)
            << c.version << " K=" << c.k;
    }
}

TEST_F(ItemFileTest, TheHoldingFramesSizeOfOldFilesComesFromThePicture) {
    OldItem o;
    // The last version without stored sizes, so they must come from the element or from the
    // picture.
    o.version = 100459;
    o.holdingFrames = RecordingImageOperations::Picture(120, 30);
    Item before;
    // 17 and 18 differ from the picture's 120 and 30, so the result shows where each size came
    // from.
    before.HoldingFramesWidth = 17;
    before.HoldingFramesHeight = 18;

    // The player keeps the sizes the element had.
    CurrentHost = HostProgram::Player;
    const Item& player = Read(OldFile(o).bytes(), before);
    EXPECT_EQ(player.HoldingFramesWidth, 17);
    EXPECT_EQ(player.HoldingFramesHeight, 18);

    // The editor measures the picture and will save the item again.
    CurrentHost = HostProgram::Editor;
    RecordingImageOperations images;
    // The port keeps a pointer to this local object, so it is taken out again before the test
    // ends.
    InstallPort(&EnginePorts::imageOperations, &images);
    const Item& editor = Read(OldFile(o).bytes(), before);
    EXPECT_EQ(editor.HoldingFramesWidth, 120);
    EXPECT_EQ(editor.HoldingFramesHeight, 30);
    EXPECT_TRUE(editor.Changed);
    // The picture is decoded once, measured and released again; a missing release would show here.
    EXPECT_EQ(images.calls, (std::vector<std::string>{"decode 1", "size 1", "release 1"}));

    // From 100460 the sizes are stored.
    images.calls.clear();
    o.version = 100460;
    EXPECT_EQ(Read(OldFile(o).bytes()).HoldingFramesWidth, 64);
    EXPECT_TRUE(images.calls.empty());

    // The test-play engine cannot measure it.
    InstallPort(&EnginePorts::imageOperations, nullptr);
    CurrentHost = HostProgram::TestPlay;
    o.version = 100459;
    // Compared as a whole: unlike the errors of a damaged file, this one has no file name in
    // front.
    EXPECT_EQ(ErrorOf([&] { Read(OldFile(o).bytes()); }), QStringLiteral("Internal command only available in editor."));
}

TEST_F(ItemFileTest, ABadFileFailsNamingTheFileAndLeavesTheElement) {
    SetGameLists();
    const Bytes good = BuildItemFile(DistinctItem());
    Items.resize(1);
    Items[0].Name = QStringLiteral("Before");

    // 200 bytes reach past the item's name, which is why the message can give it, but end before
    // the item does.
    const Bytes cut(good.begin(), good.begin() + 200);
    const QString error = ErrorOf([&] { ReadItem(cut, 0, QStringLiteral("0.qit")); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("0.qit: item \"Sword\": "))) << error.toStdString();
    EXPECT_EQ(Items[0].Name, QStringLiteral("Before"));

    Bytes newer = good;
    const int32_t next = FormatVersion + 1;
    // The version is the first four bytes, so it can be replaced without moving anything else.
    std::memcpy(newer.data(), &next, 4);
    EXPECT_TRUE(ErrorOf([&] { ReadItem(newer, 0, QStringLiteral("0.qit")); })
                    .endsWith(QStringLiteral("Resource is too new for this version of Tessark.")));
    EXPECT_EQ(Items[0].Name, QStringLiteral("Before"));

    // A block count the file cannot hold fails before anything is made.
    OldItem o;
    o.version = 100380;
    ByteBuilder huge;
    // At 100380 the number after the identifier is the byte count of the old block. It claims
    // almost 2 GB and nothing follows it.
    huge.Long(100380).Id(Filled(1)).Long(0x7FFFFFF0);
    EXPECT_FALSE(ErrorOf([&] { ReadItem(huge.bytes(), 0, QStringLiteral("0.qit")); }).isEmpty());
    ByteBuilder negative;
    // A negative count has to be refused as well, before it is used as a length.
    negative.Long(100380).Id(Filled(1)).Long(-4);
    EXPECT_FALSE(ErrorOf([&] { ReadItem(negative.bytes(), 0, QStringLiteral("0.qit")); }).isEmpty());

    EXPECT_FALSE(ErrorOf([&] { ReadItem(good, 1, QStringLiteral("1.qit")); }).isEmpty());
}

TEST_F(ItemFileTest, WritesThroughATemporaryFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SetGameLists();
    // Element 1 exists because SetGameLists gives the item list two entries; for the same reason
    // index 2 below is out of range.
    Items[1] = DistinctItem();
    const QString path = folder.filePath(QStringLiteral("1.qit"));
    WriteItemSetFile(path, 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(Bytes(written.begin(), written.end()), BuildItemFile(Items[1]));
    EXPECT_THROW(WriteItemSetFile(path, 2), Error);
}


// The conversions without a layout change, at their gate's own version.
TEST_F(ItemFileTest, EachConversionGateKeepsTheStoredValueAtItsOwnVersion) {
    SetGameLists();
    struct Gate {
        int32_t version;
        const char* field;
        // Each row reads its own field through a plain function. Returning double lets float and
        // integer fields share one table, and 0.125 is exact in both float and double, so
        // comparing for equality works.
        double (*value)(const Item&);
        double expected;
    };
    const Gate gates[] = {
        // Before 100392 only subclass 3 keeps its vertical speed.
        {100391, "VerticalSpeed", [](const Item& i) { return double(i.VerticalSpeed); }, 0},
        {100392, "VerticalSpeed", [](const Item& i) { return double(i.VerticalSpeed); }, 0.125},
        // Before 100544 every item can be sold (usage bit 64).
        {100543, "Usage", [](const Item& i) { return double(i.Usage & 64); }, 64},
        {100544, "Usage", [](const Item& i) { return double(i.Usage & 64); }, 0},
    };
    for (const Gate& row : gates) {
        SCOPED_TRACE(row.field);
        SCOPED_TRACE(row.version);
        // Usage stays 0 in the file, so bit 64 at 100543 can only come from the reader. The
        // subclass is 0 as well, so at 100391 the stored vertical speed of 0.125 is dropped.
        OldItem o;
        o.version = row.version;
        o.bodies = 2;
        // A fresh Item for each row, so that no value from the row before can pass for a result.
        EXPECT_EQ(row.value(Read(OldFile(o).bytes(), Item{})), row.expected);
    }
}

}  // namespace
}  // namespace tk
