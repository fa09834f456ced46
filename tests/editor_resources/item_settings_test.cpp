// The items panel's widget-free rules: the frames an item's values enable,
// the bits behind the check boxes and the references a list choice stores.

#include "editor/resources/module/item_settings.h"

#include "editor_resources/item_fixture.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// The rules read the project's lists, such as Sounds, Effects and the statistics, so these are
// filled for a test and emptied again after it.
class ItemSettings : public ::testing::Test {
protected:
    void SetUp() override {
        item_fixture::ResetProject();
        item_fixture::FillProject();
    }
    void TearDown() override { item_fixture::ResetProject(); }
};

TEST_F(ItemSettings, EachFrameFollowsTheValueThatGatesIt) {
    // A case changes one value through edit and names, by a pointer to member, the state that must
    // follow. Since the pointer can be applied to any ItemSectionStates, one loop serves all the
    // frames.
    struct Case {
        const char* what;
        void (*edit)(Item&);
        bool ItemSectionStates::*state;
    };
    const Case cases[] = {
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
        // The starting item has the tested frames off. Its usage is 1 + 2 + 4 + 32 + 64 = 103,
        // which leaves out 8 and 16, the bits that enable the party box.
        off.EquipmentArea.Index = -1;
        off.TargetStatsMode = 1;
        off.Type = 1;
        off.Usage = 1 | 2 | 4 | 32 | 64;
        const ItemSectionStates none = ItemSections(off);
        // Checked before the edit, or a state that is on for every item would pass.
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
    EXPECT_FALSE(fresh.SlashArea || fresh.Impact || fresh.Projectiles);
}

TEST_F(ItemSettings, UsageIsTheSumOfItsCheckedBits) {
    // The check at position n stands for 2 to the power n: positions 1, 2, 3 and 6 give 2 + 4 + 8
    // + 64 = 78, and positions 0 and 5 give 1 + 32 = 33.
    EXPECT_EQ(UsageFromChecks({false, true, true, true, false, false, true}), 78);
    EXPECT_EQ(UsageFromChecks({true, false, false, false, false, true, false}), 33);
    // A checked party box keeps its bit while disabled.
    Item item;
    // Usage is 32 here. Without 8 or 16 the party box is disabled, yet bit 5 can still be read.
    item.Usage = UsageFromChecks({false, false, false, false, false, true, false});
    EXPECT_FALSE(ItemSections(item).AffectsParty);
    EXPECT_TRUE(UsageBit(item.Usage, 5));
    EXPECT_EQ(AccuracyFromSlider(75), 0.75f);
    // 75.6 is rounded to the nearest step and not cut down to 75.
    EXPECT_EQ(SliderFromAccuracy(0.756f), 76);
    EXPECT_EQ(SliderFromAccuracy(NewItem().Accuracy), 100);
}

TEST_F(ItemSettings, AChoiceOfARecordCopiesItsIdentifierAndNoneKeepsTheStoredOne) {
    Reference reference;
    StoreSoundChoice(reference, 1);
    EXPECT_EQ(reference.Index, 1);
    EXPECT_EQ(reference.Id, Sounds[1].Id);
    // Neither negative choice touches the identifier, so the sound's is still there although the
    // effect function was called.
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
    // One value for each statistic of the filled project, in all three lists.
    EXPECT_EQ(first.UseStatistics.size(), 3u);
    EXPECT_EQ(first.EquipStatistics.size(), 3u);
    EXPECT_EQ(first.TargetStatistics.size(), 3u);
    EXPECT_EQ(first.AmmunitionItem.Index, -1);
}

}  // namespace
}  // namespace tk
