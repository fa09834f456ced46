// Adding and removing equipment areas: every actor list in memory keeps one
// entry per area in step, and the items follow their areas by identifier.

#include "editor/resources/module/equipment_areas.h"

#include "editor/project/default_records.h"
#include "equipment_fixture.h"
#include "engine/model/globals.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using test::AreaId;
using test::Equipped;
using test::ItemsOf;

// The base 600 keeps this actor apart from the project's actors, whose bases run from 100 to 500.
// An item index thus tells both actor and area: 603 is this actor's entry for area 3.
class EquipmentAreasList : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        test::EquipmentProject(5);
        outside_.Equipment = Equipped(5, 600);
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
    }

    // An actor held outside the game's lists.
    Actor outside_;
};

TEST_F(EquipmentAreasList, RemovingAreaTwoOfFiveShiftsEveryListAndRelinksTheItems) {
    const std::vector<Actor*> outside{&outside_};
    ASSERT_TRUE(RemoveEquipmentArea(2, outside));
    ASSERT_EQ(EquipmentAreas.size(), 4u);
    // Areas 0, 1, 3 and 4 remain in that order and keep their identifiers, so an identifier no
    // longer matches its index from 2 on.
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(EquipmentAreas[k].Id, AreaId(k < 2 ? k : k + 1)) << k;
    // Each area's icon stays with it.
    EXPECT_EQ(EquipmentAreas[2].Icon.tgPicture, std::vector<uint8_t>{13});
    EXPECT_EQ(EquipmentAreas[3].Icon.tgPicture, std::vector<uint8_t>{14});
    auto actors = test::ProjectActors();
    actors.emplace_back(&outside_, 600);
    for (const auto& [actor, base] : actors)
        EXPECT_EQ(ItemsOf(*actor), (std::vector<int32_t>{base, base + 1, base + 3, base + 4})) << base;
    EXPECT_EQ(Items[1].EquipmentArea, (Reference{1, AreaId(1)}));
    // The item of the removed area gets index -2 but keeps the old identifier. This differs from
    // item 5, which never had an area and stays at -1. Items 3 and 4 keep their identifiers and
    // move down by one.
    EXPECT_EQ(Items[2].EquipmentArea, (Reference{-2, AreaId(2)}));
    EXPECT_EQ(Items[3].EquipmentArea, (Reference{2, AreaId(3)}));
    EXPECT_EQ(Items[4].EquipmentArea, (Reference{3, AreaId(4)}));
    EXPECT_EQ(Items[5].EquipmentArea.Index, -1);
}

TEST_F(EquipmentAreasList, AnItemReferenceHeldByIndexAloneFollowsItsArea) {
    // Without an identifier, index 4 means something only in the old order of five areas. It must
    // be resolved against that order, and the item ends up with both the identifier and the new
    // index 3.
    Items[4].EquipmentArea = {4, UniqueIdNone};
    ASSERT_TRUE(RemoveEquipmentArea(1));
    EXPECT_EQ(Items[4].EquipmentArea, (Reference{3, AreaId(4)}));
}

TEST_F(EquipmentAreasList, RemovingTheLastAreaAndShortListsKeepOneEntryPerArea) {
    Maps[0].Actors[0].Equipment = Equipped(2, 300);
    ASSERT_TRUE(RemoveEquipmentArea(4));
    EXPECT_EQ(ItemsOf(Maps[-1].Actors[0]), (std::vector<int32_t>{100, 101, 102, 103}));
    // The list had only two entries for five areas. It is brought to the new length of four with
    // -1 for no item, instead of only losing an entry.
    EXPECT_EQ(ItemsOf(Maps[0].Actors[0]), (std::vector<int32_t>{300, 301, -1, -1}));
    EXPECT_EQ(Items[4].EquipmentArea.Index, -2);
}

TEST_F(EquipmentAreasList, NoAreaAtTheIndexChangesNothing) {
    // These are the indices just outside the valid range 0 to 4.
    for (int32_t index : {-1, 5}) {
        EXPECT_FALSE(RemoveEquipmentArea(index));
        EXPECT_EQ(EquipmentAreas.size(), 5u);
        EXPECT_EQ(Maps[0].Actors[0].Equipment.size(), 5u);
    }
}

TEST_F(EquipmentAreasList, AddingAppendsAnEmptyEntryEverywhere) {
    const std::vector<Actor*> outside{&outside_};
    EXPECT_EQ(AddEquipmentArea(outside), 5);
    ASSERT_EQ(EquipmentAreas.size(), 6u);
    const EquipmentArea& added = EquipmentAreas[5];
    EXPECT_NE(added.Id, UniqueIdNone);
    EXPECT_NE(added.Id, AreaId(4));
    EXPECT_TRUE(added.IdEditable);
    EXPECT_EQ(added.HoldingPoint, -1);
    EXPECT_TRUE(added.Name.isEmpty());
    auto actors = test::ProjectActors();
    actors.emplace_back(&outside_, 600);
    // The fixture gives the actor defaults no equipment, so they too must be brought up to six
    // entries. The -1 only labels the failure message.
    actors.emplace_back(&ActorDefaults, -1);
    for (const auto& [actor, base] : actors) {
        ASSERT_EQ(actor->Equipment.size(), 6u) << base;
        EXPECT_EQ(actor->Equipment[5].ItemIndex, -1) << base;
    }
    EXPECT_EQ(Maps[-1].Actors[1].Equipment[4].ItemIndex, 204);
}

}  // namespace
}  // namespace tk
