/*
 * Turns a map's terrain, floors, walls and lower tiles into the bytes and bucket entries that
 * collision tests read, and keeps the bucket lists of actors and zones in step with their boxes. A
 * refresh first lays a base of terrain or free space, then paints the tiles over it; a lower tile
 * that does not fill its cell is filed in buckets by its shape instead. A refresh of the whole map
 * also rebuilds the actor and zone lists, while a refresh of one cell leaves them as they are.
 * Between refreshes, an object's old bucket entries have to go before its new ones are made, since
 * both may name the same bucket.
 */
#include "engine/world/collision_grid.h"

#include "engine/formats/map_buckets.h"
#include "engine/model/collision_shapes.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <cmath>

namespace tk {

int32_t GridSubCells() {
    // 16 gives 2 sub-cells and 8 gives 4. A size of 12 leaves a remainder of 8, so it falls back
    // to 2, as zero, negative and oversized values do.
    const int32_t size = GameSettings.GridCellSize;
    return size > 0 && size <= CellUnits && CellUnits % size == 0 ? CellUnits / size : 2;
}

GridExtents CollisionExtents(const GameMap& map) {
    if (MapCellCount(map) <= 0) return {};
    const int32_t k = GridSubCells();
    return {k * (map.UpperX + 1), k * (map.UpperY + 1), map.UpperZ + 1};
}

calvix::MapHead CollisionHead(const GameMap& map) {
    calvix::MapHead head;
    head.UpperX = map.UpperX;
    head.UpperY = map.UpperY;
    head.UpperZ = map.UpperZ;
    head.Boundaries = map.Boundaries;
    // The upper limits keep the sizes below in range: with K at most 32, a side is at most 32 *
    // 2^24 = 2^29 sub-cells, which fits int32_t, and columns * rows is at most 2^58, which fits
    // int64_t.
    if (map.UpperX < 0 || map.UpperY < 0 || map.UpperZ < 0 || map.UpperX >= (1 << 24) || map.UpperY >= (1 << 24))
        return head;
    const int64_t k = GridSubCells();
    const int64_t columns = k * (int64_t(map.UpperX) + 1), rows = k * (int64_t(map.UpperY) + 1);
    const int64_t layers = int64_t(map.UpperZ) + 1;
    // Compared layer by layer, so that no product of a vast map overflows.
    const size_t size = map.CollisionGrid.size();
    if (size % size_t(layers) == 0 && size / size_t(layers) == size_t(columns * rows) && columns * rows > 0)
        head.CollisionGrid = {map.CollisionGrid.data(), int32_t(columns), int32_t(rows), int32_t(layers)};
    return head;
}

namespace {

// One cell's view of the map while it is painted.
class CellPainter {
public:
    CellPainter(GameMap& map, int32_t k) : map_(map), k_(k), extents_(CollisionExtents(map)) {}

    // The sub-cells of cell (x, y) on a layer, as a callback on each byte.
    template <typename Change>
    void Each(int32_t x, int32_t y, int32_t layer, Change&& change) {
        uint8_t* grid = map_.CollisionGrid.data();
        for (int32_t j = 0; j < k_; ++j) {
            // With K = 2 and UpperX = 9 a row has 20 bytes, so cell (3, 1) on layer 0 covers bytes
            // 46 and 47 in its first row and 66 and 67 in its second.
            const size_t row = (size_t(layer) * size_t(extents_.Rows) + size_t(y * k_ + j)) * size_t(extents_.Columns);
            for (int32_t i = 0; i < k_; ++i) change(grid[row + size_t(x * k_ + i)], i, j);
        }
    }
    // Keeps the higher of the old and new byte, so a tile never lowers terrain already there:
    // raising a 200 to 32 leaves 200.
    void Raise(int32_t x, int32_t y, int32_t layer, int32_t value) {
        const uint8_t v = uint8_t(value);
        Each(x, y, layer, [v](uint8_t& c, int32_t, int32_t) { c = std::max(c, v); });
    }

