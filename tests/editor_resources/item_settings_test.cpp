// The items panel's widget-free rules: the frames an item's values enable,
// the bits behind the check boxes, the clothing rows and the references a
// list choice stores.

#include "editor/resources/module/item_settings.h"

#include "editor_resources/item_fixture.h"
#include "engine/render/held_items_drawing.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

class ItemSettings : public ::testing::Test {
protected:
    void SetUp() override {
        item_fixture::ResetProject();
        item_fixture::FillProject();
    }
    void TearDown() override { item_fixture::ResetProject(); }
};

TEST_F(ItemSettings, EachFrameFollowsTheValueThatGatesIt) {
    struct Case {
        const char* what;
        void (*edit)(Item&);
        bool ItemSectionStates::*state;
    };
    const Case cases[] = {
        {"area", [](Item& i) { i.EquipmentArea.Index = 0; }, &ItemSectionStates::EquipStatistics},
        {"deleted area", [](Item& i) { i.EquipmentArea.Index = -2; }, &ItemSectionStates::EquipStatistics},
        {"base value", [](Item& i) { i.TargetStatsMode = 2; }, &ItemSectionStates::TargetStatistics},
        {"bit 2", [](Item& i) { i.TargetStatsMode = 4; }, &ItemSectionStates::TargetStatistics},
        {"ammunition", [](Item& i) { i.AmmunitionPerUse = 1; }, &ItemSectionStates::Ammunition},
        {"slash", [](Item& i) { i.SlashDistance = 1; }, &ItemSectionStates::SlashArea},
        {"impact", [](Item& i) { i.ProjectileCount = 3; }, &ItemSectionStates::Impact},
        {"projectiles", [](Item& i) { i.ProjectileCount = 3; }, &ItemSectionStates::Projectiles},
        {"inventory", [](Item& i) { i.Type = 0; }, &ItemSectionStates::Inventory},
        {"living", [](Item& i) { i.Usage = 8; }, &ItemSectionStates::AffectsParty},
        {"dead", [](Item& i) { i.Usage = 16; }, &ItemSectionStates::AffectsParty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item off;
        off.EquipmentArea.Index = -1;
        off.TargetStatsMode = 1;
        off.Type = 1;
        off.Usage = 1 | 2 | 4 | 32 | 64;
        const ItemSectionStates none = ItemSections(off);
        EXPECT_FALSE(none.*c.state);
        Item on = off;
        c.edit(on);
        EXPECT_TRUE(ItemSections(on).*c.state);
    }
    // The new item: only the inventory, the clip area and the party box.
    const ItemSectionStates fresh = ItemSections(NewItem());
    EXPECT_TRUE(fresh.Inventory);
    EXPECT_TRUE(fresh.Ammunition);
    EXPECT_TRUE(fresh.AffectsParty);
    EXPECT_FALSE(fresh.EquipStatistics || fresh.TargetStatistics || fresh.SlashArea || fresh.Impact);
}

TEST_F(ItemSettings, UsageAndTargetModeAreTheSumsOfTheirCheckedBits) {
    EXPECT_EQ(UsageFromChecks({false, true, true, true, false, false, true}), 78);
    EXPECT_EQ(UsageFromChecks({true, false, false, false, false, true, false}), 33);
    // A checked party box keeps its bit while disabled.
    Item item;
    item.Usage = UsageFromChecks({false, false, false, false, false, true, false});
    EXPECT_FALSE(ItemSections(item).AffectsParty);
    EXPECT_TRUE(UsageBit(item.Usage, 5));
    EXPECT_EQ(TargetModeFromChecks(true, false), 1);
    EXPECT_EQ(TargetModeFromChecks(false, true), 2);
    EXPECT_EQ(TargetModeFromChecks(false, false), 0);
    EXPECT_EQ(AccuracyFromSlider(75), 0.75f);
    EXPECT_EQ(SliderFromAccuracy(0.756f), 76);
    EXPECT_EQ(SliderFromAccuracy(NewItem().Accuracy), 100);
}

TEST_F(ItemSettings, TheShirtAlsoDressesTheSleevesOfThatBodyOnly) {
    Item item = NewItem();
    ASSERT_EQ(item.ClothingSprites.size(), 2u);
    SetClothingSprite(item, 1, ClothingPartOfElement(2), 0);
    EXPECT_EQ(ClothingSprite(item, 1, PartShirt), 0);
    EXPECT_EQ(ClothingSprite(item, 1, PartSleeves), 0);
    EXPECT_EQ(ClothingSprite(item, 0, PartShirt), -1);
    EXPECT_EQ(ClothingSprite(item, 0, PartSleeves), -1);
    SetClothingSprite(item, 1, PartHat, -2);
    EXPECT_EQ(ClothingSprite(item, 1, PartHat), -2);
    EXPECT_EQ(ClothingSprite(item, 1, PartSleeves), 0);
    // A body the item does not know changes nothing.
    SetClothingSprite(item, 2, PartHat, 0);
    EXPECT_EQ(ClothingSprite(item, 2, PartHat), -1);

    // Red in the editor's colour, stored opaque; the sleeves follow the shirt.
    SetClothingColor(item, PartShirt, 0x0000FF);
    EXPECT_EQ(uint32_t(item.ClothingColors[PartShirt]), 0xFFFF0000u);
    EXPECT_EQ(item.ClothingColors[PartSleeves], item.ClothingColors[PartShirt]);
    SetClothingColor(item, PartHat, 0x7F00FF00);
    EXPECT_EQ(uint32_t(item.ClothingColors[PartHat]), 0xFF00FF00u);
    EXPECT_EQ(item.ClothingColors[PartBody], -1);
}

TEST_F(ItemSettings, TheClothingRowsMapEveryElementToItsPart) {
    const int32_t parts[] = {-1, -1, PartShirt, PartPants, PartShoes, PartAccessory, PartMask, PartHat, PartBelt, -1};
    for (int32_t element = 0; element < 10; ++element)
        EXPECT_EQ(ClothingPartOfElement(element), parts[element]) << element;
}

TEST_F(ItemSettings, AChoiceOfARecordCopiesItsIdentifierAndNoneKeepsTheStoredOne) {
    Reference reference;
    StoreSoundChoice(reference, 1);
    EXPECT_EQ(reference.Index, 1);
    EXPECT_EQ(reference.Id, Sounds[1].Id);
    for (int32_t kept : {-1, -2}) {
        StoreEffectChoice(reference, kept);
        EXPECT_EQ(reference.Index, kept);
        EXPECT_EQ(reference.Id, Sounds[1].Id);
    }
    StoreEffectChoice(reference, 0);
    EXPECT_EQ(reference.Id, Effects[0].Id);
}

TEST_F(ItemSettings, ANewItemIsTheDefaultWithItsOwnIdentifierSizedToTheProject) {
    const Item first = NewItem();
    const Item second = NewItem();
    EXPECT_NE(first.Id, second.Id);
    EXPECT_NE(first.Id, DefaultItem.Id);
    EXPECT_EQ(first.Name, QStringLiteral("Item"));
    EXPECT_EQ(first.Usage, 78);
    EXPECT_EQ(first.UseStatistics.size(), 3u);
    EXPECT_EQ(first.EquipStatistics.size(), 3u);
    EXPECT_EQ(first.TargetStatistics.size(), 3u);
    EXPECT_EQ(first.AmmunitionItem.Index, -1);
}

}  // namespace
}  // namespace tk
