#pragma once

// How a map in play holds its solid matter.
//
// - GameMap::CollisionGrid: one byte per sub-cell and layer, GridCellSize
//   units square and 32 units high, K = 32 / GridCellSize sub-cells per cell
//   and axis, indexed (layer * rows + y) * columns + x with
//   columns = K * (UpperX + 1), rows = K * (UpperY + 1), layers UpperZ + 1.
//   0 free; 1 to 254 solid from the layer's bottom up to that many units;
//   255 a floor surface at the layer's bottom. Terrain, floors, walls and
//   tiles whose shape is the whole cell live here.
// - GameMap::BucketGrid: cubes of 128 units (BucketUnits). Each lists the
//   doors standing in it (the map reader enters them) and the
//   TileCollisionEntry of every tile whose shape is not the whole cell and
//   whose placed box reaches into it.
// - The bucket lists of actors and zones: an actor is listed in every bucket
//   its BodyBox overlaps, a zone in every bucket its box overlaps, both
//   clipped to the grid, so that an object outside the map sits in the edge
//   buckets where a query outside the map also looks. The box and shape
//   queries take actors, doors and zones from the buckets they touch, so
//   whatever moves an actor or a zone moves its bucket entries with it
//   (MoveActorBuckets, BucketZone). RefreshTileCollision of the whole map
//   enters every actor and zone afresh.
// - The map's lists of pick-ups and blocking boxes, which the queries scan.
//
// The queries read the grid through CollisionHead, a view over the map's own
// bytes; nothing is copied per query.

#include "engine/formats/map_buckets.h"
#include "engine/model/game_map.h"

#include <calvix/records.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tk {

inline constexpr int32_t CellUnits = 32;
inline constexpr int32_t LayerUnits = 32;

// K: sub-cells per cell and axis for the game's GridCellSize. A cell size
// that does not divide 32 (no game has one: the state reader fixes 16) is
// taken as 16, as the geometry library refuses it too.
int32_t GridSubCells();

// The collision grid's extents for the map and the current GridSubCells;
// all 0 for a map without cells.
struct GridExtents {
    int32_t Columns = 0, Rows = 0, Layers = 0;
    size_t Bytes() const { return size_t(Columns) * size_t(Rows) * size_t(Layers); }
};
GridExtents CollisionExtents(const GameMap& map);

// The terrain height at cell corner (x, y) is HeightGrid[HeightGridIndex],
// (UpperX + 2) corners a row; a grid of another size reads as flat (0).
inline size_t HeightGridIndex(const GameMap& map, int32_t x, int32_t y) {
    return size_t(y) * size_t(map.UpperX + 2) + size_t(x);
}

// The head the geometry library's grid tests read: the map's extents,
// boundaries and a view over its CollisionGrid. A grid of another size than
// the map's extents (not refreshed yet) is given as empty, so no test reads
// past it.
calvix::MapHead CollisionHead(const GameMap& map);

// Rebuilds the collision grid and the tile entries of one cell and layer
// (x, y and layer all >= 0) or of the whole map (any of them negative).
// tileSetType is the TileSetType that changed, or -1 for any: the tile
// entries are rebuilt only for LowerObjects or -1. A cell outside the map
// changes nothing. The grid is sized to the map first when it is not.
void RefreshTileCollision(GameMap& map, int32_t x, int32_t y, int32_t layer, int32_t tileSetType);

// The buckets of a box on each axis, from box / 128 to box / 128, held
// inside the grid; empty (Last < First on every axis) when the grid has no
// buckets.
struct BucketSpan {
    std::array<int32_t, 3> First{0, 0, 0}, Last{-1, -1, -1};
};
// The first and last bucket of the values a and b on an axis of buckets 0
// to upper. A negative value's bucket, rounded toward zero or down, is held
// at 0.
[[gnu::always_inline]] inline std::array<int32_t, 2> AxisBuckets(int32_t a, int32_t b, int32_t upper) {
    static_assert(BucketUnits == 1 << 7);
    if (a > b) std::swap(a, b);
    return {a < 0 ? 0 : std::min(a >> 7, upper), b < 0 ? 0 : std::min(b >> 7, upper)};
}
[[gnu::always_inline]] inline BucketSpan BucketsOf(const GameMap& map, const CollisionBox& box) {
    const MapBucketGrid& g = map.BucketGrid;
    BucketSpan span;
    if (g.Buckets.empty()) return span;
    auto axis = [&span](size_t i, int32_t a, int32_t b, int32_t upper) {
        const std::array<int32_t, 2> buckets = AxisBuckets(a, b, upper);
        span.First[i] = buckets[0];
        span.Last[i] = buckets[1];
    };
    axis(0, box.x1, box.x2, g.UpperX);
    // The box tests read 0 to 0 in y or z as no limit on that axis.
    if (box.y1 == 0 && box.y2 == 0) span.First[1] = 0, span.Last[1] = g.UpperY;
    else axis(1, box.y1, box.y2, g.UpperY);
    if (box.z1 == 0 && box.z2 == 0) span.First[2] = 0, span.Last[2] = g.UpperZ;
    else axis(2, box.z1, box.z2, g.UpperZ);
    return span;
}

// MoveActorBuckets past its commonest case.
void MoveActorBucketsApart(GameMap& map, int32_t actorIndex, const CollisionBox& from, const CollisionBox& to);
// Moves an actor's entries from the buckets of one box to those of another
// (the actor's BodyBox before and after it moved); nothing where the two
// spans are the same.
inline void MoveActorBuckets(GameMap& map, int32_t actorIndex, const CollisionBox& from, const CollisionBox& to) {
    const MapBucketGrid& g = map.BucketGrid;
    if (g.Buckets.empty()) return;
    // A box moved along x alone keeps its y and z buckets.
    if (from.y1 == to.y1 && from.y2 == to.y2 && from.z1 == to.z1 && from.z2 == to.z2 &&
        AxisBuckets(from.x1, from.x2, g.UpperX) == AxisBuckets(to.x1, to.x2, g.UpperX))
        return;
    MoveActorBucketsApart(map, actorIndex, from, to);
}
// Enters an actor in (or removes it from) the buckets of a box.
void BucketActor(GameMap& map, int32_t actorIndex, const CollisionBox& box, bool remove);
// Enters a zone in (or removes it from) the buckets of its box.
void BucketZone(GameMap& map, int32_t zoneIndex, bool remove);
// The box of a zone.
CollisionBox ZoneBox(const Zone& zone);
void RefreshTileCollision(int32_t mapIndex, int32_t x, int32_t y, int32_t layer, int32_t tileSetType);

}  // namespace tk
