// The tiles that moved out of a built-in tile set of maps before 100340.

#include "engine/base/error.h"
#include "engine/formats/legacy_tiles.h"
#include "engine/formats/map_reader.h"
#include "formats/map_test_support.h"
#include "support/legacy_map_builder.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

constexpr uint8_t Mirrored = 0xC0;

class LegacyTilesTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        Maps.Append();
    }
    // The upper layer of a 100339 map: slot 1 the source set; cells hold
    // tiles 25, 41 (mirrored), 35, 7 and 25 of slot 2 (another set).
    Bytes OldMap(int32_t version) {
        LegacyMapValues values = DistinctLegacyMapValues(version);
        values.UpperX = 4;
        values.UpperY = 0;
        for (LegacyTileLayerValues& layer : values.Layers) {
            layer.RawSlots = {0, 1};
            layer.SlotIds = {MovedTilesSource, IdOf(0x77)};
            layer.SlotGrid = {1, 1, 1, 1, 2};
            layer.TileGrid = {25, uint8_t(41 | Mirrored), 35, 7, 25};
            if (version >= 100563) {
                layer.SlotGrid.resize(10, 0);
                layer.TileGrid.resize(10, 0);
            }
        }
        return BuildLegacyMap(version, values, EmptyLegacyObjectLists(version));
    }
};

TEST_F(LegacyTilesTest, OldMapsMoveTheTilesToTheNewSets) {
    // Upper-object sets: 0 the source, 1 another, 2 the target.
    SetListIds(ResourceList::TileSets, UpperObjects, {MovedTilesSource, IdOf(0x77), MovedTilesTarget});
    ReadMapRecord(OldMap(100339), QStringLiteral("Old"), Maps[0], {});
    const TileLayer& layer = Maps[0].TileLayers[UpperObjects];
    // The target joined the slots once; 41 went to the target before 35 became 41.
    ASSERT_EQ(layer.SlotCount, 3);
    EXPECT_EQ(layer.Slots[2], 2);
    EXPECT_EQ(layer.SlotIds[2], MovedTilesTarget);
    EXPECT_EQ(Bytes(layer.SlotGrid.begin(), layer.SlotGrid.begin() + 5), (Bytes{3, 3, 1, 1, 2}));
    EXPECT_EQ(Bytes(layer.TileGrid.begin(), layer.TileGrid.begin() + 5),
              (Bytes{0, uint8_t(16 | Mirrored), 41, 7, 25}));
    // The other layers are not touched.
    EXPECT_EQ(Maps[0].TileLayers[LowerObjects].SlotGrid[0], 1);
    EXPECT_EQ(Maps[0].TileLayers[LowerObjects].TileGrid[0], 25);

    // From 100340 on nothing moves.
    ReadMapRecord(OldMap(100400), QStringLiteral("New"), Maps[0], {});
    const TileLayer& kept = Maps[0].TileLayers[UpperObjects];
    EXPECT_EQ(kept.SlotCount, 2);
    EXPECT_EQ(Bytes(kept.TileGrid.begin(), kept.TileGrid.begin() + 5), (Bytes{25, uint8_t(41 | Mirrored), 35, 7, 25}));
}

TEST_F(LegacyTilesTest, WithoutBothSetsLoadedNothingMoves) {
    for (const std::vector<UniqueId>& sets :
         {std::vector<UniqueId>{MovedTilesSource, IdOf(0x77)}, std::vector<UniqueId>{IdOf(0x66), IdOf(0x77), MovedTilesTarget}}) {
        SetListIds(ResourceList::TileSets, UpperObjects, sets);
        ReadMapRecord(OldMap(100339), QStringLiteral("Old"), Maps[0], {});
        const TileLayer& layer = Maps[0].TileLayers[UpperObjects];
        EXPECT_EQ(layer.SlotCount, 2);
        EXPECT_EQ(Bytes(layer.TileGrid.begin(), layer.TileGrid.begin() + 5),
                  (Bytes{25, uint8_t(41 | Mirrored), 35, 7, 25}));
    }
}

TEST_F(LegacyTilesTest, ALayerWithoutRoomForTheTargetIsAnError) {
    SetListIds(ResourceList::TileSets, UpperObjects, {MovedTilesSource, MovedTilesTarget});
    GameMap map;
    TileLayer& layer = map.TileLayers[UpperObjects];
    layer.SlotCount = 255;
    layer.Slots.assign(255, -1);
    layer.SlotIds.assign(255, UniqueIdNone);
    layer.Slots[0] = 0;
    layer.SlotGrid = {1, 1};
    layer.TileGrid = {7, 25};
    ReplaceLegacyTiles(map, UpperObjects, 26, 1, MovedTilesSource, MovedTilesTarget);  // no cell shows 26: fine
    EXPECT_EQ(layer.SlotCount, 255);
    EXPECT_THROW(ReplaceLegacyTiles(map, UpperObjects, 25, 0, MovedTilesSource, MovedTilesTarget), Error);
    // With the target already in the layer there is room.
    layer.Slots[254] = 1;
    ReplaceLegacyTiles(map, UpperObjects, 25, 0, MovedTilesSource, MovedTilesTarget);
    EXPECT_EQ(layer.SlotGrid, (Bytes{1, 255}));
    EXPECT_EQ(layer.TileGrid, (Bytes{7, 0}));
}

}  // namespace
}  // namespace tk::testing