    // Layers above 0 start free; layer 0 takes the terrain: per sub-cell the
    // lowest of the heights at its four corners, blended from the cell's.
    void Base(int32_t x, int32_t y, int32_t layer) {
        if (layer > 0) {
            Each(x, y, layer, [](uint8_t& c, int32_t, int32_t) { c = 0; });
            return;
        }
        // With heights 0 on the cell's left corners, 32 on its right ones and K = 2, the left
        // sub-cells span 0 to 16 and store 0, and the right ones span 16 to 32 and store 16.
        const float h00 = Corner(x, y), h10 = Corner(x + 1, y), h01 = Corner(x, y + 1), h11 = Corner(x + 1, y + 1);
        const float k = float(k_);
        Each(x, y, 0, [&](uint8_t& c, int32_t i, int32_t j) {
            float lowest = INFINITY;
            for (int p = 0; p < 2; ++p)
                for (int q = 0; q < 2; ++q) {
                    const float fx = float(i + p) / k, fy = float(j + q) / k;
                    const float h = (1 - fx) * (1 - fy) * h00 + fx * (1 - fy) * h10 + (1 - fx) * fy * h01 + fx * fy * h11;
                    lowest = std::min(lowest, h);
                }
            // Not a number and depths read as ground; 255 would read as a floor.
            c = lowest >= 1 ? uint8_t(std::min(std::floor(lowest), 254.0f)) : 0;
        });
    }

private:
    float Corner(int32_t x, int32_t y) const {
        // There is one more corner than cells on each axis, so the x + 1 and y + 1 that Base asks
        // for stay inside the grid even on the last cell.
        const size_t points = size_t(map_.UpperX + 2) * size_t(map_.UpperY + 2);
        if (map_.HeightGrid.size() != points) return 0;
        return map_.HeightGrid[HeightGridIndex(map_, x, y)];
    }

