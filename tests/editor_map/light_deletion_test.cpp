// Deleting a light as the map panel does (references shifted, the later
// lights moved down, the upper bound lowered) must leave the buckets, the
// cell entries and the light grid a whole-map refresh of the remaining lights
// builds.

#include "editor/map/map_object_engine.h"
#include "editor/map/object_references.h"
#include "editor_map/fixture_map.h"
#include "world/collision_fixture.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tk {
namespace {

namespace place = object_place;
namespace area = object_area;

constexpr int32_t LightCount = 60;

// On a fresh map of 24 x 24 x 4 cells: walls on a tenth of its cells and lights
// close enough that many cells are reached by more than four.
void BuildRandomLitMap(uint32_t seed, GameMap fresh) {
    std::mt19937 random(seed);
    Maps.Resize(1);
    GameMap& map = Maps[0] = std::move(fresh);
    for (size_t i = 0; i < size_t(24 * 24); ++i)
        if (random() % 10 == 0) map.TileLayers[FloorsAndWalls].SlotGrid[i] = 1 + testing::WallSet;
    for (int32_t i = 0; i < LightCount; ++i) {
        Light& l = map.Lights.emplace_back();
        l.Name = QStringLiteral("Light %1").arg(i);
        l.X = float(random() % 768), l.Y = float(random() % 768), l.Z = float(random() % 128);
        l.Radius = 48 + int32_t(random() % 112);
        l.On = 1, l.StartAngle = 0, l.EndAngle = 6.3f, l.Sharpness = 0.3f;
        l.Red = uint8_t(random()), l.Green = uint8_t(random()), l.Blue = uint8_t(random());
    }
    RefreshMapObject(0, 0);
}

void DeleteLight(int32_t index) {
    const int32_t kind = object_kind::Light;
    ShiftObjectReferences(index, -1, kind);
    const int32_t upper = ObjectUpperBound(kind);
    for (int32_t j = index; j < upper; ++j) TransferMapObject(0, j, area::Whole, Variant(), 0, j + 1, area::None, kind);
    TransferMapObject(0, -1, area::None, Variant(upper - 1), place::Value, -1, area::None, kind);
}

std::vector<std::vector<int32_t>> BucketLights(const GameMap& map) {
    std::vector<std::vector<int32_t>> lists;
    for (const MapBucket& bucket : map.BucketGrid.Buckets)
        lists.emplace_back(bucket.Lights.Entries.begin(), bucket.Lights.Entries.begin() + (bucket.Lights.Count + 1));
    return lists;
}

bool Listed(const GameMap& map, int32_t light) {
    return std::any_of(map.CellLights.begin(), map.CellLights.end(), [light](const std::array<int32_t, 4>& entry) {
        return std::find(entry.begin(), entry.end(), light) != entry.end();
    });
}

class LightDeletion : public testing::CollisionTest {
protected:
    void SetUp() override {
        ResetMapEditorGlobals();
        CollisionTest::SetUp();
    }
    void TearDown() override {
        CollisionTest::TearDown();
        ResetMapEditorGlobals();
    }
};

TEST_F(LightDeletion, LeavesWhatAWholeMapRefreshBuilds) {
    for (const uint32_t seed : {1u, 2u, 3u})
        for (const size_t pick : {0, 1, 2}) {
            BuildRandomLitMap(seed, MakeMap(23, 23, 3));
            // The first, a middle and the last of the lights some cell lists.
            std::vector<int32_t> listed;
            for (int32_t l = 0; l < LightCount; ++l)
                if (Listed(Maps[0], l)) listed.push_back(l);
            ASSERT_GE(listed.size(), 3u);
            const int32_t deleted = listed[pick == 0 ? 0 : pick == 1 ? listed.size() / 2 : listed.size() - 1];
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", light " << deleted);
            const bool full = std::any_of(Maps[0].CellLights.begin(), Maps[0].CellLights.end(),
                                          [](const std::array<int32_t, 4>& entry) { return entry[3] >= 0; });
            ASSERT_TRUE(full) << "no cell is reached by four lights";
            const std::vector<int32_t> litBefore = Maps[0].LightGrid;

            DeleteLight(deleted);
            const GameMap fast = Maps[0];
            RefreshMapObject(0, 0);
            const GameMap& fresh = Maps[0];
            ASSERT_EQ(fast.Lights.size(), size_t(LightCount - 1));
            EXPECT_EQ(BucketLights(fast), BucketLights(fresh));
            EXPECT_EQ(fast.CellLights, fresh.CellLights);
            EXPECT_EQ(fast.LightGrid, fresh.LightGrid);
            EXPECT_NE(fresh.LightGrid, litBefore);
        }
}

}  // namespace
}  // namespace tk
