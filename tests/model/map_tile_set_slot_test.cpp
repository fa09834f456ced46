// The slot of a tile set in one of a map's tile layers: looked up, added
// once, and the 256th tile set of one type refused with one message per run.

#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

class MapTileSetSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        hooks.Install();
        TileSets[LowerObjects].resize(300);
        for (size_t i = 0; i < TileSets[LowerObjects].size(); ++i) TileSets[LowerObjects][i].Id.bytes[0] = uint8_t(i + 1);
    }
    void TearDown() override {
        InstallPorts({});
        for (auto& sets : TileSets) sets.clear();
    }
    RecordingHost hooks;
};

TEST_F(MapTileSetSlotTest, LooksUpAndAddsOnlyWhenAsked) {
    GameMap map;
    TileLayer& layer = map.TileLayers[LowerObjects];
    layer.SlotCount = 2;
    layer.Slots = {7, 9};
    layer.SlotIds = {TileSets[LowerObjects][7].Id, TileSets[LowerObjects][9].Id};

    EXPECT_EQ(GetMapTileSetSlot(map, LowerObjects, 9, false), 2);
    EXPECT_EQ(GetMapTileSetSlot(map, LowerObjects, 9, true), 2);
    // Without the add flag the layer never changes.
    EXPECT_EQ(GetMapTileSetSlot(map, LowerObjects, 11, false), 0);
    EXPECT_EQ(layer.SlotCount, 2);
    EXPECT_EQ(layer.Slots.size(), 2u);
    // Another type's layer holds none of them.
    EXPECT_EQ(GetMapTileSetSlot(map, UpperObjects, 9, false), 0);
    // No tile set has no slot, and is never added.
    EXPECT_EQ(GetMapTileSetSlot(map, LowerObjects, -1, true), 0);
    EXPECT_EQ(GetMapTileSetSlot(map, LowerObjects, -2, true), 0);

    // Added as the next slot with its identifier, and the same slot the second time.
    EXPECT_EQ(GetMapTileSetSlot(map, LowerObjects, 11, true), 3);
    EXPECT_EQ(GetMapTileSetSlot(map, LowerObjects, 11, true), 3);
    EXPECT_EQ(layer.SlotCount, 3);
    EXPECT_EQ(layer.Slots, (std::vector<int32_t>{7, 9, 11}));
    EXPECT_EQ(layer.SlotIds.back(), TileSets[LowerObjects][11].Id);
    EXPECT_TRUE(hooks.messages.empty());
}

TEST_F(MapTileSetSlotTest, TheTwoHundredFiftySixthTileSetIsRefusedAndToldOnce) {
    GameMap map;
    for (int32_t set = 0; set < 255; ++set) ASSERT_EQ(GetMapTileSetSlot(map, LowerObjects, set, true), set + 1);
    EXPECT_EQ(map.TileLayers[LowerObjects].SlotCount, 255);

    EXPECT_EQ(GetMapTileSetSlot(map, LowerObjects, 260, true), 0);
    EXPECT_EQ(GetMapTileSetSlot(map, LowerObjects, 261, true), 0);
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0].text,
              "You have reached the limit on the number of tile-sets of a specific type for this map.");
    EXPECT_EQ(hooks.messages[0].caption, "Tile-Set Error");
    EXPECT_EQ(hooks.messages[0].icon, MessageIcon::Error);
    // A tile set the full layer holds still has its slot.
    EXPECT_EQ(GetMapTileSetSlot(map, LowerObjects, 254, true), 255);
    EXPECT_EQ(map.TileLayers[LowerObjects].SlotCount, 255);
    EXPECT_EQ(map.TileLayers[LowerObjects].Slots.size(), 255u);
}

}  // namespace
}  // namespace tk