    GameMap& map_;
    int32_t k_;
    GridExtents extents_;
};

// The tile of a type on a cell, with its set; nullptr when the cell has no
// tile or its slot names no loaded tile set.
struct PlacedTile {
    const TileSet* Set = nullptr;
    const tk::Tile* Piece = nullptr;
};

PlacedTile TileOn(const GameMap& map, int type, size_t cell) {
    const TileLayer& layer = map.TileLayers[size_t(type)];
    if (cell >= layer.SlotGrid.size() || cell >= layer.TileGrid.size()) return {};
    const uint8_t slot = layer.SlotGrid[cell];
    // Slot numbers count from 1 and 0 means no tile, so slot 3 reads Slots[2].
    if (slot == 0 || size_t(slot) > layer.Slots.size()) return {};
    const int32_t set = layer.Slots[size_t(slot) - 1];
    const auto& sets = TileSets[size_t(type)];
    if (set < 0 || size_t(set) >= sets.size()) return {};
    const TileSet& tileSet = sets[size_t(set)];
    // The mask holds the tile number within 0 to 63; a stored 70 reads tile 6.
    return {&tileSet, &tileSet.Tiles[size_t(layer.TileGrid[cell] & 63)]};
}

// Only the outline counts here. A shape with points is refused even when its box spans the cell,
// because its polygon need not fill it.
bool IsWholeCell(const CollisionShape& shape) {
    return shape.x1 == 0 && shape.y1 == 0 && shape.x2 == CellUnits && shape.y2 == CellUnits && shape.points.empty();
}

// Only the buckets the box itself reaches inside the grid.
void ForEachBucket(GameMap& map, const CollisionBox& box, auto&& visit) {
    const MapBucketGrid& grid = map.BucketGrid;
    auto first = [](int32_t v) { return std::max<int64_t>(int64_t(v) / BucketUnits, 0); };
    // Unlike BucketsOf, this does not pull a box outside the grid into the edge buckets. An x2 of
    // -300 gives bucket -2, below the first bucket 0, so the loop visits nothing. The upper edge
    // is inclusive: an x2 of 256 still reaches bucket 2.
    auto last = [](int32_t v, int32_t upper) { return std::min<int64_t>(int64_t(v) / BucketUnits, upper); };
    for (int64_t z = first(box.z1); z <= last(box.z2, grid.UpperZ); ++z)
        for (int64_t y = first(box.y1); y <= last(box.y2, grid.UpperY); ++y)
            for (int64_t x = first(box.x1); x <= last(box.x2, grid.UpperX); ++x)
                if (MapBucket* bucket = BucketAt(map, x, y, z)) visit(*bucket);
}

// An empty span has Last at -1 and First at 0, so a grid without buckets is passed over with no
// test of its own.
void ForEachBucket(GameMap& map, const BucketSpan& span, auto&& visit) {
    for (int32_t z = span.First[2]; z <= span.Last[2]; ++z)
        for (int32_t y = span.First[1]; y <= span.Last[1]; ++y)
            for (int32_t x = span.First[0]; x <= span.Last[0]; ++x)
                if (MapBucket* bucket = BucketAt(map, x, y, z)) visit(*bucket);
}

void EnterObjects(GameMap& map) {
    // The lists are reset in every bucket before anything is entered, so that they follow the
    // current boxes alone. Doors are not touched.
    for (MapBucket& bucket : map.BucketGrid.Buckets) {
        bucket.Actors.Count = -1;
        bucket.Zones.Count = -1;
    }
    for (size_t i = 0; i < map.Actors.size(); ++i) BucketActor(map, int32_t(i), map.Actors[i].BodyBox, false);
    for (size_t i = 0; i < map.Zones.size(); ++i) BucketZone(map, int32_t(i), false);
}

// The entries of the cell at this position, from its bucket and the 26
// around it.
void RemoveTileEntries(GameMap& map, int32_t x, int32_t y, int32_t layer) {
    // An entry is known by its cell's origin, not by its box, because a shape may reach past its
    // cell: from cell x = 3 (origin 96, bucket 0), a box ending at 140 is filed in bucket 1 as
    // well.
    const int32_t px = x * CellUnits, py = y * CellUnits, pz = layer * LayerUnits;
    const int64_t bx = px / BucketUnits, by = py / BucketUnits, bz = pz / BucketUnits;
    for (int64_t dz = -1; dz <= 1; ++dz)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dx = -1; dx <= 1; ++dx) {
                MapBucket* bucket = BucketAt(map, bx + dx, by + dy, bz + dz);
                if (bucket == nullptr) continue;
                std::erase_if(bucket->Tiles, [&](const TileCollisionEntry& e) {
                    return e.X == px && e.Y == py && e.Z == pz;
                });
            }
}

void EnterLowerTile(GameMap& map, CellPainter& painter, const Tile& tile, int32_t x, int32_t y, int32_t layer,
                    bool makeEntries) {
    const CollisionShape& shape = tile.Collision;
    if (IsWholeCell(shape)) {
        const int32_t h = shape.z2;
        int32_t j = 0;
        // A height of 80 on layer 0 fills layers 0 and 1 with 32 and leaves 16 for layer 2. Layers
        // above UpperZ are dropped, and a height of 0 paints nothing.
        for (; j < h / LayerUnits && layer + j <= map.UpperZ; ++j) painter.Raise(x, y, layer + j, LayerUnits);
        if (layer + j <= map.UpperZ && h % LayerUnits > 0) painter.Raise(x, y, layer + j, h % LayerUnits);
        return;
    }
    // The painting above is needed on every refresh, since Base has wiped the bytes. Entries
    // outlast a refresh that does not concern lower tiles, so adding them again would list the
    // tile twice.
    if (!makeEntries) return;
    // The empty box has to be recognised before the shift to the cell: at x = 2 its edges would
    // become 64 and no longer compare equal to the zero box.
    CollisionBox box = TransformCollisionShape(shape, 0, 0, 0, 0, 1, 1, 1);
    if (box == CollisionBox{}) return;
    const int32_t px = x * CellUnits, py = y * CellUnits, pz = layer * LayerUnits;
    box = {box.x1 + px, box.y1 + py, box.x2 + px, box.y2 + py, box.z1 + pz, box.z2 + pz};
    // The shape is stored unplaced, beside the origin that RemoveTileEntries later matches.
    ForEachBucket(map, box, [&](MapBucket& bucket) { bucket.Tiles.push_back({shape, px, py, pz}); });
}

void EnterFloorTile(GameMap& map, CellPainter& painter, const PlacedTile& floor, int32_t x, int32_t y,
                    int32_t layer) {
    if (floor.Set->WallSet()) {
        // With the setting on, a wall on layer 0 fills layers 0 to 7, 256 units in height, or as
        // many of them as the map has.
        const int32_t top = GameSettings.LegacyWallTileFullBlock ? layer + 7 : layer;
        for (int32_t l = layer; l <= std::min(top, map.UpperZ); ++l) painter.Raise(x, y, l, LayerUnits);
        return;
    }
    // A liquid leaves layer 0 free, so that what stands in it sinks.
    if (layer == 0 && floor.Piece->Submersion > 0) return;
    // A floor marks only free sub-cells, so a terrain or tile height of 12 stays 12.
    painter.Each(x, y, layer, [](uint8_t& c, int32_t, int32_t) {
        if (c == 0) c = 255;
    });
}

void PaintCell(GameMap& map, CellPainter& painter, int32_t x, int32_t y, int32_t layer, bool makeEntries) {
    // The index runs x first, then y, then layer: with UpperX = 9 and UpperY = 4, cell (3, 1) on
    // layer 2 is 3 + 10 * (1 + 5 * 2) = 113.
    const size_t cell = size_t(x) + size_t(map.UpperX + 1) * (size_t(y) + size_t(map.UpperY + 1) * size_t(layer));
    // The lower tile goes before the floor. In the other order the floor's 255 would win in Raise,
    // and the tile's height would be lost.
    if (const PlacedTile lower = TileOn(map, LowerObjects, cell); lower.Piece != nullptr)
        EnterLowerTile(map, painter, *lower.Piece, x, y, layer, makeEntries);
    if (const PlacedTile floor = TileOn(map, FloorsAndWalls, cell); floor.Piece != nullptr)
        EnterFloorTile(map, painter, floor, x, y, layer);
}

}  // namespace

