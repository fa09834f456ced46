/*
 * Sorts a map's lights and doors into a coarse three-dimensional grid held by the map itself.
 * PrepareMapBuckets has to size the grid before BucketLight or BucketDoor can enter anything; both
 * turn a position into bucket numbers, find the bucket through BucketAt and change its list
 * through UpdateIndexList. Removal works out the buckets again from the object's present position,
 * so take an object out before moving it or changing a light's radius.
 */
#include "engine/formats/map_buckets.h"

#include "engine/base/error.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

// Whole-number division that drops the fraction, as the grid's bounds and
// positions are taken.
int64_t BucketIndex(int64_t units) { return units / BucketUnits; }

int32_t GridUpper(int32_t upperCell) {
    // The bucket in which the last cell starts: an upper cell of 9 gives 288 / 128 = 2, so buckets
    // 0 to 2. A negative bound gives -1, which leaves the axis without buckets; the 64-bit product
    // cannot overflow.
    return upperCell < 0 ? -1 : int32_t(BucketIndex(int64_t(upperCell) * 32));
}

// Halves to the even number; values past any grid are held at a far bound
// (not a number counts as far below).
int64_t RoundEven(double value) {
    constexpr double far = 1e15;
    // Tested first because clamp passes NaN through, and converting that to an integer is
    // undefined. Far below puts both ends of a light's reach under 0, so no bucket is visited.
    if (std::isnan(value)) return -int64_t(far);
    return int64_t(std::nearbyint(std::clamp(value, -far, far)));
}

}  // namespace

void PrepareMapBuckets(GameMap& map) {
    if (map.BucketGridMade) return;
    MapBucketGrid& grid = map.BucketGrid;
    grid.UpperX = GridUpper(map.UpperX);
    grid.UpperY = GridUpper(map.UpperY);
    grid.UpperZ = GridUpper(map.UpperZ);
    grid.Buckets.clear();
    if (grid.UpperX >= 0 && grid.UpperY >= 0 && grid.UpperZ >= 0) {
        // At most one bucket per cell of a map the header has read.
        grid.Buckets.resize(size_t(grid.UpperX + 1) * size_t(grid.UpperY + 1) * size_t(grid.UpperZ + 1));
    }
    map.BucketGridMade = true;
}

void PrepareMapBuckets(int32_t mapIndex) { PrepareMapBuckets(Maps[mapIndex]); }

void UpdateIndexList(BucketIndexList& list, int32_t value, bool remove) {
    if (!remove) {
        // Count is the index of the last entry, -1 for an empty list, so it is raised before the
        // write. Removal lowers Count but leaves Entries as long as it was.
        ++list.Count;
        if (list.Entries.size() <= size_t(list.Count)) list.Entries.resize(size_t(list.Count) + 1);
        list.Entries[size_t(list.Count)] = value;
        return;
    }
    for (int32_t i = list.Count; i >= 0; --i) {
        if (list.Entries[size_t(i)] != value) continue;
        for (int32_t j = i; j < list.Count; ++j) list.Entries[size_t(j)] = list.Entries[size_t(j) + 1];
        --list.Count;
        return;
    }
}

MapBucket* BucketAt(GameMap& map, int64_t x, int64_t y, int64_t z) {
    const MapBucketGrid& grid = map.BucketGrid;
    if (x < 0 || y < 0 || z < 0 || x > grid.UpperX || y > grid.UpperY || z > grid.UpperZ) return nullptr;
    // x runs fastest, then y, then z: with UpperX 2 and UpperY 1, bucket (1, 1, 1) is 1 + 3 * (1 +
    // 2 * 1) = 10.
    const size_t index = size_t(x) + size_t(grid.UpperX + 1) * (size_t(y) + size_t(grid.UpperY + 1) * size_t(z));
    return index < grid.Buckets.size() ? &map.BucketGrid.Buckets[index] : nullptr;
}

void BucketLight(GameMap& map, int32_t lightIndex, bool remove) {
    if (lightIndex < 0 || size_t(lightIndex) >= map.Lights.size()) Fail(QStringLiteral("Light index out of range."));
    const Light& light = map.Lights[size_t(lightIndex)];
    const double r = light.Radius;
    const double p[3] = {light.X, light.Y, light.Z};
    int64_t first[3], last[3];
    for (int axis = 0; axis < 3; ++axis) {
        // The reach is taken as a box: X 200 with radius 100 spans 100 to 300, buckets 0 to 2, on
        // that axis.
        first[axis] = BucketIndex(RoundEven(p[axis] - r));
        last[axis] = BucketIndex(RoundEven(p[axis] + r));
    }
    // Only the buckets inside the grid are visited, however far the reach.
    const MapBucketGrid& grid = map.BucketGrid;
    const int64_t upper[3] = {grid.UpperX, grid.UpperY, grid.UpperZ};
    for (int axis = 0; axis < 3; ++axis) {
        first[axis] = std::max<int64_t>(first[axis], 0);
        last[axis] = std::min<int64_t>(last[axis], upper[axis]);
    }
    for (int64_t x = first[0]; x <= last[0]; ++x)
        for (int64_t y = first[1]; y <= last[1]; ++y)
            for (int64_t z = first[2]; z <= last[2]; ++z)
                if (MapBucket* bucket = BucketAt(map, x, y, z)) UpdateIndexList(bucket->Lights, lightIndex, remove);
}

MapBucket* DoorBucket(GameMap& map, const Door& door) {
    const double x = std::floor(double(door.X)), y = std::floor(double(door.Y)) + 32, z = std::floor(double(door.Z));
    // A position no bucket holds (outside the map, or not a number) has none.
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::fabs(x) < 1e15 && std::fabs(y) < 1e15 &&
          std::fabs(z) < 1e15))
        return nullptr;
    return BucketAt(map, BucketIndex(int64_t(x)), BucketIndex(int64_t(y)), BucketIndex(int64_t(z)));
}

void BucketDoor(GameMap& map, int32_t doorIndex, bool remove) {
    if (doorIndex < 0 || size_t(doorIndex) >= map.Doors.size()) Fail(QStringLiteral("Door index out of range."));
    const Door& door = map.Doors[size_t(doorIndex)];
    MapBucket* bucket = DoorBucket(map, door);
    if (bucket == nullptr)
        Fail(QStringLiteral("Door %1 at (%2, %3, %4) lies outside the map.")
                 .arg(doorIndex)
                 .arg(double(door.X))
                 .arg(double(door.Y))
                 .arg(double(door.Z)));
    UpdateIndexList(bucket->Doors, doorIndex, remove);
}

void BucketLight(int32_t mapIndex, int32_t lightIndex, bool remove) { BucketLight(Maps[mapIndex], lightIndex, remove); }

void BucketDoor(int32_t mapIndex, int32_t doorIndex, bool remove) { BucketDoor(Maps[mapIndex], doorIndex, remove); }

}  // namespace tk
