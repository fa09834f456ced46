// The bucket grid: its size from the map's, the counted index lists, and
// where lights and doors are entered.

#include "engine/base/error.h"
#include "engine/formats/map_buckets.h"
#include "engine/model/game_map.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tk {
namespace {

// Checks how a map is divided into buckets and how the index lists in them are kept. A map gets
// its upper bounds and its grid here; the tests then enter actors, lights or doors by index and
// look at the lists of single buckets. The grid must be made before anything is entered. Bounds
// are highest indices, not sizes, so 15 means 16 cells.
GameMap MapOfCells(int32_t x, int32_t y, int32_t z) {
    GameMap map;
    map.UpperX = x, map.UpperY = y, map.UpperZ = z;
    PrepareMapBuckets(map);
    return map;
}

// Count is the highest index in use, -1 for an empty list, so Count + 1 entries are valid. Entries
// beyond them are left out of the comparison.
std::vector<int32_t> InUse(const BucketIndexList& list) {
    return std::vector<int32_t>(list.Entries.begin(), list.Entries.begin() + (list.Count + 1));
}

TEST(MapBucketsTest, GridFollowsTheMapSize) {
    struct Case {
        int32_t upperX, upperY, upperZ, bucketsX, bucketsY, bucketsZ;
    };
    // A bucket spans four cells in each direction: upper bound 63 gives 63 / 4 = 15, so 16
    // buckets, and one more cell gives 17. Likewise 7 gives 2 and 8 gives 3 in z.
    const Case cases[] = {{63, 3, 7, 16, 1, 2}, {64, 4, 8, 17, 2, 3}, {0, 0, 0, 1, 1, 1}};
    for (const Case& c : cases) {
        const GameMap map = MapOfCells(c.upperX, c.upperY, c.upperZ);
        EXPECT_TRUE(map.BucketGridMade);
        EXPECT_EQ(map.BucketGrid.UpperX + 1, c.bucketsX) << c.upperX;
        EXPECT_EQ(map.BucketGrid.UpperY + 1, c.bucketsY) << c.upperY;
        EXPECT_EQ(map.BucketGrid.UpperZ + 1, c.bucketsZ) << c.upperZ;
        EXPECT_EQ(map.BucketGrid.Buckets.size(), size_t(c.bucketsX * c.bucketsY * c.bucketsZ));
    }
    // A grid already made is kept, entries and all, until the map is read again.
    GameMap map = MapOfCells(7, 7, 0);
    UpdateIndexList(BucketAt(map, 1, 1, 0)->Actors, 5, false);
    // The size changes while BucketGridMade is still set, so the next call must keep the old 2 x 2
    // grid. Once the flag is cleared, 100 / 4 = 25 becomes the upper bound and the old entry is
    // gone.
    map.UpperX = 100;
    PrepareMapBuckets(map);
    EXPECT_EQ(map.BucketGrid.UpperX, 1);
    EXPECT_EQ(InUse(BucketAt(map, 1, 1, 0)->Actors), std::vector<int32_t>{5});
    map.BucketGridMade = false;
    PrepareMapBuckets(map);
    EXPECT_EQ(map.BucketGrid.UpperX, 25);
    EXPECT_EQ(BucketAt(map, 1, 1, 0)->Actors.Count, -1);
    // Outside the grid, here one past bucket 25 and below zero, the answer is a null pointer that
    // callers have to check.
    EXPECT_EQ(BucketAt(map, 26, 0, 0), nullptr);
    EXPECT_EQ(BucketAt(map, -1, 0, 0), nullptr);
}

TEST(MapBucketsTest, IndexListsAppendAndRemoveTheLastOccurrence) {
    BucketIndexList list;
    for (int32_t value : {4, 7, 4, 9}) UpdateIndexList(list, value, false);
    EXPECT_EQ(InUse(list), (std::vector<int32_t>{4, 7, 4, 9}));
    // The value 4 stands at positions 0 and 2; the later one goes and the others keep their order.
    UpdateIndexList(list, 4, true);
    EXPECT_EQ(InUse(list), (std::vector<int32_t>{4, 7, 9}));
    UpdateIndexList(list, 8, true);  // absent
    EXPECT_EQ(InUse(list), (std::vector<int32_t>{4, 7, 9}));
    UpdateIndexList(list, 4, true);
    UpdateIndexList(list, 9, true);
    UpdateIndexList(list, 7, true);
    EXPECT_EQ(list.Count, -1);
    UpdateIndexList(list, 7, true);  // empty
    EXPECT_EQ(list.Count, -1);
}

TEST(MapBucketsTest, LightsEnterEveryBucketTheirReachTouches) {
    GameMap map = MapOfCells(15, 15, 3);  // 4 x 4 x 1 buckets
    map.Lights.resize(2);
    map.Lights[0].X = 60, map.Lights[0].Y = 200, map.Lights[0].Z = 0, map.Lights[0].Radius = 100;
    map.Lights[1].X = 10, map.Lights[1].Y = 10, map.Lights[1].Z = 10, map.Lights[1].Radius = 300;
    BucketLight(map, 0, false);
    BucketLight(map, 1, false);
    auto lightsAt = [&](int x, int y) { return InUse(BucketAt(map, x, y, 0)->Lights); };
    // Light 0: x -40..160 gives buckets 0..1, y 100..300 gives 0..2.
    EXPECT_EQ(lightsAt(0, 0), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(lightsAt(1, 2), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(lightsAt(2, 1), (std::vector<int32_t>{1}));  // light 1: -2..2, the negative ones skipped
    EXPECT_EQ(lightsAt(3, 0), (std::vector<int32_t>{}));
    EXPECT_EQ(lightsAt(0, 3), (std::vector<int32_t>{}));
    BucketLight(map, 0, true);
    EXPECT_EQ(lightsAt(1, 2), (std::vector<int32_t>{1}));
    // A huge reach visits the grid and no further; a light far outside touches nothing.
    map.Lights[1].Radius = 2000000000;
    // Bucket 3, 3 lay beyond the earlier reach of 300, so its entry can only come from this call.
    BucketLight(map, 1, false);
    EXPECT_EQ(lightsAt(3, 3), (std::vector<int32_t>{1}));
    // The position is far beyond the int32_t range, so the reach has to be limited to the grid
    // before it becomes bucket numbers.
    map.Lights[0].X = 1e30f;
    BucketLight(map, 0, false);
    EXPECT_EQ(lightsAt(3, 3), (std::vector<int32_t>{1}));
}

TEST(MapBucketsTest, DoorsEnterTheBucketOneCellBelowAndOutsideIsAnError) {
    GameMap map = MapOfCells(15, 15, 3);
    map.Doors.resize(4);
    map.Doors[0].X = 100, map.Doors[0].Y = 100;
    map.Doors[1].X = 100, map.Doors[1].Y = 90;
    map.Doors[2].X = 100, map.Doors[2].Y = 500;  // one cell below lies past the grid
    map.Doors[3].X = std::numeric_limits<float>::quiet_NaN();
    // A bucket is 128 units wide and a cell 32. Door 0 looks at y 100 + 32 = 132, bucket 1; door 1
    // at 90 + 32 = 122, still bucket 0; door 2 at 532, bucket 4 of 0..3.
    BucketDoor(map, 0, false);
    BucketDoor(map, 1, false);
    EXPECT_EQ(InUse(BucketAt(map, 0, 1, 0)->Doors), std::vector<int32_t>{0});
    EXPECT_EQ(InUse(BucketAt(map, 0, 0, 0)->Doors), std::vector<int32_t>{1});
    EXPECT_THROW(BucketDoor(map, 2, false), Error);
    // A NaN position has no bucket, and converting it to an integer is undefined in C++, so it
    // must be refused.
    EXPECT_THROW(BucketDoor(map, 3, false), Error);
    // There are four doors, so index 4 is past the last one.
    EXPECT_THROW(BucketDoor(map, 4, false), Error);
    BucketDoor(map, 0, true);
    EXPECT_EQ(BucketAt(map, 0, 1, 0)->Doors.Count, -1);
}

}  // namespace
}  // namespace tk