void RefreshTileCollision(GameMap& map, int32_t x, int32_t y, int32_t layer, int32_t tileSetType) {
    if (MapCellCount(map) <= 0) return;
    const bool whole = x < 0 || y < 0 || layer < 0;
    if (!whole && (x > map.UpperX || y > map.UpperY || layer > map.UpperZ)) return;
    const size_t bytes = CollisionExtents(map).Bytes();
    // A grid of the wrong size is zeroed as a whole, so repainting one cell would leave the rest
    // of the map free. A single-cell call therefore becomes a whole refresh, whatever its tile set
    // type; the recursion ends there because the size now matches.
    if (map.CollisionGrid.size() != bytes) {
        map.CollisionGrid.assign(bytes, 0);
        if (!whole) {
            RefreshTileCollision(map, -1, -1, -1, -1);
            return;
        }
    }
    PrepareMapBuckets(map);
    const bool entries = tileSetType == LowerObjects || tileSetType == -1;
    CellPainter painter(map, GridSubCells());
    if (!whole) {
        // The old entries go before PaintCell adds the new ones, and Base resets the bytes because
        // Raise can only increase them.
        if (entries) RemoveTileEntries(map, x, y, layer);
        painter.Base(x, y, layer);
        PaintCell(map, painter, x, y, layer, entries);
        return;
    }
    if (entries)
        for (MapBucket& bucket : map.BucketGrid.Buckets) bucket.Tiles.clear();
    // The base of the whole map is finished before any tile is painted. A tall tile on layer 0
    // also raises the layers above it, and a later Base on those would set them back to 0.
    for (int32_t l = 0; l <= map.UpperZ; ++l)
        for (int32_t j = 0; j <= map.UpperY; ++j)
            for (int32_t i = 0; i <= map.UpperX; ++i) painter.Base(i, j, l);
    for (int32_t l = 0; l <= map.UpperZ; ++l)
        for (int32_t j = 0; j <= map.UpperY; ++j)
            for (int32_t i = 0; i <= map.UpperX; ++i) PaintCell(map, painter, i, j, l, entries);
    EnterObjects(map);
}

// For a removal, the box must span the same buckets as the one the actor was entered with, or
// entries stay behind in the buckets it misses.
void BucketActor(GameMap& map, int32_t actorIndex, const CollisionBox& box, bool remove) {
    ForEachBucket(map, BucketsOf(map, box),
                  [&](MapBucket& bucket) { UpdateIndexList(bucket.Actors, actorIndex, remove); });
}

void MoveActorBucketsApart(GameMap& map, int32_t actorIndex, const CollisionBox& from, const CollisionBox& to) {
    const BucketSpan a = BucketsOf(map, from), b = BucketsOf(map, to);
    if (a.First == b.First && a.Last == b.Last) return;
    // Removal comes first because the spans may overlap: on a move from buckets 0 to 1 to buckets
    // 1 to 2, removing last would strike the actor from bucket 1, where it still belongs.
    BucketActor(map, actorIndex, from, true);
    BucketActor(map, actorIndex, to, false);
}

CollisionBox ZoneBox(const Zone& zone) {
    return {zone.Left, zone.Top, zone.Right, zone.Bottom, zone.Floor, zone.Ceiling};
}

// The box is read from the zone at the time of the call, so a zone about to move or change size
// has to be removed while it still holds its old bounds, then entered again with the new ones. An
// index outside the list does nothing.
void BucketZone(GameMap& map, int32_t zoneIndex, bool remove) {
    if (zoneIndex < 0 || size_t(zoneIndex) >= map.Zones.size()) return;
    ForEachBucket(map, BucketsOf(map, ZoneBox(map.Zones[size_t(zoneIndex)])),
                  [&](MapBucket& bucket) { UpdateIndexList(bucket.Zones, zoneIndex, remove); });
}

void RefreshTileCollision(int32_t mapIndex, int32_t x, int32_t y, int32_t layer, int32_t tileSetType) {
    RefreshTileCollision(Maps[mapIndex], x, y, layer, tileSetType);
}

}  // namespace tk
